#pragma once
//------------------------------------------------------------------------------
/**
    @class Managers::HvFreeplayManager

    Free play: the list of maps playable outside the campaign (validated
    custom maps of the custom-map folder, described by "freemaps.xml" or
    the user's editor copy of it, and the maps of won chapters whose
    UseInFreeplay is set), the two players' settings (names, client types,
    programs, texture set, rule-set folder, who starts), and the start and
    continuation of a free-play match.

    With a rule-set folder a match is played on a customised copy of the
    map ("<map>_cust.xml" in the per-user folder CopyFolder): the
    buildings' income and occupation points and the units' move points,
    ranges, structure points and costs of the folder's "cust_buildings.xml"
    and "cust_units.xml" (the stock set's where the folder lacks one). A map
    or table without the expected shape (the three building types City,
    Factory, Headquarters; the eleven unit types in their order, once per
    player or once for both) is refused with a message and nothing starts.

    The match record's FreeplaySettings row is "<textureSet>-<ruleSetFolder>",
    read back split at its first "-"; a folder read from a match is used
    only when it is one of the profiles' rule-set folders, else the stock
    set is.

    @class HvFreeMapInfo
    One entry of the map list.
*/
#include "framework/game/manager.h"
#include "foundation/util/array.h"
#include "game/gamekernel/hvclientsetup.h"
#include "game/services/hvprogressservices.h"

class HvFreeMapInfo
{
public:
    zString Id;
    zString MapName;
    zString MenuDescription;
    zString MissionText;
    zString MenuDescriptionEn;
    zString MissionTextEn;
    /// custom maps: the file path with ".xml"; campaign maps: without
    zString path;
    /// 1 custom map, 0 campaign map
    int custom = 0;
};

namespace Managers
{
class HvFreeplayManager : public Game::Manager, public HvFreeplayDropServices
{
    FoundationDeclareClass(HvFreeplayManager);
public:
    /// where customised map copies are written (per user)
    static const char* const CopyFolder;
    /// the stock rule set
    static const char* const StockSetFolder;

    HvFreeplayManager();
    static HvFreeplayManager* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// the setups, then the map list
    void OnActivate() override;
    void OnDeactivate() override;

    /// custom maps, their table texts, then the won campaign maps
    void RefreshMapList();
    /// "user:Halvane/Editor/export/cust_maps/" when it exists, else the stock folder
    static zString CustomMapFolder();
    /// "user:Halvane/Editor/export/freemaps.xml" when it exists, else the stock table
    static zString MapTablePath();

    /// starts a free-play match; false when nothing started. Again (a
    /// restart in a running match): the map is first checked as the level
    /// build reads it, and a refusal leaves the running match as it was
    bool StartMap(const zString& mapName, bool matchAlreadyLoaded, bool mapNameIsMatchFile, bool again = false);
    /// why the last StartMap started nothing, when it was told; else empty
    const zString& GetStartError() const { return this->startError; }
    bool ContinueMatch(const zString& mapName, const zString& matchFile, bool fromContinueFile) override;
    /// the customised copy of "path.xml"; path becomes the copy's path
    /// without extension. False (with the reason) when the map or a table
    /// does not have the expected shape; without a rule-set folder true and
    /// path unchanged
    bool PrepareCustomizedMap(zString& path, zString& error);
    static bool InsertCustomizedBuildingsIntoMap(const zString& path, const Util::Array<zString>& cells,
                                                 zString& error);
    static bool InsertCustomizedUnitsIntoMap(const zString& path, const Util::Array<zString>& cells,
                                             zString& error);
    /// the data cells of folder + fileName, or of the stock set's file when
    /// the folder lacks it
    static bool ReadCustomizationCells(const zString& folder, const zString& fileName, Util::Array<zString>& cells,
                                       zString& error);

    // settings
    void SetPlayer1Name(const zString& name);
    void SetPlayer2Name(const zString& name);
    const zString& GetPlayer1Name() const { return this->player1Name; }
    const zString& GetPlayer2Name() const { return this->player2Name; }
    int GetPlayer1Type() const { return this->player1Type; }
    int GetPlayer2Type() const { return this->player2Type; }
    void SetPlayer1Type(int t);
    void SetPlayer2Type(int t);
    /// the program path of a player, also in its setup; empty stores "NONE"
    void SetPlayer1Program(const zString& p);
    void SetPlayer2Program(const zString& p);
    const zString& GetPlayer1Program() const { return this->player1Program; }
    const zString& GetPlayer2Program() const { return this->player2Program; }
    const HvClientSetup& GetPlayer1Setup() const { return this->player1Setup; }
    const HvClientSetup& GetPlayer2Setup() const { return this->player2Setup; }
    void SetTextureSet(const zString& s) { this->textureSet = s; }
    const zString& GetTextureSet() const { return this->textureSet; }
    void SetRuleSetFolder(const zString& f) { this->ruleSetFolder = f; }
    const zString& GetRuleSetFolder() const { return this->ruleSetFolder; }
    void SetComputerStarts(bool b) { this->computerStarts = b; }
    bool GetComputerStarts() const { return this->computerStarts; }
    void SetNewMapChosen(bool b) { this->newMapChosen = b; }
    bool GetNewMapChosen() const { return this->newMapChosen; }
    const zString& GetCurrentMap() const { return this->currentMap; }
    const zString& GetMatchFile() const { return this->matchFile; }
    void SetMatchFile(const zString& path) override { this->matchFile = path; }
    /// a dropped match's players: client types (1 local, 2 remote), which
    /// forget a newly chosen map, and names
    void SetPlayerTypes(int player1Type, int player2Type) override;
    void SetPlayerNames(const zString& player1, const zString& player2) override;
    /// names, sets, map, programs and computerStarts back to their start
    /// values; client types and setups stay
    void ResetSettings() override;
    /// appends "<textureSet>-<ruleSetFolder>" (empty ones become the stock set)
    void WriteFreeplaySettings(zString& text);
    void ReadFreeplaySettings(const zString& text);
    /// a folder that a match may name: one of the profiles' rule-set folders
    static bool IsProfileRuleSetFolder(const zString& folder);

    // lookups by MapName
    zString GetMapPath(const zString& mapName) const;
    HvFreeMapInfo GetMapInfo(const zString& mapName) const;
    zString GetMenuDescription(const zString& mapName) const;
    bool IsCustomMap(const zString& mapName) const;
    Util::Array<zString> GetMapNames() const;
    Util::Array<zString> GetMapPictures() const { return this->mapPictures; }
    const Util::Array<HvFreeMapInfo>& GetMaps() const { return this->maps; }

protected:
    ~HvFreeplayManager() override;

private:
    static HvFreeplayManager* Singleton;
    void ScanCustomMaps();
    void GetAllMapInfo();
    void AddCampaignMaps();
    void AddPictures(const zString& folder);
    const HvFreeMapInfo* Find(const zString& mapName) const;

    Util::Array<HvFreeMapInfo> maps;
    Util::Array<zString> mapPictures;
    zString player1Name;
    zString player2Name;
    zString currentMap;
    zString startError;
    zString matchFile;
    zString textureSet;
    zString ruleSetFolder;
    zString player1Program;
    zString player2Program;
    int player1Type;
    int player2Type;
    HvClientSetup player1Setup;
    HvClientSetup player2Setup;
    bool newMapChosen;
    bool computerStarts;
};
} // namespace Managers
FoundationRegisterClass(Managers::HvFreeplayManager);
