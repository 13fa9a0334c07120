//------------------------------------------------------------------------------
//  zscenenode_cmds.cc
//  Script commands of class "zscenenode" and the commands it saves itself
//  with. An attribute read of an absent name or of another type prints a
//  line and returns the empty value.
//------------------------------------------------------------------------------
#include "engine/kernel/zclass.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zpersistserver.h"
#include "engine/kernel/zutil.h"
#include "engine/scene/zscenenode.h"

namespace
{
// the attribute of that type, or null after a printed line
const zVariant*
TypedAttr(zSceneNode* node, const char* name, zVariant::Type type)
{
    const zVariant* v = node->GetAttr(name ? name : "");
    if (v && v->GetType() == type)
    {
        return v;
    }
    z_printf("zSceneNode '%s': no attribute '%s' of type %d\n", Core::QuotedText(node->GetFullName().Get()).Get(), Core::QuotedText(name ? name : "").Get(),
             (int)type);
    return 0;
}

void
n_addanimator(void* o, zCmd* cmd)
{
    const char* path = cmd->In()->GetS();
    ((zSceneNode*)o)->AddAnimator(path ? path : "");
}

void
n_getnumanimators(void* o, zCmd* cmd)
{
    cmd->Out()->SetI(((zSceneNode*)o)->GetNumAnimators());
}

void
n_getanimatorat(void* o, zCmd* cmd)
{
    zSceneNode* node = (zSceneNode*)o;
    int i = cmd->In()->GetI();
    cmd->Out()->SetS((i >= 0 && i < node->GetNumAnimators()) ? node->GetAnimatorAt(i) : "");
}

void
n_loadresources(void* o, zCmd* cmd)
{
    cmd->Out()->SetB(((zSceneNode*)o)->LoadResources());
}

void
n_setlocalbox(void* o, zCmd* cmd)
{
    vector3 c, e;
    c.x = cmd->In()->GetF();
    c.y = cmd->In()->GetF();
    c.z = cmd->In()->GetF();
    e.x = cmd->In()->GetF();
    e.y = cmd->In()->GetF();
    e.z = cmd->In()->GetF();
    ((zSceneNode*)o)->SetLocalBox(bbox3(c, e));
}

void
n_getlocalbox(void* o, zCmd* cmd)
{
    const bbox3& b = ((zSceneNode*)o)->GetLocalBox();
    vector3 c = (b.vmin + b.vmax) * 0.5f;
    vector3 e = (b.vmax - b.vmin) * 0.5f;
    cmd->Out()->SetF(c.x);
    cmd->Out()->SetF(c.y);
    cmd->Out()->SetF(c.z);
    cmd->Out()->SetF(e.x);
    cmd->Out()->SetF(e.y);
    cmd->Out()->SetF(e.z);
}

void
n_setrenderpri(void* o, zCmd* cmd)
{
    zSceneNode* node = (zSceneNode*)o;
    int pri = cmd->In()->GetI();
    if (!node->SetRenderPri(pri))
    {
        z_printf("zSceneNode '%s': render priority %d outside -127..127\n", Core::QuotedText(node->GetFullName().Get()).Get(), pri);
    }
}

void
n_getrenderpri(void* o, zCmd* cmd)
{
    cmd->Out()->SetI(((zSceneNode*)o)->GetRenderPri());
}

void
n_addhints(void* o, zCmd* cmd)
{
    ((zSceneNode*)o)->AddHints((unsigned short)cmd->In()->GetI());
}

void
n_clearhints(void* o, zCmd* cmd)
{
    ((zSceneNode*)o)->ClearHints((unsigned short)cmd->In()->GetI());
}

void
n_gethints(void* o, zCmd* cmd)
{
    cmd->Out()->SetI((int)((zSceneNode*)o)->GetHints());
}

void
n_hashints(void* o, zCmd* cmd)
{
    cmd->Out()->SetB(((zSceneNode*)o)->HasHints((unsigned short)cmd->In()->GetI()));
}

void
n_setintattr(void* o, zCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    int v = cmd->In()->GetI();
    ((zSceneNode*)o)->SetAttr(name ? name : "", zVariant(v));
}

void
n_getintattr(void* o, zCmd* cmd)
{
    const zVariant* v = TypedAttr((zSceneNode*)o, cmd->In()->GetS(), zVariant::Int);
    cmd->Out()->SetI(v ? v->GetInt() : 0);
}

void
n_setfloatattr(void* o, zCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    float v = cmd->In()->GetF();
    ((zSceneNode*)o)->SetAttr(name ? name : "", zVariant(v));
}

void
n_getfloatattr(void* o, zCmd* cmd)
{
    const zVariant* v = TypedAttr((zSceneNode*)o, cmd->In()->GetS(), zVariant::Float);
    cmd->Out()->SetF(v ? v->GetFloat() : 0.0f);
}

void
n_setboolattr(void* o, zCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    bool v = cmd->In()->GetB();
    ((zSceneNode*)o)->SetAttr(name ? name : "", zVariant(v));
}

void
n_getboolattr(void* o, zCmd* cmd)
{
    const zVariant* v = TypedAttr((zSceneNode*)o, cmd->In()->GetS(), zVariant::Bool);
    cmd->Out()->SetB(v ? v->GetBool() : false);
}

void
n_setstringattr(void* o, zCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    const char* v = cmd->In()->GetS();
    ((zSceneNode*)o)->SetAttr(name ? name : "", zVariant(v ? v : ""));
}

void
n_getstringattr(void* o, zCmd* cmd)
{
    const zVariant* v = TypedAttr((zSceneNode*)o, cmd->In()->GetS(), zVariant::String);
    cmd->Out()->SetS(v ? v->GetString().Get() : "");
}

void
n_setvector3attr(void* o, zCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    vector3 v;
    v.x = cmd->In()->GetF();
    v.y = cmd->In()->GetF();
    v.z = cmd->In()->GetF();
    ((zSceneNode*)o)->SetAttr(name ? name : "", zVariant(v));
}

void
n_getvector3attr(void* o, zCmd* cmd)
{
    const zVariant* v = TypedAttr((zSceneNode*)o, cmd->In()->GetS(), zVariant::Vector3);
    vector3 r = v ? v->GetVector3() : vector3(0.0f, 0.0f, 0.0f);
    cmd->Out()->SetF(r.x);
    cmd->Out()->SetF(r.y);
    cmd->Out()->SetF(r.z);
}

void
n_setvector4attr(void* o, zCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    vector4 v;
    v.x = cmd->In()->GetF();
    v.y = cmd->In()->GetF();
    v.z = cmd->In()->GetF();
    v.w = cmd->In()->GetF();
    ((zSceneNode*)o)->SetAttr(name ? name : "", zVariant(v));
}

void
n_getvector4attr(void* o, zCmd* cmd)
{
    const zVariant* v = TypedAttr((zSceneNode*)o, cmd->In()->GetS(), zVariant::Vector4);
    vector4 r = v ? v->GetVector4() : vector4(0.0f, 0.0f, 0.0f, 0.0f);
    cmd->Out()->SetF(r.x);
    cmd->Out()->SetF(r.y);
    cmd->Out()->SetF(r.z);
    cmd->Out()->SetF(r.w);
}

bool
NearZero(const vector3& v)
{
    const float eps = 0.000001f;
    return (v.x >= -eps && v.x <= eps) && (v.y >= -eps && v.y <= eps) && (v.z >= -eps && v.z <= eps);
}
} // namespace

