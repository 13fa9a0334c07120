#pragma once
//------------------------------------------------------------------------------
/**
    @class Application::AppServer

    A framework server of a later subsystem (graphics, physics, audio, UI,
    database, locale, loader, effects, navigation, trees, time ...) as the
    application and its game state drive it: configure from the
    application's settings, open, the per-frame steps, rendering, debug
    drawing and close. Each step is empty here.

    A server joins by registering a creator under its slot name from a
    static initialiser (ApplicationRegisterServer); the application creates
    what is registered and skips each absent slot with one message. A
    fallback registration gives way to a normal one.

    Slots the framework uses: "Time", "Loader", "Database", "Locale",
    "Physics", "Graphics", "Audio", "Effects", "Navigation", "Trees",
    "SystemGui", "Ui", "Video", "Particles"; managers register under their
    class name ("Managers::CategoryManager" ...) and create Game::Managers.
*/
#include "framework/foundation/refcounted.h"

namespace Application
{
class App;

class AppServer : public Foundation::RefCounted
{
    FoundationDeclareClass(AppServer);
public:
    typedef Foundation::RefCounted* (*Creator)();

    AppServer();

    /// takes what it needs of the application's settings before Open
    virtual void Configure(App* app);
    virtual bool Open();
    virtual void Close();
    bool IsOpen() const { return this->isOpen; }
    /// back to a fresh start (time: every source at 0; trees: the level's
    /// trees dropped)
    virtual void Reset();
    /// the per-frame step; false asks the program to end (a closed window)
    virtual bool Trigger();
    /// begin and end of the frame's work
    virtual void BeginFrame();
    virtual void EndFrame();
    /// graphics: false when nothing can be rendered this frame
    virtual bool BeginRender();
    /// draws the server's part of the rendered frame
    virtual void Render();
    virtual void RenderDebug();
    /// graphics: presents the frame
    virtual void EndRender();

    /// registers a creator for a slot; a fallback never replaces a normal one
    static bool Register(const char* slot, Creator creator, bool fallback);
    /// true when something is registered for the slot
    static bool IsRegistered(const zString& slot);
    /// a new object for the slot, or null when none is registered
    static Foundation::RefCounted* CreateForSlot(const zString& slot);
    /// drops a slot's registration (tests)
    static void Unregister(const zString& slot);

protected:
    ~AppServer() override;

    bool isOpen;
};
} // namespace Application

/// registers a creator for a slot from a static initialiser
#define ApplicationRegisterServer(slot, type, fallback) \
    static const bool FOUNDATION_CONCAT(appServerRegistered_, __COUNTER__) [[maybe_unused]] = \
        Application::AppServer::Register(slot, type::FactoryCreator, fallback);
