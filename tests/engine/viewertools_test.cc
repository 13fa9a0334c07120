//------------------------------------------------------------------------------
//  The viewer tools' services: the node list (scratch scene, entries,
//  attached objects), the ambience bubbles read from level files in a
//  temporary "proj:work/", and the modelling tool's live-edit server, also
//  reached through the remote link.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <string>
#include "engine/anim2/zskinanimator.h"
#include "engine/character/zcharacter2.h"
#include "engine/character/zcharacter3set.h"
#include "engine/gfx2/zfogserver.h"
#include "engine/kernel/zipcaddress.h"
#include "engine/kernel/zremoteserver.h"
#include "engine/mayatoolkit/zmayatoolkitserver.h"
#include "engine/scene/zlightnode.h"
#include "engine/scene/zmaterialnode.h"
#include "engine/scene/zmultilayerednode.h"
#include "engine/scene/zparticleshapenode2.h"
#include "engine/tools/zambiencebubblehandler.h"
#include "engine/tools/znodelist.h"
#include "engine/variable/zvariableserver.h"
#include "ipc_support.h"
#include "support/scriptfixture.h"

// kept to this file: the test files are compiled in batches
namespace viewertools_test
{

namespace
{
// two joints ("root", "top" one up), two one-frame groups
const char* Anim =
    "type zanim2\nnumgroups 2\nnumkeys 0\n"
    "group 6 0 1 1 1 0 repeat\n"
    "curve linear -1 1 0 0 0 0\ncurve quat -1 1 0 0 0 1\ncurve linear -1 1 1 1 1 0\n"
    "curve linear -1 1 0 1 0 0\ncurve quat -1 1 0 0 0 1\ncurve linear -1 1 1 1 1 0\n"
    "group 6 0 1 1 1 0 repeat\n"
    "curve linear -1 1 3 0 0 0\ncurve quat -1 1 0 0 0 1\ncurve linear -1 1 1 1 1 0\n"
    "curve linear -1 1 0 2 0 0\ncurve quat -1 1 0 0 0 1\ncurve linear -1 1 1 1 1 0\n";

// a character-3 character with one skin animator of two joints
const char* Hero =
    "# $parser:ztclserver$ $class:ztransformnode$\n"
    "new zcharacter3node char\n"
    "sel char\n"
    "new zcharacter3skinanimator skinanimator\n"
    "sel skinanimator\n"
    ".setanim \"tst:hero.zanim2\"\n"
    ".beginjoints 2\n"
    ".setjoint 0 -1 0 0 0 0 0 0 1 1 1 1 \"root\"\n"
    ".setjoint 1 0 0 1 0 0 0 0 1 1 1 1 \"top\"\n"
    ".endjoints\n"
    ".beginclips 2\n"
    ".setclip 0 0 \"stand\"\n"
    ".setclip 1 1 \"run%d\"\n"
    ".endclips\n"
    "sel ..\n"
    "sel ..\n";

// A plain node without a character, so loading it gives FindCharacter nothing to find.
const char* Prop = "# $parser:ztclserver$ $class:ztransformnode$\nnew ztransformnode knob\n";

// Wraps the attributes in the nesting the bubble search expects: Level, the group "Objects", the
// group "AmbienceBubble", then a GameObject with category, template and rotation. The defaults
// make a file that loads, so a test changes only the part it is about.
std::string
Bubble(const std::string& body, const std::string& rotate = "0 0 0 1", const std::string& templ = "Default")
{
    return "<Level><Group name=\"Objects\"><Group name=\"AmbienceBubble\">"
           "<GameObject category=\"AmbienceBubble\" template=\"" + templ + "\" rotate=\"" + rotate + "\">"
           "<Attributes>" + body + "</Attributes></GameObject></Group></Group></Level>";
}

// One name and value pair for the body of Bubble(). The text goes in unescaped, so it must not
// contain quotes or angle brackets.
std::string
Attr(const char* name, const char* value)
{
    return std::string("<Attribute name=\"") + name + "\" value=\"" + value + "\"/>";
}
} // namespace

//------------------------------------------------------------------------------
class ViewerTools : public TestSupport::ScriptFixture
{
protected:
    // Sets up the servers and a temporary "proj:work/" for the level files. The node list is
    // created but not opened, so a test must call Open() before it uses the scene or the light.
    void SetUp() override
    {
        ScriptFixture::SetUp();
        this->vs = (zVariableServer*)this->ks->New("zvariableserver", "/sys/servers/variable");
        this->ks->New("zresourceserver", "/sys/servers/resource");
        this->ks->New("zanimationserver", "/sys/servers/anim");
        this->fog = (zFogServer*)this->ks->New("zfogserver", "/sys/servers/fog");
        std::filesystem::create_directories(this->dir / "proj" / "work");
        this->fs->SetAssign("proj", (this->dir / "proj").string().c_str());
        this->Write("hero.zanim2", Anim);
        this->Write("hero.z2", Hero);
        this->Write("prop.z2", Prop);
        this->list = new zNodeList;
    }
    // The node list goes while the kernel and its servers still exist. The bubble handler is a
    // singleton that outlives a test unless deleted, and it reads its level files only once, so a
    // leftover would show the next test the wrong list.
    void TearDown() override
    {
        delete this->list;
        if (zAmbienceBubbleHandler::HasInstance())
        {
            delete zAmbienceBubbleHandler::Instance();
        }
        ScriptFixture::TearDown();
    }
    // Writes a level file and returns its full path, the form in which the handler lists files and
    // the messages quote them, so tests can compare the text directly.
    std::string WorkFile(const std::string& name, const std::string& text)
    {
        this->Write("proj/work/" + name, text);
        return this->fs->ManglePath(("proj:work/" + name).c_str()).Get();
    }
    // Looked up on each call instead of being kept, because closing the list removes the scene and
    // opening it again makes new nodes. Null while the list is closed.
    zLightNode* Light() { return (zLightNode*)this->ks->Lookup("/usr/scene/default/stdlight/l"); }
    zTransformNode* StdLight() { return (zTransformNode*)this->ks->Lookup("/usr/scene/default/stdlight"); }
    /// applies a bubble file, capturing what it prints
    bool Load(const std::string& path, std::string& out)
    {
        // Google Test allows one capture of stdout at a time, so Load must not be called while a
        // test is capturing on its own.
        testing::internal::CaptureStdout();
        // A new bubble for each call, so no values are carried over from the file loaded before.
        zAmbienceBubble b;
        bool ok = b.Load(path.c_str());
        out = testing::internal::GetCapturedStdout();
        return ok;
    }
    zVariableServer* vs = 0;
    zFogServer* fog = 0;
    zNodeList* list = 0;
};

TEST_F(ViewerTools, NodeListOpensWithTheStandardLightAndNumbersItsEntries)
{
    this->list->Open();
    // The one entry is "default", which carries the standard light and is not loaded from a file.
    ASSERT_EQ(1u, this->list->GetNumElements());
    EXPECT_STREQ("/usr/scene/default", this->list->GetNodeAt(0)->GetFullName().Get());
    ASSERT_NE(nullptr, this->Light());
    EXPECT_STREQ("zlightnode", this->Light()->GetClass()->GetName());
    EXPECT_STREQ("ztransformnode", this->StdLight()->GetClass()->GetName());
    this->list->Open();  // a second Open does nothing
    EXPECT_EQ(1u, this->list->GetNumElements());

    this->list->Clear();
    this->list->CreateDefaultEntry();
    this->list->LoadObject("tst:hero.z2");
    this->list->LoadObject("tst:hero.z2");
    this->list->LoadObject("tst:prop");  // no extension: the whole name
    // The number behind the dot is the entry's index in the list: "prop" is loaded as the fourth
    // entry and becomes "prop.3". This also keeps two loads of the same file apart in the scene.
    const char* names[] = { "default", "hero.1", "hero.2", "prop.3" };
    ASSERT_EQ(4u, this->list->GetNumElements());
    for (unsigned int i = 0; i < 4; i++)
    {
        EXPECT_STREQ(names[i], this->list->GetNodeAt(i)->GetName());
        EXPECT_EQ(this->list->GetNodeAt(i), this->list->GetRenderContextAt(i)->GetRootNode());
    }
    // Below the entry comes a node named after the file, "hero", and under it the nodes the file
    // itself creates.
    EXPECT_NE(nullptr, this->ks->Lookup("/usr/scene/hero.1/hero/char/skinanimator"));

    // the context variables of a loaded entry
    zRenderContext* ctx = this->list->GetRenderContextAt(1);
    // The time a loaded entry holds until the first Trigger replaces it.
    EXPECT_FLOAT_EQ(0.5f, ctx->GetVariable(this->vs->GetVariableHandleByName("time"))->GetFloat());
    EXPECT_FLOAT_EQ(1.0f, ctx->GetVariable(this->vs->GetVariableHandleByName("one"))->GetFloat());
    const float* wind = ctx->GetVariable(this->vs->GetVariableHandleByName("wind"))->GetFloat4();
    EXPECT_EQ(1.0f, wind[0]);
    EXPECT_EQ(0.5f, wind[3]);
    EXPECT_STREQ("tst:hero.z2", ctx->GetVariable(this->vs->GetVariableHandleByName("resourcePath"))->GetString());
    // The default entry came from no file, so its context has no path to give.
    EXPECT_EQ(nullptr, this->list->GetRenderContextAt(0)->GetVariable(this->vs->GetVariableHandleByName("resourcePath")));
    EXPECT_NE(nullptr, this->list->FindCharacter());

    // Close takes the scene away; Open again gives the first state
    this->list->Close();
    EXPECT_EQ(nullptr, this->ks->Lookup("/usr/scene"));
    this->list->Open();
    EXPECT_EQ(1u, this->list->GetNumElements());
    EXPECT_NE(nullptr, this->Light());
    // The reopened list must no longer know the hero, whose node went away with the scene.
    EXPECT_EQ(nullptr, this->list->FindCharacter());
}

TEST_F(ViewerTools, NodeListTriggerKeepsTimeAndAttachedEntriesOnTheirJoints)
{
    this->list->Open();
    // attached before any character: nothing moves
    this->list->LoadObjectAtJoint("tst:prop.z2", 1);
    // The first argument is the time and the second the frame id, which the contexts are asked for
    // further down.
    this->list->Trigger(2.0, 7);
    zTransformNode* early = this->list->GetNodeAt(1);
    // Tolerance 0 asks for exactly the identity matrix, so the entry has not moved at all.
    EXPECT_TRUE(early->GetTransform().getmatrix().isequal(matrix44(), 0.0f));

    this->list->LoadObject("tst:hero.z2");
    this->list->LoadObjectAtJoint("tst:prop.z2", 1);
    this->list->LoadObjectAtJoint("tst:prop.z2", 99);  // outside the skeleton: skipped
    zCharacter2* hero = this->list->FindCharacter();
    ASSERT_NE(nullptr, hero);
    // Gives the second clip, "run%d", full weight. It plays the second animation group, in which
    // the root stands at x = 3 and "top" two above it.
    hero->GetClipScheduler().SetClipWeight(1, 1.0f);
    // The test poses the skeleton itself, so the joint matrices are settled before Trigger hands
    // them to the attached entries.
    hero->EvaluateSkeleton(0.0f, 1, true);
    this->list->Trigger(3.0, 8);

    // the joint "top" of group 1 lies at (3, 2, 0) in the character's space
    const matrix44& joint = hero->GetSkeleton().GetJointAt(1).GetMatrix();
    EXPECT_FLOAT_EQ(3.0f, joint.m[3][0]);
    EXPECT_FLOAT_EQ(2.0f, joint.m[3][1]);
    // The entries are now 0 default, 1 the early prop, 2 the hero, 3 the prop on joint 1 and 4 the
    // prop on joint 99.
    EXPECT_TRUE(joint.isequal(this->list->GetNodeAt(3)->GetTransform().getmatrix(), 0.0f));
    // The prop attached before there was a character follows the joint too, once a hero is in the
    // list.
    EXPECT_TRUE(joint.isequal(early->GetTransform().getmatrix(), 0.0f));
    EXPECT_TRUE(this->list->GetNodeAt(4)->GetTransform().getmatrix().isequal(matrix44(), 0.0f));
    // The prop on joint 99 still counts as attached; it is passed over only when the entries are
    // moved.
    EXPECT_EQ(3, this->list->GetNumAttached());

    zVariable::Handle time = this->vs->GetVariableHandleByName("time");
    // The time and the frame id reach all entries, the default one and the props included.
    for (unsigned int i = 0; i < this->list->GetNumElements(); i++)
    {
        EXPECT_FLOAT_EQ(3.0f, this->list->GetRenderContextAt(i)->GetVariable(time)->GetFloat());
        EXPECT_EQ(8, this->list->GetRenderContextAt(i)->GetFrameId());
    }
    // a global "time" overrides the time passed in; other globals join
    this->vs->SetFloatVariable(time, 42.0f);
    this->vs->SetFloatVariable(this->vs->GetVariableHandleByName("Saturation"), 0.25f);
    this->list->Trigger(4.0, 9);
    zRenderContext* ctx = this->list->GetRenderContextAt(2);
    EXPECT_FLOAT_EQ(42.0f, ctx->GetVariable(time)->GetFloat());
    EXPECT_FLOAT_EQ(0.25f, ctx->GetVariable(this->vs->GetVariableHandleByName("Saturation"))->GetFloat());
}

TEST_F(ViewerTools, NodeListNamesTheDefaultSkinListWhenItExists)
{
    this->list->Open();
    this->list->LoadObject("tst:hero.z2");
    // The character set travels in the context as an object pointer under the name
    // "charSetPointer", hence the cast.
    zCharacter3Set* set = (zCharacter3Set*)this->list->GetRenderContextAt(1)
                              ->GetVariable(this->vs->GetVariableHandleByName("charSetPointer"))->GetObj();
    ASSERT_NE(nullptr, set);
    // Null and empty text both count as "no skin list" here.
    EXPECT_STREQ("", set->GetSkinListFileName() ? set->GetSkinListFileName() : "");

    // The skin list is expected in a directory named after the character file without its
    // extension: "tst:hero.z2" leads to "tst:hero/skinlists/". The hero is loaded again below
    // because the one already in the list was loaded before the file existed.
    this->Write("hero/skinlists/_auto_default_.xml", "<skins/>");
    this->list->Clear();
    this->list->CreateDefaultEntry();
    this->list->LoadObject("tst:hero.z2");
    // Fetched anew, since clearing the list took the earlier context with it and the old pointer
    // must not be used.
    set = (zCharacter3Set*)this->list->GetRenderContextAt(1)
              ->GetVariable(this->vs->GetVariableHandleByName("charSetPointer"))->GetObj();
    ASSERT_NE(nullptr, set);
    EXPECT_STREQ("tst:hero/skinlists/_auto_default_.xml", set->GetSkinListFileName());
}

//------------------------------------------------------------------------------
TEST_F(ViewerTools, BubbleHandlerListsSortedLevelFilesAndWraps)
{
    // A bubble writes to the standard light, which exists only once the list is open.
    this->list->Open();
    // "b" is written before "a", so the order checked below cannot simply be the order in which
    // the files were made.
    std::string b = this->WorkFile("b.xml", Bubble(Attr("Saturation", "2")));
    std::string a = this->WorkFile("a.xml", Bubble(Attr("Saturation", "3")));
    this->WorkFile("notes.txt", "x");
    // First use of the handler, and so the moment it reads the directory; the files must be in
    // place by now. The .txt file is not listed.
    zAmbienceBubbleHandler* h = zAmbienceBubbleHandler::Instance();
    ASSERT_EQ(2, h->GetNumBubbles());
    EXPECT_EQ(a, h->GetBubblePathAt(0).Get());
    EXPECT_EQ(b, h->GetBubblePathAt(1).Get());
    EXPECT_EQ(a, h->GetCurrentBubblePath().Get());
    EXPECT_EQ(a, h->GetDefaultBubblePath().Get());

    zVariable::Handle sat = this->vs->GetVariableHandleByName("Saturation");
    // The saturation tells which file was applied: 3 stands for a.xml and 2 for b.xml. From index
    // 0 one step back wraps to 1, and one step forward from there returns to 0.
    h->PreviousBubble();  // from the first to the last
    EXPECT_EQ(1, h->GetCurrentBubbleIndex());
    EXPECT_FLOAT_EQ(2.0f, this->vs->GetFloatVariable(sat));
    h->NextBubble();  // from the last to the first
    EXPECT_EQ(0, h->GetCurrentBubbleIndex());
    EXPECT_FLOAT_EQ(3.0f, this->vs->GetFloatVariable(sat));
    // The path may be given with its assign although the list holds full paths.
    EXPECT_TRUE(h->SetCurrentBubble("proj:work/b.xml"));
    EXPECT_EQ(1, h->GetCurrentBubbleIndex());
    h->ResetToDefaultBubble();
    EXPECT_EQ(0, h->GetCurrentBubbleIndex());

    // a file added after the list was read is refused, nothing changes
    this->WorkFile("c.xml", Bubble(Attr("Saturation", "4")));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(h->SetCurrentBubble("proj:work/c.xml"));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("work/c.xml")) << out;
    // A refused path leaves the current bubble where it was, and the new file is not added to the
    // list either.
    EXPECT_EQ(0, h->GetCurrentBubbleIndex());
    EXPECT_EQ(2, h->GetNumBubbles());
}

