//------------------------------------------------------------------------------
//  userprofile.cc
//------------------------------------------------------------------------------
#include "framework/loader/userprofile.h"
#include "framework/foundation/server.h"
#include "engine/kernel/zfileserver2.h"

// Keeps a player's settings in an XML file below the "user:" directory and builds the paths of
// everything else stored per profile. The application name and the profile name together give the
// directory, so the name must be set and valid before Open. User and character profiles share
// OpenFile, which leaves the stream on the Profile element, and Close writes the file back and
// keeps the error if that fails. One profile can be current, and character files are placed in its
// directory.
FoundationImplementClass(Loader::UserProfile, Foundation::RefCounted)
FoundationImplementClass(Loader::CharacterProfile, Loader::UserProfile)

namespace Loader
{

namespace
{
// A static inside the function is made on first use, so SetAppName also works while other files'
// globals are still being constructed.
zString& AppName() { static zString name("Halvane"); return name; }
// Holds no reference. Whoever makes a profile current must keep it alive, and the destructor
// resets the pointer if it still names the dying profile.
UserProfile* Current = 0;

zString
Native(const zString& path)
{
    // Without a file server the path is passed on unchanged.
    return zFileServer2::HasInstance() ? zFileServer2::Instance()->ManglePath(path) : path;
}
} // namespace

UserProfile::UserProfile() {}

UserProfile::~UserProfile()
{
    if (Current == this)
    {
        Current = 0;
    }
    if (this->stream.IsOpen())
    {
        // The result is dropped here. Code that needs to know whether the settings were saved must
        // call Close before it releases the profile.
        this->stream.Close();
    }
}

// Takes effect only while the foundation server is absent or has no application name, as
// GetAppName prefers that one.
void UserProfile::SetAppName(const zString& appName) { AppName() = appName; }

/// the foundation server's application name; the set name without one
const zString&
UserProfile::GetAppName()
{
    if (Foundation::Server::HasInstance() && Foundation::Server::Instance()->GetAppName().IsValid())
    {
        return Foundation::Server::Instance()->GetAppName();
    }
    return AppName();
}
void UserProfile::SetCurrent(UserProfile* profile) { Current = profile; }
UserProfile* UserProfile::GetCurrent() { return Current; }

//------------------------------------------------------------------------------
/**
    One path part, any UTF-8 text otherwise: no "/", "\" or ":" (the
    engine's path separators), no control characters, not "." or ".."
    and no "..".
*/
bool
UserProfile::IsValidName(const zString& n)
{
    // ".." is refused anywhere, so "a..b" fails while "a.b" passes. The single dot needs its own
    // test because it contains no "..".
    if (n.IsEmpty() || (n.Length() > MaxNameLength) || (n.FindStringIndex("..", 0) >= 0) || (n == "."))
    {
        return false;
    }
    // Bytes are compared unsigned. As signed characters the UTF-8 bytes from 0x80 up would be
    // negative, fall below 0x20 and be refused.
    const unsigned char* s = (const unsigned char*)n.Get();
    for (int i = 0; i < n.Length(); i++)
    {
        if ((s[i] < 0x20) || (s[i] == 0x7f) || (s[i] == '/') || (s[i] == '\\') || (s[i] == ':'))
        {
            return false;
        }
    }
    return true;
}

bool
UserProfile::SetName(const zString& n)
{
    if (!IsValidName(n))
    {
        z_printf("Loader::UserProfile::SetName(): refused profile name '%s': use at most %d characters, without '/', '\\', ':', '..' or control characters\n",
                 Core::QuotedText(n.Get()).Get(), (int)MaxNameLength);
        // A refused name leaves the former one in place.
        return false;
    }
    // Only paths built from now on use the new name. A stream already open stays with its old file
    // until Open is called again.
    this->name = n;
    return true;
}

//------------------------------------------------------------------------------
zString
UserProfile::GetProfileRootDirectory()
{
    zString s;
    s.Format("user:%s", GetAppName().Get());
    return s;
}

Util::Array<zString>
UserProfile::ListRootFolders()
{
    return zFileServer2::Instance()->ListDirectories(GetProfileRootDirectory());
}

Util::Array<zString>
UserProfile::ListProfiles()
{
    return zFileServer2::Instance()->ListDirectories(GetProfileRootDirectory() + "/profiles");
}

zString
UserProfile::GetProfileDirectory() const
{
    zString s;
    // For application "Game" and profile "default" this gives "user:Game/profiles/default". The
    // database, save and settings paths all start with it.
    s.Format("%s/profiles/%s", GetProfileRootDirectory().Get(), this->name.Get());
    return s;
}

zString UserProfile::GetDatabasePath() const { return this->GetProfileDirectory() + "/game.db4"; }
zString UserProfile::GetSaveGameDirectory() const { return this->GetProfileDirectory() + "/save"; }
zString UserProfile::GetSaveGamePath(const zString& saveName) const { return this->GetSaveGameDirectory() + "/" + saveName; }
zString UserProfile::GetSettingsPath() const { return this->GetProfileDirectory() + "/profile.xml"; }

//------------------------------------------------------------------------------
/**
    A settings file that cannot be read is refused (false), not fatal:
    profiles are the player's files.
*/
bool
UserProfile::OpenFile(const zString& path)
{
    // Opening again first closes the file opened before, so one profile object has at most one
    // file open.
    if (this->stream.IsOpen())
    {
        this->stream.Close();
    }
    this->stream.SetFilename(Native(path));
    // Must come before Open, so that a damaged file makes it return false and does not end the
    // program.
    this->stream.SetFatalErrors(false);
    this->stream.ClearError();
    if (!this->stream.Open(zStream::ReadWrite))
    {
        z_printf("Loader::UserProfile::Open(): cannot open '%s'\n", Core::QuotedText(path.Get()).Get());
        return false;
    }
    // A new file has no root element yet. Without this one the SetToNode below would fail and a
    // first start would be refused.
    if (this->stream.FileCreated())
    {
        this->stream.BeginNode("Profile");
        this->stream.EndNode();
    }
    if (!this->stream.SetToNode("/Profile"))
    {
        z_printf("Loader::UserProfile::Open(): '%s' has no element Profile\n", Core::QuotedText(path.Get()).Get());
        this->stream.Close(true);
        return false;
    }
    return true;
}

bool
UserProfile::Open()
{
    // A new profile has no name until SetName accepts one. An empty name would put the settings
    // file in the profiles directory itself.
    if (!IsValidName(this->name))
    {
        z_printf("Loader::UserProfile::Open(): the profile has no valid name\n");
        return false;
    }
    return this->OpenFile(this->GetSettingsPath());
}

bool
UserProfile::Close()
{
    // The stored error describes the latest Close only. Closing a profile that is not open counts
    // as success.
    this->writeError.Clear();
    if (!this->stream.IsOpen())
    {
        return true;
    }
    // Errors left from earlier work on the stream are cleared, so that they do not mix with the
    // result of saving.
    this->stream.ClearError();
    if (this->stream.Close())
    {
        return true;
    }
    this->writeError = this->stream.GetSaveError();
    z_warning("The settings of profile '%s' could not be saved: %s\n", Core::QuotedText(this->name.Get()).Get(), this->writeError.Get());
    return false;
}

bool
UserProfile::HasAttr(const zString& attrName)
{
    // Looks at the node the stream stands on, which is Profile right after opening.
    return this->stream.HasAttr(attrName);
}

//------------------------------------------------------------------------------
bool
CharacterProfile::Open(const zString& characterName)
{
    UserProfile* user = GetCurrent();
    // A character file belongs to the current user profile, so one must be set first. The name
    // becomes part of the path and has to pass the same check as a profile name.
    if ((0 == user) || !IsValidName(characterName))
    {
        z_printf("Loader::CharacterProfile::Open(): refused character '%s'\n", Core::QuotedText(characterName.Get()).Get());
        return false;
    }
    zString path;
    // With the user directory "user:Game/profiles/default" and the character "Ann" the file is
    // "user:Game/profiles/default/character/Ann.xml".
    path.Format("%s/character/%s.xml", user->GetProfileDirectory().Get(), characterName.Get());
    return this->OpenFile(path);
}

} // namespace Loader
