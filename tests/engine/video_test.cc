// The video server: movie placement, volume, and a short movie played to
// its end in a window under a virtual X server.
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <thread>
#include "engine/audio3/zxactsoundserver3.h"
#include "engine/gfx2/zd3d9server.h"
#include "engine/video/zdshowserver.h"
#include "support/audiofiles.h"
#include "support/scriptfixture.h"
#include "support/testpaths.h"

// kept to this file: the test files are compiled in batches
namespace video_test
{

namespace
{
// Red, green and blue as read back from the screen, 0 to 255.
typedef std::array<int, 3> RGB;

TEST(VideoPlacement, OwnSizeCentredOrFullWidthLetterboxed)
{
    struct Case
    {
        int movieW, movieH, right, bottom;
        bool scaling;
        zDShowServer::Placement expected;
    };
    // Unscaled, the movie keeps its size and is centred: (1024 - 640) / 2 = 192 and (768 - 360) /
    // 2 = 204. Scaled, it takes the full width and the height follows from the aspect ratio: 320 /
    // 1.7777778 truncates to 179, and (240 - 179) / 2 gives 30. In the last row (640 - 1001) / 2
    // is -180.5 and becomes -180.
    const Case cases[] = {
        { 640, 360, 1024, 768, false, { 192, 204, 640, 360 } },
        // the aspect ratio is a float (1.7777778) and the height is truncated: 575, not 576
        { 640, 360, 1024, 768, true, { 0, 96, 1024, 575 } },
        { 160, 90, 320, 240, false, { 80, 75, 160, 90 } },
        { 160, 90, 320, 240, true, { 0, 30, 320, 179 } },
        // larger than the window: centred, hanging over both sides (halves toward zero)
        { 1001, 501, 640, 480, false, { -180, -10, 1001, 501 } },
    };
    for (const Case& c : cases)
    {
        zDShowServer::Placement p = zDShowServer::ComputePlacement(c.movieW, c.movieH, 0, 0, c.right, c.bottom, c.scaling);
        EXPECT_EQ(c.expected.x, p.x) << c.movieW << "x" << c.movieH << " scaling " << c.scaling;
        EXPECT_EQ(c.expected.y, p.y) << c.movieW << "x" << c.movieH << " scaling " << c.scaling;
        EXPECT_EQ(c.expected.width, p.width) << c.movieW << "x" << c.movieH << " scaling " << c.scaling;
        EXPECT_EQ(c.expected.height, p.height) << c.movieW << "x" << c.movieH << " scaling " << c.scaling;
    }
}

TEST(VideoPlacement, MusicVolumeInHundredthsOfADecibel)
{
    // The curve is not linear in the music volume: half volume gives -3000, that is -30 dB. Values
    // below zero end at the same floor as silence, -10000.
    const std::pair<float, int> cases[] = { { 1.0f, 0 }, { 0.5f, -3000 }, { 0.0f, -10000 }, { -1.0f, -10000 } };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.second, zDShowServer::VolumeFromMusic(c.first)) << c.first;
    }
}

