//------------------------------------------------------------------------------
//  textrenderer.cc
//------------------------------------------------------------------------------
#include "framework/ui/textrenderer.h"
#include <vector>
#include "engine/gfx2/zgfxserver2.h"
#include "engine/gfx2/ztexture2.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/kernel/zpersistserver.h"
#include "engine/scene/zscenenode.h"
#include "engine/scene/zabstractshadernode.h"
#include "foundation/core/debug.h"
#include "foundation/util/guid.h"
#include "foundation/util/string.h"
#include "framework/graphics/resourcemanager.h"
#include "framework/graphics/textoffscreenrenderer.h"
#include "framework/locale/localeserver.h"

namespace Util
{
namespace
{
zString
NewGuidName()
{
    Util::Guid guid;
    guid.Generate();
    return guid.AsString().AsCString();
}

int
FlagOf(int alignment)
{
    switch (alignment)
    {
    case TextUtil::Left: return 8;
    case TextUtil::Right: return 16;
    case TextUtil::Center: return 4;
    case TextUtil::Bottom: return 1;
    case TextUtil::Top: return 2;
    case TextUtil::VCenter: return 32;
    default: return 0;
    }
}
} // namespace

//------------------------------------------------------------------------------
TextRenderer::TextRenderer() :
    typeFace("Arial"),
    text("Text"),
    fontHeight(10),
    color(0.0f, 0.0f, 0.0f, 0.0f),
    weight(TextUtil::Normal),
    hAlignment(TextUtil::Left),
    vAlignment(TextUtil::Center),
    rect(vector2(0.0f, 0.0f), vector2(1.0f, 1.0f)),
    localize(true),
    antiAliased(false),
    underline(false),
    italic(false),
    wordBreak(false),
    multiLine(false),
    shadow(true),
    dirty(true)
{
    for (float& b : this->border)
    {
        b = 0.0f;
    }
}

//------------------------------------------------------------------------------
TextRenderer::~TextRenderer()
{
    if (this->textOffscreenRenderer.isvalid())
    {
        this->DropTexture();
        if (this->textOffscreenRenderer->IsOpen())
        {
            this->textOffscreenRenderer->Close();
        }
        this->textOffscreenRenderer = 0;
    }
    this->ReleaseFonts();
    if (this->shaderNode.isvalid())
    {
        this->shaderNode.get()->Release();
        this->shaderNode.invalidate();
    }
}

//------------------------------------------------------------------------------
void
TextRenderer::SetText(const zString& t)
{
    this->lines.Clear();
    if (t != this->text)
    {
        this->text = t;
        this->dirty = true;
    }
}

void
TextRenderer::SetLines(const Util::Array<TextUtil::Line>& l)
{
    this->lines = l;
    this->text.Clear();
    this->dirty = true;
}

void
TextRenderer::SetTypeFace(const zString& t)
{
    if (t != this->typeFace)
    {
        this->typeFace = t;
        this->dirty = true;
        this->ReleaseFonts();
    }
}

void
TextRenderer::SetFontFile(const zString& f)
{
    if (f != this->fontFile)
    {
        this->fontFile = f;
        this->dirty = true;
        this->ReleaseFonts();
    }
}

void
TextRenderer::SetFontHeight(int h)
{
    if (h != this->fontHeight)
    {
        this->fontHeight = h;
        this->dirty = true;
        this->ReleaseFonts();
    }
}

void
TextRenderer::SetWeight(const zString& name)
{
    // a layout's unknown or empty weight is the normal one
    this->SetWeightNumber((name.IsEmpty() || name == " ") ? TextUtil::Normal : TextUtil::StringToWeight(name));
}

void
TextRenderer::SetWeightNumber(int w)
{
    if (w != this->weight)
    {
        this->weight = w;
        this->dirty = true;
        this->ReleaseFonts();
    }
}

// the fonts are made from the settings: a change of style makes them anew
#define TEXTRENDERER_FLAG_SETTER(Name, field, fontSetting) \
    void TextRenderer::Name(bool b) \
    { \
        if (b != this->field) \
        { \
            this->field = b; \
            this->dirty = true; \
            if (fontSetting) \
                this->ReleaseFonts(); \
        } \
    }
TEXTRENDERER_FLAG_SETTER(SetItalic, italic, true)
TEXTRENDERER_FLAG_SETTER(SetUnderline, underline, true)
TEXTRENDERER_FLAG_SETTER(SetAntiAliased, antiAliased, true)
TEXTRENDERER_FLAG_SETTER(SetWordBreak, wordBreak, false)
TEXTRENDERER_FLAG_SETTER(SetLocalize, localize, false)
TEXTRENDERER_FLAG_SETTER(SetShadow, shadow, false)
#undef TEXTRENDERER_FLAG_SETTER

void
TextRenderer::SetMultiLine(bool b)
{
    if (b != this->multiLine)
    {
        this->multiLine = b;
        this->dirty = true;
    }
    if (this->textOffscreenRenderer.isvalid())
    {
        this->textOffscreenRenderer->SetMultiLine(b);
    }
}

void
TextRenderer::SetColor(const vector4& c)
{
    this->color = c;
    this->dirty = true;
}

void
TextRenderer::SetHAlignment(TextUtil::Alignment a)
{
    if ((int)a != this->hAlignment)
    {
        this->hAlignment = a;
        this->dirty = true;
    }
}

void
TextRenderer::SetVAlignment(TextUtil::Alignment a)
{
    if ((int)a != this->vAlignment)
    {
        this->vAlignment = a;
        this->dirty = true;
    }
}

void
TextRenderer::SetBorder(float left, float right, float top, float bottom)
{
    const float b[4] = { left, right, top, bottom };
    for (int i = 0; i < 4; i++)
    {
        if (b[i] != this->border[i])
        {
            this->border[i] = b[i];
            this->dirty = true;
        }
    }
}

vector4
TextRenderer::GetBorder() const
{
    return vector4(this->border[0], this->border[1], this->border[2], this->border[3]);
}

//------------------------------------------------------------------------------
void
TextRenderer::SetShaderNode(zAbstractShaderNode* node)
{
    z_assert_as(node != 0, "sN != 0");
    node->AddRef();
    if (this->shaderNode.isvalid())
    {
        this->shaderNode.get()->Release();
    }
    this->shaderNode = node;
}

//------------------------------------------------------------------------------
const TextUtil::FontSet&
TextRenderer::GetFonts()
{
    if (this->refFonts.Size() == 0)
    {
        this->refFonts.SetSize(4);
        int displayHeight = ReferenceHeight;
        if (zGfxServer2::HasInstance())
        {
            displayHeight = zGfxServer2::Instance()->GetDisplayMode().GetHeight();
        }
        const int heavier = (this->weight < TextUtil::ExtraBold) ? this->weight + 1 : TextUtil::ExtraBold;
        Graphics::ResourceManager* rm = Graphics::ResourceManager::Instance();
        for (int style = 0; style < 4; style++)
        {
            zFontDesc desc;
            // any height a layout gives becomes one a font takes (the font bounds it further)
            const float h = (float)this->fontHeight * (float)displayHeight / (float)ReferenceHeight;
            desc.SetHeight(!(h > 0.0f) ? 0 : (h > (float)MaxFontHeight ? MaxFontHeight : (int)h));
            const bool bold = (1 == style || 3 == style);
            desc.SetWeight((zFontDesc::Weight)(bold ? heavier : this->weight));
            desc.SetItalic(0 == style ? this->italic : style >= 2);
            desc.SetUnderline(this->underline);
            desc.SetAntiAliased(this->antiAliased);
            // a layout that names no face gets the stock one
            desc.SetTypeFace(this->typeFace.IsEmpty() ? "Arial" : this->typeFace.Get());
            if (!this->fontFile.IsEmpty())
            {
                desc.SetFilename(this->fontFile.Get());
            }
            this->refFonts[style] = rm->CreateFont(desc);
            if (0 == style)
            {
                z_assert(this->refFonts[0].isvalid());
            }
        }
    }
    return this->refFonts;
}

//------------------------------------------------------------------------------
/**
    The settings are read as the text elements read them: an attribute
    that is missing or of another type reads as empty, 0 or false.
*/
void
TextRenderer::MakeLayoutFonts(zRoot* tree)
{
    zKernelServer* ks = zKernelServer::Instance();
    zClass* sceneNodeClass = ks->FindClass("zscenenode");
    zPersistServer* ps = ks->GetPersistServer();
    if (!tree || !sceneNodeClass)
    {
        return;
    }
    auto attr = [](zSceneNode* n, const char* name, zVariant::Type type) -> const zVariant* {
        const zVariant* v = n->GetAttr(name);
        return (v && v->GetType() == type) ? v : 0;
    };
    std::vector<zRoot*> stack(1, tree);
    while (!stack.empty())
    {
        zRoot* cur = stack.back();
        stack.pop_back();
        for (zRoot* c = cur->GetHead(); c; c = c->GetSucc())
        {
            stack.push_back(c);
        }
        if (!cur->IsA(sceneNodeClass))
        {
            continue;
        }
        zSceneNode* n = (zSceneNode*)cur;
        const zVariant* face = attr(n, "osGuiTypeFace", zVariant::String);
        const zVariant* file = attr(n, "osGuiFilePath", zVariant::String);
        if (!n->HasAttr("osGui") || (!face && !file))
        {
            continue;
        }
        if (!ps->WithinResumedLoad())
        {
            return;
        }
        TextRenderer r;
        r.SetTypeFace(face ? face->GetString() : zString());
        r.SetFontFile(file ? file->GetString() : zString());
        const zVariant* v = attr(n, "osGuiHeight", zVariant::Int);
        r.SetFontHeight(v ? v->GetInt() : 0);
        v = attr(n, "osGuiWeight", zVariant::String);
        r.SetWeight(v ? v->GetString() : zString());
        v = attr(n, "osGuiItalic", zVariant::Bool);
        r.SetItalic(v && v->GetBool());
        v = attr(n, "osGuiUnderline", zVariant::Bool);
        r.SetUnderline(v && v->GetBool());
        v = attr(n, "osGuiAntiAliased", zVariant::Bool);
        r.SetAntiAliased(v && v->GetBool());
        r.GetFonts();
        r.ReleaseFonts();
    }
}

zFont2*
TextRenderer::GetFont()
{
    return this->GetFonts()[0].get();
}

void
TextRenderer::ReleaseFonts()
{
    if (this->refFonts.Size() == 0)
    {
        return;
    }
    for (IndexT i = 0; i < this->refFonts.Size(); i++)
    {
        if (this->refFonts[i].isvalid())
        {
            if (Graphics::ResourceManager::HasInstance())
            {
                Graphics::ResourceManager::Instance()->ReleaseFont(this->refFonts[i].get());
            }
            this->refFonts[i].invalidate();
        }
    }
    this->refFonts.SetSize(0);
}

//------------------------------------------------------------------------------
int
TextRenderer::GetRenderFlags() const
{
    int flags = this->wordBreak ? 256 : 0;
    return flags | FlagOf(this->hAlignment) | FlagOf(this->vAlignment);
}

rectangle
TextRenderer::GetTextRect() const
{
    return rectangle(vector2(this->rect.vmin.x + this->border[0], this->rect.vmin.y + this->border[2]),
                     vector2(this->rect.vmax.x - this->border[1], this->rect.vmax.y - this->border[3]));
}

rectangle
TextRenderer::TextureTextRect() const
{
    vector2 size = this->rect.size();
    return rectangle(vector2(this->border[0], this->border[2]),
                     vector2(size.x - this->border[1], size.y - this->border[3]));
}

//------------------------------------------------------------------------------
vector2
TextRenderer::GetTextExtent(bool wb, int startPos, int endPos)
{
    z_assert(-1 == endPos || (endPos >= 0 && endPos <= (int)this->text.Length()));
    if (this->text.IsEmpty())
    {
        return vector2(0.0f, 0.0f);
    }
    zString measured = this->text;
    if (this->localize)
    {
        measured = Locale::LocaleServer::Instance()->GetLocaleText(this->text);
    }
    return TextUtil::GetTextExtent(measured, this->GetTextRect(), this->GetFonts(), this->color, startPos, endPos, wb);
}

//------------------------------------------------------------------------------
/**
    A page holds every line that fits the rectangle.
*/
Util::Array<zString>
TextRenderer::SplitIntoPages(const zString& t)
{
    Util::Array<zString> pages;
    if (t.IsEmpty())
    {
        return pages;
    }
    zFont2* font = this->GetFont();
    const float textHeight = TextUtil::GetWordExtent(TextUtil::Word("Qg", font, this->color, 0.0f)).y;
    z_assert(textHeight > 0.f);
    const rectangle r = this->GetTextRect();
    const int numLines = (int)(r.size().y / textHeight);
    z_assert2(numLines > 0, "TextRect to small. Fit Text isn't possible.\nTry rescaling TextLabel.");
    Util::Array<TextUtil::Line> laid = TextUtil::BuildLines(t, r, this->GetFonts(), this->color, this->wordBreak);
    zString page;
    int onPage = 0;
    for (IndexT i = 0; i < laid.Size(); i++)
    {
        const Util::Array<TextUtil::Word>& words = laid[i].GetWords();
        for (IndexT w = 0; w < words.Size(); w++)
        {
            page.Append(words[w].GetText());
            page.Append(" ");
        }
        page.Append("\n");
        if (++onPage == numLines)
        {
            pages.Append(page);
            page.Clear();
            onPage = 0;
        }
    }
    if (!page.IsEmpty())
    {
        pages.Append(page);
    }
    this->rect = rectangle(vector2(0.0f, 0.0f), vector2(1.0f, 1.0f));
    return pages;
}

Util::Array<TextUtil::Line>
TextRenderer::GetLines(const zString& t)
{
    if (t.IsEmpty())
    {
        return Util::Array<TextUtil::Line>();
    }
    return TextUtil::BuildLines(t, this->GetTextRect(), this->GetFonts(), this->color, true);
}

//------------------------------------------------------------------------------
void
TextRenderer::TakeTexture()
{
    zTexture2* tex = this->textOffscreenRenderer->GetRenderTarget();
    z_assert(tex);
    tex->AddRef();
    this->textTexture = tex;
}

void
TextRenderer::DropTexture()
{
    if (this->textTexture.isvalid())
    {
        this->textTexture.get()->Release();
        this->textTexture.invalidate();
    }
}

//------------------------------------------------------------------------------
/**
    An oversized text is reported with its length: it may be long, and
    come from another player.
*/
void
TextRenderer::RefreshTextGraphic()
{
    z_assert(this->shaderNode.isvalid());
    zDisplayMode2 mode = zGfxServer2::Instance()->GetDisplayMode();
    const int displayWidth = mode.GetWidth(), displayHeight = mode.GetHeight();
    // the target's size in pixels, of any rectangle a layout gives
    auto pixels = [](float v) {
        return !(v >= 1.0f) ? 0 : (v > (float)MaxTargetSize ? MaxTargetSize : (int)v);
    };
    int width = pixels((float)displayWidth * (this->rect.vmax.x - this->rect.vmin.x) + 0.5f);
    int height = pixels((float)displayHeight * (this->rect.vmax.y - this->rect.vmin.y) + 0.5f);
    if (width < 1 || height < 1)
    {
        width = 1;
        height = 1;
        z_printf("The textsize in the textrenderer is Zero!\n");
    }
    if (width > displayWidth || height > displayHeight)
    {
        z_printf("TextRenderer::RefreshTextGraphic: Nobody will ever read this text in full, cause it's to long for "
                 "the screen!\n");
        z_printf("DisplayMode: (%d x %d) TextSize: (%d x %d)\n", displayWidth, displayHeight, width, height);
        z_printf("(a text of %d bytes)", (int)this->text.Length());
        z_printf("\nTextRenderer::RefreshTextGraphic: Cut the text!\n");
    }
    const rectangle textRect = this->TextureTextRect();
    if (!this->textOffscreenRenderer.isvalid())
    {
        z_assert(!this->textTexture.isvalid());
        this->textOffscreenRenderer = Graphics::TextOffscreenRenderer::Create();
        this->textOffscreenRenderer->SetFormat(zTexture2::A8R8G8B8);
        this->textOffscreenRenderer->SetName(NewGuidName());
        this->textOffscreenRenderer->SetFonts(this->GetFonts());
        this->textOffscreenRenderer->SetWidth(width);
        this->textOffscreenRenderer->SetHeight(height);
        this->textOffscreenRenderer->SetLocalize(this->localize);
        this->textOffscreenRenderer->SetTextRect(textRect);
        this->textOffscreenRenderer->SetMultiLine(this->multiLine);
        this->textOffscreenRenderer->Open();
        this->TakeTexture();
    }
    z_assert(this->textOffscreenRenderer->IsOpen());
    if (this->textOffscreenRenderer->GetWidth() != width || this->textOffscreenRenderer->GetHeight() != height)
    {
        this->DropTexture();
        this->textOffscreenRenderer->Close();
        this->textOffscreenRenderer->SetName(NewGuidName());
        this->textOffscreenRenderer->SetWidth(width);
        this->textOffscreenRenderer->SetHeight(height);
        this->textOffscreenRenderer->SetTextRect(textRect);
        this->textOffscreenRenderer->Open();
        this->TakeTexture();
    }
    // fonts, locale flag and text rectangle may have changed since the
    // renderer was made: a key must not stay on screen as its text
    this->textOffscreenRenderer->SetFonts(this->GetFonts());
    this->textOffscreenRenderer->SetLocalize(this->localize);
    this->textOffscreenRenderer->SetTextRect(textRect);
    this->shaderNode->SetTexture(zShaderState::DiffMap1, this->textTexture->GetName());
    if (this->lines.IsEmpty())
    {
        this->textOffscreenRenderer->SetText(this->text);
        this->textOffscreenRenderer->SetParsedTextLines(Util::Array<TextUtil::Line>());
    }
    else
    {
        this->textOffscreenRenderer->SetParsedTextLines(this->lines);
        this->textOffscreenRenderer->SetText("");
    }
    this->textOffscreenRenderer->SetColor(this->color);
    this->textOffscreenRenderer->SetTextFlags(this->GetRenderFlags());
    matrix44 shadowTransform;
    if (this->shadow)
    {
        shadowTransform.set_translation(vector3(-1.0f / (float)width, -1.0f / (float)height, 0.0f));
        this->shaderNode->SetMatrix(zShaderState::TextureTransform2, shadowTransform);
        this->shaderNode->SetVector(zShaderState::MatSpecular, vector4(0.0f, 0.0f, 0.0f, 1.0f));
    }
    else
    {
        this->shaderNode->SetMatrix(zShaderState::TextureTransform2, shadowTransform);
        this->shaderNode->SetVector(zShaderState::MatSpecular, vector4(0.0f, 0.0f, 0.0f, 0.0f));
    }
    this->textOffscreenRenderer->Render();
}

//------------------------------------------------------------------------------
void
TextRenderer::CheckLostTexture()
{
    if (!this->textTexture.isvalid())
    {
        return;
    }
    int state = this->textTexture->GetState();
    if (zResource::Lost == state || zResource::Empty == state)
    {
        this->dirty = true;
        this->RefreshTextGraphic();
        this->textTexture->SetState(zResource::Valid);
    }
}
} // namespace Util
