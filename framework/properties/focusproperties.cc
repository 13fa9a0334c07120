//------------------------------------------------------------------------------
//  focusproperties.cc
//------------------------------------------------------------------------------
#include "framework/properties/focusproperties.h"
#include "framework/game/entity.h"
#include "framework/managers/categorymanager.h"
#include "framework/managers/focusmanager.h"

namespace Attr
{
// Ties the input and camera focus to a boolean attribute on the entity, and reports to the focus
// manager when a flagged entity starts up or is deactivated. The flag is the only focus state kept
// here: ObtainFocus and LoseFocus write it, HasFocus reads it, and none of them calls the manager.
const AttributeDefinition InputFocus("InputFocus", ReadWrite, false);
const AttributeDefinition CameraFocus("CameraFocus", ReadWrite, false);
} // namespace Attr

namespace Properties
{
FoundationImplementClass(Properties::InputProperty, Game::Property);
FoundationImplementClass(Properties::CameraProperty, Game::Property);
FoundationImplementClass(Properties::VideoCameraProperty, Properties::CameraProperty);

namespace
{
bool
Flag(const Game::Property* p, const Attr::AttrId& id)
{
    Game::Entity* e = p->GetEntity();
    // An entity without the attribute counts as having no focus; testing first keeps GetBool from
    // being asked for a missing attribute.
    return e->HasAttr(id) && e->GetBool(id);
}

void
SetFlag(const Game::Property* p, const Attr::AttrId& id, bool b)
{
    Game::Entity* e = p->GetEntity();
    // Does nothing when the attribute is missing, so HasFocus stays false even after ObtainFocus.
    if (e->HasAttr(id))
    {
        e->SetBool(id, b);
    }
}

Managers::FocusManager*
Focus()
{
    // Null while no focus manager exists; callers test for that and skip the request.
    return Managers::FocusManager::HasInstance() ? Managers::FocusManager::Instance() : 0;
}
} // namespace

//------------------------------------------------------------------------------
void
InputProperty::SetupCategoryAttrs()
{
    Managers::CategoryManager::Instance()->AddCategoryAttr(Attr::InputFocus);
}

void
InputProperty::OnActivate()
{
    Game::Property::OnActivate();
    // An entity whose flag is already true on activation claims the input focus; with the default
    // of false it leaves the focus alone.
    if (this->HasFocus() && Focus())
    {
        Focus()->SetInputFocusEntity(this->GetEntity());
    }
}

void
InputProperty::OnDeactivate()
{
    // Only the flagged entity clears the focus, so deactivating another one does not take it from
    // its holder.
    if (this->HasFocus() && Focus())
    {
        Focus()->SetInputFocusEntity(0);
    }
    Game::Property::OnDeactivate();
}

void InputProperty::ObtainFocus() { SetFlag(this, Attr::InputFocus, true); }
void InputProperty::LoseFocus() { SetFlag(this, Attr::InputFocus, false); }
bool InputProperty::HasFocus() const { return Flag(this, Attr::InputFocus); }

//------------------------------------------------------------------------------
void
CameraProperty::SetupCategoryAttrs()
{
    Managers::CategoryManager::Instance()->AddCategoryAttr(Attr::CameraFocus);
}

void
CameraProperty::OnStart()
{
    Game::Property::OnStart();
    // The camera focus is claimed on start, whereas InputProperty claims its focus on activation.
    if (this->HasFocus() && Focus())
    {
        Focus()->SetCameraFocusEntity(this->GetEntity());
    }
}

void
CameraProperty::OnDeactivate()
{
    if (this->HasFocus() && Focus())
    {
        Focus()->SetCameraFocusEntity(0);
    }
    Game::Property::OnDeactivate();
}

void CameraProperty::ObtainFocus() { SetFlag(this, Attr::CameraFocus, true); }
void CameraProperty::LoseFocus() { SetFlag(this, Attr::CameraFocus, false); }
bool CameraProperty::HasFocus() const { return Flag(this, Attr::CameraFocus); }
} // namespace Properties
