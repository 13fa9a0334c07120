//------------------------------------------------------------------------------
//  gui_shell_test.cc
//  The developer shell and its neighbours on the recording render server
//  with the real Tcl server: the command entry (prompt, cursor mark,
//  history, completion, its own current object, errors), the console,
//  text and message-box windows, and the dock bar.
//------------------------------------------------------------------------------
#include "support/sparsefile.h"
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/gui/zguibutton.h"
#include "engine/gui/zguicmdentry.h"
#include "engine/gui/zguiconsolewindow.h"
#include "engine/gui/zguidockwindow.h"
#include "engine/gui/zguiformlayout.h"
#include "engine/gui/zguimessagebox.h"
#include "engine/gui/zguitextview.h"
#include "engine/gui/zguitextwindow.h"
#include "engine/util/zeditline.h"
#include "guifixture.h"

// kept to this file: the test files are compiled in batches
namespace gui_shell_test
{

namespace
{
// All text is measured with this one character size, given in fractions of the screen, so the
// width of a string is its length times CharW. The message box test computes its expected width
// that way.
const float CharW = 8.0f / 1024.0f;
const float LineH = 16.0f / 512.0f;

// input server key codes
const int KeyTab = 5;
const int KeyReturn = 6;
const int KeyLeft = 18;
const int KeyUp = 19;
const int KeyDown = 21;
const int KeyInsert = 26;

/// the dock with its windows noted instead of opened
class RecDock : public zGuiDockWindow
{
public:
    // Static because the kernel creates the dock through a factory, which leaves the test no
    // constructor to pass a list to. The list is borrowed, and null means that nothing is noted.
    static inline std::vector<std::string>* opened = 0;

protected:
    // Noting the class name in place of opening lets the button test check what each click asks
    // for, whether or not the kernel knows that class.
    void OpenWindow(const char* className) override
    {
        if (opened)
        {
            opened->push_back(className);
        }
    }
};

// Type, Press and OpenShell each end by running a frame, so a test can check the result right
// after the call. ClickOn leaves the frame to Click or the caller.
class GuiShell : public TestSupport::GuiFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, since gfx, the brushes and the input used below come from
        // it.
        GuiFixture::SetUp();
        this->gfx->charSize = vector2(CharW, LineH);
        // Registers nine names, "arrowup_n" to "sliderknobvert_h", one for each pair of widget
        // part and state suffix.
        for (const char* n : { "arrowup", "arrowdown", "sliderknobvert" })
            for (const char* s : { "_n", "_p", "_h" })
                this->Brush((std::string(n) + s).c_str(), 0, 96, 16, 16);
        for (const char* n : { "slidervert_bg", "list_background" })
            this->Brush(n, 32, 96, 16, 16);
        // The size of this brush is also the expected size of a message box whose text is short,
        // so the numbers here feed the message box test.
        this->Brush("bgmessagebox", 0, 128, 200, 100);
        this->Brush("warning", 208, 128, 24, 24);
        // The static pointer now refers to a member of this fixture, so it must not outlive the
        // test; TearDown clears it.
        RecDock::opened = &this->opened;
    }
    void TearDown() override
    {
        RecDock::opened = 0;
        GuiFixture::TearDown();
    }
    // Queues one character event per byte and then runs a single frame, so the whole text arrives
    // at once. An empty string still runs the frame, which the completion and empty line steps
    // use.
    void Type(const std::string& text)
    {
        for (char c : text)
        {
            zInputEvent* e = this->input->NewEvent();
            e->SetType(Z_INPUT_KEY_CHAR);
            e->SetDeviceId(Z_INPUT_DEV_KEYBOARD);
            // Going through unsigned char keeps bytes above 127 from becoming negative indices
            // where char is signed.
            e->SetIndex((unsigned char)c);
            this->input->PutEvent(e);
        }
        this->Frame();
    }
    // Down and up are both handled in the same frame. No character event is sent, so a key pressed
    // here adds no text of its own.
    void Press(int key)
    {
        this->Key(Z_INPUT_KEY_DOWN, key);
        this->Key(Z_INPUT_KEY_UP, key);
        this->Frame();
    }
    /// a line typed and run; what it printed
    std::string Run(const std::string& line)
    {
        // Typing comes before the capture starts, so the returned text holds just what Return
        // caused. Google Test allows one stdout capture at a time, so Run must not be called while
        // another is open.
        this->Type(line);
        testing::internal::CaptureStdout();
        this->Press(KeyReturn);
        return testing::internal::GetCapturedStdout();
    }
    zGuiConsoleWindow* OpenShell()
    {
        // The cast is unchecked: the class name in the string must be one that really yields a
        // zGuiConsoleWindow.
        zGuiConsoleWindow* w = (zGuiConsoleWindow*)this->gui->NewWindow("zguiconsolewindow", true);
        this->Frame();
        return w;
    }
    /// the entry's one line ("" when it shows none)
    static std::string Shown(zGuiCmdEntry* e) { return e->GetNumLines() ? e->GetLine(0) : ""; }
    // Uses the screen space rectangle because the mouse helpers take screen positions, not
    // positions relative to a parent.
    static vector2 Center(zGuiWidget* w)
    {
        const zGuiRect r = w->GetScreenSpaceRect();
        return vector2((r.left + r.right) / 2.0f, (r.top + r.bottom) / 2.0f);
    }
    // The pointer is moved onto the widget first, so the press arrives with the mouse already over
    // it.
    void ClickOn(zGuiWidget* w)
    {
        const vector2 c = Center(w);
        this->Move(c.x, c.y);
        this->Click(c.x, c.y);
    }

