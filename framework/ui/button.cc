//------------------------------------------------------------------------------
//  button.cc
//------------------------------------------------------------------------------
#include "framework/ui/button.h"
#include "engine/scene/ztransformnode.h"
#include "engine/util/zvariant.h"
#include "foundation/core/debug.h"
#include "framework/audio/audioserver.h"

namespace UI
{
// Turns mouse input into a click event and one of four looks. The mouse hooks record mouseOver,
// pressed and the focus, and a completed click sends the event; OnFrame later reads those flags
// and switches the state nodes through SelectVisualState and SetVisualState. The nodes are looked
// up once in OnCreate and let go in OnDestroy, and their uses in between test validity first,
// since a layout may leave some out. A click needs OnLeftButtonDown and then OnLeftButtonUp inside
// the button, with it visible and enabled at the release.
FoundationImplementClass(UI::Button, UI::Label);

namespace
{
// Both tables are indexed by VisualState, so their order must match the enum: state 2 is
// "MouseOver" here and the node "mouseover" below. A new state needs an entry in each.
const char* const StateNames[] = { "Normal", "Pressed", "MouseOver", "Disabled" };
const char* const StateNodes[] = { "normal", "pressed", "mouseover", "disabled" };
} // namespace

//------------------------------------------------------------------------------
Button::Button() :
    mouseOver(false),
    pressed(false),
    currentVisualState(Normal),
    mouseOverSoundPlayed(false),
    mouseOverSound("mouseover_button"),
    playMouseOverSound(true),
    mouseOverSoundCount(0)
{
}

Button::~Button()
{
}

//------------------------------------------------------------------------------
const char*
Button::GetVisualStateName(int state)
{
    z_assert_as(state >= 0 && state < NumVisualStates, "visualState < NumVisualStates");
    return StateNames[state];
}

bool
Button::HasVisualNode(int state) const
{
    // The range test comes first, so a state such as -1 or NumVisualStates answers false instead
    // of indexing past the array.
    return state >= 0 && state < NumVisualStates && this->visualNodes[state].isvalid();
}

//------------------------------------------------------------------------------
void
Button::OnCreate(Element* parent)
{
    // Must run first: gfxNode is read right after it.
    Label::OnCreate(parent);
    zTransformNode* node = this->gfxNode.get();
    this->eventName = this->GetNodeAttr(node, "osGuiEvent", zVariant::String).GetString();
    for (int s = 0; s < NumVisualStates; s++)
    {
        zRoot* child = node->Find(StateNodes[s]);
        // A child of the right name that is no transform node is skipped, which leaves that state
        // without a node, just as if the child were absent.
        if (child && IsTransformNode((zSceneNode*)child))
        {
            this->visualNodes[s] = (zTransformNode*)child;
        }
    }
}

//------------------------------------------------------------------------------
void
Button::OnDestroy()
{
    for (int s = 0; s < NumVisualStates; s++)
    {
        this->visualNodes[s].invalidate();
    }
    Control::OnDestroy();
}

//------------------------------------------------------------------------------
/**
    A button disabled while it is held down lets the press go without a
    click: the user never released it over an enabled button.
*/
void
Button::OnFrame()
{
    Label::OnFrame();
    // Stands before the visibility test so that a button both hidden and disabled also gives up
    // its press and focus.
    if (this->pressed && !this->IsEnabled())
    {
        if (this->HasFocus())
        {
            this->ReleaseFocus();
        }
        this->pressed = false;
    }
    if (!this->IsVisible())
    {
        return;
    }
    this->SelectVisualState();
}

//------------------------------------------------------------------------------
void
Button::SelectVisualState()
{
    if (!this->IsEnabled())
    {
        // Each branch switches only if its node exists; otherwise the previous look stays. Without
        // a "mouseover" node, hovering keeps "normal" on show, yet the sound below still plays.
        if (this->HasVisualNode(Disabled))
        {
            this->SetVisualState(Disabled);
        }
    }
    else if (this->pressed && this->mouseOver)
    {
        if (this->HasVisualNode(Pressed))
        {
            this->SetVisualState(Pressed);
        }
    }
    else if (!this->mouseOver)
    {
        if (this->HasVisualNode(Normal))
        {
            this->SetVisualState(Normal);
        }
    }
    else
    {
        if (this->HasVisualNode(MouseOver))
        {
            this->SetVisualState(MouseOver);
        }
        // Reached only while hovering without a press. If the mouse enters and presses between two
        // frames, the pressed branch wins and the sound waits for the first frame after the
        // release.
        if (this->playMouseOverSound && !this->mouseOverSoundPlayed)
        {
            this->PlayMouseOverSound();
            this->mouseOverSoundPlayed = true;
        }
    }
}

//------------------------------------------------------------------------------
bool
Button::OnMouseMove(const vector2& p)
{
    if (this->IsVisible() && this->IsEnabled() && this->Inside(p))
    {
        this->mouseOver = true;
    }
    else
    {
        this->mouseOver = false;
        // Leaving rearms the sound for the next entry; so does a move seen while the button is
        // hidden or disabled.
        this->mouseOverSoundPlayed = false;
    }
    return false;
}

bool
Button::OnLeftButtonDown(const vector2& p)
{
    if (!this->IsVisible() || !this->IsEnabled())
    {
        return false;
    }
    if (this->Inside(p))
    {
        this->SetFocus();
        this->pressed = true;
        return true;
    }
    // A press elsewhere clears any stale flag, so a later release over the button is no click.
    this->pressed = false;
    return false;
}

bool
Button::OnLeftButtonUp(const vector2& p)
{
    // Worked out before pressed is cleared below. Dragging out and back in leaves pressed set, so
    // a release inside then still counts as a click.
    bool handled = this->IsVisible() && this->IsEnabled() && this->Inside(p) && this->pressed;
    // Holds a reference until the method returns: whatever PutEvent sets off may drop the others,
    // and the focus and pressed are still touched afterwards.
    Ptr<Element> self = this;
    if (handled && this->eventName.IsValid())
    {
        this->PutEvent(this->eventName);
    }
    // Done for a release outside as well, so that the focus taken by the press never outlives it.
    if (this->HasFocus())
    {
        this->ReleaseFocus();
    }
    this->pressed = false;
    return handled;
}

bool
Button::OnLeftButtonPressed(const vector2& p)
{
    // Does not look at the pressed flag or change it. With the event name "Open" it sends
    // "Open_pressed".
    if (this->IsVisible() && this->IsEnabled() && this->Inside(p))
    {
        this->PutEvent(this->eventName + "_pressed");
        return true;
    }
    return false;
}

//------------------------------------------------------------------------------
void
Button::SetVisualState(int state)
{
    z_assert_as(state >= 0 && state < NumVisualStates, "state < NumVisualStates");
    // All nodes go off before one goes on, so at most one is active whatever was active before.
    for (int s = 0; s < NumVisualStates; s++)
    {
        if (this->visualNodes[s].isvalid())
        {
            this->visualNodes[s]->SetActive(false);
        }
    }
    // a state the layout gives no node shows none
    if (this->visualNodes[state].isvalid())
    {
        this->visualNodes[state]->SetActive(true);
    }
    // OnFrame comes here every frame while the button is visible; the comparison keeps an
    // unchanged state from marking it dirty each time.
    if (state != this->currentVisualState)
    {
        this->currentVisualState = state;
        this->SetDirty();
    }
}

//------------------------------------------------------------------------------
zString
Button::GetStateTexture(int state)
{
    if (!this->HasVisualNode(state))
    {
        this->RefusePart("button '%s' has no state node \"%s\"; it has no texture there", Core::QuotedText(this->name.Get()).Get(),
                         GetVisualStateName(state));
        return zString();
    }
    zString texName = FindTexture(this->visualNodes[state].get());
    if (texName.IsEmpty())
    {
        this->RefusePart("button '%s' has no texture in \"%s\"", Core::QuotedText(this->name.Get()).Get(), GetVisualStateName(state));
    }
    return texName;
}

void
Button::SetStateTexture(int state, const zString& texName)
{
    // NumVisualStates serves as "all states" and must be caught before HasVisualNode, which would
    // reject it. States without a node are passed over silently here, unlike a single state below.
    if (NumVisualStates == state)
    {
        for (int s = 0; s < NumVisualStates; s++)
        {
            if (this->HasVisualNode(s))
            {
                ApplyTexture(this->visualNodes[s].get(), texName);
            }
        }
        return;
    }
    if (!this->HasVisualNode(state))
    {
        this->RefusePart("button '%s' has no state node \"%s\"; it takes no texture there", Core::QuotedText(this->name.Get()).Get(),
                         GetVisualStateName(state));
        return;
    }
    ApplyTexture(this->visualNodes[state].get(), texName);
    this->SetDirty();
}

//------------------------------------------------------------------------------
void
Button::PlayMouseOverSound()
{
    // Counted before the server is looked for, so the count also rises when there is no audio
    // server and nothing is heard.
    this->mouseOverSoundCount++;
    if (Audio::AudioServer::HasInstance())
    {
        Audio::AudioServer::Instance()->PlaySoundEffect(this->mouseOverSound, 1.0f);
    }
}

//------------------------------------------------------------------------------
void
Button::CopyFrom(Element* target)
{
    // the label's copy would put the label texture on every state
    Control::CopyFrom(target);
    z_assert(target->IsA(UI::Button::RTTI));
    Button* b = (Button*)target;
    b->eventName = this->eventName;
    for (int s = 0; s < NumVisualStates; s++)
    {
        // Reads from this button and writes to the target for all four states, so a state lacking
        // its node on either side ends in RefusePart. The mouse flags and the current state are
        // not copied.
        b->SetStateTexture(s, this->GetStateTexture(s));
    }
}
} // namespace UI
