//------------------------------------------------------------------------------
//  grasspatcharray.cc
//------------------------------------------------------------------------------
#include "framework/grass/grasspatcharray.h"
#include <cmath>
#include "foundation/core/debug.h"
#include "framework/grass/grasslibrary.h"
#include "framework/grass/grassmaps.h"
#include "framework/grass/grasspatch.h"
#include "framework/grass/grassrenderer.h"

namespace Vegetation
{
// Keeps a square window of grass patches centred on the camera and hands patches from the layers'
// libraries to the positions in it. Update turns the camera position into a centre, has the ground
// maps rendered if needed, rebuilds lost meshes, and then works on the difference between the old
// and new windows. ActivatePatches reads the patch map to choose a channel for each entering
// position. The stored centre is shared by the patch-map lookup and the texture transforms, so it
// is set before either is used.
FoundationImplementClass(Vegetation::GrassPatchArray, Foundation::RefCounted);

namespace
{
/// far from any level: the first update finds every position new
const GrassPatchCoords FarAway(100000, 100000);

bool
InWindow(const GrassPatchCoords& p, const GrassPatchCoords& c, int half)
{
    // Both edges belong to the window, so a half of 4 spans 9 positions each way.
    return p.x >= c.x - half && p.x <= c.x + half && p.y >= c.y - half && p.y <= c.y + half;
}

/// the byte of a packed patch-map value that holds a channel
uint32_t
ChannelValue(uint32_t v, int channel)
{
    // For 0x40102030 channels 0 to 3 give 0x10, 0x20, 0x30 and 0x40.
    static const int Shift[4] = { 16, 8, 0, 24 };
    return (v >> Shift[channel]) & 0xFF;
}
} // namespace

// Patches are centred on multiples of 10 m, so x = 4 belongs to patch 0 and x = 6 to patch 1. At x
// = -6 the sum is -0.1, which floor takes to -1; a plain cast would give 0.
GrassPatchCoords
GrassPatchCoords::FromPosition(float px, float pz)
{
    return GrassPatchCoords((int)std::floor(px * 0.1f + 0.5f), (int)std::floor(pz * 0.1f + 0.5f));
}

//------------------------------------------------------------------------------
GrassPatchArray::GrassPatchArray() :
    centre(FarAway)
{
}

GrassPatchCoords
GrassPatchArray::GetRelativeCoords(const GrassPatchCoords& c) const
{
    const int half = GrassRenderer::PatchArraySize / 2;
    return GrassPatchCoords(c.x + half - this->centre.x, c.y + half - this->centre.y);
}

matrix44
GrassPatchArray::GetPatchTextureTransform(const GrassPatchCoords& c) const
{
    const int n = GrassRenderer::PatchArraySize;
    // The centre patch of a 9 x 9 window has relative coordinates (4, 4), so its middle lands at
    // 4.5 / 9 = 0.5. Its local x from -5 to 5 is scaled by 1/90 and covers 4/9 to 5/9 of the map.
    const GrassPatchCoords rel = this->GetRelativeCoords(c);
    const float s = 1.0f / (PatchSize * (float)n);
    matrix44 m;
    m.m[0][0] = s;
    m.m[1][1] = 1.0f;
    m.m[2][2] = s;
    m.m[3][0] = ((float)rel.x + 0.5f) / (float)n;
    m.m[3][1] = 0.0f;
    m.m[3][2] = ((float)rel.y + 0.5f) / (float)n;
    return m;
}

Util::Array<GrassPatchCoords>
GrassPatchArray::GetLeavingCoords(const GrassPatchCoords& newCentre, const GrassPatchCoords& oldCentre, int arraySize)
{
    Util::Array<GrassPatchCoords> list;
    if (newCentre == oldCentre)
    {
        return list;
    }
    // A move from (0, 0) to (1, 0) at size 9 lists the nine positions with x = -4.
    const int half = arraySize / 2;
    for (int x = oldCentre.x - half; x <= oldCentre.x + half; x++)
    {
        for (int y = oldCentre.y - half; y <= oldCentre.y + half; y++)
        {
            if (!InWindow(GrassPatchCoords(x, y), newCentre, half))
            {
                list.Append(GrassPatchCoords(x, y));
            }
        }
    }
    return list;
}

Util::Array<GrassPatchCoords>
GrassPatchArray::GetEnteringCoords(const GrassPatchCoords& newCentre, const GrassPatchCoords& oldCentre, int arraySize)
{
    // What enters on the way from old to new is what would leave on the way back, so the centres
    // are swapped.
    return GetLeavingCoords(oldCentre, newCentre, arraySize);
}

int
GrassPatchArray::ChooseChannel(uint32_t value, const bool canGive[4])
{
    int best = -1;
    uint32_t bestValue = 0;
    for (int k = 0; k < 4; k++)
    {
        const uint32_t d = ChannelValue(value, k);
        // The strict comparison lets the lower channel win a tie: 0x00808000 picks red, or green
        // when red cannot give a patch.
        if (d > 0 && d > bestValue && canGive[k])
        {
            best = k;
            bestValue = d;
        }
    }
    return best;
}

//------------------------------------------------------------------------------
void
GrassPatchArray::Update(const matrix44& camera)
{
    GrassRenderer* renderer = GrassRenderer::Instance();
    const vector3 p = camera.pos_component();
    const GrassPatchCoords newCentre = GrassPatchCoords::FromPosition(p.x, p.z);
    GrassPatchCoords oldCentre = this->centre;
    this->centre = newCentre;
    bool changed = newCentre != oldCentre;
    // Rendering comes before any activation below, because the activation reads these maps.
    if (changed || renderer->GetGroundMap()->NeedsRender())
    {
        renderer->GetGroundMap()->Render(newCentre, p);
    }
    // a lost mesh is built again; the whole window then enters afresh
    bool rebuilt = false;
    for (IndexT i = 0; i < this->patches.Size(); i++)
    {
        if (!this->patches[i]->IsValid())
        {
            this->patches[i]->Rebuild();
            rebuilt = true;
        }
    }
    if (rebuilt)
    {
        for (IndexT i = 0; i < this->patches.Size(); i++)
        {
            // A rebuilt patch is inactive already, and Deactivate asserts an active one.
            if (this->patches[i]->IsActive())
            {
                this->patches[i]->Deactivate();
            }
        }
        this->patches.Clear();
        // With the old centre far off, the old and new windows do not overlap, so the entering
        // list holds every position of the new window.
        oldCentre = FarAway;
        changed = true;
    }
    if (!changed)
    {
        return;
    }
    const int n = GrassRenderer::PatchArraySize;
    // Leaving positions go first, so that their patches can serve the entering ones in the same
    // step.
    this->DeactivatePatches(GetLeavingCoords(newCentre, oldCentre, n));
    this->ActivatePatches(GetEnteringCoords(newCentre, oldCentre, n));
    // This includes the patches that stayed, as their relative coordinates shifted with the
    // centre.
    for (IndexT i = 0; i < this->patches.Size(); i++)
    {
        this->patches[i]->UpdateTextureTransform();
    }
}

void
GrassPatchArray::DeactivatePatches(const Util::Array<GrassPatchCoords>& list)
{
    for (IndexT k = 0; k < list.Size(); k++)
    {
        for (IndexT i = 0; i < this->patches.Size();)
        {
            if (this->patches[i]->GetCoords() == list[k])
            {
                if (this->patches[i]->IsActive())
                {
                    this->patches[i]->Deactivate();
                }
                // Erasing moves the next patch to index i, so i does not advance here.
                this->patches.EraseIndex(i);
            }
            else
            {
                i++;
            }
        }
    }
}

void
GrassPatchArray::ActivatePatches(const Util::Array<GrassPatchCoords>& list)
{
    GrassRenderer* renderer = GrassRenderer::Instance();
    GrassGroundMap* groundMap = renderer->GetGroundMap();
    const Util::Dictionary<zString, Ptr<GrassLayer>>& layers = renderer->GetLayers();
    groundMap->LockPatchMap();
    for (IndexT k = 0; k < list.Size(); k++)
    {
        const uint32_t v = groundMap->GetPatchMapValue(this->centre, list[k]);
        if (0 == v)
        {
            continue;
        }
        // per channel the free patch of its last layer, as the layers come
        GrassPatch* free[4] = { 0, 0, 0, 0 };
        bool canGive[4] = { false, false, false, false };
        for (int c = 0; c < 4; c++)
        {
            if (0 == ChannelValue(v, c))
            {
                continue;
            }
            for (IndexT l = 0; l < layers.Size(); l++)
            {
                GrassLayer* layer = layers.ValueAtIndex(l).get();
                if (layer->GetChannel() == c)
                {
                    if (GrassPatch* p = layer->GetLibrary()->GetFreePatch())
                    {
                        // A later layer on the same channel replaces the patch found by an earlier
                        // one.
                        free[c] = p;
                        canGive[c] = true;
                    }
                }
            }
        }
        const int best = ChooseChannel(v, canGive);
        if (best < 0)
        {
            continue;
        }
        GrassPatch* patch = free[best];
        patch->SetCoords(list[k]);
        // A patch that fails is not listed. Its position stays empty until it enters the window
        // again, by camera movement or after a rebuild.
        if (patch->Activate(best))
        {
            this->patches.Append(patch);
        }
    }
    groundMap->UnlockPatchMap();
}
} // namespace Vegetation