    // Filled by RecDock::OpenWindow through the static pointer. It grows across clicks, so tests
    // clear it before the click they want to check.
    std::vector<std::string> opened;
};
} // namespace

//------------------------------------------------------------------------------
// Typing, the cursor mark, history, insert mode, and a line echoed as typed
TEST_F(GuiShell, CommandEntryEditsRunsAndRemembersLines)
{
    zGuiConsoleWindow* shell = this->OpenShell();
    EXPECT_STREQ("Shell", shell->GetTitle());
    zGuiCmdEntry* e = shell->GetCmdEntry();
    ASSERT_NE(nullptr, e);
    EXPECT_EQ(e->GetParent(), shell->GetFormLayout());
    // the entry fills the form, less 0.005 at the bottom
    const zGuiRect form = shell->GetFormLayout()->GetScreenSpaceRect();
    const zGuiRect r = e->GetScreenSpaceRect();
    EXPECT_NEAR(form.left, r.left, 1e-5f);
    EXPECT_NEAR(form.right, r.right, 1e-5f);
    EXPECT_NEAR(form.bottom - 0.005f, r.bottom, 1e-5f);

    this->Type("ab");
    this->Press(KeyLeft);
    // One step left in "ab" puts the mark between the letters. The mark belongs to the shown line
    // alone; the editor's content stays "ab", as the next check proves.
    EXPECT_EQ("/> a|b", Shown(e));
    EXPECT_STREQ("ab", e->GetLineEditor()->GetContent());
    this->Press(KeyDown);
    EXPECT_FALSE(e->GetLineEditor()->GetOverstrike()) << "down leaves the mode";
    this->Press(KeyInsert);
    EXPECT_TRUE(e->GetLineEditor()->GetOverstrike());
    // The second press switches overstrike off again. Otherwise the text typed next would replace
    // the "b" that the expected line still has after the cursor.
    this->Press(KeyInsert);
    // Return runs the whole line, wherever the cursor is; a "%s" is echoed as typed
    this->Type("; set pct 50%s");
    EXPECT_EQ("/> a; set pct 50%s|b", Shown(e));
    testing::internal::CaptureStdout();
    this->Press(KeyReturn);
    const std::string out = testing::internal::GetCapturedStdout();
    // The echo has no cursor mark and includes the "b" behind the cursor. Searching for this part
    // alone leaves open what the command "a" itself prints.
    EXPECT_NE(std::string::npos, out.find("/> a; set pct 50%sb\n")) << out;
    EXPECT_EQ("/> |", Shown(e));

    this->Run("set n 1");
    this->Run("set n 2");
    this->Run("set n 3");
    // The three "set n" lines plus the longer line run before them make four.
    EXPECT_EQ(4, e->GetHistorySize());
    const struct
    {
        int key;
        const char* line;
    } walk[] = { { KeyUp, "set n 3" }, { KeyUp, "set n 2" }, { KeyDown, "set n 3" }, { KeyDown, "set n 3" } };
    // Up walks from the newest line to older ones and Down walks back. The last Down is pressed on
    // the newest line already, and the line must stay "set n 3" instead of turning empty.
    for (const auto& w : walk)
    {
        this->Press(w.key);
        EXPECT_STREQ(w.line, e->GetLineEditor()->GetContent());
        EXPECT_EQ(std::string("/> ") + w.line + "|", Shown(e));
    }
    // an empty line runs but is not remembered
    this->Press(KeyDown);
    // The line still holds "set n 3" from the history walk. Without this, Run("") would run that
    // command again and not an empty line.
    e->GetLineEditor()->Clear();
    this->Run("");
    EXPECT_EQ(4, e->GetHistorySize());

    // the prompt only while the window is active
    zGuiWindow* other = this->gui->NewWindow("zguiwindow", true);
    this->Frame();
    EXPECT_EQ("", Shown(e));
    other->Close();
    other->SetCloseRequested(true);
    this->Frame();
    this->Frame();
    EXPECT_EQ("/> |", Shown(e));

    // hiding the window releases the entry with its history
    shell->Hide();
    // From here on e points to a released entry and must not be used. The checks after Show fetch
    // the entry anew, and its history starts at zero.
    EXPECT_EQ(nullptr, shell->GetCmdEntry());
    shell->Show();
    this->Frame();
    ASSERT_NE(nullptr, shell->GetCmdEntry());
    EXPECT_EQ(0, shell->GetCmdEntry()->GetHistorySize());
}

