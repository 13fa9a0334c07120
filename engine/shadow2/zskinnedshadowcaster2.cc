//------------------------------------------------------------------------------
//  zskinnedshadowcaster2.cc
//------------------------------------------------------------------------------
#include "engine/shadow2/zskinnedshadowcaster2.h"
#include <cstring>
#include <memory>
#include "engine/character/zcharskeleton.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/gfx2/zvertexcomponents.h"
#include "engine/gfx2/zz3d2loader.h"
#include "engine/gfx2/zzvx2loader.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/shadow2/zshadowserver2.h"

zImplementClass("zskinnedshadowcaster2", zSkinnedShadowCaster2, "zshadowcaster2", nullptr)

//------------------------------------------------------------------------------
zSkinnedShadowCaster2::zSkinnedShadowCaster2() :
    skeleton(0),
    skeletonChanged(false),
    facesStale(false),
    firstSourceVertex(0),
    numSourceVertices(0)
{
}

//------------------------------------------------------------------------------
zSkinnedShadowCaster2::~zSkinnedShadowCaster2()
{
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

//------------------------------------------------------------------------------
/**
    Reads positions and joint indices (float or packed) of the bind pose and
    builds the extruded geometry from them: vertex 2k = (p, 0), 2k + 1 =
    (p, 1), indices and edge vertices doubled.
*/
bool
zSkinnedShadowCaster2::LoadResource()
{
    typedef zVertexComponents V;
    z_assert(!this->IsLoaded() && this->skinned.vertices.empty());
    const zString& name = this->GetFilename();
    std::unique_ptr<zMeshLoader> reader;
    if (name.CheckExtension("zvx2"))
    {
        reader.reset(new zZvx2Loader);
    }
    else
    {
        reader.reset(new zZ3d2Loader);
    }
    reader->SetFilename(name);
    reader->SetIndexType(zMeshLoader::Index16);
    reader->SetValidVertexComponents(V::Coord | V::JIndices | V::JIndicesUB4);
    if (!reader->Open())
    {
        z_printf("Error loading shadow skin mesh '%s'!\n", name.Get());
        return false;
    }
    const int numVertices = reader->GetNumVertices();
    const int width = reader->GetVertexWidth();
    const int comps = reader->GetVertexComponents();
    const uint32_t jointComp = (comps & V::JIndicesUB4) ? V::JIndicesUB4 : (comps & V::JIndices) ? V::JIndices : 0;
    // doubled indices must stay 16-bit
    if (numVertices > 0x8000 || !(comps & V::Coord) || 0 == jointComp)
    {
        reader->Close();
        z_printf("Error loading shadow skin mesh '%s'! Too many vertices, or no positions or joint indices\n",
                 name.Get());
        return false;
    }
    const int jointSlot = V::GetVertexWidthFromMask((uint32_t)comps & (jointComp - 1));
    std::vector<float> scratch((size_t)numVertices * width);
    Geometry g;
    g.indices.resize(reader->GetNumIndices());
    g.edges.resize(reader->GetNumEdges());
    bool ok = reader->ReadVertices(scratch.data(), (int)(scratch.size() * sizeof(float))) &&
              reader->ReadIndices(g.indices.data(), (int)(g.indices.size() * sizeof(uint16_t))) &&
              (g.edges.empty() || reader->ReadEdges(g.edges.data(), (int)(g.edges.size() * sizeof(zMeshLoader::Edge))));
    std::vector<zMeshGroup> sourceGroups;
    for (int i = 0; i < reader->GetNumGroups(); i++)
    {
        sourceGroups.push_back(reader->GetGroup(i));
    }
    reader->Close();
    if (!ok)
    {
        z_printf("Error loading shadow skin mesh '%s'!\n", name.Get());
        return false;
    }
    if (this->meshGroupIndex >= 0 && this->meshGroupIndex < (int)sourceGroups.size())
    {
        const zMeshGroup& src = sourceGroups[(size_t)this->meshGroupIndex];
        if (src.GetFirstVertex() < 0 || src.GetNumVertices() < 0 ||
            src.GetFirstVertex() + src.GetNumVertices() > numVertices)
        {
            z_printf("Error loading shadow skin mesh '%s'! Group %d lies outside the vertices\n", name.Get(),
                     this->meshGroupIndex);
            return false;
        }
        this->firstSourceVertex = src.GetFirstVertex();
        this->numSourceVertices = src.GetNumVertices();
    }
    for (zMeshGroup grp : sourceGroups)
    {
        grp.SetFirstVertex(2 * grp.GetFirstVertex());
        grp.SetNumVertices(2 * grp.GetNumVertices());
        g.groups.push_back(grp);
    }

    this->bindPositions.resize((size_t)numVertices * 3);
    this->bindJoints.resize((size_t)numVertices);
    g.vertices.resize((size_t)numVertices * 8);
    for (int i = 0; i < numVertices; i++)
    {
        const float* s = &scratch[(size_t)i * width];
        float* b = &this->bindPositions[(size_t)i * 3];
        b[0] = s[0];
        b[1] = s[1];
        b[2] = s[2];
        float* d = &g.vertices[(size_t)i * 8];
        d[0] = d[4] = s[0];
        d[1] = d[5] = s[1];
        d[2] = d[6] = s[2];
        d[3] = 0.0f;
        d[7] = 1.0f;
        if (V::JIndicesUB4 == jointComp)
        {
            // packed: the first of the four bytes
            unsigned char bytes[4];
            memcpy(bytes, &s[jointSlot], 4);
            this->bindJoints[(size_t)i] = bytes[0];
        }
        else
        {
            const float j = s[jointSlot];
            this->bindJoints[(size_t)i] = (j >= 0.0f && j < 65536.0f) ? (int)(j + 0.5f) : -1;
        }
    }
    for (uint16_t& i : g.indices) i = (uint16_t)(2 * i);
    for (zMeshLoader::Edge& e : g.edges)
    {
        e.vertex[0] = (uint16_t)(2 * e.vertex[0]);
        e.vertex[1] = (uint16_t)(2 * e.vertex[1]);
    }
    this->skinned = std::move(g);
    if (!this->SetupFaces(this->skinned))
    {
        this->skinned = Geometry();
        this->bindPositions.clear();
        this->bindJoints.clear();
        return false;
    }
    this->skeleton = 0;
    this->skeletonChanged = false;
    this->facesStale = false;
    this->SetState(Valid);
    return true;
}

//------------------------------------------------------------------------------
void
zSkinnedShadowCaster2::UnloadResource()
{
    z_assert(this->IsLoaded());
    this->skinned = Geometry();
    this->bindPositions.clear();
    this->bindJoints.clear();
    this->skeleton = 0;
    this->skeletonChanged = false;
    this->facesStale = false;
    this->ClearFaces();
    this->SetState(Unloaded);
}

//------------------------------------------------------------------------------
void
zSkinnedShadowCaster2::SetCharSkeleton(const zCharSkeleton* skel)
{
    z_assert(skel);
    this->skeleton = skel;
    this->skeletonChanged = true;
}

//------------------------------------------------------------------------------
/**
    Joint indices outside the skeleton leave their vertices in the bind pose.
*/
void
zSkinnedShadowCaster2::SkinIfChanged()
{
    if (!this->skeletonChanged || !this->skeleton)
    {
        return;
    }
    const int numJoints = this->skeleton->GetNumJoints();
    const int end = this->firstSourceVertex + this->numSourceVertices;
    for (int v = this->firstSourceVertex; v < end; v++)
    {
        const float* b = &this->bindPositions[(size_t)v * 3];
        vector3 p(b[0], b[1], b[2]);
        const int j = this->bindJoints[(size_t)v];
        if (j >= 0 && j < numJoints)
        {
            p = this->skeleton->GetJointAt(j).GetSkinMatrix().transform_coord(p);
        }
        float* d = &this->skinned.vertices[(size_t)v * 8];
        d[0] = d[4] = p.x;
        d[1] = d[5] = p.y;
        d[2] = d[6] = p.z;
    }
    this->skeleton = 0;
    this->skeletonChanged = false;
    this->facesStale = true;
}

//------------------------------------------------------------------------------
/**
    A new skeleton moves the vertices and the faces, so the lit flags are
    recomputed whether or not the light moved.
*/
void
zSkinnedShadowCaster2::BuildShadowVolume(const zLight& light, const matrix44& lightInModel, bool caps)
{
    z_assert(this->IsLoaded());
    bool lit = true;
    this->SkinIfChanged();
    if (this->facesStale)
    {
        this->ComputeFaceNormals(this->skinned, false);
        this->facesStale = false;
        lit = this->UpdateFaceLitFlags(light, lightInModel);
    }
    else if (this->LightChanged(light, lightInModel))
    {
        lit = this->UpdateFaceLitFlags(light, lightInModel);
    }
    if (!lit || (zLight::Point != light.GetType() && zLight::Directional != light.GetType()))
    {
        this->drawCount = 0;
        return;
    }
    this->WriteIndexBuffer(this->skinned, caps);
}

//------------------------------------------------------------------------------
void
zSkinnedShadowCaster2::SetupShadowVolume(const zLight& light, const matrix44& lightInModel)
{
    bool caps = zShadowServer2::HasInstance() ? zShadowServer2::Instance()->GetUseZFail() : true;
    this->BuildShadowVolume(light, lightInModel, caps);
}

//------------------------------------------------------------------------------
void
zSkinnedShadowCaster2::RenderDebug(const matrix44& model)
{
    // inside the caller's BeginShapes/EndShapes
    if (!this->IsLoaded() || !zGfxServer2::HasInstance())
    {
        return;
    }
    this->SkinIfChanged();
    const zMeshGroup& group = this->skinned.groups[(size_t)this->meshGroupIndex];
    const int numIndices = group.GetNumIndices();
    const int numVertices = (int)(this->skinned.vertices.size() / 4);
    zGfxServer2* gfx = zGfxServer2::Instance();
    gfx->DrawShapeIndexedPrimitives(zGfxServer2::TriangleList, numIndices / 3, this->skinned.vertices.data(),
                                    numVertices, 4, &this->skinned.indices[(size_t)group.GetFirstIndex()],
                                    zGfxServer2::Index16, model, vector4(1.0f, 0.0f, 1.0f, 0.25f));
}
