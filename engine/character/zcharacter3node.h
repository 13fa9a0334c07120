#pragma once
//------------------------------------------------------------------------------
/**
    @class zCharacter3Node

    The root of a character model made of optional skins: its transform-node
    children are the skins (a child "model" may carry the attribute
    "SkinCategory"), its child "skinanimator" the character-3 skin animator.
    Shared by every character using the model; before its transform renders
    for a render context it switches each skin on or off as that context's
    character set says. Skins load their resources only when first shown.
*/
#include <map>
#include <string>
#include <vector>
#include "engine/kernel/zref.h"
#include "engine/scene/ztransformnode.h"

class zCharacter3SkinAnimator;

class zCharacter3Node : public zTransformNode
{
public:
    class Skin
    {
    public:
        zRef<zTransformNode> node;
        zString name;
        /// empty when the skin has none
        zString category;
    };

    zCharacter3Node();
    /// collects the skins and the box, finds the skin animator; a model
    /// without a character-3 skin animator is reported and gets no sets
    bool LoadResources() override;
    void UnloadResources() override;
    /// this node and the skin animator; skins load through LoadSkin
    void LoadResourcesRecursive() override;
    /// nothing while the character switch is off
    void Attach(zSceneServer* sceneServer, zRenderContext* renderContext) override;
    /// shows the skins the context's character set shows
    bool RenderTransform(zSceneServer* sceneServer, zRenderContext* renderContext, const matrix44& parentMatrix) override;

    int GetNumSkins() const { return (int)this->skins.size(); }
    const Skin& GetSkinAt(int i) const { return this->skins[(size_t)i]; }
    /// -1 when the name is not a skin
    int FindSkinIndex(const char* name) const;
    /// loads the whole subtree of the skin of that name
    virtual void LoadSkin(const char* name);
    /// the "skinanimator" child, null when missing or of another class
    zCharacter3SkinAnimator* GetSkinAnimator() const;
    static void SetCharacterRenderEnabled(bool b) { RenderEnabled = b; }
    static bool IsCharacterRenderEnabled() { return RenderEnabled; }

protected:
    ~zCharacter3Node() override;

private:
    void ComputeBox();

    std::vector<Skin> skins;
    std::map<std::string, int> skinIndexMap;
    zRef<zCharacter3SkinAnimator> refSkinAnimator;
    int charSetVarHandle;
    int characterVarHandle;
    static bool RenderEnabled;
};
