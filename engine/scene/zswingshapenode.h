#pragma once
//------------------------------------------------------------------------------
/**
    @class zSwingShapeNode

    A shape node that sways like a plant: per instance a rotation from the
    render context's "time" and "wind" variables and the instance's world
    position goes to the shader's Swing parameter. The lean runs between
    -0.4 and 1.0 times the swing angle over one swing time; instances at
    different places are out of step.
*/
#include "engine/scene/zshapenode.h"

class zSwingShapeNode : public zShapeNode
{
public:
    zSwingShapeNode();
    /// the shape-node commands, then always the angle (degrees) and the time
    bool SaveCmds(zPersistServer* ps) override;
    /// the shape's resources, then the handles of "time" and "wind"
    bool LoadResources() override;
    void UnloadResources() override;
    /// the material's, then BoxMinPos, BoxMaxPos and BoxCenter of the local box
    bool ApplyShader(zSceneServer* sceneServer, zShader2* shader) override;
    /// the material's, then Swing and Wind of the instance
    bool RenderShader(zSceneServer* sceneServer, zShader2* shader, zRenderContext* renderContext) override;
    /// always with the needs-vertex-shader bit
    int GetMeshUsage() const override;

    /// radians
    void SetSwingAngle(float a) { this->swingAngle = a; }
    float GetSwingAngle() const { return this->swingAngle; }
    /// seconds per swing period
    void SetSwingTime(float t) { this->swingTime = t; }
    float GetSwingTime() const { return this->swingTime; }
    /// the rotation at a time, for a wind and a world position
    matrix44 ComputeSwingMatrix(float time, const vector4& wind, const vector3& position) const;

protected:
    ~zSwingShapeNode() override;

    int timeVarHandle;
    int windVarHandle;
    float swingAngle;
    float swingTime;
};
