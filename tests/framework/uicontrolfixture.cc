/*
 * Implements LogWindow's class declaration once, outside the header that several tests include.
 */
#include "uicontrolfixture.h"

FoundationImplementClass(UiControlTest::LogWindow, UI::Window);
