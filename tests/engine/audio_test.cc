//------------------------------------------------------------------------------
//  The sound server: banks, cues, categories, 3D and the asynchronous
//  player, rendered into buffers by the offline mixer.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <thread>
#include <vector>
#include "engine/audio3/zxactsound3.h"
#include "engine/audio3/zxactsoundserver3.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zcmdproto.h"
#include "support/audiofiles.h"
#include "support/kernelfixture.h"
#include "support/testpaths.h"


// Runs the sound server without a device. A test starts cues and then pulls the mixed samples
// itself with Render, so time passes by rendered frames and not by the clock. Changes that the
// server applies at the end of a scene take effect through Frame.
class SoundServer : public TestSupport::KernelFixture
{
protected:
    void SetUp() override
    {
        TestSupport::KernelFixture::SetUp();
        this->ks->New("zresourceserver", "/sys/servers/resource");
        this->server = (zXACTSoundServer3*)this->ks->New("zxactsoundserver3", "/sys/servers/audio");
        // Puts the settings, wave bank and sound bank that OpenWithBanks loads into the scratch
        // folder behind "tst:".
        TestSupport::WriteTestAudioFiles([this](const char* n, const std::string& b) { this->Write(n, b); });
    }
    void TearDown() override
    {
        // Some tests close the server themselves or never open it, so it is closed here only if it
        // is still open, and before it is released.
        if (this->server->IsOpen())
        {
            this->server->Close();
        }
        this->server->Release();
        TestSupport::KernelFixture::TearDown();
    }
    /// opens offline with the fixture's settings and banks
    void OpenWithBanks(const char* settings = "tst:global.xgs")
    {
        // Offline mode and the global settings have to be set before Open. A null settings name
        // leaves the settings out. An ASSERT that fails in here ends this helper only, and the
        // test goes on.
        this->server->SetOffline(true);
        if (settings)
        {
            ASSERT_TRUE(this->server->LoadGlobalSettings(settings));
        }
        ASSERT_TRUE(this->server->Open());
        ASSERT_TRUE(this->server->LoadWaveBank("tst:bank.xwb", false));
        ASSERT_TRUE(this->server->LoadSoundBank("tst:sounds.xsb"));
    }
    // The caller owns the returned sound and has to release it. Setting the name does not start or
    // look up anything visible yet; StartSound does that.
    zSound3* Cue(const char* name)
    {
        zSound3* s = this->server->NewSound();
        s->SetFilename(name);
        return s;
    }
    /// renders frames; the left channel's samples
    std::vector<float> Render(int frames)
    {
        // The mixer writes left and right samples in turn, two floats a frame. The left ones are
        // returned, the right ones stay in the member until the next call replaces them.
        std::vector<float> buf((size_t)frames * 2);
        this->server->RenderAudio(buf.data(), frames);
        std::vector<float> left((size_t)frames);
        this->right.resize((size_t)frames);
        for (int i = 0; i < frames; i++)
        {
            left[i] = buf[2 * i];
            this->right[i] = buf[2 * i + 1];
        }
        return left;
    }
    // An empty scene. At its end the server applies volumes, releases finished cues and prepares
    // streaming voices.
    void Frame()
    {
        ASSERT_TRUE(this->server->BeginScene(0.0));
        this->server->EndScene();
    }
    zXACTSoundServer3* server = 0;
    std::vector<float> right;
};

