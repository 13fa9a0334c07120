#pragma once
//------------------------------------------------------------------------------
/**
    @class zMeshBuilder

    The editable in-memory mesh of the tools: vertices whose components are
    present one by one, triangles with group id, material id and usage
    flags, and edges. It never touches the render device. Load and Save
    read and write the mesh files (z3d, z3d2, ZVX2; zwdl for platform 2).

    Edges are made only by BuildEdges; they are 16-bit records, so a mesh
    with edges has fewer than 65535 vertices and triangles.
*/
#include <cstdint>
#include "engine/gfx2/zvertexcomponents.h"
#include "engine/mathlib/bbox3.h"
#include "engine/mathlib/matrix33.h"
#include "engine/mathlib/matrix44.h"
#include "engine/mathlib/plane.h"
#include "engine/mathlib/vector2.h"
#include "engine/util/zstring.h"
#include "foundation/util/array.h"
#include "foundation/util/fixedarray.h"

class zFileServer2;
class zMeshLoader;

class zMeshBuilder
{
public:
    //--------------------------------------------------------------------------
    class Vertex
    {
    public:
        enum Component
        {
            Coord = zVertexComponents::Coord,
            Normal = zVertexComponents::Normal,
            Uv0 = zVertexComponents::Uv0,
            Uv1 = zVertexComponents::Uv1,
            Uv2 = zVertexComponents::Uv2,
            Uv3 = zVertexComponents::Uv3,
            Color = zVertexComponents::Color,
            Tangent = zVertexComponents::Tangent,
            Binormal = zVertexComponents::Binormal,
            Weights = zVertexComponents::Weights,
            JIndices = zVertexComponents::JIndices,
        };
        enum Flag
        {
            Redundant = (1 << 0),
        };
        enum { MAX_TEXTURE_LAYERS = 4 };

        Vertex();
        void SetCoord(const vector3& v) { coord = v; compMask |= Coord; }
        const vector3& GetCoord() const { return coord; }
        void SetNormal(const vector3& v) { normal = v; compMask |= Normal; }
        const vector3& GetNormal() const { return normal; }
        void SetTangent(const vector3& v) { tangent = v; compMask |= Tangent; }
        const vector3& GetTangent() const { return tangent; }
        void SetBinormal(const vector3& v) { binormal = v; compMask |= Binormal; }
        const vector3& GetBinormal() const { return binormal; }
        void SetColor(const vector4& v) { color = v; compMask |= Color; }
        const vector4& GetColor() const { return color; }
        void SetUv(int layer, const vector2& v);
        const vector2& GetUv(int layer) const;
        void SetWeights(const vector4& v) { weights = v; compMask |= Weights; }
        const vector4& GetWeights() const { return weights; }
        void SetJointIndices(const vector4& v) { jointIndices = v; compMask |= JIndices; }
        const vector4& GetJointIndices() const { return jointIndices; }

        /// true when every component of the mask is present
        bool HasComponents(int mask) const { return (compMask & mask) == mask; }
        /// clears the bits; the values stay
        void RemoveComponents(int mask) { compMask &= ~mask; }
        int GetComponentMask() const { return compMask; }
        /// sets the component with a zero value; fatal for a non-component
        void ZeroComponent(int component);
        /// floats of the present components
        int GetWidth() const;
        void SetFlag(int mask) { flags |= mask; }
        bool CheckFlag(int mask) const { return (flags & mask) == mask; }

        /// -1, 0 or +1 over the components both have, within tolerances;
        /// +1 when the other's element is the greater
        int Compare(const Vertex& other) const;
        bool operator==(const Vertex& other) const { return 0 == Compare(other); }
        /// coord by m (row vector, translation in row 4); normal, tangent and binormal by r
        void Transform(const matrix44& m, const matrix33& r);
        /// this = a + (b - a) * t for the components of a except weights and joint indices
        void Interpolate(const Vertex& a, const Vertex& b, float t);
        /// takes the other's values and bits of the mask
        void CopyComponentsFrom(const Vertex& other, int mask);
        /// copies a value between components; the target's bit is not set
        void CopyComponentToComponent(int from, int to);

        vector3 coord;
        vector3 normal;
        vector3 tangent;
        vector3 binormal;
        vector4 color;
        vector2 uv[MAX_TEXTURE_LAYERS];
        vector4 weights;
        vector4 jointIndices;
        int compMask;
        int flags;

    private:
        /// the component's value as four floats, missing ones zero
        vector4 Read(int component) const;
        void Write(int component, const vector4& v);
    };

    //--------------------------------------------------------------------------
    class Triangle
    {
    public:
        enum Component
        {
            VertexIndices = (1 << 0),
            GroupId = (1 << 1),
            MaterialId = (1 << 2),
        };
        Triangle();
        void SetVertexIndices(int i0, int i1, int i2);
        void GetVertexIndices(int& i0, int& i1, int& i2) const;
        void SetGroupId(int i) { groupId = i; compMask |= GroupId; }
        int GetGroupId() const { return groupId; }
        void SetMaterialId(int i) { materialId = i; compMask |= MaterialId; }
        int GetMaterialId() const { return materialId; }
        void SetUsageFlags(int f) { usageFlags = f; }
        int GetUsageFlags() const { return usageFlags; }
        /// each of this triangle's indices occurs among the other's
        bool HasSameVertices(const Triangle& other) const;

        int vertexIndex[3];
        int usageFlags;
        int groupId;
        int materialId;
        /// carried along, never read here
        vector3 normal;
        vector3 tangent;
        vector3 binormal;
        int compMask;
    };

    //--------------------------------------------------------------------------
    struct Edge
    {
        uint16_t vertexIndex[2];
        /// 0xFFFF: no triangle on that side
        uint16_t faceIndex[2];
        int groupId;
    };
    enum { NoFace = 0xFFFF };

