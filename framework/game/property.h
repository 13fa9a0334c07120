#pragma once
//------------------------------------------------------------------------------
/**
    @class Game::Property
    The base of every piece of entity behaviour. A property belongs to one
    entity, receives the entity's messages as a port of the entity's
    dispatcher, and gets the life-cycle and per-frame calls of its entity.
    Order over a life: Create, SetEntity, (SetupCallbacks, OnActivate) when
    its entity activates in a pool it is active in, OnLoad, OnStart, the
    registered callbacks each frame, OnSave, OnDeactivate, ClearEntity.
    The ten callback operations are fatal here: a property reaches them only
    when it registered for a kind without overriding its operation.
*/
#include "framework/message/port.h"

namespace Game
{
class Entity;

class Property : public Message::Port
{
    FoundationDeclareClass(Property);
public:
    Property();

    /// binds the property to its entity; an attached property is fatal
    void SetEntity(Entity* e);
    /// drops the entity
    void ClearEntity();
    bool HasEntity() const;
    Entity* GetEntity() const;
    /// between OnActivate and OnDeactivate
    bool IsActive() const { return this->active; }

    /// the pools (Entity::LivePool | Entity::SleepingPool) the property is active in
    virtual int GetActiveEntityPools() const;
    /// adds the attributes the property needs to the open category
    virtual void SetupCategoryAttrs();
    /// registers callback kinds with the entity
    virtual void SetupCallbacks();
    virtual void OnActivate();
    virtual void OnDeactivate();
    virtual void OnLoad();
    virtual void OnStart();
    virtual void OnSave();
    virtual void OnBeginFrame();
    virtual void OnMoveBefore();
    virtual void OnMoveAfter();
    virtual void OnRender();
    virtual void OnRenderDebug();
    virtual void OnLoseActivity();
    virtual void OnGainActivity();
    virtual void OnConvertToLive();
    virtual void OnConvertToSleeping();
    virtual void OnHeartbeat();

protected:
    ~Property() override;

private:
    Ptr<Entity> entity;
    bool active;
};
} // namespace Game
