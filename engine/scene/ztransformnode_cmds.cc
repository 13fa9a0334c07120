//------------------------------------------------------------------------------
//  ztransformnode_cmds.cc
//  Script commands of class "ztransformnode" and the commands it saves
//  itself with. Angles are degrees in commands, radians in the node.
//------------------------------------------------------------------------------
#include "engine/kernel/zclass.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zpersistserver.h"
#include "engine/scene/ztransformnode.h"

namespace
{
// Connects the transform node to the script system in both directions. The handlers take a
// command's inputs, call the node's setters or getters and put results in its outputs;
// ztransformnode_cmds registers them under a signature and a four-character id. SaveCmds and
// SaveTransformCmds write the same ids back as commands, so that running the saved commands on a
// fresh node rebuilds its state. An id or an argument order must therefore agree in the handler,
// the table and the saving code.
const float Pi = 3.1415927f;

// Rad(90) gives about 1.5708, and Deg turns that back into about 90. The round trip goes through
// float arithmetic, so the last digits may differ.
float Rad(float deg) { return deg * Pi / 180.0f; }
float Deg(float rad) { return rad * 180.0f / Pi; }

// Each In() call moves on to the next argument. Separate statements fix the order x, y, z; calls
// placed inside one constructor's argument list could run in any order.
vector3
In3(zCmd* cmd)
{
    vector3 v;
    v.x = cmd->In()->GetF();
    v.y = cmd->In()->GetF();
    v.z = cmd->In()->GetF();
    return v;
}

void
Out3(zCmd* cmd, const vector3& v)
{
    cmd->Out()->SetF(v.x);
    cmd->Out()->SetF(v.y);
    cmd->Out()->SetF(v.z);
}

// Fills a command in the order In3 reads it. Values go out as given, so angles have to be in
// degrees before they get here.
void
Put3(zPersistServer* ps, zRoot* obj, uint32_t id, const vector3& v)
{
    zCmd* cmd = ps->GetCmd(obj, id);
    cmd->In()->SetF(v.x);
    cmd->In()->SetF(v.y);
    cmd->In()->SetF(v.z);
    ps->PutCmd(cmd);
}

void
PutB(zPersistServer* ps, zRoot* obj, uint32_t id, bool b)
{
    zCmd* cmd = ps->GetCmd(obj, id);
    cmd->In()->SetB(b);
    ps->PutCmd(cmd);
}

// The cast is unchecked: o has to be a transform node, which holds as long as these handlers are
// registered for this class and those derived from it.
zTransformNode* T(void* o) { return (zTransformNode*)o; }

// flag setters and getters
void n_setactive(void* o, zCmd* cmd) { T(o)->SetActive(cmd->In()->GetB()); }
void n_isactive(void* o, zCmd* cmd) { cmd->Out()->SetB(T(o)->IsActive()); }
void n_setlockviewer(void* o, zCmd* cmd) { T(o)->SetLockViewer(cmd->In()->GetB()); }
void n_islockviewer(void* o, zCmd* cmd) { cmd->Out()->SetB(T(o)->GetLockViewer()); }
void n_setignoreparent(void* o, zCmd* cmd) { T(o)->SetIgnoreParent(cmd->In()->GetB()); }
void n_isparentignored(void* o, zCmd* cmd) { cmd->Out()->SetB(T(o)->GetIgnoreParent()); }
void n_setsprite(void* o, zCmd* cmd) { T(o)->SetSprite(cmd->In()->GetB()); }
void n_issprite(void* o, zCmd* cmd) { cmd->Out()->SetB(T(o)->GetSprite()); }
void n_setbillboard(void* o, zCmd* cmd) { T(o)->SetBillboard(cmd->In()->GetB()); }
void n_isbillboard(void* o, zCmd* cmd) { cmd->Out()->SetB(T(o)->GetBillboard()); }
void n_setviewspace(void* o, zCmd* cmd) { T(o)->SetViewSpace(cmd->In()->GetB()); }
void n_isviewspace(void* o, zCmd* cmd) { cmd->Out()->SetB(T(o)->GetViewSpace()); }

void n_setposition(void* o, zCmd* cmd) { T(o)->SetPosition(In3(cmd)); }

// Reads the whole position, changes one part and sets it again, so y and z keep their values. The
// two handlers below do the same for their axes.
void
n_setposx(void* o, zCmd* cmd)
{
    vector3 p = T(o)->GetPosition();
    p.x = cmd->In()->GetF();
    T(o)->SetPosition(p);
}

void
n_setposy(void* o, zCmd* cmd)
{
    vector3 p = T(o)->GetPosition();
    p.y = cmd->In()->GetF();
    T(o)->SetPosition(p);
}

void
n_setposz(void* o, zCmd* cmd)
{
    vector3 p = T(o)->GetPosition();
    p.z = cmd->In()->GetF();
    T(o)->SetPosition(p);
}

void n_getposition(void* o, zCmd* cmd) { Out3(cmd, T(o)->GetPosition()); }

// The three inputs are read as degrees first and converted afterwards, since SetEuler takes
// radians.
void
n_seteuler(void* o, zCmd* cmd)
{
    vector3 d = In3(cmd);
    T(o)->SetEuler(vector3(Rad(d.x), Rad(d.y), Rad(d.z)));
}

// The stored angles are already radians, so just the new one is converted; converting all three
// would shrink y and z with every call.
void
n_seteulerx(void* o, zCmd* cmd)
{
    vector3 e = T(o)->GetEuler();
    e.x = Rad(cmd->In()->GetF());
    T(o)->SetEuler(e);
}

void
n_seteulery(void* o, zCmd* cmd)
{
    vector3 e = T(o)->GetEuler();
    e.y = Rad(cmd->In()->GetF());
    T(o)->SetEuler(e);
}

void
n_seteulerz(void* o, zCmd* cmd)
{
    vector3 e = T(o)->GetEuler();
    e.z = Rad(cmd->In()->GetF());
    T(o)->SetEuler(e);
}

void
n_geteuler(void* o, zCmd* cmd)
{
    const vector3& e = T(o)->GetEuler();
    Out3(cmd, vector3(Deg(e.x), Deg(e.y), Deg(e.z)));
}

// The scalar part w comes last, in the setter, the getter and the saved command alike. The values
// are passed on without being normalized here.
void
n_setquat(void* o, zCmd* cmd)
{
    quaternion q;
    q.x = cmd->In()->GetF();
    q.y = cmd->In()->GetF();
    q.z = cmd->In()->GetF();
    q.w = cmd->In()->GetF();
    T(o)->SetQuat(q);
}

void
n_getquat(void* o, zCmd* cmd)
{
    const quaternion& q = T(o)->GetQuat();
    cmd->Out()->SetF(q.x);
    cmd->Out()->SetF(q.y);
    cmd->Out()->SetF(q.z);
    cmd->Out()->SetF(q.w);
}

void n_setscale(void* o, zCmd* cmd) { T(o)->SetScale(In3(cmd)); }
void n_getscale(void* o, zCmd* cmd) { Out3(cmd, T(o)->GetScale()); }
void n_setscalepivot(void* o, zCmd* cmd) { T(o)->SetScalePivot(In3(cmd)); }
void n_getscalepivot(void* o, zCmd* cmd) { Out3(cmd, T(o)->GetScalePivot()); }
void n_setrotatepivot(void* o, zCmd* cmd) { T(o)->SetRotatePivot(In3(cmd)); }
void n_getrotatepivot(void* o, zCmd* cmd) { Out3(cmd, T(o)->GetRotatePivot()); }
void n_hasscalepivot(void* o, zCmd* cmd) { cmd->Out()->SetB(T(o)->HasScalePivot()); }
void n_hasrotatepivot(void* o, zCmd* cmd) { cmd->Out()->SetB(T(o)->HasRotatePivot()); }

// An exact comparison without tolerance: a position of 0.00001 still counts as changed and is
// saved, while negative zero counts as zero.
bool
IsZero(const vector3& v)
{
    return (0.0f == v.x) && (0.0f == v.y) && (0.0f == v.z);
}
} // namespace

