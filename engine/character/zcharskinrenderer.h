#pragma once
//------------------------------------------------------------------------------
/**
    @class zCharSkinRenderer

    Draws the fragments of a skinned mesh: per fragment (one mesh group) it
    fills the shader's "JointPalette" with the skin matrices of the joints
    the fragment names and draws the group. The palette buffer (72
    matrices) is static and shared, so drawing allocates nothing. Joint
    indices outside the skeleton take the identity.
*/
#include <vector>
#include "engine/kernel/zref.h"
#include "engine/mathlib/matrix44.h"

class zMesh2;
class zCharSkeleton;

class zCharSkinRenderer
{
public:
    enum { MaxJointPaletteSize = 72 };

    zCharSkinRenderer();
    ~zCharSkinRenderer();
    /// once per mesh; false for no mesh or one without weights and joint indices
    bool Initialize(zMesh2* mesh);
    bool IsInitialized() const { return this->initialized; }
    /// starts a frame's drawing with the character's skeleton; sets the mesh
    void Begin(const zCharSkeleton* skeleton);
    /// draws one fragment; false (nothing drawn) for a palette over 72 or a bad group
    bool Render(int meshGroupIndex, const std::vector<int>& jointPalette);
    void End();
    /// the palette of the last Render
    static const matrix44* GetPalette() { return Palette; }

private:
    bool initialized;
    bool inBegin;
    zRef<zMesh2> srcMesh;
    const zCharSkeleton* skeleton;
    static matrix44 Palette[MaxJointPaletteSize];
};
