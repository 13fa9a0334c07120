/*
 * Feeds made-up key and mouse events to a console server and checks what it does with them: line
 * editing, word jumps, history, running script lines and drawing watched values. The fixture puts
 * an input server, a recording render server and the console below /sys/servers. A test queues one
 * frame of events, triggers the console, then looks at the edit line, the cursor, the captured
 * stdout or the recorded DrawText calls. The last test needs no servers and works on the ring of
 * text lines directly.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/gfx2/zgfxserver2.h"
#include "engine/input/zinputserver.h"
#include "engine/kernel/zenv.h"
#include "engine/mathlib/rectangle.h"
#include "engine/mathlib/vector4.h"
#include "engine/misc/zconserver.h"
#include "support/scriptfixture.h"

// kept to this file: the test files are compiled in batches
namespace zconserver_test
{

namespace
{
// the render server: a fixed display mode, DrawText calls recorded
class RecordingGfx : public zGfxServer2
{
public:
    // One DrawText call, copied so that it can be checked after Render has returned.
    struct Text
    {
        std::string text;
        vector4 color;
        rectangle rect;
        uint32_t flags;
        bool immediate;
    };
    zDisplayMode2 GetDisplayMode() const override { return zDisplayMode2("Console Test", 0, 0, 640, 480); }
    void DrawText(const zString& text, const vector4& color, const rectangle& rect, uint32_t flags,
                  bool immediate) override
    {
        this->texts.push_back({ text.Get(), color, rect, flags, immediate });
    }
    std::vector<Text> texts;
};

class ConServer : public TestSupport::ScriptFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, since the kernel server used below belongs to it.
        ScriptFixture::SetUp();
        zRoot* servers = this->ks->Lookup("/sys/servers");
        this->input = (zInputServer*)this->ks->New("zinputserver", "/sys/servers/input");
        // This class is local to the test, so it is made with new and gets its name and its place
        // in the tree by hand, not through ks->New.
        this->gfx = new RecordingGfx;
        this->gfx->SetName("gfx");
        servers->AddTail(this->gfx);
        this->con = (zConServer*)this->ks->New("zconserver", "/sys/servers/console");
        // A closed console takes no events, so the tests start with an open one.
        this->con->Open();
    }

    // one frame of events through the console; which ones it consumed
    std::vector<bool> Frame(const std::vector<zInputEvent>& events)
    {
        for (const zInputEvent& e : events)
        {
            // The queue gets its own copies, so a caller can send the same vector again, as
            // TakesOnlyItsOwnEvents does.
            this->input->LinkEvent(new zInputEvent(e.GetType(), e.GetKey()));
        }
        this->con->Trigger();
        std::vector<bool> consumed;
        // The flags have to be read before FlushEvents empties the queue; without the flush the
        // next frame would meet these events again.
        for (zInputEvent* e = this->input->FirstEvent(); e; e = this->input->NextEvent(e))
        {
            consumed.push_back(e->IsConsumed());
        }
        this->input->FlushEvents();
        return consumed;
    }
    void Type(const std::string& text)
    {
        std::vector<zInputEvent> ev;
        // Unsigned, so that a byte above 127 does not become a negative key code.
        for (unsigned char c : text)
        {
            ev.push_back(zInputEvent(Z_INPUT_KEY_CHAR, c));
        }
        this->Frame(ev);
    }
    void Key(int key)
    {
        this->Frame({ zInputEvent(Z_INPUT_KEY_DOWN, key), zInputEvent(Z_INPUT_KEY_UP, key) });
    }
    void CtrlKey(int key)
    {
        // Control goes down before the key and up after it, so the key arrives while control is
        // held.
        this->Frame({ zInputEvent(Z_INPUT_KEY_DOWN, Z_KEY_CONTROL), zInputEvent(Z_INPUT_KEY_DOWN, key),
                      zInputEvent(Z_INPUT_KEY_UP, key), zInputEvent(Z_INPUT_KEY_UP, Z_KEY_CONTROL) });
    }
    // Return, with the console's output
    std::string Enter()
    {
        ::testing::internal::CaptureStdout();
        // The capture is already running here, so the result holds the echoed prompt and line as
        // well as what the command returned.
        this->Key(Z_KEY_RETURN);
        return ::testing::internal::GetCapturedStdout();
    }
    std::string Line() const { return this->con->GetEditLine(); }

    zInputServer* input = 0;
    RecordingGfx* gfx = 0;
    zConServer* con = 0;
};
} // namespace

TEST_F(ConServer, TakesOnlyItsOwnEvents)
{
    struct Case { zInputType type; int key; bool taken; };
    const Case cases[] = {
        { Z_INPUT_KEY_CHAR, 'a', true },          { Z_INPUT_KEY_CHAR, ' ', true },
        { Z_INPUT_KEY_CHAR, 31, false },          { Z_INPUT_KEY_CHAR, 9, false },
        { Z_INPUT_KEY_CHAR, 0x263a, false },      { Z_INPUT_KEY_DOWN, Z_KEY_A, true },
        { Z_INPUT_KEY_DOWN, Z_KEY_0, true },      { Z_INPUT_KEY_DOWN, Z_KEY_NUMPAD9, true },
        { Z_INPUT_KEY_DOWN, Z_KEY_DIVIDE, true }, { Z_INPUT_KEY_DOWN, Z_KEY_SHIFT, true },
        { Z_INPUT_KEY_DOWN, Z_KEY_TAB, false },   { Z_INPUT_KEY_DOWN, Z_KEY_ESCAPE, false },
        { Z_INPUT_KEY_DOWN, Z_KEY_F1, false },    { Z_INPUT_KEY_DOWN, Z_KEY_PRIOR, false },
        { Z_INPUT_KEY_DOWN, Z_KEY_TILDE, false }, { Z_INPUT_KEY_UP, Z_KEY_Z, true },
        { Z_INPUT_KEY_UP, Z_KEY_DELETE, true },   { Z_INPUT_KEY_UP, Z_KEY_F24, false },
        { Z_INPUT_MOUSE_MOVE, 0, false },         { Z_INPUT_BUTTON_DOWN, Z_KEY_A, false },
    };
    std::vector<zInputEvent> events;
    for (const Case& c : cases)
    {
        events.push_back(zInputEvent(c.type, c.key));
    }
    // All cases go through in a single frame, so an event that is refused must not stop the later
    // ones from being taken.
    std::vector<bool> taken = this->Frame(events);
    ASSERT_EQ(events.size(), taken.size());
    for (size_t i = 0; i < taken.size(); i++)
    {
        EXPECT_EQ(cases[i].taken, taken[i]) << "case " << i;
    }

    // closed, it takes nothing and the line survives
    this->con->Close();
    for (bool t : this->Frame(events))
    {
        EXPECT_FALSE(t);
    }
    // Just the two accepted characters reached the line; the accepted key-down events, such as
    // Z_KEY_A, are consumed but type nothing.
    EXPECT_EQ("a ", this->Line());
    this->Tcl("/sys/servers/console.toggle");
    EXPECT_TRUE(this->con->IsOpen());
}

TEST_F(ConServer, EditsTheLine)
{
    this->Type("hello world");
    EXPECT_EQ(11, this->con->GetCursorPos());
    this->Key(Z_KEY_HOME);
    this->Key(Z_KEY_RIGHT);
    this->Key(Z_KEY_RIGHT);
    this->Type("XY");
    EXPECT_EQ("heXYllo world", this->Line());
    this->Key(Z_KEY_INSERT);   // overwrite
    this->Type("ab");
    EXPECT_EQ("heXYabo world", this->Line());
    // The cursor stands at 6, behind the "b". Back removes the "b" and moves to 5, then Delete
    // removes the "o" now under the cursor.
    this->Key(Z_KEY_BACK);
    this->Key(Z_KEY_DELETE);
    EXPECT_EQ("heXYa world", this->Line());
    EXPECT_EQ(5, this->con->GetCursorPos());
    this->Key(Z_KEY_END);
    this->Type("!?");   // overwrite at the end extends
    EXPECT_EQ("heXYa world!?", this->Line());
    // Already at the end, 11 + 2 = 13, so Right has nowhere to go.
    this->Key(Z_KEY_RIGHT);
    EXPECT_EQ(13, this->con->GetCursorPos());
    this->Key(Z_KEY_HOME);
    this->Key(Z_KEY_LEFT);
    this->Key(Z_KEY_BACK);
    EXPECT_EQ(0, this->con->GetCursorPos());
    EXPECT_EQ("heXYa world!?", this->Line());
}

TEST_F(ConServer, LineStaysWithin511Characters)
{
    // Nine characters more than fit; the surplus is dropped and the cursor stops at 511.
    this->Type(std::string(520, 'x'));
    EXPECT_EQ(511u, this->Line().size());
    EXPECT_EQ(511, this->con->GetCursorPos());
    // inserting into a full line drops its last character
    this->Key(Z_KEY_END);
    this->Key(Z_KEY_BACK);
    // The "y" marks the end of the full line. Typing "a" at the front pushes it out and "b" pushes
    // out one "x", so an "x" is last again.
    this->Type("y");
    this->Key(Z_KEY_HOME);
    this->Type("ab");
    std::string line = this->Line();
    ASSERT_EQ(511u, line.size());
    EXPECT_EQ("abxx", line.substr(0, 4));
    EXPECT_EQ('x', line.back());
    // overwrite at the very end
    this->Key(Z_KEY_INSERT);
    this->Key(Z_KEY_END);
    // On a shorter line overwriting at the end extends it; here there is no room left, so length
    // and cursor stay as they are.
    this->Type("zz");
    EXPECT_EQ(511u, this->Line().size());
    EXPECT_EQ(511, this->con->GetCursorPos());
}

TEST_F(ConServer, WordJumps)
{
    // Control-Left goes to the start of the word before the cursor: in "ab cd ef" from 4, inside
    // "cd", to 3, and from 3 + 3 = 6 also to 3. With nothing but blanks before the cursor it goes
    // to 0.
    struct Case { const char* line; int from; int key; int to; };
    const Case cases[] = {
        { "ab cd ef", 2, Z_KEY_RIGHT, 6 },   // blank before a word: past it
        { "ab cd ef", 3, Z_KEY_RIGHT, 6 },   // start of a word: next word
        { "ab cd ef", 0, Z_KEY_RIGHT, 3 },
        { "ab cd ef", 6, Z_KEY_RIGHT, 8 },   // last word: the end
        { "ab   cd", 2, Z_KEY_RIGHT, 7 },   // from blanks: past the next word
        { "ab cd ef", 8, Z_KEY_LEFT, 6 },
        { "ab cd ef", 6, Z_KEY_LEFT, 3 },
        { "ab cd ef", 4, Z_KEY_LEFT, 3 },
        { "ab cd ef", 1, Z_KEY_LEFT, 0 },
        { "   ab", 2, Z_KEY_LEFT, 0 },
    };
    for (const Case& c : cases)
    {
        // The cases share one console, so what the last one left is removed from the end
        // backwards.
        this->Key(Z_KEY_END);
        while (this->con->GetCursorPos() > 0)
        {
            this->Key(Z_KEY_BACK);
        }
        this->Type(c.line);
        this->Key(Z_KEY_HOME);
        for (int i = 0; i < c.from; i++)
        {
            this->Key(Z_KEY_RIGHT);
        }
        this->CtrlKey(c.key);
        EXPECT_EQ(c.to, this->con->GetCursorPos()) << c.line << " from " << c.from;
    }
    // Up and Down with control held change nothing
    this->CtrlKey(Z_KEY_UP);
    EXPECT_EQ("   ab", this->Line());
}

TEST_F(ConServer, RunsLinesThroughTheScriptServer)
{
    // Switched on so that the failing line below can show both that the console survives it and
    // that the setting is still on afterwards.
    this->tcl->SetFailOnError(true);
    this->Type("set a 21");
    std::string out = this->Enter();
    EXPECT_EQ("/> set a 21\n21\n", out);
    EXPECT_EQ("", this->Line());
    EXPECT_EQ(0, this->con->GetCursorPos());

    this->Type("expr {$a * 2}");
    EXPECT_EQ("/> expr {$a * 2}\n42\n", this->Enter());

    // a failing line is reported, not fatal, and the flag comes back
    this->Type("no_such_command 1");
    out = this->Enter();
    EXPECT_NE(std::string::npos, out.find("no_such_command")) << out;
    EXPECT_TRUE(this->tcl->GetFailOnError());
    this->Type("set a");
    // The variable still has its value, so the failed line did not cost the interpreter its state.
    EXPECT_EQ("/> set a\n21\n", this->Enter());

    // an empty line: the prompt only, nothing run, no history
    int head = this->con->GetHistory().GetHeadIndex();
    EXPECT_EQ("/> \n", this->Enter());
    EXPECT_EQ(head, this->con->GetHistory().GetHeadIndex());

    // the console's own commands
    this->Type("/sys/servers/console.watch w_*");
    this->Enter();
    EXPECT_TRUE(this->con->IsWatching());
    EXPECT_STREQ("w_*", this->con->GetWatchPattern());
    this->Type("/sys/servers/console.unwatch");
    this->Enter();
    EXPECT_FALSE(this->con->IsWatching());
    // Unwatching stops the display but keeps the pattern.
    EXPECT_STREQ("w_*", this->con->GetWatchPattern());
    this->Type("/sys/servers/console.close");
    // The command closes the console while the console is still handling the Return that ran it.
    this->Enter();
    EXPECT_FALSE(this->con->IsOpen());
}

TEST_F(ConServer, History)
{
    // nothing to go back to
    this->Key(Z_KEY_UP);
    EXPECT_EQ("", this->Line());

    this->Type("set first 1");
    this->Enter();
    this->Key(Z_KEY_UP);
    // History holds the command alone, without the prompt or the "1" it printed.
    EXPECT_EQ("set first 1", this->Line());
    EXPECT_EQ(11, this->con->GetCursorPos());
    // On the oldest entry Up stays where it is.
    this->Key(Z_KEY_UP);
    EXPECT_EQ("set first 1", this->Line());
    // Going down past the newest entry gives an empty line.
    this->Key(Z_KEY_DOWN);
    EXPECT_EQ("", this->Line());

    // a long line takes two history lines, the end first
    std::string longCmd = "set b " + std::string(94, 'q');
    ASSERT_EQ(100u, longCmd.size());
    this->Type(longCmd);
    this->Enter();
    this->Key(Z_KEY_UP);
    // A history line holds 79 characters, so 100 are split into 79 and 21, and going back meets
    // the last 21 first.
    EXPECT_EQ(longCmd.substr(79), this->Line());
    this->Key(Z_KEY_UP);
    EXPECT_EQ(longCmd.substr(0, 79), this->Line());
    this->Key(Z_KEY_UP);
    EXPECT_EQ("set first 1", this->Line());
    this->Key(Z_KEY_UP);
    EXPECT_EQ("set first 1", this->Line());
    this->Key(Z_KEY_DOWN);
    EXPECT_EQ(longCmd.substr(0, 79), this->Line());
    // Return runs what is shown and starts over at the newest line
    this->Key(Z_KEY_DOWN);
    this->Key(Z_KEY_DOWN);
    EXPECT_EQ("", this->Line());
    EXPECT_EQ(0, this->con->GetHistoryCursor());
}

TEST_F(ConServer, WatchersDrawMatchingValues)
{
    struct Var { const char* path; const char* line; };
    // The name matches the pattern, but the object is no zenv and must not be drawn.
    this->ks->New("zroot", "/sys/var/w_notenv");
    ((zEnv*)this->ks->New("zenv", "/sys/var/w_int"))->SetI(-7);
    ((zEnv*)this->ks->New("zenv", "/sys/var/w_float"))->SetF(0.5f);
    ((zEnv*)this->ks->New("zenv", "/sys/var/w_str"))->SetS("text %s");
    ((zEnv*)this->ks->New("zenv", "/sys/var/w_bool"))->SetB(true);
    ((zEnv*)this->ks->New("zenv", "/sys/var/w_f4"))->SetF4(zFloat4{ 1, 2, 3, 4 });
    // Never set, so it has no type and shows the text for an unknown one.
    this->ks->New("zenv", "/sys/var/w_void");
    ((zEnv*)this->ks->New("zenv", "/sys/var/other"))->SetI(1);
    ((zEnv*)this->ks->New("zenv", "/sys/var/w_long"))->SetS(std::string(600, 'L').c_str());

    this->con->Render();
    EXPECT_TRUE(this->gfx->texts.empty());   // watchers closed

    this->con->Watch("w_*");
    this->con->Render();
    // The lines come in the order the variables were made. The "%s" has to come out as it is, so a
    // value must not be used as a format string.
    const char* expected[] = {
        "w_int: -7\n", "w_float: 0.500000\n", "w_str: text %s\n", "w_bool: true\n",
        "w_f4: 1.000000 2.000000 3.000000 4.000000\n", "w_void: <unknown data type>\n",
    };
    ASSERT_EQ(7u, this->gfx->texts.size());
    for (size_t i = 0; i < 6; i++)
    {
        const RecordingGfx::Text& t = this->gfx->texts[i];
        EXPECT_EQ(expected[i], t.text);
        // Line i starts at i * 16 / 480 of the height, so the fourth one, i = 3, starts at 0.1.
        EXPECT_NEAR(i / 30.0f, t.rect.vmin.y, 1e-6f);   // 480 / 16 lines
        EXPECT_FLOAT_EQ(0.0f, t.rect.vmin.x);
        EXPECT_FLOAT_EQ(1.0f, t.rect.vmax.x);
        EXPECT_FLOAT_EQ(1.0f, t.rect.vmax.y);
        EXPECT_EQ(10u, t.flags);
        EXPECT_FALSE(t.immediate);
        EXPECT_TRUE(t.color.isequal(vector4(0.43f, 0.69f, 1.0f, 1.0f), 1e-6f));
    }
    // The limit of 511 counts the "w_long: " in front as well as the value.
    EXPECT_EQ(511u, this->gfx->texts[6].text.size());

    // The recorder adds up calls over several renders, so it is emptied between checks.
    this->gfx->texts.clear();
    this->con->Watch("nothing*");
    this->con->Render();
    EXPECT_TRUE(this->gfx->texts.empty());

    // "*" shows the kernel's own values too; a display lower than a line
    this->con->Watch("*");
    this->con->RenderWatchers(8, 16);
    // The test made eight zenv objects itself; the kernel's own come on top, in a number that is
    // not fixed here.
    EXPECT_GE(this->gfx->texts.size(), 8u);
    // 16 / 8 would put the second line at 2.0, but it stays at the lower edge.
    EXPECT_FLOAT_EQ(1.0f, this->gfx->texts[1].rect.vmin.y);
}

TEST(LineBuffer, RingKeepsTheNewest255Lines)
{
    zLineBuffer b;
    EXPECT_EQ(0, b.GetHeadIndex());
    EXPECT_EQ(-1, b.GetPrevIndex(0));
    // The carriage return starts the line over, so "cd" replaces "ab". "ef" has no line feed yet
    // and stays open as the head line.
    b.Put("ab\rcd\nef");
    EXPECT_STREQ("cd", b.GetLine(0));
    EXPECT_STREQ("ef", b.GetLine(1));
    EXPECT_EQ(0, b.GetPrevIndex(1));

    for (int i = 0; i < 300; i++)
    {
        b.Put(("line " + std::to_string(i) + "\n").c_str());
    }
    // "ef" went on in the first of them, so 301 lines ended: the ring
    // holds the head and the 255 lines before it
    EXPECT_EQ(301 % 256, b.GetHeadIndex());
    // In a full ring the oldest line comes right after the head: head 45, tail 46.
    EXPECT_EQ(b.GetNextIndex(b.GetHeadIndex()), b.GetTailIndex());
    EXPECT_STREQ("line 299", b.GetLine(b.GetPrevIndex(b.GetHeadIndex())));
    EXPECT_STREQ("line 45", b.GetLine(b.GetTailIndex()));
    EXPECT_EQ(-1, b.GetPrevIndex(b.GetTailIndex()));
    EXPECT_EQ(0, b.GetNextIndex(255));
    // Before the ring had wrapped this gave -1; now there is an older line at 255.
    EXPECT_EQ(255, b.GetPrevIndex(0));
    EXPECT_STREQ("", b.GetLine(b.GetHeadIndex()));

    // exactly 79 characters and a line feed: one line
    int head = b.GetHeadIndex();
    // A full line must not be broken by its length and then once more by the line feed, which
    // would leave an empty line behind it.
    b.Put((std::string(79, 'x') + "\n").c_str());
    EXPECT_EQ(b.GetNextIndex(head), b.GetHeadIndex());
    EXPECT_EQ(79u, strlen(b.GetLine(head)));
}

}  // namespace zconserver_test
