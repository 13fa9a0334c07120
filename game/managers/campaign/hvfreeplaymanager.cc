//------------------------------------------------------------------------------
//  hvfreeplaymanager.cc
//------------------------------------------------------------------------------
#include "game/managers/campaign/hvfreeplaymanager.h"

#include <cstdlib>
#include <cstring>
#include <vector>
#include "engine/kernel/zfile.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/util/zstream.h"
#include "engine/xml/zxmlspreadsheet.h"
#include "foundation/core/debug.h"
#include "framework/db2/dbserver.h"
#include "game/gamekernel/hvmap.h"
#include "game/gamekernel/hvsession.h"
#include "game/gamekernel/hvsessionshell.h"
#include "game/managers/campaign/hvachievementmanager.h"
#include "game/managers/campaign/hvcampaignmanager.h"
#include "game/managers/campaign/hvmetahost.h"
#include "game/managers/campaign/hvtablecells.h"

// Keeps the list of maps offered for free play and starts or resumes matches on them. A refresh
// scans the custom map folder, lets the map table replace the texts of the maps found, then adds
// the campaign maps already played through. A start by map name looks up the path and, when a
// rule-set folder is set, writes a copy of the map with that folder's building and unit figures
// before the host is told anything. Names, types and programs of both players live in members
// mirrored into two client setups. A session shell passes the texture set and rule-set folder
// between the match record and the one manager instance.
FoundationImplementClass(Managers::HvFreeplayManager, Game::Manager);

