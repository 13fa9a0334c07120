//------------------------------------------------------------------------------
//  zenv.cc
//------------------------------------------------------------------------------
#include "engine/kernel/zenv.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zpersistserver.h"

//------------------------------------------------------------------------------
const char*
zEnv::GetTypeName() const
{
    // Void, the type before the first set, falls to the default.
    switch (this->GetType())
    {
        case zArg::Int: return "int";
        case zArg::Float: return "float";
        case zArg::String: return "string";
        case zArg::Bool: return "bool";
        case zArg::Object: return "object";
        case zArg::Float4: return "float4";
        default: return "void";
    }
}

//------------------------------------------------------------------------------
bool
zEnv::SaveCmds(zPersistServer* ps)
{
    if (!zRoot::SaveCmds(ps))
    {
        return false;
    }
    zCmd* cmd = 0;
    // The value's type picks the command. The ids are the ones zenv_cmds registers for the set
    // commands, so an id changed there has to change here as well.
    switch (this->GetType())
    {
        case zArg::Int:
            cmd = ps->GetCmd(this, zCmdId("SETI"));
            cmd->In()->SetI(this->GetI());
            break;
        case zArg::Float:
            cmd = ps->GetCmd(this, zCmdId("SETF"));
            cmd->In()->SetF(this->GetF());
            break;
        case zArg::String:
            cmd = ps->GetCmd(this, zCmdId("SETS"));
            cmd->In()->SetS(this->GetS());
            break;
        case zArg::Bool:
            cmd = ps->GetCmd(this, zCmdId("SETB"));
            cmd->In()->SetB(this->GetB());
            break;
        case zArg::Object:
            cmd = ps->GetCmd(this, zCmdId("SETO"));
            cmd->In()->SetO(this->GetO());
            break;
        case zArg::Float4:
        {
            cmd = ps->GetCmd(this, zCmdId("STV4"));
            // The four parts go in as x, y, z, w, the order in which n_setf4 takes them out again.
            const zFloat4& v = this->GetF4();
            cmd->In()->SetF(v.x);
            cmd->In()->SetF(v.y);
            cmd->In()->SetF(v.z);
            cmd->In()->SetF(v.w);
            break;
        }
        default:
            // A value that was never set has no set command: cmd stays 0, nothing more is written,
            // and the save still counts as a success.
            break;
    }
    if (cmd)
    {
        ps->PutCmd(cmd);
    }
    return true;
}

