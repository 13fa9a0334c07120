//------------------------------------------------------------------------------
//  The viewer tool widgets of the system GUI over a real node list: the
//  hardpoints lister and the attaching of objects to the joint of the line
//  chosen.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <string>
#include "engine/anim2/zskinanimator.h"
#include "engine/character/zcharacter2.h"
#include <cmath>
#include "engine/anim2/zcharacter3skinanimator.h"
#include "engine/character/zanimclipscheduler.h"
#include "engine/character/zcharacter3set.h"
#include "engine/gui/zguibubblelistwindow.h"
#include "engine/gui/zguibutton.h"
#include "engine/gui/zguicategorybrowser.h"
#include "engine/gui/zguicharactercontrolwindow.h"
#include "engine/gui/zguicolorslidergroup.h"
#include "engine/gui/zguidirlister.h"
#include "engine/gui/zguigraphicsbrowserwindow.h"
#include "engine/gui/zguihardpointsbrowserwindow.h"
#include "engine/gui/zguihardpointslister.h"
#include "engine/gui/zguihorislidergroup.h"
#include "engine/gui/zguilabel.h"
#include "engine/gui/zguiscenecontrolwindow.h"
#include "engine/mathlib/matrix44.h"
#include "engine/scene/zlightnode.h"
#include "engine/tools/zambiencebubblehandler.h"
#include "engine/scene/ztransformnode.h"
#include "engine/tools/zambiencebubblehandler.h"
#include "engine/tools/znodelist.h"
#include "engine/variable/zvariableserver.h"
#include "guifixture.h"

