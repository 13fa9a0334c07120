//------------------------------------------------------------------------------
//  ztransformcurveanimator.cc
//------------------------------------------------------------------------------
#include "engine/anim2/ztransformcurveanimator.h"
#include "engine/anim2/zanimation.h"
#include "engine/anim2/zanimationserver.h"
#include "engine/kernel/zclass.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zpersistserver.h"
#include "engine/scene/zrendercontext.h"
#include "engine/scene/ztransformnode.h"

// Samples one group of a shared animation and writes position, rotation and scale to a transform
// node. refAnimation is the state that ties the methods together: LoadAnimation fills it, from
// LoadResources or from an Animate that finds the resources not valid, and UnloadAnimation gives
// it up on a name change, on unloading and on destruction. Name and group are plain settings that
// SaveCmds writes out and the script commands set again.
void ztransformcurveanimator_cmds(zClass* cl);
zImplementClass("ztransformcurveanimator", zTransformCurveAnimator, "zanimator", ztransformcurveanimator_cmds)

//------------------------------------------------------------------------------
zTransformCurveAnimator::zTransformCurveAnimator() :
    animationGroup(0)
{
}

//------------------------------------------------------------------------------
zTransformCurveAnimator::~zTransformCurveAnimator()
{
    this->UnloadAnimation();
}

//------------------------------------------------------------------------------
void
zTransformCurveAnimator::SetAnimation(const char* name)
{
    z_assert(name);
    // The new name is not compared with the old one, so setting the same name also drops the
    // loaded animation.
    this->UnloadAnimation();
    this->animationName = name;
}

//------------------------------------------------------------------------------
bool
zTransformCurveAnimator::LoadAnimation()
{
    // An empty name counts as success, as there is nothing to load. An animation already held is
    // kept, because a second load would overwrite refAnimation while UnloadAnimation calls Release
    // once.
    if (this->refAnimation.isvalid() || this->animationName.IsEmpty())
    {
        return true;
    }
    zAnimation* anim = zAnimationServer::Instance()->LoadMemoryAnimation(this->animationName.Get());
    if (!anim)
    {
        z_printf("zTransformCurveAnimator: Error loading animation '%s'\n", Core::QuotedText(this->animationName.Get()).Get());
        // refAnimation stays invalid, which makes Animate return before sampling.
        return false;
    }
    this->refAnimation = anim;
    return true;
}

//------------------------------------------------------------------------------
void
zTransformCurveAnimator::UnloadAnimation()
{
    if (this->refAnimation.isvalid())
    {
        this->refAnimation->Release();
        // Other animators can keep the object alive after this Release, so the reference is
        // cleared by hand; left valid, it would be released again on the next call.
        this->refAnimation.invalidate();
    }
}

//------------------------------------------------------------------------------
bool
zTransformCurveAnimator::LoadResources()
{
    // The result is ignored: a failed load has already been printed, and the base class decides
    // the return value.
    this->LoadAnimation();
    return zAnimator::LoadResources();
}

//------------------------------------------------------------------------------
void
zTransformCurveAnimator::UnloadResources()
{
    // Undoes LoadResources in reverse order, base class first.
    zAnimator::UnloadResources();
    this->UnloadAnimation();
}

//------------------------------------------------------------------------------
void
zTransformCurveAnimator::Animate(zSceneNode* sceneNode, zRenderContext* renderContext)
{
    z_assert(sceneNode);
    z_assert(renderContext);
    zTransformNode* node = dynamic_cast<zTransformNode*>(sceneNode);
    if (!node || zVariable::InvalidHandle == this->channelVarHandle)
    {
        return;
    }
    if (!this->AreResourcesValid())
    {
        this->LoadResources();
    }
    float time = 0.0f;
    // Without a channel time the node stays as it is, unlike zTransformAnimator, which goes on at
    // time 0. The time is asked for just when an animation is loaded.
    if (!this->refAnimation.isvalid() || !this->GetChannelTime(renderContext, time))
    {
        return;
    }
    // the group's own loop type applies; a group without three curves samples nothing
    vector4 keys[3];
    if (!this->refAnimation->SampleCurves(time, this->animationGroup, 0, 3, keys))
    {
        return;
    }
    node->SetPosition(vector3(keys[0].x, keys[0].y, keys[0].z));
    // All four components form the quaternion, while position and scale ignore w.
    node->SetQuat(quaternion(keys[1].x, keys[1].y, keys[1].z, keys[1].w));
    node->SetScale(vector3(keys[2].x, keys[2].y, keys[2].z));
}

//------------------------------------------------------------------------------
bool
zTransformCurveAnimator::SaveCmds(zPersistServer* ps)
{
    if (!zAnimator::SaveCmds(ps))
    {
        return false;
    }
    zCmd* cmd = ps->GetCmd(this, zCmdId("SANI"));
    cmd->In()->SetS(this->animationName.Get());
    ps->PutCmd(cmd);
    cmd = ps->GetCmd(this, zCmdId("SAGR"));
    cmd->In()->SetI(this->animationGroup);
    ps->PutCmd(cmd);
    return true;
}

//------------------------------------------------------------------------------
//  Script commands of class "ztransformcurveanimator".
//------------------------------------------------------------------------------
namespace
{
void
n_setanimation(void* o, zCmd* cmd)
{
    // Replaces a null argument, which would trip the assert in SetAnimation.
    const char* s = cmd->In()->GetS();
    ((zTransformCurveAnimator*)o)->SetAnimation(s ? s : "");
}

void n_getanimation(void* o, zCmd* cmd) { cmd->Out()->SetS(((zTransformCurveAnimator*)o)->GetAnimation()); }
void n_setanimationgroup(void* o, zCmd* cmd) { ((zTransformCurveAnimator*)o)->SetAnimationGroup(cmd->In()->GetI()); }
void n_getanimationgroup(void* o, zCmd* cmd) { cmd->Out()->SetI(((zTransformCurveAnimator*)o)->GetAnimationGroup()); }
} // namespace

void
ztransformcurveanimator_cmds(zClass* cl)
{
    cl->BeginCmds();
    // SANI and SAGR are the ids SaveCmds writes, so a change here must be made there too.
    cl->AddCmd("v_setanimation_s", zCmdId("SANI"), n_setanimation);
    cl->AddCmd("s_getanimation_v", zCmdId("GANI"), n_getanimation);
    cl->AddCmd("v_setanimationgroup_i", zCmdId("SAGR"), n_setanimationgroup);
    cl->AddCmd("i_getanimationgroup_v", zCmdId("GAGR"), n_getanimationgroup);
    cl->EndCmds();
}
