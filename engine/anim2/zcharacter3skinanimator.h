#pragma once
//------------------------------------------------------------------------------
/**
    @class zCharacter3SkinAnimator

    The skin animator of characters assembled from skins: besides a skin
    animator's work it creates each render context's zCharacter3Set (in
    "charSetPointer") and owns the variations: named skeleton poses, each
    computed once from group i of a variation animation file, whose joint
    scales the set applies to the character when its variation changes.
*/
#include <map>
#include <string>
#include <vector>
#include "engine/anim2/zskinanimator.h"

class zCharacter3Set;

class zCharacter3SkinAnimator : public zSkinAnimator
{
public:
    class Variation
    {
    public:
        zString name;
        /// given with the variation; stored and saved, nothing more
        int value = 0;
        /// the scale of every skeleton joint in this pose; empty until loaded
        std::vector<vector3> jointScales;
    };

    zCharacter3SkinAnimator();
    /// the skin animator commands, then the variations
    bool SaveCmds(zPersistServer* ps) override;
    /// the skin animator's loading, then the variation poses; false when
    /// the variation file cannot be loaded
    bool LoadResources() override;
    /// also creates the context's character set
    void RenderContextCreated(zRenderContext* renderContext) override;
    void RenderContextDestroyed(zRenderContext* renderContext) override;

    void SetVariations(const char* filename) { this->variationsFile = filename ? filename : ""; }
    const char* GetVariations() const { return this->variationsFile.Get(); }
    /// count fresh variations, the lookup emptied; false and nothing
    /// changed past zPersistServer::MaxDataCount
    bool BeginVariations(int count);
    /// false with a message for an index outside the count
    bool SetVariation(int index, int value, const char* name);
    void EndVariations() {}
    int GetNumVariations() const { return (int)this->variations.size(); }
    /// -1 when the name is not a variation
    int FindVariationIndex(const char* name) const;
    const Variation& GetVariationAt(int i) const { return this->variations[(size_t)i]; }
    /// the render context's character set, or null
    zCharacter3Set* GetCharacterSet(zRenderContext* renderContext) const;

protected:
    ~zCharacter3SkinAnimator() override;
    /// applies a changed variation of the context's set
    void CharacterEvaluated(zRenderContext* renderContext, zCharacter2* character) override;

private:
    /// the pose of variation i from group i of the animation
    void ComputeVariations(zAnimation* anim);

    zString variationsFile;
    std::vector<Variation> variations;
    std::map<std::string, int> variationIndexMap;
    int charSetVarHandle;
};
