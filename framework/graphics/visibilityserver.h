#pragma once
//------------------------------------------------------------------------------
/**
    @class Graphics::VisibilityServer

    Restricts which entities of a level are drawn, from the camera position,
    with the level's hand-placed visibility boxes and clusters. Once per
    frame UpdateVisibility works out which boxes are visible and which
    clusters contain the camera; each entity's visibility checker then
    tests its own boxes and clusters against that state and counts the
    result here.

    The boxes and clusters of a level are attached between BeginAttach...
    and EndAttach... by the level loaders and removed when the level
    changes. A level holds at most 64 clusters. A singleton owned by the
    graphics server; while open it is the entities' visibility query.
*/
#include <cstdint>
#include "engine/mathlib/bbox3.h"
#include "engine/mathlib/plane.h"
#include "foundation/core/ptr.h"
#include "foundation/util/array.h"
#include "framework/foundation/refcounted.h"
#include "framework/graphics/visibilitybox.h"
#include "framework/graphics/visibilitychecker.h"
#include "framework/graphics/visibilitycluster.h"

namespace Graphics
{
class VisibilityServer : public Foundation::RefCounted, public VisibilityQuery
{
    FoundationDeclareClass(VisibilityServer);
public:
    enum { MaxClusters = 64 };

    VisibilityServer();
    static VisibilityServer* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    void Open();
    /// removes every box and cluster
    void Close();
    bool IsOpen() const { return this->isOpen; }

    /// detaches every box
    void RemoveAllBoxes();
    /// discards every cluster
    void RemoveAllClusters();
    void BeginAttachBoxes();
    void AttachBox(VisibilityBox* box);
    /// computes the neighbours of every box
    void EndAttachBoxes();
    void BeginAttachClusters();
    /// gives the cluster the next index; a 65th cluster is fatal
    void AttachCluster(VisibilityCluster* cluster);
    void EndAttachClusters();

    /// once per frame: the clusters around the camera, the boxes it can see
    /// (frustum planes with inward normals)
    void UpdateVisibility(const vector3& cameraPosition, const plane* frustumPlanes, int numPlanes);
    void UpdateVisibility(const vector3& cameraPosition, const ViewFrustum& frustum) override;
    /// appends the boxes that an axis-aligned box touches; returns their number
    int GetVisibilityBoxes(const bbox3& box, Util::Array<Ptr<VisibilityBox>>& outBoxes) const;

    /// bit i: the cluster with index i contains the camera
    uint64_t GetActiveClusterMask() const override { return this->activeClusterMask; }
    /// counts one entity test of this frame
    void CountCheck(bool accepted) override { accepted ? this->numAcceptedChecks++ : this->numRejectedChecks++; }
    /// GetVisibilityBoxes for a visibility checker
    void CollectBoxes(const bbox3& box, Util::Array<Ptr<Foundation::RefCounted>>& boxes) override;
    /// a box of CollectBoxes visible in this frame
    bool IsBoxVisible(Foundation::RefCounted* box) const override;
    int GetNumVisibleBoxes() const { return (int)this->numVisibleBoxes; }
    int GetNumCameraBoxes() const { return (int)this->numCameraBoxes; }
    int GetNumAcceptedChecks() const { return (int)this->numAcceptedChecks; }
    int GetNumRejectedChecks() const { return (int)this->numRejectedChecks; }
    const Util::Array<Ptr<VisibilityBox>>& GetBoxes() const { return this->visBoxes; }
    const Util::Array<Ptr<VisibilityCluster>>& GetClusters() const { return this->visClusters; }

    /// the counters as text and every box and cluster box as a shape
    void RenderDebug();
    /// the debug text of the current counters
    zString GetDebugText() const;

protected:
    ~VisibilityServer() override;

private:
    static VisibilityServer* Singleton;
    Util::Array<Ptr<VisibilityBox>> visBoxes;
    Util::Array<Ptr<VisibilityCluster>> visClusters;
    bool isOpen;
    bool inBeginAttachBoxes;
    bool inBeginAttachClusters;
    uint64_t activeClusterMask;
    uint32_t numVisibleBoxes;
    uint32_t numCameraBoxes;
    uint32_t numAcceptedChecks;
    uint32_t numRejectedChecks;
};
} // namespace Graphics
FoundationRegisterClass(Graphics::VisibilityServer);
