//------------------------------------------------------------------------------
//  received_match_fuzz.cc
//
//  Match files come from the remote opponent: whatever a file holds, the
//  match kept here afterwards is the kept match with one move of the
//  opponent in the next place, a move within what the rules let one move
//  hold, or byte for byte the kept match; a file of
//  another match never touches the kept one. Each input is handed over on
//  every road a received file takes (a drop on the running match, a drop
//  on the menus, a file named on the command line) through the program's
//  communication, profile, free-play and session managers.
//
//  Every match kept or played afterwards carries names within their
//  bounds (HvSession::MaxNameLength, MaxRowValueLength), and its map is
//  one the level build takes: the map manager of a world on the stock
//  databases reads it as a match hands it over and builds its level.
//
//  The kept match (received_match_kept.hvs) is Bob's continue file after
//  two turns of an exchange with Alice, who made the match: her turn 3 is
//  the next move.
//------------------------------------------------------------------------------
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include "bench/benchmapworld.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "framework/loader/userprofile.h"
#include "game/managers/campaign/hvfreeplaymanager.h"
#include "game/managers/command/hvcommandcheck.h"
#include "game/managers/communication/hvcommunicationmanager.h"
#include "game/managers/gui/hvguimanager.h"
#include "game/managers/profile/hvprofilemanager.h"
#include "game/managers/session/hvsessionmanager.h"
#include "game/services/hvappservices.h"
#include "platform/file/file.h"

namespace fs = std::filesystem;

namespace
{
/// the application's state and phase as the roads need them
class FuzzApp : public HvAppServices
{
public:
    bool IsGamePaused() const override { return false; }
    void RequestGamePause(bool) override {}
    void RequestPauseForDialoges(bool) override {}
    zString GetStateName() const override { return this->state.c_str(); }
    int GetGamePhase() const override { return this->phase; }
    bool IsEnglish() const override { return true; }
    void EndMatchOpening() override {}
    std::string state = "MainScreen";
    int phase = 0;
};

/// no windows: the questions are answered by the harness
UI::HvWindow*
NoWindow(int)
{
    return 0;
}

struct Harness
{
    zKernelServer* kernel = 0;
    Bench::MapWorld* world = 0;
    FuzzApp* app = 0;
    Ptr<Managers::HvGuiManager> gui;
    Ptr<Managers::HvSessionManager> session;
    Ptr<Managers::HvProfileManager> profiles;
    Ptr<Managers::HvFreeplayManager> freeplay;
    Ptr<Managers::HvCommunicationManager> exchange;
    fs::path user;
    std::string keptText;
    HvSession kept;
    std::string keptName;
};
Harness* H = 0;

std::string
ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void
WriteFile(const fs::path& p, const std::string& bytes)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

void
Fail(const char* what, const std::string& detail)
{
    fprintf(stderr, "received_match_fuzz: %s: %s\n", what, detail.c_str());
    __builtin_trap();
}

/// the match files below the user folder: the sessions folder and the
/// profile's continue file
std::map<std::string, std::string>
MatchFiles()
{
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(H->user / "Halvane"))
    {
        if (!e.is_regular_file() || e.path().extension() == ".db4")
        {
            continue;
        }
        const std::string rel = fs::relative(e.path(), H->user).string();
        if (rel.find("/export/") == std::string::npos)
        {
            files[rel] = ReadFile(e.path());
        }
    }
    return files;
}

/// Bob's folders as the kept match leaves them
void
Restore()
{
    const fs::path halvane = H->user / "Halvane";
    fs::remove_all(halvane / "multiplayer_sessions");
    fs::remove(halvane / "session_test_out.hvs");
    WriteFile(halvane / "profiles/Bob/continue.hvs", H->keptText);
    WriteFile(halvane / "multiplayer_sessions" / H->keptName, H->keptText);
    H->gui->cameraLocked = false;
    H->gui->messageBoxAnswer = 0;
    H->session->Reset();
    H->profiles->SelectProfile("Bob");
    H->app->state = "MainScreen";
    H->app->phase = 0;
}

/// every free text of a stored or played match within its bound
void
CheckNames(const HvSession& match, const char* road, const std::string& where)
{
    const int most = HvSession::MaxNameLength;
    bool within = match.GetMapName().Length() <= most && match.GetLevelName().Length() <= most &&
                  match.GetProfileName().Length() <= most &&
                  match.GetMapStatistics().Length() <= HvSession::MaxRowValueLength &&
                  match.GetFreeplaySettings().Length() <= HvSession::MaxRowValueLength;
    for (int i = 0; i < match.GetClientSetups().Size(); i++)
    {
        const HvClientSetup& setup = match.GetClientSetups()[i];
        within = within && setup.GetPlayerName().Length() <= most && setup.GetReservedText().Length() <= most;
    }
    if (!within)
    {
        Fail(road, where + " carries a name beyond its bound");
    }
}