TEST_F(ViewerTools, BubbleHandlerWithoutLevelFilesKeepsItsPseudoEntry)
{
    this->list->Open();
    zAmbienceBubbleHandler* h = zAmbienceBubbleHandler::Instance();
    ASSERT_EQ(1, h->GetNumBubbles());
    // The name is compared letter for letter, so the spelling here has to match the handler's.
    std::string pseudo = this->fs->ManglePath("proj:work/no_ambience_bubbles_avialable").Get();
    EXPECT_EQ(pseudo, h->GetCurrentBubblePath().Get());
    EXPECT_EQ('/', pseudo[0]);
    // A value away from the default 0, to show that a failed load does not reset the fog either.
    this->fog->coneAngle = 0.25f;
    testing::internal::CaptureStdout();
    // With a single entry both steps wrap back to index 0, and both try to load the entry, which
    // gives the message twice.
    h->NextBubble();
    h->PreviousBubble();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(0, h->GetCurrentBubbleIndex());
    std::string line = "'" + pseudo + "' not found, or not an XML file!\n";
    EXPECT_EQ(line + line, out);
    EXPECT_EQ(0.25f, this->fog->coneAngle);
}

TEST_F(ViewerTools, BubbleAppliesEveryValueAndDefaultsTheOnesNotNamed)
{
    this->list->Open();
    std::string out;
    // everything set away from its default first
    std::string full = this->WorkFile("full.xml",
        Bubble(Attr("FogHeight", "7") + Attr("PrimFogHeight", "8") + Attr("LightColor", "0.5 0.5 0.5 1") +
               Attr("LightIntensity", "2") + Attr("LightAmbient", "0.1,0.2,0.3,0.4") + Attr("FogConeAngle", "45") +
               Attr("BloomColor", "0\t0\t1\t1") + Attr("Unknown", "99") + Attr("FocusDist", "5"),
               "0 0.7071068 0 0.7071068"));
    ASSERT_TRUE(this->Load(full, out)) << out;
    // The attribute called "Unknown" is passed over without a message and does not make the load
    // fail.
    EXPECT_EQ("", out);
    // "FogHeight" belongs to the secondary layer and "PrimFogHeight" to the primary one.
    EXPECT_FLOAT_EQ(7.0f, this->fog->secondaryFog.height);
    EXPECT_FLOAT_EQ(8.0f, this->fog->primaryFog.height);
    // The file gives the angle in degrees and the server holds radians: 45 * pi / 180 = 0.7853982.
    EXPECT_FLOAT_EQ(0.7853982f, this->fog->coneAngle);
    // turned 90 degrees about y: the z axis points along +x, the fog comes from -x
    EXPECT_NEAR(-1.0f, this->fog->direction.x, 1e-6f);
    EXPECT_NEAR(0.0f, this->fog->direction.z, 1e-6f);
    // The intensity multiplies all four components of the colour: (0.5, 0.5, 0.5, 1) times 2 is
    // (1, 1, 1, 2). Diffuse and specular light both receive the result.
    EXPECT_EQ(vector4(1.0f, 1.0f, 1.0f, 2.0f), this->Light()->GetVector(zShaderState::LightDiffuse));
    EXPECT_EQ(vector4(1.0f, 1.0f, 1.0f, 2.0f), this->Light()->GetVector(zShaderState::LightSpecular));
    // This value was separated by commas and the bloom colour by tabs; both are accepted alongside
    // spaces.
    EXPECT_EQ(vector4(0.1f, 0.2f, 0.3f, 0.4f), this->Light()->GetVector(zShaderState::LightAmbient));
    // The bubble's rotation goes to the transform node above the light, not to the light itself.
    EXPECT_FLOAT_EQ(0.7071068f, this->StdLight()->GetQuat().y);
    // The file's "BloomColor" ends up in the global variable "HdrBloomColor".
    const float* bloom = this->vs->GetVectorVariable(this->vs->GetVariableHandleByName("HdrBloomColor"));
    EXPECT_EQ(0.0f, bloom[0]);
    EXPECT_EQ(1.0f, bloom[2]);

    // only "Saturation": every other value back to its default
    std::string sat = this->WorkFile("sat.xml", Bubble(Attr("Saturation", "0.5")));
    // Loaded on top of the full file, so a value that was not reset would still show the earlier
    // number, such as the cone angle of 45 degrees.
    ASSERT_TRUE(this->Load(sat, out)) << out;
    EXPECT_FLOAT_EQ(0.5f, this->vs->GetFloatVariable(this->vs->GetVariableHandleByName("Saturation")));
    for (const zFogServer::FogLayer* layer : { &this->fog->primaryFog, &this->fog->secondaryFog })
    {
        EXPECT_EQ(400.0f, layer->height);
        EXPECT_EQ(0.0f, layer->nearDist);
        EXPECT_EQ(1000.0f, layer->farDist);
        EXPECT_EQ(1.0f, layer->intensity);
        EXPECT_EQ(vector4(1.0f, 1.0f, 1.0f, 1.0f), layer->color);
    }
    EXPECT_EQ(0.0f, this->fog->coneAngle);
    // Without a rotation the light's z axis points along +z, so the fog comes from -z.
    EXPECT_EQ(vector4(0.0f, 0.0f, -1.0f, 0.0f), this->fog->direction);
    EXPECT_EQ(vector4(1.0f, 1.0f, 1.0f, 1.0f), this->Light()->GetVector(zShaderState::LightDiffuse));
    EXPECT_EQ(vector4(0.2f, 0.2f, 0.2f, 0.2f), this->Light()->GetVector(zShaderState::LightAmbient));
    EXPECT_EQ(vector4(0.5f, 0.5f, 0.5f, 0.5f), this->Light()->GetVector(zShaderState::LightBackColor));
    EXPECT_FLOAT_EQ(0.3f, this->Light()->GetFloat(zShaderState::LightBackFactor));
    EXPECT_FLOAT_EQ(0.5f, this->Light()->GetFloat(zShaderState::LightShadowIntensity));
    EXPECT_FLOAT_EQ(1.0f, this->vs->GetFloatVariable(this->vs->GetVariableHandleByName("HdrBloomScale")));
    // Comparing w is enough: in a unit quaternion, w = 1 leaves nothing for x, y and z.
    EXPECT_EQ(quaternion(0, 0, 0, 1).w, this->StdLight()->GetQuat().w);

    // "rotate" of three numbers: w 0
    std::string three = this->WorkFile("three.xml", Bubble("", "1 0 0"));
    // Parse is enough here, as the test looks only at the values read from the file and not at the
    // scene.
    zAmbienceBubble b;
    ASSERT_TRUE(b.Parse(three.c_str()));
    EXPECT_EQ(vector4(1.0f, 0.0f, 0.0f, 0.0f), b.GetValues().rotate);
}

