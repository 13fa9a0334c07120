//------------------------------------------------------------------------------
//  Check buttons, the two check-button groups and the tabbed layout of the
//  system GUI, clicked through the GUI server's frame.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "engine/gui/zguibutton.h"
#include "engine/gui/zguicheckbutton.h"
#include "engine/gui/zguicheckbuttongroup.h"
#include "engine/gui/zguicheckbuttongroup2.h"
#include "engine/gui/zguitabbedlayout.h"
#include "guifixture.h"

// kept to this file: the test files are compiled in batches
namespace gui_check_test
{

namespace
{
class GuiCheck : public TestSupport::GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        this->window = this->gui->NewWindow("zguiwindow", true);
        this->window->SetRect(zGuiRect(0.0f, 0.0f, 1.0f, 1.0f));
        this->Frame();
        this->TakeEvents();
    }
    zGuiCheckButton* Check(zRoot* parent, const char* name, const zGuiRect& r)
    {
        zGuiCheckButton* b = this->New<zGuiCheckButton>("zguicheckbutton", parent, name);
        b->SetRect(r);
        b->SetText(name);
        return b;
    }
    static vector2 Center(zGuiWidget* w)
    {
        const zGuiRect r = w->GetScreenSpaceRect();
        return vector2((r.left + r.right) / 2.0f, (r.top + r.bottom) / 2.0f);
    }
    void ClickOn(zGuiWidget* w)
    {
        const vector2 c = Center(w);
        this->Move(c.x, c.y);
        this->Click(c.x, c.y);
    }
    /// the noted "Action" and "ButtonDown" events whose widget name starts with one of the prefixes
    std::string EventsOf(std::initializer_list<const char*> prefixes)
    {
        std::string s;
        for (const std::string& e : this->events)
        {
            const std::string type = e.substr(e.rfind(' ') + 1);
            if (type != std::to_string(zGuiEvent::Action) && type != std::to_string(zGuiEvent::ButtonDown))
            {
                continue;
            }
            for (const char* p : prefixes)
            {
                if (0 == e.compare(0, strlen(p), p))
                {
                    s += (s.empty() ? "" : ", ") + e;
                    break;
                }
            }
        }
        this->events.clear();
        return s;
    }
    zGuiWindow* window = 0;
};

const std::string Action = std::to_string(zGuiEvent::Action);
const std::string ButtonDown = std::to_string(zGuiEvent::ButtonDown);
} // namespace

//------------------------------------------------------------------------------
TEST_F(GuiCheck, APressTogglesTheButtonWithActionBeforeButtonDown)
{
    zGuiCheckButton* b = this->Check(this->window, "cb", zGuiRect(0.1f, 0.1f, 0.2f, 0.15f));
    EXPECT_FALSE(b->GetState());
    this->ClickOn(b);
    EXPECT_TRUE(b->GetState());
    EXPECT_TRUE(b->GetMouseOver());
    EXPECT_EQ("cb " + Action + ", cb " + ButtonDown, this->EventsOf({ "cb" }));
    this->ClickOn(b);
    EXPECT_FALSE(b->GetState());
    EXPECT_EQ("cb " + Action + ", cb " + ButtonDown, this->EventsOf({ "cb" }));

    // a press elsewhere does nothing; the highlight follows the mouse
    this->Move(0.5f, 0.5f);
    EXPECT_FALSE(b->GetMouseOver());
    this->Click(0.5f, 0.5f);
    EXPECT_FALSE(b->GetState());
    EXPECT_EQ("", this->EventsOf({ "cb" }));

    // under a foreign modal window the button is not highlighted and ignores the press
    zGuiWindow* modal = this->gui->NewWindow("zguiwindow", true);
    modal->SetRect(zGuiRect(0.6f, 0.6f, 0.9f, 0.9f));
    modal->SetModal(true);
    this->Frame();
    const vector2 c = Center(b);
    this->Move(c.x, c.y);
    EXPECT_FALSE(b->GetMouseOver());
    b->OnButtonDown(c);
    EXPECT_FALSE(b->GetState());

    // a hidden button keeps no stale highlight that a press could use
    modal->SetModal(false);
    this->Move(c.x, c.y);
    ASSERT_TRUE(b->GetMouseOver());
    b->Hide();
    EXPECT_FALSE(b->OnButtonDown(c));
    EXPECT_FALSE(b->GetState());
}

