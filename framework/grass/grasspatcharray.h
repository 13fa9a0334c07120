#pragma once
//------------------------------------------------------------------------------
/**
    @class Vegetation::GrassPatchArray

    The 9 x 9 window of patch positions around the patch that holds the
    camera. Each frame costs a coordinate and a few checks; when the camera
    enters another patch the ground maps are rendered around the new
    centre, the positions that left the window lose their patches, and
    each entering position gets at most one: the patch map's strongest
    channel with a layer that has a free patch (red, green, blue, alpha
    win ties in that order). A rebuilt patch (its mesh was lost) sends the
    whole window round again, so no position ever holds two patches.
*/
#include <cstdint>
#include "engine/mathlib/matrix44.h"
#include "foundation/util/array.h"
#include "framework/foundation/refcounted.h"
#include "framework/grass/grasslayerinfo.h"

namespace Vegetation
{
class GrassPatch;

class GrassPatchArray : public Foundation::RefCounted
{
    FoundationDeclareClass(GrassPatchArray);
public:
    GrassPatchArray();
    bool Open() { return true; }
    /// the per-frame step with the camera's transform
    void Update(const matrix44& camera);
    /// 0..8 inside the window of the current centre
    GrassPatchCoords GetRelativeCoords(const GrassPatchCoords& c) const;
    /// maps patch-local positions of that patch into the ground maps
    matrix44 GetPatchTextureTransform(const GrassPatchCoords& c) const;
    const GrassPatchCoords& GetCentre() const { return this->centre; }
    const Util::Array<Ptr<GrassPatch>>& GetPatches() const { return this->patches; }

    /// positions of the old window outside the new one, x-major
    static Util::Array<GrassPatchCoords> GetLeavingCoords(const GrassPatchCoords& newCentre,
                                                          const GrassPatchCoords& oldCentre, int arraySize);
    /// positions of the new window outside the old one, x-major
    static Util::Array<GrassPatchCoords> GetEnteringCoords(const GrassPatchCoords& newCentre,
                                                           const GrassPatchCoords& oldCentre, int arraySize);
    /// the channel (0..3) a patch-map value picks among the channels that
    /// can give a patch; -1 for none
    static int ChooseChannel(uint32_t patchMapValue, const bool canGive[4]);

private:
    void DeactivatePatches(const Util::Array<GrassPatchCoords>& list);
    void ActivatePatches(const Util::Array<GrassPatchCoords>& list);

    GrassPatchCoords centre;
    Util::Array<Ptr<GrassPatch>> patches;
};
} // namespace Vegetation
FoundationRegisterClass(Vegetation::GrassPatchArray);