/// the map manager's road for a match's map (the text the session manager
/// hands over, read, the level built); the map manager lives only for it,
/// as it does only while a match runs
void
CheckLevelBuilt(const HvSession& match, const char* road, const std::string& where)
{
    H->world->map = Managers::HvMapManager::Create();
    Managers::HvMapManager* map = H->world->map.get_unsafe();
    map->SetMapSource(Managers::HvMapManager::FromContent);
    map->SetMapContent(HvSession(match).GetMap().Write());
    map->OnLoad();
    const bool read = map->IsMapLoaded();
    bool built = false;
    if (read)
    {
        map->SetUpPlayers();
        built = map->BuildLevel();
    }
    H->world->entities->RemoveAllEntities();
    map->ClearMap();
    H->world->map = 0;
    if (!built)
    {
        Fail(road, where + (read ? ": its map is refused by the level build" : ": its map does not read"));
    }
}

/// the kept match with the one move added and that player to move, or
/// false when stored is not that
bool
IsKeptWithNextMove(const HvSession& stored, int current)
{
    HvSession copy = stored;
    const HvGameMove move = copy.GetLastMove(-1);
    if (move.GetPlayer() != 1 || move.GetTurnNumber() != 3)
    {
        return false;
    }
    // the move holds no more than the map gives its mover in one move
    if (HvCommandCheck::MoveBeyondMap(H->kept, move, false).IsValid())
    {
        return false;
    }
    HvSession expected = H->kept;
    expected.AddMove(move);
    expected.SetCurrentPlayer(current);
    return expected.WriteDetached() == stored.WriteDetached();
}

/// a stored file of the kept match: unchanged, or the kept match with her move
void
CheckKeptFile(const std::string& name, const std::string& before, const std::string& now, const char* road)
{
    if (now == before)
    {
        return;
    }
    HvSession stored;
    if (0 != stored.ReadDetached(zString(now.c_str())) || !IsKeptWithNextMove(stored, 2))
    {
        Fail(road, name + " is neither the kept match nor the kept match with the next move");
    }
}

/// every match file after a road: the kept match's files as CheckKeptFile
/// says, another match only under its own Session_ID (and in the continue
/// file, which holds the profile's last match), nothing else written
void
CheckFiles(const std::map<std::string, std::string>& before, const char* road)
{
    const std::map<std::string, std::string> now = MatchFiles();
    const std::string keptCopy = "Halvane/multiplayer_sessions/" + H->keptName;
    const std::string cont = "Halvane/profiles/Bob/continue.hvs";
    if (!now.count(keptCopy) || !now.count(cont))
    {
        Fail(road, "a file of the kept match is gone");
    }
    CheckKeptFile(keptCopy, before.at(keptCopy), now.at(keptCopy), road);
    for (const auto& f : now)
    {
        const auto was = before.find(f.first);
        if (f.first == keptCopy || (was != before.end() && was->second == f.second))
        {
            continue;
        }
        HvSession stored;
        const bool read = 0 == stored.ReadDetached(zString(f.second.c_str()));
        const bool otherMatch = read && !HvSession::SameSessionId(stored.GetSessionId(), H->kept.GetSessionId());
        CheckNames(stored, road, f.first);
        if (otherMatch)
        {
            CheckLevelBuilt(stored, road, f.first);
        }
        if (f.first == cont)
        {
            if (!otherMatch)
            {
                CheckKeptFile(cont, before.at(cont), f.second, road);
            }
            continue;
        }
        const std::string own =
            "Halvane/multiplayer_sessions/" + std::string(HvSession::SessionKey(stored.GetSessionId()).Get()) + ".hvs";
        if (!otherMatch || f.first != own)
        {
            Fail(road, "written: " + f.first);
        }
    }
}