//------------------------------------------------------------------------------
TEST_F(SoundServer, ACuePlaysLoopsStopsAndPauses)
{
    this->OpenWithBanks();
    zSound3* once = this->Cue("once");
    // An ambient sound is played without a position, so both channels carry its full level.
    once->SetAmbient(true);
    this->server->StartSound(once);
    EXPECT_TRUE(once->IsPlaying());
    // Durations are in milliseconds: the wave has 441 frames, 10 ms at 44100 Hz.
    EXPECT_NEAR(10.0f, once->GetDuration(), 0.01f);
    std::vector<float> out = this->Render(441);
    EXPECT_NEAR(0.5f, out[0], 1e-3f);
    EXPECT_NEAR(0.5f, out[440], 1e-3f);
    EXPECT_NEAR(0.5f, this->right[100], 1e-3f);
    EXPECT_EQ(0.0f, this->Render(10)[0]);
    EXPECT_FALSE(once->IsPlaying());
    this->Frame(); // the finished cue is released
    EXPECT_EQ(zResource::Unloaded, once->GetState());

    zSound3* thrice = this->Cue("thrice");
    thrice->SetAmbient(true);
    // The loop count is the number of repeats after the first pass, so 2 means three passes, 1323
    // frames. Sample 1322 is the last with sound and 1323 is silent.
    EXPECT_EQ(2, thrice->GetLoopCount());
    this->server->StartSound(thrice);
    out = this->Render(441 * 4);
    EXPECT_NEAR(0.5f, out[441 * 3 - 1], 1e-3f);
    EXPECT_EQ(0.0f, out[441 * 3]);

    zSound3* loop = this->Cue("loop");
    loop->SetAmbient(true);
    // A loop count of 255 never ends; twenty passes later the cue still sounds.
    EXPECT_EQ(255, loop->GetLoopCount());
    this->server->StartSound(loop);
    out = this->Render(441 * 20);
    EXPECT_NEAR(0.5f, out[441 * 20 - 1], 1e-3f);
    loop->Pause();
    EXPECT_TRUE(loop->IsPaused());
    EXPECT_FALSE(loop->IsPlaying());
    EXPECT_EQ(0.0f, this->Render(100)[50]);
    this->server->StartSound(loop); // resumes
    EXPECT_NEAR(0.5f, this->Render(100)[50], 1e-3f);
    loop->Stop(); // the release fades to silence within 50 ms
    out = this->Render(zAudioMixer::ReleaseFrames + 10);
    // The level falls evenly over ReleaseFrames, so halfway through it must be near 0.25, half of
    // 0.5.
    EXPECT_LT(out[zAudioMixer::ReleaseFrames / 2], 0.3f);
    EXPECT_GT(out[zAudioMixer::ReleaseFrames / 2], 0.2f);
    EXPECT_EQ(0.0f, out[zAudioMixer::ReleaseFrames + 5]);
    EXPECT_FALSE(loop->IsPlaying());

    // a cue playing again starts from the beginning; Reset stops what plays
    zSound3* again = this->Cue("loop");
    again->SetAmbient(true);
    this->server->StartSound(again);
    this->Render(200);
    this->server->StartSound(again);
    EXPECT_TRUE(again->IsPlaying());
    this->server->Reset();
    // Reset lets the cue fade like Stop does. It counts as playing until the release has been
    // rendered in full, hence the one extra frame.
    this->Render(zAudioMixer::ReleaseFrames + 1);
    EXPECT_FALSE(again->IsPlaying());
    for (zSound3* s : { once, thrice, loop, again }) s->Release();
}

