//------------------------------------------------------------------------------
//  zdshowserver.cc
//------------------------------------------------------------------------------
#include "engine/video/zdshowserver.h"
#include <cmath>
#include "engine/audio3/zxactsoundserver3.h"
#include "engine/gfx2/zd3d9server.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zfileserver2.h"
#include "platform/gfx/gldevice.h"
#include "platform/timing/clock.h"
#include "platform/video/moviedecoder.h"

// Plays one movie over the window and steers it by the clock. PlayFile decodes the first picture
// ahead, starts the sound voice and notes the start time. Trigger then moves due pictures from
// pending to picture, draws the newest one and calls Stop when the last has had its time. Draw
// wraps a frame around DrawPicture, which creates the texture, buffer and program on first use.
// The playing flag lives in the base class, so PlayFile and Stop end by calling their base
// versions. Trigger has to be called regularly, since nothing else here advances the movie.
zImplementClass("zdshowserver", zDShowServer, "zvideoserver", 0);

namespace
{
/// the picture as a quad in clip space: x, y, u, v per corner
const char* const ScreenVertexShader = "layout(location = 0) in vec4 corner;\n"
                                       "out vec2 uv;\n"
                                       "void main() { uv = corner.zw; gl_Position = hvClip(vec4(corner.xy, 0.5, 1.0)); }\n";
const char* const ScreenFragmentShader = "in vec2 uv;\n"
                                         "uniform sampler2D picture;\n"
                                         "out vec4 color;\n"
                                         "void main() { color = vec4(texture(picture, uv).rgb, 1.0); }\n";

zD3D9Server*
Device()
{
    // Null when there is no render server or it is of another class; callers test for it and go
    // without drawing.
    return zGfxServer2::HasInstance() ? dynamic_cast<zD3D9Server*>(zGfxServer2::Instance()) : 0;
}
} // namespace

//------------------------------------------------------------------------------
zDShowServer::zDShowServer() :
    pictureTime(0.0),
    pendingTime(0.0),
    hasPending(false),
    pictureDirty(false),
    pictureStep(0.04),
    startTime(0.0),
    framesShown(0),
    placement{ 0, 0, 0, 0 },
    voice(-1),
    inDialogBoxMode(false),
    texture(0),
    program(0),
    vertexBuffer(0)
{
}

//------------------------------------------------------------------------------
zDShowServer::~zDShowServer()
{
    // Closing has to happen here: the base destructor asserts that the server is neither open nor
    // playing, and by then the overrides of this class no longer run.
    if (this->IsOpen())
    {
        this->Close();
    }
}

//------------------------------------------------------------------------------
bool
zDShowServer::Open()
{
    z_assert(!this->IsOpen());
    z_assert(!this->decoder);
    return zVideoServer::Open();
}

//------------------------------------------------------------------------------
void
zDShowServer::Close()
{
    z_assert(this->IsOpen());
    // Stop goes first because the base Close just clears the open flag; the voice, decoder and
    // texture would stay behind.
    if (this->IsPlaying())
    {
        this->Stop();
    }
    zVideoServer::Close();
}

//------------------------------------------------------------------------------
double
zDShowServer::Now() const
{
    return (double)Platform::PerformanceCounter() / (double)Platform::PerformanceFrequency();
}

//------------------------------------------------------------------------------
zDShowServer::Placement
zDShowServer::ComputePlacement(int movieWidth, int movieHeight, int left, int top, int right, int bottom,
                               bool scaling)
{
    Placement p;
    if (!scaling)
    {
        // A 640x480 movie in a 1024x768 window lands at x = 192, y = 144. A movie larger than the
        // window gets a negative x or y and loses its edges on both sides.
        p.width = movieWidth;
        p.height = movieHeight;
        p.x = (right + left - p.width) / 2;
        p.y = (bottom + top - p.height) / 2;
    }
    else
    {
        // the aspect ratio is kept as a float; the division itself is exact
        float aspect = (float)movieWidth / (float)movieHeight;
        p.width = right - left;
        // The height is cut to whole pixels, and the rounded float aspect can cost one: 1920x1080
        // in a window 1024 wide gives 575.99..., so 575, and with 768 lines y = 193 / 2 = 96.
        p.height = (int)((double)p.width / (double)aspect);
        p.x = 0;
        p.y = (bottom + top - p.height) / 2;
    }
    return p;
}

