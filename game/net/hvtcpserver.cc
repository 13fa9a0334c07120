//------------------------------------------------------------------------------
//  hvtcpserver.cc
//------------------------------------------------------------------------------
#include "game/net/hvtcpserver.h"
#include <string>
#include <deque>
#include "foundation/core/debug.h"
#include "platform/net/socket.h"
#include "platform/timing/clock.h"

// Runs the server side of a text link whose messages start with an eight-digit length. A listener
// thread accepts sockets and hands them to AddClientConnection, which refuses, parks or admits
// them; from then on the caller's polls do the work. Recv moves bytes from the socket to a
// connection's inbox, from which ReceiveMessage cuts one message at a time, while Send fills
// queues that FlushLocked empties a bit at each poll. Both threads share the connection lists, so
// these are touched under connectionLock, and methods ending in Locked expect the caller to hold
// it.
ImplementClass(Net::HvStdTcpServer, 'HVTS', Core::RefCounted);
ImplementClass(Net::HvTcpServer, 'HVMS', Net::HvStdTcpServer);
ImplementClass(Net::HvStdTcpServer::HvListenerThread, 'hvlt', Threading::Thread);

namespace Net
{
namespace
{
// Piece times, the stall check and the limit in FlushAll are all measured on this counter, in
// seconds.
double
NowSeconds()
{
    return (double)Platform::PerformanceCounter() / (double)Platform::PerformanceFrequency();
}

const uint32_t LoopbackNet = 0x7f000000;

bool
IsLoopback(uint32_t netOrderAddr)
{
    return (Platform::NetToHost32(netOrderAddr) & 0xff000000) == LoopbackNet;
}

// Seconds between two pieces of a long message.
const double PieceInterval = 0.1;
const int ReadBlock = 64 * 1024;
} // namespace

/// one accepted connection: its socket, what arrived and what waits to go
struct HvStdTcpServer::Connection
{
    // Owned by the connection, but closed in DropLocked; deleting the struct alone would leave the
    // socket open.
    int socket = -1;
    /// what arrived; the first inboxTaken bytes of it are taken already
    std::string inbox;
    // Taking a message only moves this offset, so the bytes behind it need not shift each time. It
    // never passes the inbox size, which keeps Waiting from wrapping below zero.
    size_t inboxTaken = 0;
    /// bytes that arrived and are not taken yet
    size_t Waiting() const { return this->inbox.size() - this->inboxTaken; }
    /// bytes handed to the connection but not yet taken by the socket
    std::string outbox;
    /// pieces of long messages still to come, one per PieceInterval
    std::deque<std::string> pieces;
    // 0 makes the next piece due at once.
    double nextPieceTime = 0.0;
    /// framed length of the message whose pieces are queued
    int pendingLength = 0;
    // Set on admission and by each poll that brings bytes; ReceiveMessage measures a stall from
    // here.
    double lastDataTime = 0.0;
};

//------------------------------------------------------------------------------
HvStdTcpServer::HvListenerThread::HvListenerThread() :
    server(0),
    listenSocket(-1)
{
}

// Must run before Start, since DoWork uses both values from its first pass. The thread only
// borrows the socket; the server's Close closes it.
void
HvStdTcpServer::HvListenerThread::SetServer(HvStdTcpServer* serv, int sock)
{
    z_assert(0 != serv);
    this->server = serv;
    this->listenSocket = sock;
}

//------------------------------------------------------------------------------
void
HvStdTcpServer::HvListenerThread::DoWork()
{
    z_printf("HvListenerThread started!\n");
    z_printf("HvListenerThread listening...\n");
    while (!this->ThreadStopRequested())
    {
        // The wait ends after 100 ms even when nobody connects, so a stop request is seen soon.
        int ready = Platform::SocketSelect(this->listenSocket, false, 100);
        if (ready < 0)
        {
            break;
        }
        if (0 == ready)
        {
            continue;
        }
        Platform::SockAddr peer;
        Platform::SocketHandle s = Platform::SocketAccept(this->listenSocket, &peer);
        if (Platform::InvalidSocket != s)
        {
            // Still on the listener thread; ownership of the accepted socket passes to the server
            // here.
            this->server->AddClientConnection(s, peer.addr);
        }
    }
    z_printf("HvListenerThread shutting down!\n");
}

//------------------------------------------------------------------------------
HvStdTcpServer::HvStdTcpServer() :
    host("self"),
    port(0),
    maxPayload(HvTcpServer::MaxMessageLength),
    isOpen(false),
    listenSocket(-1),
    programSession(0)
{
}

// The listener thread holds a plain pointer to the server, so Close has to come before
// destruction.
HvStdTcpServer::~HvStdTcpServer()
{
    z_assert(!this->isOpen);
}

// Read by the next Open; a socket that is already listening keeps its address.
void
HvStdTcpServer::SetAddress(const zString& h, int p)
{
    this->host = h;
    this->port = p;
}

//------------------------------------------------------------------------------
bool
HvStdTcpServer::Open()
{
    z_assert(!this->isOpen);
    z_assert(!this->listenerThread.isvalid());
    z_assert(this->clientConnections.IsEmpty());

    Platform::SockAddr addr = {};
    addr.family = 2;
    addr.port = Platform::HostToNet16((uint16_t)this->port);
    if (this->host == "any")
    {
        addr.addr = 0;
    }
    else if (this->host == "self" || this->host.IsEmpty())
    {
        addr.addr = Platform::HostToNet32(0x7f000001);
    }
    else
    {
        addr.addr = Platform::SocketInetAddr(this->host.Get());
        if (0xffffffff == addr.addr)
        {
            z_printf("StdTcpServer: address '%s' is not a dotted IPv4 address!\n", Core::QuotedText(this->host.Get()).Get());
            this->openError = "the address is not a dotted IPv4 address";
            return false;
        }
    }
    this->openError.Clear();
    Platform::SocketHandle s = Platform::SocketOpen(true);
    if (Platform::InvalidSocket == s)
    {
        // The error text is fetched before any other socket call can replace the last error; the
        // bind failure below does so before its SocketClose for the same reason.
        this->openError = Platform::SocketErrorText(Platform::SocketLastError()).c_str();
        return false;
    }
    Platform::SocketSetIntOption(s, Platform::SockOptReuseAddr, 1);
    if (!Platform::SocketBind(s, addr) || !Platform::SocketListen(s, 4))
    {
        this->openError = Platform::SocketErrorText(Platform::SocketLastError()).c_str();
        z_printf("StdTcpServer::HvListenerThread: Socket::Bind() failed: %s\n", this->openError.Get());
        Platform::SocketClose(s);
        return false;
    }
    Platform::SockAddr bound;
    // With port 0 the system picks a free port, and this is where the caller's port field learns
    // it. The next Open asks for that same port unless SetAddress changes it.
    if (Platform::SocketLocalAddr(s, &bound))
    {
        this->port = Platform::NetToHost16(bound.port);
    }
    this->listenSocket = s;
    this->listenerThread = HvListenerThread::Create();
    this->listenerThread->SetName("HvStdTcpServer::HvListenerThread");
    // The thread gets its server and socket before it starts.
    this->listenerThread->SetServer(this, s);
    this->listenerThread->Start();
    this->isOpen = true;
    return true;
}

//------------------------------------------------------------------------------
void
HvStdTcpServer::Close()
{
    z_assert(this->isOpen);
    z_assert(this->listenerThread.isvalid());
    // The listener goes first: the steps below rely on DoWork having ended, so that it neither
    // waits on a closed socket nor adds a connection to lists already emptied. Text still queued
    // is lost with its connection; FlushAll beforehand gives it time to go.
    this->listenerThread->Stop();
    this->listenerThread = 0;
    Platform::SocketClose(this->listenSocket);
    this->listenSocket = -1;
    this->connectionLock.Enter();
    while (!this->clientConnections.IsEmpty())
    {
        // Dropping index 0 shifts the others down, so the loop ends when the list is empty. The
        // null reason keeps an ordinary close out of the log.
        this->DropLocked(0, 0);
    }
    // Parked sockets have no Connection yet, so DropLocked cannot reach them.
    for (int i = 0; i < this->waitingSockets.Size(); i++)
    {
        Platform::SocketClose(this->waitingSockets[i]);
    }
    this->waitingSockets.Clear();
    this->waitingPeers.Clear();
    this->connectionLock.Leave();
    this->isOpen = false;
}

//------------------------------------------------------------------------------
void
HvStdTcpServer::AddClientConnection(int s, uint32_t peerAddr)
{
    // Takes over the socket: on each path it is closed, parked or given to AdmitLocked. Loopback
    // peers pass the address test at once, others only when allowedPeers lists them. Both sides of
    // that comparison are in network order.
    bool allowed = IsLoopback(peerAddr);
    for (int i = 0; !allowed && i < this->allowedPeers.Size(); i++)
    {
        allowed = Platform::SocketInetAddr(this->allowedPeers[i].Get()) == peerAddr;
    }
    unsigned a = Platform::NetToHost32(peerAddr);
    if (!allowed)
    {
        z_printf("HvTcpServer: connection from %u.%u.%u.%u refused: address not allowed\n",
                 a >> 24, (a >> 16) & 255, (a >> 8) & 255, a & 255);
        Platform::SocketClose(s);
        return;
    }
    // A loopback peer must also run under the game's own user id; a remote process has no user on
    // this machine to compare.
    if (IsLoopback(peerAddr) && Platform::SocketPeerUid(s) != Platform::ProcessUid())
    {
        z_printf("HvTcpServer: connection refused: the peer belongs to another user\n");
        Platform::SocketClose(s);
        return;
    }
    this->connectionLock.Enter();
    zString refused;
    // The program's session is not known yet, so the peer cannot be judged. Its socket waits, with
    // its address at the same index of waitingPeers, until SetProgramSession decides.
    if (AwaitProgram == this->programSession)
    {
        if (this->waitingSockets.Size() < MaxWaiting)
        {
            this->waitingSockets.Append(s);
            this->waitingPeers.Append(peerAddr);
        }
        else
        {
            Platform::SocketClose(s);
            refused = "connection refused: too many connections wait for the program to start";
        }
    }
    else
    {
        refused = this->AdmitLocked(s, peerAddr);
    }
    this->connectionLock.Leave();
    if (refused.IsValid())
    {
        z_printf("HvTcpServer: %s\n", refused.Get());
    }
}

// Needs connectionLock held. Returns an empty text when the peer was admitted; otherwise the
// socket is already closed and the text says why. One connection at a time is let in, and while
// programSession is above 0 a loopback peer must also belong to that session.
zString
HvStdTcpServer::AdmitLocked(int s, uint32_t peerAddr)
{
    zString refused;
    if (!this->clientConnections.IsEmpty())
    {
        refused = "second connection refused: the slot's program is connected";
    }
    else if (this->programSession > 0 && IsLoopback(peerAddr))
    {
        switch (Platform::SocketPeerStanding(s, this->programSession))
        {
            case Platform::PeerInSession: break;
            case Platform::PeerLeftSession:
                // Besides the log text, this case and the next leave a reason for
                // TakeProgramRefusal to fetch; the default case does not.
                this->programRefusal = "programRefusedOwnSession{0:i}";
                refused = "connection refused: the program runs in a session of its own (as under setsid)";
                break;
            case Platform::PeerHidden:
                this->programRefusal = "programRefusedHidden{0:i}";
                refused = "connection refused: the program made itself not dumpable";
                break;
            default: refused = "connection refused: the peer is not the started program"; break;
        }
    }
    if (refused.IsValid())
    {
        Platform::SocketClose(s);
        return refused;
    }
    // Recv and FlushLocked loop until the socket would block; on a blocking socket they would hang
    // the caller with the lock held.
    Platform::SocketSetBlocking(s, false);
    Platform::SocketSetIntOption(s, Platform::SockOptNoDelay, 1);
    Connection* conn = new Connection;
    conn->socket = s;
    // Starts the stall clock, so it never measures from 0.
    conn->lastDataTime = NowSeconds();
    this->clientConnections.Append(conn);
    unsigned a = Platform::NetToHost32(peerAddr);
    z_printf("Client from addr=%u.%u.%u.%u connected!\n", a >> 24, (a >> 16) & 255, (a >> 8) & 255, a & 255);
    return refused;
}

// With AwaitProgram, new sockets are parked from now on. With any other value the parked ones are
// judged in order of arrival: if the first of three fails the session test and the second passes,
// the third is refused because the place is taken. A connection admitted earlier stays.
void
HvStdTcpServer::SetProgramSession(int leader)
{
    Util::Array<zString> refusals;
    this->connectionLock.Enter();
    this->programSession = leader;
    // Cleared before the parked sockets are judged, so a reason found afterwards belongs to the
    // new program.
    this->programRefusal.Clear();
    if (AwaitProgram != leader)
    {
        for (int i = 0; i < this->waitingSockets.Size(); i++)
        {
            zString refused = this->AdmitLocked(this->waitingSockets[i], this->waitingPeers[i]);
            if (refused.IsValid())
            {
                refusals.Append(refused);
            }
        }
        this->waitingSockets.Clear();
        this->waitingPeers.Clear();
    }
    this->connectionLock.Leave();
    for (int i = 0; i < refusals.Size(); i++)
    {
        z_printf("HvTcpServer: %s\n", refusals[i].Get());
    }
}

// Reads and clears under one lock, so a reason is handed out once. Empty when there is none; a
// newer reason replaces one not fetched.
zString
HvStdTcpServer::TakeProgramRefusal()
{
    this->connectionLock.Enter();
    zString why = this->programRefusal;
    this->programRefusal.Clear();
    this->connectionLock.Leave();
    return why;
}

//------------------------------------------------------------------------------
void
HvStdTcpServer::DropLocked(int index, const char* why)
{
    // Needs connectionLock held. Frees the connection with its queues and moves later ones down by
    // one, so callers must not use their pointer again or step their index after a drop.
    Connection* conn = this->clientConnections[index];
    if (why)
    {
        z_printf("HvTcpServer: connection dropped: %s\n", why);
    }
    Platform::SocketShutdown(conn->socket, Platform::SocketShutdownBoth);
    Platform::SocketClose(conn->socket);
    delete conn;
    this->clientConnections.EraseIndex(index);
}

//------------------------------------------------------------------------------
void
HvStdTcpServer::FlushLocked(double now)
{
    for (int i = 0; i < this->clientConnections.Size();)
    {
        Connection* conn = this->clientConnections[i];
        // Releases one piece per call, because the new time lies ahead of now: at 5.0 s a piece
        // moves to the outbox and the next is due at 5.1 s.
        while (!conn->pieces.empty() && now >= conn->nextPieceTime)
        {
            conn->outbox += conn->pieces.front();
            conn->pieces.pop_front();
            conn->nextPieceTime = now + PieceInterval;
            if (conn->pieces.empty())
            {
                z_printf("Bytes sent: %d\n", conn->pendingLength);
            }
        }
        bool failed = false;
        while (!conn->outbox.empty())
        {
            int n = Platform::SocketSend(conn->socket, conn->outbox.data(), (int)conn->outbox.size());
            if (n > 0)
            {
                // The socket may take only part; the rest stays in front for the next round.
                conn->outbox.erase(0, n);
                continue;
            }
            // A full send buffer is no failure: the remaining bytes wait for a later poll. Other
            // errors drop the connection.
            failed = n < 0 && !Platform::SocketErrorIsWouldBlock(Platform::SocketLastError());
            break;
        }
        if (failed)
        {
            this->DropLocked(i, "send failed");
            continue;
        }
        i++;
    }
}

//------------------------------------------------------------------------------
int
HvStdTcpServer::Recv()
{
    // Counts connections that brought data, not bytes. Flushing first means that receiving alone
    // also keeps queued pieces moving.
    int received = 0;
    double now = NowSeconds();
    this->connectionLock.Enter();
    this->FlushLocked(now);
    static char buf[ReadBlock];
    for (int i = 0; i < this->clientConnections.Size();)
    {
        Connection* conn = this->clientConnections[i];
        bool got = false;
        const char* why = 0;
        // a bounded inbox: a peer cannot make the game hold more than one
        // largest message and a header ahead (and as many taken bytes)
        while (conn->Waiting() < (size_t)this->maxPayload + 2 * ReadBlock)
        {
            // With maxPayload 1000 the loop stops at 1000 + 2 * 65536 = 132072 waiting bytes,
            // which one last read may exceed by less than a block. What is not read stays with the
            // system until messages are taken.
            int n = Platform::SocketRecv(conn->socket, buf, sizeof(buf));
            if (n > 0)
            {
                // taken bytes go once they are as many as those waiting:
                // each byte is moved a bounded number of times
                if (conn->inboxTaken >= conn->Waiting())
                {
                    // With 300 bytes taken and 200 waiting, the 300 go and 200 move; with 100
                    // taken and 200 waiting, nothing moves yet.
                    conn->inbox.erase(0, conn->inboxTaken);
                    conn->inboxTaken = 0;
                }
                conn->inbox.append(buf, n);
                got = true;
                continue;
            }
            if (0 == n)
            {
                why = "closed by the peer";
            }
            else if (!Platform::SocketErrorIsWouldBlock(Platform::SocketLastError()))
            {
                why = "receive failed";
            }
            break;
        }
        if (got)
        {
            conn->lastDataTime = now;
            received++;
        }
        // A close that shows up together with new bytes does not drop the connection yet, so
        // ReceiveMessage can still take a message from them. A later poll that reads nothing drops
        // it.
        if (why && !got)
        {
            this->DropLocked(i, why);
            continue;
        }
        i++;
    }
    this->connectionLock.Leave();
    return received;
}

int
HvStdTcpServer::GetNumConnections() const
{
    // Parked sockets are not counted. The lock is needed because the listener thread may be adding
    // a connection.
    this->connectionLock.Enter();
    int n = this->clientConnections.Size();
    this->connectionLock.Leave();
    return n;
}

//------------------------------------------------------------------------------
HvTcpServer::HvTcpServer() :
    stallTimeout(30.0)
{
}

void
HvTcpServer::SetMaxPayload(int length)
{
    this->connectionLock.Enter();
    // 500 is kept as 500; 0, negative values and anything from MaxMessageLength up give
    // MaxMessageLength.
    this->maxPayload = (length > 0 && length < MaxMessageLength) ? length : MaxMessageLength;
    this->connectionLock.Leave();
}

zString
HvTcpServer::FormatLength(int length)
{
    zString s;
    // Pads with zeros to the eight digits both receivers expect: 42 becomes "00000042".
    s.Format("%.8d", length);
    return s;
}

//------------------------------------------------------------------------------
bool
HvTcpServer::Send(const zString& text, int index)
{
    // Queues the framed text and sends what can go now, so true means accepted, not delivered.
    // False means that the index is not in use or that the flush dropped a connection.
    this->connectionLock.Enter();
    if (index < 0 || index >= this->clientConnections.Size())
    {
        this->connectionLock.Leave();
        return false;
    }
    Connection* conn = this->clientConnections[index];
    std::string message(FormatLength(text.Length()).Get());
    message.append(text.Get(), text.Length());
    int length = (int)message.size();
    if (length > PieceSize)
    {
        // The header counts towards the length, so it travels in the first piece. An exact
        // multiple of PieceSize ends with an empty piece, which adds nothing to the outbox.
        int numPieces = length / PieceSize + 1;
        z_printf("String is too long, will split in %d chunks...\n", numPieces);
        for (int i = 0; i < numPieces; i++)
        {
            conn->pieces.push_back(message.substr((size_t)i * PieceSize, PieceSize));
        }
        conn->pendingLength = length;
        // the first piece goes now, the others follow from later polls
        conn->nextPieceTime = 0.0;
    }
    else
    {
        conn->outbox += message;
    }
    // FlushLocked may delete conn, so it is not touched again; a smaller count reveals the drop.
    // The lock is held throughout, so the listener cannot add one in between.
    int before = this->clientConnections.Size();
    this->FlushLocked(NowSeconds());
    bool alive = this->clientConnections.Size() == before;
    this->connectionLock.Leave();
    if (alive && length <= PieceSize)
    {
        z_printf("Bytes sent: %d\n", length);
    }
    return alive;
}

//------------------------------------------------------------------------------
void
HvTcpServer::Update()
{
    // Sends only. Without regular calls to this or to Recv, the later pieces of a long message
    // stay queued.
    this->connectionLock.Enter();
    this->FlushLocked(NowSeconds());
    this->connectionLock.Leave();
}

bool
HvTcpServer::IsSending() const
{
    // True while pieces or unsent bytes are queued; it says nothing about what the peer has read.
    bool sending = false;
    this->connectionLock.Enter();
    for (int i = 0; i < this->clientConnections.Size(); i++)
    {
        sending |= !this->clientConnections[i]->pieces.empty() || !this->clientConnections[i]->outbox.empty();
    }
    this->connectionLock.Leave();
    return sending;
}

bool
HvTcpServer::FlushAll(int timeoutMs)
{
    // The limit has to allow for the pacing: 250000 bytes make 25 pieces, and after the first one
    // 24 more need at least 2.4 s. True is also returned when the connection drops, since its
    // queues go with it.
    double end = NowSeconds() + timeoutMs / 1000.0;
    while (this->IsSending())
    {
        if (NowSeconds() >= end)
        {
            return false;
        }
        this->Update();
        this->connectionLock.Enter();
        // Looked at again on each pass, because Update may just have dropped the connection.
        if (!this->clientConnections.IsEmpty())
        {
            Platform::SocketSelect(this->clientConnections[0]->socket, true, 10);
        }
        this->connectionLock.Leave();
    }
    return true;
}

//------------------------------------------------------------------------------
bool
HvTcpServer::ReceiveMessage(zString& out, int index)
{
    // Polls first, then takes at most one message, so callers repeat it until it returns false.
    // False covers nothing complete yet, an unused index and a dropped connection; index is
    // applied after the poll, which may have changed the list.
    out.Clear();
    this->Recv();
    bool result = false;
    this->connectionLock.Enter();
    if (index >= 0 && index < this->clientConnections.Size())
    {
        Connection* conn = this->clientConnections[index];
        const char* why = 0;
        const char* waiting = conn->inbox.data() + conn->inboxTaken;
        if (conn->Waiting() >= 8)
        {
            int length = 0;
            for (int i = 0; i < 8 && !why; i++)
            {
                char c = waiting[i];
                if (c < '0' || c > '9')
                {
                    why = "the message header is not 8 digits";
                }
                // Also runs once for a character that is no digit, but the tests below check why
                // first and ignore that length.
                length = length * 10 + (c - '0');
            }
            // Judged from the header alone, before waiting for the body.
            if (!why && length > this->maxPayload)
            {
                why = "the message is too long";
            }
            // A header of "00000042" needs 50 waiting bytes; with fewer, everything stays for a
            // later call.
            if (!why && conn->Waiting() >= (size_t)length + 8)
            {
                // waiting points into the inbox, so out is filled before the inbox is cleared.
                out.Set(waiting + 8, length);
                conn->inboxTaken += (size_t)length + 8;
                if (0 == conn->Waiting())
                {
                    conn->inbox.clear();
                    conn->inboxTaken = 0;
                }
                z_printf("Size read: %d\n", length);
                result = true;
            }
        }
        // Applies only to a started message: an idle peer with an empty inbox may stay silent for
        // any time. New bytes restart the 30 seconds, and bytes left behind a message just taken
        // are first judged on the next call.
        if (!why && !result && (conn->Waiting() > 0) &&
            NowSeconds() - conn->lastDataTime > this->stallTimeout)
        {
            why = "the peer stopped in the middle of a message";
        }
        if (why)
        {
            this->DropLocked(index, why);
        }
    }
    this->connectionLock.Leave();
    return result;
}
} // namespace Net