// Errors are printed and the entry goes on; results are printed; the
// entry's own current object changes the prompt and stays apart from the kernel's
TEST_F(GuiShell, CommandEntryErrorsResultsAndItsOwnCurrentObject)
{
    zGuiCmdEntry* e = this->OpenShell()->GetCmdEntry();
    ASSERT_TRUE(this->tcl->GetFailOnError() == false);
    // Switched on first, so that finding it true after the failing command shows that the entry
    // left the setting as it was. Starting from false would not tell restored from merely switched
    // off.
    this->tcl->SetFailOnError(true);

    std::string out = this->Run("expr {1/0}");
    EXPECT_NE(std::string::npos, out.find("/> expr {1/0}\n")) << out;
    EXPECT_NE(std::string::npos, out.find("*** Tcl error 'divide by zero'\n")) << out;
    EXPECT_TRUE(this->tcl->GetFailOnError()) << "restored";
    out = this->Run("expr 6*7");
    // Echo and result are looked for as one string, which also fixes their order: the echoed line,
    // then 42 directly below it.
    EXPECT_NE(std::string::npos, out.find("/> expr 6*7\n42\n")) << out;

    zRoot* kernelCwd = this->ks->GetCwd();
    out = this->Run("sel /res");
    // The echo still shows the old "/> " prompt although the command changes the object, since the
    // line is echoed with the prompt it was typed at. The new prompt is checked further down.
    EXPECT_NE(std::string::npos, out.find("/> sel /res\n/res\n")) << out;
    EXPECT_EQ(kernelCwd, this->ks->GetCwd()) << "the kernel's own is back";
    EXPECT_EQ(this->ks->Lookup("/res"), e->GetEntryCwd());
    this->Frame();
    EXPECT_EQ("/res> |", Shown(e));
    // The kernel's current object was put back after "sel", yet "psel" prints /res. So the entry's
    // own object has to be in force while a command runs.
    out = this->Run("psel");
    EXPECT_NE(std::string::npos, out.find("/res> psel\n/res\n")) << out;
}

