//------------------------------------------------------------------------------
//  The framework audio server: one-shot effects, audio entities, fades
//  and the listener, over the offline sound server.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <vector>
#include "engine/audio3/zxactsoundserver3.h"
#include "framework/audio/audioappserver.h"
#include "framework/audio/audioserver.h"
#include "framework/game/time/timesource.h"
#include "support/audiofiles.h"
#include "support/kernelfixture.h"

/// the offline sound server under a kernel
class AudioEngine : public TestSupport::KernelFixture
{
protected:
    // The base fixture runs first, because it is what fills this->ks, and the engine objects below
    // are created through it.
    void SetUp() override
    {
        TestSupport::KernelFixture::SetUp();
        this->ks->New("zresourceserver", "/sys/servers/resource");
        this->engine = (zXACTSoundServer3*)this->ks->New("zxactsoundserver3", "/sys/servers/audio");
        // Offline, the tests pull the mix themselves through RenderAudio, so a sample depends on
        // how many frames a test has rendered and not on how long it took to run.
        this->engine->SetOffline(true);
    }
    void TearDown() override
    {
        // Teardown mirrors SetUp: the reference got from New is given back while the kernel still
        // exists.
        this->engine->Release();
        TestSupport::KernelFixture::TearDown();
    }
    // A plain pointer that carries the reference from SetUp to the Release in TearDown; no smart
    // pointer drops it.
    zXACTSoundServer3* engine = 0;
};

class FrameworkAudio : public AudioEngine
{
protected:
    void SetUp() override
    {
        AudioEngine::SetUp();
        TestSupport::WriteTestAudioFiles([this](const char* n, const std::string& b) { this->Write(n, b); });
        this->server = Audio::AudioServer::Create();
        // The order matters: settings before Open, then the wave bank before the sound bank, whose
        // cue lines name a wave bank and a wave in it. A failed assert ends SetUp here, and the
        // test body is then skipped, though TearDown still runs.
        ASSERT_TRUE(this->server->LoadGlobalSettings("tst:global.xgs"));
        ASSERT_TRUE(this->server->Open());
        ASSERT_TRUE(this->server->LoadWaveBank("tst:bank.xwb", false));
        ASSERT_TRUE(this->server->LoadSoundBank("tst:sounds.xsb"));
    }
    void TearDown() override
    {
        // One test closes the server itself, and SetUp can stop before Open, so an open server is
        // not a given here.
        if (this->server->IsOpen())
        {
            this->server->Close();
        }
        // The fixture's reference goes before the base class releases the engine that this server
        // plays through.
        this->server = 0;
        AudioEngine::TearDown();
    }
    /// one audio frame at the time given
    void Frame(double time)
    {
        // The clock is set first so that everything computed inside the bracket uses the new time.
        // No samples are produced here; a test that wants to hear the result calls Render
        // afterwards.
        this->server->SetTime(time);
        this->server->BeginScene();
        this->server->EndScene();
    }
    /// the left channel of a rendered buffer
    std::vector<float> Render(int frames)
    {
        // Two interleaved floats per frame, left first, so left sample i sits at index 2 * i:
        // sample 100 is read from buf[200].
        std::vector<float> buf((size_t)frames * 2);
        this->engine->RenderAudio(buf.data(), frames);
        std::vector<float> left((size_t)frames);
        for (int i = 0; i < frames; i++) left[i] = buf[2 * i];
        return left;
    }
    Ptr<Audio::AudioServer> server;
};

//------------------------------------------------------------------------------
TEST_F(FrameworkAudio, OneShotEffectsPlayAndAreDroppedWhenDone)
{
    // Both calls add an entry at once, hence the count of 2, but the name lookup finds just the
    // cue that exists.
    this->server->PlaySoundEffect("once", 1.0f);
    this->server->PlaySoundEffect("nosuchcue", 1.0f);
    EXPECT_EQ(2, this->server->GetNumSoundEffects());
    EXPECT_TRUE(this->server->HasSoundEffect("once"));
    EXPECT_FALSE(this->server->HasSoundEffect("nosuchcue"));
    // This call also moves the playback forward by 441 frames, which Frame does not do; the effect
    // has to run out before the frames below can drop it.
    EXPECT_NEAR(0.5f, this->Render(441)[100], 1e-3f);
    this->Frame(0.1); // the unknown cue goes; the finished one is released by the engine
    EXPECT_EQ(1, this->server->GetNumSoundEffects());
    this->Frame(0.2);
    EXPECT_EQ(0, this->server->GetNumSoundEffects());
    EXPECT_EQ(0, this->engine->GetMixer().GetNumVoices());

    // an endless loop cannot be fire and forget; a long finite loop can
    this->server->PlaySoundEffect("loop", 1.0f);
    this->server->PlaySoundEffect("long", vector3(0, 0, 0), vector3(0, 0, 0), 1.0f);
    this->Frame(0.3);
    // Both effects were accepted by the calls above; the frame threw out the endless one, so index
    // 0 is "long".
    ASSERT_EQ(1, this->server->GetNumSoundEffects());
    EXPECT_EQ(zString("long"), this->server->GetSoundEffectAt(0)->GetFilename());
    this->server->StopSoundEffect("long");
    // A stopped voice sounds on through its release, so the render goes one frame past
    // ReleaseFrames. Two audio frames follow, as with the finished effect above.
    this->Render(zAudioMixer::ReleaseFrames + 1);
    this->Frame(0.4);
    this->Frame(0.5);
    EXPECT_EQ(0, this->server->GetNumSoundEffects());
}

