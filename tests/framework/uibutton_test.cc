// Buttons, check buttons and their groups, tabs: input scripts through the
// UI server, the visual state each frame selects, the events the window
// gets.
#include <sstream>
#include "framework/ui/button.h"
#include "framework/ui/checkbutton.h"
#include "framework/ui/checkbuttongroup.h"
#include "framework/ui/frame.h"
#include "framework/ui/tab.h"
#include "framework/ui/tablayout.h"
#include "framework/ui/textbutton.h"
#include "uicontrolfixture.h"

// kept to this file: the test files are compiled in batches
namespace uibutton_test
{

using namespace UiControlTest;

namespace
{
// a button in the middle of the screen: x 0.375..0.625, y 0.417..0.583
const vector2 In(0.5f, 0.5f);
const vector2 Out(0.1f, 0.1f);

} // namespace

TEST_F(UiControls, ButtonClickScripts)
{
    Ptr<LogWindow> w = this->Open("button", Layout(ButtonEl("Button", "ok", 0, 0, 1, 0.5, "OK")));
    UI::Button* b = (UI::Button*)w->GetCanvas()->FindChildElement("ok");
    ASSERT_TRUE(b->IsA(UI::Button::RTTI));
    EXPECT_STREQ("OK", b->GetEventName().Get());
    EXPECT_STREQ("textures:normal.dds", b->GetTexture().Get());
    const struct
    {
        const char* script;
        const char* shown;
        const char* events;
    } cases[] = {
        { "Mi F Di F Ui F", "MPM", "OK<ok " },
        // out and back in while held: the click still counts once
        { "Mi Di F Mo F Mi F Ui F", "PNPM", "OK<ok " },
        // released outside: nothing, and the focus is given back
        { "Mi Di F Mo Uo F", "PN", "" },
        // a release without a press inside it
        { "Do Mi Ui F", "M", "" },
        { "Mo F Mi F Mo F", "NMN", "" },
    };
    double time = 0.0;
    // a script of input and frames; the state letters the frames showed (N, P, M, D)
    auto run = [&](const std::string& script) {
        std::istringstream in(script);
        std::string step, shown;
        while (in >> step)
        {
            const vector2& p = (step.size() > 1 && step[1] == 'i') ? In : Out;
            switch (step[0])
            {
            case 'M': this->Move(p); break;
            case 'D': this->Down(p); break;
            case 'U': this->Up(p); break;
            case 'F':
                this->Frame(time += 0.02);
                shown += "NPMD"[b->GetVisualState()];
                break;
            }
        }
        return shown;
    };
    for (const auto& c : cases)
    {
        this->Move(Out);
        this->Frame(time);
        w->Take();
        EXPECT_EQ(c.shown, run(c.script)) << c.script;
        EXPECT_EQ(c.events, w->Take()) << c.script;
        EXPECT_FALSE(b->HasFocus()) << c.script;
        EXPECT_FALSE(b->IsPressed()) << c.script;
    }
    // only the active state node shows
    b->SetVisualState(UI::Button::MouseOver);
    for (const char* node : { "normal", "pressed", "mouseover", "disabled" })
        EXPECT_EQ(0 == strcmp(node, "mouseover"), ((zTransformNode*)b->GetGfxNode()->Find(node))->IsActive()) << node;
    // the hook no input calls
    EXPECT_TRUE(b->OnLeftButtonPressed(In));
    EXPECT_EQ("OK_pressed<ok ", w->Take());
    w->Close();
}

TEST_F(UiControls, ButtonDisabledWhileHeldLetsThePressGo)
{
    Ptr<LogWindow> w = this->Open("button", Layout(ButtonEl("Button", "ok", 0, 0, 1, 0.5, "OK")));
    UI::Button* b = (UI::Button*)w->GetCanvas()->FindChildElement("ok");
    this->Move(In);
    this->Down(In);
    EXPECT_TRUE(b->HasFocus());
    b->SetEnabled(false);
    this->Frame(0.1);
    EXPECT_EQ(UI::Button::Disabled, b->GetVisualState());
    EXPECT_FALSE(b->IsPressed());
    EXPECT_FALSE(b->HasFocus());
    this->Up(In);
    this->Frame(0.2);
    EXPECT_EQ("", w->Take());
    // enabled again it works as before
    b->SetEnabled(true);
    this->Click(In);
    EXPECT_EQ("OK<ok ", w->Take());

    // without a "disabled" node the state stays where it was
    Ptr<LogWindow> w2 = this->Open("bare", Layout(ButtonEl("Button", "bare", 0, 0, 1, 0.5, "B", 1)));
    UI::Button* bare = (UI::Button*)w2->GetCanvas()->FindChildElement("bare");
    bare->SetEnabled(false);
    this->Frame(0.3);
    EXPECT_EQ(UI::Button::Normal, bare->GetVisualState());
    w2->Close();
    w->Close();
}

TEST_F(UiControls, ButtonMouseOverSoundOncePerEntry)
{
    Ptr<LogWindow> w = this->Open("button", Layout(ButtonEl("Button", "ok", 0, 0, 1, 0.5, "OK", 1)));
    UI::Button* b = (UI::Button*)w->GetCanvas()->FindChildElement("ok");
    double t = 0.0;
    // hovering three frames, leaving, coming back: two sounds; a button with
    // only its "normal" node keeps showing it
    for (const vector2& p : { In, In, In, Out, In })
    {
        this->Move(p);
        this->Frame(t += 0.02);
        EXPECT_EQ(UI::Button::Normal, b->GetVisualState());
    }
    EXPECT_EQ(2, b->GetMouseOverSoundCount());
    b->SetPlayMouseOverSound(false);
    this->Move(Out);
    this->Frame(t += 0.02);
    this->Move(In);
    this->Frame(t += 0.02);
    EXPECT_EQ(2, b->GetMouseOverSoundCount());
    w->Close();
}

TEST_F(UiControls, ButtonStateTexturesAndCopies)
{
    Ptr<LogWindow> w = this->Open("button", Layout(ButtonEl("Button", "full", -1, 0, 1, 0.5, "FULL") +
                                                    ButtonEl("Button", "three", 1, 0, 1, 0.5, "THREE", 7)));
    UI::Button* full = (UI::Button*)w->GetCanvas()->FindChildElement("full");
    UI::Button* three = (UI::Button*)w->GetCanvas()->FindChildElement("three");
    // a hidden state finds its texture below its node
    EXPECT_STREQ("textures:disabled.dds", full->GetStateTexture(UI::Button::Disabled).Get());
    three->SetStateTexture(UI::Button::NumVisualStates, "textures:x.dds");
    for (int s = 0; s < 3; s++)
        EXPECT_STREQ("textures:x.dds", three->GetStateTexture(s).Get()) << s;
    // a state the layout lacks has no texture: refused with a line
    testing::internal::CaptureStdout();
    EXPECT_STREQ("", three->GetStateTexture(UI::Button::Disabled).Get());
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find(
                                     "button 'three' has no state node \"Disabled\"; it has no texture there"));
    EXPECT_DEATH(three->SetVisualState(4), "state < NumVisualStates");
    // the same state again marks nothing but still sets the nodes
    full->SetVisualState(UI::Button::Pressed);
    ((zTransformNode*)full->GetGfxNode()->Find("normal"))->SetActive(true);
    w->SetDirty(false);
    full->SetVisualState(UI::Button::Pressed);
    EXPECT_FALSE(w->IsDirty());
    EXPECT_FALSE(((zTransformNode*)full->GetGfxNode()->Find("normal"))->IsActive());

