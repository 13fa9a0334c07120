//------------------------------------------------------------------------------
//  zmultilayerednode.cc
//------------------------------------------------------------------------------
#include "engine/scene/zmultilayerednode.h"
#include "engine/gfx2/zshader2.h"
#include "engine/kernel/zclass.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zpersistserver.h"

namespace
{
// Unchecked cast, valid because the handlers are registered for this class alone.
zMultiLayeredNode* N(void* o) { return (zMultiLayeredNode*)o; }

void
n_setuvstretch(void* o, zCmd* cmd)
{
    // The layer is read before the value, as the "if" in the command's name declares. Separate
    // statements fix that order; two reads inside one call's argument list could run in either
    // order.
    int layer = cmd->In()->GetI();
    float v = cmd->In()->GetF();
    // A wrong layer from a script is reported and dropped, and the node keeps its values.
    if (!N(o)->SetUVStretch(layer, v))
        z_printf("zMultiLayeredNode '%s': invalid layer %d\n", Core::QuotedText(N(o)->GetName()).Get(), layer);
}

void
n_setspecintensity(void* o, zCmd* cmd)
{
    int layer = cmd->In()->GetI();
    float v = cmd->In()->GetF();
    if (!N(o)->SetSpecIntensity(layer, v))
        z_printf("zMultiLayeredNode '%s': invalid layer %d\n", Core::QuotedText(N(o)->GetName()).Get(), layer);
}

void
zmultilayerednode_cmds(zClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_setuvstretch_if", zCmdId("STUS"), n_setuvstretch);
    cl->AddCmd("v_setspecintensity_if", zCmdId("SSPI"), n_setspecintensity);
    cl->EndCmds();
}
} // namespace

zImplementClass("zmultilayerednode", zMultiLayeredNode, "zshapenode", zmultilayerednode_cmds)

//------------------------------------------------------------------------------
zMultiLayeredNode::zMultiLayeredNode()
{
    // The arrays are plain floats with no initial value of their own, and SaveCmds and ApplyShader
    // read all eight entries whether or not a script set them.
    for (int i = 0; i < NumLayers; i++)
    {
        this->uvStretch[i] = 1.0f;
        this->specIntensity[i] = 1.0f;
    }
}

//------------------------------------------------------------------------------
zMultiLayeredNode::~zMultiLayeredNode()
{
}

//------------------------------------------------------------------------------
bool
zMultiLayeredNode::SetUVStretch(int layer, float v)
{
    // Layers 0 to 7 pass; 8 is the first one refused, as it would write past the array.
    if (layer < 0 || layer >= NumLayers)
    {
        return false;
    }
    this->uvStretch[layer] = v;
    return true;
}

//------------------------------------------------------------------------------
bool
zMultiLayeredNode::SetSpecIntensity(int layer, float v)
{
    if (layer < 0 || layer >= NumLayers)
    {
        return false;
    }
    this->specIntensity[layer] = v;
    return true;
}

//------------------------------------------------------------------------------
bool
zMultiLayeredNode::ApplyShader(zSceneServer* sceneServer, zShader2* shader)
{
    const float* s = this->uvStretch;
    const float* i = this->specIntensity;
    // Layer n lands in vector n / 4, component n % 4: layer 5 is the second component of the
    // second vector. The layout is written out for eight layers, so a change of NumLayers must be
    // carried into these lines and the counts below.
    vector4 stretch[2] = { vector4(s[0], s[1], s[2], s[3]), vector4(s[4], s[5], s[6], s[7]) };
    vector4 intensity[2] = { vector4(i[0], i[1], i[2], i[3]), vector4(i[4], i[5], i[6], i[7]) };
    shader->SetVector4Array(zShaderState::MLPUVStretch, stretch, 2);
    shader->SetVector4Array(zShaderState::MLPSpecIntensity, intensity, 2);
    // The layer values are not part of the node's shader parameters, so they are set here by hand
    // before the base class applies the rest.
    return zShapeNode::ApplyShader(sceneServer, shader);
}

//------------------------------------------------------------------------------
bool
zMultiLayeredNode::SaveCmds(zPersistServer* ps)
{
    if (!zShapeNode::SaveCmds(ps))
    {
        return false;
    }
    for (int i = 0; i < NumLayers; i++)
    {
        // Each layer gives two commands, stretch then intensity, sixteen in all, written even when
        // the value is the default 1. The layer number goes in before the value because the
        // handlers read it first.
        zCmd* cmd = ps->GetCmd(this, zCmdId("STUS"));
        cmd->In()->SetI(i);
        cmd->In()->SetF(this->uvStretch[i]);
        ps->PutCmd(cmd);
        cmd = ps->GetCmd(this, zCmdId("SSPI"));
        cmd->In()->SetI(i);
        cmd->In()->SetF(this->specIntensity[i]);
        ps->PutCmd(cmd);
    }
    return true;
}
