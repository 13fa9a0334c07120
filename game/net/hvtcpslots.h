#pragma once
//------------------------------------------------------------------------------
/**
    @class Net::HvTcpSlots

    The application's two server slots for external opponent programs
    (slot 1 player 1, slot 2 player 2) and the port table they listen by,
    "export:data/tables/port.xml": a workbook whose first sheet has a key
    and a value column. "Port" gives the base port (slot s listens on base
    + s - 1), "IP" the address, "Peer" one further address (besides
    loopback) whose connections are kept; keys beginning with "#" are
    comments and later rows win. Without a table or an "IP" row the servers
    bind 127.0.0.1; a "Port" that is no number from 1 to 65535 is refused
    with a message and the port before it kept.

    The application creates one; the session manager reaches it through
    Instance.
*/
#include "engine/util/zstring.h"
#include "foundation/util/array.h"
#include "game/net/hvtcpserver.h"
#include "game/services/hvserviceslot.h"

namespace Net
{
class HvTcpSlots : public HvServiceSlot<HvTcpSlots>
{
public:
    static const int DefaultBasePort = 5150;
    static const int NumSlots = 2;

    HvTcpSlots();
    ~HvTcpSlots() override;

    /// read the table; false (defaults kept) when it is missing or unreadable
    bool ReadPortTable(const zString& path = "export:data/tables/port.xml");
    /// open the server of slot 1 or 2 (any other slot does nothing) for a
    /// program about to be started: connections wait until the server is
    /// given the program's group; false when it could not listen, with the
    /// reason in *why when given
    bool OpenTcpServer(int slot, const zString& localAddress, zString* why = 0);
    /// "@TERMINATE@" to every connected program, then close every server
    void CloseTcpServers();
    /// the server of slot 1 or 2, or null
    HvTcpServer* GetServer(int slot) const;

    int GetBasePort() const { return this->tcpBasePort; }
    void SetBasePort(int port) { this->tcpBasePort = port; }
    /// "self" stands for 127.0.0.1
    const zString& GetAddress() const { return this->tcpAddress; }
    const Util::Array<zString>& GetPeers() const { return this->peers; }
    /// the address a started program is told: 127.0.0.1 while the servers
    /// listen on loopback, the configured address when it is a single one,
    /// else the looked-up local address
    zString GetProgramAddress(const zString& localAddress) const;

private:
    int tcpBasePort;
    zString tcpAddress;
    Util::Array<zString> peers;
    Ptr<HvTcpServer> servers[NumSlots];
};
} // namespace Net