    // a copy takes the event and every state's texture
    full->SetStateTexture(UI::Button::MouseOver, "textures:hover2.dds");
    UI::Button* copy = (UI::Button*)full->Clone("copy", 0);
    ASSERT_TRUE(copy->IsA(UI::Button::RTTI));
    EXPECT_STREQ("FULL", copy->GetEventName().Get());
    EXPECT_STREQ("textures:hover2.dds", copy->GetStateTexture(UI::Button::MouseOver).Get());
    // a copy of a button without every state node has the states it has
    testing::internal::CaptureStdout();
    UI::Element* copy3 = three->Clone("copy3", 0);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(copy3 && copy3->IsA(UI::Button::RTTI));
    EXPECT_STREQ("textures:x.dds", ((UI::Button*)copy3)->GetStateTexture(UI::Button::Normal).Get());
    w->Close();
}

TEST_F(UiControls, CheckButtonsAndRadioGroups)
{
    // a group of three along the top, a free check button below
    Ptr<LogWindow> w = this->Open(
        "checks",
        Layout(El("CheckButtonGroup", "group", 0, 1, 3, 0.5,
                  ButtonEl("CheckButton", "a", -1, 0, 0.5, 0.4, "A") + ButtonEl("CheckButton", "b", 0, 0, 0.5, 0.4, "B") +
                      ButtonEl("CheckButton", "c", 1, 0, 0.5, 0.4, "C")) +
               ButtonEl("CheckButton", "free", 0, -1, 0.5, 0.4, "FREE")));
    UI::CheckButtonGroup* g = (UI::CheckButtonGroup*)w->GetCanvas()->FindChildElement("group");
    ASSERT_TRUE(g->IsA(UI::CheckButtonGroup::RTTI));
    ASSERT_EQ(3, g->GetCheckButtons().Size());
    EXPECT_EQ(0, g->GetCheckedIndex());
    UI::CheckButton* c = (UI::CheckButton*)g->FindChildElement("c");
    const vector2 pa = g->FindChildElement("a")->GetScreenPosition();
    const vector2 pc = c->GetScreenPosition();
    auto checked = [&]() {
        std::string s;
        for (IndexT i = 0; i < g->GetCheckButtons().Size(); i++)
            s += g->GetCheckButtons()[i]->IsChecked() ? "x" : "-";
        return s;
    };
    this->Click(pc);
    EXPECT_EQ("--x", checked());
    EXPECT_EQ("C<c ", w->Take());
    // pressing the checked member leaves it checked
    this->Click(pc);
    EXPECT_EQ("--x", checked());
    EXPECT_EQ(2, g->GetCheckedIndex());
    EXPECT_EQ(c, g->GetCheckedButton());
    this->Frame(0.1);
    EXPECT_EQ(UI::Button::Pressed, c->GetVisualState());
    // pressed on, dragged off, released outside: changed at the press, event sent
    this->Move(pa);
    this->Down(pa);
    this->Move(Out);
    this->Up(Out);
    EXPECT_EQ("x--", checked());
    w->Take();
    // set from code
    g->SetCheckedIndex(1);
    EXPECT_EQ("-x-", checked());
    c->SetChecked(true);
    EXPECT_EQ("-xx", checked());
    EXPECT_DEATH(g->SetCheckedIndex(3), "index >= 0 && index < this->checkButtons.Size\\(\\)");

    // without a group each press toggles
    UI::CheckButton* free = (UI::CheckButton*)w->GetCanvas()->FindChildElement("free");
    const vector2 pf = free->GetScreenPosition();
    this->Click(pf);
    EXPECT_TRUE(free->IsChecked());
    this->Click(pf);
    EXPECT_FALSE(free->IsChecked());
    EXPECT_EQ("FREE<free FREE<free ", w->Take());

    // joining: the free button moves under the group, unchecked, as the fourth member
    free->SetChecked(true);
    g->AddCheckButton(free);
    EXPECT_EQ(4, g->GetCheckButtons().Size());
    EXPECT_FALSE(free->IsChecked());
    EXPECT_EQ(g, free->GetParent());
    EXPECT_EQ(g->GetGfxNode(), free->GetGfxNode()->GetParent());
    // leaving by name keeps the element where it is
    g->RemoveCheckButtonByName("free");
    EXPECT_EQ(3, g->GetCheckButtons().Size());
    EXPECT_FALSE(free->HasGroup());
    EXPECT_EQ(g, free->GetParent());
    g->RemoveCheckButton(c);
    EXPECT_EQ(2, g->GetCheckButtons().Size());
    EXPECT_EQ(nullptr, g->FindChildElement("c"));
    w->Close();
}

