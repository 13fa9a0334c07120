#pragma once
//------------------------------------------------------------------------------
/**
    @class zMultiLayeredNode

    A shape node for the multi-layer shader: eight per-layer uv stretch
    factors and specular intensities, handed to the shader as two vector4
    each (layers 0-3, then 4-7) whenever the node's shader is applied.
*/
#include "engine/scene/zshapenode.h"

class zMultiLayeredNode : public zShapeNode
{
public:
    enum { NumLayers = 8 };

    zMultiLayeredNode();
    /// the shape-node commands, then stretch and intensity of every layer
    bool SaveCmds(zPersistServer* ps) override;
    /// MLPUVStretch and MLPSpecIntensity, then the material's
    bool ApplyShader(zSceneServer* sceneServer, zShader2* shader) override;

    /// false (nothing stored) outside layers 0..7
    bool SetUVStretch(int layer, float v);
    float GetUVStretch(int layer) const { return this->uvStretch[layer]; }
    bool SetSpecIntensity(int layer, float v);
    float GetSpecIntensity(int layer) const { return this->specIntensity[layer]; }

protected:
    ~zMultiLayeredNode() override;

    float uvStretch[NumLayers];
    float specIntensity[NumLayers];
};
