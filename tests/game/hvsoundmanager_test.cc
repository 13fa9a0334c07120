//------------------------------------------------------------------------------
//  hvsoundmanager_test.cc
//  The sound manager on a fake audio server: categories, listing, volumes
//  and their examples, fades, ended sounds (those never seen playing too)
//  and the sound messages.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "game/managers/sound/hvsoundmanager.h"
#include "game/messages/hvmessages.h"
#include "game/services/hvappservices.h"
#include "framework/loader/userprofile.h"
#include "support/coreserver.h"

// kept to this file: the test files are compiled in batches
namespace hvsoundmanager_test
{

using Managers::HvSoundManager;

namespace
{
/// sounds by id; cues whose name starts with "loop" loop without end
class FakePort : public Managers::HvAudioPort
{
public:
    // One fake sound. It is not alive until Start is called, and its volume begins at full, which
    // the fade test reads back as 1.0 while the game is paused.
    struct Sound
    {
        std::string cue;
        bool alive = false;
        bool paused = false;
        // Counts Start calls on the same id, so a replay can be told apart from a second sound
        // with the same cue.
        int starts = 0;
        float volume = 1.0f;
    };
    int NewSound(const zString& cue) override
    {
        // Ids count up from 1 and are never handed out twice. That keeps 0 free as the answer for
        // a cue that is not found, and lets a test tell a new sound from the one before it.
        this->sounds[++this->last].cue = cue.Get();
        return this->last;
    }
    // The one place where an entry leaves the map. Stopping merely clears the alive flag, so Count
    // shows whether a sound was released, not just whether it fell silent.
    void ReleaseSound(int id) override { this->sounds.erase(id); }
    void SetAmbient(int) override {}
    // rfind with position 0 is a prefix test: "loopEngine" gives 255, "click" gives 0. The index
    // operator adds an entry for an unknown id, so asking about a released sound would make the
    // empty check in TearDown fail.
    int GetLoopCount(int id) override { return this->sounds[id].cue.rfind("loop", 0) == 0 ? 255 : 0; }
    float GetDuration(int) override { return 1500.0f; }
    /// a cue named "broken..." never plays
    void Start(int id) override
    {
        // A broken cue stays dead, yet its start is still counted and its entry still exists, so
        // the manager has something to release.
        this->sounds[id].alive = this->sounds[id].cue.rfind("broken", 0) != 0;
        this->sounds[id].starts++;
    }
    void Stop(int id) override { this->sounds[id].alive = false; }
    void StopImmediate(int id) override { this->sounds[id].alive = false; }
    // Pausing leaves the alive flag alone, so a paused sound still answers IsAlive with true.
    void Pause(int id, bool pause) override { this->sounds[id].paused = pause; }
    float GetVolume(int id) override { return this->sounds[id].volume; }
    void SetVolume(int id, float v) override { this->sounds[id].volume = v; }
    // The count comes first so that asking about a released id answers false instead of creating
    // an entry for it.
    bool IsAlive(int id) override { return this->sounds.count(id) && this->sounds[id].alive; }
    void SetCategoryVolume(int category, float v) override { this->categoryVolume[category] = v; }
    float GetCategoryVolume(int category) override { return this->categoryVolume[category]; }

    /// sounds of that cue that exist
    int Count(const std::string& cue) const
    {
        int n = 0;
        for (const auto& s : this->sounds)
        {
            n += (s.second.cue == cue);
        }
        return n;
    }
    // Adds up the starts of the sounds that still exist. A released sound takes its count with it.
    int starts(const std::string& cue) const
    {
        int n = 0;
        for (const auto& s : this->sounds)
        {
            n += (s.second.cue == cue) ? s.second.starts : 0;
        }
        return n;
    }
    // Public so that a test can end a cue by clearing its alive flag, as if it had run out.
    std::map<int, Sound> sounds;
    std::map<int, float> categoryVolume;
    int last = 0;
};

// The pause requests do nothing, so the game counts as paused exactly when a test sets the flag.
class PausableApp : public HvAppServices
{
public:
    bool IsGamePaused() const override { return this->paused; }
    void RequestGamePause(bool) override {}
    void RequestPauseForDialoges(bool) override {}
    zString GetStateName() const override { return "Game"; }
    int GetGamePhase() const override { return 3; }
    bool IsEnglish() const override { return true; }
    void EndMatchOpening() override {}
    bool paused = false;
};

class HvSoundManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::OpenCoreServer();
        this->manager = HvSoundManager::Create();
        // The port is set before activation, so that activation already has an audio server to
        // work on.
        this->manager->SetAudioPort(&this->port);
        this->manager->OnActivate();
    }
    void TearDown() override
    {
        // Deactivation has to come before the check, because it must release whatever a test left
        // playing, such as the short clicks.
        this->manager->OnDeactivate();
        EXPECT_TRUE(this->port.sounds.empty()) << "every sound is released";
        this->manager = 0;
    }
    // Declared before the manager pointer. Members are destroyed in reverse order, so the port
    // outlives that pointer even if a test ends early.
    FakePort port;
    PausableApp app;
    Ptr<HvSoundManager> manager;
};
} // namespace

