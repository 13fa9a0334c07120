//------------------------------------------------------------------------------
//  Loading music: the world services hand a level's loading cue to the
//  engine audio server's asynchronous cue player, which keeps it playing
//  while a load blocks the frame loop, and stop it at the end of the load.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include "engine/audio3/zxactsoundserver3.h"
#include "framework/managers/worldservices.h"
#include "support/audiofiles.h"
#include "support/kernelfixture.h"

class LoadingMusic : public TestSupport::KernelFixture
{
protected:
    void SetUp() override
    {
        TestSupport::KernelFixture::SetUp();
        this->ks->New("zresourceserver", "/sys/servers/resource");
        this->audio = (zXACTSoundServer3*)this->ks->New("zxactsoundserver3", "/sys/servers/audio");
        TestSupport::WriteTestAudioFiles([this](const char* n, const std::string& b) { this->Write(n, b); });
    }
    void TearDown() override
    {
        if (this->audio->IsOpen())
        {
            this->audio->Close();
        }
        this->audio->Release();
        TestSupport::KernelFixture::TearDown();
    }
    zXACTSoundServer3* audio = 0;
};

TEST_F(LoadingMusic, TheCuePlaysOnTheAsyncPlayerUntilTheLoadEnds)
{
    Managers::WorldServices* services = Managers::WorldServices::Instance();
    // a closed audio server plays nothing and is not asked
    services->PlayLoadingMusic("loop");
    EXPECT_FALSE(services->IsLoadingMusicPlaying());

    this->audio->SetOffline(true);
    ASSERT_TRUE(this->audio->LoadGlobalSettings("tst:global.xgs"));
    ASSERT_TRUE(this->audio->Open());
    ASSERT_TRUE(this->audio->LoadWaveBank("tst:bank.xwb", false));
    ASSERT_TRUE(this->audio->LoadSoundBank("tst:sounds.xsb"));

    services->PlayLoadingMusic("loop");
    EXPECT_TRUE(services->IsLoadingMusicPlaying());
    EXPECT_TRUE(this->audio->IsAsyncPlaybackRunning());
    // a second start while it plays is not an error
    services->PlayLoadingMusic("loop");
    services->StopLoadingMusic();
    EXPECT_FALSE(this->audio->IsAsyncPlaybackRunning());
    // the frame loop may drive the audio server again
    ASSERT_TRUE(this->audio->BeginScene(0.0));
    this->audio->EndScene();

    // a cue no bank knows starts nothing
    services->PlayLoadingMusic("nosuchcue");
    EXPECT_FALSE(services->IsLoadingMusicPlaying());
    services->StopLoadingMusic();
}
