#pragma once
//------------------------------------------------------------------------------
/**
    @class zShapeNode

    A material node that draws one group of one mesh, plainly or instanced
    from the render context's instance buffer, optionally confined to a
    scissor rectangle. The mesh is loaded by LoadResources under the
    resource name "<mesh>_<usage>", so that one file loaded with two
    usages gives two resources. A node without a loaded mesh draws
    nothing.
*/
#include "engine/gfx2/zmesh2.h"
#include "engine/kernel/zautoref.h"
#include "engine/mathlib/rectangle.h"
#include "engine/scene/zmaterialnode.h"

class zShapeNode : public zMaterialNode
{
public:
    zShapeNode();
    /// the material commands, then mesh, group, loader, vertex-shader switch, scissor
    bool SaveCmds(zPersistServer* ps) override;
    /// the material's resources, then the mesh (whose failure is only printed)
    bool LoadResources() override;
    void UnloadResources() override;
    bool HasGeometry() const override;
    bool HasScissorRect() const override { return this->hasScissorRect; }
    /// sets the mesh and the group's ranges; nothing without a valid mesh
    bool ApplyGeometry(zSceneServer* sceneServer) override;
    /// draws the group; nothing without a valid mesh
    bool RenderGeometry(zSceneServer* sceneServer, zRenderContext* renderContext) override;
    void RenderDebug(zSceneServer* sceneServer, zRenderContext* renderContext, const matrix44& modelMatrix) override;
    bool ApplyScissorRect() override;
    /// true when the instance may be drawn batched with others of this node:
    /// a valid mesh, no animators, no scissor, no instance buffer
    bool CanDrawBatched(zRenderContext* renderContext) const;
    /// usage flags the mesh is loaded with
    virtual int GetMeshUsage() const { return this->meshUsage; }

    /// the mesh file; the mesh is loaded again by the next LoadResources
    void SetMesh(const char* name);
    /// the mesh name, or null
    const char* GetMesh() const { return this->meshName.IsEmpty() ? 0 : this->meshName.Get(); }
    void SetGroupIndex(int i) { this->groupIndex = i; }
    int GetGroupIndex() const { return this->groupIndex; }
    /// object path of a loader that fills the mesh in place of a file; null clears
    void SetMeshResourceLoader(const char* path);
    /// the loader's path when it names an object, else null
    const char* GetMeshResourceLoader();
    void SetNeedsVertexShader(bool b);
    bool GetNeedsVertexShader() const { return 0 != (this->meshUsage & zMesh2::NeedsVertexShader); }
    /// relative screen rectangle (0..1, all of the screen at first); setting it switches it on
    void SetScissorRect(const rectangle& r);
    /// switches the rectangle on or off, keeping it
    void SetScissorEnabled(bool b) { this->hasScissorRect = b; }
    const rectangle& GetScissorRect() const { return this->scissorRect; }
    bool LoadMesh();
    void UnloadMesh();
    /// uses a mesh built elsewhere (null forgets it); the local box becomes its group's box
    void SetMeshObject(zMesh2* mesh);
    /// the mesh, loaded first when there is none; null when it cannot load
    zMesh2* GetMeshObject();
    /// the mesh as it is, without loading; null when there is none
    const zMesh2* GetLoadedMesh() const { return this->mesh.get_unsafe(); }

protected:
    ~zShapeNode() override;
    /// the mesh when it is loaded and valid, else null
    zMesh2* ValidMesh() const;

    bool hasScissorRect;
    int meshUsage;
    zRef<zMesh2> mesh;
    rectangle scissorRect;
    zString meshName;
    int groupIndex;
    /// a resource loader object (its class belongs to the mesh resources)
    zAutoRef<zRoot> meshResourceLoader;
};
