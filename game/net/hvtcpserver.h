#pragma once
//------------------------------------------------------------------------------
/**
    @class Net::HvStdTcpServer

    The game's TCP server for one external opponent program. Open binds and
    listens on the calling thread and starts a listener thread that only
    accepts: it keeps a connection when the peer is allowed (loopback, or
    an address of the allow list) and, for a loopback peer, when the peer's
    socket belongs to the user the game runs as; while a program is
    connected every further connection is closed at once. A server for a
    started program keeps a loopback peer only when the peer's process is
    of the program's session, which no other process can join: a wrapper
    script's child is let in, a process left over from an earlier match is
    not, whatever group it moves to; one of the program's own processes
    that has left the session (as under setsid) is refused with a reason
    for the player. Until the session is known, connections wait
    unchecked. The listener
    polls with a timeout, so it sees its stop request whatever address it
    is bound to.

    Everything else runs on the main thread and never blocks: Recv takes
    what is waiting on each connection into the connection's inbox and
    drops connections that closed or failed.

    @class Net::HvTcpServer

    The framed text link on top: every message is its length as 8 ASCII
    digits, then the text. Long messages leave in pieces of 10240 bytes,
    100 ms apart; the pieces after the first are handed out by later polls
    (Update, Recv), so the frame never waits for them. ReceiveMessage
    returns one message at a time: a header split over reads waits for its
    rest, two messages in one read are two messages, and a header that is
    not 8 digits, a length above the largest payload or a peer silent in the
    middle of a message for the stall timeout drop the connection with a
    log line.
*/
#include "engine/util/zstring.h"
#include "foundation/core/refcounted.h"
#include "foundation/threading/criticalsection.h"
#include "foundation/threading/thread.h"
#include "foundation/util/array.h"

namespace Net
{
class HvStdTcpServer : public Core::RefCounted
{
    DeclareClass(HvStdTcpServer);
public:
    struct Connection;

    class HvListenerThread : public Threading::Thread
    {
        DeclareClass(HvListenerThread);
    public:
        HvListenerThread();
        /// the server to hand accepted connections to and its bound socket
        void SetServer(HvStdTcpServer* serv, int listenSocket);

    protected:
        void DoWork() override;

    private:
        HvStdTcpServer* server;
        int listenSocket;
    };

    HvStdTcpServer();

    /// address text: "any", "self" (loopback) or a dotted IPv4 address
    void SetAddress(const zString& host, int port);
    const zString& GetHost() const { return this->host; }
    /// the configured port; after Open the bound one (port 0 picks one)
    int GetPort() const { return this->port; }
    /// non-loopback addresses whose connections are kept
    void SetAllowedPeers(const Util::Array<zString>& peers) { this->allowedPeers = peers; }

    /// SetProgramSession's value while the program is being started
    static const int AwaitProgram = -1;
    /// most connections that wait for the program's session
    static const int MaxWaiting = 4;
    /// 0 (the default): any loopback peer of this user; AwaitProgram:
    /// connections wait unchecked; a session leader's id: only a loopback
    /// peer whose process is of that session (waiting connections are
    /// checked now)
    void SetProgramSession(int leader);
    /// the locale key (of the player's number) of why the started
    /// program's own connection was refused (it left its session, or hides
    /// its descriptors), once; empty when it was not
    zString TakeProgramRefusal();

    /// bind, listen and start the listener; false (with a log line) when
    /// the address is bad or taken
    bool Open();
    /// why the last Open failed ("address already in use")
    const zString& GetOpenError() const { return this->openError; }
    /// stop the listener and shut every connection down
    void Close();
    bool IsOpen() const { return this->isOpen; }

    /// take what is waiting; drops closed and failed connections; the
    /// number of connections that received data
    int Recv();
    /// the connections alive now
    int GetNumConnections() const;

    /// a connection from the listener, checked and kept (or closed)
    void AddClientConnection(int socket, uint32_t peerAddr);

protected:
    ~HvStdTcpServer() override;
    /// hand out queued pieces that are due; under the lock
    void FlushLocked(double now);
    /// shut one connection down and remove it; under the lock
    void DropLocked(int index, const char* why);
    /// keep an accepted socket as the connection, or say why not (the
    /// socket is then closed); under the lock
    zString AdmitLocked(int socket, uint32_t peerAddr);

    zString host;
    int port;
    /// the largest payload taken now; the inbox holds no more than it
    int maxPayload;
    Util::Array<zString> allowedPeers;
    bool isOpen;
    int listenSocket;
    Threading::CriticalSection connectionLock;
    Util::Array<Connection*> clientConnections;
    /// accepted sockets and their peers' addresses, waiting for the session
    Util::Array<int> waitingSockets;
    Util::Array<uint32_t> waitingPeers;
    int programSession;
    zString programRefusal;
    zString openError;
    Ptr<HvListenerThread> listenerThread;
};

//------------------------------------------------------------------------------
class HvTcpServer : public HvStdTcpServer
{
    DeclareClass(HvTcpServer);
public:
    /// largest payload taken from a peer
    static const int MaxMessageLength = 16 * 1024 * 1024;
    static const int PieceSize = 10240;

    HvTcpServer();

    /// the length as "%.8d"
    static zString FormatLength(int length);
    /// frame and send on the connection of that index; false when there is
    /// no such connection or the connection failed
    bool Send(const zString& text, int index);
    /// one whole message of the connection of that index, if one is there
    bool ReceiveMessage(zString& out, int index);
    /// hand out due pieces of long messages; call once a frame
    void Update();
    /// true while pieces of a long message still wait
    bool IsSending() const;
    /// send what is queued, waiting up to the time; false when it could not
    bool FlushAll(int timeoutMs);

    /// seconds a peer may stay silent in the middle of a message
    void SetStallTimeout(double seconds) { this->stallTimeout = seconds; }
    /// the largest payload taken from now on (at most MaxMessageLength);
    /// a header that announces more drops the connection before its text
    /// is read
    void SetMaxPayload(int length);
    int GetMaxPayload() const { return this->maxPayload; }

private:
    double stallTimeout;
};
} // namespace Net
