//------------------------------------------------------------------------------
//  meshcache.cc
//------------------------------------------------------------------------------
#include "framework/physics/meshcache.h"
#include "framework/physics/mesh.h"

namespace Physics
{
// Hands out one shared mesh per file name, loading it on the first request and keeping a reference
// until Close. The single instance registers itself in its constructor and clears that pointer in
// its destructor, so a second one at the same time fails the assert.
FoundationImplementClass(Physics::MeshCache, Foundation::RefCounted);
MeshCache* MeshCache::Singleton = 0;

MeshCache::MeshCache() : isOpen(false)
{
    z_assert(0 == Singleton);
    Singleton = this;
}

MeshCache::~MeshCache()
{
    if (this->isOpen)
    {
        this->Close();
    }
    z_assert(Singleton);
    Singleton = 0;
}

MeshCache*
MeshCache::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

void
MeshCache::Open()
{
    if (this->isOpen)
    {
        this->Close();
    }
    this->isOpen = true;
}

void
MeshCache::Close()
{
    z_assert(this->IsOpen());
    // Drops only the cache's references; a mesh still held by a shape lives on.
    this->meshes.Clear();
    this->isOpen = false;
}

Ptr<Mesh>
MeshCache::GetMesh(const zString& filename)
{
    IndexT i = this->meshes.FindIndex(filename);
    if (InvalidIndex != i)
    {
        return this->meshes.ValueAtIndex(i);
    }
    Ptr<Mesh> mesh = Mesh::Create();
    mesh->SetFilename(filename);
    // A failed file is not remembered, so each later request tries to read it again.
    if (!mesh->Load())
    {
        z_printf("Physics::MeshCache: failed to load mesh file '%s'!\n", Core::QuotedText(filename.Get()).Get());
        return Ptr<Mesh>();
    }
    this->meshes.Add(filename, mesh);
    return mesh;
}
} // namespace Physics
