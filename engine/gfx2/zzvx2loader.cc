//------------------------------------------------------------------------------
//  zzvx2loader.cc
//------------------------------------------------------------------------------
#include "engine/gfx2/zzvx2loader.h"
#include <climits>
#include <cstring>
#include "engine/kernel/zfileserver2.h"
#include "foundation/core/debug.h"
#include "foundation/memory/memory.h"

namespace
{
// Builds the value from single bytes, so neither the alignment of the buffer nor the byte order of
// the machine matters. The bytes 18 00 00 00 (hex) give 24, and four FF bytes give -1, which is
// how a negative count can arrive.
int32_t
LittleInt(const unsigned char* p)
{
    // Each byte is widened to unsigned before the shift, because a top byte of 0x80 or more would
    // overflow a signed int.
    return (int32_t)((uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24));
}

/// scratch memory freed on every path out
class Scratch
{
public:
    // A request for no bytes is raised to one, so a mesh without vertices or indices still gets an
    // ordinary block.
    explicit Scratch(size_t size) : ptr(Memory::Alloc(Memory::ScratchHeap, size > 0 ? size : 1)) {}
    ~Scratch() { Memory::Free(Memory::ScratchHeap, this->ptr); }
    unsigned char* Get() const { return (unsigned char*)this->ptr; }

private:
    // Owned by this object alone. A Scratch must not be copied, as each copy would free the same
    // block.
    void* ptr;
};
} // namespace

//------------------------------------------------------------------------------
zZvx2Loader::~zZvx2Loader()
{
    if (this->file)
    {
        this->Close();
    }
}

//------------------------------------------------------------------------------
bool
zZvx2Loader::Open()
{
    z_assert(!this->file);
    const char* name = this->filename.Get();
    this->file = zFileServer2::Instance()->NewFileObject();
    if (!this->file->Open(this->filename, "rb"))
    {
        return this->Refuse("zZvx2Loader: could not open file '%s'!\n", Core::QuotedText(name).Get());
    }
    // read in blocks, but its counts decide allocations: a mesh's bound holds
    int64_t fileSize = this->file->GetSize();
    if (!IO::WholeFileFits(name, fileSize, IO::FileKinds::Mesh))
    {
        this->Close();
        return false;
    }
    unsigned char header[HeaderSize];
    // The magic is read on its own first, so a short file of another type is reported as not being
    // ZVX2, and one with the right magic as truncated.
    if (fileSize < 4 || 4 != this->file->Read(header, 4))
    {
        return this->Refuse("zZvx2Loader: '%s' is not a ZVX2 file!\n", Core::QuotedText(name).Get());
    }
    // The magic's lowest byte is '2', so it comes first in the file and 'Z' comes fourth. Both
    // sides are made unsigned to compare the bit patterns.
    if ((uint32_t)LittleInt(header) != (uint32_t)Magic)
    {
        return this->Refuse("zZvx2Loader: '%s' is not a ZVX2 file!\n", Core::QuotedText(name).Get());
    }
    if (fileSize < HeaderSize || (HeaderSize - 4) != this->file->Read(header + 4, HeaderSize - 4))
    {
        return this->Refuse("zZvx2Loader: '%s' is truncated!\n", Core::QuotedText(name).Get());
    }
    // The six values follow the magic at steps of 4 bytes, in this fixed order.
    this->numGroupsInHeader = LittleInt(header + 4);
    this->numVertices = LittleInt(header + 8);
    this->fileVertexWidth = LittleInt(header + 12);
    this->numTriangles = LittleInt(header + 16);
    this->numEdges = LittleInt(header + 20);
    this->fileVertexComponents = LittleInt(header + 24);
    // Negative counts have to go before the sums below: numEdges of -10 would take 80 bytes off
    // the size needed and could hide a truncated file.
    if (this->numGroupsInHeader < 0 || this->numVertices < 0 || this->fileVertexWidth < 0 ||
        this->numTriangles < 0 || this->numEdges < 0)
    {
        return this->Refuse("zMeshLoader: '%s' has a negative count!\n", Core::QuotedText(name).Get());
    }

    // the vertex block's size is an int to its readers; counts that multiply
    // past it are refused before any product is formed
    if ((this->fileVertexWidth > 0) && (this->numVertices > (INT_MAX / 4) / this->fileVertexWidth))
    {
        // For a width of 12 the limit is 536870911 / 12 = 44739242 vertices. A width of zero skips
        // the test, and with it the division.
        return this->Refuse("zZvx2Loader: '%s' has too many vertices or too wide a vertex (%d x %d)!\n", Core::QuotedText(name).Get(),
                            this->numVertices, this->fileVertexWidth);
    }
    // the blocks the header promises must all lie in the file
    int64_t need = (int64_t)HeaderSize + (int64_t)this->numGroupsInHeader * GroupRecordSize +
                   (int64_t)this->numVertices * this->fileVertexWidth * 4 + (int64_t)this->numTriangles * 6 +
                   (int64_t)this->numEdges * 8;
    // One group, three vertices of width 3, one triangle and no edges need 28 + 24 + 36 + 6 = 94
    // bytes. A longer file is accepted and its tail is not read.
    if (need > fileSize)
    {
        return this->Refuse("zZvx2Loader: '%s' is truncated or its counts are wrong (%lld bytes needed, %lld held)!\n",
                            Core::QuotedText(name).Get(), (long long)need, (long long)fileSize);
    }
    this->groups.Clear();
    // Reading the records one after another leaves the file position at the vertex block, where
    // ReadVertices goes on.
    for (int i = 0; i < this->numGroupsInHeader; i++)
    {
        unsigned char rec[GroupRecordSize];
        if (!this->ReadBlock(rec, GroupRecordSize))
        {
            // ReadBlock has already printed the reason, so the file is closed without a second
            // message.
            this->Close();
            return false;
        }
        this->AddGroup(LittleInt(rec), LittleInt(rec + 4), LittleInt(rec + 8), LittleInt(rec + 12),
                       LittleInt(rec + 16), LittleInt(rec + 20));
    }
    return zMeshLoader::Open();
}