// Tab completes child names relative to the entry's object, cycling
// through the matches; a further separator completes among the children
TEST_F(GuiShell, CommandEntryCompletesObjectNames)
{
    // The names are chosen for the matches they give: "a" and "b" each fit one child of /cmp,
    // while alpha has two children to cycle through.
    this->ks->New("zroot", "/cmp/alpha/x1");
    this->ks->New("zroot", "/cmp/alpha/x2");
    this->ks->New("zroot", "/cmp/beta");
    zGuiCmdEntry* e = this->OpenShell()->GetCmdEntry();
    // a null line: Return, which runs the line
    const struct
    {
        // Added to what the line already holds, so the rows build on each other until a null line
        // runs it.
        const char* typed;
        int tabs;
        const char* line;
    } steps[] = {
        { "sel /cmp/b", 1, "sel /cmp/beta" },
        { "", 1, "sel /cmp/beta" },
        { "", 0, nullptr },
        { "sel ..", 0, nullptr },
        { "sel a", 1, "sel alpha" },
        { "", 1, "sel alpha" },
        { "/", 1, "sel alpha/x1" },
        { "", 1, "sel alpha/x2" },
        { "", 1, "sel alpha/x1" },
        { "z", 1, "sel alpha/x1z" },
    };
    int i = 0;
    // After /cmp/beta is completed and run, "sel .." moves the entry to /cmp, so "a" completes to
    // alpha without a path. The added "/" then offers x1, x2 and x1 again, wrapping after the last
    // match. "z" makes x1z, which fits no child, so Tab leaves the line alone.
    for (const auto& s : steps)
    {
        this->Type(s.typed);
        if (!s.line)
        {
            this->Press(KeyReturn);
            continue;
        }
        for (int t = 0; t < s.tabs; t++)
            this->Press(KeyTab);
        EXPECT_STREQ(s.line, e->GetLineEditor()->GetContent()) << "step " << i++;
    }
    // The last line was completed but not run, so the object is still the one that "sel .." chose.
    EXPECT_EQ(this->ks->Lookup("/cmp"), e->GetEntryCwd());
}

