//------------------------------------------------------------------------------
//  zmeshbundle.cc
//------------------------------------------------------------------------------
#include "engine/tools/zmeshbundle.h"
#include "foundation/core/debug.h"

//------------------------------------------------------------------------------
zMeshBundle::zMeshBundle() {}

//------------------------------------------------------------------------------
zMeshBundle::~zMeshBundle()
{
    for (int i = 0; i < meshes.Size(); i++)
    {
        // The bundle owns the builders it made, so a pointer from GetMeshAt() is dead once the
        // bundle is gone.
        delete meshes[i];
        meshes[i] = 0;
    }
    meshes.Delete();
}

//------------------------------------------------------------------------------
void
zMeshBundle::AddSourceTriangle(const zMeshBuilder& source, int triangleIndex, zMeshBuilder* current,
                               Util::FixedArray<int>& indexMap)
{
    const zMeshBuilder::Triangle& src = source.GetTriangleAt(triangleIndex);
    int index[3];
    for (int k = 0; k < 3; k++)
    {
        int v = src.vertexIndex[k];
        // -1 marks a source vertex that the current builder does not have yet; triangles sharing a
        // vertex copy it once per builder.
        if (-1 == indexMap[v])
        {
            current->AddVertex(source.GetVertexAt(v));
            indexMap[v] = current->GetNumVertices() - 1;
        }
        index[k] = indexMap[v];
    }
    // Copying the whole triangle keeps its other data; just the three indices change.
    zMeshBuilder::Triangle t = src;
    t.SetVertexIndices(index[0], index[1], index[2]);
    current->AddTriangle(t);
}

//------------------------------------------------------------------------------
void
zMeshBundle::Bundle(const zMeshBuilder& source, int maxVertices)
{
    z_assert(maxVertices > 0);
    Util::FixedArray<int> indexMap(source.GetNumVertices());
    indexMap.Fill(-1);
    zMeshBuilder* current = new zMeshBuilder;
    for (int i = 0; i < source.GetNumTriangles(); i++)
    {
        // Tested before adding, since one triangle can bring three new vertices. With maxVertices
        // 100, a builder holding 96 takes one more triangle and ends at 99 at most; at 97 a new
        // builder starts.
        if (current->GetNumVertices() >= maxVertices - 3)
        {
            meshes.Append(current);
            current = new zMeshBuilder;
            // The map holds indices into the old builder, which mean nothing in the new one.
            indexMap.Fill(-1);
        }
        this->AddSourceTriangle(source, i, current, indexMap);
    }
    meshes.Append(current);
}
