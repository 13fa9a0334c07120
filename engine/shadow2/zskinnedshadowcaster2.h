#pragma once
//------------------------------------------------------------------------------
/**
    @class zSkinnedShadowCaster2

    Casts the stencil shadow of a skinned mesh (kernel class
    "zskinnedshadowcaster2"). The bind pose is read once from a ZVX2 or
    z3d2 file with positions and joint indices; whenever a new skeleton is
    handed over, every vertex of the group is moved on the processor by the
    skin matrix of its first joint (weights and further joints are not
    used), the face normals are recomputed and the lit flags follow.
*/
#include "engine/shadow2/zshadowcaster2.h"

class zCharSkeleton;

class zSkinnedShadowCaster2 : public zShadowCaster2
{
public:
    zSkinnedShadowCaster2();
    /// refuses (message, false) files without positions and joint indices
    bool LoadResource() override;
    void UnloadResource() override;
    void SetupShadowVolume(const zLight& light, const matrix44& lightInModel) override;
    /// the skinned group's triangles (skinned by a skeleton handed over
    /// since the last setup) as a debug shape under the model matrix
    void RenderDebug(const matrix44& model) override;

    /// the skeleton the next setup skins with; not owned
    void SetCharSkeleton(const zCharSkeleton* skeleton);
    bool IsSkeletonChanged() const { return this->skeletonChanged; }
    /// steps of the setup without the device: skinning, lit flags and index list
    void BuildShadowVolume(const zLight& light, const matrix44& lightInModel, bool caps);
    /// the extruded, skinned geometry
    const Geometry& GetGeometry() const { return this->skinned; }

protected:
    ~zSkinnedShadowCaster2() override;
    /// moves the group's extruded vertices by a skeleton handed over, then
    /// forgets it: the character may be gone by the next frame
    void SkinIfChanged();

    const zCharSkeleton* skeleton;
    bool skeletonChanged;
    /// skinned since the face normals and lit flags were computed
    bool facesStale;
    /// bind pose: three floats and one joint index per source vertex
    std::vector<float> bindPositions;
    std::vector<int> bindJoints;
    /// source vertices of the cast group
    int firstSourceVertex;
    int numSourceVertices;
    Geometry skinned;
};
