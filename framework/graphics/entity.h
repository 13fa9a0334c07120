#pragma once
//------------------------------------------------------------------------------
/**
    @class Graphics::Entity

    An object of the graphics world: one shared graphics resource (a scene
    node tree from the resource manager) bound by the entity's own render
    context, an optional shadow resource with a second render context, a
    world transform, local, global and shadow boxes, the cell of the level
    that holds it, links to the camera and lights of the current frame,
    level-of-detail settings and an optional instance buffer.

    Life: created, attached to a level (OnActivate, resources loaded, into
    the smallest containing cell), moved between cells by SetTransform,
    removed (out of its cell, OnDeactivate, resources released). Each frame
    the level links it to the camera and lights, the camera calls Render,
    which hands the render context(s) to the scene server.

    Subclasses (camera, light, character, map and tree entities) rely on
    the order of the virtual operations below.
*/
#include "engine/mathlib/bbox3.h"
#include "engine/mathlib/matrix44.h"
#include "engine/mathlib/vector4.h"
#include "engine/scene/zrendercontext.h"
#include "engine/util/zstring.h"
#include "foundation/util/array.h"
#include "foundation/util/fixedarray.h"
#include "framework/foundation/refcounted.h"
#include "framework/graphics/visibilitychecker.h"

class zInstanceBuffer;
class zSceneNode;

namespace Game
{
class TimeSource;
}

namespace Graphics
{
class Cell;
class Resource;

class Entity : public Foundation::RefCounted
{
    FoundationDeclareClass(Entity);
public:
    enum Type
    {
        Shape = 0,
        Light,
        Camera,
        NumTypes,
    };
    enum LinkType
    {
        CameraLink = 0,
        LightLink,
        NumLinkTypes,
    };
    enum ClipStatus
    {
        Invalid = 0,
        Inside,
        Outside,
        Clipped,
    };

    Entity();

    virtual Type GetType() const;
    /// loads the resources, takes the visibility parameters, resets the time
    virtual void OnActivate();
    /// clears the links and releases the resources
    virtual void OnDeactivate();
    virtual void OnAttachToCell(Cell* c);
    /// forgets the cell and clears both link arrays
    virtual void OnRemoveFromCell();
    /// per-frame hooks around the camera's rendering; empty here
    virtual void OnRenderBefore();
    virtual void OnRenderAfter();
    /// hands the render context(s) to the scene server
    virtual void Render();
    /// the shadow box (or global box) as a debug box in the cell's colour
    virtual void RenderDebug();
    /// moves the entity; it changes cells when its box leaves its cell
    virtual void SetTransform(const matrix44& m);
    /// Inside, Clipped or Outside of a box against the entity's box
    virtual ClipStatus GetBoxClipStatus(const bbox3& box);
    /// false when distance, screen size or the visibility system hide it
    virtual bool TestLodVisibility();
    /// loads resource and shadow resource and binds the render contexts
    virtual void ValidateResource();
    /// time and transform into the render context(s)
    virtual void UpdateRenderContextVariables();
    /// the global box from the local box and the transform
    virtual void UpdateGlobalBox();

    // names: set before activation
    void SetResourceName(const zString& s) { this->resourceName = s; }
    const zString& GetResourceName() const { return this->resourceName; }
    void SetShadowResourceName(const zString& s) { this->shadowResourceName = s; }
    const zString& GetShadowResourceName() const { return this->shadowResourceName; }

    void SetVisible(bool b) { this->visible = b; }
    bool GetVisible() const { return this->visible; }
    /// skips every level-of-detail test; the box becomes the fixed 10000-unit box
    void SetAlwaysVisible(bool b) { this->alwaysVisible = b; }
    bool GetAlwaysVisible() const { return this->alwaysVisible; }
    const matrix44& GetTransform() const { return this->transform; }
    bool IsActive() const { return this->active; }
    Cell* GetCell() const { return this->cell; }
    Resource* GetResource() const { return this->resource.get_unsafe(); }
    Resource* GetShadowResource() const { return this->shadowResource.get_unsafe(); }
    zRenderContext& GetRenderContext() { return this->renderContext; }
    zRenderContext& GetShadowRenderContext() { return this->shadowRenderContext; }
    const bbox3& GetLocalBox() const { return this->localBox; }
    void SetLocalBox(const bbox3& b);
    /// the global box (the fixed 10000-unit box when always visible)
    const bbox3& GetBox();
    /// the shadow box when computed, else the global box
    const bbox3& GetShadowBox();
    /// shadow box extruded away from the linked shadow-casting lights
    void UpdateShadowBox();
    /// moves the entity into the cell that now contains its box
    void UpdateCell();

