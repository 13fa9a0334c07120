//------------------------------------------------------------------------------
//  or.cc
//------------------------------------------------------------------------------
#include "framework/conditions/or.h"
#include "framework/story/actionreader.h"

namespace Conditions
{
// Joins a list of conditions by logical or, with the same forwarding to its children as And. The
// two differ in Evaluate, where the first true child settles the answer and later ones are not
// asked.
FoundationImplementClass(Conditions::Or, Conditions::Condition);
MessageImplementId(Conditions::Or);

bool
Or::Check(const Ptr<Util::InfoLog>& infoLog)
{
    // The check is as strict as And's: one failing child fails the whole, even if another could
    // make Evaluate true.
    return CheckAll(this->conditions, infoLog);
}

void
Or::OnCheck()
{
    for (const Ptr<Condition>& c : this->conditions)
    {
        c->OnCheck();
    }
}

bool
Or::Evaluate()
{
    for (const Ptr<Condition>& c : this->conditions)
    {
        // Binds children that were added after SetEntity; an Or without an entity leaves theirs
        // alone.
        if (this->HasEntity())
        {
            c->SetEntity(this->entity);
        }
        if (c->Evaluate())
        {
            return true;
        }
    }
    return false;
}

void
Or::SetEntity(Foundation::RefCounted* gameEntity)
{
    Condition::SetEntity(gameEntity);
    for (const Ptr<Condition>& c : this->conditions)
    {
        c->SetEntity(gameEntity);
    }
}

void
Or::Write(Story::ActionReader& writer)
{
    // The base record goes first, because Read takes the children only after ReadRecord succeeds.
    Condition::Write(writer);
    WriteList(writer, this->conditions);
}

void
Or::Read(Story::ActionReader& reader)
{
    if (this->ReadRecord(reader))
    {
        ReadList(reader, this->conditions);
    }
}

void
Or::AddCondition(const Ptr<Condition>& condition)
{
    z_assert(condition.isvalid());
    this->conditions.Append(condition);
}
} // namespace Conditions
