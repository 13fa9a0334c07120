//------------------------------------------------------------------------------
//  zmeshloader.cc
//------------------------------------------------------------------------------
#include "engine/gfx2/zmeshloader.h"
#include <climits>
#include <cstdarg>
#include "engine/kernel/zfile.h"
#include "foundation/core/debug.h"

namespace
{
// Multiplies in 64 bits and clamps to the int range instead of wrapping. 800,000,000 triangles
// would give 2,400,000,000, so the result is INT_MAX. A wrapped product could land inside the mesh
// by chance, while a clamped one fails the range test in Open.
int
TimesThree(int n)
{
    int64_t v = (int64_t)n * 3;
    return (int)(v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : v));
}
} // namespace

//------------------------------------------------------------------------------
zMeshLoader::zMeshLoader() :
    file(0),
    indexType(Index16),
    numVertices(0),
    vertexWidth(0),
    fileVertexWidth(0),
    numTriangles(0),
    numIndices(0),
    numEdges(0),
    vertexComponents(0),
    fileVertexComponents(0),
    validVertexComponents(~0),
    numGroupsInHeader(0)
{
}

//------------------------------------------------------------------------------
zMeshLoader::~zMeshLoader()
{
    // The base cannot close the file here: by now the derived part is gone and a virtual Close
    // would reach only the base version. The owner has to call Close before destroying the reader.
    z_assert(0 == this->file);
}

//------------------------------------------------------------------------------
void
zMeshLoader::SetFilename(const zString& name)
{
    z_assert(name.IsValid());
    this->filename = name;
}

//------------------------------------------------------------------------------
bool
zMeshLoader::Refuse(const char* fmt, ...)
{
    // The text is formatted completely before Close runs, so the message does not depend on
    // anything Close resets. Close is virtual, so the reader's own cleanup runs. The constant
    // false lets callers refuse and return in one statement.
    va_list args;
    va_start(args, fmt);
    zString msg;
    msg.FormatWithArgs(fmt, args);
    va_end(args);
    // Printed through "%s", so a percent sign that came in with a file name is not taken as a
    // format a second time.
    z_printf("%s", msg.Get());
    this->Close();
    return false;
}

//------------------------------------------------------------------------------
void
zMeshLoader::AddGroup(int firstVertex, int numVerts, int firstTriangle, int numTris, int firstEdge, int numEdgs)
{
    // Vertex and edge values are stored as they come; only the triangle values change unit, to
    // indices. First triangle 10 with 4 triangles becomes first index 30 with 12 indices. Nothing
    // is checked here.
    zMeshGroup g;
    g.SetFirstVertex(firstVertex);
    g.SetNumVertices(numVerts);
    // out-of-range values stay out of range; Open refuses them
    g.SetFirstIndex(TimesThree(firstTriangle));
    g.SetNumIndices(TimesThree(numTris));
    g.SetFirstEdge(firstEdge);
    g.SetNumEdges(numEdgs);
    this->groups.Append(g);
}