    // level of detail
    float GetMinVisibleDistance() const { return this->minVisibleDistance; }
    float GetMaxVisibleDistance() const { return this->maxVisibleDistance; }
    float GetMinVisibleSize() const { return this->minVisibleSize; }
    VisibilityChecker& GetVisibilityChecker() { return this->visibilityChecker; }

    // time
    /// time origin = the graphics server's time now
    void ResetTime();
    /// the entity time becomes now - t
    void SetTimeOrigin(double t);
    double GetTimeOrigin() const { return this->timeOrigin; }
    /// changes the speed without a jump of the entity time
    void SetTimeFactor(float f);
    float GetTimeFactor() const { return this->timeFactor; }
    /// a clock of its own: the entity time becomes the source's time minus
    /// its time at the last ResetTime (not below 0); null for the graphics server's
    void SetTimeSource(Game::TimeSource* source);
    Game::TimeSource* GetTimeSource() const { return this->timeSource.get_unsafe(); }
    /// timeFactor x (now - timeOrigin), 0 before the origin
    double GetEntityTime() const;

    // links (the level adds them both ways)
    void AddLink(LinkType type, Entity* entity);
    void ClearLinks(LinkType type);
    int GetNumLinks(LinkType type) const { return this->linkArray[type].Size(); }
    Entity* GetLinkAt(LinkType type, int index) const;
    const Util::Array<Ptr<Entity>>& GetLinks(LinkType type) const { return this->linkArray[type]; }

    /// sets or clears render-context flag bits (and in the shadow context when bound)
    void SetRenderFlag(int flags, bool on);

    // instancing
    void CreateInstanceBuffer(int maxInstances);
    zInstanceBuffer* GetInstanceBuffer() const { return this->instanceBuffer.get_unsafe(); }
    void BeginInstances();
    /// one 16-byte record: position, then the colour as 32 bits
    void AddInstance(const vector3& pos, uint32_t color);
    void EndInstances();
    void ResetInstances();

    /// the shared box of half-extent 10000 around the origin
    static const bbox3& FixedBox();

protected:
    ~Entity() override;
    /// deactivation steps of the base, shared by the destructor
    void DeactivateBase();
    /// the root node's local matrix when it is a transform node, else identity
    matrix44 RootNodeMatrix() const;
    /// camera position and projected size test shared with the light entity
    bool TestDistanceAndSize(const vector3& position, const vector3& centre, float radius);

    bool active;
    bool visible;
    bool globalBoxDirty;
    bool fixedShadowBox;
    bool shadowBoxValid;
    Cell* cell;
    zString resourceName;
    zString shadowResourceName;
    Ptr<Resource> resource;
    Ptr<Resource> shadowResource;
    bbox3 localBox;
    bbox3 globalBox;
    bbox3 shadowBox;
    int timeVarHandle;
    int oneVarHandle;
    int windVarHandle;
    zRenderContext renderContext;
    zRenderContext shadowRenderContext;
    matrix44 transform;
    double timeOrigin;
    float timeFactor;
    Ptr<Game::TimeSource> timeSource;
    double timeSourceOrigin;
    float maxVisibleDistance;
    float minVisibleDistance;
    float minVisibleSize;
    bool alwaysVisible;
    Util::FixedArray<Util::Array<Ptr<Entity>>> linkArray;
    VisibilityChecker visibilityChecker;
    Ptr<zInstanceBuffer> instanceBuffer;

private:
    /// binds a loaded resource's root node to a render context
    static zSceneNode* BindResource(Resource* res, zRenderContext& ctx);
};
} // namespace Graphics

FoundationRegisterClass(Graphics::Entity);
