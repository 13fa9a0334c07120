#pragma once
//------------------------------------------------------------------------------
/**
    @class Conditions::Or
    True at the first true sub-condition, which is given the Or's entity
    right before it is evaluated; false when none is true. An Or without
    sub-conditions is false and fails its check.
*/
#include "framework/conditions/condition.h"

namespace Conditions
{
class Or : public Condition
{
    FoundationDeclareClass(Or);
    MessageDeclareId();
public:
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
FoundationRegisterClass(Conditions::Or);
