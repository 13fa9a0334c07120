//------------------------------------------------------------------------------
//  audioappserver.cc
//------------------------------------------------------------------------------
#include "framework/audio/audioappserver.h"
#include "engine/kernel/zfileserver2.h"
#include "framework/application/app.h"

namespace Audio
{
// Ties the audio server's lifetime to the application's server calls. Configure supplies the
// folder and renderer that Open then reads, so it has to run first to have an effect. Open creates
// the audio server, and the frame and debug calls forward to it without testing the pointer, so
// they belong between Open and Close.
FoundationImplementClass(Audio::AudioAppServer, Application::AppServer);
ApplicationRegisterServer("Audio", Audio::AudioAppServer, true);

//------------------------------------------------------------------------------
AudioAppServer::AudioAppServer() : folder("export:audio"), renderer(-1) {}

//------------------------------------------------------------------------------
void
AudioAppServer::Configure(Application::App* app)
{
    this->folder = app->GetAudioFolder();
    this->renderer = app->GetAudioRenderer();
}

//------------------------------------------------------------------------------
bool
AudioAppServer::Open()
{
    z_assert(!this->isOpen);
    this->audioServer = AudioServer::Create();
    // -1, the constructor's value, means that no renderer was chosen and leaves the sound server's
    // own choice alone. An override is handed over before the audio server is opened below.
    if (-1 != this->renderer && zXACTSoundServer3::HasInstance())
    {
        zXACTSoundServer3::Instance()->SetRendererOverride(this->renderer);
    }
    // With the constructor's folder this gives "export:audio/global.xgs".
    this->audioServer->LoadGlobalSettings(this->folder + "/global.xgs");
    this->audioServer->Open();
    this->LoadBanks();
    this->isOpen = true;
    return true;
}

//------------------------------------------------------------------------------
void
AudioAppServer::LoadBanks()
{
    zFileServer2* fs = zFileServer2::Instance();
    // Without the folder no bank is loaded, yet Open goes on and still returns true.
    if (!fs->DirectoryExists(this->folder))
    {
        return;
    }
    // The file name decides how a wave bank is loaded; one with neither "static" nor "streaming"
    // in its name is not picked up.
    Util::Array<zString> files = fs->ListMatchingFiles(this->folder, "*static*.xwb");
    for (int i = 0; i < files.Size(); i++)
    {
        this->audioServer->LoadWaveBank(files[i], false);
    }
    files = fs->ListMatchingFiles(this->folder, "*streaming*.xwb");
    for (int i = 0; i < files.Size(); i++)
    {
        this->audioServer->LoadWaveBank(files[i], true);
    }
    // Sound banks refer to waves in the wave banks, which have been loaded by now.
    files = fs->ListMatchingFiles(this->folder, "*.xsb");
    for (int i = 0; i < files.Size(); i++)
    {
        this->audioServer->LoadSoundBank(files[i]);
    }
}

//------------------------------------------------------------------------------
void
AudioAppServer::Close()
{
    z_assert(this->isOpen);
    // The banks go while the audio server is still open; dropping the reference comes last because
    // both calls before it need the object.
    this->audioServer->UnloadAllBanks();
    this->audioServer->Close();
    this->audioServer = 0;
    this->isOpen = false;
}

//------------------------------------------------------------------------------
void
AudioAppServer::BeginFrame()
{
    this->audioServer->BeginScene();
}

//------------------------------------------------------------------------------
void
AudioAppServer::EndFrame()
{
    this->audioServer->EndScene();
}

//------------------------------------------------------------------------------
void
AudioAppServer::RenderDebug()
{
    this->audioServer->RenderDebug();
}
} // namespace Audio
