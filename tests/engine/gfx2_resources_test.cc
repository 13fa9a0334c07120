/*
 * Exercises how the graphics server creates, shares and releases named resources and mouse
 * cursors. The fixture installs a recording server before each test, and the tests then ask it for
 * objects by name and compare pointers, names and reference counts. A repeated name yields the
 * existing object with one more reference, so every successful New call here is paired with a
 * Release. Cursors hold texture references of their own, which come and go with loading, copying
 * and destruction.
 */
#include <gtest/gtest.h>
#include "engine/gfx2/zgfxserver2.h"
#include "support/recordinggfxserver.h"
#include "support/kernelfixture.h"

// kept to this file: the test files are compiled in batches
namespace gfx2_resources_test
{

namespace
{
class RenderResources : public TestSupport::KernelFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because Install is handed the ks member that the base
        // fixture provides.
        KernelFixture::SetUp();
        this->gfx = TestSupport::RecordingGfxServer::Install(this->ks);
    }
    TestSupport::RecordingGfxServer* gfx = 0;
};
} // namespace

TEST_F(RenderResources, NamesAndSharing)
{
    zTexture2* a = this->gfx->NewTexture("textures:gui/nopic.dds");
    zTexture2* b = this->gfx->NewTexture("textures:gui/nopic.dds");
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    // One reference per NewTexture call, so both a and b must be released although they are the
    // same pointer.
    EXPECT_EQ(2, a->GetRefCount());
    EXPECT_STREQ("/sys/share/rsrc/tex/textures_gui_nopic_dds", a->GetFullName().Get());

    // different files whose names map alike get different objects
    struct
    {
        const char* name;
        const char* object;
    } table[] = {
        { "a.b.dds", "a_b_dds" },
        { "a_b.dds", "a_b_dds_2" },
        { "a/b.dds", "a_b_dds_3" },
        { "a_b.dds", "a_b_dds_2" },
        { "a.b.dds", "a_b_dds" },
        // another spelling of a file is that file's resource
        { "a//b.dds", "a_b_dds_3" },
        { "./a/./b.dds", "a_b_dds_3" },
        { "x/../a\\b.dds", "a_b_dds_3" },
    };
    // Holding every reference keeps the objects alive while later rows ask for them again.
    // Releasing inside the loop could drop an object and free its name, and the numbered suffixes
    // would no longer match.
    std::vector<zTexture2*> held;
    for (const auto& row : table)
    {
        // The rows depend on their order, since suffixes are given at first request: a.b.dds takes
        // the bare a_b_dds, a_b.dds comes second and gets _2, and a/b.dds gets _3. Later requests
        // find the object they made before.
        zTexture2* t = this->gfx->NewTexture(row.name);
        ASSERT_TRUE(t) << row.name;
        EXPECT_STREQ(row.object, t->GetName()) << row.name;
        held.push_back(t);
    }
    EXPECT_EQ(held[0], held[4]);
    EXPECT_EQ(held[1], held[3]);
    EXPECT_EQ(held[2], held[5]);
    // In row 7 the x/.. pair cancels out and the backslash counts as a slash, which leaves
    // a/b.dds, the file of row 2.
    EXPECT_EQ(held[2], held[7]);

    // empty names are never shared
    zMesh2* m1 = this->gfx->NewMesh("");
    zMesh2* m2 = this->gfx->NewMesh("");
    EXPECT_NE(m1, m2);
    EXPECT_EQ(1, m1->GetRefCount());

    // the pools are per type: one name is a mesh and a shader apart
    zShader2* s = this->gfx->NewShader("shaders:shape.fx");
    zMesh2* m3 = this->gfx->NewMesh("shaders:shape.fx");
    EXPECT_NE((zResource*)s, (zResource*)m3);
    EXPECT_EQ(zResource::Shader, s->zResource::GetType());

    // Repeated pointers are released once per row: rows 2, 5, 6 and 7 hold one object four times.
    for (zTexture2* t : held)
        t->Release();
    a->Release();
    b->Release();
    m1->Release();
    m2->Release();
    m3->Release();
    s->Release();
}

