//------------------------------------------------------------------------------
//  focusmanager.cc
//------------------------------------------------------------------------------
#include "framework/managers/focusmanager.h"
#include "framework/application/appserver.h"
#include "framework/properties/cameraproperty.h"
#include "framework/properties/inputproperty.h"

namespace Managers
{
FoundationImplementClass(Managers::FocusManager, Game::Manager);
ApplicationRegisterServer("Managers::FocusManager", Managers::FocusManager, true);

FocusManager* FocusManager::Singleton = 0;

namespace
{
/// an entity's active focus property; null for none (also for a slot the
/// entity manager is just emptying, and for an entity put to sleep, whose
/// live-pool properties are inactive)
template<class PROP>
PROP*
ActiveProp(const Ptr<Game::Entity>& e)
{
    PROP* p = e.isvalid() ? (PROP*)e->FindProperty(PROP::RTTI) : 0;
    return (p && p->IsActive()) ? p : 0;
}

// A plain function around the template, so that its address can be handed to LoseFocusEverywhere.
// CameraProp serves the same purpose.
Properties::InputProperty*
InputProp(const Ptr<Game::Entity>& e)
{
    return ActiveProp<Properties::InputProperty>(e);
}

Properties::CameraProperty*
CameraProp(const Ptr<Game::Entity>& e)
{
    return ActiveProp<Properties::CameraProperty>(e);
}

// Callers keep the returned reference, so the empty list for the case without an entity manager is
// static and outlives the call.
const Util::Array<Ptr<Game::Entity>>&
ActiveEntities()
{
    static const Util::Array<Ptr<Game::Entity>> none;
    return EntityManager::HasInstance() ? EntityManager::Instance()->GetEntities() : none;
}
/// every active entity's focus property of that kind loses its focus flag
template<class PROP>
void
LoseFocusEverywhere(PROP* (*prop)(const Ptr<Game::Entity>&), bool (PROP::*has)() const, void (PROP::*lose)())
{
    // Walks all entities instead of only the recorded focus entity, so a flag set on some other
    // active property is cleared as well. Properties without the flag get no lose call.
    const Util::Array<Ptr<Game::Entity>>& all = ActiveEntities();
    for (IndexT i = 0; i < all.Size(); i++)
    {
        PROP* p = prop(all[i]);
        if (p && (p->*has)())
        {
            (p->*lose)();
        }
    }
}
} // namespace

FocusManager::FocusManager()
{
    z_assert(0 == Singleton);
    Singleton = this;
}

FocusManager::~FocusManager()
{
    // OnDeactivate empties these four pointers, so it has to run before destruction once a focus
    // has been set.
    z_assert(!this->inputFocusEntity.isvalid());
    z_assert(!this->cameraFocusEntity.isvalid());
    z_assert(!this->newInputFocusEntity.isvalid());
    z_assert(!this->newCameraFocusEntity.isvalid());
    z_assert(0 != Singleton);
    Singleton = 0;
}

FocusManager*
FocusManager::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

void
FocusManager::OnActivate()
{
    Game::Manager::OnActivate();
    // Registration happens only here, so the entity manager must already exist when this manager
    // is activated.
    if (EntityManager::HasInstance())
    {
        EntityManager::Instance()->SetFocusSource(this);
    }
}

void
FocusManager::OnDeactivate()
{
    // The entity manager was given this object as its focus source, so it is taken back before the
    // object can go away.
    if (EntityManager::HasInstance())
    {
        EntityManager::Instance()->SetFocusSource(0);
    }
    // The references are dropped without lose calls; the focus flags in the properties are not
    // touched here.
    this->inputFocusEntity = 0;
    this->cameraFocusEntity = 0;
    this->newInputFocusEntity = 0;
    this->newCameraFocusEntity = 0;
    Game::Manager::OnDeactivate();
}

void
FocusManager::OnFrame()
{
    // Inactive foci are dropped first, then pending ones move in. A camera chosen by
    // SetDefaultCameraFocusEntity becomes current here at the latest.
    this->ForgetEntities();
    this->SwitchFocusEntities();
    Game::Manager::OnFrame();
}

/// an entity removed from the world does not keep the focus
void
FocusManager::ForgetEntities()
{
    // The loop runs over the addresses of the members, so assigning through p clears the member
    // itself and not a copy. Only the two current foci are tested.
    for (Ptr<Game::Entity>* p : { &this->inputFocusEntity, &this->cameraFocusEntity })
    {
        if (p->isvalid() && !(*p)->IsActive())
        {
            *p = 0;
        }
    }
}

//------------------------------------------------------------------------------
void
FocusManager::SwitchFocusEntities()
{
    // A null pending pointer means no change, not "take the focus away"; the setters do that by
    // clearing the current pointer themselves. Both kinds are handled on each call, so setting the
    // input focus also completes a pending camera focus.
    if (this->newInputFocusEntity.isvalid())
    {
        this->inputFocusEntity = this->newInputFocusEntity;
        // Emptied before OnObtainInputFocus is called, so a nested call to this method does not
        // switch the same entity twice.
        this->newInputFocusEntity = 0;
        Properties::InputProperty* inputProp = InputProp(this->inputFocusEntity);
        // An entity given the input focus must have an active input property; the camera part
        // below demands an active camera property likewise.
        z_assert(inputProp);
        inputProp->OnObtainInputFocus();
    }
    if (this->newCameraFocusEntity.isvalid())
    {
        this->cameraFocusEntity = this->newCameraFocusEntity;
        this->newCameraFocusEntity = 0;
        Properties::CameraProperty* cameraProp = CameraProp(this->cameraFocusEntity);
        z_assert(cameraProp);
        cameraProp->OnObtainFocus();
    }
}

void
FocusManager::SetFocusEntity(Game::Entity* entity)
{
    this->SetInputFocusEntity(entity);
    this->SetCameraFocusEntity(entity);
}

/// the camera focus alone, without asking that both foci be one entity:
/// a game may steer one entity while it watches through another
Game::Entity*
FocusManager::GetFocusEntity() const
{
    return this->cameraFocusEntity.get_unsafe();
}

void
FocusManager::SetInputFocusEntity(Game::Entity* entity)
{
    // The old holder loses its flag before the new one obtains it, so two properties never hold it
    // together. Passing null stops after the losing half and leaves no input focus.
    LoseFocusEverywhere(InputProp, &Properties::InputProperty::HasInputFocus, &Properties::InputProperty::OnLoseInputFocus);
    this->inputFocusEntity = 0;
    this->newInputFocusEntity = entity;
    this->SwitchFocusEntities();
}

void
FocusManager::SetCameraFocusEntity(Game::Entity* entity)
{
    LoseFocusEverywhere(CameraProp, &Properties::CameraProperty::HasFocus, &Properties::CameraProperty::OnLoseFocus);
    this->cameraFocusEntity = 0;
    this->newCameraFocusEntity = entity;
    this->SwitchFocusEntities();
}

void FocusManager::SetFocusToNextEntity() { this->SetToNextEntity(true, true); }
void FocusManager::SetInputFocusToNextEntity() { this->SetToNextEntity(false, true); }
void FocusManager::SetCameraFocusToNextEntity() { this->SetToNextEntity(true, false); }

void
FocusManager::SetToNextEntity(bool cameraFocus, bool inputFocus)
{
    z_assert(cameraFocus || inputFocus);
    // A copy, not a reference: the focus calls below run property code, and the entity reference e
    // must stay valid even if the entity list changes meanwhile.
    const Util::Array<Ptr<Game::Entity>> all = ActiveEntities();
    if (all.IsEmpty())
    {
        return;
    }
    // When both foci are cycled, the camera focus sets the starting point.
    Game::Entity* start = cameraFocus ? this->cameraFocusEntity.get_unsafe() : this->inputFocusEntity.get_unsafe();
    IndexT startIndex = 0;
    if (start)
    {
        startIndex = all.FindIndex(start);
        // A start entity that is no longer in the list ends the search, and both foci stay as they
        // are.
        if (InvalidIndex == startIndex)
        {
            return;
        }
    }
    // With three entities and the start at index 2, the steps test indices 0, 1 and 2. The start
    // itself comes last, so if it alone qualifies it loses the focus and obtains it again. Without
    // a start entity the search begins at index 1 and ends at 0.
    for (IndexT step = 1; step <= all.Size(); step++)
    {
        const Ptr<Game::Entity>& e = all[(startIndex + step) % all.Size()];
        bool camera = 0 != CameraProp(e);
        Properties::InputProperty* inputProp = InputProp(e);
        // For input an active property is not enough, it must also accept the focus. For the
        // camera an active property will do.
        bool input = inputProp && inputProp->AcceptsInputFocus();
        if (cameraFocus && inputFocus && camera && input)
        {
            this->SetFocusEntity(e);
            return;
        }
        if (cameraFocus && !inputFocus && camera)
        {
            this->SetCameraFocusEntity(e);
            return;
        }
        if (inputFocus && !cameraFocus && input)
        {
            this->SetInputFocusEntity(e);
            return;
        }
    }
}

bool
FocusManager::SetDefaultCameraFocusEntity()
{
    const Util::Array<Ptr<Game::Entity>>& all = ActiveEntities();
    Game::Entity* chosen = 0;
    for (IndexT i = 0; i < all.Size(); i++)
    {
        Properties::CameraProperty* p = CameraProp(all[i]);
        if (0 == p)
        {
            continue;
        }
        if (p->HasFocus())
        {
            p->OnLoseFocus();
        }
        // The first camera found is taken, and only a video camera may replace one that is not.
        // With a plain camera at index 0 and video cameras at 1 and 2, the choice goes from 0 to 1
        // and stays there.
        if (0 == chosen || (!chosen->HasProperty(Properties::VideoCameraProperty::RTTI) && p->IsA(Properties::VideoCameraProperty::RTTI)))
        {
            chosen = all[i];
        }
    }
    if (chosen)
    {
        // Only marked as pending: the current camera focus entity stays recorded until the next
        // SwitchFocusEntities.
        this->newCameraFocusEntity = chosen;
    }
    return 0 != chosen;
}
} // namespace Managers
