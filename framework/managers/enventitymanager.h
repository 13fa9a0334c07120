#pragma once
//------------------------------------------------------------------------------
/**
    @class Managers::EnvEntityManager
    Turns "_Environment" rows into environment objects. Static objects are
    batched: their graphics entities go into one environment graphics
    property and their static collide shapes into one environment collide
    property, both on a single collector entity. Only objects on an
    animation path ("AnimPath") or with a physics description that has
    bodies or joints become entities of their own. Exists while the game
    state is active.

    @class Managers::PostEffectManager
    Owns the post effects while the game state is active and hands them
    the level's directional light and its sky ("|Level|Environment|sky_1")
    when the world starts.

    @class Managers::VegetationManager
    Owns the grass renderer while the game state is active.
*/
#include "framework/attr/attribute.h"
#include "framework/db2/valuetable.h"
#include "framework/game/entity.h"
#include "framework/game/manager.h"
#include "framework/managers/worldservices.h"

namespace Attr
{
extern const AttributeDefinition AnimPath;
} // namespace Attr

namespace Properties
{
class EnvironmentGraphicsProperty;
class EnvironmentCollideProperty;
} // namespace Properties

namespace Managers
{
class EnvEntityManager : public Game::Manager
{
    FoundationDeclareClass(EnvEntityManager);
public:
    EnvEntityManager();
    static EnvEntityManager* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// releases the collector entity and the two properties
    void OnDeactivate() override;

    /// the environment object of that instance row
    void CreateEnvEntity(Db2::ValueTable* instTable, int instTableRowIndex);
    /// appends a new "_Environment" row with these values and creates its object
    void CreateEnvEntityFromAttrs(const Util::Array<Attr::Attribute>& attrs);
    bool HasEnvEntity(const zString& id) const;
    bool HasEnvEntity(const zGuid& guid) const;
    /// the batched graphics entities of an object; none for one that is an entity of its own
    Util::Array<Ptr<WorldServices::GfxEntity>> GetGraphicsEntities(const zString& id) const;
    Util::Array<Ptr<WorldServices::GfxEntity>> GetGraphicsEntities(const zGuid& guid) const;
    /// moves the object's graphics and shapes, or sends its entity the transform
    void SetEnvEntityTransform(const zString& id, const matrix44& transform);
    void DeleteEnvEntity(const zString& id);
    /// "physics:<name>.xml" exists
    bool HasPhysicsComposite(const zString& graphics) const;

    Game::Entity* GetCollectorEntity() const { return this->envEntity.get_unsafe(); }
    Properties::EnvironmentGraphicsProperty* GetGraphicsProperty() const { return this->envGraphicsProperty.get_unsafe(); }
    Properties::EnvironmentCollideProperty* GetCollideProperty() const { return this->envCollideProperty.get_unsafe(); }

protected:
    ~EnvEntityManager() override;

private:
    void SetupEnvEntity();
    /// the object is in the graphics, or the collide, property
    bool HasBatched(const zString& id) const;
    bool HasBatchedShapes(const zString& id) const;
    /// an entity of its own over the row with the named properties, when they exist here
    void CreateOwnEntity(Db2::ValueTable* table, int row, const char* firstProperty, const char* secondProperty);
    /// the live entity whose "_ID" is the id, or null
    Game::Entity* FindEntity(const zString& id) const;
    Game::Entity* FindEntity(const zGuid& guid) const;

    static EnvEntityManager* Singleton;
    Ptr<Game::Entity> envEntity;
    Ptr<Properties::EnvironmentGraphicsProperty> envGraphicsProperty;
    Ptr<Properties::EnvironmentCollideProperty> envCollideProperty;
};

//------------------------------------------------------------------------------
class PostEffectManager : public Game::Manager
{
    FoundationDeclareClass(PostEffectManager);
public:
    PostEffectManager();
    static PostEffectManager* Instance();
    static bool HasInstance() { return 0 != Singleton; }
    void OnActivate() override;
    void OnDeactivate() override;
    void OnFrame() override;
    void OnStart() override;

protected:
    ~PostEffectManager() override;

private:
    static PostEffectManager* Singleton;
};

//------------------------------------------------------------------------------
class VegetationManager : public Game::Manager
{
    FoundationDeclareClass(VegetationManager);
public:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnFrame() override;
    void OnStart() override;
    bool IsRendererOpen() const { return this->rendererOpen; }

private:
    bool rendererOpen = false;
};
} // namespace Managers

FoundationRegisterClass(Managers::EnvEntityManager);
FoundationRegisterClass(Managers::PostEffectManager);
FoundationRegisterClass(Managers::VegetationManager);