// kept to this file: the test files are compiled in batches
namespace gui_viewer_test
{

namespace
{
// two joints; group 1 puts "top" at (0, 1, 0), group 2 at (5, 1, 0)
const char* Anim =
    "type zanim2\nnumgroups 2\nnumkeys 0\n"
    "group 6 0 1 1 1 0 repeat\n"
    "curve linear -1 1 0 0 0 0\ncurve quat -1 1 0 0 0 1\ncurve linear -1 1 1 1 1 0\n"
    "curve linear -1 1 0 1 0 0\ncurve quat -1 1 0 0 0 1\ncurve linear -1 1 1 1 1 0\n"
    "group 6 0 1 1 1 0 repeat\n"
    "curve linear -1 1 5 0 0 0\ncurve quat -1 1 0 0 0 1\ncurve linear -1 1 1 1 1 0\n"
    "curve linear -1 1 0 1 0 0\ncurve quat -1 1 0 0 0 1\ncurve linear -1 1 1 1 1 0\n";

// Returns a script fragment for an animator with two joints, the second a child of the first. Clip
// 0 "stand" plays the first group of Anim, clip 1 "walk" the second, which moves the root by 5 in
// x. The closing "sel .." returns to the parent node, so fragments can be joined one after the
// other, as for "twin.z2".
std::string
Animator(const char* cls, const char* joint0, const char* joint1)
{
    return std::string("new ") + cls + " skinanimator\nsel skinanimator\n.setanim \"tst:hero.zanim2\"\n"
           ".beginjoints 2\n"
           ".setjoint 0 -1 0 0 0 0 0 0 1 1 1 1 \"" + joint0 + "\"\n"
           ".setjoint 1 0 0 1 0 0 0 0 1 1 1 1 \"" + joint1 + "\"\n"
           ".endjoints\n.beginclips 2\n.setclip 0 0 \"stand\"\n.setclip 1 1 \"walk\"\n.endclips\nsel ..\n";
}
} // namespace

// Provides a real node list, small character files and one window that covers the whole screen and
// holds the widgets under test.
class GuiViewer : public TestSupport::GuiFixture
{
protected:
    // The servers and the files come before the node list and the window, so a test can load
    // objects and show widgets at once.
    void SetUp() override
    {
        GuiFixture::SetUp();
        this->vs = (zVariableServer*)this->ks->New("zvariableserver", "/sys/servers/variable");
        this->ks->New("zresourceserver", "/sys/servers/resource");
        this->ks->New("zanimationserver", "/sys/servers/anim");
        this->ks->New("zfogserver", "/sys/servers/fog");
        // The work folder exists but stays empty here; the bubble test starts from exactly that
        // state.
        std::filesystem::create_directories(this->dir / "proj" / "work");
        this->fs->SetAssign("proj", (this->dir / "proj").string().c_str());
        this->Write("hero.zanim2", Anim);
        this->Write("hero.z2", "# $parser:ztclserver$ $class:ztransformnode$\n" +
                                   Animator("zskinanimator", "root", "top"));
        // one character, two animators: one beside, one below the other
        this->Write("twin.z2", "# $parser:ztclserver$ $class:ztransformnode$\n" +
                                   Animator("zskinanimator", "hip", "head") +
                                   "new ztransformnode sub\nsel sub\n" + Animator("zskinanimator", "arm", "hand") +
                                   "sel ..\n");
        this->Write("prop.z2", "# $parser:ztclserver$ $class:ztransformnode$\n");
        this->list = new zNodeList;
        // Open leaves one entry in the list, the default scene with its standard light. Loaded
        // objects therefore start at index 1, and their names carry that index, as in "hero.2".
        this->list->Open();
        this->window = this->gui->NewWindow("zguiwindow", true);
        this->window->SetRect(zGuiRect(0.0f, 0.0f, 1.0f, 1.0f));
        this->Frame();
    }
    // The node list is deleted while the servers still exist. The bubble handler is one instance
    // for the whole process: left in place, it would carry the bubbles of one test into the next.
    void TearDown() override
    {
        delete this->list;
        if (zAmbienceBubbleHandler::HasInstance())
        {
            delete zAmbienceBubbleHandler::Instance();
        }
        GuiFixture::TearDown();
    }
    // The widget is hidden while it gets its rectangle and shown afterwards. A lister builds its
    // lines when it is shown, so objects must be loaded before this call to appear in it.
    template <class T>
    T* Shown(const char* cls, const char* name, const zGuiRect& r)
    {
        T* w = this->New<T>(cls, this->window, name);
        w->SetShown(false);
        w->SetRect(r);
        w->Show();
        return w;
    }
    // Joins the lines with single spaces, so two lines "root" and "top" give "root top" and an
    // empty view gives an empty string.
    std::string Lines(zGuiTextView* v)
    {
        std::string s;
        for (int i = 0; i < v->GetNumLines(); i++)
            s += std::string(i ? " " : "") + v->GetLine(i);
        return s;
    }
    zVariableServer* vs = 0;
    zNodeList* list = 0;
    zGuiWindow* window = 0;
};

TEST_F(GuiViewer, HardpointsListerListsEveryAnimatorsJointsInTreeOrder)
{
    zGuiHardpointsLister* empty = this->Shown<zGuiHardpointsLister>("zguihardpointslister", "empty", zGuiRect(0, 0, 0.3f, 0.5f));
    EXPECT_EQ(0, empty->GetNumLines());
    zSkinAnimator* animator = 0;
    // Start values that no valid selection leaves behind: a null animator and joint -1.
    int joint = -1;
    EXPECT_FALSE(empty->GetSelectedJoint(animator, joint));

    // The default scene is entry 0, so the twin becomes "twin.1" and the hero "hero.2" in the
    // paths looked up below.
    this->list->LoadObject("tst:twin.z2");
    this->list->LoadObject("tst:hero.z2");
    zGuiHardpointsLister* l = this->Shown<zGuiHardpointsLister>("zguihardpointslister", "l", zGuiRect(0, 0, 0.3f, 0.5f));
    EXPECT_EQ("hip head arm hand root top", this->Lines(l));
    l->SetSelectionIndex(3);
    ASSERT_TRUE(l->GetSelectedJoint(animator, joint));
    EXPECT_EQ(this->ks->Lookup("/usr/scene/twin.1/twin/sub/skinanimator"), animator);
    EXPECT_EQ(1, joint);
    l->SetSelectionIndex(4);
    ASSERT_TRUE(l->GetSelectedJoint(animator, joint));
    EXPECT_EQ(this->ks->Lookup("/usr/scene/hero.2/hero/skinanimator"), animator);
    EXPECT_EQ(0, joint);

    // built once per show: later objects show after the next show
    this->list->LoadObject("tst:hero.z2");
    this->Frame();
    // The new hero is in the node list but not in the lister yet. After the next show there are 6
    // + 2 = 8 lines.
    EXPECT_EQ(6, l->GetNumLines());
    l->Hide();
    l->Show();
    EXPECT_EQ(8, l->GetNumLines());
}

// Both characters come from the same file and have equal joint names, so only the animator that
// belongs to the line can tell them apart.
TEST_F(GuiViewer, AnObjectFollowsTheJointOfTheCharacterItsLineBelongsTo)
{
    this->list->LoadObject("tst:hero.z2");
    this->list->LoadObject("tst:hero.z2");
    zGuiHardpointsLister* l = this->Shown<zGuiHardpointsLister>("zguihardpointslister", "l", zGuiRect(0, 0, 0.3f, 0.5f));
    ASSERT_EQ(4, l->GetNumLines());
    l->SetSelectionIndex(3);  // "top" of the second character
    zSkinAnimator* animator = 0;
    int joint = -1;
    ASSERT_TRUE(l->GetSelectedJoint(animator, joint));
    // The joint goes along with its animator, because index 1 alone would fit either character.
    // The object becomes entry 3, after the default scene and the two heroes.
    this->list->LoadObjectAtJoint("tst:prop.z2", joint, animator);

    // the two characters stand apart: the first in group 0, the second in group 1
    zCharacter2* first = this->list->FindCharacter();
    zCharacter2* second = this->list->FindCharacterOf(animator);
    ASSERT_NE(nullptr, second);
    ASSERT_NE(first, second);
    // With full weight on clip 0 the first character has "top" at (0, 1, 0); clip 1 puts that of
    // the second at (5, 1, 0).
    first->GetClipScheduler().SetClipWeight(0, 1.0f);
    first->EvaluateSkeleton(0.0f, 1, true);
    second->GetClipScheduler().SetClipWeight(1, 1.0f);
    second->EvaluateSkeleton(0.0f, 1, true);
    // Runs after both skeletons are evaluated, since the attached object takes its place from the
    // joint's current matrix.
    this->list->Trigger(1.0, 2);
    const matrix44& m = this->list->GetNodeAt(3)->GetTransform().getmatrix();
    // Row 3 holds the translation. An x of 5 can come only from the second character, and a y of 1
    // only from "top", because the root lies at y = 0.
    EXPECT_FLOAT_EQ(5.0f, m.m[3][0]);
    EXPECT_FLOAT_EQ(1.0f, m.m[3][1]);
}

//------------------------------------------------------------------------------
//  The viewer tool windows
//------------------------------------------------------------------------------
class GuiViewerWindows : public GuiViewer
{
protected:
    // Adds the brushes the tool windows draw with and a small object library. The base part must
    // come first, as it provides the file server and the folder the library is written to.
    void SetUp() override
    {
        GuiViewer::SetUp();
        // One character measures 8 by 16 pixels on a 1024 by 768 screen, given as fractions of the
        // screen. The test of the button widths needs texts with a real extent.
        this->gfx->charSize = vector2(8.0f / 1024.0f, 16.0f / 768.0f);
        for (const char* n : { "arrowup", "arrowdown", "arrowleft", "arrowright", "sliderknobvert", "sliderknobhori",
                               "tabbutton", "checkbutton" })
        {
            // Each name gets three brushes, for example "arrowup_n", "arrowup_p" and "arrowup_h".
            for (const char* s : { "_n", "_p", "_h" })
            {
                this->Brush((std::string(n) + s).c_str(), 0, 96, 16, 16);
            }
        }
        for (const char* n : { "slidervert_bg", "sliderhori_bg", "list_background", "list_selection", "sliderbg",
                               "pink", "textentry_n", "textentry_p", "textentry_h", "textcursor" })
        {
            this->Brush(n, 32, 96, 16, 16);
        }
        this->Brush("colorhex", 0, 112, 170, 141);
        // "export:gfxlib": a category "props" with two objects
        this->Write("gfxlib/props/box.z2", "# $parser:ztclserver$ $class:ztransformnode$\n");
        this->Write("gfxlib/props/crate.z2", "# $parser:ztclserver$ $class:ztransformnode$\n");
        // Write puts its files below this folder, so the assign makes "export:gfxlib" lead to the
        // "gfxlib" folder filled above.
        this->fs->SetAssign("export", this->dir.string().c_str());
    }
    // Runs a single frame; a test that needs content filled in later runs further frames itself.
    // The cast is unchecked, so T has to match the class name.
    template <class T>
    T* Open(const char* cls)
    {
        T* w = (T*)this->gui->NewWindow(cls, true);
        this->Frame();
        return w;
    }
    // Sends the release event for the widget directly, with no mouse position involved. The tests
    // check the effect right after the call, without a frame in between.
    void Press(zGuiWidget* w) { this->gui->PutEvent(zGuiEvent(w, zGuiEvent::ButtonUp)); }
    // The line is set before the event is sent, because the receiver asks the view for its
    // selection when the event arrives.
    void Select(zGuiTextView* v, int line)
    {
        v->SetSelectionIndex(line);
        this->gui->PutEvent(zGuiEvent(v, zGuiEvent::SelectionChanged));
    }
    // Wraps one ambience bubble in the level format. The template name decides whether the bubble
    // is accepted: "Default" is, "Other" leads to the message that none was found. The attributes
    // are inserted as finished markup without escaping.
    std::string Bubble(const std::string& templ, const std::string& attrs)
    {
        return "<Level><Group name=\"Objects\"><Group name=\"AmbienceBubble\">"
               "<GameObject category=\"AmbienceBubble\" template=\"" + templ + "\" rotate=\"0 0 0 1\">"
               "<Attributes>" + attrs + "</Attributes></GameObject></Group></Group></Level>";
    }
    // The light node carries the colours, while its parent, returned by StdLight, carries the
    // rotation.
    zLightNode* Light() { return (zLightNode*)this->ks->Lookup("/usr/scene/default/stdlight/l"); }
    zTransformNode* StdLight() { return (zTransformNode*)this->ks->Lookup("/usr/scene/default/stdlight"); }
    /// the character control windows that are not closing
    int OpenCharacterWindows()
    {
        int n = 0;
        zClass* cl = this->ks->FindClass("zguicharactercontrolwindow");
        for (zRoot* c = this->gui->GetRootWindowPointer()->GetHead(); c; c = c->GetSucc())
        {
            // A closing window can still hang below the root for a while. Counting it would make a
            // window and its replacement look like two open ones.
            if (c->IsA(cl) && !((zGuiWindow*)c)->IsClosing())
                n++;
        }
        return n;
    }
};

TEST_F(GuiViewerWindows, LightAnglesTurnTheStandardLight)
{
    struct Case
    {
        float hori, vert;
        vector3 zAxis;
    };
    // The expected axis is (sin h * cos v, -sin v, cos h * cos v). For 45 and -30 degrees that is
    // 0.7071 * 0.8660 = 0.6124 in x and z, and 0.5 in y.
    const Case cases[] = {
        { 0.0f, 0.0f, vector3(0.0f, 0.0f, 1.0f) },
        { 180.0f, 0.0f, vector3(0.0f, 0.0f, -1.0f) },
        { 0.0f, 90.0f, vector3(0.0f, -1.0f, 0.0f) },
        { 90.0f, 0.0f, vector3(1.0f, 0.0f, 0.0f) },
        { 45.0f, -30.0f, vector3(0.6123724f, 0.5f, 0.6123724f) },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.hori) + " " + std::to_string(c.vert));
        quaternion q = zGuiSceneControlWindow::LightRotation(c.hori, c.vert);
        // Row 2 of the matrix is the z axis after the rotation, the direction compared below.
        matrix44 m(q);
        EXPECT_NEAR(c.zAxis.x, m.m[2][0], 1e-5f);
        EXPECT_NEAR(c.zAxis.y, m.m[2][1], 1e-5f);
        EXPECT_NEAR(c.zAxis.z, m.m[2][2], 1e-5f);
        float h = -1.0f, v = -1.0f;
        zGuiSceneControlWindow::LightAngles(q, h, v);
        // At 90 degrees vertical the axis points straight down whatever the horizontal angle, so
        // that angle cannot be recovered from the direction and is not compared.
        if (std::fabs(c.vert) < 89.0f)
        {
            EXPECT_NEAR(c.hori, h, 1e-3f);
        }
        EXPECT_NEAR(c.vert, v, 1e-3f);
    }
    quaternion still = zGuiSceneControlWindow::LightRotation(0.0f, 0.0f);
    // The axis checks cannot see a roll about z. A w of 1 means no rotation at all, which rules
    // such a roll out for angles of zero.
    EXPECT_NEAR(1.0f, still.w, 1e-6f);

    // the window's sliders turn the light
    zGuiSceneControlWindow* w = this->Open<zGuiSceneControlWindow>("zguiscenecontrolwindow");
    EXPECT_STREQ("Scene Control", w->GetTitle());
    w->GetHoriSlider()->SetValue(180.0f);
    // The test sends the change event itself after setting the value, and the light has to be
    // turned when the call returns.
    this->gui->PutEvent(zGuiEvent(w->GetHoriSlider(), zGuiEvent::SliderChanged));
    matrix44 m(this->StdLight()->GetQuat());
    EXPECT_NEAR(-1.0f, m.m[2][2], 1e-5f);
    // a diffuse change sets only the diffuse colour
    vector4 specular = this->Light()->GetVector(zShaderState::LightSpecular);
    w->GetDiffuse()->SetColor(vector4(0.5f, 0.25f, 0.0f, 1.0f));
    this->gui->PutEvent(zGuiEvent(w->GetDiffuse(), zGuiEvent::SliderChanged));
    EXPECT_EQ(vector4(0.5f, 0.25f, 0.0f, 1.0f), this->Light()->GetVector(zShaderState::LightDiffuse));
    EXPECT_EQ(specular, this->Light()->GetVector(zShaderState::LightSpecular));
}

