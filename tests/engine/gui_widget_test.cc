//------------------------------------------------------------------------------
//  gui_widget_test.cc
//  The widget base and the windows of the system GUI: screen space and
//  hit tests, routing of presses and keys down the tree, double clicks,
//  tooltips and blinking, window stacking, activation, modality, fading
//  and closing.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include "engine/gui/zguitooltip.h"
#include "guifixture.h"

// kept to this file: the test files are compiled in batches
namespace gui_widget_test
{

namespace
{
/// takes a press inside itself
class Taker : public zGuiWidget
{
public:
    bool OnButtonDown(const vector2& p) override
    {
        zGuiWidget::OnButtonDown(p);
        return this->Inside(p);
    }
    bool OnKeyDown(int key) override { return Z_KEY_ESCAPE == key; }
};

class GuiWidget : public TestSupport::GuiFixture
{
protected:
    /// a shown window under the user root window at the rectangle
    zGuiWindow* Window(float l, float t, float r, float b)
    {
        zGuiWindow* w = this->gui->NewWindow("zguiwindow", true);
        w->SetRect(zGuiRect(l, t, r, b));
        return w;
    }
    float Alpha(zGuiWindow* w)
    {
        this->gui->Render();
        return w->GetWindowColor().w;
    }
};
} // namespace

//------------------------------------------------------------------------------
TEST_F(GuiWidget, ScreenRectAddsTheWidgetAncestorsAndHitsIncludeTheEdges)
{
    zGuiWindow* w = this->Window(0.2f, 0.2f, 0.8f, 0.8f);
    zGuiWidget* a = this->New<zGuiWidget>("zguiwidget", w, "a");
    a->SetRect(zGuiRect(0.1f, 0.1f, 0.3f, 0.2f));
    const zGuiRect r = a->GetScreenSpaceRect();
    EXPECT_FLOAT_EQ(0.3f, r.left);
    EXPECT_FLOAT_EQ(0.3f, r.top);
    EXPECT_FLOAT_EQ(0.5f, r.right);
    EXPECT_FLOAT_EQ(0.4f, r.bottom);
    // a rectangle relative to the widget
    const zGuiRect inner = a->RectToScreenSpace(zGuiRect(0.0f, 0.05f, 0.1f, 0.1f));
    EXPECT_FLOAT_EQ(0.3f, inner.left);
    EXPECT_FLOAT_EQ(0.35f, inner.top);
    EXPECT_FLOAT_EQ(0.4f, inner.right);

    struct Case
    {
        float x, y;
        bool inside;
    };
    const Case cases[] = {
        { 0.5f, 0.35f, true },   // right edge
        { 0.3f, 0.3f, true },    // top-left corner
        { 0.501f, 0.35f, false },
        { 0.4f, 0.401f, false },
        { 0.15f, 0.15f, false }, // the window's own point, not the widget's
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.inside, a->Inside(vector2(c.x, c.y))) << c.x << " " << c.y;
    }
    // the click border shrinks the hit area; background and hidden widgets are never hit
    a->SetClickBorder(vector2(0.01f, 0.0f));
    EXPECT_FALSE(a->Inside(vector2(0.5f, 0.35f)));
    EXPECT_TRUE(a->Inside(vector2(0.49f, 0.35f)));
    a->SetBackground(true);
    EXPECT_FALSE(a->Inside(vector2(0.4f, 0.35f)));
    a->SetBackground(false);
    a->Hide();
    EXPECT_FALSE(a->Inside(vector2(0.4f, 0.35f)));
}

