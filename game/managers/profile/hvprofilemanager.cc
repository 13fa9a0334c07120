//------------------------------------------------------------------------------
//  hvprofilemanager.cc
//------------------------------------------------------------------------------
#include "game/managers/profile/hvprofilemanager.h"
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include "engine/kernel/zfileserver2.h"
#include "foundation/core/debug.h"
#include "game/managers/session/hvcontinuefiles.h"
#include "game/managers/session/hvstartfiles.h"
#include "framework/db2/dbserver.h"
#include "framework/loader/loaderserver.h"
#include "framework/locale/localeserver.h"
#include "game/managers/communication/hvcommunicationmanager.h"
#include "game/managers/gui/hvguimanager.h"
#include "game/services/hvappservices.h"
#include "game/services/hvcommandservices.h"
#include "game/services/hvprogressservices.h"
#include "game/services/hvsoundservices.h"
#include "platform/file/atomicfile.h"

// Keeps the list of user profiles, each a folder below the profiles root, and tracks which one is
// chosen. A scan fills the list from disk, creation and deletion change list and disk together,
// and choosing a profile redirects the texture assign, makes the profile the loader's current one
// and hands its stored settings to the running services. The chosen profile is known twice, as an
// index into the list and as a name from which paths are built, so code that changes the list must
// keep the index in step. The scan has to run before profiles are looked up, because it also sets
// the root folder the other paths start from. Services are asked for with HasInstance first in
// many places, so much of the work also runs without a GUI, sound or a loader.
FoundationImplementClass(Managers::HvProfileManager, Game::Manager);

