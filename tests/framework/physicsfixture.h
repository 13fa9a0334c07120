/*
 * Writes a workbook of material tables as spreadsheet XML, then opens a physics server that reads
 * it, with a fresh level set as the server's current one. The text builders nest: rows become a
 * worksheet, and joined worksheets become a workbook. Order counts in the set-up, since the
 * assigns and the workbook have to be in place before the server opens. Derived fixtures use the
 * server and level as members and can override the workbook text.
 */
#pragma once
//------------------------------------------------------------------------------
/**
    A physics server open over a material workbook and a physics folder of
    the test's own, with a current level. Materials: Wood 0, Metal 1,
    Probe 2, Character 3, Stone 4 (densities 1, 2, 0.5, 1, 2.5).
*/
#include <sstream>
#include <string>
#include <vector>
#include "engine/kernel/zfileserver2.h"
#include "framework/physics/level.h"
#include "framework/physics/server.h"
#include "support/kernelfixture.h"

namespace PhysicsTest
{
/// a workbook worksheet of text rows
inline std::string
Sheet(const std::string& name, const std::vector<std::vector<std::string>>& rows)
{
    // Text goes in unescaped, so a name or cell must hold no XML markup characters. Numbers are
    // written as String cells too, which leaves their parsing to the reader.
    std::ostringstream s;
    s << " <Worksheet ss:Name=\"" << name << "\">\n  <Table>\n";
    for (const auto& row : rows)
    {
        s << "   <Row>";
        for (const auto& cell : row)
        {
            s << "<Cell><Data ss:Type=\"String\">" << cell << "</Data></Cell>";
        }
        s << "</Row>\n";
    }
    s << "  </Table>\n </Worksheet>\n";
    return s.str();
}

inline std::string
Workbook(const std::string& sheets)
{
    return "<?xml version=\"1.0\"?>\n<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
           "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n" +
           sheets + "</Workbook>\n";
}

/// the fixture's materials; friction (Metal, Probe) 0.3 in the upper cell only
inline std::string
StockWorkbook()
{
    const std::vector<std::vector<std::string>> materials = {
        { "Name", "Density" }, { "string", "float" }, { "Wood", "1" }, { "Metal", "2" }, { "Probe", "0.5" }, { "Character", "1" },
        { "Stone", "2.5" },
    };
    // Row 0 and column 0 name the materials and row 1 is a second heading row, so values start at
    // row 2, column 1. Probe against Metal says 0.9 where Metal against Probe says 0.3, so reading
    // the wrong triangle shows up.
    const std::vector<std::vector<std::string>> friction = {
        { "", "Wood", "Metal", "Probe", "Character", "Stone" }, { "", "", "", "", "", "" },
        { "Wood", "0.5", "0.4", "0", "0.6", "0.5" },            { "Metal", "", "0.7", "0.3", "0.2", "0.5" },
        { "Probe", "", "0.9", "0", "0", "0" },                  { "Character", "", "", "", "0.1", "0.5" },
        { "Stone", "", "", "", "", "0.8" },
    };
    const std::vector<std::vector<std::string>> bounce = {
        { "", "Wood", "Metal", "Probe", "Character", "Stone" }, { "", "", "", "", "", "" },
        { "Wood", "0.1", "0.2", "0", "0", "0" },                { "Metal", "", "0.25", "0", "0", "0" },
        { "Probe", "", "", "0", "0", "0" },                     { "Character", "", "", "", "0", "0" },
        { "Stone", "", "", "", "", "0" },
    };
    return Workbook(Sheet("materials", materials) + Sheet("friction", friction) + Sheet("bouncyness", bounce));
}

class Fixture : public TestSupport::KernelFixture
{
protected:
    void SetUp() override
    {
        TestSupport::KernelFixture::SetUp();
        this->fs->SetAssign("data", this->Path("data").c_str());
        this->fs->SetAssign("physics", this->Path("physics").c_str());
        this->fs->SetAssign("meshes", this->Path("meshes").c_str());
        // Has to come before Open, which reads this file and fails on a workbook it refuses.
        this->Write("data/tables/materials.xml", this->Materials());
        this->server = Physics::Server::Create();
        this->server->Open();
        this->level = Physics::Level::Create();
        this->server->SetLevel(this->level.get());
    }
    void TearDown() override
    {
        // A test may have closed the server itself.
        if (this->server->IsOpen())
        {
            this->server->Close();
        }
        this->level = 0;
        this->server = 0;
        TestSupport::KernelFixture::TearDown();
    }
    virtual std::string Materials() const { return StockWorkbook(); }

    Ptr<Physics::Server> server;
    Ptr<Physics::Level> level;
};
} // namespace PhysicsTest
