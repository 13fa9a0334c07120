#pragma once
//------------------------------------------------------------------------------
/**
    @class Game::HvUserProfile

    A player's profile: "user:Halvane/profiles/<name>/profile.xml" with the
    root element "Profile", one attribute per key (volumes, display,
    head-up window layout, quick moves, campaign progress, ranking and one
    high score per chapter). Writes stay in memory until Close writes the
    file. A file without the root "Profile" does not open.

    Profile names become folder names, so only names that pass
    IsValidProfileName are opened: letters, digits, blank, "-" and "_",
    1 to 32 characters.
*/
#include "framework/loader/userprofile.h"

namespace Game
{
class HvUserProfile : public Loader::UserProfile
{
    FoundationDeclareClass(HvUserProfile);
public:
    enum { MaxProfileNameLength = 32 };

    HvUserProfile();
    /// ASCII letters, digits, blank, "-" and "_", 1 to 32 characters
    static bool IsValidProfileName(const zString& name);
    /// the message for a refused name
    static zString RefusedNameMessage(const zString& name);

    /// opens "profile.xml" (a missing file starts empty); false for a
    /// refused name or a file that is not a profile
    bool Open() override;
    /// the first settings of a new profile ("editor": 1024 x 768 windowed,
    /// volumes 0.2; others: 1280 x 1024 full screen, volumes 0.8)
    void WriteDefaults();
    /// screen settings and the sound manager's volumes
    void WriteDisplaySettings(int width, int height, bool fullscreen, bool shadows);
    /// volumes, chapters, ranking and one high score per chapter
    void WriteProgress();

private:
    /// the sound manager's volumes, when there is one
    void WriteVolumes();
};
} // namespace Game
FoundationRegisterClass(Game::HvUserProfile);
