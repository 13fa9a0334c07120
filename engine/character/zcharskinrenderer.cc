//------------------------------------------------------------------------------
//  zcharskinrenderer.cc
//------------------------------------------------------------------------------
#include "engine/character/zcharskinrenderer.h"
#include "engine/character/zcharskeleton.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/gfx2/zmesh2.h"
#include "engine/gfx2/zshader2.h"
#include "engine/gfx2/zvertexcomponents.h"

// Draws skinned mesh groups with a matrix palette filled from a character's skeleton. Initialize
// accepts a mesh once, then each character is drawn by Begin, one Render per fragment, and End.
// Begin only stores the skeleton pointer, so the skeleton must already be evaluated and must live
// until the last Render. The palette is shared by all renderers, so its contents hold only until
// the next Render of any of them.
matrix44 zCharSkinRenderer::Palette[zCharSkinRenderer::MaxJointPaletteSize];

//------------------------------------------------------------------------------
zCharSkinRenderer::zCharSkinRenderer() :
    initialized(false),
    inBegin(false),
    skeleton(0)
{
}

zCharSkinRenderer::~zCharSkinRenderer() {}

//------------------------------------------------------------------------------
bool
zCharSkinRenderer::Initialize(zMesh2* mesh)
{
    z_assert(!this->initialized);
    if (!mesh)
    {
        return false;
    }
    typedef zVertexComponents V;
    int c = mesh->GetVertexComponents();
    // Weights and indices must come as a matching pair. A mesh with float weights but packed joint
    // indices fails both tests and is refused.
    bool floats = (c & V::Weights) && (c & V::JIndices);
    bool bytes = (c & V::WeightsUB4N) && (c & V::JIndicesUB4);
    if (!floats && !bytes)
    {
        return false;
    }
    this->srcMesh = mesh;
    this->skeleton = 0;
    this->initialized = true;
    return true;
}

//------------------------------------------------------------------------------
void
zCharSkinRenderer::Begin(const zCharSkeleton* skel)
{
    // Begin and End must alternate; a second Begin without End stops here.
    z_assert(!this->inBegin);
    z_assert(skel);
    this->skeleton = skel;
    this->inBegin = true;
    zMesh2* mesh = this->srcMesh.get();
    zGfxServer2::Instance()->SetMesh(mesh, mesh);
}

//------------------------------------------------------------------------------
bool
zCharSkinRenderer::Render(int meshGroupIndex, const std::vector<int>& jointPalette)
{
    z_assert(this->inBegin);
    zMesh2* mesh = this->srcMesh.get();
    int paletteSize = (int)jointPalette.size();
    // The size is checked before the loop because Palette has a fixed length: 72 joints fit, 73
    // are refused.
    if (paletteSize > MaxJointPaletteSize || meshGroupIndex < 0 || meshGroupIndex >= mesh->GetNumGroups())
    {
        return false;
    }
    int numJoints = this->skeleton->GetNumJoints();
    for (int k = 0; k < paletteSize; k++)
    {
        int j = jointPalette[(size_t)k];
        // A slot is the position in the fragment's list, not the joint number: for the list {4,
        // 9}, slot 0 holds the matrix of joint 4 and slot 1 that of joint 9.
        Palette[k] = (j >= 0 && j < numJoints) ? this->skeleton->GetJointAt(j).GetSkinMatrix() : matrix44();
    }
    zGfxServer2* gfx = zGfxServer2::Instance();
    zShader2* shader = gfx->GetShader();
    // A shader that does not use the palette skips the upload, but the group is still drawn.
    if (shader && shader->IsParameterUsed(zShaderState::JointPalette))
    {
        shader->SetMatrixArray(zShaderState::JointPalette, Palette, paletteSize);
        // inside a pass: the change must reach the device before drawing
        shader->CommitChanges();
    }
    const zMeshGroup& g = mesh->Group(meshGroupIndex);
    // The ranges restrict the draw call to this group of the mesh that Begin has set.
    gfx->SetVertexRange(g.GetFirstVertex(), g.GetNumVertices());
    gfx->SetIndexRange(g.GetFirstIndex(), g.GetNumIndices());
    gfx->DrawIndexedNS(zGfxServer2::TriangleList);
    return true;
}

//------------------------------------------------------------------------------
void
zCharSkinRenderer::End()
{
    z_assert(this->inBegin);
    this->inBegin = false;
}
