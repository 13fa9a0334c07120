/*
 * Tests an object kernel from the outside: the tree of named objects, class registration, command
 * dispatch, references, command arguments and two small container types. Tree tests run on a
 * fixture that builds a fresh kernel and registers two test classes, so objects made by path in
 * one test are gone in the next. Commands travel one route: a prototype is found by name on the
 * object's class, hands out a command, inputs are set, the object dispatches it, results are read,
 * and the command goes back to its prototype. Results must therefore be read before that last
 * step. Tests of fatal errors build their own kernel inside the statement that is expected to die.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "support/kernel.h"
#include "engine/kernel/zautoref.h"
#include "engine/kernel/zclass.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zcmdproto.h"
#include "engine/kernel/zhashlist.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/kernel/zref.h"
#include "engine/kernel/zrefcounted.h"

// kept to this file: the test files are compiled in batches
namespace kernel_test
{

namespace
{
// A class of the tests' own, with one command that calls a command of the
// same kind on another object from inside its handler.
class zTestNode : public zRoot
{
public:
    // Written by the settarget handler, so a test can see which object a command reached and with
    // what number.
    int value = 0;
};

// Stores the number in self, then sends the number plus one to the other object through a second
// command of the same prototype. Called on x with y and 4, it leaves 4 in x and 5 in y and returns
// 40.
void
n_settarget(void* o, zCmd* cmd)
{
    zTestNode* self = (zTestNode*)o;
    // Each call of In() moves on to the next input, so the object has to be read before the int,
    // in the order of the letters "oi".
    zRoot* other = cmd->In()->GetO();
    self->value = cmd->In()->GetI();
    if (other)
    {
        zCmdProto* proto = cmd->GetProto();
        zCmd* inner = proto->NewCmd();
        EXPECT_NE(inner, cmd);   // the template is in use: a copy
        // A null target ends the chain: the nested handler skips this branch and calls nobody
        // further.
        inner->In()->SetO(0);
        inner->In()->SetI(self->value + 1);
        other->Dispatch(inner);
        proto->RelCmd(inner);
    }
    // The result goes into the outer command. The nested call wrote its own result, 50 in the
    // example of 4, into its own copy, so it cannot disturb this one.
    cmd->Out()->SetI(self->value * 10);
}

// Registers the class under zroot and then declares its commands between BeginCmds and EndCmds. A
// definition reads outputs, name, inputs: "i_settarget_oi" returns an int and takes an object and
// an int.
bool
ztestnode_init(zClass* cl, zKernelServer* ks)
{
    cl->SetProperName("zTestNode");
    // This is the number the getinstancesize command reports and gettreesize adds up, so it must
    // follow the C++ type that the create function really allocates.
    cl->SetInstanceSize((int)sizeof(zTestNode));
    ks->AddClass("zroot", cl);
    cl->BeginCmds();
    cl->AddCmd("i_settarget_oi", zCmdId("STGT"), n_settarget);
    // same name as a command of zroot: found first in this class
    cl->AddCmd("s_getname_v", zCmdId("TGNM"), [](void*, zCmd* cmd) { cmd->Out()->SetS("shadowed"); });
    cl->EndCmds();
    return true;
}

// Also serves as the create function of ztestleaf, so objects of both classes can be cast to
// zTestNode.
zRoot*
ztestnode_create()
{
    return new zTestNode;
}

// a subclass without commands of its own
bool
ztestleaf_init(zClass* cl, zKernelServer* ks)
{
    cl->SetProperName("zTestLeaf");
    cl->SetInstanceSize((int)sizeof(zTestNode));
    ks->AddClass("ztestnode", cl);
    return true;
}

// a class whose command reuses the id of a zroot command
bool
zcollide_init(zClass* cl, zKernelServer* ks)
{
    cl->SetProperName("zCollide");
    cl->SetInstanceSize((int)sizeof(zRoot));
    ks->AddClass("zroot", cl);
    cl->BeginCmds();
    cl->AddCmd("v_mine_v", zCmdId("GRCT"), [](void*, zCmd*) {});
    cl->EndCmds();
    return true;
}

// Counts the runs of zcounted_init. It outlives a single test, so the test that reads it sets it
// to 0 first.
int initCalls = 0;
bool
zcounted_init(zClass* cl, zKernelServer* ks)
{
    initCalls++;
    cl->SetProperName("zCounted");
    cl->SetInstanceSize(1);
    ks->AddClass("zroot", cl);
    return true;
}

// Makes a plain zroot object for classes that have no C++ type of their own. It goes through the
// kernel instance, so a kernel must exist when it is called.
zRoot*
zroot_like_create()
{
    return zKernelServer::Instance()->FindClass("zroot")->NewObject();
}

// Names a superclass that is not registered. AddClass is expected to end the process here, so the
// return is not reached in the test.
bool
zorphan_init(zClass* cl, zKernelServer* ks)
{
    cl->SetProperName("zOrphan");
    ks->AddClass("znosuchclass", cl);
    return true;
}

// runs a command by name: inputs are set by the caller's function
template<class SETUP> zCmd*
Begin(zRoot* obj, const char* name, SETUP setup)
{
    // Takes the bare name, "getname" and not "s_getname_v". The search starts at the class of the
    // object, so a command redeclared in a subclass wins over the inherited one.
    zCmdProto* proto = obj->GetClass()->FindCmdByName(name);
    EXPECT_TRUE(proto) << name;
    zCmd* cmd = proto->NewCmd();
    setup(cmd);
    obj->Dispatch(cmd);
    // The command is still checked out here and holds the results. Each Begin needs an End, or the
    // prototype's template stays in use and a later NewCmd hands out a copy.
    return cmd;
}

// The command knows its prototype, so the caller needs neither the object nor the name to give it
// back.
void
End(zCmd* cmd)
{
    cmd->GetProto()->RelCmd(cmd);
}

std::string
CallS(zRoot* obj, const char* name)
{
    zCmd* cmd = Begin(obj, name, [](zCmd*) {});
    const char* s = cmd->Out()->GetS();
    // The text is copied before End because the pointer comes from the command's own argument.
    // Null gets a marker text, since a std::string cannot be built from a null pointer.
    std::string r = s ? s : "<null>";
    End(cmd);
    return r;
}

// Runs a command that returns an object. Without arg no input is set, which suits commands with a
// "v" input such as getparent; find needs the string.
zRoot*
CallO(zRoot* obj, const char* name, const char* arg = 0)
{
    zCmd* cmd = Begin(obj, name, [arg](zCmd* c) { if (arg) c->In()->SetS(arg); });
    zRoot* r = cmd->Out()->GetO();
    End(cmd);
    return r;
}

class Kernel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        this->ks = TestSupport::NewKernel();
        this->ks->AddModule("ztestnode", ztestnode_init, ztestnode_create);
        // Must come after ztestnode: AddModule runs the init function at once, and that opens
        // ztestnode as the superclass.
        this->ks->AddModule("ztestleaf", ztestleaf_init, ztestnode_create);
    }
    void TearDown() override
    {
        TestSupport::DeleteKernel(this->ks);
    }
    zRoot* Path(const char* p) { return this->ks->Lookup(p); }
    zKernelServer* ks = 0;
};
} // namespace

// The table covers doubled and trailing slashes, "." and "..", and paths that lead nowhere. An
// empty path gives null rather than the working object, "/.." gives null because the root has no
// parent, and "..." is treated as an ordinary name.
TEST_F(Kernel, LookupNormalisesPaths)
{
    zRoot* root = this->ks->GetRoot();
    // New returns the object already at this path, since a fresh kernel has its time server below
    // it.
    zRoot* servers = this->ks->New("zroot", "/sys/servers");
    zRoot* sys = servers->GetParent();
    struct { const char* path; zRoot* expected; } table[] = {
        { "/", root },
        { "", 0 },
        { "//sys///servers/", servers },
        { "sys/servers", servers },
        { "/sys/..", root },
        { "/sys/./servers/.", servers },
        { "/..", 0 },
        { "/sys/nothing", 0 },
        { "/sys/servers/../../sys", sys },
        { "sys/servers/...", 0 },
    };
    for (auto& t : table)
    {
        EXPECT_EQ(t.expected, this->ks->Lookup(t.path)) << t.path;
    }
    // relative paths start at the current working object
    this->ks->SetCwd(sys);
    EXPECT_EQ(servers, this->ks->Lookup("servers"));
    EXPECT_EQ(root, this->ks->Lookup(".."));

    // a path the kernel would have to cut is refused, not cut
    std::string longPath = "/sys/servers/" + std::string(600, 'x');
    // This path is 13 + 498 = 511 characters long and is a prefix of longPath, which has 613. A
    // lookup that cut the long path to 511 characters would find this object, so the null below
    // shows that nothing was cut.
    this->ks->New("zroot", (std::string("/sys/servers/") + std::string(498, 'x')).c_str());
    EXPECT_EQ(nullptr, this->ks->Lookup(longPath.c_str()));
    EXPECT_EQ(nullptr, this->ks->NewNoFail("zroot", longPath.c_str()));
}

TEST_F(Kernel, NewCreatesParentsAndReturnsExisting)
{
    zRoot* time = this->Path("/sys/servers/time");
    ASSERT_NE(nullptr, time);
    EXPECT_STREQ("ztimeserver", time->GetClass()->GetName());
    EXPECT_EQ(time, this->ks->New("ztimeserver", "/sys/servers/time"));
    // an existing object is returned whatever its class
    EXPECT_EQ(time, this->ks->New("ztestnode", "/sys/servers/time"));

    zRoot* c = this->ks->New("ztestnode", "/a/b/c");
    EXPECT_STREQ("ztestnode", c->GetClass()->GetName());
    // Missing parents are made as plain zroot objects, whatever class was asked for at the end of
    // the path.
    EXPECT_STREQ("zroot", this->Path("/a")->GetClass()->GetName());
    EXPECT_STREQ("zroot", this->Path("/a/b")->GetClass()->GetName());
    EXPECT_EQ(1, c->GetRefCount());

    EXPECT_EQ(nullptr, this->ks->NewNoFail("znosuchclass", "/x/y/z"));
    // The parents are created before the last object is tried, so they stay behind when its class
    // turns out to be unknown.
    EXPECT_NE(nullptr, this->Path("/x/y"));
    EXPECT_EQ(nullptr, this->Path("/x/y/z"));
    // "." and ".." never become object names
    EXPECT_EQ(nullptr, this->ks->NewNoFail("zroot", "/.."));
    EXPECT_EQ(nullptr, this->ks->NewNoFail("zroot", "/../q"));
    // The path resolves to /a, which exists, so it is returned and nothing is created.
    EXPECT_EQ(this->Path("/a"), this->ks->New("zroot", "/a/b/.."));
}

TEST_F(Kernel, StandardTreeAndClassPackage)
{
    EXPECT_STREQ("/", this->ks->GetRoot()->GetName());
    EXPECT_EQ(this->ks->GetRoot(), this->ks->GetCwd());
    EXPECT_NE(nullptr, this->ks->GetTimeServer());
    zClass* cl = this->ks->FindClass("ztimeserver");
    ASSERT_NE(nullptr, cl);
    EXPECT_STREQ("zTimeServer", cl->GetProperName());
    EXPECT_STREQ("zroot", cl->GetSuperClass()->GetName());
    EXPECT_TRUE(cl->IsA("zroot"));
    EXPECT_FALSE(this->ks->FindClass("zroot")->IsA("ztimeserver"));
    // a class that is not linked in is simply absent
    EXPECT_EQ(nullptr, this->ks->FindClass("znotlinkedclass"));

    // registering a name again keeps the first class
    initCalls = 0;
    this->ks->AddModule("zcounted", zcounted_init, zroot_like_create);
    this->ks->AddModule("zcounted", zcounted_init, zroot_like_create);
    EXPECT_EQ(1, initCalls);

    zClass* leaf = this->ks->OpenClass("ztestleaf");
    EXPECT_EQ(1, leaf->GetRefCount());
    this->ks->CloseClass(leaf);
    EXPECT_EQ(0, leaf->GetRefCount());
    // ztestleaf opened its superclass when it was added. That one reference remains although the
    // leaf itself is back at 0.
    EXPECT_EQ(1, this->ks->FindClass("ztestnode")->GetRefCount());
}

TEST_F(Kernel, WorkingObjectStack)
{
    zRoot* a = this->ks->New("zroot", "/a");
    this->ks->PushCwd(a);
    EXPECT_EQ(a, this->ks->GetCwd());
    // Pushing null makes the root current.
    this->ks->PushCwd(0);
    EXPECT_EQ(this->ks->GetRoot(), this->ks->GetCwd());
    // PopCwd returns the object that was current and then restores the saved one. The first pop
    // yields the root pushed as null, the second yields a, and the root from the start is current
    // again.
    EXPECT_EQ(this->ks->GetRoot(), this->ks->PopCwd());
    EXPECT_EQ(a, this->ks->PopCwd());
    EXPECT_EQ(this->ks->GetRoot(), this->ks->GetCwd());
    // a dying working object hands over to the root
    this->ks->SetCwd(this->ks->New("zroot", "/a/b"));
    // Releasing /a also destroys its child /a/b, which is the working object at this point.
    a->Release();
    EXPECT_EQ(this->ks->GetRoot(), this->ks->GetCwd());
}

TEST_F(Kernel, SavedWorkingObjectsForgetDyingObjects)
{
    zRoot* a = this->ks->New("zroot", "/a");
    zRoot* b = this->ks->New("zroot", "/a/b");
    zRoot* c = this->ks->New("zroot", "/c");
    // After these three calls a is current, with c saved above b. HoldsInCwdStack has to find the
    // current object as well as the saved ones.
    this->ks->SetCwd(b);
    this->ks->PushCwd(c);
    this->ks->PushCwd(a);
    EXPECT_TRUE(this->ks->HoldsInCwdStack(a));
    EXPECT_TRUE(this->ks->HoldsInCwdStack(c));
    EXPECT_FALSE(this->ks->HoldsInCwdStack(this->ks->New("zroot", "/d")));
    // /a dies with /a/b, the working object and a saved one: both pop as the root
    a->Release();
    EXPECT_EQ(this->ks->GetRoot(), this->ks->GetCwd());
    EXPECT_EQ(this->ks->GetRoot(), this->ks->PopCwd());
    // The first pop restores c, which lived on. The next one restores the entry that held b, now
    // replaced by the root.
    EXPECT_EQ(c, this->ks->GetCwd());
    this->ks->PopCwd();
    EXPECT_EQ(this->ks->GetRoot(), this->ks->GetCwd());
}

TEST_F(Kernel, ReferencesSurviveTheirTargets)
{
    // an object argument reads as null once its object died
    zRoot* t = this->ks->New("zroot", "/t");
    zArg arg;
    arg.SetO(t);
    // The copy and the list element below must be emptied too, so each argument follows the target
    // by itself and not through the argument it was copied from.
    zArg copy(arg);
    zArg* list = new zArg[1];
    list[0].SetO(t);
    zArg listArg;
    listArg.SetL(list, 1);
    t->Release();
    EXPECT_EQ(nullptr, arg.GetO());
    EXPECT_EQ(nullptr, copy.GetO());
    zArg* elements = 0;
    listArg.GetL(elements);
    EXPECT_EQ(nullptr, elements[0].GetO());

    // an auto reference takes only an object of its class
    this->ks->New("zroot", "/node");
    zAutoRef<zTestNode> typed("/node");
    EXPECT_FALSE(typed.isvalid());
    // The same reference object is used again after the swap, so a target that was refused earlier
    // must not keep it from finding a fitting one.
    this->Path("/node")->Release();
    zRoot* node = this->ks->New("ztestnode", "/node");
    EXPECT_TRUE(typed.isvalid());
    EXPECT_EQ(node, typed.get());
}

TEST_F(Kernel, SystemTreeByIdentity)
{
    zRoot* sys = this->Path("/sys");
    ASSERT_NE(nullptr, sys);
    zRoot* deep = this->ks->New("zroot", "/sys/x/y");
    zRoot* user = this->ks->New("zroot", "/user/sys");
    EXPECT_TRUE(this->ks->IsSystemObject(this->ks->GetRoot()));
    EXPECT_TRUE(this->ks->IsSystemObject(sys));
    EXPECT_TRUE(this->ks->IsSystemObject(deep));
    EXPECT_FALSE(this->ks->IsSystemObject(user));
    // a new name does not change what the object is, nor does a look-alike
    sys->SetName("renamed");
    // While the real one is renamed, no object is called /sys, so this builds a second tree with
    // the same names. It is no system object, because identity counts and not the path.
    zRoot* fake = this->ks->New("zroot", "/sys/servers/remote");
    EXPECT_TRUE(this->ks->IsSystemObject(deep));
    EXPECT_FALSE(this->ks->IsSystemObject(fake));
    sys->SetName("sys");

    int missing = -1;
    // Returns the deepest object that exists and counts the names left over. Here "a" and "b" are
    // missing, which makes 2; a full match gives 0.
    EXPECT_EQ(deep, this->ks->LookupExisting("/sys/x/y/a/b", missing));
    EXPECT_EQ(2, missing);
    EXPECT_EQ(deep, this->ks->LookupExisting("/sys/x/y", missing));
    EXPECT_EQ(0, missing);
    EXPECT_EQ(3, zKernelServer::GetDepth(deep));
    EXPECT_EQ(0, zKernelServer::GetDepth(this->ks->GetRoot()));
}

TEST_F(Kernel, TreeNamesAndOrder)
{
    zRoot* root = this->ks->GetRoot();
    zRoot* b = this->ks->New("zroot", "/a/b");
    zRoot* d = this->ks->New("zroot", "/a/c/d");
    zRoot* a = this->Path("/a");
    EXPECT_STREQ("/", root->GetFullName().Get());
    EXPECT_STREQ("/a/c/d", d->GetFullName().Get());
    EXPECT_STREQ("/sys", this->Path("/sys")->GetFullName().Get());

    // A relative path climbs to the nearest common ancestor and then descends. From /a/c/d to /a/b
    // that is two steps up to /a and one down, "../../b"; an object relative to itself is ".".
    struct { zRoot* from; zRoot* to; const char* rel; } rel[] = {
        { b, d, "../c/d" }, { b, b, "." }, { b, a, ".." }, { a, b, "b" },
        { d, b, "../../b" }, { root, d, "a/c/d" }, { d, root, "../../.." },
    };
    for (auto& r : rel)
    {
        EXPECT_STREQ(r.rel, r.from->GetRelPath(r.to).Get()) << r.rel;
    }

    EXPECT_EQ(a, a->Find("."));
    EXPECT_EQ(nullptr, root->Find(".."));
    EXPECT_EQ(nullptr, a->Find("..."));
    zRoot* dots = this->ks->New("zroot", "/a/...");
    EXPECT_EQ(dots, a->Find("..."));

    // siblings may share a name: the earlier one is found
    zRoot* p = this->ks->New("zroot", "/p");
    // New with a path would return the existing object, so two siblings of the same name have to
    // be made unnamed, named, and attached by hand.
    zRoot* first = this->ks->NewUnnamedObject("zroot");
    zRoot* second = this->ks->NewUnnamedObject("zroot");
    first->SetName("same");
    second->SetName("same");
    p->AddTail(first);
    p->AddTail(second);
    EXPECT_EQ(first, p->Find("same"));

    zRoot* s = this->ks->New("zroot", "/s");
    for (const char* n : { "b", "a", "c", "B" })
    {
        this->ks->New("zroot", (std::string("/s/") + n).c_str());
    }
    s->Sort();
    std::string order;
    for (zRoot* c = s->GetHead(); c; c = c->GetSucc())
    {
        order += c->GetName();
        EXPECT_EQ(s, c->GetParent());
    }
    // Sorting compares character codes, so the capital B comes before the lower-case letters.
    EXPECT_EQ("Babc", order);
    int size = s->GetInstanceSize();
    // Five equal sizes: s itself and its four children, all plain zroot objects.
    EXPECT_EQ(5 * size, s->GetTreeSize());
}

TEST_F(Kernel, DyingParentEmptiesReferences)
{
    zRoot* parent = this->ks->New("zroot", "/parent");
    zRoot* child = this->ks->New("zroot", "/parent/child");
    child->AddRef();
    child->AddRef();
    // One reference from creation and two added. They do not keep the child alive once its parent
    // dies.
    EXPECT_EQ(3, child->GetRefCount());
    zRef<zRoot> refParent(parent);
    zRef<zRoot> refChild(child);
    zRef<zRoot> copy(refChild);
    EXPECT_TRUE(copy.isvalid());
    // A single Release destroys the parent although refParent points to it, so a zRef does not
    // count as a reference.
    EXPECT_TRUE(parent->Release());
    EXPECT_FALSE(refParent.isvalid());
    EXPECT_FALSE(refChild.isvalid());
    EXPECT_FALSE(copy.isvalid());
    EXPECT_EQ(nullptr, this->Path("/parent"));

    // an auto reference finds an object created later, and its replacement
    zAutoRef<zRoot> autoRef("/later/obj");
    EXPECT_FALSE(autoRef.isvalid());
    zRoot* obj = this->ks->New("zroot", "/later/obj");
    EXPECT_EQ(obj, autoRef.get());
    obj->Release();
    EXPECT_FALSE(autoRef.get_unsafe());
    // An object of a subclass is accepted as well, because ztestnode derives from zroot.
    zRoot* again = this->ks->New("ztestnode", "/later/obj");
    EXPECT_EQ(again, autoRef.get());
}

TEST_F(Kernel, CommandsOfZroot)
{
    zRoot* a = this->ks->New("zroot", "/a");
    zRoot* b = this->ks->New("zroot", "/a/b");
    zRoot* c = this->ks->New("ztestnode", "/a/c");

    zCmd* cmd = Begin(a, "getcmds", [](zCmd*) {});
    zArg* list = 0;
    int num = cmd->Out()->GetL(list);
    const char* expected[] = {
        "i_getrefcount_v", "s_getclass_v", "b_isa_s", "b_isinstanceof_s", "l_getcmds_v", "b_save_v",
        "b_saveas_s", "o_clone_s", "o_getparent_v", "o_gethead_v", "o_gettail_v", "o_getsucc_v",
        "o_getpred_v", "l_getchildren_v", "v_setname_s", "s_getname_v", "s_getfullname_v",
        "s_getrelpath_o", "o_find_s", "v_sort_v", "i_getinstancesize_v", "i_gettreesize_v",
    };
    // Stops the test on a mismatch, since the loop below uses num to index both arrays. The order
    // checked is that of declaration.
    ASSERT_EQ(22, num);
    for (int i = 0; i < num; i++)
    {
        EXPECT_STREQ(expected[i], list[i].GetS());
    }
    End(cmd);
    // a redeclared name is listed once per declaring class
    cmd = Begin(c, "getcmds", [](zCmd*) {});
    // Two commands of its own plus the 22 of zroot. The class's own commands come first, and
    // getname counts twice.
    EXPECT_EQ(24, cmd->Out()->GetL(list));
    EXPECT_STREQ("i_settarget_oi", list[0].GetS());
    End(cmd);

    EXPECT_EQ("zroot", CallS(a, "getclass"));
    EXPECT_EQ("/a", CallS(a, "getfullname"));
    EXPECT_EQ("a", CallS(a, "getname"));
    EXPECT_EQ("shadowed", CallS(c, "getname"));
    EXPECT_EQ(a, CallO(b, "getparent"));
    EXPECT_EQ(b, CallO(a, "gethead"));
    EXPECT_EQ(c, CallO(a, "gettail"));
    EXPECT_EQ(c, CallO(b, "getsucc"));
    EXPECT_EQ(nullptr, CallO(c, "getsucc"));
    EXPECT_EQ(b, CallO(c, "getpred"));
    EXPECT_EQ(nullptr, CallO(this->ks->GetRoot(), "getsucc"));
    EXPECT_EQ(b, CallO(a, "find", "b"));
    EXPECT_EQ(a, CallO(a, "find", "."));
    EXPECT_EQ(nullptr, CallO(a, "find", "zz"));

    // "isa" also accepts superclasses, while "isinstanceof" wants the exact class. An unknown
    // class name answers false and is no error.
    struct { zRoot* obj; const char* name; const char* cls; bool result; } isa[] = {
        { c, "isa", "zroot", true }, { c, "isa", "ztestnode", true }, { a, "isa", "ztestnode", false },
        { c, "isinstanceof", "zroot", false }, { c, "isinstanceof", "ztestnode", true },
        { a, "isa", "nosuchclass", false }, { a, "isinstanceof", "nosuchclass", false },
    };
    for (auto& t : isa)
    {
        zCmd* x = Begin(t.obj, t.name, [&t](zCmd* k) { k->In()->SetS(t.cls); });
        EXPECT_EQ(t.result, x->Out()->GetB()) << t.name << " " << t.cls;
        End(x);
    }

    cmd = Begin(a, "getchildren", [](zCmd*) {});
    ASSERT_EQ(2, cmd->Out()->GetL(list));
    EXPECT_EQ(b, list[0].GetO());
    EXPECT_EQ(c, list[1].GetO());
    End(cmd);

    cmd = Begin(b, "getrelpath", [c](zCmd* k) { k->In()->SetO(c); });
    EXPECT_STREQ("../c", cmd->Out()->GetS());
    End(cmd);

    // With b renamed to "z", sorting has to move c to the front.
    cmd = Begin(b, "setname", [](zCmd* k) { k->In()->SetS("z"); });
    End(cmd);
    EXPECT_EQ(b, this->Path("/a/z"));
    cmd = Begin(a, "sort", [](zCmd*) {});
    End(cmd);
    EXPECT_EQ(c, a->GetHead());

    b->AddRef();
    cmd = Begin(b, "getrefcount", [](zCmd*) {});
    EXPECT_EQ(2, cmd->Out()->GetI());
    End(cmd);
    // Takes back the AddRef above; the object stays alive with the reference it had from creation.
    b->Release();
    cmd = Begin(a, "gettreesize", [](zCmd*) {});
    // /a and the renamed b are zRoot objects, and c is a zTestNode.
    EXPECT_EQ(2 * (int)sizeof(zRoot) + (int)sizeof(zTestNode), cmd->Out()->GetI());
    End(cmd);
    cmd = Begin(c, "getinstancesize", [](zCmd*) {});
    EXPECT_EQ((int)sizeof(zTestNode), cmd->Out()->GetI());
    End(cmd);
}

TEST_F(Kernel, CommandLookupAndReentrantCalls)
{
    zClass* node = this->ks->FindClass("ztestnode");
    zClass* leaf = this->ks->FindClass("ztestleaf");
    zClass* root = this->ks->FindClass("zroot");
    // a class without commands finds its superclasses' by name and by id
    EXPECT_EQ(node->FindCmdByName("settarget"), leaf->FindCmdByName("settarget"));
    EXPECT_EQ(root->FindCmdById(zCmdId("GRCT")), leaf->FindCmdById(zCmdId("GRCT")));
    EXPECT_EQ(node->FindCmdById(zCmdId("STGT")), leaf->FindCmdById(zCmdId("STGT")));
    EXPECT_NE(nullptr, leaf->FindCmdById(zCmdId("GTSZ")));
    EXPECT_EQ(nullptr, leaf->FindCmdById(zCmdId("NONE")));
    EXPECT_EQ(nullptr, root->FindCmdByName("settarget"));
    // The same name leads to different commands, depending on the class where the search starts.
    EXPECT_EQ(zCmdId("TGNM"), node->FindCmdByName("getname")->GetId());
    EXPECT_EQ(zCmdId("GNAM"), root->FindCmdByName("getname")->GetId());

    zTestNode* x = (zTestNode*)this->ks->New("ztestnode", "/x");
    // A leaf as the target shows that a command made from the prototype of ztestnode can be
    // dispatched to an object of a subclass.
    zTestNode* y = (zTestNode*)this->ks->New("ztestleaf", "/y");
    zCmdProto* proto = node->FindCmdByName("settarget");
    zCmd* cmd = proto->NewCmd();
    cmd->In()->SetO(y);
    cmd->In()->SetI(4);
    x->Dispatch(cmd);
    // x stores 4 and returns 4 * 10, while y receives 4 + 1.
    EXPECT_EQ(40, cmd->Out()->GetI());
    proto->RelCmd(cmd);
    EXPECT_EQ(4, x->value);
    EXPECT_EQ(5, y->value);
    // the template is free again
    zCmd* again = proto->NewCmd();
    EXPECT_EQ(cmd, again);
    proto->RelCmd(again);
}

// A valid definition has two underscores, a name that is not empty, and known type letters. "v"
// adds no argument, so "vv_x_v" counts 0 and 0, and "_sort_" with nothing on either side is
// accepted too.
TEST(KernelCmdProto, PrototypeParsing)
{
    struct { const char* def; bool valid; const char* name; int in, out; } table[] = {
        { "v_sort_v", true, "sort", 0, 0 },
        { "_sort_", true, "sort", 0, 0 },
        { "vv_x_v", true, "x", 0, 0 },
        { "v_setvector3attr_sfff", true, "setvector3attr", 4, 0 },
        { "ffff_getvectorvariable_s", true, "getvectorvariable", 1, 4 },
        { "bfilos_all_bfilos", true, "all", 6, 6 },
        { "i_x", false, 0, 0, 0 },
        { "x_y_z", false, 0, 0, 0 },
        { "v_a_b_s", false, 0, 0, 0 },
        { "v__v", false, 0, 0, 0 },
        { "v_n_q", false, 0, 0, 0 },
        { "isort_v", false, 0, 0, 0 },
    };
    for (auto& t : table)
    {
        // The name buffer holds 127 characters and the terminator, which is the limit tested
        // below: 127 pass and 128 are refused.
        char out[65], name[128], in[65];
        bool valid = zCmdProto::Parse(t.def, out, name, in);
        EXPECT_EQ(t.valid, valid) << t.def;
        if (valid)
        {
            EXPECT_STREQ(t.name, name) << t.def;
            EXPECT_EQ(t.in, (int)strlen(in)) << t.def;
            EXPECT_EQ(t.out, (int)strlen(out)) << t.def;
        }
    }
    // over the limits: too many arguments, too long a name
    std::string many = "v_x_" + std::string(33, 'i');
    char out[65], name[128], in[65];
    EXPECT_FALSE(zCmdProto::Parse(many.c_str(), out, name, in));
    std::string longName = "v_" + std::string(128, 'n') + "_v";
    EXPECT_FALSE(zCmdProto::Parse(longName.c_str(), out, name, in));
    std::string okName = "v_" + std::string(127, 'n') + "_v";
    EXPECT_TRUE(zCmdProto::Parse(okName.c_str(), out, name, in));

    zCmdProtoNative p("fs_pair_ilb", zCmdId("PAIR"), [](void*, zCmd*) {});
    zCmd* cmd = p.NewCmd();
    // Each Out() or In() steps to the next argument, and the expectation macros evaluate their
    // operands once, so every line checks the following letter of "fs" or "ilb". The types are set
    // before any value is.
    EXPECT_EQ(zArg::Float, cmd->Out()->GetType());
    EXPECT_EQ(zArg::String, cmd->Out()->GetType());
    EXPECT_EQ(zArg::Int, cmd->In()->GetType());
    EXPECT_EQ(zArg::List, cmd->In()->GetType());
    EXPECT_EQ(zArg::Bool, cmd->In()->GetType());
    p.RelCmd(cmd);
}

// A death statement runs in a child process, and its error output must match the pattern. The
// pattern is a regular expression, which is why literal parentheses are escaped.
TEST(KernelCmdProtoDeathTest, InvalidDefinitionsAndCollisions)
{
    for (const char* def : { "i_x", "x_y_z", "v_a_b_s" })
    {
        EXPECT_DEATH(zCmdProtoNative(def, zCmdId("XXXX"), [](void*, zCmd*) {}), "Invalid prototype definition for zCmdProto") << def;
    }
    // Either command may be named first, so the pattern allows both orders. The id shows how
    // zCmdId packs its letters, the first one highest: G, R, C, T are 0x47, 0x52, 0x43, 0x54.
    EXPECT_DEATH(
        {
            TestSupport::TestKernel ks;
            ks->AddModule("zcollide", zcollide_init, zroot_like_create);
        },
        "Command id collision in class 'zcollide'\ncmd '(mine|getrefcount)' and cmd '(mine|getrefcount)' both have id '0x47524354'");
    EXPECT_DEATH(
        {
            TestSupport::TestKernel ks;
            ks->AddModule("zorphan", zorphan_init, zroot_like_create);
        },
        "zKernelServer::AddClass\\(\\): Could not open super class 'znosuchclass'");
    // New ends the process where NewNoFail returns null for the same unknown class.
    EXPECT_DEATH(
        {
            TestSupport::TestKernel ks;
            ks->New("znosuchclass", "/q");
        },
        "zKernelServer: Couldn't create object '/q' of class 'znosuchclass'");
    // Slashes alone leave no name for a new object.
    EXPECT_DEATH(
        {
            TestSupport::TestKernel ks;
            ks->New("zroot", "///");
        },
        "zKernelServer: Empty name for new object of class 'zroot'!");
    EXPECT_DEATH(
        {
            TestSupport::TestKernel ks;
            ks->PopCwd();
        },
        "this->elements && \\(this->size > 0\\)");
    EXPECT_DEATH(
        {
            TestSupport::TestKernel ks;
            zRef<zRoot> r;
            r->GetName();
        },
        "Null pointer access through zRef!");
    EXPECT_DEATH(
        {
            TestSupport::TestKernel ks;
            zAutoRef<zRoot> r("/nothing/here");
            r->GetName();
        },
        "zAutoRef: no target object '/nothing/here'!");
    // getname has a single output, so the second Out() steps past the end.
    EXPECT_DEATH(
        {
            TestSupport::TestKernel ks;
            zCmdProto* proto = ks->FindClass("zroot")->FindCmdByName("getname");
            zCmd* cmd = proto->NewCmd();
            cmd->Out();
            cmd->Out();
        },
        "this->outArgIndex < this->GetNumOutArgs\\(\\)");
    // An argument keeps its type once it is set; only an untyped one, or one that already holds a
    // string, takes a string.
    EXPECT_DEATH(
        {
            zArg a;
            a.SetI(1);
            a.SetS("x");
        },
        "\\(Void == this->type\\) \\|\\| \\(String == this->type\\)");
}

TEST(KernelArgs, CopiesAreIndependent)
{
    zArg s;
    s.SetS("text");
    zArg t(s);
    EXPECT_NE(s.GetS(), t.GetS());
    EXPECT_STREQ("text", t.GetS());
    t.SetS("other");
    EXPECT_STREQ("text", s.GetS());

    zArg* items = new zArg[2];
    items[0].SetI(7);
    items[1].SetS("in list");
    zArg l;
    l.SetL(items, 2);
    zArg m;
    m.SetI(3);
    // Delete drops the int, so the argument is free to take another type.
    m.Delete();
    m = l;
    zArg* copy = 0;
    ASSERT_EQ(2, m.GetL(copy));
    // Assigning a list copies the array and its elements, so the change to the copied string below
    // must not show in items.
    EXPECT_NE(items, copy);
    EXPECT_EQ(7, copy[0].GetI());
    copy[1].SetS("changed");
    EXPECT_STREQ("in list", items[1].GetS());

    float mat[16];
    for (int i = 0; i < 16; i++)
    {
        mat[i] = (float)i;
    }
    zArg m44;
    m44.SetM44(mat);
    zArg m2;
    m2 = m44;
    EXPECT_NE(m44.GetM44(), m2.GetM44());
    EXPECT_EQ(15.0f, m2.GetM44()[15]);
    zArg f4;
    f4.SetF4({ 1, 2, 3, 4 });
    zArg f4b = f4;
    EXPECT_EQ(4.0f, f4b.GetF4().w);
    zArg nul;
    // A null string has to remain null through the copy and not turn into an empty text.
    nul.SetS(0);
    zArg nul2 = nul;
    EXPECT_EQ(nullptr, nul2.GetS());
}

TEST(KernelLists, HashListAndRefCounted)
{
    zHashList list(4);
    zHashNode first("name");
    zHashNode other("other");
    zHashNode second("name");
    list.AddTail(&first);
    list.AddTail(&other);
    list.AddTail(&second);
    // Among equal names the hash list finds the one added last, unlike zRoot::Find, which returns
    // the earlier sibling.
    EXPECT_EQ(&second, list.Find("name"));
    EXPECT_EQ(&first, list.RemHead());
    EXPECT_EQ(&second, list.Find("name"));
    // The node is renamed while it is in the list, so the lookup has to move with it: the old name
    // must fail and the new one succeed.
    other.SetName("renamed");
    EXPECT_EQ(nullptr, list.Find("other"));
    EXPECT_EQ(&other, list.Find("renamed"));
    second.Remove();
    EXPECT_EQ(nullptr, list.Find("name"));
    EXPECT_EQ(&other, list.RemHead());
    EXPECT_TRUE(list.IsEmpty());

    struct Counted : zRefCounted
    {
        bool* dead;
        explicit Counted(bool* d) : dead(d) {}
        // Reports through a flag outside the object, which can still be read after the object is
        // gone.
        ~Counted() override { *this->dead = true; }
    };
    bool dead = false;
    Counted* c = new Counted(&dead);
    c->AddRef();
    // The object starts with one reference and has two after AddRef, so it survives this call.
    // Both calls are expected to return 0, so the flag and not the result tells when it died.
    EXPECT_EQ(0, c->Release());
    EXPECT_FALSE(dead);
    EXPECT_EQ(0, c->Release());
    EXPECT_TRUE(dead);
}

}  // namespace kernel_test
