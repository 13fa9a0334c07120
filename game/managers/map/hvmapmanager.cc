//------------------------------------------------------------------------------
//  hvmapmanager.cc
//
//  The map manager's data, its map of a match (read from the match's text
//  or the map file), start, save and the small services.
//------------------------------------------------------------------------------
#include "game/managers/map/hvmapmanager.h"
#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <unistd.h>
#include "engine/kernel/zfileserver2.h"
#include "foundation/core/debug.h"
#include "foundation/io/wholefile.h"
#include "foundation/util/random.h"
#include "framework/application/appserver.h"
#include "framework/db2/dbserver.h"
#include "framework/game/server.h"
#include "framework/loader/userprofile.h"
#include "framework/managers/entitymanager.h"
#include "framework/physics/level.h"
#include "framework/physics/shape.h"
#include "framework/message/entitymessages.h"
#include "game/entities/hvbuilding.h"
#include "game/entities/hvterrain.h"
#include "game/entities/hvunit.h"
#include "game/managers/campaign/hvcampaignmanager.h"
#include "game/managers/campaign/hvfreeplaymanager.h"
#include "game/managers/communication/hvcommunicationmanager.h"
#include "game/managers/profile/hvuserprofile.h"
#include "game/managers/render/hvmaprendermanager.h"
#include "game/managers/session/hvcontinuefiles.h"
#include "game/services/hvcommandservices.h"
#include "game/services/hvinterfaceservices.h"
#include "game/services/hvmatchservices.h"
#include "game/services/hvsessionservices.h"
#include "platform/file/atomicfile.h"
#include "platform/system/messagebox.h"

