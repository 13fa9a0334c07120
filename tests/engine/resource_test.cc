/*
 * Exercises the resource server through a small counting resource class: how names become object
 * ids, how requests for one name share an object, and how loading, losing and unloading work by
 * type mask. The fixture builds a fresh kernel for each of its tests, registers the class, creates
 * the server and zeroes the static counters that the test class updates. The death tests at the
 * end run without the fixture and build their own kernel inside the process that is expected to
 * abort.
 */
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>
#include "support/kernel.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/resource/zresourceserver.h"

// kept to this file: the test files are compiled in batches
namespace resource_test
{

namespace
{
// A resource that loads unless told to fail and counts its calls.
class zTestResource : public zResource
{
public:
    // Static, so the tests count calls over all instances and pools together; SetUp has to zero
    // them because they outlive each test's kernel.
    static int loads, unloads, losts, restoreds;
    bool failLoad = false;
    bool LoadResource() override
    {
        // Counted before the failure check, so a failing load counts as a call too.
        loads++;
        if (this->failLoad)
        {
            return false;
        }
        // Only the successful path changes the state; a failed load leaves it as it was.
        this->SetState(Valid);
        return true;
    }
    void UnloadResource() override
    {
        unloads++;
        this->SetState(Unloaded);
    }
    void OnLost() override { losts++; this->SetState(Lost); }
    void OnRestored() override { restoreds++; this->SetState(Valid); }
    // A fixed size whatever the state, which lets a test work out a pool's total from the number
    // of its resources.
    int GetByteSize() override { return 100; }
};
int zTestResource::loads = 0;
int zTestResource::unloads = 0;
int zTestResource::losts = 0;
int zTestResource::restoreds = 0;

// Passed to AddModule together with the create function below. The instance size is that of the
// derived class, and "zresource" is named as its parent class.
bool
ztestresource_init(zClass* cl, zKernelServer* ks)
{
    cl->SetProperName("zTestResource");
    cl->SetInstanceSize((int)sizeof(zTestResource));
    ks->AddClass("zresource", cl);
    return true;
}

zRoot*
ztestresource_create()
{
    return new zTestResource;
}

class Resources : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The order matters: the kernel comes first, and the class must be registered before a
        // test asks the server to create one.
        this->ks = TestSupport::NewKernel();
        this->ks->AddModule("ztestresource", ztestresource_init, ztestresource_create);
        this->rs = (zResourceServer*)this->ks->New("zresourceserver", "/sys/servers/resource");
        zTestResource::loads = zTestResource::unloads = zTestResource::losts = zTestResource::restoreds = 0;
    }
    void TearDown() override { TestSupport::DeleteKernel(this->ks); }
    // A refused request stays null through the cast, so callers can compare the result with
    // nullptr.
    zTestResource* New(const char* name, int type)
    {
        return (zTestResource*)this->rs->NewResource("ztestresource", name, type);
    }
    zKernelServer* ks = 0;
    zResourceServer* rs = 0;
};
} // namespace

TEST_F(Resources, NamesAndSharing)
{
    EXPECT_EQ(this->rs, zResourceServer::Instance());
    // Each special character becomes one underscore and the length stays the same: ".." gives
    // "__".
    struct { const char* name; const char* id; } names[] = {
        { "textures:a.dds", "textures_a_dds" },
        { "a\\b/c:d*e?f\"g<h>i|j.k", "a_b_c_d_e_f_g_h_i_j_k" },
        { "..", "__" },
        { "plain", "plain" },
    };
    for (auto& n : names)
    {
        EXPECT_STREQ(n.id, this->rs->GetResourceId(n.name).Get()) << n.name;
    }
    // a name of 128 characters stays whole; a longer one keeps its last 128
    std::string n128(128, 'x');
    EXPECT_STREQ(n128.c_str(), this->rs->GetResourceId(n128.c_str()).Get());
    // 71 + 1 + 128 = 200 characters. Keeping the last 128 drops the 'a's and the dot, so this name
    // and n128 have the same id and both find the object created below.
    std::string n200 = std::string(71, 'a') + "." + n128;
    EXPECT_STREQ(n128.c_str(), this->rs->GetResourceId(n200.c_str()).Get());
    zTestResource* longName = this->New(n200.c_str(), zResource::Mesh);
    ASSERT_NE(nullptr, longName);
    EXPECT_EQ(longName, this->rs->FindResource(n200.c_str(), zResource::Mesh));
    EXPECT_EQ(longName, this->rs->FindResource(n128.c_str(), zResource::Mesh));
    longName->Release();

    zTestResource* a = this->New("textures:a.dds", zResource::Texture);
    // The second request returns the existing object and adds a reference, so two releases are
    // needed before it goes away.
    zTestResource* b = this->New("textures:a.dds", zResource::Texture);
    EXPECT_EQ(a, b);
    EXPECT_EQ(2, a->GetRefCount());
    EXPECT_STREQ("/sys/share/rsrc/tex/textures_a_dds", a->GetFullName().Get());
    EXPECT_EQ(zResource::Unloaded, a->GetState());
    EXPECT_EQ(a, this->rs->FindResource("textures:a.dds", zResource::Texture));
    EXPECT_EQ(nullptr, this->rs->FindResource("textures:a.dds", zResource::Mesh));
    // same name, other type: another pool, another object
    zTestResource* m = this->New("textures:a.dds", zResource::Mesh);
    EXPECT_NE(a, m);
    EXPECT_EQ(1, this->rs->GetNumResources(zResource::Mesh));

    zTestResource* u0 = this->New("", zResource::Other);
    zTestResource* u1 = this->New("", zResource::Other);
    EXPECT_STREQ("unique0", u0->GetName());
    EXPECT_STREQ("unique1", u1->GetName());
    EXPECT_LT(u0->GetUniqueId(), u1->GetUniqueId());

    // The first release returns false because a reference remains, the second true because the
    // object is gone. The lookup that found it above took no reference, or two releases would not
    // be enough.
    EXPECT_FALSE(a->Release());
    EXPECT_TRUE(a->Release());
    EXPECT_EQ(nullptr, this->rs->FindResource("textures:a.dds", zResource::Texture));
}