TEST_F(SoundServer, VolumesOfCuesAndCategories)
{
    this->OpenWithBanks();
    zSound3* loop = this->Cue("loop");
    loop->SetAmbient(true);
    // Music is still at full volume here, so the first reading is the plain level of the wave,
    // 0.5; the later factors are measured against it.
    this->server->StartSound(loop);
    this->Frame();
    EXPECT_NEAR(0.5f, this->Render(10)[5], 1e-3f);

    // Music reaches the category "Music" (entries 1 and 6)
    this->server->SetMasterVolume(zAudioServer3::Music, 0.5f);
    EXPECT_NEAR(0.5f, this->Render(10)[5], 1e-3f); // applied at the end of the scene
    this->Frame();
    EXPECT_NEAR(0.25f, this->Render(10)[5], 1e-3f);
    EXPECT_EQ(zAudioServer3::Music, loop->GetCategory());

    // the sound's own volume goes through CueInstanceVolume
    loop->SetVolume(0.5f);
    this->Frame();
    // The factors multiply: wave 0.5, category 0.5, sound 0.5.
    EXPECT_NEAR(0.125f, this->Render(10)[5], 1e-3f);

    // muting silences at the next end of scene; unmuting restores the volume from before
    this->server->Mute();
    this->Frame();
    EXPECT_EQ(0.0f, this->Render(10)[5]);
    // A volume set while muted does not last: Unmute puts back the 0.5 that Mute had stored, not
    // this 0.3.
    this->server->SetMasterVolume(zAudioServer3::Music, 0.3f);
    this->server->Unmute();
    this->Frame();
    EXPECT_NEAR(0.5f, this->server->GetMasterVolume(zAudioServer3::Music), 1e-6f);
    EXPECT_NEAR(0.125f, this->Render(10)[5], 1e-3f);

    // a cue without CueInstanceVolume keeps its volume (and warns)
    zSound3* quiet = this->Cue("quiet");
    quiet->SetAmbient(true);
    this->server->StartSound(quiet);
    quiet->SetVolume(0.1f);
    this->Frame();
    std::vector<float> out = this->Render(10);
    // The two cues add up. The second one contributes 0.25 although its volume was set to 0.1,
    // since that request has nothing to act on.
    EXPECT_NEAR(0.125f + 0.25f, out[5], 1e-3f);

    // category-wide stop
    this->server->StopSoundsOfCategory(zAudioServer3::Music, true);
    // With true as the second argument the stop is immediate, without the fade of Stop: the very
    // next samples hold only the cue outside the Music category.
    EXPECT_NEAR(0.25f, this->Render(10)[5], 1e-3f);
    loop->Release();
    quiet->Release();
}

TEST_F(SoundServer, SettingsWithoutDefaultOrMusicGoOn)
{
    // The settings name a single category, Effect, while the cue played below belongs to Music.
    this->Write("bare.xgs", "halvane-global-settings 1\ncategory Effect\n");
    this->OpenWithBanks("tst:bare.xgs");
    EXPECT_EQ(zXACTSoundServer3::InvalidCategoryIndex, this->server->GetCategoryIndex(zXACTSoundServer3::MusicEntry));
    this->server->SetMasterVolume(zAudioServer3::Music, 0.5f);
    this->Frame(); // no stop for the missing categories
    zSound3* loop = this->Cue("loop");
    loop->SetAmbient(true);
    this->server->StartSound(loop);
    // The volume set for the absent category has no effect, so the cue keeps its full 0.5 and is
    // not refused either.
    EXPECT_NEAR(0.5f, this->Render(10)[5], 1e-3f);
    loop->Release();
}

// The server opens without settings and the banks load, but it reports no 3D support and
// StartSound does nothing. Callers need no check of their own before they start a sound.
TEST_F(SoundServer, WithoutSettingsNothingPlays)
{
    this->OpenWithBanks(nullptr);
    EXPECT_TRUE(this->server->HasNo3DSupport());
    zSound3* s = this->Cue("once");
    this->server->StartSound(s);
    this->Frame();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(0.0f, this->Render(10)[5]);
    s->Release();
}

TEST_F(SoundServer, PositionedSoundsFollowTheListener)
{
    this->OpenWithBanks();
    zListener3 l; // at the origin, looking down -z, x to the right
    ASSERT_TRUE(this->server->BeginScene(0.0));
    // The listener is set inside a scene and before the first sound starts, so each cue is placed
    // against a known position.
    this->server->UpdateListener(l);
    this->server->EndScene();
    struct Case
    {
        vector3 pos;
        float left, right;
    };
    // Full level holds up to a distance of 10; beyond it the level falls with the distance, so 20
    // gives 10 / 20 * 0.5 = 0.25. A sound directly to one side is heard in that channel alone.
    const Case cases[] = {
        { vector3(0, 0, -5), 0.5f, 0.5f },     // ahead, within the reference distance
        { vector3(5, 0, 0), 0.0f, 0.5f },      // right
        { vector3(-5, 0, 0), 0.5f, 0.0f },     // left
        { vector3(0, 0, -20), 0.25f, 0.25f },  // 10 / 20 of the volume
        { vector3(0, 0, -150), 0.0f, 0.0f },   // past the maximum
    };
    for (const Case& c : cases)
    {
        zSound3* s = this->Cue("loop");
        matrix44 m;
        m.set_translation(c.pos);
        // The transform has to be in place before StartSound, because the very first samples
        // rendered are compared.
        s->SetTransform(m);
        this->server->StartSound(s);
        std::vector<float> out = this->Render(10);
        EXPECT_NEAR(c.left, out[5], 1e-3f) << c.pos.x << " " << c.pos.z;
        EXPECT_NEAR(c.right, this->right[5], 1e-3f) << c.pos.x << " " << c.pos.z;
        // The cue loops without end, so it is let go before the next case; a leftover would add to
        // the levels measured there.
        s->Release();
        this->Frame();
    }
}

