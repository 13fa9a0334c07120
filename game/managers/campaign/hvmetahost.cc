//------------------------------------------------------------------------------
//  hvmetahost.cc
//------------------------------------------------------------------------------
#include "game/managers/campaign/hvmetahost.h"
#include <vector>

#include "engine/kernel/zfile.h"
#include "engine/kernel/zfileserver2.h"
#include "foundation/core/debug.h"
#include "framework/db2/database.h"
#include "framework/db2/dbserver.h"
#include "framework/db2/reader.h"
#include "framework/game/time/timesource.h"
#include "framework/loader/userprofile.h"
#include "framework/locale/localeserver.h"
#include "game/attr/hvattributes.h"
#include "game/gamekernel/hvmap.h"
#include "game/managers/communication/hvcommunicationmanager.h"
#include "game/managers/gui/hvguimanager.h"
#include "game/managers/map/hvmapmanager.h"
#include "game/managers/session/hvsessionmanager.h"
#include "game/managers/session/hvstartfiles.h"
#include "game/services/hvappservices.h"
#include "game/services/hvmanagerservices.h"
#include "game/services/hvsoundservices.h"
#include "game/ui/console.h"

namespace
{
// The replacement host, null while none is set; MetaHost() then hands out the built-in one. The
// pointer is only borrowed: nothing here deletes it, so whoever installs a host must keep it alive
// until another one, or null, is installed.
HvMetaHost* installed = 0;

// Null when the application does not exist, which callers must test before use. This lookup and
// the ones below ask HasInstance() on each call and keep no pointer, so a manager created or
// destroyed between two calls is noticed.
HvAppServices*
App()
{
    return HvAppServices::HasInstance() ? HvAppServices::Instance() : 0;
}

Managers::HvSessionManager*
Session()
{
    return Managers::HvSessionManager::HasInstance() ? Managers::HvSessionManager::Instance() : 0;
}

Managers::HvGuiManager*
Gui()
{
    return Managers::HvGuiManager::HasInstance() ? Managers::HvGuiManager::Instance() : 0;
}

HvCommandServices*
Commands()
{
    return HvCommandServices::HasInstance() ? HvCommandServices::Instance() : 0;
}

// Yields a profile only while it is open, so the callers that read, set or save keys treat a
// closed profile like a missing one.
Loader::UserProfile*
Profile()
{
    Loader::UserProfile* p = Loader::UserProfile::GetCurrent();
    return (p && p->IsOpen()) ? p : 0;
}

} // namespace

void
SetMetaHost(HvMetaHost* host)
{
    installed = host;
}

// The built-in host is created on the first call and lives until the program ends. A caller that
// keeps the returned pointer will not notice a later SetMetaHost.
HvMetaHost*
MetaHost()
{
    static HvMetaHost builtIn;
    return installed ? installed : &builtIn;
}

//------------------------------------------------------------------------------
bool HvMetaHost::IsGamePaused() { return App() && App()->IsGamePaused(); }
int HvMetaHost::GetGamePhase() { return App() ? App()->GetGamePhase() : 0; }
// Without an application the answer is true, unlike IsGamePaused, which then answers false.
bool HvMetaHost::IsEnglish() { return !App() || App()->IsEnglish(); }

void
HvMetaHost::SetNextGamePhase(int phase)
{
    if (App())
    {
        App()->SetNextGamePhase(phase);
    }
}

zString
HvMetaHost::SetLevel(const zString& name)
{
    // Without an application the name comes back unchanged, so an empty name stays empty and no
    // random level is picked.
    return App() ? App()->SetGameLevel(name) : name;
}

void
HvMetaHost::EnterGameState(bool openingBriefing, const zString& saveGameName, const zString& levelName)
{
    if (App())
    {
        App()->EnterGameState(openingBriefing, saveGameName, levelName);
    }
}

void
HvMetaHost::ReturnToMainScreen(int windowId)
{
    if (App())
    {
        // The window is set before the state is requested, so the choice is already in place when
        // the main screen is entered.
        App()->SetMainScreenWindow(windowId);
        App()->RequestState("MainScreen");
    }
}

//------------------------------------------------------------------------------
void
HvMetaHost::StartCampaignMatch(const zString& mapPath, const zString& name1, const zString& name2,
                               const zString& ruleSetFolder, const zString& levelName)
{
    if (Session())
    {
        Session()->StartCampaignMatch(mapPath, name1, name2, ruleSetFolder, levelName);
    }
}

void
HvMetaHost::StartFreeplayMatch(const HvClientSetup& first, const HvClientSetup& second, const zString& mapPath,
                               const zString& ruleSetFolder, const zString& sessionType, const zString& levelName)
{
    if (Session())
    {
        Session()->StartFreeplayMatch(first, second, mapPath, ruleSetFolder, sessionType, levelName);
    }
}

