#pragma once
//------------------------------------------------------------------------------
/**
    @class zMeshBundle

    Cuts a mesh builder into builders of fewer than maxVertices vertices
    each, so that each can be written with 16-bit indices. Owns the
    builders it makes.
*/
#include "engine/tools/zmeshbuilder.h"

class zMeshBundle
{
public:
    zMeshBundle();
    ~zMeshBundle();
    /// adds the source's triangles to new builders after those of earlier calls
    void Bundle(const zMeshBuilder& source, int maxVertices);
    int GetNumMeshes() const { return meshes.Size(); }
    zMeshBuilder* GetMeshAt(int index) const { return meshes[index]; }

private:
    void AddSourceTriangle(const zMeshBuilder& source, int triangleIndex, zMeshBuilder* current,
                           Util::FixedArray<int>& indexMap);

    Util::Array<zMeshBuilder*> meshes;
};
