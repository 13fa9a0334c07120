//------------------------------------------------------------------------------
//  zcaptureserver.cc
//------------------------------------------------------------------------------
#include "engine/misc/zcaptureserver.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/ztimeserver.h"

namespace
{
// The command callbacks receive the object untyped; the cast holds because they are registered for
// this class only.
zCaptureServer* Self(void* o) { return (zCaptureServer*)o; }

void
zcaptureserver_cmds(zClass* cl)
{
    cl->SetSingleInstance(&zCaptureServer::HasInstance);
    cl->BeginCmds();
    // commands that choose or write files are for local scripts only
    cl->AddCmd(
        "v_setbasedirectory_s", zCmdId("SBSD"),
        [](void* o, zCmd* c) {
            const char* s = c->In()->GetS();
            Self(o)->SetBaseDirectory(s ? s : "");
        },
        zCmdHostAccess);
    cl->AddCmd("s_getbasedirectory_v", zCmdId("GBSD"),
               [](void* o, zCmd* c) { c->Out()->SetS(Self(o)->GetBaseDirectory().Get()); });
    cl->AddCmd("v_setframetime_f", zCmdId("SFRT"), [](void* o, zCmd* c) { Self(o)->SetFrameTime(c->In()->GetF()); });
    cl->AddCmd("f_getframetime_v", zCmdId("GFRT"),
               [](void* o, zCmd* c) { c->Out()->SetF((float)Self(o)->GetFrameTime()); });
    cl->AddCmd("v_setcapturefileformat_s", zCmdId("SCFF"),
               [](void* o, zCmd* c) { Self(o)->SetFileFormat(zTexture2::StringToFileFormat(c->In()->GetS())); });
    cl->AddCmd("s_getcapturefileformat_v", zCmdId("GCFF"),
               [](void* o, zCmd* c) { c->Out()->SetS(zTexture2::FileFormatToString(Self(o)->GetFileFormat())); });
    // The command has no return value, so a failed Start shows up only in the printed message or
    // through "iscapturing".
    cl->AddCmd("v_start_v", zCmdId("STRT"), [](void* o, zCmd*) { Self(o)->Start(); }, zCmdHostAccess);
    cl->AddCmd("v_stop_v", zCmdId("STOP"), [](void* o, zCmd*) { Self(o)->Stop(); });
    cl->AddCmd("v_toggle_v", zCmdId("TOGL"), [](void* o, zCmd*) { Self(o)->Toggle(); }, zCmdHostAccess);
    cl->AddCmd("b_iscapturing_v", zCmdId("ISCP"), [](void* o, zCmd* c) { c->Out()->SetB(Self(o)->IsCapturing()); });
    cl->AddCmd(
        "b_savescreenshot_v", zCmdId("SSCS"), [](void* o, zCmd* c) { c->Out()->SetB(Self(o)->SaveScreenshot()); },
        zCmdHostAccess);
    cl->EndCmds();
}
} // namespace

zImplementClass("zcaptureserver", zCaptureServer, "zroot", zcaptureserver_cmds)

zCaptureServer* zCaptureServer::Singleton = 0;

//------------------------------------------------------------------------------
zCaptureServer::zCaptureServer() :
    fileFormat(zTexture2::JPG),
    capturing(false),
    frameTime(0.04),
    baseDirectory("temp:"),
    sessionCounter(0),
    frameCounter(0)
{
    z_assert(0 == Singleton);
    Singleton = this;
}

//------------------------------------------------------------------------------
zCaptureServer::~zCaptureServer()
{
    z_assert(Singleton);
    // A running session is ended first, so that the time step doesn't stay locked after the server
    // is gone. Stop uses the time server, which must therefore outlive this object.
    if (this->capturing)
    {
        this->Stop();
    }
    Singleton = 0;
}

