//------------------------------------------------------------------------------
//  hvcommunicationmanager.cc
//------------------------------------------------------------------------------
#include "game/managers/communication/hvcommunicationmanager.h"
#include <cstring>
#include <string>
#include "engine/kernel/zfile.h"
#include "engine/kernel/zfileserver2.h"
#include "foundation/io/xmltext.h"
#include "framework/locale/localeserver.h"
#include "game/gamekernel/hvmap.h"
#include "game/gamekernel/hvsessionshell.h"
#include "game/managers/command/hvcommandcheck.h"
#include "game/managers/gui/hvguimanager.h"
#include "game/managers/profile/hvuserprofile.h"
#include "game/managers/render/hvlivemap.h"
#include "game/managers/session/hvsessionhost.h"
#include "game/managers/session/hvsessionmanager.h"
#include "game/managers/session/hvstartfiles.h"
#include "game/services/hvappservices.h"
#include "game/services/hvcommandservices.h"
#include "game/services/hvprogressservices.h"
#include "game/services/hvsessionservices.h"
#include "platform/file/atomicfile.h"

// Takes match files dropped on the game, decides whether they may be played, and reads and writes
// match and map files. DroppedFile checks a file first; a move for the running remote match goes
// straight to the session manager, any other admitted match becomes a question to the player.
// OnFrame picks up the answer, copies the file to the incoming folder and opens the screen from
// which LoadDroppedMatch can take it up. AdmitFile and AdmitMatch are the gate on both paths: they
// compare the received match with the kept one and hand back the text to use. The drop's state
// lives in droppedPath, receivedMatch and a few flags until ResetDrop clears them, so a load has
// to come before that call.
FoundationImplementClass(Managers::HvCommunicationManager, Game::Manager);

