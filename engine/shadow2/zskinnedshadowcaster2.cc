//------------------------------------------------------------------------------
//  zskinnedshadowcaster2.cc
//------------------------------------------------------------------------------
#include "engine/shadow2/zskinnedshadowcaster2.h"
#include <cstring>
#include "engine/character/zcharskeleton.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/gfx2/zvertexcomponents.h"
#include "engine/gfx2/zmesh2.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/shadow2/zshadowserver2.h"

// Casts the shadow of a skinned mesh by moving its vertices on the processor. Loading keeps the
// bind pose and one joint per vertex; SetCharSkeleton only notes a skeleton, and the next volume
// build or debug draw skins the group with it once. Two flags carry that state: skeletonChanged
// asks for skinning, facesStale tells the next build that normals and lit flags are behind the
// vertices. SetupShadowVolume builds the index list and then sends vertices and indices to the
// device.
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
    // Unloading has to happen here: once the base destructor runs, virtual calls no longer reach
    // this class's UnloadResource.
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

//------------------------------------------------------------------------------
/**
    Keeps the bind-pose positions and each vertex's first joint index
    (float or packed) beside the extruded geometry.
*/
bool
zSkinnedShadowCaster2::LoadResource()
{
    typedef zVertexComponents V;
    z_assert(!this->IsLoaded() && this->skinned.vertices.empty());
    const zString& name = this->GetFilename();
    const zString failure = zString("Error loading shadow skin mesh '") + Core::QuotedText(name.Get()).Get() + "'!";
    Source source;
    Geometry g;
    if (!ReadExtruded(name, V::JIndices | V::JIndicesUB4, failure.Get(), g, source))
    {
        return false;
    }
    const int comps = source.components;
    const uint32_t jointComp = (comps & V::JIndicesUB4) ? V::JIndicesUB4 : (comps & V::JIndices) ? V::JIndices : 0;
    if (0 == jointComp)
    {
        z_printf("%s It has no joint indices\n", failure.Get());
        return false;
    }
    // Eight floats per source vertex, since each is stored twice with four floats: 24 floats are 3
    // source vertices.
    const int numVertices = (int)(g.vertices.size() / 8);
    if (this->meshGroupIndex >= 0 && this->meshGroupIndex < (int)g.groups.size())
    {
        const zMeshGroup& grp = g.groups[(size_t)this->meshGroupIndex];
        // Group ranges count extruded vertices and are halved back. With 100 source vertices, a
        // group starting at 160 with 60 vertices becomes 80 and 30, and is refused as 110 > 100;
        // this bound keeps the loop in SkinIfChanged inside the arrays. An index outside the
        // groups is left for SetupFaces to refuse.
        const int first = grp.GetFirstVertex() / 2, num = grp.GetNumVertices() / 2;
        if (first < 0 || num < 0 || first + num > numVertices)
        {
            z_printf("%s Group %d lies outside the vertices\n", failure.Get(), this->meshGroupIndex);
            return false;
        }
        this->firstSourceVertex = first;
        this->numSourceVertices = num;
    }
    // jointComp is one bit, so jointComp - 1 masks the components below it; their width is the
    // joint's offset in floats within a vertex.
    const int jointSlot = V::GetVertexWidthFromMask((uint32_t)comps & (jointComp - 1));
    this->bindPositions.resize((size_t)numVertices * 3);
    this->bindJoints.resize((size_t)numVertices);
    for (int i = 0; i < numVertices; i++)
    {
        const float* s = &source.vertices[(size_t)i * source.width];
        memcpy(&this->bindPositions[(size_t)i * 3], s, 3 * sizeof(float));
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
            // Rounds to the nearest index, so 2.9999 gives 3. Negative, too large and NaN values
            // become -1, which SkinIfChanged leaves in the bind pose.
            this->bindJoints[(size_t)i] = (j >= 0.0f && j < 65536.0f) ? (int)(j + 0.5f) : -1;
        }
    }
    this->skinned = std::move(g);
    if (!this->SetupFaces(this->skinned))
    {
        // Emptied again because the next LoadResource asserts that skinned has no vertices.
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
    // The pointer is borrowed until the next skinning, which drops it, so the skeleton has to live
    // that long and each new pose needs another call.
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
        // Both copies of vertex v get the same position; d[3] and d[7] keep their w of 0 and 1,
        // which tell the copies apart. For v = 5, d starts at float 40, extruded vertex 10.
        float* d = &this->skinned.vertices[(size_t)v * 8];
        d[0] = d[4] = p.x;
        d[1] = d[5] = p.y;
        d[2] = d[6] = p.z;
    }
    this->skeleton = 0;
    this->skeletonChanged = false;
    // Stays set until BuildShadowVolume, as RenderDebug may skin first and the build must still
    // notice.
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
    // A light that casts no stencil shadow must reset the count, or the previous light's indices
    // would pass for this one's.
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
    // Caps must agree with the stencil operations the server set in BeginScene, as depth-fail
    // needs closed volumes. Without a server the capped form is built.
    bool caps = zShadowServer2::HasInstance() ? zShadowServer2::Instance()->GetUseZFail() : true;
    this->BuildShadowVolume(light, lightInModel, caps);
    // casters of one file share the skinned mesh "<file>s": each writes its
    // pose right before it draws
    if (this->OpenDeviceMeshes(this->skinned, this->GetFilename() + "s",
                               zMesh2::ReadWrite | zMesh2::NeedsVertexShader))
    {
        this->UploadVertices(this->skinned);
        this->ApplyVolume(this->skinned);
    }
    else
    {
        // Keeps RenderShadowVolume from drawing what an earlier setup applied.
        this->appliedCount = 0;
    }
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
    // Counts extruded vertices at four floats each, because the indices name the w = 0 copies (2k)
    // in that doubled list.
    const int numVertices = (int)(this->skinned.vertices.size() / 4);
    zGfxServer2* gfx = zGfxServer2::Instance();
    gfx->DrawShapeIndexedPrimitives(zGfxServer2::TriangleList, numIndices / 3, this->skinned.vertices.data(),
                                    numVertices, 4, &this->skinned.indices[(size_t)group.GetFirstIndex()],
                                    zGfxServer2::Index16, model, vector4(1.0f, 0.0f, 1.0f, 0.25f));
}
