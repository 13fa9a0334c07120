#pragma once
//------------------------------------------------------------------------------
/**
    @class zMeshCopyResourceLoader

    Fills a mesh from another mesh: the counts, groups, indices and edges,
    and of every vertex the components both meshes have. The target keeps
    the components its owner set before loading, so a copy can carry fewer
    components than its source.
*/
#include "engine/gfx2/zmesh2.h"
#include "engine/kernel/zref.h"
#include "engine/resource/zresourceloader.h"

class zMeshCopyResourceLoader : public zResourceLoader
{
public:
    zMeshCopyResourceLoader();
    bool InitResource(const char* name, zResource* callingResource) override;
    bool Load(const char* name, zResource* callingResource) override;
    virtual void SetSourceMesh(zMesh2* mesh);
    virtual zMesh2* GetSourceMesh();
    /// true after a successful Load
    bool IsLoaded() const { return this->loaded; }

protected:
    ~zMeshCopyResourceLoader() override;

private:
    zMesh2* CheckCaller(zResource* callingResource);

    zRef<zMesh2> srcMesh;
    bool loaded;
};
