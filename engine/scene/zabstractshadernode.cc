//------------------------------------------------------------------------------
//  zabstractshadernode.cc
//------------------------------------------------------------------------------
#include "engine/scene/zabstractshadernode.h"
#include <cstring>
#include "engine/gfx2/zgfxserver2.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zfileserver2.h"

// Holds the shader arguments, texture bindings and uv transforms of a scene node and turns bound
// texture names into loaded textures. SetTexture only records a name; LoadResources later walks
// the bindings, and LoadTexture asks the graphics server for each texture, loads it when needed
// and stores it in shaderParams, the same set the typed setters write to. A binding holds one
// texture reference from a successful LoadTexture until UnloadTexture, which runs on rebinding, on
// UnloadResources and in the destructor.
void zabstractshadernode_cmds(zClass* cl);
zImplementClass("zabstractshadernode", zAbstractShaderNode, "ztransformnode", zabstractshadernode_cmds)

//------------------------------------------------------------------------------
zAbstractShaderNode::zAbstractShaderNode()
{
    // Room for eight bindings, so the first eight push_back calls do not reallocate; it is no
    // upper limit.
    this->texNodes.reserve(8);
}

//------------------------------------------------------------------------------
zAbstractShaderNode::~zAbstractShaderNode()
{
    // Gives back the reference each binding still holds; bindings without a texture are skipped
    // inside UnloadTexture.
    for (int i = 0; i < (int)this->texNodes.size(); i++)
    {
        this->UnloadTexture(i);
    }
}