TEST_F(GuiViewerWindows, SceneControlStepsThroughTheBubbles)
{
    // an empty work folder: "Default" names the pseudo entry
    zGuiSceneControlWindow* w = this->Open<zGuiSceneControlWindow>("zguiscenecontrolwindow");
    EXPECT_STREQ("no_ambience_bubbles_avialable", w->GetBubbleLabel()->GetText());
    testing::internal::CaptureStdout();
    this->Press(w->GetButton("defButton"));
    std::string out = testing::internal::GetCapturedStdout();
    // The message names the real folder, so the assign has to be resolved before the two are
    // compared.
    std::string folder = this->fs->ManglePath("proj:work").Get();
    EXPECT_EQ("'" + folder + "/no_ambience_bubbles_avialable' not found, or not an XML file!\n", out);
    w->Close();
    // The handler collects its bubbles when it is created. Without deleting it, the second window
    // would still see the empty folder and not the files written next.
    delete zAmbienceBubbleHandler::Instance();

    this->Write("proj/work/a.xml", this->Bubble("Other", ""));
    // Colour (1, 0.5, 0.5, 1) times intensity 2 gives the (2, 1, 1, 2) expected below, w included.
    this->Write("proj/work/b.xml", this->Bubble("Default", "<A name=\"LightColor\" value=\"1 0.5 0.5 1\"/>"
                                                           "<A name=\"LightIntensity\" value=\"2\"/>"));
    w = this->Open<zGuiSceneControlWindow>("zguiscenecontrolwindow");
    testing::internal::CaptureStdout();
    this->Press(w->GetButton("defButton"));
    out = testing::internal::GetCapturedStdout();
    // The first file holds no bubble that is accepted. That is reported, yet the file stays the
    // current entry and its name is shown.
    EXPECT_EQ("No AmbienceBubble found in '" + folder + "/a.xml'!\n", out);
    EXPECT_STREQ("a.xml", w->GetBubbleLabel()->GetText());
    this->Press(w->GetButton("nextButton"));
    EXPECT_STREQ("b.xml", w->GetBubbleLabel()->GetText());
    // the group shows the light's colour times its intensity
    EXPECT_EQ(vector4(2.0f, 1.0f, 1.0f, 2.0f), w->GetDiffuse()->GetColor());
    this->Press(w->GetButton("nextButton"));  // wraps to the first
    EXPECT_STREQ("a.xml", w->GetBubbleLabel()->GetText());
    // Steps back from the first entry, which wraps to the last one, "b.xml".
    this->Press(w->GetButton("prevButton"));
    EXPECT_STREQ("b.xml", w->GetBubbleLabel()->GetText());

    // the list: a line chosen is applied at once and shown by the scene control
    this->Press(w->GetButton("listButton"));
    this->Frame();
    zGuiBubbleListWindow* list = 0;
    zClass* cl = this->ks->FindClass("zguibubblelistwindow");
    // The list window is found by its class among the children of the root window.
    for (zRoot* c = this->gui->GetRootWindowPointer()->GetHead(); c; c = c->GetSucc())
        if (c->IsA(cl))
            list = (zGuiBubbleListWindow*)c;
    ASSERT_NE(nullptr, list);
    EXPECT_STREQ("Ambience Bubbles", list->GetTitle());
    ASSERT_EQ(2, list->GetLister()->GetNumLines());
    EXPECT_EQ(1, list->GetLister()->GetSelectionIndex());
    // Choosing "a.xml" prints its message again; the capture keeps it out of the test output.
    testing::internal::CaptureStdout();
    this->Select(list->GetLister(), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_STREQ("a.xml", w->GetBubbleLabel()->GetText());
    EXPECT_EQ(0, zAmbienceBubbleHandler::Instance()->GetCurrentBubbleIndex());
    // a file that came later is refused
    this->Write("proj/work/c.xml", this->Bubble("Default", ""));
    list->GetLister()->SetDirectory("proj:work/");
    this->Frame();
    ASSERT_EQ(3, list->GetLister()->GetNumLines());
    testing::internal::CaptureStdout();
    this->Select(list->GetLister(), 2);
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("c.xml")) << out;
    // The refused choice leaves the current bubble at "a.xml", index 0.
    EXPECT_EQ(0, zAmbienceBubbleHandler::Instance()->GetCurrentBubbleIndex());
    list->Close();
    this->Frame();
    // Closing the list must not close the scene control that opened it.
    EXPECT_FALSE(w->IsClosing());
}

