// Texture resources, render targets and the custom cursor of the OpenGL
// render device, under a virtual X server.
#include "foundation/io/wholefile.h"
#include "support/sparsefile.h"
#include <gtest/gtest.h>
#include "engine/gfx2/zd3d9texture.h"
#include "engine/gfx2/zmousecursor.h"
#include "engine/kernel/zclass.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zcmdproto.h"
#include "platform/gfx/image.h"
#include "platform/window/window.h"
#include "support/ddsfile.h"
#include "support/devicefixture.h"

// kept to this file: the test files are compiled in batches
namespace gfx2_texture_test
{

namespace
{
using TestSupport::RGB;

// The base class brings up the render device and this class adds a list of textures to give back.
// Tests get file textures through Load, which fills the list, and add the ones they create
// themselves; TearDown then releases one reference for each entry.
class Textures : public TestSupport::DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        if (this->gfx)
            this->Open();
    }
    /// a texture resource loaded from a file of the scratch folder
    zTexture2* Load(const std::string& name, bool* loaded = 0)
    {
        // The resource name and the file name are the same string, so a test can look for 'tst:'
        // plus the file name in the messages of a load.
        zTexture2* t = this->gfx->NewTexture(("tst:" + name).c_str());
        t->SetFilename(("tst:" + name).c_str());
        bool ok = t->Load();
        if (loaded)
            *loaded = ok;
        // The texture is kept even when Load failed, so a refused file still gets its Release and
        // the caller can look at its state.
        this->held.push_back(t);
        return t;
    }
    void TearDown() override
    {
        // The references go back before the base class takes down its part, the reverse of the
        // order in SetUp.
        for (zTexture2* t : this->held)
            t->Release();
        DeviceFixture::TearDown();
    }
    /// an empty frame: the cursor is applied at its begin
    void Frame()
    {
        // A failed ASSERT leaves this helper but not the calling test; End is then skipped because
        // no frame was begun.
        ASSERT_TRUE(this->Begin());
        this->End();
    }
    // One owned reference per entry. A test that pushes a texture here must not release that
    // reference itself.
    std::vector<zTexture2*> held;
};

// Writes a picture of a single colour and returns its path. A flat colour comes through the lossy
// JPG compression almost unchanged, which lets a test check it with narrow limits.
std::string
Jpeg(int w, int h, unsigned char r, unsigned char g, unsigned char b, const std::string& path)
{
    Platform::Image image;
    image.format = Platform::PixelX8R8G8B8;
    image.width = w;
    image.height = h;
    image.levels = 1;
    image.faces = 1;
    image.Allocate();
    for (size_t i = 0; i < image.data.size(); i += 4)
    {
        image.data[i] = b, image.data[i + 1] = g, image.data[i + 2] = r, image.data[i + 3] = 255;
    }
    // EXPECT and not ASSERT: an ASSERT returns without a value, which a function returning a
    // string does not allow.
    EXPECT_TRUE(Platform::WriteImageFile(path.c_str(), Platform::ImageJpg, image));
    return path;
}
} // namespace

