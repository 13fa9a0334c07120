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
#include <tcl.h>
#include <cstdio>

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

void
CheckPeerHeap(ClientData data, Tcl_Interp* interp)
{
    zRemoteServer::ClientContext* c = (zRemoteServer::ClientContext*)data;
    size_t now = Platform::HeapBytesInUse();
    size_t grown = (now > c->heapAtStart) ? now - c->heapAtStart : 0;
    if (c->heldBytes + grown > MaxPeerHeapBytes)
    {
        // the limit stays where it is: the text ends here
        c->overBudget = true;
        return;
    }
    Tcl_LimitSetCommands(interp, Tcl_LimitGetCommands(interp) + HeapCheckCommands);
}

bool
PastDeadline(const long deadline[2])
{
    Tcl_Time now;
    Tcl_GetTime(&now);
    return (now.sec > deadline[0]) || ((now.sec == deadline[0]) && (now.usec >= deadline[1]));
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
    if (c->interp && this->safeInterpOwner.isvalid())
    {
        Tcl_DeleteInterp(c->interp);
    }
    delete c;
}

//------------------------------------------------------------------------------
/**
    The client's safe child of the Tcl server's interpreter. The object
    commands are aliases of the master's, so they act on the one object
    tree; the master's own commands that read files or end the program are
    not offered. Children die with their master.
*/
Tcl_Interp*
zRemoteServer::GetSafeInterp(ClientContext* c)
{
    if (!this->safeInterpOwner.isvalid())
    {
        // a master that died took its children along
        for (ClientContext* k = (ClientContext*)this->clientContexts.GetHead(); k; k = (ClientContext*)k->GetSucc())
        {
            k->interp = 0;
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
    // every few commands the peer's heap use is looked at; the limit grows
    // while it stays within the bound
    Tcl_EvalEx(child, "info cmdcount", -1, 0);
    int count = 0;
    Tcl_GetIntFromObj(0, Tcl_GetObjResult(child), &count);
    Tcl_ResetResult(child);
    Tcl_LimitAddHandler(child, TCL_LIMIT_COMMANDS, CheckPeerHeap, c, 0);
    Tcl_LimitSetCommands(child, count + HeapCheckCommands);
    Tcl_LimitSetGranularity(child, TCL_LIMIT_COMMANDS, 1);
    Tcl_LimitTypeSet(child, TCL_LIMIT_COMMANDS);
    c->heldBytes = 0;
    c->interp = child;
    this->safeInterpOwner = (zRoot*)tcl;
    return child;
}

bool
zRemoteServer::RunSafe(ClientContext* c, const char* text, const long deadline[2], zString& result)
{
    Tcl_Interp* interp = this->GetSafeInterp(c);
    if (0 == interp)
    {
        result = "zRemoteServer: no Tcl script server!";
        z_printf("%s\n", result.Get());
        return false;
    }
    Tcl_Preserve(interp);
    c->heapAtStart = Platform::HeapBytesInUse();
    c->overBudget = false;
    // a text that loops or waits forever is stopped, not the frame
    Tcl_Time limit;
    limit.sec = deadline[0];
    limit.usec = deadline[1];
    Tcl_LimitSetTime(interp, &limit);
    Tcl_LimitSetGranularity(interp, TCL_LIMIT_TIME, 1);
    Tcl_LimitTypeSet(interp, TCL_LIMIT_TIME);
    int code = Tcl_EvalEx(interp, text, -1, TCL_EVAL_GLOBAL);
    Tcl_LimitTypeReset(interp, TCL_LIMIT_TIME);
    // what the peer's values took of the heap, high-water: freed Tcl values
    // stay in Tcl's own caches
    size_t now = Platform::HeapBytesInUse();
    if (now > c->heapAtStart)
    {
        c->heldBytes += now - c->heapAtStart;
    }
    bool reset = c->overBudget || (c->heldBytes > MaxPeerHeapBytes);
    if (reset)
    {
        result = "the values of this peer outgrew the remote link's bound; its interpreter starts afresh";
        code = TCL_ERROR;
    }
    else if (const char* why = zTclServer::CheckRemoteValue(Tcl_GetObjResult(interp)))
    {
        result = why;
        code = TCL_ERROR;
    }
    else
    {
        result = Tcl_GetString(Tcl_GetObjResult(interp));
    }
    Tcl_ResetResult(interp);
    Tcl_Release(interp);
    if (reset)
    {
        Tcl_DeleteInterp(interp);
        c->interp = 0;
        c->heldBytes = 0;
    }
    if (TCL_ERROR == code)
    {
        z_printf("*** Tcl error '%s'\n", result.Get());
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
                this->RunSafe(this->GetClientContext(clientId), text.Get(), deadline, result);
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
