//------------------------------------------------------------------------------
//  The alternative opponent's behaviour record: the framework object it is
//  built on, its candidate sums and its plain queries.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include "hvmapmodelfixture.h"
#include "game/clients/ai/ai_berlin/unitai_berlin.h"
#include "game/clients/ai/ai_berlin/hvsectormap_berlin.h"

// kept to this file: the test files are compiled in batches
namespace unitai_berlin_test
{

using namespace HvModelTest;
using Client::UnitAI_Berlin;

//------------------------------------------------------------------------------
TEST(UnitAIBerlin, IsAFrameworkObjectHeldByPtr)
{
    // Create hands back an object with a count of zero, so the raw pointer owns nothing. The first
    // Ptr takes the count to 1 and the second to 2; raw may be read only while one of them holds
    // on.
    UnitAI_Berlin* raw = UnitAI_Berlin::Create();
    EXPECT_EQ(0, raw->GetRefCount());
    {
        Ptr<UnitAI_Berlin> a = raw;
        Ptr<UnitAI_Berlin> b = a;
        EXPECT_EQ(2, raw->GetRefCount());
        EXPECT_EQ(&UnitAI_Berlin::RTTI, a->GetRtti());
        EXPECT_STREQ("Client::UnitAI_Berlin", a->GetRtti()->GetName().Get());
        EXPECT_EQ(&Foundation::RefCounted::RTTI, a->GetRtti()->GetParent());
        EXPECT_TRUE(a->IsA(Foundation::RefCounted::RTTI));
        EXPECT_EQ((int)sizeof(UnitAI_Berlin), UnitAI_Berlin::RTTI.GetInstanceSize());
        b = 0;
        EXPECT_EQ(1, raw->GetRefCount());
    }
    // the last Ptr released it; the leak checker would see it otherwise
}

TEST(UnitAIBerlin, CandidateSumsItsRatingsInSinglePrecision)
{
    UnitAI_Berlin::Candidate c;
    EXPECT_EQ(-1, c.attackTarget);
    EXPECT_EQ(-1, c.actionTarget);
    EXPECT_FALSE(c.HasTarget());
    // Floats are 2 apart from 2^24 upwards, so 2^24 + 1 rounds back to 2^24, twice over. Adding
    // -2^24 then leaves 0, and 0.5 + 0.25 gives 0.75; a sum in double would give 2.75.
    c.attackRating = 16777216.0f;
    c.repairRating = 1.0f;
    c.targetRating = 1.0f;
    c.tileRating = -16777216.0f;
    c.occupyRating = 0.5f;
    c.safetyRating = 0.25f;
    // added left to right in float: the two ones are lost against 2^24
    EXPECT_EQ(0.75f, c.Sum());
    EXPECT_EQ(0.75f, c.total);
    c.actionTarget = 3;
    EXPECT_TRUE(c.HasTarget());
}

TEST(UnitAIBerlin, PriorityAndAttackRatingFollowTheFirstCandidate)
{
    Ptr<UnitAI_Berlin> b = UnitAI_Berlin::Create();
    EXPECT_FALSE(b->HasCandidates());
    // With no candidate both queries still answer, with the fixed values -1 and -10000.
    EXPECT_EQ(-1.0f, b->GetPriority());
    EXPECT_EQ(-10000.0f, b->GetAttackRating());

    UnitAI_Berlin::Candidate c;
    c.attackRating = 7.0f;
    c.tileRating = 5.0f;
    c.Sum();
    b->InsertCandidate(c);
    EXPECT_TRUE(b->HasCandidates());
    EXPECT_EQ(12.0f, b->GetPriority());
    // no attack target: no attack rating
    EXPECT_EQ(-10000.0f, b->GetAttackRating());

    Ptr<UnitAI_Berlin> e = UnitAI_Berlin::Create();
    UnitAI_Berlin::Candidate d;
    d.attackTarget = 4;
    d.attackRating = 7.0f;
    // An attack target of 4 is what lets the rating of 7 through; the candidate above had the same
    // rating but its target was still -1.
    d.Sum();
    e->InsertCandidate(d);
    EXPECT_EQ(7.0f, e->GetAttackRating());
}

TEST(UnitAIBerlin, DoneAndLiveFollowTheUnit)
{
    Match m(Plain(3, 1), "", "0A1-2D1", "");
    ASSERT_EQ(0, m.initResult);
    Ptr<UnitAI_Berlin> b = UnitAI_Berlin::Create();
    // These queries must work on a record without a unit, unlike GetUnitType, which stops the
    // program.
    EXPECT_TRUE(b->IsDone());
    EXPECT_FALSE(b->HasLiveUnit());
    EXPECT_EQ(-1, b->GetPosition());

    HvMapModel::Unit* a = m.At(0);
    b->SetUnit(a);
    EXPECT_FALSE(b->IsDone());
    EXPECT_TRUE(b->HasLiveUnit());
    EXPECT_FALSE(b->IsLoaded());
    EXPECT_EQ(0, b->GetPosition());
    EXPECT_EQ(a->unitType, b->GetUnitType());

    // The unit is changed through a, with no call on the record in between, so the answers must
    // come from the unit's present state and not from a copy made in SetUnit.
    a->structurePoints = 0;
    EXPECT_TRUE(b->IsDone());
    EXPECT_FALSE(b->HasLiveUnit());
    // Points are given back first, so that the action state alone makes the record done.
    a->structurePoints = 5;
    a->actionState = 2;
    EXPECT_TRUE(b->IsDone());

    Ptr<UnitAI_Berlin> t = UnitAI_Berlin::Create();
    t->SetUnit(m.At(2));
    // IsLoaded is asked of the carrier: t's unit holds a, while a's own record said false above.
    m.At(2)->loadedUnit = a;
    EXPECT_TRUE(t->IsLoaded());
    m.At(2)->loadedUnit = 0;
}

TEST(UnitAIBerlinDeath, UnitTypeWithoutUnitStops)
{
    // The threadsafe style starts the test program afresh for the dying child instead of only
    // forking it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Ptr<UnitAI_Berlin> b = UnitAI_Berlin::Create();
    // The second argument is matched against what the child writes to stderr, so the wording of
    // the check is part of the test.
    EXPECT_DEATH(b->GetUnitType(), "this->unit != 0");
}

}  // namespace unitai_berlin_test
