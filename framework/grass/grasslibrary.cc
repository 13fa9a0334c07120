//------------------------------------------------------------------------------
//  grasslibrary.cc
//------------------------------------------------------------------------------
#include "framework/grass/grasslibrary.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/scene/zshapenode.h"
#include "engine/scene/ztransformnode.h"
#include "foundation/core/debug.h"
#include "framework/graphics/resource.h"
#include "framework/graphics/resourcemanager.h"
#include "framework/grass/grasspatch.h"
#include "framework/grass/grassplantmesh.h"
#include "framework/grass/grassrenderer.h"

namespace Vegetation
{
// Builds a library of plants and ready patches from a grass resource, and lets layers share it by
// name. A layer first searches the renderer's libraries and builds one only when the name is not
// found. Building runs in a fixed order: load the resource, collect the plants, then set up the
// patches, which are handed the library with its plants in place. A library is added to the
// renderer only after all of this succeeds, so a refused one cannot be found by a later layer.
FoundationImplementClass(Vegetation::GrassLibrary, Foundation::RefCounted);
FoundationImplementClass(Vegetation::GrassLayer, Foundation::RefCounted);

//------------------------------------------------------------------------------
GrassLibrary::GrassLibrary()
{
}

GrassLibrary::~GrassLibrary()
{
    // the pool first: the patches' shapes are clones of the plants' shapes
    this->patches.Clear();
    this->plantMeshes.Clear();
    if (this->resource.isvalid())
    {
        // A library may be destroyed after the resource manager has gone; the reference is then
        // simply dropped.
        if (Graphics::ResourceManager::HasInstance())
        {
            Graphics::ResourceManager::Instance()->ReleaseResource(this->resource);
        }
        this->resource = 0;
    }
}

bool
GrassLibrary::Setup(const GrassLayerInfo& info)
{
    z_assert(!this->resource.isvalid());
    this->name = info.libraryName;
    this->resource = Graphics::ResourceManager::Instance()->LoadResource(info.libraryName);
    if (!this->SetupPlantMeshes())
    {
        return false;
    }
    // One patch for each cell of the grid, 9 x 9 = 81, so a single library can fill the whole
    // grid.
    const int n = GrassRenderer::Instance()->GetPatchArraySize();
    for (int i = 0; i < n * n; i++)
    {
        Ptr<GrassPatch> patch = GrassPatch::Create();
        if (!patch->Setup(this, i))
        {
            z_printf("Vegetation::GrassLibrary: the patches of '%s' cannot be built; the layer is left out\n",
                     Core::QuotedText(this->name.Get()).Get());
            // A half-filled pool is not kept; the plants and the resource stay until the
            // destructor.
            this->patches.Clear();
            return false;
        }
        this->patches.Append(patch);
    }
    return true;
}

bool
GrassLibrary::SetupPlantMeshes()
{
    zKernelServer* ks = zKernelServer::Instance();
    zClass* shapeClass = ks->FindClass("zshapenode");
    zClass* transformClass = ks->FindClass("ztransformnode");
    z_assert(shapeClass && transformClass);
    zSceneNode* root = this->resource.isvalid() ? this->resource->GetNode() : 0;
    zRoot* model = root ? root->Find("model") : 0;
    if (!model)
    {
        z_printf("Vegetation::GrassLibrary: '%s' has no 'model' node; the layer is left out\n", Core::QuotedText(this->name.Get()).Get());
        return false;
    }
    for (zRoot* child = model->GetHead(); child; child = child->GetSucc())
    {
        // Children that are not transform nodes or lack the hint bit are passed over without a
        // message, since they are not meant as plants.
        if (!child->IsA(transformClass) || !(((zSceneNode*)child)->GetHints() & 1))
        {
            continue;
        }
        zTransformNode* plantNode = (zTransformNode*)child;
        zRoot* first = plantNode->GetHead();
        if (!first || !first->IsA(shapeClass))
        {
            z_printf("Vegetation::GrassLibrary: the plant '%s' of '%s' has no shape node; it is left out\n",
                     Core::QuotedText(child->GetName()).Get(), Core::QuotedText(this->name.Get()).Get());
            continue;
        }
        zShapeNode* shape = (zShapeNode*)first;
        // The test holds until one plant has been accepted. If the first shape uses group 2, the
        // whole layer is refused; once a group 0 plant is in the list, a later one may use group
        // 2.
        if (this->plantMeshes.IsEmpty() && 0 != shape->GetGroupIndex())
        {
            z_printf("Vegetation::GrassLibrary: the first plant of '%s' uses mesh group %d, not 0; the layer is left out\n",
                     Core::QuotedText(this->name.Get()).Get(), shape->GetGroupIndex());
            return false;
        }
        Ptr<GrassPlantMesh> plant = GrassPlantMesh::Create();
        // A plant whose set-up fails is left out alone; the layer is lost only if none remains.
        if (!plant->Setup(shape, shape->GetMeshObject(), shape->GetGroupIndex(), plantNode->GetTransform().getmatrix()))
        {
            continue;
        }
        this->plantMeshes.Append(plant);
    }
    if (this->plantMeshes.IsEmpty())
    {
        z_printf("GrassLibrary: no plant hierarchy nodes found in '%s'!\n", Core::QuotedText(this->name.Get()).Get());
        return false;
    }
    return true;
}

GrassPatch*
GrassLibrary::GetFreePatch() const
{
    // Nothing is reserved here: two calls without an activation in between return the same patch.
    for (IndexT i = 0; i < this->patches.Size(); i++)
    {
        if (!this->patches[i]->IsActive())
        {
            return this->patches[i].get();
        }
    }
    return 0;
}

void
GrassLibrary::SetVisible(bool visible)
{
    for (IndexT i = 0; i < this->patches.Size(); i++)
    {
        this->patches[i]->SetVisible(visible);
    }
}

//------------------------------------------------------------------------------
bool
GrassLayer::Setup(const GrassLayerInfo& layerInfo)
{
    z_assert(!this->library.isvalid());
    this->info = layerInfo;
    GrassRenderer* renderer = GrassRenderer::Instance();
    // The search uses the library name alone, so layers on different channels or grounds that name
    // the same library draw from one pool of patches.
    IndexT i = renderer->GetLibraries().FindIndex(layerInfo.libraryName);
    if (InvalidIndex != i)
    {
        this->library = renderer->GetLibraries().ValueAtIndex(i);
        return true;
    }
    Ptr<GrassLibrary> lib = GrassLibrary::Create();
    if (!lib->Setup(layerInfo))
    {
        return false;
    }
    renderer->AddLibrary(lib.get());
    this->library = lib;
    return true;
}
} // namespace Vegetation
