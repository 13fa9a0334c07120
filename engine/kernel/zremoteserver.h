#pragma once
//------------------------------------------------------------------------------
/**
    @class zRemoteServer

    Lets tool programs drive the running engine with script text over the
    kernel's IPC link ("/sys/servers/remote"). Each text packet a client
    sends is run in a safe Tcl interpreter of that client's own, which
    offers the engine's object commands (new, delete, sel, psel, dir,
    exists, puts and "path.command") but no file, process or
    script-loading commands; object commands that touch the host (files,
    assigns, processes, script text) are refused, as are new servers and
    changes to the system tree. The text runs in a working object kept per
    client, and the result goes back to that client.

    A client's interpreter lives in a worker process of its own, a copy
    of this one: the text runs there, and only its object commands come
    back to run here, on the one object tree. So a single command that
    runs long (which Tcl cannot stop from inside) is cut off with its
    process, and the host goes on.

    The texts of one frame share one time limit; texts left when it ran
    out wait for the next frame. Clients take turns (the IPC server hands
    out one text of each client with texts waiting in turn), so a client's
    text waits for at most one text of each other client. A text still running at the limit is
    stopped; when Tcl cannot stop it, its process is killed. A client's
    interpreter, and what it holds, goes when the client leaves; texts it
    left queued are dropped. A peer whose values take more heap than its
    bound, or whose text was cut off, loses its interpreter (the next text
    gets a fresh one).

    The owner opens the server with a port name and calls Trigger once per
    frame. The server binds 127.0.0.1 unless the owner names another host.
*/
#include "engine/kernel/zautoref.h"
#include "engine/kernel/zlist.h"
#include "engine/kernel/zroot.h"

class zIpcServer;
class zScriptServer;
struct Tcl_Interp;
namespace Platform
{
struct WorkerProcess;
}

class zRemoteServer : public zRoot
{
public:
    zRemoteServer();
    static zRemoteServer* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// open on a port name; false when the port cannot be opened
    bool Open(const char* portName, const char* hostName = "127.0.0.1");
    void Close();
    bool IsOpen() const { return this->isOpen; }
    /// send a text to every admitted client
    void Broadcast(const char* text);
    /// run the received texts; once per frame
    bool Trigger();

    /// the IPC server while open
    zIpcServer* GetIpcServer() const { return this->ipcServer; }
    /// time the received texts of one frame may run, in ms (default 10000)
    void SetTimeLimit(int ms) { this->timeLimitMs = ms > 0 ? ms : 1; }
    int GetTimeLimit() const { return this->timeLimitMs; }
    /// number of client contexts
    int GetNumClientContexts() const;
    /// the process that runs a client's texts, or -1
    int GetPeerProcessId(int clientId) const;

    class ClientContext : public zNode
    {
    public:
        ClientContext(int id) : clientId(id) {}
        ~ClientContext() { if (this->IsLinked()) { this->Remove(); } }
        int clientId;
        zRef<zRoot> cwd;
        Tcl_Interp* interp = 0;  // runs its object commands here, a child of the script server's
        Platform::WorkerProcess* worker = 0;  // runs its texts
    };
    ClientContext* GetClientContext(int clientId);
    zRoot* GetClientCwd(int clientId);
    void SetClientCwd(int clientId, zRoot* obj);

protected:
    ~zRemoteServer() override;

private:
    void ClearClientContexts();
    void DeleteContext(ClientContext* c);
    /// run one text in the client's interpreter until the deadline (Tcl_Time
    /// seconds and microseconds; moved on by the time a new process takes
    /// to start); the result or error text
    bool RunSafe(ClientContext* c, const char* text, long deadline[2], zString& result);
    Tcl_Interp* GetSafeInterp(ClientContext* c);
    /// runs the text in the client's process, serving its object commands
    /// in interp; false (and why) when the process had to be stopped
    bool RunInWorker(ClientContext* c, Tcl_Interp* interp, const char* text, long deadline[2], int& code,
                     zString& result);
    void StopWorker(ClientContext* c);

    static zRemoteServer* Singleton;
    zAutoRef<zScriptServer> refScriptServer;
    bool isOpen;
    zIpcServer* ipcServer;
    zList clientContexts;
    zRef<zRoot> safeInterpOwner;  // the script server whose interpreter is the master
    int timeLimitMs;
};
