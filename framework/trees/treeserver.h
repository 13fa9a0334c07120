#pragma once
//------------------------------------------------------------------------------
/**
    @class Vavezi2::TreeServer

    The front of the tree system (a singleton of the main thread): one tree
    type per tree resource, one placed tree per id, the cluster pool that
    sorts them in space, the billboard renderer, and one static collide
    shape (tag 11) of all placed trees' collide meshes. It also keeps the
    tree clock: a timer that runs from Open to Close, the rendered frames
    since Open, and the point of interest (zero; nothing moves it).

        Open
          BeginLoad(level box)      cluster pool, billboard entity into the level
          CreateTreeInstance ...    the tree loader, per "Tree" row
          CreateCollideShape        once after the rows
          BeginRender/EndRender     around every rendered level
          Unload                    the level's trees go
        Close

    Placed trees are data: one that cannot be shown (an unusable resource,
    a non-uniform scale) is left out with a message and CreateTreeInstance
    returns null. Moving or deleting a placed tree takes it out of its
    cluster and rebuilds the collide shape when there is one.
*/
#include "engine/mathlib/bbox3.h"
#include "engine/mathlib/matrix44.h"
#include "engine/mathlib/vector3.h"
#include "foundation/core/refcounted.h"
#include "foundation/timing/timer.h"
#include "foundation/util/dictionary.h"
#include "foundation/util/stringatom.h"

namespace Physics
{
class Level;
class MeshShape;
}

namespace Vavezi2
{
class Tree;
class TreeInstance;
class TreeClusterPool;
class TreeBillboardRenderer;

class TreeServer : public Core::RefCounted
{
    DeclareClass(TreeServer);
public:
    /// the tag of the trees' collide shape
    enum { CollideShapeTag = 11 };

    TreeServer();
    static TreeServer* Instance();
    static bool HasInstance();

    /// billboard renderer, clock started, frame count 0
    void Open();
    void Close();
    bool IsValid() const { return this->isValid; }
    /// true between BeginLoad and Unload
    bool IsLoaded() const;

    /// a level begins: the cluster pool over its box
    void BeginLoad(const bbox3& levelBox);
    /// the placed tree, or null (with a message) when it cannot be shown
    Ptr<TreeInstance> CreateTreeInstance(const Util::StringAtom& resId, const Util::StringAtom& id,
                                         const Util::StringAtom& collideResId, const matrix44& transform);
    bool HasTreeInstance(const Util::StringAtom& id) const;
    Ptr<TreeInstance> GetTreeInstance(const Util::StringAtom& id) const;
    int GetNumTreeInstances() const { return this->treeInstances.Size(); }
    int GetNumTrees() const { return this->treeRegistry.Size(); }
    /// moves a placed tree into the cluster of its new place; false (nothing
    /// changed) for a non-uniform scale
    bool MoveTreeInstance(const Util::StringAtom& id, const matrix44& transform);
    void DeleteTreeInstance(const Util::StringAtom& id);
    /// deletes every placed tree standing inside the area (x and z only),
    /// rebuilding the collide shape once; the number deleted
    int DeleteTreesInside(const bbox3& area);
    void DeleteAllTrees();
    /// one static mesh shape of every placed tree's collide mesh
    void CreateCollideShape();
    Physics::MeshShape* GetCollideShape() const;
    /// the level's trees, pool and shape go
    void Unload();

    void BeginRender();
    void EndRender();

    /// seconds of the tree clock
    double GetTime() const;
    int GetFrameCount() const { return this->frameCount; }
    const vector3& GetPointOfInterest() const { return this->pointOfInterest; }
    /// a clock that stands at t (tests); a negative t gives the timer back
    void SetFixedTime(double t) { this->fixedTime = t; }

    TreeClusterPool* GetClusterPool() const;
    TreeBillboardRenderer* GetBillboardRenderer() const;

protected:
    ~TreeServer() override;

private:
    void RemoveCollideShape();

    bool isValid;
    Ptr<TreeClusterPool> treeClusterPool;
    Ptr<TreeBillboardRenderer> treeBillboardRenderer;
    Util::Dictionary<Util::StringAtom, Ptr<Tree>> treeRegistry;
    Util::Dictionary<Util::StringAtom, Ptr<TreeInstance>> treeInstances;
    Ptr<Physics::MeshShape> collideShape;
    /// the physics level the shape was attached to
    Ptr<Physics::Level> collideLevel;
    Timing::Timer timer;
    int frameCount;
    vector3 pointOfInterest;
    double fixedTime;
};
} // namespace Vavezi2