TEST_F(FrameworkAudio, MoreThan200EffectsDropTheOldest)
{
    // The single "once" is the first and so the oldest; 200 times "thrice" brings the total to
    // 201, one over the limit.
    for (int i = 0; i < 201; i++)
    {
        this->server->PlaySoundEffect(i == 0 ? "once" : "thrice", 0.01f);
    }
    this->Frame(0.1);
    ASSERT_EQ(200, this->server->GetNumSoundEffects());
    for (int i = 0; i < 200; i++)
    {
        EXPECT_EQ(zString("thrice"), this->server->GetSoundEffectAt(i)->GetFilename());
    }
    EXPECT_FALSE(this->server->HasSoundEffect("once"));
    EXPECT_TRUE(this->server->HasSoundEffect("thrice"));
    this->server->StopAllSoundEffects();
    this->Render(zAudioMixer::ReleaseFrames + 1);
    this->Frame(0.2);
    this->Frame(0.3);
    EXPECT_EQ(0, this->server->GetNumSoundEffects());
}

TEST_F(FrameworkAudio, EntitiesFollowTheirPositionAndVolume)
{
    this->server->SetAudioVariable("Wind", 0.25f); // before the entity exists
    Ptr<Audio::AudioEntity> e = this->server->CreateAudioEntity();
    e->SetResourceName("loop");
    // Attaching is what loads the sound, so the resource name has to be set before this line.
    this->server->AttachAudioEntity(e.get());
    ASSERT_TRUE(e->GetSound());
    EXPECT_EQ(zResource::Valid, e->GetSound()->GetState());
    EXPECT_FLOAT_EQ(1.0f, e->GetVolume());

    matrix44 m;
    m.set_translation(vector3(0, 0, -20)); // twice the reference distance
    e->SetTransform(m);
    e->Play();
    EXPECT_TRUE(e->GetSound()->HasAudioVariable("Wind")); // handed over at play
    this->Frame(0.0);
    // The level of 0.5 is scaled by 10 / 20, giving 0.25. The frame before it carries the new
    // transform to the sound.
    EXPECT_NEAR(0.25f, this->Render(10)[5], 1e-3f);
    m.set_translation(vector3(0, 0, -5));
    e->SetTransform(m);
    this->Frame(0.1);
    // At 5 units the source is inside the reference distance of 10, where the gain stays at 1: the
    // result is 0.5, not 1.0.
    EXPECT_NEAR(0.5f, this->Render(10)[5], 1e-3f);
    e->SetVolume(0.5f);
    this->Frame(0.2);
    EXPECT_NEAR(0.25f, this->Render(10)[5], 1e-3f);
    EXPECT_EQ(zAudioServer3::Music, e->GetCategory());

    // a second entity; Close removes both, stopping the sound before unloading it
    Ptr<Audio::AudioEntity> f = this->server->CreateAudioEntity();
    f->SetResourceName("quiet");
    f->SetAmbient(true);
    this->server->AttachAudioEntity(f.get());
    EXPECT_EQ(2, this->server->GetNumAudioEntities());
    // The local pointers e and f keep the two entities alive past Close, so their state can still
    // be read below.
    this->server->Close();
    EXPECT_EQ(0, this->server->GetNumAudioEntities());
    EXPECT_FALSE(e->IsActive());
    EXPECT_FALSE(f->IsActive());
    EXPECT_EQ(0, e->GetSound());
}

TEST_F(FrameworkAudio, AFadeOutReachesSilenceAndStops)
{
    Ptr<Audio::AudioEntity> e = this->server->CreateAudioEntity();
    e->SetResourceName("loop");
    e->SetAmbient(true);
    this->server->AttachAudioEntity(e.get());
    // The clock is brought to 10.0 before playing, so the fade below runs from 10.0 to 11.0 rather
    // than from time 0.
    this->Frame(10.0);
    e->Play();
    this->Frame(10.0);
    EXPECT_NEAR(0.5f, this->Render(10)[5], 1e-3f);
    e->FadeOut(1.0);
    EXPECT_TRUE(e->IsPlaying());
    // The fade is linear: half the time leaves 0.5 * 0.5 = 0.25, and at 10.75 a quarter remains,
    // 0.5 * 0.25 = 0.125.
    this->Frame(10.5);
    EXPECT_NEAR(0.25f, this->Render(10)[5], 1e-3f);
    this->Frame(10.75);
    EXPECT_NEAR(0.125f, this->Render(10)[5], 1e-3f);
    this->Frame(11.0);
    // The fade's end stops the sound, and its release must be rendered away before the next buffer
    // can be exactly 0.
    this->Render(zAudioMixer::ReleaseFrames + 1);
    EXPECT_EQ(0.0f, this->Render(10)[5]);
    EXPECT_FALSE(e->IsPlaying());
    EXPECT_FALSE(e->IsFading());

    // playing again restores the entity's volume
    e->Play();
    this->Frame(12.0);
    EXPECT_NEAR(0.5f, this->Render(10)[5], 1e-3f);
    // 0.06 s still counts as a fade, while 0.05 s stops the sound at once, even with another fade
    // running.
    e->FadeOut(0.06);
    EXPECT_TRUE(e->IsPlaying());
    e->FadeOut(0.05);
    EXPECT_FALSE(e->IsPlaying());
    this->server->RemoveAudioEntity(e.get());
}