TEST_F(GuiViewerWindows, GraphicsBrowserLoadsAndAppends)
{
    zGuiGraphicsBrowserWindow* w = this->Open<zGuiGraphicsBrowserWindow>("zguigraphicsbrowserwindow");
    EXPECT_STREQ("Graphics Object Browser", w->GetTitle());
    this->Frame();  // the first category's files, from the next frame
    zGuiCategoryBrowser* cat = w->GetCatBrowser();
    ASSERT_EQ(2, cat->GetFileLister()->GetNumLines());
    zRoot* load = this->ks->Lookup((w->GetFullName() + "/Layout/LoadButton").Get());
    zRoot* append = this->ks->Lookup((w->GetFullName() + "/Layout/addButton").Get());
    ASSERT_NE(nullptr, load);
    ASSERT_NE(nullptr, append);
    // Gives "Load" something to replace. The list has two entries before and after, so the name of
    // entry 1 shows that the hero is gone.
    this->list->LoadObject("tst:hero.z2");
    testing::internal::CaptureStdout();
    this->Press((zGuiWidget*)load);  // the first file counts as chosen
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(2u, this->list->GetNumElements());
    EXPECT_STREQ("box.1", this->list->GetNodeAt(1)->GetName());
    cat->GetFileLister()->SetSelectionIndex(1);
    this->Press((zGuiWidget*)append);
    this->Press((zGuiWidget*)append);
    ASSERT_EQ(4u, this->list->GetNumElements());
    // The two appended objects become entries 2 and 3, so the last one is called "crate.3".
    EXPECT_STREQ("crate.3", this->list->GetNodeAt(3)->GetName());
    // a double click replaces the scene like "Load"
    testing::internal::CaptureStdout();
    this->gui->PutEvent(zGuiEvent(cat, zGuiEvent::SelectionDblClicked));
    testing::internal::GetCapturedStdout();
    // The crate is still the selected file. The double click leaves the default scene and a single
    // crate, which is numbered from 1 again.
    EXPECT_EQ(2u, this->list->GetNumElements());
    EXPECT_STREQ("crate.1", this->list->GetNodeAt(1)->GetName());
}

