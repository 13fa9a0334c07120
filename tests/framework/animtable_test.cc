//------------------------------------------------------------------------------
//  The animation table: its binary file, the bundled table made at build
//  time, and lookups against a character's clips.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <fstream>
#include <map>
#include <sstream>
#include "framework/graphics/animtable.h"
#include "support/animtablefile.h"
#include "support/kernelfixture.h"
#include "support/testpaths.h"

// kept to this file: the test files are compiled in batches
namespace animtable_test
{

namespace
{
using TestSupport::MakeTable;
using TestSupport::TableSpec;

/// the table the lookups run on: two categories, an empty "hit" cell for vehicles
TableSpec
Sample()
{
    // Cells run row by row with one entry per column, so the cell of row r and column c is r * 2 +
    // c. "hit" for "vehicle" is 2 * 2 + 1 = 5, the empty one. A new row needs two more cells in
    // the same place, or the later ones shift.
    TableSpec t;
    t.columns = { "infantry", "vehicle" };
    t.rows = { "debug", "attack", "hit", "idle" };
    t.cells = { { "idle" }, { "idle" },                       // debug
                { "shoot", "shoot_alt", "shoot_x" }, { "fire" }, // attack
                { "hit" }, {},                                  // hit
                { "nope1", "nope2" }, { "idle" } };             // idle: clips nobody has
    return t;
}

/// a character with a set of clips
class FakeCharacter : public Graphics::AnimClipSource
{
public:
    bool HasSkinAnimator() const override { return this->hasAnimator; }
    const zAnimation::Group* FindClipGroup(const zString& clip) const override
    {
        // Uses find and not operator[], which would add an empty group for a clip the character
        // lacks and could not be called in a const method. A null result is how the table learns
        // that a listed clip is absent.
        auto it = this->clips.find(clip.Get());
        return it == this->clips.end() ? nullptr : &it->second;
    }
    zString GetResourceName() const override { return "chars/soldier"; }
    zString GetAnimationMapping() const override { return "infantry"; }
    // Makes the clip or overwrites its timing, and hands back the stored group so that a test can
    // add fades or metadata. The reference stays good while further clips are added, because
    // std::map does not move its nodes.
    zAnimation::Group& Clip(const std::string& name, int numKeys, float keyTime)
    {
        zAnimation::Group& g = this->clips[name];
        g.numKeys = numKeys;
        g.keyTime = keyTime;
        return g;
    }
    std::map<std::string, zAnimation::Group> clips;
    bool hasAnimator = true;
};

class AnimTableTest : public TestSupport::KernelFixture
{
protected:
    void SetUp() override
    {
        KernelFixture::SetUp();
        this->table = Graphics::AnimTable::Create();
    }
    void TearDown() override
    {
        // Tests end with the table open or, after a refused file, closed; Close is called just for
        // the first case.
        if (this->table->IsOpen())
        {
            this->table->Close();
        }
        this->table = 0;
        KernelFixture::TearDown();
    }
    // Overwrites the same file on every call and returns the result of Open. A caller that has a
    // table open closes it first.
    bool OpenBytes(const std::string& bytes)
    {
        this->Write("anims.bin", bytes);
        this->table->SetFileName("tst:anims.bin");
        return this->table->Open();
    }
    Ptr<Graphics::AnimTable> table;
};
} // namespace

TEST_F(AnimTableTest, TheBundledTableMadeAtBuildTime)
{
    std::ifstream f(TestSupport::SourceDir() + "/data/anims/anims.bin", std::ios::binary);
    ASSERT_TRUE(f.good());
    std::stringstream ss;
    ss << f.rdbuf();
    // Has to come before OpenBytes, which replaces the default file name with its own.
    EXPECT_EQ(zString("export:anims/anims.bin"), this->table->GetFileName());
    ASSERT_TRUE(this->OpenBytes(ss.str()));
    EXPECT_EQ(2, this->table->GetNumColumns());
    EXPECT_EQ(6, this->table->GetNumRows());
    EXPECT_TRUE(this->table->HasAnimation("debug"));
    EXPECT_TRUE(this->table->HasAnimation("walk"));
    EXPECT_FALSE(this->table->HasAnimation("Walk")); // names keep their case
    // An entry holds no names itself: firstAnim is an index into the clip name list shared by the
    // table, and the cell's clips follow one another from there.
    const Graphics::AnimTableEntry& attack = this->table->GetAnimInfo("infantry", "attack");
    ASSERT_EQ(2, attack.numAnims);
    EXPECT_STREQ("shoot", this->table->GetClipNames()[attack.firstAnim].Value());
    EXPECT_STREQ("shoot_alt", this->table->GetClipNames()[attack.firstAnim + 1].Value());
}

TEST_F(AnimTableTest, FilesThatAreNotTablesAreRefused)
{
    TableSpec padded = Sample();
    padded.ustPadding = 7; // padding inside a chunk's size is allowed
    ASSERT_TRUE(this->OpenBytes(MakeTable(padded)));
    EXPECT_EQ(4, this->table->GetNumRows());
    this->table->Close();

    std::string good = MakeTable(Sample());
    TableSpec wrongElm = Sample();
    wrongElm.elmSize = 8;
    TableSpec trailing = Sample();
    trailing.trailing = "x";
    std::string badMagic = good;
    badMagic[0] = 'X';
    std::string badChunk = good;
    badChunk[4] = 'X';
    std::string hugeChunk = good;
    // Byte 4 starts the first chunk's magic and byte 8 its size, so these two edits damage one
    // field each.
    hugeChunk[8] = '\x7f'; // USTT size far past the end
    std::string badIndex = good;
    size_t cols = good.find(std::string("SLOC"));
    // Without this stop a failed search would still patch something: npos + 12 wraps round to 11,
    // which lies in the first chunk's size.
    ASSERT_NE(std::string::npos, cols);
    badIndex[cols + 12] = '\x7f'; // a column name beyond the strings
    const std::pair<const char*, std::string> cases[] = {
        { "wrong file magic", badMagic }, { "wrong chunk magic", badChunk },
        { "cells of 8 bytes", MakeTable(wrongElm) }, { "bytes after ETBL", MakeTable(trailing) },
        { "chunk size past the file", hugeChunk }, { "index beyond the strings", badIndex },
        { "empty file", "" },
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE(this->OpenBytes(c.second)) << c.first;
        EXPECT_FALSE(this->table->IsOpen()) << c.first;
        // A refused file must leave no rows behind, neither from its own readable part nor from an
        // earlier table.
        EXPECT_EQ(0, this->table->GetNumRows()) << c.first;
    }
    // every cut of a good file is refused without reading past it
    zString error;
    // The loop stops one short of the full size, as the whole file would be accepted. Each vector
    // holds exactly n bytes, so a memory checker can see a read beyond the cut. Parse is called
    // directly, without going through a file.
    for (size_t n = 0; n < good.size(); n++)
    {
        std::vector<unsigned char> cut(good.begin(), good.begin() + (long)n);
        EXPECT_FALSE(this->table->Parse(cut.data(), cut.size(), error)) << n;
    }
    EXPECT_FALSE(this->OpenBytes("ATBL"));
    this->table->SetFileName("tst:missing.bin");
    EXPECT_FALSE(this->table->Open());
}

TEST_F(AnimTableTest, LookupsKeepTheClipsTheCharacterHas)
{
    ASSERT_TRUE(this->OpenBytes(MakeTable(Sample())));
    FakeCharacter c;
    c.Clip("idle", 10, 0.1f);
    zAnimation::Group& shoot = c.Clip("shoot", 20, 0.05f);
    // Fades are given in frames and reported in seconds: 4 frames of 0.05 s make the 0.2 expected
    // below. The duration is 20 * 0.05 = 1 s.
    shoot.fadeInFrames = 4;
    // Entries are split at '>' and name and time at '#'. "0.9" has no name and is found as
    // "default".
    shoot.metaData["Hotspot"] = zVariant("hit#0.4>0.9>bad#x");
    c.Clip("shoot_alt", 10, 0.05f).metaData["Weighting"] = zVariant(3.0f);
    c.Clip("hit", 5, 0.1f);

    // three clips listed, the character has two
    Util::Array<Graphics::AnimInfo> all = this->table->GetAllAnimInfos(&c, "infantry", "attack");
    // "shoot_x" is dropped before the weights are added up, so it takes no share: the sum is 1 + 3
    // = 4, and the running shares are 1/4 and 4/4.
    ASSERT_EQ(2, all.Size());
    EXPECT_EQ(zString("shoot"), all[0].clipName);
    EXPECT_NEAR(1.0, all[0].duration, 1e-6);
    EXPECT_NEAR(0.2, all[0].fadeInTime, 1e-6);
    EXPECT_FLOAT_EQ(1.0f, all[0].weight); // no "Weighting"
    EXPECT_FLOAT_EQ(4.0f, all[0].weightSum);
    EXPECT_FLOAT_EQ(0.25f, all[0].cumulativeShare);
    EXPECT_FLOAT_EQ(1.0f, all[1].cumulativeShare);
    EXPECT_FLOAT_EQ(0.4f, all[0].GetHotspot("hit"));
    EXPECT_FLOAT_EQ(0.9f, all[0].GetHotspot("default"));
    EXPECT_EQ(2, all[0].hotspots.Size()); // "bad#x" is skipped
    EXPECT_FLOAT_EQ(0.0f, all[0].GetHotspot("bad"));

    // choices by weight (1 and 3): x = r * 4
    const std::pair<float, const char*> picks[] = { { 0.0f, "shoot" }, { 0.25f, "shoot" }, { 0.26f, "shoot_alt" },
                                                    { 1.0f, "shoot_alt" }, { -1.0f, "shoot" } };
    // The upper bound belongs to the clip: 0.25 gives x = 1, still "shoot", while 0.26 gives 1.04
    // and moves on. A value of -1 ends at the first clip.
    for (const auto& p : picks)
    {
        EXPECT_EQ(zString(p.second), this->table->Lookup(&c, "infantry", "attack", p.first).clipName) << p.first;
    }
    // an unknown name plays the category's debug row; none of a cell's clips: the debug cell's first
    EXPECT_EQ(zString("idle"), this->table->Lookup(&c, "infantry", "dance", 0.0f).clipName);
    EXPECT_EQ(zString("idle"), this->table->Lookup(&c, "infantry", "idle", 0.0f).clipName);
    // an empty cell takes the debug clips of its column, for good
    const Graphics::AnimTableEntry& patched = this->table->GetAnimInfo("vehicle", "hit");
    // The count was 0 in the file; asking for the entry has filled it in.
    EXPECT_EQ(1, patched.numAnims);
    EXPECT_STREQ("idle", this->table->GetClipNames()[patched.firstAnim].Value());

    EXPECT_NEAR(0.5, this->table->GetClipAnimInfo(&c, "hit").duration, 1e-6);
    // Same clip, same call: without a skin animator the result is an empty info and not an error.
    c.hasAnimator = false;
    EXPECT_TRUE(this->table->GetClipAnimInfo(&c, "hit").clipName.IsEmpty());
}

TEST_F(AnimTableTest, WeightsOneOneTwoAtAHalfPickTheSecond)
{
    // The weights add up to 4, so 0.5 gives x = 2. The clips end at 1, 2 and 4, and x lies exactly
    // on the end of "y", which still counts as "y".
    TableSpec t;
    t.columns = { "c" };
    t.rows = { "debug", "a" };
    t.cells = { { "x" }, { "x", "y", "z" } };
    ASSERT_TRUE(this->OpenBytes(MakeTable(t)));
    FakeCharacter c;
    c.Clip("x", 1, 1.0f);
    c.Clip("y", 1, 1.0f);
    c.Clip("z", 1, 1.0f).metaData["Weighting"] = zVariant(2.0f);
    EXPECT_EQ(zString("y"), this->table->Lookup(&c, "c", "a", 0.5f).clipName);
}

TEST_F(AnimTableTest, AMissingCategoryStops)
{
    // In this style the child process starts the test program afresh and runs this test up to the
    // death statement, instead of carrying on from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_TRUE(this->OpenBytes(MakeTable(Sample())));
    FakeCharacter c;
    c.Clip("idle", 1, 1.0f);
    // An unknown row falls back to "debug", but an unknown category has no column to fall back to
    // and ends the process.
    EXPECT_DEATH(this->table->Lookup(&c, "boat", "idle", 0.0f), "category 'boat' not found in anims.xml");
}

}  // namespace animtable_test
