#pragma once
//------------------------------------------------------------------------------
/**
    What the game application, its states and the game server need of the
    game's managers, beyond what the in-game interface needs of them too
    (HvSessionServices, HvSoundServices). Each manager implements its
    interface and registers itself by existing; where no implementation
    exists (a manager not in this program yet) the application skips the
    step. The GUI and input managers are reached through links the
    application makes (game/application/hvlinks.h).

    @class HvSessionShellServices   the session manager: match start, reset, saving
    @class HvGuiServices            the GUI manager: windows, menus, head-up display
    @class HvInputServices          the input manager: key lock and camera
    @class HvSoundShellServices     the sound manager's volumes
    @class HvProfileServices        the profile manager: profiles and the current one
    @class HvCommunicationServices  the match file exchange: dropped files
    @class HvCommandShellServices   the command manager's reset of a match
*/
#include "engine/util/zstring.h"
#include "foundation/util/array.h"
#include "game/services/hvserviceslot.h"

namespace Game
{
class Entity;
}

class HvSessionShellServices : public HvServiceSlot<HvSessionShellServices>
{
public:
    /// the profile whose folder the match belongs to
    virtual void SetProfileName(const zString& name) = 0;
    /// sets up the match prepared by the last Start...Match call; false
    /// when it is refused (its map did not read)
    virtual bool StartMatch() = 0;
    /// why the match's map did not read; empty when it did
    virtual zString GetMapError() const = 0;
    /// a hot-seat match of two local players on the map file and level
    virtual void StartEditorMatch(const zString& mapPath, const zString& levelName) = 0;
    /// deletes the player clients
    virtual void DeleteClients() = 0;
    /// forgets the match
    virtual void Reset() = 0;
    /// the match's world is set up: what its start wrote is kept
    virtual void KeepStartedMatch() = 0;
    /// the start did not happen: what it wrote is taken back
    virtual void TakeBackStart() = 0;
    /// the match is left: what the start of a received match whose moves
    /// were never played wrote is taken back
    virtual void LeaveMatch() = 0;
    /// this machine's address text; empty when the look-up fails
    virtual zString GetLocalAddress() const = 0;
    /// the match's "Session_ID"
    virtual zString GetSessionId() const = 0;
    /// the match file last received, without folder and extension; empty for none
    virtual zString GetReceivedMatchName() const = 0;
    virtual void SetCurrentPlayer(int player) = 0;
    /// writes the match as match XML; false when it could not
    virtual bool SaveMatch(const zString& path) = 0;
    /// the last events of a loaded match are to be shown
    virtual bool IsShowLastEventsRequested() const = 0;
    virtual void ClearShowLastEvents() = 0;
};

class HvGuiServices : public HvServiceSlot<HvGuiServices>
{
public:
    /// the pause window or the in-game menu is open
    virtual bool IsPausingMenuOpen() const = 0;
    virtual void ToggleIngameMenu() = 0;
    virtual void TogglePause() = 0;
    virtual void OpenGuiBackground() = 0;
    virtual void CloseGuiBackground() = 0;
    /// opens the window of that id
    virtual void OpenWindow(int windowId) = 0;
    virtual void CloseAllWindows() = 0;
    virtual void HideHud() = 0;
    virtual void HideIngameOverlays() = 0;
    virtual void CloseHudWindows() = 0;
    /// the match's opening window; false when this program has none (then
    /// nobody will end the opening)
    virtual bool ShowBriefing(bool campaignBriefing, bool closing, const zString& text) = 0;
    virtual void PrepareHudForPlay() = 0;
    /// forgets the match's windows; the minimap starts afresh
    virtual void Reset() = 0;
};

class HvInputServices : public HvServiceSlot<HvInputServices>
{
public:
    /// all keys are ignored while set (and without an input manager)
    virtual bool GetKeysLocked() const = 0;
    virtual void SetKeysLocked(bool locked) = 0;
    /// the strategy camera's entity, or null
    virtual Game::Entity* GetActiveCamera() const = 0;
};

class HvSoundShellServices : public HvServiceSlot<HvSoundShellServices>
{
public:
    /// the category's volume (0 to 1; category 0 effects, 1 music), sound on
    virtual void ActivateSubsystemWithVolume(int category, float volume) = 0;
    /// the category's volume, 0 while the category is silent
    virtual float GetVolume(int category) const = 0;
    /// the audio level of the category (1 without audio)
    virtual float GetMasterVolume(int category) const { return 1.0f; }
    /// sets the audio level alone; the stored category volume stays
    virtual void SetMasterVolume(int category, float volume) {}
    /// stores the category volume, sets the audio level and plays its example
    virtual void SetVolume(int category, float volume) {}
    /// stops the volume examples
    virtual void StopExamples() {}
    /// the current profile's "MusicVolume" and "EffectVolume", when present
    virtual void ReadVolumesFromProfile() {}
};

class HvProfileServices : public HvServiceSlot<HvProfileServices>
{
public:
    /// opens a profile for every profile folder
    virtual void ScanProfiles() = 0;
    /// makes the profile of that name the current one
    virtual void SelectProfile(const zString& name) = 0;
    virtual void CloseAllProfiles() = 0;
    /// writes the game's values (volumes among them) into the current profile
    virtual void WriteProfileValues() {}
    /// a new profile with its folder, made current; false when it exists or fails
    virtual bool CreateProfile(const zString& name) { return false; }
    /// deletes the profile and its folder; false when there is none
    virtual bool DeleteProfile(const zString& name) { return false; }
    /// the profiles the menus offer (without "default" and "editor"), sorted by name
    virtual Util::Array<zString> GetUserProfileNames() const { return Util::Array<zString>(); }
    /// the current profile's name ("default" before any is chosen)
    virtual zString GetProfileName() const { return "default"; }
    /// the index of the profile of that name (case-sensitive), or -1
    virtual int FindProfile(const zString& name) const { return -1; }
    /// the folder "customizingTex:" of the current profile's texture set
    virtual void SetTextureSet(const zString& set) {}
    /// the match database "save/<fileName>" of the current profile, copied
    /// from the stock game database when missing; false when it cannot be made
    virtual bool CreateSessionDatabase(const zString& fileName) { return false; }
};

class HvCommunicationServices : public HvServiceSlot<HvCommunicationServices>
{
public:
    /// a match file dropped on the window (or named on the command line)
    virtual void DroppedFile(const zString& path) = 0;
    /// a dropped match was accepted and waits for a profile choice
    virtual bool IsDropPending() const { return false; }
    /// loads the pending dropped match into the free-play set-up
    virtual void LoadDroppedMatch() {}
};

class HvCommandShellServices : public HvServiceSlot<HvCommandShellServices>
{
public:
    /// the per-match fields, then the selection
    virtual void ResetCommands() = 0;
};
