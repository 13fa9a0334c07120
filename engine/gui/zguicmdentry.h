#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiCmdEntry

    The developer shell's command line (kernel class "zguicmdentry", under
    "zguitextview", no script commands): a text view of one line, the
    script server's prompt, the typed text and a "|" marking the cursor
    (the mark is never part of the line). Return echoes the line to the
    console output and runs it through "/sys/servers/script" with fail on
    error cleared, so a script error is printed and the entry goes on.

    The entry keeps its own current object: a command that changes the
    kernel's current object (as "sel") changes the prompt and the object
    names that Tab completes, which are the children of the object named
    left of the cursor, relative to it. Up and down walk the history of
    the entry's lines; Insert toggles overwrite. The prompt shows only
    while the entry's window is active.
*/
#include <memory>

#include "engine/gui/zguitextview.h"
#include "engine/kernel/zautoref.h"

class zEditLine;
class zScriptServer;
class zTabComplete;

class zGuiCmdEntry : public zGuiTextView
{
public:
    zGuiCmdEntry();

    void OnChar(unsigned char chr) override;
    /// true for the keys the entry used (Tab and Ctrl are left to the window)
    bool OnKeyDown(int key) override;
    void OnKeyUp(int key) override;
    void OnShow() override;
    void OnFrame() override;

    /// the prompt, the text left of the cursor, "|", the rest, as the view's one line
    void ShowPrompt();
    /// echoes, runs and records the line, then empties it
    void ExecuteLine();
    void AddToHistory(const char* line);
    void HistoryPrev();
    void HistoryNext();
    /// replaces the word left of the cursor by the next matching child name
    void DoTabCompletion();
    /// the prefix and candidates for the word left of the cursor
    void UpdateTabCompletion();

    zEditLine* GetLineEditor() const { return this->lineEditor.get(); }
    int GetHistorySize() const { return this->history.Size(); }
    /// the entry's current object (null: the root)
    zRoot* GetEntryCwd() const { return this->refCwd.get_unsafe(); }

protected:
    ~zGuiCmdEntry() override;
    /// runs each frame after the line is cleared; does nothing here
    void FrameHook() {}

private:
    /// the prompt of the script server with the entry's object current
    zString Prompt();

    zAutoRef<zScriptServer> refScriptServer;
    std::unique_ptr<zEditLine> lineEditor;
    bool ctrlDown;
    int historyIndex;
    Util::Array<zString> history;
    zRef<zRoot> refCwd;
    std::unique_ptr<zTabComplete> tabComplete;
};
