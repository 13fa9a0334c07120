//------------------------------------------------------------------------------
//  zd3d9server_text.cc
//  Text of the OpenGL device: the per-frame text buffer, immediate text,
//  the glyph batch and text measuring.
//------------------------------------------------------------------------------
#include "engine/gfx2/zd3d9font.h"
#include "engine/gfx2/zd3d9server.h"
#include <cstring>

namespace
{
// Draws strings as batches of textured quads and measures them. DrawText either queues a string,
// which waits for DrawTextBuffer, or draws it at once; both ways run BeginSprite, SpriteText and
// EndSprite in that order. SpriteText has the font lay out the string and appends the vertices to
// spriteVertices, and FlushSprite draws these when the font changes or the batch ends.
// RestoreTextRendering must have made the text program first, or FlushSprite drops the vertices.
// GetTextExtent uses the same layout without drawing.
const char* const TextVertexSource =
    "layout(location = 0) in vec2 position;\n"
    "layout(location = 1) in vec2 texCoord;\n"
    "layout(location = 2) in vec4 color;\n"
    "uniform vec4 targetSize;\n"
    "out vec2 uv;\n"
    "out vec4 tint;\n"
    "void main()\n"
    "{\n"
    "    uv = texCoord;\n"
    "    tint = color;\n"
    "    gl_Position = hvClip(vec4(position.x * 2.0 / targetSize.x - 1.0, 1.0 - position.y * 2.0 / targetSize.y, 0.0, 1.0));\n"
    "}\n";
// texture coordinates come in atlas pixels, so an atlas may grow meanwhile
const char* const TextFragmentSource =
    "uniform sampler2D atlas;\n"
    "in vec2 uv;\n"
    "in vec4 tint;\n"
    "out vec4 outColor;\n"
    "void main()\n"
    "{\n"
    "    float coverage = texture(atlas, uv / vec2(textureSize(atlas, 0))).r;\n"
    "    outColor = vec4(tint.rgb, tint.a * coverage);\n"
    "}\n";
// floats per vertex: x, y, u, v, colour
const int TextVertexFloats = 5;
// immediate text and measuring read at most this many characters
const int MaxTextChars = 2047;

uint32_t
ColorByte(float c)
{
    // a colour of data may hold anything: out of 0..1 (NaN included) it is cut
    const float v = !(c > 0.0f) ? 0.0f : (c > 1.0f ? 1.0f : c);
    // The cut comes first because converting an out-of-range float to int is undefined. The
    // fraction is dropped: 0.5 gives 127.5 and so 127.
    return (uint32_t)(int)(v * 255.0f) & 0xff;
}

// Alpha comes from w and takes the top byte: (1, 0.5, 0, 1) packs to 0xffff7f00.
uint32_t
ARGB(const vector4& c)
{
    return (ColorByte(c.w) << 24) | (ColorByte(c.x) << 16) | (ColorByte(c.y) << 8) | ColorByte(c.z);
}
/// a pixel coordinate of any value: NaN at 0, the rest bounded so that it converts
int
PixelOf(float v)
{
    // The bound is 4194304, small enough that a float still holds whole pixels and that the
    // difference of two coordinates fits an int.
    const float bound = (float)(1 << 22);
    return !(v == v) ? 0 : (int)(v < -bound ? -bound : (v > bound ? bound : v));
}
} // namespace

//------------------------------------------------------------------------------
void
zD3D9Server::DrawText(const zString& text, const vector4& color, const vector4& secondColor, const rectangle& rect,
                      uint32_t flags, bool immediate)
{
    zFont2* font = this->refFont.get_unsafe();
    if (!font)
    {
        return;
    }
    if (immediate)
    {
        this->DrawTextImmediate(font, text, color, rect, (int)flags);
        return;
    }
    // The font is stored with the entry, so a later change of the current font leaves queued texts
    // as they are.
    TextElement e;
    e.refFont = font;
    e.text = text;
    e.color = color;
    e.secondColor = secondColor;
    e.rect = rect;
    e.flags = (int)flags;
    this->textElements.push_back(e);
}

//------------------------------------------------------------------------------
void
zD3D9Server::DrawTextImmediate(zFont2* font, const zString& text, const vector4& color, const rectangle& rect,
                               int flags)
{
    // Tested before the assert, so an empty text passes even without a font.
    if (text.IsEmpty())
    {
        return;
    }
    z_assert(0 != font);
    if (!this->deviceOpen)
    {
        return;
    }
    // Each immediate text is a batch of its own, and BeginSprite asserts that no other batch is
    // open.
    this->BeginSprite();
    this->SpriteText(font, text.Get(), MaxTextChars, rect, flags, color);
    this->EndSprite();
}