//------------------------------------------------------------------------------
TEST_F(GuiShell, MessageBoxButtonsSizeAndAnswer)
{
    // Expected sizes are taken from the brushes through the GUI server, so the checks follow the
    // brush sizes set up in the fixture.
    const vector2 s = this->gui->ComputeScreenSpaceBrushSize("button_n");
    const vector2 bg = this->gui->ComputeScreenSpaceBrushSize("bgmessagebox");

    // Ok: one button, centred
    zGuiMessageBox* box = (zGuiMessageBox*)this->gui->NewWindow("zguimessagebox", false);
    box->SetText("Overwrite?");
    box->Show();
    this->Frame();
    // No type was set, so this also pins down the default: an OK button, no Cancel and no icon.
    ASSERT_NE(nullptr, box->GetOkButton());
    EXPECT_EQ(nullptr, box->GetCancelButton());
    EXPECT_EQ(nullptr, box->GetIconButton());
    EXPECT_STREQ("bgmessagebox", box->GetDefaultBrush());
    zGuiRect r = box->GetRect();
    // Left is checked against the brush width and bottom against its height, so the two lines
    // cover centring in both directions.
    EXPECT_NEAR(0.5f - bg.x / 2, r.left, 1e-5f);
    EXPECT_NEAR(0.5f + bg.y / 2, r.bottom, 1e-5f);
    const zGuiRect form = box->GetFormLayout()->GetScreenSpaceRect();
    zGuiRect ok = box->GetOkButton()->GetScreenSpaceRect();
    EXPECT_NEAR((form.left + form.right) / 2, (ok.left + ok.right) / 2, 1e-5f);
    EXPECT_NEAR(s.x, ok.right - ok.left, 1e-5f);
    EXPECT_NEAR(form.bottom - 0.005f, ok.bottom, 1e-5f);
    // Read from the bottom up, the layout is form edge, 0.005 gap, OK button, 0.005 gap, text
    // label.
    EXPECT_NEAR(ok.top - 0.005f, box->GetTextLabel()->GetScreenSpaceRect().bottom, 1e-5f);

    // OK closes the box and raises "DialogOk" once
    this->TakeEvents();
    this->ClickOn(box->GetOkButton());
    EXPECT_TRUE(box->IsClosing());
    // The event carries the name of the box that was answered. Taking the events also removes
    // them, so the empty result after another frame shows that the answer is not raised twice.
    EXPECT_EQ(box->GetName(), this->TakeEvents(zGuiEvent::DialogOk));
    this->Frame();
    EXPECT_EQ("", this->TakeEvents(zGuiEvent::DialogOk));

    // OkCancel: 0.005 in from each edge; Cancel answers; a brush set before showing stays
    box = (zGuiMessageBox*)this->gui->NewWindow("zguimessagebox", false);
    box->SetType(zGuiMessageBox::OkCancel);
    box->SetDefaultBrush("window");
    box->Show();
    this->Frame();
    EXPECT_STREQ("window", box->GetDefaultBrush());
    const zGuiRect form2 = box->GetFormLayout()->GetScreenSpaceRect();
    ok = box->GetOkButton()->GetScreenSpaceRect();
    const zGuiRect cancel = box->GetCancelButton()->GetScreenSpaceRect();
    EXPECT_NEAR(form2.left + 0.005f, ok.left, 1e-5f);
    EXPECT_NEAR(form2.right - 0.005f, cancel.right, 1e-5f);
    this->TakeEvents();
    this->ClickOn(box->GetCancelButton());
    EXPECT_EQ(box->GetName(), this->TakeEvents(zGuiEvent::DialogCancel));

    // autoSize: a long message makes the box 1.2 times its width; a short one keeps the brush
    const struct
    {
        const char* text;
        // Zero means that the width is to be computed from the text. The long message has 56
        // characters, so 1.2 * 56 * 8 / 1024 gives 0.525 of the screen.
        float width;
    } sizes[] = { { "Hi", bg.x }, { "A message far wider than the background brush of the box", 0.0f } };
    for (const auto& c : sizes)
    {
        box = (zGuiMessageBox*)this->gui->NewWindow("zguimessagebox", false);
        box->SetText(c.text);
        box->SetType(zGuiMessageBox::NoButtons);
        box->SetAutoSize(true);
        box->Show();
        const float expected = c.width > 0 ? c.width : 1.2f * (float)strlen(c.text) * CharW;
        // Read straight after Show with no frame in between, so the size and position must be
        // settled by Show itself.
        r = box->GetRect();
        EXPECT_NEAR(expected, r.right - r.left, 1e-5f) << c.text;
        // Left and right edges that add up to 1 lie equally far from the middle at 0.5.
        EXPECT_NEAR(1.0f, r.left + r.right, 1e-5f) << "centred";
        EXPECT_EQ(nullptr, box->GetOkButton());
    }

    // an icon: disabled, its brush, the label and OK beside it
    box = (zGuiMessageBox*)this->gui->NewWindow("zguimessagebox", false);
    box->SetIconBrush("warning");
    box->Show();
    ASSERT_NE(nullptr, box->GetIconButton());
    // The icon is a button widget that serves as a picture; being disabled, it is no third way to
    // answer the box.
    EXPECT_FALSE(box->GetIconButton()->IsEnabled());
    const zGuiRect icon = box->GetIconButton()->GetScreenSpaceRect();
    // With an icon the single OK button is no longer centred but starts 0.005 to the right of the
    // icon, while the label touches the icon's edge.
    EXPECT_NEAR(icon.right + 0.005f, box->GetOkButton()->GetScreenSpaceRect().left, 1e-5f);
    EXPECT_NEAR(icon.right, box->GetTextLabel()->GetScreenSpaceRect().left, 1e-5f);
    box->Hide();
    EXPECT_EQ(nullptr, box->GetIconButton());
    EXPECT_EQ(nullptr, box->GetTextLabel());
}

