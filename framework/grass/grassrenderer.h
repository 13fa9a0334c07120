#pragma once
//------------------------------------------------------------------------------
/**
    @class Vegetation::GrassRenderer

    The top of the grass (a singleton of the main thread). While a level's
    environment objects are built it collects the grass layers their
    resources declare: direct "zmultilayerednode" children of "model"
    carrying "GrassLayer0".."GrassLayer3" = "chn <channel> lib <library>"
    (blank- or "="-separated, quotes group). It keeps a private copy of
    each grass-carrying ground entity (the maps render those), owns the
    height and ground maps and the 9 x 9 patch window, and moves the window
    with the camera every frame.

        constructor               maps and their targets (when the render
                                  path has the grass sections and shader)
        SetupGrassForEntity ...   layers and ground copies
        Open                      the patch window
        OnFrame                   every frame
        Close                     layers, libraries, copies and window go

    Layer attributes are data: an empty "lib", a value without "chn" and
    "lib" or with an odd number of words, a library without plants, two
    library names equal after "/" becomes "_", and a patch of more than
    65535 vertices are each a message naming the resource; the layer is
    left out.
*/
#include "engine/mathlib/matrix44.h"
#include "engine/util/zstring.h"
#include "foundation/util/dictionary.h"
#include "framework/foundation/refcounted.h"
#include "framework/grass/grasslayerinfo.h"

class zClass;
class zSceneNode;

namespace Graphics
{
class Entity;
}

namespace Vegetation
{
class GrassHeightMap;
class GrassGroundMap;
class GrassPatchArray;
class GrassLayer;
class GrassLibrary;

class GrassRenderer : public Foundation::RefCounted
{
    FoundationDeclareClass(GrassRenderer);
public:
    /// patches per side of the window
    enum { PatchArraySize = 9 };
    GrassRenderer();
    static GrassRenderer* Instance();
    static bool HasInstance() { return 0 != Singleton; }
    /// the render path of the scene server has what the grass draws with
    static bool RenderPathHasGrass();
    /// the entity's resource declares at least one grass layer
    static bool DeclaresGrass(Graphics::Entity* entity);
    /// channel and library of a layer attribute's value; false with the reason in error
    static bool ParseLayerValue(const zString& value, int& channel, zString& library, zString& error);

    /// the maps exist (false: the render path lacks the grass sections)
    bool IsValid() const { return this->isValid; }
    void Open();
    void Close();
    bool IsOpen() const { return this->isOpen; }
    void OnFrame();
    void SetupGrassForEntity(Graphics::Entity* entity);
    /// parses one layer attribute and adds the layer; false when it is left out
    bool SetupGrassLayer(Graphics::Entity* entity, zSceneNode* node, const zString& attrName);
    /// the layer (first declaration wins) and the ground copy (first of a resource name)
    bool AddGrassLayer(const GrassLayerInfo& info);
    void SetVisible(bool visible);
    bool IsEnabled() const { return this->enabled; }

    int GetPatchArraySize() const { return PatchArraySize; }
    int GetPlantGridSize() const { return 6; }
    float GetPlantJitter() const { return 0.15f; }
    GrassHeightMap* GetHeightMap() const { return this->heightMap.get(); }
    GrassGroundMap* GetGroundMap() const { return this->groundMap.get(); }
    GrassPatchArray* GetPatchArray() const { return this->patchArray.get_unsafe(); }
    /// relative to the window's current centre (0..8 inside)
    GrassPatchCoords GetRelativeCoords(const GrassPatchCoords& c) const;
    const matrix44& GetCameraTransform() const { return this->cameraTransform; }
    const Util::Dictionary<zString, Ptr<GrassLibrary>>& GetLibraries() const { return this->libraries; }
    const Util::Dictionary<zString, Ptr<Graphics::Entity>>& GetGroundEntities() const { return this->groundEntities; }
    const Util::Dictionary<zString, Ptr<GrassLayer>>& GetLayers() const { return this->layers; }
    /// a library made by a layer joins the shared ones
    void AddLibrary(GrassLibrary* library);

protected:
    ~GrassRenderer() override;

private:
    static GrassRenderer* Singleton;
    bool isValid;
    bool isOpen;
    bool enabled;
    matrix44 cameraTransform;
    zClass* multiLayeredNodeClass;
    Util::Dictionary<zString, Ptr<GrassLibrary>> libraries;
    Util::Dictionary<zString, Ptr<Graphics::Entity>> groundEntities;
    Util::Dictionary<zString, Ptr<GrassLayer>> layers;
    Ptr<GrassHeightMap> heightMap;
    Ptr<GrassGroundMap> groundMap;
    Ptr<GrassPatchArray> patchArray;
};
} // namespace Vegetation
FoundationRegisterClass(Vegetation::GrassRenderer);