TEST_F(SoundServer, BadBanksAreRefusedAndNothingStops)
{
    this->OpenWithBanks();
    this->Write("broken.wav", "RIFF????WAVEjunk");
    // The length is given because the text contains a zero byte, at which a plain C string would
    // end. Both files start like real ones and then hold junk, so a check of the first bytes alone
    // would accept them.
    this->Write("broken.ogg", std::string("OggS\0\2", 6) + std::string(200, 'x'));
    struct Case
    {
        const char* what;
        const char* name;
        const char* text;
    };
    // One broken row is enough to refuse a whole wave bank. Each case has its own file name, since
    // the server keeps banks by name and returns the one it already has.
    const Case waveBanks[] = {
        { "wrong magic", "a.xwb", "halvane-sound-bank 1\n" },
        { "empty", "b.xwb", "" },
        { "path out of the folder", "c.xwb", "halvane-wave-bank 1\nx ../half.wav\n" },
        { "absolute path", "d.xwb", "halvane-wave-bank 1\nx /etc/passwd\n" },
        { "missing file", "e.xwb", "halvane-wave-bank 1\nx nothere.wav\n" },
        { "not a wave", "f.xwb", "halvane-wave-bank 1\nx broken.wav\n" },
        { "short row", "g.xwb", "halvane-wave-bank 1\nx\n" },
        { "wave twice", "h.xwb", "halvane-wave-bank 1\nx half.wav\nx half.wav\n" },
        { "extra column", "i.xwb", "halvane-wave-bank 1\nx half.wav more\n" },
        { "not an Ogg Vorbis stream", "j.xwb", "halvane-wave-bank 1\nx broken.ogg\n" },
    };
    for (const Case& c : waveBanks)
    {
        this->Write(c.name, c.text);
        EXPECT_EQ(nullptr, this->server->LoadWaveBank(zString("tst:") + c.name, false)) << c.what;
    }
    // The columns are cue, category, wave bank, wave, volume, loop count and then optional
    // variables. The volume may not exceed 1, and the loop count has to lie between 0 and 255, so
    // 256 and -1 are just outside.
    const Case soundBanks[] = {
        { "wrong magic", "a.xsb", "halvane-wave-bank 1\n" },
        { "short row", "b.xsb", "halvane-sound-bank 1\nx UI bank half 1.0\n" },
        { "volume above 1", "c.xsb", "halvane-sound-bank 1\nx UI bank half 1.5 0\n" },
        { "volume not a number", "d.xsb", "halvane-sound-bank 1\nx UI bank half loud 0\n" },
        { "loop count above 255", "e.xsb", "halvane-sound-bank 1\nx UI bank half 1 256\n" },
        { "negative loop count", "f.xsb", "halvane-sound-bank 1\nx UI bank half 1 -1\n" },
        { "bad variable value", "g.xsb", "halvane-sound-bank 1\nx UI bank half 1 0 Distance=far\n" },
        { "cue twice", "h.xsb", "halvane-sound-bank 1\nx UI bank half 1 0\nx UI bank half 1 0\n" },
    };
    for (const Case& c : soundBanks)
    {
        this->Write(c.name, c.text);
        EXPECT_EQ(nullptr, this->server->LoadSoundBank(zString("tst:") + c.name)) << c.what;
    }
    EXPECT_EQ(nullptr, this->server->LoadSoundBank("tst:nothere.xsb"));
    // In the case of the repeated cue the first row was valid, but nothing of a refused bank may
    // stay behind. The first argument chooses between cue names, true, and wave names, false.
    EXPECT_FALSE(this->server->HasSound(true, "x"));
    EXPECT_TRUE(this->server->HasSound(true, "once"));
    EXPECT_TRUE(this->server->HasSound(false, "half"));

    // loading a bank twice returns the first
    EXPECT_EQ(this->server->LoadWaveBank("tst:bank.xwb", true), this->server->LoadWaveBank("tst:bank.xwb", false));

    // Settings are read while the server is closed, as in the other tests. The texts break them in
    // turn: a category without a name or with a column too many, a "volume" row, a second distance
    // below the first, and the first line of another file type.
    this->server->Close();
    for (const char* text : { "halvane-global-settings 1\ncategory\n", "halvane-global-settings 1\nvolume 3\n",
                              "halvane-global-settings 1\ncategory UI 2\n", "halvane-global-settings 1\ndistance 10 5\n",
                              "halvane-wave-bank 1\n" })
    {
        this->Write("bad.xgs", text);
        EXPECT_FALSE(this->server->LoadGlobalSettings("tst:bad.xgs")) << text;
    }
}

