//------------------------------------------------------------------------------
//  grassrenderer.cc
//------------------------------------------------------------------------------
#include "framework/grass/grassrenderer.h"
#include <cctype>
#include <cstdlib>
#include "engine/gfx2/zgfxserver2.h"
#include "engine/gfx2/zrenderpath2.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/scene/zscenenode.h"
#include "engine/scene/zsceneserver.h"
#include "engine/util/zvariant.h"
#include "foundation/core/debug.h"
#include "framework/graphics/cameraentity.h"
#include "framework/graphics/entity.h"
#include "framework/graphics/resource.h"
#include "framework/graphics/server.h"
#include "framework/grass/grasslibrary.h"
#include "framework/grass/grassmaps.h"
#include "framework/grass/grasspatcharray.h"

namespace Vegetation
{
// Gathers grass layers from attributes on scene nodes, then keeps a window of grass patches moving
// with the camera. SetupGrassForEntity walks the model's children, SetupGrassLayer parses an
// attribute, and AddGrassLayer turns the result into a layer and a ground copy. Layers can be
// collected before Open, which makes the patch window; OnFrame needs that window and so runs
// between Open and Close. The constructor settles isValid, and while it is false no layer is
// collected from an entity and no frame is updated.
FoundationImplementClass(Vegetation::GrassRenderer, Foundation::RefCounted);
GrassRenderer* GrassRenderer::Singleton = 0;

namespace
{
// These names become the keys of the layers dictionary, so SetupGrassForEntity yields at most four
// layers in total, however many ground resources declare them.
const char* const LayerNames[4] = { "GrassLayer0", "GrassLayer1", "GrassLayer2", "GrassLayer3" };
const char* const Sections[6] = { "GrassHeightMapSection", "GrassColorMapSection", "GrassNormalMapSection",
                                  "GrassLightMapSection", "GrassWeightMapSection", "GrassPatchMapSection" };

/// the "model" node of an entity's resource, loading it first
zRoot*
ModelNode(Graphics::Entity* entity)
{
    // The resource has to be loaded before its node can be searched; a missing resource or root
    // gives 0, which the callers treat as no grass.
    entity->ValidateResource();
    Graphics::Resource* res = entity->GetResource();
    zSceneNode* root = res ? res->GetNode() : 0;
    return root ? root->Find("model") : 0;
}

// Turns 'meadow/tall' into 'meadow_tall', so a library already called 'meadow_tall' would collide
// with it.
zString
Mangled(const zString& libraryName)
{
    zString s = libraryName;
    s.ReplaceChars("/", '_');
    return s;
}
} // namespace

//------------------------------------------------------------------------------
GrassRenderer::GrassRenderer() :
    isValid(false),
    isOpen(false),
    enabled(true),
    multiLayeredNodeClass(0)
{
    z_assert(0 == Singleton);
    // Set before the maps are made, so code running inside their Setup can already reach
    // Instance().
    Singleton = this;
    this->multiLayeredNodeClass = zKernelServer::Instance()->FindClass("zmultilayerednode");
    z_assert(0 != this->multiLayeredNodeClass);
    if (!RenderPathHasGrass())
    {
        z_printf("Vegetation::GrassRenderer: the render path has no grass sections or no shader 'grass'; no grass\n");
        return;
    }
    this->heightMap = GrassHeightMap::Create();
    this->groundMap = GrassGroundMap::Create();
    this->isValid = this->heightMap->Setup() && this->groundMap->Setup();
}

GrassRenderer::~GrassRenderer()
{
    if (this->isOpen)
    {
        this->Close();
    }
    // Layers and ground copies may have been collected without Open, in which case Close did not
    // run and they are dropped here. Singleton goes last, so destructors set off by these lines
    // can still call Instance().
    this->layers.Clear();
    this->libraries.Clear();
    this->groundEntities.Clear();
    this->groundMap = 0;
    this->heightMap = 0;
    z_assert(Singleton);
    Singleton = 0;
}

GrassRenderer*
GrassRenderer::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

// Needs no renderer, so it can be asked before one is created. One missing section out of the six
// is enough for false.
bool
GrassRenderer::RenderPathHasGrass()
{
    if (!zGfxServer2::HasInstance() || !zSceneServer::HasInstance())
    {
        return false;
    }
    zRenderPath2* path = zSceneServer::Instance()->GetRenderPath();
    if (!path || -1 == path->FindShaderIndex("grass"))
    {
        return false;
    }
    for (const char* s : Sections)
    {
        if (-1 == path->FindSectionIndex(s))
        {
            return false;
        }
    }
    return true;
}

// Looks the node class up itself because it is static and may run without a renderer. Only the
// presence of an attribute counts: its value is not parsed, so a layer that SetupGrassLayer would
// leave out still answers true.
bool
GrassRenderer::DeclaresGrass(Graphics::Entity* entity)
{
    zRoot* model = ModelNode(entity);
    zClass* ml = zKernelServer::Instance()->FindClass("zmultilayerednode");
    for (zRoot* child = model ? model->GetHead() : 0; child; child = child->GetSucc())
    {
        if (child->GetClass() == ml)
        {
            for (const char* name : LayerNames)
            {
                if (((zSceneNode*)child)->HasAttr(name))
                {
                    return true;
                }
            }
        }
    }
    return false;
}

bool
GrassRenderer::ParseLayerValue(const zString& value, int& channel, zString& library, zString& error)
{
    // With '=' among the separators, 'chn=2 lib=meadow' and 'chn 2 lib meadow' both give the four
    // words chn, 2, lib, meadow.
    Util::Array<zString> tokens = value.Tokenize(" \t\n=", '"');
    if (tokens.IsEmpty())
    {
        error = "no value";
        return false;
    }
    // An even count guarantees that tokens[i + 1] exists for every key in the loop below.
    if (0 != (tokens.Size() & 1))
    {
        error = "an odd number of words";
        return false;
    }
    bool hasChannel = false;
    bool hasLibrary = false;
    // Pairs with other keys are skipped and a repeated key overwrites the earlier one. The outputs
    // are written as they are found, so channel and library may have changed even when the result
    // is false.
    for (IndexT i = 0; i < tokens.Size(); i += 2)
    {
        if (tokens[i] == "chn")
        {
            // its leading digits; none read as 0
            channel = std::isdigit((unsigned char)tokens[i + 1].Get()[0]) ? atoi(tokens[i + 1].Get()) : 0;
            hasChannel = true;
        }
        else if (tokens[i] == "lib")
        {
            library = tokens[i + 1];
            hasLibrary = true;
        }
    }
    if (!hasChannel || !hasLibrary)
    {
        error = "no 'chn' or no 'lib'";
        return false;
    }
    if (library.IsEmpty())
    {
        error = "no grass library set";
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
void
GrassRenderer::Open()
{
    z_assert(!this->isOpen);
    z_assert(!this->patchArray.isvalid());
    this->isOpen = true;
    this->patchArray = GrassPatchArray::Create();
    const bool grassPatchArrayOpened = this->patchArray->Open();
    z_assert(grassPatchArrayOpened);
}

// The maps and isValid stay, so Open may follow again, but the layers are gone and have to be
// collected anew.
void
GrassRenderer::Close()
{
    z_assert(this->isOpen);
    this->libraries.Clear();
    this->groundEntities.Clear();
    this->layers.Clear();
    this->patchArray = 0;
    this->isOpen = false;
}

void
GrassRenderer::OnFrame()
{
    z_assert(this->IsOpen());
    if (!this->enabled || this->layers.IsEmpty() || !this->isValid)
    {
        return;
    }
    Graphics::CameraEntity* camera = Graphics::Server::HasInstance() ? Graphics::Server::Instance()->GetCamera() : 0;
    if (!camera)
    {
        return;
    }
    this->cameraTransform = camera->GetTransform();
    this->patchArray->Update(this->cameraTransform);
}

// Without a window to ask, it is taken as centred on patch (0, 0): 9 / 2 is 4, so (0, 0) becomes
// (4, 4) and (-4, 4) becomes (0, 8).
GrassPatchCoords
GrassRenderer::GetRelativeCoords(const GrassPatchCoords& c) const
{
    if (this->patchArray.isvalid())
    {
        return this->patchArray->GetRelativeCoords(c);
    }
    return GrassPatchCoords(c.x + PatchArraySize / 2, c.y + PatchArraySize / 2);
}

void
GrassRenderer::AddLibrary(GrassLibrary* library)
{
    z_assert(library);
    this->libraries.Add(library->GetName(), library);
}

void
GrassRenderer::SetVisible(bool visible)
{
    this->enabled = visible;
    for (IndexT i = 0; i < this->libraries.Size(); i++)
    {
        this->libraries.ValueAtIndex(i)->SetVisible(visible);
    }
}

//------------------------------------------------------------------------------
void
GrassRenderer::SetupGrassForEntity(Graphics::Entity* entity)
{
    z_assert(0 != entity);
    if (!this->isValid)
    {
        return;
    }
    zRoot* model = ModelNode(entity);
    if (!model)
    {
        return;
    }
    for (zRoot* child = model->GetHead(); child; child = child->GetSucc())
    {
        // exactly the class: derived node classes do not count
        if (child->GetClass() != this->multiLayeredNodeClass)
        {
            continue;
        }
        for (const char* name : LayerNames)
        {
            if (((zSceneNode*)child)->HasAttr(name))
            {
                this->SetupGrassLayer(entity, (zSceneNode*)child, name);
            }
        }
    }
}

bool
GrassRenderer::SetupGrassLayer(Graphics::Entity* entity, zSceneNode* node, const zString& attrName)
{
    z_assert(0 != entity);
    z_assert(0 != node);
    const zVariant* attr = node->GetAttr(attrName.Get());
    // An attribute that is missing or not a string becomes an empty value, which ParseLayerValue
    // refuses, so it ends in the same message.
    zString value = (attr && zVariant::String == attr->GetType()) ? attr->GetString() : zString();
    int channel = 0;
    zString library;
    zString error;
    if (!ParseLayerValue(value, channel, library, error))
    {
        z_printf("GrassRenderer: the grass layer '%s' in '%s' is left out: %s\n", Core::QuotedText(attrName.Get()).Get(),
                 Core::QuotedText(entity->GetResourceName().Get()).Get(), error.Get());
        // No ground copy is made on this path, unlike for a layer that fails later in
        // AddGrassLayer.
        return false;
    }
    GrassLayerInfo info;
    info.channel = channel;
    info.name = attrName;
    info.libraryName = library;
    info.resourceName = entity->GetResourceName();
    info.transform = entity->GetTransform();
    return this->AddGrassLayer(info);
}

// The layer and the ground copy are handled independently. A name already taken keeps its first
// layer and still returns true, and the copy is made even when the layer is left out. If two
// resources both declare GrassLayer0, the first supplies the layer and each gets its own ground
// copy.
bool
GrassRenderer::AddGrassLayer(const GrassLayerInfo& info)
{
    z_assert(info.name.IsValid());
    bool added = true;
    if (!this->layers.Contains(info.name))
    {
        // two libraries must not share their patches' mesh names
        for (IndexT i = 0; i < this->libraries.Size(); i++)
        {
            const zString& other = this->libraries.KeyAtIndex(i);
            if (other != info.libraryName && Mangled(other) == Mangled(info.libraryName))
            {
                z_printf("GrassRenderer: the grass library '%s' of '%s' clashes with '%s'; the layer is left out\n",
                         Core::QuotedText(info.libraryName.Get()).Get(), Core::QuotedText(info.resourceName.Get()).Get(), Core::QuotedText(other.Get()).Get());
                added = false;
            }
        }
        if (added)
        {
            Ptr<GrassLayer> layer = GrassLayer::Create();
            if (layer->Setup(info))
            {
                this->layers.Add(info.name, layer);
            }
            else
            {
                z_printf("GrassRenderer: the grass layer '%s' of '%s' is left out\n", Core::QuotedText(info.name.Get()).Get(),
                         Core::QuotedText(info.resourceName.Get()).Get());
                added = false;
            }
        }
    }
    // Keyed by resource name, so a second entity with the same resource adds no copy and its
    // transform is not used.
    if (!this->groundEntities.Contains(info.resourceName))
    {
        Ptr<Graphics::Entity> ground = Graphics::Entity::Create();
        ground->SetResourceName(info.resourceName);
        ground->SetTransform(info.transform);
        ground->OnActivate();
        this->groundEntities.Add(info.resourceName, ground);
    }
    return added;
}
} // namespace Vegetation