TEST_F(UiControls, CloningGroupsAndMembers)
{
    Ptr<LogWindow> w = this->Open(
        "checks", Layout(El("CheckButtonGroup", "group", 0, 1, 3, 0.5,
                            ButtonEl("CheckButton", "a", -1, 0, 0.5, 0.4, "A") +
                                ButtonEl("CheckButton", "b", 0, 0, 0.5, 0.4, "B"))));
    UI::CheckButtonGroup* g = (UI::CheckButtonGroup*)w->GetCanvas()->FindChildElement("group");
    g->SetCheckedIndex(1);
    // one member cloned into its group: one more member, unchecked, at the end
    UI::Element* a2 = g->FindChildElement("a")->Clone("a2", 0);
    ASSERT_EQ(3, g->GetCheckButtons().Size());
    EXPECT_EQ(a2, g->GetCheckButtons()[2].get());
    EXPECT_FALSE(((UI::CheckButton*)a2)->IsChecked());
    EXPECT_EQ(1, g->GetCheckedIndex());

    // the whole group cloned: the copy has its own members, the source keeps its own
    UI::Element* e = g->Clone("group2", 0);
    ASSERT_TRUE(e->IsA(UI::CheckButtonGroup::RTTI));
    UI::CheckButtonGroup* g2 = (UI::CheckButtonGroup*)e;
    EXPECT_EQ(3, g->GetCheckButtons().Size());
    ASSERT_EQ(3, g2->GetCheckButtons().Size());
    for (IndexT i = 0; i < 3; i++)
    {
        EXPECT_EQ(g2, g2->GetCheckButtons()[i]->GetGroup()) << i;
        EXPECT_EQ(g2, g2->GetCheckButtons()[i]->GetParent()) << i;
        EXPECT_EQ(g, g->GetCheckButtons()[i]->GetParent()) << i;
    }
    EXPECT_EQ(1, g2->GetCheckedIndex());
    // the two groups are apart
    g2->SetCheckedIndex(0);
    EXPECT_EQ(1, g->GetCheckedIndex());
    w->Close();
}