bool
HvMetaHost::IsMatchMapLoaded()
{
    // A missing session manager counts as loaded; false is reported only when a session manager
    // exists and says it has no map.
    return !Session() || Session()->IsMapLoaded();
}

// Runs three steps and returns the first reason found: read the file, parse it, then check it as a
// match map. The text and the map are locals, so the session's own map is not replaced by the one
// being checked.
zString
HvMetaHost::CheckMatchMap(const zString& mapPath, bool campaign, const zString& subject)
{
    zString why;
    zString text;
    // The path comes without its extension, so "maps/a" reads "maps/a.xml".
    if (!Managers::HvCommunicationManager::ReadWholeFile(mapPath + ".xml", text, IO::FileKinds::XmlText))
    {
        why.Format("%s cannot be read", subject.Get());
        return why;
    }
    HvMap map;
    // Read returns 0 on success; any other result leaves its explanation in GetReadError().
    if (0 != map.Read(text, false))
    {
        why.Format("%s does not read: %s", subject.Get(), map.GetReadError().Get());
        return why;
    }
    // the text the map manager reads of the session's map
    if (!Managers::HvMapManager::HasInstance())
    {
        // Without a map manager the static check runs with a default LevelCheck, and the campaign
        // flag has no effect. Both branches check the text written back from the parsed map, not
        // the raw file text.
        return HvLiveMap::CheckMatchMap(map.Write(), HvLiveMap::LevelCheck(), subject.Get());
    }
    return Managers::HvMapManager::Instance()->CheckMatchMapText(map.Write(), campaign, subject.Get());
}

void
HvMetaHost::ClearSetupsAndTurns()
{
    if (Session())
    {
        Session()->ClearSetupsAndTurns();
    }
}

void
HvMetaHost::LoadRuleSet(const zString& folder)
{
    if (Session())
    {
        Session()->LoadRuleSet(folder);
    }
}

// Reads the whole file, then lets the session manager load it. An unreadable file, an empty one
// and one the session refuses all end in the same message and false.
bool
HvMetaHost::ReadMatchFile(const zString& path)
{
    std::string bytes;
    // An empty file counts as a failure, so the session manager is never handed an empty text.
    bool ok = zFileServer2::Instance()->ReadWholeFile(path, IO::FileKinds::MatchFile, bytes) && !bytes.empty();
    zString text;
    if (ok)
    {
        text.Set(bytes.data(), (int)bytes.size());
    }
    // Without a session manager the result rests on the file read alone: a non-empty readable file
    // gives true although nothing has loaded it.
    if (ok && Session())
    {
        ok = Session()->LoadMatchText(text);
    }
    if (!ok)
    {
        zString message;
        message.Format("The match file '%s' could not be read; nothing is started.", Core::QuotedText(path.Get()).Get());
        z_printf("%s\n", message.Get());
        if (Gui())
        {
            Gui()->ShowMessageBox(message, false);
        }
        return false;
    }
    return true;
}

void
HvMetaHost::NoteStartFile(const zString& path)
{
    Managers::HvStartFiles::Note(path);
}

// Files recorded through NoteStartFile do not depend on a session manager, so without one they are
// taken back directly.
void
HvMetaHost::TakeBackStart()
{
    if (Session())
    {
        Session()->TakeBackStart();
    }
    else
    {
        Managers::HvStartFiles::TakeBack();
    }
}

zString HvMetaHost::GetSessionType() { return Session() ? Session()->GetSessionType() : zString(); }
zString HvMetaHost::GetMatchLevelName() { return Session() ? Session()->GetSession().GetLevelName() : zString(); }
int HvMetaHost::GetNumTurns() { return Session() ? Session()->GetSession().GetNumTurns() : 0; }
bool HvMetaHost::IsLoadedSetUpDone() { return Session() && Session()->IsLoadedSetUpDone(); }

void
HvMetaHost::SetSessionType(const zString& type)
{
    if (Session())
    {
        Session()->SetSessionType(type);
    }
}

