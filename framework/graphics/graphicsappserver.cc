//------------------------------------------------------------------------------
//  graphicsappserver.cc
//------------------------------------------------------------------------------
#include "framework/graphics/graphicsappserver.h"
#include "engine/scene/zlightnode.h"
#include "engine/scene/ztransformnode.h"
#include "framework/application/app.h"
#include "framework/attr/attributes.h"
#include "framework/game/entity.h"
#include "framework/graphics/level.h"
#include "framework/graphics/lightentity.h"
#include "framework/graphics/resourcemanager.h"
#include "framework/graphics/server.h"
#include "framework/graphics/visibilityserver.h"
#include "framework/managers/entitymanager.h"
#include "framework/managers/focusmanager.h"
#include "framework/posteffects/posteffectsserver.h"
#include "framework/properties/cameraproperty.h"

namespace Graphics
{
// Runs the graphics server as a part of the application and offers it to the world managers
// through WorldServices. Configure stores the settings, Open passes them to the server and
// installs worldGraphics, and Close withdraws it before the server shuts down. Each frame goes
// through Trigger, BeginRender, Render and EndRender, which forward to the server. The managers
// see graphics entities only as WorldGfxEntity wrappers, and those alone know the real entity.
// Post effects run in a server of their own, and most calls to it do nothing while it isn't open.
FoundationImplementClass(Graphics::GraphicsAppServer, Application::AppServer);
ApplicationRegisterServer("Graphics", Graphics::GraphicsAppServer, false);

namespace
{
/// a graphics entity as the world managers hold it; an owning one takes it
/// out of the level when dropped
class WorldGfxEntity : public Managers::WorldServices::GfxEntity
{
public:
    // Copies transform, resource name and light type into the base, so the managers can read them
    // without knowing the graphics classes. Later changes made directly to the entity don't reach
    // these copies.
    WorldGfxEntity(Entity* e, bool owning) : entity(e), owner(owning)
    {
        this->transform = e->GetTransform();
        this->resource = e->GetResourceName();
        if (LightEntity* l = dynamic_cast<LightEntity*>(e))
        {
            this->lightType = (int)l->GetLight().GetType();
        }
    }
    void SetTransform(const matrix44& m) override
    {
        // The base's copy and the entity are changed together, so both give the same transform.
        GfxEntity::SetTransform(m);
        this->entity->SetTransform(m);
    }
    void SetVisible(bool visible) override { this->entity->SetVisible(visible); }
    Entity* GetEntity() const { return this->entity.get(); }

    void SetPostEffectLight(const vector4& color, const vector4& ambient, const vector4& backColor, float backFactor,
                            float shadowIntensity) override
    {
        LightEntity* l = dynamic_cast<LightEntity*>(this->entity.get());
        if (!l)
        {
            return;
        }
        // Works on a copy of the light and writes it back as a whole, so the type, range and
        // shadow casting that aren't set here are kept.
        zLight light = l->GetLight();
        light.SetDiffuse(color);
        light.SetSpecular(color);
        light.SetAmbient(ambient);
        light.SetBackLightColor(backColor);
        light.SetBackLightFactor(backFactor);
        light.SetShadowIntensity(shadowIntensity);
        l->SetLight(light);
    }

