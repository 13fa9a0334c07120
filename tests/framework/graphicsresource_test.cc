// Graphics resources: trees shared by name, level changes, placeholders,
// fonts and the render-target pool.
#include <gtest/gtest.h>
#include <filesystem>
#include "engine/gfx2/zfont2.h"
#include "engine/resource/zresourceserver.h"
#include "engine/scene/zscenenode.h"
#include "framework/graphics/resourcemanager.h"
#include "printcapture.h"
#include "support/recordinggfxserver.h"
#include "support/scriptfixture.h"
#include "support/testsceneserver.h"
#include "support/testpaths.h"

// kept to this file: the test files are compiled in batches
namespace graphicsresource_test
{

namespace
{
/// an object script: a transform node with a "model" child holding one shape
std::string
TreeScript(const char* shapeName)
{
    // The shape's name goes in twice, once to create the node and once to select it. The header
    // names the parser and the class of the root, and the last two lines climb back to that root.
    return std::string("# $parser:ztclserver$ $class:ztransformnode$\n"
                       "new ztransformnode model\n"
                       "sel model\n"
                       "new zshapenode ") + shapeName + "\n"
           "sel " + shapeName + "\n"
           ".setshader \"static\"\n"
           ".setmesh \"meshes:box.zvx2\"\n"
           "sel ..\n"
           "sel ..\n";
}

// Runs a ResourceManager over scripts written to a test directory, with a recording graphics
// server in place of a device. Trees appear in the kernel under /res/gfx/, and the tests judge the
// manager by looking there: whether a tree exists, how many users it has and which child nodes it
// holds.
class GraphicsResources : public TestSupport::ScriptFixture
{
protected:
    void SetUp() override
    {
        TestSupport::ScriptFixture::SetUp();
        this->gfx = TestSupport::RecordingGfxServer::Install(this->ks);
        TestSupport::TestSceneServer::Install(this->ks, { "static" });
        this->fs->SetAssign("gfxlib", "tst:gfxlib");
        // The placeholder's shape is called "dummy" and that of the props "shape", so a test can
        // tell by a child's name which script a tree came from.
        this->Write("gfxlib/dummies/placeholder.z2", TreeScript("dummy"));
        for (const char* name : { "a", "b", "c", "d" })
        {
            this->Write(std::string("gfxlib/props/") + name + ".z2", TreeScript("shape"));
        }
        this->manager = Graphics::ResourceManager::Create();
        this->manager->Open();
    }
    void TearDown() override
    {
        // Some tests close the manager themselves, and this check keeps it from being closed
        // twice.
        if (this->manager->IsOpen())
        {
            this->manager->Close();
        }
        this->manager = 0;
        TestSupport::ScriptFixture::TearDown();
    }
    // Returns null when no tree of that name is in memory. The cast is unchecked, so the path has
    // to name a scene node.
    zSceneNode* Root(const char* path) const
    {
        return (zSceneNode*)this->ks->Lookup((std::string("/res/gfx/") + path).c_str());
    }
    // -1 means there is no tree, while 0 means a tree that is in memory without users. Expecting 0
    // therefore also proves that the tree was kept.
    int UseCount(const char* path) const
    {
        zSceneNode* n = this->Root(path);
        return n ? n->GetUseCount() : -1;
    }
    /// loads and at once releases a managed resource: its tree stays unused
    void Touch(const char* name)
    {
        // Loading and releasing leaves the tree at use count 0, the state in which a level change
        // may delete it.
        this->manager->ReleaseResource(this->manager->LoadResource(name));
    }
    TestSupport::RecordingGfxServer* gfx = 0;
    Ptr<Graphics::ResourceManager> manager;
};

TEST_F(GraphicsResources, OneTreeIsSharedByEveryResourceOfItsName)
{
    Ptr<Graphics::Resource> r1 = this->manager->LoadResource("props/a");
    // Doubled and trailing slashes are dropped, so this is the same name as "props/a".
    Ptr<Graphics::Resource> r2 = this->manager->LoadResource("props//a/");
    ASSERT_TRUE(r1->IsLoaded() && r2->IsLoaded());
    // Each load hands out its own resource object, and both are bound to one node. The tree's use
    // count of 2 counts these objects.
    EXPECT_NE(r1.get(), r2.get());
    EXPECT_EQ(r1->GetNode(), r2->GetNode());
    EXPECT_EQ(this->Root("props/a"), r1->GetNode());
    EXPECT_EQ(2, this->UseCount("props/a"));
    // No level has been begun yet, so the tree carries level count 0.
    EXPECT_EQ(0, r1->GetRootNode()->GetAttr("LevelCount")->GetInt());
    // the shape's mesh was loaded with the tree
    auto* shape = (zSceneNode*)this->ks->Lookup("/res/gfx/props/a/model/shape");
    EXPECT_TRUE(shape->AreResourcesValid());

    this->manager->ReleaseResource(r1);
    this->manager->ReleaseResource(r2);
    // The manager's list of resources is empty, yet the tree itself stays in memory with nobody
    // using it.
    EXPECT_EQ(0, this->manager->GetNumResources());
    zSceneNode* root = this->Root("props/a");
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(0, root->GetUseCount());

    // found again without the file
    std::filesystem::remove(this->Path("gfxlib/props/a.z2"));
    FrameworkTest::PrintCapture capture;
    Ptr<Graphics::Resource> r3 = this->manager->LoadResource("props/a");
    EXPECT_EQ(root, r3->GetNode());
    EXPECT_FALSE(r3->IsPlaceholder());
    EXPECT_EQ("", capture.Text());

    // a deeper name binds the child of the tree in memory
    Ptr<Graphics::Resource> r4 = this->manager->LoadResource("props/a/model/shape");
    EXPECT_EQ(shape, r4->GetNode());
    EXPECT_EQ(root, r4->GetRootNode());
    // Use is counted at the root: r3 is bound to the root and r4 to a shape below it, and together
    // they make 2.
    EXPECT_EQ(2, root->GetUseCount());
    this->manager->ReleaseResource(r3);
    this->manager->ReleaseResource(r4);
    // r4 was released a moment ago and is no longer in the manager's list, so a second release
    // ends the process. The death test runs it in a child process, which leaves this manager
    // untouched.
    EXPECT_DEATH(this->manager->ReleaseResource(r4), "InvalidIndex != index");
}

TEST_F(GraphicsResources, MissingScriptsAndBadNamesGetThePlaceholder)
{
    struct Case
    {
        const char* name;
        const char* message;
        const char* root;  // where the placeholder lives
    };
    // A well-formed name whose script is absent gets a placeholder tree under that very name. A
    // malformed name, or a child that its tree lacks, is served from the shared
    // dummies/placeholder tree.
    const Case cases[] = {
        { "props/missing", "*** RESOURCE ERROR: Failed to load object 'gfxlib:props/missing.z2'!\n", "props/missing" },
        { "props/a/nochild", "failed to resolve deep object hierarchy in 'props/a/nochild'", "dummies/placeholder" },
        { "single", "*** RESOURCE ERROR: invalid resource name 'single'!\n", "dummies/placeholder" },
        { "props/../a", "invalid resource name 'props/../a'", "dummies/placeholder" },
        { "..//props", "invalid resource name", "dummies/placeholder" },
        { "c:/x", "invalid resource name", "dummies/placeholder" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FrameworkTest::PrintCapture capture;
        Ptr<Graphics::Resource> res = this->manager->LoadResource(c.name);
        ASSERT_TRUE(res->IsLoaded());
        EXPECT_TRUE(res->IsPlaceholder());
        // Searched for as a part of the output, because some rows give a mere piece of the
        // message.
        EXPECT_NE(std::string::npos, capture.Text().find(c.message)) << capture.Text();
        EXPECT_EQ(this->Root(c.root), res->GetRootNode());
        // The "dummy" shape is found in the placeholder script alone, so its presence proves what
        // was loaded.
        EXPECT_NE(nullptr, this->ks->Lookup((std::string("/res/gfx/") + c.root + "/model/dummy").c_str()));
        this->manager->ReleaseResource(res);
    }

    // the placeholder stays under the requested name; no second message
    FrameworkTest::PrintCapture capture;
    Ptr<Graphics::Resource> again = this->manager->LoadResource("props/missing");
    EXPECT_EQ(this->Root("props/missing"), again->GetNode());
    EXPECT_EQ("", capture.Text());
    // a child part the placeholder lacks falls back to its root
    Ptr<Graphics::Resource> deep = this->manager->LoadResource("props/gone/model/x");
    EXPECT_EQ(this->Root("props/gone"), deep->GetNode());
    this->manager->ReleaseResource(again);
    this->manager->ReleaseResource(deep);
}

// The placeholder is a data file too: missing, or holding no scene node,
// it is reported and an empty node stands in.
TEST_F(GraphicsResources, WithoutThePlaceholderAnEmptyNodeStandsIn)
{
    // The first case has no placeholder script at all. The second has one that parses, but its
    // root is a zroot and not a scene node. Both must end the same way.
    const struct
    {
        const char* name;
        const char* placeholder;  // empty: none
    } cases[] = { { "props/missing", "" }, { "props/other", "# $parser:ztclserver$ $class:zroot$\n" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const char* placeholder = c.placeholder;
        // remove returns false for an absent file and does not throw, so the second pass may
        // repeat it.
        std::filesystem::remove(this->Path("gfxlib/dummies/placeholder.z2"));
        if (placeholder[0])
            this->Write("gfxlib/dummies/placeholder.z2", placeholder);
        FrameworkTest::PrintCapture capture;
        Ptr<Graphics::Resource> res = this->manager->LoadResource(c.name);
        ASSERT_TRUE(res->IsLoaded());
        EXPECT_TRUE(res->IsPlaceholder());
        EXPECT_NE(std::string::npos, capture.Text().find("*** RESOURCE ERROR: Graphics::Resource: failed to load "
                                                         "placeholder object 'gfxlib:dummies/placeholder.z2'!\n"))
            << capture.Text();
        EXPECT_EQ(this->Root(c.name), res->GetRootNode());
        EXPECT_EQ(nullptr, res->GetRootNode()->GetHead());
        this->manager->ReleaseResource(res);
    }
}

TEST_F(GraphicsResources, ReadingATreeAfreshKeepsTheOldOneForItsUsers)
{
    Ptr<Graphics::Resource> old = this->manager->LoadResource("props/a");
    // A zRef does not keep its object alive and turns invalid when the object is deleted, so it
    // can watch the old tree's end.
    zRef<zSceneNode> oldRoot(old->GetRootNode());
    // the child is not in memory: the tree is read again from its file
    this->Write("gfxlib/props/a.z2", TreeScript("newshape"));
    // The tree in memory holds "shape" and the rewritten script "newshape". The lookup in memory
    // fails, and that is what causes the new read.
    Ptr<Graphics::Resource> fresh = this->manager->LoadResource("props/a/model/newshape");
    ASSERT_TRUE(fresh->IsLoaded());
    EXPECT_FALSE(fresh->IsPlaceholder());
    EXPECT_NE(oldRoot.get_unsafe(), fresh->GetRootNode());
    EXPECT_EQ(this->Root("props/a"), fresh->GetRootNode());

    // the old tree is out of the pool but still bound
    ASSERT_TRUE(oldRoot.isvalid());
    // The old root has been unlinked from its parent, which frees the name props/a for the new
    // tree while the old user keeps its node.
    EXPECT_EQ(nullptr, oldRoot->GetParent());
    EXPECT_TRUE(old->IsLoaded());
    EXPECT_EQ(oldRoot.get(), old->GetNode());
    this->manager->ReleaseResource(old);
    // An unlinked tree can't be found by name again, so it goes with its last user. The new tree,
    // still in its place, stays at use count 0 below.
    EXPECT_FALSE(oldRoot.isvalid());

    this->manager->ReleaseResource(fresh);
    EXPECT_EQ(0, this->UseCount("props/a"));
}

TEST_F(GraphicsResources, LevelChangesDeleteTheTreesNoLevelNeedsAnyMore)
{
    // per case: the levels begun, each with the trees it asks for; what is left after the last
    struct Step
    {
        const char* level;
        // Passed to BeginLevel as its second argument. The cases show its effect: going from fat
        // to fat drops each unused tree at once, while a lean change spares those of the level
        // just ended.
        bool fat;
        // Each tree is touched while this level is current and is unused again when the next one
        // begins.
        std::vector<const char*> trees;
    };
    struct Case
    {
        const char* what;
        std::vector<Step> steps;
        std::vector<const char*> kept;
        std::vector<const char*> deleted;
    };
    // On a lean change the level just ended and the one begun count as needing their trees. At C
    // in A, B, C the tree of A is two levels back and goes. In A, B, A, C the return makes A the
    // level just ended, so it is B's tree that goes.
    const Case cases[] = {
        { "A, B, A keeps the first A's trees",
          { { "A", false, { "props/a" } }, { "B", false, { "props/b" } }, { "A", false, {} } },
          { "props/a", "props/b" }, {} },
        { "A, B, C deletes A's trees and keeps B's",
          { { "A", false, { "props/a" } }, { "B", false, { "props/b" } }, { "C", false, {} } },
          { "props/b" }, { "props/a" } },
        { "A, B, A, C: the return re-stamped A's trees",
          { { "A", false, { "props/a" } }, { "B", false, { "props/b" } }, { "A", false, {} }, { "C", false, {} } },
          { "props/a" }, { "props/b" } },
        { "fat to fat deletes every unused tree, the ending level's too",
          { { "A", true, { "props/a" } }, { "B", true, { "props/b" } } },
          { "props/b" }, { "props/a" } },
        { "fat to lean keeps the tree of the fat level",
          { { "A", true, { "props/a" } }, { "B", false, {} } },
          { "props/a" }, {} },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        this->manager->Close();
        // Cleared before Create, since a plain assignment would have the old and the new manager
        // alive at once. A new manager for each case also starts the level count again, which the
        // sum after the loop depends on.
        this->manager = 0;
        this->manager = Graphics::ResourceManager::Create();
        this->manager->Open();
        for (const Step& s : c.steps)
        {
            this->manager->BeginLevel(s.level, s.fat);
            for (const char* t : s.trees)
            {
                this->Touch(t);
            }
        }
        for (const char* t : c.kept)
        {
            EXPECT_NE(nullptr, this->Root(t)) << t;
        }
        for (const char* t : c.deleted)
        {
            EXPECT_EQ(nullptr, this->Root(t)) << t;
        }
        // category objects stay
        EXPECT_NE(nullptr, this->ks->Lookup("/res/gfx/props"));
    }

    // a tree in use survives every rule
    Ptr<Graphics::Resource> held = this->manager->LoadResource("props/d");
    // Two fat changes in a row are the strictest case for unused trees. This one has a user and
    // keeps its count of 1.
    this->manager->BeginLevel("X", true);
    this->manager->BeginLevel("Y", true);
    EXPECT_EQ(1, this->UseCount("props/d"));
    // The last case of the table began two levels with this manager, and two more were begun just
    // above.
    EXPECT_EQ(this->manager->GetLevelCount(), 2 + 2);
    this->manager->ReleaseResource(held);
    EXPECT_DEATH(this->manager->ReleaseResource(held), "InvalidIndex != index");
}

TEST_F(GraphicsResources, UnmanagedTreesGoWithTheirLastUserUnlessAManagedUserShares)
{
    Ptr<Graphics::Resource> u = this->manager->LoadUnmanagedResource("props/a");
    // The mark sits on the root of the tree, where all its users share it. With no managed user
    // involved, the tree is gone after the one release.
    EXPECT_TRUE(this->Root("props/a")->GetAttr("Unmanaged")->GetBool());
    this->manager->ReleaseResource(u);
    EXPECT_EQ(nullptr, this->Root("props/a"));

    // unmanaged first, managed second; the unmanaged user lets go first or last
    for (bool unmanagedFirst : { true, false })
    {
        SCOPED_TRACE(unmanagedFirst);
        Ptr<Graphics::Resource> un = this->manager->LoadUnmanagedResource("props/b");
        Ptr<Graphics::Resource> man = this->manager->LoadResource("props/b");
        EXPECT_EQ(2, this->UseCount("props/b"));
        // Both orders of release must give the same result: sharing with a managed user has turned
        // the tree into a managed one, whoever leaves last.
        this->manager->ReleaseResource(unmanagedFirst ? un : man);
        this->manager->ReleaseResource(unmanagedFirst ? man : un);
        // A deleted tree would give -1 here, so 0 says that it is still in memory.
        EXPECT_EQ(0, this->UseCount("props/b")) << "the managed user's tree is kept";
        // As a managed tree it now falls to the level rules, and two fat changes remove it. The
        // second pass of the loop therefore begins without it.
        this->manager->BeginLevel("next", true);
        this->manager->BeginLevel("after", true);
        EXPECT_EQ(nullptr, this->Root("props/b"));
    }

    // a managed tree left unused is taken over by an unmanaged user and goes with it
    this->Touch("props/c");
    // Nobody uses the tree at this moment, so the unmanaged load may claim it. In the loop above
    // the managed user was still holding on, and there the tree was kept.
    Ptr<Graphics::Resource> late = this->manager->LoadUnmanagedResource("props/c");
    this->manager->ReleaseResource(late);
    EXPECT_EQ(nullptr, this->Root("props/c"));
}

TEST_F(GraphicsResources, FontsAreSharedByDescriptionAndKeptUntilClose)
{
    zFontDesc def;
    // The name is made of typeface, height and weight, followed by one digit each for italic,
    // underline and antialiasing. The default is 001, antialiased and nothing else.
    EXPECT_STREQ("Arial_10_2_001", Graphics::ResourceManager::FontName(def).Get());
    zFontDesc fancy;
    fancy.SetHeight(24);
    fancy.SetWeight(zFontDesc::Bold);
    fancy.SetItalic(true);
    fancy.SetUnderline(true);
    fancy.SetAntiAliased(false);
    fancy.SetFilename("fonts:title.ttf");
    // The file name takes the place of the typeface. Bold gives 3, and 110 stands for italic and
    // underlined without antialiasing.
    EXPECT_STREQ("fonts:title.ttf_24_3_110", Graphics::ResourceManager::FontName(fancy).Get());

    zFont2* f1 = this->manager->CreateFont(def);
    ASSERT_NE(nullptr, f1);
    EXPECT_TRUE(f1->IsLoaded());
    EXPECT_STREQ("Arial_10_2_001", f1->GetName());
    EXPECT_EQ(f1, this->manager->CreateFont(def));
    this->manager->ReleaseFont(f1);
    // Releasing did not delete the font: the same description gives the same object again.
    EXPECT_EQ(f1, this->manager->CreateFont(def));
    // Back to the defaults with a changed height, so that one differing field is enough for a
    // second font.
    fancy = zFontDesc();
    fancy.SetHeight(24);
    zFont2* f2 = this->manager->CreateFont(fancy);
    EXPECT_NE(f1, f2);
    EXPECT_EQ(2, this->manager->GetNumFonts());

    this->manager->Close();
    // Close also takes the font out of the resource server, where it was registered under its
    // composed name.
    EXPECT_EQ(nullptr, zResourceServer::Instance()->FindResource("Arial_10_2_001", zResource::Font));
    EXPECT_EQ(0, this->manager->GetNumFonts());
}

TEST_F(GraphicsResources, SmallRenderTargetsArePooledUntilTheLevelChanges)
{
    const int argb = zTexture2::A8R8G8B8;
    zTexture2* small = this->manager->CreateRenderTarget(128, 128, argb);
    zTexture2* large = this->manager->CreateRenderTarget(256, 128, argb);
    ASSERT_TRUE(small && large);
    EXPECT_TRUE(small->IsRenderTarget());
    EXPECT_EQ(128, small->GetWidth());
    // A GUID in text has 32 hexadecimal digits and 4 hyphens, 36 characters.
    EXPECT_EQ(36u, strlen(small->GetName()));  // a GUID's text form
    EXPECT_EQ(2, this->manager->GetNumRenderTargets());

    zRef<zTexture2> largeRef(large);
    this->manager->ReleaseRenderTarget(large);
    // At 256 x 128 the target is deleted on release. The 128 x 128 one goes to the free list and
    // is handed out again by the next request that fits.
    EXPECT_FALSE(largeRef.isvalid());
    this->manager->ReleaseRenderTarget(small);
    EXPECT_EQ(1, this->manager->GetNumFreeRenderTargets(128, 128, argb));
    EXPECT_EQ(small, this->manager->CreateRenderTarget(128, 128, argb));
    EXPECT_EQ(0, this->manager->GetNumFreeRenderTargets(128, 128, argb));
    // The pixel format is part of what a request must match, so the same size in another format is
    // a different texture.
    zTexture2* other = this->manager->CreateRenderTarget(128, 128, zTexture2::R5G6B5);
    EXPECT_NE(small, other);

    zRef<zTexture2> smallRef(small);
    this->manager->ReleaseRenderTarget(small);
    this->manager->ReleaseRenderTarget(other);
    // A level change empties the free list, even when the new level is a lean one.
    this->manager->BeginLevel("next", false);
    EXPECT_FALSE(smallRef.isvalid());
    EXPECT_EQ(0, this->manager->GetNumRenderTargets());

    zTexture2* kept = this->manager->CreateRenderTarget(64, 64, argb);
    zRef<zTexture2> keptRef(kept);
    // This target is still handed out when Close is called. Close deletes it all the same, whereas
    // a resource still handed out makes Close fail.
    this->manager->Close();
    EXPECT_FALSE(keptRef.isvalid());
}

TEST_F(GraphicsResources, TextureSwitchesBracketTheLoad)
{
    this->manager->SetLowTextures(true);
    // SetLowTextures stores the wish, and this call turns it into a hint of the graphics server.
    // MipTest was not asked for and stays off.
    this->manager->ApplyTextureSwitches();
    EXPECT_TRUE(this->gfx->GetHint(zGfxServer2::LowTextures));
    EXPECT_FALSE(this->gfx->GetHint(zGfxServer2::MipTest));
    this->manager->ClearTextureSwitches();
    EXPECT_FALSE(this->gfx->GetHint(zGfxServer2::LowTextures));
    this->Touch("props/a");
    // A load sets and clears the switches by itself. The combined mask checks that neither hint is
    // left behind afterwards.
    EXPECT_FALSE(this->gfx->GetHint(zGfxServer2::LowTextures | zGfxServer2::MipTest));
}

TEST_F(GraphicsResources, CloseWithResourcesHandedOutIsAnError)
{
    Ptr<Graphics::Resource> r = this->manager->LoadResource("props/a");
    EXPECT_DEATH(this->manager->Close(), "this->resources.IsEmpty()");
    // The death test closed the manager in a child process. Here it is still open, and the
    // resource must go back before TearDown closes it for real.
    this->manager->ReleaseResource(r);
}

// the bundled graphics library holds what the proving ground's level names
TEST_F(GraphicsResources, TheBundledLibraryLoadsWithoutPlaceholders)
{
    const std::string src = TestSupport::SourceDir();
    for (const char* assign : { "gfxlib", "textures", "meshes" })
    {
        // Replaces the assigns to the test directory by the bundled data, so the scripts written
        // in SetUp play no part here.
        this->fs->SetAssign(assign, (std::string(src) + "/data/" + assign).c_str());
    }
    // The last name points at a child inside the flag's tree, which covers binding below a root as
    // well.
    for (const char* name : { "dummies/placeholder", "shapes/box", "markers/flag", "markers/beacon",
                              "environment/ground", "environment/sky_1", "environment/windmill",
                              "environment/lantern", "markers/flag/model" })
    {
        SCOPED_TRACE(name);
        FrameworkTest::PrintCapture capture;
        Ptr<Graphics::Resource> res = this->manager->LoadResource(name);
        EXPECT_FALSE(res->IsPlaceholder());
        // An object can load without a placeholder and still report trouble with something it
        // refers to, so the output is searched too.
        EXPECT_EQ(std::string::npos, capture.Text().find("ERROR")) << capture.Text();
        EXPECT_EQ(std::string::npos, capture.Text().find("WARNING")) << capture.Text();
        EXPECT_NE(nullptr, this->ks->Lookup((std::string("/res/gfx/") + name).c_str()));
        this->manager->ReleaseResource(res);
    }
}
} // namespace

}  // namespace graphicsresource_test
