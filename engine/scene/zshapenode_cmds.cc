//------------------------------------------------------------------------------
//  zshapenode_cmds.cc
//  Script commands of class "zshapenode" and the commands it saves itself
//  with.
//------------------------------------------------------------------------------
#include "engine/kernel/zclass.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zpersistserver.h"
#include "engine/scene/zshapenode.h"

namespace
{
// Turns script commands into calls on a shape node and writes the node out as a list of those
// setter commands. Each handler reads its arguments from the command's In side or puts its result
// on the Out side. SaveCmds uses the ids registered in zshapenode_cmds, so an id or argument order
// changed in one place has to change in the other.
zShapeNode* N(void* o) { return (zShapeNode*)o; }

void
n_setmesh(void* o, zCmd* cmd)
{
    const char* s = cmd->In()->GetS();
    // SetMesh asserts on null, so a null string is passed on as an empty name, meaning no mesh.
    N(o)->SetMesh(s ? s : "");
}

void n_getmesh(void* o, zCmd* cmd) { cmd->Out()->SetS(N(o)->GetMesh()); }
void n_setgroupindex(void* o, zCmd* cmd) { N(o)->SetGroupIndex(cmd->In()->GetI()); }
void n_getgroupindex(void* o, zCmd* cmd) { cmd->Out()->SetI(N(o)->GetGroupIndex()); }
void n_setmeshresourceloader(void* o, zCmd* cmd) { N(o)->SetMeshResourceLoader(cmd->In()->GetS()); }
void n_getmeshresourceloader(void* o, zCmd* cmd) { cmd->Out()->SetS(N(o)->GetMeshResourceLoader()); }
void n_setneedsvertexshader(void* o, zCmd* cmd) { N(o)->SetNeedsVertexShader(cmd->In()->GetB()); }
void n_getneedsvertexshader(void* o, zCmd* cmd) { cmd->Out()->SetB(N(o)->GetNeedsVertexShader()); }

void
n_setscissorrect(void* o, zCmd* cmd)
{
    // Each read takes the next argument. Separate statements fix the order min x, min y, max x,
    // max y, which C++ would not guarantee for reads placed inside the constructor calls.
    float x0 = cmd->In()->GetF();
    float y0 = cmd->In()->GetF();
    float x1 = cmd->In()->GetF();
    float y1 = cmd->In()->GetF();
    N(o)->SetScissorRect(rectangle(vector2(x0, y0), vector2(x1, y1)));
}

void
n_getscissorrect(void* o, zCmd* cmd)
{
    const rectangle& r = N(o)->GetScissorRect();
    cmd->Out()->SetF(r.vmin.x);
    cmd->Out()->SetF(r.vmin.y);
    cmd->Out()->SetF(r.vmax.x);
    cmd->Out()->SetF(r.vmax.y);
}
} // namespace

//------------------------------------------------------------------------------
void
zshapenode_cmds(zClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_setmesh_s", zCmdId("SMSH"), n_setmesh);
    cl->AddCmd("s_getmesh_v", zCmdId("GMSH"), n_getmesh);
    cl->AddCmd("v_setgroupindex_i", zCmdId("SGRI"), n_setgroupindex);
    cl->AddCmd("i_getgroupindex_v", zCmdId("GGRI"), n_getgroupindex);
    cl->AddCmd("v_setmeshresourceloader_s", zCmdId("SMRL"), n_setmeshresourceloader);
    cl->AddCmd("s_getmeshresourceloader_v", zCmdId("GMRL"), n_getmeshresourceloader);
    cl->AddCmd("v_setneedsvertexshader_b", zCmdId("SNVS"), n_setneedsvertexshader);
    cl->AddCmd("b_getneedsvertexshader_v", zCmdId("GNVS"), n_getneedsvertexshader);
    cl->AddCmd("v_setscissorrect_ffff", zCmdId("SSCS"), n_setscissorrect);
    cl->AddCmd("ffff_getscissorrect_v", zCmdId("GSCS"), n_getscissorrect);
    cl->EndCmds();
}

//------------------------------------------------------------------------------
bool
zShapeNode::SaveCmds(zPersistServer* ps)
{
    if (!zMaterialNode::SaveCmds(ps))
    {
        return false;
    }
    // GetMesh gives null for an empty name; this command is written either way.
    zCmd* cmd = ps->GetCmd(this, zCmdId("SMSH"));
    cmd->In()->SetS(this->GetMesh());
    ps->PutCmd(cmd);

    cmd = ps->GetCmd(this, zCmdId("SGRI"));
    cmd->In()->SetI(this->groupIndex);
    ps->PutCmd(cmd);

    // The getter gives null unless the path names an object, and then no loader command is
    // written.
    const char* loader = this->GetMeshResourceLoader();
    if (loader)
    {
        cmd = ps->GetCmd(this, zCmdId("SMRL"));
        cmd->In()->SetS(loader);
        ps->PutCmd(cmd);
    }

    cmd = ps->GetCmd(this, zCmdId("SNVS"));
    cmd->In()->SetB(this->GetNeedsVertexShader());
    ps->PutCmd(cmd);

    // Replaying SSCS switches the rectangle on, so the command is written only while it is on; a
    // rectangle that is switched off is left out together with its numbers.
    if (this->hasScissorRect)
    {
        cmd = ps->GetCmd(this, zCmdId("SSCS"));
        cmd->In()->SetF(this->scissorRect.vmin.x);
        cmd->In()->SetF(this->scissorRect.vmin.y);
        cmd->In()->SetF(this->scissorRect.vmax.x);
        cmd->In()->SetF(this->scissorRect.vmax.y);
        ps->PutCmd(cmd);
    }
    return true;
}
