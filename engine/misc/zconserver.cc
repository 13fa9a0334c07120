//------------------------------------------------------------------------------
//  zconserver.cc
//------------------------------------------------------------------------------
#include "engine/misc/zconserver.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/input/zinputserver.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zenv.h"
#include "engine/kernel/zutil.h"
#include "engine/mathlib/rectangle.h"
#include "engine/mathlib/vector4.h"
#include "engine/script/zscriptserver.h"
#include <cstdio>
#include <cstring>

// Turns keyboard events into edits of one command line, runs that line as script on Return, and
// draws matching environment values as text. Trigger offers the frame's events to HandleEvent,
// which changes editLine and cursorPos itself or through the private helpers; ExecuteLine stores
// the line in the history, echoes it and gives a copy to the script server. The helpers keep
// editLine zero-terminated within its 512 bytes and cursorPos between 0 and the text's length.
// Watching has its own flag, so Render draws the values even while the console is closed.
zConServer* zConServer::Singleton = 0;

namespace
{
// the keys whose up and down events the console takes
bool
IsConsoleKey(int key)
{
    // The named cases are editing keys; the default adds two numeric ranges and so depends on the
    // order of the key codes. Letter keys count although their down event edits nothing: the text
    // comes with the char event, and claiming the down event too keeps both with the console.
    switch (key)
    {
    case Z_KEY_BACK:
    case Z_KEY_RETURN:
    case Z_KEY_SHIFT:
    case Z_KEY_CONTROL:
    case Z_KEY_SPACE:
    case Z_KEY_END:
    case Z_KEY_HOME:
    case Z_KEY_LEFT:
    case Z_KEY_UP:
    case Z_KEY_RIGHT:
    case Z_KEY_DOWN:
    case Z_KEY_INSERT:
    case Z_KEY_DELETE:
        return true;
    default:
        return (key >= Z_KEY_1 && key <= Z_KEY_Z) || (key >= Z_KEY_NUMPAD0 && key <= Z_KEY_DIVIDE);
    }
}

void
n_open(void* o, zCmd* cmd)
{
    // Opening needs a source of keys, so the command fails here rather than open a console that
    // gets no events.
    if (!((zConServer*)o)->HasInputServer())
    {
        cmd->Fail("no input server");
        return;
    }
    ((zConServer*)o)->Open();
}
void n_close(void* o, zCmd*) { ((zConServer*)o)->Close(); }
void
n_toggle(void* o, zCmd* cmd)
{
    // Only the switch to open needs the input server; an open console can still be toggled shut
    // without one.
    if (!((zConServer*)o)->IsOpen() && !((zConServer*)o)->HasInputServer())
    {
        cmd->Fail("no input server");
        return;
    }
    ((zConServer*)o)->Toggle();
}
void n_watch(void* o, zCmd* cmd) { ((zConServer*)o)->Watch(cmd->In()->GetS()); }
void n_unwatch(void* o, zCmd*) { ((zConServer*)o)->Unwatch(); }

void
zconserver_cmds(zClass* cl)
{
    cl->SetSingleInstance(&zConServer::HasInstance);
    cl->BeginCmds();
    cl->AddCmd("v_open_v", zCmdId("OCON"), n_open);
    cl->AddCmd("v_close_v", zCmdId("CCON"), n_close);
    cl->AddCmd("v_toggle_v", zCmdId("TCON"), n_toggle);
    cl->AddCmd("v_watch_s", zCmdId("WTCH"), n_watch);
    cl->AddCmd("v_unwatch_v", zCmdId("UWTC"), n_unwatch);
    cl->EndCmds();
}
} // namespace

zImplementClass("zconserver", zConServer, "zroot", zconserver_cmds)

//------------------------------------------------------------------------------
zConServer::zConServer() :
    refInputServer("/sys/servers/input"),
    refScriptServer("/sys/servers/script"),
    envClass(0),
    consoleOpen(false),
    watchersOpen(false),
    cursorPos(0),
    overwrite(false),
    ctrlDown(false),
    historyCursor(0)
{
    memset(this->editLine, 0, sizeof(this->editLine));
    // Looked up once and kept, because RenderWatchers tests the objects under /sys/var against it
    // on every draw. The kernel server must know the zenv class before a console is made.
    this->envClass = zKernelServer::Instance()->FindClass("zenv");
    z_assert(this->envClass);
    // There can be one console at a time; the destructor clears the pointer, after which a new one
    // may be made.
    z_assert(0 == Singleton);
    Singleton = this;
}