TEST_F(ViewerTools, MalformedLevelFilesGetOneMessageAndChangeNothing)
{
    this->list->Open();
    // One way to spoil a level file, with the part of the message that tells this mistake from the
    // others.
    struct Case
    {
        const char* name;
        std::string text;
        const char* message;  // part of the one line printed
    };
    const std::string other = "<Level><Group name=\"Objects\"><Group name=\"AmbienceBubble\">"
                              "<GameObject category=\"AmbienceBubble\" template=\"Other\" rotate=\"0 0 0 1\">"
                              "<Attributes/></GameObject></Group></Group></Level>";
    // "threecolor.xml" names a good Saturation of 3 ahead of its bad colour. The saturation must
    // still be 0.75 afterwards, so a file has to be read and checked to its end before the first
    // value is applied.
    const Case cases[] = {
        { "broken.xml", "<Level><Group name=\"Objects\">", "' not found, or not an XML file!" },
        { "other.xml", other, "No AmbienceBubble found in '" },
        { "notlevel.xml", "<Map/>", "No AmbienceBubble found in '" },
        { "threecolor.xml", Bubble(Attr("Saturation", "3") + Attr("FogColor", "1 0 0")), "\"FogColor\" '1 0 0' is not four numbers" },
        { "norotate.xml", "<Level><Group name=\"Objects\"><Group name=\"AmbienceBubble\"><GameObject category=\"AmbienceBubble\" template=\"Default\"><Attributes/></GameObject></Group></Group></Level>",
          "has no attribute 'rotate'" },
        { "badrotate.xml", Bubble("", "1 2"), "\"rotate\" '1 2' is not three or four numbers" },
        { "noattributes.xml", "<Level><Group name=\"Objects\"><Group name=\"AmbienceBubble\"><GameObject category=\"AmbienceBubble\" template=\"Default\" rotate=\"0 0 0 1\"/></Group></Group></Level>",
          "has no \"Attributes\"" },
        { "noname.xml", "<Level><Group><Group name=\"AmbienceBubble\"/></Group></Level>", "has no attribute 'name'" },
        { "novalue.xml", Bubble("<Attribute name=\"Saturation\"/>"), "has no attribute 'value'" },
        { "nocategory.xml", "<Level><Group name=\"Objects\"><Group name=\"AmbienceBubble\"><GameObject/></Group></Group></Level>",
          "has no attribute 'category'" },
    };
    zVariable::Handle sat = this->vs->GetVariableHandleByName("Saturation");
    // Marks the places a bubble writes to, a global variable, both kinds of fog value and the
    // light, with numbers that are neither defaults nor in the files.
    this->vs->SetFloatVariable(sat, 0.75f);
    this->fog->coneAngle = 0.5f;
    this->fog->primaryFog.height = 12.0f;
    this->Light()->SetVector(zShaderState::LightDiffuse, vector4(0.1f, 0.1f, 0.1f, 1.0f));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string path = this->WorkFile(c.name, c.text);
        std::string out;
        EXPECT_FALSE(this->Load(path, out));
        EXPECT_NE(std::string::npos, out.find(c.message)) << out;
        EXPECT_NE(std::string::npos, out.find(path)) << out;
        // Exactly one line break, so one mistake does not set off further messages.
        EXPECT_EQ(1, std::count(out.begin(), out.end(), '\n')) << out;
        EXPECT_EQ(0.75f, this->vs->GetFloatVariable(sat));
        EXPECT_EQ(0.5f, this->fog->coneAngle);
        EXPECT_EQ(12.0f, this->fog->primaryFog.height);
        EXPECT_EQ(vector4(0.1f, 0.1f, 0.1f, 1.0f), this->Light()->GetVector(zShaderState::LightDiffuse));
    }
    std::string out;
    // A file that does not exist gets the same text as one that is not valid XML.
    EXPECT_FALSE(this->Load(this->fs->ManglePath("proj:work/missing.xml").Get(), out));
    EXPECT_NE(std::string::npos, out.find("work/missing.xml' not found, or not an XML file!")) << out;
}