TEST_F(GuiShell, TextWindowShowsAFileOrSaysWhyNot)
{
    // The letters mark where an overlong line is split. The first piece holds indices 0 to 1022
    // and ends in "y"; the second starts with "z" and has the other 977 characters. A character
    // lost or doubled at the break would show.
    std::string longLine(2000, 'x');
    longLine[1022] = 'y';
    longLine[1023] = 'z';
    // The first line ends in a carriage return and line feed, the others in a line feed alone. The
    // expected lines contain neither, and the final line feed must not add an empty fifth line.
    this->Write("long.txt", "first\r\n" + longLine + "\nlast\n");
    // 4 GiB - 2 is 4294967294, which fits in 32 unsigned bits but would read as -2 in a signed
    // 32-bit integer. The window has to report the file as too large and not show its first line.
    TestSupport::SparseFile(this->Path("huge.txt"), 4 * TestSupport::GiB - 2, "first\n");
    const struct
    {
        const char* file;
        std::vector<std::string> lines;
    } cases[] = {
        { "", { "No filename!" } },
        { "tst:missing.txt", { "Could not open text file 'tst:missing.txt'!" } },
        { "tst:long.txt", { "first", longLine.substr(0, 1023), longLine.substr(1023), "last" } },
        { "tst:huge.txt", { "The text file 'tst:huge.txt' is too large!" } },
    };
    // Declared outside the loop because the window of the last case is used again afterwards.
    // Earlier windows stay open underneath it.
    zGuiTextWindow* w = 0;
    for (const auto& c : cases)
    {
        w = (zGuiTextWindow*)this->gui->NewWindow("zguitextwindow", false);
        w->SetFilename(c.file);
        w->Show();
        this->Frame();
        zGuiTextView* v = w->GetTextView();
        ASSERT_NE(nullptr, v);
        // An assertion and not an expectation, since the loop below indexes the expected lines
        // with the view's own count.
        ASSERT_EQ((int)c.lines.size(), v->GetNumLines()) << c.file;
        for (int i = 0; i < v->GetNumLines(); i++)
            EXPECT_EQ(c.lines[i], v->GetLine(i)) << c.file << " line " << i;
        // the view ends 0.005 above the close button
        EXPECT_NEAR(w->GetCloseButton()->GetScreenSpaceRect().top - 0.005f, v->GetScreenSpaceRect().bottom, 1e-5f);
    }
    // the top one closes by its button
    this->ClickOn(w->GetCloseButton());
    EXPECT_TRUE(w->IsClosing());
}

