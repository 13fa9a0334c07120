#pragma once
//------------------------------------------------------------------------------
/**
    @class Net::IpAddress

    An IPv4 end point: the name it was set from, the resolved address as
    dotted text and the 16-byte socket address. Besides host names and
    dotted texts these names are understood (exactly, case matters):
    "any" (all interfaces), "broadcast", "self" (this machine's first
    address) and "inetself" (its first address outside the private
    ranges).
*/
#include "foundation/util/string.h"
#include "platform/net/socket.h"

namespace IO
{
class URI;
}

namespace Net
{
class IpAddress
{
public:
    IpAddress();
    IpAddress(const Util::String& hostName, uint16_t port);
    IpAddress(const IO::URI& uri);
    IpAddress(const Platform::SockAddr& addr);
    IpAddress(const IpAddress& rhs);
    void operator=(const IpAddress& rhs);

    /// set and resolve a host name; an unresolvable name gives 0.0.0.0
    void SetHostName(const Util::String& hostName);
    const Util::String& GetHostName() const { return this->hostName; }
    /// the resolved address as dotted text
    const Util::String& GetHostAddr() const { return this->addrAsString; }
    void SetPort(uint16_t port);
    uint16_t GetPort() const;
    void SetSockAddr(const Platform::SockAddr& addr);
    const Platform::SockAddr& GetSockAddr() const { return this->addr; }
    /// host (or "localhost") and port (when given) of a URI
    void ExtractFromUri(const IO::URI& uri);

    /// resolve a name into an address (network order)
    static bool GetHostByName(const Util::String& hostName, uint32_t& outAddr);
    /// false for private, multicast and reserved addresses (network order)
    static bool IsInetAddr(uint32_t addr);
    /// "%d.%d.%d.%d" of an address in network order
    static Util::String AddrToString(uint32_t addr);

private:
    Util::String hostName;
    Util::String addrAsString;
    Platform::SockAddr addr;
};
} // namespace Net
