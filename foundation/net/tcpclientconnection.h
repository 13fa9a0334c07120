#pragma once
//------------------------------------------------------------------------------
/**
    @class Net::TcpClientConnection

    The platform-independent accepted connection; see
    Net::StdTcpClientConnection.
*/
#include "foundation/net/stdtcpclientconnection.h"

namespace Net
{
class TcpClientConnection : public StdTcpClientConnection
{
    DeclareClass(TcpClientConnection);
};
} // namespace Net
