#pragma once
//------------------------------------------------------------------------------
/**
    @class Navigation::Map

    The walkable area of one level as a graph: nodes at world positions,
    each with its neighbour nodes, a triangulation of the ground. The path
    finder searches it, blockades close nodes and raise the cost around
    them, the navigation server holds the current level's map.

    The ".map" file, little-endian 32-bit values without gaps:

        [-1, -1, 16, version]                optional header (version 0 without)
        N, N x node                          node: x y z (floats), k, k ids,
                                             penalty (float, version >= 2),
                                             border (int > 0, version >= 1)
        S, S x segment                       segment: c, c node ids

    A file is outside input: every count and id is checked against the
    bytes that remain and against N, and a file that does not hold a
    valid graph is refused with a message, leaving the map as it was.

    Save derives the border of the walkable area first (border flags and
    penalties) and writes it as wall collide meshes "<dir><name>_<m>.zvx2"
    next to the map file.
*/
#include <cstdint>
#include <vector>
#include "framework/foundation/refcounted.h"
#include "foundation/util/array.h"
#include "engine/mathlib/vector3.h"
#include "engine/util/zstring.h"

namespace Navigation
{
class Map : public Foundation::RefCounted
{
    FoundationDeclareClass(Map);
public:
    struct Node
    {
        vector3 position;
        /// index of the first neighbour in the shared neighbour buffer
        int32_t firstNeighbor = 0;
        uint16_t numNeighbors = 0;
        /// may be entered; false while an active blockade covers the node
        bool free = true;
        /// on the border of the walkable area or next to an active blockade
        bool border = false;
        /// extra cost factor of every edge touching the node
        float penalty = 0.0f;
        /// active blockades covering the node
        int blockers = 0;
    };
    /// a directed edge of the border, walkable area on its left
    struct Edge
    {
        int32_t from;
        int32_t to;
    };
    enum { MaxNeighbors = 65535, FileVersion = 2 };

    Map();

    /// reads a ".map" file; false (with a message) when it cannot be read or is malformed
    bool Load(const zString& filename);
    /// reads a ".map" file held in memory; name is used in messages only
    bool LoadFromMemory(const uint8_t* data, size_t size, const zString& name);
    /// derives the border, writes the border meshes and the map file; false
    /// (with a message) when anything cannot be written, and then nothing is
    bool Save(const zString& filename);
    /// the file's bytes as Save writes them (border not derived here)
    std::vector<uint8_t> Serialize() const;
    /// replaces the graph; nodes' neighbours are given per node; false with a
    /// message when it breaks the graph rules (nothing is changed then)
    bool SetGraph(const Util::Array<vector3>& positions, const Util::Array<Util::Array<int>>& neighbors);

    int GetNumNodes() const { return (int)this->nodes.size(); }
    Node& GetNode(int i) { return this->nodes[i]; }
    const Node& GetNode(int i) const { return this->nodes[i]; }
    /// the j-th neighbour of node i
    int GetNeighbor(int i, int j) const;
    int GetNumSegments() const { return (int)this->segments.size(); }
    const std::vector<int32_t>& GetSegment(int i) const { return this->segments[i]; }

    /// nearest node closer than 3 (strictly), or -1
    int GetNearestNode(const vector3& p);
    /// nearest node without distance limit, or -1 for an empty map
    int GetNearestNodeUnlimited(const vector3& p);
    /// every node strictly closer than r to p
    Util::Array<int> GetNodesInRadius(const vector3& p, float r);
    void BuildKdTree();

    /// the directed border edges; sets border flags and penalties on their nodes
    Util::Array<Edge> GetBorderEdges();
    /// the border merged into straight runs, as Save writes its walls
    Util::Array<Edge> ReduceEdges(const Util::Array<Edge>& edges);

    void RenderDebug();
    /// bytes in use by the map
    int GetMemoryUsage() const;
    void PrintMemoryUsage() const;

protected:
    ~Map() override;

private:
    struct KdEntry
    {
        vector3 point;
        int32_t id;
        /// 0, 1, 2; -1 for a leaf
        int8_t axis;
    };
    /// first fault of the graph rules, empty when it holds
    zString CheckGraph() const;
    void BuildKd(std::vector<int>& ids, int first, int count, int entry);
    void NearestKd(int entry, const vector3& p, float& best, int& bestId) const;
    void RadiusKd(int entry, const vector3& p, float r2, Util::Array<int>& out) const;
    /// the wall meshes: false with a message when a piece cannot be written;
    /// names of the written files go to written
    bool BuildBorderCollide(const zString& dir, const zString& name, Util::Array<zString>& written);

    std::vector<Node> nodes;
    std::vector<int32_t> neighborBuffer;
    std::vector<std::vector<int32_t>> segments;
    std::vector<KdEntry> kdTree;
    bool kdDirty;
    std::vector<vector3> debugLines;
    double debugLinesTime;
};
} // namespace Navigation
FoundationRegisterClass(Navigation::Map);
