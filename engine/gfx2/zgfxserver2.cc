//------------------------------------------------------------------------------
//  zgfxserver2.cc
//------------------------------------------------------------------------------
#include "engine/gfx2/zgfxserver2.h"
#include "engine/gfx2/zinstancebuffer.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/resource/zresourceserver.h"
#include <cstring>

// Holds the device-independent state of the graphics server and gives default bodies to the
// operations a device subclass overrides. Calls are bracketed: BeginFrame, BeginScene, EndScene,
// EndFrame, with asserts on the flags that track them. SetTransform is the central point for
// matrices: SetCamera and the push and pop methods go through it, so inverses and products follow
// their sources. NewSharedResource keeps files apart whose names map to the same object name. Most
// drawing methods here do nothing, and several queries return neutral values.
zGfxServer2* zGfxServer2::Singleton = 0;

namespace
{
void
n_opendisplay(void* o, zCmd* cmd)
{
    cmd->Out()->SetB(((zGfxServer2*)o)->OpenDisplay());
}

void
n_closedisplay(void* o, zCmd*)
{
    ((zGfxServer2*)o)->CloseDisplay();
}

void
n_getfeatureset(void* o, zCmd* cmd)
{
    // The script gets the name, not the number; a server that keeps the base GetFeatureSet answers
    // "invalid".
    cmd->Out()->SetS(zGfxServer2::FeatureSetToString(((zGfxServer2*)o)->GetFeatureSet()));
}

void
n_savescreenshot(void* o, zCmd* cmd)
{
    ((zGfxServer2*)o)->SaveScreenshot(cmd->In()->GetS(), zTexture2::PNG);
}

void
zgfxserver2_cmds(zClass* cl)
{
    cl->SetSingleInstance(&zGfxServer2::HasInstance);
    cl->BeginCmds();
    cl->AddCmd("b_opendisplay_v", zCmdId("ODSP"), n_opendisplay);
    cl->AddCmd("v_closedisplay_v", zCmdId("CDSP"), n_closedisplay);
    cl->AddCmd("s_getfeatureset_v", zCmdId("GFTS"), n_getfeatureset);
    cl->AddCmd("v_savescreenshot_s", zCmdId("SSCS"), n_savescreenshot, zCmdHostAccess);
    cl->EndCmds();
}

// index of a resource type bit, for the per-pool source tables
int
PoolIndex(int rsrcType)
{
    // Accepts exactly one bit of the lowest 16: a type of 8 gives index 3. Zero or a combination
    // of bits matches nothing and runs into the assert.
    for (int i = 0; i < 16; i++)
    {
        if (rsrcType == (1 << i))
        {
            return i;
        }
    }
    z_assert(false);
    return 0;
}
} // namespace

zImplementClass("zgfxserver2", zGfxServer2, "zroot", zgfxserver2_cmds)

//------------------------------------------------------------------------------
zGfxServer2::zGfxServer2() :
    displayOpen(false),
    inBeginFrame(false),
    inBeginScene(false),
    inBeginLines(false),
    inBeginShapes(false),
    firstVertex(0),
    numVertices(0),
    firstIndex(0),
    numIndices(0),
    featureSetOverride(InvalidFeatureSet),
    cursorDirty(true),
    inDialogBoxMode(false),
    fontScale(1.0f),
    minFontHeight(12),
    deviceWorkaround(0),
    lightingMode(0),
    scissorRect(vector2(0.0f, 0.0f), vector2(1.0f, 1.0f)),
    frameId(0),
    hints(CountStats),
    time(0.0),
    instanceBufferRegistry(0),
    cursorVisibility(System)
{
    z_assert(0 == Singleton);
    Singleton = this;
    // The depth of each stack is also the index of its next free slot, so all of them must start
    // at 0.
    memset(this->transformTopOfStack, 0, sizeof(this->transformTopOfStack));
    this->instanceBufferRegistry = zInstanceBufferRegistry::Create();
    // This reference belongs to the server and is given back in the destructor, after Close.
    this->instanceBufferRegistry->AddRef();
    this->instanceBufferRegistry->Open();
}

