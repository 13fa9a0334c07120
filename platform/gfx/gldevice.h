#pragma once
//------------------------------------------------------------------------------
/**
    The render device on OpenGL, offered in the terms the engine's device
    server expects: clears with flag bits and an ARGB colour, vertex
    streams described by declaration elements, draw calls by primitive
    type, scissor rectangles with a top-left origin, occlusion queries that
    never wait, and a cooperative level that can report a lost device.

    Conventions converted here and nowhere else:
    - depth range 0..1 (glClipControl where present; otherwise the shader
      prelude maps z, see CreateProgram);
    - matrices arrive row-major for row vectors (p * M); GLSL code writes
      `M * p` with the matrix uploaded as it is stored;
    - rectangles and read-back pixels have their origin at the top left.

    GL never loses its device; SimulateStatus lets tests drive the lost and
    not-reset paths of the server above.

    One device per window, used on the main thread only.
*/
#include <cstdint>
#include <string>
#include <vector>
#include "platform/gfx/gleffectstate.h"
#include "platform/gfx/image.h"

namespace Platform
{
class Window;

class GLDevice
{
public:
    enum ClearFlags
    {
        ClearTarget = 1,
        ClearZBuffer = 2,
        ClearStencil = 4,
    };
    /// what TestCooperativeLevel reports
    enum Status
    {
        Ok = 0,
        DeviceLost,
        DeviceNotReset,
    };
    /// primitive types, as the engine numbers them
    enum Primitive
    {
        PointList = 0,
        LineList,
        LineStrip,
        TriangleList,
        TriangleStrip,
        TriangleFan,
    };
    /// component types of vertex elements (the declaration type numbers)
    enum DeclType
    {
        Float1 = 0,
        Float2 = 1,
        Float3 = 2,
        Float4 = 3,
        Color = 4,
        UByte4 = 5,
        Short2 = 6,
        Short4 = 7,
        UByte4N = 8,
        Short2N = 9,
        Short4N = 10,
    };
    /// one attribute: from which stream, at which byte offset, of which
    /// type, into which shader attribute location
    struct VertexElement
    {
        int stream;
        int offset;
        DeclType type;
        int location;
    };
    enum { MaxStreams = 4, MaxAttributes = 16, MaxClipPlanes = 6 };
    enum CullMode
    {
        CullNone = 1,
        CullCW = 2,
        CullCCW = 3,
    };

    GLDevice();
    ~GLDevice();
    GLDevice(const GLDevice&) = delete;
    GLDevice& operator=(const GLDevice&) = delete;

    /// takes the window's GL context; false with a reason when unusable
    bool Open(Window* window, std::string* error);
    void Close();
    bool IsOpen() const { return 0 != this->window; }
    Window* GetWindow() const { return this->window; }
    /// version string of the driver, e.g. "4.5 (Core Profile) Mesa ..."
    const std::string& GetVersion() const { return this->version; }
    const std::string& GetRenderer() const { return this->renderer; }
    bool HasClipControl() const { return this->clipControl; }
    /// float colour render targets are available
    bool SupportsFloatRenderTargets() const { return this->floatTargets; }
    int GetDepthBits() const { return this->depthBits; }
    int GetStencilBits() const { return this->stencilBits; }

    /// the back buffer's size; the viewport follows it
    void SetBackBufferSize(int width, int height);
    int GetBackBufferWidth() const { return this->width; }
    int GetBackBufferHeight() const { return this->height; }
    /// the size of the bound target
    int GetTargetWidth() const { return this->targetWidth; }
    int GetTargetHeight() const { return this->targetHeight; }
    /// colour as 0xAARRGGBB
    void Clear(int flags, uint32_t argb, float z, int stencil);
    void Present();
    /// RGBA bytes of a rectangle, rows from the top
    void ReadPixels(int x, int y, int w, int h, unsigned char* rgba);
    /// the red channel of the bound render target as floats (R32F targets)
    void ReadPixelsRed(int x, int y, int w, int h, float* red);
    /// writes the current target as an image file; false when writing fails
    bool SaveImage(const char* path, ImageFileFormat fileFormat);

    /// a vertex (or index) buffer; dynamic ones are refilled often
    unsigned CreateBuffer(int bytes, const void* data, bool dynamic);
    void UpdateBuffer(unsigned buffer, int offset, int bytes, const void* data);
    /// gives the buffer fresh storage of its size, so that a draw still
    /// reading the old contents does not hold up the next fill
    void OrphanBuffer(unsigned buffer, int bytes);
    /// maps the whole buffer for writing, discarding the old contents
    void* MapBuffer(unsigned buffer, int bytes);
    void UnmapBuffer(unsigned buffer);
    void DeleteBuffer(unsigned buffer);
    /// stream source; divisor 0 per vertex, n per n instances
    void SetStream(int stream, unsigned buffer, int stride, int divisor);
    void SetIndices(unsigned buffer, bool index32);
    /// the vertex declaration used by the next draws
    void SetVertexElements(const std::vector<VertexElement>& elements);
    const std::vector<VertexElement>& GetVertexElements() const { return this->elements; }

    /// compiles and links GLSL 3.30 stages; the prelude defines
    /// `vec4 hvClip(vec4 p)` which the vertex stage applies to its output
    /// position (it also takes the user clip distances, SetClipPlanes);
    /// 0 with the log in *log on failure. A program made without the
    /// fence ignores the clip planes: it is for drawing while none is set
    unsigned CreateProgram(const char* vertexSource, const char* fragmentSource, std::string* log,
                           bool fenced = true);
    void DeleteProgram(unsigned program);
    void UseProgram(unsigned program);
    /// -1 when the program has no such uniform
    int GetUniform(unsigned program, const char* name);
    /// a row-major matrix of row vectors
    void SetUniformMatrix(int location, const float* m16);
    void SetUniformFloat4(int location, const float* v4);
    void SetUniformFloat(int location, float f);
    void SetUniformInt(int location, int i);

