//------------------------------------------------------------------------------
//  inputproperty.cc
//------------------------------------------------------------------------------
#include "framework/properties/inputproperty.h"
#include "framework/game/entity.h"
#include "framework/input2/inputserver.h"
#include "framework/input2/keyboard.h"
#include "framework/managers/categorymanager.h"
#include "framework/managers/focusmanager.h"

namespace Attr
{
// Ties an entity's "InputFocus" attribute to the focus manager and lets the focused entity pass
// the focus on with Tab. Activation and deactivation read the attribute and tell the manager,
// while OnObtainInputFocus and OnLoseInputFocus write the attribute. The begin-frame callback
// instead asks the manager who has the focus, and a frame stamp shared by all instances limits
// stepping.
const AttributeDefinition InputFocus("InputFocus", ReadWrite, false);
} // namespace Attr

namespace Properties
{
FoundationImplementClass(Properties::InputProperty, Game::Property);

namespace
{
/// the input frame of the last Tab step
unsigned int LastStepFrame = 0;

// Null when no focus manager exists; callers then skip their focus work.
Managers::FocusManager*
Focus()
{
    return Managers::FocusManager::HasInstance() ? Managers::FocusManager::Instance() : 0;
}
} // namespace

//------------------------------------------------------------------------------
int
InputProperty::GetActiveEntityPools() const
{
    return Game::Entity::LivePool;
}

void
InputProperty::SetupCategoryAttrs()
{
    Game::Property::SetupCategoryAttrs();
    Managers::CategoryManager::Instance()->AddCategoryAttr(Attr::InputFocus);
}

void
InputProperty::SetupCallbacks()
{
    this->GetEntity()->RegisterPropertyCallback(this, Game::Entity::BeginFrame);
}

void
InputProperty::OnActivate()
{
    Game::Property::OnActivate();
    if (this->HasInputFocus() && Focus())
    {
        Focus()->SetInputFocusEntity(this->GetEntity());
    }
}

void
InputProperty::OnDeactivate()
{
    if (this->HasInputFocus() && Focus())
    {
        Focus()->SetInputFocusEntity(0);
    }
    Game::Property::OnDeactivate();
}

void
InputProperty::OnBeginFrame()
{
    Managers::FocusManager* focus = Focus();
    // The null test must stay first, as the next one uses the pointer. Entities without the focus
    // leave here before touching the input server.
    if (!focus || focus->GetInputFocusEntity() != this->GetEntity() || !Input2::InputServer::HasInstance())
    {
        return;
    }
    Input2::InputServer* input = Input2::InputServer::Instance();
    const Ptr<Input2::Keyboard>& keyboard = input->GetKeyboard();
    // the entity that receives the focus runs later in the same frame and
    // sees the same key: one step per press
    if (!keyboard.isvalid() || !keyboard->KeyWentDown(Input2::Key::Tab) || input->GetFrameCount() == LastStepFrame)
    {
        return;
    }
    // Stamped before the focus moves. If A steps to B in frame 120, B's callback in that frame
    // finds 120 already stored and returns.
    LastStepFrame = input->GetFrameCount();
    if (keyboard->KeyWentDown(Input2::Key::LeftControl))
    {
        focus->SetCameraFocusToNextEntity();
    }
    else
    {
        focus->SetFocusToNextEntity();
    }
}

//------------------------------------------------------------------------------
void
InputProperty::OnObtainInputFocus()
{
    // An entity lacking the attribute is left alone, so nothing is recorded for it.
    if (this->GetEntity()->HasAttr(Attr::InputFocus))
    {
        this->GetEntity()->SetBool(Attr::InputFocus, true);
    }
}

void
InputProperty::OnLoseInputFocus()
{
    if (this->GetEntity()->HasAttr(Attr::InputFocus))
    {
        this->GetEntity()->SetBool(Attr::InputFocus, false);
    }
}

bool
InputProperty::HasInputFocus() const
{
    // HasAttr guards the read through short-circuiting; a missing attribute counts as no focus.
    const Game::Entity* e = this->GetEntity();
    return e->HasAttr(Attr::InputFocus) && e->GetBool(Attr::InputFocus);
}

bool
InputProperty::AcceptsInputFocus() const
{
    return true;
}
} // namespace Properties