TEST_F(SoundServer, UnloadingASoundBankTakesItsCuesAlong)
{
    this->OpenWithBanks();
    // Defines "once" a second time beside a cue of its own, so that two loaded banks claim the
    // same name.
    this->Write("other.xsb", "halvane-sound-bank 1\nonce UI bank quarter 1.0 0\nextra UI bank quarter 1.0 0\n");
    ASSERT_TRUE(this->server->LoadSoundBank("tst:other.xsb"));
    zXACTSoundBank* bank = 0;
    int index = 0;
    EXPECT_TRUE(this->server->FindCue("extra", bank, index));
    // Cue lookup goes through a table across the banks. Unloading has to rebuild it, or it would
    // still lead to cues of the bank that has gone.
    EXPECT_TRUE(this->server->UnloadSoundBank("tst:other.xsb"));
    EXPECT_FALSE(this->server->FindCue("extra", bank, index));
    // "once" is still held by the first bank... and found there after the rebuild
    EXPECT_TRUE(this->server->FindCue("once", bank, index));
    EXPECT_EQ(0, index);
    this->server->UnloadSoundBank("tst:sounds.xsb");
    EXPECT_FALSE(this->server->HasSound(true, "once"));
    zSound3* s = this->Cue("once");
    this->server->StartSound(s);
    // Starting a cue that no bank holds any more leaves the sound unloaded and does nothing else.
    EXPECT_EQ(zResource::Unloaded, s->GetState());
    s->Release();
}

TEST_F(SoundServer, StreamingCuesStartOnceThePreparedVoiceIsThere)
{
    this->Write("sb_stream.xwb", "halvane-wave-bank 1\nhalf half.wav\n");
    this->Write("streams.xsb", "halvane-sound-bank 1\nMusic_Stream Music sb_stream half 1.0 255\n");
    this->OpenWithBanks();
    // The second argument loads the wave bank for streaming.
    ASSERT_TRUE(this->server->LoadWaveBank("tst:sb_stream.xwb", true));
    ASSERT_TRUE(this->server->LoadSoundBank("tst:streams.xsb"));
    zSound3* s = this->Cue("Music_Stream");
    s->SetAmbient(true);
    // For a streaming cue this only records the wish to play. The voice is prepared at the end of
    // a scene, so IsPlaying is still false and the mixer silent until Frame has run.
    this->server->StartSound(s);
    EXPECT_TRUE(s->GetStreaming()); // "Stream" in the name, either case
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(0.0f, this->Render(10)[5]);
    this->Frame(); // prepares the voice, then the update plays it
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(0.5f, this->Render(10)[5], 1e-3f);
    s->Release();
}

