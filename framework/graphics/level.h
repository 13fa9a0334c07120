#pragma once
//------------------------------------------------------------------------------
/**
    @class Graphics::Level

    The graphics world that is shown: a tree of cells, the camera entity
    that looks at it and the entities in the cells. Every frame BeginRender
    rebuilds the links from scratch (camera to the shape and light entities
    it sees, each seen light to the seen shapes it reaches), Render lets the
    camera render its linked entities through the scene server, EndRender
    runs the delayed removals that are due.
*/
#include "foundation/util/array.h"
#include "framework/foundation/refcounted.h"
#include "framework/graphics/cameraentity.h"
#include "framework/graphics/cell.h"

namespace Graphics
{
class Level;

/// what every level draws around its cells besides its entities (the trees)
class LevelRenderHook
{
public:
    virtual ~LevelRenderHook() {}
    /// before the camera renders the level's entities
    virtual void BeginLevelRender(Level* level) = 0;
    /// after them, before the scene is rendered
    virtual void EndLevelRender(Level* level) = 0;
};

class Level : public Foundation::RefCounted
{
    FoundationDeclareClass(Level);
public:
    Level();

    /// installs the hook of every level's Render (not owned; null: none)
    static void SetRenderHook(LevelRenderHook* hook);
    static LevelRenderHook* GetRenderHook();
    /// a second hook, of the developer tools, run after the first (null: none)
    static void SetToolRenderHook(LevelRenderHook* hook);

    /// installs the cell tree; the default camera becomes current in it
    void SetRootCell(Cell* cell);
    Cell* GetRootCell() const { return this->rootCell.get_unsafe(); }
    /// the current camera leaves the level, this one is attached
    void SetCamera(CameraEntity* camera);
    CameraEntity* GetCamera() const { return this->curCamera.get_unsafe(); }
    CameraEntity* GetDefaultCamera() const { return this->defaultCamera.get_unsafe(); }

    /// activates the entity and puts it into its cell; an active one is left alone
    void AttachEntity(Entity* entity);
    /// out of its cell and deactivated; an inactive one is left alone
    void RemoveEntity(Entity* entity);
    /// removes after delay seconds of game time (0: now)
    void RemoveEntityDelayed(Entity* entity, double delay);
    int GetNumDelayedRemovals() const { return this->delayedRemovals.Size(); }

    /// links, visibility, render time, scene begin; false when the scene cannot begin
    bool BeginRender();
    void Render();
    void RenderDebug();
    /// runs the delayed removals that are due
    void EndRender();

protected:
    ~Level() override;

private:
    struct DelayedRemoval
    {
        double startTime;
        double delay;
        Ptr<Entity> entity;
    };

    Ptr<Cell> rootCell;
    Ptr<CameraEntity> defaultCamera;
    Ptr<CameraEntity> curCamera;
    Util::Array<DelayedRemoval> delayedRemovals;
};

/// builds a complete quad tree of cells of that depth over the box (1 + 4 + 16 ... cells)
Ptr<Cell> BuildQuadTreeCells(const bbox3& box, int depth);
} // namespace Graphics

FoundationRegisterClass(Graphics::Level);