TEST_F(GuiViewerWindows, HardpointsBrowserAttachesToTheChosenLinesCharacter)
{
    this->list->LoadObject("tst:hero.z2");
    this->list->LoadObject("tst:hero.z2");
    zGuiHardpointsBrowserWindow* w = this->Open<zGuiHardpointsBrowserWindow>("zguihardpointsbrowserwindow");
    EXPECT_STREQ("Attach Object to Hardpoint - Browser", w->GetTitle());
    this->Frame();
    ASSERT_EQ(4, w->GetLister()->GetNumLines());
    w->GetLister()->SetSelectionIndex(3);
    zRoot* attach = this->ks->Lookup((w->GetFullName() + "/Layout/addButton").Get());
    ASSERT_NE(nullptr, attach);
    this->Press((zGuiWidget*)attach);
    // The default scene, two heroes and the attached object. No file was selected in the browser,
    // so its first one is used.
    ASSERT_EQ(4u, this->list->GetNumElements());
    EXPECT_EQ(1, this->list->GetNumAttached());
    zSkinAnimator* second = (zSkinAnimator*)this->ks->Lookup("/usr/scene/hero.2/hero/skinanimator");
    zCharacter2* c = this->list->FindCharacterOf(second);
    ASSERT_NE(nullptr, c);
    // Clip 1 shifts the second character by 5 in x. The first is left alone, so an object attached
    // to the wrong one would not end up at 5.
    c->GetClipScheduler().SetClipWeight(1, 1.0f);
    c->EvaluateSkeleton(0.0f, 1, true);
    this->list->Trigger(0.0, 3);
    EXPECT_FLOAT_EQ(5.0f, this->list->GetNodeAt(3)->GetTransform().getmatrix().m[3][0]);
}