namespace Managers
{
HvCommunicationManager* HvCommunicationManager::Singleton = 0;

namespace
{
// A kept match lies directly in this folder as its session key plus ".hvs". The incoming folder is
// inside it, which is why IsKeptFile compares the exact parent folder and not just a prefix.
const char* const SessionsFolder = "user:Halvane/multiplayer_sessions/";
/// dropped files waiting to be loaded; kept in the sessions folder once played
const char* const IncomingFolder = "user:Halvane/multiplayer_sessions/incoming/";

// Null while no GUI manager exists. Callers test the result each time, so the file checks also
// work in a program without windows.
Managers::HvGuiManager*
Gui()
{
    return Managers::HvGuiManager::HasInstance() ? Managers::HvGuiManager::Instance() : 0;
}

HvAppServices*
App()
{
    return HvAppServices::HasInstance() ? HvAppServices::Instance() : 0;
}

// Without a locale server the key itself is returned, so a message box still shows something that
// can be told apart.
zString
LocaleText(const char* key)
{
    return Locale::LocaleServer::HasInstance() ? Locale::LocaleServer::Instance()->GetLocaleText(key) : zString(key);
}

/// the text after the last '/', else '\', else ':'
zString
FilePart(const zString& path)
{
    // The separators are tried in order, not by position: "user:a/b.hvs" is cut at '/' and gives
    // "b.hvs", while "user:b.hvs" has neither slash and is cut at ':'. A path without any
    // separator comes back whole.
    const char* s = path.Get();
    const char* cut = strrchr(s, '/');
    if (!cut)
    {
        cut = strrchr(s, '\\');
    }
    if (!cut)
    {
        cut = strrchr(s, ':');
    }
    return cut ? zString(cut + 1) : path;
}

/// the text after the last '.', empty without one
zString
Extension(const zString& path)
{
    // The dot is searched in the whole path and the case is kept: "x.HVS" gives "HVS", which is
    // not equal to "hvs". A dot in a folder name counts too when the file has none: "a.b/c" gives
    // "b/c".
    const char* dot = strrchr(path.Get(), '.');
    return dot ? zString(dot + 1) : zString();
}

/// one folder name of a rule or texture set: letters, digits and "_"
bool
IsSetName(const zString& s)
{
    // 1 to 32 characters. As neither '.', '/' nor ':' is in the set, a name that passes is one
    // path step and cannot lead out of its parent folder.
    return s.IsValid() && s.Length() <= 32 &&
           s.CheckValidCharSet("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_");
}

/// a rule-set folder of a profile or the stock one
bool
IsRuleSetFolder(const zString& folder)
{
    const zString stock("proj:export/data/tables/db/");
    const zString profiles("user:Halvane/profiles/");
    const zString tables("/export/data/tables/db/");
    const int len = folder.Length();
    // The length test comes first so that the last character is read only from a text that has
    // one. The closing '/' is required here and cut off below, since IsSetName would refuse it.
    if (len < 2 || folder[len - 1] != '/')
    {
        return false;
    }
    zString inner = folder.ExtractRange(0, len - 1);
    // Strictly longer than the stock path, so at least one character is left for the set name:
    // "proj:export/data/tables/db/std/" leaves "std", the bare stock folder leaves nothing and
    // falls through to the refusal below.
    if (inner.Length() > stock.Length() && inner.ExtractRange(0, stock.Length()) == stock)
    {
        return IsSetName(inner.ExtractToEnd(stock.Length()));
    }
    if (inner.Length() <= profiles.Length() || inner.ExtractRange(0, profiles.Length()) != profiles)
    {
        return false;
    }
    zString rest = inner.ExtractToEnd(profiles.Length());
    // For "user:Halvane/profiles/P1/export/data/tables/db/std/" rest is
    // "P1/export/data/tables/db/std" and at is 2: "P1" is checked as the profile and "std" as the
    // set. An index of 0 would mean an empty profile name, a negative one that the tables path is
    // not there.
    const int at = rest.FindStringIndex(tables, 0);
    if (at <= 0)
    {
        return false;
    }
    return Game::HvUserProfile::IsValidProfileName(rest.ExtractRange(0, at)) &&
           IsSetName(rest.ExtractToEnd(at + tables.Length()));
}

/// the first free text of the match beyond its bound: every text of it
/// is shown, stored and sent on, so none may be of any length
zString
NameBeyondBound(const HvSession& match)
{
    // text points into the match, so the list may not outlive it. what is held by value because
    // the names of the client setup fields are built in variables that end with each pass of the
    // loop.
    struct Field
    {
        zString what;
        const zString* text;
        int bound;
    };
    Util::Array<Field> fields;
    fields.Append({ "the MapName", &match.GetMapName(), HvSession::MaxNameLength });
    fields.Append({ "the LevelName", &match.GetLevelName(), HvSession::MaxNameLength });
    fields.Append({ "the MapStatistics", &match.GetMapStatistics(), HvSession::MaxRowValueLength });
    fields.Append({ "the FreeplaySettings", &match.GetFreeplaySettings(), HvSession::MaxRowValueLength });
    for (int i = 0; i < match.GetClientSetups().Size(); i++)
    {
        const HvClientSetup& setup = match.GetClientSetups()[i];
        zString name, reserved;
        name.Format("the player name of client setup %d", i + 1);
        reserved.Format("the reserved text of client setup %d", i + 1);
        fields.Append({ name, &setup.GetPlayerName(), HvSession::MaxNameLength });
        fields.Append({ reserved, &setup.GetReservedText(), HvSession::MaxNameLength });
    }
    for (int i = 0; i < fields.Size(); i++)
    {
        // A text of exactly the bound passes. The fields are tested in the order they were
        // appended, so the reason names the first one too long even when several are.
        if (fields[i].text->Length() > fields[i].bound)
        {
            zString why;
            why.Format("%s holds %d bytes, more than %d", fields[i].what.Get(), fields[i].text->Length(),
                       fields[i].bound);
            return why;
        }
    }
    return zString();
}

/// a match read without handing its rows to the shell's managers
int
ReadDetached(HvSession& session, const zString& text)
{
    return session.ReadDetached(text);
}

/// the newest move of the match, or null
const HvGameMove*
LastMove(const HvSession& match)
{
    // Walks back over turns without moves, because the list may end with the empty turn that is
    // opened after a complete one. The pointer returned leads into the match and holds only while
    // its turns are left unchanged.
    const Util::Array<HvGameTurn>& turns = match.GetTurns();
    for (int t = turns.Size() - 1; t >= 0; t--)
    {
        if (turns[t].GetNumMoves() > 0)
        {
            return &turns[t].GetMove(turns[t].GetNumMoves() - 1);
        }
    }
    return 0;
}

// The measure by which ReadKeptMatch tells which of several files of one match is furthest on.
int
CountMoves(const HvSession& match)
{
    int n = 0;
    for (int t = 0; t < match.GetTurns().Size(); t++)
    {
        n += match.GetTurns()[t].GetNumMoves();
    }
    return n;
}

/// the file lies in the multiplayer sessions folder itself: a kept match
bool
IsKeptFile(const zString& path)
{
    zFileServer2* fs = zFileServer2::Instance();
    // Both sides are mangled first, so a path written with "user:" and the same place written as a
    // native path compare equal. The folder loses its closing '/' because the file's path is cut
    // in front of its last '/'. A file in "incoming/" therefore has another parent and is not a
    // kept one.
    zString folder = fs->ManglePath(SessionsFolder);
    folder.TrimRight("/");
    zString own = fs->ManglePath(path);
    const char* cut = strrchr(own.Get(), '/');
    if (!cut)
    {
        return false;
    }
    own.TerminateAtIndex((int)(cut - own.Get()));
    return own == folder;
}

/// the refusal's reason for the log
const char*
RefusalReason(const zString& key)
{
    // The last return also serves "errorSessionWrong". Refusals that carry a why of their own,
    // such as "mp_turns_disagree", are logged with that and do not come here.
    if (key == "mp_no_new_turn")
    {
        return "it holds no new turn of the kept match";
    }
    if (key == "mp_older_turn")
    {
        return "it is older than the kept match";
    }
    if (key == "mp_changed_turn")
    {
        return "a move already played differs from the kept match";
    }
    if (key == "mp_not_opponents_turn")
    {
        return "it is not the opponent's next turn";
    }
    if (key == "mp_several_moves")
    {
        return "it adds more moves than the opponent's next one";
    }
    return "it does not fit the running match";
}

/// a text for a one-line reason: control characters shown as '?', cut short
zString
Quoted(const zString& text)
{
    std::string out;
    // The limit is 60 bytes, not characters, so a multi-byte UTF-8 character at the end may be cut
    // in two. A text of exactly 60 bytes gets no dots, one of 61 does.
    for (int i = 0; i < text.Length() && out.size() < 60; i++)
    {
        const unsigned char c = (unsigned char)text[i];
        out += c < 0x20 ? '?' : (char)c;
    }
    if (text.Length() > 60)
    {
        out += "...";
    }
    return zString(out.c_str());
}

/// where two texts first differ: the received line and the kept one
zString
FirstDifference(const zString& received, const zString& kept)
{
    const char* a = received.Get();
    const char* b = kept.Get();
    const char* lineA = a;
    const char* lineB = b;
    // Both pointers move in step over the common beginning, so the two line starts stand at the
    // same offset. The loop ends at the first differing byte or at the end of the received text;
    // when the kept text is the shorter one, its closing zero is the difference.
    while (*a && *a == *b)
    {
        if ('\n' == *a)
        {
            lineA = a + 1;
            lineB = b + 1;
        }
        a++;
        b++;
    }
    const char* endA = strchr(lineA, '\n');
    const char* endB = strchr(lineB, '\n');
    zString lineOfA, lineOfB;
    // from a little before the first difference of a long line
    int skip = (int)(a - lineA) > 30 ? (int)(a - lineA) - 20 : 0;
    // With the difference at offset 50 of its line, skip is 30 and the quote starts 20 bytes
    // before it; at offset 30 or less the line is shown from its start. The same skip fits both
    // lines, since they agree up to the difference, and neither length below can become negative.
    const char* const more = skip > 0 ? "..." : "";
    lineOfA.Set(lineA + skip, endA ? (int)(endA - lineA) - skip : (int)strlen(lineA) - skip);
    lineOfB.Set(lineB + skip, endB ? (int)(endB - lineB) - skip : (int)strlen(lineB) - skip);
    lineOfA.TrimLeft(" ");
    lineOfB.TrimLeft(" ");
    zString why;
    why.Format("'%s%s' where the kept match has '%s%s'", more, Quoted(lineOfA).Get(), more, Quoted(lineOfB).Get());
    return why;
}

/// the parts of a match that its moves do not make: the first that differs
/// between the received and the kept match, as a locale key and a reason
bool
FindChangedPart(const HvSession& r, const HvSession& k, zString& key, zString& why)
{
    // Each part is compared as text, even the version number, so that FirstDifference can quote
    // the place for any of them.
    struct Part
    {
        const char* key;
        const char* name;
        zString received, kept;
    };
    zString versionR, versionK;
    versionR.AppendInt(r.GetVersion());
    versionK.AppendInt(k.GetVersion());
    zString setupsR, setupsK;
    // One line per setup, so a different number of setups shows up as a difference just as a
    // changed setup does.
    for (int i = 0; i < r.GetClientSetups().Size(); i++)
    {
        setupsR.Append(r.GetClientSetups()[i].ToString() + "\n");
    }
    for (int i = 0; i < k.GetClientSetups().Size(); i++)
    {
        setupsK.Append(k.GetClientSetups()[i].ToString() + "\n");
    }
    // The order decides which change is named when there are several. Fields not listed, such as
    // the FreeplaySettings or the ProfileName, are not compared; for a match that is already kept
    // AdmitMatch writes its result from the kept match, so a received value of them is not carried
    // over.
    const Part parts[] = {
        { "mp_changed_header", "Version", versionR, versionK },
        { "mp_changed_header", "SessionType", r.GetSessionType(), k.GetSessionType() },
        { "mp_changed_header", "MapName", r.GetMapName(), k.GetMapName() },
        { "mp_changed_header", "LevelName", r.GetLevelName(), k.GetLevelName() },
        { "mp_changed_players", "player setups", setupsR, setupsK },
        { "mp_changed_rules", "damage table", r.GetDamageTable().Write(), k.GetDamageTable().Write() },
        { "mp_changed_rules", "cover and move table", r.GetCoverAndMoveTable().Write(),
          k.GetCoverAndMoveTable().Write() },
        { "mp_changed_rules", "cargo table", r.GetCargoTable().Write(), k.GetCargoTable().Write() },
        { "mp_changed_rules", "occupy, move and attack table", r.GetOccupyMoveAttackTable().Write(),
          k.GetOccupyMoveAttackTable().Write() },
        { "mp_changed_map", "map (money, units, buildings, terrain, type rows)", r.GetMap().Write(),
          k.GetMap().Write() },
    };
    for (const Part& part : parts)
    {
        // key and why are set only when a difference is found. AdmitMatch passes the fields of its
        // result in directly and relies on them staying as they are otherwise.
        if (!(part.received == part.kept))
        {
            key = part.key;
            why.Format("it changes the %s of the kept match: %s", part.name,
                       FirstDifference(part.received, part.kept).Get());
            return true;
        }
    }
    return false;
}

/// who plays where in a remote match loaded here: the computer that made
/// it plays player 1
void
SeatPlayers(int currentPlayer, bool own)
{
    // Own match: player 1 sits here, so player 1 to move is the local turn and player 2 is not.
    // Received match: the other way round.
    const bool localTurn = !((1 == currentPlayer && !own) || (2 == currentPlayer && own));
    if (HvCommandServices::HasInstance())
    {
        HvCommandServices::Instance()->SetLocalTurn(localTurn);
    }
    if (HvFreeplayDropServices::HasInstance())
    {
        // The seat played on this computer gets type 1 and the other one type 2, given in the
        // order player 1, player 2.
        HvFreeplayDropServices::Instance()->SetPlayerTypes(own ? 1 : 2, own ? 2 : 1);
    }
}

/// the seats, and the free-play set-up takes the players' names
void
SetUpPlayers(const HvSession& match, bool own)
{
    SeatPlayers(match.GetCurrentPlayer(), own);
    if (HvFreeplayDropServices::HasInstance() && 2 == match.GetClientSetups().Size())
    {
        HvFreeplayDropServices* freeplay = HvFreeplayDropServices::Instance();
        // Copies, because the conversion changes the text in place and the match has to keep its
        // names in UTF-8.
        zString first = match.GetClientSetups()[0].GetPlayerName();
        zString second = match.GetClientSetups()[1].GetPlayerName();
        first.UTF8toANSI();
        second.UTF8toANSI();
        freeplay->SetPlayerNames(first, second);
    }
}

/// the command manager is playing or carrying out a move; its wait for
/// the remote player's move (state 19) is no such work
bool
CommandsBusy()
{
    if (!HvCommandServices::HasInstance())
    {
        return false;
    }
    // Decides whether the HUD may come back at once after a cancelled drop or has to wait for
    // OnFrame.
    const HvCommandServices* commands = HvCommandServices::Instance();
    return commands->IsBusy() && 19 != commands->GetCommandState();
}

} // namespace

//------------------------------------------------------------------------------
HvCommunicationManager::HvCommunicationManager() :
    dropPending(false),
    matchIsOwn(false),
    awaitingAnswer(false),
    hudRestorePending(false)
{
    // One instance at a time: creating a second one before the first is destroyed stops at this
    // assertion.
    z_assert(0 == Singleton);
    Singleton = this;
}

HvCommunicationManager::~HvCommunicationManager()
{
    z_assert(Singleton);
    Singleton = 0;
}

HvCommunicationManager*
HvCommunicationManager::Instance()
{
    // There is no lazy creation here; the manager has to exist before the call.
    z_assert(0 != Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
bool
HvCommunicationManager::IsGuidText(const zString& text)
{
    // The form is 8-4-4-4-12 hexadecimal digits in either case, with '-' at the indices 8, 13, 18
    // and 23 and no braces around it. The id is turned into file names (key plus ".hvs" and
    // ".db4"), so a text with path characters must not get through.
    if (36 != text.Length())
    {
        return false;
    }
    for (int i = 0; i < 36; i++)
    {
        const char c = text[i];
        if (8 == i || 13 == i || 18 == i || 23 == i)
        {
            if ('-' != c)
            {
                return false;
            }
        }
        else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
        {
            return false;
        }
    }
    return true;
}

// An empty result means the text is a remote match that may go on; otherwise it is the reason for
// the log. The text is read into a local match, so nothing of the manager changes. What is checked
// here concerns the file alone; how it relates to a kept match is decided by AdmitMatch.
zString
HvCommunicationManager::CheckMatchText(const zString& text)
{
    HvSession match;
    const int code = ReadDetached(match, text);
    zString why;
    if ((int)HvSession::NotASession == code)
    {
        // a bound of the XML reader is named: the player can tell a hostile
        // file from a broken one
        const char* bound = IO::XmlTextRefusal(IO::CountXmlText(text.Get(), (size_t)text.Length(), IO::XmlTextLimits));
        if (bound)
        {
            why.Format("not a match (%s)", bound);
            return why;
        }
        return "not a match (no readable XML with the root 'Session')";
    }
    if ((int)HvSession::MissingHeader == code)
    {
        return "no complete 'SessionHeader'";
    }
    if ((int)HvSession::TooLarge == code)
    {
        return "far larger than any match";
    }
    if (0 != code)
    {
        why.Format("the match does not read (code 0x%x)", code);
        return why;
    }
    // The type comes before the checks below, as they hold only for remote matches: two setups,
    // both with a player name and neither with an opponent program.
    if (match.GetSessionType() != "Remote")
    {
        why.Format("SessionType '%s' is not a remote match", Core::QuotedText(match.GetSessionType().Get()).Get());
        return why;
    }
    if (2 != match.GetClientSetups().Size())
    {
        why.Format("%d client setups instead of 2", match.GetClientSetups().Size());
        return why;
    }
    for (int i = 0; i < 2; i++)
    {
        // what the profile's Continue takes of a remote match's players
        const HvClientSetup& setup = match.GetClientSetups()[i];
        if (setup.GetClientType() < HvClientSetup::LocalHuman || setup.GetClientType() > HvClientSetup::ExternalProgram)
        {
            why.Format("client setup %d has the client type %d, not 1 to 4", i + 1, setup.GetClientType());
            return why;
        }
        if (setup.GetPlayerName().IsEmpty())
        {
            why.Format("client setup %d names no player", i + 1);
            return why;
        }
        if (setup.GetExternalProgram() != "NONE")
        {
            why.Format("client setup %d names an opponent program, which a remote match never runs", i + 1);
            return why;
        }
    }
    why = NameBeyondBound(match);
    if (why.IsValid())
    {
        return why;
    }
    if (!IsGuidText(match.GetSessionId()))
    {
        return "the Session_ID is no GUID";
    }
    // An empty ProfileName is accepted; only one that is filled in has to be usable as a profile.
    if (match.GetProfileName().IsValid() && !Game::HvUserProfile::IsValidProfileName(match.GetProfileName()))
    {
        return "the ProfileName cannot be a profile";
    }
    // "textureSet-ruleSetFolder"; other splits are ignored by the free-play set-up
    const Util::Array<zString> settings = match.GetFreeplaySettings().Tokenize("-");
    // "green-proj:export/data/tables/db/std/" splits into "green" and the folder with its closing
    // '/', as IsRuleSetFolder wants it. The size is tested first, so both indices exist when they
    // are read.
    if (2 == settings.Size() && (!IsSetName(settings[0]) || !IsRuleSetFolder(settings[1])))
    {
        why.Format("the rule-set folder '%s' or texture set '%s' is not one of the profiles'", Core::QuotedText(settings[1].Get()).Get(),
                   Core::QuotedText(settings[0].Get()).Get());
        return why;
    }
    return zString();
}

// The two name checks come before the read, so a file of another kind is turned away without
// opening it. A "continue.hvs" has the right extension but belongs to a profile, and is refused by
// its name whatever it holds.
zString
HvCommunicationManager::CheckMatchFile(const zString& path)
{
    if (FilePart(path) == "continue.hvs")
    {
        return "a profile's continue file";
    }
    if (Extension(path) != "hvs")
    {
        return "not a '.hvs' file";
    }
    zString text;
    zString why;
    if (!ReadWholeFile(path, text, IO::FileKinds::MatchFile, &why))
    {
        return why;
    }
    return CheckMatchText(text);
}

// Reads and checks the whole file on each call and keeps nothing of it, so it costs as much as the
// check itself.
bool
HvCommunicationManager::IsRemoteMatchFile(const zString& path)
{
    return CheckMatchFile(path).IsEmpty();
}

//------------------------------------------------------------------------------
void
HvCommunicationManager::Refuse(const zString& path, const zString& reason)
{
    // the reason the player's file is not taken: on stderr, the window says it too
    z_warning("the match file '%s' is refused: %s\n", Core::QuotedText(path.Get()).Get(), reason.Get());
    // The player sees one general text for all of these refusals; the exact reason goes to the
    // log.
    if (Gui())
    {
        Gui()->ShowMessageBox(LocaleText("droppedFileNotAccepted"), true);
    }
}

// A file that is no acceptable match at all goes on to Refuse with its general text. The other
// refusals have a locale key of their own, which is shown to the player. notice picks the small
// message box, used while the running match goes on, over the full one.
void
HvCommunicationManager::RefuseTurn(const zString& path, const Admission& refusal, bool notice)
{
    if (refusal.key == "droppedFileNotAccepted")
    {
        this->Refuse(path, refusal.why);
        return;
    }
    z_warning("the match file '%s' is refused: %s; the kept match is unchanged\n", Core::QuotedText(path.Get()).Get(),
              refusal.why.IsValid() ? refusal.why.Get() : RefusalReason(refusal.key));
    if (!Gui())
    {
        return;
    }
    if (notice)
    {
        Gui()->ShowMiniMessageBox(LocaleText(refusal.key.Get()));
    }
    else
    {
        Gui()->ShowMessageBox(LocaleText(refusal.key.Get()), false);
    }
}

void
HvCommunicationManager::DroppedFile(const zString& path)
{
    if (HvSessionServices::HasInstance() && HvSessionServices::Instance()->GetSessionType() == "Editor")
    {
        return;
    }
    // A second drop must not replace the path or the answer of a question that is still open, so
    // the file is ignored and not queued.
    if (Gui() && Gui()->cameraLocked)
    {
        z_printf("%s HvCommunicationManager::DroppedFile ignored: a message box is open\n", Core::QuotedText(path.Get()).Get());
        return;
    }
    // a modal window would stay over the answer and the question
    if (Gui())
    {
        Gui()->CloseExtendedOptions();
    }
    const zString why = CheckMatchFile(path);
    if (why.IsValid())
    {
        this->Refuse(path, why);
        return;
    }
    z_printf("%s HvCommunicationManager::DroppedFile\n", Core::QuotedText(path.Get()).Get());
    // Phase 3 of a remote session is required for a file to be taken as a move of the running
    // match. In any other state even a file of the same match goes the way of a new one, through
    // the question.
    const bool playingRemote = HvSessionManager::HasInstance() &&
                               HvSessionManager::Instance()->GetSessionType() == "Remote" && App() &&
                               3 == App()->GetGamePhase();
    if (playingRemote)
    {
        HvSessionManager* session = HvSessionManager::Instance();
        // The detached read leaves the rows of the running match with the shell's managers alone.
        // Only the id is used here; AdmitFile reads the file again for the decision.
        const zString id = this->ReadReceivedDetached(path);
        if (id.IsValid() && HvSession::SameSessionId(id, session->GetSession().GetSessionId()))
        {
            // the running match takes the gate's text: its one new move
            Admission next = this->AdmitFile(path, &session->GetSession());
            // AcceptRemoteMatch runs only for an admitted text. If it fails, setting key turns the
            // admission into a refusal, so both cases leave through the same block below.
            if (next.Taken() && !session->AcceptRemoteMatch(next.text))
            {
                next.key = "errorSessionWrong";
                next.why = "the running match does not take its move";
            }
            if (!next.Taken())
            {
                this->RefuseTurn(path, next, true);
                return;
            }
            session->SetReceivedMatchName(HvSession::SessionKey(id));
            return;
        }
    }
    // Checked before the question is asked, so the player is not offered a match that would be
    // refused. LoadDroppedMatch asks the gate once more, since the profile may have changed by
    // then.
    const Admission offered = this->AdmitFile(path, 0);
    if (!offered.Taken())
    {
        this->RefuseTurn(path, offered, false);
        return;
    }
    this->OfferDroppedMatch(path);
}

// Asks and returns at once; the answer arrives in OnFrame some frames later. Until then just the
// path is remembered and the file stays where it is, so a cancelled drop leaves no copy behind.
void
HvCommunicationManager::OfferDroppedMatch(const zString& path)
{
    if (Gui())
    {
        Gui()->HideHud();
        Gui()->HideIngameOverlays();
        Gui()->CloseExtendedOptions();
        Gui()->ShowMessageBox(LocaleText("message_droppedFile"), true);
    }
    // awaitingAnswer ends as soon as an answer is read, while dropPending stays set until
    // ResetDrop, through the time in which the player chooses the profile.
    this->awaitingAnswer = true;
    this->dropPending = true;
    this->droppedPath = path;
}

//------------------------------------------------------------------------------
zString
HvCommunicationManager::ReadReceivedMatch(const zString& path)
{
    zString text;
    // Emptied first, so a file that is refused does not leave the previous match behind. The empty
    // text returned stands for failure; a match that passes CheckMatchText has an id.
    this->receivedMatch = HvSession();
    if (!ReadWholeFile(path, text) || CheckMatchText(text).IsValid())
    {
        return zString();
    }
    // Unlike the detached twin below, this read hands the rows to the shell's managers. It
    // therefore belongs to the moment of loading and not to a check made during a running match.
    if (0 != this->receivedMatch.Read(text))
    {
        return zString();
    }
    return this->receivedMatch.GetSessionId();
}

// Fills receivedMatch as ReadReceivedMatch does, but without touching the shell's managers, so it
// can be used while another match is on.
zString
HvCommunicationManager::ReadReceivedDetached(const zString& path)
{
    zString text;
    this->receivedMatch = HvSession();
    if (!ReadWholeFile(path, text) || CheckMatchText(text).IsValid())
    {
        return zString();
    }
    if (0 != ReadDetached(this->receivedMatch, text))
    {
        return zString();
    }
    return this->receivedMatch.GetSessionId();
}

bool
HvCommunicationManager::HasSessionMarker(const zString& sessionId)
{
    // The marker file tells that this computer made the match and so plays player 1. An empty
    // marker path counts as no marker, which seats the local player as player 2.
    const zString marker = HvSessionManager::SessionMarkerPath(sessionId);
    return marker.IsValid() && zFileServer2::Instance()->FileExists(marker);
}

void
HvCommunicationManager::SeatRemotePlayers(const zString& sessionId, int currentPlayer)
{
    SeatPlayers(currentPlayer, HasSessionMarker(sessionId));
}

// Judges what ReadReceivedMatch or ReadReceivedDetached last put into receivedMatch, so one of
// them has to run first. The result is a locale key, empty when the match is the running one plus
// the opponent's next move. A file equal to the running match is refused here, as the last
// argument does not allow it.
zString
HvCommunicationManager::CheckNextTurn(const zString& sessionId)
{
    this->matchIsOwn = HasSessionMarker(sessionId);
    if (!HvSessionManager::HasInstance())
    {
        return "errorSessionWrong";
    }
    return AdmitMatch(this->receivedMatch.WriteDetached(), &HvSessionManager::Instance()->GetSession(),
                      this->matchIsOwn, false)
        .key;
}

/**
    The turn list decides first, so that an older or equal file is named
    as such whatever else it changes. The computer that made the match
    plays player 1, which moves first: the opponent's move follows in the
    same turn there, and in the next turn on the other computer.
*/
HvCommunicationManager::Admission
HvCommunicationManager::AdmitMatch(const zString& receivedText, const HvSession* kept, bool own, bool again)
{
    Admission result;
    result.why = CheckMatchText(receivedText);
    HvSession received;
    // The text is parsed a second time on purpose: CheckMatchText returns only a reason, not the
    // match it has read.
    if (result.why.IsEmpty() && 0 != ReadDetached(received, receivedText))
    {
        result.why = "it does not read as a match";
    }
    if (result.why.IsValid())
    {
        result.key = "droppedFileNotAccepted";
        return result;
    }
    if (!kept)
    {
        // the map as the level build reads it (a kept match's map is the
        // one it was built from): what it would refuse is kept nowhere
        result.why = HvLiveMap::CheckMatchMap(received.GetMap().Write());
        if (result.why.IsValid())
        {
            result.key = "droppedFileNotAccepted";
            return result;
        }
        result.why = HvCommandCheck::MatchBeyondMap(received, false);
        if (result.why.IsValid())
        {
            result.key = "mp_match_refused";
            return result;
        }
        // Without a kept match there are no moves to compare, so the whole received match counts.
        // It is written out again from what was read and not passed on as the received bytes.
        result.isNew = true;
        result.text = received.WriteDetached();
        return result;
    }
    const int opponent = own ? 2 : 1;
    const int local = own ? 1 : 2;
    Util::Array<HvGameMove> added;
    // added receives the moves the kept match does not have. Past the checks below it is used at
    // index 0 only, and only for Follows, as the other outcomes have left by then or are the kept
    // file itself.
    const HvSession::Following following = received.CheckFollows(*kept, opponent, added);
    switch (following)
    {
        case HvSession::Follows: break;
        case HvSession::NoNewMove: result.key = "mp_no_new_turn"; break;
        case HvSession::LeavesOutMoves: result.key = "mp_older_turn"; break;
        case HvSession::ChangesAMove: result.key = "mp_changed_turn"; break;
        case HvSession::OtherMatch: result.key = "errorSessionWrong"; break;
        case HvSession::SeveralMoves: result.key = "mp_several_moves"; break;
        default: result.key = "mp_not_opponents_turn"; break;
    }
    // a kept file dropped again is the kept match itself
    const bool itself = again && HvSession::NoNewMove == following;
    // Clearing the key lets the kept file pass, but FindChangedPart still runs: with equal moves
    // its map, rules and players must be unchanged too.
    if (itself)
    {
        result.key.Clear();
    }
    if (result.key.IsValid())
    {
        result.why = RefusalReason(result.key);
        return result;
    }
    if (!itself)
    {
        const HvGameMove* last = LastMove(*kept);
        const int turn = added[0].GetTurnNumber();
        bool next;
        if (last)
        {
            // Own match, player 1 last moved in turn 5: player 2 must answer in turn 5. Received
            // match, player 2 last moved in turn 5: player 1 must go on in turn 6. A last move by
            // the opponent fails in both cases, since it is the local player's turn then.
            next = last->GetPlayer() == local && turn == (own ? last->GetTurnNumber() : last->GetTurnNumber() + 1);
        }
        else
        {
            // player 1 makes the first move, in the first turn
            const int first = kept->GetNumTurns() > 0 ? kept->GetTurns()[0].GetTurnNumber() : 1;
            // On the computer that made the match the opponent is player 2, so a file cannot bring
            // the first move there. Without any turn in the kept match the first turn is number 1.
            next = 1 == opponent && turn == first;
        }
        if (!next)
        {
            result.key = "mp_not_opponents_turn";
            result.why.Format("its new move (player %d, turn %d) is not in the opponent's next place", added[0].GetPlayer(),
                              turn);
            return result;
        }
    }
    if (!itself)
    {
        // Tested against the kept match, which is the position before the move, and not against
        // the map in the received file.
        result.why = HvCommandCheck::MoveBeyondMap(*kept, added[0], false);
        if (result.why.IsValid())
        {
            result.key = "mp_move_refused";
            return result;
        }
    }
    if (FindChangedPart(received, *kept, result.key, result.why))
    {
        return result;
    }
    // The state after the move is built here from the kept match and the one new move; the
    // received file has to agree with it but is not itself the source.
    HvSession expected = *kept;
    if (!itself)
    {
        expected.AddMove(added[0]);
        expected.SetCurrentPlayer(local);
        if (received.GetCurrentPlayer() != local)
        {
            result.key = "mp_not_opponents_turn";
            result.why.Format("it names player %d to move where its moves leave it to player %d",
                              received.GetCurrentPlayer(), local);
            return result;
        }
        // the turns as the moves make them; a complete turn may be followed
        // by the empty turn the game opens after it
        const Util::Array<HvGameTurn>& want = expected.GetTurns();
        const Util::Array<HvGameTurn>& got = received.GetTurns();
        // With three complete turns wanted, the file may have three, or four when the fourth is
        // empty, has version 1 and is numbered 4. The loop compares the wanted turns only, so a
        // surplus one needs the check of its own below.
        bool agree = got.Size() == want.Size() || got.Size() == want.Size() + 1;
        for (int t = 0; agree && t < want.Size(); t++)
        {
            agree = got[t] == want[t];
        }
        if (agree && got.Size() > want.Size())
        {
            const HvGameTurn& extra = got.Back();
            agree = expected.IsTurnComplete() && 0 == extra.GetNumMoves() && 1 == extra.GetVersion() &&
                    extra.GetTurnNumber() == want.Size() + 1;
        }
        if (!agree)
        {
            result.key = "mp_turns_disagree";
            result.why = "its turn list (turn numbers, versions or empty turns) does not agree with its moves";
            return result;
        }
    }
    // Written from expected: the kept match plus the move, or the kept match as it is when its own
    // file was dropped again. Anything else the received file holds ends here.
    result.text = expected.WriteDetached();
    return result;
}

// Finds what the file has to be compared with and leaves the decision to AdmitMatch. running is
// the match being played, or null when the file would be loaded as a match of its own.
HvCommunicationManager::Admission
HvCommunicationManager::AdmitFile(const zString& path, const HvSession* running)
{
    Admission result;
    zString text;
    if (!ReadWholeFile(path, text, IO::FileKinds::MatchFile, &result.why))
    {
        result.key = "droppedFileNotAccepted";
        return result;
    }
    HvSession received;
    if (0 != ReadDetached(received, text))
    {
        // The same read fails again in AdmitMatch, which returns the refusal with its proper
        // reason.
        return AdmitMatch(text, 0, false, false);
    }
    const zString id = received.GetSessionId();
    HvSession keptFile;
    zString keptPath;
    const HvSession* kept = 0;
    // The running match goes before any file, since the files may be behind what has been played.
    // keptPath stays empty then, and no kept file is named in the log.
    if (running && HvSession::SameSessionId(running->GetSessionId(), id))
    {
        kept = running;
    }
    else if (ReadKeptMatch(id, keptFile, keptPath))
    {
        kept = &keptFile;
    }
    // Dropping the kept file again is allowed only to load it, not while the match is running:
    // there it would bring no new move.
    result = AdmitMatch(text, kept, HasSessionMarker(id), !running && IsKeptFile(path));
    if (!result.Taken() && keptPath.IsValid())
    {
        z_printf("HvCommunicationManager: the kept match is '%s'\n", Core::QuotedText(keptPath.Get()).Get());
    }
    return result;
}

bool
HvCommunicationManager::ReadKeptMatch(const zString& sessionId, HvSession& kept, zString& keptPath)
{
    Util::Array<zString> paths;
    const Util::Array<zString> files = zFileServer2::Instance()->ListFiles(SessionsFolder);
    for (int i = 0; i < files.Size(); i++)
    {
        const zString name = FilePart(files[i]);
        if (Extension(name) == "hvs")
        {
            paths.Append(zString(SessionsFolder) + name);
        }
    }
    // The current profile's continue file may hold the same match. It is added last, so with equal
    // numbers of moves the file in the sessions folder wins.
    const zString profile =
        HvSessionManager::HasInstance() ? HvSessionManager::Instance()->GetHost()->GetProfileName() : zString();
    if (Game::HvUserProfile::IsValidProfileName(profile))
    {
        paths.Append(zString("user:Halvane/profiles/") + profile + "/continue.hvs");
    }
    const zString key = HvSession::SessionKey(sessionId);
    // Starts at -1 so that a match without any move still counts as found. With files of 4, 6 and
    // 6 moves the first one with 6 is taken, because only a larger number replaces it.
    int most = -1;
    for (int i = 0; i < paths.Size(); i++)
    {
        zString text;
        HvSession match;
        // A file that cannot be read, or is of another match, is passed over; one bad file in the
        // folder does not end the search.
        if (!ReadWholeFile(paths[i], text))
        {
            continue;
        }
        // a cheap look first: the id in any letters
        zString lower = text;
        lower.ToLower();
        if (lower.FindStringIndex(key, 0) < 0 || 0 != ReadDetached(match, text) ||
            !HvSession::SameSessionId(match.GetSessionId(), sessionId))
        {
            continue;
        }
        const int moves = CountMoves(match);
        if (moves > most)
        {
            most = moves;
            kept = match;
            keptPath = paths[i];
        }
    }
    return most >= 0;
}

//------------------------------------------------------------------------------
void
HvCommunicationManager::OnFrame()
{
    // While the game is paused an answer is left in the GUI manager and read on a later frame.
    if ((App() && App()->IsGamePaused()) || !Gui())
    {
        return;
    }
    // Set by CancelDroppedMatch while a move was being carried out. The HUD returns once the
    // commands are done; if the match has been left meanwhile, the flag is dropped without
    // restoring anything. An open question holds this back, as it needs the HUD hidden.
    if (this->hudRestorePending && !this->awaitingAnswer)
    {
        const bool playing = CommandsBusy();
        const bool inMatch = App() && App()->GetStateName() == "Game" && App()->GetGamePhase() > 2;
        if (!inMatch)
        {
            this->hudRestorePending = false;
        }
        else if (!playing)
        {
            this->hudRestorePending = false;
            Gui()->RestoreHud();
        }
    }
    if (!this->awaitingAnswer)
    {
        return;
    }
    const int answer = Gui()->messageBoxAnswer;
    if (0 == answer)
    {
        return;
    }
    // Cleared as soon as it is read, or the next question would find this answer already given.
    Gui()->messageBoxAnswer = 0;
    if (2 == answer)
    {
        this->CancelDroppedMatch();
        return;
    }
    this->awaitingAnswer = false;
    if (HvFreeplayDropServices::HasInstance())
    {
        HvFreeplayDropServices::Instance()->SetMatchFile(this->droppedPath);
    }
    // Its result is not needed: false also means that the file already lies in the sessions
    // folder, and LoadDroppedMatch works with whatever droppedPath holds afterwards.
    this->CopyToMultiplayerSessions();
    if (Gui()->IsWindowOpen(0))
    {
        return;
    }
    // From a running game the way leads over the main screen state, with window 0 set as the one
    // to open there. Outside a game the window can be opened directly, after the settings are
    // reset.
    if (App() && App()->GetStateName() == "Game")
    {
        App()->ResetMatch();
        App()->SetMainScreenWindow(0);
        App()->RequestState("MainScreen");
    }
    else
    {
        if (HvFreeplayDropServices::HasInstance())
        {
            HvFreeplayDropServices::Instance()->ResetSettings();
        }
        Gui()->OpenWindow(0);
    }
}

void
HvCommunicationManager::ResetDrop()
{
    // a loaded text is kept by the session manager: the waiting copy goes
    const zString incoming = zString(IncomingFolder) + FilePart(this->droppedPath);
    // Only a file directly in the incoming folder is deleted; the player's own file and a kept
    // match stay. With an empty path the comparison is between "" and the bare folder, so a reset
    // without a drop deletes nothing.
    if (this->droppedPath == incoming)
    {
        zFileServer2::Instance()->DeleteFile(incoming);
    }
    this->dropPending = false;
    this->matchIsOwn = false;
    this->awaitingAnswer = false;
    this->droppedPath.Clear();
    this->receivedMatch.GetClientSetups().Clear();
    this->receivedMatch.GetTurns().Clear();
}

void
HvCommunicationManager::CancelDroppedMatch()
{
    this->ResetDrop();
    if (!App() || App()->GetStateName() != "Game")
    {
        return;
    }
    if (App()->GetGamePhase() > 2)
    {
        // a move being played keeps its screen: the windows come back after
        // it (OnFrame); waiting for the remote player they come back at once
        if (CommandsBusy())
        {
            this->hudRestorePending = true;
        }
        else if (Gui())
        {
            Gui()->RestoreHud();
        }
        return;
    }
    // Read before the next line overwrites it, as it decides which main screen window opens: 4 for
    // a next phase of 4, otherwise 8.
    const int former = App()->GetNextGamePhase();
    App()->SetNextGamePhase(0);
    App()->ResetMatch();
    App()->SetMainScreenWindow(4 == former ? 4 : 8);
    App()->RequestState("MainScreen");
}

//------------------------------------------------------------------------------
bool
HvCommunicationManager::CopyToMultiplayerSessions()
{
    // A file in the sessions folder or below it is loaded from where it is; droppedPath stays and
    // false is returned.
    if (this->droppedPath.FindStringIndex("multiplayer_sessions", 0) >= 0)
    {
        return false;
    }
    // waits under its Session_ID, as it is kept once played
    HvSession match;
    zString text;
    const bool read = ReadWholeFile(this->droppedPath, text) && 0 == ReadDetached(match, text);
    // Worked out before the check but used only after it, when the id is known to be a GUID and so
    // gives a usable file name. Two drops of one match share this name, so they do not pile up.
    const zString name = HvSession::SessionKey(match.GetSessionId()) + ".hvs";
    if (!read || !IsGuidText(match.GetSessionId()))
    {
        z_printf("HvCommunicationManager: no copy of '%s' is kept\n", Core::QuotedText(this->droppedPath.Get()).Get());
        return false;
    }
    zFileServer2* fs = zFileServer2::Instance();
    if (!fs->DirectoryExists(IncomingFolder))
    {
        fs->MakePath(IncomingFolder);
    }
    const zString target = zString(IncomingFolder) + name;
    if (!fs->CopyFile(this->droppedPath, target, 0, IO::FileKinds::MatchFile))
    {
        return false;
    }
    // From here on the drop refers to the copy; the player may move or delete the file that was
    // dropped. If the copy failed, droppedPath still names that file.
    this->droppedPath = target;
    return true;
}

//------------------------------------------------------------------------------
namespace
{
/// a received match that is not loaded keeps nothing of its start (its match database)
void
TakeBackReceivedStart()
{
    if (HvSessionManager::HasInstance())
    {
        HvSessionManager::Instance()->TakeBackStart();
    }
    else
    {
        HvStartFiles::TakeBack();
    }
}
} // namespace

/**
    The match passes the gate again: the profile is chosen now, and its
    continue file may be of the same match. What is loaded, and kept once
    played, is the gate's text, written in place of the waiting copy.
*/
void
HvCommunicationManager::LoadDroppedMatch()
{
    const Admission admitted = this->AdmitFile(this->droppedPath, 0);
    if (!admitted.Taken())
    {
        this->RefuseTurn(this->droppedPath, admitted, false);
        // The two calls go together on each way out with a refusal: the first takes back what was
        // begun for the match, the second forgets the drop and deletes a waiting copy.
        TakeBackReceivedStart();
        this->ResetDrop();
        return;
    }
    HvSession adopted;
    ReadDetached(adopted, admitted.text);
    const zString key = HvSession::SessionKey(adopted.GetSessionId());
    const zString loadPath = zString(IncomingFolder) + key + ".hvs";
    zFileServer2* files = zFileServer2::Instance();
    // A copy in the incoming folder under another name would be left over, as ResetDrop later
    // looks only at the new path. The second condition keeps files outside that folder from being
    // deleted.
    if (!(this->droppedPath == loadPath) &&
        this->droppedPath == zString(IncomingFolder) + FilePart(this->droppedPath))
    {
        files->DeleteFile(this->droppedPath);
    }
    // The folder may not exist yet: a file dropped from the sessions folder itself is not copied,
    // so nothing has made it before.
    files->MakePath(IncomingFolder);
    if (!WriteMatchFile(admitted.text, loadPath))
    {
        // the file is fine; the disk is not
        zString message;
        message.Format("The received match could not be stored in '%s': %s",
                       Core::QuotedText(files->ManglePath(loadPath).Get()).Get(), GetWriteError().Get());
        z_warning("%s\n", message.Get());
        if (Gui())
        {
            Gui()->ShowMessageBox(message, false);
        }
        TakeBackReceivedStart();
        this->ResetDrop();
        return;
    }
    this->droppedPath = loadPath;
    // This read fills the shell's managers from the text just stored, so what is played is what
    // the gate wrote and not the dropped file.
    const zString id = this->ReadReceivedMatch(this->droppedPath);
    if (id.IsEmpty() || 2 != this->receivedMatch.GetClientSetups().Size())
    {
        this->Refuse(this->droppedPath, "it no longer reads as a remote match");
        TakeBackReceivedStart();
        this->ResetDrop();
        return;
    }
    this->matchIsOwn = HasSessionMarker(id);
    // Before ContinueMatch, which starts the match: seats, local turn and names have to be in
    // place by then.
    SetUpPlayers(this->receivedMatch, this->matchIsOwn);
    HvFreeplayDropServices* freeplay = HvFreeplayDropServices::HasInstance() ? HvFreeplayDropServices::Instance() : 0;
    HvSessionManager* session = HvSessionManager::HasInstance() ? HvSessionManager::Instance() : 0;
    if (session)
    {
        // kept in the sessions folder under its Session_ID once played
        session->ClearSetupsAndTurns();
        // Names the file the match is to be kept in. If loading fails, the call with two empty
        // texts below withdraws it, so a later match is not stored under this one's name.
        session->ReceiveMatchFile(key, zString(SessionsFolder) + key + ".hvs");
    }
    if (HvProfileServices::HasInstance())
    {
        HvProfileServices::Instance()->CreateSessionDatabase(key + ".db4");
    }
    bool loaded = false;
    if (freeplay)
    {
        loaded = freeplay->ContinueMatch(this->receivedMatch.GetMapName(), this->droppedPath, false);
    }
    else
    {
        z_printf("HvCommunicationManager: no free-play set-up in this program; the dropped match is not loaded\n");
    }
    if (!loaded)
    {
        TakeBackReceivedStart();
    }
    if (session && !loaded)
    {
        session->ReceiveMatchFile(zString(), zString());
    }
    // Runs after success and failure alike and deletes the copy in the incoming folder, which
    // droppedPath names since the file was stored.
    this->ResetDrop();
}

//------------------------------------------------------------------------------
bool
HvCommunicationManager::ReadWholeFile(const zString& path, zString& text, const IO::FileKind& kind, zString* why)
{
    std::string bytes;
    std::string reason;
    // On failure text is left as it was, so callers have to look at the result and not at an empty
    // text. why may be null.
    if (!zFileServer2::Instance()->ReadWholeFile(path, kind, bytes, 0, &reason))
    {
        if (why)
        {
            *why = reason.empty() ? "it cannot be read" : reason.c_str();
        }
        return false;
    }
    text.Set(bytes.data(), (int)bytes.size());
    return true;
}

zString
HvCommunicationManager::ReadMatchText(const zString& path, bool keep)
{
    if (Extension(path) != "hvs")
    {
        z_printf("HvCommunicationManager: '%s': Wrong file type!\n", Core::QuotedText(path.Get()).Get());
        if (Gui())
        {
            Gui()->ShowMessageBox(LocaleText("wrongMatchFileType"), false);
        }
        return zString();
    }
    zString text;
    if (!ReadWholeFile(path, text))
    {
        return zString();
    }
    // With keep set the text is only returned; otherwise the session manager loads it as well. An
    // empty result means a wrong extension or an unreadable file, and just the first of these
    // shows a message box.
    if (!keep && HvSessionManager::HasInstance())
    {
        HvSessionManager::Instance()->LoadMatchText(text);
    }
    return text;
}

namespace
{
// One text for all writes: each call of WriteMatchFile clears it first. GetWriteError returns a
// reference to it, so a caller that needs the reason beyond the next write has to copy it.
zString LastWriteError;
}

const zString&
HvCommunicationManager::GetWriteError()
{
    return LastWriteError;
}

/**
    Through a temporary file beside the target: a full disk leaves the
    file that was there before as it was.
*/
bool
HvCommunicationManager::WriteMatchFile(const zString& text, const zString& path)
{
    LastWriteError.Clear();
    const zString native = zFileServer2::Instance()->ManglePath(path);
    std::string why;
    // An empty native path skips the write and leaves why empty, which is how "no file name" is
    // told from a disk error below.
    bool ok = native.IsValid() &&
              Platform::AtomicFile::WriteWhole(native.Get(), text.Get(), (size_t)text.Length(), &why);
    if (ok)
    {
        // The short notice is for paths with "save/" in them; other writes, such as the one into
        // the incoming folder, are silent.
        if (zString::MatchPattern(path, "*save/*") && Gui())
        {
            Gui()->ShowMiniMessageBox(LocaleText("savingInProgress"));
        }
        return true;
    }
    LastWriteError = why.empty() ? "no file name" : why.c_str();
    z_printf("HvCommunicationManager: '%s' could not be written: %s\n", Core::QuotedText(path.Get()).Get(), LastWriteError.Get());
    return false;
}

int
HvCommunicationManager::ReadMapFile(HvMap& map, const zString& path, zString* why)
{
    zString reason;
    // A caller without interest in the reason passes null; the local text then takes it, so the
    // lines below need no further test and can still log it.
    if (!why)
    {
        why = &reason;
    }
    if (Extension(path) != "xml")
    {
        why->Format("map '%s' is no '.xml' file", Core::QuotedText(zFileServer2::Instance()->ManglePath(path).Get()).Get());
        z_printf("HvCommunicationManager: %s\n", why->Get());
        if (Gui())
        {
            Gui()->ShowMessageBox(LocaleText("wrongFileType"), true);
        }
        return WrongMapFileType;
    }
    zString text;
    if (!ReadWholeFile(path, text, IO::FileKinds::XmlText))
    {
        why->Format("map '%s' cannot be read", Core::QuotedText(zFileServer2::Instance()->ManglePath(path).Get()).Get());
        z_printf("HvCommunicationManager: %s\n", why->Get());
        return MapFileNotReadable;
    }
    const int code = map.Read(text, false);
    if (0 != code)
    {
        why->Format("map '%s': %s", Core::QuotedText(zFileServer2::Instance()->ManglePath(path).Get()).Get(), map.GetReadError().Get());
        z_printf("HvCommunicationManager: %s\n", why->Get());
        // The reader's code is kept and MapNotRead is added as a flag, so a caller can tell a map
        // that did not parse from one with a wrong extension or an unreadable file.
        return code | MapNotRead;
    }
    // Cleared on success, so a text left in the caller's variable by an earlier map is not taken
    // for a failure of this one.
    why->Clear();
    return 0;
}
} // namespace Managers