//------------------------------------------------------------------------------
//  Script commands of class "zenv". A get or set of the wrong type changes
//  nothing: it prints a line and a get returns the empty value.
//------------------------------------------------------------------------------
namespace
{
bool
CheckGet(zEnv* env, zArg::Type t, const char* cmdName)
{
    // A get needs the exact type, so a value still Void fails here for each of the get commands
    // and is reported as "void".
    if (env->GetType() == t)
    {
        return true;
    }
    z_printf("zEnv '%s': %s on a value of type %s\n", Core::QuotedText(env->GetFullName().Get()).Get(), cmdName, env->GetTypeName());
    return false;
}

bool
CheckSet(zEnv* env, zArg::Type t, const char* cmdName)
{
    // Looser than CheckGet, since a Void value takes any type. After a first seti, another seti
    // passes, while setf is refused because the type is then int.
    if (env->Accepts(t))
    {
        return true;
    }
    z_printf("zEnv '%s': %s on a value of type %s\n", Core::QuotedText(env->GetFullName().Get()).Get(), cmdName, env->GetTypeName());
    return false;
}

void
n_gettype(void* o, zCmd* cmd)
{
    cmd->Out()->SetS(((zEnv*)o)->GetTypeName());
}

void
n_geti(void* o, zCmd* cmd)
{
    zEnv* env = (zEnv*)o;
    // The check comes first, so GetI runs only on a value that holds an int. The other get
    // handlers follow the same pattern with their own type.
    cmd->Out()->SetI(CheckGet(env, zArg::Int, "geti") ? env->GetI() : 0);
}

void
n_getf(void* o, zCmd* cmd)
{
    zEnv* env = (zEnv*)o;
    cmd->Out()->SetF(CheckGet(env, zArg::Float, "getf") ? env->GetF() : 0.0f);
}

void
n_getb(void* o, zCmd* cmd)
{
    zEnv* env = (zEnv*)o;
    cmd->Out()->SetB(CheckGet(env, zArg::Bool, "getb") ? env->GetB() : false);
}

void
n_gets(void* o, zCmd* cmd)
{
    zEnv* env = (zEnv*)o;
    cmd->Out()->SetS(CheckGet(env, zArg::String, "gets") ? env->GetS() : "");
}

void
n_geto(void* o, zCmd* cmd)
{
    zEnv* env = (zEnv*)o;
    // A null object is the answer to a refused get, but also to a held reference that has emptied;
    // s_gettype_v tells the two apart.
    cmd->Out()->SetO(CheckGet(env, zArg::Object, "geto") ? env->GetO() : 0);
}

void
n_getf4(void* o, zCmd* cmd)
{
    zEnv* env = (zEnv*)o;
    // The zeros stay when the check fails. All four floats are written in either case, because the
    // command's signature promises four results.
    zFloat4 v = { 0.0f, 0.0f, 0.0f, 0.0f };
    if (CheckGet(env, zArg::Float4, "getf4"))
    {
        v = env->GetF4();
    }
    cmd->Out()->SetF(v.x);
    cmd->Out()->SetF(v.y);
    cmd->Out()->SetF(v.z);
    cmd->Out()->SetF(v.w);
}

void
n_seti(void* o, zCmd* cmd)
{
    zEnv* env = (zEnv*)o;
    // The argument is taken out before the check, so a refused set has read its input too and only
    // the store is skipped.
    int v = cmd->In()->GetI();
    if (CheckSet(env, zArg::Int, "seti"))
    {
        env->SetI(v);
    }
}

void
n_setf(void* o, zCmd* cmd)
{
    zEnv* env = (zEnv*)o;
    float v = cmd->In()->GetF();
    if (CheckSet(env, zArg::Float, "setf"))
    {
        env->SetF(v);
    }
}

void
n_setb(void* o, zCmd* cmd)
{
    zEnv* env = (zEnv*)o;
    bool v = cmd->In()->GetB();
    if (CheckSet(env, zArg::Bool, "setb"))
    {
        env->SetB(v);
    }
}

void
n_sets(void* o, zCmd* cmd)
{
    zEnv* env = (zEnv*)o;
    const char* v = cmd->In()->GetS();
    if (CheckSet(env, zArg::String, "sets"))
    {
        env->SetS(v);
    }
}

void
n_seto(void* o, zCmd* cmd)
{
    zEnv* env = (zEnv*)o;
    zRoot* v = cmd->In()->GetO();
    // An object value keeps its type when its reference empties, so it can be given another object
    // later but never a number or a text.
    if (CheckSet(env, zArg::Object, "seto"))
    {
        env->SetO(v);
    }
}

void
n_setf4(void* o, zCmd* cmd)
{
    zEnv* env = (zEnv*)o;
    zFloat4 v;
    // Each GetF takes the next argument, so these four statements must stay in this order. Written
    // as one call's arguments, they could run in any order.
    v.x = cmd->In()->GetF();
    v.y = cmd->In()->GetF();
    v.z = cmd->In()->GetF();
    v.w = cmd->In()->GetF();
    if (CheckSet(env, zArg::Float4, "setf4"))
    {
        env->SetF4(v);
    }
}

void
zenv_cmds(zClass* cl)
{
    // a value of its own; an object it holds is a reference that empties
    cl->SetDataClassOnly();
    // A signature reads results, name, arguments, with v for none: "ffff_getf4_v" gives four
    // floats and takes nothing, "v_setf4_ffff" the reverse. The letters have to agree with what
    // the handler reads and writes.
    cl->BeginCmds();
    cl->AddCmd("s_gettype_v", zCmdId("GTYP"), n_gettype);
    cl->AddCmd("i_geti_v", zCmdId("GETI"), n_geti);
    cl->AddCmd("f_getf_v", zCmdId("GETF"), n_getf);
    cl->AddCmd("b_getb_v", zCmdId("GETB"), n_getb);
    cl->AddCmd("s_gets_v", zCmdId("GETS"), n_gets);
    cl->AddCmd("o_geto_v", zCmdId("GETO"), n_geto);
    cl->AddCmd("ffff_getf4_v", zCmdId("GTV4"), n_getf4);
    cl->AddCmd("v_seti_i", zCmdId("SETI"), n_seti);
    cl->AddCmd("v_setf_f", zCmdId("SETF"), n_setf);
    cl->AddCmd("v_setb_b", zCmdId("SETB"), n_setb);
    cl->AddCmd("v_sets_s", zCmdId("SETS"), n_sets);
    cl->AddCmd("v_seto_o", zCmdId("SETO"), n_seto);
    cl->AddCmd("v_setf4_ffff", zCmdId("STV4"), n_setf4);
    cl->EndCmds();
}
} // namespace

// The name "zenv" is what zFileServer2::SetAssign passes to New, so both places must use the same
// text.
zImplementClass("zenv", zEnv, "zroot", zenv_cmds)