TEST_F(GuiWidget, DoubleClickNeedsTwoPressesLessThanAFifthOfASecondApart)
{
    zGuiWindow* w = this->Window(0.0f, 0.0f, 0.5f, 0.5f);
    zGuiWidget* a = this->New<zGuiWidget>("zguiwidget", w, "a");
    a->SetRect(zGuiRect(0.1f, 0.1f, 0.2f, 0.2f));
    struct Case
    {
        double first, second;
        const char* doubleClicks;
    };
    const Case cases[] = {
        { 1.0, 1.19, "a, window0" },
        { 2.5, 2.7, "" },
        { 3.0, 3.0, "" },
    };
    for (const Case& c : cases)
    {
        this->SetTime(c.first);
        this->Click(0.15f, 0.15f);
        this->SetTime(c.second);
        this->Click(0.15f, 0.15f);
        // the window contains the point as well
        EXPECT_EQ(c.doubleClicks, this->TakeEvents(zGuiEvent::DoubleClick)) << c.second - c.first;
    }
}

TEST_F(GuiWidget, PressesGoTopChildFirstAndEveryAncestorInsideRaisesItsButtonDown)
{
    zGuiWindow* w = this->Window(0.0f, 0.0f, 0.5f, 0.5f);
    zGuiWidget* panel = this->New<zGuiWidget>("zguiwidget", w, "panel");
    zGuiWidget* under = this->New<zGuiWidget>("zguiwidget", panel, "under");
    zGuiWidget* over = this->New<zGuiWidget>("zguiwidget", panel, "over");
    zGuiWidget* off = this->New<zGuiWidget>("zguiwidget", panel, "off");
    panel->SetRect(zGuiRect(0.0f, 0.0f, 0.4f, 0.4f));
    under->SetRect(zGuiRect(0.0f, 0.0f, 0.2f, 0.2f));
    over->SetRect(zGuiRect(0.1f, 0.1f, 0.3f, 0.3f));
    off->SetRect(zGuiRect(0.0f, 0.0f, 0.4f, 0.4f));
    off->Disable();
    this->TakeEvents();

    // the disabled last child gets nothing; a base widget never takes a press itself
    EXPECT_FALSE(panel->OnButtonDown(vector2(0.15f, 0.15f)));
    EXPECT_EQ("over, under, panel", this->TakeEvents(zGuiEvent::ButtonDown));
    // keys and releases go to every enabled child in list order
    panel->OnKeyDown(5);
    EXPECT_EQ("panel, under, over", this->TakeEvents(zGuiEvent::KeyDown));
    panel->OnButtonUp(vector2(0.9f, 0.9f));
    EXPECT_EQ("panel, under, over", this->TakeEvents(zGuiEvent::ButtonUp));

    // a child that takes the press stops the walk and makes the answer
    this->AddWidgetClass<Taker>("zrectaker");
    Taker* taker = this->New<Taker>("zrectaker", panel, "taker");
    taker->SetRect(zGuiRect(0.1f, 0.1f, 0.3f, 0.3f));
    EXPECT_TRUE(panel->OnButtonDown(vector2(0.15f, 0.15f)));
    EXPECT_EQ("taker, panel", this->TakeEvents(zGuiEvent::ButtonDown));

    // hidden: nothing at all
    panel->Hide();
    EXPECT_FALSE(panel->OnButtonDown(vector2(0.15f, 0.15f)));
    EXPECT_EQ("", this->TakeEvents());
}

TEST_F(GuiWidget, ShowAndHideReachOnlyChildrenMarkedShownAndRunTheirCommands)
{
    zGuiWindow* w = this->gui->NewWindow("zguiwindow", false);
    zGuiWidget* a = this->New<zGuiWidget>("zguiwidget", w, "a");
    zGuiWidget* b = this->New<zGuiWidget>("zguiwidget", w, "b");
    b->SetShown(false);
    this->Tcl("proc Note {what} { global notes; lappend notes \"[psel] $what\" }");
    this->Tcl("set notes {}");
    a->SetShowCommand("Note show");
    a->SetHideCommand("Note hide");
    b->SetShowCommand("Note show");
    this->TakeEvents();

    w->Show();
    EXPECT_TRUE(w->IsShown());
    EXPECT_FALSE(b->IsShown());
    EXPECT_EQ("window0, a", this->TakeEvents(zGuiEvent::Show));
    w->Show();
    EXPECT_EQ("", this->TakeEvents());
    w->Hide();
    w->Hide();
    EXPECT_EQ("{/res/gui/UserRootWindow/window0/a show} {/res/gui/UserRootWindow/window0/a hide}", this->Tcl("set notes"));
}

