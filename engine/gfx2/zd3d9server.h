#pragma once
//------------------------------------------------------------------------------
/**
    @class zD3D9Server
    @class zD3D9WindowHandler

    The render device at "/sys/servers/gfx" (kernel class "zd3d9server",
    the name scripts create) on OpenGL through the platform's GL device.
    Creating it opens the window (minimised and hidden) and detects the
    feature set; OpenDisplay opens the device, shows the window and draws
    one black frame. Per frame: Trigger, BeginFrame (lost-device test and
    reset, cursor), BeginScene, drawing, EndScene, PresentScene, EndFrame.

    The engine's conventions (row vectors, depth 0..1, top-left origin of
    the screen and of rectangles) are converted in the GL device only.
    GL loses no device; the platform device can simulate a lost one, so the
    lost, not-reset and reset paths run in tests.

    Built-in shapes (box, cylinder, sphere, torus, teapot) are drawn with
    the shape shader when it is loaded, else with a built-in program:
    DrawShape with a colour, DrawShapeNS inside occlusion queries,
    DrawShapeInstanced once per record of an instance buffer. Text is drawn
    with the device fonts (zD3D9Font) through one glyph batch.
*/
#include "engine/gfx2/zeffectpool.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/gfx2/zglprogramcache.h"
#include "engine/gfx2/zsdlwindowhandler.h"
#include "platform/gfx/gldevice.h"

class zD3D9Font;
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
    void DrawIndexedBatched(PrimitiveType primType, const matrix44* models, int numModels) override;
    /// writes the current target; a failed write is a message and false
    bool SaveScreenshot(const char* filename, zTexture2::FileFormat fileFormat) override;
    /// A8R8G8B8 or X8R8G8B8 plain surfaces of the source's size only
    void CopyRenderTargetToTexture(zTexture2* srcRenderTarget, zTexture2* toPlainSurfaceTexture) override;
    void CopyToRenderTarget(zTexture2* srcPlainSurfaceTexture, zTexture2* dstRenderTarget) override;
    void DrawShape(ShapeType type, const matrix44& model, const vector4& color) override;
    void DrawShapeNS(ShapeType type, const matrix44& model) override;
    void BeginShapes() override;
    void EndShapes() override;
    void DrawShapePrimitives(PrimitiveType type, int numPrimitives, const float* vertexList, int vertexWidth,
                             const matrix44& model, const vector4& color) override;
    void DrawShapeIndexedPrimitives(PrimitiveType type, int numPrimitives, const float* vertexList, int numVertices,
                                    int vertexWidth, const void* indices, IndexType indexType, const matrix44& model,
                                    const vector4& color) override;
    void DrawLines2d(const vector2* vertexList, int numVertices, const vector4& color) override;
    void EndLines() override;
    using zGfxServer2::DrawText;
    /// immediate text is drawn now; other text waits for DrawTextBuffer
    void DrawText(const zString& text, const vector4& color, const vector4& secondColor, const rectangle& rect,
                  uint32_t flags, bool immediate) override;
    void DrawTextBuffer() override;
    vector2 GetTextExtent(const zString& text) override;
    /// one text now, in its own glyph batch; at most 2047 characters
    void DrawTextImmediate(zFont2* font, const zString& text, const vector4& color, const rectangle& rect, int flags);
    /// the default font (once) and the glyph batch, after open or reset
    void RestoreTextRendering();
    /// drops the buffered text and the glyph batch, when lost or closed
    void ReleaseTextRendering();
    /// texts waiting for DrawTextBuffer
    int GetNumBufferedTexts() const { return (int)this->textElements.size(); }
    /// a quad of four x y z u v vertices (a strip: 0 1 2, 2 1 3) with the
    /// current shader, inside the caller's pass; its pending changes are sent
    void DrawQuadNS(const float vertices[20]);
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
    /// values of the parameters that effects declare shared
    zEffectPool& GetEffectPool() { return this->effectPool; }
    /// the effects' linked programs, kept until the device closes
    zGLProgramCache& GetProgramCache() { return this->programCache; }

    /// one buffered text
    struct TextElement
    {
        /// the font current at submission (non-owning)
        zRef<zFont2> refFont;
        zString text;
        vector4 color;
        /// kept with the text; drawing does not use it
        vector4 secondColor;
        /// screen units, (0, 0) top left
        rectangle rect;
        int flags;
    };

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
    void ReleaseShapes();
    /// a built-in shape's buffers on stream 0 and the indices
    void BindShapeMesh(ShapeType type);
    /// the shape shader's pass, or the built-in program when null
    void BeginShapeDraw(zShader2* shader, const vector4& color);
    void EndShapeDraw(zShader2* shader);
    /// writes bytes into a dynamic buffer, replacing it by a larger one
    /// when its capacity is short
    void FillDynamicBuffer(unsigned* buffer, int* capacity, int bytes, const void* data);
    /// the caller's vertices into the stream buffer on stream 0
    void UploadUserVertices(const float* vertexList, int numVertices, int vertexWidth);
    /// glyph batch: begin, texts, end; one draw per run of one font
    void BeginSprite();
    void SpriteText(zFont2* font, const char* text, int maxChars, const rectangle& rect, int flags,
                    const vector4& color);
    void FlushSprite();
    void EndSprite();
    /// the index range once per record of a second stream, through the
    /// technique's companion of that suffix, inside the caller's pass
    void DrawIndexedPerInstance(PrimitiveType primType, const char* techniqueSuffix,
                                const std::vector<Platform::GLDevice::VertexElement>& instanceElements,
                                unsigned buffer, int stride, int numInstances);
    /// a device shader resource loaded from its file; null when it fails
    zShader2* LoadDeviceShader(const char* name, const char* file);

    static zD3D9Server* Singleton;
    zD3D9WindowHandler windowHandler;
    Platform::GLDevice device;
    int featureSet;
    bool deviceOpen;
    /// device objects are released (lost or closed) until restored
    bool deviceObjectsLost;
    zRef<zShader2> refShapeShader;
    zRef<zShader2> refSharedShader;
    zEffectPool effectPool;
    zGLProgramCache programCache;
    unsigned shapeProgram;
    unsigned shapeInstancedProgram;
    unsigned shapeVertexBuffer[NumShapeTypes];
    unsigned shapeIndexBuffer[NumShapeTypes];
    int shapeNumIndices[NumShapeTypes];
    unsigned lineProgram;
    unsigned userVertexBuffer;
    unsigned userIndexBuffer;
    int userVertexBytes;
    int userIndexBytes;

    std::vector<TextElement> textElements;
    zRef<zFont2> refDefaultFont;
    unsigned textProgram;
    unsigned textVertexBuffer;
    int textVertexBufferBytes;
    /// x, y, u, v as floats and an ARGB colour, per vertex
    std::vector<float> spriteVertices;
    zD3D9Font* spriteFont;
    bool inSprite;
    unsigned quadVertexBuffer;
    /// the rows of a batch's model transforms (DrawIndexedBatched)
    std::vector<float> batchRows;
    unsigned batchVertexBuffer;
    int batchVertexBytes;
};
