#pragma once
//------------------------------------------------------------------------------
/**
    @class Conditions::Condition
    A question about an entity, answered by sending the condition to the
    entity's dispatcher: a port that handles it sets the result. Game
    conditions derive from it, register under "Conditions::" followed by
    their command name, take their parameters in ParseArguments and extend
    Write and Read after the base record (class name, entity, result).
*/
#include "framework/message/msg.h"
#include "framework/util/cmdlineargs.h"
#include "framework/util/infolog.h"

namespace Story { class ActionReader; }

namespace Conditions
{
class Condition : public Message::Msg
{
    FoundationDeclareClass(Condition);
    MessageDeclareId();
public:
    Condition();

    /// checks the condition's set-up for a level designer; runs OnCheck
    virtual bool Check(const Ptr<Util::InfoLog>& infoLog);
    virtual void OnCheck();
    /// takes the parameters of a command line
    virtual void ParseArguments(const Util::CmdLineArgs& args);
    /// asks the entity's ports; returns the result they set
    virtual bool Evaluate();
    /// binds the entity; it must not be null
    virtual void SetEntity(Foundation::RefCounted* gameEntity);
    virtual void Write(Story::ActionReader& writer);
    virtual void Read(Story::ActionReader& reader);

    bool HasEntity() const { return this->entity.isvalid(); }
    Foundation::RefCounted* GetEntity() const { return this->entity.get_unsafe(); }
    void SetResult(bool r) { this->result = r; }
    bool GetResult() const { return this->result; }

    /// a new condition from "name arg=value ..." of class "Conditions::name";
    /// null (and the reason in error when given) for a malformed line or an
    /// unknown class
    static Ptr<Condition> CreateConditionFromString(const zString& cmd, zString* error = 0);
    /// one condition per ";"-separated piece, blank pieces skipped; ok is
    /// false when a piece failed, which is then left out
    static Util::Array<Ptr<Condition>> CreateConditionsFromString(const zString& text, bool* ok = 0);

protected:
    ~Condition() override;
    /// reads the base record; false after a stream error
    bool ReadRecord(Story::ActionReader& reader);
    /// Check of every condition, without short cut; false for none
    static bool CheckAll(const Util::Array<Ptr<Condition>>& list, const Ptr<Util::InfoLog>& infoLog);
    /// the count, then every condition's record
    static void WriteList(Story::ActionReader& writer, const Util::Array<Ptr<Condition>>& list);
    /// the count, then that many conditions; false after a stream error
    static bool ReadList(Story::ActionReader& reader, Util::Array<Ptr<Condition>>& list);

    Ptr<Foundation::RefCounted> entity;
    bool result;
};
} // namespace Conditions
FoundationRegisterClass(Conditions::Condition);