TEST_F(UiControls, TabsSelectOnPressAndReportInOrder)
{
    auto tab = [](const char* name, float x, const char* event) {
        std::string headerName = std::string("header_") + name;
        return El("Tab", name, 0, 0, 4, 3,
                  TextButtonEl(headerName.c_str(), x, 1.2f, 0.8f, 0.3f, event, name) +
                      El("Frame", "page", 0, -0.2f, 3.5f, 2.5f, Skin("look")) +
                      TextButtonEl("second", x, 0.8f, 0.8f, 0.3f, "SECOND", "x"));
    };
    Ptr<LogWindow> w = this->Open(
        "tabs", Layout(El("TabLayout", "tabs", 0, 0, 4, 3,
                          tab("one", -1.0f, "ONE") + tab("two", 0.0f, "TWO") +
                              El("Frame", "deeper", 0, 0, 1, 1, El("Tab", "notatab", 0, 0, 1, 1)))));
    UI::TabLayout* tabs = (UI::TabLayout*)w->GetCanvas()->FindChildElement("tabs");
    ASSERT_TRUE(tabs->IsA(UI::TabLayout::RTTI));
    ASSERT_EQ(2, tabs->GetNumTabs());
    EXPECT_EQ(0, tabs->GetSelectedIndex());
    EXPECT_STREQ("header_one", tabs->GetTab(0)->GetButton()->GetName().Get());
    EXPECT_TRUE(tabs->GetTab(0)->GetButton()->IsToggleMode());
    EXPECT_TRUE(tabs->GetTab(0)->GetPage()->GetOwnVisible());
    EXPECT_FALSE(tabs->GetTab(1)->GetPage()->GetOwnVisible());
    EXPECT_TRUE(tabs->GetTab(0)->GetButton()->HasFocus());
    // creation reported the first selection
    EXPECT_EQ("UI_TAB_SEL<tabs ", w->Take());

    const vector2 two = tabs->GetTab(1)->GetButton()->GetScreenPosition();
    this->Move(two);
    this->Down(two);
    EXPECT_EQ("UI_TAB_SEL<tabs ", w->Take());
    EXPECT_EQ(1, tabs->GetSelectedIndex());
    EXPECT_FALSE(tabs->GetTab(0)->GetPage()->GetOwnVisible());
    EXPECT_TRUE(tabs->GetTab(1)->GetPage()->GetOwnVisible());
    EXPECT_TRUE(tabs->GetTab(1)->GetButton()->IsPressed());
    EXPECT_FALSE(tabs->GetTab(0)->GetButton()->IsPressed());
    this->Up(two);
    EXPECT_EQ("TWO<header_two ", w->Take());
    this->Frame(0.1);
    EXPECT_EQ(UI::Button::Pressed, tabs->GetTab(1)->GetButton()->GetVisualState());
    EXPECT_EQ(UI::Button::Normal, tabs->GetTab(0)->GetButton()->GetVisualState());

    // a press beside the headers selects nothing
    this->Down(vector2(0.9f, 0.9f));
    this->Up(vector2(0.9f, 0.9f));
    EXPECT_EQ(1, tabs->GetSelectedIndex());
    EXPECT_DEATH(tabs->Select(2), "i >= 0 && i < this->tabs.Size\\(\\)");
    w->Close();
}

}  // namespace uibutton_test