// Every spelling of one file under one assign is one resource: one
// object name, one object, found by any of them; names of other files
// (or of the same path under another assign) stay apart.
TEST_F(Resources, SpellingsOfOneFileShareOneResource)
{
    // A ".." removes the directory before it: in "textures:x/../../gui.dds" the first one cancels
    // x, the second has nothing left to cancel and stays, which gives "textures:../gui.dds".
    const struct { const char* canonical; std::vector<const char*> spellings; } files[] = {
        { "textures:system/gui.dds",
          { "textures:system/gui.dds", "textures:system//gui.dds", "textures:system/./gui.dds",
            "textures:system//././/.//gui.dds", "textures:/system/gui.dds", "textures:system\\gui.dds",
            "textures:system\\\\.\\gui.dds", "textures:./system/gui.dds", "textures:system/gui.dds/",
            "textures:system/x/../gui.dds", "textures:a/b/../../system/./c/d/../../gui.dds" } },
        { "meshes:guiquad.z3d2_0", { "meshes:guiquad.z3d2_0", "meshes://guiquad.z3d2_0", "meshes:./guiquad.z3d2_0",
                                     "meshes:x/../guiquad.z3d2_0" } },
        // a ".." past the assign's root or the start names another file: it stays
        { "textures:../gui.dds", { "textures:../gui.dds", "textures:.//..//gui.dds", "textures:x/../../gui.dds" } },
        { "../a/b", { "../a/b", "./../a//b", ".././a/./b" } },
        { "/tmp/a.dds", { "/tmp/a.dds", "//tmp//a.dds", "/tmp/./a.dds", "\\tmp\\a.dds" } },
        { "tmp/a.dds", { "tmp/a.dds", "./tmp/a.dds", "tmp//a.dds" } },
        { "/../a", { "/../a", "/./../a" } },
        // no path the file server takes as one, or nothing left: as it is
        { "a\\b/c:d//e", { "a\\b/c:d//e" } },
        { "data:x:y//z", { "data:x:y//z" } },
        { ".", { "." } },
        { "a/..", { "a/.." } },
    };
    // Collects the ids of all files. Since '/', ':' and '.' all turn into underscores, different
    // names do not have different ids as a matter of course; a failed insert shows a clash.
    std::set<std::string> ids;
    for (const auto& f : files)
    {
        const std::string id = this->rs->GetResourceId(f.canonical).Get();
        EXPECT_TRUE(ids.insert(id).second) << f.canonical << " shares its id " << id;
        // Only the first spelling creates an object; the loop below must find that same one by
        // lookup alone.
        zTestResource* first = this->New(f.spellings[0], zResource::Texture);
        for (const char* s : f.spellings)
        {
            EXPECT_STREQ(f.canonical, zResourceServer::CanonicalName(s).Get()) << s;
            EXPECT_EQ(id, this->rs->GetResourceId(s).Get()) << s;
            EXPECT_EQ(first, this->rs->FindResource(s, zResource::Texture)) << s;
        }
        // Drops the only reference, so nothing of this file is left in the pool for the next one.
        first->Release();
    }
    // other files, other ids
    for (const char* other : { "textures:system/gui2.dds", "textures:gui.dds", "textures:system", "meshes:system/gui.dds",
                               "textures:system/x/gui.dds", "meshes:guiquad.z3d2_1" })
    {
        EXPECT_TRUE(ids.insert(this->rs->GetResourceId(other).Get()).second) << other;
    }
    // a long spelling is cut after it is made canonical
    std::string longName = "textures:";
    // The spelling grows to 9 + 200 + 14 = 223 characters. Cutting it to its last 128 first would
    // lose the "textures:" assign and give another id.
    for (int i = 0; i < 100; i++)
    {
        longName += "./";
    }
    longName += "system/gui.dds";
    EXPECT_STREQ(this->rs->GetResourceId("textures:system/gui.dds").Get(), this->rs->GetResourceId(longName.c_str()).Get());
}

