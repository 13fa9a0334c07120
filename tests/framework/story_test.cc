//------------------------------------------------------------------------------
//  Story conditions and actions: evaluation through the entity's ports,
//  creation from command lines by class name, and the token stream.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <string>

#include "framework/actions/action.h"
#include "framework/conditions/and.h"
#include "framework/conditions/not.h"
#include "framework/conditions/or.h"
#include "framework/message/dispatcher.h"
#include "framework/story/actionreader.h"
#include "framework/story/entityaccess.h"
#include "printcapture.h"

// game-side test classes, registered as data names them
namespace Conditions
{
/// true when the entity's flag is set; counts its evaluations
class TstFlag : public Condition
{
    FoundationDeclareClass(TstFlag);
    MessageDeclareId();
public:
    // Counts the call before the base class does the evaluation, which asks the entity's ports.
    // Tests use the count to see whether a combination asked this child at all.
    bool Evaluate() override { this->evaluations++; return Condition::Evaluate(); }
    // Without a "result" argument the value stays as it was, so a bare "TstFlag" is a valid
    // command.
    void ParseArguments(const Util::CmdLineArgs& args) override
    {
        if (args.HasArg("result"))
        {
            this->result = args.GetBool("result");
        }
    }
    // Nothing resets this, so expected counts in the tests add up over all evaluations of the same
    // object.
    int evaluations = 0;
};
/// a condition with a text of its own in the stream
class TstSay : public Condition
{
    FoundationDeclareClass(TstSay);
    MessageDeclareId();
public:
    // The common record of the base class comes first and the text after it. Read has to follow
    // the same order, because the stream holds values without names.
    void Write(Story::ActionReader& w) override { Condition::Write(w); w.WriteString(this->text); }
    // The text is read only if the common record was read. After a failure the stream position
    // means nothing for this class, and the text stays empty.
    void Read(Story::ActionReader& r) override { if (this->ReadRecord(r)) this->text = r.ReadString(); }
    zString text;
};
FoundationImplementClass(Conditions::TstFlag, Conditions::Condition);
MessageImplementId(Conditions::TstFlag);
FoundationImplementClass(Conditions::TstSay, Conditions::Condition);
MessageImplementId(Conditions::TstSay);
} // namespace Conditions
// Registration makes the class known by its full name, which is what command lines and streams
// look up. Without it "TstFlag" would fail as an unknown class.
FoundationRegisterClass(Conditions::TstFlag);
FoundationRegisterClass(Conditions::TstSay);

namespace Actions
{
class TstPoke : public Action
{
    FoundationDeclareClass(TstPoke);
    MessageDeclareId();
public:
    // Takes the amount from the "by" argument: "TstPoke by=2.5" gives a value of 2.5, which the
    // port later adds to the entity's counter.
    void ParseArguments(const Util::CmdLineArgs& args) override { this->value = args.GetFloat("by"); }
};
FoundationImplementClass(Actions::TstPoke, Actions::Action);
MessageImplementId(Actions::TstPoke);
} // namespace Actions
FoundationRegisterClass(Actions::TstPoke);