//------------------------------------------------------------------------------
TEST_F(GuiShell, DockBarButtonsAndTheirActions)
{
    // The three state brushes of every button must exist before the dock opens, because the button
    // and bar sizes checked below come from them.
    for (int i = 0; i < zGuiDockWindow::NumButtons; i++)
        for (const char* st : { "_n", "_p", "_h" })
            this->Brush((std::string(zGuiDockWindow::GetButtonDesc(i).brush) + st).c_str(), 0, 160, 32, 32);
    // Registers the recording dock as a subclass of the real one under its own class name, so
    // NewWindow can create it like any other window. This must come before the NewWindow call.
    this->ks->AddModule(
        "zrecdockwindow",
        [](zClass* cl, zKernelServer* ks) {
            // The size must be that of RecDock, the type the factory below really creates.
            cl->SetInstanceSize((int)sizeof(RecDock));
            ks->AddClass("zguidockwindow", cl);
            return true;
        },
        [] { return (zRoot*)new RecDock; });
    zGuiDockWindow* dock = (zGuiDockWindow*)this->gui->NewWindow("zrecdockwindow", true);
    this->Frame();

    // one size for every button, the bar centred on the bottom edge
    const float sx = 31.5f / 1024.0f, sy = 31.5f / 768.0f;
    const zGuiRect r = dock->GetRect();
    // Eleven buttons of 31.5 / 1024 put each end 5.5 widths from the middle. That is about 0.169,
    // so the bar runs from roughly 0.331 to 0.669.
    EXPECT_NEAR(0.5f - 5.5f * sx, r.left, 1e-5f);
    EXPECT_NEAR(0.5f + 5.5f * sx, r.right, 1e-5f);
    EXPECT_NEAR(1.0f - sy, r.top, 1e-5f);
    EXPECT_FLOAT_EQ(1.0f, r.bottom);
    EXPECT_EQ(0, dock->GetFlags());
    EXPECT_EQ(nullptr, dock->GetTitleBar());

    // Listed in bar order, so the position is the button number: 8 is HideButton and 10 is
    // QuitButton, the numbers clicked further down.
    const char* const names[] = { "ConsoleButton", "TexBrowserButton", "GfxBrowserButton", "HardpointButton",
                                  "SceneControlButton", "WatcherButton", "SysInfoButton", "AdjustDisplayButton",
                                  "HideButton", "CharacterControlButton", "QuitButton" };
    // Runs parallel to the names. A 0 marks a button that opens no window, which is the case for
    // HideButton and QuitButton.
    const char* const classes[] = { "zguiconsolewindow", "zguitexbrowserwindow", "zguigraphicsbrowserwindow",
                                    "zguihardpointsbrowserwindow", "zguiscenecontrolwindow", "zguiwatcherwindow",
                                    "zguisysteminfowindow", "zguiadjustdisplaywindow", 0,
                                    "zguicharactercontrolwindow", 0 };
    // Starts as the first button's own edge, so the first comparison holds by itself. After that,
    // each button must begin where the one before it ended.
    float left = dock->GetButton(0)->GetScreenSpaceRect().left;
    for (int i = 0; i < zGuiDockWindow::NumButtons; i++)
    {
        zGuiButton* b = dock->GetButton(i);
        ASSERT_NE(nullptr, b);
        EXPECT_STREQ(names[i], b->GetName());
        EXPECT_STREQ(zGuiDockWindow::GetButtonDesc(i).tooltip, b->GetTooltip());
        const zGuiRect br = b->GetScreenSpaceRect();
        EXPECT_NEAR(left, br.left, 1e-5f) << names[i] << ": against the one before";
        EXPECT_NEAR(sx, br.right - br.left, 1e-5f) << names[i];
        EXPECT_NEAR(sy, br.bottom - br.top, 1e-5f) << names[i];
        left = br.right;
        // Hide and quit are skipped here because a click on them changes the state of the GUI or
        // script server; both are tested separately below.
        if (!classes[i])
            continue;
        this->opened.clear();
        this->ClickOn(b);
        // Comparing the whole list shows that one click asks for exactly one window.
        EXPECT_EQ(std::vector<std::string>{ classes[i] }, this->opened) << names[i];
    }

    // a press that ends outside the button opens nothing
    this->opened.clear();
    const vector2 c = Center(dock->GetButton(0));
    this->Move(c.x, c.y);
    // Press and release are sent separately because Click uses a single position. The release at
    // 0.5 is well above the bar, whose top edge is near 0.959.
    this->Mouse(Z_INPUT_BUTTON_DOWN, 0, c.x, c.y);
    this->Frame();
    this->Move(c.x, 0.5f);
    this->Mouse(Z_INPUT_BUTTON_UP, 0, c.x, 0.5f);
    this->Frame();
    EXPECT_TRUE(this->opened.empty());

    // quit: exactly one false trigger of the script server
    this->ClickOn(dock->GetButton(10));
    // The first call reports the quit request and uses it up, so the second returns true again.
    EXPECT_FALSE(this->tcl->Trigger());
    EXPECT_TRUE(this->tcl->Trigger());

    // hide: toggles the system GUI (here the dock stands in the user root window)
    ASSERT_FALSE(this->gui->IsSystemGuiActive());
    this->ClickOn(dock->GetButton(8));
    EXPECT_TRUE(this->gui->IsSystemGuiActive());
    // Toggled back by a direct call, so that the user root window is current again before the dock
    // itself is checked and hidden.
    this->gui->ToggleSystemGui();
    EXPECT_EQ(this->root, this->gui->GetRootWindowPointer());
    EXPECT_TRUE(dock->IsShown());

    // hiding releases the buttons
    dock->Hide();
    for (int i = 0; i < zGuiDockWindow::NumButtons; i++)
        EXPECT_EQ(nullptr, dock->GetButton(i));
}