TEST_F(Textures, LoadsDDSAndJPGWithFormatsAndSizes)
{
    this->Write("dxt1.dds", TestSupport::MakeDDS(TestSupport::DDS_DXT1, 16, 16, 5, false, 0));
    zTexture2* t = this->Load("dxt1.dds");
    EXPECT_EQ(zResource::Valid, t->GetState());
    EXPECT_EQ(zTexture2::TEXTURE_2D, t->GetType());
    EXPECT_EQ(zTexture2::DXT1, t->GetFormat());
    EXPECT_EQ(16, t->GetWidth());
    EXPECT_EQ(5, t->GetNumMipLevels());
    // 256 texels plus 85 for the mip levels, halved
    EXPECT_EQ(170, t->GetByteSize());
    EXPECT_NE(0u, ((zD3D9Texture*)t)->GetGLTexture());

    this->Write("dxt4.dds", TestSupport::MakeDDS(TestSupport::DDS_DXT4, 8, 8, 1, false, 0));
    // DXT4 and DXT5 share one block layout and differ in whether the colour is premultiplied by
    // alpha, so DXT4 data can be reported as DXT5.
    EXPECT_EQ(zTexture2::DXT5, this->Load("dxt4.dds")->GetFormat());

    this->Write("cube.dds", TestSupport::MakeDDS(TestSupport::DDS_A8R8G8B8, 16, 16, 1, true, 0));
    zTexture2* cube = this->Load("cube.dds");
    EXPECT_EQ(zTexture2::TEXTURE_CUBE, cube->GetType());
    EXPECT_EQ(16 * 16 * 6 * 4, cube->GetByteSize());
    zTexture2::LockInfo info;
    ASSERT_TRUE(cube->LockCubeFace(zTexture2::ReadOnly, 5, 0, info));
    EXPECT_EQ(64, info.surfPitch);
    // face 5 starts 5 faces into the pattern
    EXPECT_EQ((unsigned char)(5 * 16 * 16 * 4), ((unsigned char*)info.surfPointer)[0]);
    cube->UnlockCubeFace(5, 0);

    Jpeg(8, 4, 255, 0, 0, this->Path("red.jpg"));
    zTexture2* jpg = this->Load("red.jpg");
    EXPECT_EQ(zResource::Valid, jpg->GetState());
    EXPECT_EQ(zTexture2::X8R8G8B8, jpg->GetFormat());
    EXPECT_EQ(8, jpg->GetWidth());
    EXPECT_EQ(4, jpg->GetHeight());
    ASSERT_TRUE(jpg->Lock(zTexture2::ReadOnly, 0, info));
    EXPECT_EQ(32, info.surfPitch);
    // Byte 2 is red and byte 0 blue in X8R8G8B8. The limits leave room for compression loss, where
    // exactly 255 and 0 could fail.
    EXPECT_GT(((unsigned char*)info.surfPointer)[2], 240); // red
    EXPECT_LT(((unsigned char*)info.surfPointer)[0], 16);  // blue
    jpg->Unlock(0);

    // the lower texture detail drops the top mip level of DDS files
    this->gfx->SetHint(zGfxServer2::LowTextures, true);
    this->Write("low.dds", TestSupport::MakeDDS(TestSupport::DDS_DXT1, 16, 16, 5, false, 0));
    zTexture2* low = this->Load("low.dds");
    // The hint matters while Load runs: it is off again before the checks, and the texture still
    // has its 8 x 8 top level and 4 of the 5 levels.
    this->gfx->SetHint(zGfxServer2::LowTextures, false);
    EXPECT_EQ(8, low->GetWidth());
    EXPECT_EQ(4, low->GetNumMipLevels());
}

// texture files are outside input: whatever is wrong, white stands in
TEST_F(Textures, BadFilesFallBackToWhiteWithAMessage)
{
    std::string good = TestSupport::MakeDDS(TestSupport::DDS_DXT1, 16, 16, 5, false, 0);
    std::string lying = good;
    // Offset 12 of a DDS file holds the height, low byte first. The low byte keeps its 0x10, so
    // the header now claims 0x1010 = 4112 rows.
    lying[13] = 0x10; // height 4096 over the data of 16
    this->Write("empty.dds", "");
    // With blocks of 8 bytes the cut takes the whole 1 x 1 level and 2 bytes of the 2 x 2 level;
    // the header and the larger levels stay intact.
    this->Write("truncated.dds", good.substr(0, good.size() - 10));
    this->Write("lying.dds", lying);
    this->Write("text.jpg", "this is no picture");
    // One byte past the limit is the smallest size to be refused. A sparse file reaches it without
    // filling half a gigabyte of disk.
    TestSupport::SparseFile(this->Path("huge.dds"), IO::FileKinds::Texture.maxBytes + 1, good);
    struct
    {
        const char* file;
        const char* message;
    } const table[] = {
        { "missing.dds", "couldn't load texture file 'tst:missing.dds'" },
        { "empty.dds", "because file size is 0: 'tst:empty.dds'" },
        { "truncated.dds", "shorter than its header says" },
        { "lying.dds", "shorter than its header says" },
        { "text.jpg", "couldn't load texture file 'tst:text.jpg'" },
        { "huge.dds", "'tst:huge.dds' refused: it holds 536870913 bytes, more than the 536870912 a texture may hold" },
    };
    for (const auto& row : table)
    {
        // The capture spans just this load, so the text searched below belongs to this row. It
        // must be ended before the next round starts another, since googletest allows one at a
        // time.
        testing::internal::CaptureStdout();
        bool loaded = false;
        zTexture2* t = this->Load(row.file, &loaded);
        std::string out = testing::internal::GetCapturedStdout();
        // Bad contents do not make Load fail: it returns true and the state is Valid, so the
        // message is what tells the fallback from a good load.
        EXPECT_TRUE(loaded) << row.file;
        EXPECT_EQ(zResource::Valid, t->GetState()) << row.file;
        EXPECT_NE(std::string::npos, out.find(row.message)) << row.file << ": " << out;
        // the white fallback, under the texture's own name
        EXPECT_EQ(4, t->GetWidth()) << row.file;
        EXPECT_EQ(zTexture2::A8R8G8B8, t->GetFormat()) << row.file;
        zTexture2::LockInfo info;
        ASSERT_TRUE(t->Lock(zTexture2::ReadOnly, 0, info));
        EXPECT_EQ(0xffffffffu, *(uint32_t*)info.surfPointer);
        t->Unlock(0);
    }

    // only the extensions dds and jpg load, in lower case
    for (const char* name : { "a.tga", "a.DDS", "a.png", "noextension" })
    {
        // The contents are the good DDS under each of these names, so the refusal comes from the
        // name alone. No white fallback is made here: Load returns false and the texture stays
        // Unloaded.
        this->Write(name, good);
        testing::internal::CaptureStdout();
        bool loaded = true;
        zTexture2* t = this->Load(name, &loaded);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(loaded) << name;
        EXPECT_EQ(zResource::Unloaded, t->GetState()) << name;
        EXPECT_NE(std::string::npos, out.find("only dds texture files supported")) << name;
    }
}

