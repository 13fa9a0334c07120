#pragma once
//------------------------------------------------------------------------------
/**
    @class Navigation::NavigationServer

    The framework's entry to navigation: the current level's map, path
    requests as path-finder tasks run a bounded number of steps per frame
    (2000 per task, 10000 per frame, 1000 at the request, 5 searches at
    once), the registry of placed blockades, point queries on the map and
    a way-point table, and the debug output.

    The world setup opens it before a level is built and closes it at
    tear-down; the level loader hands it the level's map. Each frame runs
    Trigger before the game server's frame, EndFrame after it and
    RenderDebug in the debug pass. Without a map every request gives a
    direct two-point path.

    Completed tasks stay queued, at no cost per frame, until their owner
    calls RemovePath.
*/
#include "framework/foundation/refcounted.h"
#include "framework/navigation/blockade.h"
#include "framework/navigation/map.h"
#include "framework/navigation/pathfinder.h"
#include "foundation/util/array.h"

namespace Navigation
{
/// a named list of way points; only its name is used
class WayPointList : public Foundation::RefCounted
{
    FoundationDeclareClass(WayPointList);
public:
    zString name;
};

class NavigationServer : public Foundation::RefCounted
{
    FoundationDeclareClass(NavigationServer);
public:
    struct WayPoint
    {
        vector3 position;
        /// radians about the y axis, as polar2's rho
        float heading = 0.0f;
        bool occupied = false;
    };
    enum
    {
        MaxStepsPerTask = 2000,
        MaxTasksPerFrame = 5,
        NumBuffers = 5,
    };

    NavigationServer();
    static NavigationServer* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    void Open();
    /// drops the map, the way points and the buffer pool; queued searches wait
    void Close();
    bool IsOpen() const { return this->isOpen; }
    /// the server holds m from now on and re-plans the searches still running
    void SetMap(Map* m);
    Map* GetMap() const { return this->map.get_unsafe(); }
    double GetMapChangeTime() const { return this->mapChangeTime; }
    /// grows by one with every change of the map; a path completed before
    /// a change is stale and its follower plans anew from where it stands
    int GetMapChangeCount() const { return this->mapChangeCount; }

    /// runs the queued searches within the frame's budget
    void Trigger();
    /// keeps the frame's counters as maxima and clears them
    void EndFrame();
    /// the map, the searches, the blockades and the statistics (debug flag 0x8)
    void RenderDebug();

    /// a path that the search fills in later (a direct one without a map)
    Ptr<Path3D> RequestPath(const vector3& start, const vector3& target);
    /// a completed, found path of the two points
    Ptr<Path3D> MakeDirectPath(const vector3& start, const vector3& target);
    /// drops the first queued task of the path
    void RemovePath(Path3D* path);
    /// moves the target of a path that is still being searched
    void UpdatePathTarget(Path3D* path, const vector3& target);
    /// re-plans the tasks not yet completed on the current map, stamps the
    /// time and counts the change; completed paths keep their points
    void NotifyMapChanged();

    void RegisterBlockade(Blockade* b);
    /// the blockade is switched off and leaves the registry
    void UnregisterBlockade(Blockade* b);
    const Util::Array<Ptr<Blockade>>& GetBlockades() const { return this->blockades; }

    /// the point lies on a free triangle of the map (always without a map)
    bool IsOnNavMap(const vector3& p);
    /// the free node nearest p's node by a flood that prefers nodes toward p - q
    bool FindFreeNodePosition(const vector3& p, vector3& position, const vector3& q);
    /// a node closer than radius to p, drawn at random
    bool GetRandomNodePosition(const vector3& p, float radius, vector3& position);

    void AddWayPointList(WayPointList* list);
    /// the first list whose name equals name exactly, or null
    WayPointList* FindWayPointList(const zString& name) const;
    void AddWayPoint(const WayPoint& w);
    /// the nearest free way point within maxDistance that faces lookAt, or null
    const WayPoint* FindWayPoint(const vector3& p, const vector3& lookAt, float maxDistance) const;

    int GetMemoryUsage() const;
    /// the statistics text of the debug output
    zString GetStatisticsText() const;

    const Util::Array<Ptr<PathFinder>>& GetTasks() const { return this->tasks; }
    int GetTotalRequests() const { return this->totalRequests; }
    int GetStepsDone() const { return this->stepsDone; }
    int GetMaxStepsDone() const { return this->maxStepsDone; }
    int GetTasksTriggered() const { return this->tasksTriggered; }
    int GetMaxTasksTriggered() const { return this->maxTasksTriggered; }
    int GetTasksInQueue() const { return this->tasksInQueue; }
    int GetMaxTasksInQueue() const { return this->maxTasksInQueue; }

protected:
    ~NavigationServer() override;

private:
    static NavigationServer* Singleton;

    bool isOpen;
    Util::Array<Ptr<WayPointList>> wayPointLists;
    Util::Array<WayPoint> wayPoints;
    Ptr<Map> map;
    Ptr<BufferController> bufferController;
    Util::Array<Ptr<PathFinder>> tasks;
    Util::Array<Ptr<Blockade>> blockades;
    double mapChangeTime;
    int mapChangeCount;
    int totalRequests;
    int stepsDone, maxStepsDone;
    int tasksTriggered, maxTasksTriggered;
    int tasksInQueue, maxTasksInQueue;
};
} // namespace Navigation
FoundationRegisterClass(Navigation::NavigationServer);
