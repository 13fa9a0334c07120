//------------------------------------------------------------------------------
//  condition.cc
//------------------------------------------------------------------------------
#include "framework/conditions/condition.h"
#include "framework/story/storycommands.h"
#include "framework/story/entityaccess.h"

namespace Conditions
{
// Implements a yes-or-no question that travels as a message: Evaluate sends the condition itself
// to its entity's dispatcher, and the handler leaves the answer in it. Write and ReadRecord share
// one base record, which derived classes extend. The list helpers serve conditions that hold
// others, and the text factories hand parsing to the story commands.
FoundationImplementClass(Conditions::Condition, Message::Msg);
MessageImplementId(Conditions::Condition);

Condition::Condition() :
    result(false)
{
}

Condition::~Condition()
{
}

bool
Condition::Check(const Ptr<Util::InfoLog>& /*infoLog*/)
{
    // The base has nothing to reject; a derived class overrides Check to fail.
    this->OnCheck();
    return true;
}

void Condition::OnCheck() {}
void Condition::ParseArguments(const Util::CmdLineArgs& /*args*/) {}

bool
Condition::Evaluate()
{
    z_assert2(this->HasEntity(), "Condition::Evaluate: no entity set");
    // The result is read right after this call, so a handler must have set it by then. If none
    // does, the earlier value is returned.
    Story::EntityAccess::Get()->GetDispatcher(this->entity)->HandleMessage(this);
    return this->result;
}

void
Condition::SetEntity(Foundation::RefCounted* gameEntity)
{
    z_assert(gameEntity);
    this->entity = gameEntity;
}

void
Condition::Write(Story::ActionReader& writer)
{
    // The order of class name, entity, result must match ReadRecord.
    writer.WriteClassName(this);
    writer.WriteEntity(this->entity.get_unsafe());
    writer.WriteBool(this->result);
}

bool
Condition::ReadRecord(Story::ActionReader& reader)
{
    reader.ReadClassName(this);
    this->entity = reader.ReadEntity();
    this->result = reader.ReadBool();
    return !reader.HasError();
}

void
Condition::Read(Story::ActionReader& reader)
{
    this->ReadRecord(reader);
}

bool
Condition::CheckAll(const Util::Array<Ptr<Condition>>& list, const Ptr<Util::InfoLog>& infoLog)
{
    // Starting from the size makes an empty list fail.
    bool ok = list.Size() > 0;
    for (const Ptr<Condition>& c : list)
    {
        // The &= calls Check on every child, so each can write to the log. For true, false, true
        // all three run and the result is false.
        ok &= c->Check(infoLog);
    }
    return ok;
}

void
Condition::WriteList(Story::ActionReader& writer, const Util::Array<Ptr<Condition>>& list)
{
    writer.WriteInt(list.Size());
    for (const Ptr<Condition>& c : list)
    {
        c->Write(writer);
    }
}

bool
Condition::ReadList(Story::ActionReader& reader, Util::Array<Ptr<Condition>>& list)
{
    list.Clear();
    int count = reader.ReadInt();
    // every condition takes at least three tokens
    if (count < 0 || count > reader.GetNumTokensLeft() / 3)
    {
        // With 10 tokens left at most 3 conditions fit, so a count of 4 is refused. The error also
        // keeps the loop below from running.
        reader.SetError(zString("action reader: bad condition count ") + zString::FromInt(count));
    }
    for (int i = 0; i < count && !reader.HasError(); i++)
    {
        Ptr<Condition> c = reader.ReadCondition();
        // A null condition is left out, so the list can be shorter than the count.
        if (c.isvalid())
        {
            list.Append(c);
        }
    }
    return !reader.HasError();
}

Ptr<Condition>
Condition::CreateConditionFromString(const zString& cmd, zString* error)
{
    return Story::CreateFromCommand<Condition>(cmd, "Conditions::", "Condition::CreateConditionFromString", error);
}

Util::Array<Ptr<Condition>>
Condition::CreateConditionsFromString(const zString& text, bool* ok)
{
    // Each piece goes through the single-line factory, so both follow the same rules.
    return Story::CreateAllFromCommands<Condition>(text, ok, &Condition::CreateConditionFromString);
}
} // namespace Conditions
