//------------------------------------------------------------------------------
//  The render device on OpenGL 3.3 core (4.5 where present).
//------------------------------------------------------------------------------
#define GL_GLEXT_PROTOTYPES 1
#include "platform/gfx/gldevice.h"
#include <algorithm>
#include "platform/window/window.h"
#include <GL/glcorearb.h>
#include <SDL.h>
#include <cstdio>
#include <cstring>
#include <stb_image_write.h>

// LeakSanitizer hooks, present only in sanitized builds
extern "C" void __lsan_disable() __attribute__((weak));
// A weak symbol that nothing defines has a null address, which is what DriverAllocations tests
// before each call.
extern "C" void __lsan_enable() __attribute__((weak));

namespace Platform
{
namespace
{
// Software drivers compile shader variants at draw time into memory that
// the leak checker cannot trace back; those allocations are the driver's.
struct DriverAllocations
{
    // Made as a local at the top of a method, so the destructor turns the checker on again at
    // whichever return is taken.
    DriverAllocations()
    {
        if (__lsan_disable)
            __lsan_disable();
    }
    ~DriverAllocations()
    {
        if (__lsan_enable)
            __lsan_enable();
    }
};

// Maps the device's primitive types to GL's. A value outside the enumeration draws as a triangle
// list.
GLenum
GLPrimitive(GLDevice::Primitive type)
{
    switch (type)
    {
    case GLDevice::PointList: return GL_POINTS;
    case GLDevice::LineList: return GL_LINES;
    case GLDevice::LineStrip: return GL_LINE_STRIP;
    case GLDevice::TriangleList: return GL_TRIANGLES;
    case GLDevice::TriangleStrip: return GL_TRIANGLE_STRIP;
    case GLDevice::TriangleFan: return GL_TRIANGLE_FAN;
    }
    return GL_TRIANGLES;
}

// components, GL type, normalised, integer-to-float
struct TypeInfo
{
    // The component count handed to glVertexAttribPointer, or GL_BGRA, which GL accepts there in
    // place of a count of 4.
    int size;
    GLenum type;
    // True scales integers to 0..1 or -1..1; false converts them as they are, so a byte of 255
    // reaches the shader as 255.0 and not as 1.0.
    GLboolean normalized;
};

TypeInfo
DeclTypeInfo(GLDevice::DeclType t)
{
    switch (t)
    {
    case GLDevice::Float1: return { 1, GL_FLOAT, GL_FALSE };
    case GLDevice::Float2: return { 2, GL_FLOAT, GL_FALSE };
    case GLDevice::Float3: return { 3, GL_FLOAT, GL_FALSE };
    case GLDevice::Float4: return { 4, GL_FLOAT, GL_FALSE };
    // The bytes lie in memory as blue, green, red, alpha. GL_BGRA swaps them, so the shader reads
    // red first; GL allows it for normalised data alone.
    case GLDevice::Color: return { GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE };
    case GLDevice::UByte4: return { 4, GL_UNSIGNED_BYTE, GL_FALSE };
    case GLDevice::Short2: return { 2, GL_SHORT, GL_FALSE };
    case GLDevice::Short4: return { 4, GL_SHORT, GL_FALSE };
    case GLDevice::UByte4N: return { 4, GL_UNSIGNED_BYTE, GL_TRUE };
    case GLDevice::Short2N: return { 2, GL_SHORT, GL_TRUE };
    case GLDevice::Short4N: return { 4, GL_SHORT, GL_TRUE };
    }
    return { 4, GL_FLOAT, GL_FALSE };
}

// unit used for uploads and read-backs; effects bind below it
const int ScratchUnit = 15;

// How a pixel format is stored and transferred. Compressed formats leave format and type 0,
// because the compressed transfer calls take the internal format instead.
struct TexFormat
{
    GLenum internal;
    GLenum format;
    GLenum type;
    // swizzle of alpha-only and no-alpha formats
    GLint swizzle[4];
};

// Fills in *out and returns true, or returns false and leaves it untouched for a format without a
// GL counterpart here.
bool
GLTexFormat(PixelFormat f, TexFormat* out)
{
    const GLint rgba[4] = { GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA };
    // Alpha reads as one whatever the unused fourth byte holds.
    const GLint rgb1[4] = { GL_RED, GL_GREEN, GL_BLUE, GL_ONE };
    // GL core has no alpha-only format, so the value is stored in red and handed to the shader as
    // (0, 0, 0, a).
    const GLint alpha[4] = { GL_ZERO, GL_ZERO, GL_ZERO, GL_RED };
    const GLint* sw = rgba;
    switch (f)
    {
    case PixelX8R8G8B8: *out = { GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, {} }; sw = rgb1; break;
    case PixelA8R8G8B8: *out = { GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, {} }; break;
    case PixelR5G6B5: *out = { GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, {} }; break;
    // The reversed types put the first component in the lowest bits. With BGRA, blue takes bits 0
    // to 4, red bits 10 to 14 and alpha bit 15, so 0x7C00 is full red with alpha 0.
    case PixelA1R5G5B5: *out = { GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, {} }; break;
    case PixelA4R4G4B4: *out = { GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, {} }; break;
    case PixelP8: *out = { GL_R8, GL_RED, GL_UNSIGNED_BYTE, {} }; break;
    case PixelG16R16: *out = { GL_RG16, GL_RG, GL_UNSIGNED_SHORT, {} }; break;
    case PixelDXT1: *out = { GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, {} }; break;
    // DXT2 and DXT3 share one block layout and differ in whether the colours are premultiplied, as
    // do DXT4 and DXT5. The blocks go to GL unchanged, so that difference stays with whoever
    // blends them.
    case PixelDXT2:
    case PixelDXT3: *out = { GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, {} }; break;
    case PixelDXT4:
    case PixelDXT5: *out = { GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, {} }; break;
    case PixelR16F: *out = { GL_R16F, GL_RED, GL_HALF_FLOAT, {} }; break;
    case PixelG16R16F: *out = { GL_RG16F, GL_RG, GL_HALF_FLOAT, {} }; break;
    case PixelA16B16G16R16F: *out = { GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, {} }; break;
    case PixelR32F: *out = { GL_R32F, GL_RED, GL_FLOAT, {} }; break;
    case PixelG32R32F: *out = { GL_RG32F, GL_RG, GL_FLOAT, {} }; break;
    case PixelA32B32G32R32F: *out = { GL_RGBA32F, GL_RGBA, GL_FLOAT, {} }; break;
    case PixelA8: *out = { GL_R8, GL_RED, GL_UNSIGNED_BYTE, {} }; sw = alpha; break;
    default: return false;
    }
    // The braces in the table leave the swizzle zero; the choice made in the switch is copied in
    // here for all formats.
    memcpy(out->swizzle, sw, sizeof(out->swizzle));
    return true;
}

GLenum
FaceTarget(bool cube, int face)
{
    // GL numbers the six faces one after another from +X, so face 3 is -Y. A negative face counts
    // as 0, and a 2D texture ignores the face.
    return cube ? (GLenum)(GL_TEXTURE_CUBE_MAP_POSITIVE_X + (face < 0 ? 0 : face)) : (GLenum)GL_TEXTURE_2D;
}

// Compiles the prelude and the source as one text. The prelude comes first because #version must
// precede everything else, so the source must not bring its own. Returns 0 on failure, with the
// stage named in *log.
unsigned
CompileStage(GLenum stage, const char* prelude, const char* source, std::string* log)
{
    GLuint s = glCreateShader(stage);
    const char* parts[2] = { prelude, source };
    glShaderSource(s, 2, parts, 0);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        // Zeroed and filled to one byte less than its size, so the text ends with a terminator
        // even when the driver's log is cut short.
        char buf[2048] = { 0 };
        glGetShaderInfoLog(s, sizeof(buf) - 1, 0, buf);
        if (log)
        {
            *log = std::string(stage == GL_VERTEX_SHADER ? "vertex stage: " : "fragment stage: ") + buf;
        }
        glDeleteShader(s);
        return 0;
    }
    return s;
}
} // namespace