TEST_F(Resources, LoadingByMask)
{
    // nothing to load is success
    EXPECT_TRUE(this->rs->LoadResources(zResource::Mesh | zResource::Texture));
    zTestResource* mesh = this->New("m", zResource::Mesh);
    zTestResource* tex = this->New("t", zResource::Texture);
    zTestResource* font = this->New("f", zResource::Font);
    // The mask 3 takes in Mesh and Texture but not Font, hence two loads for three resources.
    EXPECT_TRUE(this->rs->LoadResources(3));
    EXPECT_EQ(2, zTestResource::loads);
    EXPECT_TRUE(mesh->IsLoaded());
    EXPECT_FALSE(font->IsLoaded());
    // loaded resources are not loaded again
    EXPECT_TRUE(this->rs->LoadResources(3));
    EXPECT_EQ(2, zTestResource::loads);

    this->rs->OnLost(71);
    // All three resources are told, the font among them although it has not been loaded.
    EXPECT_EQ(3, zTestResource::losts);
    EXPECT_EQ(zResource::Lost, tex->GetState());
    this->rs->OnRestored(71);
    EXPECT_EQ(zResource::Valid, tex->GetState());

    // a failing load makes the result false but every resource is tried
    zTestResource* bad = this->New("bad", zResource::Mesh);
    // Creating a resource does not load it, so the flag is in place before the first attempt.
    bad->failLoad = true;
    zTestResource* good = this->New("good", zResource::Mesh);
    EXPECT_FALSE(this->rs->LoadResources(zResource::AllResourceTypes));
    // Created after the failing one, so a walk in order of creation that stopped at the first
    // failure would not reach it.
    EXPECT_TRUE(good->IsLoaded());
    EXPECT_TRUE(font->IsLoaded());
    // Three meshes of 100 each: the one that failed to load is counted as well.
    EXPECT_EQ(300, this->rs->GetResourceByteSize(zResource::Mesh));

    this->rs->UnloadResources(zResource::Mesh);
    EXPECT_FALSE(mesh->IsLoaded());
    EXPECT_TRUE(tex->IsLoaded());
    // the server's death unloads everything before the pools die
}

// Whatever else lies in a pool under a resource's name is neither handed
// out nor cast; the pool's walks pass over it.
TEST_F(Resources, ForeignObjectsInAPoolAreRefused)
{
    this->ks->New("zroot", "/sys/share/rsrc/mesh/planted");
    this->ks->New("zresource", "/sys/share/rsrc/mesh/plain");
    // The refusal is reported on standard output, which is captured here so that its text can be
    // checked.
    testing::internal::CaptureStdout();
    EXPECT_EQ(nullptr, this->New("planted", zResource::Mesh));
    // Being a resource is not enough: this object is a plain zresource, not of the class asked
    // for.
    EXPECT_EQ(nullptr, this->New("plain", zResource::Mesh));
    EXPECT_EQ(nullptr, this->rs->NewResource("nosuchclass", "plain", zResource::Mesh));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("'/sys/share/rsrc/mesh/planted' in the pool is no resource of class 'ztestresource'"));
    EXPECT_EQ(nullptr, this->rs->FindResource("planted", zResource::Mesh));
    zTestResource* m = this->New("m", zResource::Mesh);
    EXPECT_TRUE(this->rs->LoadResources(zResource::Mesh));
    EXPECT_TRUE(m->IsLoaded());
    this->rs->UnloadResources(zResource::Mesh);
    EXPECT_FALSE(m->IsLoaded());
}

TEST(ResourcesDeathTest, Misuse)
{
    // Called inside each EXPECT_DEATH statement, so the kernel lives in the process that dies and
    // needs no cleanup here.
    auto setup = []() {
        zKernelServer* ks = TestSupport::NewKernel();
        return (zResourceServer*)ks->New("zresourceserver", "/sys/servers/resource");
    };
    EXPECT_DEATH(setup()->LoadResources(512), "false");
    EXPECT_DEATH(setup()->NewResource("zresource", "x", zResource::InvalidResourceType), "zResource::InvalidResourceType != rsrcType");
    // 3 is a valid mask for LoadResources, but a pool belongs to a single type, so the same value
    // aborts here.
    EXPECT_DEATH(setup()->GetResourcePool(3), "false");
    EXPECT_DEATH(
        {
            zResource* r = setup()->NewResource("zresource", "x", zResource::Mesh);
            r->Load(0, 0, 0);
        },
        "zResource::Load\\(file, offset, length\\) not implemented yet!");
    // Load leaves the resource Valid, and giving up its last reference in that state aborts: it
    // has to be unloaded first.
    EXPECT_DEATH(
        {
            zKernelServer* ks = TestSupport::NewKernel();
            ks->AddModule("ztestresource", ztestresource_init, ztestresource_create);
            zResourceServer* rs = (zResourceServer*)ks->New("zresourceserver", "/sys/servers/resource");
            zResource* r = rs->NewResource("ztestresource", "x", zResource::Mesh);
            r->Load();
            r->Release();
        },
        "this->GetState\\(\\) == Unloaded");
}

}  // namespace resource_test
