//------------------------------------------------------------------------------
//  zipcserver.cc
//------------------------------------------------------------------------------
#include "engine/kernel/zipcserver.h"
#include "engine/kernel/zipcpacket.h"
#include "engine/kernel/zthread.h"
#include "engine/kernel/zthreadsafelist.h"
#include "foundation/core/debug.h"
#include "foundation/net/ipaddress.h"
#include "platform/timing/clock.h"
#include <cstring>

// All three limits are in seconds. The first bounds the silence of a client without work, the
// second the wait for its handshake; the third counts only when all seats are taken, as the time
// without a text after which a client may lose its seat.
const double zIpcServer::DefaultClientTimeout = 80.0;
const double zIpcServer::DefaultAdmissionTimeout = 5.0;
const double zIpcServer::DefaultIdleSeatTime = 10.0;

namespace
{
// The clock the server starts with. Both values become double before the division, so fractions of
// a second survive: 2500 ticks at 1000 per second give 2.5.
double
Seconds()
{
    return (double)Platform::PerformanceCounter() / (double)Platform::PerformanceFrequency();
}
} // namespace

//------------------------------------------------------------------------------
zIpcMiniServer::zIpcMiniServer(zIpcServer* srv) :
    server(srv),
    clientId(0),
    sock(Platform::InvalidSocket),
    admitted(false),
    lastActivity(0.0),
    state(Waiting)
{
    z_assert(server);
    // Ids come from an atomic counter and grow in the order of creation, which TakeMessage relies
    // on for taking turns.
    this->clientId = server->nextClientId.fetch_add(1);
    this->lastActivity = server->curTime;
    // The client enters the list while still Waiting, before any connection exists. From here the
    // list owns it, and Poll keeps it untouched until Listen changes its state.
    server->clientList->Lock();
    server->clientList->AddTail(this);
    server->clientList->Unlock();
}

zIpcMiniServer::~zIpcMiniServer()
{
    // Whoever deletes a client must take it out of the list first; the destructor does not unlink
    // it.
    this->Close();
    z_assert(!this->IsLinked());
}

//------------------------------------------------------------------------------
/**
    Runs on the listener thread. The state is set last: the main thread
    looks at nothing else before it reads Connected.
*/
bool
zIpcMiniServer::Listen(bool* refusedOut)
{
    // the main thread may delete a closed client at once: the caller learns
    // of a refusal through refusedOut, never by asking the client afterwards
    *refusedOut = false;
    Platform::SockAddr peer;
    // Blocks until someone connects. The list lock is not held meanwhile, so the main thread can
    // go on polling its clients.
    Platform::SocketHandle s = Platform::SocketAccept(this->server->listenSock, &peer);
    if (Platform::InvalidSocket == s)
    {
        z_printf("zIpcMiniServer::Listen(): accept() failed!");
        // Closed makes the next poll remove and delete this object; the listener goes on with a
        // new one.
        this->state.store(Closed, std::memory_order_release);
        return false;
    }
    // only programs of the engine's own user may drive it; the owner of a
    // connection's other end is known for peers on this machine only
    const char* refusal = 0;
    // The user is checked before the seats are counted, so a peer that is refused anyway cannot
    // cost an idle client its seat.
    if (this->server->checkPeers && (Platform::SocketPeerUid(s) != Platform::ProcessUid()))
    {
        refusal = "zIpcMiniServer: peer of another user (or not on this machine) refused!\n";
    }
    else if ((this->server->CountConnected() >= this->server->maxClients) && !this->server->EvictIdleClient())
    {
        refusal = "zIpcMiniServer: too many clients, connection refused!\n";
    }
    if (refusal)
    {
        z_printf("%s", refusal);
        // The socket was never stored in this->sock, so Close would not find it and it has to be
        // closed here.
        Platform::SocketClose(s);
        this->refused = true;
        *refusedOut = true;
        this->state.store(Closed, std::memory_order_release);
        return false;
    }
    this->peerAddr = Net::IpAddress::AddrToString(peer.addr).AsCString();
    // Poll and Send work on this socket while holding the client list's lock. A blocking socket
    // would let one slow peer hold up the main thread and, through the lock, the listener.
    Platform::SocketSetBlocking(s, false);
    Platform::SocketSetIntOption(s, Platform::SockOptNoDelay, 1);
    this->sock = s;
    this->handler.SetSocket(s);
    // the time of the accept, not of the owner's last poll
    this->lastActivity = this->server->Now();
    // Handshake limit, silence limit and idle time all start at the same moment, so a new client
    // has its full idle time before it can be evicted.
    this->connectTime = this->lastActivity;
    this->lastText = this->lastActivity;
    this->admitted = false;
    // The release order publishes the socket, address and times written above together with the
    // state. Set earlier, it would let the main thread poll a client that is only half set up.
    this->state.store(Connected, std::memory_order_release);
    return true;
}