//------------------------------------------------------------------------------
void
zZvx2Loader::Close()
{
    this->CloseFile();
}

//------------------------------------------------------------------------------
bool
zZvx2Loader::ReadBlock(void* buffer, int numBytes)
{
    // A size of zero succeeds without touching the file, so an empty block is no error.
    if (numBytes > 0 && numBytes != this->file->Read(buffer, numBytes))
    {
        z_printf("zZvx2Loader: could not read from '%s'!\n", Core::QuotedText(this->filename.Get()).Get());
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
/**
    The file is little-endian like the machine, so the slots are copied as
    they are.
*/
bool
zZvx2Loader::ReadVertices(void* buffer, int bufferSize)
{
    // The blocks are read in file order without seeking. ReadVertices, ReadIndices and ReadEdges
    // must therefore be called in that order, each once, or they take bytes from the wrong block.
    z_assert(this->file);
    z_assert(buffer);
    z_assert_as((int64_t)this->numVertices * this->vertexWidth * 4 == bufferSize,
                "(this->numVertices * this->vertexWidth * int(sizeof(float))) == bufferSize");
    if (this->vertexComponents == this->fileVertexComponents)
    {
        // With equal component masks the widths must agree too, since bufferSize follows
        // vertexWidth but the block in the file follows fileVertexWidth.
        z_assert(this->vertexWidth == this->fileVertexWidth);
        return this->ReadBlock(buffer, bufferSize);
    }
    size_t fileBytes = (size_t)this->numVertices * this->fileVertexWidth * 4;
    Scratch scratch(fileBytes);
    // The whole block is read even if few components are wanted, which also moves the file on to
    // the indices. The cast to int holds because Open limited the product of count and width.
    if (!this->ReadBlock(scratch.Get(), (int)fileBytes))
    {
        return false;
    }
    const unsigned char* src = scratch.Get();
    unsigned char* dst = (unsigned char*)buffer;
    for (int v = 0; v < this->numVertices; v++)
    {
        for (int bit = 0; bit < zVertexComponents::NumComponents; bit++)
        {
            uint32_t c = 1u << bit;
            if (this->fileVertexComponents & c)
            {
                int bytes = zVertexComponents::GetComponentWidth(c) * 4;
                // If a component of width 3 is unwanted and one of width 2 is wanted, each vertex
                // takes 20 bytes from the source and puts 8 into the buffer.
                if (this->vertexComponents & c)
                {
                    memcpy(dst, src, bytes);
                    dst += bytes;
                }
                // The source moves on for skipped components as well, or the next one would be
                // read from the wrong place.
                src += bytes;
            }
        }
    }
    return true;
}

//------------------------------------------------------------------------------
bool
zZvx2Loader::ReadIndices(void* buffer, int bufferSize)
{
    z_assert(this->file);
    z_assert(buffer);
    if (Index16 == this->indexType)
    {
        z_assert_as((int64_t)this->numIndices * 2 == bufferSize, "(this->numIndices * int(sizeof(ushort))) == bufferSize");
        // The check runs on the finished buffer, and only if the read succeeded.
        return this->ReadBlock(buffer, bufferSize) && this->CheckIndices(buffer, this->numIndices, false);
    }
    z_assert_as((int64_t)this->numIndices * 4 == bufferSize, "(this->numIndices * int(sizeof(uint))) == bufferSize");
    // The file holds 16-bit indices whatever the index type, so for 32-bit ones half of bufferSize
    // is read into scratch memory and widened from there.
    Scratch ptr16((size_t)this->numIndices * 2);
    if (!this->ReadBlock(ptr16.Get(), this->numIndices * 2))
    {
        return false;
    }
    const uint16_t* src = (const uint16_t*)ptr16.Get();
    uint32_t* dst = (uint32_t*)buffer;
    for (int i = 0; i < this->numIndices; i++)
    {
        // The source is unsigned, so 0xFFFF becomes 65535 and not -1.
        dst[i] = src[i];
    }
    return this->CheckIndices(buffer, this->numIndices, true);
}

//------------------------------------------------------------------------------
bool
zZvx2Loader::ReadEdges(void* buffer, int bufferSize)
{
    z_assert(this->file);
    z_assert(buffer);
    // False here means that the mesh has no edges, and no message is printed. A caller that wants
    // to tell this from a failed read has to look at the edge count.
    if (this->numEdges < 1)
    {
        return false;
    }
    z_assert_as((int64_t)this->numEdges * 8 == bufferSize, "(this->numEdges * 4 * sizeof(ushort)) == bufferSize");
    return this->ReadBlock(buffer, bufferSize) && this->CheckEdges((const Edge*)buffer, this->numEdges);
}
