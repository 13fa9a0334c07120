// Textures, render targets and image files of the OpenGL device.
#include <gtest/gtest.h>
#include "platform/gfx/gldevice.h"
#include "platform/gfx/image.h"
#include "platform/window/window.h"
#include "support/ddsfile.h"
#include "support/glfixture.h"
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace
{
// a quad over the whole target whose texture coordinate (0, 0) is the top
// left corner, as the engine's texture coordinates are
const char* const QuadVertexSource =
    "layout(location = 0) in vec2 position;\n"
    "out vec2 uv;\n"
    "void main()\n"
    "{\n"
    "    uv = vec2(position.x * 0.5 + 0.5, 0.5 - position.y * 0.5);\n"
    "    gl_Position = hvClip(vec4(position, 0.5, 1.0));\n"
    "}\n";
// The shader writes the sampled texel unchanged, so a pixel read back from the target can be
// compared directly with the bytes that were uploaded.
const char* const QuadFragmentSource =
    "uniform sampler2D tex;\n"
    "in vec2 uv;\n"
    "out vec4 outColor;\n"
    "void main() { outColor = texture(tex, uv); }\n";
// a triangle in the upper half, wound clockwise as seen on screen
const char* const FlatVertexSource =
    "layout(location = 0) in vec2 position;\n"
    "void main() { gl_Position = hvClip(vec4(position, 0.5, 1.0)); }\n";
// Opaque green stands out against the opaque black the culling test clears to, so one pixel tells
// whether the triangle was drawn.
const char* const FlatFragmentSource =
    "out vec4 outColor;\n"
    "void main() { outColor = vec4(0.0, 1.0, 0.0, 1.0); }\n";

// Channels are in the order red, green, blue, alpha from 0 to 255, while the raw texel arrays
// below hold B, G, R, A. Literals of this type stand in extra parentheses inside the EXPECT
// macros, because the preprocessor would otherwise split them at their commas.
typedef std::array<int, 4> RGBA;

// Holds two programs and two vertex buffers that share one vertex layout, a pair of floats per
// vertex. SetUp sets the layout and depth state once and the draw helpers don't set them again, so
// a test that changes either must restore it before drawing.
class GLTextureTest : public TestSupport::GLFixture
{
protected:
    void SetUp() override
    {
        GLFixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before the device is used.
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        std::string error;
        this->quad = this->device.CreateProgram(QuadVertexSource, QuadFragmentSource, &error);
        ASSERT_NE(0u, this->quad) << error;
        this->flat = this->device.CreateProgram(FlatVertexSource, FlatFragmentSource, &error);
        ASSERT_NE(0u, this->flat) << error;
        // Two triangles of three corners each span -1 to 1 on both axes, which fills any target
        // whatever its size.
        const float corners[] = { -1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1 };
        this->quadBuffer = this->device.CreateBuffer(sizeof(corners), corners, false);
        // clockwise on screen: top left, top right, bottom centre
        const float tri[] = { -1, 1, 1, 1, 0, 0 };
        this->triBuffer = this->device.CreateBuffer(sizeof(tri), tri, false);
        // The draw helpers pass a stride of 8 bytes to match this element, two 4-byte floats.
        // Changing the type here means changing both strides.
        this->device.SetVertexElements({ { 0, 0, Platform::GLDevice::Float2, 0 } });
        // The tests clear only the colour target, so what they draw must not depend on what a
        // depth buffer holds.
        this->device.SetDepthState(false, false);
    }
    void TearDown() override
    {
        // TearDown also runs after SetUp was skipped or stopped by a failed assertion, so the
        // device may not be open and some handles may still be 0.
        if (this->device.IsOpen())
        {
            this->device.DeleteBuffer(this->quadBuffer);
            this->device.DeleteBuffer(this->triBuffer);
            this->device.DeleteProgram(this->quad);
            this->device.DeleteProgram(this->flat);
        }
        GLFixture::TearDown();
    }
    // Draws the texture over the whole of the current render target. The caller picks the target
    // first; program, texture, stream and cull mode are all set here, so the call doesn't depend
    // on an earlier draw.
    void DrawTextured(unsigned texture)
    {
        this->device.SetTextureSampling(texture, false, false, false);
        this->device.UseProgram(this->quad);
        this->device.BindTexture(0, texture, false);
        this->device.SetUniformInt(this->device.GetUniform(this->quad, "tex"), 0);
        this->device.SetStream(0, this->quadBuffer, 8, 0);
        // Cull mode stays set on the device between draws, so a mode left by DrawTriangle is
        // replaced here.
        this->device.SetCullMode(Platform::GLDevice::CullNone);
        this->device.DrawPrimitive(Platform::GLDevice::TriangleList, 0, 6);
    }
    // The triangle runs from the two top corners to the centre of the current target. On 64 x 64
    // pixels, (32, 8) is inside it and (32, 56) is outside. The argument names the winding that is
    // dropped.
    void DrawTriangle(Platform::GLDevice::CullMode cull)
    {
        this->device.UseProgram(this->flat);
        this->device.SetStream(0, this->triBuffer, 8, 0);
        this->device.SetCullMode(cull);
        this->device.DrawPrimitive(Platform::GLDevice::TriangleList, 0, 3);
    }
    // Coordinates count from the top left of the current render target, so the same position can
    // be checked on the back buffer and on a target.
    RGBA Pixel(int x, int y) { return this->PixelRGBA(x, y); }
    unsigned quad = 0;
    unsigned flat = 0;
    unsigned quadBuffer = 0;
    unsigned triBuffer = 0;
};
} // namespace

