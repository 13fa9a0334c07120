#pragma once
//------------------------------------------------------------------------------
/**
    @class zGfxServer2

    The device-independent render server at "/sys/servers/gfx". It keeps
    everything that says how the next primitives are drawn: display mode,
    camera, the 13 transforms with their stacks, the scene's lights, the
    current meshes, shader, font and render target, the mouse cursor, the
    vertex and index ranges, scissor rectangle, clip planes, feature set
    override and hint bits. The virtual operations form the whole drawing
    interface: this base keeps the state and bracket flags, a device
    (the OpenGL server, or a recording fake in tests) derives from it and
    talks to the hardware.

    Conventions kept here whatever the device: row vectors (a point is
    p * M), right-handed projections with depth 0..1, (0, 0) at the top
    left of the screen and of render targets.

    Per frame: Trigger, BeginFrame, BeginScene, drawing, EndScene,
    PresentScene, EndFrame; a false begin skips the frame's drawing.
*/
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include "engine/gfx2/zcamera2.h"
#include "engine/gfx2/zdisplaymode2.h"
#include "engine/gfx2/zfont2.h"
#include "engine/gfx2/zlight.h"
#include "engine/gfx2/zmesh2.h"
#include "engine/gfx2/zmousecursor.h"
#include "engine/gfx2/zshader2.h"
#include "engine/gfx2/ztexture2.h"
#include "engine/kernel/zref.h"
#include "engine/kernel/zroot.h"
#include "engine/mathlib/line3.h"
#include "engine/mathlib/matrix44.h"
#include "engine/mathlib/plane.h"
#include "engine/mathlib/rectangle.h"
#include "engine/mathlib/vector2.h"

class zInstanceBuffer;
class zInstanceBufferRegistry;
class zOcclusionQuery;

class zGfxServer2 : public zRoot
{
public:
    /// built-in shapes, centred on the origin
    enum ShapeType
    {
        Box = 0,
        Cylinder,
        Sphere,
        Torus,
        Teapot,
        NumShapeTypes,
    };
    enum TransformType
    {
        Model = 0,
        View,
        Projection,
        InvModel,
        InvView,
        ModelView,
        InvModelView,
        ModelViewProjection,
        ViewProjection,
        Light,
        ModelLight,
        InvModelLight,
        ShadowProjection,
        NumTransformTypes,
    };
    enum { MaxTransformStackDepth = 4 };
    enum FeatureSet
    {
        DX9 = 0,
        DX9LOW = 1,
        DX9FLT = 2,
        InvalidFeatureSet = 4,
    };
    enum Hint
    {
        /// shaders receive only the model-view-projection matrix
        MvpOnly = (1 << 0),
        /// drawing is counted in the statistics
        CountStats = (1 << 1),
        /// the texture loader drops the top mip level
        LowTextures = (1 << 2),
        /// texture loader test mode
        MipTest = (1 << 3),
    };
    enum CursorVisibility
    {
        None = 0,
        System,
        Custom,
        Gui,
    };
    enum ClearFlags
    {
        ColorBuffer = (1 << 0),
        DepthBuffer = (1 << 1),
        StencilBuffer = (1 << 2),
        AllBuffers = 7,
    };
    enum PrimitiveType
    {
        PointList = 0,
        LineList,
        LineStrip,
        TriangleList,
        TriangleStrip,
        TriangleFan,
    };
    /// index types of indexed primitive draws
    enum IndexType
    {
        Index16 = 0,
        Index32 = 1,
    };

    zGfxServer2();
    /// the render server; asserts that one exists
    static zGfxServer2* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    // resource factories: each result carries one reference for the caller

    /// a shared mesh by name
    virtual zMesh2* NewMesh(const zString& rsrcName);
    /// a shared texture by name
    virtual zTexture2* NewTexture(const zString& rsrcName);
    /// a shared shader by name
    virtual zShader2* NewShader(const zString& rsrcName);
    /// a shared font by name; the description is copied into it every time
    virtual zFont2* NewFont(const zString& rsrcName, const zFontDesc& fontDesc);
    /// a render target texture, created empty on first use; null on failure
    virtual zTexture2* NewRenderTarget(const zString& rsrcName, int width, int height, zTexture2::Format format,
                                       int usageFlags, bool multiSample);
    /// a new occlusion query owned by the caller
    virtual zOcclusionQuery* NewOcclusionQuery();

