//------------------------------------------------------------------------------
//  The viewer tool widgets of the system GUI over a real node list: the
//  hardpoints lister and the attaching of objects to the joint of the line
//  chosen.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <string>
#include "engine/anim2/zskinanimator.h"
#include "engine/character/zcharacter2.h"
#include "engine/gui/zguihardpointslister.h"
#include "engine/scene/ztransformnode.h"
#include "engine/tools/znodelist.h"
#include "engine/variable/zvariableserver.h"
#include "guifixture.h"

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

class GuiViewer : public TestSupport::GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        this->vs = (zVariableServer*)this->ks->New("zvariableserver", "/sys/servers/variable");
        this->ks->New("zresourceserver", "/sys/servers/resource");
        this->ks->New("zanimationserver", "/sys/servers/anim");
        this->ks->New("zfogserver", "/sys/servers/fog");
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
        this->list->Open();
        this->window = this->gui->NewWindow("zguiwindow", true);
        this->window->SetRect(zGuiRect(0.0f, 0.0f, 1.0f, 1.0f));
        this->Frame();
    }
    void TearDown() override
    {
        delete this->list;
        GuiFixture::TearDown();
    }
    template <class T>
    T* Shown(const char* cls, const char* name, const zGuiRect& r)
    {
        T* w = this->New<T>(cls, this->window, name);
        w->SetShown(false);
        w->SetRect(r);
        w->Show();
        return w;
    }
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
    int joint = -1;
    EXPECT_FALSE(empty->GetSelectedJoint(animator, joint));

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
    EXPECT_EQ(6, l->GetNumLines());
    l->Hide();
    l->Show();
    EXPECT_EQ(8, l->GetNumLines());
}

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
    this->list->LoadObjectAtJoint("tst:prop.z2", joint, animator);

    // the two characters stand apart: the first in group 0, the second in group 1
    zCharacter2* first = this->list->FindCharacter();
    zCharacter2* second = this->list->FindCharacterOf(animator);
    ASSERT_NE(nullptr, second);
    ASSERT_NE(first, second);
    first->GetClipScheduler().SetClipWeight(0, 1.0f);
    first->EvaluateSkeleton(0.0f, 1, true);
    second->GetClipScheduler().SetClipWeight(1, 1.0f);
    second->EvaluateSkeleton(0.0f, 1, true);
    this->list->Trigger(1.0, 2);
    const matrix44& m = this->list->GetNodeAt(3)->GetTransform().getmatrix();
    EXPECT_FLOAT_EQ(5.0f, m.m[3][0]);
    EXPECT_FLOAT_EQ(1.0f, m.m[3][1]);
}
