//------------------------------------------------------------------------------
//  logui.cc
//------------------------------------------------------------------------------
#include "framework/ui/logui.h"

namespace UI
{
FoundationImplementAbstractClass(UI::LogUI, Foundation::RefCounted);
} // namespace UI