// the first row of a texture is its top, whatever target it is drawn to
TEST_F(GLTextureTest, TexturesKeepTheirTopRowOnEveryTarget)
{
    // 2 x 2 A8R8G8B8 (bytes B, G, R, A): red, green over blue, white
    const unsigned char texels[] = { 0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255 };
    unsigned tex = this->device.CreateTexture(false, Platform::PixelA8R8G8B8, 2, 2, 1);
    ASSERT_NE(0u, tex);
    ASSERT_TRUE(this->device.UploadTexture(tex, false, -1, 0, Platform::PixelA8R8G8B8, 2, 2, texels));
    unsigned char back[16] = { 0 };
    // The bytes are compared before anything is drawn, so a wrong colour further down points to
    // drawing and not to the upload.
    ASSERT_TRUE(this->device.ReadTexture(tex, false, -1, 0, Platform::PixelA8R8G8B8, 2, 2, back));
    EXPECT_EQ(0, memcmp(texels, back, sizeof(back)));

    this->device.Clear(Platform::GLDevice::ClearTarget, 0xff000000, 1.0f, 0);
    this->DrawTextured(tex);
    // On the 64 x 64 back buffer each of the four texels covers 32 x 32 pixels. The three points
    // lie well inside the top left, top right and bottom left texels, away from the edges between
    // them.
    EXPECT_EQ((RGBA{ 255, 0, 0, 255 }), this->Pixel(8, 8));
    EXPECT_EQ((RGBA{ 0, 255, 0, 255 }), this->Pixel(56, 8));
    EXPECT_EQ((RGBA{ 0, 0, 255, 255 }), this->Pixel(8, 56));

    // into a render target: read back directly and through its texture
    unsigned color = this->device.CreateTexture(false, Platform::PixelA8R8G8B8, 32, 16, 1);
    unsigned target = this->device.CreateRenderTarget(color, 32, 16);
    ASSERT_NE(0u, target);
    this->device.SetRenderTarget(target, 32, 16);
    EXPECT_EQ(32, this->device.GetTargetWidth());
    this->device.Clear(Platform::GLDevice::ClearTarget, 0xff000000, 1.0f, 0);
    this->DrawTextured(tex);
    // On this 32 x 16 target a texel covers 16 x 8 pixels, so row 2 falls in the red texel and row
    // 14 in the blue one below it.
    EXPECT_EQ((RGBA{ 255, 0, 0, 255 }), this->Pixel(2, 2));
    EXPECT_EQ((RGBA{ 0, 0, 255, 255 }), this->Pixel(2, 14));
    // scissor rectangles keep the top-left origin on render targets too
    this->device.SetScissor(0, 0, 32, 4);
    // The clear is expected to obey the scissor: only rows 0 to 3 turn yellow (0xffffff00 is
    // alpha, red, green, blue). Row 1 is therefore yellow at x = 20, while row 14 keeps the white
    // of the quad.
    this->device.Clear(Platform::GLDevice::ClearTarget, 0xffffff00, 1.0f, 0);
    // The four-row limit must not outlast this point, as the later draw to the back buffer is
    // expected to reach row 60.
    this->device.SetScissor(0, 0, 0, 0);
    EXPECT_EQ((RGBA{ 255, 255, 0, 255 }), this->Pixel(20, 1));
    EXPECT_EQ((RGBA{ 255, 255, 255, 255 }), this->Pixel(20, 14));
    std::vector<unsigned char> rt(32 * 16 * 4);
    ASSERT_TRUE(this->device.ReadTexture(color, false, -1, 0, Platform::PixelA8R8G8B8, 32, 16, rt.data()));
    EXPECT_EQ(0, rt[0]); // B of the yellow first row
    EXPECT_EQ(255, rt[2]);
    // Row 15, column 2 is texel 15 * 32 + 2 = 482, whose blue byte is at 1928. Finding blue there
    // and yellow at byte 0 shows that ReadTexture returns the top row first for a rendered texture
    // too.
    EXPECT_EQ(255, rt[(15 * 32 + 2) * 4]); // blue, bottom left

    // drawing the target's texture onto the back buffer keeps it upright
    this->device.SetRenderTarget(0, 0, 0);
    // Target 0 is the back buffer, and the zero sizes passed with it must give its own width, not
    // 0.
    EXPECT_EQ(64, this->device.GetTargetWidth());
    this->DrawTextured(color);
    // The 32 x 16 texture is stretched twice across and four times down. Back buffer row 2 comes
    // from texture row 0, which is yellow, and (8, 60) comes from (4, 15), which is blue.
    EXPECT_EQ((RGBA{ 255, 255, 0, 255 }), this->Pixel(32, 2));
    EXPECT_EQ((RGBA{ 0, 0, 255, 255 }), this->Pixel(8, 60));
    this->device.DeleteRenderTarget(target);
    this->device.DeleteTexture(color, false);
    this->device.DeleteTexture(tex, false);
    EXPECT_EQ(0, this->device.CheckErrors("test"));
}