TEST_F(GuiViewerWindows, HardpointsBrowserWithoutJointsAttachesNothing)
{
    zGuiHardpointsBrowserWindow* w = this->Open<zGuiHardpointsBrowserWindow>("zguihardpointsbrowserwindow");
    this->Frame();
    EXPECT_EQ(0, w->GetLister()->GetNumLines());
    this->gui->PutEvent(zGuiEvent(w->GetCatBrowser(), zGuiEvent::SelectionDblClicked));
    // A file can be chosen but there is no joint to attach it to, so the list keeps just the
    // default scene.
    EXPECT_EQ(1u, this->list->GetNumElements());
}


// "Reset Time" is wider than the button brush: it widens its button
// rather than being cut at both ends
TEST_F(GuiViewerWindows, BrowserButtonsShowTheirWholeText)
{
    const struct
    {
        const char* cls;
        std::vector<const char*> buttons;
    } windows[] = {
        { "zguigraphicsbrowserwindow", { "LoadButton", "addButton", "TimeButton" } },
        { "zguihardpointsbrowserwindow", { "addButton", "TimeButton" } },
    };
    // The brush's own size is the lower limit for the width of a button, however short its text.
    const vector2 brush = this->gui->ComputeScreenSpaceBrushSize("button_n");
    for (const auto& c : windows)
    {
        zGuiWindow* w = this->Open<zGuiWindow>(c.cls);
        w->SetRect(zGuiRect(0.0f, 0.0f, 0.9f, 0.5f));
        this->Frame();
        for (const char* name : c.buttons)
        {
            auto* b = (zGuiTextButton*)this->ks->Lookup((w->GetFullName() + "/Layout/" + name).Get());
            ASSERT_NE(nullptr, b) << c.cls << " " << name;
            const zGuiRect r = b->GetScreenSpaceRect();
            // A button must be at least as wide as its text and at least as wide as its brush. The
            // small tolerance below absorbs rounding where the width is exactly that of the brush.
            EXPECT_GE(r.right - r.left, b->GetTextExtent().x) << c.cls << " " << name;
            EXPECT_GE(r.right - r.left, brush.x - 1e-6f) << c.cls << " " << name;
        }
    }
}
namespace
{
// five groups of one joint each
std::string
FiveGroups()
{
    // The group count in the header has to match the loop below. Each group has three constant
    // curves for its one joint: translation, rotation and scale.
    std::string s = "type zanim2\nnumgroups 5\nnumkeys 0\n";
    for (int i = 0; i < 5; i++)
        s += "group 3 0 1 1 1 0 repeat\ncurve linear -1 1 0 0 0 0\ncurve quat -1 1 0 0 0 1\ncurve linear -1 1 1 1 1 0\n";
    return s;
}

// Five clips, one more than the window plays at once. The name "run%d" contains a format
// specifier, so a label that used the name as a format string would not show it unchanged.
const char* Dancer =
    "# $parser:ztclserver$ $class:ztransformnode$\n"
    "new zcharacter3node char\nsel char\n"
    "new zcharacter3skinanimator skinanimator\nsel skinanimator\n"
    ".setanim \"tst:five.zanim2\"\n"
    ".beginjoints 1\n.setjoint 0 -1 0 0 0 0 0 0 1 1 1 1 \"root\"\n.endjoints\n"
    ".beginclips 5\n.setclip 0 0 \"idle\"\n.setclip 1 1 \"run%d\"\n.setclip 2 2 \"jump\"\n.setclip 3 3 \"wave\"\n.setclip 4 4 \"sit\"\n.endclips\n"
    "sel ..\nsel ..\n";
} // namespace

