#pragma once
//------------------------------------------------------------------------------
/**
    @class Conditions::And
    True when every sub-condition is true; evaluation stops at the first
    false one. The And's entity is given to each child right before it is
    evaluated, so binding the root binds the tree.
*/
#include "framework/conditions/condition.h"

namespace Conditions
{
class And : public Condition
{
    FoundationDeclareClass(And);
    MessageDeclareId();
public:
    /// true only when there are sub-conditions and all of them check
    bool Check(const Ptr<Util::InfoLog>& infoLog) override;
    void OnCheck() override;
    bool Evaluate() override;
    void SetEntity(Foundation::RefCounted* gameEntity) override;
    void Write(Story::ActionReader& writer) override;
    void Read(Story::ActionReader& reader) override;
    /// appends a sub-condition; it must not be null
    void AddCondition(const Ptr<Condition>& condition);
    const Util::Array<Ptr<Condition>>& GetConditions() const { return this->conditions; }

protected:
    Util::Array<Ptr<Condition>> conditions;
};
} // namespace Conditions
FoundationRegisterClass(Conditions::And);
