#pragma once
//------------------------------------------------------------------------------
/**
    @class Managers::WorldServices

    What the world managers and loaders ask of the servers that build and
    show a world: physics (level, mesh cache, static shapes, mouse ray and
    volume queries), graphics (level and cell tree, level resources,
    graphics entities of a resource, the level's directional light),
    trees, navigation, visibility, the GUI (mouse over it, loading
    progress), loading music, post effects and grass.

    Every step here does nothing and answers "nothing there", so a world
    builds and runs without those servers; navigation alone goes to the
    navigation server and loading music to the engine's audio server when
    the program has them. The servers implement their
    part in a subclass and install it with Set; tests install recorders.

    @class Managers::WorldServices::GfxEntity
    A graphics entity of a resource segment as the world managers hold it:
    its world transform. The graphics server's own entity stands behind.

    @class Managers::WorldServices::Shape
    A static collide shape as the world managers hold it.

    @class Managers::WorldServices::PostEffect
    A post-effect region as the ambience bubbles fill it: shape, priority,
    flags, fade time, transform (kept with its inverse) and the parameter
    set the post-effects server blends by the camera's position. Until
    that server exists, CreatePostEffect gives a plain record that loads
    no sky texture; the server's own is PostEffects::PostEffectsEntity.

    @class Managers::WorldServices::ProgressWindow
    The loading display: text line, progress value and maximum; Render
    draws one whole frame of it at once (nothing here).
*/
#include "framework/foundation/refcounted.h"
#include "foundation/core/ptr.h"
#include "foundation/util/array.h"
#include "engine/mathlib/bbox3.h"
#include "engine/mathlib/line3.h"
#include "engine/mathlib/matrix44.h"
#include "engine/mathlib/vector4.h"
#include "engine/util/zstring.h"
#include "framework/posteffects/parameterset.h"

class zTexture2;

namespace Managers
{
class WorldServices
{
public:
    class GfxEntity : public Foundation::RefCounted
    {
        FoundationDeclareClass(GfxEntity);
    public:
        virtual void SetTransform(const matrix44& m) { this->transform = m; }
        const matrix44& GetTransform() const { return this->transform; }
        /// an invisible entity is not drawn
        virtual void SetVisible(bool visible) {}
        /// the resource it was made from
        zString resource;
        /// a light's type (0 point, 1 directional, 2 spot); -1: no light
        int lightType = -1;
        /// a light entity takes the post effects' global-light values:
        /// colour (diffuse and specular), ambient, back colour and factor,
        /// shadow intensity
        virtual void SetPostEffectLight(const vector4& color, const vector4& ambient, const vector4& backColor,
                                        float backFactor, float shadowIntensity) {}
        /// a sky entity's shader parameters: "DiffMap0", "DiffMap1",
        /// "Intensity0", "Intensity1", "Intensity2"
        virtual void SetSkyParams(zTexture2* diffMap0, zTexture2* diffMap1, float intensity0, float intensity1,
                                  float intensity2) {}

    protected:
        matrix44 transform;
    };

    class Shape : public Foundation::RefCounted
    {
        FoundationDeclareClass(Shape);
    public:
        virtual void SetTransform(const matrix44& m) { this->transform = m; }
        const matrix44& GetTransform() const { return this->transform; }
        zString meshFile;
        zString material;
        int meshGroup = 0;
        int tag = 0;
        int categoryBits = 0;

    protected:
        matrix44 transform;
    };

    class PostEffect : public Foundation::RefCounted
    {
        FoundationDeclareClass(PostEffect);
    public:
        enum ShapeType
        {
            Sphere = 0,
            Box = 1,
            /// a sphere of scale 10000 around the position
            BigSphere = 2,
        };
        /// the values the post-effects server blends (a set of its own)
        using Params = PostEffects::ParameterSet;

        /// stores the matrix and its affine inverse
        void SetTransform(const matrix44& m);
        const matrix44& GetTransform() const { return this->transform; }
        const matrix44& GetInvTransform() const { return this->invTransform; }
        /// releases the current sky texture and loads the named one
        virtual void SetSkyTexture(const zString& name) { this->params.skyTextureName = name; }
        const zString& GetSkyTexture() const { return this->params.skyTextureName; }
        /// whether the point lies in the region (sphere and big sphere: local
        /// length at most 1; box: each local coordinate within -0.5..0.5)
        bool IsInside(const vector3& point) const;

        bool isDefault = false;
        int shapeType = Sphere;
        float fadeTime = 10.0f;
        bool enabled = false;
        int priority = 0;
        Params params;

    protected:
        matrix44 transform;
        matrix44 invTransform;
    };

    class ProgressWindow : public Foundation::RefCounted
    {
        FoundationDeclareClass(ProgressWindow);
    public:
        /// resets maximum (100), value (0) and text, and shows the window
        virtual void Open();
        virtual void Close() { this->isOpen = false; }
        /// draws one complete frame of the GUI and the world
        virtual void RenderFrame() {}
        bool IsOpen() const { return this->isOpen; }

        zString layout;
        zString text;
        int maxValue = 100;
        int value = 0;

    protected:
        bool isOpen = false;
    };

    /// where the mouse ray hit
    struct Contact
    {
        vector3 position;
        vector3 upVector;
        /// the physics entity hit; 0 for static geometry
        unsigned int physicsEntityId = 0;
        /// the game entity owning that physics entity; 0 for none
        unsigned int gameEntityId = 0;
        int material = -1;
    };