TEST_F(HvSoundManagerTest, CategoryNamesAndNumbersMapOntoEffectsAndMusic)
{
    // The names are case sensitive: "Effect" is category 0, while "effect" matches nothing and
    // gives 3, the number for an invalid category.
    const std::pair<const char*, int> names[] = { { "Effect", 0 }, { "GuiEffect", 0 }, { "Music", 1 }, { "Ambient", 1 },
                                                  { "Atmo", 1 }, { "GuiAtmo", 1 }, { "effect", 3 }, { "", 3 } };
    for (const auto& n : names)
    {
        EXPECT_EQ(n.second, HvSoundManager::CategoryOfName(n.first)) << n.first;
    }
    EXPECT_STREQ("Invalid Subsystem Category given!", HvSoundManager::NameOfCategory(3).Get());
    // any non-zero number is music: listed, once
    this->manager->PlaySound(7, "theme");
    this->manager->PlaySound(1, "theme");
    EXPECT_TRUE(this->manager->IsPlaying(1, "theme"));
    EXPECT_TRUE(this->manager->IsPlaying(-2, "theme"));
    EXPECT_EQ(1, this->port.Count("theme"));
    // The cue name "dummy" creates no sound even though music is active and another cue has just
    // played there.
    this->manager->PlaySound(1, "dummy");
    EXPECT_EQ(0, this->port.Count("dummy"));
}

TEST_F(HvSoundManagerTest, OnlyLoopingEffectsAreListed)
{
    this->manager->PlaySound(0, "click");
    this->manager->PlaySound(0, "click");
    EXPECT_EQ(2, this->port.Count("click")) << "a short effect may play any number of times at once";
    EXPECT_FALSE(this->manager->IsPlaying(0, "click"));
    this->manager->PlaySound(0, "loopEngine");
    this->manager->PlaySound(0, "loopEngine");
    EXPECT_EQ(1, this->port.Count("loopEngine"));
    EXPECT_TRUE(this->manager->IsPlaying(0, "loopEngine"));
    // Looping effects are unlisted and released within the call; no frame has to pass first.
    this->manager->StopAllEffects();
    EXPECT_FALSE(this->manager->IsPlaying(0, "loopEngine"));
    EXPECT_EQ(0, this->port.Count("loopEngine"));
}

