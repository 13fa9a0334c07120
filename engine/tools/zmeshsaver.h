#pragma once
//------------------------------------------------------------------------------
/**
    @class zMeshSaver

    Writes a mesh builder to a file; made for one save. zWin32MeshSaver
    writes z3d2 text, ZVX2 files (little- or big-endian, with the builder's
    packing) and one z3d text file per group; zWiiMeshSaver writes the
    big-endian display-list file ".zwdl".

    Every writer sorts the builder's triangles and lists their groups
    first. Meshes a format cannot hold (16-bit indices, a display list of
    more than 65535 indices) are refused with a message and nothing is
    written.
*/
#include <cstdint>
#include "engine/tools/zmeshbuilder.h"

class zFile;

//------------------------------------------------------------------------------
/// converts values between two byte orders (0 little-endian, 1 big-endian)
class ByteOrder
{
public:
    ByteOrder(int from, int to) : swap(from != to) {}
    uint16_t Convert(uint16_t v) const { return swap ? (uint16_t)((v >> 8) | (v << 8)) : v; }
    uint32_t Convert(uint32_t v) const;
    int32_t Convert(int32_t v) const { return (int32_t)Convert((uint32_t)v); }
    float Convert(float v) const;

private:
    bool swap;
};

//------------------------------------------------------------------------------
class zMeshSaver
{
public:
    zMeshSaver() : meshBuilder(0) {}
    virtual ~zMeshSaver() {}
    void SetMeshBuilder(zMeshBuilder* b);
    virtual bool Save(const zString& filename) = 0;

    /// 4 bytes: (c + 1) * 0.5 * 255 per axis, fourth 0
    static uint32_t PackNormalUnsigned(const vector3& v);
    /// 4 bytes: c * 64 as signed bytes, fourth 0
    static uint32_t PackNormalSigned64(const vector3& v);
    /// 4 bytes: c * 255 + 0.5, x first
    static uint32_t PackColor(const vector4& v);
    /// 4 bytes summing to 255; (255, 0, 0, 0) for no weight
    static uint32_t PackWeights(const vector4& v);
    /// two 16-bit values c * 8192, u first
    static void PackUv(const vector2& uv, int16_t& u, int16_t& v);
    /// 4 bytes: the joint indices
    static uint32_t PackJointIndices(const vector4& v);

protected:
    /// sorts the triangles and lists their groups; false (with a message)
    /// when there is no vertex or a triangle names one beyond 16 bits
    bool PrepareGroups(Util::Array<zMeshBuilder::Group>& groups, const char* who, const zString& filename);

    zMeshBuilder* meshBuilder;
};

//------------------------------------------------------------------------------
class zWin32MeshSaver : public zMeshSaver
{
public:
    zWin32MeshSaver() : byteOrder(0), swapPackedValues(true) {}
    void SetByteOrder(int o) { byteOrder = o; }
    void SetSwapPackedValues(bool b) { swapPackedValues = b; }
    /// by extension: "z3d2", "zvx2" or "z3d"
    bool Save(const zString& filename) override;

private:
    bool SaveZvx2(const zString& filename);
    bool SaveZ3d2(const zString& filename);
    bool SaveZ3dGroups(const zString& filename);

    int byteOrder;
    bool swapPackedValues;
};

//------------------------------------------------------------------------------
class zWiiMeshSaver : public zMeshSaver
{
public:
    /// writes the file name with the extension ".zwdl"
    bool Save(const zString& filename) override;
};