// culling by screen winding is the same on the back buffer and on targets
TEST_F(GLTextureTest, CullingFollowsScreenWindingOnTargets)
{
    unsigned color = this->device.CreateTexture(false, Platform::PixelX8R8G8B8, 64, 64, 1);
    unsigned target = this->device.CreateRenderTarget(color, 64, 64);
    ASSERT_NE(0u, target);
    // Handle 0 is the back buffer. It and the target are both 64 x 64, so the same pixel positions
    // serve for both passes.
    for (unsigned t : { 0u, target })
    {
        this->device.SetRenderTarget(t, 64, 64);
        this->device.Clear(Platform::GLDevice::ClearTarget, 0xff000000, 1.0f, 0);
        this->DrawTriangle(Platform::GLDevice::CullCCW);
        EXPECT_EQ((RGBA{ 0, 255, 0, 255 }), this->Pixel(32, 8)) << "target " << t;
        // A black lower half shows that the image was not flipped. A flip would move the triangle
        // down and also reverse its winding on screen.
        EXPECT_EQ((RGBA{ 0, 0, 0, 255 }), this->Pixel(32, 56)) << "target " << t;
        // Without this second clear the green of the first draw would remain, and the culled draw
        // would look as if it had gone through.
        this->device.Clear(Platform::GLDevice::ClearTarget, 0xff000000, 1.0f, 0);
        this->DrawTriangle(Platform::GLDevice::CullCW);
        EXPECT_EQ((RGBA{ 0, 0, 0, 255 }), this->Pixel(32, 8)) << "target " << t;
    }
    this->device.SetRenderTarget(0, 0, 0);
    this->device.DeleteRenderTarget(target);
    this->device.DeleteTexture(color, false);
}