TEST_F(ViewerTools, BubbleSearchTakesTheFirstDefaultTemplate)
{
    this->list->Open();
    // Four wrong answers surround the right one: 9 sits in another group, 8 belongs to the
    // template "Night", 4 to a second "Default", and 2 is overwritten within the chosen object
    // itself. Only 3 shows that group, category, template and order were all respected.
    std::string text = "<Level><Group name=\"Other\"/><Group name=\"Objects\">"
                       "<Group name=\"Lights\"><GameObject category=\"AmbienceBubble\" template=\"Default\" rotate=\"0 0 0 1\"><Attributes>" +
                       Attr("Saturation", "9") + "</Attributes></GameObject></Group>"
                       "<Group name=\"AmbienceBubble\">"
                       "<GameObject category=\"Light\"/>"
                       "<GameObject category=\"AmbienceBubble\" template=\"Night\" rotate=\"0 0 0 1\"><Attributes>" + Attr("Saturation", "8") + "</Attributes></GameObject>"
                       "<GameObject category=\"AmbienceBubble\" template=\"Default\" rotate=\"0 0 0 1\"><Attributes>" + Attr("Saturation", "2") + Attr("Saturation", "3") + "</Attributes></GameObject>"
                       "<GameObject category=\"AmbienceBubble\" template=\"Default\" rotate=\"0 0 0 1\"><Attributes>" + Attr("Saturation", "4") + "</Attributes></GameObject>"
                       "</Group></Group></Level>";
    zAmbienceBubble b;
    ASSERT_TRUE(b.Parse(this->WorkFile("many.xml", text).c_str()));
    EXPECT_EQ(3.0f, b.GetValues().saturation);  // a name given twice: its last value
}

