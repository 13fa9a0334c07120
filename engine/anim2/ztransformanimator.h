#pragma once
//------------------------------------------------------------------------------
/**
    @class zTransformAnimator

    Moves, turns and scales a transform node from three key arrays:
    positions, Euler angles (radians; the commands take degrees) and
    scales. An array that produces no value leaves its part of the node
    alone. A missing channel variable animates at time 0 with a warning.
*/
#include "engine/anim2/zanimkeyarray.h"
#include "engine/mathlib/vector3.h"
#include "engine/scene/zscenenode.h"

class zTransformAnimator : public zAnimator
{
public:
    zTransformAnimator();
    /// the animator commands, then every position, Euler and scale key
    bool SaveCmds(zPersistServer* ps) override;
    int GetAnimatorType() const override { return Transform; }
    void Animate(zSceneNode* sceneNode, zRenderContext* renderContext) override;

    void AddPosKey(float time, const vector3& v) { this->posArray.Add(zAnimKey<vector3>(time, v)); }
    /// angles in radians
    void AddEulerKey(float time, const vector3& v) { this->eulerArray.Add(zAnimKey<vector3>(time, v)); }
    void AddScaleKey(float time, const vector3& v) { this->scaleArray.Add(zAnimKey<vector3>(time, v)); }
    const zAnimKeyArray<vector3>& GetPosKeys() const { return this->posArray; }
    const zAnimKeyArray<vector3>& GetEulerKeys() const { return this->eulerArray; }
    const zAnimKeyArray<vector3>& GetScaleKeys() const { return this->scaleArray; }

private:
    ~zTransformAnimator() override;

    zAnimKeyArray<vector3> posArray;
    zAnimKeyArray<vector3> eulerArray;
    zAnimKeyArray<vector3> scaleArray;
};
