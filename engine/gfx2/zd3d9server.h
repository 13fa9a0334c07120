#pragma once
//------------------------------------------------------------------------------
/**
    @class zD3D9Server
    @class zD3D9WindowHandler

    The render device at "/sys/servers/gfx" (kernel class "zd3d9server",
    the name of the design) on OpenGL through the platform's GL device.
    Creating it opens the window (minimised and hidden) and detects the
    feature set; OpenDisplay opens the device, shows the window and draws
    one black frame. Per frame: Trigger, BeginFrame (lost-device test and
    reset, cursor), BeginScene, drawing, EndScene, PresentScene, EndFrame.

    The engine's conventions (row vectors, depth 0..1, top-left origin of
    the screen and of rectangles) are converted in the GL device only.
    GL loses no device; the platform device can simulate a lost one, so the
    lost, not-reset and reset paths run in tests.

    Built-in shapes (a unit box for now) are drawn with a built-in program:
    DrawShape with a colour, DrawShapeNS depth-only inside occlusion
    queries, DrawShapeInstanced once per record of an instance buffer.
*/
#include "engine/gfx2/zgfxserver2.h"
#include "engine/gfx2/zsdlwindowhandler.h"
#include "platform/gfx/gldevice.h"

class zD3D9Server;

/// the render device's window: placed on the display's monitor, closable
class zD3D9WindowHandler : public zSdlWindowHandler
{
public:
    explicit zD3D9WindowHandler(zD3D9Server* server);
    void RestoreWindow() override;
    void OnToggleFullscreenWindowed() override;
    bool OnClose() override;

private:
    zD3D9Server* d3d9Server;
    int windowX;
    int windowY;
    int windowWidth;
    int windowHeight;
};

//------------------------------------------------------------------------------
class zD3D9Server : public zGfxServer2
{
public:
    zD3D9Server();
    static zD3D9Server* Instance();
    /// true while a device is open
    static bool HasDevice();

    zMesh2* NewMesh(const zString& rsrcName) override;
    zTexture2* NewTexture(const zString& rsrcName) override;
    zShader2* NewShader(const zString& rsrcName) override;
    zFont2* NewFont(const zString& rsrcName, const zFontDesc& fontDesc) override;
    zTexture2* NewRenderTarget(const zString& rsrcName, int width, int height, zTexture2::Format format,
                               int usageFlags, bool multiSample) override;
    zOcclusionQuery* NewOcclusionQuery() override;

    void SetDisplayMode(const zDisplayMode2& mode) override;
    zDisplayMode2 GetDisplayMode() const override;
    std::vector<zDisplayMode2> GetDisplayModes() override;
    FeatureSet GetFeatureSet() override;
    bool AreVertexShadersEmulated() override;
    bool OpenDisplay() override;
    void CloseDisplay() override;
    bool Trigger() override;
    int GetNumStencilBits() const override;
    int GetNumDepthBits() const override;
    void SetScissorRect(const rectangle& r) override;
    void SetClipPlanes(const std::vector<plane>& planes) override;
    void EvictManagedResources() override;
    void EnterDialogBoxMode() override;
    void LeaveDialogBoxMode() override;

    bool BeginFrame() override;
    void EndFrame() override;
    bool BeginScene() override;
    void EndScene() override;
    void PresentScene() override;
    void Clear(int flags, float red, float green, float blue, float alpha, float z, int stencil) override;
    void SetTransform(TransformType type, const matrix44& matrix) override;
    int AddLight(const zLight& light) override;
    void SetMesh(zMesh2* vertexMesh, zMesh2* indexMesh) override;
    void SetShader(zShader2* shader) override;
    void SetRenderTarget(zTexture2* t) override;
    void DrawIndexed(PrimitiveType primType) override;
    void Draw(PrimitiveType primType) override;
    void DrawIndexedNS(PrimitiveType primType) override;
    void DrawNS(PrimitiveType primType) override;
    void DrawIndexedInstanced(PrimitiveType primType, zInstanceBuffer* instanceBuffer) override;
    /// writes the current target; a failed write is a message and false
    bool SaveScreenshot(const char* filename, zTexture2::FileFormat fileFormat) override;
    /// A8R8G8B8 or X8R8G8B8 plain surfaces of the source's size only
    void CopyRenderTargetToTexture(zTexture2* srcRenderTarget, zTexture2* toPlainSurfaceTexture) override;
    void CopyToRenderTarget(zTexture2* srcPlainSurfaceTexture, zTexture2* dstRenderTarget) override;
    void DrawShape(ShapeType type, const matrix44& model, const vector4& color) override;
    void DrawShapeNS(ShapeType type, const matrix44& model) override;
    /// one draw call: the shape once per record of the buffer, each moved by
    /// the record's position and tinted by its colour
    void DrawShapeInstanced(ShapeType type, zInstanceBuffer* instanceBuffer);

    /// true: draw the frame; false: the device is lost, skip it
    bool TestResetDevice();
    void OnDeviceLost(bool unload);
    void OnDeviceRestored(bool reload);
    /// polls (sleeping between polls) until the device is not lost
    void WaitWhileDeviceLost();
    void InitRenderStates();
    void UpdateScissorRect();
    void UpdateCursor();
    void UnbindDeviceState();
    /// the size of the current render target in pixels
    vector2 GetRenderTargetSize() const;
    /// primitive count of c indices (or vertices) of a type
    static int PrimitiveCount(PrimitiveType type, int c);
    Platform::GLDevice& GetDevice() { return this->device; }
    zD3D9WindowHandler& GetWindowHandler() { return this->windowHandler; }
    /// the shared shader, or null when none is loaded
    zShader2* GetSharedShader() const { return this->refSharedShader.get_unsafe(); }

protected:
    ~zD3D9Server() override;

private:
    friend class zD3D9WindowHandler;
    bool DeviceOpen();
    void DeviceClose();
    void UpdateFeatureSet();
    void InitDeviceState();
    void CreateShapes();
    /// the current vertex or index range, one device call
    void DrawRange(PrimitiveType primType, bool indexed);
    /// through every pass of the current shader, or inside the caller's pass
    void DrawWithShader(PrimitiveType primType, bool indexed, bool ownPasses);
    /// a built-in shape with the shape program (box only for now)
    void DrawBuiltinShape(ShapeType type, const matrix44& model, const vector4& color);
    void ReleaseShapes();

    static zD3D9Server* Singleton;
    zD3D9WindowHandler windowHandler;
    Platform::GLDevice device;
    int featureSet;
    bool deviceOpen;
    /// device objects are released (lost or closed) until restored
    bool deviceObjectsLost;
    zRef<zShader2> refShapeShader;
    zRef<zShader2> refSharedShader;
    unsigned shapeProgram;
    unsigned shapeInstancedProgram;
    unsigned shapeVertexBuffer;
    unsigned shapeIndexBuffer;
    int shapeNumIndices;
};
