#pragma once
//------------------------------------------------------------------------------
/**
    @class Core::MiniDump

    Crash reports named after the executable and the local time
    ("app_2010-03-30_14-05-09.dmp"), written on every fatal signal and every
    fatal error beside the executable. One line on stderr says where the
    report is; a report that cannot be created is silently skipped.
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
    /// the same for an executable path: the report goes beside it, its
    /// path into pathOut; false when it cannot be created there
    static bool WriteReport(const char* exePath, int sig, const char* note, char* pathOut, size_t pathOutSize);
    /// the report path beside the executable into buf; false (and buf
    /// empty) when the executable path cannot be read or the result does
    /// not fit
    static bool BuildFilename(char* buf, size_t bufSize);
    /// the report path beside the executable; empty when the executable
    /// path cannot be read
    static Util::String BuildFilename();
};
} // namespace Core
