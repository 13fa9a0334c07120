//------------------------------------------------------------------------------
//  textlabel.cc
//------------------------------------------------------------------------------
#include "framework/ui/textlabel.h"
#include <cmath>
#include "engine/gfx2/zgfxserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/scene/zabstractshadernode.h"
#include "engine/scene/ztransformnode.h"
#include "foundation/core/debug.h"
#include "framework/ui/window.h"

namespace UI
{
FoundationImplementClass(UI::TextLabel, UI::Label);

namespace
{
const char* const WhiteTexture = "textures:system/white.dds";

/// binds a texture as "DiffMap1" to every active shader node of a sub-tree
/// that has another one; true when one changed
bool
TextTextureInto(zRoot* node, zClass* shaderClass, const zString& name)
{
    bool changed = false;
    if (node->IsA(shaderClass) && ((zAbstractShaderNode*)node)->IsActive())
    {
        zAbstractShaderNode* s = (zAbstractShaderNode*)node;
        const char* t = s->GetTexture(zShaderState::DiffMap1);
        if (!t || name != t)
        {
            s->SetTexture(zShaderState::DiffMap1, name.Get());
            changed = true;
        }
    }
    for (zRoot* c = node->GetHead(); c; c = c->GetSucc())
    {
        changed |= TextTextureInto(c, shaderClass, name);
    }
    return changed;
}
} // namespace

//------------------------------------------------------------------------------
TextLabel::TextLabel() : showBackground(false), backgroundTransparency(1.0f)
{
}

TextLabel::~TextLabel()
{
}

//------------------------------------------------------------------------------
/**
    The attributes are read in a fixed order; a missing one, or one of
    another type, stops the program in the attribute lookup.
*/
void
TextLabel::OnCreate(Element* parent)
{
    Label::OnCreate(parent);
    zTransformNode* node = this->GetGfxNode();
    zClass* shaderClass = zKernelServer::Instance()->FindClass("zabstractshadernode");
    zRoot* normal = node->Find("normal");
    zRoot* shape = normal ? normal->GetHead() : 0;
    if (!shape || !shape->IsA(shaderClass))
    {
        this->RefusePart("text label '%s' lacks a node \"normal\" with a shape first; it shows its text on none",
                         Core::QuotedText(this->GetName().Get()).Get());
        shape = AddStandInLook(node, "normal");
    }
    this->targetShape = (zAbstractShaderNode*)shape;
    zAbstractShaderNode* target = this->targetShape.get();
    Util::TextRenderer& tr = this->textRenderer;

    tr.SetText(this->GetNodeAttr(node, "osGuiText", zVariant::String).GetString());
    tr.SetLocalize(this->GetNodeAttr(node, "osGuiLocalize", zVariant::Bool).GetBool());
    tr.SetWordBreak(this->GetNodeAttr(node, "osGuiWordBreak", zVariant::Bool).GetBool());
    float transparency = 0.0f;
    if (target->HasParam(zShaderState::MatTransparency))
    {
        transparency = target->GetFloat(zShaderState::MatTransparency);
    }
    else
    {
        this->RefusePart("text label '%s' has no \"MatTransparency\" in its shape; its background counts as opaque",
                         Core::QuotedText(this->GetName().Get()).Get());
    }
    this->backgroundTransparency = (0.0f != transparency) ? transparency : 1.0f;
    this->showBackground = this->GetNodeAttr(node, "osGuiShowBackground", zVariant::Bool).GetBool();
    if (!this->showBackground)
    {
        target->SetFloat(zShaderState::MatTransparency, 0.0f);
    }
    tr.SetTypeFace(this->GetNodeAttr(node, "osGuiTypeFace", zVariant::String).GetString());
    tr.SetFontFile(this->GetNodeAttr(node, "osGuiFilePath", zVariant::String).GetString());
    const int height = this->GetNodeAttr(node, "osGuiHeight", zVariant::Int).GetInt();
    if (height != tr.GetFontHeight())
    {
        tr.SetFontHeight(height);
    }
    tr.SetWeight(this->GetNodeAttr(node, "osGuiWeight", zVariant::String).GetString());
    tr.SetItalic(this->GetNodeAttr(node, "osGuiItalic", zVariant::Bool).GetBool());
    tr.SetUnderline(this->GetNodeAttr(node, "osGuiUnderline", zVariant::Bool).GetBool());
    tr.SetAntiAliased(this->GetNodeAttr(node, "osGuiAntiAliased", zVariant::Bool).GetBool());
    const int hAlign = (Util::TextUtil::Alignment)this->GetNodeAlignment(node, "osGuiHAlignment", Util::TextUtil::Left);
    if (hAlign != tr.GetHAlignment())
    {
        tr.SetHAlignment((Util::TextUtil::Alignment)hAlign);
    }
    const int vAlign = (Util::TextUtil::Alignment)this->GetNodeAlignment(node, "osGuiVAlignment", Util::TextUtil::VCenter);
    if (vAlign != tr.GetVAlignment())
    {
        tr.SetVAlignment((Util::TextUtil::Alignment)vAlign);
    }
    tr.SetShadow(node->HasAttr("osGuiShadow") ? this->GetNodeAttr(node, "osGuiShadow", zVariant::Bool).GetBool() : false);
    vector4 color = this->GetNodeAttr(node, "osGuiColor", zVariant::Vector4).GetVector4();
    color.w = this->GetNodeAttr(node, "osGuiAlpha", zVariant::Float).GetFloat();
    this->SetColor(color);
    tr.SetShaderNode(target);
}

//------------------------------------------------------------------------------
void
TextLabel::OnDestroy()
{
    Label::OnDestroy();
}

//------------------------------------------------------------------------------
/**
    A hidden label keeps its text unrendered (and dirty) until it is shown.
*/
void
TextLabel::OnFrame()
{
    if (this->IsVisible())
    {
        if (this->textRenderer.IsDirty())
        {
            rectangle r = this->GetScreenRect();
            Util::TextUtil::AlignToPixels(r);
            this->textRenderer.SetRect(r);
            this->textRenderer.RefreshTextGraphic();
            this->textRenderer.SetDirty(false);
            this->SetDirty();
        }
        this->textRenderer.CheckLostTexture();
    }
    Label::OnFrame();
}

//------------------------------------------------------------------------------
void
TextLabel::CopyFrom(Element* target)
{
    z_assert_as(target->IsA(TextLabel::RTTI), "target->IsA(UI::TextLabel::RTTI)");
    Label::CopyFrom(target);
    TextLabel* t = (TextLabel*)target;
    const Util::TextRenderer& tr = this->textRenderer;
    t->SetText(tr.GetText());
    t->SetLocalize(tr.GetLocalize());
    t->SetTypeFace(tr.GetTypeFace());
    t->SetFontFile(tr.GetFontFile());
    t->SetFontHeight(tr.GetFontHeight());
    t->SetColor(tr.GetColor());
    t->SetWeight(tr.GetWeight());
    t->SetHAlignment(tr.GetHAlignment());
    t->SetVAlignment(tr.GetVAlignment());
    t->SetBorder(tr.GetBorder());
    t->SetAntiAliased(tr.GetAntiAliased());
    t->SetUnderline(tr.GetUnderline());
    t->SetItalic(tr.GetItalic());
    t->SetWordBreak(tr.GetWordBreak());
    t->SetMultiLine(tr.GetMultiLine());
    t->SetShowBackground(this->showBackground);
    t->SetBackgroundTransparency(this->backgroundTransparency);
    t->SetShadow(tr.GetShadow());
}

//------------------------------------------------------------------------------
void
TextLabel::SetColor(const vector4& c)
{
    this->textRenderer.SetColor(c);
    if (!this->showBackground)
    {
        Label::SetColor(c);
    }
}

//------------------------------------------------------------------------------
void
TextLabel::TakeScreenRect()
{
    this->textRenderer.SetRect(this->GetScreenRect());
}

vector2
TextLabel::GetTextExtent(bool wordBreak, int startPos, int endPos)
{
    z_assert_as(-1 == endPos || (endPos >= 0 && endPos <= this->textRenderer.GetText().Length()),
                "endPos >= 0 && endPos <= this->textRenderer.GetText().Length()");
    this->TakeScreenRect();
    return this->textRenderer.GetTextExtent(wordBreak, startPos, endPos);
}

Util::Array<zString>
TextLabel::SplitIntoPages(const zString& text)
{
    this->TakeScreenRect();
    return this->textRenderer.SplitIntoPages(text);
}

Util::Array<Util::TextUtil::Line>
TextLabel::GetTextLines(const zString& text)
{
    this->TakeScreenRect();
    return this->textRenderer.GetLines(text);
}

//------------------------------------------------------------------------------
/**
    The wanted size is the text's with the border, raised to whole steps of
    the granularity in pixels; the node's scale grows or shrinks by the
    ratio of wanted to present size.
*/
void
TextLabel::ResizeToText(int granularityX, int granularityY)
{
    vector2 size = this->GetTextExtent(this->textRenderer.GetWordBreak(), 0, -1);
    const vector4 border = this->textRenderer.GetBorder();
    float width = size.x + border.x + border.y;
    float height = size.y + border.z + border.w;
    if (0.0f == width)
    {
        width = 0.01f;
    }
    if (0.0f == height)
    {
        height = 0.01f;
    }
    zDisplayMode2 mode = zGfxServer2::Instance()->GetDisplayMode();
    if (granularityX > 1)
    {
        const float step = (float)granularityX / (float)mode.GetWidth();
        width += fmodf(step - fmodf(width, step), step);
    }
    if (granularityY > 1)
    {
        const float step = (float)granularityY / (float)mode.GetHeight();
        height += fmodf(step - fmodf(height, step), step);
    }
    const rectangle& r = this->GetScreenRect();
    const float presentWidth = r.vmax.x - r.vmin.x;
    const float presentHeight = r.vmax.y - r.vmin.y;
    // a label without size has no scale to grow from
    const float fx = (presentWidth > 0.0f) ? width / presentWidth : 1.0f;
    const float fy = (presentHeight > 0.0f) ? height / presentHeight : 1.0f;
    const vector3 scale = this->GetScale();
    this->SetScale(vector3(scale.x * fx, scale.y * fy, 1.0f));
    this->textRenderer.SetDirty(true);
}

//------------------------------------------------------------------------------
void
TextLabel::SetShowBackground(bool show)
{
    if (show == this->showBackground)
    {
        return;
    }
    this->showBackground = show;
    if (this->targetShape.isvalid())
    {
        this->targetShape->SetFloat(zShaderState::MatTransparency, show ? this->backgroundTransparency : 0.0f);
        this->SetDirty();
    }
}

void
TextLabel::SetBackgroundTransparency(float value)
{
    if (value == this->backgroundTransparency)
    {
        return;
    }
    this->backgroundTransparency = value;
    if (this->showBackground && this->targetShape.isvalid())
    {
        this->targetShape->SetFloat(zShaderState::MatTransparency, value);
        this->SetDirty();
    }
}

//------------------------------------------------------------------------------
void
TextLabel::SetTextTexture(const zString& name)
{
    const zString texture = (name.IsEmpty() || name == " ") ? zString(WhiteTexture) : name;
    zTransformNode* node = this->GetGfxNode();
    if (!node)
    {
        return;
    }
    if (TextTextureInto(node, zKernelServer::Instance()->FindClass("zabstractshadernode"), texture))
    {
        this->SetDirty();
    }
}
} // namespace UI