TEST_F(GuiWidget, TooltipAfterTheDelayAndBlinkingUntilItsTimeout)
{
    zGuiWindow* w = this->Window(0.0f, 0.0f, 0.5f, 0.5f);
    zGuiWidget* a = this->New<zGuiWidget>("zguiwidget", w, "a");
    a->SetRect(zGuiRect(0.1f, 0.1f, 0.2f, 0.2f));
    a->SetTooltip("help");
    this->ks->New("zguitooltip", "/res/gui/Tooltip");

    // the wait starts at the first frame inside; the first request only finds the tooltip
    this->SetTime(1.0);
    this->Move(0.15f, 0.15f);
    this->SetTime(1.2);
    this->Frame();
    EXPECT_FALSE(this->gui->IsToolTipShown());
    this->SetTime(1.21);
    this->Frame();
    this->gui->Render();
    this->Frame();
    this->gui->Render();
    EXPECT_TRUE(this->gui->IsToolTipShown());
    // out and back in starts the wait again; a frame without a request hides it
    this->Move(0.4f, 0.4f);
    this->gui->Render();
    EXPECT_FALSE(this->gui->IsToolTipShown());
    this->Move(0.15f, 0.15f);
    this->SetTime(1.3);
    this->Frame();
    EXPECT_FALSE(this->gui->IsToolTipShown());

    // blinking switches itself off at start + timeout of GUI time
    this->SetTime(5.0);
    a->SetBlinking(true, 2.0);
    this->SetTime(6.99);
    this->Frame();
    EXPECT_TRUE(a->IsBlinking());
    this->SetTime(7.0);
    this->Frame();
    EXPECT_FALSE(a->IsBlinking());
    a->SetBlinking(true, 0.0);
    this->SetTime(1000.0);
    this->Frame();
    EXPECT_TRUE(a->IsBlinking());
}

//------------------------------------------------------------------------------
TEST_F(GuiWidget, APressOnABackWindowBringsItToTheFrontActiveAndReachesIt)
{
    zGuiWindow* back = this->Window(0.0f, 0.0f, 0.5f, 0.5f);
    zGuiWindow* front = this->Window(0.4f, 0.4f, 0.9f, 0.9f);
    this->Frame();
    EXPECT_EQ(front, this->root->GetTopMostWindow());
    EXPECT_TRUE(front->IsActive());
    EXPECT_FALSE(back->IsActive());
    this->TakeEvents();

    this->Click(0.1f, 0.1f);
    EXPECT_EQ(back, this->root->GetTopMostWindow());
    EXPECT_TRUE(back->IsActive());
    EXPECT_FALSE(front->IsActive());
    // the root window passes the press on and raises nothing of its own
    EXPECT_EQ("window0", this->TakeEvents(zGuiEvent::ButtonDown));

    // where both overlap the top one takes it
    this->Click(0.45f, 0.45f);
    EXPECT_EQ(back, this->root->GetTopMostWindow());

    // a background window never comes to the front and is never hit
    zGuiWindow* bg = this->gui->NewWindow("zguiwindow", false);
    bg->SetBackground(true);
    bg->Show();
    this->root->BringToFront(back);
    this->root->BringToFront(bg);
    EXPECT_EQ(back, this->root->GetTail());
    EXPECT_FALSE(bg->Inside(vector2(0.5f, 0.5f)));
}

