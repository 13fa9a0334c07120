//------------------------------------------------------------------------------
//  zmeshcopyresourceloader.cc
//------------------------------------------------------------------------------
#include "engine/resource/zmeshcopyresourceloader.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zkernelserver.h"
#include <cstring>

// Copies one mesh into another in two steps that share the source mesh set beforehand with
// SetSourceMesh. InitResource loads the source if needed and passes its counts and groups to the
// target; Load then locks both meshes and copies the data. Load relies on those counts being
// equal, so InitResource has to succeed first. Vertices are copied component by component because
// the two layouts may differ, while indices and edges are copied as whole blocks.
zImplementClass("zmeshcopyresourceloader", zMeshCopyResourceLoader, "zresourceloader", nullptr)

namespace
{
// float offset of a component in a vertex laid out in ascending bit order,
// as the vertex declaration and the mesh readers lay it out (packed
// components included)
int
OffsetInVertex(int mask, int component)
{
    // Adds up the widths of the components present below the asked one. With mask 13 (bits 1, 4
    // and 8) and component 8, the widths of 1 and 4 are added, and the missing 2 takes no room.
    int offset = 0;
    for (int c = 1; c < component; c <<= 1)
    {
        if (mask & c)
            offset += zVertexComponents::GetComponentWidth((uint32_t)c);
    }
    return offset;
}
} // namespace

//------------------------------------------------------------------------------
zMeshCopyResourceLoader::zMeshCopyResourceLoader() :
    loaded(false)
{
}

//------------------------------------------------------------------------------
zMeshCopyResourceLoader::~zMeshCopyResourceLoader()
{
}

//------------------------------------------------------------------------------
void
zMeshCopyResourceLoader::SetSourceMesh(zMesh2* mesh)
{
    z_assert_as(mesh, "srcMesh");
    this->srcMesh = mesh;
}

//------------------------------------------------------------------------------
zMesh2*
zMeshCopyResourceLoader::GetSourceMesh()
{
    z_assert(this->srcMesh.isvalid());
    return this->srcMesh.get();
}

//------------------------------------------------------------------------------
zMesh2*
zMeshCopyResourceLoader::CheckCaller(zResource* callingResource)
{
    z_assert(this->srcMesh.isvalid());
    z_assert(callingResource);
    // The cast below is unchecked, so the class is verified first.
    z_assert(callingResource->IsA(zKernelServer::Instance()->FindClass("zmesh2")));
    return (zMesh2*)callingResource;
}

//------------------------------------------------------------------------------
bool
zMeshCopyResourceLoader::InitResource(const char*, zResource* callingResource)
{
    zMesh2* dst = this->CheckCaller(callingResource);
    zMesh2* src = this->srcMesh.get();
    // The counts read below come from the source, so it has to be loaded by now; a source that
    // cannot load fails the copy.
    if (!src->IsLoaded() && !src->Load())
    {
        return false;
    }
    // A target that is already loaded is refused before any of its counts are changed.
    if (dst->IsLoaded())
    {
        return false;
    }
    // The vertex components are left out on purpose of the layout: the target's own mask decides
    // what Load copies.
    dst->SetNumVertices(src->GetNumVertices());
    dst->SetNumIndices(src->GetNumIndices());
    dst->SetNumEdges(src->GetNumEdges());
    if (src->GetNumGroups() > 0)
    {
        dst->SetNumGroups(src->GetNumGroups());
        for (int i = 0; i < src->GetNumGroups(); i++)
        {
            dst->Group(i) = src->Group(i);
        }
    }
    return true;
}

//------------------------------------------------------------------------------
bool
zMeshCopyResourceLoader::Load(const char*, zResource* callingResource)
{
    zMesh2* dst = this->CheckCaller(callingResource);
    zMesh2* src = this->srcMesh.get();
    if (dst->GetNumVertices() > 0)
    {
        float* from = src->LockVertices(0);
        float* to = dst->LockVertices(0);
        if (!from || !to)
        {
            // Either lock may have failed alone, so just the one that was obtained is released.
            if (from)
                src->UnlockVertices();
            if (to)
                dst->UnlockVertices();
            return false;
        }
        // With source mask 7 and target mask 13 the common mask is 5: components 1 and 4 are
        // copied, 2 is dropped, and 8 is not written in the target.
        int common = src->GetVertexComponents() & dst->GetVertexComponents();
        for (int bit = 0; bit < zVertexComponents::NumComponents; bit++)
        {
            int c = 1 << bit;
            int width = zVertexComponents::GetComponentWidth((uint32_t)c);
            if (!(common & c) || 0 == width)
                continue;
            // The offsets are worked out for each mesh by itself, since a component that one of
            // them lacks moves all later ones forward.
            int srcOffset = OffsetInVertex(src->GetVertexComponents(), c);
            int dstOffset = OffsetInVertex(dst->GetVertexComponents(), c);
            for (int v = 0; v < dst->GetNumVertices(); v++)
            {
                // Each side steps by its own vertex width, so vertex v stays vertex v. That keeps
                // the copied indices and groups right.
                memcpy(to + (size_t)v * dst->GetVertexWidth() + dstOffset,
                       from + (size_t)v * src->GetVertexWidth() + srcOffset, (size_t)width * sizeof(float));
            }
        }
        dst->UnlockVertices();
        src->UnlockVertices();
    }
    if (dst->GetNumIndices() > 0)
    {
        uint16_t* from = src->LockIndices(0);
        uint16_t* to = dst->LockIndices(0);
        // Both outcomes run through the unlocks below before a failure is returned, so no index
        // lock is left behind.
        if (from && to)
            memcpy(to, from, (size_t)dst->GetNumIndices() * sizeof(uint16_t));
        if (from)
            src->UnlockIndices();
        if (to)
            dst->UnlockIndices();
        if (!from || !to)
            return false;
    }
    // the edges too, so that the copy casts shadows as its source does
    if (dst->GetNumEdges() > 0 && src->GetEdgeBufferByteSize() > 0)
    {
        // A source with an edge count but no edge buffer skips this block, and the load still
        // succeeds without edges.
        memcpy(dst->LockEdges(), src->LockEdges(), (size_t)dst->GetNumEdges() * sizeof(zMesh2::Edge));
        src->UnlockEdges();
        dst->UnlockEdges();
    }
    this->loaded = true;
    return true;
}