    void DrawPrimitive(Primitive type, int firstVertex, int numVertices);
    void DrawIndexedPrimitive(Primitive type, int firstIndex, int numIndices);
    void DrawIndexedInstanced(Primitive type, int firstIndex, int numIndices, int numInstances);
    /// draw calls issued since the last ResetStats
    int GetNumDrawCalls() const { return this->drawCalls; }
    void ResetStats() { this->drawCalls = 0; }

    void SetDepthState(bool test, bool write);
    void SetCullMode(CullMode mode);
    void SetBlend(bool enable);
    /// pixels with the origin at the top left; disabled when w or h <= 0
    void SetScissor(int left, int top, int right, int bottom);
    /// user clip planes (a, b, c, d each) in the engine's clip space: every
    /// program drops the pixels whose distance dot(plane, position), taken
    /// by the vertex stage's hvClip and interpolated, is below 0; count 0
    /// turns them off
    void SetClipPlanes(const float* planes, int count);
    /// whether a clip plane is set
    bool HasClipPlanes() const;
    void SetColorWrite(bool on);

    /// an immutable-size texture of all levels, contents zero; 0 when the
    /// driver refuses the format or size
    unsigned CreateTexture(bool cube, PixelFormat format, int width, int height, int levels);
    /// one level of a face (-1 for a 2D texture) in the format's memory layout
    bool UploadTexture(unsigned texture, bool cube, int face, int level, PixelFormat format, int width,
                       int height, const void* data);
    /// every level and face of an image into a new texture; 0 on failure
    unsigned CreateTextureFromImage(const Image& image);
    /// reads a level back as `asFormat` (the texture's own format, or
    /// A8R8G8B8 / A32B32G32R32F, which convert any format)
    bool ReadTexture(unsigned texture, bool cube, int face, int level, PixelFormat asFormat, int width, int height,
                     void* out);
    void BindTexture(int unit, unsigned texture, bool cube);
    /// filtering (linear or nearest, mip levels linear when present) and
    /// addressing (wrap or clamp) of a texture; new textures filter
    /// linearly and wrap
    void SetTextureSampling(unsigned texture, bool cube, bool linear, bool wrap);
    void DeleteTexture(unsigned texture, bool cube);
    /// the driver decodes S3TC (DXT) blocks
    bool SupportsS3TC() const { return this->s3tc; }
    int GetMaxTextureSize() const { return this->maxTextureSize; }

    /// a frame buffer rendering into level 0 of a 2D texture, with a
    /// depth-stencil texture of its own; 0 when incomplete
    unsigned CreateRenderTarget(unsigned colorTexture, int width, int height);
    void DeleteRenderTarget(unsigned target);
    /// the depth-stencil texture of a render target (its depth reads as
    /// red, 0 near to 1 far); 0 for none
    unsigned GetRenderTargetDepthTexture(unsigned target) const;
    /// 0 for the back buffer; the viewport, scissor and read-back follow it
    void SetRenderTarget(unsigned target, int width, int height);
    unsigned GetRenderTarget() const { return this->target; }

    unsigned CreateQuery();
    void BeginQuery(unsigned query);
    void EndQuery();
    /// hands queued commands to the driver without waiting
    void Flush();
    /// without waiting: false when the result is not there yet
    bool GetQueryResult(unsigned query, uint32_t* samplesPassed);
    /// gives a query back; it is deleted once the frame it counted in has
    /// been presented (deleting one still counting makes the driver wait,
    /// and a reused one may read the driver's old count)
    void DeleteQuery(unsigned query);

    /// Ok unless a test simulates a lost device
    Status TestCooperativeLevel() const { return this->status; }
    /// a reset after DeviceNotReset; fails while the device is lost
    bool Reset();
    /// makes TestCooperativeLevel report s (tests)
    void SimulateStatus(Status s) { this->status = s; }
    /// makes the next resets fail (tests)
    void SimulateResetFailure(bool fail) { this->failResets = fail; }
    /// render states, texture units and uniform arrays of effects
    GLEffectState& GetEffectState() { return this->effectState; }
    /// number of GL errors seen (each is printed once)
    int CheckErrors(const char* where);

private:
    void ApplyVertexElements();

    Window* window;
    std::string version;
    std::string renderer;
    bool clipControl;
    bool floatTargets;
    int depthBits;
    int stencilBits;
    int width;
    int height;
    unsigned vertexArray;
    unsigned streamBuffer[MaxStreams];
    int streamStride[MaxStreams];
    int streamDivisor[MaxStreams];
    bool index32;
    std::vector<VertexElement> elements;
    bool elementsDirty;
    int drawCalls;
    Status status;
    bool failResets;
    GLEffectState effectState;
    bool s3tc;
    int maxTextureSize;
    /// the bound frame buffer and its size (the back buffer's when 0)
    unsigned target;
    int targetWidth;
    int targetHeight;
    /// render-target frame buffer to its depth-stencil buffer
    /// frame buffer and its depth-stencil texture
    std::vector<std::pair<unsigned, unsigned>> targetDepth;
    void DeleteRetiredQueries();
    /// queries given back since the last present
    static const size_t MaxRetiredQueries = 4096;
    std::vector<unsigned> retiredQueries;
    unsigned program;
    /// the user clip planes, zero where off
    float clipPlanes[MaxClipPlanes][4];
    /// hands the clip planes to the current program
    void ApplyClipPlanes();
    /// origin and winding of the bound target: render targets keep their
    /// first row at the top, as textures read from files do
    void ApplyFlip();
};
} // namespace Platform
