//------------------------------------------------------------------------------
//  not.cc
//------------------------------------------------------------------------------
#include "framework/conditions/not.h"
#include "framework/story/actionreader.h"

namespace Conditions
{
// Inverts the answer of one child condition and passes checks, entity and stream records on to it.
// The child must be set before Evaluate or Write; the other methods tolerate its absence.
FoundationImplementClass(Conditions::Not, Conditions::Condition);
MessageImplementId(Conditions::Not);

bool
Not::Check(const Ptr<Util::InfoLog>& infoLog)
{
    // A missing child fails the check instead of asserting, so incomplete set-ups can be reported.
    return this->condition.isvalid() && this->condition->Check(infoLog);
}

void
Not::OnCheck()
{
    if (this->condition.isvalid())
    {
        this->condition->OnCheck();
    }
}

bool
Not::Evaluate()
{
    z_assert2(this->condition.isvalid(), "Not::Evaluate: no condition set");
    return !this->condition->Evaluate();
}

void
Not::SetEntity(Foundation::RefCounted* gameEntity)
{
    Condition::SetEntity(gameEntity);
    if (this->condition.isvalid())
    {
        this->condition->SetEntity(gameEntity);
    }
}

void
Not::Write(Story::ActionReader& writer)
{
    // Read expects a child after the base record, so a record without one must not be written.
    z_assert2(this->condition.isvalid(), "Not::Write: no condition set");
    Condition::Write(writer);
    this->condition->Write(writer);
}

void
Not::Read(Story::ActionReader& reader)
{
    if (this->ReadRecord(reader))
    {
        this->condition = reader.ReadCondition();
    }
}

void
Not::SetCondition(const Ptr<Condition>& c)
{
    z_assert(c.isvalid());
    // An entity bound earlier is not passed on; call SetEntity after this.
    this->condition = c;
}
} // namespace Conditions
