#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiConsoleWindow

    The developer shell, titled "Shell" (kernel class "zguiconsolewindow",
    under "zguiclientwindow"): one command entry ("CmdEntry") filling the
    window's form, made on show and released on hide, so the command
    history does not outlive the window.
*/
#include "engine/gui/zguiclientwindow.h"

class zGuiCmdEntry;

class zGuiConsoleWindow : public zGuiClientWindow
{
public:
    zGuiConsoleWindow() = default;
    void OnShow() override;
    void OnHide() override;
    zGuiCmdEntry* GetCmdEntry() const { return this->refCmdEntry.get_unsafe(); }

protected:
    ~zGuiConsoleWindow() override = default;

private:
    zRef<zGuiCmdEntry> refCmdEntry;
};