// formats round-trip through the driver; DXT blocks are decoded on read
TEST_F(GLTextureTest, FormatsRoundTrip)
{
    // one DXT1 block: colour 0 pure red (0xf800), colour 1 black, all texels 0
    const unsigned char block[8] = { 0x00, 0xf8, 0x00, 0x00, 0, 0, 0, 0 };
    // Missing S3TC support fails the test here; it is not a reason to skip.
    ASSERT_TRUE(this->device.SupportsS3TC());
    unsigned dxt = this->device.CreateTexture(false, Platform::PixelDXT1, 4, 4, 1);
    ASSERT_NE(0u, dxt);
    ASSERT_TRUE(this->device.UploadTexture(dxt, false, -1, 0, Platform::PixelDXT1, 4, 4, block));
    unsigned char raw[8] = { 0 };
    // A 4 x 4 DXT1 image is a single block of 8 bytes. Read in its own format it must come back
    // bit for bit.
    ASSERT_TRUE(this->device.ReadTexture(dxt, false, -1, 0, Platform::PixelDXT1, 4, 4, raw));
    EXPECT_EQ(0, memcmp(block, raw, 8));
    unsigned char bgra[64] = { 0 };
    // The same texture read as A8R8G8B8 must be decoded. Colour 0, 0xf800, has all five red bits
    // set and no others, so red (byte 2) becomes 255 and blue (byte 0) stays 0.
    ASSERT_TRUE(this->device.ReadTexture(dxt, false, -1, 0, Platform::PixelA8R8G8B8, 4, 4, bgra));
    EXPECT_EQ(0, bgra[0]);
    EXPECT_EQ(255, bgra[2]);
    this->device.DeleteTexture(dxt, false);

    // a float cube map: each face its own value
    unsigned cube = this->device.CreateTexture(true, Platform::PixelR32F, 2, 2, 2);
    ASSERT_NE(0u, cube);
    for (int face = 0; face < 6; face++)
    {
        // Values that differ by face expose an upload or read of the wrong one: face 4 must return
        // 4.5. The halves are exact in binary floating point.
        float v[4] = { face + 0.5f, face + 0.5f, face + 0.5f, face + 0.5f };
        ASSERT_TRUE(this->device.UploadTexture(cube, true, face, 0, Platform::PixelR32F, 2, 2, v));
    }
    float back[4] = { 0 };
    ASSERT_TRUE(this->device.ReadTexture(cube, true, 4, 0, Platform::PixelR32F, 2, 2, back));
    EXPECT_FLOAT_EQ(4.5f, back[3]);
    this->device.DeleteTexture(cube, true);

    // what the driver cannot hold is refused, not half made
    EXPECT_EQ(0u, this->device.CreateTexture(false, Platform::PixelNone, 4, 4, 1));
    EXPECT_EQ(0u, this->device.CreateTexture(false, Platform::PixelA8R8G8B8, 0, 4, 1));
    EXPECT_EQ(0u, this->device.CreateTexture(false, Platform::PixelA8R8G8B8, 1 << 20, 4, 1));
    // The refused calls above must leave no error behind on the device either.
    EXPECT_EQ(0, this->device.CheckErrors("test"));
}

//------------------------------------------------------------------------------
// image files, no device needed

