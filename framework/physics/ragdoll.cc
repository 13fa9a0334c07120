//------------------------------------------------------------------------------
//  ragdoll.cc
//------------------------------------------------------------------------------
#include "framework/physics/ragdoll.h"
#include <ode/ode.h>
#include "engine/character/zcharacter2.h"
#include "foundation/core/debug.h"
#include "framework/physics/rigidbody.h"

namespace Physics
{
// Drives a character's skeleton from the bodies of a physics composite. Binding resolves each
// body's joint name to an index in the skeleton, and writing the joints then uses these indices,
// so a bind has to come first. Writing switches the character's animation off, and detaching
// switches it on again. The character is held by reference count.
FoundationImplementClass(Physics::Ragdoll, Physics::Composite);

Ragdoll::Ragdoll() : zepCharacter(0)
{
}

Ragdoll::~Ragdoll()
{
    // Detach comes first because it still needs the character to switch its animation back on.
    if (this->attached)
    {
        this->Detach();
    }
    this->SetCharacter(0);
}

void
Ragdoll::SetCharacter(zCharacter2* character)
{
    // The new reference is taken before the old one is released, so setting the same character
    // again cannot destroy it in between.
    if (character)
    {
        character->AddRef();
    }
    if (this->zepCharacter)
    {
        this->zepCharacter->Release();
    }
    this->zepCharacter = character;
}

void
Ragdoll::BindCharacter(zCharacter2* character)
{
    this->SetCharacter(character);
    this->Bind();
}

void
Ragdoll::Bind()
{
    z_assert(this->zepCharacter);
    zCharSkeleton& skeleton = this->zepCharacter->GetSkeleton();
    for (int i = 0; i < this->GetNumBodies(); i++)
    {
        RigidBody* body = this->GetBodyAt(i);
        // a body whose data names no joint of the skeleton drives none
        if (!body->IsLinkValid(RigidBody::JointNode))
        {
            z_printf("*** Ragdoll::Bind(): body '%s' names no joint; it drives none\n",
                     Core::QuotedText(body->GetName().Get()).Get());
            // -1 marks a body without a joint; WriteJoints skips it.
            body->SetLinkIndex(-1);
            continue;
        }
        const zString jointName = body->GetLinkName(RigidBody::JointNode);
        int index = -1;
        for (int j = 0; j < skeleton.GetNumJoints(); j++)
        {
            const zCharJointTemplate* t = skeleton.GetJointAt(j).GetTemplate();
            if (t && t->name == jointName)
            {
                index = j;
                break;
            }
        }
        if (-1 == index)
        {
            z_printf("*** Ragdoll::Bind(): invalid joint name '%s' of body '%s'; it drives no joint\n",
                     Core::QuotedText(jointName.Get()).Get(), Core::QuotedText(body->GetName().Get()).Get());
        }
        // Also stores the -1 of a failed search, which overwrites an index left from an earlier
        // character.
        body->SetLinkIndex(index);
    }
}

void
Ragdoll::WriteJoints()
{
    z_assert(this->zepCharacter);
    this->zepCharacter->SetAnimEnabled(false);
    matrix44 inv = this->transform;
    inv.invert();
    zCharSkeleton& skeleton = this->zepCharacter->GetSkeleton();
    for (int i = 0; i < this->GetNumBodies(); i++)
    {
        RigidBody* body = this->GetBodyAt(i);
        // The upper bound is tested against the present skeleton, which may have fewer joints than
        // the one bound.
        if (!body->IsLinkValid(RigidBody::JointNode) || body->GetLinkIndex() < 0 ||
            body->GetLinkIndex() >= skeleton.GetNumJoints())
        {
            continue;
        }
        zCharJoint& joint = skeleton.GetJointAt(body->GetLinkIndex());
        // Takes the body from world space into the ragdoll's own space.
        matrix44 m = body->GetTransform() * inv;
        // Negating x and z in all four rows is a half turn about the y axis, not a mirroring: a
        // body at (1, 2, 3) ends up at (-1, 2, -3).
        for (int r = 0; r < 4; r++)
        {
            m.m[r][0] = -m.m[r][0];
            m.m[r][2] = -m.m[r][2];
        }
        const matrix44 bindPose = joint.GetTemplate() ? joint.GetTemplate()->poseMatrix : matrix44();
        // With row vectors the leftmost matrix applies first: the bind pose, then the body's
        // inverse initial transform, then its present placement.
        joint.SetMatrix(bindPose * body->GetInverseInitialTransform() * m);
    }
}

void
Ragdoll::Attach(dWorldID world, dSpaceID dynamicSpace, dSpaceID staticSpace)
{
    Composite::Attach(world, dynamicSpace, staticSpace);
    for (int i = 0; i < this->GetNumBodies(); i++)
    {
        dBodyID body = this->GetBodyAt(i)->GetOdeBodyId();
        // ODE puts a body to sleep once it stays below both speed limits, 0.2 linear and 1.0
        // angular, for 2 steps, so a settled ragdoll stops costing time and jittering.
        dBodySetAutoDisableFlag(body, 1);
        dBodySetAutoDisableSteps(body, 2);
        dBodySetAutoDisableLinearThreshold(body, 0.2);
        dBodySetAutoDisableAngularThreshold(body, 1.0);
    }
}

void
Ragdoll::Detach()
{
    // a ragdoll that never drove a character (its graphics not made yet)
    // detaches like any composite
    Composite::Detach();
    if (this->zepCharacter)
    {
        this->zepCharacter->SetAnimEnabled(true);
    }
}
} // namespace Physics
