//------------------------------------------------------------------------------
//  What a window layout leaves to be loaded after its script (the meshes
//  and textures of its shape nodes), through the graphics resource
//  manager on the OpenGL device: one resource for every spelling of a
//  file, and the load's clock, memory bound and the request to end held
//  to it as to the script, past which the layout is refused and the
//  placeholder stands in.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <signal.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include "engine/kernel/zpersistserver.h"
#include "engine/scene/zscenenode.h"
#include "engine/scene/zsceneserver.h"
#include "framework/graphics/resource.h"
#include "framework/graphics/resourcemanager.h"
#include "platform/system/sysinfo.h"
#include "platform/window/window.h"
#include "support/devicefixture.h"

// kept to this file: the test files are compiled in batches
namespace layoutload_test
{

namespace
{
/// the i-th spelling of a path under its assign: its bits as "/" and "/."
/// between the folder and the file
std::string
Spelling(const std::string& assign, const std::string& dir, const std::string& file, int i)
{
    std::string s = assign + ":" + dir;
    for (int bit = 0; bit < 13; bit++)
    {
        s += ((i >> bit) & 1) ? "/." : "/";
    }
    return s + "/" + file;
}

/// a layout of n shape nodes below its canvas, node i drawn with texture(i) and mesh(i)
template<class TEX, class MESH> std::string
Layout(int n, TEX texture, MESH mesh, const std::string& tail = "")
{
    std::string s = "# $parser:ztclserver$ $class:ztransformnode$\nnew ztransformnode canvas\nsel canvas\n";
    for (int i = 0; i < n; i++)
    {
        s += "new zshapenode n" + std::to_string(i) + "\nsel n" + std::to_string(i) +
             "\n.setshader \"gui\"\n.settexture \"DiffMap0\" \"" + texture(i) + "\"\n.setmesh \"" + mesh(i) +
             "\"\nsel ..\n";
    }
    return s + "sel ..\n" + tail;
}

int
Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
    {
        n++;
    }
    return n;
}
} // namespace

class LayoutLoad : public TestSupport::DeviceFixture
{
protected:
    void SetUp() override
    {
        TestSupport::DeviceFixture::SetUp();
        if (this->IsSkipped())
        {
            return;
        }
        this->ks->New("zvariableserver", "/sys/servers/variable");
        this->scene = (zSceneServer*)this->ks->New("zsceneserver", "/sys/servers/scene");
        this->scene->SetRenderPathFilename("renderpath:dx9hdr_renderpath.xml");
        ASSERT_TRUE(this->scene->Open());
        this->Write("gfxlib/dummies/placeholder.z2", "# $parser:ztclserver$ $class:ztransformnode$\n");
        this->fs->SetAssign("gfxlib", this->Path("gfxlib").c_str());
        this->ps = this->ks->GetPersistServer();
        this->ps->SetScriptTimeLimit(60000);
        this->rs = zResourceServer::Instance();
        this->manager = Graphics::ResourceManager::Create();
        this->manager->Open();
    }
    void TearDown() override
    {
        if (this->manager.isvalid())
        {
            for (auto& r : this->held)
            {
                this->manager->ReleaseResource(r);
            }
            this->held.Clear();
            this->manager->Close();
            this->manager = 0;
        }
        if (this->scene)
        {
            this->scene->Close();
            this->scene->Release();
        }
        TestSupport::DeviceFixture::TearDown();
    }
    /// loads gfxlib:gui/<name>.z2 written from the text; out gets what the load printed
    Ptr<Graphics::Resource> Load(const std::string& name, const std::string& text, std::string& out)
    {
        this->Write("gfxlib/gui/" + name + ".z2", text);
        testing::internal::CaptureStdout();
        Ptr<Graphics::Resource> r = this->manager->LoadResource(("gui/" + name).c_str());
        out = testing::internal::GetCapturedStdout();
        this->held.Append(r);
        return r;
    }
    int Textures() { return this->rs->GetNumResources(zResource::Texture); }
    int Meshes() { return this->rs->GetNumResources(zResource::Mesh); }