//------------------------------------------------------------------------------
void
ztransformnode_cmds(zClass* cl)
{
    // A signature reads outputs, name, inputs, with v for none, b for bool and f for float.
    // "v_setquat_ffff" thus returns nothing and takes four floats, and its handler must read
    // exactly as many arguments as there are letters.
    cl->BeginCmds();
    cl->AddCmd("v_setactive_b", zCmdId("SACT"), n_setactive);
    cl->AddCmd("b_isactive_v", zCmdId("IACT"), n_isactive);
    cl->AddCmd("v_setlockviewer_b", zCmdId("SLKV"), n_setlockviewer);
    cl->AddCmd("b_islockviewer_v", zCmdId("ILKV"), n_islockviewer);
    cl->AddCmd("v_setignoreparent_b", zCmdId("SIPS"), n_setignoreparent);
    cl->AddCmd("b_isparentignored_v", zCmdId("IIPS"), n_isparentignored);
    cl->AddCmd("v_setsprite_b", zCmdId("SSPR"), n_setsprite);
    cl->AddCmd("b_issprite_v", zCmdId("ISPR"), n_issprite);
    cl->AddCmd("v_setbillboard_b", zCmdId("SBLB"), n_setbillboard);
    cl->AddCmd("b_isbillboard_v", zCmdId("IBLB"), n_isbillboard);
    cl->AddCmd("v_setviewspace_b", zCmdId("SVSP"), n_setviewspace);
    cl->AddCmd("b_isviewspace_v", zCmdId("IVSP"), n_isviewspace);
    cl->AddCmd("v_setposition_fff", zCmdId("SPOS"), n_setposition);
    cl->AddCmd("v_setposx_f", zCmdId("SPOX"), n_setposx);
    cl->AddCmd("v_setposy_f", zCmdId("SPOY"), n_setposy);
    cl->AddCmd("v_setposz_f", zCmdId("SPOZ"), n_setposz);
    cl->AddCmd("fff_getposition_v", zCmdId("GPOS"), n_getposition);
    cl->AddCmd("v_seteuler_fff", zCmdId("SEUL"), n_seteuler);
    cl->AddCmd("v_seteulerx_f", zCmdId("SEUX"), n_seteulerx);
    cl->AddCmd("v_seteulery_f", zCmdId("SEUY"), n_seteulery);
    cl->AddCmd("v_seteulerz_f", zCmdId("SEUZ"), n_seteulerz);
    cl->AddCmd("fff_geteuler_v", zCmdId("GEUL"), n_geteuler);
    cl->AddCmd("v_setquat_ffff", zCmdId("SQUT"), n_setquat);
    cl->AddCmd("ffff_getquat_v", zCmdId("GQUT"), n_getquat);
    cl->AddCmd("v_setscale_fff", zCmdId("SSCL"), n_setscale);
    cl->AddCmd("fff_getscale_v", zCmdId("GSCL"), n_getscale);
    cl->AddCmd("v_setscalepivot_fff", zCmdId("SSCP"), n_setscalepivot);
    cl->AddCmd("fff_getscalepivot_v", zCmdId("GSCP"), n_getscalepivot);
    cl->AddCmd("v_setrotatepivot_fff", zCmdId("SRTP"), n_setrotatepivot);
    cl->AddCmd("fff_getrotatepivot_v", zCmdId("GRTP"), n_getrotatepivot);
    cl->AddCmd("b_hasscalepivot_v", zCmdId("HSCP"), n_hasscalepivot);
    cl->AddCmd("b_hasrotatepivot_v", zCmdId("HRTP"), n_hasrotatepivot);
    cl->EndCmds();
}