TEST_F(GuiCheck, AGroupTurnsOnExactlyTheHoveredButton)
{
    zGuiCheckButtonGroup* g = this->New<zGuiCheckButtonGroup>("zguicheckbuttongroup", this->window, "group");
    ASSERT_TRUE(g->IsA(this->ks->FindClass("zguicheckbutton")));
    zGuiCheckButton* b[3];
    for (int i = 0; i < 3; i++)
    {
        const float l = 0.1f + 0.1f * (float)i;
        b[i] = this->Check(g, ("b" + std::to_string(i)).c_str(), zGuiRect(l, 0.1f, l + 0.08f, 0.15f));
    }
    EXPECT_EQ(-1, g->GetChecked());
    EXPECT_STREQ("", g->GetCheckedText());
    EXPECT_TRUE(g->Inside(Center(b[2])));
    EXPECT_FALSE(g->Inside(vector2(0.5f, 0.5f)));

    // b1 on: a click on b2 moves it, and a second click on b2 keeps it
    g->SetChecked(1);
    EXPECT_EQ(1, g->GetChecked());
    EXPECT_STREQ("b1", g->GetCheckedText());
    for (int round = 0; round < 2; round++)
    {
        this->ClickOn(b[2]);
        EXPECT_FALSE(b[0]->GetState());
        EXPECT_FALSE(b[1]->GetState());
        EXPECT_TRUE(b[2]->GetState()) << round;
        // the hovered button's and the group's "Action" once each; no "ButtonDown" from the buttons
        EXPECT_EQ("b2 " + Action + ", group " + Action, this->EventsOf({ "b", "group" })) << round;
    }
    // a press that hovers no button is not taken
    this->Move(0.5f, 0.5f);
    EXPECT_FALSE(g->OnButtonDown(vector2(0.5f, 0.5f)));
    EXPECT_EQ(2, g->GetChecked());

    EXPECT_EQ(b[1], g->GetButton(1));
    EXPECT_EQ(nullptr, g->GetButton(3));
    g->RemoveButton(0);
    EXPECT_EQ(b[1], g->GetButton(0));
    EXPECT_EQ(1, g->GetChecked());
    g->RemoveButton(7);
    g->RemoveButtons();
    EXPECT_EQ(nullptr, g->GetHead());
    EXPECT_EQ(-1, g->GetChecked());
}

TEST_F(GuiCheck, GroupTwoIsARowOfFixedSizeThatReusesItsButtons)
{
    zGuiCheckButtonGroup2* g = this->New<zGuiCheckButtonGroup2>("zguicheckbuttongroup2", this->window, "g2");
    for (const char* o : { "low", "mid", "high" })
    {
        g->AddOption(o);
    }
    g->SetShown(false);
    g->SetRect(zGuiRect(0.1f, 0.2f, 0.9f, 0.5f));
    g->Show();
    const vector2 bs = this->gui->ComputeScreenSpaceBrushSize("button_n");
    const vector2 expected(3.0f * bs.x + 2.0f * 0.005f, bs.y);
    EXPECT_FLOAT_EQ(expected.x, g->GetMinSize().x);
    EXPECT_FLOAT_EQ(expected.y, g->GetMinSize().y);
    EXPECT_FLOAT_EQ(expected.x, g->GetMaxSize().x);
    EXPECT_FLOAT_EQ(expected.y, g->GetMaxSize().y);
    ASSERT_EQ(3, g->GetNumButtons());
    for (int i = 0; i < 3; i++)
    {
        zGuiCheckButton* b = g->GetButton(i);
        EXPECT_STREQ(("Button" + std::to_string(i)).c_str(), b->GetName());
        const zGuiRect r = b->GetRect();
        EXPECT_NEAR((float)i * (bs.x + 0.005f), r.left, 1e-6f) << i;
        EXPECT_NEAR(bs.x, r.right - r.left, 1e-6f);
        EXPECT_NEAR(0.0f, r.top, 1e-6f);
        EXPECT_EQ(i == 0, b->GetState());
    }

    // the highlight is the group's: one button at a time
    this->Move(Center(g->GetButton(1)).x, Center(g->GetButton(1)).y);
    EXPECT_TRUE(g->GetButton(1)->GetMouseOver());
    EXPECT_FALSE(g->GetButton(0)->GetMouseOver());
    this->TakeEvents();
    this->ClickOn(g->GetButton(1));
    EXPECT_EQ(1, g->GetSelection());
    EXPECT_EQ("Button1, g2", this->TakeEvents(zGuiEvent::Action));
    // the selected option clicked again stays selected and still reports
    this->ClickOn(g->GetButton(1));
    EXPECT_EQ(1, g->GetSelection());
    EXPECT_TRUE(g->GetButton(1)->GetState());
    EXPECT_FALSE(g->GetButton(0)->GetState());
    EXPECT_EQ("Button1, g2", this->TakeEvents(zGuiEvent::Action));

    // shown again: the same three buttons, selection kept
    zGuiCheckButton* first[3] = { g->GetButton(0), g->GetButton(1), g->GetButton(2) };
    g->Hide();
    EXPECT_EQ(0, g->GetNumAttachments());
    g->Show();
    int children = 0;
    for (zRoot* c = g->GetHead(); c; c = c->GetSucc())
    {
        children++;
    }
    EXPECT_EQ(3, children);
    ASSERT_EQ(3, g->GetNumButtons());
    for (int i = 0; i < 3; i++)
    {
        EXPECT_EQ(first[i], g->GetButton(i));
    }
    EXPECT_TRUE(g->GetButton(1)->GetState());
    EXPECT_EQ(6, g->GetNumAttachments());
}

