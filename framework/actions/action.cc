//------------------------------------------------------------------------------
//  action.cc
//------------------------------------------------------------------------------
#include "framework/actions/action.h"
#include "framework/story/storycommands.h"
#include "framework/story/entityaccess.h"

namespace Actions
{
// Gives actions their default behaviour: Update calls Execute once and reports the action
// finished, and Execute hands the action itself as a message to its entity's dispatcher. An entity
// must therefore be set before either is called. Write and Read store and restore the base record,
// and the two Create functions build actions from command text through the Story helpers.
FoundationImplementClass(Actions::Action, Message::Msg);
MessageImplementId(Actions::Action);

Action::Action() :
    value(0.0)
{
}

Action::~Action()
{
}

void Action::OnBegin() {}
void Action::OnEnd() {}
void Action::SetOwner(Foundation::RefCounted* /*owner*/) {}
bool Action::IsReady() { return true; }
void Action::Abort() {}
void Action::OnCheck() {}
void Action::ParseArguments(const Util::CmdLineArgs& /*args*/) {}
void Action::Reset() {}
double Action::GetValue() const { return this->value; }

void
Action::Execute()
{
    z_assert(HasEntity());
    Story::EntityAccess::Get()->GetDispatcher(this->entity)->HandleMessage(this);
}

bool
Action::Update()
{
    this->Execute();
    return false;
}

bool
Action::Check(const Ptr<Util::InfoLog>& /*infoLog*/)
{
    // OnCheck returns nothing, so a derived class that wants to report a failure must override
    // Check itself.
    this->OnCheck();
    return true;
}

void
Action::SetEntity(Foundation::RefCounted* v)
{
    z_assert(v != 0);
    this->entity = v;
}

Foundation::RefCounted*
Action::GetEntity() const
{
    if (!this->HasEntity())
    {
        z_barf2("HasEntity()", (zString("No Entity Set in Action: ") + this->GetClassName()).Get(), __FILE__, __LINE__);
    }
    return this->entity.get_unsafe();
}

void
Action::Write(Story::ActionReader& writer)
{
    writer.WriteClassName(this);
    // Passes null on when no entity is set, where GetEntity would stop with an error.
    writer.WriteEntity(this->entity.get_unsafe());
    writer.WriteFloat((float)this->value);
}

void
Action::Read(Story::ActionReader& reader)
{
    reader.ReadClassName(this);
    this->entity = reader.ReadEntity();
    // Write narrowed the value to float, so 0.1 comes back as about 0.1000000015. The reads must
    // keep the order of the writes.
    this->value = reader.ReadFloat();
}

Ptr<Action>
Action::CreateActionFromString(const zString& cmd, zString* error)
{
    return Story::CreateFromCommand<Action>(cmd, "Actions::", "Action::CreateActionFromString", error);
}

Util::Array<Ptr<Action>>
Action::CreateActionsFromString(const zString& text, bool* ok)
{
    return Story::CreateAllFromCommands<Action>(text, ok, &Action::CreateActionFromString);
}
} // namespace Actions
