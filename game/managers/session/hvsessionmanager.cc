//------------------------------------------------------------------------------
//  hvsessionmanager.cc
//  the manager, match set-up, clients and saving; the turn machine is in
//  hvsessionmanager_turn.cc
//------------------------------------------------------------------------------
#include "game/managers/session/hvsessionmanager.h"
#include <cstring>
#include <vector>
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zfile.h"
#include "engine/tools/zapplauncher.h"
#include "foundation/core/debug.h"
#include "foundation/util/guid.h"
#include "framework/locale/localeserver.h"
#include "game/clients/hvaiclient.h"
#include "game/clients/hvgameclient.h"
#include "game/managers/communication/hvcommunicationmanager.h"
#include "game/managers/session/hvruletablefiles.h"
#include "game/managers/profile/hvuserprofile.h"
#include "game/managers/session/hvcontinuefiles.h"
#include "game/managers/session/hvsessionhost.h"
#include "game/managers/session/hvstartfiles.h"
#include "game/net/hvtcpslots.h"
#include "platform/net/socket.h"
#include "platform/system/process.h"

// Sets up a match, owns its clients and decides when its files are written. A Start...Match() call
// fills the session with client setups, map and rules, or LoadMatchText() adopts a saved one;
// StartMatch() then leads to PrepareMatch(), which hands tables and map text to the host and sets
// the turn state to SetUp. Clients are built from the session's setups, and external programs get
// a server before they are launched. Continue files wait in members until the start has succeeded
// or a received move has been played, so a failure leaves the earlier files alone.
FoundationImplementClass(Managers::HvSessionManager, Game::Manager);

