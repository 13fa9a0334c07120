#pragma once
//------------------------------------------------------------------------------
/**
    @class zVideoServer
    The engine's video server at "/sys/servers/video": plays one movie
    file at a time over the application window. Open, PlayFile, Trigger
    once a frame until IsPlaying turns false (or Stop), Close. The base
    class keeps the flags; zDShowServer plays.
*/
#include "engine/kernel/zroot.h"

class zVideoServer : public zRoot
{
public:
    zVideoServer();
    ~zVideoServer() override;
    static zVideoServer* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    virtual bool Open();
    virtual void Close();
    virtual bool PlayFile(const char* filename);
    virtual void Stop();
    virtual void Trigger();

    bool IsOpen() const { return this->isOpen; }
    bool IsPlaying() const { return this->isPlaying; }
    /// fit the movie to the window instead of showing it at its own size
    void SetEnableScaling(bool b) { this->enableScaling = b; }
    bool GetEnableScaling() const { return this->enableScaling; }

protected:
    static zVideoServer* Singleton;
    bool isOpen;
    bool isPlaying;
    bool enableScaling;
};