//------------------------------------------------------------------------------
namespace
{
class GuiTabs : public GuiCheck
{
protected:
    void SetUp() override
    {
        GuiCheck::SetUp();
        // less half a texel: (0.05, 0.03) of a 1024 x 768 display
        for (const char* n : { "tabbutton_n", "tabbutton_p", "tabbutton_h" })
        {
            this->Brush(n, 0, 128, 0.05f * 1024.0f + 0.5f, 0.03f * 768.0f + 0.5f);
        }
        this->tabs = this->New<zGuiTabbedLayout>("zguitabbedlayout", this->window, "tabs");
        this->tabs->SetShown(false);
        this->tabs->SetRect(zGuiRect(0.0f, 0.0f, 0.5f, 0.5f));
    }
    /// the tab whose page is shown, checking that it is the only one and its button the only checked
    int ShownPage()
    {
        int shown = -1;
        for (int i = 0; i < this->tabs->GetNumTabs(); i++)
        {
            const bool page = this->tabs->GetChildLayoutAt(i)->IsShown();
            EXPECT_EQ(page, this->tabs->GetTabButtonAt(i)->GetState()) << i;
            if (page)
            {
                EXPECT_EQ(-1, shown) << "two pages shown";
                shown = i;
            }
        }
        return shown;
    }
    zGuiTabbedLayout* tabs = 0;
};

/// notes its own shows and hides
class PageWidget : public zGuiWidget
{
public:
    static inline int shows = 0;
    static inline int hides = 0;
    void OnShow() override
    {
        shows++;
        zGuiWidget::OnShow();
    }
    void OnHide() override
    {
        hides++;
        zGuiWidget::OnHide();
    }
};
} // namespace

TEST_F(GuiTabs, TabsSitSideBySideAndPagesFollowTheClickedTab)
{
    this->AddWidgetClass<PageWidget>("zpagewidget");
    this->tabs->SetNumTabs(4);
    EXPECT_EQ(4, this->tabs->GetNumTabs());
    EXPECT_STREQ("TabButton3", this->tabs->GetTabButtonAt(3)->GetName());
    EXPECT_STREQ("ChildForm3", this->tabs->GetChildLayoutAt(3)->GetName());
    // a widget on page 1, counting its shows and hides
    PageWidget::shows = PageWidget::hides = 0;
    this->New<PageWidget>("zpagewidget", this->tabs->GetChildLayoutAt(1), "w");
    this->tabs->Show();

    for (int i = 0; i < 4; i++)
    {
        const zGuiRect r = this->tabs->GetTabButtonAt(i)->GetRect();
        EXPECT_NEAR(0.05f * (float)i, r.left, 1e-5f) << i;
        EXPECT_NEAR(0.0f, r.top, 1e-5f);
        EXPECT_NEAR(0.05f, r.right - r.left, 1e-5f);
        EXPECT_NEAR(0.03f, r.bottom - r.top, 1e-5f);
        zGuiFormLayout* page = this->tabs->GetChildLayoutAt(i);
        EXPECT_NEAR(0.2f, page->GetMinSize().x, 1e-5f);
        EXPECT_NEAR(0.03f, page->GetMinSize().y, 1e-5f);
    }
    EXPECT_EQ(0, this->tabs->GetActiveTab());
    EXPECT_EQ(0, this->ShownPage());
    // the active page fills the layout below the tabs
    const zGuiRect page0 = this->tabs->GetChildLayoutAt(0)->GetRect();
    EXPECT_NEAR(0.03f, page0.top, 1e-5f);
    EXPECT_NEAR(0.5f, page0.right, 1e-5f);
    EXPECT_NEAR(0.5f, page0.bottom, 1e-5f);
    const int hidesBefore = PageWidget::hides;

    struct Case
    {
        int click;
        int active;
    };
    // another tab, the active one again, then back
    const Case cases[] = { { 2, 2 }, { 2, 2 }, { 1, 1 }, { 0, 0 } };
    for (const Case& c : cases)
    {
        this->ClickOn(this->tabs->GetTabButtonAt(c.click));
        EXPECT_EQ(c.active, this->tabs->GetActiveTab()) << c.click;
        EXPECT_EQ(c.active, this->ShownPage()) << c.click;
    }
    // the widget on page 1 saw one hide per show
    EXPECT_EQ(PageWidget::shows, PageWidget::hides + (this->tabs->GetChildLayoutAt(1)->IsShown() ? 1 : 0));
    EXPECT_GT(PageWidget::hides, hidesBefore);

    // hidden, another tab chosen, shown again
    this->tabs->Hide();
    EXPECT_EQ(0, this->tabs->GetNumAttachments());
    this->tabs->SetActiveTab(3);
    this->tabs->Show();
    EXPECT_EQ(3, this->ShownPage());
    EXPECT_EQ(PageWidget::shows, PageWidget::hides);
}