TEST(ImageFiles, DDSReadsFormatsMipsAndCubes)
{
    // Each row pairs a layout in the file with the format expected in memory. The last column is
    // only tested for zero; its other values describe the file, and the decoded size comes from
    // the expected format. R8G8B8 has 3 bytes in the file but is checked as X8R8G8B8.
    struct
    {
        const char* name;
        TestSupport::DDSLayout layout;
        Platform::PixelFormat expected;
        int bytesPerTexel; // 0: block format
    } const table[] = {
        { "DXT1", TestSupport::DDS_DXT1, Platform::PixelDXT1, 0 },
        { "DXT2 as DXT3", TestSupport::DDS_DXT2, Platform::PixelDXT3, 0 },
        { "DXT4 as DXT5", TestSupport::DDS_DXT4, Platform::PixelDXT5, 0 },
        { "DXT5", TestSupport::DDS_DXT5, Platform::PixelDXT5, 0 },
        { "A8R8G8B8", TestSupport::DDS_A8R8G8B8, Platform::PixelA8R8G8B8, 4 },
        { "X8R8G8B8", TestSupport::DDS_X8R8G8B8, Platform::PixelX8R8G8B8, 4 },
        { "R8G8B8", TestSupport::DDS_R8G8B8, Platform::PixelX8R8G8B8, 3 },
        { "R5G6B5", TestSupport::DDS_R5G6B5, Platform::PixelR5G6B5, 2 },
        { "L8", TestSupport::DDS_L8, Platform::PixelX8R8G8B8, 1 },
        { "A8", TestSupport::DDS_A8, Platform::PixelA8, 1 },
        { "R32F", TestSupport::DDS_R32F, Platform::PixelR32F, 4 },
        { "A16B16G16R16F", TestSupport::DDS_A16B16G16R16F, Platform::PixelA16B16G16R16F, 8 },
    };
    for (const auto& row : table)
    {
        std::string file = TestSupport::MakeDDS(row.layout, 16, 8, 5, false, 0x5a);
        Platform::Image image;
        std::string error;
        // The third argument is the number of top mip levels to drop; 0 keeps the whole chain.
        ASSERT_TRUE(Platform::DecodeImage(file.data(), file.size(), 0, &image, &error)) << row.name << ": " << error;
        EXPECT_EQ(row.expected, image.format) << row.name;
        EXPECT_EQ(16, image.width);
        EXPECT_EQ(8, image.height);
        EXPECT_EQ(5, image.levels);
        EXPECT_EQ(1, image.faces);
        // 16x8, 8x4, 4x2, 2x1, 1x1
        size_t texels = 128 + 32 + 8 + 2 + 1;
        // The chain has 171 texels, so formats with whole texels need 171 times the size of one.
        // Block formats round each level up to whole 4 x 4 blocks, 8 + 2 + 1 + 1 + 1 = 13, which
        // gives 104 bytes for DXT1 and 208 for the others.
        if (row.bytesPerTexel)
            EXPECT_EQ(texels * Platform::LevelBytes(row.expected, 1, 1), image.data.size()) << row.name;
        else
            EXPECT_EQ((8u + 2 + 1 + 1 + 1) * (row.expected == Platform::PixelDXT1 ? 8 : 16), image.data.size())
                << row.name;
    }

    // red and blue of 24-bit files land where A8R8G8B8 keeps them
    std::string rgb = TestSupport::MakeDDS(TestSupport::DDS_R8G8B8, 1, 1, 1, false, 0);
    // Pixel data starts at byte 128, after the 4-byte magic and the 124-byte header. The file
    // keeps blue first, so 10 is blue and 30 is red; the missing alpha must be filled in as 255.
    rgb[128] = 10, rgb[129] = 20, rgb[130] = 30;
    Platform::Image image;
    std::string error;
    ASSERT_TRUE(Platform::DecodeImage(rgb.data(), rgb.size(), 0, &image, &error));
    EXPECT_EQ(10, image.data[0]);
    EXPECT_EQ(30, image.data[2]);
    EXPECT_EQ(255, image.data[3]);

    // a cube map: six faces of a mip chain; dropping a top level is for 2D only
    std::string cube = TestSupport::MakeDDS(TestSupport::DDS_A8R8G8B8, 8, 8, 4, true, 1);
    // One level is asked to be dropped, yet the cube must keep its width of 8 and all its data: 6
    // faces of 85 texels at 4 bytes, 2040 bytes.
    ASSERT_TRUE(Platform::DecodeImage(cube.data(), cube.size(), 1, &image, &error)) << error;
    EXPECT_TRUE(image.IsCube());
    EXPECT_EQ(8, image.width);
    EXPECT_EQ(6 * (64 + 16 + 4 + 1) * 4u, image.data.size());

    std::string mips = TestSupport::MakeDDS(TestSupport::DDS_DXT1, 16, 16, 5, false, 2);
    // For a 2D image the same request takes effect: 16 x 16 with 5 levels becomes 8 x 8 with 4.
    ASSERT_TRUE(Platform::DecodeImage(mips.data(), mips.size(), 1, &image, &error)) << error;
    EXPECT_EQ(8, image.width);
    EXPECT_EQ(4, image.levels);
}