//------------------------------------------------------------------------------
int
zDShowServer::VolumeFromMusic(float musicVolume)
{
    // A volume above zero is lifted to 0.4 or more before it is scaled: 1.0 gives 0, 0.5 gives
    // about -3000, and a value just above zero about -6000. Zero itself jumps to -10000, which
    // UpdateVolume turns into a gain of 0.
    double v = (musicVolume > 0.0f) ? 0.6 * (double)musicVolume + 0.4 : 0.0;
    return (int)(v * 10000.0 - 10000.0);
}

//------------------------------------------------------------------------------
void
zDShowServer::UpdateVolume()
{
    if (this->voice < 0 || !zXACTSoundServer3::HasInstance())
    {
        return;
    }
    zXACTSoundServer3* audio = zXACTSoundServer3::Instance();
    int hundredths = VolumeFromMusic(audio->GetMasterVolume(zAudioServer3::Music));
    // Divided by 100 for decibels and by 20 for amplitude, which makes 2000: -6000 gives 10^-3, a
    // gain of 0.001.
    float gain = (hundredths <= -10000) ? 0.0f : powf(10.0f, (float)hundredths / 2000.0f);
    audio->GetMixer().SetVoiceVolume(this->voice, gain);
}

//------------------------------------------------------------------------------
/// one black frame through the render server
void
zDShowServer::ClearScreen()
{
    zGfxServer2* gfx = zGfxServer2::HasInstance() ? zGfxServer2::Instance() : 0;
    if (gfx && gfx->BeginFrame())
    {
        gfx->BeginScene();
        gfx->Clear(zGfxServer2::AllBuffers, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0);
        gfx->EndScene();
        gfx->PresentScene();
        gfx->EndFrame();
    }
}

//------------------------------------------------------------------------------
void
zDShowServer::EnterDialogBoxMode()
{
    zGfxServer2* gfx = zGfxServer2::HasInstance() ? zGfxServer2::Instance() : 0;
    // The flag records that this server made the switch, so LeaveDialogBoxMode undoes it once and
    // leaves a device alone that was not switched here. Display modes without the dialog-box
    // setting are not touched.
    if (gfx && !this->inDialogBoxMode && gfx->GetDisplayMode().GetDialogBoxMode())
    {
        gfx->EnterDialogBoxMode();
        this->inDialogBoxMode = true;
    }
}

//------------------------------------------------------------------------------
void
zDShowServer::LeaveDialogBoxMode()
{
    if (this->inDialogBoxMode && zGfxServer2::HasInstance())
    {
        zGfxServer2::Instance()->LeaveDialogBoxMode();
    }
    this->inDialogBoxMode = false;
}