namespace Managers
{
FoundationImplementClass(Managers::HvMapManager, Game::Manager);
ApplicationRegisterServer("Managers::HvMapManager", Managers::HvMapManager, true);

HvMapManager* HvMapManager::Singleton = 0;
const char* const HvMapManager::DefaultMapFolder = "proj:export/maps/";
const char* const HvMapManager::DefaultMapName = "01_best_behavior_1.xml";

namespace
{
const char* const IncomingMapName = "proj:\\incoming\\incoming.xml";

HvMatchServices*
Match()
{
    return HvMatchServices::HasInstance() ? HvMatchServices::Instance() : 0;
}

HvCommandServices*
Command()
{
    return HvCommandServices::HasInstance() ? HvCommandServices::Instance() : 0;
}

HvInterfaceServices*
Interface()
{
    return HvInterfaceServices::HasInstance() ? HvInterfaceServices::Instance() : 0;
}

/// a name that becomes part of a file name: letters, digits, "_" and "-"
bool
IsSafeName(const zString& name)
{
    if (name.IsEmpty() || name.Length() > 128)
    {
        return false;
    }
    for (const char* c = name.Get(); *c; c++)
    {
        const char ch = *c;
        bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || '_' == ch ||
                  '-' == ch;
        if (!ok)
        {
            return false;
        }
    }
    return true;
}

/// the start under way ends here; its starter tells the player why
void
RefuseStart(const zString& why)
{
    if (Game::Server::HasInstance())
    {
        Game::Server::Instance()->RefuseStart(why);
    }
}

/// a save that is not written is told to the player, not only logged
void
SaveRefused(const zString& text)
{
    z_warning("%s\n", text.Get());
    if (Interface())
    {
        Interface()->ShowOkMessageBox(text);
    }
}

/// the part of a path after its last slash
zString
FilePart(const zString& path)
{
    const char* s = path.Get();
    const char* slash = strrchr(s, '/');
    const char* back = strrchr(s, '\\');
    if (back > slash) slash = back;
    return zString(slash ? slash + 1 : s);
}

/// the folder part of a path, with its trailing slash
zString
FolderPart(const zString& path)
{
    zString file = FilePart(path);
    return path.ExtractRange(0, path.Length() - file.Length());
}

/// the current "MapProtocol" element as text: its attributes (the reader
/// needs "version" when the text is read back) and its children
zString
MapProtocolText(zStream& stream)
{
    zString text = "<MapProtocol";
    Util::Array<zString> attrs = stream.GetAttrs();
    for (IndexT i = 0; i < attrs.Size(); i++)
    {
        text.Append(" ");
        text.Append(attrs[i]);
        text.Append("=\"");
        const zString value = stream.GetString(attrs[i]);
        for (const char* c = value.Get(); *c; c++)
        {
            switch (*c)
            {
                case '&': text.Append("&amp;"); break;
                case '<': text.Append("&lt;"); break;
                case '>': text.Append("&gt;"); break;
                case '"': text.Append("&quot;"); break;
                default: text.AppendRange(c, 1); break;
            }
        }
        text.Append("\"");
    }
    text.Append(">");
    zString children;
    stream.GetChildrenAsText(children);
    text.Append(children);
    text.Append("</MapProtocol>");
    return text;
}

} // namespace

//------------------------------------------------------------------------------
HvMapManager::HvMapManager() :
    tileSize(HvLiveMap::TileSize),
    gridVisible(true),
    continueSave(false),
    saveRefused(false),
    cursorPending(true),
    waitingForLastEvents(false),
    gridOverlayHidden(false),
    mapSource(FromFile),
    cursorTile(-1),
    selectedUnitTile(-1),
    selectedUnitTileSaved(-1),
    selectedUnit(0),
    selectedUnitSaved(0),
    players{ 0, 0 }
{
    z_assert_as(0 == Singleton, "0 == Singleton");
    Singleton = this;
    this->xmlStream.SetFatalErrors(false);
    auto ticks = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    Util::SRand((uint32_t)ticks.count());
    this->ClearMap();
}

HvMapManager::~HvMapManager()
{
    z_assert_as(Singleton, "Singleton");
    this->ClearMap();
    delete this->players[0];
    delete this->players[1];
    Singleton = 0;
}

HvMapManager*
HvMapManager::Instance()
{
    z_assert_as(0 != Singleton, "0 != Singleton");
    return Singleton;
}

HvPlayerState&
HvMapManager::GetPlayer(int number)
{
    z_assert(1 == number || 2 == number);
    return *this->players[number - 1];
}

void
HvMapManager::ResetPlayers()
{
    for (int i = 0; i < 2; i++)
    {
        delete this->players[i];
        this->players[i] = new HvPlayerState;
        this->players[i]->SetPlayerNumber(i + 1);
    }
}

//------------------------------------------------------------------------------
/**
    Leaves nothing of the last match behind: besides the header, the tile
    table, the type entities and the terrain rules, also the grid cells,
    every set of marks with its saved copy and both players' bookkeeping.
*/
void
HvMapManager::ClearMap()
{
    this->gridOverlayHidden = false;
    this->selectedUnit = 0;
    this->selectedUnitSaved = 0;
    this->mapSource = FromFile;
    this->selectedUnitTile = -1;
    this->selectedUnitTileSaved = -1;
    this->cursorTile = -1;
    this->cursorPending = true;
    this->waitingForLastEvents = false;
    this->destroyedUnits.Clear();
    this->cursorEntity = 0;
    this->mapContent = "";
    this->loadError = "";
    if (this->xmlStream.IsOpen())
    {
        this->xmlStream.Close(true);
    }

    // header, tile records (with their entity references) and type entities
    this->ClearMapData();

    for (IndexT i = 0; i < this->gridTiles.Size(); i++)
    {
        this->gridTiles[i].Clear();
    }
    this->gridTiles.Clear();
    this->MoveRangeMarks().Clear();
    this->moveMarksSaved.Clear();
    this->targetMarks.Clear();
    this->targetMarksSaved.Clear();
    this->rangeMarks.Clear();
    this->rangeMarksSaved.Clear();
    this->SetTerrainCosts(Util::Array<HvTerrainCosts>());
    this->gridEntities.Clear();
    this->RemoveLevelGraphics();
    this->templateIds.Clear();
    this->ResetPlayers();
}

//------------------------------------------------------------------------------
bool
HvMapManager::OpenMapFile()
{
    const zString& path = this->MapInfo().path;
    z_assert_as(path.IsValid(), "this->mapInfo->path.IsValid()");
    z_assert_as(!this->xmlStream.IsOpen(), "!this->xmlStream.IsOpen()");
    if (!zFileServer2::Instance()->FileExists(path))
    {
        this->loadError.Format("Missing map file '%s'.\n", Core::QuotedText(path.Get()).Get());
        return false;
    }
    this->xmlStream.SetFilename(path);
    if (!this->xmlStream.Open(zStream::Read))
    {
        this->loadError.Format("Could not open map xml file '%s'.\n", Core::QuotedText(path.Get()).Get());
        return false;
    }
    return true;
}

void
HvMapManager::CloseMapFile()
{
    z_assert_as(this->xmlStream.IsOpen(), "this->xmlStream.IsOpen()");
    this->xmlStream.Close(true);
}

//------------------------------------------------------------------------------
/**
    A map that cannot be opened, does not parse or that the reader refuses
    leaves the map empty with the reason in GetLoadError (also on the
    console); the match is then not started.
*/
void
HvMapManager::OnLoad()
{
    Game::Manager::OnLoad();
    zString defaultPath;
    defaultPath.Format("%s%s", DefaultMapFolder, DefaultMapName);
    this->loadError = "";
    if (this->xmlStream.IsOpen())
    {
        this->xmlStream.Close(true);
    }
    // the reader fills an emptied table; the header keeps its path
    zString path = this->MapInfo().path;
    this->ClearMapData();
    this->MapInfo().path = path;

    zString readFrom;
    bool opened = false;
    if (FromContent == this->mapSource)
    {
        if (this->mapContent.IsEmpty())
        {
            z_warning("No map content specified! Falling back to map file %s.\n", defaultPath.Get());
            this->mapSource = FromFile;
        }
        else
        {
            readFrom = IncomingMapName;
            this->xmlStream.SetFilename(readFrom);
            if (this->xmlStream.OpenString(this->mapContent))
            {
                opened = true;
            }
            else
            {
                this->loadError.Format("The map of the match is not valid XML (%s).\n",
                                       this->xmlStream.GetError().Get());
                this->xmlStream.ClearError();
                if (this->xmlStream.IsOpen())
                {
                    this->xmlStream.Close(true);
                }
            }
        }
    }
    if (FromFile == this->mapSource)
    {
        if (this->MapInfo().path.IsEmpty())
        {
            z_warning("Map file name was not specified! Falling back to map %s.\n", defaultPath.Get());
            this->MapInfo().path = defaultPath;
        }
        readFrom = this->MapInfo().path;
        z_printf("Current map file %s\n", Core::QuotedText(readFrom.Get()).Get());
        opened = this->OpenMapFile();
    }
    if (opened)
    {
        zString keepPath = this->MapInfo().path;
        zString why;
        bool read = this->ReadMap(this->xmlStream, &why);
        this->MapInfo().path = keepPath;
        if (read && this->xmlStream.SetToNode("/MapProtocol"))
        {
            this->mapContent = MapProtocolText(this->xmlStream);
        }
        else
        {
            // the reason, and the map by its file's name: a match's map has none of its own
            if (FromContent == this->mapSource)
            {
                this->loadError.Format("the match's map does not read: %s", why.IsValid() ? why.Get() : "it is no map");
            }
            else
            {
                this->loadError.Format("the map '%s' does not read: %s", Core::QuotedText(FilePart(readFrom).Get()).Get(),
                                       why.IsValid() ? why.Get() : "it is no map");
            }
            this->ClearMapData();
            this->MapInfo().path = keepPath;
        }
        this->xmlStream.ClearError();
        this->CloseMapFile();
    }
    // the start this map was loaded for says it on stderr when it refuses it
    if (this->loadError.IsValid())
    {
        z_printf("HvMapManager: %s\n", ::Platform::OneLine(this->loadError.Get()).c_str());
    }
}

//------------------------------------------------------------------------------
void
HvMapManager::OnStart()
{
    Game::Manager::OnStart();
    if (!this->IsMapLoaded())
    {
        z_printf("HvMapManager::OnStart(): no map was read, the match is not started\n");
        // a map that was given and did not read refuses the start
        if (this->loadError.IsValid())
        {
            const zString why = ::Platform::OneLine(this->loadError.Get()).c_str();
            this->ClearMap();
            RefuseStart(why);
        }
        return;
    }
    this->SetUpPlayers();
    zString refusal;
    if (!this->BuildLevel(&refusal))
    {
        // nothing of it stays, and nothing after this step reads it
        this->ClearMap();
        RefuseStart(refusal);
        return;
    }
    HvMatchServices* match = Match();
    if (match)
    {
        match->SetCurrentPlayer(1);
    }
    this->CreateGridTiles();
    this->CreateCursor();
    this->ResetGrid();
    if (match)
    {
        this->DeleteGeneratedMaps(match->GetSessionType());
    }
}

/**
    Only the generated file of the map being played goes: the map's name
    followed by the suffix of its session type, in the per-user folder the
    campaign and free-play managers write their copies to. Files of other maps stay,
    and a folder that cannot be written (read-only or inside an archive)
    is not an error.
*/
void
HvMapManager::DeleteGeneratedMaps(const zString& sessionType)
{
    HvMatchServices* match = Match();
    zString folder;
    zString pattern;
    zString mapName;
    zFileServer2* fs = zFileServer2::Instance();
    if (sessionType == "Campaign")
    {
        folder = HvCampaignManager::CopyFolder;
        pattern = "*_withKI.xml";
        mapName = match->GetCampaignMapName();
    }
    else if (sessionType == "Freeplay" || sessionType == "Remote")
    {
        folder = HvFreeplayManager::CopyFolder;
        pattern = "*_cust.xml";
        mapName = match->GetFreeplayMapName();
    }
    else
    {
        return;
    }
    // the map's name, with or without its generated suffix and extension
    zString base = FilePart(mapName);
    auto dropEnd = [](zString& s, const char* end) {
        const int n = (int)strlen(end);
        if (s.Length() > n && 0 == strcmp(s.Get() + s.Length() - n, end))
        {
            s = s.ExtractRange(0, s.Length() - n);
        }
    };
    dropEnd(base, ".xml");
    const zString suffix(pattern.Get() + 1);
    dropEnd(base, suffix.ExtractRange(0, suffix.Length() - 4).Get());
    if (!IsSafeName(base) || !fs->DirectoryExists(folder))
    {
        return;
    }
    zString wanted = base;
    wanted.Append(suffix);
    Util::Array<zString> files = fs->ListFiles(folder);
    for (IndexT i = 0; i < files.Size(); i++)
    {
        zString name = FilePart(files[i]);
        if (zString::MatchPattern(name, pattern) && name == wanted)
        {
            zString path = folder;
            path.Append(name);
            if (!fs->DeleteFile(path))
            {
                z_printf("HvMapManager: generated map '%s' left in place (the folder is not writable)\n",
                         Core::QuotedText(path.Get()).Get());
            }
        }
    }
}

//------------------------------------------------------------------------------
/**
    A match that never got its map (a start that failed) writes nothing, so
    the files of the match kept before stay as they were. A campaign's
    save is named after its chapter ("Chapter<k>"), the name the campaign
    screen continues from; a free-play save after its map.
*/
void
HvMapManager::OnSave()
{
    Game::Manager::OnSave();
    this->saveRefused = true;
    HvMatchServices* match = Match();
    if (!match || !this->IsMapLoaded())
    {
        if (match && this->continueSave)
        {
            z_printf("HvMapManager::OnSave(): no map was played, the kept match stays as it was\n");
        }
        this->continueSave = false;
        return;
    }
    const bool freePlay = HvMatchServices::FreePlay == match->GetGameMode();
    if (this->continueSave)
    {
        this->continueSave = false;
        this->saveRefused = false;
        this->SaveContinue(match->GetProfileName(), match->GetSessionType());
        return;
    }
    zString saveName = freePlay ? match->GetFreeplayMapName() : match->GetCampaignMapName();
    if (!freePlay && HvCampaignManager::HasInstance())
    {
        saveName = HvCampaignManager::Instance()->GetChapterSaveName();
    }
    const zString profile = match->GetUserProfileName();
    zString text;
    if (!Game::HvUserProfile::IsValidProfileName(profile))
    {
        text.Format("The match was not saved: '%s' is not a profile name.", Core::QuotedText(profile.Get()).Get());
        SaveRefused(text);
        return;
    }
    if (!Loader::UserProfile::IsValidName(saveName))
    {
        text.Format("The match was not saved: '%s' cannot name a file.", Core::QuotedText(saveName.Get()).Get());
        SaveRefused(text);
        return;
    }
    zString path;
    path.Format("user:Halvane/profiles/%s/save/%s.hvs", profile.Get(), saveName.Get());
    zFileServer2::Instance()->MakePath(FolderPart(path));
    if (!match->SaveMatch(path))
    {
        const zString why = HvCommunicationManager::GetWriteError();
        text.Format("The match could not be saved to '%s'%s%s",
                    Core::QuotedText(zFileServer2::Instance()->ManglePath(path).Get()).Get(),
                    why.IsValid() ? ": " : ".", why.Get());
        SaveRefused(text);
        return;
    }
    this->saveRefused = false;
}

void
HvMapManager::SaveContinue(const zString& profile, const zString& sessionType)
{
    HvMatchServices* match = Match();
    HvCommandServices* command = Command();
    zString text;
    if (!Game::HvUserProfile::IsValidProfileName(profile))
    {
        text.Format("The match was not kept: '%s' is not a profile name.", Core::QuotedText(profile.Get()).Get());
        SaveRefused(text);
        return;
    }
    const bool remote = (sessionType == "Remote");
    if (remote && command && command->IsHoldSet())
    {
        z_printf("HvMapManager::OnSave(): the remote match is not saved while its turn is awaited\n");
        return;
    }
    // a decided match is over, not to be taken up again: its continue
    // files go, so Continue is not offered (a remote match's file still
    // carries its deciding move to the other player)
    HvSessionServices* ended = HvSessionServices::HasInstance() ? HvSessionServices::Instance() : 0;
    if (!remote && ((command && command->IsMatchDecided()) || (ended && ended->IsMatchEnded())))
    {
        this->DropContinue(profile);
        return;
    }
    // a received or computer move that was refused, or not yet played, is
    // kept only as the match it was added to; a received match file whose
    // moves have not been played never replaces the kept match
    HvSessionServices* session = HvSessionServices::HasInstance() ? HvSessionServices::Instance() : 0;
    if (session && session->IsReceivedMoveUnplayed())
    {
        if (!session->HasMatchBeforeMove())
        {
            z_printf("HvMapManager::OnSave(): the newest move has not been played; the kept match stays as it was\n");
            return;
        }
        z_printf("HvMapManager::OnSave(): the newest move has not been played; the match is kept as it stood before it\n");
    }
    if (!HvContinueFiles::Write(profile, [match](const zString& path) { return match->SaveMatch(path); }, text))
    {
        SaveRefused(text);
        return;
    }
    zFileServer2* fs = zFileServer2::Instance();
    const zString continuePath = zString("user:Halvane/profiles/") + profile + "/continue.hvs";
    if (!remote || (command && command->IsReplayingTurns()))
    {
        return;
    }
    zString name = match->GetReceivedMatchName();
    if (name.IsEmpty())
    {
        name = match->GetSessionId();
    }
    if (!Loader::UserProfile::IsValidName(name))
    {
        text.Format("The remote match was not copied: '%s' cannot name a file.", Core::QuotedText(name.Get()).Get());
        SaveRefused(text);
        return;
    }
    zString copy;
    copy.Format("user:Halvane/multiplayer_sessions/%s.hvs", name.Get());
    fs->MakePath(FolderPart(copy));
    zString why2;
    if (!Db2::DbServer::SafeCopyFile(continuePath, copy, &why2, IO::FileKinds::MatchFile))
    {
        text.Format("The remote match could not be copied to '%s': %s", Core::QuotedText(copy.Get()).Get(), why2.Get());
        SaveRefused(text);
    }
}

/**
    The match file goes first: without it Continue is not offered, and a
    database left beside no match file is never read.
*/
void
HvMapManager::DropContinue(const zString& profile)
{
    zFileServer2* fs = zFileServer2::Instance();
    const zString folder = zString("user:Halvane/profiles/") + profile + "/";
    const zString names[] = { "continue.hvs", "continue.db4" };
    for (const zString& name : names)
    {
        const zString path = fs->ManglePath(folder + name);
        const int failed = (0 == unlink(path.Get())) ? 0 : errno;
        if (0 != failed && ENOENT != failed)
        {
            zString text;
            text.Format("The ended match could not be taken out of '%s': %s", Core::QuotedText(path.Get()).Get(),
                        strerror(failed));
            SaveRefused(text);
            return;
        }
    }
    z_printf("HvMapManager::OnSave(): the match has ended; it is not kept to be continued\n");
}

//------------------------------------------------------------------------------
void
HvMapManager::OnFrame()
{
    if (this->waitingForLastEvents)
    {
        HvInterfaceServices* gui = Interface();
        if (!gui || !gui->IsLastEventsOpen())
        {
            if (HvCommandServices* command = Command())
            {
                command->ReplayLastMove();
            }
            if (HvMatchServices* match = Match())
            {
                match->ClearShowLastEvents();
            }
            this->waitingForLastEvents = false;
        }
    }
    this->DeleteDestroyedUnits();
    if (HvMapRenderManager::HasInstance())
    {
        HvMapRenderManager* render = HvMapRenderManager::Instance();
        render->BeginGrid();
        if (this->gridVisible)
        {
            for (IndexT i = 0; i < this->gridTiles.Size(); i++)
            {
                const HvGridTile& cell = this->gridTiles[i];
                if (cell.colour < HvGridTile::None)
                {
                    render->AddGridInstance(cell.position, GridInstanceColour(cell.tint));
                }
            }
        }
        render->EndGrid();
    }
    Game::Manager::OnFrame();
}

//------------------------------------------------------------------------------
void
HvMapManager::HideCursor(bool hide)
{
    if (this->cursorEntity.isvalid())
    {
        Ptr<Message::GfxSetVisible> msg = Message::GfxSetVisible::Create();
        msg->SetVisible(!hide);
        this->cursorEntity->SendSync(msg);
    }
}

int
HvMapManager::FindBuildingTile(const zString& name, int owner) const
{
    const Util::Array<HvMapTile*>& tiles = this->GetMapTiles();
    for (IndexT i = 0; i < tiles.Size(); i++)
    {
        const HvMapTile* t = tiles[i];
        if (t->buildingName != "-1" && t->building.isvalid() &&
            t->building->GetString(Game::HvBuilding::BuildingName) == name && t->buildingOwner == owner)
        {
            return i;
        }
    }
    return -1;
}

void
HvMapManager::OnBriefingClosed()
{
    HvMatchServices* match = Match();
    if (!match)
    {
        return;
    }
    if (match->IsShowLastEventsRequested())
    {
        if (HvInterfaceServices* gui = Interface())
        {
            gui->OpenLastEvents();
        }
        this->waitingForLastEvents = true;
    }
    else
    {
        match->RestoreTurnState();
    }
}

//------------------------------------------------------------------------------
void
HvMapManager::OnUnitDestroyed(Game::HvUnit* unit)
{
    // the cargo goes down with its transporter (the bookkeeping unloads it)
    Ptr<Game::HvUnit> cargo = unit->CarriesCargo() ? unit->GetCargo() : 0;
    if (HvCommandServices* command = Command())
    {
        command->ForgetUnit(unit);
    }
    DestroyedUnit d;
    d.turnOf = HvSessionServices::HasInstance() ? HvSessionServices::Instance()->GetCurrentPlayer() : 0;
    for (Game::HvUnit* u : { unit, cargo.get_unsafe() })
    {
        if (u)
        {
            d.unit = u;
            this->destroyedUnits.Append(d);
        }
    }
}

void
HvMapManager::DeleteDestroyedUnits()
{
    if (this->destroyedUnits.IsEmpty() || !EntityManager::HasInstance())
    {
        return;
    }
    const int current = HvSessionServices::HasInstance() ? HvSessionServices::Instance()->GetCurrentPlayer() : 0;
    for (IndexT i = 0; i < this->destroyedUnits.Size();)
    {
        if (this->destroyedUnits[i].turnOf == current)
        {
            i++;
            continue;
        }
        Ptr<Game::HvUnit> unit = this->destroyedUnits[i].unit;
        this->destroyedUnits.EraseIndex(i);
        if (this->selectedUnit == unit.get_unsafe())
        {
            this->selectedUnit = 0;
        }
        if (this->selectedUnitSaved == unit.get_unsafe())
        {
            this->selectedUnitSaved = 0;
        }
        for (Game::Entity* e : { unit->GetLoadedSign(), (Game::Entity*)unit.get_unsafe() })
        {
            if (e && e->IsActive())
            {
                EntityManager::Instance()->DeleteEntity(e);
            }
        }
    }
}

void
HvMapManager::CancelOccupation(int owner, int tileIndex)
{
    if (1 == owner || 2 == owner)
    {
        this->players[owner - 1]->CancelOccupationsAt(tileIndex);
    }
}

void
HvMapManager::RefreshMinimap()
{
    if (HvInterfaceServices* gui = Interface())
    {
        gui->RefreshMinimap();
    }
}

zString
HvMapManager::DescribeLiveMap() const
{
    zString text;
    text.Format("money %d %d; units", this->players[0]->GetMoney(), this->players[1]->GetMoney());
    const Util::Array<HvMapTile*>& tiles = this->GetMapTiles();
    for (IndexT i = 0; i < tiles.Size(); i++)
    {
        if (tiles[i]->unitName != "-1" && tiles[i]->unitName.IsValid())
        {
            zString unit;
            unit.Format(" %d:%s@%d", tiles[i]->unitOwner, Core::QuotedText(tiles[i]->unitName.Get()).Get(), (int)i);
            text.Append(unit);
        }
    }
    return text;
}
} // namespace Managers
