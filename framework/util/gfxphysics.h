#pragma once
//------------------------------------------------------------------------------
/**
    What the graphics utilities need of physics: composites of rigid bodies
    with link names, their transforms and the boxes of their static shapes.
    The physics layer implements these; until it does, tests do.

    A body's link names by type: ModelLink names the model node of the
    graphics resource, ShadowLink its shadow node, JointLink a character
    joint (ragdolls). linkIndex records which graphics entity of a built
    array belongs to the body.
*/
#include "engine/mathlib/bbox3.h"
#include "engine/mathlib/matrix44.h"
#include "engine/util/zstring.h"

class zCharacter2;

namespace Util
{
class GfxPhysicsBody
{
public:
    enum LinkType
    {
        ModelLink = 0,
        ShadowLink = 1,
        JointLink = 2,
    };
    virtual ~GfxPhysicsBody() {}
    /// empty when the body has no link of that type
    virtual zString GetLinkName(LinkType type) const = 0;
    /// world transform now
    virtual matrix44 GetTransform() const = 0;
    /// world transform the composite was built with
    virtual matrix44 GetInitialTransform() const = 0;

    void SetLinkIndex(int i) { this->linkIndex = i; }
    int GetLinkIndex() const { return this->linkIndex; }

private:
    int linkIndex = -1;
};

class GfxPhysicsComposite
{
public:
    virtual ~GfxPhysicsComposite() {}
    virtual zString GetName() const = 0;
    /// a ragdoll drives a character's joints
    virtual bool IsRagdoll() const = 0;
    virtual matrix44 GetTransform() const = 0;
    virtual int GetNumBodies() const = 0;
    virtual GfxPhysicsBody* GetBodyAt(int i) const = 0;
    /// the composite's own static shapes (not those of its bodies)
    virtual int GetNumShapes() const = 0;
    virtual bbox3 GetShapeBoundingBox(int i) const = 0;

    /// ragdolls: binds the bodies to the character's joints (holds one reference)
    virtual void BindCharacter(zCharacter2* character) {}
    /// ragdolls: writes the bodies' transforms into the bound character's joints
    virtual void WriteJoints() {}

    /// whether any body has a link of that type
    bool HasLinkType(GfxPhysicsBody::LinkType type) const;
};

class GfxPhysicsEntity
{
public:
    virtual ~GfxPhysicsEntity() {}
    virtual GfxPhysicsComposite* GetComposite() const = 0;
    virtual matrix44 GetTransform() const = 0;
};

/// a physics entity with alternative states, one composite each
class GfxPhysicsStateEntity : public virtual GfxPhysicsEntity
{
public:
    /// -1 when there is no state of that name
    virtual int FindStateIndex(const zString& stateName) const = 0;
    virtual GfxPhysicsComposite* GetStateComposite(int index) const = 0;
};

//------------------------------------------------------------------------------
inline bool
GfxPhysicsComposite::HasLinkType(GfxPhysicsBody::LinkType type) const
{
    for (int i = 0; i < this->GetNumBodies(); i++)
    {
        if (this->GetBodyAt(i)->GetLinkName(type).IsValid())
        {
            return true;
        }
    }
    return false;
}
} // namespace Util