namespace Managers
{
// Set by the constructor and cleared by the destructor, so one manager can follow another but two
// cannot exist together.
HvSessionManager* HvSessionManager::Singleton = 0;
const char* const HvSessionManager::MatchCopyPath = "user:Halvane/session_test_out.hvs";

namespace
{
/// a name that may become one part of a path
bool
IsSafeName(const zString& name)
{
    // A length of 128 passes and 129 does not. The search for two dots further down also refuses a
    // name such as "a..b", not just ".." itself.
    if (name.IsEmpty() || name.Length() > 128 || name == "." || name == "..")
    {
        return false;
    }
    return !name.ContainsCharFromSet("/\\:*?\"<>|") && name.FindStringIndex("..", 0) < 0;
}

/// the text after the last "/", else after the last backslash, else after the last ":"
zString
FilePart(const zString& path)
{
    // The separators are tried in order, not by which comes last. "D:\bots\rush" has no slash and
    // gives "rush", but "maps/a\b" is cut at the slash and gives "a\b", which IsSafeName() then
    // refuses. A path that ends in a slash gives an empty name.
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

/// the profile's continue file
zString
ContinueFilePath(const zString& profile)
{
    // The profile goes into the path unchecked, so callers test it with IsValidProfileName()
    // first.
    return zString("user:Halvane/profiles/") + profile + "/continue.hvs";
}
} // namespace

//------------------------------------------------------------------------------
HvSessionManager::HvSessionManager() :
    replayTurn(1),
    host(0),
    ownHost(new HvSessionHost),
    replyRefused(false),
    running(false),
    loadedMatch(false),
    showLastEvents(false),
    remoteMoveReceived(false),
    thinkingWindowOpened(false),
    turnState(0),
    savedTurnState(0),
    movePlayed(false),
    loadedSetUpDone(false),
    externalClientsStarted(0),
    currentPlayer(3),
    turnNumber(-1),
    externalClientCount(0),
    mapLoaded(false),
    connectTimeout(60.0),
    handOverStart(-1.0),
    moveTimeout(300.0),
    moveStart(-1.0),
    handedOverLength(0),
    answerReader(HvAnswerReader::Create()),
    receivedLoading(false),
    receivedUnplayed(false),
    computerMoveUnplayed(false),
    matchCopyWaits(false)
{
    // Reset() below cancels the answer reader, so the reader has to exist by then; the initialiser
    // list creates it. The start values 3 for currentPlayer and -1 for turnNumber mean "not known
    // yet" and are replaced in PrepareMatch().
    z_assert(0 == Singleton);
    Singleton = this;
    this->host = this->ownHost;
    this->Reset();
}

HvSessionManager::~HvSessionManager()
{
    z_assert(Singleton);
    // The reader is cancelled before the clients go. Only ownHost is deleted: a host given to
    // SetHost() stays the property of whoever made it.
    this->answerReader->Cancel();
    this->DeleteClients();
    delete this->ownHost;
    Singleton = 0;
}

HvSessionManager*
HvSessionManager::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

void
HvSessionManager::SetHost(HvSessionHost* h)
{
    // Null switches back to the built-in host, so host is never null.
    this->host = h ? h : this->ownHost;
}

//------------------------------------------------------------------------------
void
HvSessionManager::Reset()
{
    // Clears the progress of a match, not its content: the session, the clients, mapLoaded and the
    // chosen host stay as they are.
    this->ruleSetFolder.Clear();
    this->running = false;
    this->loadedMatch = false;
    this->showLastEvents = false;
    this->receivedMatchName.Clear();
    this->receivedLoading = false;
    this->receivedUnplayed = false;
    this->computerMoveUnplayed = false;
    this->beforeMove.Clear();
    this->receivedText.Clear();
    this->receivedKeepPath.Clear();
    this->matchCopyWaits = false;
    this->remoteMoveReceived = false;
    this->thinkingWindowOpened = false;
    this->turnState = 0;
    this->savedTurnState = 0;
    this->movePlayed = false;
    this->loadedSetUpDone = false;
    this->externalClientsStarted = 0;
    this->replayTurn = 1;
    this->currentPlayer = 3;
    this->turnNumber = -1;
    this->localCommands.Clear();
    this->externalClientCount = 0;
    this->handOverStart = -1.0;
    this->moveStart = -1.0;
    this->answerReader->Cancel();
    this->replyRefused = false;
    this->refusedPrograms.Clear();
}

void
HvSessionManager::OnStart()
{
    // A failed lookup leaves both members unchanged. The stored address is used later, when the
    // server for an opponent program is opened.
    zString address, name;
    if (0 == LookUpLocalAddress(address, name))
    {
        this->hostName = name;
        this->localAddress = address;
    }
}

//------------------------------------------------------------------------------
int
HvSessionManager::LookUpLocalAddress(zString& address, zString& name)
{
    char buf[256];
    std::vector<uint32_t> addrs;
    // On failure neither output is written. When the name resolves to several addresses, the first
    // one is used.
    if (!Platform::SocketGetHostName(buf, sizeof(buf)) || !Platform::SocketResolve(buf, addrs) || addrs.empty())
    {
        return -1;
    }
    // Converted to host order first, so that the shifts below take the parts from the top byte
    // down.
    uint32_t a = Platform::NetToHost32(addrs[0]);
    address.Format("%u.%u.%u.%u", a >> 24, (a >> 16) & 255, (a >> 8) & 255, a & 255);
    name = buf;
    return 0;
}

zString
HvSessionManager::GetLocalAddress() const
{
    // Looks the address up again on each call and does not use the member stored by OnStart().
    zString address, name;
    return 0 == LookUpLocalAddress(address, name) ? address : zString();
}

//------------------------------------------------------------------------------
bool
HvSessionManager::StartMatch()
{
    // A loaded match skips the map test and keeps its session id and turns, because its map came
    // with the adopted text. New matches depend on the mapLoaded flag left by LoadMap().
    if (this->loadedMatch)
    {
        this->PrepareMatch();
        return true;
    }
    if (!this->mapLoaded)
    {
        z_printf("HvSessionManager: no map could be read, the match does not start\n");
        return false;
    }
    if (this->session.GetSessionType() == "Remote")
    {
        this->StartNewRemoteMatch();
    }
    else
    {
        this->StartNewMatch();
    }
    return true;
}

void
HvSessionManager::StartCampaignMatch(const zString& mapPath, const zString& name1, const zString& name2,
                                     const zString& ruleSetFolder, const zString& levelName)
{
    HvClientSetup first, second;
    first.SetSlotIndex(0);
    first.SetPlayerNumber(1);
    first.SetName(name1);
    first.SetClientType(Client::HvGameClient::LocalPlayer);
    second.SetSlotIndex(1);
    second.SetPlayerNumber(2);
    second.SetName(name2);
    second.SetClientType(Client::HvGameClient::Computer);
    this->ClearSetupsAndTurns();
    this->ClearClientSetups();
    this->AddClientSetup(first);
    this->AddClientSetup(second);
    // Must be set before LoadMap(), which cuts the "_withKI" ending from the map name only in a
    // campaign.
    this->session.SetSessionType("Campaign");
    this->session.SetLevelName(levelName);
    // The result is not tested here; a failure is remembered in mapLoaded and makes StartMatch()
    // return false.
    this->LoadMap(mapPath);
    this->ruleSetFolder = ruleSetFolder;
    HvRuleTableFiles::ReadDamageTable(this->session.GetDamageTable(), this->ruleSetFolder + "damage.xml");
}

void
HvSessionManager::StartFreeplayMatch(const HvClientSetup& first, const HvClientSetup& second,
                                     const zString& mapPath, const zString& ruleSetFolder,
                                     const zString& sessionType, const zString& levelName)
{
    this->ClearSetupsAndTurns();
    this->ClearClientSetups();
    this->AddClientSetup(first);
    this->AddClientSetup(second);
    this->LoadRuleSet(ruleSetFolder);
    // Set before LoadMap(), which copies unit types between the players for "Freeplay" and
    // "Remote" only.
    this->session.SetSessionType(sessionType);
    this->session.SetLevelName(levelName);
    this->LoadMap(mapPath);
}

void
HvSessionManager::StartEditorMatch(const zString& mapPath, const zString& levelName)
{
    HvClientSetup first, second;
    first.SetSlotIndex(0);
    first.SetPlayerNumber(1);
    first.SetName("Dumbo 1");
    first.SetClientType(Client::HvGameClient::LocalPlayer);
    second.SetSlotIndex(1);
    second.SetPlayerNumber(2);
    second.SetName("Dumbo 2");
    second.SetClientType(Client::HvGameClient::LocalPlayer);
    this->ClearSetupsAndTurns();
    this->ClearClientSetups();
    this->AddClientSetup(first);
    this->AddClientSetup(second);
    // With this type LoadMap() neither cuts the campaign ending nor copies unit types, so the
    // edited map is taken as it stands.
    this->session.SetSessionType("Editor");
    this->session.SetLevelName(levelName);
    this->LoadMap(mapPath);
    this->ruleSetFolder = "user:Halvane/profiles/editor/export/data/tables/db/set0/";
    HvRuleTableFiles::ReadDamageTable(this->session.GetDamageTable(), this->ruleSetFolder + "damage.xml");
}

//------------------------------------------------------------------------------
void
HvSessionManager::StartNewMatch()
{
    Util::Guid guid;
    guid.Generate();
    this->session.SetSessionId(guid.AsString().AsCString());
    // After Reset() this stores 3, which names no player. PrepareMatch() then finds neither 1 nor
    // 2 in either place, settles on 1 and writes it to both.
    if (this->session.GetCurrentPlayer() < 0)
    {
        this->session.SetCurrentPlayer(this->currentPlayer);
    }
    // Existing turns are kept, since StartTurnList() would wipe them.
    if (this->session.GetTurns().IsEmpty())
    {
        this->turnNumber = 1;
        this->StartTurnList();
    }
    this->PrepareMatch();
}

void
HvSessionManager::StartNewRemoteMatch()
{
    Util::Guid guid;
    guid.Generate();
    this->session.SetSessionId(guid.AsString().AsCString());
    if (this->session.GetCurrentPlayer() < 0)
    {
        this->session.SetCurrentPlayer(this->currentPlayer);
    }
    if (this->session.GetTurns().IsEmpty())
    {
        this->turnNumber = 1;
        this->StartTurnList();
    }
    zString marker = SessionMarkerPath(this->session.GetSessionId());
    if (!marker.IsEmpty())
    {
        // Noted before the write, so the path is on record even if the write fails halfway.
        HvStartFiles::Note(marker);
    }
    // The marker is an empty file; its existence is what counts. Only when it could be written
    // does this computer get the local turn and player 1 become the current one. Otherwise the
    // match is still prepared, but without these two settings.
    if (!marker.IsEmpty() && WriteMatchFile(zString(), marker))
    {
        this->host->SetLocalTurn(true);
        this->session.SetCurrentPlayer(1);
    }
    this->PrepareMatch();
}

//------------------------------------------------------------------------------
void
HvSessionManager::PrepareMatch()
{
    // The three reads leave their table unchanged on failure, and their results are not used, so
    // the match goes on with what the session already held. The damage table is not read here: it
    // was filled when the match was chosen or loaded.
    HvRuleTableFiles::ReadOccupyMoveAttackTable(this->session.GetOccupyMoveAttackTable(),
                                                "data:tables/occupy_move_and_attack.xml");
    HvRuleTableFiles::ReadCargoTable(this->session.GetCargoTable(), "data:tables/cargo.xml");
    HvRuleTableFiles::ReadCoverAndMoveTable(this->session.GetCoverAndMoveTable(), "data:tables/cover_and_move.xml");
    // Comes after the reads, because the host is given the tables' contents as they are now.
    this->host->SetRuleTables(this->session.GetDamageTable(), this->session.GetCargoTable(),
                              this->session.GetOccupyMoveAttackTable());
    this->host->SetCoverAndMoveTable(this->session.GetCoverAndMoveTable());
    // The level is built from the session's own map, not from the file on disk, so changes made to
    // it in the session are included.
    this->host->SetMapText(this->session.GetMap().Write());
    // the map manager names the first player when it starts the level; a
    // match must have one before its first hand-over
    if (1 != this->currentPlayer && 2 != this->currentPlayer)
    {
        // The session's player is preferred if it is 1 or 2: with currentPlayer 3 and a session at
        // 2, the result is 2; with a session at 3 it is 1.
        int first = this->session.GetCurrentPlayer();
        this->currentPlayer = (1 == first || 2 == first) ? first : 1;
    }
    if (1 != this->session.GetCurrentPlayer() && 2 != this->session.GetCurrentPlayer())
    {
        this->session.SetCurrentPlayer(this->currentPlayer);
    }
    if (this->turnNumber < 0)
    {
        // Reached when no turn number was set, as after loading: a match with seven turns
        // continues at number 7.
        this->turnNumber = this->session.GetNumTurns();
    }
    // A new match does not get its clients at this point; loadedSetUpDone records that a loaded
    // one already has them.
    if (this->loadedMatch)
    {
        this->CreateClients();
        this->loadedSetUpDone = true;
    }
    this->turnState = SetUp;
    this->running = true;
}

//------------------------------------------------------------------------------
void
HvSessionManager::ClearClientSetups()
{
    this->session.GetClientSetups().Clear();
}

void
HvSessionManager::ClearSetupsAndTurns()
{
    this->session.GetClientSetups().Clear();
    this->session.GetTurns().Clear();
}

void
HvSessionManager::AddClientSetup(HvClientSetup setup)
{
    // The setup arrives by value, so filling the gaps does not change the caller's object. With
    // one setup already stored, a second with negative numbers gets slot 1 and player 2.
    int n = this->session.GetClientSetups().Size();
    if (setup.GetSlotIndex() < 0)
    {
        setup.SetSlotIndex(n);
    }
    if (setup.GetPlayerNumber() < 0)
    {
        setup.SetPlayerNumber(n + 1);
    }
    this->session.GetClientSetups().Append(setup);
}

void
HvSessionManager::StartTurnList()
{
    // The single turn has number 1, the same value the callers have just put into turnNumber.
    this->session.GetTurns().Clear();
    this->AddTurn(1);
}

void
HvSessionManager::AddTurn(int number)
{
    HvGameTurn turn;
    turn.SetTurnNumber(number);
    this->session.GetTurns().Append(turn);
}

//------------------------------------------------------------------------------
bool
HvSessionManager::LoadMap(const zString& mapPath)
{
    zString path = mapPath + ".xml";
    // Read into a local map, so a file that fails leaves the session's map and map name as they
    // were.
    HvMap map;
    const int result = HvCommunicationManager::ReadMapFile(map, path, &this->mapError);
    if (0 != result)
    {
        z_printf("HvSessionManager: map '%s' not read (code 0x%x)\n", Core::QuotedText(path.Get()).Get(), result);
        this->host->ShowMessageBox("errorLoadingMap");
        // Also withdraws an earlier success: after a failed load StartMatch() refuses, even though
        // the previous map is still in the session.
        this->mapLoaded = false;
        return false;
    }
    zString name = FilePart(mapPath);
    int dot = -1;
    // Finds the last dot, so "isle.v2" becomes "isle" and "isle.a.b" becomes "isle.a". A name
    // without a dot stays whole.
    for (int i = 0; i < name.Length(); i++)
    {
        if ('.' == name[i])
        {
            dot = i;
        }
    }
    if (dot >= 0)
    {
        name.TerminateAtIndex(dot);
    }
    const zString suffix("_withKI");
    // The length test protects the subtraction after it from going below zero. In a campaign
    // "coast_withKI" is stored as "coast"; in other session types the ending stays.
    if (this->session.GetSessionType() == "Campaign" && name.Length() >= suffix.Length() &&
        name.ExtractToEnd(name.Length() - suffix.Length()) == suffix)
    {
        name.TerminateAtIndex(name.Length() - suffix.Length());
    }
    this->session.SetMapName(name);
    this->session.GetMap() = map;
    const zString& type = this->session.GetSessionType();
    if (type == "Freeplay" || type == "Remote")
    {
        // Works on the session and therefore has to follow the assignment of the new map.
        this->session.CopyUnitTypes(1, 2);
    }
    this->mapLoaded = true;
    return true;
}

void
HvSessionManager::LoadRuleSet(const zString& folder)
{
    // The folder must end in a separator, because the file names are appended directly. The
    // customised figures go straight into the type lists of the session's current map.
    this->ruleSetFolder = folder;
    HvMap& map = this->session.GetMap();
    HvRuleTableFiles::ReadCustomTypes(&map.buildingTypes, &map.unitTypes, folder);
    HvRuleTableFiles::ReadDamageTable(this->session.GetDamageTable(), folder + "damage.xml");
}

Util::Array<HvSessionServices::ClientSetup>
HvSessionManager::GetClientSetups() const
{
    // Builds a reduced copy with player number and client type; changing it has no effect on the
    // session.
    Util::Array<ClientSetup> list;
    const Util::Array<HvClientSetup>& setups = this->session.GetClientSetups();
    for (int i = 0; i < setups.Size(); i++)
    {
        ClientSetup c;
        c.playerNumber = setups[i].GetPlayerNumber();
        c.clientType = setups[i].GetClientType();
        list.Append(c);
    }
    return list;
}

int
HvSessionManager::GetBuildingTypeValue(const zString& name) const
{
    const Util::Array<HvBuildingType>& types = this->session.GetMap().buildingTypes;
    for (int i = 0; i < types.Size(); i++)
    {
        if (types[i].GetId() == name)
        {
            return types[i].GetOccupationPoints();
        }
    }
    // Minus one means that no type has this id, which keeps it apart from a type whose points are
    // 0.
    return -1;
}

//------------------------------------------------------------------------------
void
HvSessionManager::DeleteClients()
{
    // Comes before the deletion because the process ids are stored in the client objects;
    // afterwards nothing would be left to end the programs by.
    this->EndPrograms();
    this->refusedPrograms.Clear();
    for (int i = 0; i < this->clients.Size(); i++)
    {
        delete this->clients[i];
    }
    this->clients.Clear();
}

/**
    The programs were told "@TERMINATE@" when their servers closed; each
    is given a grace to end, then ended with all it started (its keeper
    does it, so the frame loop never waits), so none outlives its match.
*/
void
HvSessionManager::EndPrograms()
{
    for (int i = 0; i < this->clients.Size(); i++)
    {
        Client::HvGameClient* client = this->clients[i];
        if (client->GetProgramProcess() > 0)
        {
            if (Platform::EndChild(client->GetProgramProcess()))
            {
                z_printf("Custom ki client %d ended.\n", client->GetPlayer());
            }
            // Zeroed even if EndChild() returned false, so a second pass, for instance from the
            // destructor, does not address the same process id again.
            client->SetProgramProcess(0);
        }
    }
}

/**
    A refusal is made on the server's own thread, when the connection
    comes: it is said on the next frame, whoever has the turn.
*/
void
HvSessionManager::ReportProgramRefusals()
{
    if (!Net::HvTcpSlots::HasInstance())
    {
        return;
    }
    for (int i = 0; i < this->clients.Size(); i++)
    {
        const int player = this->clients[i]->GetPlayer();
        // Only external programs are asked for a server; for the other types, and for a player
        // without a server, the refusal text stays empty.
        Net::HvTcpServer* server = (Client::HvGameClient::ExternalProgram == this->clients[i]->GetClientType())
                                       ? Net::HvTcpSlots::Instance()->GetServer(player)
                                       : 0;
        const zString refused = server ? server->TakeProgramRefusal() : zString();
        if (refused.IsValid())
        {
            // The refusal is itself a locale key, filled in here with the player number.
            const zString text = HvSessionHost::LocaleTextArgs(refused.Get(), { player });
            z_warning("%s\n", text.Get());
            this->host->ShowMessageText(text);
            // A player refused several times is still listed once, so a single erase in
            // ForgetProgramRefusal() is enough.
            if (InvalidIndex == this->refusedPrograms.FindIndex(player))
            {
                this->refusedPrograms.Append(player);
            }
        }
    }
}

void
HvSessionManager::ForgetProgramRefusal(int player)
{
    // Called after a program has been launched, so an old refusal is not held against the new
    // process.
    const IndexT at = this->refusedPrograms.FindIndex(player);
    if (InvalidIndex != at)
    {
        this->refusedPrograms.EraseIndex(at);
    }
}

void
HvSessionManager::CreateClients()
{
    // Makes repeated calls possible: old clients and servers go first and both counters restart at
    // 0. External clients are counted here, but their programs are launched later by
    // InitClients().
    this->DeleteClients();
    if (Net::HvTcpSlots::HasInstance())
    {
        Net::HvTcpSlots::Instance()->CloseTcpServers();
    }
    this->externalClientCount = 0;
    this->externalClientsStarted = 0;
    const Util::Array<HvClientSetup>& setups = this->session.GetClientSetups();
    bool remote = this->session.GetSessionType() == "Remote";
    for (int i = 0; i < setups.Size(); i++)
    {
        int type = setups[i].GetClientType();
        // In a remote match the first two setups take the type chosen at this computer instead of
        // the one stored in the session. A third setup would keep its own.
        if (remote && i < 2)
        {
            type = this->host->GetFreeplayClientType(i);
        }
        Client::HvGameClient* client = Client::CreateClient(type);
        if (0 == client)
        {
            z_printf("HvSessionManager: client type %d of player %d is unknown, no client\n", type,
                     setups[i].GetPlayerNumber());
            // A skipped setup leaves the client list shorter than the setup list, so clients have
            // to be found by GetPlayer(), not by index.
            continue;
        }
        if (Client::HvGameClient::ExternalProgram == type)
        {
            client->SetExternalProgram(setups[i].GetExternalProgram());
            client->SetProgramStarted(false);
            this->externalClientCount++;
        }
        client->SetPlayer(setups[i].GetPlayerNumber());
        this->clients.Append(client);
    }
}

//------------------------------------------------------------------------------
bool
HvSessionManager::InitClients()
{
    if (0 == this->externalClientCount)
    {
        this->host->Print("Intern clients initialized");
        return true;
    }
    for (int i = 0; i < this->clients.Size(); i++)
    {
        Client::HvGameClient* client = this->clients[i];
        // Programs already running are passed over, which makes it possible to call this again
        // after a failure.
        if (Client::HvGameClient::ExternalProgram != client->GetClientType() || client->IsProgramStarted())
        {
            continue;
        }
        if (!this->StartCustomAiClient(client))
        {
            // retrying every frame would only repeat the failure: the match
            // waits until it is resumed
            this->savedTurnState = this->turnState;
            // The state saved just before is the one to return to when the match is resumed.
            this->turnState = Held;
            return false;
        }
        client->SetProgramStarted(true);
        this->externalClientsStarted++;
    }
    // With two external clients, a failure of the second leaves one started out of two and the
    // match held. After resuming, only the second is tried, and 2 of 2 then gives true.
    return this->externalClientsStarted >= this->externalClientCount;
}

zString
HvSessionManager::ResolveProgram(const zString& setupPath)
{
    // Only the file name of the setup's path is used: "D:\bots\rush.exe" is looked for as
    // "rush.exe" in the folder chosen below, wherever the original path pointed. An empty result
    // stands for each kind of refusal.
    zString name = FilePart(setupPath);
    if (!IsSafeName(name))
    {
        return zString();
    }
    zString profile = this->host->GetProfileName();
    zString folder;
    // Without a profile the project's folder is used; a profile whose name is not valid gets no
    // folder at all, rather than this one.
    if (profile.IsEmpty())
    {
        folder = "proj:export/ai/";
    }
    else if (Game::HvUserProfile::IsValidProfileName(profile))
    {
        folder = zString("user:Halvane/profiles/") + profile + "/export/ai/";
    }
    else
    {
        return zString();
    }
    zFileServer2* fs = zFileServer2::Instance();
    zString path = folder + name;
    return fs->FileExists(path) ? fs->ManglePath(path) : zString();
}

bool
HvSessionManager::StartCustomAiClient(Client::HvGameClient* client)
{
    int player = client->GetPlayer();
    zString program = this->ResolveProgram(client->GetExternalProgram());
    if (program.IsEmpty())
    {
        z_printf("Can't start custom ki client %d\n", player);
        this->host->ShowMessageText(
            HvSessionHost::LocaleTextArgs("programNotInFolder{0:s}", { FilePart(client->GetExternalProgram()) }));
        return false;
    }
    zString why = "no server slots";
    // The server is opened before the launch, so the program has something to connect to. If there
    // are no slots, OpenTcpServer() is not called and why keeps its initial text.
    if (!Net::HvTcpSlots::HasInstance() || !Net::HvTcpSlots::Instance()->OpenTcpServer(player, this->localAddress, &why))
    {
        int at = Net::HvTcpSlots::HasInstance() ? Net::HvTcpSlots::Instance()->GetBasePort() + player - 1 : 0;
        z_printf("Can't start custom ki client %d\n", player);
        z_warning("No server for the opponent program of player %d could be opened on port %d: %s.\n", player, at, why.Get());
        this->host->ShowMessageText(
            HvSessionHost::LocaleTextArgs("programNoServer{0:i} {1:i} {2:s}", { player, at, why }));
        return false;
    }
    Net::HvTcpSlots* slots = Net::HvTcpSlots::Instance();
    // Ports are numbered by player from the base port: with base 5000, player 1 gets 5000 and
    // player 2 gets 5001.
    int port = slots->GetBasePort() + player - 1;
    zString line;
    // The program learns all it needs from this one argument: address, port, player number and a
    // fixed word, separated by colons.
    line.Format("%s:%d:%d:CUSTOM_KI", slots->GetProgramAddress(this->localAddress).Get(), port, player);
    zAppLauncher launcher;
    launcher.SetExecutable(program);
    launcher.AddArgument(line);
    launcher.SetOwnGroup(true);
    // A reference taken before Launch() and read after it, for the error text on failure and for
    // the way the process is kept on success.
    const Platform::SpawnReport& report = launcher.GetReport();
    if (!launcher.Launch(0))
    {
        z_printf("Can't start custom ki client %d\n", player);
        const zString text = HvSessionHost::LocaleTextArgs(
            "programNotStarted{0:s} {1:s}",
            { FilePart(program), zString(report.error.empty() ? "unknown error" : report.error.c_str()) });
        z_warning("%s\n", text.Get());
        this->host->ShowMessageText(text);
        return false;
    }
    // EndPrograms() ends the process by this id, so it has to be stored as soon as the launch
    // succeeds.
    client->SetProgramProcess(launcher.GetProcessId());
    this->ForgetProgramRefusal(player);
    // from now on only the processes of the program's session are let in:
    // its keeper leads it
    int keeper = Platform::ChildGroup(launcher.GetProcessId());
    // If no process group could be found, the server is given AwaitProgram in place of a session
    // id.
    slots->GetServer(player)->SetProgramSession(keeper > 0 ? keeper : Net::HvTcpServer::AwaitProgram);
    if (Platform::KeptInNamespace == report.road)
    {
        z_printf("Custom ki client %d started, kept in a PID namespace of its own.\n", player);
    }
    else
    {
        z_printf("Custom ki client %d started, kept without namespaces (by a subreaper): %s.\n", player,
                 report.roadWhy.c_str());
    }
    return true;
}

//------------------------------------------------------------------------------
bool
HvSessionManager::SaveMatch(const zString& path)
{
    // a start that failed left no match: what a file holds stays there
    if (0 == this->turnState && !this->running)
    {
        z_printf("HvSessionManager: no match was started, '%s' is not written\n", Core::QuotedText(path.Get()).Get());
        return false;
    }
    // The sources are tried in order: the text from before the current move, then what the current
    // player's client returns from FinishMove(), and finally the session as it stands.
    if (this->HasMatchBeforeMove())
    {
        return WriteMatchFile(this->beforeMove, path);
    }
    for (int i = 0; i < this->clients.Size(); i++)
    {
        if (this->clients[i]->GetPlayer() == this->currentPlayer)
        {
            zString text = this->clients[i]->FinishMove();
            if (!text.IsEmpty())
            {
                return WriteMatchFile(text, path);
            }
            // Only the current player's client is asked. When it returns no text, the session
            // below is written instead.
            break;
        }
    }
    return WriteMatchFile(this->session.Write(), path);
}

/**
    The continue file gets the record's own text: the clients still held
    belong to the match played before, not to this one. A received match
    file's text waits until its moves have been played.
*/
bool
HvSessionManager::AdoptMatchText(const zString& text)
{
    // The mark set by ReceiveMatchFile() is used up here, even if the text then fails to read, so
    // it cannot affect a later match.
    const bool received = this->receivedLoading;
    this->receivedLoading = false;
    // Read into a separate session; a text that fails leaves the current one untouched.
    HvSession read;
    int result = read.Read(text);
    if (0 != result)
    {
        z_printf("HvSessionManager: the match text did not read (code 0x%x); the continue file is kept\n", result);
        return false;
    }
    this->session = read;
    this->beforeMove.Clear();
    if (received)
    {
        // The continue file is left alone on this path. KeepReceivedMatch() writes it once the
        // moves have been played.
        this->receivedUnplayed = true;
        this->receivedText = text;
        return true;
    }
    this->receivedUnplayed = false;
    // a match continued from its continue file is kept there already; any
    // other waits until its world is set up, so that a start that fails
    // (a full disk) leaves the continue file as it was
    const zString profile = this->host->GetProfileName();
    zString kept;
    // The profile check must stay first, since it guards the path built from the name. An
    // identical continue file means there is nothing to write, and continueWaits is cleared.
    if (!Game::HvUserProfile::IsValidProfileName(profile) ||
        !HvCommunicationManager::ReadWholeFile(ContinueFilePath(profile), kept) ||
        kept != text)
    {
        this->continueWaits = this->session.Write();
    }
    else
    {
        this->continueWaits.Clear();
    }
    return true;
}

void
HvSessionManager::KeepStartedMatch()
{
    if (this->continueWaits.IsValid())
    {
        // Copied and cleared before writing, so a failed write is reported once and not tried
        // again by the next call.
        const zString text = this->continueWaits;
        this->continueWaits.Clear();
        this->WriteContinueFile(text);
    }
    // A received match whose moves are still to be played has its start files held;
    // KeepReceivedMatch() or LeaveMatch() settles them later.
    if (this->receivedUnplayed)
    {
        HvStartFiles::Hold();
    }
    else
    {
        HvStartFiles::Keep();
    }
}

void
HvSessionManager::TakeBackStart()
{
    // Drops the waiting text, so a later KeepStartedMatch() cannot write the continue file of a
    // start that was given up.
    this->continueWaits.Clear();
    HvStartFiles::TakeBack();
}

void
HvSessionManager::LeaveMatch()
{
    HvStartFiles::TakeBackHeld();
}

void
HvSessionManager::WriteContinueFile(const zString& text)
{
    zString profile = this->host->GetProfileName();
    if (!Game::HvUserProfile::IsValidProfileName(profile))
    {
        z_printf("HvSessionManager: no profile to keep the continue file in\n");
        return;
    }
    zString message;
    // HvContinueFiles supplies the path and the lambda does the writing. A failure is logged and
    // shown, but not returned to the caller.
    if (!HvContinueFiles::Write(profile, [&text](const zString& path) { return WriteMatchFile(text, path); }, message))
    {
        z_warning("%s\n", message.Get());
        this->host->ShowMessageText(message);
    }
}

void
HvSessionManager::ReceiveMatchFile(const zString& name, const zString& keepPath)
{
    // Has to be called before LoadMatchText(), because AdoptMatchText() looks at receivedLoading.
    // An empty name turns the mark off, and the next text is treated as an ordinary match.
    this->receivedMatchName = name;
    this->receivedKeepPath = keepPath;
    this->receivedText.Clear();
    this->receivedLoading = name.IsValid();
    this->receivedUnplayed = false;
}

/**
    Called once the moves of a received match have been played on the live
    map without a refusal (or decided the match): the continue file and the
    received file's copy are written now, never before.
*/
void
HvSessionManager::KeepReceivedMatch()
{
    if (!this->receivedUnplayed)
    {
        return;
    }
    // Cleared at once, so further calls return at the test above and the files are written a
    // single time.
    this->receivedUnplayed = false;
    this->beforeMove.Clear();
    HvStartFiles::KeepHeld();
    zString text;
    if (this->matchCopyWaits)
    {
        this->matchCopyWaits = false;
        // Taken after the moves, so it includes them; the same text is used again for the continue
        // file below.
        text = this->session.Write();
        WriteMatchFile(text, MatchCopyPath);
    }
    if (this->receivedText.IsEmpty())
    {
        return;
    }
    this->WriteContinueFile(text.IsValid() ? text : this->session.Write());
    // The kept copy gets the text exactly as it was received, whereas the continue file holds the
    // match after its moves.
    if (this->receivedKeepPath.IsValid() && !WriteMatchFile(this->receivedText, this->receivedKeepPath))
    {
        zString message;
        message.Format("The received match could not be kept in '%s': %s", Core::QuotedText(this->receivedKeepPath.Get()).Get(),
                       HvCommunicationManager::GetWriteError().Get());
        z_warning("%s\n", message.Get());
        this->host->ShowMessageText(message);
    }
    this->receivedText.Clear();
}

bool
HvSessionManager::LoadMatchText(const zString& text)
{
    if (!this->AdoptMatchText(text))
    {
        return false;
    }
    // Set only after the text was accepted; it sends StartMatch() down the path that generates no
    // new session id.
    this->loadedMatch = true;
    this->showLastEvents = this->session.GetLastMove(-1).GetTurnNumber() > 0;
    return true;
}

bool
HvSessionManager::WriteMatchFile(const zString& text, const zString& path)
{
    zFileServer2* fs = zFileServer2::Instance();
    const char* sep = path.FindLastPathSeparator();
    if (sep)
    {
        // The folder is cut off before its last separator: "user:Halvane/sessions/x.dat" gives
        // "user:Halvane/sessions". The outcome of MakePath() is not tested, so a missing folder
        // shows up as a failed write.
        zString dir;
        dir.Set(path.Get(), (int)(sep - path.Get()));
        fs->MakePath(dir);
    }
    return HvCommunicationManager::WriteMatchFile(text, path);
}

zString
HvSessionManager::SessionMarkerPath(const zString& sessionId)
{
    // The id becomes part of a file name, so it is limited to 64 characters out of hex digits,
    // braces and hyphens, which suits a GUID. The empty result tells the caller that there is no
    // marker to write.
    if (sessionId.IsEmpty() || sessionId.Length() > 64 ||
        !sessionId.CheckValidCharSet("0123456789abcdefABCDEF{}-"))
    {
        return zString();
    }
    return zString("user:Halvane/sessions/") + HvSession::SessionKey(sessionId) + ".dat";
}
} // namespace Managers