//------------------------------------------------------------------------------
bool
zAbstractShaderNode::CheckParam(zShaderState::Param param) const
{
    // The setters return without storing anything when this fails, so the invalid parameter never
    // becomes a key in texNodes or shaderParams.
    if (zShaderState::InvalidParameter == param)
    {
        z_printf("WARNING: invalid shader parameter in object '%s'\n", Core::QuotedText(this->GetName()).Get());
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
bool
zAbstractShaderNode::IsTextureUsed(zShaderState::Param)
{
    // The base accepts every parameter, so LoadTexture tries all named bindings unless a derived
    // class overrides this.
    return true;
}

//------------------------------------------------------------------------------
void
zAbstractShaderNode::SetTexture(zShaderState::Param param, const char* texName)
{
    z_assert(texName);
    if (!this->CheckParam(param))
    {
        return;
    }
    // Looks for an existing binding so that a parameter has at most one entry; i ends equal to the
    // size when none is found. Binding the same parameter twice keeps its index and replaces the
    // name.
    int i = 0;
    for (; i < (int)this->texNodes.size(); i++)
    {
        if (this->texNodes[i].shaderParam == param)
        {
            break;
        }
    }
    if (i == (int)this->texNodes.size())
    {
        TexNode node;
        node.shaderParam = param;
        node.texName = texName;
        this->texNodes.push_back(node);
    }
    else
    {
        // The old texture must go before the new name counts: LoadTexture returns early while
        // refTexture is valid and would keep the old image under the new name.
        this->UnloadTexture(i);
        this->texNodes[i].texName = texName;
    }
    this->resourcesValid = false;
}

//------------------------------------------------------------------------------
const char*
zAbstractShaderNode::GetTexture(zShaderState::Param param) const
{
    for (const TexNode& t : this->texNodes)
    {
        if (t.shaderParam == param)
        {
            // Points into the binding's own string, so do not hold it across a later SetTexture. A
            // name is returned whether or not its texture is loaded.
            return t.texName.Get();
        }
    }
    return 0;
}

//------------------------------------------------------------------------------
void
zAbstractShaderNode::SetInt(zShaderState::Param param, int val)
{
    if (this->CheckParam(param))
    {
        // The type of val picks the zShaderArg constructor and so the stored type, which SaveCmds
        // later uses to choose the command.
        this->shaderParams.SetArg(param, zShaderArg(val));
    }
}

//------------------------------------------------------------------------------
void
zAbstractShaderNode::SetFloat(zShaderState::Param param, float val)
{
    if (this->CheckParam(param))
    {
        this->shaderParams.SetArg(param, zShaderArg(val));
    }
}

//------------------------------------------------------------------------------
void
zAbstractShaderNode::SetVector(zShaderState::Param param, const vector4& val)
{
    if (this->CheckParam(param))
    {
        this->shaderParams.SetArg(param, zShaderArg(val));
    }
}

//------------------------------------------------------------------------------
void
zAbstractShaderNode::SetMatrix(zShaderState::Param param, const matrix44& val)
{
    if (this->CheckParam(param))
    {
        this->shaderParams.SetArg(param, zShaderArg(val));
    }
}

//------------------------------------------------------------------------------
void
zAbstractShaderNode::SetUvPos(int layer, const vector2& p)
{
    // uvTransforms has MaxTextureStages entries, so only 0 to 3 may index it; the script commands
    // check the layer before they call here.
    z_assert((layer >= 0) && (layer < MaxTextureStages));
    this->uvTransforms[layer].pos = p;
    // Raised on every set, even when the value stays the same.
    this->uvTransforms[layer].dirty = true;
}

//------------------------------------------------------------------------------
const vector2&
zAbstractShaderNode::GetUvPos(int layer) const
{
    z_assert((layer >= 0) && (layer < MaxTextureStages));
    return this->uvTransforms[layer].pos;
}

//------------------------------------------------------------------------------
void
zAbstractShaderNode::SetUvEuler(int layer, const vector2& e)
{
    z_assert((layer >= 0) && (layer < MaxTextureStages));
    this->uvTransforms[layer].euler = e;
    this->uvTransforms[layer].dirty = true;
}

//------------------------------------------------------------------------------
const vector2&
zAbstractShaderNode::GetUvEuler(int layer) const
{
    z_assert((layer >= 0) && (layer < MaxTextureStages));
    return this->uvTransforms[layer].euler;
}

//------------------------------------------------------------------------------
void
zAbstractShaderNode::SetUvScale(int layer, const vector2& s)
{
    z_assert((layer >= 0) && (layer < MaxTextureStages));
    this->uvTransforms[layer].scale = s;
    this->uvTransforms[layer].dirty = true;
}

//------------------------------------------------------------------------------
const vector2&
zAbstractShaderNode::GetUvScale(int layer) const
{
    z_assert((layer >= 0) && (layer < MaxTextureStages));
    return this->uvTransforms[layer].scale;
}

//------------------------------------------------------------------------------
bool
zAbstractShaderNode::LoadResources()
{
    zTransformNode::LoadResources();
    for (int i = 0; i < (int)this->texNodes.size(); i++)
    {
        // The result is dropped on purpose of the contract: one texture that fails does not keep
        // the later ones from loading.
        this->LoadTexture(i);
    }
    return true;
}

//------------------------------------------------------------------------------
void
zAbstractShaderNode::UnloadResources()
{
    zTransformNode::UnloadResources();
    // Only the textures go; the bindings keep their parameters and names, so a later LoadResources
    // can fetch them again.
    for (int i = 0; i < (int)this->texNodes.size(); i++)
    {
        this->UnloadTexture(i);
    }
}

//------------------------------------------------------------------------------
void
zAbstractShaderNode::UnloadTexture(int index)
{
    TexNode& t = this->texNodes.at(index);
    // Makes a repeated call harmless: after UnloadResources the destructor finds the ref invalid
    // and does not release a second time.
    if (t.refTexture.isvalid())
    {
        t.refTexture.get_unsafe()->Release();
        t.refTexture.invalidate();
    }
}

//------------------------------------------------------------------------------
/**
    A texture named through "customizingTex:" follows that assign: when it
    now expands to another path the texture is loaded again from there.
*/
bool
zAbstractShaderNode::LoadTexture(int index)
{
    TexNode& t = this->texNodes.at(index);
    // Three cases succeed without work: the texture is already held, the name is empty, or the
    // node does not use the parameter.
    if (t.refTexture.isvalid() || t.texName.IsEmpty() || !this->IsTextureUsed(t.shaderParam))
    {
        return true;
    }
    zTexture2* tex = zGfxServer2::Instance()->NewTexture(t.texName);
    if (0 == tex)
    {
        z_printf("zAbstractShaderNode: no texture resource for '%s'\n", Core::QuotedText(t.texName.Get()).Get());
        return false;
    }
    zFileServer2* fs = zFileServer2::Instance();
    // resolvedName survives UnloadTexture, so a reload can compare paths. If the last load came
    // from path A and the assign now gives B, the texture is unloaded here and loaded again below;
    // if it still gives A, the loaded one is kept.
    if (strstr(t.texName.Get(), "customizingTex:") && tex->IsLoaded())
    {
        zString mangled = fs->ManglePath(t.texName);
        if (mangled != t.resolvedName)
        {
            tex->Unload();
            t.resolvedName.Clear();
        }
        else
        {
            z_printf("*******alte textur wird benutzt %s\n", Core::QuotedText(t.resolvedName.Get()).Get());
        }
    }
    // Reached with a texture not yet loaded or one just unloaded above; one that is still loaded
    // skips the file access.
    if (!tex->IsLoaded())
    {
        tex->SetFilename(t.texName);
        if (!tex->Load())
        {
            z_printf("zAbstractShaderNode: Error loading texture '%s'\n", Core::QuotedText(t.texName.Get()).Get());
            // refTexture is not set yet, so UnloadTexture would never see this reference; it has
            // to be given back here.
            tex->Release();
            return false;
        }
    }
    t.resolvedName = fs->ManglePath(t.texName);
    z_printf("*******benutzte textur %s\n", Core::QuotedText(t.resolvedName.Get()).Get());
    // From here the binding owns the reference from NewTexture, and UnloadTexture gives it back.
    t.refTexture.set(tex);
    this->shaderParams.SetArg(t.shaderParam, zShaderArg(tex));
    return true;
}