TEST_F(Textures, EmptyTexturesLockAndSave)
{
    zTexture2* t = this->gfx->NewTexture("");
    this->held.push_back(t);
    t->SetUsage(zTexture2::CreateEmpty);
    t->SetType(zTexture2::TEXTURE_2D);
    t->SetFormat(zTexture2::A8R8G8B8);
    t->SetWidth(4);
    t->SetHeight(2);
    // With CreateEmpty there is no file to read: Load makes the texture from the type, format and
    // size, which therefore have to be set before it.
    ASSERT_TRUE(t->Load());
    EXPECT_EQ(zResource::Empty, t->GetState());
    zTexture2::LockInfo info;
    ASSERT_TRUE(t->Lock(zTexture2::WriteOnly, 0, info));
    EXPECT_EQ(16, info.surfPitch);
    // The pitch of 16 is exactly 4 texels of 4 bytes, so the 4 x 2 texels lie without gaps and one
    // index runs over both rows. The largest red value is 7 * 30 = 210, which fits its byte.
    for (int i = 0; i < 8; i++)
        ((uint32_t*)info.surfPointer)[i] = 0xff000000u | (uint32_t)(i * 30) << 16; // red ramp
    EXPECT_FALSE(t->Lock(zTexture2::ReadOnly, 0, info)); // one lock at a time
    t->Unlock(0);
    ASSERT_TRUE(t->Lock(zTexture2::ReadOnly, 0, info));
    EXPECT_EQ(0xff000000u | (7u * 30) << 16, ((uint32_t*)info.surfPointer)[7]);
    t->Unlock(0);
    EXPECT_FALSE(t->Lock(zTexture2::ReadOnly, 1, info)); // no such level

    // every file format writes; dds keeps the format, the others read back
    const char* formats[] = { "bmp", "jpg", "tga", "png", "dds", "ppm", "dib", "hdr", "pfm" };
    for (const char* f : formats)
    {
        std::string name = std::string("saved.") + f;
        EXPECT_TRUE(t->SaveTextureToFile(("tst:" + name).c_str(), zTexture2::StringToFileFormat(f))) << f;
        EXPECT_FALSE(this->Read(name).empty()) << f;
    }
    EXPECT_EQ("\x89PNG", this->Read("saved.png").substr(0, 4));
    zTexture2* back = this->Load("saved.dds");
    EXPECT_EQ(zTexture2::A8R8G8B8, back->GetFormat());
    ASSERT_TRUE(back->Lock(zTexture2::ReadOnly, 0, info));
    // Texel 5 is the second of the second row. Its red is 150 = 0x96, so the expected value is
    // 0xff960000.
    EXPECT_EQ(0xff000000u | (5u * 30) << 16, ((uint32_t*)info.surfPointer)[5]);
    back->Unlock(0);
    // the script command writes png
    zCmdProto* proto = t->GetClass()->FindCmdByName("savetexturetofile");
    ASSERT_TRUE(proto);
    zCmd* cmd = proto->NewCmd();
    cmd->In()->SetS("tst:script.png");
    t->Dispatch(cmd);
    // The result lives in the command, so it is read before RelCmd gives the command back to its
    // proto.
    EXPECT_TRUE(cmd->Out()->GetB());
    proto->RelCmd(cmd);
    EXPECT_EQ("\x89PNG", this->Read("script.png").substr(0, 4));
    EXPECT_FALSE(t->SaveTextureToFile("tst:nofolder/x.png", zTexture2::PNG));

    // plain surfaces live in memory
    zTexture2* plain = this->gfx->NewTexture("");
    this->held.push_back(plain);
    plain->SetUsage(zTexture2::CreateEmpty);
    plain->SetType(zTexture2::TEXTURE_PLAINSURFACE);
    plain->SetFormat(zTexture2::R5G6B5);
    plain->SetWidth(3);
    plain->SetHeight(3);
    ASSERT_TRUE(plain->Load());
    EXPECT_EQ(0, plain->GetNumMipLevels());
    ASSERT_TRUE(plain->LockPlainSurface(zTexture2::WriteOnly, info));
    // 3 texels of 2 bytes: the rows are packed and not padded to a multiple of four.
    EXPECT_EQ(6, info.surfPitch);
    plain->UnlockPlainSurface();
}

