//------------------------------------------------------------------------------
//  level.cc
//------------------------------------------------------------------------------
#include "framework/graphics/level.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/scene/zsceneserver.h"
#include "framework/game/time/timesource.h"
#include "framework/graphics/server.h"

namespace Graphics
{
// Drives one level through a frame: BeginRender rebuilds links and opens the scene, Render fills
// and draws it, and EndRender carries out removals that have fallen due. Entities enter and leave
// through AttachEntity and RemoveEntity, which pair activation with cell membership; camera
// switches and delayed removals take the same two paths. A root cell must be installed before an
// inactive entity is attached or a frame begins. The two render hooks are shared by all levels.
FoundationImplementClass(Graphics::Level, Foundation::RefCounted);

namespace
{
// Render calls through these raw pointers, so an installed hook must be cleared with null before
// it is destroyed.
LevelRenderHook* RenderHook = 0;
LevelRenderHook* ToolRenderHook = 0;

// With no time source the clock stays at 0, so a removal queued with a positive delay does not
// fall due.
double
GameTime()
{
    return Game::GameTimeSource::HasInstance() ? Game::GameTimeSource::Instance()->GetTime() : 0.0;
}

/// the cell of quad-tree node (level, col, row) and, above the deepest level, its children
Ptr<Cell>
BuildCell(const bbox3& box, int depth, int level, int col, int row)
{
    z_assert((col >= 0) && (col < (1 << level)));
    z_assert((row >= 0) && (row < (1 << level)));
    // A level has n by n cells in x and z, while y keeps the full height of the box. With x from 0
    // to 100, level 1 and col 1, n is 2 and the cell spans 50 to 100.
    float n = (float)(1 << level);
    vector3 size = box.vmax - box.vmin;
    bbox3 cellBox;
    cellBox.vmin.set(box.vmin.x + size.x * col / n, box.vmin.y, box.vmin.z + size.z * row / n);
    cellBox.vmax.set(box.vmin.x + size.x * (col + 1) / n, box.vmax.y, box.vmin.z + size.z * (row + 1) / n);
    Ptr<Cell> cell = Cell::Create();
    cell->SetBox(cellBox);
    matrix44 m;
    m.translate(cellBox.Center());
    cell->SetTransform(m);
    if (level + 1 < depth)
    {
        cell->BeginChildCells(4);
        for (int i = 0; i < 4; i++)
        {
            // Bit 0 of i picks the column and bit 1 the row: under col 1, row 0, child 3 becomes
            // col 3, row 1 one level deeper.
            Ptr<Cell> child = BuildCell(box, depth, level + 1, 2 * col + (i & 1), 2 * row + ((i >> 1) & 1));
            cell->SetChildCell(i, child.get());
        }
        cell->EndChildCells();
    }
    return cell;
}
} // namespace

Ptr<Cell>
BuildQuadTreeCells(const bbox3& box, int depth)
{
    z_assert(depth > 0);
    return BuildCell(box, depth, 0, 0, 0);
}

void
Level::SetRenderHook(LevelRenderHook* hook)
{
    RenderHook = hook;
}

LevelRenderHook*
Level::GetRenderHook()
{
    return RenderHook;
}

void
Level::SetToolRenderHook(LevelRenderHook* hook)
{
    ToolRenderHook = hook;
}

//------------------------------------------------------------------------------
Level::Level() :
    defaultCamera(CameraEntity::Create())
{
}

Level::~Level()
{
    this->SetRootCell(0);
}

void
Level::SetRootCell(Cell* cell)
{
    if (this->rootCell.isvalid())
    {
        // The camera leaves while the old tree is still installed, since RemoveEntity works
        // through the cell that holds it.
        this->SetCamera(0);
        this->rootCell->OnRemoveFromLevel();
    }
    this->rootCell = cell;
    if (this->rootCell.isvalid())
    {
        this->rootCell->OnAttachToLevel(this);
        // Must follow the assignment of rootCell, which AttachEntity asserts. A camera chosen
        // earlier with SetCamera is replaced by the default one.
        this->SetCamera(this->defaultCamera.get());
    }
}

void
Level::SetCamera(CameraEntity* camera)
{
    if (this->curCamera.isvalid())
    {
        this->RemoveEntity(this->curCamera.get());
    }
    this->curCamera = camera;
    if (camera)
    {
        this->AttachEntity(camera);
    }
}

//------------------------------------------------------------------------------
void
Level::AttachEntity(Entity* entity)
{
    z_assert(entity);
    if (entity->IsActive())
    {
        return;
    }
    z_assert2(this->rootCell.isvalid(), "this->rootCell != 0");
    entity->OnActivate();
    this->rootCell->InsertEntity(entity);
}

void
Level::RemoveEntity(Entity* entity)
{
    z_assert(entity);
    if (!entity->IsActive())
    {
        return;
    }
    // Holds a reference until OnDeactivate has run, as leaving the cell could release the last
    // other one.
    Ptr<Entity> keep(entity);
    if (entity->GetCell())
    {
        entity->GetCell()->RemoveEntity(entity);
    }
    entity->OnDeactivate();
}

void
Level::RemoveEntityDelayed(Entity* entity, double delay)
{
    z_assert(entity);
    if (0.0 == delay)
    {
        this->RemoveEntity(entity);
        return;
    }
    if (!entity->IsActive())
    {
        return;
    }
    DelayedRemoval r;
    r.startTime = GameTime();
    r.delay = delay;
    // The queued reference keeps the entity alive until its time comes. If it was removed by
    // another route meanwhile, and is still inactive, the later RemoveEntity does nothing.
    r.entity = entity;
    this->delayedRemovals.Append(r);
}

//------------------------------------------------------------------------------
bool
Level::BeginRender()
{
    z_assert2(this->rootCell.isvalid(), "this->rootCell != 0");
    z_assert2(this->curCamera.isvalid(), "this->curCamera != 0");
    CameraEntity* camera = this->curCamera.get();
    // Links from the previous frame must go first, or entities no longer seen would stay linked.
    this->rootCell->ClearLinks();
    camera->GetViewProjection();
    if (VisibilityQuery* q = VisibilityQuery::Get())
    {
        q->UpdateVisibility(camera->GetTransform().pos_component(), camera->GetViewFrustum());
    }
    this->rootCell->UpdateLinks(camera, 3, Entity::CameraLink);
    // the camera's links grow while lights link; take the lights first
    Util::Array<Ptr<Entity>> lights;
    const Util::Array<Ptr<Entity>>& seen = camera->GetLinks(Entity::CameraLink);
    for (IndexT i = 0; i < seen.Size(); i++)
    {
        if (Entity::Light == seen[i]->GetType())
        {
            lights.Append(seen[i]);
        }
    }
    for (IndexT i = 0; i < lights.Size(); i++)
    {
        this->rootCell->UpdateLinks(lights[i].get(), 1, Entity::LightLink);
    }
    camera->OnRenderBefore();
    if (zGfxServer2::HasInstance())
    {
        zGfxServer2::Instance()->SetTime(Server::HasInstance() ? Server::Instance()->GetTime() : 0.0);
    }
    return zSceneServer::Instance()->BeginScene(camera->GetTransform());
}

void
Level::Render()
{
    // Both hooks are read once, so begin and end reach the same object even if a hook is swapped
    // while the camera renders.
    LevelRenderHook* hook = RenderHook;
    LevelRenderHook* toolHook = ToolRenderHook;
    if (hook)
    {
        hook->BeginLevelRender(this);
    }
    if (toolHook)
    {
        toolHook->BeginLevelRender(this);
    }
    this->curCamera->Render();
    if (hook)
    {
        hook->EndLevelRender(this);
    }
    if (toolHook)
    {
        toolHook->EndLevelRender(this);
    }
    zSceneServer* scene = zSceneServer::Instance();
    scene->EndScene();
    scene->RenderScene();
}

void
Level::RenderDebug()
{
    zGfxServer2* gfx = zGfxServer2::Instance();
    gfx->BeginShapes();
    this->rootCell->RenderDebug();
    gfx->EndShapes();
}

void
Level::EndRender()
{
    double now = GameTime();
    for (IndexT i = 0; i < this->delayedRemovals.Size();)
    {
        const DelayedRemoval& r = this->delayedRemovals[i];
        // The comparison is strict: started at 10 with delay 2, an entry stays at 12 and goes at
        // 12.1.
        if (r.startTime + r.delay < now)
        {
            // Copied before the erase, because r refers into the array. The index then stays put,
            // as the next entry has moved into this slot.
            Ptr<Entity> entity = r.entity;
            this->delayedRemovals.EraseIndex(i);
            this->RemoveEntity(entity.get());
        }
        else
        {
            i++;
        }
    }
}
} // namespace Graphics
