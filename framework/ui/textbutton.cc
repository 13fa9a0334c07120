//------------------------------------------------------------------------------
//  textbutton.cc
//------------------------------------------------------------------------------
#include "framework/ui/textbutton.h"
#include <cmath>
#include "engine/gfx2/zgfxserver2.h"
#include "engine/scene/zabstractshadernode.h"
#include "engine/scene/ztransformnode.h"
#include "engine/util/zvariant.h"
#include "foundation/core/debug.h"
#include "framework/ui/server.h"

namespace UI
{
// Draws a button whose caption is rendered text, in a look chosen by visual state. OnCreate reads
// colours, alphas, background nodes and text settings from the layout into arrays indexed by
// state, then forces the Normal state. The setters change these values and mark the shared
// textRenderer dirty where the text must be drawn again. OnFrame picks the state from the enabled,
// pressed and mouseOver flags, and then, if the renderer is dirty, renders the text with that
// state's colour, node and rectangle. OnCreate has to run before OnFrame, because it gives
// currentVisualState a value that can index those arrays.
FoundationImplementClass(UI::TextButton, UI::Button);

namespace
{
// The order has to match the state numbers, because one index picks both the attribute suffix and
// the array slot: s = 1 reads "osGuiColorPressed" into textColor[1].
const char* const StateNames[] = { "Normal", "Pressed", "MouseOver", "Disabled" };

// Compares exactly, without a tolerance, so the smallest difference in one component counts as a
// new colour.
bool
Same(const vector4& a, const vector4& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

} // namespace

//------------------------------------------------------------------------------
TextButton::TextButton() :
    toggleMode(false),
    showBackground(true),
    textRenderCount(0)
{
    for (int s = 0; s < NumVisualStates; s++)
    {
        this->backgroundAlpha[s] = 1.0f;
        this->textColor[s] = vector4(0.0f, 0.0f, 0.0f, 1.0f);
    }
    for (float& i : this->insets)
    {
        i = 0.0f;
    }
}

TextButton::~TextButton()
{
}

zAbstractShaderNode*
TextButton::Background(int state) const
{
    // May be null, for instance after OnDestroy has cleared the references, so a caller that can
    // run then has to test the result.
    return this->backgroundNodes[state].get_unsafe();
}

//------------------------------------------------------------------------------
void
TextButton::OnCreate(Element* parent)
{
    // The code below works on gfxNode and visualNodes, so the base class creation has to come
    // first.
    Button::OnCreate(parent);
    zTransformNode* node = this->gfxNode.get();
    this->showBackground = this->GetNodeAttr(node, "osGuiShowBackground", zVariant::Bool).GetBool();
    // This one attribute decides for all states: if it is there, each state reads its own alpha
    // such as "osGuiAlphaPressed"; if not, they share "osGuiAlpha".
    const bool alphaPerState = node->HasAttr("osGuiAlphaNormal");
    zClass* shaderClass = this->abstractShaderNodeClass;
    for (int s = 0; s < NumVisualStates; s++)
    {
        // Only the first child of a state node is considered as its background; a shader node
        // further down the list is not found.
        zRoot* first = this->visualNodes[s].isvalid() ? this->visualNodes[s]->GetHead() : 0;
        zAbstractShaderNode* bg =
            (first && first->IsA(shaderClass)) ? (zAbstractShaderNode*)first : (zAbstractShaderNode*)0;
        // The transparency parameter is required because it is read just below and written
        // whenever the background is shown, hidden or faded.
        if (!bg || !bg->HasParam(zShaderState::MatTransparency))
        {
            this->RefusePart("text button '%s' has no background in \"%s\"; it shows none there", Core::QuotedText(this->name.Get()).Get(),
                             GetVisualStateName(s));
            // From here on bg is taken as valid, so a state without a usable node of its own still
            // gets one to carry the text.
            bg = AddStandInLook(node, GetVisualStateName(s));
        }
        {
            this->backgroundNodes[s] = bg;
            float a = bg->GetFloat(zShaderState::MatTransparency);
            // An alpha of 0 is remembered as 1, so that showing the background later has a visible
            // value to write; 0.6 stays 0.6.
            this->backgroundAlpha[s] = (0.0f == a) ? 1.0f : a;
            if (!this->showBackground)
            {
                // Hiding only sets the node's transparency to 0. The value to return to stays in
                // backgroundAlpha, which is why it is read before this write.
                bg->SetFloat(zShaderState::MatTransparency, 0.0f);
            }
        }
        zString colorName = zString("osGuiColor") + StateNames[s];
        vector4 c = this->GetNodeAttr(node, colorName.Get(), zVariant::Vector4).GetVector4();
        zString alphaName = alphaPerState ? zString("osGuiAlpha") + StateNames[s] : zString("osGuiAlpha");
        // The alpha attribute replaces the fourth component of the colour: a colour (1, 0, 0, 1)
        // with an alpha of 0.5 gives (1, 0, 0, 0.5).
        c.w = this->GetNodeAttr(node, alphaName.Get(), zVariant::Float).GetFloat();
        this->textColor[s] = c;
    }
    Util::TextRenderer& r = this->textRenderer;
    r.SetText(this->GetNodeAttr(node, "osGuiText", zVariant::String).GetString());
    r.SetLocalize(this->GetNodeAttr(node, "osGuiLocalize", zVariant::Bool).GetBool());
    r.SetWordBreak(this->GetNodeAttr(node, "osGuiWordBreak", zVariant::Bool).GetBool());
    r.SetTypeFace(this->GetNodeAttr(node, "osGuiTypeFace", zVariant::String).GetString());
    r.SetFontFile(this->GetNodeAttr(node, "osGuiFilePath", zVariant::String).GetString());
    r.SetFontHeight(this->GetNodeAttr(node, "osGuiHeight", zVariant::Int).GetInt());
    r.SetWeight(this->GetNodeAttr(node, "osGuiWeight", zVariant::String).GetString());
    r.SetItalic(this->GetNodeAttr(node, "osGuiItalic", zVariant::Bool).GetBool());
    r.SetUnderline(this->GetNodeAttr(node, "osGuiUnderline", zVariant::Bool).GetBool());
    r.SetAntiAliased(this->GetNodeAttr(node, "osGuiAntiAliased", zVariant::Bool).GetBool());
    r.SetHAlignment((Util::TextUtil::Alignment)this->GetNodeAlignment(node, "osGuiHAlignment", Util::TextUtil::Left));
    r.SetVAlignment((Util::TextUtil::Alignment)this->GetNodeAlignment(node, "osGuiVAlignment", Util::TextUtil::VCenter));
    r.SetShaderNode(this->Background(Normal));
    // The shadow attribute is optional: the layout is asked first, and without it the text has no
    // shadow.
    r.SetShadow(node->HasAttr("osGuiShadow") ? this->GetNodeAttr(node, "osGuiShadow", zVariant::Bool).GetBool() : false);
    r.SetDirty(true);
    // This number equals no real state, so the call below is seen as a change and is not skipped.
    // It must not stay, since OnFrame uses currentVisualState as an array index.
    this->currentVisualState = NumVisualStates + 1;
    this->SetVisualState(Normal);
}

//------------------------------------------------------------------------------
void
TextButton::OnDestroy()
{
    for (int s = 0; s < NumVisualStates; s++)
    {
        // The references are dropped before the base class tears down its part, so none of them
        // outlives the nodes.
        this->backgroundNodes[s].invalidate();
    }
    Button::OnDestroy();
}

//------------------------------------------------------------------------------
/**
    Outside toggle mode a button disabled while it is held down lets the
    press go, so that it does not come back pressed.
*/
void
TextButton::OnFrame()
{
    // The call names Label, so it passes over any frame step of Button; the visual state is chosen
    // below instead.
    Label::OnFrame();
    // This comes before the visibility test, so a hidden button lets go of its press too. Toggle
    // mode is left out because there pressed is the on state, which has to survive disabling.
    if (!this->toggleMode && this->pressed && !this->IsEnabled())
    {
        if (this->HasFocus())
        {
            this->ReleaseFocus();
        }
        this->pressed = false;
    }
    if (!this->IsVisible())
    {
        // A dirty flag survives this return, so changes made while the button is hidden are
        // rendered once, when it is visible again.
        return;
    }
    // Disabled comes first, then a press with the mouse over the button. A held button shows
    // Normal while the mouse is dragged off it and Pressed again when it returns. If the chosen
    // state has no node, the current look stays.
    if (!this->toggleMode)
    {
        if (!this->IsEnabled())
        {
            if (this->HasVisualNode(Disabled))
                this->SetVisualState(Disabled);
        }
        else if (this->pressed && this->mouseOver)
        {
            if (this->HasVisualNode(Pressed))
                this->SetVisualState(Pressed);
        }
        else if (!this->mouseOver)
        {
            if (this->HasVisualNode(Normal))
                this->SetVisualState(Normal);
        }
        else if (this->HasVisualNode(MouseOver))
        {
            this->SetVisualState(MouseOver);
        }
    }
    else
    {
        // Here pressed wins over the mouse position: a button that is on shows Pressed wherever
        // the mouse is, and the mouse-over look and sound are left to one that is off.
        if (!this->IsEnabled())
        {
            if (this->HasVisualNode(Disabled))
                this->SetVisualState(Disabled);
        }
        else if (this->pressed)
        {
            if (this->HasVisualNode(Pressed))
                this->SetVisualState(Pressed);
        }
        else if (this->mouseOver)
        {
            if (this->HasVisualNode(MouseOver))
                this->SetVisualState(MouseOver);
            if (this->playMouseOverSound && !this->mouseOverSoundPlayed)
            {
                this->PlayMouseOverSound();
                // The flag keeps the sound from starting again in each frame while the mouse rests
                // on the button.
                this->mouseOverSoundPlayed = true;
            }
        }
        else if (this->HasVisualNode(Normal))
        {
            this->SetVisualState(Normal);
        }
    }
    Util::TextRenderer& r = this->textRenderer;
    // This has to follow the state choice above, because colour, node and rectangle are taken from
    // the state just set. The flag is cleared after the setters and the rendering, so a flag
    // raised by them does not cause a second rendering in the next frame.
    if (r.IsDirty())
    {
        const int s = this->currentVisualState;
        r.SetColor(this->textColor[s]);
        r.SetShaderNode(this->Background(s));
        r.SetRect(this->GetStateRect(s));
        r.RefreshTextGraphic();
        r.SetDirty(false);
        this->textRenderCount++;
    }
    // The check runs in each visible frame, even when the text itself has not changed.
    r.CheckLostTexture();
}

//------------------------------------------------------------------------------
bool
TextButton::OnLeftButtonDown(const vector2& p)
{
    if (!this->toggleMode)
    {
        return Button::OnLeftButtonDown(p);
    }
    if (this->IsVisible() && this->IsEnabled() && this->Inside(p))
    {
        // The state flips on the press, while the event follows on the release, so a receiver of
        // the event already finds the new state. The press is still reported as not handled.
        this->pressed = !this->pressed;
    }
    return false;
}

bool
TextButton::OnLeftButtonUp(const vector2& p)
{
    if (!this->toggleMode)
    {
        return Button::OnLeftButtonUp(p);
    }
    if (this->IsVisible() && this->IsEnabled() && this->Inside(p))
    {
        // The local pointer holds a reference during PutEvent, so the button is not deleted in the
        // middle of this call if a receiver of the event lets go of it.
        Ptr<Element> self = this;
        this->PutEvent(this->eventName);
        return true;
    }
    return false;
}

//------------------------------------------------------------------------------
void
TextButton::SetVisualState(int state)
{
    // The comparison has to come before the base class call, which takes over the new state;
    // afterwards the two would no longer differ.
    if (state != this->currentVisualState)
    {
        this->textRenderer.SetDirty(true);
    }
    Button::SetVisualState(state);
}

//------------------------------------------------------------------------------
rectangle
TextButton::GetStateRect(int state)
{
    z_assert_as(state >= 0 && state < NumVisualStates, "state < NumVisualStates");
    // the state node's box, or where it has none (a plain group node) its background's
    zTransformNode* node = this->visualNodes[state].get_unsafe();
    // Without a state node, or with no box of positive width in it or its background, the button's
    // own screen rectangle is the answer.
    if (!node)
    {
        return this->GetScreenRect();
    }
    if (node->GetLocalBox().Size().x <= 0.0f && this->Background(state))
    {
        node = this->Background(state);
    }
    if (node->GetLocalBox().Size().x <= 0.0f)
    {
        return this->GetScreenRect();
    }
    // Builds the node's full transform by multiplying with one parent after the other. A parent
    // that ignores its own parent still adds its transform and then ends the walk; a node that
    // itself ignores its parent skips the walk.
    matrix44 m = node->GetTransform().getmatrix();
    if (!node->GetIgnoreParent())
    {
        for (zRoot* p = node->GetParent(); p && p->IsA(this->transformNodeClass); p = p->GetParent())
        {
            zTransformNode* t = (zTransformNode*)p;
            m = m * t->GetTransform().getmatrix();
            if (t->GetIgnoreParent())
            {
                break;
            }
        }
    }
    m = m * Server::Instance()->GetGuiMatrix();
    bbox3 box = node->GetLocalBox();
    box.transform(m);
    // Maps the range -1..1 with y up to 0..1 with y down, so the box's upper edge gives the top. A
    // box with y from 0.2 to 0.6 gives a top of 1 - 0.8 = 0.2 and a bottom of 1 - 0.6 = 0.4.
    return rectangle(vector2((box.vmin.x + 1.0f) * 0.5f, 1.0f - (box.vmax.y + 1.0f) * 0.5f),
                     vector2((box.vmax.x + 1.0f) * 0.5f, 1.0f - (box.vmin.y + 1.0f) * 0.5f));
}

void
TextButton::UpdateScreenRect(bool force)
{
    Button::UpdateScreenRect(force);
    // A locked rectangle is left unrounded unless the update is forced.
    if (force || !this->screenRectLocked)
    {
        Util::TextUtil::AlignToPixels(this->screenRect);
    }
}

//------------------------------------------------------------------------------
void
TextButton::SetTextColor(const vector4& c, int state)
{
    // NumVisualStates itself is allowed here because it stands for all states; the getters accept
    // real states only.
    z_assert_as(state >= 0 && state <= NumVisualStates, "visualState <= NumVisualStates");
    this->textRenderer.SetDirty(true);
    if (NumVisualStates == state)
    {
        for (vector4& t : this->textColor)
        {
            t = c;
        }
        return;
    }
    if (Same(c, this->textColor[state]))
    {
        return;
    }
    this->textColor[state] = c;
    // Without a background the label's own colour follows the colour set last, whichever state
    // that was meant for.
    if (!this->showBackground)
    {
        this->SetColor(c);
    }
}

void
TextButton::StoreTextColor(const vector4& c, int state)
{
    z_assert_as(state >= 0 && state <= NumVisualStates, "index <= NumVisualStates");
    this->textRenderer.SetDirty(true);
    if (NumVisualStates == state)
    {
        for (vector4& t : this->textColor)
        {
            t = c;
        }
        if (!this->showBackground)
        {
            // The member is written directly instead of through SetColor, so nothing beyond the
            // stored value changes here.
            this->color = c;
        }
        return;
    }
    if (Same(c, this->textColor[state]))
    {
        return;
    }
    this->textColor[state] = c;
    if (!this->showBackground)
    {
        this->color = c;
    }
}

const vector4&
TextButton::GetTextColor(int state) const
{
    z_assert_as(state >= 0 && state < NumVisualStates, "index < NumVisualStates");
    return this->textColor[state];
}

void
TextButton::SetShowBackground(bool show)
{
    if (show == this->showBackground)
    {
        return;
    }
    this->showBackground = show;
    for (int s = 0; s < NumVisualStates; s++)
    {
        if (zAbstractShaderNode* bg = this->Background(s))
        {
            bg->SetFloat(zShaderState::MatTransparency, show ? this->backgroundAlpha[s] : 0.0f);
        }
    }
    // Only the element is marked, not the text renderer: the background changes, but the text need
    // not be rendered again.
    this->SetDirty();
}

void
TextButton::SetBackgroundAlpha(float a, int state)
{
    z_assert_as(state >= 0 && state < NumVisualStates, "index < NumVisualStates");
    if (a == this->backgroundAlpha[state])
    {
        return;
    }
    // The value is stored even while the background is hidden. With 0.5 set then,
    // SetShowBackground(true) later writes 0.5 to the node.
    this->backgroundAlpha[state] = a;
    if (this->showBackground && this->Background(state))
    {
        this->Background(state)->SetFloat(zShaderState::MatTransparency, a);
        this->SetDirty();
    }
}

float
TextButton::GetBackgroundAlpha(int state) const
{
    z_assert_as(state >= 0 && state < NumVisualStates, "index < NumVisualStates");
    return this->backgroundAlpha[state];
}

//------------------------------------------------------------------------------
vector2
TextButton::GetTextExtent(bool wordBreak, int startPos, int endPos)
{
    // An end other than -1 has to be a byte index inside the text: for "Save" 3 passes and 4 stops
    // at the assertion.
    if (-1 != endPos)
    {
        z_assert_as(endPos >= 0 && endPos < (int)this->textRenderer.GetText().Length(),
                    "endPos >= 0 && endPos < this->textRenderer.GetText().Length()");
    }
    // Measuring uses the current screen rectangle, which may have changed since the last
    // rendering. OnFrame sets the state's rectangle again before it renders.
    this->textRenderer.SetRect(this->GetScreenRect());
    return this->textRenderer.GetTextExtent(wordBreak, startPos, endPos);
}

void
TextButton::FitToText(int stepX, int stepY)
{
    vector2 e = this->GetTextExtent(this->textRenderer.GetWordBreak(), 0, -1);
    e.x += this->insets[0] + this->insets[1];
    e.y += this->insets[2] + this->insets[3];
    // An empty text without insets would scale the button to nothing, and the next call would then
    // divide by a size of 0.
    if (0.0f == e.x)
        e.x = 0.01f;
    if (0.0f == e.y)
        e.y = 0.01f;
    zDisplayMode2 mode = zGfxServer2::Instance()->GetDisplayMode();
    if (stepX > 1)
    {
        float s = (float)stepX / (float)mode.GetWidth();
        // Rounds the width up to a whole step. With a step of 8 on a display 800 wide s is 0.01,
        // and 0.123 grows by 0.01 - 0.003 = 0.007 to 0.13. The outer fmodf turns a full step into
        // 0, so an exact multiple does not grow.
        e.x += fmodf(s - fmodf(e.x, s), s);
    }
    if (stepY > 1)
    {
        float s = (float)stepY / (float)mode.GetHeight();
        e.y += fmodf(s - fmodf(e.y, s), s);
    }
    vector2 size = this->GetScreenRect().size();
    vector3 scale = this->GetScale();
    // The present size belongs to the present scale, so the new scale is the old one times wanted
    // over present size: scale 2 at width 0.2 becomes 3 for width 0.3.
    this->SetScale(vector3(scale.x * e.x / size.x, scale.y * e.y / size.y, 1.0f));
    this->textRenderer.SetDirty(true);
}

//------------------------------------------------------------------------------
// text settings: the renderer marks itself dirty on a change
void
TextButton::SetText(const zString& t)
{
    if (t != this->textRenderer.GetText())
    {
        this->textRenderer.SetText(t);
        this->textRenderer.SetDirty(true);
    }
}

void
TextButton::SetTypeFace(const zString& t)
{
    if (t != this->textRenderer.GetTypeFace())
    {
        this->textRenderer.SetTypeFace(t);
        // Fonts already made belong to the old face, so they are released once the new one is
        // stored. SetFontHeight and SetWeight do the same.
        this->textRenderer.ReleaseFonts();
    }
}

void
TextButton::SetFontFile(const zString& f)
{
    this->textRenderer.SetFontFile(f);
}

void
TextButton::SetFontHeight(int h)
{
    if (h != this->textRenderer.GetFontHeight())
    {
        this->textRenderer.SetFontHeight(h);
        this->textRenderer.ReleaseFonts();
    }
}

void
TextButton::SetWeight(const zString& w)
{
    // The weight arrives as a name but is kept as a number, so the numbers before and after are
    // compared; a name that gives the same number keeps the fonts.
    int before = this->textRenderer.GetWeight();
    this->textRenderer.SetWeight(w);
    if (before != this->textRenderer.GetWeight())
    {
        this->textRenderer.ReleaseFonts();
    }
}

void
TextButton::SetItalic(bool b)
{
    this->textRenderer.SetItalic(b);
}

void
TextButton::SetUnderline(bool b)
{
    this->textRenderer.SetUnderline(b);
}

void
TextButton::SetAntiAliased(bool b)
{
    this->textRenderer.SetAntiAliased(b);
}

void
TextButton::SetShadow(bool b)
{
    this->textRenderer.SetShadow(b);
}

void
TextButton::SetLocalize(bool b)
{
    this->textRenderer.SetLocalize(b);
}

void
TextButton::SetWordBreak(bool b)
{
    this->textRenderer.SetWordBreak(b);
}

void
TextButton::SetHAlignment(Util::TextUtil::Alignment a)
{
    this->textRenderer.SetHAlignment(a);
}

void
TextButton::SetVAlignment(Util::TextUtil::Alignment a)
{
    this->textRenderer.SetVAlignment(a);
}

void
TextButton::SetInsets(float left, float right, float top, float bottom)
{
    // The insets are kept here as well as in the renderer, because FitToText adds them to the text
    // size and CopyFrom hands them on. They are in screen units, like the text extent.
    this->insets[0] = left;
    this->insets[1] = right;
    this->insets[2] = top;
    this->insets[3] = bottom;
    this->textRenderer.SetBorder(left, right, top, bottom);
    this->textRenderer.SetDirty(true);
}

//------------------------------------------------------------------------------
void
TextButton::CopyFrom(Element* target)
{
    // Copies from this button into target, which has to be a TextButton too.
    Button::CopyFrom(target);
    z_assert(target->IsA(UI::TextButton::RTTI));
    TextButton* t = (TextButton*)target;
    const Util::TextRenderer& r = this->textRenderer;
    t->SetText(r.GetText());
    t->SetLocalize(r.GetLocalize());
    t->SetTypeFace(r.GetTypeFace());
    t->SetFontFile(r.GetFontFile());
    t->SetFontHeight(r.GetFontHeight());
    // The renderer's setter takes a name, so the stored number is turned back into one first.
    t->textRenderer.SetWeight(Util::TextUtil::WeightToString((Util::TextUtil::Weight)r.GetWeight()));
    t->SetHAlignment((Util::TextUtil::Alignment)r.GetHAlignment());
    t->SetVAlignment((Util::TextUtil::Alignment)r.GetVAlignment());
    t->SetInsets(this->insets[0], this->insets[1], this->insets[2], this->insets[3]);
    t->SetAntiAliased(r.GetAntiAliased());
    t->SetUnderline(r.GetUnderline());
    t->SetItalic(r.GetItalic());
    t->SetWordBreak(r.GetWordBreak());
    // This comes before the loop below, because StoreTextColor and SetBackgroundAlpha both act on
    // the target's showBackground flag.
    t->SetShowBackground(this->showBackground);
    t->SetShadow(r.GetShadow());
    t->toggleMode = this->toggleMode;
    for (int s = 0; s < NumVisualStates; s++)
    {
        t->StoreTextColor(this->textColor[s], s);
        t->SetBackgroundAlpha(this->backgroundAlpha[s], s);
    }
}
} // namespace UI