TEST_F(HvSoundManagerTest, VolumesAreClampedAndSilenceACategory)
{
    this->manager->SetVolume(0, 2.0f);
    EXPECT_FLOAT_EQ(1.0f, this->manager->GetStoredVolume(0));
    EXPECT_FLOAT_EQ(1.0f, this->port.categoryVolume[0]);
    // A negative volume switches the category off, just as 0 does for the effects below.
    this->manager->ActivateSubsystemWithVolume(1, -0.5f);
    EXPECT_FALSE(this->manager->IsCategoryActive(1));
    this->manager->ActivateSubsystemWithVolume(0, 0.0f);
    this->manager->PlaySound(0, "loopEngine");
    this->manager->PlaySound(1, "theme");
    // The SetVolume call above may have left an example sound behind, so the map need not be
    // empty; what counts is that neither requested cue exists.
    EXPECT_TRUE(this->port.sounds.empty() || 0 == this->port.Count("loopEngine") + this->port.Count("theme"));
    // an inactive category reads 0 whatever it stores
    this->manager->SetVolume(0, 0.6f);
    EXPECT_FLOAT_EQ(0.6f, this->manager->GetStoredVolume(0));
    EXPECT_FLOAT_EQ(0.0f, this->manager->GetVolume(0));
    // a volume that is no number changes nothing
    this->manager->ActivateSubsystemWithVolume(0, 0.4f);
    // NaN compares false with everything, so clamping by comparison need not catch it. Both calls
    // must leave 0.4 stored and the category active.
    this->manager->ActivateSubsystemWithVolume(0, std::numeric_limits<float>::quiet_NaN());
    this->manager->SetVolume(0, std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(0.4f, this->manager->GetVolume(0));
    EXPECT_TRUE(this->manager->IsCategoryActive(0));
}

TEST_F(HvSoundManagerTest, TheOptionsExamplesPlayOnVolumeChanges)
{
    this->manager->SetVolume(1, 0.5f);
    // The second change finds the music example still running and leaves it alone: one sound, one
    // start, but the new volume reaches the port.
    this->manager->SetVolume(1, 0.7f);
    EXPECT_EQ(1, this->port.Count("guiMusic"));
    EXPECT_EQ(1, this->port.starts("guiMusic"));
    EXPECT_FALSE(this->manager->IsPlaying(1, "guiMusic")) << "the example is not listed";
    EXPECT_FLOAT_EQ(0.7f, this->port.categoryVolume[1]);
    // the effect example replays
    this->manager->SetVolume(0, 0.5f);
    this->manager->SetVolume(0, 0.5f);
    EXPECT_EQ(1, this->port.Count("abortAction"));
    // One sound started twice: the effect example is restarted under its id, not created again.
    EXPECT_EQ(2, this->port.starts("abortAction"));
    this->manager->StopExamples();
    EXPECT_EQ(0, this->port.Count("guiMusic") + this->port.Count("abortAction"));
    // with music running, no example
    this->manager->PlaySound(1, "theme");
    this->manager->SetVolume(1, 0.3f);
    EXPECT_EQ(0, this->port.Count("guiMusic"));
}

TEST_F(HvSoundManagerTest, FadesStepOncePerUnpausedFrame)
{
    struct Case
    {
        float target;
        bool stopped;
    } cases[] = { { 0.0f, true }, { 0.3f, false } };
    for (const Case& c : cases)
    {
        this->manager->PlaySound(1, "theme");
        // Fetched while the cue is listed, since a fade to 0 ends with the sound unlisted and no
        // longer to be found.
        const int id = this->manager->FindSound(1, "theme");
        this->manager->FadeSound(1, "theme", true, c.target);
        this->app.paused = true;
        this->manager->OnFrame();
        EXPECT_FLOAT_EQ(1.0f, this->port.GetVolume(id)) << "paused: no step";
        this->app.paused = false;
        // Enough frames for either fade to finish; further frames must not move a volume that has
        // arrived.
        for (int i = 0; i < 60; i++)
        {
            this->manager->OnFrame();
        }
        EXPECT_EQ(!c.stopped, this->manager->IsPlaying(1, "theme")) << c.target;
        // After a fade to 0 the id is released, and asking the fake for its volume would create a
        // new entry that TearDown then reports.
        if (!c.stopped)
        {
            const float v = this->port.GetVolume(id);
            // The fade moves in steps, so it may come to rest slightly above its target; up to
            // 0.025 above 0.3 is accepted.
            EXPECT_TRUE(v >= 0.3f && v <= 0.325f) << v;
            // Unlists the cue, which the fade-in after the loop needs: it must start a new sound,
            // not take over this one.
            this->manager->StopSound(1, "theme");
        }
    }
    // a fade-in of an unlisted cue starts it silent and ends just below the target
    this->manager->FadeSound(1, "theme", false, 1.0f);
    const int id = this->manager->FindSound(1, "theme");
    ASSERT_NE(0, id);
    // Read before any frame has run, so the sound is silent from its very start.
    EXPECT_FLOAT_EQ(0.0f, this->port.GetVolume(id));
    for (int i = 0; i < 60; i++)
    {
        this->manager->OnFrame();
    }
    const float v = this->port.GetVolume(id);
    EXPECT_TRUE(v > 0.97f && v < 1.0f) << v;
}

TEST_F(HvSoundManagerTest, ASoundThatEndedByItselfCanPlayAgain)
{
    this->manager->PlaySound(1, "victory");
    const int first = this->manager->FindSound(1, "victory");
    // This frame lets the manager see the sound alive. Its end is then noticed on the next frame,
    // without the waiting time given to sounds that were never seen playing.
    this->manager->OnFrame();
    this->port.sounds[first].alive = false;  // the cue ran out
    this->manager->OnFrame();
    EXPECT_FALSE(this->manager->IsPlaying(1, "victory"));
    this->manager->PlaySound(1, "victory");
    EXPECT_TRUE(this->manager->IsPlaying(1, "victory"));
    // The new id shows that the ended sound was dropped and a fresh one created, not the old one
    // restarted.
    EXPECT_NE(first, this->manager->FindSound(1, "victory"));
    // a paused sound is no ended one
    const int again = this->manager->FindSound(1, "victory");
    this->manager->PauseAllSounds(true);
    this->manager->OnFrame();
    EXPECT_TRUE(this->port.sounds[again].paused);
    EXPECT_TRUE(this->manager->IsPlaying(1, "victory"));
    // forgotten effects are released once they end
    this->manager->PlaySound(0, "click");
    // As above, one frame to be seen alive, so that a single frame after the end is enough for the
    // release.
    this->manager->OnFrame();
    for (auto& s : this->port.sounds)
    {
        if (s.second.cue == "click")
        {
            s.second.alive = false;
        }
    }
    this->manager->OnFrame();
    EXPECT_EQ(0, this->port.Count("click"));
}

// A sound that does not start, or ends before the next frame, is never
// seen playing: it is released all the same once it had time to start, so
// a long match keeps no dead sounds.
TEST_F(HvSoundManagerTest, SoundsNeverSeenPlayingAreReleased)
{
    struct Case
    {
        int category;
        const char* cue;
        // The sound starts properly but is ended before the manager's first frame, so it is never
        // seen alive.
        bool endsAtOnce;
    };
    const Case cases[] = { { 0, "broken_click", false }, { 0, "click", true }, { 1, "broken_music", false },
                           { 1, "victory", true } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.cue);
        // Repeated to show that nothing piles up and that a listed music cue can be played again
        // after its release.
        for (int round = 0; round < 3; round++)
        {
            this->manager->PlaySound(c.category, c.cue);
            if (c.endsAtOnce)
            {
                // Sounds of earlier rounds and cases are released by now, so this ends just the
                // one played above.
                for (auto& s : this->port.sounds)
                {
                    s.second.alive = false;
                }
            }
            // The limit is exact: after FramesToStart frames the sound still exists, and the one
            // frame after that releases it.
            for (int i = 0; i < HvSoundManager::FramesToStart; i++)
            {
                this->manager->OnFrame();
            }
            EXPECT_EQ(1, this->port.Count(c.cue)) << "it may still be starting";
            this->manager->OnFrame();
            EXPECT_EQ(0, this->port.Count(c.cue));
            EXPECT_FALSE(this->manager->IsPlaying(c.category, c.cue));
        }
    }
    // one that plays is kept however long it plays
    this->manager->PlaySound(0, "long_click");
    // Three times the waiting time. Once a sound has been seen playing, that limit no longer
    // applies to it.
    for (int i = 0; i < 3 * HvSoundManager::FramesToStart; i++)
    {
        this->manager->OnFrame();
    }
    EXPECT_EQ(1, this->port.Count("long_click"));
}

