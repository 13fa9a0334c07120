#pragma once
//------------------------------------------------------------------------------
/**
    @class zZvx2Loader

    Reads binary ZVX2 mesh files: little-endian, the magic "2XVZ" first, a
    header of seven 32-bit values, groups in triangle units, the vertices,
    16-bit indices and the edges.
*/
#include "engine/gfx2/zmeshloader.h"

class zZvx2Loader : public zMeshLoader
{
public:
    /// the magic as a 32-bit value, 'Z' in the most significant byte
    enum { Magic = ('Z' << 24) | ('V' << 16) | ('X' << 8) | '2' };
    /// bytes of the header and of one group record
    enum { HeaderSize = 7 * 4, GroupRecordSize = 6 * 4 };

    ~zZvx2Loader() override;
    bool Open() override;
    void Close() override;
    bool ReadVertices(void* buffer, int bufferSize) override;
    bool ReadIndices(void* buffer, int bufferSize) override;
    bool ReadEdges(void* buffer, int bufferSize) override;

private:
    /// reads exactly numBytes; false (with a message) on a short read
    bool ReadBlock(void* buffer, int numBytes);
};