//------------------------------------------------------------------------------
/**
    A text whose font has died since it was queued is dropped.
*/
void
zD3D9Server::DrawTextBuffer()
{
    if (!this->deviceOpen)
    {
        // The queue is emptied even without a device, so texts do not pile up and appear once it
        // opens.
        this->textElements.clear();
        return;
    }
    // One batch serves the whole queue, and neighbours with the same font share a draw: fonts A,
    // A, B, A take three draws.
    this->BeginSprite();
    for (const TextElement& e : this->textElements)
    {
        if (e.text.IsEmpty() || !e.refFont.isvalid())
        {
            continue;
        }
        this->SpriteText(e.refFont.get_unsafe(), e.text.Get(), 0, e.rect, e.flags, e.color);
    }
    this->EndSprite();
    this->textElements.clear();
}

//------------------------------------------------------------------------------
/**
    Blanks are measured as full stops, so trailing blanks count; an empty
    text is one pixel wide and one line high.
*/
vector2
zD3D9Server::GetTextExtent(const zString& text)
{
    zFont2* font = this->refFont.get_unsafe();
    if (!font)
    {
        return vector2(0.0f, 0.0f);
    }
    if (!font->IsLoaded() && !font->Load())
    {
        return vector2(0.0f, 0.0f);
    }
    // The empty text becomes a single full stop, which gives the height of one line; its width is
    // removed again below.
    zString measured = text.IsEmpty() ? zString(" ") : text;
    measured.Replace(" ", ".");
    // The rectangle has no area, so NoClip is needed to keep it from cutting the text; the result
    // comes back in bounds.
    zD3D9Font::PixelRect r = { 0, 0, 0, 0 };
    zD3D9Font::PixelRect bounds;
    ((zD3D9Font*)font)->Layout(measured.Get(), MaxTextChars, r, (int)zFont2::NoClip | (int)zD3D9Font::CalcRect, 0, &bounds);
    if (text.IsEmpty())
    {
        bounds.left = bounds.right = 0;
    }
    const zDisplayMode2& mode = this->windowHandler.GetDisplayMode();
    z_assert(mode.GetWidth() > 0);
    z_assert(mode.GetHeight() > 0);
    // The width counts one extra pixel: bounds from 0 to 99 are 100 pixels, or 0.125 of a display
    // 800 wide. For the empty text this leaves the one pixel.
    int width = bounds.right - bounds.left + 1;
    int height = bounds.bottom - bounds.top;
    return vector2((float)width / (float)mode.GetWidth(), (float)height / (float)mode.GetHeight());
}

//------------------------------------------------------------------------------
void
zD3D9Server::RestoreTextRendering()
{
    z_assert_as(this->deviceOpen, "this->d3d9Device");
    // A default font that is still alive is kept, and the current font is then not touched either.
    if (!this->refDefaultFont.isvalid())
    {
        zFontDesc desc;
        desc.SetHeight(16);
        desc.SetWeight(zFontDesc::Bold);
        desc.SetAntiAliased(true);
        desc.SetTypeFace("Arial");
        zFont2* font = this->NewFont("Default", desc);
        if (font && font->Load())
        {
            this->refDefaultFont = font;
            this->SetFont(font);
        }
        else
        {
            // no text is drawn until a font is set; the program goes on
            z_printf("zD3D9Server: Failed to load default font!\n");
            // The font was not stored in refDefaultFont, so it is released here.
            if (font)
                font->Release();
        }
    }
    if (!this->textProgram)
    {
        std::string log;
        this->textProgram = this->device.CreateProgram(TextVertexSource, TextFragmentSource, &log);
        if (!this->textProgram)
        {
            z_error("zD3D9Server::RestoreTextRendering(): text program failed: %s\n", log.c_str());
        }
    }
}

//------------------------------------------------------------------------------
void
zD3D9Server::ReleaseTextRendering()
{
    this->textElements.clear();
    this->spriteVertices.clear();
    this->spriteFont = 0;
    // Reset here too, so that the next BeginSprite passes its assert even if a batch was open.
    this->inSprite = false;
    if (this->textProgram)
        this->device.DeleteProgram(this->textProgram);
    if (this->textVertexBuffer)
        this->device.DeleteBuffer(this->textVertexBuffer);
    // A zero program is what makes RestoreTextRendering build a new one.
    this->textProgram = 0;
    this->textVertexBuffer = 0;
    this->textVertexBufferBytes = 0;
}

//------------------------------------------------------------------------------
void
zD3D9Server::BeginSprite()
{
    z_assert(!this->inSprite);
    this->inSprite = true;
    this->spriteFont = 0;
    this->spriteVertices.clear();
}

