//------------------------------------------------------------------------------
//  ipaddress.cc
//------------------------------------------------------------------------------
#include "foundation/net/ipaddress.h"
#include "foundation/core/debug.h"
#include "foundation/io/uri.h"
#include "foundation/net/win360/win360socket.h"
#include <cstring>
#include <vector>

namespace Net
{
namespace
{
// Holds an IPv4 endpoint as a host name, a socket address in network byte order and its dotted
// text, which the setters keep in step. SetHostName resolves a name through GetHostByName and
// leaves the port alone, while SetSockAddr replaces everything, port included. ClearAddr gives
// constructors that do not start from a finished address a zeroed one with its family set, so the
// port is 0 until SetPort runs.
void
ClearAddr(Platform::SockAddr& a)
{
    memset(&a, 0, sizeof(a));
    a.family = 2;
}
} // namespace

//------------------------------------------------------------------------------
IpAddress::IpAddress()
{
    // The test keeps later default-constructed addresses from starting the network again.
    if (!Win360::Win360Socket::IsNetworkInitialized())
    {
        Win360::Win360Socket::InitNetwork();
    }
    ClearAddr(this->addr);
}

IpAddress::IpAddress(const Util::String& name, uint16_t port)
{
    // Must come first: SetHostName and SetPort each fill in one field and never touch the family.
    ClearAddr(this->addr);
    this->SetHostName(name);
    this->SetPort(port);
}

IpAddress::IpAddress(const IO::URI& uri)
{
    ClearAddr(this->addr);
    this->ExtractFromUri(uri);
}

IpAddress::IpAddress(const Platform::SockAddr& a)
{
    this->SetSockAddr(a);
}

IpAddress::IpAddress(const IpAddress& rhs) :
    hostName(rhs.hostName),
    addrAsString(rhs.addrAsString),
    addr(rhs.addr)
{
}

void
IpAddress::operator=(const IpAddress& rhs)
{
    this->hostName = rhs.hostName;
    this->addrAsString = rhs.addrAsString;
    this->addr = rhs.addr;
}

//------------------------------------------------------------------------------
void
IpAddress::SetHostName(const Util::String& name)
{
    z_assert(name.IsValid());
    this->hostName = name;
    uint32_t a = 0;
    GetHostByName(name, a);
    this->addr.addr = a;
    this->addrAsString = AddrToString(a);
}

void
IpAddress::SetPort(uint16_t port)
{
    this->addr.port = Platform::HostToNet16(port);
}

uint16_t
IpAddress::GetPort() const
{
    return Platform::NetToHost16(this->addr.port);
}

void
IpAddress::SetSockAddr(const Platform::SockAddr& a)
{
    this->addr = a;
    this->addrAsString = AddrToString(a.addr);
    // No reverse lookup is made; the dotted text serves as the host name.
    this->hostName = this->addrAsString;
}

void
IpAddress::ExtractFromUri(const IO::URI& uri)
{
    if (uri.Host().IsValid())
    {
        this->SetHostName(uri.Host());
    }
    else
    {
        this->SetHostName("localhost");
    }
    // Without a port in the URI the present one stays: 0 when called from the constructor,
    // otherwise whatever was set before.
    if (uri.Port().IsValid())
    {
        this->SetPort((uint16_t)uri.Port().AsInt());
    }
}

//------------------------------------------------------------------------------
Util::String
IpAddress::AddrToString(uint32_t a)
{
    // Network order puts the first number at the lowest address, so reading byte by byte gives the
    // right text on any host byte order.
    const unsigned char* b = (const unsigned char*)&a;
    Util::String s;
    s.Format("%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
    return s;
}

//------------------------------------------------------------------------------
bool
IpAddress::GetHostByName(const Util::String& name, uint32_t& outAddr)
{
    z_assert(name.IsValid());
    // Set up front, so that each failing return below hands back 0.
    outAddr = 0;
    if (name == "any")
    {
        outAddr = Platform::HostToNet32(0);
        return true;
    }
    if (name == "broadcast")
    {
        // All bits set reads the same in either byte order, so no conversion is needed.
        outAddr = 0xffffffff;
        return true;
    }
    if ((name == "self") || (name == "inetself"))
    {
        char buf[512];
        if (!Platform::SocketGetHostName(buf, sizeof(buf)))
        {
            return false;
        }
        std::vector<uint32_t> addrs;
        if (!Platform::SocketResolve(buf, addrs))
        {
            return false;
        }
        // Relies on a successful SocketResolve giving at least one address. For "inetself" this is
        // also the fallback when the loop below finds no public address.
        outAddr = addrs[0];
        if (name == "inetself")
        {
            for (uint32_t a : addrs)
            {
                if (IsInetAddr(a))
                {
                    outAddr = a;
                    break;
                }
            }
        }
        return true;
    }
    // Only digits and dots: the text is parsed as a numeric address and the resolver is not asked.
    if (name.CheckValidCharSet(".0123456789"))
    {
        outAddr = Platform::SocketInetAddr(name.AsCString());
        return true;
    }
    std::vector<uint32_t> addrs;
    if (!Platform::SocketResolve(name.AsCString(), addrs))
    {
        return false;
    }
    outAddr = addrs[0];
    return true;
}

//------------------------------------------------------------------------------
bool
IpAddress::IsInetAddr(uint32_t a)
{
    // Splitting the dotted text gives the numbers in written order, whatever the host's byte
    // order.
    Util::Array<Util::String> tokens = AddrToString(a).Tokenize(".");
    z_assert(tokens.Size() == 4);
    int b0 = tokens[0].AsInt();
    int b1 = tokens[1].AsInt();
    int b2 = tokens[2].AsInt();
    if ((10 == b0) && (b1 >= 0) && (b1 <= 254))
    {
        return false;
    }
    // The private block 172.16 to 172.31: a second number of 20 returns false, while 32 falls
    // through and counts as public.
    if ((172 == b0) && (b1 >= 16) && (b1 <= 31))
    {
        return false;
    }
    if ((192 == b0) && (168 == b1) && (b2 >= 0) && (b2 <= 254))
    {
        return false;
    }
    // From 224 up lie the multicast and reserved ranges, including the broadcast address, and none
    // of them names a single public host.
    if (b0 >= 224)
    {
        return false;
    }
    return true;
}
} // namespace Net
