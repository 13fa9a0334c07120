#pragma once
//------------------------------------------------------------------------------
/**
    @class Sequencer::TransformTrackBar

    A moving frame of reference for the tracks its own track lists as
    children ("childs"): each frame it evaluates its animated transform
    ("transform": "tx".."sz") and makes local × its own parent transform
    the parent transform of every bar of those tracks. Transform bars nest,
    so three levels compose as local3 × local2 × local1. The sequence's
    transform is never part of a parent transform: each bar applies it
    once itself. When the bar stops its children return to the identity.

    Its marker entity ("dummies/dummy_point_light", scale 0.4) is shown
    only while the sequencer manager is editing and "showDummy" is set
    (the default).
*/
#include "framework/sequencer/animatedparameter.h"
#include "framework/sequencer/trackbar.h"
#include "foundation/util/array.h"

namespace Graphics { class Entity; }

namespace Sequencer
{
class TransformTrackBar : public TrackBar
{
    FoundationDeclareClass(TransformTrackBar);
public:
    TransformTrackBar();

    void OnFrame(float frame) override;
    void OnStart() override;
    void OnStop() override;
    void OnLoaded() override;
    bool ParseAttributes(zStream& stream) override;
    void OnAbort() override;
    void Discard() override;
    void OnModificationApplied() override;
    void OnSequencerTransform() override;
    /// localTransform = localTransform × m
    virtual void PostMultiplyTransform(const matrix44& m);

    Graphics::Entity* GetGraphicsEntity() const { return this->graphicsEntity.get_unsafe(); }
    /// the guids of the child tracks' bars
    Util::Array<zGuid> GetChildGuids() const;
    const Util::Array<Ptr<TrackBar>>& GetChildBars() const { return this->childBars; }
    /// local × parent transform of the last frame
    const matrix44& GetLocalTransform() const { return this->localTransform; }

    AnimatedVector3 translation;
    AnimatedVector3 scale;
    AnimatedVector3 rotation;

protected:
    ~TransformTrackBar() override;
    bool ParseAttribute(zStream& stream, const zString& attrName) override;

private:
    matrix44 localTransform;
    Util::Array<Ptr<TrackBar>> childBars;
    bool firstUpdateDone;
    zString dummyResource;
    Ptr<Graphics::Entity> graphicsEntity;
    bool showDummy;
};
} // namespace Sequencer
FoundationRegisterClass(Sequencer::TransformTrackBar)