TEST_F(SoundServer, AsyncPlayerKeepsACuePlayingDuringALoad)
{
    this->OpenWithBanks();
    // An unknown cue must not start the player, or its thread would run with nothing to play.
    this->server->StartAsyncPlayback("nosuchcue");
    EXPECT_FALSE(this->server->IsAsyncPlaybackRunning());
    this->server->StartAsyncPlayback("loop");
    EXPECT_TRUE(this->server->IsAsyncPlaybackRunning());
    // the main thread is "loading"; the device thread keeps mixing
    // until the player has played the cue; a minute only guards against a hang
    float level = 0.0f;
    const auto start = std::chrono::steady_clock::now();
    // The player works in a thread of its own, so it is not known after how many rounds the cue is
    // heard. Yielding gives that thread a chance to run. If no sound comes within the minute,
    // level stays 0 and the check below reports it.
    while (level == 0.0f && std::chrono::steady_clock::now() - start < std::chrono::minutes(1))
    {
        std::this_thread::yield();
        level = this->Render(10)[5];
    }
    EXPECT_NEAR(0.5f, level, 1e-3f) << "the player did not play the cue";
    // the stop returns only once the player's thread has ended
    // (how soon: BM_AsyncPlayerStartPlayStop in bench/audio_bench.cc)
    this->server->StopAsyncPlayback();
    EXPECT_FALSE(this->server->IsAsyncPlaybackRunning());
    // The stopped cue still fades out, so its release is rendered before silence is expected.
    this->Render(zAudioMixer::ReleaseFrames + 1);
    EXPECT_EQ(0.0f, this->Render(10)[5]);
    this->Frame(); // frames resume
}

TEST_F(SoundServer, OpensTheDeviceOfTheAudioDriver)
{
    // CI runs with SDL_AUDIODRIVER=dummy; without any driver Open reports false
    ASSERT_TRUE(this->server->LoadGlobalSettings("tst:global.xgs"));
    // Offline mode is not set here, so this opens a real or dummy device, and the settings are
    // loaded first as usual.
    bool opened = this->server->Open();
    if (!opened)
    {
        // A failed Open is an allowed outcome as long as the server then says that sound is
        // disabled.
        EXPECT_TRUE(this->server->IsSoundDisabled());
        GTEST_SKIP() << "no audio driver";
    }
    ASSERT_TRUE(this->server->LoadWaveBank("tst:bank.xwb", false));
    ASSERT_TRUE(this->server->LoadSoundBank("tst:sounds.xsb"));
    zSound3* s = this->Cue("loop");
    this->server->StartSound(s);
    // Only the state is checked, not samples: here the device pulls the audio, not the test.
    EXPECT_TRUE(s->IsPlaying());
    this->Frame();
    s->Release();
}

TEST_F(SoundServer, CategoriesAndTheScriptInterface)
{
    EXPECT_EQ(zAudioServer3::UI, zAudioServer3::StringToCategory("UI"));
    EXPECT_EQ(zString("Ambient"), zAudioServer3::CategoryToString(zAudioServer3::Ambient));
    for (int c = 0; c < zAudioServer3::NumCategorys; c++)
    {
        EXPECT_FLOAT_EQ(1.0f, this->server->GetMasterVolume((zAudioServer3::Category)c));
        // All volumes start as changed, so they are due to be passed on without anyone having set
        // them.
        EXPECT_TRUE(this->server->IsMasterVolumeDirty((zAudioServer3::Category)c));
    }
    zCmdProto* proto = this->server->GetClass()->FindCmdByName("setmastervolume");
    ASSERT_TRUE(proto);
    zCmd* cmd = proto->NewCmd();
    // The arguments go in the order of the command: category name, then volume. The command object
    // has to be given back to the prototype that made it.
    cmd->In()->SetS("Music");
    cmd->In()->SetF(0.5f);
    this->server->Dispatch(cmd);
    proto->RelCmd(cmd);
    EXPECT_FLOAT_EQ(0.5f, this->server->GetMasterVolume(zAudioServer3::Music));
    // In this style the death test starts the test program anew and does not go on in a fork of
    // the running process, which matters once threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Category names are compared with their case, so "music" ends the program while "Music" is
    // valid.
    EXPECT_DEATH(zAudioServer3::StringToCategory("music"), "Invalid category string 'music'");
    // The server was not opened in this test, and a scene may only begin on an open one.
    EXPECT_DEATH(this->server->BeginScene(0.0), "this->isOpen");
}

