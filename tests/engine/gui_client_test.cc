//------------------------------------------------------------------------------
//  gui_client_test.cc
//  Form layouts, client windows (parts, moving, resizing, closing),
//  labels, text labels and buttons of the system GUI, driven by input
//  events through the GUI server's frame.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include "engine/gfx2/zfont2.h"
#include "engine/gui/zguibutton.h"
#include "engine/gui/zguiclientwindow.h"
#include "engine/gui/zguicolorlabel.h"
#include "engine/gui/zguiformlayout.h"
#include "engine/gui/zguilabel.h"
#include "engine/resource/zresourceserver.h"
#include "guifixture.h"

// kept to this file: the test files are compiled in batches
namespace gui_client_test
{

namespace
{
// Adds to the GUI fixture a way to open a client window, to drag with the mouse and to compare
// rectangles as text. Positions are fractions of the screen, from 0 to 1, with the origin at the
// top left. Input takes effect in a frame, so the tests send events, run a frame and then look at
// the widgets or at the recorded events and draw calls.
class GuiClient : public TestSupport::GuiFixture
{
protected:
    /// a shown client window at the rectangle, after one frame
    zGuiClientWindow* Client(float l, float t, float r, float b)
    {
        // The cast relies on the class name given here; NewWindow itself hands out the base window
        // type.
        zGuiClientWindow* w = (zGuiClientWindow*)this->gui->NewWindow("zguiclientwindow", true);
        w->SetRect(zGuiRect(l, t, r, b));
        this->Frame();
        return w;
    }
    /// the rectangle as text, to 4 places
    static std::string Rect(const zGuiRect& r)
    {
        char buf[96];
        // Rounding to four places lets results of float arithmetic be compared with plain text,
        // and a failed check then prints all four edges at once.
        snprintf(buf, sizeof(buf), "%.4f %.4f %.4f %.4f", r.left, r.top, r.right, r.bottom);
        return buf;
    }
    /// a press at one point, a move to the other and the release there, each its own frame
    void Drag(float x0, float y0, float x1, float y1)
    {
        this->Move(x0, y0);
        // Mouse puts the event into the queue and the Frame after it delivers it. The move comes
        // first so that the widget under the mouse is known when the press arrives.
        this->Mouse(Z_INPUT_BUTTON_DOWN, 0, x0, y0);
        this->Frame();
        this->Move(x1, y1);
        this->Mouse(Z_INPUT_BUTTON_UP, 0, x1, y1);
        this->Frame();
    }
    /// the title bar's height: the "titlebar" brush, 20.5 texels of 768
    const float titleHeight = 20.5f / 768.0f;
};
} // namespace

//------------------------------------------------------------------------------
TEST_F(GuiClient, FormLayoutPlacesByFormPosAndWidgetAttachmentsInThreePasses)
{
    struct Case
    {
        const char* what;
        float formW, formH;
        // one widget "a" with its start rectangle and size limits, and "b"
        zGuiRect a, b;
        vector2 aMin;
        // A plain function pointer, so the lambdas below cannot capture and get the form and both
        // widgets as arguments. They only add records; the widgets move when the form's rectangle
        // is set.
        void (*attach)(zGuiFormLayout* f, zGuiWidget* a, zGuiWidget* b);
        const char* aOut;
        const char* bOut;
    };
    typedef zGuiFormLayout F;
    const Case cases[] = {
        { "a Top record moves only the top edge", 1.0f, 0.5f, { 0, 0, 0.2f, 0.1f }, { 0, 0, 0, 0 }, { 0, 0 },
          [](F* f, zGuiWidget* a, zGuiWidget*) {
              // The form is 1.0 wide: left becomes 0.01 and right 1.0 - 0.01 = 0.99. No record
              // names the bottom, so it keeps 0.1 while the top goes to 0.02.
              f->AttachForm(a, F::Left, 0.01f);
              f->AttachForm(a, F::Right, 0.01f);
              f->AttachForm(a, F::Top, 0.02f);
          },
          "0.0100 0.0200 0.9900 0.1000", "0.0000 0.0000 0.0000 0.0000" },
        { "pass 2 centres again after a later Form record", 1.0f, 0.5f, { 0, 0, 0.2f, 0.1f }, { 0, 0, 0, 0 }, { 0, 0 },
          [](F* f, zGuiWidget* a, zGuiWidget*) {
              // The centre record puts the width of 0.2 at 0.4 to 0.6, then the Form record pulls
              // the right edge to 1.0 - 0.5 = 0.5. The remaining width of 0.1 is centred again in
              // the second pass, at 0.45 to 0.55.
              f->AttachPos(a, F::HCenter, 0.5f);
              f->AttachForm(a, F::Right, 0.5f);
          },
          "0.4500 0.0000 0.5500 0.1000", "0.0000 0.0000 0.0000 0.0000" },
        { "a widget below another", 1.0f, 0.5f, { 0, 0.1f, 0.2f, 0.2f }, { 0, 0.4f, 0.2f, 0.45f }, { 0, 0 },
          [](F* f, zGuiWidget* a, zGuiWidget* b) {
              // A position is a fraction of the form: 0.6 of the height 0.5 gives a bottom of 0.3.
              // Widget b starts 0.01 below that, at 0.31, so the edge of a must be settled before
              // b is placed.
              f->AttachPos(a, F::Bottom, 0.6f);
              f->AttachWidget(b, F::Top, a, 0.01f);
          },
          "0.0000 0.1000 0.2000 0.3000", "0.0000 0.3100 0.2000 0.4500" },
        { "a top moved below the bottom leaves no height", 1.0f, 0.5f, { 0, 0.1f, 0.2f, 0.2f }, { 0, 0, 0.2f, 0.1f },
          { 0, 0 },
          [](F* f, zGuiWidget* a, zGuiWidget* b) { f->AttachWidget(b, F::Top, a, 0.01f); },
          "0.0000 0.1000 0.2000 0.2000", "0.0000 0.2100 0.2000 0.2100" },
        { "the minimum width keeps the attached edge", 0.4f, 0.5f, { 0, 0, 0.2f, 0.1f }, { 0, 0, 0, 0 }, { 0.3f, 0 },
          [](F* f, zGuiWidget* a, zGuiWidget*) {
              // In a form 0.4 wide the records give 0.1 to 0.3, narrower than the minimum of 0.3.
              // The right edge, attached last, stays at 0.3 and the left one gives way to 0.0.
              f->AttachForm(a, F::Left, 0.1f);
              f->AttachForm(a, F::Right, 0.1f);
          },
          "0.0000 0.0000 0.3000 0.1000", "0.0000 0.0000 0.0000 0.0000" },
        { "centre records of Form and Widget set the rectangle unchanged", 1.0f, 0.5f, { 0.1f, 0.1f, 0.2f, 0.2f },
          { 0, 0, 0.1f, 0.1f }, { 0.5f, 0.5f },
          [](F* f, zGuiWidget* a, zGuiWidget* b) {
              // Neither record moves the widget, and the minimum size of 0.5 does not enlarge it
              // either: the rectangle stays 0.1 wide and high.
              f->AttachForm(a, F::HCenter, 0.3f);
              f->AttachWidget(a, F::VCenter, b, 0.3f);
          },
          "0.1000 0.1000 0.2000 0.2000", "0.0000 0.0000 0.1000 0.1000" },
    };
    int n = 0;
    for (const Case& c : cases)
    {
        const std::string name = "form" + std::to_string(n++);
        zGuiFormLayout* form = (zGuiFormLayout*)this->ks->New("zguiformlayout", ("/res/gui/" + name).c_str());
        zGuiWidget* a = this->New<zGuiWidget>("zguiwidget", form, "a");
        zGuiWidget* b = this->New<zGuiWidget>("zguiwidget", form, "b");
        // The start rectangles go in before the layout runs, because an edge without a record
        // keeps its start value.
        a->SetRect(c.a);
        b->SetRect(c.b);
        a->SetMinSize(c.aMin);
        c.attach(form, a, b);
        // The form sits at 0.2, 0.2, yet the expected values start from 0: the rectangle of a
        // child is relative to its parent.
        form->SetRect(zGuiRect(0.2f, 0.2f, 0.2f + c.formW, 0.2f + c.formH));
        EXPECT_EQ(c.aOut, Rect(a->GetRect())) << c.what;
        EXPECT_EQ(c.bOut, Rect(b->GetRect())) << c.what;
        form->Release();
    }
}

TEST_F(GuiClient, FormLayoutHiddenOnlyStoresAndCountsItsAttachments)
{
    zGuiFormLayout* form = (zGuiFormLayout*)this->ks->New("zguiformlayout", "/res/gui/form");
    zGuiWidget* a = this->New<zGuiWidget>("zguiwidget", form, "a");
    a->SetRect(zGuiRect(0, 0, 0.5f, 0.1f));
    for (int i = 0; i < 20; i++)
    {
        // The return value is the index of the new record. Records for the same edge are not
        // merged, so twenty calls give the indices 0 to 19.
        EXPECT_EQ(i, form->AttachForm(a, zGuiFormLayout::Left, 0.01f * i));
    }
    form->Hide();
    form->SetRect(zGuiRect(0, 0, 1, 1));
    // The hidden form took the new rectangle but did not run its layout, so the widget still has
    // its start rectangle.
    EXPECT_EQ("0.0000 0.0000 0.5000 0.1000", Rect(a->GetRect()));
    EXPECT_EQ("0.0000 0.0000 1.0000 1.0000", Rect(form->GetRect()));
    form->Show();
    form->SetRect(zGuiRect(0, 0, 1, 1));
    // The records apply in the order they were added and the last one wins: 0.01 * 19 = 0.19.
    EXPECT_EQ("0.1900 0.0000 0.5000 0.1000", Rect(a->GetRect()));
    form->ClearAttachments();
    EXPECT_EQ(0, form->GetNumAttachments());
    form->Release();
}

//------------------------------------------------------------------------------
TEST_F(GuiClient, ClientWindowBuildsItsPartsOnShowAndReleasesThemOnHide)
{
    // Counted before the window exists, so the later checks hold whatever number of listeners the
    // fixture has registered.
    const int listeners = this->gui->GetNumEventListeners();
    zGuiClientWindow* w = this->Client(0.1f, 0.1f, 0.6f, 0.6f);
    EXPECT_STREQ("NoTitle", w->GetTitle());
    EXPECT_STREQ("window", w->GetDefaultBrush());
    ASSERT_NE(nullptr, w->GetTitleBar());
    EXPECT_STREQ("NoTitle", w->GetTitleBar()->GetText());
    zGuiWidget* close = (zGuiWidget*)w->Find("CloseButton");
    zGuiWidget* size = (zGuiWidget*)w->Find("SizeButton");
    ASSERT_NE(nullptr, close);
    ASSERT_NE(nullptr, size);
    const float th = this->titleHeight;
    // The minimum size comes from the title bar's height of about 0.0267: five times that in width
    // and twice in height, about 0.133 by 0.053.
    EXPECT_NEAR(5.0f * th, w->GetMinSize().x, 1e-6f);
    EXPECT_NEAR(2.0f * th, w->GetMinSize().y, 1e-6f);
    // close button 0.005 from the right, centred in the title bar; size button in the corner
    const float cs = 16.5f / 1024.0f, csy = 16.5f / 768.0f;
    // The window is 0.5 wide and its parts are placed relative to it: 0.5 - 0.005 - 0.0161 puts
    // the left edge near 0.4789. The same 16.5 texels are 0.0161 of the width but 0.0215 of the
    // height, hence the two sizes.
    EXPECT_NEAR(0.5f - 0.005f - cs, close->GetRect().left, 1e-5f);
    EXPECT_NEAR((th - csy) * 0.5f, close->GetRect().top, 1e-5f);
    EXPECT_NEAR(0.5f - 12.5f / 1024.0f, size->GetRect().left, 1e-5f);
    EXPECT_NEAR(0.5f, size->GetRect().bottom, 1e-5f);
    // the layout between the title bar and the size button, inset by the skin's border
    this->skin->SetWindowBorder(vector4(0.01f, 0.02f, 0.03f, 0.04f));
    // The rectangle is the same as before; setting it again makes the window lay out its parts
    // with the new border.
    w->SetRect(zGuiRect(0.1f, 0.1f, 0.6f, 0.6f));
    const zGuiRect lr = w->GetFormLayout()->GetRect();
    // The border's components are left, top, right and bottom, as the four checks show: 0.01 from
    // the left, 0.02 below the title bar, 0.5 - 0.03 = 0.47 on the right and 0.04 above the size
    // button.
    EXPECT_NEAR(0.01f, lr.left, 1e-6f);
    EXPECT_NEAR(th + 0.02f, lr.top, 1e-6f);
    EXPECT_NEAR(0.47f, lr.right, 1e-6f);
    EXPECT_NEAR(size->GetRect().top - 0.04f, lr.bottom, 1e-6f);
    EXPECT_EQ(listeners + 1, this->gui->GetNumEventListeners());

    // hidden and shown again: fresh parts, still one registration
    zRef<zGuiWidget> oldBar;
    // Hiding releases the parts, so a plain pointer would dangle. The zRef becomes invalid instead
    // and can still be asked.
    oldBar = w->GetTitleBar();
    w->Hide();
    EXPECT_FALSE(oldBar.isvalid());
    // No child is left at all, so the close and size pointers fetched above must not be used from
    // here on.
    EXPECT_EQ(nullptr, w->GetHead());
    w->SetTitle("Tools");
    w->Show();
    this->Frame();
    ASSERT_NE(nullptr, w->GetTitleBar());
    EXPECT_STREQ("Tools", w->GetTitleBar()->GetText());
    EXPECT_EQ(listeners + 1, this->gui->GetNumEventListeners());

    // no title bar: the layout starts at the top border; not resizable: it reaches the bottom border;
    // a window shown on its own has its parts placed at once
    w->Hide();
    // The flags are changed while the window is hidden, because the parts are chosen when they are
    // built on Show.
    w->SetFlags(zGuiClientWindow::Movable | zGuiClientWindow::Closeable);
    w->Show();
    // A missing close button yields 0.0 and fails the comparison instead of crashing on a null
    // pointer.
    EXPECT_NEAR(0.5f - 0.005f, w->Find("CloseButton") ? ((zGuiWidget*)w->Find("CloseButton"))->GetRect().right : 0.0f,
                1e-6f);
    EXPECT_EQ(nullptr, w->Find("TitleBar"));
    EXPECT_EQ(nullptr, w->Find("SizeButton"));
    EXPECT_NEAR(0.02f, w->GetFormLayout()->GetRect().top, 1e-6f);
    EXPECT_NEAR(0.5f - 0.04f, w->GetFormLayout()->GetRect().bottom, 1e-6f);
}

TEST_F(GuiClient, TitleBarDragMovesTheWindowAndKeepsItOnTheScreen)
{
    zGuiClientWindow* w = this->Client(0.7f, 0.1f, 0.9f, 0.3f);
    // The press at 0.11 lies in the title bar, which spans 0.1 to about 0.127. Moving by 0.2 would
    // give 0.9 to 1.1; the window stops at the right screen edge and keeps its width, so it ends
    // at 0.8 to 1.0.
    this->Drag(0.75f, 0.11f, 0.95f, 0.11f);
    EXPECT_EQ("0.8000 0.1000 1.0000 0.3000", Rect(w->GetRect()));
    // the release ended the move
    this->Move(0.5f, 0.5f);
    EXPECT_EQ("0.8000 0.1000 1.0000 0.3000", Rect(w->GetRect()));
    // up and left past the corner
    this->Drag(0.85f, 0.11f, 0.25f, 0.0f);
    // The move is -0.6 across and -0.11 up: 0.8 - 0.6 = 0.2 on the left, while the top would be
    // -0.01 and is held at 0.
    EXPECT_EQ("0.2000 0.0000 0.4000 0.2000", Rect(w->GetRect()));
    // the parts moved with it: the mouse over the window is the GUI's
    this->Move(0.3f, 0.1f);
    this->Frame();
    // The point lies in the window's new place but in neither of its earlier ones, so the hit test
    // must use the moved rectangle.
    EXPECT_TRUE(this->gui->IsMouseOverGui());
    this->Move(0.6f, 0.5f);
    this->Frame();
    EXPECT_FALSE(this->gui->IsMouseOverGui());
}

TEST_F(GuiClient, SizeButtonResizesDownToTheMinimumAndUpToTheScreenEdge)
{
    zGuiClientWindow* w = this->Client(0.1f, 0.1f, 0.6f, 0.6f);
    w->SetMinSize(vector2(0.25f, 0.1f));
    // The press hits the size button, the last 12.5 texels before the corner. The drag of -0.45
    // would leave a width of 0.05; the minimum of 0.25 by 0.1 holds the corner at 0.35, 0.2.
    this->Drag(0.595f, 0.595f, 0.145f, 0.145f);
    EXPECT_EQ("0.1000 0.1000 0.3500 0.2000", Rect(w->GetRect()));
    // the screen edge wins over the size
    this->Drag(0.345f, 0.195f, 1.5f, 0.5f);
    // The corner moves by the mouse's distance, so the 0.005 between the two stays: 0.2 + 0.305 =
    // 0.505 at the bottom. On the right 1.505 is cut to 1.0.
    EXPECT_EQ("0.1000 0.1000 1.0000 0.5050", Rect(w->GetRect()));
    // the layout followed
    EXPECT_NEAR(0.9f, w->GetFormLayout()->GetRect().right, 1e-6f);
}

TEST_F(GuiClient, CloseButtonFadesTheWindowOutAndTheServerReleasesIt)
{
    zGuiClientWindow* w = this->Client(0.1f, 0.1f, 0.6f, 0.6f);
    zGuiWidget* close = (zGuiWidget*)w->Find("CloseButton");
    // Mouse events use screen positions, so the button's rectangle is taken in screen space and
    // not relative to its window.
    const zGuiRect r = close->GetScreenSpaceRect();
    const float x = (r.left + r.right) * 0.5f, y = (r.top + r.bottom) * 0.5f;
    // The clock is set before the click, so that the fade starts at a known time and the later
    // step to 5.3 carries it past its end.
    this->SetTime(5.0);
    this->Move(x, y);
    this->Click(x, y);
    EXPECT_TRUE(w->IsClosing());
    this->SetTime(5.3);
    this->Frame();
    this->Frame();
    // The server has released the window by now and w dangles, so the check looks the window up by
    // its name.
    EXPECT_EQ(nullptr, this->root->Find("window0"));
}

TEST_F(GuiClient, ScriptsNameNewWindowsAndRaiseUntypedEvents)
{
    const std::string first = this->Tcl("/sys/servers/gui.newwindow zguiclientwindow false");
    const std::string second = this->Tcl("/sys/servers/gui.newwindow zguiclientwindow false");
    EXPECT_EQ("/res/gui/UserRootWindow/window0", first);
    EXPECT_EQ("/res/gui/UserRootWindow/window1", second);
    zGuiWindow* w = (zGuiWindow*)this->ks->Lookup(first.c_str());
    ASSERT_NE(nullptr, w);
    EXPECT_FALSE(w->IsShown());
    // Empties the record of what creating the windows raised, so that just the event sent by the
    // script is compared.
    this->TakeEvents();
    this->Tcl("/sys/servers/gui.putevent /res/gui/UserRootWindow buttondown");
    EXPECT_EQ("UserRootWindow 0", this->TakeEvents());
    EXPECT_FALSE(w->IsShown());
    EXPECT_STREQ("UserRootWindow", this->gui->GetRootWindow());
}

//------------------------------------------------------------------------------
TEST_F(GuiClient, ButtonsClickOnPressAndReleaseOverThemselvesUnlessSticky)
{
    zGuiClientWindow* w = this->Client(0.0f, 0.0f, 0.6f, 0.6f);
    zGuiButton* plain = this->New<zGuiButton>("zguibutton", w->GetFormLayout(), "plain");
    zGuiButton* sticky = this->New<zGuiButton>("zguibutton", w->GetFormLayout(), "sticky");
    plain->SetRect(zGuiRect(0.0f, 0.1f, 0.1f, 0.15f));
    sticky->SetRect(zGuiRect(0.2f, 0.1f, 0.3f, 0.15f));
    sticky->SetStickyMouse(true);
    for (zGuiButton* b : { plain, sticky })
    {
        // A different brush for each state makes the brush name tell which state the button is in.
        b->SetDefaultBrush("button_n");
        b->SetPressedBrush("button_p");
        b->SetHighlightBrush("button_h");
        b->SetDisabledBrush("button_d");
    }
    const zGuiRect lr = w->GetFormLayout()->GetScreenSpaceRect();
    struct Case
    {
        zGuiButton* button;
        const char* events;
    };
    // The numbers are event types. The release lands away from the button: the plain one then
    // reports nothing, while the sticky one still gets its release and its action.
    const Case cases[] = { { plain, "" }, { sticky, "sticky 2, sticky 10" } };
    for (const Case& c : cases)
    {
        const zGuiRect r = c.button->GetScreenSpaceRect();
        const float x = (r.left + r.right) * 0.5f, y = (r.top + r.bottom) * 0.5f;
        this->Move(x, y);
        EXPECT_STREQ("button_h", c.button->GetCurrentBrush().GetName().Get());
        this->Mouse(Z_INPUT_BUTTON_DOWN, 0, x, y);
        this->Frame();
        EXPECT_STREQ("button_p", c.button->GetCurrentBrush().GetName().Get());
        // The press has raised events of its own; they are dropped here so that only those of the
        // release are looked at.
        this->TakeEvents();
        // The point 0.45 into the layout is right of both buttons, the last of which ends at 0.3.
        this->Move(lr.left + 0.45f, y);
        this->Mouse(Z_INPUT_BUTTON_UP, 0, lr.left + 0.45f, y);
        this->Frame();
        // only the button's own releases and actions
        std::string got;
        std::string all = this->TakeEvents();
        for (const char* want : { " 2", " 10" })
        {
            const std::string tag = std::string(c.button->GetName()) + want;
            // The tags are looked up one by one, so got lists them in the order of the loop and
            // not in the order they arrived.
            if (all.find(tag) != std::string::npos)
            {
                got += (got.empty() ? "" : ", ") + tag;
            }
        }
        EXPECT_EQ(c.events, got) << c.button->GetName();
        EXPECT_STREQ("button_n", c.button->GetCurrentBrush().GetName().Get());
    }
    plain->Disable();
    EXPECT_STREQ("button_d", plain->GetCurrentBrush().GetName().Get());
}

TEST_F(GuiClient, ButtonsUnderAForeignModalWindowStayNormalAndInactiveWindowsRefusePresses)
{
    zGuiClientWindow* w = this->Client(0.0f, 0.0f, 0.5f, 0.5f);
    zGuiButton* b = this->New<zGuiButton>("zguibutton", w, "b");
    b->SetRect(zGuiRect(0.1f, 0.1f, 0.2f, 0.2f));
    zGuiWindow* modal = this->gui->NewWindow("zguiwindow", true);
    modal->SetRect(zGuiRect(0.6f, 0.6f, 0.9f, 0.9f));
    modal->SetModal(true);
    this->Move(0.15f, 0.15f);
    EXPECT_FALSE(b->IsMouseOver());
    EXPECT_FALSE(w->IsActive());
    // asked directly, the inactive window's button refuses the press
    EXPECT_FALSE(b->OnButtonDown(vector2(0.15f, 0.15f)));
    // The call went straight to the button, past the routing that would not have sent it a press
    // here, so the refusal is the button's own.
    EXPECT_FALSE(b->IsPressed());
    modal->SetModal(false);
    // The mouse has not moved since; a frame alone brings the button's hover state up to date.
    this->Frame();
    EXPECT_TRUE(b->IsMouseOver());
}

//------------------------------------------------------------------------------
TEST_F(GuiClient, TextLabelsDrawAlignedInsetClippedAndBlinkingText)
{
    zGuiWindow* w = this->gui->NewWindow("zguiwindow", true);
    w->SetRect(zGuiRect(0.1f, 0.1f, 0.5f, 0.5f));
    zGuiTextLabel* l = this->New<zGuiTextLabel>("zguitextlabel", w, "label");
    l->SetRect(zGuiRect(0.1f, 0.1f, 0.3f, 0.2f));
    this->gfx->texts.clear();

    // an empty text draws nothing and does not look up a font
    l->SetFont("NotLoaded");
    this->gui->Render();
    EXPECT_TRUE(this->gfx->texts.empty());
    l->SetFont("GuiSmall");

    l->SetText("hello");
    struct Case
    {
        int align;
        bool clipping, wordBreak, vCenter;
        uint32_t flags;
    };
    // Alignments 1 and 3 both centre. Clipping is the default of the font flags, so switching it
    // off is what adds a flag, NoClip.
    const Case cases[] = {
        { 0, true, false, true, zFont2::Left | zFont2::VCenter },
        { 1, true, false, true, zFont2::Center | zFont2::VCenter },
        { 2, true, false, false, zFont2::Right },
        { 3, false, true, false, zFont2::Center | zFont2::NoClip | zFont2::WordBreak },
    };
    for (const Case& c : cases)
    {
        l->SetAlignment(c.align);
        l->SetClipping(c.clipping);
        l->SetWordBreak(c.wordBreak);
        l->SetVCenter(c.vCenter);
        // The recorder collects texts across renders, so it is cleared to leave exactly the one
        // drawn for this case.
        this->gfx->texts.clear();
        this->gui->Render();
        ASSERT_EQ(1u, this->gfx->texts.size());
        EXPECT_EQ(c.flags, this->gfx->texts[0].flags) << c.align;
        EXPECT_EQ("GuiSmall", this->gfx->texts[0].font);
    }
    // the screen rectangle inset by the border
    const rectangle& r = this->gfx->texts[0].rect;
    // The window starts at 0.1 and the label 0.1 further in; a border of 0.005 then makes 0.205 on
    // the left and 0.4 - 0.005 = 0.395 on the right. Top and bottom are not inset. The reference r
    // points into the recorded texts and ends with the next clear.
    EXPECT_NEAR(0.205f, r.vmin.x, 1e-6f);
    EXPECT_NEAR(0.2f, r.vmin.y, 1e-6f);
    EXPECT_NEAR(0.395f, r.vmax.x, 1e-6f);
    EXPECT_NEAR(0.3f, r.vmax.y, 1e-6f);

    // blinking: the text colour every 0.3 s of GUI time, whatever the blink period
    l->SetColor(vector4(1, 0, 0, 1));
    l->SetBlinkColor(vector4(0, 0, 1, 1));
    l->SetBlinkPeriod(5.0);
    l->SetBlinking(true, 0.0);
    const struct
    {
        double t;
        float blue;
    } blinks[] = { { 0.1, 0.0f }, { 0.35, 1.0f }, { 0.65, 0.0f }, { 0.95, 1.0f } };
    // Dividing by 0.3 and dropping the fraction gives 0, 1, 2 and 3 for the four times; the odd
    // ones show the blink colour. The set period of 5 seconds would show no change this early.
    for (const auto& b : blinks)
    {
        this->SetTime(b.t);
        this->gfx->texts.clear();
        this->gui->Render();
        ASSERT_EQ(1u, this->gfx->texts.size());
        // The z component is blue, 0 in the text colour and 1 in the blink colour, so it alone
        // tells the two apart.
        EXPECT_FLOAT_EQ(b.blue, this->gfx->texts[0].color.z) << b.t;
    }
    EXPECT_STREQ("", l->GetCurrentBrush().GetName().Get());

    // measuring leaves the render server's font as it was
    zFont2* before = this->gfx->GetFont();
    l->SetFont("GuiDefault");
    l->GetTextExtent();
    EXPECT_EQ(before, this->gfx->GetFont());
}

TEST_F(GuiClient, ATextButtonShiftsItsTextWhilePressed)
{
    zGuiWindow* w = this->gui->NewWindow("zguiwindow", true);
    w->SetRect(zGuiRect(0.0f, 0.0f, 0.5f, 0.5f));
    zGuiTextButton* b = this->New<zGuiTextButton>("zguitextbutton", w, "ok");
    b->SetRect(zGuiRect(0.1f, 0.1f, 0.2f, 0.15f));
    b->SetText("OK");
    this->Frame();
    this->Move(0.15f, 0.12f);
    this->Mouse(Z_INPUT_BUTTON_DOWN, 0, 0.15f, 0.12f);
    this->Frame();
    ASSERT_TRUE(b->IsPressed());
    struct Case
    {
        vector2 offset;
        float left;
    };
    // The button starts at 0.1 and its text is inset by 0.005, giving 0.105. The pressed offset of
    // 0.0015 is added to that, giving 0.1065.
    const Case cases[] = { { vector2(0.0015f, 0.0015f), 0.1065f }, { vector2(0.0f, 0.0f), 0.105f } };
    for (const Case& c : cases)
    {
        b->SetPressedOffset(c.offset);
        this->gfx->texts.clear();
        this->gui->Render();
        ASSERT_EQ(1u, this->gfx->texts.size());
        EXPECT_NEAR(c.left, this->gfx->texts[0].rect.vmin.x, 1e-6f);
    }
    this->Mouse(Z_INPUT_BUTTON_UP, 0, 0.15f, 0.12f);
    // The release is queued but not delivered yet, so this drops older events and leaves the
    // Action of the next frame alone.
    this->TakeEvents();
    this->Frame();
    EXPECT_EQ("ok", this->TakeEvents(zGuiEvent::Action));
}

TEST_F(GuiClient, AnUnknownFontIsSaidOnceAndTheDefaultFontShowsTheText)
{
    zGuiWindow* w = this->gui->NewWindow("zguiwindow", true);
    zGuiTextLabel* l = this->New<zGuiTextLabel>("zguitextlabel", w, "caption");
    l->SetText("text");
    l->SetFont("Nowhere");
    testing::internal::CaptureStdout();
    this->gfx->texts.clear();
    this->gui->Render();
    // The second render needs the font again; it must find the fallback without repeating the
    // message.
    this->gui->Render();
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string said = "zGuiTextLabel caption: Unknown font 'Nowhere'!";
    ASSERT_NE(std::string::npos, out.find(said)) << out;
    // The second search starts one character after the first hit, so it finds only a further copy
    // of the message.
    EXPECT_EQ(std::string::npos, out.find(said, out.find(said) + 1)) << "said once";
    int drawn = 0;
    for (const auto& t : this->gfx->texts)
    {
        if (t.text == "text")
        {
            drawn++;
            EXPECT_EQ("GuiDefault", t.font);
        }
    }
    EXPECT_EQ(2, drawn);
}

TEST_F(GuiClient, AColourSwatchWithoutItsWhiteTextureIsSaidAndGoesOn)
{
    zGuiWindow* w = this->gui->NewWindow("zguiwindow", true);
    zGuiColorLabel* swatch = this->New<zGuiColorLabel>("zguicolorlabel", w, "swatch");
    swatch->SetRect(zGuiRect(0.1f, 0.1f, 0.2f, 0.2f));
    // a new widget counts as shown: the show below loads the texture
    swatch->Hide();
    struct Case
    {
        const char* failFile;
        bool failAll;
        bool drawn;
    };
    // the skin's "white" missing: the system white; nothing loading: an empty swatch
    for (const Case& c : { Case{ "white", false, true }, Case{ "", true, false } })
    {
        // These switches are static and act on each recording texture, so they are set before
        // Show, which does the loading, and put back before the checks.
        TestSupport::RecordingTexture::failFile = c.failFile;
        TestSupport::RecordingTexture::failLoads = c.failAll;
        testing::internal::CaptureStdout();
        swatch->Show();
        // Cleared after Show, so the calls searched below come from the render and not from
        // loading.
        this->gfx->calls.clear();
        this->gui->Render();
        // Hiding lets the next round's Show load the texture anew under that round's switches.
        swatch->Hide();
        const std::string out = testing::internal::GetCapturedStdout();
        TestSupport::RecordingTexture::failFile.clear();
        TestSupport::RecordingTexture::failLoads = false;
        EXPECT_NE(std::string::npos, out.find("zGuiColorLabel: failed to load texture 'white'!")) << out;
        // The message about the system texture appears only when that one fails too. In the first
        // case it loads and is drawn; in the second both messages are printed and nothing white is
        // drawn.
        EXPECT_EQ(!c.drawn, std::string::npos != out.find("failed to load texture 'textures:system/white.dds'")) << out;
        bool white = false;
        for (const std::string& call : this->gfx->calls)
        {
            white = white || std::string::npos != call.find("white_dds");
        }
        EXPECT_EQ(c.drawn, white) << c.failFile;
    }
}

}  // namespace gui_client_test