TEST_F(GuiTabs, ChangingTheTabCountKeepsTheActiveTabAndTheLayoutValid)
{
    this->tabs->SetNumTabs(4);
    this->tabs->SetActiveTab(3);
    EXPECT_EQ(3, this->tabs->GetActiveTab());
    // fewer tabs: the active one moves inside the count, and showing works
    this->tabs->SetNumTabs(2);
    EXPECT_EQ(1, this->tabs->GetActiveTab());
    this->tabs->Show();
    EXPECT_EQ(1, this->ShownPage());

    // while shown: the pages are rebuilt and laid out, nothing points at released widgets
    this->tabs->SetNumTabs(3);
    EXPECT_EQ(3 * 6, this->tabs->GetNumAttachments());
    this->tabs->SetRect(zGuiRect(0.0f, 0.0f, 0.6f, 0.4f));
    this->Frame();
    EXPECT_EQ(1, this->ShownPage());
    EXPECT_NEAR(0.10f, this->tabs->GetTabButtonAt(2)->GetRect().left, 1e-5f);
    EXPECT_NEAR(0.15f, this->tabs->GetChildLayoutAt(1)->GetMinSize().x, 1e-5f);
    int children = 0;
    for (zRoot* c = this->tabs->GetHead(); c; c = c->GetSucc())
    {
        children++;
    }
    EXPECT_EQ(6, children);
    this->ClickOn(this->tabs->GetTabButtonAt(2));
    EXPECT_EQ(2, this->ShownPage());
}

TEST_F(GuiTabs, APlainButtonOnAPageIsNoTab)
{
    this->tabs->SetNumTabs(2);
    this->tabs->SetActiveTab(1);
    this->tabs->Show();
    this->Frame();
    zGuiButton* plain = this->New<zGuiButton>("zguibutton", this->tabs->GetChildLayoutAt(1), "plain");
    plain->SetRect(zGuiRect(0.3f, 0.3f, 0.4f, 0.4f));
    plain->Show();
    this->Frame();
    // its "Action" reaches the layout, which only asks whether it is a tab
    this->tabs->OnEvent(zGuiEvent(plain, zGuiEvent::Action));
    this->ClickOn(plain);
    EXPECT_EQ(1, this->tabs->GetActiveTab());
    EXPECT_EQ(1, this->ShownPage());
    this->ClickOn(this->tabs->GetTabButtonAt(0));
    EXPECT_EQ(0, this->ShownPage());
}

TEST_F(GuiCheck, APlainButtonInAGroupIsPassedOver)
{
    zGuiCheckButtonGroup* g = this->New<zGuiCheckButtonGroup>("zguicheckbuttongroup", this->window, "group");
    zGuiCheckButton* first = this->Check(g, "b0", zGuiRect(0.1f, 0.1f, 0.18f, 0.15f));
    zGuiButton* plain = this->New<zGuiButton>("zguibutton", g, "plain");
    plain->SetRect(zGuiRect(0.2f, 0.1f, 0.28f, 0.15f));
    zGuiCheckButton* last = this->Check(g, "b2", zGuiRect(0.3f, 0.1f, 0.38f, 0.15f));
    EXPECT_EQ(nullptr, g->GetButton(1));
    g->SetChecked(2);
    EXPECT_EQ(2, g->GetChecked());
    EXPECT_STREQ("b2", g->GetCheckedText());
    this->ClickOn(plain);
    this->ClickOn(first);
    EXPECT_TRUE(first->GetState());
    EXPECT_FALSE(last->GetState());
    EXPECT_EQ(0, g->GetChecked());
}

}  // namespace gui_check_test
