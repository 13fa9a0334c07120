//------------------------------------------------------------------------------
//  zmaterialnode.cc
//------------------------------------------------------------------------------
#include "engine/scene/zmaterialnode.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/kernel/zclass.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zpersistserver.h"
#include "engine/scene/zrendercontext.h"
#include "engine/scene/zsceneserver.h"

namespace
{
// The cast is unchecked; it holds because these handlers are registered for this class alone.
zMaterialNode* M(void* o) { return (zMaterialNode*)o; }
// Turns a null string argument into an empty one, since the setters assert on null. A script can
// thus clear a name, and an empty shader name is a case LoadResources handles.
const char* S(zCmd* cmd)
{
    const char* s = cmd->In()->GetS();
    return s ? s : "";
}
void n_setshader(void* o, zCmd* cmd) { M(o)->SetShader(S(cmd)); }
void n_getshader(void* o, zCmd* cmd) { cmd->Out()->SetS(M(o)->GetShader()); }
void n_setmayashadername(void* o, zCmd* cmd) { M(o)->SetMayaShaderName(S(cmd)); }
void n_getmayashadername(void* o, zCmd* cmd) { cmd->Out()->SetS(M(o)->GetMayaShaderName()); }

void
zmaterialnode_cmds(zClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_setshader_s", zCmdId("SSHD"), n_setshader);
    cl->AddCmd("s_getshader_v", zCmdId("GSHD"), n_getshader);
    cl->AddCmd("v_setmayashadername_s", zCmdId("SMSN"), n_setmayashadername);
    cl->AddCmd("s_getmayashadername_v", zCmdId("GMSN"), n_getmayashadername);
    cl->EndCmds();
}
} // namespace

zImplementClass("zmaterialnode", zMaterialNode, "zabstractshadernode", zmaterialnode_cmds)

//------------------------------------------------------------------------------
zMaterialNode::zMaterialNode() :
    shaderBucket(-1),
    paramsDirty(false)
{
}

//------------------------------------------------------------------------------
zMaterialNode::~zMaterialNode()
{
}

//------------------------------------------------------------------------------
void
zMaterialNode::SetShader(const char* name)
{
    z_assert(name);
    // Only the name changes here. The bucket keeps its former value until LoadResources runs
    // again.
    this->shaderName = name;
}

//------------------------------------------------------------------------------
void
zMaterialNode::SetMayaShaderName(const char* name)
{
    z_assert(name);
    this->mayaShaderName = name;
}

//------------------------------------------------------------------------------
bool
zMaterialNode::HasShader() const
{
    // True even when no shader name is set or no bucket was found; a bucket of -1 is what marks
    // those cases.
    return true;
}

//------------------------------------------------------------------------------
bool
zMaterialNode::LoadResources()
{
    if (this->shaderName.IsEmpty())
    {
        // content without a shader: the node's shapes are not drawn
        z_printf("WARNING: no shader set in object '%s'\n", Core::QuotedText(this->GetName()).Get());
        // Resets the bucket, so that a node loaded earlier with a shader does not stay in that
        // shader's bucket after its name was cleared.
        this->shaderBucket = -1;
        return zAbstractShaderNode::LoadResources();
    }
    zSceneServer* sceneServer = zSceneServer::Instance();
    int bucket = sceneServer->FindShaderBucket(this->shaderName.Get());
    // Two lookups at most: the named shader first, then "obsolete". If both fail, bucket is still
    // -1 and is stored like any other result.
    if (-1 == bucket)
    {
        z_printf("WARNING: Shader '%s' not found in '%s', falling back to shader 'obsolete'!\n",
                 Core::QuotedText(this->shaderName.Get()).Get(), Core::QuotedText(sceneServer->GetRenderPathFilename()).Get());
        bucket = sceneServer->FindShaderBucket("obsolete");
        if (-1 == bucket)
        {
            // a render path and a node's shader are data: the node is
            // not drawn, the program goes on
            z_printf("*** %s: refused shader '%s' of '%s': no shader 'obsolete' to fall back to\n",
                     sceneServer->GetRenderPathFilename(), Core::QuotedText(this->shaderName.Get()).Get(), Core::QuotedText(this->GetFullName().Get()).Get());
        }
    }
    this->shaderBucket = bucket;
    // The result is the base class's alone, so a missing shader is reported in the log but does
    // not make loading fail.
    return zAbstractShaderNode::LoadResources();
}

//------------------------------------------------------------------------------
bool
zMaterialNode::ApplyShader(zSceneServer* sceneServer, zShader2* shader)
{
    z_assert(sceneServer);
    z_assert(shader);
    // Without animators the parameters are the same for the whole run of instances, so one
    // transfer here is enough. With animators RenderShader sends them after animating, for each
    // instance, and a transfer here would be wasted.
    if (0 == this->GetNumAnimators())
    {
        shader->SetParams(this->shaderParams);
    }
    zGfxServer2::Instance()->SetShader(shader);
    return true;
}

//------------------------------------------------------------------------------
bool
zMaterialNode::RenderShader(zSceneServer* sceneServer, zShader2* shader, zRenderContext* renderContext)
{
    z_assert(sceneServer);
    z_assert(shader);
    z_assert(renderContext);
    // Animators run first, because the parameters must hold this instance's values before they are
    // sent. The flag is then set without checking for a change, so an animated node sends its
    // parameters for every instance.
    if (this->GetNumAnimators() > 0)
    {
        this->InvokeAnimators(zAnimator::Shader, renderContext);
        this->paramsDirty = true;
    }
    // Also reached without animators, when the instance drawn before this one left its overrides
    // in the shader.
    if (this->paramsDirty)
    {
        shader->SetParams(this->shaderParams);
        this->paramsDirty = false;
    }
    const zShaderParams& overrides = renderContext->GetShaderOverrides();
    // Overrides go in after the node's own parameters and so win over them. They also mark the
    // parameters dirty: if instance A has an override and instance B has none, B finds the flag
    // set, sends the node's values again and clears it. Without the flag B would be drawn with A's
    // override.
    if (overrides.GetNumValidParams() > 0)
    {
        shader->SetParams(overrides);
        this->paramsDirty = true;
    }
    return true;
}

//------------------------------------------------------------------------------
bool
zMaterialNode::SaveCmds(zPersistServer* ps)
{
    if (!zAbstractShaderNode::SaveCmds(ps))
    {
        return false;
    }
    // Empty names are left out; a newly built node starts with empty names, so reading the
    // commands back gives the same state.
    if (!this->mayaShaderName.IsEmpty())
    {
        zCmd* cmd = ps->GetCmd(this, zCmdId("SMSN"));
        cmd->In()->SetS(this->mayaShaderName.Get());
        ps->PutCmd(cmd);
    }
    if (!this->shaderName.IsEmpty())
    {
        zCmd* cmd = ps->GetCmd(this, zCmdId("SSHD"));
        cmd->In()->SetS(this->shaderName.Get());
        ps->PutCmd(cmd);
    }
    return true;
}
