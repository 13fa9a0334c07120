#pragma once
//------------------------------------------------------------------------------
/**
    @class zMeshGroup

    One group of a mesh: the vertex, index and edge ranges drawn together,
    and the bounds of the positions its indices name. A new group is all
    zero.
*/
#include "engine/mathlib/bbox3.h"

class zMeshGroup
{
public:
    zMeshGroup() : firstVertex(0), numVertices(0), firstIndex(0), numIndices(0), firstEdge(0), numEdges(0)
    {
        box.vmin.zero();
        box.vmax.zero();
    }

    void SetFirstVertex(int i) { this->firstVertex = i; }
    int GetFirstVertex() const { return this->firstVertex; }
    void SetNumVertices(int i) { this->numVertices = i; }
    int GetNumVertices() const { return this->numVertices; }
    /// three times the first triangle
    void SetFirstIndex(int i) { this->firstIndex = i; }
    int GetFirstIndex() const { return this->firstIndex; }
    /// three times the triangle count
    void SetNumIndices(int i) { this->numIndices = i; }
    int GetNumIndices() const { return this->numIndices; }
    void SetFirstEdge(int i) { this->firstEdge = i; }
    int GetFirstEdge() const { return this->firstEdge; }
    void SetNumEdges(int i) { this->numEdges = i; }
    int GetNumEdges() const { return this->numEdges; }
    void SetBoundingBox(const bbox3& b) { this->box = b; }
    const bbox3& GetBoundingBox() const { return this->box; }

private:
    int firstVertex;
    int numVertices;
    int firstIndex;
    int numIndices;
    int firstEdge;
    int numEdges;
    bbox3 box;
};