//------------------------------------------------------------------------------
class LiveEdit : public ViewerTools
{
protected:
    // Builds the entry "m" for the edits to work on. Four nodes use "shaderA": a material, another
    // nested below it, a multi-layered node and a particle node. A fifth uses "shaderB" and must
    // stay as it is.
    void SetUp() override
    {
        ViewerTools::SetUp();
        this->server = (zMayaToolkitServer*)this->ks->New("zmayatoolkitserver", "/sys/servers/mayatoolkit");
        this->list->Open();
        this->list->CreateEntry("m");
        this->mat = this->Material("/usr/scene/m/mat", "zmaterialnode");
        // A plain transform node between the two materials, so the search has to go on through
        // nodes that are not materials themselves.
        this->ks->New("ztransformnode", "/usr/scene/m/mat/inner");
        this->nested = this->Material("/usr/scene/m/mat/inner/nested", "zmaterialnode");
        this->other = (zMaterialNode*)this->ks->New("zmaterialnode", "/usr/scene/m/other");
        this->other->SetMayaShaderName("shaderB");
        this->other->SetVector(zShaderState::MatDiffuse, vector4(0, 0, 0, 0));
        this->layered = (zMultiLayeredNode*)this->Material("/usr/scene/m/layered", "zmultilayerednode");
        this->particles = (zParticleShapeNode2*)this->Material("/usr/scene/m/particles", "zparticleshapenode2");
        this->fs->SetProjectAssigns();
    }
    void TearDown() override
    {
        // made after its entry's context: it leaves before the list tells it the context goes
        this->particles->Release();
        this->server->Release();
        ViewerTools::TearDown();
    }
    // Creates a node on "shaderA" with known start values. It needs them because an edit only
    // replaces values a node already holds; MatAmbient is left unset here, and a test below relies
    // on that.
    zMaterialNode* Material(const char* path, const char* cls)
    {
        zMaterialNode* m = (zMaterialNode*)this->ks->New(cls, path);
        m->SetMayaShaderName("shaderA");
        m->SetVector(zShaderState::MatDiffuse, vector4(0, 0, 0, 0));
        m->SetFloat(zShaderState::MatSpecularPower, 1.0f);
        m->SetTexture(zShaderState::DiffMap0, "textures:system/white.dds");
        return m;
    }
    // Sends one edit and returns what was printed: the "received command" line, followed by
    // messages if there are any.
    std::string Change(const char* shader, const char* kind, const char* param, const char* value)
    {
        testing::internal::CaptureStdout();
        this->server->ChangeShaderParameter(shader, kind, param, value);
        return testing::internal::GetCapturedStdout();
    }
    zMayaToolkitServer* server = 0;
    zMaterialNode* mat = 0;
    zMaterialNode* nested = 0;
    zMaterialNode* other = 0;
    zMultiLayeredNode* layered = 0;
    zParticleShapeNode2* particles = 0;
};

