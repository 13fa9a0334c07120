#pragma once
//------------------------------------------------------------------------------
/**
    @class Managers::FocusManager
    Keeps the input focus entity (whose input property receives input)
    and the camera focus entity (whose camera renders the view), and
    switches them through the focus flags of those properties. A new
    focus takes effect at the next SwitchFocusEntities (every frame, and
    at once after SetInputFocusEntity and SetCameraFocusEntity).

    The two foci may be different entities; GetFocusEntity then answers
    the camera focus.
*/
#include "framework/game/entity.h"
#include "framework/game/manager.h"
#include "framework/managers/entitymanager.h"

namespace Managers
{
class FocusManager : public Game::Manager, public EntityManager::FocusSource
{
    FoundationDeclareClass(FocusManager);
public:
    FocusManager();
    static FocusManager* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// becomes the entity manager's focus source
    void OnActivate() override;
    void OnDeactivate() override;
    /// SwitchFocusEntities
    void OnFrame() override;

    /// input, then camera focus to the entity
    virtual void SetFocusEntity(Game::Entity* entity);
    /// the camera focus entity, or null
    virtual Game::Entity* GetFocusEntity() const;
    /// cycles both foci to the next entity that has both properties
    virtual void SetFocusToNextEntity();
    /// picks a camera entity (a video camera first); false when there is none
    virtual bool SetDefaultCameraFocusEntity();
    virtual void SetInputFocusEntity(Game::Entity* entity);
    Game::Entity* GetInputFocusEntity() const override { return this->inputFocusEntity.get_unsafe(); }
    virtual void SetInputFocusToNextEntity();
    virtual void SetCameraFocusEntity(Game::Entity* entity);
    Game::Entity* GetCameraFocusEntity() const override { return this->cameraFocusEntity.get_unsafe(); }
    virtual void SetCameraFocusToNextEntity();

    /// makes the pending foci current
    void SwitchFocusEntities();

protected:
    ~FocusManager() override;

private:
    void SetToNextEntity(bool cameraFocus, bool inputFocus);
    /// clears every focus that points at no active entity any more
    void ForgetEntities();

    static FocusManager* Singleton;
    Ptr<Game::Entity> inputFocusEntity;
    Ptr<Game::Entity> cameraFocusEntity;
    Ptr<Game::Entity> newInputFocusEntity;
    Ptr<Game::Entity> newCameraFocusEntity;
};
} // namespace Managers

FoundationRegisterClass(Managers::FocusManager);
