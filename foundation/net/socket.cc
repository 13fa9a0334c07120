//------------------------------------------------------------------------------
//  socket.cc
//------------------------------------------------------------------------------
#include "foundation/net/socket.h"

namespace Net
{
// Supplies the class implementation of Net::Socket, whose socket behaviour is inherited from
// Win360::Win360Socket.
ImplementClass(Net::Socket, 'SOCK', Win360::Win360Socket);
} // namespace Net