TEST(ImageFiles, BadDDSFilesAreRefusedWithAReason)
{
    std::string good = TestSupport::MakeDDS(TestSupport::DDS_DXT1, 16, 16, 5, false, 3);
    // A refusal has three parts: a false result, a reason and no pixel data. The image and the
    // error are new for each call, so nothing left from an earlier case can satisfy a check.
    auto refuse = [](const std::string& bytes, const char* why) {
        Platform::Image image;
        std::string error;
        EXPECT_FALSE(Platform::DecodeImage(bytes.data(), bytes.size(), 0, &image, &error)) << why;
        EXPECT_FALSE(error.empty()) << why;
        EXPECT_TRUE(image.data.empty()) << why;
    };
    // The missing byte belongs to the last and smallest mip level, so the length has to be checked
    // against the whole chain and not just the top level.
    refuse(good.substr(0, good.size() - 1), "one byte short");
    refuse(good.substr(0, 100), "header cut");
    refuse("", "empty");
    std::string lying = good;
    // Height is a little-endian number at byte 12, so the bytes 0x00, 0x10 make 0x1000, or 4096.
    lying[12 + 0] = 0x00, lying[12 + 1] = 0x10; // height 4096, data for 16
    refuse(lying, "height lies");
    std::string mipsLie = good;
    // The mip count is at byte 28. A 16 x 16 image has at most five levels: 16, 8, 4, 2 and 1.
    mipsLie[28] = 40; // 40 levels of a 16x16 image
    refuse(mipsLie, "too many mips");
    std::string huge = good;
    // With this width the top level alone would need 2^28 x 4 blocks of 8 bytes, 2^33 in all,
    // which no longer fits in 32 bits.
    huge[16] = 0, huge[17] = 0, huge[18] = 0, huge[19] = 0x40; // width 2^30
    refuse(huge, "width out of range");
    std::string cc = good;
    // The four-character compression code is at byte 84.
    cc[84] = 'A', cc[85] = 'T', cc[86] = 'I', cc[87] = '2';
    refuse(cc, "unknown compression");
    std::string cube = TestSupport::MakeDDS(TestSupport::DDS_A8R8G8B8, 8, 8, 1, true, 1);
    // Four bytes are one A8R8G8B8 texel, so five faces are complete and only the sixth is short.
    refuse(cube.substr(0, cube.size() - 4), "last cube face short");
    refuse("not an image at all, just text", "no image");
}

// A tiny run-length TGA may declare any size: it is refused by its size
// before anything is decoded.
TEST(ImageFiles, ImagesBeyondThePixelBudgetAreRefused)
{
    const unsigned char tga[22] = { 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                    0x04, 0x3d, 0x18, 0x28, 32, 0x08, 0xff, 1, 2, 3 };  // 15620 x 10264
    Platform::Image image;
    std::string error;
    EXPECT_FALSE(Platform::DecodeImage(tga, sizeof(tga), 0, &image, &error));
    // The exact text shows which check refused the file. The header asks for 160323680 pixels, and
    // the data are far too short as well, so the pixel limit has to be tested first.
    EXPECT_EQ("image of 15620x10264 pixels is larger than 67108864 pixels", error);
    EXPECT_TRUE(image.data.empty());
}

// A header that promises more pixels than the file's bytes can hold is
// refused before decoding, while the tightest packing of a real file reads.
TEST(ImageFiles, HeadersPromisingMorePixelsThanTheDataHoldAreRefused)
{
    // Builds an 18-byte TGA header, with type at byte 2, width at 12, height at 14 and bits per
    // pixel at 16, followed by the given number of 5-byte packets. Type 10 is run-length coded and
    // type 2 is raw. Nothing ties the packets to the size, so a caller can make the two disagree.
    auto tga = [](int type, int w, int h, size_t packets) {
        std::string f(18, '\0');
        f[2] = (char)type;
        f[12] = (char)(w & 0xff), f[13] = (char)(w >> 8);
        f[14] = (char)(h & 0xff), f[15] = (char)(h >> 8);
        f[16] = 32;
        f[17] = 0x08;
        for (size_t i = 0; i < packets; i++)
            f += std::string("\xff\x10\x20\x30\xff", 5);  // 128 pixels of one colour
        return f;
    };
    // Takes the file by value and rewrites only its size fields, so the data stay as small as they
    // were.
    auto withSize = [](std::string f, int w, int h) {
        f[12] = (char)(w & 0xff), f[13] = (char)(w >> 8);
        f[14] = (char)(h & 0xff), f[15] = (char)(h >> 8);
        return f;
    };
    // a 256x256 run-length TGA in its fewest bytes
    std::string packed = tga(10, 256, 256, 512);
    Platform::Image image;
    std::string error;
    // 512 packets of 128 pixels are 65536, exactly 256 x 256, so a file of 18 + 2560 = 2578 bytes
    // is complete and must not be refused as too small.
    ASSERT_TRUE(Platform::DecodeImage(packed.data(), packed.size(), 0, &image, &error)) << error;
    EXPECT_EQ(256, image.width);
    EXPECT_EQ(0x30, image.data[2]);  // red, kept as A8R8G8B8 keeps it

    std::string png = "\x89PNG\r\n\x1a\n";
    // The explicit length of 21 keeps the embedded zero bytes: a 4-byte chunk length, the name
    // IHDR and its 13 bytes of data. The size fields hold 0x2000, or 8192, and no image data
    // follow.
    png += std::string("\0\0\0\x0dIHDR\0\0\x20\0\0\0\x20\0\x08\x06\0\0\0", 21);  // 8192 x 8192
    png += std::string(4, '\0');
    // 8192 x 8192 is exactly 67108864 pixels, which the pixel limit still allows, so those rows
    // reach the check against the data. The TGA with 511 packets holds 65408 of its 65536 pixels.
    struct { const char* name; std::string bytes; } rows[] = {
        { "23-byte run-length TGA of 8192x8192", withSize(tga(10, 1, 1, 1), 8192, 8192) },
        { "raw TGA of 8192x8192", withSize(tga(2, 1, 1, 1), 8192, 8192) },
        { "packed TGA one packet short", tga(10, 256, 256, 511).substr(0, 18 + 511 * 5 + 3) },
        { "PNG header of 8192x8192", png },
        { "BMP of 4096x4096 in 64 bytes",
          std::string("BM\x40\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\0\x10\0\0\0\x10\0\0\x01\0\x20\0", 30) +
              std::string(32, '\0') },
    };
    for (auto& row : rows)
    {
        Platform::Image refused;
        EXPECT_FALSE(Platform::DecodeImage(row.bytes.data(), row.bytes.size(), 0, &refused, &error)) << row.name;
        // The phrase tells this refusal from the one for the pixel limit. The error string is
        // shared by all rows, so each failing call has to write its own text.
        EXPECT_NE(std::string::npos, error.find("pixels holds only")) << row.name << ": " << error;
        EXPECT_TRUE(refused.data.empty()) << row.name;
    }
}

