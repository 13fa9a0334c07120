#pragma once
//------------------------------------------------------------------------------
/**
    @class Physics::Ragdoll

    A composite whose rigid bodies drive the joints of an engine character:
    each body names a joint of the character's skeleton (its JointNode
    link); after the simulation WriteJoints puts the bodies' transforms,
    relative to the composite, into those joints, turned half a turn about
    y, so the skinned character follows the bodies instead of its
    animation. Ragdoll bodies come to rest after 2 quiet steps.
*/
#include "framework/physics/composite.h"

class zCharacter2;

namespace Physics
{
class Ragdoll : public Composite
{
    FoundationDeclareClass(Ragdoll);
public:
    Ragdoll();

    void Attach(dWorldID world, dSpaceID dynamicSpace, dSpaceID staticSpace) override;
    /// also switches the character's animation on again
    void Detach() override;
    bool IsRagdoll() const override { return true; }
    void BindCharacter(zCharacter2* character) override;
    void WriteJoints() override;

    /// holds a reference to the character; null releases it
    void SetCharacter(zCharacter2* character);
    zCharacter2* GetCharacter() const { return this->zepCharacter; }
    /// resolves every body's joint name to the skeleton's joint index
    void Bind();

protected:
    ~Ragdoll() override;

private:
    zCharacter2* zepCharacter;
};
} // namespace Physics
FoundationRegisterClass(Physics::Ragdoll);
