//------------------------------------------------------------------------------
//  tcpclient.cc
//------------------------------------------------------------------------------
#include "foundation/net/tcpclient.h"
#include "foundation/net/tcpclientconnection.h"

namespace Net
{
// Supplies the class implementations of the TCP client and the accepted connection, which both
// inherit their behaviour from the Std classes.
ImplementClass(Net::TcpClient, 'TCPC', Net::StdTcpClient);
ImplementClass(Net::TcpClientConnection, 'TPCC', Net::StdTcpClientConnection);
} // namespace Net