namespace Managers
{
HvProfileManager* HvProfileManager::Singleton = 0;

// Relative paths with a closing slash, used twice by CopyIntoProfile: behind "proj:" as the source
// and below the new profile's folder as the target. The profile therefore mirrors the stock
// layout, and the texture assign set in SelectProfile, "<root><name>/export/textures/set0/", finds
// the copied folders.
const char* const HvProfileManager::ProfileFolders[5] = {
    "export/data/tables/db/set0/", "export/textures/set0/units/", "export/textures/set0/buildings/",
    "export/textures/set0/misc/", "export/textures/set0/terrain/",
};

namespace
{
namespace fs = std::filesystem;

// Null while no GUI manager exists, so callers test the result before using it.
Managers::HvGuiManager*
Gui()
{
    return Managers::HvGuiManager::HasInstance() ? Managers::HvGuiManager::Instance() : 0;
}

// std::filesystem knows nothing of assigns such as "proj:" or "user:", so the file server resolves
// them first.
fs::path
Native(const zString& path)
{
    return fs::path(zFileServer2::Instance()->ManglePath(path).Get());
}

/// a bool key when present
bool
ReadBool(Game::HvUserProfile* p, const char* key, bool& value)
{
    // A missing key leaves value as the caller set it, which lets the caller put the default there
    // beforehand; PushSettings relies on this.
    if (p->HasAttr(key))
    {
        value = p->GetStream().GetBool(key);
        return true;
    }
    return false;
}

/// the loader's current user profile (the plain current one without a loader)
void
MakeCurrent(Loader::UserProfile* p)
{
    if (Loader::LoaderServer::HasInstance())
    {
        Loader::LoaderServer::Instance()->SetUserProfile(p);
    }
    else
    {
        Loader::UserProfile::SetCurrent(p);
    }
}

// The absent value stands in just for a missing key; a stored 0 is returned as 0.
int
ReadInt(Game::HvUserProfile* p, const char* key, int absent)
{
    return p->HasAttr(key) ? p->GetStream().GetInt(key) : absent;
}

/// the opponent programs shipped in "proj:export/ai/" (the sample program)
/// into a new profile's program folder, where the free-play settings list
/// them: a hard link where the file system allows one, else a copy; false
/// with the reason when one cannot be placed whole
bool
PlaceStockPrograms(const fs::path& target, std::string& why)
{
    std::error_code ec;
    const fs::path source = Native("proj:export/ai/");
    if (!fs::is_directory(source, ec))
    {
        // No folder of shipped programs counts as success: the profile is then made without any.
        return true;
    }
    for (const fs::directory_entry& e : fs::directory_iterator(source, ec))
    {
        if (!e.is_regular_file(ec))
        {
            continue;
        }
        const fs::path to = target / e.path().filename();
        // A program already in the target keeps its content; neither link nor copy is tried over
        // it.
        if (fs::exists(to, ec))
        {
            continue;
        }
        fs::create_hard_link(e.path(), to, ec);
        // A failed hard link, for instance across two file systems, is no error by itself; the
        // copy is then tried, and its failure alone ends the function and fills why.
        if (ec && !IO::CopyWholeFile(e.path().c_str(), to.c_str(), IO::FileKinds::OpponentProgram, &why))
        {
            z_printf("opponent program '%s' not placed in '%s': %s\n", Core::QuotedText(e.path().string().c_str()).Get(),
                     Core::QuotedText(target.string().c_str()).Get(), why.c_str());
            return false;
        }
    }
    return true;
}

/// the kind of the stock files a profile folder holds: its textures or its tables
const IO::FileKind&
StockFileKind(const fs::path& folder)
{
    // The test looks at the whole native path. A source ending in "export/textures/set0/units/"
    // gives Texture, one ending in "export/data/tables/db/set0/" gives XmlText, unless a parent
    // folder is itself called "textures".
    return (std::string::npos != folder.string().find("/textures/")) ? IO::FileKinds::Texture : IO::FileKinds::XmlText;
}

/// every folder and file below from into to (made when missing); false
/// with the system's reason at the first that cannot be made whole
bool
CopyTree(const fs::path& from, const fs::path& to, std::string& why)
{
    std::error_code ec;
    // The iterator reports a folder before its contents, so the target folder exists when the
    // first file in it is copied. If from cannot be opened, ec is set at once, the loop is passed
    // over and the check below returns the reason.
    for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
    {
        // The path below from is repeated below to: with from "a/units", the entry "a/units/x/y"
        // lands in to as "x/y".
        const fs::path target = to / fs::relative(it->path(), from, ec);
        if (it->is_directory(ec))
        {
            fs::create_directories(target, ec);
        }
        else if (it->is_regular_file(ec) &&
                 !IO::CopyWholeFile(it->path().c_str(), target.c_str(), StockFileKind(from), &why))
        {
            return false;
        }
        // Must be tested before the loop steps on, since increment overwrites ec and the error of
        // this entry would be lost.
        if (ec)
        {
            break;
        }
    }
    if (ec)
    {
        why = ec.message();
        return false;
    }
    return true;
}

/// a folder in which a new profile is being made ("<name>.partXXXXXX")
bool
IsPartFolder(const zString& name)
{
    const char* s = name.Get();
    const char* dot = strrchr(s, '.');
    // Exactly six characters must follow ".part", the number mkdtemp fills in. "Anna.partaB3xYz"
    // matches; "Anna.party" does not, as one character follows. A folder left behind by an
    // interrupted creation is thus not listed as a profile.
    return dot && 0 == strncmp(dot, ".part", 5) && 6 == strlen(dot + 5);
}
} // namespace

//------------------------------------------------------------------------------
HvProfileManager::HvProfileManager() :
    profilesRoot("user:Halvane/profiles/"),
    currentProfileIndex(-1),
    currentProfileName("default"),
    textureAssignName("customizingTex")
{
    // One manager at a time: the constructor registers the object itself and the destructor clears
    // the pointer, so Instance is valid between the two.
    z_assert(0 == Singleton);
    Singleton = this;
    if (zFileServer2::HasInstance())
    {
        zFileServer2::Instance()->SetAssign("fallbackTex", "export:textures/set0/");
    }
}

HvProfileManager::~HvProfileManager()
{
    z_assert(Singleton);
    // Closing writes the open profiles, so it happens while the manager is still registered and
    // its list is still filled.
    this->CloseAllProfiles();
    Singleton = 0;
}

HvProfileManager*
HvProfileManager::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

Game::HvUserProfile*
HvProfileManager::GetCurrentProfile() const
{
    // Covers -1, the value for no profile chosen, as well as an index past the end of the list.
    // The pointer returned is borrowed; the list holds the reference.
    if (this->currentProfileIndex < 0 || this->currentProfileIndex >= this->allProfiles.Size())
    {
        return 0;
    }
    return this->allProfiles[this->currentProfileIndex].get_unsafe();
}

//------------------------------------------------------------------------------
void
HvProfileManager::ShowText(const zString& text)
{
    // The text goes to the log in either case, so a message is not lost when there is no GUI to
    // show the box.
    z_printf("%s\n", text.Get());
    if (Gui())
    {
        Gui()->ShowMessageBox(text, false);
    }
}

void
HvProfileManager::ShowLocaleMessage(const zString& key, const zString& extra)
{
    // Without a locale server the key itself is shown, for example "cannot_copy". A non-empty
    // extra follows on a line of its own.
    zString text = Locale::LocaleServer::HasInstance() ? Locale::LocaleServer::Instance()->GetLocaleText(key) : key;
    if (extra.IsValid())
    {
        text.Append("\n");
        text.Append(extra);
    }
    this->ShowText(text);
}

void
HvProfileManager::ShowCannotCopy(const zString& folder, const zString& why)
{
    // The reason goes to the log, while the player's message names the folder and leaves the
    // reason out.
    z_warning("the stock folder '%s' could not be copied into the new profile: %s\n", Core::QuotedText(folder.Get()).Get(), why.Get());
    this->ShowLocaleMessage("cannot_copy", folder);
}

//------------------------------------------------------------------------------
/**
    A folder whose name is refused is not a profile of this program; it is
    left as it is.
*/
void
HvProfileManager::ScanProfiles()
{
    // Replaces the root given in the constructor by the one the loader's profile class reports;
    // creation, deletion and the texture paths use this value from here on.
    this->profilesRoot = Loader::UserProfile::GetProfileRootDirectory() + "/profiles/";
    zFileServer2* fs = zFileServer2::Instance();
    if (fs->DirectoryExists(this->profilesRoot))
    {
        const Util::Array<zString> folders = fs->ListDirectories(this->profilesRoot);
        for (int i = 0; i < folders.Size(); i++)
        {
            const zString name = folders[i].ExtractFileName();
            // The part folder test comes first, so a half-made profile is passed over without a
            // log line, whatever the name check would say of it.
            if (IsPartFolder(name))
            {
                continue;
            }
            if (!Game::HvUserProfile::IsValidProfileName(name))
            {
                z_printf("HvProfileManager: the folder '%s' is no profile (refused name); skipped\n", Core::QuotedText(name.Get()).Get());
                continue;
            }
            // Makes a repeated scan harmless: a profile already listed keeps its object and its
            // place, and new folders are appended.
            if (this->FindProfile(name) >= 0)
            {
                continue;
            }
            Ptr<Game::HvUserProfile> profile = Game::HvUserProfile::Create();
            profile->SetName(name);
            // The result is not needed here. A profile that does not open still joins the list,
            // and SelectProfile tries to open it again when it is chosen.
            profile->Open();
            this->allProfiles.Append(profile);
        }
    }
    // the loader's stand-in and a scanned profile must not write one file twice
    if (Loader::LoaderServer::HasInstance())
    {
        Loader::UserProfile* standIn = Loader::LoaderServer::Instance()->GetUserProfile();
        if (standIn && !standIn->IsA(Game::HvUserProfile::RTTI))
        {
            const int i = this->FindProfile(standIn->GetName());
            if (i >= 0)
            {
                if (standIn->IsOpen())
                {
                    standIn->GetStream().Close(true);
                }
                Loader::LoaderServer::Instance()->SetUserProfile(this->allProfiles[i]);
            }
        }
    }
}

// The position in allProfiles, or -1. Names are compared exactly as zString compares them. The
// index holds until the list changes, so it must be looked up again after CreateProfile or
// DeleteProfile.
int
HvProfileManager::FindProfile(const zString& name) const
{
    for (int i = 0; i < this->allProfiles.Size(); i++)
    {
        if (this->allProfiles[i]->GetName() == name)
        {
            return i;
        }
    }
    return -1;
}

//------------------------------------------------------------------------------
void
HvProfileManager::SelectProfile(const zString& name)
{
    if (!Game::HvUserProfile::IsValidProfileName(name))
    {
        this->ShowText(Game::HvUserProfile::RefusedNameMessage(name));
        return;
    }
    int i = this->FindProfile(name);
    if (i < 0)
    {
        // "editor" is the one profile made on demand; any other unknown name ends with a message
        // and leaves the present choice untouched.
        if (name != "editor")
        {
            this->ShowLocaleMessage("canntFindProfile");
            return;
        }
        // CreateProfile selects the new profile itself, so SelectProfile runs once nested inside
        // this call. The list has grown, hence the second lookup; -1 there means the creation
        // failed and has already been reported.
        this->CreateProfile("editor");
        i = this->FindProfile("editor");
        if (i < 0)
        {
            return;
        }
    }
    this->currentProfileIndex = i;
    this->currentProfileName = name;
    // every reader of the continue pair comes after a profile is chosen
    HvContinueFiles::Recover(name);
    // Selecting a profile puts the assign back to "set0"; a set chosen through SetTextureSet does
    // not outlast it.
    zFileServer2::Instance()->SetAssign(this->textureAssignName, this->profilesRoot + name + "/export/textures/set0/");
    Game::HvUserProfile* profile = this->allProfiles[i];
    // Fetched before MakeCurrent replaces it. An old profile of type HvUserProfile is left open,
    // because it belongs to allProfiles and is closed with the list.
    Loader::UserProfile* old = Loader::UserProfile::GetCurrent();
    if (old && old != profile && !old->IsA(Game::HvUserProfile::RTTI) && old->IsOpen())
    {
        // the stand-in was never chosen: nothing of it is written
        old->GetStream().Close(true);
    }
    // Comes before PushSettings, so calls there that are given no profile, such as
    // ReadVolumesFromProfile, run when this profile is already the current one.
    MakeCurrent(profile);
    // A profile that was open already is not opened again. If opening fails, the profile stays
    // chosen, but its settings are not pushed, and the services keep the values they had.
    if (!profile->IsOpen() && !profile->Open())
    {
        z_warning("the profile '%s' cannot be read ('%s'); its settings are not used\n", Core::QuotedText(name.Get()).Get(),
                  Core::QuotedText(zFileServer2::Instance()->ManglePath(profile->GetSettingsPath()).Get()).Get());
    }
    else
    {
        this->PushSettings(profile);
    }
    // A match file dropped on the program had to wait for a profile, because its database lies in
    // the profile's "save" folder. The database takes the file's base name: "duel.xyz" leads to
    // "duel.db4". A second pass finds the file there and leaves it alone.
    if (HvCommunicationManager::HasInstance() && HvCommunicationManager::Instance()->dropPending)
    {
        zString file = HvCommunicationManager::Instance()->GetDroppedPath().ExtractFileName();
        file.StripExtension();
        this->CreateSessionDatabase(file + ".db4");
    }
}

void
HvProfileManager::PushSettings(Game::HvUserProfile* profile)
{
    if (HvAchievementProgressServices::HasInstance())
    {
        HvAchievementProgressServices::Instance()->LoadHighscores(profile->GetName());
    }
    if (HvSoundShellServices::HasInstance())
    {
        HvSoundShellServices::Instance()->ReadVolumesFromProfile();
    }
    if (HvCampaignProgressServices::HasInstance())
    {
        // Both chapters fall back to 1, so a profile without progress starts at the first chapter.
        HvCampaignProgressServices::Instance()->SetChapters(ReadInt(profile, "LastChapter", 1),
                                                            ReadInt(profile, "CurrentChapter", 1));
    }
    bool quick = false;
    ReadBool(profile, "BlitzMove", quick);
    if (HvCommandServices::HasInstance())
    {
        HvCommandServices::Instance()->SetBlitzMove(quick);
    }
    // a missing "MinimapShow" repeats the info window's value
    bool shown = true;
    // The variable is used for both keys in turn, so the order of the reads matters. With
    // "InfoboxShow" false and no "MinimapShow", both windows count as hidden; with neither key
    // both are shown; with just "MinimapShow" false, the info window is shown and the minimap is
    // not.
    ReadBool(profile, "InfoboxShow", shown);
    const bool infoShown = shown;
    ReadBool(profile, "MinimapShow", shown);
    if (Gui())
    {
        Gui()->infoWindowWasIn = infoShown;
        Gui()->minimapWasIn = shown;
    }
}

// A lighter choice than SelectProfile: it neither opens the profile nor pushes its settings, and
// it shows no message. Without a "default" profile it returns and changes nothing.
void
HvProfileManager::SelectDefaultProfile()
{
    const int i = this->FindProfile("default");
    if (i < 0)
    {
        return;
    }
    this->currentProfileIndex = i;
    this->currentProfileName = "default";
    HvContinueFiles::Recover("default");
    zFileServer2::Instance()->SetAssign(this->textureAssignName, this->profilesRoot + "default/export/textures/set0/");
    MakeCurrent(this->allProfiles[i]);
    z_printf("current profile: %s\n", Core::QuotedText(this->currentProfileName.Get()).Get());
}

//------------------------------------------------------------------------------
/**
    The profile is made whole or not at all: its folder is built under a
    part name beside the others and renamed once everything is in it, and
    it joins the list only when its settings file was written. A failure
    removes what was made and says why.
*/
bool
HvProfileManager::CreateProfile(const zString& name)
{
    if (!Game::HvUserProfile::IsValidProfileName(name))
    {
        this->ShowText(Game::HvUserProfile::RefusedNameMessage(name));
        return false;
    }
    // An existing name returns false without a message, unlike the other failures; a caller that
    // wants to tell the player has to check for it.
    if (this->FindProfile(name) >= 0)
    {
        return false;
    }
    zString why;
    if (!this->CreateProfileFolder(name, why))
    {
        this->ShowCreateError(name, why);
        return false;
    }
    Ptr<Game::HvUserProfile> profile = Game::HvUserProfile::Create();
    profile->SetName(name);
    bool ok = profile->Open();
    if (ok)
    {
        profile->WriteDefaults();
        // The file is written on closing, so closing here proves that the folder can be written
        // to. The profile then opens again for use. If just this second opening fails, why is
        // empty and ShowCreateError reports "unknown error".
        ok = profile->Close();
        why = ok ? zString() : profile->GetWriteError();
        ok = ok && profile->Open();
    }
    else
    {
        why = "the settings file cannot be opened";
    }
    if (!ok)
    {
        if (profile->IsOpen())
        {
            // Closes the stream directly instead of through the profile, so nothing is written
            // into the folder that is deleted next.
            profile->GetStream().Close(true);
        }
        this->DeleteProfileFolder(name);
        this->ShowCreateError(name, why);
        return false;
    }
    // The profile must be in the list before SelectProfile looks it up; otherwise the selection
    // would report it as not found or, for "editor", begin to create it again.
    this->allProfiles.Append(profile);
    this->SelectProfile(name);
    // Music that is already playing goes on and is not started afresh.
    if (HvSoundServices::HasInstance() && !HvSoundServices::Instance()->IsPlaying("guiMusic", HvSoundServices::MusicCategory))
    {
        HvSoundServices::Instance()->PlaySound("guiMusic", HvSoundServices::MusicCategory);
    }
    return true;
}

void
HvProfileManager::ShowCreateError(const zString& name, const zString& why)
{
    const zString reason = why.IsValid() ? why : zString("unknown error");
    z_warning("the profile '%s' could not be created: %s\n", Core::QuotedText(name.Get()).Get(), reason.Get());
    this->ShowLocaleMessage("customizeCreateError");
}

bool
HvProfileManager::CreateProfileFolder(const zString& name, zString& why)
{
    // This local name does not disturb fs::path and the like below: a name in front of :: is
    // looked up among namespaces and types, and variables are ignored.
    zFileServer2* fs = zFileServer2::Instance();
    if (!fs->DirectoryExists("user:Halvane/multiplayer_sessions/"))
    {
        fs->MakePath("user:Halvane/multiplayer_sessions/");
    }
    std::error_code ec;
    const fs::path root = Native(this->profilesRoot);
    fs::create_directories(root, ec);
    if (ec)
    {
        why = ec.message().c_str();
        return false;
    }
    // mkdtemp overwrites the six X in place, so the pattern needs a writable buffer and holds the
    // real folder name afterwards. The random part keeps the attempt clear of a folder left by an
    // earlier one. Lying in the same root as the final folder, it can be renamed without copying.
    std::string pattern = (root / (std::string(name.Get()) + ".partXXXXXX")).string();
    if (0 == mkdtemp(pattern.data()))
    {
        why = Platform::ErrorText(errno).c_str();
        return false;
    }
    const fs::path part(pattern);
    bool ok = true;
    for (const char* folder : ProfileFolders)
    {
        if (!this->CopyIntoProfile(part.string().c_str(), folder, zString(), why))
        {
            this->ShowCannotCopy(folder, why);
            ok = false;
            break;
        }
    }
    std::string reason;
    if (ok)
    {
        fs::create_directories(part / "export/ai", ec);
        ok = !ec && PlaceStockPrograms(part / "export/ai", reason);
        if (ok)
        {
            fs::create_directory(part / "save", ec);
            ok = !ec;
        }
        if (ok)
        {
            // The rename is the last step, so the final name appears with the complete content. It
            // fails when a non-empty folder of that name exists, such as one the scan refused or
            // never saw; that folder is left intact.
            fs::rename(part, root / name.Get(), ec);
            ok = !ec;
        }
        if (!ok)
        {
            // An empty reason means that one of the file system calls failed, and the text then
            // comes from ec. It has to be taken before remove_all below, which reuses ec.
            why = reason.empty() ? ec.message().c_str() : reason.c_str();
        }
    }
    if (!ok)
    {
        // Reached after a failure at any step since mkdtemp, so the part folder goes with whatever
        // was already copied into it.
        fs::remove_all(part, ec);
    }
    return ok;
}

// targetRoot is a native path, while folder is relative and is also looked up behind "proj:". An
// empty files copies the whole tree; otherwise files is a list parted by colons, as in
// "a.xml:b.xml". In list mode the remaining files are still tried after a failure, and why keeps
// the last reason.
bool
HvProfileManager::CopyIntoProfile(const zString& targetRoot, const zString& folder, const zString& files, zString& why)
{
    std::error_code ec;
    const fs::path target = fs::path(targetRoot.Get()) / folder.Get();
    const fs::path source = Native(zString("proj:") + folder);
    fs::create_directories(target, ec);
    if (ec || !fs::is_directory(source, ec))
    {
        why = ec ? ec.message().c_str() : "the stock folder is missing";
        z_printf("HvProfileManager: cannot copy '%s': %s\n", Core::QuotedText(source.string().c_str()).Get(), why.Get());
        return false;
    }
    if (files.IsEmpty())
    {
        std::string reason;
        if (!CopyTree(source, target, reason))
        {
            why = reason.c_str();
            z_printf("HvProfileManager: cannot copy '%s': %s\n", Core::QuotedText(source.string().c_str()).Get(), why.Get());
            return false;
        }
        return true;
    }
    bool ok = true;
    const Util::Array<zString> list = files.Tokenize(":");
    for (int i = 0; i < list.Size(); i++)
    {
        std::string reason;
        // any file that is not copied fails the whole copy
        if (!IO::CopyWholeFile((source / list[i].Get()).c_str(), (target / list[i].Get()).c_str(), StockFileKind(source),
                               &reason))
        {
            ok = false;
            why = reason.c_str();
            z_warning("the stock file '%s' could not be copied to '%s': %s\n", Core::QuotedText(list[i].Get()).Get(), Core::QuotedText(target.string().c_str()).Get(),
                      why.Get());
            this->ShowLocaleMessage("cannot_copy_to", zString(target.string().c_str()));
        }
    }
    return ok;
}

//------------------------------------------------------------------------------
bool
HvProfileManager::DeleteProfile(const zString& name)
{
    if (!Game::HvUserProfile::IsValidProfileName(name))
    {
        this->ShowText(Game::HvUserProfile::RefusedNameMessage(name));
        return false;
    }
    const int i = this->FindProfile(name);
    if (i < 0)
    {
        this->ShowLocaleMessage("canntFindProfile");
        return false;
    }
    // The reference keeps the object alive through EraseIndex, since it is still used for its
    // paths after the loader has let it go.
    Ptr<Game::HvUserProfile> profile = this->allProfiles[i];
    if (profile->IsOpen())
    {
        // Closing writes the settings file, so it must happen before the folder is removed.
        profile->Close();
    }
    // The loader must not keep a profile whose folder is about to go. A new one is set at the end,
    // when "default" is selected.
    MakeCurrent(0);
    zFileServer2* fs = zFileServer2::Instance();
    const zString database = profile->GetDatabasePath();
    // Closes whichever game database is open, without asking whether it belongs to this profile,
    // so that no open database stands in the way of deleting the file.
    if (Db2::DbServer::HasInstance() && Db2::DbServer::Instance()->IsGameDatabaseOpen())
    {
        Db2::DbServer::Instance()->CloseGameDatabase();
    }
    if (fs->FileExists(database) && !fs->DeleteFile(database))
    {
        z_printf("HvProfileManager: the game database '%s' could not be deleted\n", Core::QuotedText(database.Get()).Get());
    }
    // A failure here is logged and does not stop the deletion: the profile leaves the list and the
    // result is still true. Its folder would be found again by a later scan.
    if (!this->DeleteProfileFolder(name))
    {
        z_printf("HvProfileManager: the folder of profile '%s' could not be deleted\n", Core::QuotedText(name.Get()).Get());
    }
    this->allProfiles.EraseIndex(i);
    if (this->currentProfileIndex == i)
    {
        this->currentProfileIndex = -1;
    }
    else if (this->currentProfileIndex > i)
    {
        // Entries behind the erased one move down by one. With the current index 2 and entry 0
        // erased, the same profile is now at 1.
        this->currentProfileIndex--;
    }
    if (this->FindProfile("default") >= 0)
    {
        this->SelectProfile("default");
    }
    else
    {
        this->SelectDefaultProfile();
    }
    return true;
}

/**
    The folder must lie directly in the profiles folder; links inside it
    are removed, never followed.
*/
bool
HvProfileManager::DeleteProfileFolder(const zString& name)
{
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(Native(this->profilesRoot), ec);
    if (ec)
    {
        return false;
    }
    const fs::path folder = root / name.Get();
    // The root was resolved through links, and the parent of the normalized path must equal it. A
    // name such as ".." or "a/b" gives another parent and is refused even if the name check let it
    // pass.
    if (!Game::HvUserProfile::IsValidProfileName(name) || folder.lexically_normal().parent_path() != root)
    {
        z_printf("HvProfileManager: '%s' is not in the profiles folder; not deleted\n", Core::QuotedText(folder.string().c_str()).Get());
        return false;
    }
    // symlink_status looks at the entry itself, so a link to nowhere still counts as present and
    // is removed. A folder that is already absent counts as success.
    if (!fs::exists(fs::symlink_status(folder, ec)))
    {
        return true;
    }
    fs::remove_all(folder, ec);
    return !ec;
}

//------------------------------------------------------------------------------
/// in the manager's order: the folders found at start by name, byte for
/// byte, as they are listed, then the profiles made since
Util::Array<zString>
HvProfileManager::GetUserProfileNames() const
{
    Util::Array<zString> names;
    for (int i = 0; i < this->allProfiles.Size(); i++)
    {
        const zString& n = this->allProfiles[i]->GetName();
        if (n != "default" && n != "editor")
        {
            names.Append(n);
        }
    }
    return names;
}

/// a texture set is one folder name
void
HvProfileManager::SetTextureSet(const zString& set)
{
    // The rule for profile names serves as the rule for a single folder name, with spaces refused
    // on top. The old assign stays when the set is refused. Whether the folder exists is not
    // checked.
    if (!Game::HvUserProfile::IsValidProfileName(set) || set.FindCharIndex(' ', 0) >= 0)
    {
        z_printf("HvProfileManager: texture set '%s' refused\n", Core::QuotedText(set.Get()).Get());
        return;
    }
    zString path = this->profilesRoot + this->currentProfileName + "/export/textures/" + set + "/";
    zFileServer2::Instance()->SetAssign(this->textureAssignName, path);
    z_printf("customizingTex: %s\n", Core::QuotedText(path.Get()).Get());
}

/**
    The file name comes from match files: it must be one safe name.
*/
bool
HvProfileManager::CreateSessionDatabase(const zString& fileName)
{
    // The profile's name is checked too, as it becomes part of the path; it can be unusable even
    // when the file name is good. A name like "../x.db4" already fails on its slash.
    if (!Loader::UserProfile::IsValidName(fileName) || fileName.ContainsCharFromSet("/\\: ") ||
        !Game::HvUserProfile::IsValidProfileName(this->currentProfileName))
    {
        z_printf("HvProfileManager: match database name '%s' refused\n", Core::QuotedText(fileName.Get()).Get());
        return false;
    }
    zFileServer2* fs = zFileServer2::Instance();
    const zString folder = this->profilesRoot + this->currentProfileName + "/save/";
    const zString path = folder + fileName;
    if (fs->FileExists(path))
    {
        // An existing database is kept as it is, so a match already under way does not lose its
        // state. It is also not noted as a start file, and a start that is called off leaves it in
        // place.
        return true;
    }
    fs->MakePath(folder);
    // made for a received match's start: a start that does not happen takes it back
    HvStartFiles::Note(path);
    zString why;
    // The note is made before the copy, so a copy that breaks off is covered by it as well.
    if (!Db2::DbServer::SafeCopyFile(Db2::DbServer::NewGameDatabasePath(), path, &why))
    {
        z_printf("HvProfileManager: the match database '%s' could not be made: %s\n",
                 Core::QuotedText(fs->ManglePath(path).Get()).Get(), why.Get());
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
void
HvProfileManager::OnSave()
{
    Game::HvUserProfile* profile = this->GetCurrentProfile();
    if (0 == profile || !profile->IsOpen())
    {
        this->ShowText("No profile is chosen: choose a profile, then save again.");
        return;
    }
    // The profile stays open here; WriteProfileValues is the method that also closes it and opens
    // it again.
    profile->WriteProgress();
}

/**
    Closing writes "profile.xml"; the profile opens again at once, so a
    setting confirmed in the options survives a program that never closes.
    The display settings are the application's, as the program's end
    writes them, so the file says what the options screen shows.
*/
void
HvProfileManager::WriteProfileValues()
{
    // Does nothing without an open profile and, unlike OnSave, shows no message.
    Game::HvUserProfile* profile = this->GetCurrentProfile();
    if (0 == profile || !profile->IsOpen())
    {
        return;
    }
    if (HvAppServices::HasInstance())
    {
        const HvAppServices* app = HvAppServices::Instance();
        // The requested width and height are stored, as the application service reports them.
        // Without that service the display values in the profile are left untouched.
        profile->WriteDisplaySettings(app->GetRequestedDisplayWidth(), app->GetRequestedDisplayHeight(),
                                      app->GetFullscreen(), app->GetShowShadows());
    }
    // Has to precede Close, because values set after the file is written would miss it.
    profile->WriteProgress();
    profile->Close();
    if (!profile->Open())
    {
        z_printf("HvProfileManager: the profile '%s' does not open again\n", Core::QuotedText(profile->GetName().Get()).Get());
    }
}

void
HvProfileManager::CloseAllProfiles()
{
    for (int i = 0; i < this->allProfiles.Size(); i++)
    {
        if (this->allProfiles[i]->IsOpen())
        {
            this->allProfiles[i]->Close();
        }
    }
    Loader::UserProfile* current = Loader::UserProfile::GetCurrent();
    // A current profile of another type is not from this list and stays current. One of this type
    // is withdrawn before Clear gives up the list's references.
    if (current && current->IsA(Game::HvUserProfile::RTTI))
    {
        MakeCurrent(0);
    }
    this->allProfiles.Clear();
    this->currentProfileIndex = -1;
}
} // namespace Managers
