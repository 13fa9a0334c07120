//------------------------------------------------------------------------------
//  hvmaprendermanager.cc
//------------------------------------------------------------------------------
#include "game/managers/render/hvmaprendermanager.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/gfx2/zinstancebuffer.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/scene/zshapenode.h"
#include "framework/application/appserver.h"
#include "framework/graphics/entity.h"
#include "framework/graphics/level.h"
#include "framework/graphics/resource.h"
#include "framework/graphics/server.h"
#include "game/graphics/hvgfxentity.h"
#include "game/graphics/hvgfxtile.h"

namespace Managers
{
FoundationImplementClass(Managers::HvMapRenderManager, Game::Manager);
ApplicationRegisterServer("Managers::HvMapRenderManager", Managers::HvMapRenderManager, true);

HvMapRenderManager* HvMapRenderManager::Singleton = 0;
const char* const HvMapRenderManager::GridResource = "terrain/t_highlight";

namespace
{
Graphics::Level*
CurrentLevel()
{
    return Graphics::Server::HasInstance() ? Graphics::Server::Instance()->GetLevel() : 0;
}

const zShaderState::Param ByPosition[] = { zShaderState::DiffMap0, zShaderState::EmsvMap0, zShaderState::SpecMap0,
                                           zShaderState::BumpMap0 };

bool
HasTileMarker(const char* path)
{
    return path && (strstr(path, ":units") || strstr(path, ":buildings") || strstr(path, ":terrain"));
}

void
Redirect(zRoot* node, zClass* shapeNodeClass)
{
    z_assert_as(0 != node, "0 != node");
    z_assert_as(0 != shapeNodeClass, "0 != shapeNodeClass");
    if (node->IsA(shapeNodeClass))
    {
        zShapeNode* shape = (zShapeNode*)node;
        if (HasTileMarker(shape->GetTexture(zShaderState::DiffMap0)))
        {
            Util::Array<zString> paths;
            for (int i = 0; i < shape->GetNumTextures(); i++)
            {
                paths.Append(shape->GetTextureNameAt(i));
            }
            for (int i = 0; i < paths.Size() && i < 4; i++)
            {
                if (HasTileMarker(paths[i].Get()))
                {
                    zString p = paths[i];
                    p.Replace("textures:", "customizingTex:");
                    if (!zFileServer2::Instance()->FileExists(p))
                    {
                        p.Replace("customizingTex:", "fallbackTex:");
                    }
                    shape->SetTexture(ByPosition[i], p.Get());
                }
            }
        }
    }
    for (zRoot* c = node->GetHead(); c; c = c->GetSucc())
    {
        Redirect(c, shapeNodeClass);
    }
}
} // namespace

//------------------------------------------------------------------------------
HvMapRenderManager::HvMapRenderManager() :
    gridCount(0)
{
    z_assert_as(0 == Singleton, "0 == Singleton");
    Singleton = this;
}

HvMapRenderManager::~HvMapRenderManager()
{
    z_assert_as(!this->IsActive(), "!this->IsActive()");
    z_assert_as(Singleton, "Singleton");
    Singleton = 0;
}

HvMapRenderManager*
HvMapRenderManager::Instance()
{
    z_assert(Singleton);
    return Singleton;
}

int
HvMapRenderManager::GetNumTileEntities() const
{
    int n = 0;
    for (IndexT i = 0; i < this->tileGfxEntities.Size(); i++)
    {
        n += this->tileGfxEntities.ValueAtIndex(i).entities.Size();
    }
    return n;
}

Graphics::Entity*
HvMapRenderManager::GetTileEntityAt(int index) const
{
    for (IndexT i = 0; i < this->tileGfxEntities.Size(); i++)
    {
        const TileEntities& t = this->tileGfxEntities.ValueAtIndex(i);
        if (index < t.entities.Size())
        {
            return t.entities[index].get_unsafe();
        }
        index -= t.entities.Size();
    }
    return 0;
}

Graphics::Entity*
HvMapRenderManager::GetGridEntityAt(int i) const
{
    return this->gridGfxEntities[i].get_unsafe();
}

//------------------------------------------------------------------------------
void
HvMapRenderManager::OnActivate()
{
    z_assert_as(this->gridGfxEntities.IsEmpty(), "!this->gridGfxEntity.isvalid()");
    z_assert_as(this->tileGfxEntities.IsEmpty(), "this->tileGfxEntities.IsEmpty()");
    z_assert_as(this->gfxTiles.IsEmpty(), "this->gfxTiles.IsEmpty()");
    Game::Manager::OnActivate();
}

void
HvMapRenderManager::OnStart()
{
    z_assert_as(this->gridGfxEntities.IsEmpty(), "!this->gridGfxEntity.isvalid()");
    this->gridGfxEntities.Append(this->NewInstancedEntity(GridResource));
    Game::Manager::OnStart();
}

void
HvMapRenderManager::OnDeactivate()
{
    Graphics::Level* level = CurrentLevel();
    for (IndexT i = 0; i < this->gridGfxEntities.Size(); i++)
    {
        if (level)
        {
            level->RemoveEntity(this->gridGfxEntities[i].get());
        }
    }
    this->gridGfxEntities.Clear();
    for (IndexT i = 0; i < this->tileGfxEntities.Size(); i++)
    {
        TileEntities& t = this->tileGfxEntities.ValueAtIndex(i);
        for (IndexT k = 0; k < t.entities.Size(); k++)
        {
            if (level)
            {
                level->RemoveEntity(t.entities[k].get());
            }
        }
    }
    this->tileGfxEntities.Clear();
    for (IndexT i = 0; i < this->gfxTiles.Size(); i++)
    {
        if (this->gfxTiles[i]->IsValid())
        {
            this->gfxTiles[i]->Discard();
        }
    }
    this->gfxTiles.Clear();
    this->filledTiles.clear();
    Game::Manager::OnDeactivate();
}

//------------------------------------------------------------------------------
Ptr<Graphics::Entity>
HvMapRenderManager::NewInstancedEntity(const zString& resourceName)
{
    Ptr<Graphics::Entity> e = Graphics::Entity::Create();
    e->SetResourceName(resourceName);
    e->CreateInstanceBuffer(MaxInstances);
    if (Graphics::Level* level = CurrentLevel())
    {
        level->AttachEntity(e.get());
    }
    return e;
}

void
HvMapRenderManager::RedirectTileTextures(Graphics::Entity* entity)
{
    zSceneNode* root = entity->GetResource() ? entity->GetResource()->GetNode() : 0;
    if (root)
    {
        Redirect(root, zKernelServer::Instance()->FindClass("zshapenode"));
    }
}

Graphics::Entity*
HvMapRenderManager::GetTileEntity(const zString& resourceName)
{
    IndexT i = this->tileGfxEntities.FindIndex(resourceName);
    if (InvalidIndex == i)
    {
        this->tileGfxEntities.Add(resourceName, TileEntities());
        i = this->tileGfxEntities.FindIndex(resourceName);
    }
    TileEntities& t = this->tileGfxEntities.ValueAtIndex(i);
    if (t.entities.IsEmpty() || t.tilesInLast >= MaxInstances)
    {
        // more tiles of one kind than an entity holds: another entity
        Ptr<Graphics::Entity> e = this->NewInstancedEntity(resourceName);
        this->RedirectTileTextures(e.get());
        t.entities.Append(e);
        t.tilesInLast = 0;
    }
    return t.entities.Back().get_unsafe();
}

Ptr<HvGfxTile>
HvMapRenderManager::CreateTile(const zString& resourceName, const vector3& position)
{
    Graphics::Entity* entity = this->GetTileEntity(resourceName);
    this->tileGfxEntities[resourceName].tilesInLast++;
    Ptr<HvGfxTile> tile = HvGfxTile::Create();
    tile->Setup(entity, position);
    this->gfxTiles.Append(tile);
    return tile;
}

//------------------------------------------------------------------------------
bool
HvMapRenderManager::TilesChanged()
{
    bool changed = this->filledTiles.size() != (size_t)this->gfxTiles.Size();
    this->filledTiles.resize(this->gfxTiles.Size());
    for (IndexT i = 0; i < this->gfxTiles.Size(); i++)
    {
        const HvGfxTile* tile = this->gfxTiles[i].get_unsafe();
        const uint64_t state = ((uint64_t)tile->IsValid() << 33) | ((uint64_t)tile->visible << 32) | tile->colour;
        changed = changed || state != this->filledTiles[i];
        this->filledTiles[i] = state;
    }
    for (IndexT i = 0; i < this->tileGfxEntities.Size() && !changed; i++)
    {
        const TileEntities& t = this->tileGfxEntities.ValueAtIndex(i);
        for (IndexT k = 0; k < t.entities.Size(); k++)
        {
            changed = changed || !t.entities[k]->GetInstanceBuffer()->HasContents();
        }
    }
    return changed;
}

void
HvMapRenderManager::RefillTiles()
{
    for (IndexT i = 0; i < this->tileGfxEntities.Size(); i++)
    {
        TileEntities& t = this->tileGfxEntities.ValueAtIndex(i);
        for (IndexT k = 0; k < t.entities.Size(); k++)
        {
            t.entities[k]->BeginInstances();
        }
    }
    for (IndexT i = 0; i < this->gfxTiles.Size(); i++)
    {
        if (this->gfxTiles[i]->IsValid())
        {
            this->gfxTiles[i]->Render();
        }
    }
    for (IndexT i = 0; i < this->tileGfxEntities.Size(); i++)
    {
        TileEntities& t = this->tileGfxEntities.ValueAtIndex(i);
        for (IndexT k = 0; k < t.entities.Size(); k++)
        {
            t.entities[k]->EndInstances();
        }
    }
}

//------------------------------------------------------------------------------
void
HvMapRenderManager::OnBeginFrame()
{
    // the instance buffers keep what they hold: an unchanged map is not written again
    if (this->TilesChanged())
    {
        this->RefillTiles();
    }
    for (IndexT i = 0; i < this->gridGfxEntities.Size(); i++)
    {
        this->gridGfxEntities[i]->ResetInstances();
    }
    Game::Manager::OnBeginFrame();
}

void
HvMapRenderManager::BeginGrid()
{
    this->gridCount = 0;
    for (IndexT i = 0; i < this->gridGfxEntities.Size(); i++)
    {
        this->gridGfxEntities[i]->BeginInstances();
    }
}

void
HvMapRenderManager::AddGridInstance(const vector3& position, uint32_t colour)
{
    int entity = this->gridCount / MaxInstances;
    if (entity >= this->gridGfxEntities.Size())
    {
        Ptr<Graphics::Entity> e = this->NewInstancedEntity(GridResource);
        e->BeginInstances();
        this->gridGfxEntities.Append(e);
    }
    this->gridGfxEntities[entity]->AddInstance(position, colour);
    this->gridCount++;
}

void
HvMapRenderManager::EndGrid()
{
    for (IndexT i = 0; i < this->gridGfxEntities.Size(); i++)
    {
        this->gridGfxEntities[i]->EndInstances();
    }
}
} // namespace Managers
