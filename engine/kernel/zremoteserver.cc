//------------------------------------------------------------------------------
//  zremoteserver.cc
//------------------------------------------------------------------------------
#include "engine/kernel/zremoteserver.h"
#include "engine/kernel/zclass.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zipcpacket.h"
#include "engine/kernel/zipcserver.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/script/ztclserver.h"
#include "platform/system/sysinfo.h"
#include "platform/system/worker.h"
#include <tcl.h>
#include <cstdio>
#include <string>

zImplementClass("zremoteserver", zRemoteServer, "zroot",
                [](zClass* cl) { cl->SetSingleInstance(&zRemoteServer::HasInstance); })

zRemoteServer* zRemoteServer::Singleton = 0;

namespace
{
// the object commands a remote client may use as they are, aliases of the
// master's; new, delete and "unknown" (which dispatches "path.command" words
// to the objects' script commands) are the restricted remote forms
const char* const SafeCommands[] = {
    "sel", "psel", "dir", "exists", "puts",
};
int NextInterpNumber = 0;

// heap a peer's values may take, and how many commands run between looks
// (one command's values are bounded, so a few hundred cannot take much)
const size_t MaxPeerHeapBytes = 64u << 20;
const int HeapCheckCommands = 100;
// what a peer's process may grow by in memory, whatever it holds in it
// (freed memory a sanitizer keeps included); beyond, its allocations fail
// (Tcl then ends it) or it is killed
const size_t MaxPeerResidentGrowth = 768u << 20;
// how long past the time limit a text that Tcl cannot stop may run before
// its process is killed, and how often the process's size is looked at
const long KillGraceMs = 100;
const int WatchMs = 25;
// how long a new process may take to make its interpreter (it does not
// count against the text's time)
const int StartWaitMs = 3000;
// the largest message between the host and a peer's process: one
// command's words, quoted as a list
const size_t MaxWorkerMessage = 8u << 20;

// messages between the host and a peer's process
enum : uint8_t
{
    Ready = 'Y',      // process: its interpreter is made
    RunText = 'R',    // host: deadline (two 64-bit numbers) and text
    CallHost = 'C',   // process: an object command's words, as a list
    HostReply = 'H',  // host: result code byte and result text
    TextDone = 'D',   // process: code byte, afresh byte, result text
};

// the commands a peer's process asks the host to run: they act on the
// host's object tree
const char* const HostCommands[] = { "new", "delete", "sel", "psel", "dir", "exists", "puts", "unknown" };

struct PeerHeap
{
    size_t heldBytes = 0;    // heap its texts have taken so far
    size_t heapAtStart = 0;  // heap in use when the running text began
    bool overBudget = false;
};

void
CheckPeerHeap(ClientData data, Tcl_Interp* interp)
{
    PeerHeap* h = (PeerHeap*)data;
    size_t now = Platform::HeapBytesInUse();
    size_t grown = (now > h->heapAtStart) ? now - h->heapAtStart : 0;
    if (h->heldBytes + grown > MaxPeerHeapBytes)
    {
        // the limit stays where it is: the text ends here
        h->overBudget = true;
        return;
    }
    Tcl_LimitSetCommands(interp, Tcl_LimitGetCommands(interp) + HeapCheckCommands);
}

// every few commands the peer's heap use is looked at; the limit grows
// while it stays within the bound
void
WatchPeerHeap(Tcl_Interp* interp, PeerHeap* heap)
{
    Tcl_EvalEx(interp, "info cmdcount", -1, 0);
    int count = 0;
    Tcl_GetIntFromObj(0, Tcl_GetObjResult(interp), &count);
    Tcl_ResetResult(interp);
    Tcl_LimitAddHandler(interp, TCL_LIMIT_COMMANDS, CheckPeerHeap, heap, 0);
    Tcl_LimitSetCommands(interp, count + HeapCheckCommands);
    Tcl_LimitSetGranularity(interp, TCL_LIMIT_COMMANDS, 1);
    Tcl_LimitTypeSet(interp, TCL_LIMIT_COMMANDS);
}

// after a text: what its values took of the heap, high-water (freed Tcl
// values stay in Tcl's own caches); whether the bound is passed
bool
PeerHeapPassed(PeerHeap& h)
{
    size_t now = Platform::HeapBytesInUse();
    if (now > h.heapAtStart)
    {
        h.heldBytes += now - h.heapAtStart;
    }
    return h.overBudget || (h.heldBytes > MaxPeerHeapBytes);
}

const char* const OutgrewMessage =
    "the values of this peer outgrew the remote link's bound; its interpreter starts afresh";

bool
PastDeadline(const long deadline[2])
{
    Tcl_Time now;
    Tcl_GetTime(&now);
    return (now.sec > deadline[0]) || ((now.sec == deadline[0]) && (now.usec >= deadline[1]));
}

// milliseconds from now until the deadline plus some (negative when past)
long
MsUntil(const long deadline[2], long extraMs)
{
    Tcl_Time now;
    Tcl_GetTime(&now);
    return (deadline[0] - now.sec) * 1000 + (deadline[1] - now.usec) / 1000 + extraMs;
}

std::string
PutNumber(long long v)
{
    std::string s(8, 0);
    for (int i = 0; i < 8; i++)
    {
        s[i] = (char)(unsigned char)((unsigned long long)v >> (8 * i));
    }
    return s;
}

long long
GetNumber(const std::string& s, size_t at)
{
    unsigned long long v = 0;
    for (int i = 0; i < 8; i++)
    {
        v |= (unsigned long long)(unsigned char)s[at + i] << (8 * i);
    }
    return (long long)v;
}

//------------------------------------------------------------------------------
//  The peer's process: its own interpreter, with the remote link's bounds,
//  whose object commands are sent to the host to run.
//------------------------------------------------------------------------------
struct PeerStart
{
    Tcl_Interp* master;
};

Platform::WorkerLink* HostLink = 0;

// an object command: its words go to the host, its result comes back
int
CallHostCommand(ClientData name, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    Tcl_Obj* words = Tcl_NewListObj(0, 0);
    Tcl_IncrRefCount(words);
    Tcl_ListObjAppendElement(0, words, Tcl_NewStringObj((const char*)name, -1));
    for (int i = 1; i < objc; i++)
    {
        Tcl_ListObjAppendElement(0, words, objv[i]);
    }
    int len = 0;
    const char* text = Tcl_GetStringFromObj(words, &len);
    std::string call(text, (size_t)len);
    Tcl_DecrRefCount(words);
    uint8_t kind = 0;
    std::string reply;
    if (!HostLink->Send(CallHost, call) || (1 != HostLink->Receive(-1, &kind, &reply, MaxWorkerMessage)) ||
        (HostReply != kind) || reply.empty())
    {
        // the host is gone, or stopped this text
        _exit(0);
    }
    Tcl_SetObjResult(interp, Tcl_NewStringObj(reply.data() + 1, (int)reply.size() - 1));
    return (int)(signed char)reply[0];
}

int
PeerMain(Platform::WorkerLink& link, void* data)
{
    PeerStart* start = (PeerStart*)data;
    HostLink = &link;
    Tcl_Interp* interp = Tcl_CreateSlave(start->master, "zpeer", 1);
    if (0 == interp)
    {
        return 1;
    }
    zTclServer::AddRemoteBounds(interp);
    for (const char* name : HostCommands)
    {
        Tcl_CreateObjCommand(interp, name, CallHostCommand, (ClientData)name, 0);
    }
    PeerHeap heap;
    WatchPeerHeap(interp, &heap);
    if (!link.Send(Ready, std::string()))
    {
        return 0;
    }
    for (;;)
    {
        uint8_t kind = 0;
        std::string message;
        if ((1 != link.Receive(-1, &kind, &message, MaxWorkerMessage)) || (RunText != kind) || (message.size() < 16))
        {
            return 0;
        }
        Tcl_Time limit;
        limit.sec = (long)GetNumber(message, 0);
        limit.usec = (long)GetNumber(message, 8);
        heap.heapAtStart = Platform::HeapBytesInUse();
        heap.overBudget = false;
        // a text that loops or waits forever is stopped here; one that Tcl
        // cannot stop is the host's to kill
        Tcl_LimitSetTime(interp, &limit);
        Tcl_LimitSetGranularity(interp, TCL_LIMIT_TIME, 1);
        Tcl_LimitTypeSet(interp, TCL_LIMIT_TIME);
        int code = Tcl_EvalEx(interp, message.c_str() + 16, (int)message.size() - 16, TCL_EVAL_GLOBAL);
        Tcl_LimitTypeReset(interp, TCL_LIMIT_TIME);
        const bool afresh = PeerHeapPassed(heap);
        std::string result;
        if (afresh)
        {
            result = OutgrewMessage;
            code = TCL_ERROR;
        }
        else if (const char* why = zTclServer::CheckRemoteValue(Tcl_GetObjResult(interp)))
        {
            result = why;
            code = TCL_ERROR;
        }
        else
        {
            int len = 0;
            const char* text = Tcl_GetStringFromObj(Tcl_GetObjResult(interp), &len);
            result.assign(text, (size_t)len);
        }
        Tcl_ResetResult(interp);
        std::string done;
        done += (char)(signed char)code;
        done += (char)(afresh ? 1 : 0);
        done += result;
        if (!link.Send(TextDone, done) || afresh)
        {
            return 0;
        }
    }
}
} // namespace

