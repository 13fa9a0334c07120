#pragma once
//------------------------------------------------------------------------------
/**
    @class zConServer

    The developer console at "/sys/servers/console". While open it takes the
    frame's keyboard events from the input server, edits a command line with
    a history and runs each finished line through the script server. Apart
    from that it can draw watchers: the environment values under "/sys/var"
    whose names match a pattern, one per line, over the frame.

    The input server calls Trigger once per frame, the render path calls
    Render when it draws the interface.
*/
#include "engine/kernel/zautoref.h"
#include "engine/kernel/zroot.h"
#include "engine/misc/zlinebuffer.h"

class zInputEvent;
class zInputServer;
class zScriptServer;

class zConServer : public zRoot
{
public:
    enum { EditLineSize = 512 };

    zConServer();
    static zConServer* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    void Open() { this->consoleOpen = true; }
    void Close() { this->consoleOpen = false; }
    void Toggle() { this->consoleOpen = !this->consoleOpen; }
    bool IsOpen() const { return this->consoleOpen; }
    /// whether an input server feeds the console
    bool HasInputServer();
    /// shows the environment values whose names match the pattern
    void Watch(const char* pattern);
    void Unwatch() { this->watchersOpen = false; }
    bool IsWatching() const { return this->watchersOpen; }
    const char* GetWatchPattern() const { return this->watchPattern.Get(); }

    /// per frame: hands the frame's input events to HandleEvent while open
    void Trigger();
    /// draws the watchers when they are open
    void Render();
    /// edits the line by one event; true when the event was the console's
    bool HandleEvent(zInputEvent* event);
    /// draws the watchers, one line of fontHeight pixels each
    void RenderWatchers(int displayHeight, int fontHeight);

    const char* GetEditLine() const { return this->editLine; }
    int GetCursorPos() const { return this->cursorPos; }
    bool GetOverwrite() const { return this->overwrite; }
    int GetHistoryCursor() const { return this->historyCursor; }
    const zLineBuffer& GetHistory() const { return this->history; }

protected:
    ~zConServer() override;

private:
    void AddCharacter(char c);
    void DeleteAtCursor();
    void ExecuteLine();
    void CursorWordLeft();
    void CursorWordRight();
    void HistoryWalk();

    static zConServer* Singleton;
    zAutoRef<zInputServer> refInputServer;
    zAutoRef<zScriptServer> refScriptServer;
    zClass* envClass;
    bool consoleOpen;
    bool watchersOpen;
    char editLine[EditLineSize];
    int cursorPos;
    bool overwrite;
    bool ctrlDown;
    zLineBuffer history;
    int historyCursor;
    zString watchPattern;
};