//------------------------------------------------------------------------------
GLDevice::GLDevice() :
    window(0),
    clipControl(false),
    floatTargets(false),
    depthBits(0),
    stencilBits(0),
    width(0),
    height(0),
    vertexArray(0),
    index32(false),
    elementsDirty(true),
    drawCalls(0),
    status(Ok),
    failResets(false),
    s3tc(false),
    maxTextureSize(0),
    target(0),
    targetWidth(0),
    targetHeight(0),
    program(0)
{
    // A plane of zeros gives distance 0 for every point and so fences nothing off: the planes
    // start switched off.
    memset(this->clipPlanes, 0, sizeof(this->clipPlanes));
    memset(this->streamBuffer, 0, sizeof(this->streamBuffer));
    memset(this->streamStride, 0, sizeof(this->streamStride));
    memset(this->streamDivisor, 0, sizeof(this->streamDivisor));
}

//------------------------------------------------------------------------------
GLDevice::~GLDevice()
{
    this->Close();
}

//------------------------------------------------------------------------------
bool
GLDevice::Open(Window* w, std::string* error)
{
    if (!w || !w->HasContext())
    {
        if (error)
        {
            *error = "the window has no OpenGL context";
        }
        return false;
    }
    // The window is borrowed, not owned. Close makes its context current once more, so the window
    // has to outlive the open device.
    this->window = w;
    w->MakeCurrent();
    const char* v = (const char*)glGetString(GL_VERSION);
    const char* r = (const char*)glGetString(GL_RENDERER);
    this->version = v ? v : "";
    this->renderer = r ? r : "";
    this->clipControl = w->HasClipControl();
    if (this->clipControl)
    {
        // keep GL's lower-left window origin: D3D clip space already has +y up
        glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    }
    // GL 3.0 made float colour targets core
    this->floatTargets = (w->GetGLMajor() >= 3);
    GLint bits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
    this->depthBits = bits;
    // Set back to 0, so that a query the frame buffer refuses reports no stencil bits and not the
    // depth bits read before.
    bits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &bits);
    this->stencilBits = bits;
    glGetError(); // the queries above may not apply to every default frame buffer
    GLint numExt = 0;
    // A core profile has no single extension string, so the names are fetched one by one.
    glGetIntegerv(GL_NUM_EXTENSIONS, &numExt);
    this->s3tc = false;
    for (GLint i = 0; i < numExt; i++)
    {
        const char* e = (const char*)glGetStringi(GL_EXTENSIONS, i);
        if (e && (0 == strcmp(e, "GL_EXT_texture_compression_s3tc")))
            this->s3tc = true;
    }
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    this->maxTextureSize = maxSize;
    this->target = 0;
    // A core profile draws nothing without a vertex array object. One serves all draws:
    // ApplyVertexElements rewrites its attributes when the streams or elements change.
    glGenVertexArrays(1, &this->vertexArray);
    glBindVertexArray(this->vertexArray);
    w->GetSize(&this->width, &this->height);
    this->targetWidth = this->width;
    this->targetHeight = this->height;
    glViewport(0, 0, this->width, this->height);
    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so a later pass over the same geometry draws on top of the first one.
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CCW);
    this->SetCullMode(CullCW);
    this->effectState.Reset();
    this->status = Ok;
    return true;
}