//------------------------------------------------------------------------------
void
zscenenode_cmds(zClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_addanimator_s", zCmdId("ADDA"), n_addanimator);
    cl->AddCmd("i_getnumanimators_v", zCmdId("GNMA"), n_getnumanimators);
    cl->AddCmd("s_getanimatorat_i", zCmdId("GAAT"), n_getanimatorat);
    cl->AddCmd("b_loadresources_v", zCmdId("LORE"), n_loadresources);
    cl->AddCmd("v_setlocalbox_ffffff", zCmdId("SLCB"), n_setlocalbox);
    cl->AddCmd("ffffff_getlocalbox_v", zCmdId("GLCB"), n_getlocalbox);
    cl->AddCmd("v_setrenderpri_i", zCmdId("SRPR"), n_setrenderpri);
    cl->AddCmd("i_getrenderpri_v", zCmdId("GRPR"), n_getrenderpri);
    cl->AddCmd("v_addhints_i", zCmdId("ADDH"), n_addhints);
    cl->AddCmd("v_clearhints_i", zCmdId("CLRH"), n_clearhints);
    cl->AddCmd("i_gethints_v", zCmdId("GETH"), n_gethints);
    cl->AddCmd("b_hashints_i", zCmdId("HASH"), n_hashints);
    cl->AddCmd("v_setintattr_si", zCmdId("SINA"), n_setintattr);
    cl->AddCmd("i_getintattr_s", zCmdId("GINA"), n_getintattr);
    cl->AddCmd("v_setfloatattr_sf", zCmdId("SFLA"), n_setfloatattr);
    cl->AddCmd("f_getfloatattr_s", zCmdId("GFLA"), n_getfloatattr);
    cl->AddCmd("v_setboolattr_sb", zCmdId("SBOA"), n_setboolattr);
    cl->AddCmd("b_getboolattr_s", zCmdId("GBOA"), n_getboolattr);
    cl->AddCmd("v_setstringattr_ss", zCmdId("SSTA"), n_setstringattr);
    cl->AddCmd("s_getstringattr_s", zCmdId("GSTA"), n_getstringattr);
    cl->AddCmd("v_setvector3attr_sfff", zCmdId("SV3A"), n_setvector3attr);
    cl->AddCmd("fff_getvector3attr_s", zCmdId("GV3A"), n_getvector3attr);
    cl->AddCmd("v_setvector4attr_sffff", zCmdId("SV4A"), n_setvector4attr);
    cl->AddCmd("ffff_getvector4attr_s", zCmdId("GV4A"), n_getvector4attr);
    cl->EndCmds();
}

