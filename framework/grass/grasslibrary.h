#pragma once
//------------------------------------------------------------------------------
/**
    @class Vegetation::GrassLayer
    @class Vegetation::GrassLibrary

    A layer ties a weight-map channel to a library; libraries are shared
    by name through the grass renderer. A library is a graphics resource
    whose "model" node has plant hierarchy nodes: transform nodes with
    hint bit 0 whose first child is a shape node in a plant layout (the
    first plant's shape, on mesh group 0, is the template of every patch
    shape). Set-up copies each plant once and builds a pool of 81 ready
    patches, so moving the grid never builds meshes.

    Library data is outside input: a resource without plants, a plant that
    is not a shape in a plant layout, or a patch that would need more than
    65535 vertices is refused with a message naming the resource, and the
    layer is left out.
*/
#include "engine/util/zstring.h"
#include "foundation/util/array.h"
#include "framework/foundation/refcounted.h"
#include "framework/grass/grasslayerinfo.h"

namespace Graphics
{
class Resource;
}

namespace Vegetation
{
class GrassPlantMesh;
class GrassPatch;

class GrassLibrary : public Foundation::RefCounted
{
    FoundationDeclareClass(GrassLibrary);
public:
    GrassLibrary();
    /// loads the resource, collects the plants, builds the pool; false with a message
    bool Setup(const GrassLayerInfo& info);
    const zString& GetName() const { return this->name; }
    int GetNumPlantMeshes() const { return this->plantMeshes.Size(); }
    GrassPlantMesh* GetPlantMesh(int i) const { return this->plantMeshes[i].get(); }
    int GetNumPatches() const { return this->patches.Size(); }
    GrassPatch* GetPatch(int i) const { return this->patches[i].get(); }
    /// the first pool patch that is not active; null when all are
    GrassPatch* GetFreePatch() const;
    void SetVisible(bool visible);

protected:
    ~GrassLibrary() override;

private:
    bool SetupPlantMeshes();

    zString name;
    Ptr<Graphics::Resource> resource;
    Util::Array<Ptr<GrassPlantMesh>> plantMeshes;
    Util::Array<Ptr<GrassPatch>> patches;
};

class GrassLayer : public Foundation::RefCounted
{
    FoundationDeclareClass(GrassLayer);
public:
    /// copies the description and takes or makes its library; false when the library is refused
    bool Setup(const GrassLayerInfo& info);
    GrassLibrary* GetLibrary() const { return this->library.get(); }
    int GetChannel() const { return this->info.channel; }
    const GrassLayerInfo& GetInfo() const { return this->info; }

private:
    GrassLayerInfo info;
    Ptr<GrassLibrary> library;
};
} // namespace Vegetation
FoundationRegisterClass(Vegetation::GrassLibrary);
FoundationRegisterClass(Vegetation::GrassLayer);