TEST_F(HvSoundManagerTest, PausingAnUnlistedCueStartsNothingResumingStartsIt)
{
    this->manager->PauseSound(1, "gameMusic", true);
    EXPECT_EQ(0, this->port.Count("gameMusic"));
    this->manager->PauseSound(1, "gameMusic", false);
    EXPECT_TRUE(this->manager->IsPlaying(1, "gameMusic"));
    this->manager->PauseSound(1, "gameMusic", true);
    EXPECT_TRUE(this->port.sounds[this->manager->FindSound(1, "gameMusic")].paused);
}

TEST_F(HvSoundManagerTest, MessagesPlayAndStopAndUnknownCategoriesAreRefused)
{
    // "GuiAtmo" is music and "GuiEffect" an effect, while "Speech" is no known category, so
    // "stray" must not create a sound.
    const std::pair<const char*, const char*> plays[] = { { "ambience", "GuiAtmo" }, { "loopEngine", "GuiEffect" },
                                                          { "stray", "Speech" } };
    for (const auto& p : plays)
    {
        Ptr<Message::PlaySound> msg = Message::PlaySound::Create();
        msg->name = p.first;
        msg->category = p.second;
        ASSERT_TRUE(this->manager->AcceptsMessage(*msg->GetId()));
        this->manager->HandleMessage(msg);
    }
    EXPECT_TRUE(this->manager->IsPlaying(1, "ambience"));
    EXPECT_TRUE(this->manager->IsPlaying(0, "loopEngine"));
    EXPECT_EQ(0, this->port.Count("stray"));
    Ptr<Message::StopSound> stop = Message::StopSound::Create();
    // No category is set here; the name is enough to find and stop the music cue.
    stop->name = "ambience";
    this->manager->HandleMessage(stop);
    EXPECT_FALSE(this->manager->IsPlaying(1, "ambience"));
}

TEST_F(HvSoundManagerTest, ActivationReadsTheProfileAndWorksWithoutOne)
{
    // no current profile: both categories active at full volume
    EXPECT_EQ(nullptr, Loader::UserProfile::GetCurrent());
    // These volumes come from the activation in SetUp; nothing has set them since.
    EXPECT_FLOAT_EQ(1.0f, this->manager->GetVolume(1));
    EXPECT_FLOAT_EQ(1.0f, this->manager->GetVolume(0));
    // The fake reports 1500 for any cue, so the quotient is 1 only if the manager passes the
    // port's duration on unchanged.
    EXPECT_FLOAT_EQ(4.0f / 4.0f, this->manager->GetCueDuration("theme") / 1500.0f);
}

}  // namespace hvsoundmanager_test
