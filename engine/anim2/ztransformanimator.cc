//------------------------------------------------------------------------------
//  ztransformanimator.cc
//------------------------------------------------------------------------------
#include "engine/anim2/ztransformanimator.h"
#include "engine/kernel/zclass.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zpersistserver.h"
#include "engine/mathlib/zmath.h"
#include "engine/scene/zrendercontext.h"
#include "engine/scene/ztransformnode.h"

// Plays three key tracks back onto a transform node and lets scripts and the persist server fill,
// read and save them. Add commands append keys to the arrays, Animate samples each array at the
// time of the animator's channel, and SaveCmds writes the keys out under the ids of those same add
// commands, so running the saved commands rebuilds the arrays. Angles are radians in memory and
// are converted on each crossing of the command boundary, in both directions.
void ztransformanimator_cmds(zClass* cl);
zImplementClass("ztransformanimator", zTransformAnimator, "zanimator", ztransformanimator_cmds)

//------------------------------------------------------------------------------
zTransformAnimator::zTransformAnimator() {}
zTransformAnimator::~zTransformAnimator() {}

//------------------------------------------------------------------------------
void
zTransformAnimator::Animate(zSceneNode* sceneNode, zRenderContext* renderContext)
{
    z_assert(sceneNode);
    z_assert(renderContext);
    zTransformNode* node = dynamic_cast<zTransformNode*>(sceneNode);
    // An invalid handle or a node of another type ends the call quietly. A valid handle whose time
    // cannot be read goes on below instead, at time 0.
    if (!node || zVariable::InvalidHandle == this->channelVarHandle)
    {
        return;
    }
    float time = 0.0f;
    if (!this->GetChannelTime(renderContext, time))
    {
        const char* channel = this->GetChannel();
        z_printf("Warning: zTransformAnimator::Animate() ChannelVariable '%s' not found!\n", Core::QuotedText(channel ? channel : "").Get());
        // Discards anything the failed call may have written into time.
        time = 0.0f;
    }
    zAnimKey<vector3> key;
    // key is shared by the three blocks, but it is read just after a successful Sample, so a value
    // from one array cannot reach another part of the node.
    if (this->posArray.Sample(time, this->loopType, key))
    {
        node->SetPosition(key.value);
    }
    if (this->eulerArray.Sample(time, this->loopType, key))
    {
        node->SetEuler(key.value);
    }
    if (this->scaleArray.Sample(time, this->loopType, key))
    {
        node->SetScale(key.value);
    }
}

//------------------------------------------------------------------------------
namespace
{
void
// one command per key; angles go to the script in degrees
PutKeys(zPersistServer* ps, zRoot* obj, uint32_t id, const zAnimKeyArray<vector3>& keys, bool degrees)
{
    for (int i = 0; i < keys.Size(); i++)
    {
        // Works on a copy, so saving leaves the stored radians alone; pi/2 goes out as 90.
        vector3 v = keys.At(i).value;
        if (degrees)
        {
            v.set(z_rad2deg(v.x), z_rad2deg(v.y), z_rad2deg(v.z));
        }
        zCmd* cmd = ps->GetCmd(obj, id);
        // Time, x, y, z is the order in which ReadKey takes the arguments back.
        cmd->In()->SetF(keys.At(i).time);
        cmd->In()->SetF(v.x);
        cmd->In()->SetF(v.y);
        cmd->In()->SetF(v.z);
        ps->PutCmd(cmd);
    }
}
} // namespace

bool
zTransformAnimator::SaveCmds(zPersistServer* ps)
{
    if (!zAnimator::SaveCmds(ps))
    {
        return false;
    }
    PutKeys(ps, this, zCmdId("ADPK"), this->posArray, false);
    // Only the Euler keys ask for degrees, because n_addeulerkey turns its arguments back into
    // radians.
    PutKeys(ps, this, zCmdId("ADEK"), this->eulerArray, true);
    PutKeys(ps, this, zCmdId("ADSK"), this->scaleArray, false);
    return true;
}

