//------------------------------------------------------------------------------
//  zshadownode_cmds.cc
//  Script commands of class "zshadownode" and the commands it saves itself
//  with.
//------------------------------------------------------------------------------
#include "engine/kernel/zclass.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zpersistserver.h"
#include "engine/scene/zshadownode.h"

namespace
{
// Gives scripts access to the mesh name and group index of a shadow node, with N casting the
// untyped object pointer unchecked in each handler. Saving goes the other way: SaveCmds writes the
// setter commands, under the same ids as registered here, so that replaying them restores both
// values.
zShadowNode* N(void* o) { return (zShadowNode*)o; }

void n_setmesh(void* o, zCmd* cmd) { N(o)->SetMesh(cmd->In()->GetS()); }
void n_getmesh(void* o, zCmd* cmd) { cmd->Out()->SetS(N(o)->GetMesh()); }
void n_setgroupindex(void* o, zCmd* cmd) { N(o)->SetGroupIndex(cmd->In()->GetI()); }
void n_getgroupindex(void* o, zCmd* cmd) { cmd->Out()->SetI(N(o)->GetGroupIndex()); }
} // namespace

//------------------------------------------------------------------------------
void
zshadownode_cmds(zClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_setmesh_s", zCmdId("SSHM"), n_setmesh);
    cl->AddCmd("s_getmesh_v", zCmdId("GSHM"), n_getmesh);
    cl->AddCmd("v_setgroupindex_i", zCmdId("SSMG"), n_setgroupindex);
    // the int argument is declared by the stored scripts and read by nobody
    cl->AddCmd("i_getgroupindex_i", zCmdId("GSMG"), n_getgroupindex);
    cl->EndCmds();
}

//------------------------------------------------------------------------------
bool
zShadowNode::SaveCmds(zPersistServer* ps)
{
    // The base commands go first; when they fail, nothing of this class is written.
    if (!zTransformNode::SaveCmds(ps))
    {
        return false;
    }
    // Each command is fetched, given its argument and then put; cmd is reused for the second only
    // after the first is put.
    zCmd* cmd = ps->GetCmd(this, zCmdId("SSHM"));
    cmd->In()->SetS(this->GetMesh());
    ps->PutCmd(cmd);
    cmd = ps->GetCmd(this, zCmdId("SSMG"));
    cmd->In()->SetI(this->groupIndex);
    ps->PutCmd(cmd);
    return true;
}
