//------------------------------------------------------------------------------
//  A campaign chapter plays with its balancing set: the copy the campaign
//  makes of the bundled chapter map gives player 2's units the set's
//  figures, on the live map and in a model of the match alike, and leaves
//  player 1's units as the map has them.
//------------------------------------------------------------------------------
#include <array>
#include <map>
#include "game/gamekernel/hvmapmodel.h"
#include "game/managers/campaign/hvcampaignmanager.h"
#include "game/managers/session/hvstartfiles.h"
#include "tests/game/hvbundledmatch.h"
#include "hvturnsfixture.h"

// kept to this file: the test files are compiled in batches
namespace hvchapterset_test
{

using Managers::HvCampaignManager;

namespace
{
class ChapterSet : public HvTurnsTest::CommandFixture
{
protected:
    void SetUp() override
    {
        CommandFixture::SetUp();
        // the live map matches a campaign unit to its own owner's row
        this->match.mode = HvMatchServices::Campaign;
        this->fs->SetAssign("proj", TestSupport::SourceDir().c_str());
        this->fs->SetAssign("user", this->Path("user").c_str());
        this->campaign = HvCampaignManager::Create();
    }
    void TearDown() override
    {
        Managers::HvStartFiles::Keep();
        this->campaign = 0;
        CommandFixture::TearDown();
    }
    /// the text of the copy the campaign makes for the chapter
    std::string CopyText(int number)
    {
        const HvChapter& chapter = this->campaign->GetChapters()[number - 1];
        zString error;
        const zString copy = this->campaign->PrepareMapCopy(chapter, error);
        EXPECT_FALSE(copy.IsEmpty()) << error.Get();
        return this->Read("user/Halvane/export/maps/" + BundledMatch::Str(chapter.MapName) + "_withKI.xml");
    }
    Ptr<HvCampaignManager> campaign;
};

/// owner, structure and maximum of each unit in a model of the match
std::map<int, std::array<int, 3>>
ModelUnits(const std::string& text, const std::string& mapFile)
{
    std::map<int, std::array<int, 3>> units;
    HvSession session;
    EXPECT_TRUE(BundledMatch::MakeSessionOfMap(session, text, mapFile, 3, 3));
    HvMapModel model;
    model.SetThreatsEnabled(false);
    EXPECT_EQ(0, model.Init(session));
    for (int i = 0; i < model.tiles.Size(); i++)
    {
        if (const HvMapModel::Unit* u = model.tiles[i].unit)
        {
            units[i] = { u->owner, u->structurePoints, u->maxStructurePoints };
        }
    }
    model.Clear();
    return units;
}
} // namespace

TEST_F(ChapterSet, OpponentUnitsHaveTheChaptersFigures)
{
    ASSERT_TRUE(this->OpenWorld());
    zString error;
    ASSERT_TRUE(this->campaign->ReadChapters(HvCampaignManager::StoryTable, error)) << error.Get();

    // chapter, player 2's structure points (the map's are 100)
    const std::array<int, 2> cases[] = { { 1, 80 }, { 5, 90 }, { 9, 100 }, { 17, 120 } };
    for (const std::array<int, 2>& c : cases)
    {
        const std::string text = this->CopyText(c[0]);
        const std::string mapFile = BundledMatch::Str(this->campaign->GetChapters()[c[0] - 1].MapName) + ".xml";
        const std::map<int, std::array<int, 3>> model = ModelUnits(text, mapFile);
        int seen[3] = { 0, 0, 0 };
        for (const auto& [tile, u] : model)
        {
            const int expected = 2 == u[0] ? c[1] : 100;
            EXPECT_EQ(expected, u[1]) << "chapter " << c[0] << " tile " << tile << " owner " << u[0];
            EXPECT_EQ(expected, u[2]) << "chapter " << c[0] << " tile " << tile << " owner " << u[0];
            seen[u[0] % 3]++;
        }
        EXPECT_LT(0, seen[1]) << "chapter " << c[0];
        EXPECT_LT(0, seen[2]) << "chapter " << c[0];
        if (5 != c[0])
        {
            continue;
        }
        // the live map built from the same copy agrees unit by unit
        ASSERT_TRUE(this->ReadMapText(text, 1)) << this->console->text;
        ASSERT_TRUE(this->BuildMap()) << this->console->text;
        int live = 0;
        for (int i = 0; i < this->map->GetNumTiles(); i++)
        {
            Game::HvUnit* u = this->Unit(i);
            if (!u)
            {
                continue;
            }
            live++;
            ASSERT_EQ(1u, model.count(i)) << "tile " << i;
            const std::array<int, 3>& m = model.at(i);
            EXPECT_EQ(m[0], u->GetInt(HvMapUnit::Owner)) << "tile " << i;
            EXPECT_EQ(m[1], u->GetInt(HvMapUnit::UnitStructurePoints)) << "tile " << i;
            EXPECT_EQ(m[2], u->GetInt(HvMapUnit::UnitMaxStructurePoints)) << "tile " << i;
        }
        EXPECT_EQ(int(model.size()), live);
    }
}

} // namespace hvchapterset_test