//------------------------------------------------------------------------------
zGfxServer2::~zGfxServer2()
{
    z_assert(0 != Singleton);
    this->instanceBufferRegistry->Close();
    this->instanceBufferRegistry->Release();
    this->instanceBufferRegistry = 0;
    // SetRenderTarget took a reference on the target that is still set, so it has to be dropped
    // here.
    if (this->refRenderTarget.isvalid())
    {
        this->refRenderTarget->Release();
        this->refRenderTarget.invalidate();
    }
    // Cleared last, so that Instance() still works while the registry closes and the target is
    // released.
    Singleton = 0;
}

//------------------------------------------------------------------------------
zGfxServer2*
zGfxServer2::Instance()
{
    z_assert(Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
zResource*
zGfxServer2::NewSharedResource(const char* className, const zString& rsrcName, int rsrcType)
{
    zResourceServer* rs = zResourceServer::Instance();
    zString id = rs->GetResourceId(rsrcName.Get());
    if (id.IsEmpty())
    {
        return 0;
    }
    // These requests skip the source table, so nothing is compared or recorded for them.
    if (rsrcName.IsEmpty())
    {
        // an empty name is never shared
        return rs->NewResource(className, id.Get(), rsrcType);
    }
    // names that map to one object name are the same resource only when
    // they name the same file (spelled one way)
    const zString canonical = zResourceServer::CanonicalName(rsrcName.Get());
    std::string source = canonical.Get();
    // Without a file server the canonical name itself serves as the source, and two spellings
    // match only if they are equal in that form.
    if (zFileServer2::HasInstance())
    {
        source = zFileServer2::Instance()->ManglePath(canonical).Get();
    }
    // Each resource type has its own table, so a mesh and a texture with the same id do not
    // collide.
    std::map<std::string, std::string>& sources = this->resourceSources[PoolIndex(rsrcType)];
    zRoot* pool = rs->GetResourcePool(rsrcType);
    z_assert(pool);
    zString candidate = id;
    // Tries the plain id first, then numbered ones. If two different files both map to "a_b", the
    // first gets "a_b" and the second "a_b_2"; asking for the second again fails on "a_b" and then
    // matches its recorded source at "a_b_2".
    for (int n = 2;; n++)
    {
        zRoot* existing = pool->Find(candidate.Get());
        auto it = sources.find(candidate.Get());
        // A candidate is taken when no object has that name, when the object has no recorded
        // source, or when the source is the same. An entry left over from an object that is gone
        // therefore does not block the name; it is overwritten below.
        if (!existing || it == sources.end() || it->second == source)
        {
            zResource* rsrc = rs->NewResource(className, candidate.Get(), rsrcType);
            // A failed creation is not recorded and the caller gets null.
            if (rsrc)
            {
                sources[candidate.Get()] = source;
            }
            return rsrc;
        }
        // Built from the original id, so the suffixes do not pile up: "a_b_2" is followed by
        // "a_b_3", not "a_b_2_3".
        candidate.Format("%s_%d", id.Get(), n);
    }
}

//------------------------------------------------------------------------------
zMesh2* zGfxServer2::NewMesh(const zString&) { return 0; }
// Like the other factory methods of this group, makes nothing in the base class; a device has to
// override it to supply a real object.
zTexture2* zGfxServer2::NewTexture(const zString&) { return 0; }
zShader2* zGfxServer2::NewShader(const zString&) { return 0; }
zFont2* zGfxServer2::NewFont(const zString&, const zFontDesc&) { return 0; }
zTexture2* zGfxServer2::NewRenderTarget(const zString&, int, int, zTexture2::Format, int, bool) { return 0; }
zOcclusionQuery* zGfxServer2::NewOcclusionQuery() { return 0; }

//------------------------------------------------------------------------------
void
zGfxServer2::SetDisplayMode(const zDisplayMode2&)
{
    // Display modes have no neutral default, so reaching one of these three base methods is an
    // error rather than a silent no-op.
    z_error("zGfxServer2: Pure virtual function called!");
}

//------------------------------------------------------------------------------
zDisplayMode2
zGfxServer2::GetDisplayMode() const
{
    z_error("zGfxServer2: Pure virtual function called!");
}

//------------------------------------------------------------------------------
std::vector<zDisplayMode2>
zGfxServer2::GetDisplayModes()
{
    z_error("zGfxServer2: Pure virtual function called!");
}

//------------------------------------------------------------------------------
void
zGfxServer2::SetCamera(zCamera2& cam)
{
    // the copy stays dirty when the camera was
    this->camera = cam;
    // Brings the caller's camera up to date before its matrices are read below; otherwise the old
    // projection would be set.
    if (cam.IsProjDirty())
    {
        cam.UpdateProjMatrix();
    }
    // Also refreshes ViewProjection and ModelViewProjection from the current view and model
    // matrices.
    this->SetTransform(Projection, cam.GetProjection());
    this->SetTransform(ShadowProjection, cam.GetShadowProjection());
}

//------------------------------------------------------------------------------
zGfxServer2::FeatureSet zGfxServer2::GetFeatureSet() { return InvalidFeatureSet; }

//------------------------------------------------------------------------------
bool
zGfxServer2::AreVertexShadersEmulated()
{
    z_error("zGfxServer2::AreVertexShadersEmulated() called!");
}

//------------------------------------------------------------------------------
bool
zGfxServer2::OpenDisplay()
{
    // Open and close must alternate; a second open without a close in between trips the assert.
    z_assert(!this->displayOpen);
    this->displayOpen = true;
    return true;
}

//------------------------------------------------------------------------------
void
zGfxServer2::CloseDisplay()
{
    z_assert(this->displayOpen);
    this->displayOpen = false;
}

//------------------------------------------------------------------------------
bool zGfxServer2::Trigger() { return true; }
int zGfxServer2::GetNumStencilBits() const { return 0; }
int zGfxServer2::GetNumDepthBits() const { return 0; }
void zGfxServer2::SetScissorRect(const rectangle& r) { this->scissorRect = r; }
void zGfxServer2::SetClipPlanes(const std::vector<plane>& planes) { this->clipPlanes = planes; }

//------------------------------------------------------------------------------
void
zGfxServer2::SetRenderTarget(zTexture2* t)
{
    // The new target gets its reference before the old one loses its own. Setting the same texture
    // twice would otherwise risk releasing the last reference before taking the new one. Null just
    // detaches the current target.
    if (t)
    {
        t->AddRef();
        t->SetResolvePending(true);
    }
    if (this->refRenderTarget.isvalid())
    {
        this->refRenderTarget->Release();
    }
    this->refRenderTarget = t;
}

//------------------------------------------------------------------------------
bool
zGfxServer2::BeginFrame()
{
    z_assert(!this->inBeginFrame);
    z_assert(!this->inBeginScene);
    this->inBeginFrame = true;
    // Counts begun frames, whether or not a scene is drawn or presented in them.
    this->frameId++;
    return true;
}

//------------------------------------------------------------------------------
bool
zGfxServer2::BeginScene()
{
    z_assert(this->inBeginFrame);
    z_assert(!this->inBeginScene);
    // On a closed display inBeginScene stays false, so a caller that gets false must skip
    // EndScene, which asserts on that flag.
    if (!this->displayOpen)
    {
        return false;
    }
    // Lights last for one scene; they must be added again after each BeginScene.
    this->ClearLights();
    this->inBeginScene = true;
    return true;
}

//------------------------------------------------------------------------------
void
zGfxServer2::EndScene()
{
    z_assert(this->inBeginFrame);
    z_assert(this->inBeginScene);
    this->inBeginScene = false;
}

//------------------------------------------------------------------------------
void
zGfxServer2::PresentScene()
{
    // Must come after EndScene. The frame itself may still be open, since inBeginFrame is not
    // checked.
    z_assert(!this->inBeginScene);
    // offscreen frames between two presented ones count towards the next
    this->lastFrameStats = this->frameStats;
    // Starts the next count at its initial values; the finished one stays readable in
    // lastFrameStats.
    this->frameStats = FrameStats();
}

//------------------------------------------------------------------------------
void
zGfxServer2::EndFrame()
{
    z_assert(this->inBeginFrame);
    // An open scene has to be ended first, or the next BeginFrame would start with inBeginScene
    // still set.
    z_assert(!this->inBeginScene);
    this->inBeginFrame = false;
}

//------------------------------------------------------------------------------
void zGfxServer2::Clear(int, float, float, float, float, float, int) {}
void zGfxServer2::EvictManagedResources() {}
void zGfxServer2::ClearLights() { this->lights.clear(); }

//------------------------------------------------------------------------------
int
zGfxServer2::AddLight(const zLight& light)
{
    this->lights.push_back(light);
    // Returns the number of lights, not an index: the first light gives 1 and sits at position 0.
    return (int)this->lights.size();
}

//------------------------------------------------------------------------------
void
zGfxServer2::SetMesh(zMesh2* vertexMesh, zMesh2* indexMesh)
{
    this->refVertexMesh = vertexMesh;
    this->refIndexMesh = indexMesh;
}

//------------------------------------------------------------------------------
void zGfxServer2::SetShader(zShader2* shader) { this->refShader = shader; }
void zGfxServer2::SetFont(zFont2* font) { this->refFont = font; }

//------------------------------------------------------------------------------
void
zGfxServer2::SetTransform(TransformType type, const matrix44& matrix)
{
    // Checks the upper bound only; derived types pass here and are refused in the switch.
    z_assert(type < NumTransformTypes);
    // Records which groups of products depend on the changed matrix, so that only those are
    // computed again below. A new Model matrix, for example, leaves ViewProjection alone.
    bool mvChanged = false;
    bool mlChanged = false;
    bool vpChanged = false;
    switch (type)
    {
    case Model:
        this->transform[Model] = matrix;
        // The inverse is stored along with the matrix, so GetTransform can return it without
        // computing anything.
        this->transform[InvModel] = matrix;
        this->transform[InvModel].invert_simple();
        mvChanged = mlChanged = true;
        break;
    case View:
        this->transform[View] = matrix;
        this->transform[InvView] = matrix;
        this->transform[InvView].invert_simple();
        mvChanged = vpChanged = true;
        break;
    case Projection:
        this->transform[Projection] = matrix;
        vpChanged = true;
        break;
    case Light:
        this->transform[Light] = matrix;
        mlChanged = true;
        break;
    case ShadowProjection:
        this->transform[ShadowProjection] = matrix;
        mlChanged = true;
        break;
    // Products and inverses are derived from the five matrices above. Accepting one directly would
    // let it disagree with its sources.
    default:
        z_error("zGfxServer2::SetTransform() Trying to set read-only transform type!");
    }
    matrix44* t = this->transform;
    if (mvChanged)
    {
        // The order is model, then view, then projection from left to right, and the other
        // products keep to it.
        t[ModelView] = t[Model] * t[View];
        // The inverse of a product is the product of the inverses in reverse order, hence view
        // before model here.
        t[InvModelView] = t[InvView] * t[InvModel];
    }
    if (mlChanged)
    {
        t[ModelLight] = t[Model] * t[Light];
        t[InvModelLight] = t[Light] * t[InvModel];
    }
    if (vpChanged)
    {
        t[ViewProjection] = t[View] * t[Projection];
    }
    // Has to come after the ModelView step, whose result it uses. A new projection alone reuses
    // the ModelView already stored.
    if (mvChanged || vpChanged)
    {
        t[ModelViewProjection] = t[ModelView] * t[Projection];
    }
}

//------------------------------------------------------------------------------
void zGfxServer2::DrawIndexed(PrimitiveType) {}
void zGfxServer2::Draw(PrimitiveType) {}
void zGfxServer2::DrawIndexedNS(PrimitiveType) {}
void zGfxServer2::DrawNS(PrimitiveType) {}
void zGfxServer2::DrawIndexedInstanced(PrimitiveType, zInstanceBuffer*) {}
void zGfxServer2::DrawIndexedBatched(PrimitiveType, const matrix44*, int) {}
void zGfxServer2::DrawText(const zString&, const vector4&, const vector4&, const rectangle&, uint32_t, bool) {}

//------------------------------------------------------------------------------
void
zGfxServer2::DrawText(const zString& text, const vector4& color, const rectangle& rect, uint32_t flags, bool immediate)
{
    this->DrawText(text, color, vector4(1.0f, 1.0f, 1.0f, 0.0f), rect, flags, immediate);
}

//------------------------------------------------------------------------------
void zGfxServer2::DrawTextBuffer() {}
vector2 zGfxServer2::GetTextExtent(const zString&) { return vector2(0.0f, 0.0f); }

//------------------------------------------------------------------------------
void
zGfxServer2::SetMouseCursor(const zMouseCursor& cursor)
{
    this->mouseCursor = cursor;
    // Set without comparing, so passing the same cursor again also counts as a change. The flag
    // starts out true in the constructor.
    this->cursorDirty = true;
}

//------------------------------------------------------------------------------
const zMouseCursor& zGfxServer2::GetMouseCursor() const { return this->mouseCursor; }

//------------------------------------------------------------------------------
void
zGfxServer2::SetCursorVisibility(CursorVisibility v)
{
    this->cursorVisibility = v;
    this->cursorDirty = true;
}

//------------------------------------------------------------------------------
zGfxServer2::CursorVisibility zGfxServer2::GetCursorVisibility() const { return (CursorVisibility)this->cursorVisibility; }

//------------------------------------------------------------------------------
void
zGfxServer2::EnterDialogBoxMode()
{
    // The mode does not nest: a second enter before the leave trips the assert.
    z_assert(!this->inDialogBoxMode);
    this->inDialogBoxMode = true;
}

//------------------------------------------------------------------------------
void
zGfxServer2::LeaveDialogBoxMode()
{
    z_assert(this->inDialogBoxMode);
    this->inDialogBoxMode = false;
}

//------------------------------------------------------------------------------
bool zGfxServer2::SaveScreenshot(const char*, zTexture2::FileFormat) { return false; }
void zGfxServer2::CopyRenderTargetToTexture(zTexture2*, zTexture2*) {}
void zGfxServer2::CopyToRenderTarget(zTexture2*, zTexture2*) {}

//------------------------------------------------------------------------------
void
zGfxServer2::BeginShapes()
{
    // Shapes and lines have separate flags, so a shape block may overlap a line block but not
    // another shape block.
    z_assert(!this->inBeginShapes);
    this->inBeginShapes = true;
}

//------------------------------------------------------------------------------
void
zGfxServer2::DrawShape(ShapeType, const matrix44&, const vector4&)
{
    // The base class only checks the bracket and draws nothing; DrawShapeNS does not check it.
    z_assert(this->inBeginShapes);
}

//------------------------------------------------------------------------------
void zGfxServer2::DrawShapeNS(ShapeType, const matrix44&) {}
void zGfxServer2::DrawShapePrimitives(PrimitiveType, int, const float*, int, const matrix44&, const vector4&) {}
void zGfxServer2::DrawShapeIndexedPrimitives(PrimitiveType, int, const float*, int, int, const void*, IndexType,
                                             const matrix44&, const vector4&)
{
}

//------------------------------------------------------------------------------
void
zGfxServer2::EndShapes()
{
    z_assert(this->inBeginShapes);
    this->inBeginShapes = false;
}

//------------------------------------------------------------------------------
void
zGfxServer2::BeginLines()
{
    z_assert(!this->inBeginLines);
    this->inBeginLines = true;
}

//------------------------------------------------------------------------------
void zGfxServer2::DrawLines2d(const vector2*, int, const vector4&) {}

//------------------------------------------------------------------------------
void
zGfxServer2::EndLines()
{
    z_assert(this->inBeginLines);
    this->inBeginLines = false;
}

//------------------------------------------------------------------------------
void zGfxServer2::FrameHook() {}

//------------------------------------------------------------------------------
void
zGfxServer2::PushTransform(TransformType type, const matrix44& matrix)
{
    z_assert(type < NumTransformTypes);
    // A depth equal to the maximum means that no slot is free, so the write below would land past
    // the end.
    z_assert(this->transformTopOfStack[type] < MaxTransformStackDepth);
    // Saves the matrix in force before it is replaced, then raises the depth: the first push
    // writes slot 0 and leaves the depth at 1.
    this->transformStack[type][this->transformTopOfStack[type]++] = this->transform[type];
    // Goes through SetTransform so the inverse and products match the new matrix. For the same
    // reason, only the types that method accepts can be pushed; a derived type ends in its error.
    this->SetTransform(type, matrix);
}

//------------------------------------------------------------------------------
const matrix44&
zGfxServer2::PopTransform(TransformType type)
{
    z_assert(type < NumTransformTypes);
    if (this->transformTopOfStack[type] <= 0)
    {
        // an unbalanced pop would read before the stack
        z_printf("zGfxServer2::PopTransform(): transform stack %d is empty\n", (int)type);
        // The current matrix stays in force, so the caller still gets a valid reference.
        return this->transform[type];
    }
    // Lowers the depth before reading, the reverse of the push. Setting the saved matrix again
    // also recomputes everything derived from it. The result is the restored matrix, not the one
    // just removed.
    this->SetTransform(type, this->transformStack[type][--this->transformTopOfStack[type]]);
    return this->transform[type];
}

//------------------------------------------------------------------------------
const matrix44&
zGfxServer2::GetTransform(TransformType type) const
{
    z_assert(type < NumTransformTypes);
    // A reference to the live slot, not a copy: a later SetTransform can change what the caller
    // sees through it.
    return this->transform[type];
}

//------------------------------------------------------------------------------
int
zGfxServer2::GetTransformStackDepth(TransformType type) const
{
    z_assert(type < NumTransformTypes);
    return this->transformTopOfStack[type];
}

//------------------------------------------------------------------------------
line3
zGfxServer2::ComputeWorldMouseRay(const vector2& mousePos, float length)
{
    const matrix44& invView = this->GetTransform(InvView);
    // Maps mouse coordinates from 0..1 to -1..1: the centre (0.5, 0.5) becomes (0, 0) and (1, 0)
    // becomes (1, -1).
    vector3 screenCoord3D((mousePos.x - 0.5f) * 2.0f, (mousePos.y - 0.5f) * 2.0f, 1.0f);
    // SetCamera copies the camera before updating it, so this copy can still be dirty when the
    // original no longer is.
    if (this->camera.IsProjDirty())
    {
        this->camera.UpdateProjMatrix();
    }
    vector3 viewCoord = this->camera.GetInvProjection() * screenCoord3D;
    // Scales the point by 1.1 times the near distance; a near plane at 0.5 gives a factor of 0.55.
    viewCoord = viewCoord * this->camera.GetNearPlane() * 1.1f;
    // Mouse y grows downwards while view y grows upwards. The top edge, y = 0, was mapped to -1
    // and has to end up positive.
    viewCoord.y = -viewCoord.y;
    vector3 localMousePos = invView * viewCoord;
    // The direction runs from the camera position through the point. Normalising it before the
    // multiplication makes length a distance in world units.
    vector3 rayDir = localMousePos - invView.pos_component();
    rayDir.norm();
    rayDir *= length;
    // The line starts at the point in front of the camera, not at the camera position, and ends
    // length units further on.
    return line3(localMousePos, localMousePos + rayDir);
}

//------------------------------------------------------------------------------
void
zGfxServer2::SetVertexRange(int first, int num)
{
    // Stored as given, without a check against the mesh; the range stays until the next call.
    this->firstVertex = first;
    this->numVertices = num;
}

//------------------------------------------------------------------------------
void
zGfxServer2::SetIndexRange(int first, int num)
{
    this->firstIndex = first;
    this->numIndices = num;
}

//------------------------------------------------------------------------------
void
zGfxServer2::SetHint(int h, bool on)
{
    if (on)
    {
        // Works on bits, so h may combine several hints and the ones not named keep their state.
        // CountStats is on from the constructor.
        this->hints |= h;
    }
    else
    {
        this->hints &= ~h;
    }
}

//------------------------------------------------------------------------------
void
zGfxServer2::SetFeatureSetOverride(FeatureSet f)
{
    // Only stores the choice; the base GetFeatureSet does not look at it.
    this->featureSetOverride = f;
    z_printf("zGfxServer2: set feature set override to '%s'\n", Core::QuotedText(FeatureSetToString(f)).Get());
}

//------------------------------------------------------------------------------
zGfxServer2::FeatureSet
zGfxServer2::StringToFeatureSet(const char* str)
{
    z_assert(str);
    // The comparison is exact and case-sensitive: "DX9" gives InvalidFeatureSet, just like an
    // empty string.
    if (0 == strcmp(str, "dx9"))
        return DX9;
    if (0 == strcmp(str, "dx9low"))
        return DX9LOW;
    if (0 == strcmp(str, "dx9flt"))
        return DX9FLT;
    return InvalidFeatureSet;
}

//------------------------------------------------------------------------------
const char*
zGfxServer2::FeatureSetToString(FeatureSet f)
{
    switch (f)
    {
    case DX9: return "dx9";
    case DX9LOW: return "dx9low";
    case DX9FLT: return "dx9flt";
    // Reads back as InvalidFeatureSet, since StringToFeatureSet does not know this word either.
    // The results are string literals, so the caller must not free them.
    default: return "invalid";
    }
}
