//------------------------------------------------------------------------------
//  treegraphicsentities.cc
//------------------------------------------------------------------------------
#include "framework/trees/treegraphicsentities.h"
#include "engine/gfx2/zgfxserver2.h"
#include "framework/graphics/cameraentity.h"
#include "framework/graphics/cell.h"
#include "framework/graphics/level.h"
#include "framework/graphics/lightentity.h"
#include "framework/graphics/server.h"
#include "framework/trees/treebillboardrenderer.h"
#include "framework/trees/treecluster.h"
#include "framework/trees/treeinstance.h"
#include "framework/trees/treelod.h"

namespace Vavezi2
{
// Represents tree clusters and the tree billboards as entities of the graphics level. Activation
// fills in the visibility distances and the box without the base class's activation. When
// rendered, the cluster entity collects its linked lights and has its cluster draw with the
// level's camera, while the billboard entity passes on a single light. Server, level and camera
// are looked up anew at each use, so they may be absent. A cluster entity needs its cluster set
// before activation and loses it on deactivation.
FoundationImplementClass(Vavezi2::TreeClusterGraphicsEntity, Graphics::Entity);
FoundationImplementClass(Vavezi2::TreeBillboardGraphicsEntity, Graphics::Entity);

namespace
{
/// the farthest a tree shows: the end of the billboard level
const float TreeReach = 2000.0f;

/// visibility distances of the class, the time restarted: what the base's activation does besides the resource
void
ActivateWithoutResource(Graphics::Entity* entity, float& minDist, float& maxDist, float& minSize)
{
    // Without a server the three values stay as the entity had them. The lookup goes by the
    // entity's runtime class, so the two entity classes can have different settings.
    if (Graphics::Server::HasInstance())
    {
        Graphics::Server::Instance()->GetVisibilityParameters(*entity->GetRtti(), minDist, maxDist, minSize);
    }
    entity->ResetTime();
}

// Null without a server or a level, or when the level has no camera. TestLodVisibility then
// answers visible, and Render draws nothing.
Graphics::CameraEntity*
LevelCamera()
{
    if (Graphics::Server::HasInstance() && Graphics::Server::Instance()->GetLevel())
    {
        return Graphics::Server::Instance()->GetLevel()->GetCamera();
    }
    return 0;
}
} // namespace

//------------------------------------------------------------------------------
TreeClusterGraphicsEntity::TreeClusterGraphicsEntity()
{
}

TreeClusterGraphicsEntity::~TreeClusterGraphicsEntity()
{
    // The cluster must have been let go by then, through OnDeactivate or SetTreeCluster(0).
    z_assert(!this->treeCluster.isvalid());
}

Graphics::Entity::Type
TreeClusterGraphicsEntity::GetType() const
{
    return Shape;
}

void
TreeClusterGraphicsEntity::SetTreeCluster(TreeCluster* cluster)
{
    this->treeCluster = cluster;
}

TreeCluster*
TreeClusterGraphicsEntity::GetTreeCluster() const
{
    return this->treeCluster.get_unsafe();
}

void
TreeClusterGraphicsEntity::OnActivate()
{
    z_assert(!this->active);
    z_assert(this->treeCluster.isvalid());
    ActivateWithoutResource(this, this->minVisibleDistance, this->maxVisibleDistance, this->minVisibleSize);
    // Set by hand, because the base's OnActivate is not called here.
    this->active = true;
    // Read at activation only. If the cluster's box changes later, the entity must be told through
    // SetLocalBox, as the pool does when its root grows.
    this->localBox = this->treeCluster->GetBox();
    this->globalBoxDirty = true;
}

void
TreeClusterGraphicsEntity::OnDeactivate()
{
    z_assert(this->active);
    z_assert(this->treeCluster.isvalid());
    // The reference ends with deactivation, so SetTreeCluster must be called again before the
    // entity can be activated once more.
    this->treeCluster = 0;
    Graphics::Entity::OnDeactivate();
}

/**
    By the nearest point of the box: the entity's own position is the world
    origin, which says nothing about where its trees stand.
*/
bool
TreeClusterGraphicsEntity::TestLodVisibility()
{
    Graphics::CameraEntity* camera = LevelCamera();
    if (!camera)
    {
        return true;
    }
    const vector3 eye = camera->GetTransform().pos_component();
    const bbox3& box = this->GetBox();
    // Clamps the eye to the box axis by axis. With a box from x = 0 to 600 and the eye at x =
    // 2500, level with it in y and z, the nearest x is 600 and the distance 1900, so it is
    // visible; at x = 2600 the distance is 2000 and it is not. An eye inside the box is its own
    // nearest point, at distance 0.
    vector3 nearest(std::max(box.vmin.x, std::min(eye.x, box.vmax.x)), std::max(box.vmin.y, std::min(eye.y, box.vmax.y)),
                    std::max(box.vmin.z, std::min(eye.z, box.vmax.z)));
    return (nearest - eye).len() < TreeReach;
}

void
TreeClusterGraphicsEntity::Render()
{
    if (!this->visible || !this->treeCluster.isvalid())
    {
        return;
    }
    Util::Array<zRenderContext*> lights(16, 16);
    const int n = this->GetNumLinks(LightLink);
    for (int i = 0; i < n; i++)
    {
        // Collects the addresses of the lights' own render contexts; the trees link these same
        // contexts into theirs.
        lights.Append(&this->GetLinkAt(LightLink, i)->GetRenderContext());
    }
    Graphics::CameraEntity* camera = LevelCamera();
    if (camera)
    {
        this->treeCluster->Render(camera, lights);
    }
}

void
TreeClusterGraphicsEntity::RenderDebug()
{
    if (!zGfxServer2::HasInstance() || !this->treeCluster.isvalid())
    {
        return;
    }
    vector4 color(1.0f, 1.0f, 1.0f, 0.1f);
    if (this->cell)
    {
        color = this->cell->GetDebugColor();
    }
    // Takes the cluster's whole list, so boxes are drawn also for trees that Render would cull.
    Util::Array<TreeInstance*> trees = this->treeCluster->GetTreeInstances();
    for (IndexT i = 0; i < trees.Size(); i++)
    {
        zGfxServer2::Instance()->DrawShape(zGfxServer2::Box, trees[i]->GetGlobalBox().ToMatrix44(), color);
    }
}

//------------------------------------------------------------------------------
TreeBillboardGraphicsEntity::TreeBillboardGraphicsEntity()
{
}

TreeBillboardGraphicsEntity::~TreeBillboardGraphicsEntity()
{
}

Graphics::Entity::Type
TreeBillboardGraphicsEntity::GetType() const
{
    return Shape;
}

void
TreeBillboardGraphicsEntity::OnActivate()
{
    z_assert(!this->active);
    ActivateWithoutResource(this, this->minVisibleDistance, this->maxVisibleDistance, this->minVisibleSize);
    this->active = true;
    // Without a level or root cell the local box stays as it was. The root cell's box is read only
    // here, so a later change to it does not reach this entity until it is activated again.
    if (Graphics::Server::HasInstance() && Graphics::Server::Instance()->GetLevel() &&
        Graphics::Server::Instance()->GetLevel()->GetRootCell())
    {
        this->localBox = Graphics::Server::Instance()->GetLevel()->GetRootCell()->GetBox();
    }
    this->globalBoxDirty = true;
}

/// the whole level: each billboard keeps to its own tree's level of detail
bool
TreeBillboardGraphicsEntity::TestLodVisibility()
{
    return true;
}

void
TreeBillboardGraphicsEntity::Render()
{
    if (!this->visible || !TreeBillboardRenderer::HasInstance())
    {
        return;
    }
    zRenderContext* lightContext = 0;
    const int n = this->GetNumLinks(LightLink);
    // Stops at the first directional light; further ones are ignored.
    for (int i = 0; i < n && !lightContext; i++)
    {
        Graphics::Entity* e = this->GetLinkAt(LightLink, i);
        // The class is compared exactly before the cast, so an entity of a class derived from
        // LightEntity is passed over.
        if (e->GetRtti() == &Graphics::LightEntity::RTTI &&
            zLight::Directional == ((Graphics::LightEntity*)e)->GetLight().GetType())
        {
            lightContext = &e->GetRenderContext();
        }
    }
    // Also called with null when no directional light is linked, which replaces the light set in
    // an earlier frame.
    TreeBillboardRenderer::Instance()->SetLightRenderContext(lightContext);
}
} // namespace Vavezi2
