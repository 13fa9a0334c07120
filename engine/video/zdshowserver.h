#pragma once
//------------------------------------------------------------------------------
/**
    @class zDShowServer
    The video server that plays movies: libavformat and libavcodec decode
    the file (platform/video), each picture goes into a texture drawn over
    the window, the sound track plays through the sound server at the
    music volume. The render device is in dialog-box mode while a movie
    plays. A missing or unreadable movie is a message and counts as ended.

    Placement: at the movie's own size centred in the window, or with
    scaling at the full window width with the aspect ratio kept
    (letterboxed); integer halves round toward zero.
*/
#include <memory>
#include <vector>
#include "engine/video/zvideoserver.h"

namespace Platform
{
class MovieDecoder;
class GLDevice;
}

class zDShowServer : public zVideoServer
{
public:
    /// where the movie lands in the window, in pixels
    struct Placement
    {
        int x, y, width, height;
    };

    zDShowServer();
    ~zDShowServer() override;

    bool Open() override;
    void Close() override;
    /// false when the file cannot be played (it counts as ended)
    bool PlayFile(const char* filename) override;
    void Stop() override;
    /// shows the movie's picture for the time since it started; notices its end
    void Trigger() override;
    /// applies the music volume to the movie's sound
    void UpdateVolume();

    static Placement ComputePlacement(int movieWidth, int movieHeight, int left, int top, int right, int bottom,
                                      bool scaling);
    /// hundredths of a decibel (0 full, -10000 silent) for a music master volume
    static int VolumeFromMusic(float musicVolume);
    /// the placement of the playing movie
    const Placement& GetPlacement() const { return this->placement; }
    /// pictures shown of the playing movie
    int GetNumFramesShown() const { return this->framesShown; }
    /// draws the current picture into the render target, inside the caller's scene
    void DrawPicture();

private:
    void ClearScreen();
    void EnterDialogBoxMode();
    void LeaveDialogBoxMode();
    /// one frame of the movie: black, the picture, presented
    void Draw();
    bool CreateScreen(Platform::GLDevice& device);
    void ReleaseScreen();
    double Now() const;

    std::unique_ptr<Platform::MovieDecoder> decoder;
    /// the picture shown and the next one, decoded ahead
    std::vector<unsigned char> picture;
    std::vector<unsigned char> pending;
    double pictureTime;
    double pendingTime;
    bool hasPending;
    /// the shown picture is not in the texture yet
    bool pictureDirty;
    /// how long a picture stays: the distance of the last two
    double pictureStep;
    double startTime;
    int framesShown;
    Placement placement;
    int voice;
    /// the device went into dialog-box mode for this movie
    bool inDialogBoxMode;
    unsigned texture;
    unsigned program;
    unsigned vertexBuffer;
};