TEST_F(GuiViewerWindows, CharacterControlPlaysAtMostFourClips)
{
    this->Write("five.zanim2", FiveGroups());
    this->Write("dancer.z2", Dancer);
    this->list->LoadObject("tst:dancer.z2");
    zGuiCharacterControlWindow* w = this->Open<zGuiCharacterControlWindow>("zguicharactercontrolwindow");
    EXPECT_STREQ("Character Control", w->GetTitle());
    ASSERT_TRUE(w->HasCharacter3());
    this->Frame();
    zGuiTextView* anims = w->GetAnimationsView();
    ASSERT_EQ(5, anims->GetNumLines());
    EXPECT_STREQ("run%d", anims->GetLine(1));
    // A reference to the character's own scheduler, so the checks read the weights that are really
    // played and not the window's copy.
    zAnimClipScheduler& sched = this->list->FindCharacter()->GetClipScheduler();

    // a clip starts at weight 1, its slider at 100 and "1.00"
    this->Select(anims, 1);
    EXPECT_EQ(1, w->GetNumActiveClips());
    EXPECT_EQ(1.0f, sched.GetClip(1).weight);
    zGuiHoriSliderGroup* s0 = w->GetClipSlider(0);
    ASSERT_TRUE(s0->IsShown());
    // The slider runs in percent of the weight: 100 stands for weight 1, shown as "1.00".
    EXPECT_EQ(100.0f, s0->GetValue());
    this->Frame();
    EXPECT_STREQ("run%d", s0->GetLeftLabel()->GetText());
    EXPECT_STREQ("1.00", s0->GetRightLabel()->GetText());
    EXPECT_EQ(vector4(0.0f, 0.5f, 0.0f, 1.0f), anims->GetLineColor(1));

    // 50: weight 0.5 and "0.50"
    s0->SetValue(50.0f);
    this->gui->PutEvent(zGuiEvent(s0, zGuiEvent::SliderChanged));
    EXPECT_FLOAT_EQ(0.5f, sched.GetClip(1).weight);
    this->Frame();
    EXPECT_STREQ("0.50", s0->GetRightLabel()->GetText());

    // four at most; a fifth is refused
    for (int line : { 0, 2, 3, 4 })
        this->Select(anims, line);
    EXPECT_EQ(4, w->GetNumActiveClips());
    EXPECT_EQ(0.0f, sched.GetClip(4).weight);
    EXPECT_FALSE(w->GetClipSlider(3) == nullptr);
    // selecting an active clip again stops it and the sliders move up
    this->Select(anims, 1);
    EXPECT_EQ(3, w->GetNumActiveClips());
    EXPECT_EQ(0.0f, sched.GetClip(1).weight);
    // Three clips are left, so the fourth slider is hidden. "idle" moves from the second place to
    // the first.
    EXPECT_FALSE(w->GetClipSlider(3)->IsShown());
    this->Frame();
    EXPECT_STREQ("idle", w->GetClipSlider(0)->GetLeftLabel()->GetText());

    // the variations: line 0 is none, line 2 the second variation
    zCharacter3SkinAnimator* a = (zCharacter3SkinAnimator*)this->ks->Lookup("/usr/scene/dancer.1/dancer/char/skinanimator");
    a->BeginVariations(2);
    a->SetVariation(0, 0, "tall");
    a->SetVariation(1, 0, "small");
    // The character set is reached through the render context of entry 1, the dancer, which holds
    // it as an object variable.
    zCharacter3Set* set = (zCharacter3Set*)this->list->GetRenderContextAt(1)
                              ->GetVariable(this->vs->GetVariableHandleByName("charSetPointer"))->GetObj();
    this->Select(w->GetVariationsView(), 2);
    EXPECT_EQ(1, set->GetVariationIndex());
    this->Select(w->GetVariationsView(), 0);
    EXPECT_EQ(-1, set->GetVariationIndex());
    this->Select(w->GetVariationsView(), 3);  // past the variations: nothing
    EXPECT_EQ(-1, set->GetVariationIndex());

    // hidden and shown again: four sliders once more
    w->Hide();
    w->Show();
    for (int i = 0; i < 4; i++)
        EXPECT_NE(nullptr, w->GetClipSlider(i));
    // An index past the four sliders gives null.
    EXPECT_EQ(nullptr, w->GetClipSlider(4));
}

