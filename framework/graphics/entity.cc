//------------------------------------------------------------------------------
//  entity.cc
//------------------------------------------------------------------------------
#include "framework/graphics/entity.h"
#include "framework/game/time/timesource.h"
#include <algorithm>
#include <cmath>
#include "engine/gfx2/zgfxserver2.h"
#include "engine/gfx2/zinstancebuffer.h"
#include "engine/scene/zscenenode.h"
#include "engine/scene/zsceneserver.h"
#include "engine/scene/ztransformnode.h"
#include "engine/variable/zvariableserver.h"
#include "framework/graphics/cameraentity.h"
#include "framework/graphics/cell.h"
#include "framework/graphics/lightentity.h"
#include "framework/graphics/resourcemanager.h"
#include "framework/graphics/server.h"

namespace Graphics
{
// Holds what is needed to draw one object and passes it to the scene server through one or two
// render contexts. OnActivate loads and binds the resources, and DeactivateBase unbinds and
// releases them. Changes of the transform or local box only mark the derived boxes as stale:
// GetBox rebuilds the global box on demand, and Render refreshes the shadow box. Render then
// copies time, transform, frame id and light links into the contexts before it attaches them. It
// doesn't test distance or size itself; TestLodVisibility answers that separately.
FoundationImplementClass(Graphics::Entity, Foundation::RefCounted);

namespace
{
// Gives -1 when no variable server exists, which AddContextVariables takes as the sign to add
// nothing.
int
VariableHandle(const char* name)
{
    return zVariableServer::HasInstance() ? zVariableServer::Instance()->GetVariableHandleByName(name) : -1;
}

// Without a graphics server the clock stands at 0, so entities can still be created and timed.
double
Now()
{
    return Server::HasInstance() ? Server::Instance()->GetTime() : 0.0;
}

// Puts the variables into a context once. Later only the time value is rewritten, by
// UpdateRenderContextVariables, which looks it up by its handle.
void
AddContextVariables(zRenderContext& ctx, int timeHandle, int oneHandle, int windHandle)
{
    // Only the time handle is tested; the three handles come from the same server, so without one
    // they are all -1.
    if (timeHandle < 0)
    {
        return;
    }
    static const float wind[4] = { 1.0f, 0.0f, 0.0f, 0.5f };
    ctx.SetVariable(zVariable(timeHandle, 0.0f));
    ctx.SetVariable(zVariable(oneHandle, 1.0f));
    ctx.SetVariable(zVariable(windHandle, wind));
}
} // namespace

//------------------------------------------------------------------------------
Entity::Entity() :
    active(false),
    visible(true),
    globalBoxDirty(false),
    fixedShadowBox(true),
    shadowBoxValid(false),
    cell(0),
    timeVarHandle(VariableHandle("time")),
    oneVarHandle(VariableHandle("one")),
    windVarHandle(VariableHandle("wind")),
    timeOrigin(0.0),
    timeFactor(1.0f),
    timeSourceOrigin(0.0),
    maxVisibleDistance(10000.0f),
    minVisibleDistance(0.0f),
    minVisibleSize(0.0f),
    alwaysVisible(false),
    linkArray(NumLinkTypes)
{
    this->localBox.vmin.zero();
    this->localBox.vmax.zero();
    this->globalBox = this->localBox;
    this->shadowBox = this->localBox;
    AddContextVariables(this->renderContext, this->timeVarHandle, this->oneVarHandle, this->windVarHandle);
    AddContextVariables(this->shadowRenderContext, this->timeVarHandle, this->oneVarHandle, this->windVarHandle);
}

Entity::~Entity()
{
    // The entity must have left its cell before its last reference goes, since the cell pointer is
    // a plain one.
    z_assert(this->cell == 0);
    if (this->active)
    {
        this->DeactivateBase();
    }
    // Catches a resource that was loaded by ValidateResource without an activation. After
    // DeactivateBase the pointer is already null and this is skipped.
    if (this->resource.isvalid() && ResourceManager::HasInstance())
    {
        ResourceManager::Instance()->ReleaseResource(this->resource);
    }
    if (this->shadowResource.isvalid() && ResourceManager::HasInstance())
    {
        ResourceManager::Instance()->ReleaseResource(this->shadowResource);
    }
    if (this->instanceBuffer.isvalid())
    {
        this->instanceBuffer->Discard();
    }
}

const bbox3&
Entity::FixedBox()
{
    static const bbox3 box(vector3(0.0f, 0.0f, 0.0f), vector3(10000.0f, 10000.0f, 10000.0f));
    return box;
}

// The base counts as a Shape, the one type for which UpdateShadowBox computes a box.
Entity::Type
Entity::GetType() const
{
    return Shape;
}

//------------------------------------------------------------------------------
void
Entity::OnActivate()
{
    z_assert(!this->active);
    if (Server::HasInstance())
    {
        // The limits are looked up by the entity's runtime class, so subclasses can have their own
        // distances and minimum size.
        Server::Instance()->GetVisibilityParameters(*this->GetRtti(), this->minVisibleDistance,
                                                    this->maxVisibleDistance, this->minVisibleSize);
    }
    else
    {
        this->minVisibleDistance = 0.0f;
        this->maxVisibleDistance = 1000.0f;
        this->minVisibleSize = 0.0f;
    }
    this->ResetTime();
    // A camera gets no resource here, so it needs no resource name to be activated.
    if (Camera != this->GetType())
    {
        this->ValidateResource();
    }
    this->shadowBoxValid = false;
    this->active = true;
}

void
Entity::OnDeactivate()
{
    this->DeactivateBase();
}

// Undoes the activation, but leaves the cell pointer alone. It isn't virtual, so the destructor
// can call it without depending on overrides.
void
Entity::DeactivateBase()
{
    z_assert(this->active);
    this->ClearLinks(CameraLink);
    this->ClearLinks(LightLink);
    if (this->resource.isvalid())
    {
        zSceneNode* node = this->resource->GetNode();
        z_assert(node);
        // The node must drop its data for this context while the resource still holds the node,
        // hence before the release.
        node->RenderContextDestroyed(&this->renderContext);
        ResourceManager::Instance()->ReleaseResource(this->resource);
        this->resource = 0;
    }
    if (this->shadowResource.isvalid())
    {
        zSceneNode* node = this->shadowResource->GetNode();
        z_assert(node);
        node->RenderContextDestroyed(&this->shadowRenderContext);
        ResourceManager::Instance()->ReleaseResource(this->shadowResource);
        this->shadowResource = 0;
    }
    this->visibilityChecker.Clear();
    if (this->instanceBuffer.isvalid())
    {
        this->instanceBuffer->Discard();
        this->instanceBuffer = 0;
        // The context was given the buffer's bare pointer, so it is cleared together with the
        // reference. An entity that is activated again needs a new CreateInstanceBuffer to draw
        // instances.
        this->renderContext.SetInstanceBuffer(0);
    }
    this->active = false;
}

zSceneNode*
Entity::BindResource(Resource* res, zRenderContext& ctx)
{
    zSceneNode* node = res->GetNode();
    z_assert(node);
    ctx.SetRootNode(node);
    // The root node is set first, so the context already knows its node when the node prepares its
    // data for it.
    node->RenderContextCreated(&ctx);
    return node;
}

// Does nothing once a resource is held, so repeated calls neither load twice nor bind twice.
// Changing the resource name has no effect until the old resource has been released.
void
Entity::ValidateResource()
{
    if (this->resource.isvalid())
    {
        return;
    }
    this->resource = ResourceManager::Instance()->LoadResource(this->resourceName);
    zSceneNode* node = BindResource(this->resource.get(), this->renderContext);
    // Instances can lie far from the entity's own position, so an instanced entity takes the fixed
    // box instead of the box of its node.
    this->localBox = this->instanceBuffer.isvalid() ? FixedBox() : node->GetLocalBox();
    this->globalBoxDirty = true;
    this->shadowBoxValid = false;
    // The shadow resource is optional: without a valid name the second context gets no root node
    // and Render attaches only the first.
    if (!this->shadowResource.isvalid() && this->shadowResourceName.IsValid())
    {
        this->shadowResource = ResourceManager::Instance()->LoadResource(this->shadowResourceName);
        BindResource(this->shadowResource.get(), this->shadowRenderContext);
    }
}

//------------------------------------------------------------------------------
void
Entity::OnAttachToCell(Cell* c)
{
    z_assert(c);
    // An entity is in one cell at a time; it has to be removed from the old cell before it is
    // attached to a new one.
    z_assert(this->cell == 0);
    this->cell = c;
}

void
Entity::OnRemoveFromCell()
{
    z_assert(this->cell != 0);
    this->cell = 0;
    this->ClearLinks(CameraLink);
    this->ClearLinks(LightLink);
}

void
Entity::OnRenderBefore()
{
}

void
Entity::OnRenderAfter()
{
}

// Asks the current cell for the cell that fits the entity's box and moves the entity if it is a
// different one. An entity in no cell is left alone, so SetTransform can be called before the
// entity is attached to a level.
void
Entity::UpdateCell()
{
    if (!this->cell)
    {
        return;
    }
    Cell* newCell = this->cell->FindEntityContainmentCell(this);
    z_assert(newCell);
    if (newCell != this->cell)
    {
        // the old cell's pool may hold the last reference
        Ptr<Entity> keep(this);
        this->cell->RemoveEntity(this);
        newCell->AttachEntity(this);
    }
}

void
Entity::SetTransform(const matrix44& m)
{
    this->transform = m;
    this->globalBoxDirty = true;
    this->shadowBoxValid = false;
    // Comes after the box is marked dirty, so that the search for a cell sees the box at the new
    // position.
    this->UpdateCell();
}

// Only marks the derived boxes stale. The entity stays in its present cell until the next
// UpdateCell.
void
Entity::SetLocalBox(const bbox3& b)
{
    this->localBox = b;
    this->globalBoxDirty = true;
    this->shadowBoxValid = false;
}

matrix44
Entity::RootNodeMatrix() const
{
    if (this->resource.isvalid())
    {
        if (zTransformNode* t = dynamic_cast<zTransformNode*>(this->resource->GetNode()))
        {
            return t->GetTransform().getmatrix();
        }
    }
    return matrix44();
}

// May only be called while the box is dirty. The flag drops first, then the box is rebuilt and
// passed to the visibility checker, so the checker gets its box from here.
void
Entity::UpdateGlobalBox()
{
    z_assert(this->globalBoxDirty);
    this->globalBoxDirty = false;
    this->globalBox = this->localBox;
    if (this->resource.isvalid())
    {
        // The root node's matrix applies first and the entity's transform second: with plain
        // translations, a root at x 2 in an entity at x 10 puts the box around x 12.
        this->globalBox.transform(this->RootNodeMatrix() * this->transform);
    }
    else
    {
        this->globalBox.transform(this->transform);
    }
    this->visibilityChecker.SetBox(this->globalBox);
}

const bbox3&
Entity::GetBox()
{
    if (this->alwaysVisible)
    {
        return FixedBox();
    }
    if (this->globalBoxDirty)
    {
        this->UpdateGlobalBox();
    }
    return this->globalBox;
}

const bbox3&
Entity::GetShadowBox()
{
    return this->shadowBoxValid ? this->shadowBox : this->GetBox();
}

// Starts from the global box and stretches it along the path of the light, so that an object
// outside the view whose shadow falls into it can still be accounted for. With fixedShadowBox set,
// shadowBoxValid stays as it was and GetShadowBox falls back to the global box while that is
// false.
void
Entity::UpdateShadowBox()
{
    if (Shape != this->GetType())
    {
        return;
    }
    this->shadowBox = this->GetBox();
    if (this->fixedShadowBox)
    {
        return;
    }
    this->shadowBoxValid = true;
    float h = this->shadowBox.vmax.y - this->shadowBox.vmin.y;
    const Util::Array<Ptr<Entity>>& lights = this->linkArray[LightLink];
    for (IndexT i = 0; i < lights.Size(); i++)
    {
        LightEntity* light = dynamic_cast<LightEntity*>(lights[i].get());
        if (!light || !light->GetLight().GetCastShadows())
        {
            continue;
        }
        const matrix44& lt = light->GetTransform();
        if (zLight::Directional == light->GetLight().GetType())
        {
            // Directional light travels along the negative z axis of its transform, so subtracting
            // d moves the corners away from the light. The box height sets the length: a box 4
            // high is extended by 4 units, whatever the slope of the light.
            vector3 d = lt.z_component();
            d.norm();
            d *= h;
            this->shadowBox.Extend(this->shadowBox.vmin - d);
            this->shadowBox.Extend(this->shadowBox.vmax - d);
        }
        else if (zLight::Point == light->GetLight().GetType())
        {
            // The box is extended to the point where the ray from the light through the entity's
            // position reaches the light's range. For a light at x 0 with range 10 and an entity
            // at x 3, that point is x 10.
            vector3 d = this->transform.pos_component() - lt.pos_component();
            d.norm();
            d *= light->GetLight().GetRange();
            this->shadowBox.Extend(lt.pos_component() + d);
        }
    }
}

//------------------------------------------------------------------------------
void
Entity::ResetTime()
{
    this->timeOrigin = Now();
    if (this->timeSource.isvalid())
    {
        this->timeSourceOrigin = this->timeSource->GetTime();
    }
}

void
Entity::SetTimeSource(Game::TimeSource* source)
{
    this->timeSource = source;
}

// Divides by the factor so that GetEntityTime, which multiplies by it, gives now - t. With now 10,
// t 4 and factor 2 the origin becomes 7, and 2 x (10 - 7) = 6.
void
Entity::SetTimeOrigin(double t)
{
    double now = Now();
    this->timeOrigin = now - (now - t) / this->timeFactor;
}

void
Entity::SetTimeFactor(float f)
{
    double now = Now();
    // Moves the origin so that the time reached so far is kept. With now 10, origin 4 and factor 1
    // the entity time is 6; for f = 2 the origin becomes 7, and 2 x (10 - 7) is again 6. The old
    // factor is needed here, so it is overwritten afterwards.
    this->timeOrigin = now - this->timeFactor * (now - this->timeOrigin) / f;
    this->timeFactor = f;
}

double
Entity::GetEntityTime() const
{
    // A time source replaces the server clock completely: timeOrigin and timeFactor play no part
    // while one is set.
    if (this->timeSource.isvalid())
    {
        const double st = this->timeSource->GetTime() - this->timeSourceOrigin;
        return (st < 0.0) ? 0.0 : st;
    }
    double t = this->timeFactor * (Now() - this->timeOrigin);
    return (t < 0.0) ? 0.0 : t;
}

//------------------------------------------------------------------------------
void
Entity::AddLink(LinkType type, Entity* entity)
{
    z_assert(entity);
    this->linkArray[type].Append(entity);
}

void
Entity::ClearLinks(LinkType type)
{
    this->linkArray[type].Clear();
}

Entity*
Entity::GetLinkAt(LinkType type, int index) const
{
    z_assert2(this->linkArray[type][index].isvalid(), "linkArray[linkType][index] != 0");
    return this->linkArray[type][index].get();
}

void
Entity::SetRenderFlag(int flags, bool on)
{
    // Walks the single bits from 1 up to and including DoOcclusionQuery; higher bits in flags are
    // ignored. Bits not named in flags keep their state.
    for (int bit = 1; bit <= zRenderContext::DoOcclusionQuery; bit <<= 1)
    {
        if (flags & bit)
        {
            this->renderContext.SetFlag((zRenderContext::Flag)bit, on);
            if (this->shadowRenderContext.HasRootNode())
            {
                this->shadowRenderContext.SetFlag((zRenderContext::Flag)bit, on);
            }
        }
    }
}

//------------------------------------------------------------------------------
void
Entity::UpdateRenderContextVariables()
{
    float t = (float)this->GetEntityTime();
    this->renderContext.SetTransform(this->transform);
    // The variable is missing when the entity was created without a variable server, so the lookup
    // may give null.
    if (zVariable* v = this->renderContext.GetVariable(this->timeVarHandle))
    {
        z_assert(zVariable::Float == v->GetType());
        v->SetFloat(t);
    }
    if (this->shadowResource.isvalid())
    {
        this->shadowRenderContext.SetTransform(this->transform);
        if (zVariable* v = this->shadowRenderContext.GetVariable(this->timeVarHandle))
        {
            z_assert(zVariable::Float == v->GetType());
            v->SetFloat(t);
        }
    }
}

// Expects the links of the current frame to be in place already, because both the shadow box and
// the context links are made from the light links.
void
Entity::Render()
{
    if (!this->visible)
    {
        return;
    }
    this->UpdateShadowBox();
    this->UpdateRenderContextVariables();
    int frameId = Server::HasInstance() ? Server::Instance()->GetFrameId() : 0;
    this->renderContext.SetFrameId(frameId);
    const Util::Array<Ptr<Entity>>& lights = this->linkArray[LightLink];
    // The context still has the links of the last rendered frame; without clearing them the lights
    // would pile up.
    this->renderContext.ClearLinks();
    for (IndexT i = 0; i < lights.Size(); i++)
    {
        z_assert(lights[i].isvalid());
        this->renderContext.AddLink(&lights[i]->GetRenderContext());
    }
    if (this->shadowResource.isvalid())
    {
        this->shadowRenderContext.SetFrameId(frameId);
        this->shadowRenderContext.ClearLinks();
        for (IndexT i = 0; i < lights.Size(); i++)
        {
            this->shadowRenderContext.AddLink(&lights[i]->GetRenderContext());
        }
    }
    bbox3 box = (Light == this->GetType()) ? this->GetBox() : this->GetShadowBox();
    // Without a loaded resource there is nothing to draw, yet time, transform and links have been
    // brought up to date by now.
    if (!this->renderContext.HasRootNode())
    {
        return;
    }
    zSceneServer* scene = zSceneServer::Instance();
    this->renderContext.SetGlobalBox(box);
    scene->Attach(&this->renderContext);
    if (this->shadowResource.isvalid())
    {
        this->shadowRenderContext.SetGlobalBox(box);
        scene->Attach(&this->shadowRenderContext);
    }
}

void
Entity::RenderDebug()
{
    if (!zGfxServer2::HasInstance())
    {
        return;
    }
    vector4 color(1.0f, 1.0f, 1.0f, 0.1f);
    if (this->cell)
    {
        color = this->cell->GetDebugColor();
    }
    zGfxServer2::Instance()->DrawShape(zGfxServer2::Box, this->GetShadowBox().ToMatrix44(), color);
}

//------------------------------------------------------------------------------
Entity::ClipStatus
Entity::GetBoxClipStatus(const bbox3& box)
{
    const bbox3& e = this->GetBox();
    if (e.Contains(box))
    {
        return Inside;
    }
    if (e.Intersects(box))
    {
        return Clipped;
    }
    return Outside;
}

/**
    Distance of the camera to the position, then the projected size of
    the sphere on the screen; true when it is to be drawn.
*/
bool
Entity::TestDistanceAndSize(const vector3& position, const vector3& centre, float radius)
{
    CameraEntity* camera = Server::Instance()->GetCamera();
    z_assert2(camera, "camera");
    float d = (camera->GetTransform().pos_component() - position).len();
    if (d > this->maxVisibleDistance)
    {
        return false;
    }
    // Nearer than the minimum distance the entity is accepted without a size test, so a small
    // object doesn't vanish right before the camera.
    if (d < this->minVisibleDistance)
    {
        return true;
    }
    zCamera2& cam = camera->GetCameraDesc();
    const matrix44& proj = cam.GetProjection();
    float nearPlane = cam.GetNearPlane();
    vector3 v = camera->GetView().transform_coord(centre);
    // The view looks along negative z. A centre beside or behind the camera is moved onto the near
    // plane, which keeps the projection from dividing by zero or flipping sign.
    v.z = std::min(v.z, -nearPlane);
    vector3 s = proj.transform_coord(v);
    s.y = -s.y;
    float z2 = std::min(v.z + radius, -nearPlane);
    vector3 e = proj.transform_coord(vector3(radius, radius, z2));
    e.y = -e.y;
    auto clamp01 = [](float f) { return std::max(0.0f, std::min(1.0f, f)); };
    // Turns the range -1 to 1 into screen fractions from 0 to 1. With s.x = 0 and e.x = 0.2 the
    // edges are 0.4 and 0.6, a width of 0.2. Parts off the screen are cut away by the clamp and
    // don't count.
    float left = clamp01((s.x - e.x + 1.0f) * 0.5f);
    float right = clamp01((s.x + e.x + 1.0f) * 0.5f);
    float top = clamp01((s.y + e.y + 1.0f) * 0.5f);
    float bottom = clamp01((s.y - e.y + 1.0f) * 0.5f);
    float size = std::max(right - left, bottom - top);
    return size >= this->minVisibleSize;
}

bool
Entity::TestLodVisibility()
{
    if (this->alwaysVisible)
    {
        return true;
    }
    if (!this->visibilityChecker.TestClusters())
    {
        return false;
    }
    // When the box list is dirty, the box test is put off until after the distance and size test,
    // so an entity rejected by that test skips it. Otherwise it runs at once. Either way it runs
    // at most once for each call.
    bool boxTestPostponed = this->visibilityChecker.IsBoxListDirty();
    if (!boxTestPostponed && !this->visibilityChecker.TestBoxes())
    {
        return false;
    }
    const bbox3& box = this->GetBox();
    float radius = (box.vmax - box.vmin).len() * 0.5f;
    if (!this->TestDistanceAndSize(this->transform.pos_component(), box.Center(), radius))
    {
        return false;
    }
    if (boxTestPostponed && !this->visibilityChecker.TestBoxes())
    {
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
void
Entity::CreateInstanceBuffer(int maxInstances)
{
    z_assert(!this->instanceBuffer.isvalid());
    this->instanceBuffer = zInstanceBuffer::Create();
    this->instanceBuffer->Setup(maxInstances);
    this->renderContext.SetInstanceBuffer(this->instanceBuffer.get());
    // The buffer must exist before activation or be created after it; in both cases the local box
    // ends up as the fixed one, here or in ValidateResource.
    this->SetLocalBox(FixedBox());
}

void
Entity::BeginInstances()
{
    z_assert(this->instanceBuffer.isvalid());
    this->instanceBuffer->Begin();
}

void
Entity::AddInstance(const vector3& pos, uint32_t color)
{
    z_assert(this->instanceBuffer.isvalid());
    struct
    {
        float p[3];
        uint32_t c;
    } rec = { { pos.x, pos.y, pos.z }, color };
    // Three floats and a 32-bit colour make 12 + 4 = 16 bytes. The record is copied as raw bytes,
    // so its size must match the buffer's stride.
    static_assert(sizeof(rec) == zInstanceBuffer::VertexStride, "instance record");
    this->instanceBuffer->Add(&rec, sizeof(rec));
}

void
Entity::EndInstances()
{
    z_assert(this->instanceBuffer.isvalid());
    this->instanceBuffer->End();
}

// Opens and closes the buffer with nothing added. It does nothing when a Begin is still open, so
// it can't cut off a filling in progress.
void
Entity::ResetInstances()
{
    if (this->instanceBuffer.isvalid() && !this->instanceBuffer->InBegin())
    {
        this->instanceBuffer->Begin();
        this->instanceBuffer->End();
    }
}
} // namespace Graphics