//------------------------------------------------------------------------------
bool
zDShowServer::PlayFile(const char* filename)
{
    z_assert(filename);
    if (this->IsPlaying())
    {
        this->Stop();
    }
    z_assert(!this->decoder);
    this->ClearScreen();
    this->EnterDialogBoxMode();
    this->ClearScreen();

    zString path = zFileServer2::Instance()->ManglePath(filename);
    std::unique_ptr<Platform::MovieDecoder> movie(new Platform::MovieDecoder);
    std::string error;
    double first = 0.0;
    // The first picture is decoded right here, into pending, so a file that opens but yields no
    // picture fails as well.
    if (!movie->Open(path.Get(), error) || !movie->NextFrame(this->pending, first))
    {
        if (error.empty())
        {
            error = "no picture in it";
        }
        z_printf("zDShowServer::PlayFile(): could not render file '%s': %s\n", Core::QuotedText(path.Get()).Get(), error.c_str());
        // The mode switch is undone, and as the base PlayFile is not reached, IsPlaying stays
        // false and the caller sees the movie as ended.
        this->LeaveDialogBoxMode();
        return false;
    }

    // the window's client area is the back buffer
    int right = 0;
    int bottom = 0;
    if (zD3D9Server* d = Device())
    {
        right = d->GetDevice().GetBackBufferWidth();
        bottom = d->GetDevice().GetBackBufferHeight();
    }
    this->placement = ComputePlacement(movie->GetWidth(), movie->GetHeight(), 0, 0, right, bottom,
                                       this->GetEnableScaling());

    // the sound track through the mixer, outside the categories: the movie
    // follows the music volume itself
    if (zXACTSoundServer3::HasInstance() && zXACTSoundServer3::Instance()->IsOpen())
    {
        auto clip = std::make_shared<zAudioMixer::Clip>();
        std::string soundError;
        // A movie without a usable sound track is no failure: voice stays -1 and the pictures play
        // in silence.
        if (movie->DecodeSound(clip->samples, soundError) && clip->NumFrames() > 0)
        {
            zAudioMixer& mixer = zXACTSoundServer3::Instance()->GetMixer();
            this->voice = mixer.CreateVoice(clip, nullptr, zAudioMixer::InvalidCategory, 1.0f, 0);
            if (this->voice >= 0)
            {
                // The volume goes in before Play, so the voice starts at the music volume and not
                // at the one it was created with.
                this->UpdateVolume();
                mixer.Play(this->voice);
            }
        }
    }

    // Nothing returns false from here on. Until now the local pointer owned the decoder, so a
    // failed start leaves the member null, as the assertion above expects at the next call.
    this->decoder = std::move(movie);
    this->picture.clear();
    this->hasPending = true;
    this->pendingTime = first;
    this->pictureTime = first;
    // A starting value of 25 pictures a second, used until two pictures have given a real
    // distance; a movie of a single picture is shown for this long.
    this->pictureStep = 0.04;
    this->framesShown = 0;
    // the movie's clock starts at its first picture
    this->startTime = this->Now() - first;
    return zVideoServer::PlayFile(filename);
}

//------------------------------------------------------------------------------
void
zDShowServer::Stop()
{
    z_assert(this->IsPlaying());
    this->LeaveDialogBoxMode();
    if (this->voice >= 0 && zXACTSoundServer3::HasInstance())
    {
        zXACTSoundServer3::Instance()->GetMixer().DestroyVoice(this->voice);
    }
    this->voice = -1;
    this->ReleaseScreen();
    this->decoder.reset();
    this->picture.clear();
    this->pending.clear();
    this->hasPending = false;
    if (zD3D9Server* d = Device())
    {
        d->GetWindowHandler().RestoreWindow();
    }
    zVideoServer::Stop();
}

//------------------------------------------------------------------------------
void
zDShowServer::Trigger()
{
    z_assert(this->IsOpen());
    if (!this->IsPlaying())
    {
        return;
    }
    z_assert(this->decoder);
    zD3D9Server* d = Device();
    // A device that is not Ok ends the movie for good; it does not resume when the device comes
    // back.
    if (d && Platform::GLDevice::Ok != d->GetDevice().TestCooperativeLevel())
    {
        this->Stop();
        return;
    }
    this->UpdateVolume();
    double elapsed = this->Now() - this->startTime;
    // the newest picture that is due; pictures passed over are skipped
    while (this->hasPending && this->pendingTime <= elapsed)
    {
        // The distance is taken from the second picture on, because pictureTime starts out as the
        // first picture's own time. Equal or falling time stamps keep the last step, so it never
        // becomes zero or negative.
        if (this->framesShown > 0 && this->pendingTime > this->pictureTime)
        {
            this->pictureStep = this->pendingTime - this->pictureTime;
        }
        // Swapping hands over the decoded picture without a copy and gives the old buffer to
        // NextFrame for the next one.
        this->picture.swap(this->pending);
        this->pictureDirty = true;
        this->pictureTime = this->pendingTime;
        this->framesShown++;
        // With pictures at 0, 0.04 and 0.08 and elapsed at 0.09, the three pass through here in
        // one call, framesShown goes up by three and the third is drawn.
        this->hasPending = this->decoder->NextFrame(this->pending, this->pendingTime);
    }
    if (!this->hasPending && elapsed >= this->pictureTime + this->pictureStep)
    {
        // the last picture has had its time
        this->Stop();
        return;
    }
    this->Draw();
}