TEST_F(RenderResources, FontsTakeTheNewDescriptionEveryTime)
{
    zFontDesc d;
    d.SetHeight(20);
    zFont2* f = this->gfx->NewFont("Default", d);
    d.SetHeight(30);
    d.SetWeight(zFontDesc::StringToWeight("Bold"));
    zFont2* g = this->gfx->NewFont("Default", d);
    // The second request returns the same font but overwrites its description, so the height read
    // through f goes from 20 to 30.
    EXPECT_EQ(f, g);
    EXPECT_EQ(30, f->GetFontDesc().GetHeight());
    EXPECT_EQ(zFontDesc::Bold, f->GetFontDesc().GetWeight());
    EXPECT_STREQ("Arial", f->GetFontDesc().GetTypeFace());
    EXPECT_EQ(nullptr, f->GetFontDesc().GetFilename());
    EXPECT_EQ(zFont2::VCenter, zFont2::StringToRenderFlag("VCenter"));
    // The flag lookup is case-sensitive, and an unknown name gives 0 instead of stopping the
    // program.
    EXPECT_EQ(0, zFont2::StringToRenderFlag("vcenter"));
    f->Release();
    g->Release();
}

TEST_F(RenderResources, RenderTargetsKeepTheirFirstSize)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    zTexture2* rt = this->gfx->NewRenderTarget("shadowmap", 256, 128, zTexture2::R32F, zTexture2::RenderTargetColor, true);
    ASSERT_TRUE(rt);
    EXPECT_EQ(zResource::Empty, rt->GetState());
    EXPECT_TRUE(rt->IsRenderTarget());
    EXPECT_TRUE(rt->GetMultiSample());
    // Size, format and multisampling all differ from the first request, yet the existing target
    // comes back unchanged.
    zTexture2* again = this->gfx->NewRenderTarget("shadowmap", 512, 512, zTexture2::A8R8G8B8, zTexture2::RenderTargetColor, false);
    EXPECT_EQ(rt, again);
    EXPECT_EQ(256, again->GetWidth());
    EXPECT_EQ(zTexture2::R32F, again->GetFormat());
    // Usage flags without a render target bit are refused by an assertion. The statement runs in a
    // child process, so no target named other is left behind in this one.
    EXPECT_DEATH(this->gfx->NewRenderTarget("other", 8, 8, zTexture2::A8R8G8B8, zTexture2::Dynamic, false),
                 "usageFlags|RenderTargetColor");

    // a target that fails to load is released and reported as null
    TestSupport::RecordingTexture::failLoads = true;
    EXPECT_EQ(nullptr, this->gfx->NewRenderTarget("broken", 8, 8, zTexture2::A8R8G8B8, zTexture2::CreateEmpty, false));
    // The switch is static and outlives this test, so leaving it on would make later texture loads
    // fail too.
    TestSupport::RecordingTexture::failLoads = false;
    // The failed target must not stay in the pool, or a later request for the same name would find
    // the broken object.
    EXPECT_EQ(nullptr, zResourceServer::Instance()->FindResource("broken", zResource::Texture));
    rt->Release();
    again->Release();
}

TEST_F(RenderResources, MouseCursorCopiesShareTheTexture)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    zMouseCursor c;
    EXPECT_EQ(nullptr, c.GetFilename());
    c.SetFilename("textures:gui/cursor.dds");
    c.SetHotspotX(3);
    ASSERT_TRUE(c.Load());
    zTexture2* tex = c.GetTexture();
    ASSERT_TRUE(tex);
    EXPECT_EQ(1, tex->GetRefCount());
    {
        zMouseCursor copy;
        // Assignment shares the loaded texture and adds a reference. The count then runs 1 for c,
        // 2 with copy, 3 with the server's own cursor, and back to 2 when copy leaves its scope.
        copy = c;
        EXPECT_EQ(2, tex->GetRefCount());
        EXPECT_EQ(3, copy.GetHotspotX());
        this->gfx->SetMouseCursor(copy);
        EXPECT_EQ(3, tex->GetRefCount());
    }
    EXPECT_EQ(2, tex->GetRefCount());
    zMouseCursor other;
    other.SetFilename("textures:gui/cursor.dds");
    ASSERT_TRUE(other.Load());
    EXPECT_EQ(tex, other.GetTexture());
    EXPECT_EQ(3, tex->GetRefCount());
    // A new file name drops the loaded texture, so the count falls from 3 to 2 and Unload has
    // nothing left to act on.
    other.SetFilename("textures:gui/other.dds");
    EXPECT_FALSE(other.IsLoaded());
    EXPECT_DEATH(c.Load(), "!this->IsLoaded\\(\\)");
    EXPECT_DEATH(other.Unload(), "this->IsLoaded\\(\\)");
    // An empty cursor replaces the server's copy and gives up its reference, leaving only the one
    // held by c.
    this->gfx->SetMouseCursor(zMouseCursor());
    EXPECT_EQ(1, tex->GetRefCount());
}

}  // namespace gfx2_resources_test