    virtual void SetDisplayMode(const zDisplayMode2& mode);
    virtual zDisplayMode2 GetDisplayMode() const;
    virtual std::vector<zDisplayMode2> GetDisplayModes();
    /// copies the camera and sets Projection and ShadowProjection from it
    virtual void SetCamera(zCamera2& camera);
    const zCamera2& GetCamera() const { return this->camera; }
    virtual FeatureSet GetFeatureSet();
    virtual bool AreVertexShadersEmulated();
    virtual bool OpenDisplay();
    virtual void CloseDisplay();
    /// pumps window events; false once the user asked to quit
    virtual bool Trigger();
    virtual int GetNumStencilBits() const;
    virtual int GetNumDepthBits() const;
    /// in render-target units, (0, 0) top left to (1, 1) bottom right
    virtual void SetScissorRect(const rectangle& r);
    const rectangle& GetScissorRect() const { return this->scissorRect; }
    virtual void SetClipPlanes(const std::vector<plane>& planes);
    const std::vector<plane>& GetClipPlanes() const { return this->clipPlanes; }
    /// null for the back buffer; the server holds one reference
    virtual void SetRenderTarget(zTexture2* t);
    virtual bool BeginFrame();
    virtual bool BeginScene();
    virtual void EndScene();
    virtual void PresentScene();
    virtual void EndFrame();
    /// colours 0..1; flags of ClearFlags
    virtual void Clear(int flags, float red, float green, float blue, float alpha, float z, int stencil);
    virtual void EvictManagedResources();
    virtual void ClearLights();
    /// returns the new number of lights
    virtual int AddLight(const zLight& light);
    /// the meshes whose vertex and index buffers are drawn
    virtual void SetMesh(zMesh2* vertexMesh, zMesh2* indexMesh);
    virtual void SetShader(zShader2* shader);
    virtual void SetFont(zFont2* font);
    /// sets a settable type and recomputes the derived ones; fatal for a
    /// derived type
    virtual void SetTransform(TransformType type, const matrix44& matrix);
    /// draws the index range of the current meshes through the shader's passes
    virtual void DrawIndexed(PrimitiveType primType);
    /// draws the vertex range
    virtual void Draw(PrimitiveType primType);
    /// as DrawIndexed inside a pass the caller opened (no shader handling)
    virtual void DrawIndexedNS(PrimitiveType primType);
    virtual void DrawNS(PrimitiveType primType);
    /// draws the index range once per instance of the buffer
    virtual void DrawIndexedInstanced(PrimitiveType primType, zInstanceBuffer* instanceBuffer);
    /// draws the index range once per model transform (affine ones) in one
    /// call, through the current technique's "_Batched" companion
    virtual void DrawIndexedBatched(PrimitiveType primType, const matrix44* models, int numModels);
    /// text into a rectangle of screen units (0..1, top-left origin); flags
    /// are zFont2's render flags
    virtual void DrawText(const zString& text, const vector4& color, const vector4& secondColor, const rectangle& rect,
                          uint32_t flags, bool immediate);
    virtual void DrawText(const zString& text, const vector4& color, const rectangle& rect, uint32_t flags,
                          bool immediate);
    /// draws the queued texts
    virtual void DrawTextBuffer();
    /// size of the text in screen units
    virtual vector2 GetTextExtent(const zString& text);
    virtual void SetMouseCursor(const zMouseCursor& cursor);
    virtual const zMouseCursor& GetMouseCursor() const;
    virtual void SetCursorVisibility(CursorVisibility v);
    virtual CursorVisibility GetCursorVisibility() const;
    virtual void EnterDialogBoxMode();
    virtual void LeaveDialogBoxMode();
    virtual bool SaveScreenshot(const char* filename, zTexture2::FileFormat fileFormat);
    /// copies a render target (null: the back buffer) into a plain surface
    virtual void CopyRenderTargetToTexture(zTexture2* srcRenderTarget, zTexture2* dstPlainSurface);
    virtual void CopyToRenderTarget(zTexture2* srcPlainSurface, zTexture2* dstRenderTarget);
    virtual void BeginShapes();
    /// a built-in shape under the model matrix with the shape shader
    virtual void DrawShape(ShapeType type, const matrix44& model, const vector4& color);
    /// a built-in shape with the current shader, inside the caller's pass
    virtual void DrawShapeNS(ShapeType type, const matrix44& model);
    virtual void DrawShapePrimitives(PrimitiveType type, int numPrimitives, const float* vertexList,
                                     int vertexWidth, const matrix44& model, const vector4& color);
    virtual void DrawShapeIndexedPrimitives(PrimitiveType type, int numPrimitives, const float* vertexList,
                                            int numVertices, int vertexWidth, const void* indices,
                                            IndexType indexType, const matrix44& model, const vector4& color);
    virtual void EndShapes();
    virtual void BeginLines();
    /// a line strip in screen units
    virtual void DrawLines2d(const vector2* vertexList, int numVertices, const vector4& color);
    virtual void EndLines();
    /// called once per frame by the scene server after its debug drawing
    virtual void FrameHook();