TEST_F(FrameworkAudio, MissingFilesLoadNothing)
{
    EXPECT_EQ(nullptr, this->server->LoadWaveBank("tst:none.xwb", false));
    EXPECT_EQ(nullptr, this->server->LoadSoundBank("tst:none.xsb"));
    // The flag picks the name space: true asks for cues, false for waves. "once" is a cue and no
    // wave, so the third query fails. The failed loads above leave the banks from SetUp in place.
    EXPECT_TRUE(this->server->HasSound("once", true));
    EXPECT_TRUE(this->server->HasSound("quarter", false));
    EXPECT_FALSE(this->server->HasSound("once", false));
    this->server->PauseEffects();
    this->server->ResumeEffects();
    ASSERT_TRUE(this->server->GetListener());
}

//------------------------------------------------------------------------------
// The application's audio slot: every bank of the folder, the frame bracket
// and the system clock's time.
class AudioSlot : public AudioEngine
{
protected:
    void SetUp() override
    {
        AudioEngine::SetUp();
        this->Write("half.wav", TestSupport::ConstantWave(441, 16384));
        this->Write("quarter.wav", TestSupport::ConstantWave(441, 8192));
        this->Write("global.xgs", TestSupport::TestSettings);
    }
};

TEST_F(AudioSlot, LoadsTheFoldersBanksAndFollowsTheSystemClock)
{
    // A cue line gives the cue, its category, the wave bank and the wave. The bank goes by its
    // file name without the extension, so renaming a file here means changing the cue line too.
    this->Write("fx_static.xwb", TestSupport::TestWaveBank);
    this->Write("fx.xsb", "halvane-sound-bank 1\nonce Effect fx_static half 1.0 0\n");
    this->Write("music_streaming.xwb", "halvane-wave-bank 1\ntheme quarter.wav\n");
    this->Write("music.xsb", "halvane-sound-bank 1\nmusic Music music_streaming theme 1.0 0\n");
    // Open goes through the whole folder and has to pass over files that are no banks.
    this->Write("notabank.txt", "nothing");
    ASSERT_TRUE(Application::AppServer::IsRegistered("Audio"));
    Ptr<Audio::AudioAppServer> slot = Audio::AudioAppServer::Create();
    EXPECT_EQ(zString("export:audio"), slot->GetFolder());
    slot->SetFolder(this->dir.string().c_str());
    ASSERT_TRUE(slot->Open());
    // A plain pointer into the slot; it must not be used after slot->Close(), which ends the
    // server instance.
    Audio::AudioServer* server = slot->GetAudioServer();
    ASSERT_TRUE(server && server->IsOpen());
    EXPECT_TRUE(server->HasSound("half", false));
    EXPECT_TRUE(server->HasSound("theme", false));
    EXPECT_TRUE(server->HasSound("music", true));
    EXPECT_TRUE(server->HasSound("once", true));
    const zXACTWaveBank* fx = this->engine->FindWaveBankByName("fx_static");
    const zXACTWaveBank* music = this->engine->FindWaveBankByName("music_streaming");
    ASSERT_TRUE(fx && music);
    // The bank text written above for the music says nothing about streaming; the file name is
    // what tells the two apart.
    EXPECT_FALSE(fx->IsStreaming());
    EXPECT_TRUE(music->IsStreaming());

    Ptr<Game::SystemTimeSource> clock = Game::SystemTimeSource::Create();
    clock->UpdateTime(0.25);
    clock->UpdateTime(0.5);
    // No frame has begun yet, so the server's time comes straight from the clock and not from a
    // value taken in BeginFrame.
    EXPECT_DOUBLE_EQ(clock->GetTime(), server->GetTime());
    EXPECT_GT(server->GetTime(), 0.0);
    server->PlaySoundEffect("once", 1.0f);
    EXPECT_EQ(1, server->GetNumSoundEffects());
    slot->BeginFrame();
    slot->EndFrame();
    slot->Close();
    EXPECT_FALSE(Audio::AudioServer::HasInstance());
}