//------------------------------------------------------------------------------
void
GLDevice::Close()
{
    // Covers a device that was never opened and a second Close, as when the destructor follows an
    // explicit call.
    if (!this->window)
    {
        return;
    }
    // The deletions below act on the current context, which may be another window's by now.
    this->window->MakeCurrent();
    this->effectState.Discard();
    // Returns to the back buffer first, so that this->target does not keep the name of a frame
    // buffer deleted below.
    this->SetRenderTarget(0, 0, 0);
    // Frees the render targets still alive with their depth textures. The colour textures belong
    // to their creators, and so do buffers, textures and programs, which the device keeps no list
    // of.
    for (auto& fd : this->targetDepth)
    {
        GLuint fb = fd.first, dt = fd.second;
        glDeleteFramebuffers(1, &fb);
        glDeleteTextures(1, &dt);
    }
    this->targetDepth.clear();
    this->DeleteRetiredQueries();
    if (this->vertexArray)
    {
        glDeleteVertexArrays(1, &this->vertexArray);
        this->vertexArray = 0;
    }
    this->window = 0;
}

//------------------------------------------------------------------------------
void
GLDevice::SetBackBufferSize(int w, int h)
{
    // Stores the new size at once. With a render target bound the viewport is left alone;
    // SetRenderTarget(0, ...) takes up the stored size on the way back.
    this->width = w;
    this->height = h;
    if (0 == this->target)
    {
        this->targetWidth = w;
        this->targetHeight = h;
        glViewport(0, 0, w, h);
    }
}