TEST_F(GuiViewerWindows, CharacterControlReopensOnceForAnAnimatorItCannotBind)
{
    zGuiCharacterControlWindow* w = this->Open<zGuiCharacterControlWindow>("zguicharactercontrolwindow");
    EXPECT_FALSE(w->HasCharacter());
    // an animator outside the node list's entries: no "charPointer" to bind
    this->ks->New("zskinanimator", "/usr/scene/loose/skinanimator");
    // Several frames give a window that kept reopening itself the chance to do so again and again;
    // a single open one must remain.
    for (int i = 0; i < 5; i++)
        this->Frame();
    EXPECT_EQ(1, this->OpenCharacterWindows());
    EXPECT_TRUE(w->IsClosing());  // replaced once by a window that tried it
    for (int i = 0; i < 5; i++)
        this->Frame();
    // The replacement has tried the same animator and failed, so it stays open and does not start
    // another round.
    EXPECT_EQ(1, this->OpenCharacterWindows());

    // a character loaded later: one more reopen, and that window binds it
    this->ks->Lookup("/usr/scene/loose")->Release();
    this->list->LoadObject("tst:hero.z2");
    // One frame lets the open window notice the new character, and another lets its replacement
    // settle.
    this->Frame();
    this->Frame();
    EXPECT_EQ(1, this->OpenCharacterWindows());
    zClass* cl = this->ks->FindClass("zguicharactercontrolwindow");
    zGuiCharacterControlWindow* bound = 0;
    for (zRoot* c = this->gui->GetRootWindowPointer()->GetHead(); c; c = c->GetSucc())
        if (c->IsA(cl) && !((zGuiWindow*)c)->IsClosing())
            bound = (zGuiCharacterControlWindow*)c;
    ASSERT_NE(nullptr, bound);
    EXPECT_TRUE(bound->HasCharacter());
    // The hero uses the plain skin animator, so the window has a character but not one of the
    // third kind.
    EXPECT_FALSE(bound->HasCharacter3());
}

}  // namespace gui_viewer_test