// The dock's own opening: a registered class gives numbered windows, one
// the kernel does not have prints one line and opens nothing
TEST_F(GuiShell, DockOpensKnownClassesOnly)
{
    for (int i = 0; i < zGuiDockWindow::NumButtons; i++)
        for (const char* st : { "_n", "_p", "_h" })
            this->Brush((std::string(zGuiDockWindow::GetButtonDesc(i).brush) + st).c_str(), 0, 160, 32, 32);
    zGuiDockWindow* dock = (zGuiDockWindow*)this->gui->NewWindow("zguidockwindow", true);
    this->Frame();
    // Skips the six letters of "window" to get the dock's number. If the dock is "window3", the
    // next two windows must be "window4" and "window5". Both names are worked out before anything
    // is opened.
    const std::string first = std::string("window") + std::to_string(std::stoi(dock->GetName() + 6) + 1);
    const std::string second = std::string("window") + std::to_string(std::stoi(dock->GetName() + 6) + 2);
    this->ClickOn(dock->GetButton(0));
    // The second click must open a further window and not bring back the first one.
    this->ClickOn(dock->GetButton(0));
    // New windows become children of the root window, so they can be looked up there by name.
    zRoot* a = this->root->Find(first.c_str());
    zRoot* b = this->root->Find(second.c_str());
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    EXPECT_STREQ("zguiconsolewindow", a->GetClass()->GetName());
    EXPECT_STREQ("zguiconsolewindow", b->GetClass()->GetName());

    // a tool window class the kernel has not got: one line, no window
    for (int i = 1; i < zGuiDockWindow::NumButtons; i++)
    {
        const char* cls = zGuiDockWindow::GetButtonDesc(i).windowClass;
        // Passes over the buttons without a window class and those whose class is registered.
        // Button 0 is left out by the loop's start, as its class was opened above.
        if (!cls || this->ks->FindClass(cls))
            continue;
        // An opened window would add a child to the root window, so equal counts before and after
        // the click show that none was made.
        int before = 0;
        for (zRoot* o = this->root->GetHead(); o; o = o->GetSucc())
            before++;
        testing::internal::CaptureStdout();
        this->ClickOn(dock->GetButton(i));
        const std::string out = testing::internal::GetCapturedStdout();
        // The complete output is compared, so a second line or any other text would fail the test.
        EXPECT_EQ(std::string("zGuiDockWindow: no window class '") + cls + "'\n", out);
        int after = 0;
        for (zRoot* o = this->root->GetHead(); o; o = o->GetSucc())
            after++;
        EXPECT_EQ(before, after) << cls;
    }
}

}  // namespace gui_shell_test
