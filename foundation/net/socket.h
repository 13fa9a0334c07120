#pragma once
//------------------------------------------------------------------------------
/**
    @class Net::Socket

    The platform-independent socket; see Win360::Win360Socket.
*/
#include "foundation/net/win360/win360socket.h"

namespace Net
{
class Socket : public Win360::Win360Socket
{
    DeclareClass(Socket);
};
} // namespace Net
