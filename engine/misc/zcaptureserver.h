#pragma once
//------------------------------------------------------------------------------
/**
    @class zCaptureServer

    Records the frames of a session as numbered image files and takes
    single screenshots (kernel class "zcaptureserver", at
    "/sys/servers/capture"). While a session runs the engine's time is
    locked to a fixed step per frame, so slow recording still plays back
    at a constant rate. The render server writes every file.

    Files are only ever written below the base directory, which comes from
    the application or a script:
    - session folders "<base>/%04d", the first number not yet present;
    - frames "<session>/%05d.<format>", from 1;
    - screenshots "<base>/screenshot_<n>.png", the first free n.
*/
#include "engine/gfx2/ztexture2.h"
#include "engine/kernel/zroot.h"

class zCaptureServer : public zRoot
{
public:
    zCaptureServer();
    static zCaptureServer* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// a new session folder and the time lock; false when the folder
    /// cannot be made
    bool Start();
    void Stop();
    void Toggle();
    bool IsCapturing() const { return this->capturing; }
    /// writes the next frame while capturing (true when idle); a frame
    /// that cannot be written is a message and false, the session goes on
    bool CaptureFrame();
    /// writes the next free screenshot; false when it cannot be written or
    /// every index is taken
    bool SaveScreenshot();

    void SetBaseDirectory(const zString& dir) { this->baseDirectory = dir; }
    const zString& GetBaseDirectory() const { return this->baseDirectory; }
    void SetFrameTime(double t) { this->frameTime = t; }
    double GetFrameTime() const { return this->frameTime; }
    void SetFileFormat(zTexture2::FileFormat f) { this->fileFormat = f; }
    zTexture2::FileFormat GetFileFormat() const { return (zTexture2::FileFormat)this->fileFormat; }
    /// the folder of the running (or last) session
    zString GetSessionDirectory() const;
    int GetFrameCounter() const { return this->frameCounter; }

    /// the screenshot indices searched
    enum { MaxScreenshots = 100000 };

protected:
    ~zCaptureServer() override;

private:
    static zCaptureServer* Singleton;
    int fileFormat;
    bool capturing;
    double frameTime;
    zString baseDirectory;
    int sessionCounter;
    int frameCounter;
};