TEST_F(GuiWidget, AModalTopWindowSwallowsPressesElsewhere)
{
    zGuiWindow* other = this->Window(0.0f, 0.0f, 0.3f, 0.3f);
    zGuiWindow* modal = this->Window(0.5f, 0.5f, 0.9f, 0.9f);
    modal->SetModal(true);
    this->Frame();
    this->TakeEvents();

    EXPECT_TRUE(this->root->OnButtonDown(vector2(0.1f, 0.1f)));
    EXPECT_EQ(modal, this->root->GetTopMostWindow());
    EXPECT_FALSE(other->IsActive());
    EXPECT_EQ("", this->TakeEvents(zGuiEvent::ButtonDown));
    // the whole screen is the GUI's
    this->Move(0.1f, 0.95f);
    this->Frame();
    EXPECT_TRUE(this->gui->IsMouseOverGui());
    // inside the modal window presses go on
    EXPECT_TRUE(this->root->OnButtonDown(vector2(0.6f, 0.6f)));
    EXPECT_EQ("window1", this->TakeEvents(zGuiEvent::ButtonDown));
}

TEST_F(GuiWidget, EscapeRunsTheEscapeCommandOnlyWhenNobodyTookTheKey)
{
    zGuiWindow* w = this->Window(0.0f, 0.0f, 0.5f, 0.5f);
    this->Tcl("set escapes 0; proc Esc {} { global escapes; incr escapes }");
    this->root->SetEscapeCommand("Esc");
    EXPECT_TRUE(this->root->OnKeyDown(Z_KEY_ESCAPE));
    EXPECT_FALSE(this->root->OnKeyDown(Z_KEY_RETURN));
    EXPECT_EQ("1", this->Tcl("set escapes"));

    this->AddWidgetClass<Taker>("zrectaker");
    this->New<Taker>("zrectaker", w, "taker");
    EXPECT_TRUE(this->root->OnKeyDown(Z_KEY_ESCAPE));
    EXPECT_EQ("1", this->Tcl("set escapes"));
}

TEST_F(GuiWidget, FadeInAndOutFollowTheTimeServerAndCloseRunsOnce)
{
    zGuiWindow* w = this->gui->NewWindow("zguiwindow", false);
    w->SetFadeInTime(0.2);
    w->SetFadeOutTime(0.2);
    this->SetTime(10.0);
    w->Show();
    this->Frame();
    struct Step
    {
        double t;
        float alpha;
    };
    // the first rendered frame is invisible and starts the fade
    const Step fadeIn[] = { { 10.0, 0.0f }, { 10.1, 0.5f }, { 10.2, 1.0f }, { 11.0, 1.0f } };
    for (const Step& s : fadeIn)
    {
        this->SetTime(s.t);
        EXPECT_NEAR(s.alpha, this->Alpha(w), 1e-4) << s.t;
    }

    this->Tcl("set closed 0; proc Closed {} { global closed; incr closed }");
    w->SetCloseCommand("Closed");
    this->SetTime(20.0);
    w->Close();
    this->SetTime(20.05);
    w->Close();
    const Step fadeOut[] = { { 20.05, 0.75f }, { 20.1, 0.5f }, { 20.2, 0.0f } };
    for (const Step& s : fadeOut)
    {
        this->SetTime(s.t);
        EXPECT_NEAR(s.alpha, this->Alpha(w), 1e-4) << s.t;
    }
    this->Frame();
    EXPECT_FALSE(w->IsCloseRequested());
    this->SetTime(20.21);
    this->Frame();
    EXPECT_TRUE(w->IsCloseRequested());
    EXPECT_EQ("1", this->Tcl("set closed"));
    // released at the next trigger
    EXPECT_NE(nullptr, this->root->Find("window0"));
    this->Frame();
    EXPECT_EQ(nullptr, this->root->Find("window0"));

    // no fade time: opaque in the first frame
    zGuiWindow* plain = this->gui->NewWindow("zguiwindow", true);
    EXPECT_FLOAT_EQ(1.0f, this->Alpha(plain));
}

}  // namespace gui_widget_test
