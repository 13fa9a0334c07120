//------------------------------------------------------------------------------
//  zabstractshadernode_cmds.cc
//  Script commands of class "zabstractshadernode" and the commands it saves
//  itself with. Parameters are named as the shaders name them.
//------------------------------------------------------------------------------
#include "engine/kernel/zclass.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zpersistserver.h"
#include "engine/scene/zabstractshadernode.h"

namespace
{
// Gives scripts access to the node's uv transforms, textures and typed arguments, and saves that
// state as the same commands. Each handler takes its inputs from the command in order, calls the
// node and writes any results back. Layer and Held vet script values first, so a bad layer or
// parameter prints a line instead of reaching an assert or a fatal lookup. SaveCmds fills the
// setter commands in the order their handlers read them, so both sides must change together.
zAbstractShaderNode* N(void* o) { return (zAbstractShaderNode*)o; }
// Consumes the next input string, so a handler has to call it before it reads the values that
// follow.
zShaderState::Param P(zCmd* cmd) { return zShaderState::StringToParam(cmd->In()->GetS()); }

// a layer from a script; outside 0..3 it prints a line and is refused
bool
Layer(void* o, zCmd* cmd, int& layer)
{
    // Written even when the layer is refused, so callers must test the result before they use it
    // as an index.
    layer = cmd->In()->GetI();
    if (layer < 0 || layer >= zAbstractShaderNode::MaxTextureStages)
    {
        z_printf("zAbstractShaderNode '%s': invalid texture layer %d\n", Core::QuotedText(N(o)->GetName()).Get(), layer);
        return false;
    }
    return true;
}

void
Out2(zCmd* cmd, const vector2& v)
{
    cmd->Out()->SetF(v.x);
    cmd->Out()->SetF(v.y);
}

vector2
In2(zCmd* cmd)
{
    // Two statements fix the order: C++ does not specify which function argument is evaluated
    // first, so two GetF calls inside the constructor could swap u and v.
    float u = cmd->In()->GetF();
    float v = cmd->In()->GetF();
    return vector2(u, v);
}

// a getter of a parameter the node does not hold prints a line and returns 0
bool
Held(void* o, zShaderState::Param p, const char* name, zShaderArg::Type type)
{
    // HasParam has to come first because GetArg on a parameter that is not held is fatal. The type
    // must match too: a float asked for as an int is refused.
    if (N(o)->HasParam(p) && N(o)->GetShaderParams().GetArg(p).GetType() == type)
    {
        return true;
    }
    z_printf("zAbstractShaderNode '%s': no parameter '%s' of that type\n", Core::QuotedText(N(o)->GetName()).Get(), Core::QuotedText(name ? name : "").Get());
    return false;
}

void
n_setuvpos(void* o, zCmd* cmd)
{
    int l;
    vector2 v;
    bool ok = Layer(o, cmd, l);
    // Read even when the layer was refused, so the command's inputs are consumed in full either
    // way.
    v = In2(cmd);
    if (ok)
        N(o)->SetUvPos(l, v);
}

void
n_getuvpos(void* o, zCmd* cmd)
{
    int l;
    // Two floats go out in every case; a refused layer gives a default vector2.
    Out2(cmd, Layer(o, cmd, l) ? N(o)->GetUvPos(l) : vector2());
}

void
n_setuveuler(void* o, zCmd* cmd)
{
    int l;
    bool ok = Layer(o, cmd, l);
    vector2 v = In2(cmd);
    if (ok)
        N(o)->SetUvEuler(l, v);
}

void
n_getuveuler(void* o, zCmd* cmd)
{
    int l;
    Out2(cmd, Layer(o, cmd, l) ? N(o)->GetUvEuler(l) : vector2());
}

void
n_setuvscale(void* o, zCmd* cmd)
{
    int l;
    bool ok = Layer(o, cmd, l);
    vector2 v = In2(cmd);
    if (ok)
        N(o)->SetUvScale(l, v);
}

void
n_getuvscale(void* o, zCmd* cmd)
{
    int l;
    // A refused layer reads as scale 1, 1, the value an untouched layer has.
    Out2(cmd, Layer(o, cmd, l) ? N(o)->GetUvScale(l) : vector2(1.0f, 1.0f));
}

void
n_settexture(void* o, zCmd* cmd)
{
    zShaderState::Param p = P(cmd);
    const char* name = cmd->In()->GetS();
    // SetTexture asserts on null, so a null string becomes an empty name, which LoadTexture passes
    // over.
    N(o)->SetTexture(p, name ? name : "");
}

void
n_gettexture(void* o, zCmd* cmd)
{
    cmd->Out()->SetS(N(o)->GetTexture(P(cmd)));
}

void
n_setint(void* o, zCmd* cmd)
{
    // The parameter name is the first input and has to be read before the number.
    zShaderState::Param p = P(cmd);
    N(o)->SetInt(p, cmd->In()->GetI());
}

void
n_getint(void* o, zCmd* cmd)
{
    // Kept beside the parameter because Held prints the name as the script gave it.
    const char* name = cmd->In()->GetS();
    zShaderState::Param p = zShaderState::StringToParam(name);
    cmd->Out()->SetI(Held(o, p, name, zShaderArg::Int) ? N(o)->GetInt(p) : 0);
}

void
n_setfloat(void* o, zCmd* cmd)
{
    zShaderState::Param p = P(cmd);
    N(o)->SetFloat(p, cmd->In()->GetF());
}

void
n_getfloat(void* o, zCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    zShaderState::Param p = zShaderState::StringToParam(name);
    cmd->Out()->SetF(Held(o, p, name, zShaderArg::Float) ? N(o)->GetFloat(p) : 0.0f);
}

void
n_setvector(void* o, zCmd* cmd)
{
    zShaderState::Param p = P(cmd);
    vector4 v;
    // One statement per component keeps the order x, y, z, w, the order in which SaveCmds writes
    // them.
    v.x = cmd->In()->GetF();
    v.y = cmd->In()->GetF();
    v.z = cmd->In()->GetF();
    v.w = cmd->In()->GetF();
    N(o)->SetVector(p, v);
}

void
n_getvector(void* o, zCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    zShaderState::Param p = zShaderState::StringToParam(name);
    // Starts at zero because four floats are put out even when Held refuses the parameter.
    vector4 v(0.0f, 0.0f, 0.0f, 0.0f);
    if (Held(o, p, name, zShaderArg::Float4))
        v = N(o)->GetVector(p);
    cmd->Out()->SetF(v.x);
    cmd->Out()->SetF(v.y);
    cmd->Out()->SetF(v.z);
    cmd->Out()->SetF(v.w);
}

void
n_getmatrix(void* o, zCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    zShaderState::Param p = zShaderState::StringToParam(name);
    matrix44 m;
    if (Held(o, p, name, zShaderArg::Matrix44))
        m = N(o)->GetMatrix(p);
    // Sixteen floats go out row by row, so m[1][0] is the fifth. n_setmatrix reads and SaveCmds
    // writes in the same order.
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++)
            cmd->Out()->SetF(m.m[r][c]);
}

