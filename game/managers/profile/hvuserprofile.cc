//------------------------------------------------------------------------------
//  hvuserprofile.cc
//------------------------------------------------------------------------------
#include "game/managers/profile/hvuserprofile.h"
#include "game/services/hvmanagerservices.h"
#include "game/services/hvprogressservices.h"

// Guards which profile names may reach the disk and fills an open profile's stream with settings.
// Open runs the name check before handing over to the loader's base class, and the writers then
// set keys on the inherited stream. WriteDefaults needs no other manager, while the volume and
// progress writers copy from whichever sound, campaign and achievement services exist at that
// moment. The public writers assert that the profile is open, so Open must have succeeded first.
FoundationImplementClass(Game::HvUserProfile, Loader::UserProfile);

namespace Game
{
HvUserProfile::HvUserProfile() {}

bool
HvUserProfile::IsValidProfileName(const zString& n)
{
    if (n.IsEmpty() || n.Length() > MaxProfileNameLength)
    {
        return false;
    }
    const char* s = n.Get();
    for (int i = 0; i < n.Length(); i++)
    {
        // Dots, slashes and colons fail this test, so a name such as "../x" cannot lead out of the
        // profiles folder. Bytes outside ASCII fail too.
        const char c = s[i];
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                        c == '-' || c == '_';
        if (!ok)
        {
            return false;
        }
    }
    return true;
}

zString
HvUserProfile::RefusedNameMessage(const zString& n)
{
    zString msg;
    msg.Format("The profile name '%s' is refused: use 1 to %d letters, digits, blanks, '-' or '_'.",
               Core::QuotedText(n.Get()).Get(),
               (int)MaxProfileNameLength);
    return msg;
}

bool
HvUserProfile::Open()
{
    // The test comes before the base class Open, so a refused name never gets as far as a file
    // path.
    if (!IsValidProfileName(this->name))
    {
        z_printf("%s\n", RefusedNameMessage(this->name).Get());
        return false;
    }
    return Loader::UserProfile::Open();
}

//------------------------------------------------------------------------------
void
HvUserProfile::WriteDefaults()
{
    z_assert(this->IsOpen());
    const bool editor = (this->name == "editor");
    zStream& s = this->stream;
    s.SetFloat("MusicVolume", editor ? 0.2f : 0.8f);
    s.SetFloat("EffectVolume", editor ? 0.2f : 0.8f);
    s.SetInt("ScreenWidth", editor ? 1024 : 1280);
    s.SetInt("ScreenHeight", editor ? 768 : 1024);
    s.SetBool("Fullscreen", !editor);
    s.SetBool("ShowShadows", true);
}

void
HvUserProfile::WriteVolumes()
{
    // Channel 1 is music and channel 0 effects. Without a sound manager both keys keep their
    // earlier values.
    if (HvSoundShellServices::HasInstance())
    {
        this->stream.SetFloat("MusicVolume", HvSoundShellServices::Instance()->GetVolume(1));
        this->stream.SetFloat("EffectVolume", HvSoundShellServices::Instance()->GetVolume(0));
    }
}

void
HvUserProfile::WriteDisplaySettings(int width, int height, bool fullscreen, bool shadows)
{
    z_assert(this->IsOpen());
    zStream& s = this->stream;
    s.SetInt("ScreenWidth", width);
    s.SetInt("ScreenHeight", height);
    s.SetBool("Fullscreen", fullscreen);
    s.SetBool("ShowShadows", shadows);
    this->WriteVolumes();
}

void
HvUserProfile::WriteProgress()
{
    z_assert(this->IsOpen());
    this->WriteVolumes();
    zStream& s = this->stream;
    // Stays 0 without a campaign service, so the ranking is still written then but no high scores.
    int chapters = 0;
    if (HvCampaignProgressServices::HasInstance())
    {
        HvCampaignProgressServices* campaign = HvCampaignProgressServices::Instance();
        s.SetInt("LastChapter", campaign->GetLastChapter());
        s.SetInt("CurrentChapter", campaign->GetCurrentChapter());
        chapters = campaign->GetChapterCount();
    }
    if (HvAchievementProgressServices::HasInstance())
    {
        HvAchievementProgressServices* achievements = HvAchievementProgressServices::Instance();
        s.SetInt("Ranking", achievements->GetRankingPoints());
        // Chapters count from 1: three chapters write Highscore_Chapter_1 to Highscore_Chapter_3.
        for (int chapter = 1; chapter <= chapters; chapter++)
        {
            zString key;
            key.Format("Highscore_Chapter_%d", chapter);
            s.SetInt(key, achievements->GetHighscore(chapter));
        }
    }
}
} // namespace Game