    /// the entity keeps the textures it was given alive while it shows them
    void SetSkyParams(zTexture2* diffMap0, zTexture2* diffMap1, float intensity0, float intensity1, float intensity2) override
    {
        zShaderParams& params = this->entity->GetRenderContext().GetShaderOverrides();
        zTexture2* maps[2] = { diffMap0, diffMap1 };
        const zShaderState::Param names[2] = { zShaderState::DiffMap0, zShaderState::DiffMap1 };
        for (int i = 0; i < 2; i++)
        {
            // A null map leaves the texture and the shader argument of that slot as they were. The
            // same texture again takes no further reference, so each slot holds exactly one.
            if (maps[i] && maps[i] != this->skyMaps[i])
            {
                // The new texture is referenced before the old one is released, and the slot is
                // changed last.
                maps[i]->AddRef();
                if (this->skyMaps[i])
                {
                    this->skyMaps[i]->Release();
                }
                this->skyMaps[i] = maps[i];
            }
            if (maps[i])
            {
                params.SetArg(names[i], zShaderArg(maps[i]));
            }
        }
        params.SetArg(zShaderState::Intensity0, zShaderArg(intensity0));
        params.SetArg(zShaderState::Intensity1, zShaderArg(intensity1));
        params.SetArg(zShaderState::Intensity2, zShaderArg(intensity2));
    }

protected:
    // Gives back the sky textures in every case, but touches the level only for an owning wrapper
    // whose entity is still active. An entity that was never attached or is already removed just
    // loses this reference.
    ~WorldGfxEntity() override
    {
        for (zTexture2* t : this->skyMaps)
        {
            if (t)
            {
                t->Release();
            }
        }
        if (!this->owner || !this->entity->IsActive())
        {
            return;
        }
        Level* level = Server::HasInstance() ? Server::Instance()->GetLevel() : 0;
        // While the level exists it has to do the removal, so that its cells let go of the entity
        // as well.
        if (level && this->entity->GetCell())
        {
            level->RemoveEntity(this->entity.get());
        }
        else if (!this->entity->GetCell())
        {
            // its level went first
            this->entity->OnDeactivate();
        }
    }

private:
    Ptr<Entity> entity;
    bool owner;
    zTexture2* skyMaps[2] = { 0, 0 };
};

/// a light description from a light node's type and shader parameters
zLight
LightFromNode(zLightNode* node)
{
    zLight light;
    light.SetType(node->GetType());
    light.SetCastShadows(node->GetCastShadows());
    if (node->HasParam(zShaderState::LightDiffuse))
    {
        light.SetDiffuse(node->GetVector(zShaderState::LightDiffuse));
    }
    if (node->HasParam(zShaderState::LightSpecular))
    {
        light.SetSpecular(node->GetVector(zShaderState::LightSpecular));
    }
    if (node->HasParam(zShaderState::LightAmbient))
    {
        light.SetAmbient(node->GetVector(zShaderState::LightAmbient));
    }
    float range = node->HasParam(zShaderState::LightRange) ? node->GetFloat(zShaderState::LightRange) : 10.0f;
    // A missing, zero or negative range becomes 10, so the light always has a positive reach; a
    // range of 25 stays 25.
    light.SetRange(range > 0.0f ? range : 10.0f);
    return light;
}

/// the light nodes below a node with their matrices relative to the root
void
CollectLightNodes(zRoot* node, const matrix44& parent, Util::Array<zLightNode*>& lights, Util::Array<matrix44>& matrices)
{
    for (zRoot* child = node->GetHead(); child; child = child->GetSucc())
    {
        matrix44 m = parent;
        if (zTransformNode* t = dynamic_cast<zTransformNode*>(child))
        {
            // The child's own matrix comes first, then that of its parents. With plain
            // translations, a light at x 1 under a node at x 2 ends up at x 3. Nodes that aren't
            // transform nodes pass the parent's matrix on unchanged.
            m = t->GetTransform().getmatrix() * parent;
        }
        if (zLightNode* l = dynamic_cast<zLightNode*>(child))
        {
            lights.Append(l);
            matrices.Append(m);
        }
        CollectLightNodes(child, m, lights, matrices);
    }
}
} // namespace

//------------------------------------------------------------------------------
GraphicsAppServer::GraphicsAppServer() :
    d3dStats(false),
    lowTextures(false),
    mipTest(false)
{
}

GraphicsAppServer::~GraphicsAppServer()
{
    if (this->isOpen)
    {
        this->Close();
    }
}

// Only stores the values, so it has to run before Open, which hands them to the server.
void
GraphicsAppServer::Configure(Application::App* app)
{
    this->displayMode = app->GetDisplayMode();
    this->renderPath = app->GetRenderPath();
    if (!this->renderPath.IsValid())
    {
        this->renderPath = "renderpath:dx9hdr_renderpath.xml";
    }
    this->featureSet = app->GetFeatureSet();
    this->d3dStats = app->GetD3DStats();
    this->lowTextures = app->GetLowTextures();
    this->mipTest = app->GetMipTest();
}

// The display mode, render path and feature set must be in place before the server opens. The
// texture settings follow afterwards because they go to the resource manager of the opened server.
// If opening fails, the server is dropped and WorldServices is left untouched.
bool
GraphicsAppServer::Open()
{
    this->server = Server::Create();
    this->server->SetDisplayMode(this->displayMode);
    this->server->SetRenderPath(this->renderPath);
    this->server->SetFeatureSet(this->featureSet);
    this->server->SetD3DStats(this->d3dStats);
    if (!this->server->Open())
    {
        this->server = 0;
        return false;
    }
    this->server->GetResourceManager()->SetLowTextures(this->lowTextures);
    this->server->GetResourceManager()->SetMipTest(this->mipTest);
    Managers::WorldServices::Set(&this->worldGraphics);
    return AppServer::Open();
}

void
GraphicsAppServer::Close()
{
    // Withdraws the services only if they are still this object's own; another implementation
    // installed since then stays. This comes before the server closes, so the managers can't reach
    // a closed server through them.
    if (Managers::WorldServices::Instance() == &this->worldGraphics)
    {
        Managers::WorldServices::Set(0);
    }
    if (this->server.isvalid())
    {
        this->server->Close();
        this->server = 0;
    }
    AppServer::Close();
}

// Like the render calls below, it uses the server without a test and so needs a successful Open.
bool
GraphicsAppServer::Trigger()
{
    return this->server->Trigger();
}

bool
GraphicsAppServer::BeginRender()
{
    // False tells the caller that there is no level to draw, and the camera isn't touched either.
    if (!this->server->GetLevel())
    {
        return false;
    }
    // The camera is moved before the server begins the frame, so the frame starts with the current
    // view.
    FollowCameraFocus();
    return this->server->BeginRender();
}

void
GraphicsAppServer::Render()
{
    this->server->Render();
}

void
GraphicsAppServer::RenderDebug()
{
    this->server->RenderDebug();
}

void
GraphicsAppServer::EndRender()
{
    this->server->EndRender();
}

// Places the camera when no camera property does so. It uses the position of the focus entity, or
// without a focus that of the first entity of category Camera, and looks from there to the world
// origin. The entity's own rotation isn't used.
void
GraphicsAppServer::FollowCameraFocus()
{
    CameraEntity* camera = Server::Instance()->GetCamera();
    if (!camera || !Managers::FocusManager::HasInstance())
    {
        return;
    }
    Game::Entity* focus = Managers::FocusManager::Instance()->GetCameraFocusEntity();
    if (focus && focus->FindProperty(Properties::CameraProperty::RTTI))
    {
        // its camera property drives the camera
        return;
    }
    if (!focus && Managers::EntityManager::HasInstance())
    {
        // without a camera property: the level's first camera
        const Util::Array<Ptr<Game::Entity>>& all = Managers::EntityManager::Instance()->GetEntities();
        // The loop ends at the first match, because focus is then no longer null.
        for (IndexT i = 0; !focus && i < all.Size(); i++)
        {
            if (all[i]->GetCategory() == "Camera")
            {
                focus = all[i].get();
            }
        }
    }
    if (!focus || !focus->HasAttr(Attr::Transform))
    {
        return;
    }
    vector3 eye = focus->GetMatrix44(Attr::Transform).pos_component();
    // From the origin itself there is no direction to look in, so the camera stays where it was.
    if (eye.len() < 0.001f)
    {
        return;
    }
    matrix44 m;
    m.set_translation(eye);
    m.lookatRh(vector3(0.0f, 0.0f, 0.0f), vector3(0.0f, 1.0f, 0.0f));
    // Setting the transform marks boxes as stale and searches for a cell, so it is skipped when
    // the matrix is exactly the same.
    if (!m.isequal(camera->GetTransform(), 0.0f))
    {
        camera->SetTransform(m);
    }
}

//------------------------------------------------------------------------------
void
GraphicsAppServer::WorldGraphics::SetGraphicsLevel(const bbox3* box, int cellTreeDepth)
{
    Server* server = Server::Instance();
    if (!box)
    {
        server->SetLevel(0);
        return;
    }
    Ptr<Level> level = Level::Create();
    level->SetRootCell(BuildQuadTreeCells(*box, cellTreeDepth).get());
    server->SetLevel(level.get());
}

void
GraphicsAppServer::WorldGraphics::SetupLevelResources(const zString& levelName, bool fatLevel)
{
    ResourceManager::Instance()->BeginLevel(levelName, fatLevel);
}

// Returns the shape first, followed by one entry for each light node in the resource. None of them
// is in the level yet; AttachGraphicsEntity does that. The result is empty without a level or a
// valid resource name, so callers can't count on a first element.
Util::Array<Ptr<Managers::WorldServices::GfxEntity>>
GraphicsAppServer::WorldGraphics::CreateGraphicsEntities(const zString& resource, const matrix44& transform)
{
    Util::Array<Ptr<GfxEntity>> result;
    Level* level = Server::Instance()->GetLevel();
    if (!level || !resource.IsValid())
    {
        return result;
    }
    Ptr<Entity> entity = Entity::Create();
    entity->SetResourceName(resource);
    // The entity has no cell yet, so this only stores the transform and marks the boxes; the cell
    // is found when it is attached.
    entity->SetTransform(transform);
    result.Append(new WorldGfxEntity(entity.get(), true));

    // the lights of the tree become light entities of their own
    Util::Array<zLightNode*> lights;
    Util::Array<matrix44> matrices;
    // This reference serves only to search the tree for lights. The entity loads the resource for
    // itself when it is activated.
    Ptr<Resource> res = ResourceManager::Instance()->LoadResource(resource);
    if (res.isvalid())
    {
        if (res->GetNode())
        {
            CollectLightNodes(res->GetNode(), matrix44(), lights, matrices);
        }
        ResourceManager::Instance()->ReleaseResource(res);
    }
    for (IndexT i = 0; i < lights.Size(); i++)
    {
        Ptr<LightEntity> light = LightEntity::Create();
        // The matrix within the tree applies first, then that of the object: with plain
        // translations, a light at x 3 in an object at x 10 is placed at x 13.
        light->SetTransform(matrices[i] * transform);
        light->SetLight(LightFromNode(lights[i]));
        result.Append(new WorldGfxEntity(light.get(), true));
    }
    return result;
}

// Needs a level, and an item made by this class, since the cast isn't checked. An entity that
// already has a cell is left there, so a second call changes nothing.
void
GraphicsAppServer::WorldGraphics::AttachGraphicsEntity(GfxEntity* item)
{
    Level* level = Server::Instance()->GetLevel();
    z_assert(level);
    Entity* entity = static_cast<WorldGfxEntity*>(item)->GetEntity();
    if (!entity->GetCell())
    {
        level->AttachEntity(entity);
    }
}

// Unlike attaching, this accepts a missing level or an entity without a cell and then does
// nothing. The wrapper stays usable, and the entity can be attached again.
void
GraphicsAppServer::WorldGraphics::RemoveGraphicsEntity(GfxEntity* item)
{
    Level* level = Server::Instance()->GetLevel();
    Entity* entity = static_cast<WorldGfxEntity*>(item)->GetEntity();
    if (level && entity->GetCell())
    {
        level->RemoveEntity(entity);
    }
}

// Finds only the lights held directly by the root cell, not those in cells below it.
Util::Array<Ptr<Managers::WorldServices::GfxEntity>>
GraphicsAppServer::WorldGraphics::GetRootCellLights()
{
    Util::Array<Ptr<GfxEntity>> result;
    Level* level = Server::HasInstance() ? Server::Instance()->GetLevel() : 0;
    if (!level || !level->GetRootCell())
    {
        return result;
    }
    Cell* root = level->GetRootCell();
    for (int i = 0; i < root->GetNumEntities(Entity::Light); i++)
    {
        // These wrappers don't own their light, so dropping the returned array leaves the lights
        // in the level.
        result.Append(new WorldGfxEntity(root->GetEntityAt(Entity::Light, i), false));
    }
    return result;
}
//------------------------------------------------------------------------------
void
GraphicsAppServer::WorldGraphics::BeginAttachVisibilityBoxes()
{
    VisibilityServer::Instance()->BeginAttachBoxes();
}

void
GraphicsAppServer::WorldGraphics::AttachVisibilityBox(const matrix44& transform)
{
    Ptr<VisibilityBox> box = VisibilityBox::Create();
    box->SetTransform(transform);
    VisibilityServer::Instance()->AttachBox(box.get());
}

void
GraphicsAppServer::WorldGraphics::EndAttachVisibilityBoxes()
{
    VisibilityServer::Instance()->EndAttachBoxes();
}

void
GraphicsAppServer::WorldGraphics::BeginAttachVisibilityClusters()
{
    VisibilityServer::Instance()->BeginAttachClusters();
}

void
GraphicsAppServer::WorldGraphics::AttachVisibilityCluster(const Util::Array<matrix44>& boxes,
                                                          const Util::Array<Ptr<GfxEntity>>& entities)
{
    Util::Array<Ptr<Entity>> members;
    for (IndexT i = 0; i < entities.Size(); i++)
    {
        // Entities of another class than this file's wrapper are passed over, as they have no
        // graphics entity to offer.
        if (WorldGfxEntity* e = dynamic_cast<WorldGfxEntity*>(entities[i].get()))
        {
            members.Append(e->GetEntity());
        }
    }
    // A cluster without members would have nothing to show or hide, so none is made.
    if (members.IsEmpty())
    {
        return;
    }
    Ptr<VisibilityCluster> cluster = VisibilityCluster::Create();
    cluster->Setup(boxes, members);
}

void
GraphicsAppServer::WorldGraphics::EndAttachVisibilityClusters()
{
    VisibilityServer::Instance()->EndAttachClusters();
}

//------------------------------------------------------------------------------
void
GraphicsAppServer::WorldGraphics::OpenPostEffects()
{
    if (PostEffects::PostEffectsServer::HasInstance())
    {
        return;
    }
    Ptr<PostEffects::PostEffectsServer> server = PostEffects::PostEffectsServer::Create();
    server->Open();
    this->postEffects = server.get();
}

// Can be called more than once: after the first time postEffects is null. The server is closed
// before the reference is dropped, unless something else has closed it already.
void
GraphicsAppServer::WorldGraphics::ClosePostEffects()
{
    if (!this->postEffects.isvalid())
    {
        return;
    }
    PostEffects::PostEffectsServer* server = static_cast<PostEffects::PostEffectsServer*>(this->postEffects.get());
    if (server->IsOpen())
    {
        server->Close();
    }
    this->postEffects = 0;
}

// Without post effects this and the three setters below do nothing, so the managers can call them
// in every frame without asking first.
void
GraphicsAppServer::WorldGraphics::UpdatePostEffects()
{
    if (this->postEffects.isvalid())
    {
        static_cast<PostEffects::PostEffectsServer*>(this->postEffects.get())->OnFrame();
    }
}

void
GraphicsAppServer::WorldGraphics::SetPostEffectsGlobalLight(GfxEntity* light)
{
    if (this->postEffects.isvalid())
    {
        static_cast<PostEffects::PostEffectsServer*>(this->postEffects.get())->SetGlobalLightEntity(light);
    }
}

void
GraphicsAppServer::WorldGraphics::SetPostEffectsSky(const Util::Array<Ptr<GfxEntity>>& sky)
{
    if (this->postEffects.isvalid())
    {
        static_cast<PostEffects::PostEffectsServer*>(this->postEffects.get())->SetSkyEntities(sky);
    }
}

void
GraphicsAppServer::WorldGraphics::SetPostEffectsPosition(const vector3& position)
{
    if (this->postEffects.isvalid())
    {
        static_cast<PostEffects::PostEffectsServer*>(this->postEffects.get())->SetPointOfInterest(position);
    }
}

// The kind of effect depends on whether the server is open at this moment. One made by the base
// class beforehand is not turned into a PostEffectsEntity when the server opens later.
Ptr<Managers::WorldServices::PostEffect>
GraphicsAppServer::WorldGraphics::CreatePostEffect()
{
    if (this->postEffects.isvalid())
    {
        return Ptr<PostEffect>(PostEffects::PostEffectsEntity::Create());
    }
    return WorldServices::CreatePostEffect();
}

void
GraphicsAppServer::WorldGraphics::AttachPostEffect(PostEffect* effect)
{
    PostEffects::PostEffectsEntity* e = dynamic_cast<PostEffects::PostEffectsEntity*>(effect);
    // Effects of another kind give null in the cast and are ignored. The IsAttached test keeps an
    // effect from being added to the server twice.
    if (e && !e->IsAttached() && this->postEffects.isvalid())
    {
        static_cast<PostEffects::PostEffectsServer*>(this->postEffects.get())->AttachEntity(e);
    }
}

void
GraphicsAppServer::WorldGraphics::RemovePostEffect(PostEffect* effect)
{
    PostEffects::PostEffectsEntity* e = dynamic_cast<PostEffects::PostEffectsEntity*>(effect);
    // The mirror of AttachPostEffect: only an attached effect is removed, so a repeated call, or
    // one after ClosePostEffects, does nothing.
    if (e && e->IsAttached() && this->postEffects.isvalid())
    {
        static_cast<PostEffects::PostEffectsServer*>(this->postEffects.get())->RemoveEntity(e);
    }
}
} // namespace Graphics
