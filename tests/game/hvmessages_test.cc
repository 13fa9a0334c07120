//------------------------------------------------------------------------------
//  The game's messages and attribute definitions: defaults, ids and type
//  records of the messages; names, types, defaults and access of the
//  attributes, and a table that carries such a column.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <set>
#include <string>
#include "framework/attr/attributetable.h"
#include "framework/attr/attrid.h"
#include "framework/message/dispatcher.h"
#include "game/attr/hvattributes.h"
#include "game/messages/hvmessages.h"

// kept to this file: the test files are compiled in batches
namespace hvmessages_test
{

namespace
{
// Creates one message of the class and checks its type name, its direct parent and its id. The ids
// are compared by address, and the caller's set collects them over all calls, so a class that
// reuses another's id fails here under its own name.
template<class MSG>
void
ExpectRecord(const char* name, std::set<const Message::Id*>& ids)
{
    Ptr<MSG> m = MSG::Create();
    EXPECT_EQ(name, std::string(m->GetRtti()->GetName().Get()));
    // Compares record addresses, so a class derived from Message::Msg through another message
    // class would fail.
    EXPECT_EQ(&Message::Msg::RTTI, m->GetRtti()->GetParent()) << name;
    EXPECT_EQ(&MSG::Id, m->GetId()) << name;
    // insert reports false in second when the address is already in the set.
    EXPECT_TRUE(ids.insert(m->GetId()).second) << name << " shares an id";
}
} // namespace

TEST(HvMessages, EveryClassHasItsOwnIdAndTypeRecord)
{
    // Shared by all the calls below; a fresh set for each call could not reveal a duplicate.
    std::set<const Message::Id*> ids;
    ExpectRecord<Message::BuildingSetBlinking>("Message::BuildingSetBlinking", ids);
    ExpectRecord<Message::HvAttackMessage>("Message::HvAttackMessage", ids);
    ExpectRecord<Message::HvCameraFollow>("Message::HvCameraFollow", ids);
    ExpectRecord<Message::HvCameraValues>("Message::HvCameraValues", ids);
    ExpectRecord<Message::HvCancelMessage>("Message::HvCancelMessage", ids);
    ExpectRecord<Message::HvLoadMessage>("Message::HvLoadMessage", ids);
    ExpectRecord<Message::HvLockCamera>("Message::HvLockCamera", ids);
    ExpectRecord<Message::HvMoveMessage>("Message::HvMoveMessage", ids);
    ExpectRecord<Message::HvResetCamButtons>("Message::HvResetCamButtons", ids);
    ExpectRecord<Message::HvResetCamRotation>("Message::HvResetCamRotation", ids);
    ExpectRecord<Message::HvRotateCamera>("Message::HvRotateCamera", ids);
    ExpectRecord<Message::HvSetCameraCoi>("Message::HvSetCameraCoi", ids);
    ExpectRecord<Message::HvShakeCamera>("Message::HvShakeCamera", ids);
    ExpectRecord<Message::HvStopMessage>("Message::HvStopMessage", ids);
    ExpectRecord<Message::HvTurnMessage>("Message::HvTurnMessage", ids);
    ExpectRecord<Message::HvUnloadMessage>("Message::HvUnloadMessage", ids);
    ExpectRecord<Message::KillOverheadLabel>("Message::KillOverheadLabel", ids);
    ExpectRecord<Message::PlaySound>("Message::PlaySound", ids);
    ExpectRecord<Message::HvSetDamageMessage>("Message::HvSetDamageMessage", ids);
    ExpectRecord<Message::ShowUnitMarker>("Message::ShowUnitMarker", ids);
    ExpectRecord<Message::StopSound>("Message::StopSound", ids);
    ExpectRecord<Message::UpdateHealthMessage>("Message::UpdateHealthMessage", ids);
    ExpectRecord<Message::UpdateOwnerColor>("Message::UpdateOwnerColor", ids);
    ExpectRecord<Message::UpdateShaderParams>("Message::UpdateShaderParams", ids);
    // One id per call above. A new line in the list needs this number raised, and a shared id
    // would leave the set smaller than 24.
    EXPECT_EQ(24u, ids.size());
}

TEST(HvMessages, FreshMessagesCarryTheirDefaults)
{
    Ptr<Message::HvCameraValues> values = Message::HvCameraValues::Create();
    EXPECT_EQ(45.0f, values->distance);
    EXPECT_EQ(20.0f, values->minDistance);
    // The centre starts at the origin, checked through the sum of its coordinates.
    EXPECT_EQ(0.0f, values->centre.x + values->centre.y + values->centre.z);

    Ptr<Message::PlaySound> play = Message::PlaySound::Create();
    // A PlaySound sent without further setup names a real cue, and StopSound below starts with the
    // same name, so a default pair refers to one sound.
    EXPECT_STREQ("ok_button", play->name.Get());
    EXPECT_STREQ("Effect", play->category.Get());
    Ptr<Message::StopSound> stop = Message::StopSound::Create();
    EXPECT_STREQ("ok_button", stop->name.Get());

    Ptr<Message::BuildingSetBlinking> blink = Message::BuildingSetBlinking::Create();
    EXPECT_FALSE(blink->blink);
    EXPECT_EQ(0xff000000u, blink->colour);
    Ptr<Message::UpdateOwnerColor> colour = Message::UpdateOwnerColor::Create();
    EXPECT_EQ(0u, colour->GetColour());

    Ptr<Message::HvMoveMessage> move = Message::HvMoveMessage::Create();
    EXPECT_TRUE(move->path.IsEmpty());
    EXPECT_EQ(0, move->tile);
    Ptr<Message::HvAttackMessage> attack = Message::HvAttackMessage::Create();
    // Object references start as null, so a sender has to fill in the target before a receiver can
    // use it.
    EXPECT_EQ(nullptr, attack->target);
    EXPECT_FALSE(attack->counterAttack);
    Ptr<Message::HvUnloadMessage> unload = Message::HvUnloadMessage::Create();
    EXPECT_EQ(nullptr, unload->transporter);
    EXPECT_EQ(0, unload->tile);
}

TEST(HvMessages, ShaderParameterDefaultsToEmissiveIntensityAndKnowsItsThree)
{
    Ptr<Message::UpdateShaderParams> m = Message::UpdateShaderParams::Create();
    // The default parameter is itself one of the handled ones, as the first row of the cases below
    // shows.
    EXPECT_EQ(25, m->parameter);
    EXPECT_EQ(0.0f, m->value);
    EXPECT_TRUE(m->texture.IsEmpty());
    // The handled numbers are matched exactly and not as a range: 25 passes while its neighbours
    // 24 and 26 do not, and -25 shows that the sign counts.
    const struct { int parameter; bool handled; } cases[] = {
        { 25, true }, { 41, true }, { 53, true }, { 0, false }, { 24, false }, { 26, false }, { 54, false }, { -25, false },
    };
    for (const auto& c : cases)
    {
        // The same message is reused, so only the parameter differs between rows.
        m->parameter = c.parameter;
        EXPECT_EQ(c.handled, m->IsHandledParameter()) << c.parameter;
    }
}

// A message travels by its id: a port of the camera's messages gets a
// queried HvCameraValues back filled, and nothing else.
TEST(HvMessages, DeliveredByIdAndReadBackAfterTheCall)
{
    // A port that accepts a single message id and answers a query by writing into the message it
    // receives.
    class Camera : public Message::Port
    {
    public:
        // Only ids registered here reach the port through the dispatcher.
        void SetupAcceptedMessages() override { this->RegisterMessage(Message::HvCameraValues::Id); }
        void HandleMessage(Message::Msg* msg) override
        {
            if (msg->CheckId(Message::HvCameraValues::Id))
            {
                // The cast relies on the id check just above, since the port receives only a base
                // pointer.
                static_cast<Message::HvCameraValues*>(msg)->distance = 60.0f;
            }
            // Counted outside the id check, so a message of any other kind that got through would
            // also raise the number.
            this->handled++;
        }
        int handled = 0;
    };
    Ptr<Message::Dispatcher> dispatcher = Message::Dispatcher::Create();
    Ptr<Camera> camera = new Camera;
    // The port is made with new, and OnCreated is run before it is attached to the dispatcher.
    camera->OnCreated();
    dispatcher->AttachPort(camera.get_unsafe());

    Ptr<Message::HvCameraValues> values = Message::HvCameraValues::Create();
    dispatcher->HandleMessage(values.get_unsafe());
    // HandleMessage returns after the port has run, so the answer can be read from the sender's
    // own object straight away: distance went from 45 to 60.
    EXPECT_EQ(60.0f, values->distance);
    // The port left this field alone, so it still holds its default.
    EXPECT_EQ(20.0f, values->minDistance);
    Ptr<Message::HvLockCamera> lock = Message::HvLockCamera::Create();
    dispatcher->HandleMessage(lock.get_unsafe());
    // The lock message was not registered, so the count stays at 1 from the first message.
    EXPECT_EQ(1, camera->handled);
    dispatcher->RemovePort(camera.get_unsafe());
}

TEST(HvAttributes, DeclaredReadOnlyWithTypedDefaults)
{
    // The expected value type for each attribute name; access mode and the dynamic flag are the
    // same for all rows and are checked in the loop.
    struct Row { const char* name; Attr::ValueType type; };
    const Row rows[] = {
        { "BuildingId", Attr::StringType },        { "BuildingName", Attr::StringType },
        { "BuildingBaseType", Attr::IntType },     { "MoneyPerRound", Attr::IntType },
        { "OccupationPoints", Attr::IntType },     { "UnitList", Attr::StringType },
        { "EmissiveMap", Attr::StringType },       { "UnitId", Attr::StringType },
        { "UnitName", Attr::StringType },          { "UnitBaseType", Attr::IntType },
        { "UnitMovePoints", Attr::IntType },       { "UnitOffRoadLevel", Attr::IntType },
        { "UnitMinBattleRange", Attr::IntType },   { "UnitMaxBattleRange", Attr::IntType },
        { "UnitStructurePoints", Attr::IntType },  { "UnitMaxStructurePoints", Attr::IntType },
        { "BuildCosts", Attr::IntType },           { "TerrainId", Attr::StringType },
        { "TerrainName", Attr::StringType },       { "TileBaseType", Attr::IntType },
        { "UseRotations", Attr::BoolType },        { "UseVariation", Attr::BoolType },
        { "VariationNames", Attr::StringType },    { "Owner", Attr::IntType },
        { "LevelLocked", Attr::BoolType },         { "MapName", Attr::StringType },
        { "LastChapter", Attr::IntType },          { "KIBalancingSet", Attr::StringType },
        { "MaxRounds", Attr::IntType },
    };
    // Ties the table to the declared count, so adding or removing an attribute without changing
    // the rows fails here.
    EXPECT_EQ(Attr::NumGameAttributes, (int)(sizeof(rows) / sizeof(rows[0])));
    for (const Row& r : rows)
    {
        const Attr::AttributeDefinitionBase* def = Attr::AttributeDefinitionBase::FindByName(r.name);
        // An assertion that ends the test, because the checks below dereference the definition.
        ASSERT_NE(nullptr, def) << r.name;
        EXPECT_EQ(r.type, def->GetValueType()) << r.name;
        EXPECT_EQ(Attr::ReadOnly, def->GetAccessMode()) << r.name;
        EXPECT_FALSE(def->IsDynamic()) << r.name;
    }

    // a template table with such columns starts each row at the defaults
    Ptr<Attr::AttributeTable> t = Attr::AttributeTable::Create();
    // The columns take the definitions themselves, which also carry the type and the default for
    // new rows.
    t->AddColumn(Attr::UnitId);
    t->AddColumn(Attr::Owner);
    t->AddColumn(Attr::UseRotations);
    // AddRow returns the index that the typed getters and setters below take.
    int row = t->AddRow();
    EXPECT_TRUE(t->GetString(Attr::UnitId, row).IsEmpty());
    EXPECT_EQ(0, t->GetInt(Attr::Owner, row));
    EXPECT_FALSE(t->GetBool(Attr::UseRotations, row));
    // The read-only access mode does not stop the table from storing a value: the owner goes from
    // 0 to 2.
    t->SetInt(Attr::Owner, row, 2);
    EXPECT_EQ(2, t->GetInt(Attr::Owner, row));
}

}  // namespace hvmessages_test
