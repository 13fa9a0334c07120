//------------------------------------------------------------------------------
//  hvfreeplaysetup.cc
//------------------------------------------------------------------------------
#include "game/ui/menu/hvfreeplaysetup.h"

#include <cstdlib>
#include <vector>
#include "engine/kernel/zfile.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/util/zstream.h"
#include "game/gamekernel/hvclientsetup.h"
#include "game/managers/campaign/hvfreeplaymanager.h"
#include "game/managers/campaign/hvmetahost.h"
#include "game/managers/communication/hvcommunicationmanager.h"
#include "game/managers/profile/hvuserprofile.h"
#include "platform/file/file.h"
#include "game/ui/menu/hvmenuutil.h"

namespace UI
{
namespace
{
using MenuUtil::ToUtf8;
using MenuUtil::ToAnsi;

zString
Text(const char* key)
{
    return MetaHost()->GetLocaleText(key);
}

// Compares with the computer names of the current locale, converted with ToAnsi because the player
// names passed in are ANSI. A name written under another language is therefore not recognised
// unless the texts happen to agree.
bool
IsComputerName(const zString& ansiName)
{
    for (const char* key : { "KI", "ki1", "ki2" })
    {
        if (ansiName == ToAnsi(Text(key)))
        {
            return true;
        }
    }
    return false;
}

// An external program counts as a computer player, so both kinds lead to the same game mode.
bool
IsComputerType(int t)
{
    return HvClientSetup::Computer == t || HvClientSetup::ExternalProgram == t;
}

// Writes one field and its closing ":". The percent sign has to be escaped first, otherwise the
// "%" of a fresh "%3A" would be escaped again. The value "a:b%" becomes "a%3Ab%25:", and an empty
// value still leaves a ":", so later fields keep their positions.
void
AppendField(zString& out, const zString& value)
{
    zString v = value;
    v.Replace("%", "%25");
    v.Replace(":", "%3A");
    out.Append(v);
    out.Append(":");
}

// Returns false for a missing, unreadable or empty file and leaves text unchanged in these cases.
bool
ReadFile(const zString& path, zString& text)
{
    zFileServer2* fs = zFileServer2::Instance();
    if (!fs->FileExists(path))
    {
        return false;
    }
    std::string bytes;
    if (!fs->ReadWholeFile(path, IO::FileKinds::MatchFile, bytes) || bytes.empty())
    {
        return false;
    }
    text.Set(bytes.data(), (int)bytes.size());
    return true;
}

/// a profile name that may become one part of a path
bool
IsSafeProfile(const zString& name)
{
    return Game::HvUserProfile::IsValidProfileName(name);
}
} // namespace

//------------------------------------------------------------------------------
zString
HvMatchSummary::ToText() const
{
    // The order is fixed: five header fields, then the player names, so names start at index 5 of
    // what SplitText returns. Client types, programs and free-play settings are not part of this
    // text.
    zString out;
    AppendField(out, this->currentPlayer);
    AppendField(out, this->sessionId);
    AppendField(out, this->mapName);
    AppendField(out, this->sessionType);
    AppendField(out, this->profileName);
    for (int i = 0; i < this->names.Size(); i++)
    {
        AppendField(out, this->names[i]);
    }
    return out;
}

// Reverses AppendField. A field counts only once its closing ":" is found, so "a:b" yields just
// "a", and an empty text yields an empty array.
Util::Array<zString>
HvMatchSummary::SplitText(const zString& text)
{
    Util::Array<zString> fields;
    int start = 0;
    for (int i = 0; i < text.Length(); i++)
    {
        if (':' == text[i])
        {
            zString field = text.ExtractRange(start, i - start);
            // Undone in the opposite order to AppendField. A literal "%3A" in a value was stored
            // as "%253A"; replacing "%25" first would turn it into "%3A" and then wrongly into
            // ":".
            field.Replace("%3A", ":");
            field.Replace("%25", "%");
            fields.Append(field);
            start = i + 1;
        }
    }
    return fields;
}

//------------------------------------------------------------------------------
const char*
HvFreePlaySetup::ModeKey(int t1, int t2)
{
    // The order of the two seats does not matter in any case. The result is also the locale key of
    // the mode's name, and a pair that fits none of the cases gives an empty string.
    if (1 == t1 && 1 == t2)
    {
        return "hotSeat";
    }
    if ((1 == t1 && IsComputerType(t2)) || (IsComputerType(t1) && 1 == t2))
    {
        return "playerKi";
    }
    if (IsComputerType(t1) && IsComputerType(t2))
    {
        return "KIagainstKI";
    }
    if ((1 == t1 && 2 == t2) || (2 == t1 && 1 == t2))
    {
        return "multiplayer";
    }
    return "";
}

// Returns the mode's display text, but also writes the names of computer players into the
// free-play manager. Call it before reading the player names; human names are left alone. An
// unknown pair of types returns an empty text and changes nothing.
zString
HvFreePlaySetup::GetGameModeText()
{
    Managers::HvFreeplayManager* free = Managers::HvFreeplayManager::Instance();
    const int t1 = free->GetPlayer1Type();
    const int t2 = free->GetPlayer2Type();
    const zString key = ModeKey(t1, t2);
    if (key.IsEmpty())
    {
        return zString();
    }
    if (key == "playerKi")
    {
        if (1 == t1)
        {
            free->SetPlayer2Name(ComputerName(t2, free->GetPlayer2Program(), "KI"));
        }
        else
        {
            free->SetPlayer1Name(ComputerName(t1, free->GetPlayer1Program(), "KI"));
        }
    }
    else if (key == "KIagainstKI")
    {
        // Two different keys keep the players distinguishable when both use the locale names.
        free->SetPlayer1Name(ComputerName(t1, free->GetPlayer1Program(), "ki1"));
        free->SetPlayer2Name(ComputerName(t2, free->GetPlayer2Program(), "ki2"));
    }
    return Text(key.Get());
}

// "NONE" is the stored mark for no program, so it counts the same as an empty string.
bool
HvFreePlaySetup::HasProgram(const zString& program)
{
    return program.IsValid() && program != "NONE";
}

// Names a computer player after its program, or by the locale text when there is no external
// program. The path's file name loses "-" and ":", then its extension, then any excess length:
// "my-bot.exe" becomes "mybot".
zString
HvFreePlaySetup::ComputerName(int clientType, const zString& program, const char* localeKey)
{
    if (HvClientSetup::ExternalProgram != clientType || !HasProgram(program))
    {
        return ToAnsi(Text(localeKey));
    }
    // the program's file name, as a player name may hold it
    zString name = CleanPlayerName(program.ExtractFileName());
    const int exe = name.FindStringIndex(".exe", 0);
    // Strictly greater than zero, so a file called just ".exe" keeps its name instead of becoming
    // empty.
    if (exe > 0)
    {
        name.TerminateAtIndex(exe);
    }
    // Cut after the extension is gone, so ".exe" does not use up part of the permitted length.
    if (name.Length() > MaxPlayerNameChars)
    {
        name.TerminateAtIndex(MaxPlayerNameChars);
    }
    // A file name made up only of removed characters ends up empty; the locale name then steps in.
    return name.IsValid() ? name : ToAnsi(Text(localeKey));
}

zString
HvFreePlaySetup::StartQuestion(const zString& mapName)
{
    Managers::HvFreeplayManager* free = Managers::HvFreeplayManager::Instance();
    // Must come before the names are read, since this call refreshes the computer names in the
    // manager.
    const zString mode = GetGameModeText();
    zString first = ToUtf8(free->GetPlayer1Name());
    zString second = ToUtf8(free->GetPlayer2Name());
    if (free->GetComputerStarts())
    {
        // the match start exchanges the seats
        const zString t = first;
        // Only the local copies are exchanged; the manager's seats stay as they are.
        first = second;
        second = t;
    }
    zString q = Text("currentFreeplaySettings");
    q.Append("\n\n");
    q.Append(Text("gameMode"));
    q.Append(" ");
    q.Append(mode);
    q.Append("\n");
    q.Append(Text("headlineMaps"));
    q.Append(": ");
    q.Append(ToUtf8(mapName));
    q.Append("\n\n");
    q.Append(Text("player1"));
    q.Append(": ");
    q.Append(first);
    q.Append("\n");
    q.Append(Text("player2"));
    q.Append(": ");
    q.Append(second);
    return q;
}

// The mode comes from the manager's current settings, so the question describes a saved match only
// after ReadSavedMatchSettings has applied it.
zString
HvFreePlaySetup::ContinueQuestion()
{
    zString q = Text("resetFreeplaySettingForSavegame");
    q.Append(" ");
    q.Append(GetGameModeText());
    q.Append(".");
    return q;
}

//------------------------------------------------------------------------------
zString
HvFreePlaySetup::SavedGamePath(const zString& mapName)
{
    // Neither name is checked here. HasSavedGame rejects an empty map name and an invalid profile
    // name before it asks for the path.
    zString path;
    path.Format("user:Halvane/profiles/%s/save/%s.hvs", MetaHost()->GetProfileName().Get(), mapName.Get());
    return path;
}

bool
HvFreePlaySetup::HasSavedGame(const zString& mapName)
{
    if (mapName.IsEmpty() || !IsSafeProfile(MetaHost()->GetProfileName()))
    {
        return false;
    }
    zFileServer2* fs = zFileServer2::Instance();
    const zString path = SavedGamePath(mapName);
    // A file of zero bytes does not count as a saved game, in line with ReadFile, which refuses it
    // too.
    return fs->FileExists(path) && fs->GetFileSize(path) >= 1;
}

// Fills summary from the session header, the optional free-play settings and the client list. On
// false, error is set and summary may be partly filled, so it should not be applied.
bool
HvFreePlaySetup::ReadSessionSummary(const zString& xml, HvMatchSummary& summary, zString& error)
{
    summary = HvMatchSummary();
    zStream stream;
    stream.SetFatalErrors(false);
    stream.SetUTF8Conversion(true);
    // The size is checked before parsing, so an oversized text never reaches the XML reader.
    bool ok = HvSession::FitsBounds(xml);
    if (!ok)
    {
        error = "the saved game is far larger than any match";
    }
    else if (!(ok = stream.OpenString(xml)))
    {
        error = "the saved game is no XML document";
    }
    else if (!stream.HasNode("/Session/SessionHeader"))
    {
        error = "the saved game has no session header";
        ok = false;
    }
    if (ok)
    {
        stream.SetToNode("/Session/SessionHeader");
        // Header fields are optional: a missing one becomes an empty string and does not fail the
        // read.
        summary.currentPlayer = stream.GetOptString("CurrentPlayer", zString());
        summary.sessionId = stream.GetOptString("Session_ID", zString());
        summary.mapName = stream.GetOptString("MapName", zString());
        summary.sessionType = stream.GetOptString("SessionType", zString());
        summary.profileName = stream.GetOptString("ProfileName", zString());
        if (stream.HasNode("/Session/FreeplaySettings/Row"))
        {
            stream.SetToNode("/Session/FreeplaySettings/Row");
            summary.freeplaySettings = stream.GetOptString("Value", zString());
        }
        if (stream.HasNode("/Session/ClientSetupList") && stream.SetToNode("/Session/ClientSetupList") &&
            stream.SetToFirstChild("Client"))
        {
            do
            {
                HvClientSetup setup;
                // The first client without readable data ends the loop; those before it are kept.
                // Names, types and programs are appended together, so one index addresses the same
                // player in all three arrays.
                if (!stream.HasAttr("data") || HvClientSetup::ParseOk != setup.Parse(stream.GetString("data")))
                {
                    break;
                }
                summary.names.Append(ToAnsi(setup.GetPlayerName()));
                summary.clientTypes.Append(setup.GetClientType());
                summary.programs.Append(setup.GetExternalProgram());
            } while (stream.SetToNextChild("Client"));
        }
        // ApplySummary reads entries 0 and 1 without checking, so two players are the minimum.
        if (summary.names.Size() < 2)
        {
            error = "the saved game has fewer than two readable players";
            ok = false;
        }
    }
    // The stream can be open after failures too, for example when the header is missing, but not
    // when the size check failed.
    if (stream.IsOpen())
    {
        stream.Close(true);
    }
    return ok;
}

// Expects a summary that ReadSessionSummary accepted. Types and programs are set only for a
// "Freeplay" session and a "Remote" one is seated by the communication manager, while the names
// are taken over for any session type.
void
HvFreePlaySetup::ApplySummary(const HvMatchSummary& summary)
{
    Managers::HvFreeplayManager* free = Managers::HvFreeplayManager::Instance();
    if (summary.sessionType == "Freeplay")
    {
        for (int i = 0; i < 2; i++)
        {
            int type = summary.clientTypes[i];
            zString program = summary.programs[i];
            // An external player without a program cannot be run as one and becomes an ordinary
            // computer player; its program then ends as "NONE" below.
            if (HvClientSetup::ExternalProgram == type && (program.IsEmpty() || program == "NONE"))
            {
                type = HvClientSetup::Computer;
            }
            if (HvClientSetup::LocalHuman != type && !IsComputerType(type))
            {
                // an older or foreign save: computer players by their locale names
                type = IsComputerName(summary.names[i]) ? HvClientSetup::Computer : HvClientSetup::LocalHuman;
            }
            if (HvClientSetup::ExternalProgram != type)
            {
                program = "NONE";
            }
            if (0 == i)
            {
                free->SetPlayer1Type(type);
                free->SetPlayer1Program(program);
            }
            else
            {
                free->SetPlayer2Type(type);
                free->SetPlayer2Program(program);
            }
        }
    }
    else if (summary.sessionType == "Remote")
    {
        // An empty or non-numeric current player gives 0 from atoi.
        Managers::HvCommunicationManager::SeatRemotePlayers(summary.sessionId, atoi(summary.currentPlayer.Get()));
    }
    free->SetPlayer1Name(summary.names[0]);
    free->SetPlayer2Name(summary.names[1]);
    // Without stored settings the manager keeps the ones it has.
    if (summary.freeplaySettings.IsValid())
    {
        free->ReadFreeplaySettings(summary.freeplaySettings);
    }
}

// The manager is touched only after the whole summary was read successfully, so a failed read
// leaves the current settings intact.
bool
HvFreePlaySetup::ReadSavedMatchSettings(const zString& path, zString& error)
{
    zString text;
    if (!ReadFile(path, text))
    {
        error.Format("the saved game '%s' cannot be read", Core::QuotedText(path.Get()).Get());
        return false;
    }
    HvMatchSummary summary;
    if (!ReadSessionSummary(text, summary, error))
    {
        return false;
    }
    ApplySummary(summary);
    return true;
}

//------------------------------------------------------------------------------
bool
HvFreePlaySetup::IsValidPlayerName(const zString& name)
{
    // The same two characters are removed by CleanPlayerName; both places must change together.
    return !name.ContainsCharFromSet("-:");
}

// The result can be empty, which callers have to handle, as ComputerName does with its locale
// name.
zString
HvFreePlaySetup::CleanPlayerName(const zString& name)
{
    zString out;
    for (int i = 0; i < name.Length(); i++)
    {
        if ('-' != name[i] && ':' != name[i])
        {
            out.AppendRange(name.Get() + i, 1);
        }
    }
    return out;
}

// Shortens a text for display: everything from ".exe" on is dropped, then the length is limited in
// characters, not bytes. Unlike in ComputerName, a text that starts with ".exe" becomes empty.
zString
HvFreePlaySetup::ChoiceCaption(const zString& text)
{
    zString caption = text;
    const int exe = caption.FindStringIndex(".exe", 0);
    if (exe >= 0)
    {
        caption.TerminateAtIndex(exe);
    }
    int chars = 0;
    for (int i = 0; i < caption.Length(); i++)
    {
        // a character starts at every byte that is no UTF-8 continuation byte
        if (0x80 != ((unsigned char)caption[i] & 0xC0))
        {
            // Tested when the next character begins, so the last one kept retains all its bytes.
            // With a limit of 2, three two-byte characters are cut at index 4.
            if (chars == MaxCaptionChars)
            {
                caption.TerminateAtIndex(i);
                break;
            }
            chars++;
        }
    }
    return caption;
}

//------------------------------------------------------------------------------
zString
HvFreePlaySetup::ProfileFolder()
{
    // An invalid profile name gives an empty string, which callers must test before building a
    // path. The folder has no trailing slash.
    const zString profile = MetaHost()->GetProfileName();
    return IsSafeProfile(profile) ? zString("user:Halvane/profiles/") + profile : zString();
}

// Finds out by creating and deleting a small probe file. As a side effect the profile folder is
// created if it does not exist yet.
bool
HvFreePlaySetup::CanWriteProfileFolder()
{
    const zString folder = ProfileFolder();
    if (folder.IsEmpty())
    {
        return false;
    }
    zFileServer2* fs = zFileServer2::Instance();
    const zString probe = folder + "/.write_check";
    fs->MakePath(folder);
    zFile* file = fs->NewFileObject();
    const bool ok = file->Open(probe, "wb");
    if (ok)
    {
        file->Close();
        fs->DeleteFile(probe);
    }
    // The file object belongs to this method and is deleted whether or not it could be opened.
    delete file;
    return ok;
}

// subFolder is joined as it is, so it needs a slash at both ends. A missing folder or invalid
// profile gives an empty list.
Util::Array<zString>
HvFreePlaySetup::ScanSetFolders(const char* subFolder)
{
    Util::Array<zString> list;
    const zString profile = ProfileFolder();
    if (profile.IsEmpty())
    {
        return list;
    }
    const zString folder = profile + subFolder;
    zFileServer2* fs = zFileServer2::Instance();
    if (fs->DirectoryExists(folder))
    {
        const Util::Array<zString> dirs = fs->ListDirectories(folder);
        for (int i = 0; i < dirs.Size(); i++)
        {
            list.Append(folder + dirs[i].ExtractFileName());
        }
    }
    return list;
}

Util::Array<zString>
HvFreePlaySetup::ScanPrograms()
{
    Util::Array<zString> list;
    const zString profile = ProfileFolder();
    if (profile.IsEmpty())
    {
        return list;
    }
    const zString folder = profile + "/export/ai/";
    zFileServer2* fs = zFileServer2::Instance();
    if (!fs->DirectoryExists(folder))
    {
        return list;
    }
    const Util::Array<zString> files = fs->ListFiles(folder);
    for (int i = 0; i < files.Size(); i++)
    {
        const zString path = folder + files[i].ExtractFileName();
        // The platform check needs the native path, while the list keeps the "user:" form.
        if (Platform::PathIsExecutable(fs->ManglePath(path).Get()))
        {
            list.Append(path);
        }
    }
    return list;
}
} // namespace UI