//------------------------------------------------------------------------------
bool
zIpcMiniServer::HasWork() const
{
    // True while a text is queued, is being run, or has arrived whole but is not yet read. Such a
    // client is neither evicted nor timed out. The callers hold the client list's lock, which
    // keeps these values steady during the look.
    return (this->numQueued > 0) || this->serving || this->handler.HasWholePacket();
}

//------------------------------------------------------------------------------
/**
    Reads first and judges the time limits afterwards: a handshake or a
    text that arrived while the owner was busy counts as in time.
*/
bool
zIpcMiniServer::Poll()
{
    // The state is read once, so all decisions of this poll rest on the same value even if the
    // listener changes it meanwhile.
    int st = this->GetState();
    if (Waiting == st)
    {
        return true;
    }
    if ((Closed == st) || (Platform::InvalidSocket == this->sock))
    {
        // nothing more will come from it
        return false;
    }
    // Checked before anything is read: the listener has already given this seat away, so a text
    // arriving now is no longer taken.
    if (this->evicted.load())
    {
        z_printf("zIpcMiniServer: idle client gives up its seat to a new one!\n");
        this->admitted = false;
        this->Close();
        return false;
    }
    this->handler.SetSocket(this->sock);
    // Bytes that the socket did not take earlier go out here, even if nothing new is ever sent to
    // this client.
    if (!this->handler.Flush())
    {
        z_printf("zIpcMiniServer: connection closed sending buffered stream\n");
        this->admitted = false;
        this->Close();
        return false;
    }
    // the owner may be behind with this client: what it does not take now
    // waits in the socket and the handler
    const int room = zIpcServer::MaxQueuedMessages - this->numQueued;
    // With a full queue, room is 0 and Receive returns Nothing without reading. The unread bytes
    // then pile up in the socket, which slows the sender instead of growing the list.
    int res = this->handler.Receive(room);
    if (zIpcPacketHandler::Broken == res)
    {
        z_printf("zIpcMiniServer: connection closed!\n");
        this->admitted = false;
        this->Close();
        return false;
    }
    bool dropped = false;
    for (int i = 0; i < this->handler.GetNumPackets(); i++)
    {
        zIpcPacket* p = this->handler.GetPacket(i);
        // Every packet counts as a sign of life, the three control texts included. Only what gets
        // past them renews lastText, so a client that just sends "~echo" avoids the timeout but
        // can still lose its seat.
        this->lastActivity = this->server->curTime;
        zString text;
        if (p->GetString(text))
        {
            if (text == "~handshake")
            {
                this->admitted = true;
                continue;
            }
            if (text == "~close")
            {
                // Texts queued before the "~close" stay in the message list and are still given
                // out. The connection itself is closed after the loop.
                this->admitted = false;
                continue;
            }
            if (text == "~echo")
            {
                continue;
            }
        }
        this->lastText = this->server->curTime;
        if (!this->admitted)
        {
            dropped = true;
            continue;
        }
        // Packets that are no proper text get here as well and are passed on by size, so the taker
        // must not count on a terminating zero.
        zMsgNode* node = new zMsgNode(p->GetPayload(), p->GetPayloadSize());
        node->SetUserData(this->clientId);
        // Counted here and taken back in TakeMessage. The sum limits the next read and shields the
        // client from eviction while its text waits.
        this->numQueued++;
        this->server->msgList->PutMsg(node);
    }
    if (dropped)
    {
        z_printf("zIpcMiniServer: packets before handshake dropped!\n");
    }
    // The handshake has to be among the first packets read. A text followed by "~handshake" in one
    // read loses only the text; if the handshake comes in a later read, the connection is already
    // closed. This is also where a "~close" takes effect.
    if ((this->handler.GetNumPackets() > 0) && !this->admitted)
    {
        this->Close();
        return false;
    }
    // For a client that has sent nothing yet. If it was accepted after curTime was taken, the
    // difference is negative and the limit is simply not reached.
    if (!this->admitted && ((this->server->curTime - this->connectTime) > this->server->admissionTimeout))
    {
        z_printf("zIpcMiniServer: no handshake in time!\n");
        this->Close();
        return false;
    }
    // The silence of a client that waits for its own text to be run is not held against it,
    // however long the owner takes.
    if (((this->server->curTime - this->lastActivity) > this->server->clientTimeout) && !this->HasWork())
    {
        z_printf("zIpcMiniServer: client timeout!\n");
        this->admitted = false;
        this->Close();
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
bool
zIpcMiniServer::Send(const zIpcPacket& packet)
{
    // A client without a handshake gets nothing, which also keeps it out of SendToAll.
    if ((Platform::InvalidSocket == this->sock) || !this->admitted)
    {
        return false;
    }
    this->handler.SetSocket(this->sock);
    if (this->handler.Send(packet))
    {
        return true;
    }
    z_printf("\nzIpcClient: Send() failed! \n");
    this->admitted = false;
    // Closes but does not unlink, so the loops over the client list that call this can go on. The
    // next poll removes the client.
    this->Close();
    return false;
}

//------------------------------------------------------------------------------
void
zIpcMiniServer::Close()
{
    // Can be called repeatedly: without a socket nothing happens, and a client still Waiting keeps
    // that state.
    if (Platform::InvalidSocket != this->sock)
    {
        Platform::SocketShutdown(this->sock, Platform::SocketShutdownBoth);
        Platform::SocketClose(this->sock);
        this->sock = Platform::InvalidSocket;
        this->handler.SetSocket(Platform::InvalidSocket);
        this->state.store(Closed, std::memory_order_release);
    }
}

//------------------------------------------------------------------------------
zIpcServer::zIpcServer(const zIpcAddress& addr) :
    selfAddr(addr),
    listenerThread(0),
    nextClientId(0),
    lastServedClient(-1),
    clientList(0),
    msgList(0),
    droppedClients(0, 8),
    clientsToDrop(0, 8),
    listenSock(Platform::InvalidSocket),
    clock(Seconds),
    curTime(0.0),
    clientTimeout(DefaultClientTimeout),
    admissionTimeout(DefaultAdmissionTimeout),
    maxClients(DefaultMaxClients),
    idleSeatTime(DefaultIdleSeatTime),
    checkPeers(true),
    lastCount(-1),
    isValid(false)
{
    // Both lists must exist before the listener thread starts, as it puts its first client into
    // the list at once.
    this->clientList = new zThreadSafeList;
    this->msgList = new zThreadSafeList;
    this->curTime = this->Now();

    uint16_t port = this->selfAddr.GetPortNum();
    const char* why = 0;
    // The steps run in this order until one fails; why then names that step for the message and is
    // null when the port is open.
    this->listenSock = Platform::SocketOpen(true);
    if (Platform::InvalidSocket == this->listenSock)
    {
        why = "socket";
    }
    else if (!Platform::SocketSetIntOption(this->listenSock, Platform::SockOptReuseAddr, 1))
    {
        why = "setsockopt";
    }
    else if (0 == this->selfAddr.GetSockAddr().family)
    {
        why = "resolve";
    }
    else if (!Platform::SocketBind(this->listenSock, this->selfAddr.GetSockAddr()))
    {
        why = "bind";
    }
    else if (!Platform::SocketListen(this->listenSock, Platform::SocketMaxBacklog()))
    {
        // listening from the start: a client that comes before the
        // listener thread reaches accept waits instead of being refused
        why = "listen";
    }
    if (why)
    {
        if ((0 == strcmp(why, "bind")) && Platform::SocketErrorIsAddrInUse(Platform::SocketLastError()))
        {
            // whoever holds it would talk to our clients: the link does not run
            z_printf("zIpcServer: port %d on '%s' is held by another program; the link is not opened there!\n",
                     (int)port, Core::QuotedText(this->selfAddr.GetHostName()).Get());
        }
        z_printf("zIpcServer: cannot open port %d on '%s': %s() failed (error %d)!\n",
                 (int)port, Core::QuotedText(this->selfAddr.GetHostName()).Get(), why, Platform::SocketLastError());
        if (Platform::InvalidSocket != this->listenSock)
        {
            Platform::SocketClose(this->listenSock);
            this->listenSock = Platform::InvalidSocket;
        }
        // The object stays usable without a link: isValid is false, no listener runs, and Poll
        // finds empty lists.
        return;
    }
    if (0 == port)
    {
        // port 0: the system picked a free one; the listener's wake-up needs it
        Platform::SockAddr bound;
        if (Platform::SocketLocalAddr(this->listenSock, &bound))
        {
            this->selfAddr.SetPortNum(Platform::NetToHost16(bound.port));
        }
    }
    this->isValid = true;
    // Started last, since the thread reads the listening socket, the address and the lists right
    // away.
    this->listenerThread = new zThread(ListenerThreadFunc, zThread::Normal, 0, ListenerWakeup,
                                       this->msgList, this);
}

//------------------------------------------------------------------------------
zIpcServer::~zIpcServer()
{
    // The listener goes first. While it runs it may add clients to the list and accept on the
    // socket, both of which are taken down below.
    if (this->listenerThread)
    {
        delete this->listenerThread;
        this->listenerThread = 0;
    }
    this->clientList->Lock();
    zIpcMiniServer* c;
    // RemHead unlinks each client before it is deleted, as the client's destructor demands.
    while ((c = (zIpcMiniServer*)this->clientList->RemHead()))
    {
        delete c;
    }
    this->clientList->Unlock();
    if (Platform::InvalidSocket != this->listenSock)
    {
        Platform::SocketShutdown(this->listenSock, Platform::SocketShutdownRecv);
        Platform::SocketClose(this->listenSock);
        this->listenSock = Platform::InvalidSocket;
    }
    // Texts that nobody took are discarded here.
    this->msgList->DeleteAll();
    delete this->clientList;
    delete this->msgList;
    this->clientList = 0;
    this->msgList = 0;
}

//------------------------------------------------------------------------------
int
zIpcServer::ListenerThreadFunc(zThread* thread)
{
    z_printf("ListenerThread started!\n");
    thread->SignalStarted();
    zIpcServer* self = (zIpcServer*)thread->AcquireUserData();
    thread->ReleaseUserData();
    while (!thread->IsStopRequested())
    {
        z_printf("zIpcServer: listening on port %d...\n", (int)self->selfAddr.GetPortNum());
        // One object per accept. Its constructor puts it into the client list, and after a failed
        // Listen the main thread may already have deleted it, so the code below uses only the
        // local refused flag.
        zIpcMiniServer* client = new zIpcMiniServer(self);
        bool refused = false;
        if (client->Listen(&refused))
        {
            // The connection that ended the accept may be the one made by ListenerWakeup, or a
            // real client that came too late; both are closed.
            if (thread->IsStopRequested())
            {
                client->Close();
                z_printf("zIpcServer: woke up for shutting down.\n");
            }
            else
            {
                z_printf("zIpcServer: a client has connected.\n");
            }
            z_sleep(0.0);
        }
        else if (!refused && !thread->IsStopRequested())
        {
            // e.g. out of descriptors: do not spin
            z_sleep(0.01);
        }
    }
    z_printf("zIpcServer: shutting down listener thread.\n");
    thread->WaitForShutdown();
    return 0;
}

//------------------------------------------------------------------------------
/**
    Ends the listener's blocked accept with a connection to the server's
    own port; where that cannot be made, the listening socket is shut for
    receiving, which makes a pending accept fail.
*/
void
zIpcServer::ListenerWakeup(zThread* thread)
{
    zIpcServer* self = (zIpcServer*)thread->AcquireUserData();
    thread->ReleaseUserData();
    Platform::SockAddr to = self->selfAddr.GetSockAddr();
    if ((0 == to.addr) || (0xffffffff == to.addr))
    {
        to.addr = Platform::HostToNet32(0x7f000001);
    }
    bool connected = false;
    Platform::SocketHandle s = Platform::SocketOpen(true);
    if (Platform::InvalidSocket != s)
    {
        connected = Platform::SocketConnect(s, to);
        Platform::SocketShutdown(s, Platform::SocketShutdownBoth);
        Platform::SocketClose(s);
    }
    if (!connected)
    {
        Platform::SocketShutdown(self->listenSock, Platform::SocketShutdownRecv);
    }
}

//------------------------------------------------------------------------------
int
zIpcServer::CountConnected()
{
    int n = 0;
    this->clientList->Lock();
    for (zIpcMiniServer* c = (zIpcMiniServer*)this->clientList->GetHead(); c; c = (zIpcMiniServer*)c->GetSucc())
    {
        // An evicted client still has its socket until its next poll, but its seat is already
        // promised. With 3 connected and 1 of them evicted the count is 2; otherwise one seat
        // would be cleared twice.
        n += ((zIpcMiniServer::Connected == c->GetState()) && !c->IsEvicted()) ? 1 : 0;
    }
    this->clientList->Unlock();
    return n;
}

//------------------------------------------------------------------------------
bool
zIpcServer::EvictIdleClient()
{
    // Read afresh, because this runs on the listener thread and curTime may be as old as the main
    // thread's last poll.
    double now = this->Now();
    zIpcMiniServer* oldest = 0;
    this->clientList->Lock();
    for (zIpcMiniServer* c = (zIpcMiniServer*)this->clientList->GetHead(); c; c = (zIpcMiniServer*)c->GetSucc())
    {
        // Picks the client whose last text is the oldest among those idle long enough and without
        // work. Idle for 12, 30 and 4 seconds with a limit of 10, the second one goes.
        if ((zIpcMiniServer::Connected == c->GetState()) && !c->IsEvicted() &&
            (now - c->GetLastText() >= this->idleSeatTime.load()) && !c->HasWork() &&
            (!oldest || (c->GetLastText() < oldest->GetLastText())))
        {
            oldest = c;
        }
    }
    if (oldest)
    {
        // Only a mark: the socket belongs to the main thread, which closes it in its next poll.
        // Marking under the same lock as the check keeps the client from getting work in between.
        oldest->Evict();
    }
    this->clientList->Unlock();
    return 0 != oldest;
}

//------------------------------------------------------------------------------
void
zIpcServer::EndService(zIpcMiniServer* c, double now)
{
    // Does nothing for a client that is not being served, so the callers can pass every client.
    // Without the new times, a text that ran for 90 seconds would leave its sender past the limits
    // the moment it ends.
    if (c->serving)
    {
        // its idle time starts now
        c->serving = false;
        c->lastText = now;
        c->lastActivity = now;
    }
}

//------------------------------------------------------------------------------
void
zIpcServer::UpdateTime()
{
    this->curTime = this->Now();
}

//------------------------------------------------------------------------------
bool
zIpcServer::Poll()
{
    // The ids of dropped clients are kept for one poll only; the owner has to read them before the
    // next one.
    this->droppedClients.Clear();
    this->UpdateTime();
    // connected clients only: the listener's waiting client is not one,
    // and it may not exist yet right after an accept
    int count = 0;
    // Held for the whole round, so the listener can neither add a client nor choose one to evict
    // while clients are polled and deleted.
    this->clientList->Lock();
    zIpcMiniServer* c = (zIpcMiniServer*)this->clientList->GetHead();
    while (c)
    {
        // Fetched first, because c may be deleted before the loop moves on.
        zIpcMiniServer* next = (zIpcMiniServer*)c->GetSucc();
        // A new poll means that the owner has finished the text it took last. This comes before
        // the client's own poll, so its time limits are judged from now.
        this->EndService(c, this->curTime);
        if (zIpcMiniServer::Connected == c->GetState())
        {
            count++;
        }
        int id = c->GetClientId();
        IndexT dropIndex = this->clientsToDrop.FindIndex(id);
        bool keep;
        // A client to be dropped is not polled again, so texts still waiting in its socket are not
        // read. Deleting it closes the connection.
        if (InvalidIndex != dropIndex)
        {
            keep = (zIpcMiniServer::Waiting == c->GetState());
            this->clientsToDrop.EraseIndex(dropIndex);
            if (keep)
            {
                // not connected yet: it goes when it has connected
                this->clientsToDrop.Append(id);
            }
        }
        else
        {
            keep = c->Poll();
        }
        if (!keep)
        {
            // Unlinked before the delete, as the client's destructor asserts. Its queued messages
            // stay in the message list.
            c->Remove();
            this->droppedClients.Append(id);
            delete c;
        }
        c = next;
    }
    this->clientList->Unlock();
    // Counted before the clients were polled, so one that closed in this round shows in the next.
    // As lastCount starts at -1, the first poll reports even a count of 0.
    if (count != this->lastCount)
    {
        this->lastCount = count;
        z_printf("\nCurrent number of connected clients : %d\n", count);
    }
    this->msgList->Lock();
    bool waiting = !this->msgList->IsEmpty();
    this->msgList->Unlock();
    return waiting;
}

//------------------------------------------------------------------------------
/**
    Client ids grow with every connection, so taking turns is taking the
    lowest id above the one served last, or else the lowest of all. The
    list is in arrival order: the first message of a client is its oldest.
*/
bool
zIpcServer::TakeMessage(zIpcPacket& outPacket, int& outClientId)
{
    this->msgList->Lock();
    zMsgNode* next = 0;
    zMsgNode* lowest = 0;
    for (zMsgNode* n = (zMsgNode*)this->msgList->GetHead(); n; n = (zMsgNode*)n->GetSucc())
    {
        const int id = n->GetUserData();
        if (!lowest || (id < lowest->GetUserData()))
        {
            lowest = n;
        }
        // With 3 served last and messages from 2, 5 and 4, the turn goes to 4, then 5, and then,
        // with nothing above 5, to 2. The strict comparison keeps the first message found for an
        // id, so each client's texts stay in order.
        if ((id > this->lastServedClient) && (!next || (id < next->GetUserData())))
        {
            next = n;
        }
    }
    zMsgNode* node = next ? next : lowest;
    if (node)
    {
        node->Remove();
    }
    this->msgList->Unlock();
    if (0 == node)
    {
        return false;
    }
    // The packet copies the bytes, so the node can be deleted afterwards.
    outPacket.SetData(node->GetMsgPtr(), node->GetMsgSize());
    outClientId = node->GetUserData();
    this->lastServedClient = outClientId;
    delete node;
    // the client served before is done; this one's text runs until the
    // next take or poll
    const double now = this->Now();
    // Taken only after the message list was released. Poll puts messages in while holding this
    // lock, so the two are not nested in the opposite order here.
    this->clientList->Lock();
    for (zIpcMiniServer* c = (zIpcMiniServer*)this->clientList->GetHead(); c; c = (zIpcMiniServer*)c->GetSucc())
    {
        this->EndService(c, now);
        if (c->GetClientId() == outClientId)
        {
            // If the sender has gone meanwhile, no client matches and nothing is counted, but its
            // message is still given out; an answer through Send then returns false.
            c->numQueued--;
            c->serving = true;
        }
    }
    this->clientList->Unlock();
    return true;
}

//------------------------------------------------------------------------------
bool
zIpcServer::Send(int clientId, const zIpcPacket& packet)
{
    bool result = false;
    this->clientList->Lock();
    for (zIpcMiniServer* c = (zIpcMiniServer*)this->clientList->GetHead(); c; c = (zIpcMiniServer*)c->GetSucc())
    {
        // The state is checked before c->Send touches the socket or handler, which are set up only
        // once the client is Connected.
        if ((c->GetClientId() == clientId) && (zIpcMiniServer::Connected == c->GetState()))
        {
            result = c->Send(packet);
            break;
        }
    }
    this->clientList->Unlock();
    return result;
}

bool
zIpcServer::SendToAll(const zIpcPacket& packet)
{
    this->clientList->Lock();
    for (zIpcMiniServer* c = (zIpcMiniServer*)this->clientList->GetHead(); c; c = (zIpcMiniServer*)c->GetSucc())
    {
        if (zIpcMiniServer::Connected == c->GetState())
        {
            // A failure closes that client alone and does not stop the round, so the result says
            // nothing about who received the packet.
            c->Send(packet);
        }
    }
    this->clientList->Unlock();
    return true;
}

void
zIpcServer::DropClient(int clientId)
{
    // Only notes the id; the next Poll does the work, so this can be called while a text of that
    // client is being run. Each poll erases one entry per client, so an id is entered only once.
    if (InvalidIndex == this->clientsToDrop.FindIndex(clientId))
    {
        this->clientsToDrop.Append(clientId);
    }
}

bool
zIpcServer::HasClient(int clientId)
{
    bool found = false;
    this->clientList->Lock();
    for (zIpcMiniServer* c = (zIpcMiniServer*)this->clientList->GetHead(); c && !found; c = (zIpcMiniServer*)c->GetSucc())
    {
        // A client whose connection has closed counts as gone even while it is still in the list
        // waiting for the next poll.
        found = (c->GetClientId() == clientId) && (zIpcMiniServer::Connected == c->GetState());
    }
    this->clientList->Unlock();
    return found;
}

zString
zIpcServer::GetClientAddress(int clientId)
{
    // The answer for an unknown id and for a client that is not Connected. The address is written
    // before that state is published, so it is not read earlier.
    zString result("0.0.0.0");
    this->clientList->Lock();
    for (zIpcMiniServer* c = (zIpcMiniServer*)this->clientList->GetHead(); c; c = (zIpcMiniServer*)c->GetSucc())
    {
        if ((c->GetClientId() == clientId) && (zIpcMiniServer::Connected == c->GetState()))
        {
            result = c->GetPeerAddress();
            break;
        }
    }
    this->clientList->Unlock();
    return result;
}
