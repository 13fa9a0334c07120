//------------------------------------------------------------------------------
//  navigationserver.cc
//------------------------------------------------------------------------------
#include "framework/navigation/navigationserver.h"
#include <algorithm>
#include <cfloat>
#include <cmath>
#include "engine/gfx2/zgfxserver2.h"
#include "engine/mathlib/polar2.h"
#include "engine/mathlib/rectangle.h"
#include "framework/game/time/timesource.h"
#include "framework/managers/debugmanager.h"
#include "foundation/util/random.h"

namespace Navigation
{
// Queues path requests and spreads their searches over frames, and answers point queries on the
// level's map. RequestPath makes a PathFinder, gives it a first slice of steps and hands out its
// Path3D; Trigger then steps the unfinished tasks until they have filled their paths in. The
// searches borrow their node buffers from the pool that Open creates and Close drops, so Close
// suspends them first. A change of map goes through NotifyMapChanged, which restarts the
// unfinished tasks and raises the change count. The step and task counters build up during a frame
// until EndFrame turns them into maxima.
FoundationImplementClass(Navigation::WayPointList, Foundation::RefCounted);
FoundationImplementClass(Navigation::NavigationServer, Foundation::RefCounted);

NavigationServer* NavigationServer::Singleton = 0;

namespace
{
const float Pi = 3.1415926535f;

/// the vertical segment from start to end meets the triangle (c, a, b)
bool
SegmentHitsTriangle(const vector3& start, const vector3& end, const vector3& c, const vector3& a, const vector3& b)
{
    const float eps = 0.0001f;
    vector3 e1 = a - c;
    vector3 e2 = b - c;
    vector3 d = end - start;
    vector3 m = vector3::cross(e1, e2);
    float dm = d % m;
    // Compares squared values to avoid roots: the test fails when the cosine between the segment
    // and the triangle's normal is at most 0.01, so nearly parallel. A triangle without area has a
    // zero normal and leaves here too, which keeps the division below from dividing by zero.
    if (eps * d.lensquared() * m.lensquared() >= dm * dm)
    {
        return false;
    }
    float t = -(m % (start - c)) / dm;
    if (t < -eps || t > 1.0f + eps)
    {
        return false;
    }
    vector3 w = start + d * t - c;
    float e11 = e1 % e1, e22 = e2 % e2, e12 = e1 % e2;
    // u and v are the weights of e1 and e2 in w, both scaled by h, so no division is needed. With
    // e1 = (2,0,0), e2 = (0,0,2) and w = (0.5,0,0.5), u = v = 4 and h = 16; the sum of 8 is within
    // 16, a hit.
    float u = e22 * (w % e1) - e12 * (w % e2);
    float v = e11 * (w % e2) - e12 * (w % e1);
    float h = std::fabs(e11 * e22 - e12 * e12);
    return u >= -eps && v >= -eps && u + v <= h + eps;
}
} // namespace

//------------------------------------------------------------------------------
NavigationServer::NavigationServer() :
    isOpen(false),
    mapChangeTime(0.0),
    mapChangeCount(0),
    totalRequests(0),
    stepsDone(0),
    maxStepsDone(0),
    tasksTriggered(0),
    maxTasksTriggered(0),
    tasksInQueue(0),
    maxTasksInQueue(0)
{
    z_assert(0 == Singleton);
    Singleton = this;
}

NavigationServer::~NavigationServer()
{
    z_assert(!this->isOpen);
    z_assert(Singleton);
    Singleton = 0;
}

NavigationServer*
NavigationServer::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
void
NavigationServer::Open()
{
    z_assert(!this->IsOpen());
    // The pool is a singleton that asserts it is alone, so the one from an earlier Open must be
    // gone by now.
    this->bufferController = BufferController::Create();
    this->bufferController->Setup(NumBuffers);
    this->isOpen = true;
}

/**
    Searching tasks give their buffers back before the pool goes; they
    wait until a server is open again or their owners drop them.
*/
void
NavigationServer::Close()
{
    z_assert(this->IsOpen());
    for (const Ptr<PathFinder>& t : this->tasks)
    {
        // Has to run while the pool lives, because a searching task points into the pool's memory.
        // The search loses its progress and later starts over.
        t->Suspend();
    }
    this->wayPointLists.Clear();
    this->wayPoints.Clear();
    this->map = 0;
    this->bufferController = 0;
    this->isOpen = false;
}

void
NavigationServer::SetMap(Map* m)
{
    z_assert(0 != m);
    // Must be set before the notification, which hands this member to the tasks.
    this->map = m;
    this->NotifyMapChanged();
}

//------------------------------------------------------------------------------
void
NavigationServer::Trigger()
{
    this->tasksInQueue = this->tasks.Size();
    // 2000 * 5 = 10000 steps, fresh on each call; steps already spent in RequestPath this frame
    // are not taken off. A search that ends after 300 steps leaves 9700 for those behind it.
    int budget = MaxStepsPerTask * MaxTasksPerFrame;
    for (int i = 0; i < this->tasks.Size() && budget > 0; i++)
    {
        PathFinder* t = this->tasks[i].get();
        if (t->IsCompleted())
        {
            continue;
        }
        // A task that finds no free buffer returns 0 steps and costs no budget. One that completes
        // gives its buffer back at once, so a task later in the queue can start in the same frame.
        int steps = t->Step(budget < MaxStepsPerTask ? budget : MaxStepsPerTask);
        this->tasksTriggered++;
        this->stepsDone += steps;
        budget -= steps;
    }
    z_assert(this->tasksTriggered < 1 || this->stepsDone > 0);
}

void
NavigationServer::EndFrame()
{
    // The maxima have to be taken before the counters are cleared below.
    if (this->tasksTriggered > this->maxTasksTriggered) this->maxTasksTriggered = this->tasksTriggered;
    if (this->tasksInQueue > this->maxTasksInQueue) this->maxTasksInQueue = this->tasksInQueue;
    if (this->stepsDone > this->maxStepsDone) this->maxStepsDone = this->stepsDone;
    this->tasksTriggered = 0;
    this->tasksInQueue = 0;
    this->stepsDone = 0;
}

zString
NavigationServer::GetStatisticsText() const
{
    zString text;
    // Read after EndFrame, the current values of tasks and steps are zero and only the maxima and
    // the total still tell something.
    text.Format("Tasks in queue: %d / max: %d\nTasks triggered: %d / max: %d\nSteps done: %d / %d\nTotal Rquests:%d\n"
                "Memory Usage: %.2fMB",
                this->tasksInQueue, this->maxTasksInQueue, this->tasksTriggered, this->maxTasksTriggered, this->stepsDone,
                this->maxStepsDone, this->totalRequests, this->GetMemoryUsage() / 1048576.0);
    return text;
}

void
NavigationServer::RenderDebug()
{
    if (!Managers::DebugManager::HasInstance() || 0 == (Managers::DebugManager::Instance()->GetFlags() & 0x8))
    {
        return;
    }
    if (this->map.isvalid())
    {
        this->map->RenderDebug();
    }
    for (const Ptr<PathFinder>& t : this->tasks)
    {
        // Each search opens and ends its own batch of shapes, so this loop stays outside the batch
        // that is opened for the blockades below.
        t->RenderDebug();
    }
    if (!zGfxServer2::HasInstance())
    {
        return;
    }
    zGfxServer2* gfx = zGfxServer2::Instance();
    gfx->BeginShapes();
    for (const Ptr<Blockade>& b : this->blockades)
    {
        b->RenderDebug();
    }
    gfx->EndShapes();
    gfx->DrawText(this->GetStatisticsText(), vector4(1.0f, 0.0f, 0.0f, 1.0f),
                  rectangle(vector2(0.0f, 0.3f), vector2(1.0f, 1.0f)), 202, false);
}

//------------------------------------------------------------------------------
Ptr<Path3D>
NavigationServer::RequestPath(const vector3& start, const vector3& target)
{
    // Direct paths are complete at once, create no task and do not count as requests.
    if (!this->map.isvalid() || !this->bufferController.isvalid())
    {
        return this->MakeDirectPath(start, target);
    }
    this->totalRequests++;
    Ptr<PathFinder> task = PathFinder::Create();
    task->Setup(this->map, start, target);
    // Setup already completes the task when start or target has no node closer than 3; its path is
    // then the two points, marked as not found.
    if (!task->IsCompleted())
    {
        this->tasksTriggered++;
        // The first 1000 steps run inside the request, so a short search may be complete when the
        // caller gets the path. The steps enter the frame's statistics.
        this->stepsDone += task->Step(MaxStepsPerTask / 2);
    }
    // Completed tasks are queued as well, so each path requested while a map is set needs a
    // RemovePath from its owner.
    this->tasks.Append(task);
    return task->GetPath();
}

Ptr<Path3D>
NavigationServer::MakeDirectPath(const vector3& start, const vector3& target)
{
    Ptr<Path3D> path = Path3D::Create();
    path->Points().Append(start);
    path->Points().Append(target);
    path->SetTarget(target);
    path->SetCompleted(true);
    path->SetFound(true);
    return path;
}

void
NavigationServer::RemovePath(Path3D* path)
{
    for (int i = 0; i < this->tasks.Size(); i++)
    {
        if (this->tasks[i]->GetPath() == path)
        {
            // If the queue held the last reference, the task's destructor returns a borrowed
            // buffer to the pool. The caller's path object lives on through its own reference.
            this->tasks.EraseIndex(i);
            return;
        }
    }
}

void
NavigationServer::UpdatePathTarget(Path3D* path, const vector3& target)
{
    z_assert(!path->IsCompleted());
    // Moves below 0.1 are ignored, so that a slightly moving target does not restart the search
    // again and again. The distance is taken from the target last accepted, so small moves add up
    // until they count.
    if (vector3::Distance(path->GetTarget(), target) < 0.1f)
    {
        return;
    }
    this->totalRequests++;
    for (const Ptr<PathFinder>& t : this->tasks)
    {
        if (t->GetPath() == path)
        {
            t->UpdateTarget(target);
            return;
        }
    }
    // No queued task owns the path, so nothing will plan it again; the new target simply becomes
    // its last point.
    path->Points().Append(target);
}

/**
    A completed path may be walked right now: planning it again from its
    old start would swap the points under its follower. It stays as it is;
    the follower sees the count change and plans anew from where it stands.
*/
void
NavigationServer::NotifyMapChanged()
{
    for (const Ptr<PathFinder>& t : this->tasks)
    {
        if (!t->IsCompleted())
        {
            t->ResetMap(this->map);
        }
    }
    this->mapChangeCount++;
    this->mapChangeTime = Game::GameTimeSource::HasInstance() ? Game::GameTimeSource::Instance()->GetTime() : 0.0;
}

//------------------------------------------------------------------------------
void
NavigationServer::RegisterBlockade(Blockade* b)
{
    z_assert(InvalidIndex == this->blockades.FindIndex(b));
    this->blockades.Append(b);
}

void
NavigationServer::UnregisterBlockade(Blockade* b)
{
    IndexT i = this->blockades.FindIndex(b);
    z_assert(InvalidIndex != i);
    // The registry may hold the last reference, so this one keeps the blockade alive for the
    // SetActive call after the erase.
    Ptr<Blockade> keep = b;
    this->blockades.EraseIndex(i);
    keep->SetActive(false);
}

//------------------------------------------------------------------------------
bool
NavigationServer::IsOnNavMap(const vector3& p)
{
    if (!this->map.isvalid())
    {
        return true;
    }
    Map& m = *this->map;
    // The nearest node must be closer than 3, so a point farther from every node counts as off the
    // map even if it lies over a large triangle.
    int c = m.GetNearestNode(p);
    if (-1 == c || !m.GetNode(c).free)
    {
        return false;
    }
    // The ground may lie from 1 above to 3 below the point, which allows for feet slightly under
    // the surface or a point held above it.
    const vector3 start = p + vector3(0.0f, 1.0f, 0.0f);
    const vector3 end = p - vector3(0.0f, 3.0f, 0.0f);
    const Map::Node& nc = m.GetNode(c);
    // c's neighbours sorted, so that a map of long lists stays fast
    std::vector<int> around;
    for (int i = 0; i < nc.numNeighbors; i++)
    {
        around.push_back(m.GetNeighbor(c, i));
    }
    std::sort(around.begin(), around.end());
    for (int i = 0; i < nc.numNeighbors; i++)
    {
        int a = m.GetNeighbor(c, i);
        const Map::Node& na = m.GetNode(a);
        for (int j = 0; j < na.numNeighbors; j++)
        {
            int b = m.GetNeighbor(a, j);
            // c, a and b form a triangle only if b is also a neighbour of c; going back to c
            // itself gives none.
            if (b == c || !std::binary_search(around.begin(), around.end(), b))
            {
                continue;
            }
            if (SegmentHitsTriangle(start, end, nc.position, na.position, m.GetNode(b).position))
            {
                return true;
            }
        }
    }
    return false;
}

bool
NavigationServer::FindFreeNodePosition(const vector3& p, vector3& position, const vector3& q)
{
    if (!this->map.isvalid())
    {
        return false;
    }
    Map& m = *this->map;
    int s = m.GetNearestNode(p);
    if (-1 == s)
    {
        return false;
    }
    if (m.GetNode(s).free)
    {
        position = m.GetNode(s).position;
        return true;
    }
    // A best-first flood through the blocked nodes around s. Only blocked nodes are expanded, as
    // the first free one taken from the list ends the search.
    struct Open
    {
        int node;
        float cost;
    };
    Util::Array<Open> open;
    std::vector<uint8_t> seen(m.GetNumNodes(), 0);
    open.Append(Open{ s, 0.0f });
    seen[s] = 1;
    const vector3 away = p - q;
    while (!open.IsEmpty())
    {
        // The list is unsorted, so each round scans it for the cheapest entry; on equal cost the
        // one nearest the front wins.
        int best = 0;
        for (int i = 1; i < open.Size(); i++)
        {
            if (open[i].cost < open[best].cost)
            {
                best = i;
            }
        }
        int n = open[best].node;
        open.EraseIndex(best);
        const Map::Node& node = m.GetNode(n);
        if (node.free)
        {
            position = node.position;
            return true;
        }
        for (int j = 0; j < node.numNeighbors; j++)
        {
            int v = m.GetNeighbor(n, j);
            if (!seen[v])
            {
                // Marked when queued, not when taken out, so a node enters the list once at most
                // and the flood ends even if no node is free.
                seen[v] = 1;
                const vector3& pv = m.GetNode(v).position;
                // The cost is the distance to the point p - q plus 0.3 times the distance to p. At
                // 4 from the first and 2 from the second a node costs 4.6. It belongs to the node
                // alone, not to the route that led there.
                open.Append(Open{ v, (pv - away).len() + 0.3f * (pv - p).len() });
            }
        }
    }
    return false;
}

bool
NavigationServer::GetRandomNodePosition(const vector3& p, float radius, vector3& position)
{
    if (!this->map.isvalid())
    {
        return false;
    }
    Util::Array<int> near = this->map->GetNodesInRadius(p, radius);
    // Also keeps the modulo below from dividing by zero.
    if (near.IsEmpty())
    {
        return false;
    }
    position = this->map->GetNode(near[Util::Rand() % near.Size()]).position;
    return true;
}

//------------------------------------------------------------------------------
void
NavigationServer::AddWayPointList(WayPointList* list)
{
    this->wayPointLists.Append(list);
}

WayPointList*
NavigationServer::FindWayPointList(const zString& name) const
{
    for (int i = 0; i < this->wayPointLists.Size(); i++)
    {
        z_assert(this->wayPointLists[i].isvalid());
        if (this->wayPointLists[i]->name == name)
        {
            return this->wayPointLists[i].get();
        }
    }
    return 0;
}

void
NavigationServer::AddWayPoint(const WayPoint& w)
{
    this->wayPoints.Append(w);
}

const NavigationServer::WayPoint*
NavigationServer::FindWayPoint(const vector3& p, const vector3& lookAt, float maxDistance) const
{
    const WayPoint* best = 0;
    float bestDistance = 3.4028235e38f;
    for (int i = 0; i < this->wayPoints.Size(); i++)
    {
        const WayPoint& w = this->wayPoints[i];
        if (w.occupied)
        {
            continue;
        }
        float d = vector3::Distance(w.position, p);
        // Of equally near points the first added wins. bestDistance shrinks only when the heading
        // fits too, so a near point that faces away does not hide a farther one that fits.
        if (d > maxDistance || !(d < bestDistance))
        {
            continue;
        }
        float diff = std::fabs(w.heading - polar2(lookAt - w.position).rho);
        // Takes the short way round the circle: headings 3.0 and -3.0 differ by 6.0, which becomes
        // about 0.28 and passes the limit of 60 degrees. This needs both angles in the same range
        // of one full turn.
        if (diff > Pi)
        {
            diff = 2.0f * Pi - diff;
        }
        if (diff < Pi / 3.0f)
        {
            best = &w;
            bestDistance = d;
        }
    }
    // Points into the table, so it must not be kept across AddWayPoint or Close.
    return best;
}

int
NavigationServer::GetMemoryUsage() const
{
    int bytes = 0;
    if (this->map.isvalid())
    {
        bytes += this->map->GetMemoryUsage();
        bytes += this->bufferController.isvalid() ? this->bufferController->GetMemoryUsage() : 0;
        bytes += (int)sizeof(NavigationServer);
    }
    for (const Ptr<PathFinder>& t : this->tasks)
    {
        bytes += t->GetMemoryUsage();
    }
    return bytes;
}
} // namespace Navigation
