#pragma once
//------------------------------------------------------------------------------
/**
    @class zLodNode

    A transform node that attaches one of its children by the distance
    between the viewer and the instance (the render context's transform).
    Nothing is attached outside the open range (minimum, maximum); inside
    it, child i+1 is chosen once the distance reaches threshold i, the
    first child being the nearest level. Missing thresholds are made up at
    selection time (100, then each twice the last) and never stored.
*/
#include "engine/scene/ztransformnode.h"
#include "foundation/util/array.h"

class zLodNode : public zTransformNode
{
public:
    zLodNode();
    /// attaches the child of the viewer's distance, or nothing
    void Attach(zSceneServer* sceneServer, zRenderContext* renderContext) override;
    /// the scene-node commands, then thresholds and the distance range
    bool SaveCmds(zPersistServer* ps) override;

    void AppendThreshold(float d) { this->thresholds.Append(d); }
    int GetNumThresholds() const { return this->thresholds.Size(); }
    float GetThreshold(int i) const { return this->thresholds[i]; }
    void SetMinDistance(float d) { this->minDistance = d; }
    float GetMinDistance() const { return this->minDistance; }
    void SetMaxDistance(float d) { this->maxDistance = d; }
    float GetMaxDistance() const { return this->maxDistance; }
    /// the child attached at a distance, or null when none is
    zSceneNode* SelectChild(float distance) const;

protected:
    ~zLodNode() override;

    Util::Array<float> thresholds;
    float maxDistance;
    float minDistance;
};
