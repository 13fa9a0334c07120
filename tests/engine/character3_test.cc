//------------------------------------------------------------------------------
//  Character-3 models: skin lists, character sets, the character node's
//  per-context skins, and the character-3 skin animator's variations.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include "engine/anim2/zanimationserver.h"
#include "engine/anim2/zcharacter3skinanimator.h"
#include "engine/character/zcharacter2.h"
#include "engine/character/zcharacter3node.h"
#include "engine/character/zcharacter3set.h"
#include "engine/resource/zresourceserver.h"
#include "engine/scene/zrendercontext.h"
#include "engine/scene/zsceneserver.h"
#include "engine/variable/zvariableserver.h"
#include "support/nodecmdsfixture.h"
#include "support/recordinggfxserver.h"

// kept to this file: the test files are compiled in batches
namespace character3_test
{

namespace
{
using TestSupport::SaveCase;

// a node that takes skeletons, as the skin shape nodes do
class zTestSkinNode : public zSceneNode, public zCharSkeletonReceiver
{
public:
    // The last skeleton handed over, null until the first one arrives. The node only keeps the
    // pointer, so a second Animate for another context replaces it; tests read it right after each
    // call.
    const zCharSkeleton* skeleton = 0;
    void SetCharSkeleton(const zCharSkeleton* s) override { this->skeleton = s; }
};

// Names the parent class "zscenenode" to match the C++ base of zTestSkinNode. The instance size is
// that of the derived type, the same one skinnode_create allocates.
bool
skinnode_init(zClass* cl, zKernelServer* ks)
{
    cl->SetProperName("zTestSkinNode");
    cl->SetInstanceSize((int)sizeof(zTestSkinNode));
    ks->AddClass("zscenenode", cl);
    return true;
}

zRoot*
skinnode_create()
{
    return new zTestSkinNode;
}

// two joints at rest
const char* Rest =
    "type zanim2\nnumgroups 1\nnumkeys 0\n"
    "group 6 0 1 1 1 0 repeat\n"
    "curve linear -1 1 0 0 0 0\ncurve quat -1 1 0 0 0 1\ncurve linear -1 1 1 1 1 0\n"
    "curve linear -1 1 0 1 0 0\ncurve quat -1 1 0 0 0 1\ncurve linear -1 1 1 1 1 0\n";

// variation poses: group 0 widens the root, group 1 stretches the top
const char* Variations =
    "type zanim2\nnumgroups 2\nnumkeys 0\n"
    "group 6 0 1 1 1 0 repeat\n"
    "curve linear -1 1 0 0 0 0\ncurve quat -1 1 0 0 0 1\ncurve linear -1 1 2 1 2 0\n"
    "curve linear -1 1 0 1 0 0\ncurve quat -1 1 0 0 0 1\ncurve linear -1 1 1 1 1 0\n"
    "group 6 0 1 1 1 0 repeat\n"
    "curve linear -1 1 0 0 0 0\ncurve quat -1 1 0 0 0 1\ncurve linear -1 1 1 1 1 0\n"
    "curve linear -1 1 0 1 0 0\ncurve quat -1 1 0 0 0 1\ncurve linear -1 1 1 3 1 0\n";

// Fixture with the servers a character needs and two animation files on disk. Model() builds the
// node tree, WriteList() supplies skin lists, and Attached() shows what one context would draw.
// The animation files have two joints per group and three curves per joint: translation, rotation,
// scale.
class Character3 : public TestSupport::NodeCmdsFixture
{
protected:
    void SetUp() override
    {
        // The base comes first, because the lines below already use its kernel server.
        NodeCmdsFixture::SetUp();
        this->vs = (zVariableServer*)this->ks->New("zvariableserver", "/sys/servers/variable");
        this->ks->New("zresourceserver", "/sys/servers/resource");
        this->ks->New("zanimationserver", "/sys/servers/anim");
        this->gfx = TestSupport::RecordingGfxServer::Install(this->ks);
        this->scene = (zSceneServer*)this->ks->New("zsceneserver", "/sys/servers/scene");
        // Makes "ztestskinnode" known to the kernel server, so that a test can create it by name
        // with New.
        this->ks->AddModule("ztestskinnode", skinnode_init, skinnode_create);
        this->Write("rest.zanim2", Rest);
        this->Write("var.zanim2", Variations);
    }
    void TearDown() override
    {
        // The switch is static and outlives the nodes of one test. Setting it back here keeps a
        // test that left it off from emptying the scene of the next one.
        zCharacter3Node::SetCharacterRenderEnabled(true);
        NodeCmdsFixture::TearDown();
    }
    /// a model with the skins "body" (category torso) and "hat"
    zCharacter3Node* Model()
    {
        // Skins are the child nodes in creation order, so body is index 0 and hat is index 1; the
        // skin animator created below them is not counted as a skin.
        zCharacter3Node* model = (zCharacter3Node*)this->ks->New("zcharacter3node", "/model");
        this->ks->New("ztransformnode", "/model/body");
        zSceneNode* m = (zSceneNode*)this->ks->New("ztransformnode", "/model/body/model");
        // The category sits on the node below the skin, not on the skin itself. The hat has no
        // such child, and its category stays empty.
        m->SetAttr("SkinCategory", zVariant("torso"));
        this->ks->New("ztransformnode", "/model/hat");
        this->animator = (zCharacter3SkinAnimator*)this->ks->New("zcharacter3skinanimator", "/model/skinanimator");
        this->animator->SetAnim("tst:rest.zanim2");
        this->animator->BeginJoints(2);
        // The second argument is the parent joint, with -1 for the root. Joint 1 hangs one unit
        // above joint 0, the same pose as in the rest file.
        this->animator->SetJoint(0, -1, vector3(0, 0, 0), quaternion(), vector3(1, 1, 1), "root");
        this->animator->SetJoint(1, 0, vector3(0, 1, 0), quaternion(), vector3(1, 1, 1), "top");
        this->animator->SetVariations("tst:var.zanim2");
        this->animator->BeginVariations(2);
        this->animator->SetVariation(0, 0, "wide");
        // The 7 differs from the index 1 on purpose: the variation file has just groups 0 and 1,
        // so a lookup by this number instead of by index would not find the pose.
        this->animator->SetVariation(1, 7, "tall");
        return model;
    }
    /// the names of the nodes attached for the context, in order
    std::string Attached(zRenderContext& ctx)
    {
        // Starts a new group list, so that names from an earlier call for another context do not
        // show up in this one.
        this->scene->BeginGroups();
        this->scene->Attach(&ctx);
        std::string names;
        for (int i = 0; i < this->scene->GetNumGroups(); i++)
            names += std::string(this->scene->GetGroupAt(i).sceneNode->GetName()) + " ";
        // Each name is followed by a space, so expected strings end in one, as in "model hat ",
        // and nothing attached gives an empty string.
        return names;
    }
    bool WriteList(const char* file, const char* words, const char* variation)
    {
        zString error;
        // A failure is reported here with the writer's own message; the result is also returned
        // for tests that cannot go on without the file.
        bool ok = zCharacter3Set::WriteSkinList(file, words, variation, error);
        EXPECT_TRUE(ok) << error.Get();
        return ok;
    }
    zVariableServer* vs = 0;
    TestSupport::RecordingGfxServer* gfx = 0;
    zSceneServer* scene = 0;
    // Set by Model() and null before, so a test must build the model before it uses this.
    zCharacter3SkinAnimator* animator = 0;
};
} // namespace

TEST_F(Character3, SkinListsRoundTripAndRefuseBadFiles)
{
    // Words come in threes, and the third of each is the skin: here body and hat. The double space
    // checks that extra blanks between entries do no harm.
    ASSERT_TRUE(this->WriteList("tst:a.xml", "male torso body  male head hat", "tall"));
    zString words, variation, error;
    ASSERT_TRUE(zCharacter3Set::ReadSkinListText("tst:a.xml", words, variation, error)) << error.Get();
    // The text comes back with one space after each word, the last included, whatever the spacing
    // was on writing.
    EXPECT_STREQ("male torso body male head hat ", words.Get());
    EXPECT_STREQ("tall", variation.Get());
    std::vector<zString> skins;
    ASSERT_TRUE(zCharacter3Set::ReadSkinList("tst:a.xml", skins, variation, error));
    ASSERT_EQ(2u, skins.size());
    EXPECT_STREQ("hat", skins[1].Get());
    // writing what was read gives the same file
    ASSERT_TRUE(this->WriteList("tst:b.xml", words.Get(), variation.Get()));
    // The words read back end in a space, so equal files also show that a trailing blank adds no
    // entry.
    EXPECT_EQ(this->Read("a.xml"), this->Read("b.xml"));
    // an empty list without variation
    ASSERT_TRUE(this->WriteList("tst:e.xml", "", ""));
    // Both outputs still hold body, hat and "tall" from the read above, so finding them empty
    // shows that a read replaces old contents.
    EXPECT_TRUE(zCharacter3Set::ReadSkinList("tst:e.xml", skins, variation, error));
    EXPECT_TRUE(skins.empty());
    EXPECT_TRUE(variation.IsEmpty());

    // Null bytes mean that the file is not created at all. The message needs to be just a part of
    // the reported error.
    struct { const char* name; const char* bytes; const char* message; } bad[] = {
        { "missing.xml", 0, "failed to load skin list 'tst:missing.xml'" },
        { "text.xml", "not xml at all", "is no XML document" },
        { "other.xml", "<things/>", "is no XML document with an element <skins>" },
        { "short.xml", "<skins><male><torso/></male></skins>", "entry <male> lacks its two nested elements" },
        { "flat.xml", "<skins><male/></skins>", "entry <male> lacks" },
    };
    for (const auto& b : bad)
    {
        if (b.bytes)
            this->Write(b.name, b.bytes);
        // Without this, a message left from the previous case could satisfy the search below.
        error.Clear();
        EXPECT_FALSE(zCharacter3Set::ReadSkinList((std::string("tst:") + b.name).c_str(), skins, variation, error));
        EXPECT_NE(nullptr, strstr(error.Get(), b.message)) << error.Get();
    }
    // the writer takes element names only, three per entry
    for (const char* w : { "a b", "a b c<d", "a b 1c", "a b c&" })
    {
        // In turn: an incomplete entry, a markup character inside a name, a name that starts with
        // a digit, and an ampersand.
        EXPECT_FALSE(zCharacter3Set::WriteSkinList("tst:w.xml", w, "", error)) << w;
    }
    // The words are valid here, so the refusal comes from the variation, whose blanks make it no
    // element name.
    EXPECT_FALSE(zCharacter3Set::WriteSkinList("tst:w.xml", "a b c", "not a name", error));
}

TEST_F(Character3, SkinListPathsStayInTheirFolder)
{
    // A null path marks a pair that must be refused. Slashes are accepted within the resource, as
    // in "characters/soldier", but not in the list name, as "sub/blue" shows.
    struct { const char* resource; const char* list; const char* path; } cases[] = {
        { "characters/soldier", "blue", "gfxlib:characters/soldier/skinlists/blue.xml" },
        { "soldier", "../blue", 0 },
        { "soldier", "sub/blue", 0 },
        { "../soldier", "blue", 0 },
        { "/etc", "blue", 0 },
        { "home:x", "blue", 0 },
        { "a\\b", "blue", 0 },
        { "", "blue", 0 },
        { "soldier", "", 0 },
        { "sol\ndier", "blue", 0 },
    };
    for (const auto& c : cases)
    {
        zString path;
        // The null test turns the expected path into the expected result. On refusal the contents
        // of the output are left unchecked.
        EXPECT_EQ(0 != c.path, zCharacter3Set::MakeSkinListPath(c.resource, c.list, path)) << c.resource << " " << c.list;
        if (c.path)
        {
            EXPECT_STREQ(c.path, path.Get());
        }
    }
}

TEST_F(Character3, ContextsShowTheirOwnSkinsAndVariations)
{
    zCharacter3Node* model = this->Model();
    zTestSkinNode* skin = (zTestSkinNode*)this->ks->New("ztestskinnode", "/skinnode");
    this->WriteList("tst:one.xml", "a b body", "tall");
    // The hat is listed twice to see how duplicates are treated further down.
    this->WriteList("tst:two.xml", "a b hat  a b hat", "");
    zRenderContext one, two;
    for (zRenderContext* rc : { &one, &two })
    {
        rc->SetRootNode(model);
        // The model passes the new context on to its skin animator, which is why the animator has
        // a set for each context afterwards.
        model->RenderContextCreated(rc);
    }
    zCharacter3Set* set1 = this->animator->GetCharacterSet(&one);
    zCharacter3Set* set2 = this->animator->GetCharacterSet(&two);
    ASSERT_NE(nullptr, set1);
    ASSERT_NE(set1, set2);
    set1->SetSkinListFileName("tst:one.xml");
    set2->SetSkinListFileName("tst:two.xml");

    // the sets take their skin lists at the first render; skins load when first shown
    EXPECT_EQ("model body model ", this->Attached(one));
    EXPECT_EQ("model hat ", this->Attached(two));
    // Attaching the first context again after the second shows that visibility belongs to the set:
    // the hat of the other context does not appear here.
    EXPECT_EQ("model body model ", this->Attached(one));
    ASSERT_EQ(2, model->GetNumSkins());
    EXPECT_STREQ("torso", model->GetSkinAt(0).category.Get());
    EXPECT_TRUE(model->GetSkinAt(1).category.IsEmpty());
    EXPECT_TRUE(set1->IsSkinLoadedAt(0));
    // The hat was shown in the other context, yet this set does not count it as loaded, since the
    // loaded state is kept per set.
    EXPECT_FALSE(set1->IsSkinLoadedAt(1));
    // The list keeps the duplicate, giving 1 twice, while the visible skins name the hat once.
    EXPECT_EQ(std::vector<int>({ 1, 1 }), set2->GetSkinListSkins());
    EXPECT_EQ(std::vector<int>({ 1 }), set2->GetVisibleSkins());

    // variation "tall" is group 1 of the variation file, not group 7
    EXPECT_TRUE(set1->IsVariationDirty());
    // Animate works out the joints for this context and hands the skeleton to the node, which also
    // clears the dirty mark of the variation.
    this->animator->Animate(skin, &one);
    ASSERT_NE(nullptr, skin->skeleton);
    EXPECT_FALSE(set1->IsVariationDirty());
    // Group 1 scales its second joint by 1 3 1, hence 3 in y. Its root stays at 1, where group 0
    // would have given 2 in x.
    EXPECT_FLOAT_EQ(3.0f, skin->skeleton->GetJointAt(1).GetVariationScale().y);
    EXPECT_FLOAT_EQ(1.0f, skin->skeleton->GetJointAt(0).GetVariationScale().x);
    // The variation scale also reaches the joint matrix. With no rotation and a rest scale of 1,
    // the y axis entry is 1 * 3 = 3.
    EXPECT_NEAR(3.0f, skin->skeleton->GetJointAt(1).GetMatrix().m[1][1], 1e-5f);
    // the other context has its own character, without variation
    this->animator->Animate(skin, &two);
    EXPECT_FLOAT_EQ(1.0f, skin->skeleton->GetJointAt(1).GetVariationScale().y);
    // an unknown variation: a message, and unit scales at the next Animate
    set1->SetVariation("giant");
    EXPECT_EQ(-1, set1->GetVariationIndex());
    this->animator->Animate(skin, &one);
    EXPECT_FLOAT_EQ(1.0f, skin->skeleton->GetJointAt(1).GetVariationScale().y);
    set1->SetVariation("wide");
    this->animator->Animate(skin, &one);
    // "wide" is group 0, whose root scale is 2 1 2, so z becomes 2 after the unit scales of the
    // failed lookup.
    EXPECT_FLOAT_EQ(2.0f, skin->skeleton->GetJointAt(0).GetVariationScale().z);

    // hidden and shown again: loaded once
    set1->SetSkinVisibleAt(1, true);
    set1->SetSkinVisibleAt(1, false);
    EXPECT_TRUE(set1->IsSkinLoadedAt(1));
    // The model has no skin of this name, so the call by name reports false and changes nothing
    // that is visible.
    EXPECT_FALSE(set1->SetSkinVisible("cape", true));
    set1->HideAllSkins();
    EXPECT_TRUE(set1->GetVisibleSkins().empty());

    // with characters switched off nothing is attached, the sets stay
    zCharacter3Node::SetCharacterRenderEnabled(false);
    // Not even the model node itself is attached, unlike a model with all its skins hidden, which
    // still gives "model ".
    EXPECT_EQ("", this->Attached(one));
    zCharacter3Node::SetCharacterRenderEnabled(true);

    for (zRenderContext* rc : { &one, &two })
    {
        // The contexts are locals of this test, so what the animator keeps for them is dropped
        // while they still exist.
        this->animator->RenderContextDestroyed(rc);
        EXPECT_EQ(nullptr, this->animator->GetCharacterSet(rc));
        EXPECT_EQ(nullptr, this->animator->GetCharacter(rc));
    }
}

TEST_F(Character3, BadSkinListsLeaveEverySkinHidden)
{
    zCharacter3Node* model = this->Model();
    // Body is a real skin, cape and wings are not. One unknown name is enough to reject the list,
    // and body stays hidden with it.
    this->WriteList("tst:cape.xml", "a b body a b cape a b wings", "");
    this->Write("broken.xml", "<skins><a/></skins>");
    zRenderContext rc;
    rc.SetRootNode(model);
    model->RenderContextCreated(&rc);
    zCharacter3Set* set = this->animator->GetCharacterSet(&rc);
    for (const char* list : { "tst:cape.xml", "tst:broken.xml", "tst:none.xml" })
    {
        SCOPED_TRACE(list);
        set->SetSkinListFileName(list);
        // A set that is not yet valid takes its list during this first attach; for one that
        // already is, the explicit ApplySkinList below does the work.
        if (!set->IsValid())
        {
            EXPECT_EQ("model ", this->Attached(rc));
        }
        // Shows body first, so that the empty result below proves that a failed list hides skins
        // and does not merely leave them as they were.
        set->SetSkinVisibleAt(0, true);
        EXPECT_FALSE(set->ApplySkinList());
        EXPECT_TRUE(set->GetVisibleSkins().empty());
        EXPECT_TRUE(set->GetSkinListSkins().empty());
        EXPECT_EQ("model ", this->Attached(rc));
    }
    this->animator->RenderContextDestroyed(&rc);
}

TEST_F(Character3, VariationFilesAndAModelWithoutAnimator)
{
    zCharacter3Node* model = this->Model();
    // a missing variation file fails the load and leaves the poses empty
    this->animator->SetVariations("tst:missing.zanim2");
    EXPECT_FALSE(this->animator->LoadResources());
    // The variation entry itself is still there after the failure; it just has no joint scales.
    EXPECT_TRUE(this->animator->GetVariationAt(1).jointScales.empty());
    // without variations no file is read
    this->animator->UnloadResources();
    // The name of the missing file is still set. Loading succeeds all the same, because with a
    // count of zero the file is not needed.
    this->animator->BeginVariations(0);
    EXPECT_TRUE(this->animator->LoadResources());
    EXPECT_EQ(-1, this->animator->FindVariationIndex("tall"));
    (void)model;

    // a model whose skin animator is missing builds no set, draws no skin
    zCharacter3Node* bare = (zCharacter3Node*)this->ks->New("zcharacter3node", "/bare");
    this->ks->New("ztransformnode", "/bare/body");
    // This animator stands beside the bare model, not below it, so the model does not find it as
    // its own.
    zCharacter3SkinAnimator* other = (zCharacter3SkinAnimator*)this->ks->New("zcharacter3skinanimator", "/other");
    other->SetAnim("tst:rest.zanim2");
    other->BeginJoints(1);
    other->SetJoint(0, -1, vector3(), quaternion(), vector3(1, 1, 1), "root");
    zRenderContext rc;
    rc.SetRootNode(bare);
    // Called on the animator directly, since the bare model has none to pass the context on to.
    other->RenderContextCreated(&rc);
    EXPECT_EQ("bare ", this->Attached(rc));
    // The set exists, as it is made with the context, but attaching the bare model did not make it
    // valid.
    EXPECT_FALSE(other->GetCharacterSet(&rc)->IsValid());
    other->RenderContextDestroyed(&rc);
}

TEST_F(Character3, SkinAnimatorSavesItsVariations)
{
    // These three commands are saved in each case, ahead of the variations, even when they hold
    // defaults.
    const char* prefix = ".setchannel \"time\"\n.setlooptype \"loop\"\n.setanim \"\"\n";
    std::string none = std::string(prefix) + ".setvariations \"\"\n";
    // Variations are saved in index order, although the case below sets 1 before 0. Index 2 lies
    // outside the count of 2 and is dropped.
    std::string three = std::string(prefix) + ".setvariations \"anims:var.zax2\"\n.beginvariations 2\n"
                        ".setvariation 0 2 \"wide\"\n.setvariation 1 7 \"tall\"\n.endvariations\n";
    // Each case gives a name, the commands to run and the expected saved text. Going back to a
    // count of zero discards the earlier entry, and then no begin or end command is saved.
    const SaveCase cases[] = {
        { "none", "", none.c_str() },
        { "two", ".setvariations anims:var.zax2; .beginvariations 2; .setvariation 1 7 tall; .setvariation 0 2 wide; "
                 ".setvariation 2 1 outside; .endvariations", three.c_str() },
        { "emptied again", ".beginvariations 1; .setvariation 0 1 a; .beginvariations 0", none.c_str() },
    };
    this->RunTable("zcharacter3skinanimator", cases, sizeof(cases) / sizeof(cases[0]));
}

}  // namespace character3_test
