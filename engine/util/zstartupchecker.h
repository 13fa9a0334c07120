#pragma once
//------------------------------------------------------------------------------
/**
    @class zStartupChecker

    The checks the application makes before it opens its servers: no second
    copy of the program runs, and the graphics and sound devices can be
    opened. A failed check shows its own error box and says why on stderr;
    the caller supplies the texts. The checker holds the running copy's instance lock for as long as
    it lives, so its owner keeps it for the whole run.
*/
#include <string>
#include "engine/util/zstring.h"

class zDisplayMode2;
namespace Platform
{
struct InstanceLock;
}

class zStartupChecker
{
public:
    zStartupChecker();
    ~zStartupChecker();

    /// true when another copy runs; asks it to raise its window titled as
    /// the display mode says (one line says so) and shows the message when
    /// that fails
    bool CheckAlreadyRunning(const zString& vendorName, const zString& appName, const zDisplayMode2& displayMode,
                             const zString& caption, const zString& message);
    /// true when an OpenGL window can be opened, else shows the message
    bool CheckDirect3D(const zString& caption, const zString& message);
    /// true when the sound device can be opened, else shows the message
    bool CheckDirectSound(const zString& caption, const zString& message);

    /// the running copy answers raise requests of later copies; called from
    /// the message loop with a function that raises the window by title
    int PollRaiseRequests(bool (*raise)(const char* windowTitle, void* context), void* context);
    /// true while the instance lock is held
    bool HoldsInstanceLock() const { return 0 != this->globalMutex; }

private:
    zStartupChecker(const zStartupChecker&) = delete;
    void operator=(const zStartupChecker&) = delete;
    /// the message in a box and, with the reason, in one line on stderr
    static void ShowError(const zString& caption, const zString& message, const std::string& reason);

    Platform::InstanceLock* globalMutex;
    bool checked;
};