TEST_F(Textures, EmptyTextureMisuseIsFatal)
{
    // In this style googletest starts the test program anew for each death test instead of only
    // forking, which is needed when other threads may be running. The dying statement runs in that
    // child, so the cube here never loads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    zTexture2* cube = this->gfx->NewTexture("");
    this->held.push_back(cube);
    cube->SetUsage(zTexture2::CreateEmpty);
    cube->SetType(zTexture2::TEXTURE_CUBE);
    cube->SetFormat(zTexture2::A8R8G8B8);
    cube->SetWidth(4);
    cube->SetHeight(8);
    // The faces of a cube are square, so 4 x 8 trips the assertion whose text is matched here.
    EXPECT_DEATH(cube->Load(), "width == this->height");
    EXPECT_DEATH(this->gfx->NewRenderTarget("rgb565", 8, 8, zTexture2::R5G6B5, zTexture2::RenderTargetColor, false),
                 "invalid render target pixel format");
}

TEST_F(Textures, RenderTargetsDrawCopyAndSurviveALostDevice)
{
    zTexture2* rt = this->gfx->NewRenderTarget("target", 32, 16, zTexture2::A8R8G8B8, zTexture2::RenderTargetColor,
                                               false);
    ASSERT_TRUE(rt);
    this->held.push_back(rt);
    EXPECT_EQ(zResource::Empty, rt->GetState());
    // a second request with another size gets the first target unchanged
    zTexture2* again = this->gfx->NewRenderTarget("target", 8, 8, zTexture2::R32F, zTexture2::RenderTargetColor,
                                                  false);
    EXPECT_EQ(rt, again);
    EXPECT_EQ(32, again->GetWidth());
    // The second request added a reference to the same object. It is given back here, while the
    // first one stays in the held list.
    again->Release();

    ASSERT_TRUE(this->Begin());
    this->gfx->SetRenderTarget(rt);
    EXPECT_EQ(32.0f, this->gfx->GetRenderTargetSize().x);
    this->gfx->Clear(zGfxServer2::AllBuffers, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0);
    // the scissor rectangle follows the target: the right half of it
    this->gfx->SetScissorRect(rectangle(vector2(0.5f, 0.0f), vector2(1.0f, 1.0f)));
    this->gfx->Clear(zGfxServer2::ColorBuffer, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0);
    // Back to the full target: the scissor rectangle also limits Clear, so the later clear of the
    // back buffer would otherwise fill only a part of it.
    this->gfx->SetScissorRect(rectangle(vector2(0.0f, 0.0f), vector2(1.0f, 1.0f)));
    // Half of the 32 columns is 16, so column 15 is the last red one and column 16 the first blue
    // one. Pixel has to read before the target is unbound.
    EXPECT_EQ((RGB{ 255, 0, 0 }), this->Pixel(15, 8));
    EXPECT_EQ((RGB{ 0, 0, 255 }), this->Pixel(16, 8));

    // into a plain surface of the same size, and back into the target
    zTexture2* plain = this->gfx->NewTexture("");
    this->held.push_back(plain);
    plain->SetUsage(zTexture2::CreateEmpty);
    plain->SetType(zTexture2::TEXTURE_PLAINSURFACE);
    plain->SetFormat(zTexture2::A8R8G8B8);
    plain->SetWidth(32);
    plain->SetHeight(16);
    ASSERT_TRUE(plain->Load());
    this->gfx->SetRenderTarget(0);
    EXPECT_EQ(64.0f, this->gfx->GetRenderTargetSize().x);
    this->gfx->CopyRenderTargetToTexture(rt, plain);
    zTexture2::LockInfo info;
    ASSERT_TRUE(plain->LockPlainSurface(zTexture2::ReadOnly, info));
    uint32_t* px = (uint32_t*)info.surfPointer;
    EXPECT_EQ(0xffff0000u, px[0]);
    EXPECT_EQ(0xff0000ffu, px[31]);
    for (int i = 0; i < 32 * 16; i++)
        px[i] = 0xff00ff00u; // green
    plain->UnlockPlainSurface();
    this->gfx->CopyToRenderTarget(plain, rt);
    // render targets do not lock, as in video memory; read them bound
    EXPECT_FALSE(rt->Lock(zTexture2::ReadOnly, 0, info));
    this->gfx->SetRenderTarget(rt);
    // This pixel lies in the half that was blue, so green here can only have come from the copy.
    EXPECT_EQ((RGB{ 0, 255, 0 }), this->Pixel(20, 10));
    this->gfx->SetRenderTarget(0);
    // the back buffer copies too
    this->gfx->Clear(zGfxServer2::ColorBuffer, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0);
    zTexture2* screen = this->gfx->NewTexture("");
    this->held.push_back(screen);
    screen->SetUsage(zTexture2::CreateEmpty);
    screen->SetType(zTexture2::TEXTURE_PLAINSURFACE);
    screen->SetFormat(zTexture2::X8R8G8B8);
    screen->SetWidth(64);
    screen->SetHeight(64);
    ASSERT_TRUE(screen->Load());
    this->gfx->CopyRenderTargetToTexture(0, screen);
    ASSERT_TRUE(screen->LockPlainSurface(zTexture2::ReadOnly, info));
    // Index 64 * 63 is the first texel of the last row. The mask drops the top byte, which carries
    // no meaning in X8R8G8B8.
    EXPECT_EQ(0x00ffffu, ((uint32_t*)info.surfPointer)[64 * 63] & 0xffffff);
    screen->UnlockPlainSurface();
    this->End();

    // a lost device: managed textures stay, targets go and come back empty
    this->Write("keep.dds", TestSupport::MakeDDS(TestSupport::DDS_DXT1, 8, 8, 1, false, 0));
    zTexture2* managed = this->Load("keep.dds");
    // The target is bound on purpose when the device goes, so that the loss has to unbind it as
    // well as unload it.
    this->gfx->SetRenderTarget(rt);
    this->gfx->OnDeviceLost(false);
    EXPECT_EQ(zResource::Lost, rt->GetState());
    EXPECT_EQ(nullptr, this->gfx->GetRenderTarget()); // unloading the current target returned to the back buffer
    EXPECT_EQ(zResource::Valid, managed->GetState());
    this->gfx->OnDeviceRestored(false);
    EXPECT_EQ(zResource::Empty, rt->GetState());
    EXPECT_NE(0u, ((zD3D9Texture*)rt)->GetGLRenderTarget());
    EXPECT_EQ(zResource::Valid, managed->GetState());
}

