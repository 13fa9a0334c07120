//------------------------------------------------------------------------------
//  map.cc
//------------------------------------------------------------------------------
#include "framework/navigation/map.h"
#include <algorithm>
#include <cstdarg>
#include <cfloat>
#include <cmath>
#include <cstring>
#include "engine/gfx2/zgfxserver2.h"
#include "engine/kernel/zfile.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/tools/zmeshbuilder.h"
#include "engine/tools/zmeshbundle.h"
#include "framework/game/time/timesource.h"
#include "foundation/util/random.h"
#include "platform/file/file.h"

namespace Navigation
{
FoundationImplementClass(Navigation::Map, Foundation::RefCounted);

namespace
{
/// positions beyond this and penalties outside 0..MaxPenalty are refused:
/// they would overflow the search costs
const float MaxCoordinate = 1.0e9f;
const float MaxPenalty = 1.0e6f;
/// nodes nearer than this to a point are found by GetNearestNode
const float NearestRadius = 3.0f;

/// a bounds-checked reader over the file's bytes
struct ByteReader
{
    const uint8_t* data;
    size_t size;
    size_t pos;

    // Relies on pos never passing size: the subtraction is unsigned and would wrap to a huge
    // count, and the bounds checks would then let reads run past the data. LoadFromMemory jumps to
    // byte 8 only after seeing that size is at least 8.
    size_t Remaining() const { return this->size - this->pos; }
    // Int and Float return false and leave both the value and pos untouched when fewer than 4
    // bytes remain. The copy goes through memcpy because a byte pointer promises no alignment; the
    // bytes are taken in the machine's own order.
    bool Int(int32_t& v)
    {
        if (this->Remaining() < 4) return false;
        memcpy(&v, this->data + this->pos, 4);
        this->pos += 4;
        return true;
    }
    bool Float(float& v)
    {
        if (this->Remaining() < 4) return false;
        memcpy(&v, this->data + this->pos, 4);
        this->pos += 4;
        return true;
    }
};

// Appends the four bytes in the machine's own order, the same way ByteReader::Int takes them back.
void
PutInt(std::vector<uint8_t>& out, int32_t v)
{
    uint8_t b[4];
    memcpy(b, &v, 4);
    out.insert(out.end(), b, b + 4);
}

void
PutFloat(std::vector<uint8_t>& out, float v)
{
    uint8_t b[4];
    memcpy(b, &v, 4);
    out.insert(out.end(), b, b + 4);
}

// The attribute has the compiler check the arguments from the second parameter on against the
// format in the first.
zString __attribute__((format(printf, 1, 2)))
Text(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    zString s;
    s.FormatWithArgs(fmt, args);
    va_end(args);
    return s;
}

bool
ValidCoordinate(float f)
{
    // Within this limit squared distances stay finite in a float: two nodes at opposite corners
    // lie 2e9 apart on each axis, which gives 1.2e19.
    return std::isfinite(f) && std::fabs(f) <= MaxCoordinate;
}

/// nodes in the left subtree of a left-balanced complete tree of n entries
int
LeftSize(int n)
{
    // No entries or a single one leave nothing for a left subtree. The early return also keeps
    // halfLast below from shifting by -1, as h would be 0.
    if (n <= 1)
    {
        return 0;
    }
    // h becomes the depth of the lowest level, full the number of entries above that level and
    // last the number on it. The left subtree gets half of the full levels under the root and at
    // most halfLast entries of the lowest one. For n = 6: h = 2, full = 3, last = 3, halfLast = 2,
    // so the left side holds 1 + 2 = 3 entries and the right side the remaining 2.
    int h = 0;
    while ((2 << h) <= n)
    {
        h++;
    }
    int full = (1 << h) - 1;
    int last = n - full;
    int halfLast = 1 << (h - 1);
    return (full - 1) / 2 + std::min(last, halfLast);
}

vector3
Normalized(vector3 v)
{
    v.norm();
    return v;
}

/// where Save writes a file before it moves it into place
zString
TempName(const zString& file, const char* ext)
{
    zString s = file;
    s.Append(ext);
    return s;
}
} // namespace

//------------------------------------------------------------------------------
Map::Map() : kdDirty(true), debugLinesTime(0.0)
{
}

Map::~Map()
{
}

//------------------------------------------------------------------------------
bool
Map::Load(const zString& filename)
{
    z_assert(filename.IsValid());
    std::string bytes;
    // An unreadable file ends here with the current graph untouched. The name travels on to
    // LoadFromMemory for its refusal messages.
    if (!zFileServer2::Instance()->ReadWholeFile(filename, IO::FileKinds::NavigationMap, bytes))
    {
        return false;
    }
    return this->LoadFromMemory((const uint8_t*)bytes.data(), bytes.size(), filename);
}

//------------------------------------------------------------------------------
/**
    Parses into fresh arrays and takes them only when the whole file is a
    valid graph, so a refused file leaves the map as it was.
*/
bool
Map::LoadFromMemory(const uint8_t* data, size_t size, const zString& name)
{
    ByteReader r = { data, size, 0 };
    zString fault;
    int32_t version = 0;
    std::vector<Node> newNodes;
    std::vector<int32_t> newNeighbors;
    std::vector<std::vector<int32_t>> newSegments;

    // Prints the reason beside the quoted name and returns false, so a check can report and leave
    // in one statement.
    auto refuse = [&](const zString& why) {
        z_printf("Navigation::Map: '%s' refused: %s\n", Core::QuotedText(name.Get()).Get(), why.Get());
        return false;
    };

    int32_t a = 0, b = 0;
    // Two leading -1 values announce a header. A file without one begins with its node count,
    // which must be positive, so the two forms can't be confused; it is read from byte 0 as
    // version 0. Data shorter than 8 bytes leaves a and b at 0 and goes the same way.
    if (size >= 8)
    {
        memcpy(&a, data, 4);
        memcpy(&b, data + 4, 4);
    }
    if (-1 == a && -1 == b)
    {
        int32_t headerSize = 0;
        r.pos = 8;
        if (!r.Int(headerSize) || !r.Int(version))
        {
            return refuse(Text("the file ends inside its header"));
        }
        if (version < 0 || version > FileVersion)
        {
            return refuse(Text("unknown version %d", version));
        }
    }

    int32_t numNodes = 0;
    if (!r.Int(numNodes))
    {
        return refuse(Text("the file ends before its node count"));
    }
    // The least a node can take: three floats and a neighbour count make 16 bytes, and the later
    // versions add a border value and a penalty of 4 bytes each.
    const size_t minNodeBytes = 16 + (version >= 2 ? 4 : 0) + (version >= 1 ? 4 : 0);
    if (numNodes <= 0)
    {
        return refuse(Text("node count %d", numNodes));
    }
    // Checked before the resize, so a damaged count can't ask for a huge allocation; dividing
    // instead of multiplying keeps the test from overflowing. At version 2 a node takes at least
    // 24 bytes, so 100 remaining bytes hold no more than 4 nodes.
    if ((size_t)numNodes > r.Remaining() / minNodeBytes)
    {
        return refuse(Text("%d nodes do not fit the file's %d remaining bytes", numNodes, (int)r.Remaining()));
    }
    newNodes.resize(numNodes);
    for (int32_t i = 0; i < numNodes; i++)
    {
        Node& n = newNodes[i];
        int32_t k = 0;
        if (!r.Float(n.position.x) || !r.Float(n.position.y) || !r.Float(n.position.z) || !r.Int(k))
        {
            return refuse(Text("the file ends inside node %d", i));
        }
        if (!ValidCoordinate(n.position.x) || !ValidCoordinate(n.position.y) || !ValidCoordinate(n.position.z))
        {
            return refuse(Text("node %d has an invalid position", i));
        }
        if (k < 0 || k > MaxNeighbors)
        {
            return refuse(Text("node %d has %d neighbours", i, k));
        }
        // Once the whole list is known to fit, the reads in the loop below can't fail, which is
        // why their result isn't tested.
        if ((size_t)k > r.Remaining() / 4)
        {
            return refuse(Text("the file ends inside the neighbours of node %d", i));
        }
        // The neighbours of all nodes share one buffer; a node keeps its start index and its
        // count. The start has to be taken before the ids are pushed.
        n.firstNeighbor = (int32_t)newNeighbors.size();
        n.numNeighbors = (uint16_t)k;
        for (int32_t j = 0; j < k; j++)
        {
            int32_t id = 0;
            r.Int(id);
            // The test is against the announced count, since a node may name a neighbour that
            // comes later in the file.
            if (id < 0 || id >= numNodes)
            {
                return refuse(Text("node %d names neighbour %d of %d nodes", i, id, numNodes));
            }
            newNeighbors.push_back(id);
        }
        // Version 0 has neither field, version 1 only the border, and from version 2 on the
        // penalty precedes the border. Fields that are absent keep the defaults of Node.
        if (version >= 2)
        {
            if (!r.Float(n.penalty))
            {
                return refuse(Text("the file ends inside node %d", i));
            }
            // NaN needs the isfinite test: it compares false with both limits and would otherwise
            // pass.
            if (!std::isfinite(n.penalty) || n.penalty < 0.0f || n.penalty > MaxPenalty)
            {
                return refuse(Text("node %d has penalty %g", i, (double)n.penalty));
            }
        }
        if (version >= 1)
        {
            int32_t border = 0;
            if (!r.Int(border))
            {
                return refuse(Text("the file ends inside node %d", i));
            }
            n.border = border > 0;
        }
    }

    int32_t numSegments = 0;
    if (!r.Int(numSegments))
    {
        return refuse(Text("the file ends before its segment count"));
    }
    // Each segment takes at least the 4 bytes of its own count, which bounds the resize below.
    if (numSegments < 0 || (size_t)numSegments > r.Remaining() / 4)
    {
        return refuse(Text("%d segments do not fit the file", numSegments));
    }
    newSegments.resize(numSegments);
    for (int32_t s = 0; s < numSegments; s++)
    {
        int32_t c = 0;
        if (!r.Int(c))
        {
            return refuse(Text("the file ends inside segment %d", s));
        }
        if (c <= 0)
        {
            return refuse(Text("segment %d: numNodes > 0", s));
        }
        // As with the neighbours, this lets the loop read its ids without testing each read.
        if ((size_t)c > r.Remaining() / 4)
        {
            return refuse(Text("the file ends inside segment %d", s));
        }
        newSegments[s].resize(c);
        for (int32_t j = 0; j < c; j++)
        {
            int32_t id = 0;
            r.Int(id);
            if (id < 0 || id >= numNodes)
            {
                return refuse(Text("segment %d names node %d of %d nodes", s, id, numNodes));
            }
            newSegments[s][j] = id;
        }
    }
    // Leftover bytes mean that the counts and the content disagree, so the file is refused even
    // though the graph could be read.
    if (r.Remaining() > 0)
    {
        return refuse(Text("%d bytes follow the segments", (int)r.Remaining()));
    }

    // CheckGraph works on the members, so the new arrays are swapped in first. The old ones wait
    // in the local vectors, and on a fault the same three swaps bring them back.
    this->nodes.swap(newNodes);
    this->neighborBuffer.swap(newNeighbors);
    this->segments.swap(newSegments);
    fault = this->CheckGraph();
    if (fault.IsValid())
    {
        this->nodes.swap(newNodes);
        this->neighborBuffer.swap(newNeighbors);
        this->segments.swap(newSegments);
        return refuse(Text("%s", fault.Get()));
    }
    // The tree and the debug lines were made from the old nodes. Building the tree here can't meet
    // an empty map, as a node count of 0 has been refused above.
    this->kdDirty = true;
    this->debugLines.clear();
    this->BuildKdTree();
    return true;
}

//------------------------------------------------------------------------------
bool
Map::SetGraph(const Util::Array<vector3>& positions, const Util::Array<Util::Array<int>>& neighbors)
{
    // One neighbour list per position. The graph is written as a version 0 file image and loaded
    // like any other, so it passes the same checks and a bad graph leaves the map unchanged. An
    // empty array is refused for its node count of 0.
    z_assert(positions.Size() == neighbors.Size());
    std::vector<uint8_t> bytes;
    PutInt(bytes, -1);
    PutInt(bytes, -1);
    PutInt(bytes, 16);
    PutInt(bytes, 0);
    PutInt(bytes, positions.Size());
    for (int i = 0; i < positions.Size(); i++)
    {
        PutFloat(bytes, positions[i].x);
        PutFloat(bytes, positions[i].y);
        PutFloat(bytes, positions[i].z);
        PutInt(bytes, neighbors[i].Size());
        for (int j = 0; j < neighbors[i].Size(); j++)
        {
            PutInt(bytes, neighbors[i][j]);
        }
    }
    // No segments.
    PutInt(bytes, 0);
    return this->LoadFromMemory(bytes.data(), bytes.size(), "graph");
}

//------------------------------------------------------------------------------
/**
    The graph rules: every node has a neighbour, neighbours list each other,
    no node lists itself, segments hold nodes. Symmetry is checked over the
    sorted edge list, so a file of many long lists stays fast.
*/
zString
Map::CheckGraph() const
{
    zString fault;
    std::vector<uint64_t> edges;
    edges.reserve(this->neighborBuffer.size());
    for (int i = 0; i < (int)this->nodes.size(); i++)
    {
        const Node& n = this->nodes[i];
        if (0 == n.numNeighbors)
        {
            fault.Format("node %d: numNeighbors > 0 (Node with no neighbors)", i);
            return fault;
        }
        for (int j = 0; j < n.numNeighbors; j++)
        {
            uint32_t v = (uint32_t)this->neighborBuffer[n.firstNeighbor + j];
            if ((uint32_t)i == v)
            {
                fault.Format("node %d: i != neighborIndex (Node has it self as neighbor)", i);
                return fault;
            }
            // Node in the upper half, neighbour in the lower, so sorting orders the edges by node
            // and then by neighbour.
            edges.push_back(((uint64_t)(uint32_t)i << 32) | v);
        }
    }
    std::sort(edges.begin(), edges.end());
    for (uint64_t e : edges)
    {
        // Swapping the halves gives the edge seen from the other end: 1 to 2 is
        // 0x0000000100000002, its counterpart 0x0000000200000001. If the sorted list lacks it, the
        // neighbour doesn't list the node.
        uint64_t back = (e << 32) | (e >> 32);
        if (!std::binary_search(edges.begin(), edges.end(), back))
        {
            fault.Format("node %d, neighbour %d: found (this->nodes[neighborIndex].neighbors.Find(i))", (int)(e >> 32),
                         (int)(e & 0xffffffffu));
            return fault;
        }
    }
    for (int s = 0; s < (int)this->segments.size(); s++)
    {
        if (this->segments[s].empty())
        {
            fault.Format("segment %d: numNodes > 0", s);
            return fault;
        }
        for (int32_t id : this->segments[s])
        {
            if (id < 0 || id >= (int32_t)this->nodes.size())
            {
                fault.Format("segment %d: this->segments[i].nodes[j] >= 0 && this->segments[i].nodes[j] < (uint) "
                             "this->nodes.Size()",
                             s);
                return fault;
            }
        }
    }
    // Still empty here, which LoadFromMemory takes as a valid graph.
    return fault;
}

//------------------------------------------------------------------------------
int
Map::GetNeighbor(int i, int j) const
{
    // The caller must pass an existing node id for i; the assertions cover only j.
    const Node& n = this->nodes[i];
    z_assert(0 <= j);
    z_assert(n.numNeighbors > j);
    return this->neighborBuffer[n.firstNeighbor + j];
}

//------------------------------------------------------------------------------
//  kd-tree: entry e has its children at 2e and 2e + 1, root at 1.
//------------------------------------------------------------------------------
void
Map::BuildKdTree()
{
    z_assert(!this->nodes.empty());
    int n = (int)this->nodes.size();
    // Entry 0 stays unused because the root is 1, hence n + 1 entries.
    this->kdTree.assign(n + 1, KdEntry{ vector3(), -1, -1 });
    // BuildKd reorders this list of ids and leaves the nodes where they are, since neighbours and
    // segments refer to nodes by index.
    std::vector<int> ids(n);
    for (int i = 0; i < n; i++)
    {
        ids[i] = i;
    }
    this->BuildKd(ids, 0, n, 1);
    this->kdDirty = false;
}

void
Map::BuildKd(std::vector<int>& ids, int first, int count, int entry)
{
    if (count <= 0)
    {
        return;
    }
    z_assert(entry < (int)this->kdTree.size());
    // The bounding box of this range decides the split: the axis on which the points spread
    // widest, with x preferred to y and y to z on a tie.
    vector3 lo = this->nodes[ids[first]].position, hi = lo;
    for (int i = first + 1; i < first + count; i++)
    {
        const vector3& p = this->nodes[ids[i]].position;
        lo.set(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi.set(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
    vector3 ext = hi - lo;
    int axis = (ext.x >= ext.y && ext.x >= ext.z) ? 0 : ((ext.y >= ext.z) ? 1 : 2);
    // The split must follow LeftSize and not a plain half, so that numbering children 2e and 2e +
    // 1 fills the entries 1 to n without gaps.
    int left = LeftSize(count);
    // Puts the point of rank left where a full sort would, with no greater value before it and no
    // smaller one after it. That is all the two recursive calls need. Points level with the median
    // on this axis may land on either side.
    std::nth_element(ids.begin() + first, ids.begin() + first + left, ids.begin() + first + count, [&](int a, int b) {
        return this->nodes[a].position[axis] < this->nodes[b].position[axis];
    });
    int median = ids[first + left];
    KdEntry& k = this->kdTree[entry];
    k.point = this->nodes[median].position;
    k.id = median;
    // An axis of -1 marks a leaf, where the searches turn back. When a range holds two points
    // there is a left child but no right one; the missing child's number is n + 1, past the array,
    // and the searches return on that too.
    k.axis = (int8_t)((count > 1) ? axis : -1);
    this->BuildKd(ids, first, left, 2 * entry);
    this->BuildKd(ids, first + left + 1, count - left - 1, 2 * entry + 1);
}

// best is a squared distance and serves as both limit and result. A node must be strictly nearer
// to replace it, so bestId keeps the caller's value when nothing lies within the limit.
void
Map::NearestKd(int entry, const vector3& p, float& best, int& bestId) const
{
    if (entry >= (int)this->kdTree.size())
    {
        return;
    }
    const KdEntry& k = this->kdTree[entry];
    float d2 = (k.point - p).lensquared();
    if (d2 < best)
    {
        best = d2;
        bestId = k.id;
    }
    if (k.axis < 0)
    {
        return;
    }
    // The signed distance from p to the splitting plane tells on which side p lies; a point on the
    // plane goes right first.
    float diff = p[k.axis] - k.point[k.axis];
    int nearChild = (diff < 0.0f) ? 2 * entry : 2 * entry + 1;
    int farChild = (diff < 0.0f) ? 2 * entry + 1 : 2 * entry;
    // The side holding p is searched first because a hit there lowers best and can spare the other
    // side.
    this->NearestKd(nearChild, p, best, bestId);
    // Nothing across the plane is nearer than the plane itself. With best at 4 and the plane 3
    // units away, 9 is not below 4 and the far side is skipped.
    if (diff * diff < best)
    {
        this->NearestKd(farChild, p, best, bestId);
    }
}

// Like NearestKd, but the limit r2 stays fixed and each node strictly inside it is collected. The
// ids come out in the order of the walk, not by distance.
void
Map::RadiusKd(int entry, const vector3& p, float r2, Util::Array<int>& out) const
{
    if (entry >= (int)this->kdTree.size())
    {
        return;
    }
    const KdEntry& k = this->kdTree[entry];
    if ((k.point - p).lensquared() < r2)
    {
        out.Append(k.id);
    }
    if (k.axis < 0)
    {
        return;
    }
    float diff = p[k.axis] - k.point[k.axis];
    int nearChild = (diff < 0.0f) ? 2 * entry : 2 * entry + 1;
    int farChild = (diff < 0.0f) ? 2 * entry + 1 : 2 * entry;
    this->RadiusKd(nearChild, p, r2, out);
    if (diff * diff < r2)
    {
        this->RadiusKd(farChild, p, r2, out);
    }
}

int
Map::GetNearestNode(const vector3& p)
{
    if (this->nodes.empty())
    {
        return -1;
    }
    if (this->kdDirty)
    {
        this->BuildKdTree();
    }
    // The limit starts at 9, the square of 3 units, so a node exactly 3 units away isn't found and
    // the result stays -1 unless one is nearer.
    float best = NearestRadius * NearestRadius;
    int id = -1;
    this->NearestKd(1, p, best, id);
    return id;
}

int
Map::GetNearestNodeUnlimited(const vector3& p)
{
    if (this->nodes.empty())
    {
        return -1;
    }
    if (this->kdDirty)
    {
        this->BuildKdTree();
    }
    // The same search with the largest float as its limit, so distance no longer rules a node out.
    float best = FLT_MAX;
    int id = -1;
    this->NearestKd(1, p, best, id);
    return id;
}

Util::Array<int>
Map::GetNodesInRadius(const vector3& p, float r)
{
    Util::Array<int> out;
    if (this->nodes.empty())
    {
        return out;
    }
    if (this->kdDirty)
    {
        this->BuildKdTree();
    }
    // The tree compares squared distances, hence r * r. A radius of 0 finds nothing, not even a
    // node at p itself.
    this->RadiusKd(1, p, r * r, out);
    return out;
}

//------------------------------------------------------------------------------
/**
    An edge with a triangle on one side only lies on the border; it is
    directed so that the walkable side is on its left.
*/
Util::Array<Map::Edge>
Map::GetBorderEdges()
{
    Util::Array<Edge> edges;
    const int n = (int)this->nodes.size();
    // each node's neighbours sorted: the third corners of an edge are found
    // by walking the shorter list and looking each up in the other
    std::vector<uint8_t> onBorder(n, 0);
    // A sorted copy with the layout of neighborBuffer, so firstNeighbor and numNeighbors fit both.
    // The original keeps its order, which Serialize writes out.
    std::vector<int32_t> sorted(this->neighborBuffer);
    for (const Node& node : this->nodes)
    {
        std::sort(sorted.begin() + node.firstNeighbor, sorted.begin() + node.firstNeighbor + node.numNeighbors);
    }
    for (int i = 0; i < n; i++)
    {
        const Node& ni = this->nodes[i];
        for (int jj = 0; jj < ni.numNeighbors; jj++)
        {
            int j = this->neighborBuffer[ni.firstNeighbor + jj];
            // Neighbours list each other, so every edge turns up from both ends; it is handled
            // from the end with the lower id.
            if (j <= i)
            {
                continue;
            }
            // m is the horizontal perpendicular of the edge. With i at (0, 0, 0) and j at (1, 0,
            // 0), d is (-1, 0, 0) and m is (0, 0, -1).
            vector3 d = this->nodes[i].position - this->nodes[j].position;
            vector3 m = Normalized(vector3(-d.z, 0.0f, d.x));
            bool left = false, right = false;
            const Node& nj = this->nodes[j];
            const Node& walk = (ni.numNeighbors < nj.numNeighbors) ? ni : nj;
            const Node& look = (ni.numNeighbors < nj.numNeighbors) ? nj : ni;
            const int32_t* lookFirst = sorted.data() + look.firstNeighbor;
            const int32_t* lookEnd = lookFirst + look.numNeighbors;
            for (int kk = 0; kk < walk.numNeighbors && !(left && right); kk++)
            {
                int k = this->neighborBuffer[walk.firstNeighbor + kk];
                // A node that neighbours both i and j forms a triangle with the edge.
                if (k == i || k == j || !std::binary_search(lookFirst, lookEnd, k))
                {
                    continue;
                }
                // The sign of m % u tells the side of the third corner, with height ignored.
                // Continuing the example, k at (0, 0, -1) gives u = (0, 0, 1) and a product of -1,
                // so k is on the left as one goes from i to j.
                vector3 u = this->nodes[i].position - this->nodes[k].position;
                u.y = 0.0f;
                u.norm();
                if (m % u < 0.0f)
                {
                    left = true;
                }
                else
                {
                    right = true;
                }
            }
            // Triangles on both sides make this an inner edge.
            if (left && right)
            {
                continue;
            }
            if (right)
            {
                edges.Append(Edge{ j, i });
            }
            else if (left)
            {
                edges.Append(Edge{ i, j });
            }
            else
            {
                // With no triangle at all there is no walkable side to choose, so the edge is
                // entered in both directions and reported.
                edges.Append(Edge{ j, i });
                edges.Append(Edge{ i, j });
                const vector3& p = this->nodes[i].position;
                z_printf("Unhandled edge: x:%.2f y:%.2f z:%.2f\n", p.x, p.y, p.z);
            }
            // This changes the map: both ends become border nodes with a penalty of exactly 0.25,
            // whatever they had before.
            for (int e : { i, j })
            {
                Node& ne = this->nodes[e];
                ne.border = true;
                ne.penalty = 0.25f;
                onBorder[e] = 1;
            }
        }
    }
    // the neighbours of border nodes: at least 0.125 (raising once per
    // border node gives what raising once per border edge would)
    for (int e = 0; e < n; e++)
    {
        if (!onBorder[e])
        {
            continue;
        }
        const Node& ne = this->nodes[e];
        for (int kk = 0; kk < ne.numNeighbors; kk++)
        {
            Node& nk = this->nodes[this->neighborBuffer[ne.firstNeighbor + kk]];
            // Taking the maximum leaves border nodes at their 0.25 and higher penalties as they
            // are; a plain inner neighbour goes from 0 to 0.125.
            nk.penalty = std::max(nk.penalty, 0.125f);
        }
    }
    return edges;
}

//------------------------------------------------------------------------------
/**
    Merges edges that continue one another in a straight line, in passes
    until a pass merges nothing.
*/
Util::Array<Map::Edge>
Map::ReduceEdges(const Util::Array<Edge>& edges)
{
    std::vector<Edge> w(edges.begin(), edges.end());
    for (;;)
    {
        size_t before = w.size();
        std::vector<Edge> r;
        r.reserve(w.size());
        while (!w.empty())
        {
            // e is a working copy; its entry stays at the back of w until the scan is done, so the
            // scan starts one before it.
            Edge e = w.back();
            // Taken once from the edge as it was at the start of the scan. Later pieces are
            // compared with this direction and not with the piece before them, so a gentle curve
            // isn't swallowed bit by bit within one scan.
            vector3 t = Normalized(this->nodes[e.to].position - this->nodes[e.from].position);
            for (int f = (int)w.size() - 2; f >= 0; f--)
            {
                const Edge g = w[f];
                int b = e.to;
                // The limit of 0.99 allows a bend of about 8 degrees: a bend of 5 gives 0.996 and
                // merges, one of 10 gives 0.985 and doesn't.
                if (g.from == b &&
                    std::fabs(t % Normalized(this->nodes[g.to].position - this->nodes[b].position)) > 0.99f)
                {
                    e.to = g.to;
                    this->nodes[b].border = true;
                    w.erase(w.begin() + f);
                }
                else if (g.to == b &&
                         std::fabs(t % Normalized(this->nodes[b].position - this->nodes[g.from].position)) > 0.99f)
                {
                    // Here g ends where e ends, so e continues to the start of g.
                    e.to = g.from;
                    w.erase(w.begin() + f);
                }
            }
            // The erased entries all lay before e's own entry, which is therefore still the last
            // one.
            w.pop_back();
            r.push_back(e);
        }
        w.swap(r);
        // A scan runs through w once, so a piece that fits only after a later extension is missed
        // until the next pass. A pass that continues the loop has removed at least one edge, so
        // the loop ends.
        if (w.size() == before)
        {
            break;
        }
    }
    Util::Array<Edge> out;
    for (const Edge& e : w)
    {
        out.Append(e);
    }
    return out;
}

//------------------------------------------------------------------------------
/**
    A wall two units high along each reduced border edge, each vertex moved
    0.3 outwards along its mean wall normal, cut into pieces that 16-bit
    indices can address. Pieces go to temporary names first, listed in
    written; the caller moves them into place.
*/
bool
Map::BuildBorderCollide(const zString& dir, const zString& name, Util::Array<zString>& written)
{
    Util::Array<Edge> edges = this->GetBorderEdges();
    if (edges.IsEmpty())
    {
        // Having no walls to build isn't a failure: written stays empty and Save goes on with the
        // map file.
        z_printf("Error: No border edges generated for Navmap!\n");
        return true;
    }
    Util::Array<Edge> reduced = this->ReduceEdges(edges);
    z_printf("Reduced edges by %u from %u to %u\n", (unsigned)(edges.Size() - reduced.Size()),
             (unsigned)edges.Size(), (unsigned)reduced.Size());

    // Maps a node to its first wall vertex, -1 while it has none, so that edges meeting at a node
    // share their vertices.
    std::vector<int> vertexOf(this->nodes.size(), -1);
    std::vector<vector3> coords;
    std::vector<vector3> normalSum;
    std::vector<int> normalCount;
    std::vector<int> triangles;
    auto vertex = [&](int node) {
        if (vertexOf[node] < 0)
        {
            // A node gets two consecutive vertices, the foot at v and the top, two units higher,
            // at v + 1. The loop over the edges relies on this pairing.
            vertexOf[node] = (int)coords.size();
            coords.push_back(this->nodes[node].position);
            coords.push_back(this->nodes[node].position + vector3(0.0f, 2.0f, 0.0f));
            normalSum.resize(coords.size());
            normalCount.resize(coords.size(), 0);
        }
        return vertexOf[node];
    };
    for (const Edge& e : reduced)
    {
        int va = vertex(e.from);
        int vb = vertex(e.to);
        vector3 d = this->nodes[e.to].position - this->nodes[e.from].position;
        // Border edges have the walkable side on their left, and this perpendicular points to
        // their right, away from it.
        vector3 w = Normalized(vector3(-d.z, 0.0f, d.x));
        for (int v : { va, va + 1, vb, vb + 1 })
        {
            normalSum[v] += w;
            normalCount[v]++;
        }
        // Two triangles make one wall panel between the foot and top vertices of both ends.
        triangles.insert(triangles.end(), { va, va + 1, vb, vb, va + 1, vb + 1 });
    }
    z_printf("Building border collide with %u vertices\n", (unsigned)coords.size());

    zMeshBuilder builder;
    for (size_t i = 0; i < coords.size(); i++)
    {
        // Averaging before normalising moves a corner vertex along the line between its walls.
        // Normals (1, 0, 0) and (0, 0, 1) average to (0.5, 0, 0.5), which normalises to about
        // 0.707 on x and z, so the vertex moves about 0.21 on each.
        vector3 n = normalCount[i] > 0 ? normalSum[i] * (1.0f / normalCount[i]) : vector3();
        n.norm();
        zMeshBuilder::Vertex v;
        v.SetCoord(coords[i] + n * 0.3f);
        builder.AddVertex(v);
    }
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
    {
        zMeshBuilder::Triangle tri;
        tri.SetVertexIndices(triangles[t], triangles[t + 1], triangles[t + 2]);
        builder.AddTriangle(tri);
    }

    zFileServer2* fs = zFileServer2::Instance();
    zMeshBundle bundle;
    bundle.Bundle(builder, 65535);
    for (int m = 0; m < bundle.GetNumMeshes(); m++)
    {
        zString file;
        file.Format("%s%s_%d.zvx2", dir.Get(), name.Get(), m);
        // The final name is tested before the temporary piece is written, so a protected file
        // stops the save before any old file has been moved.
        if (fs->FileExists(file) && fs->IsReadOnly(file))
        {
            z_printf("File '%s' is read only\nPlease remove write protection before pressing OK\n", Core::QuotedText(file.Get()).Get());
            return false;
        }
        zString tmp;
        tmp.Format("%s%s_%d.tmp.zvx2", dir.Get(), name.Get(), m);
        // Listed before the attempt to write, so that a half-written piece is deleted too when
        // Save discards.
        written.Append(tmp);
        if (!bundle.GetMeshAt(m)->Save(fs, tmp.Get()))
        {
            z_printf("Failed to save mesh file '%s'\n", Core::QuotedText(file.Get()).Get());
            return false;
        }
    }
    return true;
}

//------------------------------------------------------------------------------
std::vector<uint8_t>
Map::Serialize() const
{
    std::vector<uint8_t> out;
    // Only an estimate to spare reallocations; the vector grows past it when the segments need
    // more.
    out.reserve(24 + this->nodes.size() * 32 + this->neighborBuffer.size() * 4);
    PutInt(out, -1);
    PutInt(out, -1);
    PutInt(out, 16);
    PutInt(out, FileVersion);
    PutInt(out, (int32_t)this->nodes.size());
    // The order of the fields has to match what LoadFromMemory reads for FileVersion: position,
    // neighbours, penalty, border. The state of closed nodes, free and blockers, isn't written.
    for (const Node& n : this->nodes)
    {
        PutFloat(out, n.position.x);
        PutFloat(out, n.position.y);
        PutFloat(out, n.position.z);
        PutInt(out, n.numNeighbors);
        for (int j = 0; j < n.numNeighbors; j++)
        {
            PutInt(out, this->neighborBuffer[n.firstNeighbor + j]);
        }
        PutFloat(out, n.penalty);
        PutInt(out, n.border ? 1 : 0);
    }
    PutInt(out, (int32_t)this->segments.size());
    for (const std::vector<int32_t>& s : this->segments)
    {
        PutInt(out, (int32_t)s.size());
        for (int32_t id : s)
        {
            PutInt(out, id);
        }
    }
    return out;
}

//------------------------------------------------------------------------------
/**
    Every file goes to a temporary name first; only when all of them are
    written do they replace the old ones, which step aside until the last
    new file is in place, so a failed Save leaves the old files as they
    were. Wall pieces of an earlier save beyond the new count go, or the
    level would load stale walls.
*/
bool
Map::Save(const zString& filename)
{
    z_assert(filename.IsValid());
    zFileServer2* fs = zFileServer2::Instance();
    const char* path = filename.Get();
    const char* cut = 0;
    // Leaves cut at the last separator, a colon included. From "a/b/map.x" come the directory
    // "a/b/", with its separator, and the name "map", to which the piece numbers are added.
    // Without a separator the directory stays empty and no path is made.
    for (const char* p = path; *p; p++)
    {
        if ('/' == *p || '\\' == *p || ':' == *p)
        {
            cut = p;
        }
    }
    zString dir = cut ? filename.ExtractRange(0, (int)(cut - path) + 1) : zString();
    zString name(cut ? cut + 1 : path);
    name.StripExtension();

    if (dir.IsValid() && !fs->MakePath(dir))
    {
        z_printf("Failed to create '%s'-'%s' path!\n", Core::QuotedText(dir.Get()).Get(), Core::QuotedText(fs->ManglePath(dir).Get()).Get());
        return false;
    }

    Util::Array<zString> written;
    // Deletes the temporary files listed so far and returns false, so a failing step can clean up
    // and leave in one statement.
    auto discard = [&]() {
        for (const zString& f : written)
        {
            Platform::FileDelete(fs->ManglePath(f).Get());
        }
        return false;
    };
    // Has to run before Serialize: GetBorderEdges and ReduceEdges set border flags and penalties
    // on the nodes, and the file should carry them.
    if (!this->nodes.empty() && !this->BuildBorderCollide(dir, name, written))
    {
        return discard();
    }
    // Counted before the map's own temporary file joins the list, so the entries 0 to numPieces -
    // 1 of written are the wall pieces in order.
    int numPieces = written.Size();

    if (fs->FileExists(filename) && fs->IsReadOnly(filename))
    {
        z_printf("File '%s' is read only\nPlease remove write protection before pressing OK\n", Core::QuotedText(filename.Get()).Get());
        return discard();
    }
    zString tmp = TempName(filename, ".tmp");
    zFile* file = fs->NewFileObject();
    if (!file->Open(tmp, "wb"))
    {
        file->Release();
        z_printf("Navigation::Map: could not write '%s'\n", Core::QuotedText(filename.Get()).Get());
        return discard();
    }
    // Listed once the file is open, so the failures from here on delete it.
    written.Append(tmp);
    std::vector<uint8_t> bytes = this->Serialize();
    int n = file->Write(bytes.data(), (int)bytes.size());
    file->Close();
    file->Release();
    // A short write, as on a full disk, counts as a failure; nothing has replaced an old file yet.
    if (n != (int)bytes.size())
    {
        z_printf("Navigation::Map: could not write '%s'\n", Core::QuotedText(filename.Get()).Get());
        return discard();
    }

    // the new files and the names they take, the pieces first
    std::vector<std::pair<std::string, std::string>> moves;
    for (int m = 0; m < numPieces; m++)
    {
        zString piece;
        piece.Format("%s%s_%d.zvx2", dir.Get(), name.Get(), m);
        moves.emplace_back(fs->ManglePath(written[m]).Get(), fs->ManglePath(piece).Get());
    }
    // The map file goes last. The loop that performs the moves relies on this to choose its
    // message.
    moves.emplace_back(fs->ManglePath(tmp).Get(), fs->ManglePath(filename).Get());
    // the old files that make way, pieces beyond the new count included
    std::vector<std::string> olds;
    for (const auto& mv : moves)
    {
        olds.push_back(mv.second);
    }
    // Pieces are numbered without gaps, so the first missing name ends the search. If the last
    // save made 5 pieces and this one 3, _3 and _4 are added here.
    for (int m = numPieces;; m++)
    {
        zString stale;
        stale.Format("%s%s_%d.zvx2", dir.Get(), name.Get(), m);
        if (!fs->FileExists(stale))
        {
            break;
        }
        olds.push_back(fs->ManglePath(stale).Get());
    }

    // old files step aside, the new ones move in; any failure puts back
    // what was there before
    std::vector<std::string> asideOf;
    // Together with asideOf this records what has really been done, so a roll back undoes those
    // renames and no others.
    std::vector<std::string> movedIn;
    auto rollBack = [&]() {
        // New files go first, because the old ones need their names back. The temporary files
        // still waiting are then removed by discard.
        for (const std::string& f : movedIn)
        {
            Platform::FileDelete(f.c_str());
        }
        for (const std::string& f : asideOf)
        {
            Platform::FileRename((f + ".old").c_str(), f.c_str());
        }
        return discard();
    };
    for (const std::string& f : olds)
    {
        // On a first save there is nothing to set aside.
        if (!Platform::PathIsFile(f.c_str()))
        {
            continue;
        }
        if (!Platform::FileRename(f.c_str(), (f + ".old").c_str()))
        {
            z_printf("Navigation::Map: could not write '%s'\n", Core::QuotedText(filename.Get()).Get());
            return rollBack();
        }
        // Entered only after the rename succeeded, or a roll back would try to restore a file that
        // never moved.
        asideOf.push_back(f);
    }
    for (size_t i = 0; i < moves.size(); i++)
    {
        if (!Platform::FileRename(moves[i].first.c_str(), moves[i].second.c_str()))
        {
            if (i + 1 < moves.size())
            {
                z_printf("Failed to save mesh file '%s'\n", Core::QuotedText(moves[i].second.c_str()).Get());
            }
            else
            {
                z_printf("Navigation::Map: could not write '%s'\n", Core::QuotedText(filename.Get()).Get());
            }
            return rollBack();
        }
        movedIn.push_back(moves[i].second);
    }
    // Reached when every new file is in place; until then the .old copies are the way back.
    for (const std::string& f : asideOf)
    {
        Platform::FileDelete((f + ".old").c_str());
    }
    return true;
}

//------------------------------------------------------------------------------
/**
    Edge lines near the camera, rebuilt at most once a second, and markers
    on the nodes around the point 10 units ahead of the view.
*/
void
Map::RenderDebug()
{
    if (!zGfxServer2::HasInstance() || this->nodes.empty())
    {
        return;
    }
    zGfxServer2* gfx = zGfxServer2::Instance();
    const matrix44& invView = gfx->GetTransform(zGfxServer2::InvView);
    const vector3 eye = invView.pos_component();
    // Without an input time source the time stays 0, and the lines are then rebuilt only while the
    // list is empty.
    double now = Game::InputTimeSource::HasInstance() ? Game::InputTimeSource::Instance()->GetTime() : 0.0;
    if (this->debugLines.empty() || now - this->debugLinesTime > 1.0)
    {
        this->debugLines.clear();
        this->debugLinesTime = now;
        // The limit counts points, two to a line, and is tested between nodes, so the last node
        // may go a little beyond it. The draw call below cuts the number to 50000 points, or 25000
        // lines.
        for (int i = 0; i < (int)this->nodes.size() && this->debugLines.size() < 50000; i++)
        {
            const Node& n = this->nodes[i];
            if ((n.position - eye).len() >= 50.0f)
            {
                continue;
            }
            for (int j = 0; j < n.numNeighbors; j++)
            {
                int v = this->neighborBuffer[n.firstNeighbor + j];
                // Draws an edge from its end with the higher id, so it isn't entered twice.
                if (v < i)
                {
                    vector3 lifted = n.position;
                    // Lifts this end by a random amount of up to 0.1 units.
                    lifted.y += (float)Util::Rand() / (float)Util::RandMax * 0.1f;
                    this->debugLines.push_back(lifted);
                    this->debugLines.push_back(this->nodes[v].position);
                }
            }
        }
    }
    gfx->BeginShapes();
    if (!this->debugLines.empty())
    {
        size_t numLines = std::min<size_t>(this->debugLines.size(), 50000) / 2;
        // The points are passed as a plain float array, three floats to a vertex.
        gfx->DrawShapePrimitives(zGfxServer2::LineList, (int)numLines, &this->debugLines[0].x, 3, matrix44(),
                                 vector4(0.2f, 1.0f, 0.2f, 0.8f));
    }
    // The view looks along its negative z axis, so subtracting the z row moves forward.
    vector3 ref = eye - invView.z_component() * 10.0f;
    // The unlimited search is needed because the point ahead may be far above or beside the graph.
    int centre = this->GetNearestNodeUnlimited(ref);
    if (centre >= 0)
    {
        Util::Array<int> near = this->GetNodesInRadius(this->nodes[centre].position, 10.0f);
        for (int id : near)
        {
            const Node& n = this->nodes[id];
            vector3 at = n.position + vector3(0.0f, 0.1f, 0.0f);
            if (n.penalty > 1e-7f)
            {
                matrix44 m;
                m.scale(vector3(0.1f, 0.1f, 0.1f));
                m.translate(at);
                // The blue fades as the penalty grows: 0.125 gives 0.5, and 0.25 gives black.
                gfx->DrawShape(zGfxServer2::Sphere, m, vector4(0.0f, 0.0f, 1.0f - n.penalty / 0.25f, 0.75f));
            }
            vector4 colour;
            bool box = true;
            // The first match decides: closed nodes are black even on the border, border nodes
            // red, other nodes with a penalty white. A free inner node without a penalty gets no
            // box.
            if (!n.free)
            {
                colour.set(0.0f, 0.0f, 0.0f, 1.0f);
            }
            else if (n.border)
            {
                colour.set(1.0f, 0.0f, 0.0f, 1.0f);
            }
            else if (n.penalty > 1e-7f)
            {
                colour.set(1.0f, 1.0f, 1.0f, 1.0f);
            }
            else
            {
                box = false;
            }
            if (box)
            {
                matrix44 m;
                m.scale(vector3(0.05f, 0.05f, 0.05f));
                m.translate(at);
                gfx->DrawShape(zGfxServer2::Box, m, colour);
            }
        }
    }
    gfx->EndShapes();
}

//------------------------------------------------------------------------------
int
Map::GetMemoryUsage() const
{
    // Capacities are counted, not sizes, because a vector holds on to its reserve. Each segment
    // adds its own vector object and the ids it holds.
    size_t segs = this->segments.capacity() * sizeof(std::vector<int32_t>);
    for (const std::vector<int32_t>& s : this->segments)
    {
        segs += s.capacity() * sizeof(int32_t);
    }
    return (int)(sizeof(Map) + this->kdTree.capacity() * sizeof(KdEntry) + this->nodes.capacity() * sizeof(Node) +
                 this->neighborBuffer.capacity() * sizeof(int32_t) + segs);
}

void
Map::PrintMemoryUsage() const
{
    // Summed as in GetMemoryUsage; a change to one of the two has to be made in the other, or the
    // printed parts no longer add up to its total.
    size_t segs = this->segments.capacity() * sizeof(std::vector<int32_t>);
    for (const std::vector<int32_t>& s : this->segments)
    {
        segs += s.capacity() * sizeof(int32_t);
    }
    z_printf("Navigation::Map memory size:\n\tClass: %d\n\tKdTree: %d\n\tNodes: %d\n\tNeighborBuffer: %d\n\tSegments: %d\n",
             (int)sizeof(Map), (int)(this->kdTree.capacity() * sizeof(KdEntry)),
             (int)(this->nodes.capacity() * sizeof(Node)), (int)(this->neighborBuffer.capacity() * sizeof(int32_t)),
             (int)segs);
}
} // namespace Navigation