//------------------------------------------------------------------------------
/**
    Checks what both formats share and computes the derived values. The
    loaders have checked the sizes against the file length before.
*/
bool
zMeshLoader::Open()
{
    z_assert(0 != this->validVertexComponents);
    const char* name = this->filename.Get();
    if (0 == this->fileVertexWidth || 0 == this->fileVertexComponents)
    {
        return this->Refuse("zMeshLoader: '%s' names no vertex components!\n", Core::QuotedText(name).Get());
    }
    // The width stored in the file and the width that follows from its component mask must agree,
    // since the same vertex data is described by both.
    if (this->fileVertexWidth != zVertexComponents::GetVertexWidthFromMask(this->fileVertexComponents))
    {
        return this->Refuse("zMeshLoader: in '%s' the vertex width %d does not match the vertex components!\n",
                            Core::QuotedText(name).Get(), this->fileVertexWidth);
    }
    // Signs are checked before any product or sum is formed. CheckIndices also relies on this when
    // it casts numVertices to unsigned.
    if (this->numGroupsInHeader < 0 || this->numVertices < 0 || this->numTriangles < 0 || this->numEdges < 0)
    {
        return this->Refuse("zMeshLoader: '%s' has a negative count!\n", Core::QuotedText(name).Get());
    }
    // every buffer handed out must be addressable with an int byte size
    if ((int64_t)this->numVertices * this->fileVertexWidth * 4 > INT_MAX ||
        (int64_t)this->numTriangles * 3 * 4 > INT_MAX || (int64_t)this->numEdges * 8 > INT_MAX)
    {
        // The limits are in bytes: 4 per float, 12 per triangle with 32-bit indices, 8 per edge
        // record. With 12 floats a vertex takes 48 bytes, so 44,739,242 vertices pass and one more
        // is refused. The index limit assumes 32 bits even when 16-bit indices are asked for.
        return this->Refuse("zMeshLoader: '%s' is too large!\n", Core::QuotedText(name).Get());
    }
    // Cannot overflow, because the test above already kept twelve times the triangle count within
    // an int.
    this->numIndices = this->numTriangles * 3;
    if (this->groups.Size() != this->numGroupsInHeader)
    {
        return this->Refuse("zMeshLoader: '%s' promises %d groups and holds %d!\n", Core::QuotedText(name).Get(), this->numGroupsInHeader,
                            this->groups.Size());
    }
    for (int i = 0; i < this->groups.Size(); i++)
    {
        const zMeshGroup& g = this->groups[i];
        // Each first-plus-count sum is taken in 64 bits, so two large ints cannot wrap to a small
        // value and pass. The end may equal the total: in a mesh of 100 vertices, first 90 with
        // count 10 passes, and so does an empty group at 100.
        bool ok = g.GetFirstVertex() >= 0 && g.GetNumVertices() >= 0 &&
                  (int64_t)g.GetFirstVertex() + g.GetNumVertices() <= this->numVertices && g.GetFirstIndex() >= 0 &&
                  g.GetNumIndices() >= 0 && (int64_t)g.GetFirstIndex() + g.GetNumIndices() <= this->numIndices &&
                  g.GetFirstEdge() >= 0 && g.GetNumEdges() >= 0 &&
                  (int64_t)g.GetFirstEdge() + g.GetNumEdges() <= this->numEdges;
        if (!ok)
        {
            return this->Refuse("zMeshLoader: group %d of '%s' lies outside the mesh!\n", i, Core::QuotedText(name).Get());
        }
    }
    // Reached only after every check has passed. The caller's mask can only remove components, and
    // its default of all bits keeps whatever the file has. vertexWidth follows the reduced mask
    // and sizes the caller's buffer, while fileVertexWidth still describes a vertex in the file.
    this->vertexComponents = this->validVertexComponents & this->fileVertexComponents;
    this->vertexWidth = zVertexComponents::GetVertexWidthFromMask(this->vertexComponents);
    return true;
}

//------------------------------------------------------------------------------
void
zMeshLoader::Close()
{
    // A reader has to override this without calling it, and not just for the normal end of
    // reading: Refuse calls Close on every failed Open.
    z_error("zMeshLoader::Close() called!");
}

//------------------------------------------------------------------------------
void
zMeshLoader::CloseFile()
{
    // Does nothing without a file object, so it may be called after a partial open or twice in a
    // row. Resetting the pointer is also what satisfies the assertion in the destructor.
    if (this->file)
    {
        if (this->file->IsOpen())
        {
            this->file->Close();
        }
        this->file->Release();
        this->file = 0;
    }
}

//------------------------------------------------------------------------------
bool
zMeshLoader::ReadVertices(void*, int)
{
    z_error("zMeshLoader::ReadVertices() called!");
}

//------------------------------------------------------------------------------
bool
zMeshLoader::ReadIndices(void*, int)
{
    z_error("zMeshLoader::ReadIndices() called!");
}

//------------------------------------------------------------------------------
bool
zMeshLoader::ReadEdges(void*, int)
{
    z_error("zMeshLoader::ReadEdges() called!");
}

//------------------------------------------------------------------------------
bool
zMeshLoader::CheckIndices(const void* indices, int count, bool wide)
{
    for (int i = 0; i < count; i++)
    {
        // Both widths end up as an unsigned 32-bit value, so one comparison serves them. The flag
        // must match the real element size of the buffer, since count is in indices and not in
        // bytes.
        uint32_t index = wide ? ((const uint32_t*)indices)[i] : ((const uint16_t*)indices)[i];
        if (index >= (uint32_t)this->numVertices)
        {
            // Three indices make a triangle, so a bad index at position 7 is reported as triangle
            // 2.
            z_printf("zMeshLoader: triangle %d of '%s' names vertex %u of %d!\n", i / 3, Core::QuotedText(this->filename.Get()).Get(), index,
                     this->numVertices);
            return false;
        }
    }
    return true;
}

//------------------------------------------------------------------------------
bool
zMeshLoader::CheckEdges(const Edge* edges, int count)
{
    for (int i = 0; i < count; i++)
    {
        const Edge& e = edges[i];
        for (int k = 0; k < 2; k++)
        {
            // A face value of 0xFFFF is accepted without naming a triangle; vertices have no such
            // exception and must always be in range. The 16-bit values are promoted to int, so the
            // comparisons with the int counts are plain signed ones.
            if ((e.face[k] != 0xFFFF && e.face[k] >= this->numTriangles) || e.vertex[k] >= this->numVertices)
            {
                z_printf("zMeshLoader: edge %d of '%s' lies outside the mesh!\n", i, Core::QuotedText(this->filename.Get()).Get());
                return false;
            }
        }
    }
    return true;
}
