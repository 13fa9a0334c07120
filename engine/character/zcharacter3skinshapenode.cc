//------------------------------------------------------------------------------
//  zcharacter3skinshapenode.cc
//------------------------------------------------------------------------------
#include "engine/character/zcharacter3skinshapenode.h"
#include "engine/character/zcharacter3set.h"
#include "engine/gfx2/zshader2.h"
#include "engine/kernel/zclass.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zpersistserver.h"
#include "engine/scene/zrendercontext.h"
#include "engine/variable/zvariableserver.h"

// Registers a skin shape node that swaps in textures from the character set of the instance being
// drawn. The constructor resolves the handle of the "charSetPointer" variable once, and
// RenderShader uses it to find the set in each render context. The base class applies the node's
// own parameters first, then the set's textures for the skin category replace them where both use
// the same shader parameter. The category arrives through the script commands at the end, and
// SaveCmds writes it back under the same command id.
void zcharacter3skinshapenode_cmds(zClass* cl);
zImplementClass("zcharacter3skinshapenode", zCharacter3SkinShapeNode, "zskinshapenode", zcharacter3skinshapenode_cmds)

//------------------------------------------------------------------------------
zCharacter3SkinShapeNode::zCharacter3SkinShapeNode() :
    charSetVarHandle(zVariable::InvalidHandle)
{
    // The name lookup happens only here. A node built before the variable server exists keeps
    // InvalidHandle for its whole life.
    if (zVariableServer::HasInstance())
    {
        this->charSetVarHandle = zVariableServer::Instance()->GetVariableHandleByName("charSetPointer");
    }
}

zCharacter3SkinShapeNode::~zCharacter3SkinShapeNode() {}

//------------------------------------------------------------------------------
/**
    A render context without a character set (not made by a character-3
    skin animator) gets the node's own textures.
*/
bool
zCharacter3SkinShapeNode::RenderShader(zSceneServer* sceneServer, zShader2* shader, zRenderContext* renderContext)
{
    // The base call has to come first: run after the loop below, it would put the node's own
    // textures back over those of the set.
    if (!zSkinShapeNode::RenderShader(sceneServer, shader, renderContext))
    {
        return false;
    }
    zVariable* var = renderContext->GetVariable(this->charSetVarHandle);
    // The type is tested before the cast, so a missing variable or one of another type gives null
    // and the node keeps its own look.
    zCharacter3Set* set = (var && zVariable::Object == var->GetType()) ? (zCharacter3Set*)var->GetObj() : 0;
    if (!set || this->skinCategory.IsEmpty())
    {
        return true;
    }
    const std::vector<zCharacter3Set::SkinTexture>* textures = set->GetSkinTextures(this->skinCategory.Get());
    if (!textures)
    {
        return true;
    }
    // Entries are applied in list order, so if two name the same shader parameter the later one
    // stays.
    for (const zCharacter3Set::SkinTexture& t : *textures)
    {
        shader->SetTexture((zShaderState::Param)t.shaderParameter, t.texture);
    }
    // the next instance may lack these textures: it gets the node's own again
    this->paramsDirty = true;
    return true;
}

//------------------------------------------------------------------------------
bool
zCharacter3SkinShapeNode::SaveCmds(zPersistServer* ps)
{
    if (!zSkinShapeNode::SaveCmds(ps))
    {
        return false;
    }
    // An empty category writes no command, which matches the empty string a new node starts with.
    if (!this->skinCategory.IsEmpty())
    {
        // The id must stay equal to the one registered for "setskincategory" below, or a saved
        // node could not be read back.
        zCmd* cmd = ps->GetCmd(this, zCmdId("SSCT"));
        cmd->In()->SetS(this->skinCategory.Get());
        ps->PutCmd(cmd);
    }
    return true;
}

//------------------------------------------------------------------------------
namespace
{
void n_setskincategory(void* o, zCmd* cmd) { ((zCharacter3SkinShapeNode*)o)->SetSkinCategory(cmd->In()->GetS()); }
void n_getskincategory(void* o, zCmd* cmd) { cmd->Out()->SetS(((zCharacter3SkinShapeNode*)o)->GetSkinCategory()); }
} // namespace

void
zcharacter3skinshapenode_cmds(zClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_setskincategory_s", zCmdId("SSCT"), n_setskincategory);
    cl->AddCmd("s_getskincategory_v", zCmdId("GSCT"), n_getskincategory);
    cl->EndCmds();
}