//------------------------------------------------------------------------------
zCaptureServer*
zCaptureServer::Instance()
{
    z_assert(Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
zString
zCaptureServer::GetSessionDirectory() const
{
    zString dir;
    // With base "temp:" and session 3 this gives "temp:/0003". Four digits are a minimum width, so
    // session 10000 simply becomes longer.
    dir.Format("%s/%04d", this->baseDirectory.Get(), this->sessionCounter);
    return dir;
}

//------------------------------------------------------------------------------
bool
zCaptureServer::Start()
{
    // Starting twice asserts; Toggle avoids this by testing the state first.
    z_assert(!this->IsCapturing());
    z_printf("zCaptureServer::Start(): Starting capture session! \n");
    zFileServer2* fs = zFileServer2::Instance();
    do
    {
        // Counts before testing, so the first candidate is 0001. Directories that exist are
        // skipped, which keeps earlier recordings from being overwritten.
        this->sessionCounter++;
    } while (fs->DirectoryExists(this->GetSessionDirectory()));
    // On failure the time step is still unlocked and capturing still false, so nothing has to be
    // undone. The counter keeps its value, and the next Start goes on from the following number.
    if (!fs->MakePath(this->GetSessionDirectory()))
    {
        z_printf("zCaptureServer::Start(): could not create '%s'\n", Core::QuotedText(this->GetSessionDirectory().Get()).Get());
        return false;
    }
    // The step is locked only once the directory exists. Each frame then advances time by
    // frameTime, however long rendering and writing the image take. The value is read here, so it
    // has to be set before Start.
    zTimeServer::Instance()->LockDeltaT(this->frameTime);
    this->capturing = true;
    this->frameCounter = 0;
    return true;
}

//------------------------------------------------------------------------------
void
zCaptureServer::Stop()
{
    z_printf("zCaptureServer::Stop(): Stop capture session! \n");
    z_assert(this->IsCapturing());
    // Counterpart of the lock taken in Start; each successful Start needs one Stop.
    zTimeServer::Instance()->LockDeltaT(0.0);
    this->capturing = false;
}

//------------------------------------------------------------------------------
void
zCaptureServer::Toggle()
{
    if (this->capturing)
        this->Stop();
    else
        this->Start();
}

//------------------------------------------------------------------------------
bool
zCaptureServer::CaptureFrame()
{
    if (!this->capturing)
    {
        // Idle counts as success, so a caller may call this every frame without checking for a
        // session.
        return true;
    }
    // Counting first makes 00001 the first file of a session. A frame that can't be written uses
    // up its number and leaves a gap, while the session goes on.
    this->frameCounter++;
    zString name;
    name.Format("%s/%05d.%s", this->GetSessionDirectory().Get(), this->frameCounter,
                zTexture2::FileFormatToString(this->GetFileFormat()));
    if (!zGfxServer2::Instance()->SaveScreenshot(name.Get(), this->GetFileFormat()))
    {
        z_printf("zCaptureServer::CaptureFrame(): frame '%s' not written\n", Core::QuotedText(name.Get()).Get());
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
bool
zCaptureServer::SaveScreenshot()
{
    zFileServer2* fs = zFileServer2::Instance();
    // Screenshots need no session and go directly into the base directory, which may not exist
    // yet.
    if (!fs->MakePath(this->baseDirectory))
    {
        z_printf("zCaptureServer::SaveScreenshot(): could not create '%s'\n", Core::QuotedText(this->baseDirectory.Get()).Get());
        return false;
    }
    zString name;
    // Takes the lowest free index: if 0 and 2 exist, the next file is screenshot_1.png. Each call
    // searches from 0 again, so names freed by deleting files are reused.
    for (int i = 0; i < MaxScreenshots; i++)
    {
        name.Format("%s/screenshot_%d.png", this->baseDirectory.Get(), i);
        if (!fs->FileExists(name))
        {
            // Always PNG, matching the fixed extension in the name; the format set for captured
            // frames has no influence here.
            return zGfxServer2::Instance()->SaveScreenshot(name.Get(), zTexture2::PNG);
        }
    }
    // every index is taken: overwrite none of them
    z_printf("zCaptureServer::SaveScreenshot(): no free screenshot name in '%s'\n", Core::QuotedText(this->baseDirectory.Get()).Get());
    return false;
}