    virtual ~WorldServices() {}
    /// the installed services, or the ones that do nothing
    static WorldServices* Instance();
    /// installs services (not owned); null goes back to the ones that do nothing
    static void Set(WorldServices* services);
    /// installs the physics part (not owned; null: none): the physics calls
    /// of services that do not override them go there
    static void SetPhysics(WorldServices* physics);
    /// installs the trees part (not owned; null: none): SetTreeLevelBox and
    /// ClearTreesInside of services that do not override them go there
    static void SetTrees(WorldServices* trees);
    /// installs the grass part (not owned; null: none): the grass calls of
    /// services that do not override them go there
    static void SetGrass(WorldServices* grass);

    // physics
    virtual bool HasPhysics() const;
    virtual void OpenMeshCache();
    virtual void CloseMeshCache();
    /// a new physics level over the box becomes the current one; null: none
    virtual void SetPhysicsLevel(const bbox3* box);
    /// a static mesh shape, set up and attached to the current physics level
    virtual Ptr<Shape> AttachStaticMeshShape(const matrix44& transform, const zString& material, const zString& meshFile,
                                             int meshGroup, int tag, int categoryBits);
    /// the static mesh shapes of "physics:<name>.xml" when it has meshes and
    /// neither bodies nor joints; otherwise none
    virtual Util::Array<Ptr<Shape>> ReadMeshShapes(const zString& name, const matrix44& transform, int tag);
    /// sets a shape of ReadMeshShapes up in its categoryBits (with the category
    /// table's collide mask) and attaches it to the current level's static space
    virtual void AttachStaticShape(Shape* shape);
    /// takes such a shape out of the level when it is in
    virtual void RemoveStaticShape(Shape* shape);
    /// the nearest contact along the ray whose probe collides with the mask
    virtual bool GetClosestContact(const line3& ray, int collideMask, Contact& contact);
    /// the game entity ids of the physics entities touching the volume
    virtual Util::Array<unsigned int> GetEntitiesInSphere(const vector3& centre, float radius);
    virtual Util::Array<unsigned int> GetEntitiesInBox(const vector3& scale, const matrix44& transform);

    // graphics
    /// a new graphics level with a quad cell tree of that depth; null: none
    virtual void SetGraphicsLevel(const bbox3* box, int cellTreeDepth) {}
    virtual void SetupLevelResources(const zString& levelName, bool fatLevel) {}
    /// one graphics entity per segment of the resource, not attached to the level
    virtual Util::Array<Ptr<GfxEntity>> CreateGraphicsEntities(const zString& resource, const matrix44& transform);
    /// puts a graphics entity of CreateGraphicsEntities into the current level
    virtual void AttachGraphicsEntity(GfxEntity* entity) {}
    /// takes it out again when it is in
    virtual void RemoveGraphicsEntity(GfxEntity* entity) {}
    /// the light entities of the current level's root cell
    virtual Util::Array<Ptr<GfxEntity>> GetRootCellLights();
    /// the world ray through the mouse, of that length; false without a camera
    virtual bool ComputeMouseRay(float length, line3& ray);

    // trees, navigation, visibility
    /// a level begins: its trees are loaded into that box (the last level's go)
    virtual void SetTreeLevelBox(const bbox3& box);
    /// the loaded trees standing inside the area (x and z) go: the playable
    /// ground of a map stays clear of the level's forest
    virtual void ClearTreesInside(const bbox3& area);
    /// opens the navigation server (afresh when it is open), when there is one
    virtual void OpenNavigation();
    virtual void CloseNavigation();
    /// loads a navigation map and makes it the open navigation server's;
    /// false when it does not load or no navigation server is open
    virtual bool LoadNavigationMap(const zString& file);
    virtual void BeginAttachVisibilityBoxes() {}
    virtual void AttachVisibilityBox(const matrix44& transform) {}
    virtual void EndAttachVisibilityBoxes() {}
    virtual void BeginAttachVisibilityClusters() {}
    /// a cluster of boxes over graphics entities (at least one)
    virtual void AttachVisibilityCluster(const Util::Array<matrix44>& boxes, const Util::Array<Ptr<GfxEntity>>& entities) {}
    virtual void EndAttachVisibilityClusters() {}

    // GUI and audio
    /// the mouse is over a system GUI widget or an open UI window
    virtual bool IsMouseOverGui() const { return false; }
    /// the loading display of the layout: the UI's loading screen, which
    /// shows while the UI server is open
    virtual Ptr<ProgressWindow> CreateProgressWindow(const zString& layout);
    /// the engine audio server's asynchronous cue player, when the program
    /// has an audio server with a device: it keeps the cue playing while
    /// the load blocks the frame loop
    virtual void PlayLoadingMusic(const zString& cue);
    virtual bool IsLoadingMusicPlaying() const;
    virtual void StopLoadingMusic();

    // post effects and grass
    virtual void OpenPostEffects() {}
    virtual void ClosePostEffects() {}
    virtual void UpdatePostEffects() {}
    virtual void SetPostEffectsGlobalLight(GfxEntity* light) {}
    virtual void SetPostEffectsSky(const Util::Array<Ptr<GfxEntity>>& sky) {}
    /// the camera focus entity's position, every frame
    virtual void SetPostEffectsPosition(const vector3& position) {}
    /// a new region for the post-effects server, not attached
    virtual Ptr<PostEffect> CreatePostEffect();
    virtual void AttachPostEffect(PostEffect* effect) {}
    virtual void RemovePostEffect(PostEffect* effect) {}
    /// the grass renderer, when there is one, registers the grass layers
    /// "GrassLayer0" to "GrassLayer3" under the "model" node of the entity's resource
    virtual void SetupGrassForEntity(GfxEntity* entity);
    virtual void OpenGrass();
    virtual void CloseGrass();
    virtual void UpdateGrass();
};
} // namespace Managers
