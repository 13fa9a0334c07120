#pragma once
// Switches LC_NUMERIC to a locale with a decimal comma for number-text tests;
// without an installed one, one is compiled with localedef. False when none
// can be had. Callers restore "C" afterwards.
#include <gtest/gtest.h>
#include <clocale>
#include <cstdlib>
#include <string>

namespace TestSupport
{
inline bool
UseDecimalCommaLocale()
{
    if (setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr)
    {
        return true;
    }
    std::string dir = testing::TempDir() + "halvane_locale";
    std::string cmd = "mkdir -p " + dir + " && localedef -i de_DE -f UTF-8 " + dir +
                      "/de_DE.UTF-8 >/dev/null 2>&1";
    bool ok = false;
    if (0 == system(cmd.c_str()))
    {
        setenv("LOCPATH", dir.c_str(), 1);
        ok = setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
        unsetenv("LOCPATH");
    }
    return ok;
}
} // namespace TestSupport
