#pragma once
//------------------------------------------------------------------------------
/**
    One running copy per user and program name.

    The running copy holds an exclusive flock on "<name>.lock" for its whole
    life and listens on the UNIX socket "<name>.sock" beside it, both in
    $XDG_RUNTIME_DIR or else in a private folder "halvane-<uid>" of the
    temporary folder, or, when that name is taken by somebody else, in
    "halvane-instance" of the user's cache folder. A second copy fails to
    take the lock and may ask the first, over the socket, to raise its
    window; the request never waits for a copy too busy to take it. The kernel drops the lock
    when a process dies, so a crashed copy never blocks the next one.

    Raise requests are served only when the running copy polls for them
    (from its message loop); an unanswered request times out.
*/
#include <string>

namespace Platform
{
struct InstanceLock;

/// called by the running copy for a raise request with the window title
/// the asker expects; true when such a window was found and raised
typedef bool (*InstanceRaiseFunc)(const char* windowTitle, void* context);

/// takes the lock of the name; null with *alreadyRunning true when another
/// process holds it, null with *alreadyRunning false when the lock file
/// cannot be made (the check is then skipped)
InstanceLock* InstanceLockAcquire(const char* name, bool* alreadyRunning);
/// drops the lock and closes the socket
void InstanceLockRelease(InstanceLock* lock);
/// answers pending raise requests without blocking; the number answered
int InstanceLockPoll(InstanceLock* lock, InstanceRaiseFunc raise, void* context);
/// asks the running copy of the name to raise its window with the title;
/// true only when it answered that it did, within timeoutMs
bool InstanceRequestRaise(const char* name, const char* windowTitle, int timeoutMs);
/// the folder that holds the lock and socket files (empty when none is usable)
std::string InstanceFolder();
} // namespace Platform