class VideoServer : public TestSupport::ScriptFixture
{
protected:
    // Display, sound and video are created in this order and taken down in reverse. A skip or a
    // failed ASSERT leaves the later pointers null, and TearDown still runs then, which is why it
    // tests each pointer.
    void SetUp() override
    {
        if (!Platform::DisplayAvailable())
        {
            GTEST_SKIP() << "no display";
        }
        ScriptFixture::SetUp();
        this->ks->New("zresourceserver", "/sys/servers/resource");
        this->gfx = (zD3D9Server*)this->ks->New("zd3d9server", "/sys/servers/gfx");
        zDisplayMode2 mode("video test", 0, 0, 320, 240);
        mode.SetDialogBoxMode(true);
        this->gfx->SetDisplayMode(mode);
        ASSERT_TRUE(this->gfx->OpenDisplay());
        this->audio = (zXACTSoundServer3*)this->ks->New("zxactsoundserver3", "/sys/servers/audio");
        // Offline, the test pulls the samples itself through Peak(), so the sound can be measured
        // without an audio device.
        this->audio->SetOffline(true);
        this->Write("global.xgs", TestSupport::TestSettings);
        ASSERT_TRUE(this->audio->LoadGlobalSettings("tst:global.xgs"));
        ASSERT_TRUE(this->audio->Open());
        this->video = (zDShowServer*)this->ks->New("zdshowserver", "/sys/servers/video");
        ASSERT_TRUE(this->video->Open());
        this->movie = TestSupport::SourceDir() + "/data/video/intro.webm";
    }
    void TearDown() override
    {
        if (this->video)
        {
            if (this->video->IsOpen())
            {
                this->video->Close();
            }
            this->video->Release();
        }
        if (this->audio)
        {
            this->audio->Close();
            this->audio->Release();
        }
        if (this->gfx)
        {
            this->gfx->CloseDisplay();
            this->gfx->Release();
        }
        ScriptFixture::TearDown();
    }
    /// the current picture drawn over black, read back at a pixel
    RGB Shown(int x, int y)
    {
        // Stays black if no frame can be begun, so a test waiting for a colour fails instead of
        // reading garbage.
        unsigned char px[4] = { 0, 0, 0, 0 };
        if (this->gfx->BeginFrame())
        {
            this->gfx->BeginScene();
            this->gfx->Clear(zGfxServer2::AllBuffers, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0);
            this->video->DrawPicture();
            // Read before the scene and frame are ended, while the picture just drawn is still in
            // the buffer.
            this->gfx->GetDevice().ReadPixels(x, y, 1, 1, px);
            this->gfx->EndScene();
            this->gfx->EndFrame();
        }
        return { px[0], px[1], px[2] };
    }
    // Compares channel by channel and includes the limit: with 24, an expected 192 accepts 168 to
    // 216. This leaves room for what video compression does to the colours.
    static bool Near(RGB a, RGB b, int tolerance)
    {
        for (int i = 0; i < 3; i++)
        {
            if (std::abs(a[i] - b[i]) > tolerance)
                return false;
        }
        return true;
    }
    // Renders the next stretch of sound, two floats per frame for stereo, and returns its loudest
    // absolute sample. 0 means complete silence.
    float Peak(int frames)
    {
        std::vector<float> buf((size_t)frames * 2);
        this->audio->RenderAudio(buf.data(), frames);
        float peak = 0.0f;
        for (float v : buf) peak = std::max(peak, std::fabs(v));
        return peak;
    }
    zD3D9Server* gfx = 0;
    zXACTSoundServer3* audio = 0;
    zDShowServer* video = 0;
    std::string movie;
};

