#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::ProgressBarWindow

    The loading screen: a modal window on the "Front" layer over the layout
    "gfxlib:gui/progressbar.z2", whose canvas has the children "OkButton",
    "Loading", "ProgressBar" and "ProgressBackground". Loading blocks the
    main loop, so the window draws whole frames itself (Present). The
    progress shows through the layout's own animations, which stand at
    progress / maxProgress seconds.

    WaitForConfirmation shows the OK button and draws and pumps input until
    it sends "Ok", the user asks to quit, or at once when the layout has no
    OK button.

    The loader server drives the window through a world-services progress
    display (CreateLoadingDisplay).
*/
#include "foundation/core/ptr.h"
#include "framework/managers/worldservices.h"
#include "framework/ui/window.h"

namespace UI
{
class ProgressBarWindow : public Window
{
    FoundationDeclareClass(ProgressBarWindow);
public:
    ProgressBarWindow();

    /// progress 0 of 100, the window, the progress elements shown
    void Open() override;
    /// "Ok" ends a wait; then the window's own handling
    bool HandleEvent(Event* e) override;
    /// draws one frame of the loading screen outside the main loop
    virtual void Present();
    /// shows the OK button, draws and pumps input until it is pressed
    virtual void WaitForConfirmation();

    /// above 0
    void SetMaxProgress(int v);
    int GetMaxProgress() const { return this->maxProgress; }
    /// adds, up to maxProgress
    void AdvanceProgress(int amount);
    int GetProgress() const { return this->progress; }
    bool IsWaiting() const { return this->waiting; }
    bool IsOkPressed() const { return this->okPressed; }
    /// a direct child of the canvas of that name, when there is one
    void SetElementVisible(const zString& name, bool visible);
    /// the number of frames Present drew since the window was made
    int GetNumPresented() const { return this->numPresented; }

    /// a loading display for the loader server over a window of that layout
    static Ptr<Managers::WorldServices::ProgressWindow> CreateLoadingDisplay(const zString& layout);

protected:
    ~ProgressBarWindow() override;

    int maxProgress;
    int progress;
    bool waiting;
    bool okPressed;
    bool quitRequested;
    int numPresented;
};
} // namespace UI