//------------------------------------------------------------------------------
void
zD3D9Server::SpriteText(zFont2* font, const char* text, int maxChars, const rectangle& rect, int flags,
                        const vector4& color)
{
    z_assert(this->inSprite);
    // The font is loaded on first use; if that fails, this text is left out and the batch goes on.
    if (!font->IsLoaded() && !font->Load())
    {
        return;
    }
    zD3D9Font* f = (zD3D9Font*)font;
    const zDisplayMode2& mode = this->windowHandler.GetDisplayMode();
    z_assert(mode.GetWidth() > 0);
    z_assert(mode.GetHeight() > 0);
    float w = (float)mode.GetWidth(), h = (float)mode.GetHeight();
    // The rectangle is given in fractions of the display: x = 0.5 on a width of 800 is pixel 400.
    zD3D9Font::PixelRect r = { PixelOf(rect.vmin.x * w), PixelOf(rect.vmin.y * h), PixelOf(rect.vmax.x * w),
                               PixelOf(rect.vmax.y * h) };
    // Kept between calls to reuse its memory, hence the clear before each layout.
    static thread_local std::vector<zD3D9Font::Quad> quads;
    quads.clear();
    f->Layout(text, maxChars, r, flags, &quads, 0);
    // Leaving before the font check means a text without quads does not split the batch.
    if (quads.empty())
    {
        return;
    }
    if (f != this->spriteFont)
    {
        // The waiting vertices hold coordinates in the old font's atlas, so they must be drawn
        // before spriteFont changes.
        this->FlushSprite();
        this->spriteFont = f;
    }
    float argb;
    uint32_t c = ARGB(color);
    // The colour travels as raw bits in a float slot; its value as a number means nothing, and the
    // vertex layout reads it back as four bytes.
    memcpy(&argb, &c, sizeof(argb));
    for (const zD3D9Font::Quad& q : quads)
    {
        // Two triangles share the diagonal from (x0, y0) to (x1, y1), so a quad takes 6 vertices,
        // or 30 floats.
        const float corners[6][4] = {
            { q.x0, q.y0, q.u0, q.v0 }, { q.x0, q.y1, q.u0, q.v1 }, { q.x1, q.y1, q.u1, q.v1 },
            { q.x0, q.y0, q.u0, q.v0 }, { q.x1, q.y1, q.u1, q.v1 }, { q.x1, q.y0, q.u1, q.v0 },
        };
        for (const auto& v : corners)
        {
            this->spriteVertices.insert(this->spriteVertices.end(), v, v + 4);
            this->spriteVertices.push_back(argb);
        }
    }
}

//------------------------------------------------------------------------------
void
zD3D9Server::FlushSprite()
{
    if (this->spriteVertices.empty() || !this->spriteFont || !this->textProgram)
    {
        this->spriteVertices.clear();
        return;
    }
    // The atlas is prepared at this point because all texts of the batch have been laid out by
    // now. Unit 0 must match the value given to the atlas uniform below.
    this->spriteFont->PrepareAtlas().Bind(0);
    this->FillDynamicBuffer(&this->textVertexBuffer, &this->textVertexBufferBytes,
                            (int)(this->spriteVertices.size() * sizeof(float)), this->spriteVertices.data());
    vector2 size = this->GetRenderTargetSize();
    // The vertex shader maps pixels to clip space with this size: x = 200 on a target 800 wide
    // becomes -0.5, and y is flipped.
    float target[4] = { size.x, size.y, 0.0f, 0.0f };
    this->device.UseProgram(this->textProgram);
    int loc = this->device.GetUniform(this->textProgram, "targetSize");
    this->device.SetUniformFloat4(loc, target);
    this->device.SetUniformInt(this->device.GetUniform(this->textProgram, "atlas"), 0);
    // The stride is 5 * 4 = 20 bytes: position at 0, texture coordinate at 8, colour at 16.
    // Offsets and locations must match SpriteText and TextVertexSource.
    this->device.SetStream(0, this->textVertexBuffer, TextVertexFloats * 4, 0);
    this->device.SetVertexElements({ { 0, 0, Platform::GLDevice::Float2, 0 },
                                     { 0, 8, Platform::GLDevice::Float2, 1 },
                                     { 0, 16, Platform::GLDevice::Color, 2 } });
    this->device.SetDepthState(false, false);
    // The glyph coverage ends up in the alpha, so without blending the quads would show as solid
    // boxes.
    this->device.SetBlend(true);
    this->device.SetCullMode(Platform::GLDevice::CullNone);
    this->device.DrawPrimitive(Platform::GLDevice::TriangleList, 0,
                               (int)this->spriteVertices.size() / TextVertexFloats);
    // These are fixed values, not the ones found on entry; code that had set others must set them
    // again after a flush.
    this->device.SetBlend(false);
    this->device.SetDepthState(true, true);
    this->device.SetCullMode(Platform::GLDevice::CullCW);
    this->UnbindDeviceState();
    this->spriteVertices.clear();
}

//------------------------------------------------------------------------------
void
zD3D9Server::EndSprite()
{
    z_assert(this->inSprite);
    this->FlushSprite();
    this->inSprite = false;
    // Cleared after the flush, which needs the font to draw.
    this->spriteFont = 0;
}
