//------------------------------------------------------------------------------
//  label.cc
//------------------------------------------------------------------------------
#include "framework/ui/label.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/scene/zabstractshadernode.h"
#include "foundation/core/debug.h"
#include "framework/ui/server.h"
#include "framework/ui/window.h"

namespace UI
{
// Keeps a texture name and two colours in member fields as a copy of what the shader nodes under
// the control's node hold. Creation fills the fields by walking the sub-tree; after that a setter
// compares its argument with the field, walks the nodes only on a difference and then updates the
// field. The blink step in OnFrame goes through the same colour setters. The static methods look
// up the shader class once per walk and hand it to the recursive helpers.
FoundationImplementClass(UI::Label, UI::Control);

namespace
{
const char* const WhiteTexture = "textures:system/white.dds";
// Stands for "no value found"; a node whose real vector is -1 in all four parts is treated the
// same way.
const vector4 NoColor(-1.0f, -1.0f, -1.0f, -1.0f);

zClass*
ShaderClass()
{
    return zKernelServer::Instance()->FindClass("zabstractshadernode");
}

bool
IsActiveShader(zRoot* node, zClass* shaderClass)
{
    return node->IsA(shaderClass) && ((zAbstractShaderNode*)node)->IsActive();
}

bool
Same(const vector4& a, const vector4& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

zString
TextureBelow(zRoot* node, zClass* shaderClass)
{
    // An active shader node ends the descent here, even when it has no texture: it yields an empty
    // name, its children are not searched, and the caller's loop goes on with the next sibling.
    if (IsActiveShader(node, shaderClass))
    {
        const char* t = ((zAbstractShaderNode*)node)->GetTexture(zShaderState::DiffMap0);
        return t ? t : "";
    }
    for (zRoot* c = node->GetHead(); c; c = c->GetSucc())
    {
        zString t = TextureBelow(c, shaderClass);
        if (!t.IsEmpty())
        {
            return t;
        }
    }
    return zString();
}

vector4
VectorBelow(zRoot* node, zClass* shaderClass, zShaderState::Param param)
{
    if (IsActiveShader(node, shaderClass))
    {
        zAbstractShaderNode* s = (zAbstractShaderNode*)node;
        return s->HasParam(param) ? s->GetVector(param) : NoColor;
    }
    for (zRoot* c = node->GetHead(); c; c = c->GetSucc())
    {
        vector4 v = VectorBelow(c, shaderClass, param);
        if (!Same(v, NoColor))
        {
            return v;
        }
    }
    return NoColor;
}

void
TextureInto(zRoot* node, zClass* shaderClass, const zString& name)
{
    if (IsActiveShader(node, shaderClass))
    {
        zAbstractShaderNode* s = (zAbstractShaderNode*)node;
        const char* t = s->GetTexture(zShaderState::DiffMap0);
        // Unlike in TextureBelow, the walk goes on below a shader node. A node that already has
        // the name is not written again, and a null texture counts as different.
        if (!t || name != t)
        {
            s->SetTexture(zShaderState::DiffMap0, name.Get());
        }
    }
    for (zRoot* c = node->GetHead(); c; c = c->GetSucc())
    {
        TextureInto(c, shaderClass, name);
    }
}

void
VectorInto(zRoot* node, zClass* shaderClass, zShaderState::Param param, const vector4& v)
{
    // There is no test for being active, so a node that is inactive now already holds the vector
    // when it is activated later.
    if (node->IsA(shaderClass))
    {
        ((zAbstractShaderNode*)node)->SetVector(param, v);
    }
    for (zRoot* c = node->GetHead(); c; c = c->GetSucc())
    {
        VectorInto(c, shaderClass, param, v);
    }
}

const char* const Released = " could not be set, because gfxNode has already been released!\n"
                             "This might happen if the gfxEntity has already been released "
                             "(i.e. if this function is called during the OnDestroy function)";
} // namespace

//------------------------------------------------------------------------------
Label::Label() :
    blinking(false),
    blinkStartTime(0.0),
    blinkPeriod(0.6f),
    color(0.0f, 0.0f, 0.0f, 0.0f),
    emissiveColor(0.0f, 0.0f, 0.0f, 0.0f),
    savedAlpha(1.0f),
    savedEmissiveColor(0.0f, 0.0f, 0.0f, 1.0f)
{
}

Label::~Label()
{
}

//------------------------------------------------------------------------------
zString
Label::FindTexture(zSceneNode* node)
{
    // the element's own shader node counts while hidden: a window opened
    // again finds its layout's nodes as the last opening left them
    zClass* shaderClass = ShaderClass();
    if (node->IsA(shaderClass))
    {
        const char* t = ((zAbstractShaderNode*)node)->GetTexture(zShaderState::DiffMap0);
        return t ? t : "";
    }
    return TextureBelow(node, shaderClass);
}

void
Label::ApplyTexture(zSceneNode* node, const zString& name)
{
    TextureInto(node, ShaderClass(), name);
}

vector4
Label::FindVector(zSceneNode* node, int param)
{
    zClass* shaderClass = ShaderClass();
    if (node->IsA(shaderClass))
    {
        zAbstractShaderNode* s = (zAbstractShaderNode*)node;
        return s->HasParam((zShaderState::Param)param) ? s->GetVector((zShaderState::Param)param) : NoColor;
    }
    return VectorBelow(node, shaderClass, (zShaderState::Param)param);
}

void
Label::ApplyVector(zSceneNode* node, int param, const vector4& v)
{
    VectorInto(node, ShaderClass(), (zShaderState::Param)param, v);
}

//------------------------------------------------------------------------------
void
Label::OnCreate(Element* parent)
{
    // Must come first: the lines below read gfxNode and walk it.
    Control::OnCreate(parent);
    zTransformNode* node = this->gfxNode.get();
    this->textureName = FindTexture(node);
    this->color = FindVector(node, zShaderState::MatDiffuse);
    this->emissiveColor = FindVector(node, zShaderState::MatEmissive);
    if (this->textureName.IsEmpty())
    {
        this->RefusePart("label '%s' has no texture; it counts as white", Core::QuotedText(this->name.Get()).Get());
        // Only the field becomes white; no node is written.
        this->textureName = WhiteTexture;
    }
}

//------------------------------------------------------------------------------
void
Label::SetTexture(const zString& texName)
{
    if (!this->gfxNode.isvalid())
    {
        z_printf("Texture%s\n", Released);
        return;
    }
    zString name = texName;
    // The name is normalised before the comparison, so an empty name on a label that already
    // counts as white changes nothing.
    if (name.IsEmpty() || name == " ")
    {
        name = WhiteTexture;
    }
    if (name != this->textureName)
    {
        ApplyTexture(this->gfxNode.get(), name);
        this->textureName = name;
        this->SetDirty();
    }
}

//------------------------------------------------------------------------------
void
Label::SetColor(const vector4& c)
{
    if (!this->gfxNode.isvalid())
    {
        z_printf("Color%s\n", Released);
        return;
    }
    if (Same(c, this->color))
    {
        return;
    }
    ApplyVector(this->gfxNode.get(), zShaderState::MatDiffuse, c);
    this->color = c;
    this->SetDirty();
}

void
Label::SetEmissiveColor(const vector4& c)
{
    if (!this->gfxNode.isvalid())
    {
        z_printf("EmissiveColor%s\n", Released);
        return;
    }
    if (Same(c, this->emissiveColor))
    {
        return;
    }
    ApplyVector(this->gfxNode.get(), zShaderState::MatEmissive, c);
    this->emissiveColor = c;
    this->SetDirty();
}

//------------------------------------------------------------------------------
/**
    Blinking overwrites the emissive colour and the alpha; they are kept
    when it starts and given back when it stops.
*/
void
Label::SetBlinking(bool on)
{
    // A second start must not get through: it would save the blink values as the colours to
    // restore.
    if (on == this->blinking)
    {
        return;
    }
    vector4 c = this->color;
    if (!on)
    {
        this->SetEmissiveColor(this->savedEmissiveColor);
        // Only the alpha goes back; red, green and blue stay as they are now, so a SetColor made
        // while blinking keeps its effect on them.
        this->SetColor(vector4(c.x, c.y, c.z, this->savedAlpha));
    }
    else
    {
        this->savedAlpha = c.w;
        this->savedEmissiveColor = this->emissiveColor;
        // stored only: the next frame writes them
        this->emissiveColor = vector4(0.0f, 0.0f, 0.0f, 1.0f);
        // 0.3 is below the 0.5 that a blink step gives at least, so the first step's SetColor sees
        // a difference and writes the nodes.
        this->color = vector4(c.x, c.y, c.z, 0.3f);
        this->blinkStartTime = Server::Instance()->GetTime();
    }
    this->blinking = on;
    this->SetDirty();
}

void
Label::SetBlinkPeriod(double p)
{
    if (p == this->blinkPeriod)
    {
        return;
    }
    this->blinkPeriod = p;
    if (this->blinking)
    {
        this->SetDirty();
    }
}

//------------------------------------------------------------------------------
void
Label::OnFrame()
{
    Control::OnFrame();
    Window* w = this->GetWindow();
    // No step is taken during a window fade. The start time stays put, so the first step
    // afterwards may find the period over and restart it.
    if (w && w->GetFading() && w->IsFadeRunning())
    {
        return;
    }
    if (!this->blinking || !this->IsVisible())
    {
        return;
    }
    const double t = Server::Instance()->GetTime();
    const double s = this->blinkStartTime;
    const double p = this->blinkPeriod;
    const double h = p / 2.0;
    vector4 e = this->emissiveColor;
    vector4 c = this->color;
    // First half, rising: with a period of 0.6 s, h is 0.3; 0.15 s after the start k is 0.5,
    // giving emissive 0.5 and alpha 1.0. With a period of 0 and t not before s, this test and the
    // next both fail, so nothing is divided by 0.
    if (t < s + h)
    {
        float k = (float)((t - s) / h);
        e.x = e.y = e.z = k;
        c.w = k + 0.5f;
    }
    else if (t < s + p)
    {
        // Second half, falling: 0.45 s after the start k is 0.5, so emissive is 0.5 and alpha has
        // come down to its floor of 0.5.
        float k = (float)((t - (s + h)) / h);
        e.x = e.y = e.z = 1.0f - k;
        c.w = z_max(1.0f - k, 0.5f);
    }
    else
    {
        // The new period starts at the current time, not at s + p, so a long pause is not made up
        // for.
        this->blinkStartTime = t;
        e.x = e.y = e.z = 0.0f;
        c.w = 0.5f;
    }
    this->SetEmissiveColor(e);
    this->SetColor(c);
}

//------------------------------------------------------------------------------
void
Label::CopyFrom(Element* target)
{
    // Copies from this label into the target. The label's colours are not passed on here, and a
    // target that starts to blink saves its own.
    Control::CopyFrom(target);
    z_assert(target->IsA(UI::Label::RTTI));
    Label* l = (Label*)target;
    l->SetTexture(this->textureName);
    l->SetBlinking(this->blinking);
}
} // namespace UI
