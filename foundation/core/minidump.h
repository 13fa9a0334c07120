#pragma once
//------------------------------------------------------------------------------
/**
    @class Core::MiniDump

    Crash reports named after the executable and the local time
    ("app_2010-03-30_14-05-09.dmp"): written on every fatal signal and every
    fatal error, next to the executable where that folder takes the file,
    else into the user's state folder ($XDG_STATE_HOME/Halvane, default
    ~/.local/state/Halvane). One line on stderr says where the report is.
*/
#include <cstddef>
#include "foundation/util/string.h"

namespace Core
{
class MiniDump
{
public:
    /// install the fatal-signal handlers
    static void Setup();
    /// called on the faulting thread by the fatal-signal handler
    static void ExceptionCallback(int sig);
    /// write a report; sig 0 when there is no signal; note is extra text
    /// (the error message); false when no file could be written or when
    /// HALVANE_NO_CRASHREPORT is set; the report's path into pathOut
    static bool WriteMiniDump(int sig = 0, const char* note = 0, char* pathOut = 0, size_t pathOutSize = 0);
    /// the same for an executable path and a fallback folder: the report
    /// goes next to the executable, else into the fallback folder (created
    /// when missing); its path into pathOut
    static bool WriteReport(const char* exePath, const char* fallbackFolder, int sig, const char* note,
                            char* pathOut, size_t pathOutSize);
    /// the user's state folder for reports into buf; false when neither
    /// XDG_STATE_HOME nor HOME is set
    static bool StateFolder(char* buf, size_t bufSize);
    /// the report path into buf; false (and buf empty) when the executable
    /// path cannot be read or the result does not fit
    static bool BuildFilename(char* buf, size_t bufSize);
    /// the report path; empty when the executable path cannot be read
    static Util::String BuildFilename();
    /// the report path for an executable path and a local time
    static bool FormatFilename(const char* exePath, int year, int month, int day,
                               int hour, int minute, int second, char* buf, size_t bufSize);
};
} // namespace Core