namespace StoryTest
{
/// an entity with a flag, a poke counter, a GUID and a dispatcher
class Entity : public Foundation::RefCounted
{
    FoundationDeclareClass(Entity);
public:
    bool flag = false;
    double poked = 0;
    zGuid guid;
    Ptr<Message::Dispatcher> dispatcher;
};
// Entity and Port are created directly in this test and not by name from data, so they are
// implemented but not registered.
FoundationImplementClass(StoryTest::Entity, Foundation::RefCounted);

/// the entity's port: answers TstFlag and carries out TstPoke
class Port : public Message::Port
{
    FoundationDeclareClass(Port);
public:
    // Announces the two test messages so that the dispatcher can route them to this port. A
    // message handled below but not listed here would not be accepted.
    void SetupAcceptedMessages() override
    {
        this->RegisterMessage(Conditions::TstFlag::Id);
        this->RegisterMessage(Actions::TstPoke::Id);
        Message::Port::SetupAcceptedMessages();
    }
    // The answer travels back inside the message: for a flag, the entity's state is stored as the
    // result of the condition that was sent. Unknown messages go on to the base class.
    void HandleMessage(Message::Msg* msg) override
    {
        if (msg->CheckId(Conditions::TstFlag::Id))
        {
            static_cast<Conditions::TstFlag*>(msg)->SetResult(this->owner->flag);
        }
        else if (msg->CheckId(Actions::TstPoke::Id))
        {
            this->owner->poked += static_cast<Actions::TstPoke*>(msg)->GetValue();
        }
        else
        {
            Message::Port::HandleMessage(msg);
        }
    }
    // A plain pointer, because the entity holds the dispatcher and the dispatcher holds this port.
    // A counted pointer back would close the ring and none of the three would be released. The
    // entity must therefore outlive the port's use.
    Entity* owner = 0;
};
FoundationImplementClass(StoryTest::Port, Message::Port);

// Connects the story classes to the entities of this test. The casts are unchecked, so objects
// handed in must be StoryTest::Entity.
class Access : public Story::EntityAccess
{
public:
    Message::Port* GetDispatcher(Foundation::RefCounted* e) override { return static_cast<Entity*>(e)->dispatcher; }
    zGuid GetGuid(Foundation::RefCounted* e) override { return static_cast<Entity*>(e)->guid; }
    // Searches in order and returns the first match, or null for an unknown GUID. The reader turns
    // that null into its "no entity with guid" error.
    Foundation::RefCounted* FindByGuid(const zGuid& g) override
    {
        for (Entity* e : this->entities)
        {
            if (e->guid == g)
            {
                return e;
            }
        }
        return 0;
    }
    // Holds plain pointers; the fixture's hero and villain members keep the entities alive.
    Util::Array<Entity*> entities;
};

class StoryFixture : public ::testing::Test
{
protected:
    // The access object is set before the entities are made and serves all conditions and actions
    // of the test, since it is reached through a global setting.
    void SetUp() override
    {
        Story::EntityAccess::Set(&this->access);
        this->hero = this->MakeEntity("6b29fc40-ca47-1067-b31d-00dd010662da");
        this->villain = this->MakeEntity("11111111-2222-3333-4444-555555555555");
    }
    // The access object is a member of the fixture and dies with it. Leaving it set would give
    // later tests a pointer to a destroyed object.
    void TearDown() override { Story::EntityAccess::Set(0); }
    // Builds the whole chain a condition needs: an entity with a GUID, its dispatcher, and a port
    // attached to it that knows the entity. The new entity is also entered in the access object so
    // it can be found by GUID.
    Ptr<Entity> MakeEntity(const char* guid)
    {
        Ptr<Entity> e = Entity::Create();
        e->guid = zGuid::FromString(guid);
        e->dispatcher = Message::Dispatcher::Create();
        Ptr<Port> port = Port::Create();
        port->owner = e;
        e->dispatcher->AttachPort(port);
        this->access.entities.Append(e);
        return e;
    }
    // The given result is just a starting value; evaluating the condition replaces it with the
    // answer of the entity's port.
    static Ptr<Conditions::TstFlag> Flag(bool result = false)
    {
        Ptr<Conditions::TstFlag> c = Conditions::TstFlag::Create();
        c->SetResult(result);
        return c;
    }
    Access access;
    Ptr<Entity> hero;
    Ptr<Entity> villain;
};
} // namespace StoryTest

using namespace StoryTest;