//------------------------------------------------------------------------------
zConServer::~zConServer()
{
    z_assert(Singleton);
    Singleton = 0;
}

//------------------------------------------------------------------------------
zConServer*
zConServer::Instance()
{
    z_assert(Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
void
zConServer::Watch(const char* pattern)
{
    this->watchersOpen = true;
    // Null becomes an empty string, and a later call replaces the earlier pattern.
    this->watchPattern = pattern ? pattern : "";
}

//------------------------------------------------------------------------------
bool
zConServer::HasInputServer()
{
    return this->refInputServer.isvalid();
}

//------------------------------------------------------------------------------
void
zConServer::Trigger()
{
    if (!this->consoleOpen || !this->refInputServer.isvalid())
    {
        return;
    }
    zInputServer* input = this->refInputServer.get();
    for (zInputEvent* e = input->FirstEvent(); e; e = input->NextEvent(e))
    {
        // Only events that HandleEvent claims are marked; the others stay unconsumed for whoever
        // else reads the input.
        if (this->HandleEvent(e))
        {
            e->SetConsumed();
        }
    }
}

//------------------------------------------------------------------------------
void
zConServer::Render()
{
    zDisplayMode2 mode = zGfxServer2::Instance()->GetDisplayMode();
    if (this->watchersOpen)
    {
        this->RenderWatchers(mode.GetHeight(), 16);
    }
}

//------------------------------------------------------------------------------
bool
zConServer::HandleEvent(zInputEvent* event)
{
    z_assert(event);
    int key = event->GetKey();
    switch (event->GetType())
    {
    // Codes up to 31 are control characters and are not claimed here; Return and Backspace do
    // their work through the down events below.
    case Z_INPUT_KEY_CHAR:
        // codes above 255 are no single byte of the line
        if (key > 31 && key < 256)
        {
            this->AddCharacter((char)key);
            return true;
        }
        return false;

    case Z_INPUT_KEY_UP:
        // Releases are claimed for the same keys as presses, so a press and its release are
        // treated alike.
        if (!IsConsoleKey(key))
        {
            return false;
        }
        if (Z_KEY_CONTROL == key)
        {
            this->ctrlDown = false;
        }
        return true;

    case Z_INPUT_KEY_DOWN:
        if (!IsConsoleKey(key))
        {
            return false;
        }
        switch (key)
        {
        case Z_KEY_BACK:
            if (this->cursorPos > 0)
            {
                // Backspace is a step left followed by a delete: in "abc" with the cursor at 2,
                // the cursor goes to 1 and the "b" there is removed.
                this->cursorPos--;
                this->DeleteAtCursor();
            }
            break;
        case Z_KEY_RETURN:
            this->ExecuteLine();
            break;
        case Z_KEY_CONTROL:
            this->ctrlDown = true;
            break;
        case Z_KEY_END:
            this->cursorPos = (int)strlen(this->editLine);
            break;
        case Z_KEY_HOME:
            this->cursorPos = 0;
            break;
        case Z_KEY_LEFT:
            if (this->ctrlDown)
            {
                this->CursorWordLeft();
            }
            else if (this->cursorPos > 0)
            {
                this->cursorPos--;
            }
            break;
        case Z_KEY_RIGHT:
            if (this->ctrlDown)
            {
                this->CursorWordRight();
            }
            else if (this->cursorPos < (int)strlen(this->editLine))
            {
                this->cursorPos++;
            }
            break;
        case Z_KEY_UP:
            if (!this->ctrlDown)
            {
                // The step is counted before it is known whether so old a line exists; HistoryWalk
                // takes it back at the oldest line.
                this->historyCursor++;
                this->HistoryWalk();
            }
            break;
        case Z_KEY_DOWN:
            if (!this->ctrlDown)
            {
                // At 0 the walk still runs and copies the head line, which is empty between
                // commands, so Down then clears whatever was being typed.
                if (this->historyCursor > 0)
                {
                    this->historyCursor--;
                }
                this->HistoryWalk();
            }
            break;
        case Z_KEY_INSERT:
            this->overwrite = !this->overwrite;
            break;
        case Z_KEY_DELETE:
            this->DeleteAtCursor();
            break;
        default:
            break;
        }
        // Also reached for console keys without an edit of their own, such as Shift or a letter.
        return true;

    default:
        return false;
    }
}

//------------------------------------------------------------------------------
void
zConServer::AddCharacter(char c)
{
    const int maxLen = EditLineSize - 1;
    int len = (int)strlen(this->editLine);
    if (this->overwrite)
    {
        this->editLine[this->cursorPos] = c;
        // Writing at the end of the text replaces the terminator, so a new one must follow it; the
        // bytes beyond may still hold older text.
        if ((this->cursorPos == len) && (len < maxLen))
        {
            this->editLine[len + 1] = 0;
        }
    }
    else
    {
        // a full line loses its last character
        int newLen = (len + 1 > maxLen) ? maxLen : len + 1;
        // Counts the characters to shift right. Inserting at 1 in "abc" gives newLen 4 and moves
        // 2, "bc". In a full line of 511 with the cursor at 100 it moves 410, so the last
        // character is overwritten. At the end of the text it is 0 or less and nothing moves.
        int numMove = newLen - this->cursorPos - 1;
        if (numMove > 0)
        {
            memmove(this->editLine + this->cursorPos + 1, this->editLine + this->cursorPos, numMove);
        }
        this->editLine[this->cursorPos] = c;
        this->editLine[newLen] = 0;
    }
    this->cursorPos++;
    // Reached when typing at the end of a full line: the character went into byte 511, the
    // terminator's place, so that byte is zeroed again and the character is dropped.
    if (this->cursorPos >= EditLineSize)
    {
        this->cursorPos = maxLen;
        this->editLine[maxLen] = 0;
    }
}

//------------------------------------------------------------------------------
void
zConServer::DeleteAtCursor()
{
    // Shifts the rest of the buffer, terminator included, one place left while the cursor stays:
    // "abc" with the cursor at 1 becomes "ac".
    memmove(this->editLine + this->cursorPos, this->editLine + this->cursorPos + 1,
            EditLineSize - this->cursorPos - 1);
    this->editLine[EditLineSize - 1] = 0;
}

//------------------------------------------------------------------------------
void
zConServer::CursorWordLeft()
{
    // Skips spaces to the left, then runs to the start of the word found. In "foo bar" the cursor
    // goes from 7 to 4 and then to 0. With only spaces before it, or at 0 already, c ends at -1
    // and is set to 0.
    int c = this->cursorPos - 1;
    while ((c >= 0) && (' ' == this->editLine[c]))
    {
        c--;
    }
    while ((c > 0) && (' ' != this->editLine[c - 1]))
    {
        c--;
    }
    this->cursorPos = (c < 0) ? 0 : c;
}

//------------------------------------------------------------------------------
void
zConServer::CursorWordRight()
{
    // Passes the rest of the word and the spaces after it: in "foo bar baz" the cursor goes from 0
    // to 4 and then to 8. The steps can run past the end, as in "foo", where c reaches 4 and is
    // cut back to 3.
    int len = (int)strlen(this->editLine);
    int c = this->cursorPos + 1;
    while ((c < len) && (' ' == this->editLine[c]))
    {
        c++;
    }
    c++;
    while ((c < len) && (' ' != this->editLine[c]))
    {
        c++;
    }
    c++;
    while ((c < len) && (' ' == this->editLine[c]))
    {
        c++;
    }
    this->cursorPos = (c > len) ? len : c;
}

//------------------------------------------------------------------------------
/**
    Steps back from the head line as many lines as the history cursor says,
    stopping at the oldest line, and copies the line reached.
*/
void
zConServer::HistoryWalk()
{
    int line = this->history.GetHeadIndex();
    for (int i = 0; i < this->historyCursor; i++)
    {
        int prev = this->history.GetPrevIndex(line);
        if (prev < 0)
        {
            this->historyCursor--;
            break;
        }
        line = prev;
    }
    z_strncpy(this->editLine, this->history.GetLine(line), (int)sizeof(this->editLine));
    this->cursorPos = (int)strlen(this->editLine);
}

//------------------------------------------------------------------------------
void
zConServer::ExecuteLine()
{
    this->historyCursor = 0;
    bool hasLine = (0 != this->editLine[0]);
    if (hasLine)
    {
        // The line feed moves the ring on to a fresh empty head, which puts the newest command
        // exactly one step back for HistoryWalk. Empty lines are not stored.
        this->history.Put(this->editLine);
        this->history.Put("\n");
    }

    zScriptServer* script = this->refScriptServer.get();
    zString prompt = script->Prompt();
    // An empty line is echoed too, as a bare prompt. This has to come before the line is cleared
    // below.
    z_printf("%s%s\n", prompt.Get(), this->editLine);

    // the command may reach the console itself: run a copy of the line
    zString line(this->editLine);
    this->editLine[0] = 0;
    this->cursorPos = 0;
    if (hasLine)
    {
        // The flag is off just for this command, and the script server gets its former value back
        // afterwards.
        bool failOnError = script->GetFailOnError();
        script->SetFailOnError(false);
        zString result;
        script->Run(line.Get(), result);
        script->SetFailOnError(failOnError);
        if (!result.IsEmpty())
        {
            z_printf("%s\n", result.Get());
        }
    }
}

//------------------------------------------------------------------------------
void
zConServer::RenderWatchers(int displayHeight, int fontHeight)
{
    z_assert(fontHeight > 0);
    z_assert(displayHeight > 0);
    z_assert(this->watchersOpen);

    zRoot* vars = zKernelServer::Instance()->Lookup("/sys/var");
    if (!vars)
    {
        return;
    }
    // a display lower than one line still shows lines of full height
    int linesPerScreen = displayHeight / fontHeight;
    if (linesPerScreen < 1)
    {
        linesPerScreen = 1;
    }
    // Text positions run from 0 to 1 over the display height, so a line's share follows from the
    // whole lines that fit: 600 pixels at 16 each give 37 lines and a step of 1/37.
    float lineHeight = 1.0f / (float)linesPerScreen;

    zGfxServer2* gfx = zGfxServer2::Instance();
    const vector4 color(0.43f, 0.69f, 1.0f, 1.0f);
    float y = 0.0f;
    for (zRoot* obj = vars->GetHead(); obj; obj = obj->GetSucc())
    {
        // The class test must come before the cast below, since /sys/var may hold objects of other
        // classes. Skipped objects do not advance y, so the list has no gaps.
        if (!obj->IsA(this->envClass) || !z_strmatch(obj->GetName(), this->watchPattern.Get()))
        {
            continue;
        }
        zEnv* env = (zEnv*)obj;
        const char* name = env->GetName();
        char buf[EditLineSize];
        switch (env->GetType())
        {
        case zArg::Int:
            snprintf(buf, sizeof(buf), "%s: %d\n", name, env->GetI());
            break;
        case zArg::Float:
            snprintf(buf, sizeof(buf), "%s: %f\n", name, env->GetF());
            break;
        case zArg::String:
            // A null string is shown as empty, because %s must not be given a null pointer. Text
            // too long for buf is cut by snprintf and still terminated.
            snprintf(buf, sizeof(buf), "%s: %s\n", name, env->GetS() ? env->GetS() : "");
            break;
        case zArg::Bool:
            snprintf(buf, sizeof(buf), "%s: %s\n", name, env->GetB() ? "true" : "false");
            break;
        case zArg::Float4:
        {
            const zFloat4& f = env->GetF4();
            snprintf(buf, sizeof(buf), "%s: %f %f %f %f\n", name, f.x, f.y, f.z, f.w);
            break;
        }
        default:
            snprintf(buf, sizeof(buf), "%s: <unknown data type>\n", name);
            break;
        }
        gfx->DrawText(buf, color, rectangle(vector2(0.0f, y), vector2(1.0f, 1.0f)),
                      zFont2::Top | zFont2::Left, false);
        y += lineHeight;
    }
}