TEST_F(SoundServer, OggVorbisWavesPlay)
{
    FILE* f = fopen((TestSupport::SourceDir() + "/tests/data/audio/tone440.ogg").c_str(), "rb");
    ASSERT_TRUE(f);
    std::string ogg;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), f)) > 0) ogg.append(buf, n);
    fclose(f);
    this->Write("tone440.ogg", ogg);
    this->Write("ogg.xwb", "halvane-wave-bank 1\ntone tone440.ogg\n");
    this->Write("ogg.xsb", "halvane-sound-bank 1\ntone Effect ogg tone 1.0 0\n");
    this->OpenWithBanks();
    ASSERT_TRUE(this->server->LoadWaveBank("tst:ogg.xwb", false));
    ASSERT_TRUE(this->server->LoadSoundBank("tst:ogg.xsb"));
    zSound3* tone = this->Cue("tone");
    tone->SetAmbient(true);
    this->server->StartSound(tone);
    // a quarter second of a 440 Hz sine at half level, resampled from 22050 Hz
    EXPECT_NEAR(250.0f, tone->GetDuration(), 3.0f);
    // 11025 frames are a quarter of a second at 44100 Hz, the whole length of the wave.
    std::vector<float> out = this->Render(11025);
    float peak = 0.0f;
    int crossings = 0;
    for (size_t i = 1; i < out.size(); i++)
    {
        peak = std::max(peak, std::fabs(out[i]));
        // Adds one for each change of sign between neighbouring samples, which is why the loop
        // starts at 1. A quarter second of 440 Hz has 110 periods, so about 220 changes. A wave
        // played without resampling would miss this count.
        crossings += (out[i - 1] < 0.0f) != (out[i] < 0.0f);
    }
    EXPECT_NEAR(0.5f, peak, 0.08f);
    EXPECT_NEAR(220, crossings, 6); // two a period
    tone->Release();
}

// the shift takes the speed of sound from the variable the global settings
// set when the server opens; a value that makes no sense is refused
TEST_F(SoundServer, DopplerShiftFollowsTheSpeedOfSoundVariable)
{
    this->Write("slow.xgs", std::string(TestSupport::TestSettings) + "variable SpeedOfSound 100\n");
    this->Write("zero.xgs", std::string(TestSupport::TestSettings) + "variable SpeedOfSound 0\n");
    struct Case
    {
        const char* settings;
        float speed;
        int frames; // "once" (441 frames) at the rate c / (c - 50)
    };
    // A source coming closer at 50 plays faster by c / (c - 50). With 343.5 this is 1.17, and 441
    // frames shrink to 377; with 100 it is 2, which gives 221. A speed of 0 is refused, and the
    // default of 343.5 stays.
    const Case cases[] = {
        { "tst:global.xgs", 343.5f, 377 },
        { "tst:slow.xgs", 100.0f, 221 },
        { "tst:zero.xgs", 343.5f, 377 },
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.settings);
        // The variable takes effect when the server opens, so each case opens it anew and closes
        // it at the end of the round.
        this->OpenWithBanks(k.settings);
        EXPECT_EQ(k.speed, this->server->GetSpeedOfSound());
        zListener3 l; // at the origin, looking down -z
        ASSERT_TRUE(this->server->BeginScene(0.0));
        this->server->UpdateListener(l);
        this->server->EndScene();
        zSound3* s = this->Cue("once");
        matrix44 m;
        m.set_translation(vector3(0, 0, -5));
        s->SetTransform(m);
        s->SetVelocity(vector3(0, 0, 50)); // toward the listener
        this->server->StartSound(s);
        std::vector<float> out = this->Render(800);
        // One sample just before the expected end and one just after it, with a frame or two of
        // room for rounding.
        EXPECT_NEAR(0.5f, out[k.frames - 2], 1e-3f);
        EXPECT_EQ(0.0f, out[k.frames + 1]);
        s->Release();
        this->server->Close();
    }
}

