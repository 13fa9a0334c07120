#pragma once
//------------------------------------------------------------------------------
/**
    @class Actions::Action
    A command carried out on an entity by sending the action to the
    entity's dispatcher. Game actions derive from it, register under
    "Actions::" followed by their command name, take their parameters in
    ParseArguments and extend Write and Read after the base record (class
    name, entity, value).
*/
#include "framework/message/msg.h"
#include "framework/util/cmdlineargs.h"
#include "framework/util/infolog.h"

namespace Story { class ActionReader; }

namespace Actions
{
class Action : public Message::Msg
{
    FoundationDeclareClass(Action);
    MessageDeclareId();
public:
    Action();

    /// before a sequence of actions starts; empty here
    virtual void OnBegin();
    /// after a sequence of actions ended; empty here
    virtual void OnEnd();
    /// hands the action the object that runs it; empty here
    virtual void SetOwner(Foundation::RefCounted* owner);
    /// true when the action may run now
    virtual bool IsReady();
    /// stops a running action; empty here
    virtual void Abort();
    /// sends the action to its entity's dispatcher; needs an entity
    virtual void Execute();
    /// one step of a running action: Execute, then false (finished)
    virtual bool Update();
    /// checks the set-up for a level designer; runs OnCheck
    virtual bool Check(const Ptr<Util::InfoLog>& infoLog);
    virtual void OnCheck();
    /// takes the parameters of a command line
    virtual void ParseArguments(const Util::CmdLineArgs& args);
    /// back to the state after ParseArguments; empty here
    virtual void Reset();
    virtual double GetValue() const;
    /// binds the entity; it must not be null
    virtual void SetEntity(Foundation::RefCounted* v);
    virtual void Write(Story::ActionReader& writer);
    virtual void Read(Story::ActionReader& reader);

    bool HasEntity() const { return this->entity.isvalid(); }
    /// the entity; fatal when none is set
    Foundation::RefCounted* GetEntity() const;
    void SetValue(double v) { this->value = v; }

    /// a new action from "name arg=value ..." of class "Actions::name";
    /// null (and the reason in error when given) for a malformed line or an
    /// unknown class
    static Ptr<Action> CreateActionFromString(const zString& cmd, zString* error = 0);
    /// one action per ";"-separated piece, blank pieces skipped; ok is
    /// false when a piece failed, which is then left out
    static Util::Array<Ptr<Action>> CreateActionsFromString(const zString& text, bool* ok = 0);

protected:
    ~Action() override;

    Ptr<Foundation::RefCounted> entity;
    double value;
};
} // namespace Actions
FoundationRegisterClass(Actions::Action);
