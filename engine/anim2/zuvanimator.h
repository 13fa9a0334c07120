#pragma once
//------------------------------------------------------------------------------
/**
    @class zUvAnimator

    Moves, turns and scales the texture coordinates of up to four texture
    layers of a shader node, from position, Euler angle (radians; the
    commands take degrees) and scale keys per layer. Commands naming a
    layer outside 0..3 are refused with a message.
*/
#include "engine/anim2/zanimkeyarray.h"
#include "engine/mathlib/vector2.h"
#include "engine/scene/zscenenode.h"

class zUvAnimator : public zAnimator
{
public:
    enum { NumLayers = 4 };
    enum KeyKind
    {
        Pos = 0,
        Euler = 1,
        Scale = 2,
        NumKinds = 3,
    };

    zUvAnimator();
    /// the animator commands, then per layer its position, Euler and scale keys
    bool SaveCmds(zPersistServer* ps) override;
    int GetAnimatorType() const override { return Shader; }
    void Animate(zSceneNode* sceneNode, zRenderContext* renderContext) override;

    /// false for a layer outside 0..3; Euler keys in radians
    bool AddKey(KeyKind kind, int layer, float time, const vector2& v);
    /// null for a layer outside 0..3
    const zAnimKeyArray<vector2>* GetKeys(KeyKind kind, int layer) const;

private:
    ~zUvAnimator() override;
    zAnimKeyArray<vector2> keys[NumKinds][NumLayers];
};
