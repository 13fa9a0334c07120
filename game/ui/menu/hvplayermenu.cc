//------------------------------------------------------------------------------
//  hvplayermenu.cc
//------------------------------------------------------------------------------
#include "game/ui/menu/hvplayermenu.h"

#include <cstdlib>

#include "engine/kernel/zfileserver2.h"
#include "engine/util/zstream.h"
#include "framework/attr/attributes.h"
#include "game/attr/hvattributes.h"
#include "framework/db2/database.h"
#include "framework/db2/dbserver.h"
#include "framework/db2/reader.h"
#include "framework/ui/element.h"
#include "game/gamekernel/hvclientsetup.h"
#include "game/managers/campaign/hvcampaignmanager.h"
#include "game/managers/campaign/hvfreeplaymanager.h"
#include "game/managers/communication/hvcommunicationmanager.h"
#include "game/managers/session/hvsessionmanager.h"
#include "game/services/hvmanagerservices.h"
#include "game/ui/hvhudparts.h"
#include "game/ui/menu/hvmainmenu.h"

// Switches from the player screen to the other menu screens and resumes a saved match from the
// profile's continue file. The resume path runs in two halves: ReadSummary turns the file text
// into a record and CheckSummary returns the first reason against it, both without side effects;
// only then does ContinueSavedGame clear the session, set up the players and hand the file's path
// to the campaign or free-play manager. Opening the screen tests just that the file exists and has
// content, so a bad file is noticed when Continue is clicked.
FoundationImplementClass(UI::HvPlayerMenu, UI::HvMenuWindow);

