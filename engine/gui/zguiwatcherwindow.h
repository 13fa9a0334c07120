#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiWatcherWindow

    The tool window "Debug Watcher" (kernel class "zguiwatcherwindow",
    under "zguiclientwindow"): every frame, the environment variables
    under "/sys/var" whose names match the glob pattern in its entry
    (default "*"), one line each, in byte order of the line; "no matches"
    when none. Objects there that are not variables are skipped.
*/
#include "engine/gui/zguiclientwindow.h"

class zClass;
class zGuiTextEntry;
class zGuiTextLabel;
class zGuiTextView;

class zGuiWatcherWindow : public zGuiClientWindow
{
public:
    zGuiWatcherWindow();

    void OnShow() override;
    void OnHide() override;
    void OnFrame() override;

    void UpdateTextView();
    zGuiTextEntry* GetTextEntry() const { return this->refTextEntry.get_unsafe(); }
    zGuiTextView* GetTextView() const { return this->refTextView.get_unsafe(); }

protected:
    ~zGuiWatcherWindow() override;

    zRef<zGuiTextLabel> refTextLabel;
    zRef<zGuiTextEntry> refTextEntry;
    zRef<zGuiTextView> refTextView;
    zClass* envClass;
};
