#pragma once
//------------------------------------------------------------------------------
/**
    @class zIpcServer

    The kernel's IPC server: a TCP server on the port of a port name. A
    listener thread accepts clients one at a time; the owner polls the
    server once per frame on its own thread, takes the received messages
    and answers the sender or everybody.

    Only peers on this machine running as the engine's own user are
    accepted (the owner of a connection's other end is read from the
    kernel's connection table), and at most a few at once.

    Received texts wait in one queue but are taken in turns: the oldest
    text of the client after the one served last, so that a client's text
    waits for at most one text of each other client however many they
    queued. Each client may have a bounded number of texts waiting; beyond,
    its socket is not read until its texts are taken.

    Clients must send the text packet "~handshake" before anything else,
    within a few seconds; what has arrived when that is judged counts.
    Packets of a client that has not done so are dropped, and the client
    is disconnected after the batch in which they came. "~close" ends a
    client's admission, "~echo" is ignored. Clients without a whole packet
    for longer than the client timeout, and connections that closed, are
    removed by Poll. A client has work only while one of its texts,
    received whole, waits or runs (from TakeMessage to the next
    TakeMessage or Poll); a packet in part is none, so bytes that never
    complete one keep neither the seat nor the connection.

    When the port cannot be opened the server reports it and stays
    invalid (IsValid): it accepts nobody and Poll finds nothing.
*/
#include <atomic>
#include "engine/kernel/zipcaddress.h"
#include "engine/kernel/zipcpackethandler.h"
#include "engine/kernel/znode.h"
#include "foundation/util/array.h"

class zIpcPacket;
class zIpcServer;
class zThread;
class zThreadSafeList;

//------------------------------------------------------------------------------
class zIpcMiniServer : public zNode
{
public:
    enum State
    {
        Waiting = 0,    // created, in Listen
        Connected = 1,
        Closed = 2,     // Listen failed, or the connection closed
    };

    zIpcMiniServer(zIpcServer* server);
    ~zIpcMiniServer();

    /// wait for one client on the server's socket (listener thread)
    bool Listen(bool* refusedOut);
    /// flush, receive and queue; false: drop this client
    bool Poll();
    bool Send(const zIpcPacket& packet);
    void Close();

    int GetClientId() const { return this->clientId; }
    zIpcServer* GetServer() const { return this->server; }
    const char* GetPeerAddress() const { return this->peerAddr.Get(); }
    int GetState() const { return this->state.load(std::memory_order_acquire); }
    bool IsAdmitted() const { return this->admitted; }
    /// Listen refused the peer (another user, or too many clients)
    bool WasRefused() const { return this->refused; }
    /// when it last sent a text other than "~echo", connected, or had its
    /// last text served; under the client list's lock
    double GetLastText() const { return this->lastText; }
    /// a text of it, received whole, waits or runs (or lies whole, unread,
    /// in its socket); under the client list's lock
    bool HasWork() const;
    /// gives up its seat to a new client; Poll drops it
    void Evict() { this->evicted.store(true); }
    bool IsEvicted() const { return this->evicted.load(); }

private:
    friend class zIpcServer;
    zIpcServer* server;
    int clientId;
    Platform::SocketHandle sock;
    bool admitted;
    bool refused = false;
    double lastActivity;
    double lastText = 0.0;
    double connectTime = 0.0;
    int numQueued = 0;  // its messages in the server's list (main thread)
    bool serving = false;  // its message taken last runs (main thread)
    std::atomic<bool> evicted{ false };
    zIpcPacketHandler handler;
    std::atomic<int> state;
    zString peerAddr;
};

//------------------------------------------------------------------------------
class zIpcServer
{
public:
    /// seconds without a whole packet after which a client with nothing
    /// waiting or running is dropped
    static const double DefaultClientTimeout;
    /// the server's clock, in seconds
    typedef double (*Clock)();
    /// seconds a client has for its "~handshake"
    static const double DefaultAdmissionTimeout;
    /// connected clients at most; when all seats are taken the client idle
    /// longest (no text but "~echo", and none waiting or running, for the
    /// idle seat time) gives up its seat to a new one, else the new one is
    /// closed at once
    enum { DefaultMaxClients = 16 };
    /// seconds without a text after which a client's seat may be given away
    static const double DefaultIdleSeatTime;
    /// received messages waiting at most per client, within one receive
    /// too; beyond, the client is not read from (the bytes wait, in order,
    /// in its socket and its bounded receive buffer)
    enum { MaxQueuedMessages = 64 };

    zIpcServer(const zIpcAddress& addr);
    ~zIpcServer();

    /// the port is open and the listener runs
    bool IsValid() const { return this->isValid; }
    /// true when at least one message waits
    bool Poll();
    /// the oldest message of the next client in turn; false when none waits
    bool TakeMessage(zIpcPacket& outPacket, int& outClientId);
    bool Send(int clientId, const zIpcPacket& packet);
    bool SendToAll(const zIpcPacket& packet);
    void DropClient(int clientId);
    /// whether the client is connected (texts of one that is not have no one to answer)
    bool HasClient(int clientId);
    zString GetClientAddress(int clientId);
    /// the clients removed by the last Poll
    const Util::Array<int>& GetDroppedClients() const { return this->droppedClients; }
    /// the port listened on (the one the system picked for an address with port 0)
    uint16_t GetPortNum() { return this->selfAddr.GetPortNum(); }

    void SetClientTimeout(double seconds) { this->clientTimeout = seconds; }
    double GetClientTimeout() const { return this->clientTimeout; }
    void SetAdmissionTimeout(double seconds) { this->admissionTimeout = seconds; }
    void SetMaxClients(int n) { this->maxClients = n; }
    void SetIdleSeatTime(double seconds) { this->idleSeatTime = seconds; }
    /// whether peers must run as the engine's user (on by default)
    void SetCheckPeers(bool b) { this->checkPeers = b; }
    double GetTime() const { return this->curTime.load(); }
    /// the clock the time limits are judged by (the monotonic one by
    /// default); before clients connect
    void SetClock(Clock c) { this->clock.store(c); }

private:
    friend class zIpcMiniServer;
    zIpcServer(const zIpcServer&) = delete;
    void operator=(const zIpcServer&) = delete;
    static int ListenerThreadFunc(zThread* thread);
    static void ListenerWakeup(zThread* thread);
    void UpdateTime();
    double Now() const { return this->clock.load()(); }
    /// connected clients that keep their seats, under the client list's lock
    int CountConnected();
    /// evicts the connected client idle longest, if one is idle long enough
    bool EvictIdleClient();
    /// the client whose message was taken last no longer runs it; under
    /// the client list's lock
    void EndService(zIpcMiniServer* c, double now);

    zIpcAddress selfAddr;
    zThread* listenerThread;
    std::atomic<int> nextClientId;
    int lastServedClient;  // the client whose message was taken last
    zThreadSafeList* clientList;
    zThreadSafeList* msgList;
    Util::Array<int> droppedClients;
    Util::Array<int> clientsToDrop;
    Platform::SocketHandle listenSock;
    std::atomic<Clock> clock;
    std::atomic<double> curTime;  // read by the listener thread too
    double clientTimeout;
    double admissionTimeout;
    std::atomic<int> maxClients;
    std::atomic<double> idleSeatTime;
    std::atomic<bool> checkPeers;
    int lastCount;
    bool isValid;
};
