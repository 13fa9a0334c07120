//------------------------------------------------------------------------------
//  visibilityserver.cc
//------------------------------------------------------------------------------
#include "framework/graphics/visibilityserver.h"
#include "engine/gfx2/zfont2.h"
#include "engine/gfx2/zgfxserver2.h"
#include "foundation/core/debug.h"

namespace Graphics
{
// Holds the boxes and clusters of a level and works out per frame which of them matter for the
// camera. Attaching happens in bracketed phases while the server is open; the end of the box phase
// links touching boxes as neighbours. UpdateVisibility then stores flags in the boxes and
// clusters, a cluster mask and fresh counters, which the entity checkers read and increment
// through the VisibilityQuery interface. It therefore has to run before the entity tests of a
// frame.
FoundationImplementClass(Graphics::VisibilityServer, Foundation::RefCounted);

VisibilityServer* VisibilityServer::Singleton = 0;

//------------------------------------------------------------------------------
VisibilityServer::VisibilityServer() :
    isOpen(false),
    inBeginAttachBoxes(false),
    inBeginAttachClusters(false),
    activeClusterMask(0),
    numVisibleBoxes(0),
    numCameraBoxes(0),
    numAcceptedChecks(0),
    numRejectedChecks(0)
{
    // One instance at a time: a second one may be created only after the first has been destroyed
    // and has reset the pointer.
    z_assert(0 == Singleton);
    Singleton = this;
}

//------------------------------------------------------------------------------
VisibilityServer::~VisibilityServer()
{
    // Close must come first, as it also uninstalls this object as the query; otherwise the
    // checkers would be left with a dangling pointer.
    z_assert(!this->isOpen);
    Singleton = 0;
}

//------------------------------------------------------------------------------
VisibilityServer*
VisibilityServer::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
void
VisibilityServer::Open()
{
    z_assert(!this->isOpen);
    z_assert(this->visBoxes.IsEmpty());
    this->isOpen = true;
    VisibilityQuery::Set(this);
}

//------------------------------------------------------------------------------
void
VisibilityServer::Close()
{
    z_assert(this->isOpen);
    this->RemoveAllBoxes();
    this->RemoveAllClusters();
    // Uninstalls the query only if it is still this server, so that another one set in the
    // meantime stays in place.
    if (VisibilityQuery::Get() == this)
    {
        VisibilityQuery::Set(0);
    }
    this->isOpen = false;
}

//------------------------------------------------------------------------------
void
VisibilityServer::RemoveAllBoxes()
{
    for (IndexT i = 0; i < this->visBoxes.Size(); i++)
    {
        // Detaching comes before the array lets go of its references, because a box asserts in its
        // destructor that it is detached. The array also keeps the neighbours alive while the
        // lists are being cleared.
        this->visBoxes[i]->SetAttachedToServer(false);
    }
    this->visBoxes.Clear();
}

//------------------------------------------------------------------------------
void
VisibilityServer::RemoveAllClusters()
{
    for (IndexT i = 0; i < this->visClusters.Size(); i++)
    {
        // Discard asserts a valid cluster, so one that was already discarded by other means is
        // skipped.
        if (this->visClusters[i]->IsValid())
        {
            this->visClusters[i]->Discard();
        }
    }
    this->visClusters.Clear();
    // With no active bits left, TestClusters accepts entities even before the next
    // UpdateVisibility.
    this->activeClusterMask = 0;
}

//------------------------------------------------------------------------------
void
VisibilityServer::BeginAttachBoxes()
{
    z_assert(this->isOpen);
    z_assert(!this->inBeginAttachBoxes);
    z_assert(this->visBoxes.IsEmpty());
    this->inBeginAttachBoxes = true;
}

//------------------------------------------------------------------------------
void
VisibilityServer::AttachBox(VisibilityBox* box)
{
    z_assert(this->isOpen);
    z_assert(this->inBeginAttachBoxes);
    // Attaching asserts that the box is not attached yet, which catches a box passed twice, and
    // that it has no neighbours.
    box->SetAttachedToServer(true);
    this->visBoxes.Append(box);
}

//------------------------------------------------------------------------------
void
VisibilityServer::EndAttachBoxes()
{
    z_assert(this->isOpen);
    z_assert(this->inBeginAttachBoxes);
    this->inBeginAttachBoxes = false;
    // Runs after the last AttachBox because each box is tested against the whole list. Every
    // ordered pair is visited, so 3 boxes take 6 tests and each box fills just its own list.
    for (IndexT i = 0; i < this->visBoxes.Size(); i++)
    {
        VisibilityBox* visBox = this->visBoxes[i].get();
        z_assert(visBox->GetNeighbours().Size() == 0);
        for (IndexT j = 0; j < this->visBoxes.Size(); j++)
        {
            VisibilityBox* other = this->visBoxes[j].get();
            if (other != visBox && visBox->Touches(other))
            {
                visBox->AddNeighbour(other);
            }
        }
    }
}

//------------------------------------------------------------------------------
void
VisibilityServer::BeginAttachClusters()
{
    z_assert(!this->inBeginAttachClusters);
    z_assert(this->isOpen);
    z_assert(this->visClusters.IsEmpty());
    this->inBeginAttachClusters = true;
}

//------------------------------------------------------------------------------
void
VisibilityServer::AttachCluster(VisibilityCluster* visCluster)
{
    z_assert(this->inBeginAttachClusters);
    z_assert(this->isOpen);
    z_assert(visCluster->IsValid());
    // The index is the current size, so valid indices run from 0 to 63 and match the bits of the
    // 64-bit mask. With 64 clusters attached the next would get index 64, which has no bit.
    if (this->visClusters.Size() >= MaxClusters)
    {
        z_error("VisibilityServer: too many visibility clusters in level (max=64)!");
    }
    // Clusters are removed only all together, so an index remains equal to the position in
    // visClusters.
    visCluster->SetClusterIndex((int)this->visClusters.Size());
    this->visClusters.Append(visCluster);
}

//------------------------------------------------------------------------------
void
VisibilityServer::EndAttachClusters()
{
    z_assert(this->inBeginAttachClusters);
    z_assert(this->isOpen);
    this->inBeginAttachClusters = false;
}

//------------------------------------------------------------------------------
void
VisibilityServer::UpdateVisibility(const vector3& cameraPosition, const plane* frustumPlanes, int numPlanes)
{
    // Rebuilt from zero each frame; a camera inside clusters 0 and 2 gives 1 | 4 = 5.
    this->activeClusterMask = 0;
    for (IndexT i = 0; i < this->visClusters.Size(); i++)
    {
        VisibilityCluster* cluster = this->visClusters[i].get();
        bool active = cluster->Contains(cameraPosition);
        cluster->SetActive(active);
        if (active)
        {
            this->activeClusterMask |= ((uint64_t)1) << cluster->GetClusterIndex();
        }
    }

    // The check counters start again here too, so the totals of a frame have to be read before the
    // next update.
    this->numVisibleBoxes = 0;
    this->numCameraBoxes = 0;
    this->numAcceptedChecks = 0;
    this->numRejectedChecks = 0;
    for (IndexT i = 0; i < this->visBoxes.Size(); i++)
    {
        VisibilityBox* box = this->visBoxes[i].get();
        // The flags of every box are reset in a pass of their own, because the loop further down
        // reads those of neighbours it has not come to yet.
        box->SetVisible(false);
        box->SetReached(false);
        box->SetContainsCamera(box->Contains(cameraPosition));
        if (box->ContainsCamera())
        {
            this->numCameraBoxes++;
        }
    }
    // A camera outside all boxes gives nothing to start from, so every box becomes visible and box
    // tests restrict nothing.
    if (0 == this->numCameraBoxes)
    {
        for (IndexT i = 0; i < this->visBoxes.Size(); i++)
        {
            this->visBoxes[i]->SetVisible(true);
        }
        this->numVisibleBoxes = (uint32_t)this->visBoxes.Size();
        return;
    }
    for (IndexT i = 0; i < this->visBoxes.Size(); i++)
    {
        VisibilityBox* box = this->visBoxes[i].get();
        if (!box->ContainsCamera())
        {
            continue;
        }
        // A camera box may already have been shown as the neighbour of an earlier one. If A and B
        // both contain the camera and touch, A counts 1, B counts 2 as a neighbour in view, and
        // B's own turn adds nothing.
        if (!box->IsVisible())
        {
            this->numVisibleBoxes++;
        }
        // A box around the camera is visible without a frustum test. Marking it reached also
        // spares it that test when a later camera box lists it as a neighbour.
        box->SetVisible(true);
        box->SetReached(true);
        const Util::Array<Ptr<VisibilityBox>>& neighbours = box->GetNeighbours();
        // Visibility spreads one step only: the neighbours of a neighbour are not followed unless
        // that neighbour contains the camera as well.
        for (IndexT n = 0; n < neighbours.Size(); n++)
        {
            VisibilityBox* neighbour = neighbours[n].get();
            if (neighbour->IsReached())
            {
                continue;
            }
            // Set whether or not the frustum test passes, so a neighbour shared by several camera
            // boxes is tested once. One that fails can still become visible on its own turn if it
            // contains the camera.
            neighbour->SetReached(true);
            if (!neighbour->IsVisible() && neighbour->TouchesFrustum(frustumPlanes, numPlanes))
            {
                neighbour->SetVisible(true);
                this->numVisibleBoxes++;
            }
        }
    }
}

//------------------------------------------------------------------------------
void
VisibilityServer::UpdateVisibility(const vector3& cameraPosition, const ViewFrustum& frustum)
{
    this->UpdateVisibility(cameraPosition, frustum.planes, ViewFrustum::NumPlanes);
}

//------------------------------------------------------------------------------
void
VisibilityServer::CollectBoxes(const bbox3& box, Util::Array<Ptr<Foundation::RefCounted>>& boxes)
{
    for (IndexT i = 0; i < this->visBoxes.Size(); i++)
    {
        if (this->visBoxes[i]->TouchesBox(box))
        {
            // Appends without clearing, so the caller decides what happens to earlier entries.
            boxes.Append(this->visBoxes[i].get());
        }
    }
}

//------------------------------------------------------------------------------
bool
VisibilityServer::IsBoxVisible(Foundation::RefCounted* box) const
{
    // The unchecked cast relies on the caller passing a box obtained from CollectBoxes, which
    // hands out VisibilityBox objects only.
    return static_cast<VisibilityBox*>(box)->IsVisible();
}

//------------------------------------------------------------------------------
int
VisibilityServer::GetVisibilityBoxes(const bbox3& box, Util::Array<Ptr<VisibilityBox>>& outBoxes) const
{
    // The list has to start empty, since its final size is returned as the number of boxes found.
    z_assert(outBoxes.IsEmpty());
    for (IndexT i = 0; i < this->visBoxes.Size(); i++)
    {
        if (this->visBoxes[i]->TouchesBox(box))
        {
            outBoxes.Append(this->visBoxes[i]);
        }
    }
    return (int)outBoxes.Size();
}

//------------------------------------------------------------------------------
zString
VisibilityServer::GetDebugText() const
{
    zString text;
    // The casts to int make the arguments match the %d specifiers.
    text.Format("Visibility Box System:\nNum Boxes: %d\nNum Visible Boxes: %d\nNum Camera Boxes: %d\n"
                "Num Accepted Vis Checks: %d\nNum Rejected Vis Checks: %d",
                (int)this->visBoxes.Size(), (int)this->numVisibleBoxes, (int)this->numCameraBoxes,
                (int)this->numAcceptedChecks, (int)this->numRejectedChecks);
    return text;
}

//------------------------------------------------------------------------------
void
VisibilityServer::RenderDebug()
{
    zGfxServer2* gfx = zGfxServer2::Instance();
    const uint32_t flags = zFont2::Left | zFont2::VCenter | zFont2::NoClip | zFont2::ExpandTabs;
    gfx->DrawText(this->GetDebugText(), vector4(1.0f, 1.0f, 0.0f, 1.0f),
                  rectangle(vector2(0.0f, 0.0f), vector2(1.0f, 1.0f)), flags, false);
    gfx->BeginShapes();
    for (IndexT i = 0; i < this->visClusters.Size(); i++)
    {
        const VisibilityCluster* cluster = this->visClusters[i].get();
        // Active clusters are yellow, the others cyan.
        vector4 color = cluster->IsActive() ? vector4(1.0f, 1.0f, 0.0f, 0.5f) : vector4(0.0f, 1.0f, 1.0f, 0.5f);
        const Util::Array<matrix44>& transforms = cluster->GetBoxTransforms();
        for (IndexT j = 0; j < transforms.Size(); j++)
        {
            gfx->DrawShape(zGfxServer2::Box, transforms[j], color);
        }
    }
    for (IndexT i = 0; i < this->visBoxes.Size(); i++)
    {
        const VisibilityBox* box = this->visBoxes[i].get();
        vector4 color(1.0f, 0.0f, 0.0f, 0.5f);
        // Tested before IsVisible because boxes around the camera are visible too: green contains
        // the camera, blue is otherwise visible, red is hidden.
        if (box->ContainsCamera())
        {
            color.set(0.0f, 1.0f, 0.0f, 0.5f);
        }
        else if (box->IsVisible())
        {
            color.set(0.0f, 0.0f, 1.0f, 0.5f);
        }
        gfx->DrawShape(zGfxServer2::Box, box->GetTransform(), color);
    }
    gfx->EndShapes();
}
} // namespace Graphics