TEST_F(VideoServer, AShortMoviePlaysToItsEnd)
{
    // one second: half a second red, then blue, with a 440 Hz tone
    auto begin = std::chrono::steady_clock::now();
    ASSERT_TRUE(this->video->PlayFile(this->movie.c_str()));
    EXPECT_TRUE(this->video->IsPlaying());
    EXPECT_TRUE(this->gfx->InDialogBoxMode());
    const zDShowServer::Placement& p = this->video->GetPlacement();
    // A 160 by 90 picture in a 320 by 240 window: (320 - 160) / 2 = 80 and (240 - 90) / 2 = 75.
    EXPECT_EQ(80, p.x);
    EXPECT_EQ(75, p.y);
    EXPECT_EQ(160, p.width);
    EXPECT_EQ(90, p.height);
    this->video->Trigger();
    EXPECT_EQ(1, this->video->GetNumFramesShown());
    // (160, 120) is the middle of the window and lies inside the picture both with and without
    // scaling.
    EXPECT_TRUE(Near(RGB{ 192, 32, 32 }, this->Shown(160, 120), 24)) << this->Shown(160, 120)[0];
    EXPECT_EQ((RGB{ 0, 0, 0 }), this->Shown(10, 10)); // outside the picture
    EXPECT_GT(this->Peak(4410), 0.05f);               // the sound track plays

    auto start = std::chrono::steady_clock::now();
    bool sawBlue = false;
    // The time limit turns a movie that never ends into a failed test instead of a hang.
    while (this->video->IsPlaying() && std::chrono::steady_clock::now() - start < std::chrono::minutes(1))
    {
        this->video->Trigger();
        // IsPlaying is asked again because the Trigger just before may have ended the movie.
        if (this->video->IsPlaying() && Near(RGB{ 32, 64, 192 }, this->Shown(160, 120), 24))
        {
            sawBlue = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(this->video->IsPlaying());
    EXPECT_TRUE(sawBlue);
    EXPECT_FALSE(this->gfx->InDialogBoxMode());
    // the movie's clock runs from PlayFile, however slow the machine
    EXPECT_GE(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(950));
    EXPECT_EQ(0.0f, this->Peak(441)); // its sound went with it
}

TEST_F(VideoServer, ScalingFillsTheWidthAndMusicVolumeAppliesToTheSound)
{
    this->video->SetEnableScaling(true);
    ASSERT_TRUE(this->video->PlayFile(this->movie.c_str()));
    const zDShowServer::Placement& p = this->video->GetPlacement();
    EXPECT_EQ(0, p.x);
    EXPECT_EQ(30, p.y);
    EXPECT_EQ(320, p.width);
    EXPECT_EQ(179, p.height);
    this->video->Trigger();
    // Column 5 lies left of the unscaled picture, which would begin at 80, so red here shows that
    // the width is filled.
    EXPECT_TRUE(Near(RGB{ 192, 32, 32 }, this->Shown(5, 120), 24));
    EXPECT_EQ((RGB{ 0, 0, 0 }), this->Shown(160, 10)); // the letterbox
    this->audio->SetMasterVolume(zAudioServer3::Music, 0.0f);
    // The sound is measured only after another Trigger, which gives the video server a turn to
    // take over the new music volume.
    this->video->Trigger();
    EXPECT_EQ(0.0f, this->Peak(2205));
    this->audio->SetMasterVolume(zAudioServer3::Music, 1.0f);
    this->video->Trigger();
    EXPECT_GT(this->Peak(2205), 0.05f);
    // a second movie stops the first
    ASSERT_TRUE(this->video->PlayFile(this->movie.c_str()));
    EXPECT_TRUE(this->video->IsPlaying());
    // Stop takes effect at once, without a further Trigger.
    this->video->Stop();
    EXPECT_FALSE(this->video->IsPlaying());
}

TEST_F(VideoServer, MissingOrBrokenMoviesCountAsEnded)
{
    // This file exists, so PlayFile has to refuse it for its content, while the other name fails
    // for lack of a file.
    this->Write("broken.webm", std::string("\x1a\x45\xdf\xa3", 4) + std::string(300, '\x7f'));
    for (const char* file : { "tst:nothere.webm", "tst:broken.webm" })
    {
        EXPECT_FALSE(this->video->PlayFile(file)) << file;
        EXPECT_FALSE(this->video->IsPlaying()) << file;
        EXPECT_FALSE(this->gfx->InDialogBoxMode()) << file;
        // Trigger must also cope with there being no movie after a failed start.
        this->video->Trigger();
    }
}

TEST_F(VideoServer, ALostDeviceEndsTheMovie)
{
    ASSERT_TRUE(this->video->PlayFile(this->movie.c_str()));
    this->video->Trigger();
    // lost and ready to be reset: the movie ends at once
    this->gfx->GetDevice().SimulateStatus(Platform::GLDevice::DeviceNotReset);
    // The status alone stops nothing; the server notices it on its next Trigger.
    this->video->Trigger();
    EXPECT_FALSE(this->video->IsPlaying());
    // Puts the device back in order so that TearDown closes a working display.
    this->gfx->GetDevice().SimulateStatus(Platform::GLDevice::Ok);
}

TEST_F(VideoServer, ScriptCommands)
{
    EXPECT_EQ("true", this->Tcl("/sys/servers/video.isopen"));
    EXPECT_EQ("false", this->Tcl("/sys/servers/video.isplaying"));
    // Two commands in one script: the result compared is that of the last one, the getter.
    EXPECT_EQ("true", this->Tcl("/sys/servers/video.setenablescaling true; /sys/servers/video.getenablescaling"));
    // A movie that cannot be played is reported as the command's result, not as a script error.
    EXPECT_EQ("false", this->Tcl("/sys/servers/video.playfile tst:nothere.webm"));
}
} // namespace

}  // namespace video_test