// Walks through Or, And, Not and an action over the same few objects. The steps depend on each
// other: the flag of the hero and the evaluation counts carry over from one block to the next.
TEST_F(StoryFixture, CombinationsEvaluateThroughTheEntitysPorts)
{
    this->hero->flag = true;
    Ptr<Conditions::TstFlag> leaf = Flag();
    leaf->SetEntity(this->hero);
    EXPECT_TRUE(leaf->Evaluate());

    // Or: the first true child ends it; the second is neither bound nor asked
    Ptr<Conditions::TstFlag> first = Flag();
    Ptr<Conditions::TstFlag> second = Flag();
    Ptr<Conditions::Or> anyOf = Conditions::Or::Create();
    // The entity is set on the Or alone. A child gets it at the moment it is evaluated, which is
    // why the first child has it afterwards and the second does not.
    anyOf->SetEntity(this->hero);
    anyOf->AddCondition(first.get());
    anyOf->AddCondition(second.get());
    EXPECT_TRUE(anyOf->Evaluate());
    EXPECT_EQ(1, first->evaluations);
    EXPECT_EQ(this->hero.get(), first->GetEntity());
    EXPECT_EQ(0, second->evaluations);
    EXPECT_FALSE(second->HasEntity());
    // An Or without children finds no true child and is false.
    EXPECT_FALSE(Ptr<Conditions::Or>(Conditions::Or::Create())->Evaluate());

    // And: stops at the first false child; true without children
    this->hero->flag = false;
    Ptr<Conditions::And> allOf = Conditions::And::Create();
    allOf->AddCondition(first.get());
    allOf->AddCondition(second.get());
    allOf->SetEntity(this->hero);
    EXPECT_FALSE(allOf->Evaluate());
    // The count includes the one evaluation by the Or above, so 2 means the And asked this child
    // once.
    EXPECT_EQ(2, first->evaluations);
    // The And stopped at the false first child, so the second has still not been asked by either
    // combination.
    EXPECT_EQ(0, second->evaluations);
    EXPECT_TRUE(Ptr<Conditions::And>(Conditions::And::Create())->Evaluate());

    // Not: one evaluation of the negated condition per call
    Ptr<Conditions::Not> negation = Conditions::Not::Create();
    this->hero->flag = true;
    // The leaf was bound to the hero at the start and has been evaluated once, so one more call by
    // the Not brings it to 2.
    negation->SetCondition(leaf.get());
    EXPECT_FALSE(negation->Evaluate());
    EXPECT_EQ(2, leaf->evaluations);
    this->hero->flag = false;
    EXPECT_TRUE(negation->Evaluate());

    // checks run on every node; an empty And or Or is refused
    EXPECT_TRUE(allOf->Check(Util::InfoLog::Create()));
    EXPECT_FALSE(Ptr<Conditions::Or>(Conditions::Or::Create())->Check(Ptr<Util::InfoLog>()));
    // An empty And evaluates to true but still fails its check, so data with a forgotten child
    // list is reported. The null log shows that a check can run without collecting messages.
    EXPECT_FALSE(Ptr<Conditions::And>(Conditions::And::Create())->Check(Ptr<Util::InfoLog>()));

    // actions are carried out by the entity's ports
    Ptr<Actions::Action> poke = Actions::Action::CreateActionFromString("TstPoke by=2.5");
    ASSERT_TRUE(poke.isvalid());
    // Asking for a missing entity stops the program with a message that names the class. The death
    // test runs the statement in a child process, so this test carries on.
    EXPECT_DEATH(poke->GetEntity(), "No Entity Set in Action: Actions::TstPoke");
    poke->SetEntity(this->hero);
    poke->Execute();
    EXPECT_FALSE(poke->Update());
    // The port received the value twice over Execute and Update: 2.5 + 2.5 = 5.0.
    EXPECT_DOUBLE_EQ(5.0, this->hero->poked);
    EXPECT_DOUBLE_EQ(2.5, poke->GetValue());
}

