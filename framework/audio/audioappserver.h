#pragma once
//------------------------------------------------------------------------------
/**
    @class Audio::AudioAppServer
    The application's "Audio" server: creates the framework audio server,
    hands it the renderer chosen on the command line, loads "global.xgs"
    and every bank of the audio folder ("*static*.xwb" into memory, then
    "*streaming*.xwb" streamed, then "*.xsb"), brackets each frame's audio
    work and closes it all again. A missing settings or bank file is
    skipped; the audio server runs with what exists.
*/
#include "framework/application/appserver.h"
#include "framework/audio/audioserver.h"

namespace Audio
{
class AudioAppServer : public Application::AppServer
{
    FoundationDeclareClass(AudioAppServer);
public:
    AudioAppServer();
    void Configure(Application::App* app) override;
    bool Open() override;
    void Close() override;
    /// hands the engine the audio time
    void BeginFrame() override;
    void EndFrame() override;
    void RenderDebug() override;
    AudioServer* GetAudioServer() const { return this->audioServer.get(); }
    void SetFolder(const zString& f) { this->folder = f; }
    const zString& GetFolder() const { return this->folder; }

private:
    void LoadBanks();

    zString folder;
    int renderer;
    Ptr<AudioServer> audioServer;
};
} // namespace Audio