//------------------------------------------------------------------------------
bool
HvMetaHost::LookUpBalancingSet(const zString& mapName, zString& set, zString& error)
{
    Db2::Database* db = Db2::DbServer::HasInstance() ? Db2::DbServer::Instance()->GetStaticDatabase() : 0;
    if (!db || !db->HasTable("_Template_Story"))
    {
        error = "the world database has no table '_Template_Story'";
        return false;
    }
    Ptr<Db2::Reader> reader = Db2::Reader::Create();
    reader->SetDatabase(db);
    reader->SetTableName("_Template_Story");
    if (!reader->Open())
    {
        error = "the table '_Template_Story' could not be read";
        return false;
    }
    // The loop goes through all rows instead of stopping at the first hit, because a duplicate has
    // to be detected as well as a missing row.
    int matches = 0;
    for (int i = 0; i < reader->GetNumRows(); i++)
    {
        reader->SetToRow(i);
        if (reader->HasAttr(Attr::MapName) && reader->GetString(Attr::MapName) == mapName)
        {
            matches++;
            // A matching row without this attribute still counts, and set then keeps what the
            // caller passed in.
            if (reader->HasAttr(Attr::KIBalancingSet))
            {
                set = reader->GetString(Attr::KIBalancingSet);
            }
        }
    }
    reader->Close();
    // With two rows for one map, holding "A" and "B", matches is 2 and set holds "B" from the
    // later row; it is cleared so that a failed lookup does not leave an arbitrary choice behind.
    // The earlier failures return before set is touched.
    if (1 != matches)
    {
        error.Format("the map '%s' is listed %d times in '_Template_Story', not once", Core::QuotedText(mapName.Get()).Get(), matches);
        set = zString();
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
zString
HvMetaHost::GetProfileName()
{
    // Asks for the current profile directly rather than through Profile(), so the name is
    // available even while the profile is closed.
    Loader::UserProfile* p = Loader::UserProfile::GetCurrent();
    return p ? p->GetName() : zString();
}

bool
HvMetaHost::GetProfileInt(const zString& key, int& value)
{
    Loader::UserProfile* p = Profile();
    if (!p || !p->HasAttr(key))
    {
        // On false, value is left untouched, so a caller can preset a default.
        return false;
    }
    value = p->GetStream().GetInt(key);
    return true;
}

void
HvMetaHost::SetProfileInt(const zString& key, int value)
{
    if (Loader::UserProfile* p = Profile())
    {
        // Changes only the open profile's stream; SaveProfile is what gets it written to the file.
        p->GetStream().SetInt(key, value);
    }
}

void
HvMetaHost::UpdateProfileInt(const zString& key, int value)
{
    Loader::UserProfile* p = Profile();
    if (p && p->HasAttr(key))
    {
        p->GetStream().SetInt(key, value);
    }
}

void
HvMetaHost::SaveProfile()
{
    Loader::UserProfile* p = Profile();
    if (p)
    {
        // Closing writes the file. The profile must be opened again at once, since Profile()
        // ignores a closed one and later reads and writes of keys would do nothing.
        p->Close();
        p->Open();
    }
}

void
HvMetaHost::SetTextureSet(const zString& set)
{
    if (HvProfileServices::HasInstance())
    {
        HvProfileServices::Instance()->SetTextureSet(set);
    }
}

//------------------------------------------------------------------------------
zString
HvMetaHost::GetLocaleText(const zString& key)
{
    // Without a locale server the key itself serves as the text.
    return Locale::LocaleServer::HasInstance() ? Locale::LocaleServer::Instance()->GetLocaleText(key) : key;
}

void
HvMetaHost::Print(const zString& text)
{
    if (UI::Console::HasInstance())
    {
        UI::Console::Instance()->Printf("%s\n", text.Get());
    }
    else
    {
        z_printf("%s\n", text.Get());
    }
}

double
HvMetaHost::GetGuiTime()
{
    // Without a GUI clock the time stays at 0.0, so intervals measured with it do not advance.
    return Game::GuiTimeSource::HasInstance() ? Game::GuiTimeSource::Instance()->GetTime() : 0.0;
}

void
HvMetaHost::ShowCavalryMessage(const zString& sender, const zString& message)
{
    if (Gui())
    {
        Gui()->ShowCavalryMessage(sender, message);
    }
}

void
HvMetaHost::HideCavalryMessage()
{
    if (Gui())
    {
        Gui()->HideCavalryMessage();
    }
}

void
HvMetaHost::StopMusic(const zString& cue)
{
    // The cue is stopped only if it is playing in the music category; the same cue playing under
    // another category is left alone.
    if (HvSoundServices::HasInstance() && HvSoundServices::Instance()->IsPlaying(cue, HvSoundServices::MusicCategory))
    {
        HvSoundServices::Instance()->StopSound(cue, HvSoundServices::MusicCategory);
    }
}

void
HvMetaHost::ShowEvaluation(int winner)
{
    if (Gui())
    {
        Gui()->ShowEvaluation(winner);
    }
}

//------------------------------------------------------------------------------
bool HvMetaHost::IsReplayingTurns() { return Commands() && Commands()->IsReplayingTurns(); }

void
HvMetaHost::BlockInputForCavalry()
{
    if (Commands())
    {
        // Only sets the busy flag; no method of this host clears it again.
        Commands()->SetCampaignBusy(true);
    }
}

void
HvMetaHost::PlaceReinforcements(const Util::Array<HvReinforcement>& units)
{
    if (Commands())
    {
        Commands()->PlaceReinforcements(units);
    }
    else
    {
        // The units are dropped in this case, so their number is logged to leave a trace.
        z_printf("No command manager: %d reinforcement units not placed\n", units.Size());
    }
}
