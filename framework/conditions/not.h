#pragma once
//------------------------------------------------------------------------------
/**
    @class Conditions::Not
    The negation of one condition. Its entity reaches the negated
    condition through SetEntity only.
*/
#include "framework/conditions/condition.h"

namespace Conditions
{
class Not : public Condition
{
    FoundationDeclareClass(Not);
    MessageDeclareId();
public:
    bool Check(const Ptr<Util::InfoLog>& infoLog) override;
    void OnCheck() override;
    bool Evaluate() override;
    void SetEntity(Foundation::RefCounted* gameEntity) override;
    void Write(Story::ActionReader& writer) override;
    void Read(Story::ActionReader& reader) override;
    void SetCondition(const Ptr<Condition>& c);
    const Ptr<Condition>& GetCondition() const { return this->condition; }

protected:
    Ptr<Condition> condition;
};
} // namespace Conditions
FoundationRegisterClass(Conditions::Not);
