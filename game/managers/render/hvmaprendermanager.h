#pragma once
//------------------------------------------------------------------------------
/**
    @class Managers::HvMapRenderManager

    Draws the map's ground by instancing: all tiles of one tile resource
    share an instanced graphics entity (1024 instances each; a resource
    used by more tiles gets further entities), every tile adds its
    instance each frame; and the grid overlay's highlight squares
    ("terrain/t_highlight"), which the map manager fills every frame
    between BeginGrid and EndGrid.
*/
#include <cstdint>
#include <vector>
#include "engine/mathlib/vector3.h"
#include "engine/util/zstring.h"
#include "foundation/util/array.h"
#include "foundation/util/dictionary.h"
#include "framework/game/manager.h"

class HvGfxTile;
namespace Graphics
{
class Entity;
}

namespace Managers
{
class HvMapRenderManager : public Game::Manager
{
    FoundationDeclareClass(HvMapRenderManager);
public:
    /// instances one entity holds
    static const int MaxInstances = 1024;
    static const char* const GridResource;

    HvMapRenderManager();
    static HvMapRenderManager* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    void OnActivate() override;
    void OnDeactivate() override;
    /// refills the tile entities' instances when a tile changed since the
    /// last fill; the grid draws nothing until filled
    void OnBeginFrame() override;
    /// creates the grid entity
    void OnStart() override;

    /// the tile entity of the resource with room for one more tile, made on first use
    Graphics::Entity* GetTileEntity(const zString& resourceName);
    /// a new tile of the resource at the position
    Ptr<HvGfxTile> CreateTile(const zString& resourceName, const vector3& position);

    void BeginGrid();
    void AddGridInstance(const vector3& position, uint32_t colour);
    void EndGrid();

    int GetNumTileEntities() const;
    Graphics::Entity* GetTileEntityAt(int i) const;
    int GetNumTiles() const { return this->gfxTiles.Size(); }
    int GetNumGridEntities() const { return this->gridGfxEntities.Size(); }
    Graphics::Entity* GetGridEntityAt(int i) const;

protected:
    ~HvMapRenderManager() override;

private:
    /// the entities of one tile resource and how many tiles use the last
    struct TileEntities
    {
        Util::Array<Ptr<Graphics::Entity>> entities;
        int tilesInLast = 0;
    };
    Ptr<Graphics::Entity> NewInstancedEntity(const zString& resourceName);
    /// true when a tile was added, discarded, shown, hidden or recoloured
    /// since the last fill, or a tile entity's buffer lost its contents
    bool TilesChanged();
    void RefillTiles();
    void RedirectTileTextures(Graphics::Entity* entity);

    static HvMapRenderManager* Singleton;
    /// the grid's entities; more are made while a frame shows more than 1024 cells
    Util::Array<Ptr<Graphics::Entity>> gridGfxEntities;
    int gridCount;
    Util::Dictionary<zString, TileEntities> tileGfxEntities;
    Util::Array<Ptr<HvGfxTile>> gfxTiles;
    /// each tile's validity, visibility and colour as last filled
    std::vector<uint64_t> filledTiles;
};
} // namespace Managers

FoundationRegisterClass(Managers::HvMapRenderManager);