//------------------------------------------------------------------------------
void
GLDevice::Clear(int flags, uint32_t argb, float z, int stencil)
{
    DriverAllocations driver;
    GLbitfield mask = 0;
    if (flags & ClearTarget)
    {
        // The colour is packed as 0xAARRGGBB: 0x80FF0000 gives red 1.0 and alpha 128/255, about
        // 0.5.
        glClearColor(((argb >> 16) & 0xff) / 255.0f, ((argb >> 8) & 0xff) / 255.0f, (argb & 0xff) / 255.0f,
                     ((argb >> 24) & 0xff) / 255.0f);
        // glClear obeys the write masks, so a mask left closed by SetColorWrite would keep the old
        // colours. It stays open afterwards; a caller that wants it closed has to close it again.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & ClearZBuffer)
    {
        glClearDepth(z);
        // Opened for the same reason as the colour mask, and also left open, whatever
        // SetDepthState chose before.
        glDepthMask(GL_TRUE);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & ClearStencil)
    {
        glClearStencil(stencil);
        glStencilMask(0xff);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    if (mask)
    {
        // The scissor rectangle limits a clear, the viewport does not. One call clears all the
        // buffers chosen.
        glClear(mask);
    }
}

//------------------------------------------------------------------------------
void
GLDevice::Present()
{
    DriverAllocations driver;
    if (this->window)
    {
        this->window->SwapBuffers();
    }
    // the presented frame's queries have counted: deleting them waits for nothing
    this->DeleteRetiredQueries();
}

//------------------------------------------------------------------------------
void
GLDevice::DeleteRetiredQueries()
{
    if (!this->retiredQueries.empty())
    {
        // Takes the whole batch in one call. Both Present and Close come here, and so does
        // DeleteQuery when the list grows too long.
        glDeleteQueries((GLsizei)this->retiredQueries.size(), this->retiredQueries.data());
        this->retiredQueries.clear();
    }
}

//------------------------------------------------------------------------------
void
GLDevice::ReadPixels(int x, int y, int w, int h, unsigned char* rgba)
{
    DriverAllocations driver;
    if (w <= 0 || h <= 0)
    {
        return;
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (this->target)
    {
        // render targets are drawn with their first row at the top
        glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return;
    }
    // The back buffer's first GL row is the bottom one. For height 600, y = 10 and h = 20 the read
    // starts at GL row 570 and covers 570 to 589, which are rows 10 to 29 from the top.
    std::vector<unsigned char> rows((size_t)w * h * 4);
    glReadPixels(x, this->height - y - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL rows start at the bottom
    for (int r = 0; r < h; r++)
    {
        // Turns the rows over: with h = 20, output row 0 comes from row 19 of the block. rgba must
        // have room for w * h * 4 bytes.
        memcpy(rgba + (size_t)r * w * 4, rows.data() + (size_t)(h - 1 - r) * w * 4, (size_t)w * 4);
    }
}

void
GLDevice::ReadPixelsRed(int x, int y, int w, int h, float* red)
{
    DriverAllocations driver;
    // Works on render targets alone; with the back buffer bound, *red is left as it was.
    if (w <= 0 || h <= 0 || !this->target)
    {
        return;
    }
    // Each pixel is one 4-byte float, so an alignment of 4 adds no padding for any width.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, y, w, h, GL_RED, GL_FLOAT, red);
}

//------------------------------------------------------------------------------
bool
GLDevice::SaveImage(const char* path, ImageFileFormat fileFormat)
{
    if (this->targetWidth <= 0 || this->targetHeight <= 0)
    {
        return false;
    }
    std::vector<unsigned char> px((size_t)this->targetWidth * this->targetHeight * 4);
    // Reads whichever target is bound. ReadPixels delivers the top row first for both kinds, so no
    // turning is needed here.
    this->ReadPixels(0, 0, this->targetWidth, this->targetHeight, px.data());
    Image image;
    image.format = PixelX8R8G8B8;
    image.width = this->targetWidth;
    image.height = this->targetHeight;
    image.levels = 1;
    image.faces = 1;
    image.data.resize(px.size());
    for (size_t i = 0; i < px.size(); i += 4)
    {
        // Swaps red and blue, from the RGBA just read to the blue-first byte order of
        // PixelX8R8G8B8; the unused fourth byte is set to 255.
        image.data[i] = px[i + 2];
        image.data[i + 1] = px[i + 1];
        image.data[i + 2] = px[i];
        image.data[i + 3] = 255;
    }
    return WriteImageFile(path, fileFormat, image);
}

//------------------------------------------------------------------------------
unsigned
GLDevice::CreateBuffer(int bytes, const void* data, bool dynamic)
{
    GLuint b = 0;
    glGenBuffers(1, &b);
    // This binding point takes part in no draw. Binding to GL_ELEMENT_ARRAY_BUFFER instead would
    // replace the index buffer that the current vertex array remembers.
    glBindBuffer(GL_COPY_WRITE_BUFFER, b);
    // With null data GL reserves the bytes and leaves their content undefined until they are
    // written.
    glBufferData(GL_COPY_WRITE_BUFFER, bytes, data, dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    return b;
}

//------------------------------------------------------------------------------
void
GLDevice::UpdateBuffer(unsigned buffer, int offset, int bytes, const void* data)
{
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer);
    // The range must lie inside the buffer's current size; GL refuses it otherwise and writes
    // nothing.
    glBufferSubData(GL_COPY_WRITE_BUFFER, offset, bytes, data);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
}

//------------------------------------------------------------------------------
void
GLDevice::OrphanBuffer(unsigned buffer, int bytes)
{
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer);
    // Gives the buffer fresh storage under the same name. Draws already queued keep reading the
    // old storage, so refilling need not wait for them. The new content is undefined, and the
    // usage becomes dynamic however the buffer was created.
    glBufferData(GL_COPY_WRITE_BUFFER, bytes, nullptr, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
}

//------------------------------------------------------------------------------
void*
GLDevice::MapBuffer(unsigned buffer, int bytes)
{
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer);
    // Discards the whole old content, so GL need not wait for draws that still use it, and the
    // caller has to write all the bytes it will draw from. The result is null when the mapping
    // fails.
    void* p = glMapBufferRange(GL_COPY_WRITE_BUFFER, 0, bytes, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    return p;
}

//------------------------------------------------------------------------------
void
GLDevice::UnmapBuffer(unsigned buffer)
{
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer);
    // The pointer from MapBuffer is dead from here on. This must come before a draw that reads the
    // buffer.
    glUnmapBuffer(GL_COPY_WRITE_BUFFER);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
}

//------------------------------------------------------------------------------
void
GLDevice::DeleteBuffer(unsigned buffer)
{
    // GL may hand the name out again, so streams must not keep it. Zeroed streams are skipped by
    // ApplyVertexElements, and the dirty flag makes the next draw switch their attributes off.
    for (int i = 0; i < MaxStreams; i++)
    {
        if (this->streamBuffer[i] == buffer)
        {
            this->streamBuffer[i] = 0;
            this->elementsDirty = true;
        }
    }
    GLuint b = buffer;
    glDeleteBuffers(1, &b);
}

//------------------------------------------------------------------------------
void
GLDevice::SetStream(int stream, unsigned buffer, int stride, int divisor)
{
    if (stream < 0 || stream >= MaxStreams)
    {
        return;
    }
    // Records the stream without touching GL; ApplyVertexElements does that at the next draw, so
    // several changes cost one update. Divisor 0 steps once a vertex, 1 once an instance.
    this->streamBuffer[stream] = buffer;
    this->streamStride[stream] = stride;
    this->streamDivisor[stream] = divisor;
    this->elementsDirty = true;
}

//------------------------------------------------------------------------------
void
GLDevice::SetIndices(unsigned buffer, bool idx32)
{
    // The index buffer binding is stored in the vertex array object, so that object has to be
    // bound first.
    glBindVertexArray(this->vertexArray);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    // The draws take the index size from here: 4 bytes when true, 2 when false.
    this->index32 = idx32;
}

//------------------------------------------------------------------------------
void
GLDevice::SetVertexElements(const std::vector<VertexElement>& e)
{
    this->elements = e;
    this->elementsDirty = true;
}

//------------------------------------------------------------------------------
void
GLDevice::ApplyVertexElements()
{
    // The attributes stay in the vertex array object between draws, so nothing is repeated until a
    // stream or the elements change.
    if (!this->elementsDirty)
    {
        return;
    }
    this->elementsDirty = false;
    glBindVertexArray(this->vertexArray);
    bool used[MaxAttributes] = { false };
    for (const VertexElement& e : this->elements)
    {
        // Elements with a stream or location out of range, or with no buffer in their stream, are
        // left out. Their attribute is disabled below, and the shader then reads a constant
        // instead of memory.
        if (e.stream < 0 || e.stream >= MaxStreams || e.location < 0 || e.location >= MaxAttributes ||
            0 == this->streamBuffer[e.stream])
        {
            continue;
        }
        TypeInfo ti = DeclTypeInfo(e.type);
        // glVertexAttribPointer remembers the buffer bound at this moment, so the binding comes
        // first, and undoing it after the loop changes nothing.
        glBindBuffer(GL_ARRAY_BUFFER, this->streamBuffer[e.stream]);
        // The pointer argument is a byte offset into that buffer. With stride 32 and offset 12,
        // vertex 2 is read at byte 76.
        glVertexAttribPointer(e.location, ti.size, ti.type, ti.normalized, this->streamStride[e.stream],
                              (const void*)(intptr_t)e.offset);
        glVertexAttribDivisor(e.location, this->streamDivisor[e.stream]);
        glEnableVertexAttribArray(e.location);
        used[e.location] = true;
    }
    // An earlier layout may have enabled attributes this one lacks; left on, they would still
    // fetch from that layout's buffers.
    for (int i = 0; i < MaxAttributes; i++)
    {
        if (!used[i])
        {
            glDisableVertexAttribArray(i);
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

//------------------------------------------------------------------------------
unsigned
GLDevice::CreateProgram(const char* vertexSource, const char* fragmentSource, std::string* log, bool fenced)
{
    DriverAllocations driver;
    // The user clip planes are given in the engine's clip space, so their
    // distances are taken from the position before it is converted. They
    // fence pixels, not triangles: a triangle cut at a plane would be drawn
    // with depths a little off those of the uncut one, and a lit pass that
    // tests for the depth of the pass before it would lose its pixels.
    // A program without the fence neither reads the planes nor drops a
    // pixel, and keeps the driver's early depth test.
    std::string prelude = fenced ? "#version 330 core\n"
                                   "uniform vec4 hvClipPlanes[6];\n"
                                   "out float hvFence[6];\n"
                                   "void hvClipDistances(vec4 p)\n"
                                   "{\n"
                                   "    for (int i = 0; i < 6; i++) hvFence[i] = dot(hvClipPlanes[i], p);\n"
                                   "}\n"
                                 : "#version 330 core\n"
                                   "void hvClipDistances(vec4 p) {}\n";
    // With clip control GL takes depths from 0 to w directly, so hvClip returns the position
    // unchanged. Without it, z becomes 2z - w: for w = 10, depths 0, 5 and 10 turn into -10, 0 and
    // 10.
    if (this->clipControl)
    {
        prelude += "vec4 hvClip(vec4 p) { hvClipDistances(p); return p; }\n";
    }
    else
    {
        // depth 0..1 of the engine's projections into GL's -1..1; render
        // targets are drawn upside down so their first row is the top
        prelude += "uniform float hvFlipY;\n"
                   "vec4 hvClip(vec4 p)\n"
                   "{\n"
                   "    hvClipDistances(p);\n"
                   "    return vec4(p.x, hvFlipY != 0.0 ? -p.y : p.y, 2.0 * p.z - p.w, p.w);\n"
                   "}\n";
    }
    // Makes line numbers in the compile log count from the effect's own first line. The vertex
    // source has to pass its position through hvClip, which also fills the fence distances.
    prelude += "#line 1\n";
    unsigned vs = CompileStage(GL_VERTEX_SHADER, prelude.c_str(), vertexSource, log);
    if (!vs)
    {
        return 0;
    }
    // the effect's main runs for the pixels inside every plane; planes that
    // are off are all zero, and a distance of 0 keeps the pixel
    std::string fprelude = "#version 330 core\n"
                           "in float hvFence[6];\n"
                           "#define main hvEffectMain\n"
                           "#line 1\n";
    // The define in the prelude renames the effect's main to hvEffectMain; undone here, the name
    // is free for the real main. It follows the effect's text, so that text keeps its line
    // numbers.
    std::string fsource = std::string(fragmentSource) +
                          "\n#undef main\n"
                          "void main()\n"
                          "{\n"
                          "    for (int i = 0; i < 6; i++) if (hvFence[i] < 0.0) discard;\n"
                          "    hvEffectMain();\n"
                          "}\n";
    unsigned fs = fenced ? CompileStage(GL_FRAGMENT_SHADER, fprelude.c_str(), fsource.c_str(), log)
                         : CompileStage(GL_FRAGMENT_SHADER, "#version 330 core\n#line 1\n", fragmentSource, log);
    if (!fs)
    {
        // The vertex stage compiled, but no program will take it over, so it is freed here.
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Deleting an attached shader merely marks it: GL frees it when the program goes. After this
    // the program name is all that has to be kept.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        char buf[2048] = { 0 };
        glGetProgramInfoLog(p, sizeof(buf) - 1, 0, buf);
        if (log)
        {
            *log = std::string("link: ") + buf;
        }
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

//------------------------------------------------------------------------------
void GLDevice::DeleteProgram(unsigned program) { glDeleteProgram(program); }
void
GLDevice::UseProgram(unsigned p)
{
    // Uniform values go to the program in use, and both helpers below look it up in this->program,
    // so both steps come before them. The target may have changed since this program last ran,
    // hence the flip.
    glUseProgram(p);
    this->program = p;
    this->ApplyFlip();
    // a program keeps the planes it was last given
    this->ApplyClipPlanes();
}
// Gives -1 for a name that the linked program does not use. The setters below may be given -1; GL
// ignores it. They act on the program in use.
int GLDevice::GetUniform(unsigned program, const char* name) { return glGetUniformLocation(program, name); }
// No transposing: the 16 floats are read column by column, the first four being the first column.
void GLDevice::SetUniformMatrix(int location, const float* m16) { glUniformMatrix4fv(location, 1, GL_FALSE, m16); }
void GLDevice::SetUniformFloat4(int location, const float* v4) { glUniform4fv(location, 1, v4); }
void GLDevice::SetUniformFloat(int location, float f) { glUniform1f(location, f); }
void GLDevice::SetUniformInt(int location, int i) { glUniform1i(location, i); }

//------------------------------------------------------------------------------
void
GLDevice::DrawPrimitive(Primitive type, int firstVertex, int numVertices)
{
    DriverAllocations driver;
    if (numVertices <= 0)
    {
        return;
    }
    // Brings the attributes up to date with the streams and elements set since the last draw.
    this->ApplyVertexElements();
    glDrawArrays(GLPrimitive(type), firstVertex, numVertices);
    // Counts GL draw calls, not primitives; a call with no vertices returned above and isn't
    // counted.
    this->drawCalls++;
}

//------------------------------------------------------------------------------
void
GLDevice::DrawIndexedPrimitive(Primitive type, int firstIndex, int numIndices)
{
    DriverAllocations driver;
    if (numIndices <= 0)
    {
        return;
    }
    this->ApplyVertexElements();
    // GL wants the start as a byte offset into the index buffer: first index 6 is byte 12 with
    // 16-bit indices and byte 24 with 32-bit ones. SetIndices must have bound that buffer.
    size_t size = this->index32 ? 4 : 2;
    glDrawElements(GLPrimitive(type), numIndices, this->index32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                   (const void*)(firstIndex * size));
    this->drawCalls++;
}

//------------------------------------------------------------------------------
void
GLDevice::DrawIndexedInstanced(Primitive type, int firstIndex, int numIndices, int numInstances)
{
    DriverAllocations driver;
    if (numIndices <= 0 || numInstances <= 0)
    {
        return;
    }
    this->ApplyVertexElements();
    size_t size = this->index32 ? 4 : 2;
    glDrawElementsInstanced(GLPrimitive(type), numIndices, this->index32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                            (const void*)(firstIndex * size), numInstances);
    // One for the whole batch, however many instances it draws.
    this->drawCalls++;
}

//------------------------------------------------------------------------------
void
GLDevice::SetDepthState(bool test, bool write)
{
    // GL writes no depth while the depth test is off, so test = false stops depth writes even when
    // write is true.
    if (test)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDepthMask(write ? GL_TRUE : GL_FALSE);
}

//------------------------------------------------------------------------------
void
GLDevice::SetCullMode(CullMode mode)
{
    // Direct3D culls clockwise triangles as seen on screen; GL's front faces
    // are counter-clockwise, so CW culling is GL's back-face culling
    if (CullNone == mode)
    {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(CullCW == mode ? GL_BACK : GL_FRONT);
}

//------------------------------------------------------------------------------
void
GLDevice::ApplyFlip()
{
    // Render targets keep their first row at the top, the back buffer does not. SetRenderTarget
    // and UseProgram both come here, so either may be called first.
    bool flip = (0 != this->target);
    if (this->clipControl)
    {
        glClipControl(flip ? GL_UPPER_LEFT : GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    }
    else if (this->program)
    {
        // The flip is a uniform, held by each program separately. A program that was not in use
        // when the target changed gets its value at the next UseProgram.
        GLint loc = glGetUniformLocation(this->program, "hvFlipY");
        if (loc >= 0)
            glUniform1f(loc, flip ? 1.0f : 0.0f);
    }
    // a flip in the shader turns the winding round; the clip control's
    // origin keeps it
    glFrontFace((flip && !this->clipControl) ? GL_CW : GL_CCW);
}

//------------------------------------------------------------------------------
void
GLDevice::SetBlend(bool enable)
{
    if (enable)
    {
        // Drawing with alpha 0.5 into a target cleared to zero stores alpha 0.5. With the source
        // alpha as factor for the alpha channel too, it would store 0.25.
        glEnable(GL_BLEND);
        // the target's alpha gathers coverage: text drawn into a cleared
        // target leaves premultiplied colour with its true coverage
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    else
    {
        glDisable(GL_BLEND);
    }
}

//------------------------------------------------------------------------------
void
GLDevice::SetScissor(int left, int top, int right, int bottom)
{
    // An empty or reversed rectangle turns the scissor off; it does not hide everything.
    if (right <= left || bottom <= top)
    {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // Rows are counted from the top. Render targets have that order already; for the back buffer
    // GL needs the distance from the bottom, so height 600 with top 10 and bottom 30 starts at
    // 570.
    if (this->target)
        glScissor(left, top, right - left, bottom - top);
    else
        glScissor(left, this->height - bottom, right - left, bottom - top);
}

//------------------------------------------------------------------------------
void
GLDevice::SetClipPlanes(const float* planes, int count)
{
    // A negative count is taken as none, and planes beyond MaxClipPlanes are dropped.
    count = std::max(0, std::min(count, (int)MaxClipPlanes));
    // Clears all planes first, so the ones beyond count are off and not left from an earlier call.
    memset(this->clipPlanes, 0, sizeof(this->clipPlanes));
    if (count > 0)
    {
        memcpy(this->clipPlanes, planes, sizeof(float) * 4 * count);
    }
    // Reaches the program in use; others receive the planes when UseProgram selects them.
    this->ApplyClipPlanes();
}

//------------------------------------------------------------------------------
bool
GLDevice::HasClipPlanes() const
{
    for (const auto& plane : this->clipPlanes)
    {
        // One non-zero component makes a plane count as set. A plane passed in as four zeros is
        // the same as one that is off.
        if (0.0f != plane[0] || 0.0f != plane[1] || 0.0f != plane[2] || 0.0f != plane[3])
        {
            return true;
        }
    }
    return false;
}

//------------------------------------------------------------------------------
void
GLDevice::ApplyClipPlanes()
{
    if (this->program)
    {
        // A program made without the fence has no such uniform, so the location is -1 and nothing
        // is sent.
        GLint loc = glGetUniformLocation(this->program, "hvClipPlanes");
        if (loc >= 0)
            glUniform4fv(loc, MaxClipPlanes, &this->clipPlanes[0][0]);
    }
}

//------------------------------------------------------------------------------
void
GLDevice::SetColorWrite(bool on)
{
    GLboolean b = on ? GL_TRUE : GL_FALSE;
    glColorMask(b, b, b, b);
}

//------------------------------------------------------------------------------
unsigned
GLDevice::CreateTexture(bool cube, PixelFormat format, int w, int h, int levels)
{
    DriverAllocations driver;
    TexFormat tf;
    // Refuses an unknown format, an empty or oversized texture, no levels, and compressed formats
    // where the driver lacks S3TC. The caller gets 0, which is no texture name.
    if (!GLTexFormat(format, &tf) || w <= 0 || h <= 0 || w > this->maxTextureSize || h > this->maxTextureSize ||
        levels <= 0 || (IsCompressed(format) && !this->s3tc))
    {
        return 0;
    }
    // GL keeps errors until they are read. Older ones are taken out here, so the check at the end
    // judges this call's work.
    this->CheckErrors("GLDevice::CreateTexture() before");
    GLenum bindTarget = cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    GLuint t = 0;
    glGenTextures(1, &t);
    // Work goes on at a unit above those the effects use, so their textures stay bound. The end
    // returns to unit 0, which the other methods leave active too.
    glActiveTexture(GL_TEXTURE0 + ScratchUnit);
    glBindTexture(bindTarget, t);
    // Sized for level 0, the largest, and used for the smaller levels as well, so the texture
    // starts out zeroed.
    std::vector<unsigned char> zeros(LevelBytes(format, w, h), 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A cube map can be sampled only when all six faces have storage.
    for (int face = 0; face < (cube ? 6 : 1); face++)
    {
        for (int l = 0; l < levels; l++)
        {
            // Sizes halve but stop at 1: for 256 x 4, level 3 is 32 x 1, since 4 >> 3 is 0.
            int lw = (w >> l) > 0 ? (w >> l) : 1, lh = (h >> l) > 0 ? (h >> l) : 1;
            if (IsCompressed(format))
                glCompressedTexImage2D(FaceTarget(cube, face), l, tf.internal, lw, lh, 0,
                                       (GLsizei)LevelBytes(format, lw, lh), zeros.data());
            else
                glTexImage2D(FaceTarget(cube, face), l, (GLint)tf.internal, lw, lh, 0, tf.format, tf.type,
                             zeros.data());
        }
    }
    glTexParameteri(bindTarget, GL_TEXTURE_BASE_LEVEL, 0);
    // Without this limit GL expects the chain to go down to 1 x 1 and treats a shorter one as
    // incomplete. SetTextureSampling reads the value back to tell whether there are mip levels.
    glTexParameteri(bindTarget, GL_TEXTURE_MAX_LEVEL, levels - 1);
    glTexParameteri(bindTarget, GL_TEXTURE_MIN_FILTER, levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(bindTarget, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteriv(bindTarget, GL_TEXTURE_SWIZZLE_RGBA, tf.swizzle);
    glBindTexture(bindTarget, 0);
    glActiveTexture(GL_TEXTURE0);
    // Catches what the checks above cannot foresee, such as a lack of memory; the half-made
    // texture is then deleted.
    if (this->CheckErrors("GLDevice::CreateTexture()"))
    {
        glDeleteTextures(1, &t);
        return 0;
    }
    return t;
}

//------------------------------------------------------------------------------
bool
GLDevice::UploadTexture(unsigned texture, bool cube, int face, int level, PixelFormat format, int w, int h,
                        const void* data)
{
    DriverAllocations driver;
    TexFormat tf;
    // The format must be the one the texture was created with, and w and h the size of the level,
    // since the write starts at its corner and covers it whole.
    if (!texture || !data || !GLTexFormat(format, &tf))
    {
        return false;
    }
    GLenum bindTarget = cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    glActiveTexture(GL_TEXTURE0 + ScratchUnit);
    glBindTexture(bindTarget, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (IsCompressed(format))
        glCompressedTexSubImage2D(FaceTarget(cube, face), level, 0, 0, w, h, tf.internal,
                                  (GLsizei)LevelBytes(format, w, h), data);
    else
        glTexSubImage2D(FaceTarget(cube, face), level, 0, 0, w, h, tf.format, tf.type, data);
    glBindTexture(bindTarget, 0);
    glActiveTexture(GL_TEXTURE0);
    return 0 == this->CheckErrors("GLDevice::UploadTexture()");
}

//------------------------------------------------------------------------------
unsigned
GLDevice::CreateTextureFromImage(const Image& image)
{
    // Makes the storage for all levels and faces first; the loop then fills it.
    unsigned t = this->CreateTexture(image.IsCube(), image.format, image.width, image.height, image.levels);
    if (!t)
    {
        return 0;
    }
    for (int face = 0; face < image.faces; face++)
    {
        for (int l = 0; l < image.levels; l++)
        {
            if (!this->UploadTexture(t, image.IsCube(), face, l, image.format, image.LevelWidth(l),
                                     image.LevelHeight(l), image.data.data() + image.Offset(face, l)))
            {
                // One failed level gives up the whole texture, so a caller gets a complete texture
                // or 0.
                this->DeleteTexture(t, image.IsCube());
                return 0;
            }
        }
    }
    return t;
}

//------------------------------------------------------------------------------
bool
GLDevice::ReadTexture(unsigned texture, bool cube, int face, int level, PixelFormat asFormat, int w, int h,
                      void* out)
{
    DriverAllocations driver;
    TexFormat tf;
    if (!texture || !out || !GLTexFormat(asFormat, &tf))
    {
        return false;
    }
    (void)w;
    (void)h;
    GLenum bindTarget = cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    glActiveTexture(GL_TEXTURE0 + ScratchUnit);
    glBindTexture(bindTarget, texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The whole level is written whatever w and h say, so out must hold all of it. A compressed
    // level comes out in its stored blocks; the others are converted to asFormat.
    if (IsCompressed(asFormat))
        glGetCompressedTexImage(FaceTarget(cube, face), level, out);
    else
        glGetTexImage(FaceTarget(cube, face), level, tf.format, tf.type, out);
    glBindTexture(bindTarget, 0);
    glActiveTexture(GL_TEXTURE0);
    return 0 == this->CheckErrors("GLDevice::ReadTexture()");
}

//------------------------------------------------------------------------------
void
GLDevice::BindTexture(int unit, unsigned texture, bool cube)
{
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, texture);
    // Unit 0 is made active again because methods such as CreateRenderTarget bind to whichever
    // unit is active.
    glActiveTexture(GL_TEXTURE0);
}

//------------------------------------------------------------------------------
void
GLDevice::SetTextureSampling(unsigned texture, bool cube, bool linear, bool wrap)
{
    GLenum bindTarget = cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    glActiveTexture(GL_TEXTURE0 + ScratchUnit);
    glBindTexture(bindTarget, texture);
    GLint maxLevel = 0;
    // The limit CreateTexture set tells whether there are smaller levels. A mipmap filter is
    // chosen if so: with 5 levels the limit is 4, and linear gives trilinear filtering.
    glGetTexParameteriv(bindTarget, GL_TEXTURE_MAX_LEVEL, &maxLevel);
    GLint minFilter = linear ? (maxLevel > 0 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR)
                             : (maxLevel > 0 ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(bindTarget, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(bindTarget, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    GLint mode = wrap ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(bindTarget, GL_TEXTURE_WRAP_S, mode);
    glTexParameteri(bindTarget, GL_TEXTURE_WRAP_T, mode);
    // The third direction matters for cube maps; a 2D texture ignores it.
    glTexParameteri(bindTarget, GL_TEXTURE_WRAP_R, mode);
    glBindTexture(bindTarget, 0);
    glActiveTexture(GL_TEXTURE0);
}

//------------------------------------------------------------------------------
void
GLDevice::DeleteTexture(unsigned texture, bool)
{
    GLuint t = texture;
    if (t)
    {
        glDeleteTextures(1, &t);
    }
}

//------------------------------------------------------------------------------
unsigned
GLDevice::CreateRenderTarget(unsigned colorTexture, int w, int h)
{
    DriverAllocations driver;
    GLuint fb = 0, dt = 0;
    glGenFramebuffers(1, &fb);
    // the depth-stencil buffer is a texture, so a later pass can read the depth
    GLint previous = 0;
    // The depth texture is made on whichever unit is active, so that unit's binding is remembered
    // here and put back below.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glGenTextures(1, &dt);
    glBindTexture(GL_TEXTURE_2D, dt);
    // Storage without content: the depth and stencil values are undefined until the first Clear.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, w, h, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, (GLuint)previous);
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, dt, 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Puts back the target in use, so creating one in the middle of a frame does not redirect the
    // draws that follow.
    glBindFramebuffer(GL_FRAMEBUFFER, this->target);
    if (GL_FRAMEBUFFER_COMPLETE != status || this->CheckErrors("GLDevice::CreateRenderTarget()"))
    {
        // An incomplete frame buffer is undone together with its depth texture. The colour texture
        // is the caller's and stays.
        glDeleteFramebuffers(1, &fb);
        glDeleteTextures(1, &dt);
        return 0;
    }
    // The pair is remembered so that DeleteRenderTarget, GetRenderTargetDepthTexture and Close can
    // find the depth texture by the frame buffer's name.
    this->targetDepth.push_back({ fb, dt });
    return fb;
}

//------------------------------------------------------------------------------
void
GLDevice::DeleteRenderTarget(unsigned fbo)
{
    if (!fbo)
    {
        return;
    }
    // When the target in use is deleted, the device goes back to the back buffer first; otherwise
    // its recorded target, viewport and flip would still be those of the deleted one.
    if (fbo == this->target)
    {
        this->SetRenderTarget(0, 0, 0);
    }
    for (size_t i = 0; i < this->targetDepth.size(); i++)
    {
        // A name that CreateRenderTarget did not give out matches nothing and is left alone.
        if (this->targetDepth[i].first == fbo)
        {
            GLuint fb = fbo, dt = this->targetDepth[i].second;
            glDeleteFramebuffers(1, &fb);
            glDeleteTextures(1, &dt);
            this->targetDepth.erase(this->targetDepth.begin() + (long)i);
            return;
        }
    }
}

//------------------------------------------------------------------------------
unsigned
GLDevice::GetRenderTargetDepthTexture(unsigned fbo) const
{
    // The texture stays owned by its render target and dies with it. The result is 0 for the back
    // buffer and for names not in the list.
    for (const auto& fd : this->targetDepth)
    {
        if (fd.first == fbo)
        {
            return fd.second;
        }
    }
    return 0;
}

//------------------------------------------------------------------------------
void
GLDevice::SetRenderTarget(unsigned fbo, int w, int h)
{
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    this->target = fbo;
    // For the back buffer w and h are ignored in favour of its stored size, which is why callers
    // can pass zeros.
    this->targetWidth = fbo ? w : this->width;
    this->targetHeight = fbo ? h : this->height;
    // The viewport covers the whole target after a switch. The scissor is not touched: its
    // rectangle was worked out for the target bound at that time, so it has to be set again.
    glViewport(0, 0, this->targetWidth, this->targetHeight);
    this->ApplyFlip();
}

//------------------------------------------------------------------------------
unsigned
GLDevice::CreateQuery()
{
    GLuint q = 0;
    glGenQueries(1, &q);
    return q;
}

// GL allows one running query of this kind at a time, so EndQuery must come before the next
// BeginQuery.
void GLDevice::BeginQuery(unsigned query) { glBeginQuery(GL_SAMPLES_PASSED, query); }
void GLDevice::EndQuery() { glEndQuery(GL_SAMPLES_PASSED); }
void GLDevice::Flush() { glFlush(); }

//------------------------------------------------------------------------------
bool
GLDevice::GetQueryResult(unsigned query, uint32_t* samplesPassed)
{
    // Asks first whether the count is ready, because fetching it too early would block until the
    // GPU has finished. False means ask again later; *samplesPassed is then untouched.
    GLuint available = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT_AVAILABLE, &available);
    if (!available)
    {
        return false;
    }
    GLuint n = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &n);
    if (samplesPassed)
    {
        *samplesPassed = n;
    }
    return true;
}

//------------------------------------------------------------------------------
void
GLDevice::DeleteQuery(unsigned query)
{
    if (query)
    {
        // The query is merely put aside, since deleting it at once could wait for the GPU. The
        // caller must not use the name after this.
        this->retiredQueries.push_back(query);
    }
    // a caller that never presents does not gather them for ever
    if (this->retiredQueries.size() > MaxRetiredQueries)
    {
        this->DeleteRetiredQueries();
    }
}

//------------------------------------------------------------------------------
bool
GLDevice::Reset()
{
    // While the device counts as lost, or failResets is set, the status stays as it is and the
    // caller can try again later. In other states a reset succeeds and restores Ok.
    if (DeviceLost == this->status || this->failResets)
    {
        return false;
    }
    this->status = Ok;
    return true;
}

//------------------------------------------------------------------------------
int
GLDevice::CheckErrors(const char* where)
{
    int n = 0;
    // GL can hold several errors and gives out one a call, so they are read until none is left.
    // The limit of 16 ends the loop where glGetError keeps failing, as it can without a working
    // context.
    for (GLenum e = glGetError(); e != GL_NO_ERROR && n < 16; e = glGetError())
    {
        fprintf(stderr, "OpenGL error 0x%x in %s\n", e, where);
        n++;
    }
    // Callers treat 0 as success; each error found has also been written to stderr with the name
    // of the place.
    return n;
}
} // namespace Platform
