//------------------------------------------------------------------------------
//  zlightnode.cc
//------------------------------------------------------------------------------
#include "engine/scene/zlightnode.h"
#include <cstring>
#include "engine/gfx2/zgfxserver2.h"
#include "engine/kernel/zclass.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zpersistserver.h"

namespace
{
// A scene node that owns one light and fills it from its shader parameters. Light type and shadow
// casting are set through script commands, while colours, range and the other values are copied
// from shaderParams whenever ApplyLight runs, which then hands the light to the graphics server.
// RenderLight passes the light transform on and gives the current shader the light's position or
// direction. Both return the node's own light, so its values last from one call to the next.
zLightNode* L(void* o) { return (zLightNode*)o; }

// light names come from object scripts: an unknown one is refused with a line
void
n_settype(void* o, zCmd* cmd)
{
    const char* s = cmd->In()->GetS();
    // A null string becomes empty, which matches none of the names and is refused below.
    s = s ? s : "";
    // strcmp returns zero on a match, so the condition holds only when all three differ. "Spot"
    // makes the third term zero and passes; "spot" differs in case, so it is refused and the light
    // keeps its type.
    if (strcmp(s, "Point") && strcmp(s, "Directional") && strcmp(s, "Spot"))
    {
        z_printf("zLightNode '%s': invalid light type string '%s'\n", Core::QuotedText(L(o)->GetName()).Get(), Core::QuotedText(s).Get());
        return;
    }
    L(o)->SetType(zLight::StringToType(s));
}

void n_gettype(void* o, zCmd* cmd) { cmd->Out()->SetS(zLight::TypeToString(L(o)->GetType())); }
void n_setcastshadows(void* o, zCmd* cmd) { L(o)->SetCastShadows(cmd->In()->GetB()); }
void n_getcastshadows(void* o, zCmd* cmd) { cmd->Out()->SetB(L(o)->GetCastShadows()); }

void
zlightnode_cmds(zClass* cl)
{
    cl->BeginCmds();
    // STYP and STCS are the ids SaveCmds writes, so both places have to stay in step.
    cl->AddCmd("v_settype_s", zCmdId("STYP"), n_settype);
    cl->AddCmd("s_gettype_v", zCmdId("GTYP"), n_gettype);
    cl->AddCmd("v_setcastshadows_b", zCmdId("STCS"), n_setcastshadows);
    cl->AddCmd("b_getcastshadows_v", zCmdId("GTCS"), n_getcastshadows);
    cl->EndCmds();
}
} // namespace

zImplementClass("zlightnode", zLightNode, "zabstractshadernode", zlightnode_cmds)

//------------------------------------------------------------------------------
zLightNode::zLightNode()
{
}

//------------------------------------------------------------------------------
zLightNode::~zLightNode()
{
}

//------------------------------------------------------------------------------
bool
zLightNode::HasLight() const
{
    return true;
}

//------------------------------------------------------------------------------
/**
    The four colour and range parameters are expected on every light; one
    that is missing is reported and the light keeps its value.
*/
const zLight&
zLightNode::ApplyLight(zSceneServer*, zRenderContext*, const matrix44& lightMatrix, const vector4& shadowLightMask)
{
    // The light is a member and is not reset here: whatever is not set below keeps its value from
    // an earlier call.
    this->light.SetTransform(lightMatrix);
    const zShaderState::Param required[] = { zShaderState::LightRange, zShaderState::LightDiffuse,
                                             zShaderState::LightSpecular, zShaderState::LightAmbient };
    for (zShaderState::Param p : required)
    {
        // Only reports. The line is printed on each call while the parameter is missing, and the
        // remaining parameters are still applied.
        if (!this->HasParam(p))
        {
            z_printf("zLightNode '%s': no shader parameter '%s'\n", Core::QuotedText(this->GetName()).Get(), Core::QuotedText(zShaderState::ParamToString(p)).Get());
        }
    }
    const zShaderParams& sp = this->shaderParams;
    // Each read is guarded by HasParam because GetArg on a parameter that is not held is fatal.
    if (this->HasParam(zShaderState::LightRange))
        this->light.SetRange(sp.GetArg(zShaderState::LightRange).GetFloat());
    if (this->HasParam(zShaderState::LightDiffuse))
        this->light.SetDiffuse(sp.GetArg(zShaderState::LightDiffuse).GetVector4());
    if (this->HasParam(zShaderState::LightSpecular))
        this->light.SetSpecular(sp.GetArg(zShaderState::LightSpecular).GetVector4());
    if (this->HasParam(zShaderState::LightAmbient))
        this->light.SetAmbient(sp.GetArg(zShaderState::LightAmbient).GetVector4());
    // Back factor, back colour and shadow intensity are optional: when absent they keep their
    // values and no line is printed.
    if (this->HasParam(zShaderState::LightBackFactor))
        this->light.SetBackLightFactor(sp.GetArg(zShaderState::LightBackFactor).GetFloat());
    if (this->HasParam(zShaderState::LightBackColor))
        this->light.SetBackLightColor(sp.GetArg(zShaderState::LightBackColor).GetVector4());
    if (this->HasParam(zShaderState::LightShadowIntensity))
        this->light.SetShadowIntensity(sp.GetArg(zShaderState::LightShadowIntensity).GetFloat());
    this->light.SetShadowLightMask(shadowLightMask);
    // Comes after all the setters, so the light handed over carries this call's transform, colours
    // and shadow mask.
    zGfxServer2::Instance()->AddLight(this->light);
    return this->light;
}

//------------------------------------------------------------------------------
const zLight&
zLightNode::RenderLight(zSceneServer*, zRenderContext*, const matrix44& lightMatrix)
{
    zGfxServer2* gfx = zGfxServer2::Instance();
    // Set before InvModelLight is read below, so that the matrix is asked for with this light's
    // transform in place.
    gfx->SetTransform(zGfxServer2::Light, lightMatrix);
    zShader2* shader = gfx->GetShader();
    // There may be no current shader, and the matrix is fetched only when the shader uses the
    // parameter.
    if (shader && shader->IsParameterUsed(zShaderState::ModelLightPos))
    {
        const matrix44& m = gfx->GetTransform(zGfxServer2::InvModelLight);
        // A directional light is described by its direction, the z axis in row 2; the other types
        // need their position, the translation in row 3. A point light translated to (5, 0, 2) in
        // that matrix sends (5, 0, 2, 1).
        int row = (zLight::Directional == this->light.GetType()) ? 2 : 3;
        shader->SetVector4(zShaderState::ModelLightPos, vector4(m.m[row][0], m.m[row][1], m.m[row][2], m.m[row][3]));
    }
    return this->light;
}

//------------------------------------------------------------------------------
bool
zLightNode::SaveCmds(zPersistServer* ps)
{
    // The base saves the shader parameters, which include range and colours, so only the light
    // type and the shadow flag are left to write here.
    if (!zAbstractShaderNode::SaveCmds(ps))
    {
        return false;
    }
    // Type and shadow flag are written unconditionally, whatever their values.
    zCmd* cmd = ps->GetCmd(this, zCmdId("STYP"));
    cmd->In()->SetS(zLight::TypeToString(this->light.GetType()));
    ps->PutCmd(cmd);
    cmd = ps->GetCmd(this, zCmdId("STCS"));
    cmd->In()->SetB(this->light.GetCastShadows());
    ps->PutCmd(cmd);
    return true;
}