/// a drop on Bob's running match, which waits for Alice's turn 3
void
RunningRoad(const fs::path& file)
{
    Restore();
    H->app->state = "Game";
    H->app->phase = 3;
    if (!H->session->LoadMatchText(zString(H->keptText.c_str())))
    {
        Fail("running", "the kept match does not load");
    }
    H->session->SetCurrentPlayer(1);
    H->session->SetTurnState(Managers::HvSessionManager::WaitRemote);
    const std::string record(H->session->GetSession().WriteDetached().Get());
    const std::map<std::string, std::string> before = MatchFiles();
    H->exchange->DroppedFile(file.string().c_str());
    if (H->exchange->dropPending)
    {
        H->exchange->CancelDroppedMatch();
    }
    H->gui->cameraLocked = false;
    const bool taken = H->session->AcceptRemoteMatch(zString());
    const std::string now(H->session->GetSession().WriteDetached().Get());
    CheckNames(H->session->GetSession(), "running", "the running match");
    if (taken ? !IsKeptWithNextMove(H->session->GetSession(), 1) : now != record)
    {
        Fail("running", taken ? "the taken match is not the kept match with the next move"
                              : "a refused file changed the match");
    }
    if (MatchFiles() != before)
    {
        Fail("running", "the drop wrote a file");
    }
    H->session->Reset();
}

/// handed in at the start screen, or on the command line while the
/// program opens (no profile yet); accepted, loaded and played through
void
OfferedRoad(const fs::path& file, bool commandLine)
{
    Restore();
    const std::map<std::string, std::string> before = MatchFiles();
    if (commandLine)
    {
        H->app->state = "";
        Loader::UserProfile::SetCurrent(0);
    }
    H->exchange->DroppedFile(file.string().c_str());
    H->gui->cameraLocked = false;
    if (H->exchange->awaitingAnswer)
    {
        H->gui->messageBoxAnswer = 1;
        H->exchange->OnFrame();
        H->gui->cameraLocked = false;
        H->app->state = "MainScreen";
        H->profiles->SelectProfile("Bob");
        H->exchange->LoadDroppedMatch();
        H->gui->cameraLocked = false;
        H->session->ResumeAfterReplay();
    }
    H->session->Reset();
    H->app->state = "MainScreen";
    CheckFiles(before, commandLine ? "command line" : "menu");
}
} // namespace

// The world's attribute tables keep their string pointers in packed rows,
// at places not aligned to a pointer: LeakSanitizer must look there too.
extern "C" const char*
__lsan_default_options()
{
    return "use_unaligned=1";
}

extern "C" int
LLVMFuzzerInitialize(int* argc, char*** argv)
{
    H = new Harness;
    H->kernel = new zKernelServer;
    const char* env = getenv("HALVANE_SOURCE_DIR");
    const std::string src = (env && env[0]) ? std::string(env) : std::string(Platform::GetHomeDirectory());
    char folder[] = "/tmp/halvane_received_match_fuzz_XXXXXX";
    if (!mkdtemp(folder))
    {
        Fail("set-up", "no scratch folder");
    }
    H->user = folder;
    std::atexit([] {
        // the world goes with a map manager, as it came
        H->world->map = Managers::HvMapManager::Create();
        delete H->world;
        fs::remove_all(H->user);
    });
    zFileServer2* files = zFileServer2::Instance();
    files->SetAssign("proj", src.c_str());
    files->SetAssign("export", (src + "/data").c_str());
    files->SetAssign("user", H->user.string().c_str());
    // the world's blueprints
    files->SetAssign("data", (src + "/data/data").c_str());
    H->world = new Bench::MapWorld("received_match_fuzz");
    H->world->map->ClearMap();
    H->world->map = 0;
    H->keptText = ReadFile(fs::path(src) / "fuzz/received_match_kept.hvs");
    if (0 != H->kept.ReadDetached(zString(H->keptText.c_str())))
    {
        Fail("set-up", "fuzz/received_match_kept.hvs does not read");
    }
    H->keptName = std::string(HvSession::SessionKey(H->kept.GetSessionId()).Get()) + ".hvs";
    H->app = new FuzzApp;
    Managers::HvGuiManager::SetWindowCreator(NoWindow);
    H->gui = Managers::HvGuiManager::Create();
    H->session = Managers::HvSessionManager::Create();
    H->profiles = Managers::HvProfileManager::Create();
    H->freeplay = Managers::HvFreeplayManager::Create();
    H->exchange = Managers::HvCommunicationManager::Create();
    if (!H->profiles->CreateProfile("Bob"))
    {
        Fail("set-up", "the profile Bob cannot be made");
    }
    return 0;
}

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fs::path file = H->user / "in" / "alice_3.hvs";
    WriteFile(file, std::string((const char*)data, size));
    RunningRoad(file);
    OfferedRoad(file, false);
    OfferedRoad(file, true);
    // the same bytes under the kept copy's name
    const fs::path named = H->user / "in" / H->keptName;
    WriteFile(named, std::string((const char*)data, size));
    OfferedRoad(named, false);
    return 0;
}
