#pragma once
//------------------------------------------------------------------------------
/**
    @class zDynamicMesh

    Streams vertices rebuilt every frame into a shared `WriteOnly` mesh, in
    chunks: Begin locks the whole buffer with Discard, BeginChunk grants
    room for vertices, EndChunk reports where they start, End unlocks; the
    owner draws the written range between End and the next Begin. Users of
    the same base name and component kinds share one mesh, named by the
    base name and one letter per kind ("particles_abefg").

    A plain class, embedded by value; it holds one reference on its mesh.
*/
#include "engine/gfx2/zmesh2.h"
#include "engine/kernel/zref.h"
#include "engine/util/zstring.h"

class zDynamicMesh
{
public:
    zDynamicMesh();
    ~zDynamicMesh();
    zDynamicMesh(const zDynamicMesh&) = delete;
    zDynamicMesh& operator=(const zDynamicMesh&) = delete;

    /// finds or creates and loads the shared mesh; true when it is loaded
    bool Initialize(int vertexComponents, int numVertices, const char* baseName);
    /// a mesh is set and loaded
    bool IsValid();
    /// locks the whole vertex buffer with Discard
    void Begin();
    /// room for at most maxVertices (0: all that remain) at *vertexPointer
    void BeginChunk(int maxVertices, float*& vertexPointer, int& numGranted);
    /// the chunk's vertices start at firstVertex
    void EndChunk(int numVerticesWritten, int& firstVertex);
    void End();
    zMesh2* GetMesh();
    /// the shared mesh's name for a base name and a component mask
    static zString MeshName(const char* baseName, int vertexComponents);

private:
    zRef<zMesh2> refMesh;
    bool inBegin;
    bool inBeginChunk;
    int curVertexIndex;
    float* vertexPointer;
};
