//------------------------------------------------------------------------------
//  listener.cc
//------------------------------------------------------------------------------
#include "framework/audio/listener.h"

namespace Audio
{
// Supplies the class system's definitions for the listener, whose methods are all inline in its
// header.
FoundationImplementClass(Audio::Listener, Foundation::RefCounted);
} // namespace Audio