//------------------------------------------------------------------------------
zRemoteServer::zRemoteServer() :
    refScriptServer("/sys/servers/script"),
    isOpen(false),
    ipcServer(0),
    timeLimitMs(10000)
{
    z_assert(0 == Singleton);
    Singleton = this;
}

zRemoteServer::~zRemoteServer()
{
    if (this->isOpen)
    {
        this->Close();
    }
    z_assert(0 == this->ipcServer);
    z_assert(this->clientContexts.IsEmpty());
    Singleton = 0;
}

zRemoteServer*
zRemoteServer::Instance()
{
    z_assert(Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
bool
zRemoteServer::Open(const char* portName, const char* hostName)
{
    z_assert(!this->isOpen);
    z_assert(portName);
    z_assert(hostName);
    z_assert(0 == this->ipcServer);
    zIpcAddress addr(hostName, portName);
    this->ipcServer = new zIpcServer(addr);
    if (!this->ipcServer->IsValid())
    {
        delete this->ipcServer;
        this->ipcServer = 0;
        return false;
    }
    this->isOpen = true;
    return true;
}

void
zRemoteServer::Close()
{
    z_assert(this->isOpen);
    z_assert(this->ipcServer);
    this->ClearClientContexts();
    delete this->ipcServer;
    this->ipcServer = 0;
    this->isOpen = false;
}

void
zRemoteServer::Broadcast(const char* text)
{
    if (this->isOpen)
    {
        this->ipcServer->SendToAll(zIpcPacket(text));
    }
}

//------------------------------------------------------------------------------
int
zRemoteServer::GetNumClientContexts() const
{
    int n = 0;
    for (zNode* c = this->clientContexts.GetHead(); c; c = c->GetSucc())
    {
        n++;
    }
    return n;
}

zRemoteServer::ClientContext*
zRemoteServer::GetClientContext(int clientId)
{
    for (ClientContext* c = (ClientContext*)this->clientContexts.GetHead(); c; c = (ClientContext*)c->GetSucc())
    {
        if (c->clientId == clientId)
        {
            return c;
        }
    }
    z_printf("zRemoteServer: creating new client context!\n");
    ClientContext* c = new ClientContext(clientId);
    c->cwd = zKernelServer::Instance()->GetCwd();
    this->clientContexts.AddTail(c);
    return c;
}

zRoot*
zRemoteServer::GetClientCwd(int clientId)
{
    ClientContext* c = this->GetClientContext(clientId);
    if (!c->cwd.isvalid())
    {
        c->cwd = zKernelServer::Instance()->GetCwd();
    }
    return c->cwd.get();
}

void
zRemoteServer::SetClientCwd(int clientId, zRoot* obj)
{
    z_assert(obj);
    this->GetClientContext(clientId)->cwd = obj;
}

void
zRemoteServer::ClearClientContexts()
{
    zNode* n;
    while ((n = this->clientContexts.GetHead()))
    {
        this->DeleteContext((ClientContext*)n);
    }
}

// the context and its interpreter with all the client's Tcl values
void
zRemoteServer::DeleteContext(ClientContext* c)
{
    this->StopWorker(c);
    if (c->interp && this->safeInterpOwner.isvalid())
    {
        Tcl_DeleteInterp(c->interp);
    }
    delete c;
}

//------------------------------------------------------------------------------
/**
    The client's safe child of the Tcl server's interpreter, where the
    object commands its process asks for run. They are aliases of the
    master's, so they act on the one object tree; the master's own
    commands that read files or end the program are not offered. Children
    die with their master.
*/
Tcl_Interp*
zRemoteServer::GetSafeInterp(ClientContext* c)
{
    if (!this->safeInterpOwner.isvalid())
    {
        // a master that died took its children along, and the processes
        // were copies of it
        for (ClientContext* k = (ClientContext*)this->clientContexts.GetHead(); k; k = (ClientContext*)k->GetSucc())
        {
            k->interp = 0;
            this->StopWorker(k);
        }
        c->interp = 0;
    }
    if (c->interp)
    {
        return c->interp;
    }
    if (!this->refScriptServer.isvalid())
    {
        return 0;
    }
    zScriptServer* ss = this->refScriptServer.get();
    zTclServer* tcl = dynamic_cast<zTclServer*>(ss);
    if ((0 == tcl) || (this->safeInterpOwner.isvalid() && (this->safeInterpOwner.get() != tcl)))
    {
        return 0;
    }
    Tcl_Interp* master = tcl->GetInterp();
    char name[32];
    snprintf(name, sizeof(name), "zremote%d", NextInterpNumber++);
    Tcl_Interp* child = Tcl_CreateSlave(master, name, 1);
    if (0 == child)
    {
        return 0;
    }
    for (const char* cmd : SafeCommands)
    {
        Tcl_CreateAlias(child, cmd, master, cmd, 0, 0);
    }
    tcl->AddRemoteCommands(child);
    c->interp = child;
    this->safeInterpOwner = (zRoot*)tcl;
    return child;
}

void
zRemoteServer::StopWorker(ClientContext* c)
{
    if (c->worker)
    {
        Platform::StopWorker(c->worker);
        delete c->worker;
        c->worker = 0;
    }
}

int
zRemoteServer::GetPeerProcessId(int clientId) const
{
    for (ClientContext* c = (ClientContext*)this->clientContexts.GetHead(); c; c = (ClientContext*)c->GetSucc())
    {
        if ((c->clientId == clientId) && c->worker)
        {
            return c->worker->pid;
        }
    }
    return -1;
}

/**
    Sends the text to the client's process (started when it has none) and
    serves the object commands it asks for until it answers. A process
    that has not answered a while after the deadline, that grew too big,
    died or spoke out of turn is stopped; the next text gets a new one.
*/
bool
zRemoteServer::RunInWorker(ClientContext* c, Tcl_Interp* interp, const char* text, long deadline[2], int& code,
                           zString& result)
{
    if (0 == c->worker)
    {
        PeerStart start = { this->safeInterpOwner.isvalid() ? ((zTclServer*)this->safeInterpOwner.get())->GetInterp() : 0 };
        Platform::WorkerProcess* w = new Platform::WorkerProcess;
        if ((0 == start.master) || !Platform::StartWorker(PeerMain, &start, w, MaxPeerResidentGrowth))
        {
            delete w;
            code = TCL_ERROR;
            result = "zRemoteServer: no process for this peer's interpreter could be started!";
            return false;
        }
        // the text's time limit starts again when it is ready
        Tcl_Time before;
        Tcl_GetTime(&before);
        uint8_t kind = 0;
        std::string message;
        if ((1 != w->link.Receive(StartWaitMs, &kind, &message, MaxWorkerMessage)) || (Ready != kind))
        {
            Platform::StopWorker(w);
            delete w;
            code = TCL_ERROR;
            result = "zRemoteServer: the process for this peer's interpreter did not start!";
            return false;
        }
        Tcl_Time after;
        Tcl_GetTime(&after);
        deadline[0] += after.sec - before.sec;
        deadline[1] += after.usec - before.usec;
        for (; deadline[1] >= 1000000; deadline[1] -= 1000000)
        {
            deadline[0]++;
        }
        for (; deadline[1] < 0; deadline[1] += 1000000)
        {
            deadline[0]--;
        }
        c->worker = w;
        Tcl_Time limit;
        limit.sec = deadline[0];
        limit.usec = deadline[1];
        Tcl_LimitSetTime(interp, &limit);
    }
    Platform::WorkerProcess* w = c->worker;
    const char* failure = 0;
    std::string run = PutNumber(deadline[0]) + PutNumber(deadline[1]) + text;
    if (!w->link.Send(RunText, run, (int)(MsUntil(deadline, KillGraceMs) > 0 ? MsUntil(deadline, KillGraceMs) : 0)))
    {
        failure = "the peer's interpreter ended; it starts afresh";
    }
    while (!failure)
    {
        long left = MsUntil(deadline, KillGraceMs);
        if (left <= 0)
        {
            failure = "time limit exceeded: the text was cut off and the peer's interpreter starts afresh";
            break;
        }
        uint8_t kind = 0;
        std::string message;
        int got = w->link.Receive((int)(left < WatchMs ? left : WatchMs), &kind, &message, MaxWorkerMessage);
        if (got < 0)
        {
            failure = "the peer's interpreter ended; it starts afresh";
        }
        else if (0 == got)
        {
            size_t now = Platform::ProcessResidentBytes(w->pid);
            if (now > w->residentAtStart + MaxPeerResidentGrowth)
            {
                failure = OutgrewMessage;
            }
        }
        else if ((TextDone == kind) && (message.size() >= 2))
        {
            code = (int)(signed char)message[0];
            result.Set(message.data() + 2, (int)message.size() - 2);
            if (message[1])
            {
                // it starts afresh
                this->StopWorker(c);
            }
            return true;
        }
        else if (CallHost == kind)
        {
            // one of the object commands, run here on the host's tree
            Tcl_Obj* words = Tcl_NewStringObj(message.data(), (int)message.size());
            Tcl_IncrRefCount(words);
            int objc = 0;
            Tcl_Obj** objv = 0;
            bool known = false;
            if ((TCL_OK == Tcl_ListObjGetElements(0, words, &objc, &objv)) && (objc > 0))
            {
                for (const char* name : HostCommands)
                {
                    known = known || (0 == strcmp(name, Tcl_GetString(objv[0])));
                }
            }
            if (!known)
            {
                Tcl_DecrRefCount(words);
                failure = "the peer's interpreter ended; it starts afresh";
                break;
            }
            int callCode = Tcl_EvalObjv(interp, objc, objv, TCL_EVAL_GLOBAL);
            int len = 0;
            const char* callResult = Tcl_GetStringFromObj(Tcl_GetObjResult(interp), &len);
            std::string reply;
            reply += (char)(signed char)callCode;
            reply.append(callResult, (size_t)len);
            Tcl_ResetResult(interp);
            Tcl_DecrRefCount(words);
            left = MsUntil(deadline, KillGraceMs);
            if (!w->link.Send(HostReply, reply, (int)(left > 0 ? left : 0)))
            {
                failure = "time limit exceeded: the text was cut off and the peer's interpreter starts afresh";
            }
        }
        else
        {
            failure = "the peer's interpreter ended; it starts afresh";
        }
    }
    this->StopWorker(c);
    code = TCL_ERROR;
    result = failure;
    return false;
}

bool
zRemoteServer::RunSafe(ClientContext* c, const char* text, long deadline[2], zString& result)
{
    Tcl_Interp* interp = this->GetSafeInterp(c);
    if (0 == interp)
    {
        result = "zRemoteServer: no Tcl script server!";
        z_printf("%s\n", result.Get());
        return false;
    }
    Tcl_Preserve(interp);
    // the object commands it asks for run under the text's time limit too
    Tcl_Time limit;
    limit.sec = deadline[0];
    limit.usec = deadline[1];
    Tcl_LimitSetTime(interp, &limit);
    Tcl_LimitSetGranularity(interp, TCL_LIMIT_TIME, 1);
    Tcl_LimitTypeSet(interp, TCL_LIMIT_TIME);
    int code = TCL_OK;
    this->RunInWorker(c, interp, text, deadline, code, result);
    Tcl_LimitTypeReset(interp, TCL_LIMIT_TIME);
    Tcl_ResetResult(interp);
    Tcl_Release(interp);
    if (TCL_ERROR == code)
    {
        z_printf("*** Tcl error '%s'\n", Core::QuotedText(result.Get()).Get());
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
bool
zRemoteServer::Trigger()
{
    if (!this->isOpen)
    {
        return true;
    }
    zScriptServer* ss = this->refScriptServer.isvalid() ? this->refScriptServer.get() : 0;
    bool oldFailOnError = false;
    if (ss)
    {
        oldFailOnError = ss->GetFailOnError();
        ss->SetFailOnError(false);
    }
    zKernelServer* ks = zKernelServer::Instance();
    // one time limit for all texts of the frame
    Tcl_Time now;
    Tcl_GetTime(&now);
    long deadline[2] = { now.sec + this->timeLimitMs / 1000, now.usec + (this->timeLimitMs % 1000) * 1000L };
    if (deadline[1] >= 1000000)
    {
        deadline[0]++;
        deadline[1] -= 1000000;
    }
    if (this->ipcServer->Poll())
    {
        zIpcPacket packet;
        int clientId = -1;
        // texts left when the time is up wait for the next frame
        while (!PastDeadline(deadline) && this->ipcServer->TakeMessage(packet, clientId))
        {
            if (!this->ipcServer->HasClient(clientId))
            {
                // it left: nobody to answer, and no context to make for it
                continue;
            }
            zString text;
            if (packet.GetString(text))
            {
                ks->PushCwd(this->GetClientCwd(clientId));
                zString result;
                // a text whose process must start first gets that time on
                // top of its own limit; the frame's budget stays as it is
                long textDeadline[2] = { deadline[0], deadline[1] };
                this->RunSafe(this->GetClientContext(clientId), text.Get(), textDeadline, result);
                this->ipcServer->Send(clientId, zIpcPacket(result.Get()));
                this->SetClientCwd(clientId, ks->GetCwd());
                ks->PopCwd();
            }
            else
            {
                z_printf("zRemoteServer: BROKEN MESSAGE RECEIVED!\n");
                this->ipcServer->Send(clientId, zIpcPacket("### comm error!"));
            }
        }
    }
    // the contexts of clients that went away go with them
    ClientContext* c = (ClientContext*)this->clientContexts.GetHead();
    while (c)
    {
        ClientContext* next = (ClientContext*)c->GetSucc();
        if (!this->ipcServer->HasClient(c->clientId))
        {
            this->DeleteContext(c);
        }
        c = next;
    }
    if (ss && this->refScriptServer.isvalid())
    {
        ss->SetFailOnError(oldFailOnError);
    }
    return true;
}