    zSceneServer* scene = 0;
    zPersistServer* ps = 0;
    zResourceServer* rs = 0;
    Ptr<Graphics::ResourceManager> manager;
    Util::Array<Ptr<Graphics::Resource>> held;
};

// 1,500 and 6,000 nodes, each naming the GUI atlas and the GUI quad by a
// spelling of its own: one texture and one mesh, loaded, shared by all.
TEST_F(LayoutLoad, EverySpellingOfAFileIsOneResource)
{
    for (int n : { 1500, 6000 })
    {
        const int textures = this->Textures(), meshes = this->Meshes();
        std::string out;
        Ptr<Graphics::Resource> r = this->Load(
            "spell" + std::to_string(n),
            Layout(
                n, [](int i) { return Spelling("textures", "system", "gui.dds", i); },
                [](int i) { return Spelling("meshes", ".", "guiquad.z3d2", i); }),
            out);
        ASSERT_TRUE(r->IsLoaded()) << n;
        EXPECT_FALSE(r->IsPlaceholder()) << n << "\n" << out.substr(0, 2000);
        EXPECT_EQ(0, Count(out, "refused")) << n << "\n" << out.substr(0, 2000);
        // the first layout loads them, the second shares them
        EXPECT_EQ(textures + (1500 == n ? 1 : 0), this->Textures()) << n;
        EXPECT_EQ(meshes + (1500 == n ? 1 : 0), this->Meshes()) << n;
        zTexture2* atlas = (zTexture2*)this->rs->FindResource("textures:system/gui.dds", zResource::Texture);
        ASSERT_NE(nullptr, atlas);
        EXPECT_TRUE(atlas->IsLoaded());
        EXPECT_EQ(512, atlas->GetWidth());
        EXPECT_GE(atlas->GetRefCount(), n);
        zResource* quad = this->rs->FindResource("meshes:guiquad.z3d2_1", zResource::Mesh);
        ASSERT_NE(nullptr, quad);
        EXPECT_TRUE(quad->IsLoaded());
        EXPECT_GE(quad->GetRefCount(), n);
    }
}

// Distinct files that take more than the load may keep: the load stops,
// the layout is refused in one line naming it, its textures go with it and
// the placeholder stands in. The same files within the bound load. What a
// texture keeps differs with the build (its driver's copies, the
// allocator's count): it is measured first, and the files are as many as
// take half the stock bound.
TEST_F(LayoutLoad, WhatALayoutLoadsPastItsMemoryBoundIsRefused)
{
    const std::string atlas = this->fs->ManglePath("textures:system/gui.dds").Get();
    const int most = 64;
    std::filesystem::create_directories(this->Path("tex"));
    for (int i = 0; i <= most; i++)
    {
        std::filesystem::create_symlink(atlas, this->Path("tex/" + std::to_string(i) + ".dds"));
    }
    std::string out;
    const size_t before = Platform::HeapBytesInUse();
    this->Load("probe", Layout(
                            1, [](int) { return std::string("tst:tex/64.dds"); },
                            [](int) { return std::string("meshes:guiquad.z3d2"); }),
               out);
    const int64_t each = std::max<int64_t>(1 << 20, (int64_t)Platform::HeapBytesInUse() - (int64_t)before);
    const int distinct = (int)std::min<int64_t>(most, std::max<int64_t>(4, (zPersistServer::DefaultLoadMemoryLimit / 2) / each));
    auto many = Layout(
        distinct, [](int i) { return "tst:tex/" + std::to_string(i) + ".dds"; },
        [](int) { return std::string("meshes:guiquad.z3d2"); });
    const int textures = this->Textures();
    // a quarter of what the files take
    const int64_t limit = distinct * each / 4;
    this->ps->SetLoadMemoryLimit(limit);
    Ptr<Graphics::Resource> r = this->Load("many", many, out);
    ASSERT_TRUE(r->IsLoaded());
    EXPECT_TRUE(r->IsPlaceholder()) << out;
    EXPECT_EQ(1, Count(out, "*** gfxlib:gui/many.z2: refused: what it loads makes it keep more than " +
                                std::to_string(limit) + " bytes\n"))
        << out;
    EXPECT_EQ(1, Count(out, "refused")) << out;
    EXPECT_EQ(textures, this->Textures());
    EXPECT_EQ(nullptr, this->rs->FindResource("tst:tex/0.dds", zResource::Texture));

    this->ps->SetLoadMemoryLimit(zPersistServer::DefaultLoadMemoryLimit);
    Ptr<Graphics::Resource> again = this->Load("many2", many, out);
    EXPECT_FALSE(again->IsPlaceholder()) << distinct << " textures of " << each << " bytes\n" << out;
    EXPECT_EQ(0, Count(out, "refused")) << out;
    EXPECT_EQ(textures + distinct, this->Textures());
}

