//------------------------------------------------------------------------------
//  zswingshapenode.cc
//------------------------------------------------------------------------------
#include "engine/scene/zswingshapenode.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/kernel/zclass.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zpersistserver.h"
#include "engine/scene/zrendercontext.h"
#include "engine/variable/zvariableserver.h"

namespace
{
// Makes a shape sway in the wind by giving its shader a rotation matrix computed in RenderShader.
// LoadResources looks up the handles of two variables, and RenderShader reads time and wind from
// the render context through them, so loading has to come first. ApplyShader passes the local box.
// The position in the current model transform shifts the phase, so instances in different places
// can be out of step. Angles are radians inside and degrees in scripts.
const float Pi = 3.1415927f;
zSwingShapeNode* N(void* o) { return (zSwingShapeNode*)o; }
// Scripts give degrees: 45 is stored as 45 * Pi / 180 = 0.7853982, the constructor's default.
void n_setswingangle(void* o, zCmd* cmd) { N(o)->SetSwingAngle(cmd->In()->GetF() * Pi / 180.0f); }
void n_getswingangle(void* o, zCmd* cmd) { cmd->Out()->SetF(N(o)->GetSwingAngle() * 180.0f / Pi); }
void n_setswingtime(void* o, zCmd* cmd) { N(o)->SetSwingTime(cmd->In()->GetF()); }
void n_getswingtime(void* o, zCmd* cmd) { cmd->Out()->SetF(N(o)->GetSwingTime()); }

void
zswingshapenode_cmds(zClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_setswingangle_f", zCmdId("SSWA"), n_setswingangle);
    cl->AddCmd("f_getswingangle_v", zCmdId("GSWA"), n_getswingangle);
    cl->AddCmd("v_setswingtime_f", zCmdId("SSWT"), n_setswingtime);
    cl->AddCmd("f_getswingtime_v", zCmdId("GSWT"), n_getswingtime);
    cl->EndCmds();
}
} // namespace

zImplementClass("zswingshapenode", zSwingShapeNode, "zshapenode", zswingshapenode_cmds)

//------------------------------------------------------------------------------
zSwingShapeNode::zSwingShapeNode() :
    timeVarHandle(zVariable::InvalidHandle),
    windVarHandle(zVariable::InvalidHandle),
    swingAngle(0.7853982f),
    swingTime(5.0f)
{
}

//------------------------------------------------------------------------------
zSwingShapeNode::~zSwingShapeNode()
{
}

//------------------------------------------------------------------------------
int
zSwingShapeNode::GetMeshUsage() const
{
    // The flags are fixed, so the inherited vertex-shader switch has no influence on how this mesh
    // is loaded.
    return zMesh2::WriteOnce | zMesh2::NeedsVertexShader;
}

//------------------------------------------------------------------------------
bool
zSwingShapeNode::LoadResources()
{
    if (!zShapeNode::LoadResources())
    {
        return false;
    }
    zVariableServer* vs = zVariableServer::Instance();
    this->timeVarHandle = vs->GetVariableHandleByName("time");
    this->windVarHandle = vs->GetVariableHandleByName("wind");
    return true;
}

//------------------------------------------------------------------------------
void
zSwingShapeNode::UnloadResources()
{
    this->timeVarHandle = zVariable::InvalidHandle;
    this->windVarHandle = zVariable::InvalidHandle;
    zShapeNode::UnloadResources();
}

//------------------------------------------------------------------------------
bool
zSwingShapeNode::ApplyShader(zSceneServer* sceneServer, zShader2* shader)
{
    if (!zShapeNode::ApplyShader(sceneServer, shader))
    {
        return false;
    }
    // Parameters the shader does not use are skipped. Corners (-1, 0, -1) and (1, 4, 1) give the
    // centre (0, 2, 0).
    const bbox3& box = this->GetLocalBox();
    if (shader->IsParameterUsed(zShaderState::BoxMinPos))
        shader->SetVector3(zShaderState::BoxMinPos, box.vmin);
    if (shader->IsParameterUsed(zShaderState::BoxMaxPos))
        shader->SetVector3(zShaderState::BoxMaxPos, box.vmax);
    if (shader->IsParameterUsed(zShaderState::BoxCenter))
        shader->SetVector3(zShaderState::BoxCenter, (box.vmin + box.vmax) * 0.5f);
    return true;
}