    //--------------------------------------------------------------------------
    class Group
    {
    public:
        Group() : id(0), usageFlags(1), materialId(0), firstTriangle(0), numTriangles(0) {}
        void SetId(int i) { id = i; }
        int GetId() const { return id; }
        void SetUsageFlags(int f) { usageFlags = f; }
        int GetUsageFlags() const { return usageFlags; }
        void SetMaterialId(int i) { materialId = i; }
        int GetMaterialId() const { return materialId; }
        void SetFirstTriangle(int i) { firstTriangle = i; }
        int GetFirstTriangle() const { return firstTriangle; }
        void SetNumTriangles(int i) { numTriangles = i; }
        int GetNumTriangles() const { return numTriangles; }

    private:
        int id;
        int usageFlags;
        int materialId;
        int firstTriangle;
        int numTriangles;
    };

    zMeshBuilder();
    ~zMeshBuilder();

    void AddVertex(const Vertex& v) { vertexArray.Append(v); }
    void AddTriangle(const Triangle& t) { triangleArray.Append(t); }
    int GetNumVertices() const { return vertexArray.Size(); }
    int GetNumTriangles() const { return triangleArray.Size(); }
    int GetNumEdges() const { return edgeArray.Size(); }
    Vertex& GetVertexAt(int i) const { return vertexArray[i]; }
    Triangle& GetTriangleAt(int i) const { return triangleArray[i]; }
    Edge& GetEdgeAt(int i) const { return edgeArray[i]; }
    /// discards everything and reserves these capacities
    void Reallocate(int numVertices, int numTriangles, int numEdges);
    /// empties the arrays, keeping their storage
    void Clear();
    /// vertices and triangles become copies of the other's
    void CopyFrom(const zMeshBuilder& other);
    /// appends the other's vertices and triangles, its group ids moved past this builder's
    void Append(const zMeshBuilder& other);
    void Transform(const matrix44& m);
    /// every vertex gets exactly the mask's components (new ones zero)
    void ForceVertexComponents(int mask);
    /// every vertex gets the union of all vertices' components
    void ExtendVertexComponents();
    void CopyVertexComponent(int from, int to);
    /// copies components of a cleaned copy back through its collapse map
    void CopyComponentsByCollapseMap(const zMeshBuilder& src, const Util::FixedArray<Util::Array<int>>& collapseMap,
                                     int mask);
    bbox3 GetBBox() const;
    bbox3 GetGroupBBox(int groupId) const;
    /// vertices with min < p <= max on every axis
    int CountVerticesInBox(const bbox3& box) const;
    /// (u, v) becomes (u, 1 - v)
    void FlipUvs();
    /// moves a triangle's uvs by whole units into the range; false when a layer does not fit
    bool FitTriangleUvsToRange(int triangleIndex, float rangeMin, float rangeMax);
    /// one vertex per triangle corner; empties the edges
    void UnshareVertices();
    void BuildVertexTriangleMap(Util::FixedArray<Util::Array<int>>& map) const;

    /// packing of the savers; nothing packs unless a tool sets these
    bool GetPackNormals() const { return packNormals; }
    void SetPackNormals(bool b) { packNormals = b; }
    bool GetPackUvs() const { return packUvs; }
    void SetPackUvs(bool b) { packUvs = b; }
    bool GetPackColors() const { return packColors; }
    void SetPackColors(bool b) { packColors = b; }
    bool GetPackWeights() const { return packWeights; }
    void SetPackWeights(bool b) { packWeights = b; }

    // clean-up, groups and edges
    /// merges vertices that compare equal; optionally lists the old indices per new vertex
    void Cleanup(Util::FixedArray<Util::Array<int>>* collapseMap);
    /// by group id, material id, usage flags, then the vertex indices
    void SortTriangles();
    /// one group per run of triangles with equal ids and flags (sort first)
    void BuildGroupMap(Util::Array<Group>& groupMap) const;
    int CountGroupTriangles(int groupId, int materialId, int usageFlags, int startIndex) const;
    int FindGroupTriangle(int groupId, int materialId, int usageFlags) const;
    void ApplyGroupMap(const Util::Array<Group>& groupMap);
    bool GetGroupVertexRange(int groupId, int& minIndex, int& maxIndex) const;
    bool GetGroupEdgeRange(int groupId, int& firstEdge, int& lastEdge) const;
    /// fills the edge array once; false (with a message) for meshes beyond 16-bit edge records
    bool BuildEdges();
    /// messages on faulty triangles and edges; empty when none
    Util::Array<zString> CheckGeometry() const;
    /// triangles repeating the vertex set of an earlier one
    Util::Array<int> FindDuplicateTriangles() const;
    void SplitGroup(const plane& p, int groupId, int posGroupId, int negGroupId, int& numPositive, int& numNegative);

    // file input and output
    /// by extension: "z3d", "z3d2", "zvx2"; the builder should be empty
    bool Load(zFileServer2* fileServer, const char* filename);
    /// by extension and platform; false for meshes the format cannot hold
    bool Save(zFileServer2* fileServer, const char* filename);
    /// 0 little-endian, 1 and 3 big-endian, 2 the console display list
    static int GetPlatform() { return platform; }
    static void SetPlatform(int p) { platform = p; }

private:
    bool LoadZ3d(zFileServer2* fileServer, const char* filename);
    bool ImportFile(zFileServer2* fileServer, const char* filename, zMeshLoader* meshLoader);

    static int platform;
    Util::Array<Vertex> vertexArray;
    Util::Array<Triangle> triangleArray;
    Util::Array<Edge> edgeArray;
    bool packNormals;
    bool packUvs;
    bool packColors;
    bool packWeights;
};
