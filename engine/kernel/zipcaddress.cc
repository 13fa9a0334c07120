//------------------------------------------------------------------------------
//  zipcaddress.cc
//------------------------------------------------------------------------------
#include "engine/kernel/zipcaddress.h"
#include "foundation/core/debug.h"
#include "foundation/net/ipaddress.h"
#include <cstdio>
#include <cstring>

//------------------------------------------------------------------------------
zIpcAddress::zIpcAddress() :
    hostName("localhost"),
    ipAddr(0),
    portNum(0),
    addrStructValid(false),
    ipAddrValid(false),
    portNumValid(false)
{
    // Family 0 in the zeroed struct is how zIpcClient::Connect recognises an address that could
    // not be resolved.
    memset(&this->addrStruct, 0, sizeof(this->addrStruct));
}

// Both names are only stored here; the lookup and the port calculation wait until a getter needs
// them.
zIpcAddress::zIpcAddress(const char* host, const char* port) :
    ipAddr(0),
    portNum(0),
    addrStructValid(false),
    ipAddrValid(false),
    portNumValid(false)
{
    memset(&this->addrStruct, 0, sizeof(this->addrStruct));
    this->SetHostName(host);
    this->SetPortName(port);
}

zIpcAddress::zIpcAddress(const char* host, uint16_t port) :
    ipAddr(0),
    portNum(0),
    addrStructValid(false),
    ipAddrValid(false),
    portNumValid(false)
{
    memset(&this->addrStruct, 0, sizeof(this->addrStruct));
    this->SetHostName(host);
    this->SetPortNum(port);
}

//------------------------------------------------------------------------------
void
zIpcAddress::SetHostName(const char* name)
{
    z_assert(name);
    this->hostName = name;
    // Only what depends on the host goes stale; a port number already known stays valid.
    this->ipAddrValid = false;
    this->addrStructValid = false;
}

void
zIpcAddress::SetPortName(const char* name)
{
    z_assert(name);
    this->portName = name;
    this->portNumValid = false;
    this->addrStructValid = false;
}

void
zIpcAddress::SetPortNum(uint16_t num)
{
    this->portNum = num;
    // Marking the number as valid keeps ComputePortNum from replacing it with one derived from
    // portName, which keeps its old text.
    this->portNumValid = true;
    this->addrStructValid = false;
}

void
zIpcAddress::SetSockAddr(const Platform::SockAddr& a)
{
    // Everything is filled from the given address, so no later getter has to resolve anything. The
    // port is swapped to host order for portNum, while ipAddr stays in network order as in the
    // struct. The host name becomes the dotted text.
    this->addrStruct = a;
    this->ipAddr = a.addr;
    this->portNum = Platform::NetToHost16(a.port);
    this->ipAddrString = Net::IpAddress::AddrToString(a.addr).AsCString();
    this->addrStructValid = this->ipAddrValid = this->portNumValid = true;
    this->hostName = this->ipAddrString;
    char buf[16];
    snprintf(buf, sizeof(buf), "%d", (int)this->portNum);
    this->portName = buf;
}

//------------------------------------------------------------------------------
uint16_t
zIpcAddress::PortOfName(const char* name)
{
    unsigned int sum = 0;
    const unsigned char* p = (const unsigned char*)(name ? name : "");
    for (unsigned int i = 0; p[i]; i++)
    {
        // Positions count from 1 and bytes are unsigned. "ab" gives 1*97 + 2*98 = 293, so port
        // 12293; "ca" gives 99 + 194 = 293 and shares that port, so distinct names can collide. A
        // null or empty name gives 12000.
        sum += (i + 1) * p[i];
    }
    return (uint16_t)(12000 + (sum % 999));
}

bool
zIpcAddress::ComputePortNum()
{
    z_assert(!this->portNumValid);
    this->portNum = PortOfName(this->portName.Get());
    this->portNumValid = true;
    return true;
}

//------------------------------------------------------------------------------
bool
zIpcAddress::ResolveHost()
{
    z_assert(!this->ipAddrValid);
    uint32_t a = 0;
    const char* name = this->hostName.Get();
    if (0 == strcmp(name, "any"))
    {
        a = Platform::HostToNet32(0);
    }
    else if (0 == strcmp(name, "broadcast"))
    {
        // All ones reads the same in either byte order, so no swap is needed.
        a = 0xffffffff;
    }
    else if (!(name[0] && Net::IpAddress::GetHostByName(name, a)))
    {
        // An empty name fails without a lookup. ipAddrValid stays false after a failure, so the
        // next getter that needs the address tries again.
        return false;
    }
    this->ipAddr = a;
    this->ipAddrString = Net::IpAddress::AddrToString(a).AsCString();
    this->ipAddrValid = true;
    return true;
}

bool
zIpcAddress::BuildSockAddr()
{
    z_assert(!this->addrStructValid);
    // Host and port are each derived only if their flag is clear, which also satisfies the asserts
    // in ResolveHost and ComputePortNum. A host that fails to resolve ends the build before the
    // struct is touched.
    if (!this->ipAddrValid && !this->ResolveHost())
    {
        return false;
    }
    if (!this->portNumValid && !this->ComputePortNum())
    {
        return false;
    }
    memset(&this->addrStruct, 0, sizeof(this->addrStruct));
    this->addrStruct.family = 2;
    // The port is kept in host order and swapped here; ipAddr is already in network order.
    this->addrStruct.port = Platform::HostToNet16(this->portNum);
    this->addrStruct.addr = this->ipAddr;
    this->addrStructValid = true;
    return true;
}

//------------------------------------------------------------------------------
uint16_t
zIpcAddress::GetPortNum()
{
    if (!this->portNumValid)
    {
        this->ComputePortNum();
    }
    return this->portNum;
}

const char*
zIpcAddress::GetAddrText()
{
    if (!this->ipAddrValid && !this->ResolveHost())
    {
        // This text is not stored, so a later call looks the host up again.
        return "0.0.0.0";
    }
    return this->ipAddrString.Get();
}

const Platform::SockAddr&
zIpcAddress::GetSockAddr()
{
    if (!this->addrStructValid)
    {
        this->BuildSockAddr();
    }
    return this->addrStruct;
}