TEST_F(StoryFixture, CreationFromCommandLines)
{
    bool ok = false;
    // Semicolons split the text into five pieces. The blank, the "= =" and the tab name no class
    // and are skipped without counting as errors, which leaves two conditions and ok set to true.
    Util::Array<Ptr<Conditions::Condition>> list =
        Conditions::Condition::CreateConditionsFromString("TstFlag result=true; ;TstSay;= =;\t", &ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(2, list.Size());
    // The command says "TstFlag"; the factory put the namespace in front before looking the class
    // up.
    EXPECT_STREQ("Conditions::TstFlag", list[0]->GetClassName().Get());
    EXPECT_TRUE(list[0]->GetResult());
    EXPECT_STREQ("Conditions::TstSay", list[1]->GetClassName().Get());
    EXPECT_TRUE(list[0]->IsA(Conditions::Condition::RTTI));
    EXPECT_TRUE(Conditions::And::RTTI.GetParent() == &Conditions::Condition::RTTI);

    // unknown or unfitting classes and malformed lines are errors with the name
    FrameworkTest::PrintCapture capture;
    zString error;
    // The action flag picks the factory. Since each factory adds its own namespace, "TstFlag"
    // asked for as an action is looked up as "Actions::TstFlag" and is unknown, even though a
    // condition of that name exists.
    struct { const char* cmd; bool action; const char* error; } failures[] = {
        { "Nope a=1", false, "Condition::CreateConditionFromString: Unknown class \"Conditions::Nope\"" },
        { "Nope", true, "Action::CreateActionFromString: Unknown class \"Actions::Nope\"" },
        { "TstFlag", true, "Action::CreateActionFromString: Unknown class \"Actions::TstFlag\"" },
        { "TstFlag \"open", false, "Condition::CreateConditionFromString: malformed command" },
        { "", false, "Condition::CreateConditionFromString: empty command" },
    };
    for (auto& f : failures)
    {
        // Cleared for each case, so a message left from the previous one cannot pass for the
        // expected one.
        error.Clear();
        bool created = f.action ? Actions::Action::CreateActionFromString(f.cmd, &error).isvalid()
                                : Conditions::Condition::CreateConditionFromString(f.cmd, &error).isvalid();
        EXPECT_FALSE(created) << f.cmd;
        // A position of 0 means the message starts with the expected text; details may follow it.
        EXPECT_EQ(0u, std::string(error.Get()).find(f.error)) << error.Get();
    }
    // A bad entry in the middle does not end the list. The conditions before and after it are
    // created, and ok tells the caller that something is missing.
    list = Conditions::Condition::CreateConditionsFromString("TstFlag;Missing;TstSay", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(2, list.Size());
    // The error of a single entry is printed, since the call passes just a flag and no string to
    // receive it.
    EXPECT_NE(std::string::npos, capture.Text().find("Unknown class \"Conditions::Missing\""));
}

// a long word of a story text is cut in the error that names it
TEST_F(StoryFixture, LongWordsAreBoundedInTheErrors)
{
    FrameworkTest::PrintCapture capture;
    const std::string word(3000, 'x');
    // The long word appears once as an unknown class name and once inside a quote that is not
    // closed, so both error paths have to cut it.
    for (const std::string& cmd : { "Nope" + word, "TstFlag \"" + word })
    {
        zString error;
        EXPECT_FALSE(Conditions::Condition::CreateConditionFromString(cmd.c_str(), &error).isvalid());
        EXPECT_NE(std::string::npos, std::string(error.Get()).find("xxx...(")) << error.Get();
        // The word alone has 3000 characters, so a length under 800 proves it was not copied in
        // full.
        EXPECT_LT(error.Length(), 800) << error.Get();
    }
    // Goes through the four typed reads. The word is no number and no bool, and it is no string
    // either because a string token ends in '*'.
    for (int kind = 0; kind < 4; kind++)
    {
        Story::ActionReader reader;
        reader.SetText((word + ";").c_str());
        switch (kind)
        {
            case 0: reader.ReadInt(); break;
            case 1: reader.ReadBool(); break;
            case 2: reader.ReadFloat(); break;
            default: reader.ReadString(); break;
        }
        // The cut text gives the full size of the token, so the message still tells how long the
        // bad word was.
        EXPECT_NE(std::string::npos, std::string(reader.GetError().Get()).find("xxx...(3000 bytes)'")) << kind;
        EXPECT_LT(reader.GetError().Length(), 400) << kind;
    }
}

TEST_F(StoryFixture, StreamRoundTrip)
{
    // the example: an And over two leaf conditions without entities
    Ptr<Conditions::And> allOf = Conditions::And::Create();
    // The temporary pointer from Flag is gone after this statement, so the And has to hold its own
    // reference to the child.
    allOf->AddCondition(Flag(false).get());
    allOf->AddCondition(Flag(true).get());
    Story::ActionReader writer;
    allOf->Write(writer);
    // A record is class name, entity and result. An And adds its number of children and then their
    // records in order. Strings carry a closing '*', numbers and bools do not, and "none*" stands
    // for no entity.
    EXPECT_STREQ("Conditions::And;none*;false;2;Conditions::TstFlag;none*;false;Conditions::TstFlag;none*;true;",
        writer.GetText().Get());

    Story::ActionReader reader;
    reader.SetText(writer.GetText());
    Ptr<Conditions::Condition> back = reader.ReadCondition();
    ASSERT_TRUE(back.isvalid()) << reader.GetError().Get();
    ASSERT_TRUE(back->IsInstanceOf(Conditions::And::RTTI));
    // A reference into the condition that was read, valid as long as back holds it.
    const Util::Array<Ptr<Conditions::Condition>>& children = static_cast<Conditions::And*>(back.get())->GetConditions();
    ASSERT_EQ(2, children.Size());
    EXPECT_FALSE(children[0]->GetResult());
    EXPECT_TRUE(children[1]->GetResult());
    // Leftover tokens would mean that reading took fewer values than writing produced.
    EXPECT_EQ(0, reader.GetNumTokensLeft());

    // entities go by GUID; strings keep the stream's separators
    Ptr<Conditions::Not> negation = Conditions::Not::Create();
    Ptr<Conditions::TstSay> say = Conditions::TstSay::Create();
    // Contains the separator, the string mark and a backslash, and ends in a separator. Written
    // without special treatment, it would break into several tokens.
    say->text = "a;b*c\\d;";
    say->SetEntity(this->villain);
    negation->SetCondition(say.get());
    negation->SetEntity(this->hero);
    Ptr<Actions::Action> poke = Actions::Action::CreateActionFromString("TstPoke by=1.5");
    poke->SetEntity(this->villain);
    Story::ActionReader w2;
    negation->Write(w2);
    // Several records can share one stream. Nothing marks where one ends, so the reads below must
    // come in the same order as these writes.
    poke->Write(w2);
    w2.WriteString("");
    w2.WriteInt(-7);
    Story::ActionReader r2;
    r2.SetText(w2.GetText());
    Ptr<Conditions::Condition> notBack = r2.ReadCondition();
    Ptr<Actions::Action> pokeBack = r2.ReadAction();
    EXPECT_STREQ("", r2.ReadString().Get());
    EXPECT_EQ(-7, r2.ReadInt());
    // One look at the error state after the four reads covers them together.
    ASSERT_FALSE(r2.HasError()) << r2.GetError().Get();
    ASSERT_TRUE(notBack.isvalid());
    EXPECT_EQ(this->hero.get(), notBack->GetEntity());
    Conditions::TstSay* sayBack = static_cast<Conditions::TstSay*>(static_cast<Conditions::Not*>(notBack.get())->GetCondition().get());
    EXPECT_STREQ("a;b*c\\d;", sayBack->text.Get());
    // The villain set on the inner condition does not survive. After the round trip it has the
    // hero, the entity of the Not around it.
    EXPECT_EQ(this->hero.get(), sayBack->GetEntity());
    EXPECT_EQ(this->villain.get(), pokeBack->GetEntity());
    EXPECT_DOUBLE_EQ(1.5, pokeBack->GetValue());
}

TEST_F(StoryFixture, MalformedStreamsAreErrors)
{
    // In the first case a count of 2 is followed by three tokens, enough for one child record of
    // class, entity and result but not for two. The count is refused before a child is read, and
    // so is the count of 1000000.
    struct { const char* text; bool action; const char* error; } cases[] = {
        { "Conditions::And;none*;false;2;Conditions::TstFlag;none*;false;", false, "action reader: bad condition count 2" },
        { "Conditions::Not;none*;false;Conditions::TstFlag;none*;", false, "action reader: no tokens left" },
        { "Conditions::Gone;none*;false;", false, "action reader: Unknown class \"Conditions::Gone\"" },
        { "Actions::TstPoke;none*;1.0;", false, "action reader: class \"Actions::TstPoke\" is no Conditions::Condition" },
        { "Conditions::TstFlag;none*;false;", true, "action reader: class \"Conditions::TstFlag\" is no Actions::Action" },
        { "Conditions::TstFlag;99999999-2222-3333-4444-555555555555*;false;", false, "action reader: no entity with guid" },
        { "Conditions::TstFlag;none;false;", false, "action reader: 'none' is no string" },
        { "Conditions::TstFlag;none*;maybe;", false, "action reader: 'maybe' is no bool" },
        { "Conditions::And;none*;false;1000000;", false, "action reader: bad condition count 1000000" },
        { "Conditions::Or;none*;false;x;", false, "action reader: 'x' is no integer" },
        { "Conditions::Not;none*;false;", false, "action reader: no tokens left" },
        { "", false, "action reader: no tokens left" },
    };
    for (auto& c : cases)
    {
        // A new reader per case keeps the error of one text out of the next.
        Story::ActionReader reader;
        reader.SetText(c.text);
        bool read = c.action ? reader.ReadAction().isvalid() : reader.ReadCondition().isvalid();
        EXPECT_FALSE(read) << c.text;
        EXPECT_EQ(0u, std::string(reader.GetError().Get()).find(c.error)) << c.text << " -> " << reader.GetError().Get();
        // A reader that has failed gives 0 for further reads, so code that reads on gets a
        // harmless value instead of a stray token.
        EXPECT_EQ(0, reader.ReadInt());
    }
}

#include "framework/attr/attributes.h"
#include "framework/attr/attributetable.h"
#include "framework/game/entity.h"

namespace StoryTest
{
/// answers TstFlag for a world entity
class FlagProperty : public Game::Property
{
    FoundationDeclareClass(FlagProperty);
public:
    // The property must list the message before it can be routed here, just like a port, and then
    // let the base class add its own.
    void SetupAcceptedMessages() override
    {
        this->RegisterMessage(Conditions::TstFlag::Id);
        Game::Property::SetupAcceptedMessages();
    }
    // The flag is answered with true without looking at the entity, so a true result proves that
    // the message arrived. Other messages go to the base class.
    void HandleMessage(Message::Msg* msg) override
    {
        if (msg->CheckId(Conditions::TstFlag::Id))
        {
            static_cast<Conditions::TstFlag*>(msg)->SetResult(true);
            return;
        }
        Game::Property::HandleMessage(msg);
    }
};
FoundationImplementClass(StoryTest::FlagProperty, Game::Property);
} // namespace StoryTest

// Runs without the StoryFixture, so no test access object is set here. The condition has to reach
// a real Game::Entity and its property by the default way.
TEST(StoryWorld, ConditionsReachGameEntitiesThroughTheirDispatcher)
{
    Ptr<Attr::AttributeTable> t = Attr::AttributeTable::Create();
    // The Guid column is what the stream uses to name the entity, so the table needs it even in
    // this minimal form.
    t->AddColumn(Attr::Guid);
    int row = t->AddRow();
    t->SetGuid(Attr::Guid, row, zGuid::FromString("6b29fc40-ca47-1067-b31d-00dd010662da"));
    Ptr<Game::Entity> e = Game::Entity::Create();
    e->SetCategory("Unit");
    e->SetAttrTable(t);
    e->SetAttrTableRowIndex(row);
    // Attached before activation, so the property is already part of the entity when it becomes
    // active.
    e->AttachProperty(StoryTest::FlagProperty::Create());
    e->OnActivate();

    Ptr<Conditions::TstFlag> flag = Conditions::TstFlag::Create();
    flag->SetEntity(e.get());
    EXPECT_TRUE(flag->Evaluate());

    Story::ActionReader writer;
    flag->Write(writer);
    // The GUID text comes from the table's own conversion, so the test does not depend on how a
    // GUID is spelled. The result reads "true" because the evaluation above stored its answer in
    // the condition.
    zString expected = zString("Conditions::TstFlag;") + t->GetGuid(Attr::Guid, row).AsString() + "*;true;";
    EXPECT_STREQ(expected.Get(), writer.GetText().Get());
    // without the world's managers no entity is found: an error, not a stop
    Story::ActionReader reader;
    reader.SetText(writer.GetText());
    EXPECT_FALSE(reader.ReadCondition().isvalid());
    EXPECT_EQ(0u, std::string(reader.GetError().Get()).find("action reader: no entity with guid"));
    e->OnDeactivate();
}
