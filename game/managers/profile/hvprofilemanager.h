#pragma once
//------------------------------------------------------------------------------
/**
    @class Managers::HvProfileManager

    The list of user profiles and the current one. Every folder of
    "user:Halvane/profiles/" is a profile, opened when the folders are
    scanned; a new profile gets its folder with copies of the stock rule
    tables ("export/data/tables/db/set0/") and unit, building, terrain and
    miscellaneous textures ("export/textures/set0/..."), an empty
    "export/ai/" and "save/", built under a part name ("<name>.partXXXXXX",
    never listed) and renamed when whole. Selecting a profile makes it the loader's
    current user profile and pushes its settings into the sound, campaign,
    achievement, command and GUI managers; the assign "customizingTex"
    points at its texture set ("fallbackTex" at the stock one).

    Names are checked before they become folders
    (Game::HvUserProfile::IsValidProfileName), and deleting never leaves
    the profiles folder. "default" and "editor" are never offered by the
    menus; "editor" is made when it is first selected.

    No profile is current until the first SelectProfile. The framework's
    stand-in profile of the loader stays in use until then; a scanned
    profile of the same name takes its place.
*/
#include "foundation/core/ptr.h"
#include "framework/game/manager.h"
#include "game/managers/profile/hvuserprofile.h"
#include "game/services/hvmanagerservices.h"

namespace Managers
{
class HvProfileManager : public Game::Manager, public HvProfileServices
{
    FoundationDeclareClass(HvProfileManager);
public:
    HvProfileManager();
    static HvProfileManager* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// one open profile per profile folder (names that are refused are skipped)
    void ScanProfiles() override;
    /// index of the profile of that name (case-sensitive), or -1
    int FindProfile(const zString& name) const override;
    void SelectProfile(const zString& name) override;
    /// "default" becomes current without pushing its settings
    void SelectDefaultProfile();
    bool CreateProfile(const zString& name) override;
    bool DeleteProfile(const zString& name) override;
    /// the names the menus list, sorted as the folder listing (byte order)
    Util::Array<zString> GetUserProfileNames() const override;
    zString GetProfileName() const override { return this->currentProfileName; }
    void SetTextureSet(const zString& set) override;
    bool CreateSessionDatabase(const zString& fileName) override;
    /// the current profile's progress; without one the player is asked to choose one
    void OnSave() override;
    /// the current profile's progress and volumes, written to its file at once
    void WriteProfileValues() override;
    void CloseAllProfiles() override;

    int GetCurrentProfileIndex() const { return this->currentProfileIndex; }
    /// the current profile, or null
    Game::HvUserProfile* GetCurrentProfile() const;
    const Util::Array<Ptr<Game::HvUserProfile>>& GetProfiles() const { return this->allProfiles; }
    /// "user:Halvane/profiles/"
    const zString& GetProfilesRoot() const { return this->profilesRoot; }

    /// the folders copied into a new profile, from "proj:"
    static const char* const ProfileFolders[5];

protected:
    ~HvProfileManager() override;

private:
    /// builds the profile's folder under a part name, then renames it; false with the reason
    bool CreateProfileFolder(const zString& name, zString& why);
    /// copies "proj:<folder>" (every file, or the ':'-separated files) into the folder targetRoot
    bool CopyIntoProfile(const zString& targetRoot, const zString& folder, const zString& files, zString& why);
    /// "customizeCreateError" in a message box; the reason in a line on stderr
    void ShowCreateError(const zString& name, const zString& why);
    /// removes the profile's folder tree; false when it cannot or it lies outside the profiles folder
    bool DeleteProfileFolder(const zString& name);
    /// "cannot_copy" and the folder in a message box; the reason in a line on stderr
    void ShowCannotCopy(const zString& folder, const zString& why);
    /// a message box with the localised text of the key (OK only)
    void ShowLocaleMessage(const zString& key, const zString& extra = zString());
    void ShowText(const zString& text);
    /// the settings of the current profile into the other managers
    void PushSettings(Game::HvUserProfile* profile);

    static HvProfileManager* Singleton;
    Util::Array<Ptr<Game::HvUserProfile>> allProfiles;
    zString profilesRoot;
    int currentProfileIndex;
    zString currentProfileName;
    zString textureAssignName;
};
} // namespace Managers
FoundationRegisterClass(Managers::HvProfileManager);
