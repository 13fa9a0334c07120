#pragma once
//------------------------------------------------------------------------------
/**
    @class zCharacter3SkinShapeNode

    A skin shape node of a character-3 model that belongs to a skin
    category: per render context it sets the textures the context's
    character set lists for that category, and has the node's own
    parameters applied again for the next instance.
*/
#include "engine/character/zskinshapenode.h"

class zCharacter3SkinShapeNode : public zSkinShapeNode
{
public:
    zCharacter3SkinShapeNode();
    /// the skin shape commands, then "setskincategory" when one is set
    bool SaveCmds(zPersistServer* ps) override;
    /// the material's parameters, then the set's textures of the category
    bool RenderShader(zSceneServer* sceneServer, zShader2* shader, zRenderContext* renderContext) override;
    void SetSkinCategory(const char* c) { this->skinCategory = c ? c : ""; }
    const char* GetSkinCategory() const { return this->skinCategory.Get(); }

protected:
    ~zCharacter3SkinShapeNode() override;

private:
    zString skinCategory;
    int charSetVarHandle;
};