//------------------------------------------------------------------------------
bool
zTransformNode::SaveCmds(zPersistServer* ps)
{
    // The base class writes its commands first; if that fails, nothing of this class is written.
    if (!zSceneNode::SaveCmds(ps))
    {
        return false;
    }
    // The constructor sets Active and no other flag. So Active is saved when it is off and the
    // others when they are on, and a node with untouched flags adds no flag commands.
    if (!this->IsActive())
    {
        PutB(ps, this, zCmdId("SACT"), false);
    }
    if (this->GetLockViewer())
    {
        PutB(ps, this, zCmdId("SLKV"), true);
    }
    if (this->GetIgnoreParent())
    {
        PutB(ps, this, zCmdId("SIPS"), true);
    }
    if (this->GetSprite())
    {
        PutB(ps, this, zCmdId("SSPR"), true);
    }
    if (this->GetBillboard())
    {
        PutB(ps, this, zCmdId("SBLB"), true);
    }
    if (this->GetViewSpace())
    {
        PutB(ps, this, zCmdId("SVSP"), true);
    }
    this->SaveTransformCmds(ps);
    return true;
}

//------------------------------------------------------------------------------
void
zTransformNode::SaveTransformCmds(zPersistServer* ps)
{
    const transform44& t = this->transform;
    if (!IsZero(t.gettranslation()))
    {
        Put3(ps, this, zCmdId("SPOS"), t.gettranslation());
    }
    // The rotation is saved in the form the transform currently holds, Euler angles or quaternion,
    // so one rotation command at most is written and neither can override the other on loading.
    if (t.iseulerrotation())
    {
        const vector3& e = t.geteuler();
        if (!IsZero(e))
        {
            // Back to degrees, because n_seteuler converts on loading: a stored 1.5708 is written
            // as about 90.
            Put3(ps, this, zCmdId("SEUL"), vector3(Deg(e.x), Deg(e.y), Deg(e.z)));
        }
    }
    else
    {
        const quaternion& q = t.getquat();
        // The identity rotation is (0, 0, 0, 1), so w is compared with one rather than zero.
        if ((0.0f != q.x) || (0.0f != q.y) || (0.0f != q.z) || (1.0f != q.w))
        {
            zCmd* cmd = ps->GetCmd(this, zCmdId("SQUT"));
            cmd->In()->SetF(q.x);
            cmd->In()->SetF(q.y);
            cmd->In()->SetF(q.z);
            cmd->In()->SetF(q.w);
            ps->PutCmd(cmd);
        }
    }
    const vector3& s = t.getscale();
    // Scale starts at one on each axis, so IsZero does not fit here. A single differing axis
    // causes all three values to be written.
    if ((1.0f != s.x) || (1.0f != s.y) || (1.0f != s.z))
    {
        Put3(ps, this, zCmdId("SSCL"), s);
    }
    if (t.isrotatepivot() && !IsZero(t.getrotatepivot()))
    {
        Put3(ps, this, zCmdId("SRTP"), t.getrotatepivot());
    }
    if (t.isscalepivot() && !IsZero(t.getscalepivot()))
    {
        Put3(ps, this, zCmdId("SSCP"), t.getscalepivot());
    }
}
