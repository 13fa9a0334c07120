#pragma once
//------------------------------------------------------------------------------
/**
    @class zShadowCaster2

    A resource that builds the stencil shadow volume of one mesh group for a
    light. The shadow server calls, per caster and light, SetupShadowVolume
    and then RenderShadowVolume once per shader pass.

    Volumes use an extruded vertex list: source vertex k is vertex 2k with
    w = 0 and vertex 2k + 1 with w = 1; every index and edge vertex names
    the w = 0 copy. The base keeps the per-face data (normal, a point, the
    lit flag) and writes the volume's index list: a quad for every
    silhouette edge and, in depth-fail mode, the near and far caps.

    On the render device the extruded vertices live in a shared mesh (for
    the static caster "<file>_sv") and the index list is copied into the
    shared index mesh "<file>_ib" right before each draw; both are made on
    the first setup with a render server, so the caster also works (on the
    processor only) without one.
*/
#include <cstdint>
#include <vector>
#include "engine/gfx2/zlight.h"
#include "engine/gfx2/zmeshgroup.h"
#include "engine/gfx2/zmeshloader.h"
#include "engine/kernel/zref.h"
#include "engine/resource/zresource.h"

class zMesh2;

class zShadowCaster2 : public zResource
{
public:
    /// extruded geometry on the CPU: four floats per vertex
    struct Geometry
    {
        std::vector<float> vertices;
        std::vector<uint16_t> indices;
        std::vector<zMeshLoader::Edge> edges;
        std::vector<zMeshGroup> groups;
    };
    /// 0xFFFF in an edge's face: a border edge with one face
    enum { NoFace = 0xFFFF };

    zShadowCaster2();
    /// the group that casts; set before loading
    void SetMeshGroupIndex(int i) { this->meshGroupIndex = i; }
    int GetMeshGroupIndex() const { return this->meshGroupIndex; }
    /// builds the volume for the light; lightInModel is the light's transform in model space
    virtual void SetupShadowVolume(const zLight& light, const matrix44& lightInModel) {}
    /// draws the volume the last setup handed to the render server, inside
    /// the caller's shader pass; nothing when it is empty
    virtual void RenderShadowVolume();
    /// draws a debug view of the caster under the model matrix
    virtual void RenderDebug(const matrix44& model) {}

    /// indices written by the last setup (draw count of them are valid)
    const std::vector<uint16_t>& GetVolumeIndices() const { return this->volume; }
    int GetDrawCount() const { return this->drawCount; }
    /// room of the index list, fixed at load time
    int GetIndexCapacity() const { return (int)this->volume.size(); }
    int GetNumFaces() const { return (int)this->faces.size(); }
    bool IsFaceLit(int i) const { return this->faces[i].lit; }
    /// times the lit flags were computed
    int GetNumLitUpdates() const { return this->numLitUpdates; }

protected:
    struct Face
    {
        vector3 normal;
        vector3 point;
        bool lit = false;
    };
    ~zShadowCaster2() override {}

    /// a caster file's own vertices, with the components read
    struct Source
    {
        std::vector<float> vertices;
        int width = 0;
        int components = 0;
    };
    /// reads a ZVX2 (extension "zvx2") or z3d2 file, 16-bit indices, into
    /// extruded geometry: vertex 2k = (p, 0), 2k + 1 = (p, 1), indices,
    /// edge vertices and groups doubled; false (printing failure) for a
    /// file that cannot be read, lacks positions or has over 32768 vertices
    static bool ReadExtruded(const zString& file, int validComponents, const char* failure, Geometry& geom,
                             Source& source);
    /// face data and index list for the group of geometry; false on a bad group
    bool SetupFaces(const Geometry& geom);
    /// recomputes face normals and points from the group's triangles
    void ComputeFaceNormals(const Geometry& geom, bool normalize);
    /// true (and remembered) when type or light vector moved by more than 0.001
    bool LightChanged(const zLight& light, const matrix44& lightInModel);
    /// false for a light type that casts no stencil shadow (Spot)
    bool UpdateFaceLitFlags(const zLight& light, const matrix44& lightInModel);
    /// writes sides and, with caps, both caps into the index list
    void WriteIndexBuffer(const Geometry& geom, bool caps);
    /// empties faces and index list and releases the device meshes
    void ClearFaces();
    /// the shared device meshes: the vertex mesh vertexMeshName, filled from
    /// geom when it is new, and the index mesh "<file>_ib"; false (nothing
    /// to draw) without a render server that makes meshes
    bool OpenDeviceMeshes(const Geometry& geom, const zString& vertexMeshName, int vertexUsage);
    /// copies geom's extruded vertices into the vertex mesh
    void UploadVertices(const Geometry& geom);
    /// copies the index list into the index mesh and sets meshes and
    /// ranges on the render server for RenderShadowVolume
    void ApplyVolume(const Geometry& geom);
    void CloseDeviceMeshes();

    int meshGroupIndex;
    std::vector<Face> faces;
    std::vector<uint16_t> volume;
    int drawCount;
    int lastLightType;
    vector3 lastLightVector;
    int numLitUpdates;
    zRef<zMesh2> refVertexMesh;
    zRef<zMesh2> refIndexBuffer;
    /// indices handed to the render server by the last ApplyVolume
    int appliedCount;
};

//------------------------------------------------------------------------------
/**
    @class zStaticShadowCaster2

    Casts a rigid mesh read from a ZVX2 (extension "zvx2") or z3d2 file.
    Its extruded vertices never change after loading; lit flags are
    recomputed only when the light changed.
*/
class zStaticShadowCaster2 : public zShadowCaster2
{
public:
    zStaticShadowCaster2() {}
    bool LoadResource() override;
    void UnloadResource() override;
    void SetupShadowVolume(const zLight& light, const matrix44& lightInModel) override;
    /// steps of the setup without the device: lit flags and index list
    void BuildShadowVolume(const zLight& light, const matrix44& lightInModel, bool caps);
    const Geometry& GetGeometry() const { return this->geom; }

protected:
    ~zStaticShadowCaster2() override;
    Geometry geom;
};