//------------------------------------------------------------------------------
//  Script commands of class "ztransformanimator".
//------------------------------------------------------------------------------
namespace
{
void
ReadKey(zCmd* cmd, float& t, vector3& v)
{
    // One statement per read fixes the order; as arguments of a single call the reads could run in
    // any order and swap components.
    t = cmd->In()->GetF();
    v.x = cmd->In()->GetF();
    v.y = cmd->In()->GetF();
    v.z = cmd->In()->GetF();
}

void
WriteKey(zCmd* cmd, const zAnimKeyArray<vector3>& keys, bool degrees)
{
    int i = cmd->In()->GetI();
    zAnimKey<vector3> k;
    // With 3 keys the indices 0 to 2 pass. Any other index leaves k as default-constructed, so the
    // command still writes its four results.
    if (i >= 0 && i < keys.Size())
    {
        k = keys.At(i);
    }
    if (degrees)
    {
        k.value.set(z_rad2deg(k.value.x), z_rad2deg(k.value.y), z_rad2deg(k.value.z));
    }
    cmd->Out()->SetF(k.time);
    cmd->Out()->SetF(k.value.x);
    cmd->Out()->SetF(k.value.y);
    cmd->Out()->SetF(k.value.z);
}

void
n_addposkey(void* o, zCmd* cmd)
{
    float t;
    vector3 v;
    ReadKey(cmd, t, v);
    ((zTransformAnimator*)o)->AddPosKey(t, v);
}

void
n_addeulerkey(void* o, zCmd* cmd)
{
    float t;
    vector3 v;
    ReadKey(cmd, t, v);
    ((zTransformAnimator*)o)->AddEulerKey(t, vector3(z_deg2rad(v.x), z_deg2rad(v.y), z_deg2rad(v.z)));
}

void
n_addscalekey(void* o, zCmd* cmd)
{
    float t;
    vector3 v;
    ReadKey(cmd, t, v);
    ((zTransformAnimator*)o)->AddScaleKey(t, v);
}

void n_getnumposkeys(void* o, zCmd* cmd) { cmd->Out()->SetI(((zTransformAnimator*)o)->GetPosKeys().Size()); }
void n_getnumeulerkeys(void* o, zCmd* cmd) { cmd->Out()->SetI(((zTransformAnimator*)o)->GetEulerKeys().Size()); }
void n_getnumscalekeys(void* o, zCmd* cmd) { cmd->Out()->SetI(((zTransformAnimator*)o)->GetScaleKeys().Size()); }
void n_getposkeyat(void* o, zCmd* cmd) { WriteKey(cmd, ((zTransformAnimator*)o)->GetPosKeys(), false); }
void n_geteulerkeyat(void* o, zCmd* cmd) { WriteKey(cmd, ((zTransformAnimator*)o)->GetEulerKeys(), true); }
void n_getscalekeyat(void* o, zCmd* cmd) { WriteKey(cmd, ((zTransformAnimator*)o)->GetScaleKeys(), false); }
} // namespace

void
ztransformanimator_cmds(zClass* cl)
{
    cl->BeginCmds();
    // The letters before the name are the results and those after it the arguments: this one takes
    // four floats and returns nothing. Id ADPK, like ADEK and ADSK, must stay the same as in
    // SaveCmds, or saved keys would not reach these handlers.
    cl->AddCmd("v_addposkey_ffff", zCmdId("ADPK"), n_addposkey);
    cl->AddCmd("v_addeulerkey_ffff", zCmdId("ADEK"), n_addeulerkey);
    cl->AddCmd("v_addscalekey_ffff", zCmdId("ADSK"), n_addscalekey);
    cl->AddCmd("i_getnumposkeys_v", zCmdId("GNPK"), n_getnumposkeys);
    cl->AddCmd("i_getnumeulerkeys_v", zCmdId("GNEK"), n_getnumeulerkeys);
    cl->AddCmd("i_getnumscalekeys_v", zCmdId("GNSK"), n_getnumscalekeys);
    cl->AddCmd("ffff_getposkeyat_i", zCmdId("GPKA"), n_getposkeyat);
    cl->AddCmd("ffff_geteulerkeyat_i", zCmdId("GEKA"), n_geteulerkeyat);
    cl->AddCmd("ffff_getscalekeyat_i", zCmdId("GSKA"), n_getscalekeyat);
    cl->EndCmds();
}
