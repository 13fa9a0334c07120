//------------------------------------------------------------------------------
//  zvideoserver.cc
//------------------------------------------------------------------------------
#include "engine/video/zvideoserver.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zcmd.h"

// Keeps the open and playing flags of the one video server and offers its methods as script
// commands. The commands go through the virtual methods, so they reach a derived server that does
// the playing. Assertions check the order of calls: Open before Close, PlayFile before Stop, and
// both flags cleared before the object is destroyed.
zVideoServer* zVideoServer::Singleton = 0;

namespace
{
zVideoServer*
Self(void* o)
{
    // The cast is unchecked, so the command functions must get an object of this class.
    return (zVideoServer*)o;
}

void n_open(void* o, zCmd* cmd) { cmd->Out()->SetB(Self(o)->Open()); }
void n_close(void* o, zCmd*) { Self(o)->Close(); }
void n_isopen(void* o, zCmd* cmd) { cmd->Out()->SetB(Self(o)->IsOpen()); }
void n_playfile(void* o, zCmd* cmd) { cmd->Out()->SetB(Self(o)->PlayFile(cmd->In()->GetS())); }
void n_stop(void* o, zCmd*) { Self(o)->Stop(); }
void n_isplaying(void* o, zCmd* cmd) { cmd->Out()->SetB(Self(o)->IsPlaying()); }
void n_setenablescaling(void* o, zCmd* cmd) { Self(o)->SetEnableScaling(cmd->In()->GetB()); }
void n_getenablescaling(void* o, zCmd* cmd) { cmd->Out()->SetB(Self(o)->GetEnableScaling()); }

void
zvideoserver_cmds(zClass* cl)
{
    cl->SetSingleInstance(&zVideoServer::HasInstance);
    cl->BeginCmds();
    // The letter in front names the result and the one behind the argument, v for none. They must
    // agree with what the function reads and writes, as in b_playfile_s: GetS in, SetB out.
    cl->AddCmd("b_open_v", zCmdId("OPEN"), n_open);
    cl->AddCmd("v_close_v", zCmdId("CLOS"), n_close);
    cl->AddCmd("b_isopen_v", zCmdId("ISOP"), n_isopen);
    cl->AddCmd("b_playfile_s", zCmdId("PLFL"), n_playfile);
    cl->AddCmd("v_stop_v", zCmdId("STOP"), n_stop);
    cl->AddCmd("b_isplaying_v", zCmdId("ISPL"), n_isplaying);
    cl->AddCmd("v_setenablescaling_b", zCmdId("SESC"), n_setenablescaling);
    cl->AddCmd("b_getenablescaling_v", zCmdId("GESC"), n_getenablescaling);
    cl->EndCmds();
}
} // namespace

zImplementClass("zvideoserver", zVideoServer, "zroot", zvideoserver_cmds);

//------------------------------------------------------------------------------
zVideoServer::zVideoServer() : isOpen(false), isPlaying(false), enableScaling(false)
{
    // A second server would take over the static pointer, so there may be one at a time; the
    // destructor frees the place.
    z_assert(0 == Singleton);
    Singleton = this;
}

//------------------------------------------------------------------------------
zVideoServer::~zVideoServer()
{
    z_assert(!this->isOpen);
    z_assert(!this->isPlaying);
    z_assert(Singleton);
    Singleton = 0;
}

//------------------------------------------------------------------------------
zVideoServer*
zVideoServer::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
bool
zVideoServer::Open()
{
    z_assert(!this->isOpen);
    this->isOpen = true;
    return true;
}

//------------------------------------------------------------------------------
void
zVideoServer::Close()
{
    z_assert(this->isOpen);
    this->isOpen = false;
}

//------------------------------------------------------------------------------
bool
zVideoServer::PlayFile(const char* filename)
{
    z_assert(filename);
    // There is no implicit stop here; a derived class has to stop a running movie before it calls
    // this.
    z_assert(!this->isPlaying);
    this->isPlaying = true;
    return true;
}

//------------------------------------------------------------------------------
void
zVideoServer::Stop()
{
    z_assert(this->isPlaying);
    this->isPlaying = false;
}

//------------------------------------------------------------------------------
void
zVideoServer::Trigger()
{
    z_assert(this->isOpen);
}
