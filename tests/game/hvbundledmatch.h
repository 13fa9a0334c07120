#pragma once
//------------------------------------------------------------------------------
//  hvbundledmatch.h
//
//  A match on one of the bundled maps with the stock rules, set up as the
//  game shell sets one up: rule tables read from their workbooks, two
//  client setups, turn 1 opened.
//------------------------------------------------------------------------------
#include <stdlib.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "engine/xml/zxmlspreadsheet.h"
#include "game/gamekernel/hvsession.h"
#include "tests/support/testpaths.h"

namespace BundledMatch
{
inline zString
Z(const std::string& s)
{
    zString z;
    z.Set(s.c_str(), (int)s.size());
    return z;
}

inline std::string
Str(const zString& s)
{
    return std::string(s.Get(), s.Length());
}

/// the repository root, with a trailing "/"
inline std::string
Root()
{
    return TestSupport::SourceDir() + "/";
}

/// the bundled maps that the self-play recordings cover: those with a
/// recording of the built-in opponent in tests/data/selfplay/
inline std::vector<std::string>
MapFiles()
{
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Root() + "data/maps/", ec))
    {
        std::string stem = entry.path().stem().string();
        if (entry.path().extension() == ".xml" &&
            std::filesystem::exists(Root() + "tests/data/selfplay/builtin_" + stem + ".txt"))
        {
            files.push_back(entry.path().filename().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

/// fill a rule table from a workbook: columns by title, data from row 3 on
template<class TABLE>
bool
FillTable(TABLE& table, const std::string& path, const std::vector<std::string>& columns)
{
    zXmlSpreadSheet book;
    book.SetFatalErrors(false);
    book.SetFilename(Z(path));
    if (!book.Open(zXmlSpreadSheet::Read)) return false;
    zXmlTable* sheet = book.GetTable(0);
    std::vector<int> index;
    for (const std::string& title : columns) index.push_back(sheet->FindColIndex(Z(title)));
    table.Clear();
    bool ok = true;
    for (int r = 3; r < sheet->NumRows() && ok; r++)
    {
        if (sheet->Cell(r, index[0]).IsEmpty()) continue;
        std::string text;
        for (int c : index) text += (text.empty() ? "" : ":") + Str(sheet->Cell(r, c).AsString());
        ok = 0 == table.ParseRow(Z(text));
    }
    book.Close();
    return ok;
}

inline std::vector<std::string>
LetterColumns()
{
    std::vector<std::string> columns = { "ID" };
    for (char l = 'A'; l <= 'K'; l++) columns.push_back(std::string("To_") + l);
    return columns;
}

inline bool MakeSessionOfMap(HvSession& s, const std::string& mapText, const std::string& mapFile, int type1,
                             int type2);

/// a fresh match on a bundled map of the folder (below the repository
/// root); false when a file did not read
inline bool
MakeSession(HvSession& s, const std::string& mapFile, int type1, int type2, const std::string& folder = "data/maps/")
{
    std::ifstream in(Root() + folder + mapFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return MakeSessionOfMap(s, text.str(), mapFile, type1, type2);
}

/// a fresh match on the map text, named mapFile
inline bool
MakeSessionOfMap(HvSession& s, const std::string& mapText, const std::string& mapFile, int type1, int type2)
{
    HvMap map;
    if (0 != map.Read(Z(mapText), false)) return false;
    HvDamageTable damage;
    HvCargoTable cargo;
    HvCoverAndMoveTable cover;
    HvOccupyMoveAttackTable occupy;
    if (!FillTable(damage, Root() + "data/data/tables/db/set0/damage.xml", LetterColumns()) ||
        !FillTable(cargo, Root() + "data/data/tables/cargo.xml", LetterColumns()) ||
        !FillTable(cover, Root() + "data/data/tables/cover_and_move.xml",
                   { "Name", "Cover", "Costs_Infantry", "Costs_Helicopter", "Costs_Tanks", "Repair" }) ||
        !FillTable(occupy, Root() + "data/data/tables/occupy_move_and_attack.xml", { "ID", "Occupy", "Move_And_Attack" }))
    {
        return false;
    }
    s.SetVersion(1);
    s.SetCurrentPlayer(1);
    s.SetSessionId("{7E0C51A2-3B94-4F6D-8A21-C5D0E9B3F718}");
    s.SetMapName(Z(mapFile));
    s.SetSessionType("Freeplay");
    s.SetProfileName("Tester");
    s.SetLevelName("weather1");
    s.SetDamageTable(damage);
    s.SetCargoTable(cargo);
    s.SetCoverAndMoveTable(cover);
    s.SetOccupyMoveAttackTable(occupy);
    HvClientSetup a, b;
    a.Parse(Z("00-01-First-0" + std::to_string(type1) + "-00-NONE-NONE"));
    b.Parse(Z("01-02-Second-0" + std::to_string(type2) + "-00-NONE-NONE"));
    s.GetClientSetups().Append(a);
    s.GetClientSetups().Append(b);
    s.GetMap() = map;
    HvGameTurn first;
    first.SetTurnNumber(1);
    s.GetTurns().Append(first);
    return true;
}
} // namespace BundledMatch