    /// pushes the current matrix of the type and sets a new one; fatal when
    /// the stack is full
    void PushTransform(TransformType type, const matrix44& matrix);
    /// restores the last pushed matrix and returns it; on an empty stack
    /// nothing changes and the current matrix is returned
    const matrix44& PopTransform(TransformType type);
    const matrix44& GetTransform(TransformType type) const;
    /// number of matrices pushed for the type
    int GetTransformStackDepth(TransformType type) const;
    /// a world-space ray through the mouse position (0..1, top-left origin)
    line3 ComputeWorldMouseRay(const vector2& mousePos, float length);
    void SetVertexRange(int firstVertex, int numVertices);
    void SetIndexRange(int firstIndex, int numIndices);
    int GetFirstVertex() const { return this->firstVertex; }
    int GetNumVertices() const { return this->numVertices; }
    int GetFirstIndex() const { return this->firstIndex; }
    int GetNumIndices() const { return this->numIndices; }
    void SetHint(int hints, bool on);
    /// true when any of the bits is set
    bool GetHint(int hints) const { return 0 != (this->hints & hints); }
    void SetFeatureSetOverride(FeatureSet f);
    FeatureSet GetFeatureSetOverride() const { return (FeatureSet)this->featureSetOverride; }
    static FeatureSet StringToFeatureSet(const char* str);
    static const char* FeatureSetToString(FeatureSet f);
    zShader2* GetShader() const { return this->refShader.get_unsafe(); }
    zTexture2* GetRenderTarget() const { return this->refRenderTarget.get_unsafe(); }
    zFont2* GetFont() const { return this->refFont.get_unsafe(); }
    zMesh2* GetVertexMesh() const { return this->refVertexMesh.get_unsafe(); }
    zMesh2* GetIndexMesh() const { return this->refIndexMesh.get_unsafe(); }
    int GetNumLights() const { return (int)this->lights.size(); }
    const zLight& GetLightAt(int i) const { return this->lights.at(i); }
    bool InDialogBoxMode() const { return this->inDialogBoxMode; }
    bool IsDisplayOpen() const { return this->displayOpen; }
    bool InBeginFrame() const { return this->inBeginFrame; }
    bool InBeginScene() const { return this->inBeginScene; }
    bool InBeginShapes() const { return this->inBeginShapes; }
    bool InBeginLines() const { return this->inBeginLines; }
    /// frame time handed to shaders, set by the application
    void SetTime(double t) { this->time = t; }
    double GetTime() const { return this->time; }
    int GetFrameId() const { return this->frameId; }
    /// 1: stencil shadows must not be used on this adapter
    int GetDeviceWorkaround() const { return this->deviceWorkaround; }
    void SetLightingMode(int m) { this->lightingMode = m; }
    int GetLightingMode() const { return this->lightingMode; }
    float GetFontScale() const { return this->fontScale; }
    int GetMinFontHeight() const { return this->minFontHeight; }
    zInstanceBufferRegistry* GetInstanceBufferRegistry() const { return this->instanceBufferRegistry; }

    /// what a frame drew while the CountStats hint was set
    struct FrameStats
    {
        int drawCalls = 0;
        int primitives = 0;
    };
    /// the counts of the last presented frame, offscreen frames drawn for it included
    const FrameStats& GetLastFrameStats() const { return this->lastFrameStats; }

protected:
    /// counts one draw call of so many primitives when CountStats is set
    void CountDraw(int primitives)
    {
        if (this->hints & CountStats)
        {
            this->frameStats.drawCalls++;
            this->frameStats.primitives += primitives;
        }
    }

    ~zGfxServer2() override;

    /// Finds or creates a shared resource of a kernel class in the pool of
    /// its type and adds a reference. Two names that map to one object name
    /// but name different files get different objects: the later one gets
    /// the object name with "_2", "_3"... appended. Null when the name
    /// cannot become an object name.
    zResource* NewSharedResource(const char* className, const zString& rsrcName, int rsrcType);

    static zGfxServer2* Singleton;

    FrameStats frameStats;
    FrameStats lastFrameStats;
    bool displayOpen;
    bool inBeginFrame;
    bool inBeginScene;
    bool inBeginLines;
    bool inBeginShapes;
    zCamera2 camera;
    zRef<zTexture2> refRenderTarget;
    zRef<zMesh2> refVertexMesh;
    zRef<zMesh2> refIndexMesh;
    zRef<zFont2> refFont;
    zRef<zShader2> refShader;
    zMouseCursor mouseCursor;
    int firstVertex;
    int numVertices;
    int firstIndex;
    int numIndices;
    int featureSetOverride;
    matrix44 transform[NumTransformTypes];
    int transformTopOfStack[NumTransformTypes];
    matrix44 transformStack[NumTransformTypes][MaxTransformStackDepth];
    bool cursorDirty;
    bool inDialogBoxMode;
    std::vector<zLight> lights;
    float fontScale;
    int minFontHeight;
    int deviceWorkaround;
    int lightingMode;
    rectangle scissorRect;
    int frameId;
    int hints;
    std::vector<plane> clipPlanes;
    double time;
    zInstanceBufferRegistry* instanceBufferRegistry;
    int cursorVisibility;

private:
    /// per pool, object name to the file it was created for
    std::map<std::string, std::string> resourceSources[16];
};