TEST_F(Textures, CustomCursorShowsItsTexture)
{
    zMouseCursor cursor;
    cursor.SetFilename("textures:system/cursor.dds");
    cursor.SetHotspotX(1);
    cursor.SetHotspotY(2);
    ASSERT_TRUE(cursor.Load());
    EXPECT_EQ(32, cursor.GetTexture()->GetWidth());
    EXPECT_EQ(zTexture2::A8R8G8B8, cursor.GetTexture()->GetFormat());
    this->gfx->SetMouseCursor(cursor);
    this->gfx->SetCursorVisibility(zGfxServer2::Custom);
    this->Frame();
    EXPECT_TRUE(Platform::HasCursorImage());
    this->gfx->SetCursorVisibility(zGfxServer2::System);
    this->Frame();
    EXPECT_FALSE(Platform::HasCursorImage());

    // a cursor whose texture is not loaded yet loads at one frame and shows
    // at the next
    zMouseCursor late;
    late.SetFilename("textures:system/cursor.dds");
    ASSERT_TRUE(late.Load());
    // Loading the cursor also loaded its texture; unloading it again sets up the case of a cursor
    // that is handed over without a ready texture.
    late.GetTexture()->Unload();
    this->gfx->SetMouseCursor(late);
    this->gfx->SetCursorVisibility(zGfxServer2::Custom);
    this->Frame();
    EXPECT_TRUE(late.GetTexture()->IsLoaded());
    EXPECT_FALSE(Platform::HasCursorImage());
    this->Frame();
    EXPECT_TRUE(Platform::HasCursorImage());
    // The cursor image is state of the platform layer, so it is switched off again, with a frame
    // to apply that, before the test ends.
    this->gfx->SetCursorVisibility(zGfxServer2::System);
    this->Frame();
}

}  // namespace gfx2_texture_test
