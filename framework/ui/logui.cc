//------------------------------------------------------------------------------
//  logui.cc
//------------------------------------------------------------------------------
#include "framework/ui/logui.h"

namespace UI
{
// Supplies the class macro's implementation part; the behaviour itself is inline in the header.
FoundationImplementClass(UI::LogUI, Foundation::RefCounted);
} // namespace UI
