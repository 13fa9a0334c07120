#pragma once
//------------------------------------------------------------------------------
/**
    @class zIpcAddress

    The end point of the kernel's IPC link: a host name and a port name.
    The port number is derived from the name (12000..12998), so client and
    server agree without a name service. Host names as for Net::IpAddress:
    "any", "broadcast", "self", "inetself", dotted texts and DNS names.
    Derived values are computed on first use.
*/
#include <cstdint>
#include "engine/util/zstring.h"
#include "platform/net/socket.h"

class zIpcAddress
{
public:
    zIpcAddress();
    zIpcAddress(const char* hostName, const char* portName);
    zIpcAddress(const char* hostName, uint16_t portNum);

    void SetHostName(const char* name);
    const char* GetHostName() const { return this->hostName.Get(); }
    void SetPortName(const char* name);
    const char* GetPortName() const { return this->portName.Get(); }
    void SetPortNum(uint16_t num);
    void SetSockAddr(const Platform::SockAddr& addr);

    uint16_t GetPortNum();
    /// the resolved address as dotted text ("0.0.0.0" when unresolvable)
    const char* GetAddrText();
    /// the socket address; all zeros when the host cannot be resolved
    const Platform::SockAddr& GetSockAddr();

    /// the port of a port name
    static uint16_t PortOfName(const char* portName);

private:
    bool ComputePortNum();
    bool ResolveHost();
    bool BuildSockAddr();

    zString hostName;
    zString portName;
    Platform::SockAddr addrStruct;
    uint32_t ipAddr;
    zString ipAddrString;
    uint16_t portNum;
    bool addrStructValid;
    bool ipAddrValid;
    bool portNumValid;
};
