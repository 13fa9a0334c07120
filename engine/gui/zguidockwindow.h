#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiDockWindow

    The launcher bar of the developer GUI (kernel class "zguidockwindow",
    under "zguiclientwindow"): eleven image buttons side by side, each the
    size of the brush "console_n", centred on the bottom edge of the
    screen. Nine open a new tool window of their class each time they are
    released, one toggles the system GUI, one sets the script server's
    quit request. A tool window class that the kernel does not know opens
    nothing and prints one line naming it.
*/
#include "engine/gui/zguiclientwindow.h"
#include "engine/kernel/zautoref.h"

class zScriptServer;

class zGuiDockWindow : public zGuiClientWindow
{
public:
    /// one button of the bar
    struct ButtonDesc
    {
        const char* name;
        const char* brush;
        const char* tooltip;
        /// the window class it opens, null for the hide and quit buttons
        const char* windowClass;
    };
    enum
    {
        NumButtons = 11
    };

    zGuiDockWindow();
    void OnShow() override;
    void OnHide() override;
    void OnEvent(const zGuiEvent& event) override;

    /// the buttons from left to right
    static const ButtonDesc& GetButtonDesc(int index);
    /// the button made for table row index while shown
    zGuiButton* GetButton(int index) const { return this->refButtons[index].get_unsafe(); }

protected:
    ~zGuiDockWindow() override;
    /// a new shown window of the class; one printed line and nothing else
    /// for a class the kernel does not have
    virtual void OpenWindow(const char* className);

private:
    zAutoRef<zScriptServer> refScriptServer;
    zRef<zGuiButton> refButtons[NumButtons];
};
