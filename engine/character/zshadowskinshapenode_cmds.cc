//------------------------------------------------------------------------------
//  zshadowskinshapenode_cmds.cc
//  Script commands of class "zshadowskinshapenode" and the commands it
//  saves itself with.
//------------------------------------------------------------------------------
#include "engine/character/zshadowskinshapenode.h"
#include "engine/kernel/zclass.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zpersistserver.h"

namespace
{
// Connects the node's two string settings, mesh and skin animator path, to script commands and to
// saving. The handlers get the node as an untyped pointer, cast it with N and move the string
// between the command's arguments and the node. SaveCmds writes the same settings as calls of the
// setter commands, so the ids it uses must match those registered in zshadowskinshapenode_cmds.
zShadowSkinShapeNode* N(void* o) { return (zShadowSkinShapeNode*)o; }

void n_setmesh(void* o, zCmd* cmd) { N(o)->SetMesh(cmd->In()->GetS()); }
void n_getmesh(void* o, zCmd* cmd) { cmd->Out()->SetS(N(o)->GetMesh()); }
void n_setskinanimator(void* o, zCmd* cmd) { N(o)->SetSkinAnimator(cmd->In()->GetS()); }
void n_getskinanimator(void* o, zCmd* cmd) { cmd->Out()->SetS(N(o)->GetSkinAnimator()); }
} // namespace

//------------------------------------------------------------------------------
void
zshadowskinshapenode_cmds(zClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_setmesh_s", zCmdId("SSHM"), n_setmesh);
    cl->AddCmd("s_getmesh_v", zCmdId("GSHM"), n_getmesh);
    cl->AddCmd("v_setskinanimator_s", zCmdId("SSKA"), n_setskinanimator);
    cl->AddCmd("s_getskinanimator_v", zCmdId("GSKA"), n_getskinanimator);
    cl->EndCmds();
}

//------------------------------------------------------------------------------
bool
zShadowSkinShapeNode::SaveCmds(zPersistServer* ps)
{
    // The parent's commands go first, and if they fail nothing of this class is written.
    if (!zTransformNode::SaveCmds(ps))
    {
        return false;
    }
    // Both setters are written even when their string is empty.
    zCmd* cmd = ps->GetCmd(this, zCmdId("SSHM"));
    cmd->In()->SetS(this->GetMesh());
    ps->PutCmd(cmd);
    cmd = ps->GetCmd(this, zCmdId("SSKA"));
    cmd->In()->SetS(this->GetSkinAnimator());
    ps->PutCmd(cmd);
    return true;
}
