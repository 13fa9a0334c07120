#pragma once
//------------------------------------------------------------------------------
/**
    @class Physics::MeshCache

    Shares loaded collide meshes by file name (compared exactly) between
    all mesh shapes of a world, so that each file is read and turned into
    ODE triangle data once per world. The world setup opens it (emptying
    it) and closes it when the world goes. A mesh file that cannot be
    loaded gives no mesh (with the mesh's message) and is not cached.
*/
#include "engine/util/zstring.h"
#include "foundation/util/dictionary.h"
#include "framework/foundation/refcounted.h"

namespace Physics
{
class Mesh;

class MeshCache : public Foundation::RefCounted
{
    FoundationDeclareClass(MeshCache);
public:
    MeshCache();
    static MeshCache* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// closes first when open
    void Open();
    /// drops every cached mesh
    void Close();
    bool IsOpen() const { return this->isOpen; }
    /// the mesh of the file, loaded on first use; null when it does not load
    Ptr<Mesh> GetMesh(const zString& filename);
    int GetNumMeshes() const { return this->meshes.Size(); }

protected:
    ~MeshCache() override;

private:
    static MeshCache* Singleton;
    bool isOpen;
    Util::Dictionary<zString, Ptr<Mesh>> meshes;
};
} // namespace Physics
