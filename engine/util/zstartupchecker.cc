//------------------------------------------------------------------------------
//  zstartupchecker.cc
//------------------------------------------------------------------------------
#include "engine/util/zstartupchecker.h"
#include "engine/gfx2/zdisplaymode2.h"
#include "platform/console/stdio.h"
#include "platform/system/deviceprobe.h"
#include "platform/system/instance.h"
#include "platform/system/messagebox.h"
#include <string>

namespace
{
// how long a second copy waits for the running one to raise its window
const int RaiseTimeoutMs = 1000;
} // namespace

//------------------------------------------------------------------------------
zStartupChecker::zStartupChecker() :
    globalMutex(0),
    checked(false)
{
}

//------------------------------------------------------------------------------
zStartupChecker::~zStartupChecker()
{
    if (this->globalMutex)
    {
        Platform::InstanceLockRelease(this->globalMutex);
        this->globalMutex = 0;
    }
}

//------------------------------------------------------------------------------
void
zStartupChecker::ShowError(const zString& caption, const zString& message, const std::string& reason)
{
    // stderr gets the reason as well, the box the message alone
    std::string line = Platform::OneLine(message.Get());
    if (!reason.empty())
    {
        line += " (" + reason + ")";
    }
    line += "\n";
    Platform::StdWrite(Platform::StdErr, line.data(), line.size());
    Platform::ShowMessageBox(caption.Get(), message.Get(), false, true);
}

//------------------------------------------------------------------------------
bool
zStartupChecker::CheckAlreadyRunning(const zString& vendorName, const zString& appName,
                                     const zDisplayMode2& displayMode, const zString& caption,
                                     const zString& message)
{
    // one check per checker
    z_assert(!this->checked);
    this->checked = true;

    zString lockName = vendorName;
    lockName.Append("_");
    lockName.Append(appName);

    bool running = false;
    this->globalMutex = Platform::InstanceLockAcquire(lockName.Get(), &running);
    if (!running)
    {
        // also when no lock could be made: then the check cannot be made
        return false;
    }
    if (Platform::InstanceRequestRaise(lockName.Get(), displayMode.GetWindowTitle().Get(), RaiseTimeoutMs))
    {
        // no box, but a line that says why this copy ends
        const std::string line = std::string("'") + appName.Get() + "' is already running; the first window was raised\n";
        Platform::StdWrite(Platform::StdErr, line.data(), line.size());
    }
    else
    {
        ShowError(caption, message, std::string());
    }
    return true;
}

//------------------------------------------------------------------------------
bool
zStartupChecker::CheckDirect3D(const zString& caption, const zString& message)
{
    std::string error;
    if (Platform::ProbeVideoDevice(&error))
    {
        return true;
    }
    // the platform's reason may name a driver or display from the environment
    error = Core::QuotedText(error.c_str()).Get();
    z_printf("zStartupChecker: %s\n", error.c_str());
    ShowError(caption, message, error);
    return false;
}

//------------------------------------------------------------------------------
bool
zStartupChecker::CheckDirectSound(const zString& caption, const zString& message)
{
    std::string error;
    if (Platform::ProbeAudioDevice(&error))
    {
        return true;
    }
    z_printf("zStartupChecker: %s\n", error.c_str());
    ShowError(caption, message, error);
    return false;
}

//------------------------------------------------------------------------------
int
zStartupChecker::PollRaiseRequests(bool (*raise)(const char* windowTitle, void* context), void* context)
{
    return Platform::InstanceLockPoll(this->globalMutex, raise, context);
}
