#pragma once
//------------------------------------------------------------------------------
/**
    @class zMeshLoader

    Base of the mesh file readers (zZvx2Loader, zZ3d2Loader). A reader lives
    for one file: SetFilename, optionally SetIndexType and
    SetValidVertexComponents, Open; then the counts and groups, then
    ReadVertices, ReadIndices and ReadEdges (only with edges) in this order,
    each with a buffer of exactly its size; Close; destroy.

    Mesh files are outside input. Open checks every count, size and range
    against the file before anything is handed out, and the reads check
    every index against the vertex and triangle counts: a bad file is
    refused with a message naming it, and nothing is read from it.
*/
#include <cstdint>
#include "engine/gfx2/zmeshgroup.h"
#include "engine/gfx2/zvertexcomponents.h"
#include "engine/util/zstring.h"
#include "foundation/util/array.h"

class zFile;

class zMeshLoader
{
public:
    enum IndexType
    {
        Index16 = 0,
        Index32 = 1,
    };
    /// one edge record of a file: the two triangles on it, then its two vertices
    struct Edge
    {
        uint16_t face[2];
        uint16_t vertex[2];
    };

    zMeshLoader();
    /// the reader must be closed
    virtual ~zMeshLoader();

    /// opens the file and reads its header; false (with a message) refuses it
    virtual bool Open();
    virtual void Close();
    /// numVertices * vertexWidth floats
    virtual bool ReadVertices(void* buffer, int bufferSize);
    /// numIndices 16- or 32-bit indices by the index type
    virtual bool ReadIndices(void* buffer, int bufferSize);
    /// numEdges edge records
    virtual bool ReadEdges(void* buffer, int bufferSize);

    void SetFilename(const zString& name);
    const zString& GetFilename() const { return this->filename; }
    void SetIndexType(IndexType t) { this->indexType = t; }
    IndexType GetIndexType() const { return this->indexType; }
    /// the components the caller wants; the others are skipped while reading
    void SetValidVertexComponents(int mask) { this->validVertexComponents = mask; }
    int GetValidVertexComponents() const { return this->validVertexComponents; }

    int GetNumGroups() const { return this->groups.Size(); }
    const zMeshGroup& GetGroup(int index) const { return this->groups[index]; }
    int GetNumVertices() const { return this->numVertices; }
    /// width of the vertices handed out, in floats
    int GetVertexWidth() const { return this->vertexWidth; }
    int GetNumTriangles() const { return this->numTriangles; }
    int GetNumIndices() const { return this->numIndices; }
    int GetNumEdges() const { return this->numEdges; }
    /// the components handed out: valid and stored in the file
    int GetVertexComponents() const { return this->vertexComponents; }
    int GetFileVertexComponents() const { return this->fileVertexComponents; }

protected:
    /// appends a group from its record in triangle units
    void AddGroup(int firstVertex, int numVertices, int firstTriangle, int numTriangles, int firstEdge,
                  int numEdges);
    /// closes and releases the file object, if any
    void CloseFile();
    /// refuses the file with a message: prints it, closes, false
    bool Refuse(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    /// false (with the message printed) when an index names no vertex
    bool CheckIndices(const void* indices, int count, bool wide);
    /// false (with the message printed) when an edge names no triangle or vertex
    bool CheckEdges(const Edge* edges, int count);

    zString filename;
    zFile* file;
    IndexType indexType;
    int numVertices;
    int vertexWidth;
    int fileVertexWidth;
    int numTriangles;
    int numIndices;
    int numEdges;
    int vertexComponents;
    int fileVertexComponents;
    int validVertexComponents;
    /// read from the file before Open checks it
    int numGroupsInHeader;
    Util::Array<zMeshGroup> groups;
};