//------------------------------------------------------------------------------
/**
    A wind without x and z gives no axis to turn about: no swing then.
*/
matrix44
zSwingShapeNode::ComputeSwingMatrix(float time, const vector4& wind, const vector3& position) const
{
    // One full turn of the phase takes swingTime, which has to be nonzero: at the origin with
    // swingTime 5, time 1.25 gives Pi / 2. Moving the node by 2.5 along one axis shifts it by half
    // a turn.
    float phase = (position.x + position.y + position.z + time) * (360.0f * Pi / 180.0f) / this->swingTime;
    // A constant lean of 0.3 plus a sway of 0.7: the angle runs from -0.4 to 1.0 times swingAngle,
    // or from -18 to 45 degrees with the default.
    float angle = this->swingAngle * 0.3f + this->swingAngle * sinf(phase) * 0.7f;
    // The product is (-wind.z, 0, wind.x), horizontal and square to the wind; wind (1, 0, 0) gives
    // (0, 0, 1), and wind.y drops out.
    vector3 axis = vector3::cross(vector3(wind.x, wind.y, wind.z), vector3(0.0f, 1.0f, 0.0f));
    matrix44 m;
    if (axis.len() > 0.0000001f)
    {
        m.rotate(axis, angle);
    }
    return m;
}

//------------------------------------------------------------------------------
/**
    A render context without the "time" float and the "wind" vector gets
    no swing (the graphics entity gives every context both).
*/
bool
zSwingShapeNode::RenderShader(zSceneServer* sceneServer, zShader2* shader, zRenderContext* renderContext)
{
    if (!zShapeNode::RenderShader(sceneServer, shader, renderContext))
    {
        return false;
    }
    zVariable* timeVar = renderContext->GetVariable(this->timeVarHandle);
    zVariable* windVar = renderContext->GetVariable(this->windVarHandle);
    // Null is tested before GetType, and the types before the values are read; wind may be either
    // of two four-float types. Leaving here counts as success.
    if (!timeVar || !windVar || zVariable::Float != timeVar->GetType() ||
        (zVariable::Float4 != windVar->GetType() && zVariable::Vector4 != windVar->GetType()))
    {
        return true;
    }
    const float* w = windVar->GetFloat4();
    vector4 wind(w[0], w[1], w[2], w[3]);
    // The model transform has to be set for this instance before the call, since no argument
    // carries it.
    vector3 pos = zGfxServer2::Instance()->GetTransform(zGfxServer2::Model).pos_component();
    matrix44 swing = this->ComputeSwingMatrix(timeVar->GetFloat(), wind, pos);
    if (shader->IsParameterUsed(zShaderState::Swing))
        shader->SetMatrix(zShaderState::Swing, swing);
    if (shader->IsParameterUsed(zShaderState::Wind))
        shader->SetVector4(zShaderState::Wind, wind);
    return true;
}

//------------------------------------------------------------------------------
bool
zSwingShapeNode::SaveCmds(zPersistServer* ps)
{
    if (!zShapeNode::SaveCmds(ps))
    {
        return false;
    }
    zCmd* cmd = ps->GetCmd(this, zCmdId("SSWA"));
    // Stored in degrees, as n_setswingangle converts back to radians on replay.
    cmd->In()->SetF(this->swingAngle * 180.0f / Pi);
    ps->PutCmd(cmd);
    cmd = ps->GetCmd(this, zCmdId("SSWT"));
    cmd->In()->SetF(this->swingTime);
    ps->PutCmd(cmd);
    return true;
}