TEST(ImageFiles, WritersRoundTrip)
{
    Platform::Image image;
    image.format = Platform::PixelA8R8G8B8;
    image.width = 3;
    image.height = 2;
    image.levels = 1;
    image.faces = 1;
    // Allocate sizes the data from the fields set above, so they have to be filled in first: 3 x 2
    // texels of 4 bytes are 24 bytes.
    image.Allocate();
    // The largest value is 23 * 10 = 230, so no byte wraps round and neighbouring bytes differ.
    for (size_t i = 0; i < image.data.size(); i++)
        image.data[i] = (unsigned char)(i * 10);
    // Alpha is made opaque, so a file format that stores none loses nothing.
    for (size_t i = 3; i < image.data.size(); i += 4)
        image.data[i] = 255;
    // The process id keeps test runs at the same time from writing to each other's files.
    std::string base = "/tmp/halvane_image_" + std::to_string(getpid());
    // The loop relies on the file formats being consecutive enum values, with ImageBmp first and
    // ImagePfm last. The number also serves as the file's extension.
    for (int f = Platform::ImageBmp; f <= Platform::ImagePfm; f++)
    {
        std::string path = base + "." + std::to_string(f);
        ASSERT_TRUE(Platform::WriteImageFile(path.c_str(), (Platform::ImageFileFormat)f, image)) << f;
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string bytes = ss.str();
        // The file is removed as soon as it has been read, before the assertion on decoding can
        // leave the test.
        unlink(path.c_str());
        // PFM is checked by its header only and is not decoded again. The negative scale in the
        // header marks little-endian floats.
        if (f == Platform::ImagePfm)
        {
            EXPECT_EQ("PF\n3 2\n-1.0\n", bytes.substr(0, 12));
            continue;
        }
        if (f == Platform::ImagePpm)
            EXPECT_EQ("P6\n3 2\n255\n", bytes.substr(0, 11));
        Platform::Image back;
        std::string error;
        ASSERT_TRUE(Platform::DecodeImage(bytes.data(), bytes.size(), 0, &back, &error)) << f << ": " << error;
        EXPECT_EQ(3, back.width) << f;
        EXPECT_EQ(2, back.height) << f;
        // JPEG is lossy and HDR stores colours with a shared exponent, so for these two only the
        // size is compared. In the others, byte 4 * 4 + 2 = 18 must still be 180.
        if (f != Platform::ImageJpg && f != Platform::ImageHdr)
        {
            EXPECT_EQ(image.data[4 * 4 + 2], back.data[4 * 4 + 2]) << f; // red of the second row's middle texel
        }
    }
    // A folder that does not exist must be reported by the return value.
    EXPECT_FALSE(Platform::WriteImageFile("/nonexistent-folder/x.png", Platform::ImagePng, image));
}