void
n_setmatrix(void* o, zCmd* cmd)
{
    zShaderState::Param p = P(cmd);
    matrix44 m;
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++)
            m.m[r][c] = cmd->In()->GetF();
    N(o)->SetMatrix(p, m);
}

// Saves one uv value: takes a command for the id, fills in layer, x and y as the "iff" setters
// read them, and hands it to the persist server.
void
PutUv(zPersistServer* ps, zRoot* obj, uint32_t id, int layer, const vector2& v)
{
    zCmd* cmd = ps->GetCmd(obj, id);
    cmd->In()->SetI(layer);
    cmd->In()->SetF(v.x);
    cmd->In()->SetF(v.y);
    ps->PutCmd(cmd);
}
} // namespace

//------------------------------------------------------------------------------
void
zabstractshadernode_cmds(zClass* cl)
{
    // A name carries its signature: outputs, command, inputs. "v_setuvpos_iff" returns nothing and
    // takes an int and two floats. The signature has to match what the handler reads and writes,
    // and the setter ids have to match those in SaveCmds.
    cl->BeginCmds();
    cl->AddCmd("v_setuvpos_iff", zCmdId("SUVP"), n_setuvpos);
    cl->AddCmd("ff_getuvpos_i", zCmdId("GUVP"), n_getuvpos);
    cl->AddCmd("v_setuveuler_iff", zCmdId("SUVE"), n_setuveuler);
    cl->AddCmd("ff_getuveuler_i", zCmdId("GUVE"), n_getuveuler);
    cl->AddCmd("v_setuvscale_iff", zCmdId("SUVS"), n_setuvscale);
    cl->AddCmd("ff_getuvscale_i", zCmdId("GUVS"), n_getuvscale);
    cl->AddCmd("v_settexture_ss", zCmdId("STXT"), n_settexture);
    cl->AddCmd("s_gettexture_s", zCmdId("GTXT"), n_gettexture);
    cl->AddCmd("v_setint_si", zCmdId("SINT"), n_setint);
    cl->AddCmd("i_getint_s", zCmdId("GINT"), n_getint);
    cl->AddCmd("v_setfloat_sf", zCmdId("SFLT"), n_setfloat);
    cl->AddCmd("f_getfloat_s", zCmdId("GFLT"), n_getfloat);
    cl->AddCmd("v_setvector_sffff", zCmdId("SVEC"), n_setvector);
    cl->AddCmd("ffff_getvector_s", zCmdId("GVEC"), n_getvector);
    cl->AddCmd("ffffffffffffffff_getmatrix_s", zCmdId("GMTX"), n_getmatrix);
    cl->AddCmd("v_setmatrix_sffffffffffffffff", zCmdId("SMTX"), n_setmatrix);
    cl->EndCmds();
}