TEST_F(LiveEdit, ShaderParametersReachEveryMatchingMaterialNode)
{
    std::string out = this->Change("shaderA", "common", "osMatDiffuse", "1 0 0 1");
    EXPECT_EQ("zMayaToolkitServer: received command osMatDiffuse 1 0 0 1\n", out);
    // The multi-layered node is edited as a material too; the cast only gives the list a single
    // type.
    for (zMaterialNode* m : { this->mat, this->nested, (zMaterialNode*)this->layered })
    {
        EXPECT_EQ(vector4(1, 0, 0, 1), m->GetVector(zShaderState::MatDiffuse)) << m->GetFullName().Get();
    }
    EXPECT_EQ(vector4(0, 0, 0, 0), this->other->GetVector(zShaderState::MatDiffuse));

    // The prefix "os" is optional in the parameter name, and commas separate numbers as well as
    // spaces do.
    this->Change("shaderA", "common", "MatDiffuse", "0,1,0,1");  // without the prefix
    EXPECT_EQ(vector4(0, 1, 0, 1), this->nested->GetVector(zShaderState::MatDiffuse));
    this->Change("shaderA", "common", "osMatSpecularPower", "12.5");
    EXPECT_EQ(12.5f, this->mat->GetFloat(zShaderState::MatSpecularPower));
    // a parameter the node holds no value for is left out
    this->Change("shaderA", "common", "osMatAmbient", "1 1 1 1");
    EXPECT_FALSE(this->mat->HasParam(zShaderState::MatAmbient));

    // Takes a texture that exists; the next test but one names a file that does not and is
    // refused.
    out = this->Change("shaderA", "common", "osDiffMap0", "textures:system/gui.dds");
    EXPECT_EQ(std::string::npos, out.find("nothing changed")) << out;
    EXPECT_STREQ("textures:system/gui.dds", this->mat->GetTexture(zShaderState::DiffMap0));

    // the UV stretch of a layer, only on multi-layered nodes
    this->Change("shaderA", "common", "osUVStretch2", "4");
    // The digit in "osUVStretch2" picks the layer, so layer 1 keeps its stretch of 1.
    EXPECT_EQ(4.0f, this->layered->GetUVStretch(2));
    EXPECT_EQ(1.0f, this->layered->GetUVStretch(1));
}

