#pragma once
//------------------------------------------------------------------------------
/**
    @class Application::WindowGraphics

    The graphics server of slot "Graphics" until the world graphics server
    is built in: it opens the application window for the display mode
    (or takes the window handler the render device made), pumps its events
    each frame, answers false once the window was closed, and clears and
    presents the window as the frame's rendering. A fallback registration:
    the real graphics server replaces it.
*/
#include "framework/application/appserver.h"
#include "engine/gfx2/zdisplaymode2.h"

class zWindowHandler;

namespace Application
{
class WindowGraphics : public AppServer
{
    FoundationDeclareClass(WindowGraphics);
public:
    WindowGraphics();

    void Configure(App* app) override;
    bool Open() override;
    void Close() override;
    /// pumps the window's events; false once the window was closed
    bool Trigger() override;
    bool BeginRender() override;
    /// clears and presents the window
    void EndRender() override;

protected:
    ~WindowGraphics() override;

private:
    zDisplayMode2 displayMode;
    zWindowHandler* windowHandler;
    bool ownsWindowHandler;
};
} // namespace Application