namespace Managers
{
HvFreeplayManager* HvFreeplayManager::Singleton = 0;
const char* const HvFreeplayManager::CopyFolder = "user:Halvane/export/cust_maps/";
// Stands in file by file for a customisation table that a rule-set folder lacks, and as a whole
// for a folder that ReadFreeplaySettings rejects.
const char* const HvFreeplayManager::StockSetFolder = "proj:export/data/tables/db/set0/";

namespace
{
const char* const UserMapFolder = "user:Halvane/Editor/export/cust_maps/";
const char* const StockMapFolder = "proj:export/cust_maps/";
const char* const UserMapTable = "user:Halvane/Editor/export/freemaps.xml";
const char* const StockMapTable = "proj:export/data/tables/db/freemaps.xml";
const char* const CampaignMapFolder = "proj:export/maps/";
// Rows 0 to 2 of the map table are not read as maps, so a table with three rows or fewer counts as
// empty.
const int FirstDataRow = 3;

// The order is part of the format: row i of the building customisation and building type i of a
// map must both belong to name i.
const char* const BuildingNames[3] = { "City", "Factory", "Headquarters" };
const int NumUnitTypes = 11;
// Position matters here too: a map repeats this sequence once per player, and the unit
// customisation has one row per name in the same order. Changing the order or the number makes the
// checks in InsertCustomizedUnitsIntoMap refuse existing maps and tables.
const char* const UnitNames[NumUnitTypes] = { "Guardian", "Trooper", "Patrol", "Hopper", "Terrain Tank", "Brute Tank",
                                              "Raptor", "Dropship", "Stormraiser", "Atomizer", "Launcher" };

/// a name that may become one part of a path
bool
IsSafeName(const zString& name)
{
    // An empty name, one over 128 characters, one with a separator or wildcard, and one with two
    // dots in a row anywhere are all refused, so "a..b" fails as well as "..".
    return name.IsValid() && name.Length() <= 128 && !name.ContainsCharFromSet("/\\:*?\"<>|")
        && name.FindStringIndex("..", 0) < 0 && name != ".";
}

// The length is compared first, because otherwise the pointer to the tail would lie before the
// start of a string shorter than the ending.
bool
EndsWith(const zString& s, const char* end)
{
    const int n = (int)strlen(end);
    return s.Length() >= n && 0 == strcmp(s.Get() + s.Length() - n, end);
}

/// the file's text; false when it cannot be read or is too large
bool
ReadText(const zString& path, zString& text)
{
    std::string bytes;
    // An empty file counts as unreadable, so the map parser is not handed an empty text.
    if (!zFileServer2::Instance()->ReadWholeFile(path, IO::FileKinds::XmlText, bytes) || bytes.empty())
    {
        return false;
    }
    text.Set(bytes.data(), (int)bytes.size());
    return true;
}

// A short write counts as a failure. The file object belongs to this function and is deleted on
// both paths, but closed only if it was opened.
bool
WriteText(const zString& path, const zString& text)
{
    zFile* file = zFileServer2::Instance()->NewFileObject();
    bool ok = file->Open(path, "w");
    if (ok)
    {
        ok = file->Write(text.Get(), text.Length()) == text.Length();
        file->Close();
    }
    delete file;
    return ok;
}

// Read reports success with code 0; any other code goes into the error text in hexadecimal. The
// callers pass their error on unchanged, so the text has to name the file itself.
bool
ReadMap(const zString& path, HvMap& map, zString& error)
{
    zString text;
    if (!ReadText(path, text))
    {
        error.Format("the map '%s' could not be read", Core::QuotedText(path.Get()).Get());
        return false;
    }
    const int code = map.Read(text, false);
    if (0 != code)
    {
        error.Format("the map '%s' does not parse (code 0x%x)", Core::QuotedText(path.Get()).Get(), code);
        return false;
    }
    return true;
}

/// opens the map file's "Map" element; false when it does not parse
bool
OpenMapElement(zStream& stream, const zString& path)
{
    stream.SetFatalErrors(false);
    stream.SetUTF8Conversion(true);
    stream.SetFilename(path);
    // The size is checked before the file is opened, so an oversized map is turned away without
    // being parsed. When the file opens but has no "Map" element the result is false with the
    // stream still open, which is why both callers test IsOpen and close it themselves.
    if (zFileServer2::Instance()->GetFileSize(path) > IO::FileKinds::XmlText.maxBytes || !stream.Open(zStream::Read))
    {
        return false;
    }
    return stream.SetToNode("/MapProtocol") && stream.SetToFirstChild("Map");
}

// A map that does not open, or has no description of its own, gets the localised default text, so
// the menu has something to show.
zString
MapDescription(const zString& path)
{
    zStream stream;
    zString description;
    if (OpenMapElement(stream, path))
    {
        description = stream.GetOptString("MapDescription", zString());
    }
    if (stream.IsOpen())
    {
        stream.Close();
    }
    return description.IsValid() ? description : MetaHost()->GetLocaleText("defaultMapDesc");
}

// A missing attribute, a file that does not parse and any value other than the three spellings
// below all mean not validated, and ScanCustomMaps then leaves the map out of the list.
bool
IsMapValidated(const zString& path)
{
    zStream stream;
    bool validated = false;
    if (OpenMapElement(stream, path) && stream.HasAttr("validated"))
    {
        const zString v = stream.GetString("validated");
        validated = v == "1" || v == "true" || v == "True";
    }
    if (stream.IsOpen())
    {
        stream.Close();
    }
    return validated;
}

/// the match record's statistics and settings rows
class SessionShell : public HvSessionShell
{
public:
    // Map statistics are not part of a free-play record: nothing is appended on writing and the
    // text is ignored on reading.
    void WriteMapStatistics(zString& text) override {}
    void ReadMapStatistics(const zString& text) override {}
    void WriteFreeplaySettings(zString& text) override
    {
        // The shell object has static storage and exists before and after the manager, so each
        // settings call has to ask whether there is an instance.
        if (HvFreeplayManager::HasInstance())
        {
            HvFreeplayManager::Instance()->WriteFreeplaySettings(text);
        }
    }
    void ReadFreeplaySettings(const zString& text) override
    {
        if (HvFreeplayManager::HasInstance())
        {
            HvFreeplayManager::Instance()->ReadFreeplaySettings(text);
        }
    }
};
// One shared object, installed by the manager's constructor and taken out by its destructor.
// HvSession is given its address, so it must outlive that registration.
SessionShell sessionShell;
} // namespace

//------------------------------------------------------------------------------
HvFreeplayManager::HvFreeplayManager() :
    currentMap("FreePlayManagerMapNotSet"),
    matchFile("FreePlayManagerSessionNotSet"),
    player1Program("NONE"),
    player2Program("NONE"),
    player1Type(1),
    player2Type(1),
    newMapChosen(false),
    computerStarts(false)
{
    z_assert(0 == Singleton);
    Singleton = this;
    this->player1Name = MetaHost()->GetLocaleText("player1");
    this->player2Name = MetaHost()->GetLocaleText("defaultNamePlayer2");
    // A shell that is already installed stays in place. The destructor compares addresses for the
    // same reason and removes only this file's own shell.
    if (!HvSession::GetShell())
    {
        HvSession::SetShell(&sessionShell);
    }
}

HvFreeplayManager::~HvFreeplayManager()
{
    z_assert(Singleton);
    if (HvSession::GetShell() == &sessionShell)
    {
        HvSession::SetShell(0);
    }
    Singleton = 0;
}

HvFreeplayManager*
HvFreeplayManager::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

void
HvFreeplayManager::OnActivate()
{
    Game::Manager::OnActivate();
    // The constructor filled only the members; here they are copied into the setups. Slot indices
    // count from 0 and player numbers from 1, so player 1 sits in slot 0 and player 2 in slot 1.
    this->player1Setup.SetName(this->player1Name);
    this->player1Setup.SetClientType(this->player1Type);
    this->player1Setup.SetSlotIndex(0);
    this->player1Setup.SetPlayerNumber(1);
    this->player1Setup.SetExternalProgram(this->player1Program);
    this->player2Setup.SetName(this->player2Name);
    this->player2Setup.SetClientType(this->player2Type);
    this->player2Setup.SetSlotIndex(1);
    this->player2Setup.SetPlayerNumber(2);
    this->player2Setup.SetExternalProgram(this->player2Program);
    // The campaign manager has to exist by now for its maps to be included. Progress made later
    // shows only after another RefreshMapList.
    this->RefreshMapList();
}

void
HvFreeplayManager::OnDeactivate()
{
    this->maps.Clear();
    this->mapPictures.Clear();
    Game::Manager::OnDeactivate();
}

//------------------------------------------------------------------------------
zString
HvFreeplayManager::CustomMapFolder()
{
    // The user's folder replaces the stock folder and is not merged with it: once it exists, even
    // empty, the stock custom maps are no longer listed.
    return zFileServer2::Instance()->DirectoryExists(UserMapFolder) ? UserMapFolder : StockMapFolder;
}

zString
HvFreeplayManager::MapTablePath()
{
    return zFileServer2::Instance()->FileExists(UserMapTable) ? UserMapTable : StockMapTable;
}

// The order counts. The table can only fill in maps that the scan has already found, and because
// campaign maps come last their localised texts are not overwritten by a table row with the same
// map name.
void
HvFreeplayManager::RefreshMapList()
{
    this->maps.Clear();
    this->mapPictures.Clear();
    this->ScanCustomMaps();
    this->GetAllMapInfo();
    this->AddCampaignMaps();
}

void
HvFreeplayManager::AddPictures(const zString& folder)
{
    Util::Array<zString> files = zFileServer2::Instance()->ListFiles(folder);
    for (int i = 0; i < files.Size(); i++)
    {
        const zString name = files[i].ExtractFileName();
        if (zString::MatchPattern(name, "*.jpg"))
        {
            this->mapPictures.Append(folder + name);
        }
    }
}

void
HvFreeplayManager::ScanCustomMaps()
{
    const zString folder = CustomMapFolder();
    if (!zFileServer2::Instance()->DirectoryExists(folder))
    {
        return;
    }
    Util::Array<zString> files = zFileServer2::Instance()->ListFiles(folder);
    for (int i = 0; i < files.Size(); i++)
    {
        const zString name = files[i].ExtractFileName();
        const zString path = folder + name;
        // Names ending in "_cust.xml" are left out because that is the form of the copies
        // PrepareCustomizedMap writes; they are not maps of their own.
        if (zString::MatchPattern(name, "*.xml") && !zString::MatchPattern(name, "*_cust.xml"))
        {
            if (!IsMapValidated(path))
            {
                continue;
            }
            HvFreeMapInfo info;
            // Four characters are cut for ".xml", so "Arena.xml" gives "Arena". MapName keeps this
            // value as the key for lookups, while Id may be replaced from the map table.
            info.Id = name.ExtractRange(0, name.Length() - 4);
            info.MapName = info.Id;
            info.MenuDescription = MapDescription(path);
            info.path = path;
            info.custom = 1;
            this->maps.Append(info);
        }
        else if (zString::MatchPattern(name, "*.jpg"))
        {
            this->mapPictures.Append(path);
        }
    }
}

// Replaces Id and texts of the scanned maps whose name appears in the table. Each early return
// happens before an entry is touched, so with a missing file, too few rows or a missing column the
// maps keep what the scan gave them.
void
HvFreeplayManager::GetAllMapInfo()
{
    const zString path = MapTablePath();
    zXmlSpreadSheet book;
    book.SetFatalErrors(false);
    book.SetFilename(path);
    if (!zFileServer2::Instance()->FileExists(path) || !book.Open(zXmlSpreadSheet::Read))
    {
        // The book may hold no error when the file simply does not exist, hence the second text.
        z_printf("The map table '%s' could not be read (%s); the maps keep their own descriptions\n", Core::QuotedText(path.Get()).Get(),
                 book.HasError() ? book.GetError().Get() : "no such file");
        return;
    }
    zXmlTable* table = book.NumTables() > 0 ? book.GetTable(0) : 0;
    if (!table || table->NumRows() <= FirstDataRow)
    {
        z_printf("HvFreeplayManager::GetAllMapInfo(): File '%s' table 1 doesn't contain data!\n", Core::QuotedText(path.Get()).Get());
        return;
    }
    static const char* const titles[] = { "Id", "MapName", "MenuDescription", "MissionText", "MenuDescriptionEn",
                                          "MissionTextEn" };
    int cols[6];
    // All six columns are looked up before the first row is used, so a table lacking one cannot
    // leave the list half updated.
    for (int i = 0; i < 6; i++)
    {
        cols[i] = table->FindColIndex(titles[i]);
        if (cols[i] < 0)
        {
            z_printf("The map table '%s' has no column '%s'; the maps keep their own descriptions\n", Core::QuotedText(path.Get()).Get(),
                     Core::QuotedText(titles[i]).Get());
            return;
        }
    }
    const bool english = MetaHost()->IsEnglish();
    for (int row = FirstDataRow; row < table->NumRows(); row++)
    {
        const zString& mapName = table->Cell(row, cols[1]).AsString();
        // The search does not stop at a match: entries sharing a name all receive the row, and if
        // the table repeats a name its last row counts.
        for (int i = 0; i < this->maps.Size(); i++)
        {
            HvFreeMapInfo& info = this->maps[i];
            if (info.MapName != mapName)
            {
                continue;
            }
            info.Id = table->Cell(row, cols[0]).AsString();
            info.MenuDescriptionEn = table->Cell(row, cols[4]).AsString();
            info.MissionTextEn = table->Cell(row, cols[5]).AsString();
            if (english)
            {
                info.MenuDescription = info.MenuDescriptionEn;
                info.MissionText = info.MissionTextEn;
            }
            else
            {
                info.MenuDescription = table->Cell(row, cols[2]).AsString();
                info.MissionText = table->Cell(row, cols[3]).AsString();
            }
        }
    }
}

void
HvFreeplayManager::AddCampaignMaps()
{
    if (!HvCampaignManager::HasInstance())
    {
        return;
    }
    HvCampaignManager* campaign = HvCampaignManager::Instance();
    HvMetaHost* host = MetaHost();
    const Util::Array<zString> names = campaign->GetMapNames();
    // The chapter the player has reached is not offered yet. With 17 map names and last chapter 5,
    // count becomes 5 and then 4, so the maps of chapters 1 to 4 are considered. At last chapter 1
    // it is 0 and the loop does not run.
    int count = campaign->GetLastChapter() < names.Size() ? campaign->GetLastChapter() : names.Size();
    count -= 1;
    // A finished campaign also releases the last chapter, which the subtraction above would hold
    // back. The limit that follows keeps the index inside names.
    if (campaign->IsCampaignFinished())
    {
        count = campaign->GetChapterCount();
    }
    if (count > names.Size())
    {
        count = names.Size();
    }
    for (int i = 0; i < count; i++)
    {
        HvChapter chapter;
        if (!campaign->GetChapterOfMap(names[i], chapter) || !chapter.UseInFreeplay)
        {
            continue;
        }
        HvFreeMapInfo info;
        info.MenuDescription = host->GetLocaleText(chapter.MenuDescription);
        info.MenuDescriptionEn = info.MenuDescription;
        info.MissionText = host->GetLocaleText(chapter.MissionText);
        info.Id = campaign->GetChapterIdOfMap(names[i]);
        info.MapName = names[i];
        // Unlike the path of a custom map this one has no extension. StartMap strips ".xml" only
        // where it is present, so both kinds continue in the same form.
        info.path = zString(CampaignMapFolder) + names[i];
        info.custom = 0;
        this->maps.Append(info);
    }
    if (zFileServer2::Instance()->DirectoryExists(CampaignMapFolder))
    {
        this->AddPictures(CampaignMapFolder);
    }
}

//------------------------------------------------------------------------------
/**
    The map file is prepared (and, again, checked) before anything of the
    running state changes: a refused start or restart leaves it as it was.
*/
bool
HvFreeplayManager::StartMap(const zString& mapName, bool matchAlreadyLoaded, bool mapNameIsMatchFile, bool again)
{
    HvMetaHost* host = MetaHost();
    this->startError.Clear();
    bool started = true;
    zString path;
    // Only a start by map name needs a file prepared. With a match already loaded, or a match file
    // given as mapName, there is no path to look up and the again check does not apply.
    if (!matchAlreadyLoaded && !mapNameIsMatchFile)
    {
        path = this->GetMapPath(mapName);
        zString error;
        if (path.IsEmpty())
        {
            // An unknown name is reported on the console only; startError stays empty in this
            // case.
            z_printf("The map '%s' is not in the free-play list.\n", Core::QuotedText(mapName.Get()).Get());
            started = false;
        }
        else
        {
            const zString fileName = path.ExtractFileName();
            // Must be set before PrepareCustomizedMap, which builds the name of the copy from
            // currentMap and not from path.
            this->currentMap = mapName;
            if (path.CheckExtension("xml"))
            {
                path.StripExtension();
            }
            if (!this->PrepareCustomizedMap(path, error))
            {
                this->startError.Format("The map '%s' is not played: %s", Core::QuotedText(mapName.Get()).Get(), error.Get());
                z_warning("%s\n", this->startError.Get());
                started = false;
            }
            else if (again)
            {
                // the running match's world stays until the next one is set up
                zString subject;
                subject.Format("The map '%s'", Core::QuotedText(fileName.Get()).Get());
                // By now path names the customised copy if one was made, so the check covers the
                // file that would really be played. An empty result means the map is accepted.
                this->startError = host->CheckMatchMap(path, false, subject);
                if (this->startError.IsValid())
                {
                    z_warning("%s\n", this->startError.Get());
                    started = false;
                }
            }
        }
        if (!started)
        {
            // The request that the computer starts holds for one attempt. It is cleared on refusal
            // here and again further down, so it cannot carry over to the next match.
            this->computerStarts = false;
            host->TakeBackStart();
            return false;
        }
    }
    if (HvAchievementManager::HasInstance())
    {
        HvAchievementManager::Instance()->ResetStatistics();
    }
    host->SetTextureSet(this->textureSet.IsValid() ? this->textureSet : zString("set0"));
    zString sessionType = "Freeplay";
    host->SetSessionType(sessionType);
    host->SetNextGamePhase(3);
    if (!matchAlreadyLoaded)
    {
        // This is decided before the swap below, while player2Type still belongs to the player who
        // was set up as number 2.
        if (2 == this->player2Type)
        {
            sessionType = "Remote";
        }
        if (mapNameIsMatchFile)
        {
            // The players come from the match file, so setups and turns left over from an earlier
            // match are dropped before it is read.
            host->ClearSetupsAndTurns();
            started = host->ReadMatchFile(mapName);
        }
        else
        {
            // To let the second player begin, the two exchange places: each setup takes the
            // other's slot and number, so the former player 2 goes into slot 0 as player 1.
            if (this->computerStarts)
            {
                HvClientSetup first = this->player2Setup;
                HvClientSetup second = this->player1Setup;
                first.SetSlotIndex(0);
                first.SetPlayerNumber(1);
                second.SetSlotIndex(1);
                second.SetPlayerNumber(2);
                this->player1Setup = first;
                this->player2Setup = second;
                // Both names, and below both types, are copied before the first setter runs, since
                // that setter overwrites the value the other still needs. The setters also keep
                // members and swapped setups in agreement.
                const zString name1 = this->player1Name;
                const zString name2 = this->player2Name;
                this->SetPlayer1Name(name2);
                this->SetPlayer2Name(name1);
                const int type1 = this->player1Type;
                const int type2 = this->player2Type;
                this->SetPlayer1Type(type2);
                this->SetPlayer2Type(type1);
            }
            const zString level = host->SetLevel(zString());
            host->StartFreeplayMatch(this->player1Setup, this->player2Setup, path, this->ruleSetFolder,
                                     sessionType, level);
            // Starting the match yields no result that is looked at here; whether the map was
            // loaded decides if the start counts.
            started = host->IsMatchMapLoaded();
        }
    }
    this->computerStarts = false;
    if (!started)
    {
        // Up to this point the host has not entered the game state, so a failed load or read is
        // taken back instead of leaving a match without a map.
        host->TakeBackStart();
        return false;
    }
    host->EnterGameState(false, zString(), zString());
    return true;
}

bool
HvFreeplayManager::ContinueMatch(const zString& mapName, const zString& file, bool fromContinueFile)
{
    HvMetaHost* host = MetaHost();
    if (HvAchievementManager::HasInstance())
    {
        HvAchievementManager::Instance()->ResetStatistics();
    }
    this->matchFile = file;
    zString name = mapName;
    // A match on a customised copy carries the copy's name. Cutting the five characters turns
    // "Arena_cust" into "Arena", the name under which the map list knows it.
    if (EndsWith(name, "_cust"))
    {
        name = name.ExtractRange(0, name.Length() - 5);
    }
    this->currentMap = name;
    host->ClearSetupsAndTurns();
    bool read;
    // Type 2 for either player changes the order. Without it the file is read first, and whatever
    // textureSet holds after the read goes to the host. With it the rule set and textures are
    // loaded before the file is read.
    if (2 != this->player1Type && 2 != this->player2Type)
    {
        read = host->ReadMatchFile(file);
        if (this->textureSet.IsValid())
        {
            host->SetTextureSet(this->textureSet);
        }
    }
    else
    {
        host->LoadRuleSet(this->ruleSetFolder);
        if (this->textureSet.IsValid())
        {
            host->SetTextureSet(this->textureSet);
        }
        read = host->ReadMatchFile(file);
    }
    if (!read)
    {
        host->TakeBackStart();
        return false;
    }
    host->SetNextGamePhase(3);
    zString save;
    // The continue file has its database at a fixed place in the profile. Otherwise only the file
    // name is kept and its extension exchanged, so a match file "duel.hvs" in any folder gives
    // "duel.db4".
    if (fromContinueFile)
    {
        save.Format("user:Halvane/profiles/%s/continue.db4", host->GetProfileName().Get());
    }
    else
    {
        save = file.ExtractFileName();
        save.StripExtension();
        save.Append(".db4");
    }
    host->EnterGameState(false, save, host->GetMatchLevelName());
    return true;
}

//------------------------------------------------------------------------------
bool
HvFreeplayManager::PrepareCustomizedMap(zString& path, zString& error)
{
    // On entry path is the source map without extension. Without a rule-set folder it stays as it
    // is and the map is played unchanged; after success it names the copy, also without extension.
    // On failure path is untouched and error holds the reason.
    if (this->ruleSetFolder.IsEmpty())
    {
        return true;
    }
    if (!IsSafeName(this->currentMap))
    {
        error.Format("the map name '%s' is not a file name", Core::QuotedText(this->currentMap.Get()).Get());
        return false;
    }
    Util::Array<zString> unitCells;
    Util::Array<zString> buildingCells;
    // Both tables are read before anything is copied, so an unreadable one leaves an existing copy
    // as it was.
    if (!ReadCustomizationCells(this->ruleSetFolder, "cust_units.xml", unitCells, error)
        || !ReadCustomizationCells(this->ruleSetFolder, "cust_buildings.xml", buildingCells, error))
    {
        return false;
    }
    zFileServer2* fs = zFileServer2::Instance();
    // For currentMap "Arena" the target is "Arena_cust.xml" in CopyFolder. Each start on the same
    // map uses the same target.
    zString target = zString(CopyFolder) + this->currentMap + "_cust.xml";
    fs->MakePath(CopyFolder);
    MetaHost()->NoteStartFile(target);
    // the copy takes the old one's place whole, or leaves it
    zString why;
    if (!Db2::DbServer::SafeCopyFile(path + ".xml", target, &why, IO::FileKinds::XmlText))
    {
        error.Format("the map '%s.xml' could not be copied to '%s': %s", Core::QuotedText(path.Get()).Get(), Core::QuotedText(target.Get()).Get(), why.Get());
        return false;
    }
    // Each step reads the whole copy, changes it and writes it back, so the unit step works on the
    // file that already has the building figures. If either fails the copy is deleted, since it
    // might hold only half of the customisation.
    if (!InsertCustomizedBuildingsIntoMap(target, buildingCells, error)
        || !InsertCustomizedUnitsIntoMap(target, unitCells, error))
    {
        fs->DeleteFile(target);
        return false;
    }
    target.StripExtension();
    path = target;
    return true;
}

// The fallback is made for each file separately: a folder with only "cust_units.xml" takes its
// buildings from the stock set. The folder must end with a slash because the file name is appended
// directly.
bool
HvFreeplayManager::ReadCustomizationCells(const zString& folder, const zString& fileName, Util::Array<zString>& cells,
                                          zString& error)
{
    zString path = folder + fileName;
    if (!zFileServer2::Instance()->FileExists(path))
    {
        path = zString(StockSetFolder) + fileName;
    }
    return ReadTableDataCells(path, cells, error, "HvFreeplayManager::StartMap(): ");
}

// Expects three cells per row: name, money per round, occupation points. Cells 3 to 5 belong to
// "Factory", for instance. All counts and names are checked before the map is changed or written.
bool
HvFreeplayManager::InsertCustomizedBuildingsIntoMap(const zString& path, const Util::Array<zString>& cells,
                                                    zString& error)
{
    HvMap map;
    if (!ReadMap(path, map, error))
    {
        return false;
    }
    if (3 != map.buildingTypes.Size())
    {
        error.Format("the map '%s' has %d building types, not 3", Core::QuotedText(path.Get()).Get(), map.buildingTypes.Size());
        return false;
    }
    if (cells.Size() < 9)
    {
        error = "the building customisation has fewer than three rows of three cells";
        return false;
    }
    for (int i = 0; i < 3; i++)
    {
        if (cells[3 * i] != BuildingNames[i])
        {
            error.Format("the building customisation names '%s' where '%s' is expected", Core::QuotedText(cells[3 * i].Get()).Get(),
                         Core::QuotedText(BuildingNames[i]).Get());
            return false;
        }
    }
    for (int i = 0; i < 3; i++)
    {
        // Text that is not a number becomes 0 through atoi and is not reported.
        map.buildingTypes[i].SetMoneyPerRound(atoi(cells[3 * i + 1].Get()));
        map.buildingTypes[i].SetOccupationPoints(atoi(cells[3 * i + 2].Get()));
    }
    if (!WriteText(path, map.Write()))
    {
        error.Format("HvFreeplayManager::InsertCustomizedBuildingsIntoMap(): Could not write map file '%s' to disk!",
                     Core::QuotedText(path.Get()).Get());
        return false;
    }
    return true;
}

bool
HvFreeplayManager::InsertCustomizedUnitsIntoMap(const zString& path, const Util::Array<zString>& cells,
                                                zString& error)
{
    HvMap map;
    if (!ReadMap(path, map, error))
    {
        return false;
    }
    const int numTypes = map.unitTypes.Size();
    // Zero needs its own test because 0 % 11 is 0 and would pass as a multiple.
    if (0 == numTypes || 0 != numTypes % NumUnitTypes)
    {
        error.Format("the map '%s' has %d unit types, not 11 per player", Core::QuotedText(path.Get()).Get(), numTypes);
        return false;
    }
    for (int i = 0; i < numTypes; i++)
    {
        if (map.unitTypes[i].GetTypeName() != UnitNames[i % NumUnitTypes])
        {
            error.Format("the map '%s' has the unit type '%s' where '%s' is expected", Core::QuotedText(path.Get()).Get(),
                         Core::QuotedText(map.unitTypes[i].GetTypeName().Get()).Get(), Core::QuotedText(UnitNames[i % NumUnitTypes]).Get());
            return false;
        }
    }
    if (cells.Size() < 7 * NumUnitTypes)
    {
        error = "the unit customisation has fewer than eleven rows of seven cells";
        return false;
    }
    for (int i = 0; i < NumUnitTypes; i++)
    {
        if (cells[7 * i] != UnitNames[i])
        {
            error.Format("the unit customisation names '%s' where '%s' is expected", Core::QuotedText(cells[7 * i].Get()).Get(), Core::QuotedText(UnitNames[i]).Get());
            return false;
        }
    }
    // Every player's block gets the same figures. In a map with 22 types, index 14 is 14 % 11 = 3,
    // "Hopper", so c is 21: cell 21 holds the name and cells 22 to 27 the six values set here.
    for (int i = 0; i < numTypes; i++)
    {
        const int c = 7 * (i % NumUnitTypes);
        HvUnitType& t = map.unitTypes[i];
        t.SetUnitMovePoints(atoi(cells[c + 1].Get()));
        t.SetUnitMinBattleRange(atoi(cells[c + 2].Get()));
        t.SetUnitMaxBattleRange(atoi(cells[c + 3].Get()));
        t.SetUnitStructurePoints(atoi(cells[c + 4].Get()));
        t.SetUnitMaxStructurePoints(atoi(cells[c + 5].Get()));
        t.SetBuildCosts(atoi(cells[c + 6].Get()));
    }
    if (!WriteText(path, map.Write()))
    {
        error.Format("HvFreeplayManager::InsertCustomizedUnitsIntoMap(): Could not write map file '%s' to disk!",
                     Core::QuotedText(path.Get()).Get());
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
void
HvFreeplayManager::SetPlayer1Name(const zString& name)
{
    // The value is held twice, in the member and in the setup handed to the match. Changing it
    // through the setter keeps the two equal; the type and program setters work the same way.
    this->player1Name = name;
    this->player1Setup.SetName(name);
}

void
HvFreeplayManager::SetPlayer2Name(const zString& name)
{
    this->player2Name = name;
    this->player2Setup.SetName(name);
}

void
HvFreeplayManager::SetPlayer1Type(int t)
{
    this->player1Type = t;
    this->player1Setup.SetClientType(t);
}

void
HvFreeplayManager::SetPlayer2Type(int t)
{
    this->player2Type = t;
    this->player2Setup.SetClientType(t);
}

// Besides setting both types this withdraws the mark that a new map was chosen.
void
HvFreeplayManager::SetPlayerTypes(int player1Type, int player2Type)
{
    this->SetPlayer1Type(player1Type);
    this->SetPlayer2Type(player2Type);
    this->newMapChosen = false;
}

void
HvFreeplayManager::SetPlayerNames(const zString& player1, const zString& player2)
{
    this->SetPlayer1Name(player1);
    this->SetPlayer2Name(player2);
}

// "NONE" stands for no external program, so an empty string is never stored.
void
HvFreeplayManager::SetPlayer1Program(const zString& p)
{
    this->player1Program = p.IsEmpty() ? zString("NONE") : p;
    this->player1Setup.SetExternalProgram(this->player1Program);
}

void
HvFreeplayManager::SetPlayer2Program(const zString& p)
{
    this->player2Program = p.IsEmpty() ? zString("NONE") : p;
    this->player2Setup.SetExternalProgram(this->player2Program);
}

// Player types and the map list are left alone. With the rule-set folder empty, the next start by
// map name plays the map without a customised copy.
void
HvFreeplayManager::ResetSettings()
{
    this->player1Name = MetaHost()->GetLocaleText("player1");
    this->player2Name = MetaHost()->GetLocaleText("defaultNamePlayer2");
    this->textureSet = zString();
    this->ruleSetFolder = zString();
    this->currentMap = "FreePlayManagerMapNotSet";
    this->SetPlayer1Program("NONE");
    this->SetPlayer2Program("NONE");
    this->computerStarts = false;
}

// Empty settings are filled with defaults in the members themselves, not just in the text. Once
// this has run the rule-set folder is set, so a later start by map name makes a customised copy.
// The text has the form "set0-user:Halvane/profiles/P1/export/data/tables/db/set0/".
void
HvFreeplayManager::WriteFreeplaySettings(zString& text)
{
    if (this->textureSet.IsEmpty())
    {
        this->textureSet = "set0";
    }
    if (this->ruleSetFolder.IsEmpty())
    {
        this->ruleSetFolder.Format("user:Halvane/profiles/%s/export/data/tables/db/set0/",
                                   MetaHost()->GetProfileName().Get());
    }
    text.Append(this->textureSet);
    text.Append("-");
    text.Append(this->ruleSetFolder);
}

void
HvFreeplayManager::ReadFreeplaySettings(const zString& text)
{
    // The first dash separates the two parts, so the folder may contain dashes but the texture set
    // may not. In "set0-user:..." it is at index 4. No dash, nothing before it or nothing after it
    // leaves both settings unchanged.
    const int dash = text.FindCharIndex('-', 0);
    if (dash <= 0 || dash + 1 >= text.Length())
    {
        return;
    }
    this->textureSet = text.ExtractRange(0, dash);
    const zString folder = text.ExtractToEnd(dash + 1);
    // The folder comes from the match record and is later used to read tables, so only the stock
    // folder or one of the profile form is taken over. The texture set is kept either way.
    if (IsProfileRuleSetFolder(folder))
    {
        this->ruleSetFolder = folder;
    }
    else
    {
        z_printf("The match names the rule-set folder '%s', which is no profile's; the stock set is used\n",
                 Core::QuotedText(folder.Get()).Get());
        this->ruleSetFolder = StockSetFolder;
    }
}

// Accepts the stock folder, or a profile's folder where profile and set are each a single path
// part. For the profile "P1" and set "set0" rest is 30 characters long and cut is 2; the middle
// part takes 23, so the set has 30 - 2 - 23 - 1 = 4 characters, without the final slash.
bool
HvFreeplayManager::IsProfileRuleSetFolder(const zString& folder)
{
    if (folder == StockSetFolder)
    {
        return true;
    }
    // "user:Halvane/profiles/<profile>/export/data/tables/db/<set>/"
    const char* const head = "user:Halvane/profiles/";
    const char* const middle = "/export/data/tables/db/";
    if (0 != strncmp(folder.Get(), head, strlen(head)) || !EndsWith(folder, "/"))
    {
        return false;
    }
    const zString rest = folder.ExtractToEnd((int)strlen(head));
    const int cut = rest.FindStringIndex(middle, 0);
    // Covers both a missing middle part and an empty profile name, which would put it at index 0.
    if (cut <= 0)
    {
        return false;
    }
    const zString profile = rest.ExtractRange(0, cut);
    const zString set = rest.ExtractRange(cut + (int)strlen(middle), rest.Length() - cut - (int)strlen(middle) - 1);
    return IsSafeName(profile) && IsSafeName(set);
}

//------------------------------------------------------------------------------
const HvFreeMapInfo*
HvFreeplayManager::Find(const zString& mapName) const
{
    // The first match wins, and custom maps stand before campaign maps, so a custom map hides a
    // campaign map of the same name. The pointer leads into the list and must not be kept across
    // RefreshMapList.
    for (int i = 0; i < this->maps.Size(); i++)
    {
        if (this->maps[i].MapName == mapName)
        {
            return &this->maps[i];
        }
    }
    return 0;
}

// Empty for an unknown name, which StartMap takes as the sign to refuse. The path ends in ".xml"
// for custom maps only.
zString
HvFreeplayManager::GetMapPath(const zString& mapName) const
{
    const HvFreeMapInfo* info = this->Find(mapName);
    return info ? info->path : zString();
}

HvFreeMapInfo
HvFreeplayManager::GetMapInfo(const zString& mapName) const
{
    const HvFreeMapInfo* info = this->Find(mapName);
    return info ? *info : HvFreeMapInfo();
}

// Runs through the whole list, so with equal names the last entry's text is returned, unlike the
// lookups that use Find.
zString
HvFreeplayManager::GetMenuDescription(const zString& mapName) const
{
    zString result;
    for (int i = 0; i < this->maps.Size(); i++)
    {
        if (this->maps[i].MapName == mapName)
        {
            result = this->maps[i].MenuDescription;
        }
    }
    return result;
}

bool
HvFreeplayManager::IsCustomMap(const zString& mapName) const
{
    const HvFreeMapInfo* info = this->Find(mapName);
    return info && 1 == info->custom;
}

// Names come in list order, custom maps first, and a name held by two entries appears twice.
Util::Array<zString>
HvFreeplayManager::GetMapNames() const
{
    Util::Array<zString> names;
    for (int i = 0; i < this->maps.Size(); i++)
    {
        names.Append(this->maps[i].MapName);
    }
    return names;
}
} // namespace Managers