TEST_F(LiveEdit, ParticleSettingsTakeTheirForms)
{
    std::string out = this->Change("shaderA", "particle2", "ParticleInitialRotationMax", "180");
    // Rotations are given in degrees and held in radians, so 180 becomes pi.
    EXPECT_FLOAT_EQ(3.1415927f, this->particles->GetParticleCore().startRotationMax);
    // every matching material node prints the line, only the particle node changes
    EXPECT_NE(std::string::npos, out.find("set particle2 parameter 'ParticleInitialRotationMax' to '180' on node 'mat'"));
    EXPECT_NE(std::string::npos, out.find("on node 'particles'"));

    struct Case
    {
        const char* param;
        const char* value;
    };
    // The accepted forms: yes/no and on/off words in any of the spellings used here, a whole
    // number, nine numbers for a curve and fourteen for the colour. The curve starts with four
    // values and two key positions and ends with the modulation function. The colour is four red,
    // green and blue triples followed by two key positions. The double space in the curve counts
    // as one separator.
    const Case cases[] = {
        { "TileTexture", "Yes" },
        { "Loop", "off" },
        { "StretchDetail", "6" },
        { "osParticleSize", "1 2  3 4 0.25 0.75 2 0.5 1" },
        { "osParticleColor", "1 0 0 0 1 0 0 0 1 1 1 1 0.3 0.6" },
    };
    for (const Case& c : cases)
    {
        this->Change("shaderA", "particle2", c.param, c.value);
    }
    const zParticleNodeCore& core = this->particles->GetParticleCore();
    EXPECT_EQ(1, core.tileTexture);
    EXPECT_FALSE(core.loop);
    EXPECT_EQ(6, core.stretchDetail);
    const zEnvelopeCurve& size = core.GetCurve(zParticle2Emitter::ParticleSize);
    // Fourth number of the curve text; keyPos1 below is the sixth (0.75) and modFunction the ninth
    // (1).
    EXPECT_EQ(4.0f, size.value3);
    EXPECT_EQ(0.75f, size.keyPos1);
    EXPECT_EQ(1, size.modFunction);
    EXPECT_EQ(0.6f, core.GetRGBCurve().keyPos1);
    // The second triple is 0 1 0, so its y is 1.
    EXPECT_EQ(1.0f, core.GetRGBCurve().value1.y);
}