//------------------------------------------------------------------------------
bool
zDShowServer::CreateScreen(Platform::GLDevice& device)
{
    // The program stands for all three objects: when the buffer or texture fails, ReleaseScreen
    // zeroes it too. A set program therefore means a complete screen, and a failed creation is
    // tried again at the next draw.
    if (this->program)
    {
        return true;
    }
    std::string log;
    this->program = device.CreateProgram(ScreenVertexShader, ScreenFragmentShader, &log);
    if (!this->program)
    {
        z_printf("zDShowServer: movie program failed: %s\n", log.c_str());
        return false;
    }
    this->vertexBuffer = device.CreateBuffer(16 * sizeof(float), 0, true);
    this->texture = device.CreateTexture(false, Platform::PixelA8R8G8B8, this->decoder->GetWidth(),
                                         this->decoder->GetHeight(), 1);
    if (!this->vertexBuffer || !this->texture)
    {
        z_printf("zDShowServer: no texture for a %dx%d movie\n", this->decoder->GetWidth(), this->decoder->GetHeight());
        this->ReleaseScreen();
        return false;
    }
    device.SetTextureSampling(this->texture, false, true, false);
    return true;
}

//------------------------------------------------------------------------------
void
zDShowServer::ReleaseScreen()
{
    // The texture goes away, so a picture still held has to be uploaded again into the next one.
    this->pictureDirty = !this->picture.empty();
    zD3D9Server* d = Device();
    if (d)
    {
        Platform::GLDevice& device = d->GetDevice();
        if (this->texture)
        {
            device.DeleteTexture(this->texture, false);
        }
        if (this->vertexBuffer)
        {
            device.DeleteBuffer(this->vertexBuffer);
        }
        if (this->program)
        {
            device.DeleteProgram(this->program);
        }
    }
    this->texture = 0;
    this->vertexBuffer = 0;
    this->program = 0;
}

//------------------------------------------------------------------------------
void
zDShowServer::Draw()
{
    zD3D9Server* d = Device();
    // A frame that cannot begin is dropped; the clock runs on, and the next Trigger draws the
    // picture due then.
    if (!d || !d->BeginFrame())
    {
        return;
    }
    d->BeginScene();
    d->Clear(zGfxServer2::AllBuffers, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0);
    this->DrawPicture();
    d->EndScene();
    d->PresentScene();
    d->EndFrame();
}

//------------------------------------------------------------------------------
void
zDShowServer::DrawPicture()
{
    zD3D9Server* d = Device();
    if (!d || !this->decoder)
    {
        return;
    }
    Platform::GLDevice& device = d->GetDevice();
    if (!this->picture.empty() && this->CreateScreen(device))
    {
        const int w = this->decoder->GetWidth();
        const int h = this->decoder->GetHeight();
        if (this->pictureDirty)
        {
            device.UploadTexture(this->texture, false, -1, 0, Platform::PixelA8R8G8B8, w, h, this->picture.data());
            this->pictureDirty = false;
        }
        const float bw = (float)device.GetBackBufferWidth();
        const float bh = (float)device.GetBackBufferHeight();
        const Placement& p = this->placement;
        // Pixels to clip space, with y turned over because it points up there: for 640x480 at 192,
        // 144 in 1024x768, x runs from -0.625 to 0.625 and y from 0.625 down to -0.625.
        float x0 = 2.0f * (float)p.x / bw - 1.0f;
        float x1 = 2.0f * (float)(p.x + p.width) / bw - 1.0f;
        float y0 = 1.0f - 2.0f * (float)p.y / bh;
        float y1 = 1.0f - 2.0f * (float)(p.y + p.height) / bh;
        // top row of the picture at the top of the quad
        const float corners[16] = { x0, y0, 0, 0, x1, y0, 1, 0, x0, y1, 0, 1, x1, y1, 1, 1 };
        device.UpdateBuffer(this->vertexBuffer, 0, sizeof(corners), corners);
        device.SetVertexElements({ { 0, 0, Platform::GLDevice::Float4, 0 } });
        device.SetStream(0, this->vertexBuffer, 4 * sizeof(float), 0);
        // These states are set here rather than assumed, since DrawPicture may be called inside
        // another scene whose drawing left its own.
        device.SetDepthState(false, false);
        device.SetCullMode(Platform::GLDevice::CullNone);
        device.SetBlend(false);
        device.UseProgram(this->program);
        device.BindTexture(0, this->texture, false);
        device.SetUniformInt(device.GetUniform(this->program, "picture"), 0);
        device.DrawPrimitive(Platform::GLDevice::TriangleStrip, 0, 4);
    }
}
