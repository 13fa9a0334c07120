#pragma once
//------------------------------------------------------------------------------
/**
    @class Loader::UserProfile

    The per-player folder: "user:<App>/profiles/<name>" with the settings
    file "profile.xml" (root element "Profile", one attribute per
    setting), the game database "game.db4" of the current game and the
    folder "save" of saved games. The path operations only compose text.

    Profile, save and character names become parts of paths, so they are
    checked first (IsValidName): no separators, no "..", no control
    characters, at most MaxNameLength bytes.

    @class Loader::CharacterProfile

    One character's settings file "<character>.xml" in the folder
    "character" of the current user profile's folder.
*/
#include "engine/util/zstream.h"
#include "framework/foundation/refcounted.h"
#include "foundation/core/ptr.h"
#include "foundation/util/array.h"

namespace Loader
{
class UserProfile : public Foundation::RefCounted
{
    FoundationDeclareClass(UserProfile);
public:
    enum { MaxNameLength = 64 };

    UserProfile();

    /// false (with a message, name unchanged) for a name that is not safe in a path
    bool SetName(const zString& name);
    const zString& GetName() const { return this->name; }

    /// the folder name under "user:" for programs without a foundation
    /// server ("Halvane"); with one, its application name holds
    static void SetAppName(const zString& appName);
    /// the application's folder name under "user:"
    static const zString& GetAppName();
    /// a name that may become one part of a path
    static bool IsValidName(const zString& name);
    /// "user:<App>"
    static zString GetProfileRootDirectory();
    /// the folders in "<root>/profiles"
    static Util::Array<zString> ListProfiles();
    /// the folders directly in the profile root
    static Util::Array<zString> ListRootFolders();
    /// the current user profile (set by the loader server; null when none)
    static void SetCurrent(UserProfile* profile);
    static UserProfile* GetCurrent();

    zString GetProfileDirectory() const;
    zString GetDatabasePath() const;
    zString GetSaveGameDirectory() const;
    zString GetSaveGamePath(const zString& saveName) const;
    zString GetSettingsPath() const;

    /// opens (or creates) the settings file and moves to "/Profile"
    virtual bool Open();
    /// writes the settings file, whole or not at all; false (said on
    /// stderr, the old file kept) when it cannot be written
    virtual bool Close();
    /// why the last Close could not write the file
    const zString& GetWriteError() const { return this->writeError; }
    bool IsOpen() const { return this->stream.IsOpen(); }
    /// the current element has the attribute
    bool HasAttr(const zString& attrName);
    /// the settings as an XML stream; its current element is "Profile"
    zStream& GetStream() { return this->stream; }

protected:
    ~UserProfile() override;
    bool OpenFile(const zString& path);

    zString name;
    zStream stream;
    zString writeError;
};

//------------------------------------------------------------------------------
class CharacterProfile : public UserProfile
{
    FoundationDeclareClass(CharacterProfile);
public:
    /// the character's file in the current user profile's folder
    virtual bool Open(const zString& characterName);
    using UserProfile::Open;
};
} // namespace Loader