TEST_F(LiveEdit, ValuesOfTheWrongFormGetOneMessageAndChangeNothing)
{
    struct Case
    {
        const char* kind;
        const char* param;
        const char* value;
    };
    // Covers text instead of numbers, too few numbers, no value, an unknown yes/no word, a layer
    // that does not exist, and textures that are missing or lie outside "textures:". The last row
    // does have its fourteen numbers and is refused for the tab, which level files accept but this
    // command does not.
    const Case cases[] = {
        { "common", "osMatDiffuse", "abc" },
        { "common", "osMatDiffuse", "1 2 3" },
        { "common", "osDiffMap0", "/etc/passwd" },
        { "common", "osDiffMap0", "textures:../../etc/passwd" },
        { "common", "osDiffMap0", "textures:system/none.dds" },
        { "common", "osUVStretch9", "4" },
        { "common", "osMatDiffuse", "" },
        { "particle2", "TileTexture", "maybe" },
        { "particle2", "osParticleSize", "1 2 3" },
        { "particle2", "osParticleColor", "1\t0 0 0 1 0 0 0 1 1 1 1 0.3 0.6" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.param) + " " + c.value);
        std::string out = this->Change("shaderA", c.kind, c.param, c.value);
        // The first line is the "received command" line, printed for bad values too; what follows
        // it is the message under test.
        std::string::size_type line = out.find('\n');
        ASSERT_NE(std::string::npos, line);
        std::string message = out.substr(line + 1);
        EXPECT_NE(std::string::npos, message.find(c.param)) << out;
        EXPECT_NE(std::string::npos, message.find("nothing changed")) << out;
        // Four nodes use "shaderA", yet a bad value is reported once and not per node.
        EXPECT_EQ(1, std::count(message.begin(), message.end(), '\n')) << out;
    }
    EXPECT_EQ(vector4(0, 0, 0, 0), this->mat->GetVector(zShaderState::MatDiffuse));
    EXPECT_STREQ("textures:system/white.dds", this->mat->GetTexture(zShaderState::DiffMap0));
    EXPECT_EQ(0, this->particles->GetParticleCore().tileTexture);
    // other kinds and unknown ids change nothing, with the received line only
    EXPECT_EQ("zMayaToolkitServer: received command osMatDiffuse 1 1 1 1\n",
              this->Change("shaderA", "other", "osMatDiffuse", "1 1 1 1"));
    // A parameter name the server does not know is passed over silently, unlike a known one with a
    // bad value.
    EXPECT_EQ("zMayaToolkitServer: received command Nothing 1\n", this->Change("shaderA", "common", "Nothing", "1"));
    EXPECT_EQ(vector4(0, 0, 0, 0), this->mat->GetVector(zShaderState::MatDiffuse));
}

TEST_F(LiveEdit, ThePlugInReachesItThroughTheRemoteLink)
{
    zRemoteServer* remote = zRemoteServer::Instance();
    std::string port;
    // The port number is derived from the name, so names are tried until one leads to a port
    // nobody is using. This keeps the test from colliding with other programs or another test run.
    for (int i = 0; i < 1000 && port.empty(); i++)
    {
        std::string name = "halvane-mayatoolkit-" + std::to_string(i);
        if (IpcTest::PortIsFree(zIpcAddress::PortOfName(name.c_str())))
            port = name;
    }
    ASSERT_TRUE(remote->Open(port.c_str()));
    IpcTest::Client c;
    ASSERT_TRUE(c.Connect(zIpcAddress::PortOfName(port.c_str())));
    // The link expects this greeting ahead of the first command.
    c.SendText("~handshake");
    // Capturing starts before the command is sent, because the server prints while it is being
    // carried out.
    testing::internal::CaptureStdout();
    // The braces make the script language pass the four numbers as one argument.
    c.SendText("/sys/servers/mayatoolkit.changemayashaderparameter shaderA common osMatDiffuse {0 0 1 1}");
    std::string answer;
    // Server and client share this thread and the server does its work in Trigger, so a plain
    // blocking read would wait forever. The server gets a turn on each round until the client has
    // something to read.
    IpcTest::PollUntil([&] { remote->Trigger(); },
                       [&] {
                           // Asks whether data has arrived without waiting for it.
                           if (Platform::SocketSelect(c.s, false, 0) > 0)
                           {
                               answer = c.ReadText();
                               return true;
                           }
                           return false;
                       });
    std::string out = testing::internal::GetCapturedStdout();
    remote->Close();
    // The command has no result, but an empty answer is still sent back, and that ends the polling
    // above.
    EXPECT_EQ("", answer) << out;
    // The nested node is checked because it is the farthest one an edit has to reach.
    EXPECT_EQ(vector4(0, 0, 1, 1), this->nested->GetVector(zShaderState::MatDiffuse)) << out;
}

}  // namespace viewertools_test
