#pragma once
//------------------------------------------------------------------------------
/**
    @class Managers::EnvQueryManager
    Answers what lies under the mouse (entity, world position, surface
    normal, physics material, whether the ray hit at all), per collision
    filter: the first question of a frame runs one ray check for that
    filter, later questions reuse it. Also collects the entities inside a
    sphere or a box, and tells the picking entities before and after each
    ray check. While the mouse is over the GUI every answer is "nothing".
*/
#include "framework/game/entity.h"
#include "framework/game/manager.h"
#include "foundation/util/dictionary.h"

namespace Managers
{
class EnvQueryManager : public Game::Manager
{
    FoundationDeclareClass(EnvQueryManager);
public:
    /// the filter registered on activation
    static const int DefaultFilter = 0x10006;

    EnvQueryManager();
    static EnvQueryManager* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    void OnActivate() override;
    void OnDeactivate() override;
    /// the next question evaluates again
    void OnEndFrame() override;

    void AddFilter(int filter);
    void RemoveFilter(int filter);
    bool HasFilter(int filter) const;

    /// the entity under the mouse while it is active, else null
    Game::Entity* GetEntityUnderMouse(int filter = DefaultFilter);
    const vector3& GetMousePos3d(int filter = DefaultFilter);
    const vector3& GetMouseSurfaceNormal(int filter = DefaultFilter);
    bool HasMouseIntersection(int filter = DefaultFilter);
    /// -1 when none
    int GetMaterialUnderMouse(int filter = DefaultFilter);
    Util::Array<Ptr<Game::Entity>> GetEntitiesInSphere(const vector3& centre, float radius);
    Util::Array<Ptr<Game::Entity>> GetEntitiesInBox(const vector3& scale, const matrix44& transform);

    void AddPickingEntity(Game::Entity* entity);
    void RemovePickingEntity(Game::Entity* entity);
    /// ray checks run so far (one per filter and frame at most)
    int GetNumRayChecks() const { return this->numRayChecks; }

protected:
    ~EnvQueryManager() override;

private:
    struct FilterState
    {
        bool evaluated = false;
        Ptr<Game::Entity> entity;
        vector3 position;
        vector3 normal = vector3(0.0f, 1.0f, 0.0f);
        bool intersection = false;
        int material = -1;
    };
    FilterState& Evaluated(int filter);
    void EvaluateMouseQuery(int filter);
    static Util::Array<Ptr<Game::Entity>> LiveEntitiesOf(const Util::Array<unsigned int>& ids);

    static EnvQueryManager* Singleton;
    Util::Dictionary<int, FilterState> filters;
    Util::Array<Ptr<Game::Entity>> pickingEntities;
    int numRayChecks;
};
} // namespace Managers

FoundationRegisterClass(Managers::EnvQueryManager);