namespace UI
{
namespace
{
// Without the profile services the name falls back to "default", so the continue path can still be
// formed.
zString
CurrentProfile()
{
    return HvProfileServices::HasInstance() ? HvProfileServices::Instance()->GetProfileName() : zString("default");
}

/// "01".."04" as 1..4, else 0
int
ClientTypeNumber(const zString& text)
{
    static const char* const types[] = { "01", "02", "03", "04" };
    for (int i = 0; i < 4; i++)
    {
        if (text == types[i])
        {
            return i + 1;
        }
    }
    return 0;
}

// The length test comes first, so a string shorter than the prefix fails before the comparison,
// which is case-sensitive and covers the prefix's length only.
bool
StartsWith(const zString& s, const zString& prefix)
{
    return s.Length() >= prefix.Length() && 0 == strncmp(s.Get(), prefix.Get(), prefix.Length());
}

/// a plain folder name: no separators, not "." or ".."
bool
IsPlainFolderName(const zString& name)
{
    if (name == "." || name == "..")
    {
        return false;
    }
    for (int i = 0; i < name.Length(); i++)
    {
        const char c = name[i];
        if (c == '/' || c == '\\' || c == ':' || (unsigned char)c < 32)
        {
            return false;
        }
    }
    return true;
}

/// a program path below the profile's "export/ai/" (assign or resolved form), without ".."
bool
IsProfileProgram(const zString& path, const zString& profileName)
{
    // A prefix test alone would accept a path that starts in the folder and climbs out again with
    // "..", so these are refused before any prefix is compared.
    if (path.FindStringIndex("..", 0) >= 0 || path.FindStringIndex("\\", 0) >= 0)
    {
        return false;
    }
    const zString folder = zString("user:Halvane/profiles/") + profileName + "/export/ai/";
    // The path must be longer than the folder: for the profile "default",
    // "user:Halvane/profiles/default/export/ai/bot.exe" passes, while the bare folder does not.
    if (StartsWith(path, folder) && path.Length() > folder.Length())
    {
        return true;
    }
    if (zFileServer2::HasInstance())
    {
        // The same folder with its assign resolved. If resolving changes nothing, the test above
        // has already given the answer.
        const zString resolved = zFileServer2::Instance()->ManglePath(folder);
        return resolved != folder && StartsWith(path, resolved) && path.Length() > resolved.Length();
    }
    return false;
}
} // namespace

//------------------------------------------------------------------------------
HvPlayerMenu::HvPlayerMenu()
{
    this->SetResourceName("gui/playerscreen");
    this->SetDropsUnknownEvents(true);
    this->AddLocalizedLabel("Pic");
    for (const char* name : { "Campaign", "FreePlay", "Achievements", "Options", "continue1", "Back" })
    {
        this->AddLocalizedButton(name);
    }
    // Handlers are bound to event names, which can differ from element names: the button
    // "continue1" belongs to the event "Continue". Since unknown events are dropped, a new button
    // needs its event bound here as well.
    this->OnEvent("Campaign", &HvPlayerMenu::OnCampaign);
    this->OnEvent("Continue", &HvPlayerMenu::OnContinue);
    this->OnEvent("FreePlay", &HvPlayerMenu::OnFreePlay);
    this->OnEvent("Achievements", &HvPlayerMenu::OnAchievements);
    this->OnEvent("Options", &HvPlayerMenu::OnOptions);
    this->OnEvent("Back", &HvPlayerMenu::OnBack);
}

HvPlayerMenu::~HvPlayerMenu()
{
    if (this->IsOpen())
    {
        this->Close();
    }
}

zString
HvPlayerMenu::ContinuePath(const zString& profileName)
{
    return zString("user:Halvane/profiles/") + profileName + "/continue.hvs";
}

void
HvPlayerMenu::Open()
{
    if (this->IsOpen())
    {
        return;
    }
    HvMenuWindow::Open();
    Element* cont = this->FindElement("continue1");
    // Continue starts disabled at each opening and is enabled only for a file that is not empty.
    // This also undoes or renews the state that a refused file left behind.
    cont->SetEnabled(false);
    const zString path = ContinuePath(CurrentProfile());
    zFileServer2* fs = zFileServer2::HasInstance() ? zFileServer2::Instance() : 0;
    if (fs && fs->FileExists(path) && fs->GetFileSize(path) > 0)
    {
        cont->SetEnabled(true);
    }
    if (Managers::HvFreeplayManager::HasInstance())
    {
        Managers::HvFreeplayManager::Instance()->RefreshMapList();
    }
}

void
HvPlayerMenu::Close()
{
    HvMenuWindow::Close();
}

//------------------------------------------------------------------------------
void
HvPlayerMenu::OnCampaign(Event*)
{
    ClickSound();
    ShowScreen(CampaignScreen);
}

void
HvPlayerMenu::OnContinue(Event*)
{
    this->ContinueSavedGame();
}

void
HvPlayerMenu::OnFreePlay(Event*)
{
    ShowScreen(FreePlayScreen);
    ClickSound();
}

void
HvPlayerMenu::OnAchievements(Event*)
{
    ClickSound();
    ShowScreen(AchievementsScreen);
}

void
HvPlayerMenu::OnOptions(Event*)
{
    ClickSound();
    ShowScreen(OptionsScreen);
}

void
HvPlayerMenu::OnBack(Event*)
{
    ClickSound();
    ShowScreen(StartScreen);
}

//------------------------------------------------------------------------------
HvPlayerMenu::SessionSummary
HvPlayerMenu::ReadSummary(const zString& text)
{
    // The record starts as not readable, so the early returns need no further marking. A caller
    // must look at readable first, because after a stream error some fields may already be filled.
    SessionSummary s;
    zStream stream;
    // With fatal errors off, trouble in the text is picked up through HasError, once after the
    // header and once at the end.
    stream.SetFatalErrors(false);
    stream.SetUTF8Conversion(true);
    // The bounds are tested before the text is parsed, so a text that fails them never reaches the
    // XML reader.
    if (!HvSession::FitsBounds(text) || !stream.OpenString(text))
    {
        return s;
    }
    if (!stream.HasNode("/Session/SessionHeader"))
    {
        stream.Close();
        return s;
    }
    s.readable = true;
    stream.SetToNode("/Session/SessionHeader");
    s.sessionId = stream.GetString("Session_ID");
    s.mapName = stream.GetString("MapName");
    s.sessionType = stream.GetString("SessionType");
    s.profileName = stream.GetString("ProfileName");
    s.currentPlayer = stream.HasAttr("CurrentPlayer") ? stream.GetInt("CurrentPlayer") : 0;
    if (stream.HasError())
    {
        s.readable = false;
        stream.Close();
        return s;
    }
    if (stream.HasNode("/Session/ClientSetupList/Client"))
    {
        stream.SetToNode("/Session/ClientSetupList");
        bool more = stream.SetToFirstChild("Client");
        // The loop ends at the first client without data or with data that cannot be parsed. A
        // broken second client therefore leaves numClients at 1, which CheckSummary refuses.
        while (more && stream.HasAttr("data"))
        {
            HvClientSetup setup;
            if (HvClientSetup::ParseOk != setup.Parse(stream.GetString("data")))
            {
                break;
            }
            // There is room for two clients, but further ones are still counted: a third makes
            // numClients 3, so CheckSummary refuses the file instead of silently ignoring the
            // extra one. Code that loops over the clients must also stop at 2.
            if (s.numClients < 2)
            {
                zString name = setup.GetPlayerName();
                name.UTF8toANSI();
                s.playerName[s.numClients] = name;
                // Two hex digits give the form that ClientTypeNumber expects: type 1 becomes "01",
                // while 16 becomes "10" and is refused later.
                s.clientType[s.numClients].Format("%02x", setup.GetClientType());
                s.program[s.numClients] = setup.GetExternalProgram();
            }
            s.numClients++;
            more = stream.SetToNextChild("Client");
        }
    }
    if (stream.HasNode("/Session/FreeplaySettings/Row"))
    {
        stream.SetToNode("/Session/FreeplaySettings/Row");
        if (stream.HasAttr("Value"))
        {
            const zString value = stream.GetString("Value");
            // The value is split at its first dash, so later dashes stay in the balancing set. In
            // "desert-set1" the dash is at 6 and the length is 11, which leaves 11 - 6 - 1 = 4
            // characters, "set1". Without a dash hasFreeplaySettings stays false.
            const int dash = value.FindStringIndex("-", 0);
            if (dash >= 0)
            {
                s.hasFreeplaySettings = true;
                s.textureSet = value.ExtractRange(0, dash);
                s.balancingSet = value.ExtractRange(dash + 1, value.Length() - dash - 1);
            }
        }
    }
    if (stream.HasError())
    {
        s.readable = false;
    }
    stream.Close();
    return s;
}

// An unreadable text gives an empty string. Two clients make 3 + 2 * 3 = 9 fields, and the
// free-play settings bring them to 11. Nothing is validated here; that is left to CheckSummary.
zString
HvPlayerMenu::ReadSessionSummary(const zString& text)
{
    const SessionSummary s = ReadSummary(text);
    if (!s.readable)
    {
        return zString();
    }
    zString out = s.mapName + "#" + s.sessionType + "#" + s.profileName;
    for (int i = 0; i < s.numClients && i < 2; i++)
    {
        out.Append(zString("#") + s.playerName[i] + "#" + s.clientType[i] + "#" + s.program[i]);
    }
    if (s.hasFreeplaySettings)
    {
        out.Append(zString("#") + s.textureSet + "#" + s.balancingSet);
    }
    return out;
}

zString
HvPlayerMenu::CheckSummary(const SessionSummary& s, const zString& profileName)
{
    if (!s.readable)
    {
        return "it is no match with a session header";
    }
    // These are the fields that ReadSessionSummary joins with "#". A "#" inside one of them would
    // shift the fields after it, so such a file is refused. The session id is not joined and has
    // its own test below.
    const zString fields[] = { s.mapName, s.sessionType, s.profileName, s.playerName[0], s.clientType[0],
        s.program[0], s.playerName[1], s.clientType[1], s.program[1], s.textureSet, s.balancingSet };
    for (const zString& f : fields)
    {
        if (f.FindStringIndex("#", 0) >= 0)
        {
            return "a field holds a '#'";
        }
    }
    // The emptiness, GUID and profile tests run before the clients are looked at; the first
    // failure decides the reason that is returned.
    if (s.mapName.IsEmpty() || s.sessionType.IsEmpty() || s.profileName.IsEmpty())
    {
        return "the header lacks the map, the match type or the profile";
    }
    if (!Managers::HvCommunicationManager::IsGuidText(s.sessionId))
    {
        return "the Session_ID is no GUID";
    }
    if (!HvMainMenu::IsAcceptableProfileName(s.profileName))
    {
        return "the profile name cannot be a profile";
    }
    if (s.profileName != profileName)
    {
        return "it belongs to another profile";
    }
    // This must precede the loop below, which reads both client slots and would otherwise judge
    // slots that were never filled.
    if (2 != s.numClients)
    {
        return "it does not hold two readable clients";
    }
    // In a remote match "NONE" is the only program accepted, even if the path lies in the
    // profile's own folder.
    const bool remote = s.sessionType == "Remote";
    for (int i = 0; i < 2; i++)
    {
        if (0 == ClientTypeNumber(s.clientType[i]))
        {
            return "a client type is not 01 to 04";
        }
        if (s.playerName[i].IsEmpty())
        {
            return "a player has no name";
        }
        if (s.program[i] != "NONE" && (remote || !IsProfileProgram(s.program[i], profileName)))
        {
            return "a program path lies outside the profile's opponent programs";
        }
    }
    // A campaign match needs no settings row; each other session type is continued through the
    // free-play manager, which is given both sets.
    if (s.sessionType != "Campaign")
    {
        if (!s.hasFreeplaySettings)
        {
            return "the free-play settings are missing";
        }
        if (!IsPlainFolderName(s.textureSet))
        {
            return "the texture set is no folder name";
        }
    }
    return zString();
}

int
HvPlayerMenu::FindChapterOfMap(const zString& mapName)
{
    Db2::Database* db = Db2::DbServer::HasInstance() ? Db2::DbServer::Instance()->GetStaticDatabase() : 0;
    if (!db || !db->HasTable("_Template_Story"))
    {
        return -1;
    }
    Ptr<Db2::Reader> reader = Db2::Reader::Create();
    reader->SetDatabase(db);
    reader->SetTableName("_Template_Story");
    if (!reader->Open())
    {
        return -1;
    }
    // All rows are read instead of stopping at the first hit, because a map that stands in two
    // chapters does not tell which one to continue. Both none and several give -1.
    int matches = 0;
    zString id;
    for (int i = 0; i < reader->GetNumRows(); i++)
    {
        reader->SetToRow(i);
        if (reader->HasAttr(Attr::MapName) && reader->GetString(Attr::MapName) == mapName)
        {
            matches++;
            id = reader->HasAttr(Attr::Id) ? reader->GetString(Attr::Id) : zString();
        }
    }
    reader->Close();
    if (1 != matches)
    {
        return -1;
    }
    // The word around the number is removed before the conversion: an id of "Chapter07" leaves
    // "07", which gives 7.
    id.TrimLeft("Chapter");
    id.TrimRight("Chapter");
    return atoi(id.Get());
}

//------------------------------------------------------------------------------
bool
HvPlayerMenu::ContinueSavedGame()
{
    const zString profile = CurrentProfile();
    const zString path = ContinuePath(profile);
    zString text;
    SessionSummary s;
    // If the file cannot be read, s keeps its defaults, is not readable and is refused by
    // CheckSummary like a damaged file.
    if (zFileServer2::HasInstance() && Managers::HvCommunicationManager::ReadWholeFile(path, text))
    {
        s = ReadSummary(text);
    }
    zString why = CheckSummary(s, profile);
    int chapter = -1;
    // The chapter is looked up only for a summary that passed, and before anything is changed, so
    // an unknown map can still return without having touched the session.
    if (why.IsEmpty() && s.sessionType == "Campaign")
    {
        chapter = FindChapterOfMap(s.mapName);
        if (chapter < 0)
        {
            // nothing has changed yet: session, profile and names stay
            NotifyText(HvParts::LocalizedString("chapter_not_found{0:s}", s.mapName));
            return false;
        }
    }
    if (why.IsValid())
    {
        z_printf("HvPlayerMenu: the continue file '%s' is refused: %s\n", Core::QuotedText(path.Get()).Get(), why.Get());
        // Disabling the button prevents another try with the same file until the screen is opened
        // again, when Open looks at the file anew.
        if (Element* cont = this->FindElement("continue1"))
        {
            cont->SetEnabled(false);
        }
        Notify("continueFileRefused");
        return false;
    }

    // From here on the running state changes. New checks on the file belong above this line, since
    // the returns below do not bring the old setups and turns back.
    if (Managers::HvSessionManager::HasInstance())
    {
        Managers::HvSessionManager::Instance()->ClearSetupsAndTurns();
    }
    if (HvProfileServices::HasInstance())
    {
        HvProfileServices::Instance()->SelectProfile(s.profileName);
    }
    const zString& matchPath = path;
    Managers::HvFreeplayManager* freeplay =
        Managers::HvFreeplayManager::HasInstance() ? Managers::HvFreeplayManager::Instance() : 0;
    // Both kinds of match get their names here, before either manager starts. They are in the
    // system code page, as ReadSummary converted them.
    if (freeplay)
    {
        freeplay->SetPlayer1Name(s.playerName[0]);
        freeplay->SetPlayer2Name(s.playerName[1]);
    }
    if (s.sessionType == "Campaign")
    {
        if (!Managers::HvCampaignManager::HasInstance())
        {
            return false;
        }
        Managers::HvCampaignManager* campaign = Managers::HvCampaignManager::Instance();
        if (!campaign->ContinueChapter(matchPath, chapter, true))
        {
            // The campaign manager's own reason is shown if it has one; otherwise the failure is
            // reported through the return value alone.
            if (campaign->GetStartError().IsValid())
            {
                NotifyText(campaign->GetStartError());
            }
            return false;
        }
        return true;
    }
    if (!freeplay)
    {
        return false;
    }
    // CheckSummary has refused types outside 01 to 04, so the number is 1 to 4 here and never the
    // 0 for an unknown type.
    freeplay->SetPlayer1Type(ClientTypeNumber(s.clientType[0]));
    freeplay->SetPlayer1Program(s.program[0]);
    freeplay->SetPlayer2Type(ClientTypeNumber(s.clientType[1]));
    freeplay->SetPlayer2Program(s.program[1]);
    if (s.sessionType == "Remote")
    {
        // the file names its maker's seats: here they follow the marker
        Managers::HvCommunicationManager::SeatRemotePlayers(s.sessionId, s.currentPlayer);
    }
    freeplay->SetTextureSet(s.textureSet);
    // An unsuitable rule set folder does not refuse the file: an empty folder name is passed on
    // instead. The texture set, in contrast, was already tested by CheckSummary.
    freeplay->SetRuleSetFolder(Managers::HvFreeplayManager::IsProfileRuleSetFolder(s.balancingSet) ? s.balancingSet
                                                                                                 : zString());
    return freeplay->ContinueMatch(s.mapName, matchPath, true);
}
} // namespace UI
