#pragma once
//------------------------------------------------------------------------------
/**
    @class Navigation::Path3D
    The result of one path request: the way points from the first node
    after the start to the exact target, filled in later by the search.
    The requester waits for IsCompleted before it relies on the points and
    on IsFound.

    @class Navigation::BufferController
    The pool of path-node buffers (scratch memory of one search each); at
    most as many searches run at once as there are buffers.

    @class Navigation::PathFinder
    One path request as an A* search over the map's node graph, run in
    slices of a given number of steps (pops of the open queue). A task
    borrows a buffer while it searches and turns the node chain into the
    path's way points when it completes: nearly collinear nodes merged,
    zig-zags removed, smoothed midpoints around border nodes.

    States: Invalid -> Setup -> Waiting (or Completed at once when the
    start or the target has no node within 3) -> Searching once it holds
    a buffer -> Completed. ResetMap and UpdateTarget start over.
*/
#include <cstdint>
#include <vector>
#include "framework/foundation/refcounted.h"
#include "framework/navigation/map.h"
#include "foundation/util/array.h"
#include "engine/mathlib/vector3.h"

namespace Navigation
{
//------------------------------------------------------------------------------
class Path3D : public Foundation::RefCounted
{
    FoundationDeclareClass(Path3D);
public:
    Path3D();
    const Util::Array<vector3>& GetPoints() const { return this->points; }
    Util::Array<vector3>& Points() { return this->points; }
    const vector3& GetTarget() const { return this->target; }
    void SetTarget(const vector3& t) { this->target = t; }
    bool IsCompleted() const { return this->completed; }
    void SetCompleted(bool b) { this->completed = b; }
    /// false when the path does not reach the target through the map
    bool IsFound() const { return this->found; }
    void SetFound(bool b) { this->found = b; }
    /// sum of the distances between consecutive way points
    float GetLength() const;

private:
    Util::Array<vector3> points;
    vector3 target;
    bool completed;
    bool found;
};

//------------------------------------------------------------------------------
struct PathNode
{
    int32_t from;
    float cost;
    /// 0: not computed yet
    float heuristic;
    float totalcost;
    bool inQueue;
};

/// one search's scratch memory: a record per map node, set up on first touch
class PathNodeBuffer
{
public:
    /// fresh records for that many nodes, every one untouched
    void Setup(int numNodes);
    PathNode& At(int index)
    {
        z_assert(index < (int)this->nodeBuffer.size());
        if (!this->touched[index])
        {
            this->touched[index] = 1;
            this->nodeBuffer[index] = PathNode{ -1, 3.4028235e38f, 0.0f, 3.4028235e38f, false };
        }
        return this->nodeBuffer[index];
    }
    int GetMemoryUsage() const
    {
        return (int)(this->nodeBuffer.capacity() * sizeof(PathNode) + this->touched.capacity());
    }

private:
    std::vector<PathNode> nodeBuffer;
    std::vector<uint8_t> touched;
};

//------------------------------------------------------------------------------
class BufferController : public Foundation::RefCounted
{
    FoundationDeclareClass(BufferController);
public:
    BufferController();
    static BufferController* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// makes that many buffers, all free
    void Setup(int count);
    bool HasFreeBuffer() const { return !this->freeBuffer.empty(); }
    /// takes the last free buffer
    PathNodeBuffer* AllocBuffer();
    /// gives a buffer back; the caller's pointer becomes null
    void FreeBuffer(PathNodeBuffer*& buffer);
    int GetNumBuffers() const { return (int)this->buffer.size(); }
    int GetNumFreeBuffers() const { return (int)this->freeBuffer.size(); }
    int GetMemoryUsage() const;

protected:
    ~BufferController() override;

private:
    static BufferController* Singleton;
    std::vector<PathNodeBuffer> buffer;
    std::vector<PathNodeBuffer*> freeBuffer;
};

//------------------------------------------------------------------------------
class PathFinder : public Foundation::RefCounted
{
    FoundationDeclareClass(PathFinder);
public:
    enum State
    {
        Invalid = 0,
        Waiting,
        Searching,
        Completed,
    };

    PathFinder();
    /// takes the map and the request; may complete at once with a fallback path
    void Setup(Map* map, const vector3& start, const vector3& target);
    /// runs at most maxSteps pops; the number of steps done
    int Step(int maxSteps);
    /// starts over on another map (or the same one, changed)
    void ResetMap(Map* map);
    /// starts over toward a new target
    void UpdateTarget(const vector3& target);
    /// a searching task gives its buffer back and waits again
    void Suspend();
    void RenderDebug();
    int GetMemoryUsage() const;

    State GetState() const { return this->state; }
    bool IsCompleted() const { return Completed == this->state; }
    Path3D* GetPath() const { return this->path.get_unsafe(); }
    Map* GetMap() const { return this->map.get_unsafe(); }
    int GetStartNode() const { return this->startNode; }
    int GetTargetNode() const { return this->targetNode; }

protected:
    ~PathFinder() override;

private:
    void FindNodes();
    /// looks the nodes up again; a missing one completes with the fallback path
    void Restart();
    void StartSearch();
    int FindPath(int maxSteps);
    void BuildPath();
    float GetEdgeCost(int a, int b) const;
    float GetHeuristic(const vector3& p) const;
    int FindQueuePosition(float x) const;
    void Enqueue(int node, float cost);
    int PopBest();
    void ReleaseBuffer();

    State state;
    PathNodeBuffer* pathNodeBuffer;
    Ptr<Path3D> path;
    Ptr<Map> map;
    std::vector<int32_t> queue;
    int32_t queueCount;
    int32_t startNode;
    int32_t targetNode;
    int32_t currentNode;
    vector3 startPosition;
    vector3 targetPosition;
};
} // namespace Navigation
FoundationRegisterClass(Navigation::Path3D);
FoundationRegisterClass(Navigation::BufferController);
FoundationRegisterClass(Navigation::PathFinder);
