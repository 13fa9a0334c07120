//------------------------------------------------------------------------------
//  hvtcpslots.cc
//------------------------------------------------------------------------------
#include "game/net/hvtcpslots.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/xml/zxmlspreadsheet.h"
#include "foundation/core/debug.h"
#include "platform/net/socket.h"

namespace Net
{
namespace
{
bool
IsLoopbackText(const zString& address)
{
    return address == "self" || address.IsEmpty() ||
           (Platform::SocketInetAddr(address.Get()) != 0xffffffff &&
            (Platform::NetToHost32(Platform::SocketInetAddr(address.Get())) >> 24) == 127);
}
} // namespace

HvTcpSlots::HvTcpSlots() :
    tcpBasePort(DefaultBasePort),
    tcpAddress("self")
{
}

// Closing may wait up to a second per slot while a connected program still has queued text to
// take.
HvTcpSlots::~HvTcpSlots()
{
    this->CloseTcpServers();
}

//------------------------------------------------------------------------------
bool
HvTcpSlots::ReadPortTable(const zString& path)
{
    // A call does not reset earlier values: Port and IP rows replace what was there, while Peer
    // rows are added to the list.
    if (!zFileServer2::Instance()->FileExists(path))
    {
        return false;
    }
    zXmlSpreadSheet book;
    book.SetFatalErrors(false);
    book.SetFilename(path);
    if (!book.Open(zXmlSpreadSheet::Read))
    {
        z_printf("Port table '%s' not read: %s\n", Core::QuotedText(path.Get()).Get(), book.GetError().Get());
        return false;
    }
    zXmlTable* sheet = book.NumTables() > 0 ? book.GetTable(0) : 0;
    if (0 == sheet || sheet->NumColumns() < 2)
    {
        z_printf("Port table '%s' not read: it needs a sheet of a key and a value column\n", Core::QuotedText(path.Get()).Get());
        book.Close();
        return false;
    }
    for (int r = 0; r < sheet->NumRows(); r++)
    {
        const zString& key = sheet->Cell(r, 0).AsString();
        zString value = sheet->Cell(r, 1).AsString();
        // The empty test has to come first, since key[0] needs at least one character.
        if (key.IsEmpty() || '#' == key[0])
        {
            continue;
        }
        if (key == "Port")
        {
            // Five digits at most keep AsInt far from overflow. An empty cell, a sign or a letter
            // gives port 0, which the range test then refuses along with values such as 70000.
            bool number = value.Length() > 0 && value.Length() <= 5 && value.CheckValidCharSet("0123456789");
            int port = number ? value.AsInt() : 0;
            if (port < 1 || port > 65535)
            {
                z_printf("Port table '%s': Port '%s' is no number from 1 to 65535; port %d kept\n", Core::QuotedText(path.Get()).Get(),
                         Core::QuotedText(value.Get()).Get(), this->tcpBasePort);
                continue;
            }
            this->tcpBasePort = port;
        }
        else if (key == "IP")
        {
            // The address is stored unchecked; a bad one shows up later, when Open fails.
            this->tcpAddress = value;
        }
        else if (key == "Peer")
        {
            if (Platform::SocketInetAddr(value.Get()) == 0xffffffff)
            {
                z_printf("Port table '%s': Peer '%s' is no dotted IPv4 address, ignored\n", Core::QuotedText(path.Get()).Get(), Core::QuotedText(value.Get()).Get());
                continue;
            }
            this->peers.Append(value);
        }
    }
    book.Close();
    // Tested after the loop because a Peer row may stand below the IP row.
    if (!IsLoopbackText(this->tcpAddress) && this->peers.IsEmpty())
    {
        z_printf("Port table '%s': IP '%s' without Peer rows accepts loopback programs only\n", Core::QuotedText(path.Get()).Get(),
                 Core::QuotedText(this->tcpAddress.Get()).Get());
    }
    return true;
}

//------------------------------------------------------------------------------
bool
HvTcpSlots::OpenTcpServer(int slot, const zString& localAddress, zString* why)
{
    if (slot < 1 || slot > NumSlots)
    {
        if (why)
        {
            *why = "there is no such slot";
        }
        return false;
    }
    Ptr<HvTcpServer> server = HvTcpServer::Create();
    z_printf("This is a server on %s !!!\n", localAddress.Get());
    // With the default base 5150, slot 1 listens on 5150 and slot 2 on 5151.
    server->SetAddress(this->tcpAddress, this->tcpBasePort + slot - 1);
    server->SetAllowedPeers(this->peers);
    // Set before Open, because the listener may accept a connection at once, and the default
    // session value 0 would keep any loopback peer of this user.
    server->SetProgramSession(HvTcpServer::AwaitProgram);
    // The old server holds the same port unless the settings changed, so it goes before the new
    // one binds. If Open then fails, the slot stays empty and GetServer returns null.
    if (this->servers[slot - 1].isvalid())
    {
        if (this->servers[slot - 1]->IsOpen())
        {
            this->servers[slot - 1]->Close();
        }
        this->servers[slot - 1] = 0;
    }
    if (!server->Open())
    {
        if (why)
        {
            *why = server->GetOpenError();
        }
        return false;
    }
    this->servers[slot - 1] = server;
    return true;
}

//------------------------------------------------------------------------------
void
HvTcpSlots::CloseTcpServers()
{
    for (int i = 0; i < NumSlots; i++)
    {
        if (!this->servers[i].isvalid())
        {
            continue;
        }
        HvTcpServer* server = this->servers[i];
        // Index 0 is enough, as a server keeps one program at a time. The frame sent is
        // "00000011@TERMINATE@".
        if (server->GetNumConnections() > 0 && server->Send("@TERMINATE@", 0))
        {
            // Pieces of an earlier long message may still be queued; without this wait, Close
            // could cut them off together with the request.
            server->FlushAll(1000);
        }
        server->Close();
        this->servers[i] = 0;
    }
}

HvTcpServer*
HvTcpSlots::GetServer(int slot) const
{
    if (slot < 1 || slot > NumSlots)
    {
        return 0;
    }
    return this->servers[slot - 1].isvalid() ? this->servers[slot - 1].get() : 0;
}

//------------------------------------------------------------------------------
zString
HvTcpSlots::GetProgramAddress(const zString& localAddress) const
{
    if (IsLoopbackText(this->tcpAddress))
    {
        return this->tcpAddress == "self" || this->tcpAddress.IsEmpty() ? zString("127.0.0.1") : this->tcpAddress;
    }
    if (!(this->tcpAddress == "any"))
    {
        return this->tcpAddress;
    }
    // Here the address is "any", which a server can bind but a program cannot connect to.
    return localAddress.IsEmpty() ? zString("127.0.0.1") : localAddress;
}
} // namespace Net
