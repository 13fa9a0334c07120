//------------------------------------------------------------------------------
//  and.cc
//------------------------------------------------------------------------------
#include "framework/conditions/and.h"
#include "framework/story/actionreader.h"

namespace Conditions
{
// Joins a list of conditions by logical and, passing checks, entity and stream records on to each
// child. The list helpers of the base class do the checking, writing and reading.
FoundationImplementClass(Conditions::And, Conditions::Condition);
MessageImplementId(Conditions::And);

bool
And::Check(const Ptr<Util::InfoLog>& infoLog)
{
    return CheckAll(this->conditions, infoLog);
}

void
And::OnCheck()
{
    for (const Ptr<Condition>& c : this->conditions)
    {
        c->OnCheck();
    }
}

bool
And::Evaluate()
{
    for (const Ptr<Condition>& c : this->conditions)
    {
        // AddCondition does not bind a child, so one added after SetEntity gets its entity here.
        // Without an entity the children keep their own.
        if (this->HasEntity())
        {
            c->SetEntity(this->entity);
        }
        if (!c->Evaluate())
        {
            return false;
        }
    }
    // An empty list ends up true here, although Check rejects it.
    return true;
}

void
And::SetEntity(Foundation::RefCounted* gameEntity)
{
    Condition::SetEntity(gameEntity);
    for (const Ptr<Condition>& c : this->conditions)
    {
        c->SetEntity(gameEntity);
    }
}

void
And::Write(Story::ActionReader& writer)
{
    Condition::Write(writer);
    WriteList(writer, this->conditions);
}

void
And::Read(Story::ActionReader& reader)
{
    // After a stream error the children are not read and the list stays as it was.
    if (this->ReadRecord(reader))
    {
        ReadList(reader, this->conditions);
    }
}

void
And::AddCondition(const Ptr<Condition>& condition)
{
    z_assert(condition.isvalid());
    this->conditions.Append(condition);
}
} // namespace Conditions