TEST_F(SoundServer, MovingSoundsShiftTheirPitch)
{
    this->OpenWithBanks();
    zListener3 l; // at the origin, looking down -z
    ASSERT_TRUE(this->server->BeginScene(0.0));
    this->server->UpdateListener(l);
    this->server->EndScene();
    // "once" plays 441 frames; the Doppler shift changes how long it lasts
    const float c = this->server->GetSpeedOfSound();
    EXPECT_EQ(zXACTSoundServer3::DefaultSpeedOfSound, c);
    struct Case
    {
        const char* what;
        vector3 velocity;
        int frames;
    };
    // Toward the listener at c / 2 the rate is c / (c - c / 2) = 2; away from it, c / (c + c / 2)
    // = 2 / 3, so 441 frames last 662. Only the part of the velocity along the line to the
    // listener counts. At ten times the speed of sound the formula would turn negative, so the
    // speed is held at c / 2.
    const Case cases[] = {
        { "still", vector3(0, 0, 0), 441 },
        { "toward the listener at half the speed of sound", vector3(0, 0, c / 2), 221 },
        { "away at half the speed of sound", vector3(0, 0, -c / 2), 662 },
        { "across the line of sight", vector3(c / 2, 0, 0), 441 },
        { "faster than sound is held at half", vector3(0, 0, 10 * c), 221 },
    };
    for (const Case& k : cases)
    {
        zSound3* s = this->Cue("once");
        matrix44 m;
        m.set_translation(vector3(0, 0, -5));
        s->SetTransform(m);
        // The velocity is set before the start, like the transform, so the shifted rate holds from
        // the first frame and the total length can be compared.
        s->SetVelocity(k.velocity);
        this->server->StartSound(s);
        std::vector<float> out = this->Render(800);
        EXPECT_NEAR(0.5f, out[k.frames - 2], 1e-3f) << k.what;
        EXPECT_EQ(0.0f, out[k.frames + 1]) << k.what;
        s->Release();
        this->Frame();
    }
}

TEST_F(SoundServer, StockSoundsPlayTheClick)
{
    std::string audio = TestSupport::SourceDir() + "/data/audio";
    // Points "audio:" at the data folder of the source tree, so this test reads the files
    // delivered there and not the ones the fixture wrote.
    this->fs->SetAssign("audio", audio.c_str());
    this->server->SetOffline(true);
    ASSERT_TRUE(this->server->LoadGlobalSettings("audio:global.xgs"));
    ASSERT_TRUE(this->server->Open());
    ASSERT_TRUE(this->server->LoadWaveBank("audio:stock_static.xwb", false));
    ASSERT_TRUE(this->server->LoadSoundBank("audio:stock.xsb"));
    for (const char* cue : { "ui_click", "ui_confirm", "ui_error", "ambient_hum" })
    {
        EXPECT_TRUE(this->server->HasSound(true, cue)) << cue;
    }
    zSound3* click = this->Cue("ui_click");
    click->SetAmbient(true);
    this->server->StartSound(click);
    EXPECT_GT(click->GetDuration(), 20.0f);
    std::vector<float> out = this->Render(2000);
    float peak = 0.0f;
    // Looks at the size of the samples whatever their sign, and asks only for an audible peak, so
    // the click may be replaced by another sound without a change here.
    for (float v : out) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.1f);
    this->Frame();
    EXPECT_EQ(zAudioServer3::UI, click->GetCategory());
    click->Release();
}
