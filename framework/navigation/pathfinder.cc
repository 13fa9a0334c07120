//------------------------------------------------------------------------------
//  pathfinder.cc
//------------------------------------------------------------------------------
#include "framework/navigation/pathfinder.h"
#include <cmath>
#include <cstring>
#include "engine/gfx2/zgfxserver2.h"

namespace Navigation
{
// Finds a way between two positions on a Map with an A* search that can stop after any number of
// steps and go on later. A PathFinder waits until Step can borrow a PathNodeBuffer from the
// BufferController, searches over one or more calls, then writes the points into its Path3D and
// returns the buffer. The node records and the sorted open queue carry the search from one call to
// the next. A new map or target, or a suspend, discards that progress and puts the task back to
// waiting.
FoundationImplementClass(Navigation::Path3D, Foundation::RefCounted);
FoundationImplementClass(Navigation::BufferController, Foundation::RefCounted);
FoundationImplementClass(Navigation::PathFinder, Foundation::RefCounted);

namespace
{
const float MaxCost = 3.4028235e38f;

vector3
Normalized(vector3 v)
{
    v.norm();
    return v;
}

/// distance of p from the infinite line through a and b
float
LineDistance(const vector3& p, const vector3& a, const vector3& b)
{
    vector3 d = b - a;
    float l2 = d.lensquared();
    // a and b coincide, so there is no line and the distance to that point is used.
    if (l2 <= 0.0f)
    {
        return (p - a).len();
    }
    vector3 c = vector3::cross(p - a, d);
    return std::sqrt(c.lensquared() / l2);
}

/// the four-point midpoint between p1 and p2
vector3
Interpolate(const vector3& p0, const vector3& p1, const vector3& p2, const vector3& p3)
{
    // The weights add up to 1. Evenly spaced points on a line give the exact middle: 0, 1, 2, 3
    // yields 1.5. On a bend the result bulges to the outside and rounds the corner.
    return p0 * (-1.0f / 16.0f) + p1 * (9.0f / 16.0f) + p2 * (9.0f / 16.0f) - p3 * (1.0f / 16.0f);
}
} // namespace

//------------------------------------------------------------------------------
Path3D::Path3D() : completed(false), found(true)
{
}

float
Path3D::GetLength() const
{
    float len = 0.0f;
    for (int i = 1; i < this->points.Size(); i++)
    {
        len += vector3::Distance(this->points[i - 1], this->points[i]);
    }
    return len;
}

//------------------------------------------------------------------------------
void
PathNodeBuffer::Setup(int numNodes)
{
    this->nodeBuffer.resize(numNodes);
    // Clearing the touched flags is the only reset done here; the resize leaves records of an
    // earlier search as they were.
    this->touched.assign(numNodes, 0);
}

//------------------------------------------------------------------------------
BufferController* BufferController::Singleton = 0;

BufferController::BufferController()
{
    z_assert(0 == Singleton);
    Singleton = this;
}

BufferController::~BufferController()
{
    z_assert(Singleton);
    Singleton = 0;
}

BufferController*
BufferController::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

void
BufferController::Setup(int count)
{
    this->freeBuffer.clear();
    this->buffer.clear();
    // The free list holds addresses of these elements, so the vector must have its full size
    // before they are taken. Calling Setup while a buffer is lent out would leave its borrower
    // with a dangling pointer.
    this->buffer.resize(count);
    for (PathNodeBuffer& b : this->buffer)
    {
        this->freeBuffer.push_back(&b);
    }
}

PathNodeBuffer*
BufferController::AllocBuffer()
{
    // Callers must ask HasFreeBuffer first; an empty pool is not an ordinary result here.
    z_assert(0 < this->freeBuffer.size());
    z_assert(0 < this->buffer.size());
    PathNodeBuffer* b = this->freeBuffer.back();
    this->freeBuffer.pop_back();
    return b;
}

void
BufferController::FreeBuffer(PathNodeBuffer*& b)
{
    z_assert(b != 0);
    this->freeBuffer.push_back(b);
    // Clears the caller's own pointer, so giving the same buffer back twice through it trips the
    // assertion above.
    b = 0;
}

int
BufferController::GetMemoryUsage() const
{
    int bytes = (int)sizeof(BufferController);
    for (const PathNodeBuffer& b : this->buffer)
    {
        bytes += (int)sizeof(PathNodeBuffer) + b.GetMemoryUsage();
    }
    return bytes;
}

//------------------------------------------------------------------------------
PathFinder::PathFinder() :
    state(Invalid),
    pathNodeBuffer(0),
    queue(32),
    queueCount(0),
    startNode(-1),
    targetNode(-1),
    currentNode(-1)
{
}

PathFinder::~PathFinder()
{
    this->ReleaseBuffer();
}

void
PathFinder::ReleaseBuffer()
{
    if (this->pathNodeBuffer)
    {
        // Without a pool there is nowhere to return the buffer, and only the pointer is dropped.
        // Calling this without a buffer does nothing.
        if (BufferController::HasInstance())
        {
            BufferController::Instance()->FreeBuffer(this->pathNodeBuffer);
        }
        this->pathNodeBuffer = 0;
    }
}

//------------------------------------------------------------------------------
void
PathFinder::Setup(Map* m, const vector3& start, const vector3& target)
{
    z_assert(0 != m);
    z_assert(Invalid == this->state);
    this->map = m;
    this->state = Waiting;
    this->startPosition = start;
    this->targetPosition = target;
    this->path = Path3D::Create();
    this->path->SetTarget(target);
    this->path->SetCompleted(false);
    // Comes last, since it may already complete the path and the task.
    this->Restart();
}

void
PathFinder::FindNodes()
{
    z_assert(this->map->GetNumNodes() > 0);
    // Yields -1 when no node is closer than 3 to the position.
    this->startNode = this->map->GetNearestNode(this->startPosition);
    this->targetNode = this->map->GetNearestNode(this->targetPosition);
}

/**
    A path that is planned again gets its new way points in place of the
    old ones, never after them.
*/
void
PathFinder::Restart()
{
    // Callers release the buffer and set Waiting beforehand, because this may move the state on to
    // Completed. If both nodes are found, the old points stay in the path until BuildPath replaces
    // them.
    this->FindNodes();
    if (-1 == this->startNode || -1 == this->targetNode)
    {
        this->startNode = this->targetNode = -1;
        Util::Array<vector3>& points = this->path->Points();
        points.Clear();
        points.Append(this->startPosition);
        points.Append(this->targetPosition);
        this->path->SetTarget(this->targetPosition);
        this->path->SetCompleted(true);
        this->path->SetFound(false);
        this->state = Completed;
        return;
    }
    this->path->SetTarget(this->targetPosition);
    z_assert(this->startNode >= 0 && this->startNode < this->map->GetNumNodes());
    z_assert(this->targetNode >= 0 && this->targetNode < this->map->GetNumNodes());
}

void
PathFinder::ResetMap(Map* m)
{
    z_assert(this->map.isvalid());
    z_assert(this->path.isvalid());
    this->map = m;
    // Records and queue refer to node ids of the old map and mean nothing on the new one.
    this->ReleaseBuffer();
    this->state = Waiting;
    this->Restart();
}

void
PathFinder::UpdateTarget(const vector3& target)
{
    z_assert(this->map.isvalid());
    z_assert(this->path.isvalid());
    this->ReleaseBuffer();
    this->state = Waiting;
    this->targetPosition = target;
    this->Restart();
}

void
PathFinder::Suspend()
{
    if (Searching == this->state)
    {
        // Only a searching task holds a buffer. The positions and end nodes stay, so the next Step
        // with a free buffer starts the search from the beginning.
        this->ReleaseBuffer();
        this->state = Waiting;
    }
}

//------------------------------------------------------------------------------
int
PathFinder::Step(int maxSteps)
{
    z_assert(0 < maxSteps);
    // A task that Restart completed for lack of a node has -1 here, so completed tasks must not be
    // stepped.
    z_assert(-1 != this->startNode);
    z_assert(-1 != this->targetNode);
    if (Waiting == this->state && BufferController::HasInstance() && BufferController::Instance()->HasFreeBuffer())
    {
        this->pathNodeBuffer = BufferController::Instance()->AllocBuffer();
        this->StartSearch();
    }
    if (Searching != this->state)
    {
        return 0;
    }
    int steps = this->FindPath(maxSteps);
    if (Completed == this->state)
    {
        // Follows the from links in the buffer, so the buffer can be released only afterwards.
        this->BuildPath();
        this->ReleaseBuffer();
    }
    return steps;
}

void
PathFinder::StartSearch()
{
    z_assert(this->map.isvalid());
    z_assert(0 != this->pathNodeBuffer);
    // Must come before the first Enqueue, which reads and writes the start node's record.
    this->pathNodeBuffer->Setup(this->map->GetNumNodes());
    this->queueCount = 0;
    this->Enqueue(this->startNode, 0.0f);
    this->state = Searching;
}

/**
    No closed set: a node is expanded again when a cheaper route to it
    turns up later.
*/
int
PathFinder::FindPath(int maxSteps)
{
    z_assert(Searching == this->state);
    PathNodeBuffer& buf = *this->pathNodeBuffer;
    Map& m = *this->map;
    bool done = false;
    int steps = 0;
    while (steps < maxSteps)
    {
        // Each node taken from the queue is one step, including the last try that finds the target
        // or an empty queue. When the steps run out first, the state stays Searching and the next
        // call goes on with the same queue.
        steps++;
        this->currentNode = this->PopBest();
        if (-1 == this->currentNode || this->targetNode == this->currentNode)
        {
            done = true;
            break;
        }
        const Map::Node& node = m.GetNode(this->currentNode);
        // Neighbours are tested before they are queued, so this mostly concerns the start node. If
        // that is blocked, the queue is empty on the next round and the search ends without a
        // route, unless start and target share the node.
        if (!node.free)
        {
            continue;
        }
        if (0 == node.numNeighbors)
        {
            z_printf("PathFinder::FindPath: Found node without neighbors!\n");
            continue;
        }
        const float currentCost = buf.At(this->currentNode).cost;
        for (int j = 0; j < node.numNeighbors; j++)
        {
            int v = m.GetNeighbor(this->currentNode, j);
            // A blocked target is therefore never queued, and the search runs through all it can
            // reach before it gives up.
            if (!m.GetNode(v).free)
            {
                continue;
            }
            float newCost = currentCost + this->GetEdgeCost(this->currentNode, v);
            PathNode& pv = buf.At(v);
            if (pv.cost > newCost)
            {
                // Going back to the predecessor adds the same edge a second time, which cannot be
                // cheaper as long as penalties are not negative.
                z_assert(v != buf.At(this->currentNode).from);
                z_assert(this->currentNode > -1);
                pv.from = this->currentNode;
                this->Enqueue(v, newCost);
            }
        }
    }
    if (done)
    {
        this->state = Completed;
    }
    return steps;
}

float
PathFinder::GetEdgeCost(int a, int b) const
{
    const Map::Node& na = this->map->GetNode(a);
    const Map::Node& nb = this->map->GetNode(b);
    float dx = na.position.x - nb.position.x;
    float dz = na.position.z - nb.position.z;
    float d = std::sqrt(dx * dx + dz * dz);
    // Distance is measured on the ground plane, so climbing costs nothing extra. An edge of length
    // 2 between penalties 0.5 and 0.25 costs 2 + 4 * 0.75 = 5.
    return d + d * 2.0f * (na.penalty + nb.penalty);
}

/// octile distance to the target plus a small tie-breaker toward the straight line
float
PathFinder::GetHeuristic(const vector3& p) const
{
    const vector3& t = this->targetPosition;
    const vector3& s = this->startPosition;
    float dz = std::fabs(p.z - t.z);
    float dx = std::fabs(p.x - t.x);
    float m = (dx < dz) ? dx : dz;
    // Diagonal steps for the shorter side, straight ones for the rest: dx = 3 and dz = 1 give
    // 1.414 + 2 = 3.414.
    float octile = m * 1.4142137f + (dx + dz - 2.0f * m);
    // The cross product is zero on the line from start to target and grows with the offset from
    // it. From (0,0) to (10,0) the point (4,1) gets 10 * 0.01 = 0.1.
    float tie = std::fabs((p.x - t.x) * (s.z - t.z) - (s.x - t.x) * (p.z - t.z)) * 0.01f;
    return octile + tie;
}

//------------------------------------------------------------------------------
//  The open queue is sorted by descending total cost; the best is last.
//------------------------------------------------------------------------------
int
PathFinder::FindQueuePosition(float x) const
{
    int lo = 0, hi = this->queueCount;
    while (lo != hi)
    {
        int mid = (lo + hi) / 2;
        // Finds the first entry whose total is not above x. For totals 9, 7, 7, 4 and x = 7 that
        // is index 1, so a new entry goes in front of its equals and is popped after them.
        if (x < this->pathNodeBuffer->At(this->queue[mid]).totalcost)
        {
            lo = mid + 1;
        }
        else
        {
            hi = mid;
        }
    }
    return lo;
}

void
PathFinder::Enqueue(int node, float cost)
{
    PathNode& pn = this->pathNodeBuffer->At(node);
    if (pn.inQueue)
    {
        // The old entry must be found by the old total, before the record changes: the queue is
        // sorted by values read from the records. Entries of equal total are then scanned for the
        // node itself.
        int index = this->FindQueuePosition(pn.totalcost);
        while (index < this->queueCount && this->queue[index] != node)
        {
            index++;
        }
        z_assert(index >= 0);
        z_assert(index < this->queueCount);
        memmove(&this->queue[index], &this->queue[index + 1], (this->queueCount - index - 1) * sizeof(int32_t));
        this->queueCount--;
    }
    // Makes room before the shift below, which moves the tail one slot up.
    if (this->queueCount == (int)this->queue.size())
    {
        this->queue.resize(this->queue.size() * 2);
    }
    // Zero stands for not yet computed. A node whose true estimate is zero is just computed again
    // with the same result.
    if (0.0f == pn.heuristic)
    {
        pn.heuristic = this->GetHeuristic(this->map->GetNode(node).position);
    }
    pn.cost = cost;
    pn.totalcost = cost + pn.heuristic;
    pn.inQueue = true;
    int index = this->FindQueuePosition(pn.totalcost);
    memmove(&this->queue[index + 1], &this->queue[index], (this->queueCount - index) * sizeof(int32_t));
    this->queue[index] = node;
    this->queueCount++;
    z_assert(index == 0 || this->pathNodeBuffer->At(this->queue[index - 1]).totalcost > pn.totalcost);
    z_assert(index + 1 == this->queueCount || this->pathNodeBuffer->At(this->queue[index + 1]).totalcost <= pn.totalcost);
}

int
PathFinder::PopBest()
{
    if (0 == this->queueCount)
    {
        return -1;
    }
    // The cheapest entry is last, so taking it moves nothing. With inQueue cleared, a cheaper
    // route found later can queue the node again.
    int node = this->queue[--this->queueCount];
    this->pathNodeBuffer->At(node).inQueue = false;
    return node;
}

//------------------------------------------------------------------------------
/**
    The node chain from the target back to the start, thinned where the
    way runs straight in open ground, with zig-zags removed and smoothed
    midpoints around border nodes; the exact target last. Replaces the
    path's points.
*/
void
PathFinder::BuildPath()
{
    z_assert(Completed == this->state);
    Util::Array<vector3>& points = this->path->Points();
    points.Clear();
    if (-1 == this->currentNode)
    {
        points.Append(this->targetPosition);
        this->path->SetCompleted(true);
        this->path->SetFound(false);
        return;
    }
    z_assert(this->targetNode == this->currentNode);

    struct Record
    {
        vector3 pos;
        bool border;
    };
    std::vector<Record> a;
    int k = 0;
    // Ends after the start node, the one without a predecessor.
    for (int n = this->targetNode; n != -1; n = this->pathNodeBuffer->At(n).from)
    {
        const Map::Node& node = this->map->GetNode(n);
        if (node.border)
        {
            k = 0;
        }
        Record r = { node.position, node.border };
        // k counts nodes since the last border node, which is always kept. In a straight open
        // chain n0 to n5, n2 replaces n1 and n4 replaces n3, leaving n0, n2, n4, n5. A node that
        // strays 0.2 or more from the line between its neighbours stays.
        if ((k & 1) || k < 2 || a.size() < 2 || LineDistance(a.back().pos, a[a.size() - 2].pos, node.position) >= 0.2f)
        {
            a.push_back(r);
        }
        else
        {
            a.back() = r;
        }
        k++;
    }
    if (a.size() > 1)
    {
        // The last record is the start node. Without it the path leads straight to the next kept
        // node instead of back to the start node first.
        a.pop_back();
    }

    for (size_t r = 0; r + 3 < a.size();)
    {
        vector3 d1 = Normalized(a[r + 1].pos - a[r].pos);
        vector3 d2 = Normalized(a[r + 2].pos - a[r + 1].pos);
        vector3 d3 = Normalized(a[r + 3].pos - a[r + 2].pos);
        // Outer legs within about 26 degrees of each other and a middle leg turned by less than
        // about 66 make a zig-zag. (0,0), (1,0), (2,1), (3,1) becomes (0,0), (3,1). A straight run
        // passes too and collapses. r stays put after an erase, so the new leg is tested again.
        if (d1 % d3 > 0.9f && d1 % d2 > 0.4f)
        {
            a.erase(a.begin() + r + 1, a.begin() + r + 3);
        }
        else
        {
            r++;
        }
    }

    const int n = (int)a.size();
    std::vector<vector3> mid;
    std::vector<bool> used;
    if (n > 2)
    {
        mid.resize(n - 1);
        used.resize(n - 1);
        for (int j = 0; j < n - 1; j++)
        {
            // At both ends the end point stands in for the missing outer neighbour.
            int i0 = (j == 0) ? 0 : j - 1;
            int i3 = (j == n - 2) ? n - 1 : j + 2;
            mid[j] = Interpolate(a[i0].pos, a[j].pos, a[j + 1].pos, a[i3].pos);
            used[j] = a[i0].border || a[j].border || a[j + 1].border || a[i3].border;
        }
    }
    // The records run from target to start, so they are written backwards, and mid[r], which lies
    // between r + 1 and r, goes before record r. Three records with both midpoints used give a2,
    // mid1, a1, mid0, a0 and then the target.
    for (int r = n - 1; r >= 0; r--)
    {
        if (r < (int)mid.size() && used[r])
        {
            points.Append(mid[r]);
        }
        points.Append(a[r].pos);
    }
    points.Append(this->targetPosition);
    this->path->SetCompleted(true);
    this->path->SetFound(true);
}

//------------------------------------------------------------------------------
void
PathFinder::RenderDebug()
{
    if (!this->pathNodeBuffer || !zGfxServer2::HasInstance())
    {
        return;
    }
    zGfxServer2* gfx = zGfxServer2::Instance();
    float startHeuristic = this->pathNodeBuffer->At(this->startNode).heuristic;
    gfx->BeginShapes();
    for (int i = 0; i < this->queueCount; i++)
    {
        int node = this->queue[i];
        float c = this->pathNodeBuffer->At(node).heuristic / startHeuristic;
        // Written as a negation so that the NaN of 0 / 0 also becomes 1. Boxes turn from blue to
        // red as their estimate falls toward zero.
        if (!(c < 1.0f))
        {
            c = 1.0f;
        }
        matrix44 m;
        m.scale(vector3(0.1f, 0.1f, 0.1f));
        m.translate(this->map->GetNode(node).position + vector3(0.0f, 0.1f, 0.0f));
        gfx->DrawShape(zGfxServer2::Box, m, vector4(1.0f - c, 0.0f, c, 1.0f));
    }
    gfx->EndShapes();
}

int
PathFinder::GetMemoryUsage() const
{
    // The borrowed buffer is left out, since the pool already counts it.
    return (int)(sizeof(PathFinder) + this->queue.size() * sizeof(int32_t));
}
} // namespace Navigation