//------------------------------------------------------------------------------
bool
zAbstractShaderNode::SaveCmds(zPersistServer* ps)
{
    // The base commands come first, and a failure there ends the save before anything of this
    // class is written.
    if (!zTransformNode::SaveCmds(ps))
    {
        return false;
    }
    for (int i = 0; i < MaxTextureStages; i++)
    {
        const UvTransform& uv = this->uvTransforms[i];
        // Only values that differ from the defaults are saved, compared exactly. A layer with pos
        // (0.5, 0), euler (0, 0) and scale (1, 1) writes a single SUVP command.
        if (uv.pos.x != 0.0f || uv.pos.y != 0.0f)
        {
            PutUv(ps, this, zCmdId("SUVP"), i, uv.pos);
        }
        if (uv.euler.x != 0.0f || uv.euler.y != 0.0f)
        {
            PutUv(ps, this, zCmdId("SUVE"), i, uv.euler);
        }
        if (uv.scale.x != 1.0f || uv.scale.y != 1.0f)
        {
            PutUv(ps, this, zCmdId("SUVS"), i, uv.scale);
        }
    }
    // Taken from the bindings rather than the texture arguments, so a texture that is not loaded
    // is saved as well.
    for (const TexNode& t : this->texNodes)
    {
        zCmd* cmd = ps->GetCmd(this, zCmdId("STXT"));
        cmd->In()->SetS(zShaderState::ParamToString(t.shaderParam));
        cmd->In()->SetS(t.texName.Get());
        ps->PutCmd(cmd);
    }
    for (int i = 0; i < this->shaderParams.GetNumValidParams(); i++)
    {
        zShaderState::Param p = this->shaderParams.GetParamByIndex(i);
        const zShaderArg& arg = this->shaderParams.GetArgByIndex(i);
        zCmd* cmd = 0;
        switch (arg.GetType())
        {
            case zShaderArg::Void:
            // Textures were saved by name above and a void argument has no setter command. The
            // continue goes on with the next parameter, past the PutCmd below, where cmd would
            // still be null.
            case zShaderArg::Texture: continue;
            case zShaderArg::Int:
                cmd = ps->GetCmd(this, zCmdId("SINT"));
                cmd->In()->SetS(zShaderState::ParamToString(p));
                cmd->In()->SetI(arg.GetInt());
                break;
            case zShaderArg::Float:
                cmd = ps->GetCmd(this, zCmdId("SFLT"));
                cmd->In()->SetS(zShaderState::ParamToString(p));
                cmd->In()->SetF(arg.GetFloat());
                break;
            case zShaderArg::Float4:
            {
                cmd = ps->GetCmd(this, zCmdId("SVEC"));
                cmd->In()->SetS(zShaderState::ParamToString(p));
                vector4 v = arg.GetVector4();
                cmd->In()->SetF(v.x);
                cmd->In()->SetF(v.y);
                cmd->In()->SetF(v.z);
                cmd->In()->SetF(v.w);
                break;
            }
            case zShaderArg::Matrix44:
            {
                cmd = ps->GetCmd(this, zCmdId("SMTX"));
                cmd->In()->SetS(zShaderState::ParamToString(p));
                matrix44 m = arg.GetMatrix44();
                for (int r = 0; r < 4; r++)
                    for (int c = 0; c < 4; c++)
                        cmd->In()->SetF(m.m[r][c]);
                break;
            }
            // A type without a setter command cannot be saved, so the whole save reports failure.
            default: z_error("zAbstractShaderNode::SaveCmds(): Invalid variable type!\n"); return false;
        }
        // Shared by all the cases that break out of the switch; each of them has set cmd.
        ps->PutCmd(cmd);
    }
    return true;
}