// A script stopped by its clock has spent the load's time: what its nodes
// would load is refused, not loaded unbounded after it.
TEST_F(LayoutLoad, AScriptThatSpentTheClockLeavesNothingToLoad)
{
    this->ps->SetScriptTimeLimit(200);
    const int textures = this->Textures();
    std::string out;
    Ptr<Graphics::Resource> r = this->Load(
        "slow",
        Layout(
            4, [](int) { return std::string("textures:system/glow.dds"); }, [](int) { return std::string("meshes:box.zvx2"); },
            "while 1 {}\n"),
        out);
    ASSERT_TRUE(r->IsLoaded());
    EXPECT_TRUE(r->IsPlaceholder()) << out;
    EXPECT_EQ(1, Count(out, "*** gfxlib:gui/slow.z2: stopped: its script ran longer than 200 ms\n")) << out;
    EXPECT_EQ(1, Count(out, "*** gfxlib:gui/slow.z2: refused: what it loads takes longer than 200 ms\n")) << out;
    EXPECT_EQ(textures, this->Textures());
    EXPECT_EQ(nullptr, this->rs->FindResource("textures:system/glow.dds", zResource::Texture));
}

// Asked to end (SIGTERM through SDL's handler) while a layout's script
// runs, the script stops and none of its nodes loads: the layout and the
// placeholder are refused with a line each and an empty node stands in;
// the request stays for the loop.
TEST_F(LayoutLoad, NothingLoadsOnceTheProgramIsAskedToEnd)
{
    struct sigaction current;
    sigaction(SIGTERM, 0, &current);
    if (current.sa_handler == SIG_DFL || current.sa_handler == SIG_IGN)
    {
        GTEST_SKIP() << "SDL does not catch SIGTERM here";
    }
    // scripts that end only when asked to: the request is seen a slice
    // after each began, by the script and then by what it leaves to load
    this->Write("gfxlib/dummies/placeholder.z2", Layout(
                                                     1, [](int) { return std::string("textures:system/cursor.dds"); },
                                                     [](int) { return std::string("meshes:box.zvx2"); }, "while 1 {}\n"));
    const int textures = this->Textures();
    raise(SIGTERM);
    ASSERT_TRUE(Platform::QuitRequested());
    std::string out;
    Ptr<Graphics::Resource> r = this->Load(
        "quit",
        Layout(
            3, [](int) { return std::string("textures:system/glow.dds"); },
            [](int) { return std::string("meshes:box.zvx2"); }, "while 1 {}\n"),
        out);
    ASSERT_TRUE(r->IsLoaded());
    EXPECT_TRUE(r->IsPlaceholder());
    EXPECT_EQ(nullptr, r->GetRootNode()->GetHead()) << out;
    EXPECT_EQ(1, Count(out, "*** gfxlib:gui/quit.z2: stopped: the program is asked to end\n")) << out;
    EXPECT_EQ(1, Count(out, "*** gfxlib:gui/quit.z2: refused: the program is asked to end\n")) << out;
    EXPECT_EQ(1, Count(out, "*** gfxlib:dummies/placeholder.z2: stopped: the program is asked to end\n")) << out;
    EXPECT_EQ(1, Count(out, "*** gfxlib:dummies/placeholder.z2: refused: the program is asked to end\n")) << out;
    EXPECT_EQ(textures, this->Textures());
    EXPECT_TRUE(Platform::QuitRequested());
    Platform::PumpEvents();
    EXPECT_FALSE(Platform::QuitRequested());
}

}  // namespace layoutload_test