//------------------------------------------------------------------------------
bool
zSceneNode::SaveCmds(zPersistServer* ps)
{
    if (!zRoot::SaveCmds(ps))
    {
        return false;
    }
    zCmd* cmd;
    if (0 != this->renderPri)
    {
        cmd = ps->GetCmd(this, zCmdId("SRPR"));
        cmd->In()->SetI(this->renderPri);
        ps->PutCmd(cmd);
    }
    if (!NearZero(this->localBox.vmin) || !NearZero(this->localBox.vmax))
    {
        vector3 c = (this->localBox.vmin + this->localBox.vmax) * 0.5f;
        vector3 e = (this->localBox.vmax - this->localBox.vmin) * 0.5f;
        cmd = ps->GetCmd(this, zCmdId("SLCB"));
        cmd->In()->SetF(c.x);
        cmd->In()->SetF(c.y);
        cmd->In()->SetF(c.z);
        cmd->In()->SetF(e.x);
        cmd->In()->SetF(e.y);
        cmd->In()->SetF(e.z);
        ps->PutCmd(cmd);
    }
    if (0 != this->hints)
    {
        cmd = ps->GetCmd(this, zCmdId("ADDH"));
        cmd->In()->SetI((int)this->hints);
        ps->PutCmd(cmd);
    }
    for (int i = 0; i < this->GetNumAnimators(); i++)
    {
        cmd = ps->GetCmd(this, zCmdId("ADDA"));
        cmd->In()->SetS(this->GetAnimatorAt(i));
        ps->PutCmd(cmd);
    }
    for (const auto& [name, value] : this->attributes)
    {
        uint32_t id = 0;
        switch (value.GetType())
        {
            case zVariant::Int: id = zCmdId("SINA"); break;
            case zVariant::Float: id = zCmdId("SFLA"); break;
            case zVariant::Bool: id = zCmdId("SBOA"); break;
            case zVariant::Vector3: id = zCmdId("SV3A"); break;
            case zVariant::Vector4: id = zCmdId("SV4A"); break;
            case zVariant::String: id = zCmdId("SSTA"); break;
            default: continue;
        }
        cmd = ps->GetCmd(this, id);
        cmd->In()->SetS(name.c_str());
        switch (value.GetType())
        {
            case zVariant::Int: cmd->In()->SetI(value.GetInt()); break;
            case zVariant::Float: cmd->In()->SetF(value.GetFloat()); break;
            case zVariant::Bool: cmd->In()->SetB(value.GetBool()); break;
            case zVariant::Vector3:
            {
                const vector3& v = value.GetVector3();
                cmd->In()->SetF(v.x);
                cmd->In()->SetF(v.y);
                cmd->In()->SetF(v.z);
                break;
            }
            case zVariant::Vector4:
            {
                const vector4& v = value.GetVector4();
                cmd->In()->SetF(v.x);
                cmd->In()->SetF(v.y);
                cmd->In()->SetF(v.z);
                cmd->In()->SetF(v.w);
                break;
            }
            default: cmd->In()->SetS(value.GetString().Get()); break;
        }
        ps->PutCmd(cmd);
    }
    return true;
}
