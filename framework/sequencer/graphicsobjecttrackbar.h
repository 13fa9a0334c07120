#pragma once
//------------------------------------------------------------------------------
/**
    @class Sequencer::GraphicsObjectTrackBar

    Shows one graphics object ("graphicsname", a resource) while the frame
    is in the bar's window, placed at its animated local transform
    ("graphicstrans": "tx".."sz") × parent transform × the sequence's
    transform. The entity is made when the bar is read, hidden at the
    frame-0 transform until the bar starts, and hidden again when it stops
    or is aborted. "forceVisible" keeps it drawn outside the view.
*/
#include "framework/sequencer/animatedparameter.h"
#include "framework/sequencer/trackbar.h"

namespace Graphics { class Entity; }

namespace Sequencer
{
class GraphicsObjectTrackBar : public TrackBar
{
    FoundationDeclareClass(GraphicsObjectTrackBar);
public:
    GraphicsObjectTrackBar();

    void OnFrame(float frame) override;
    void OnStart() override;
    void OnStop() override;
    bool ParseAttributes(zStream& stream) override;
    void OnAbort() override;
    void Discard() override;
    /// a waiting object moves with the sequence
    void OnSequencerTransform() override;

    /// the object, null without "graphicsname"
    Graphics::Entity* GetGraphicsEntity() const { return this->graphicsEntity.get_unsafe(); }
    const zString& GetGraphicsName() const { return this->graphicsName; }

    AnimatedVector3 translation;
    AnimatedVector3 scale;
    AnimatedVector3 rotation;

protected:
    ~GraphicsObjectTrackBar() override;
    bool ParseAttribute(zStream& stream, const zString& attrName) override;

private:
    zString graphicsName;
    Ptr<Graphics::Entity> graphicsEntity;
    bool firstUpdateDone;
    bool forceVisible;
};
} // namespace Sequencer
FoundationRegisterClass(Sequencer::GraphicsObjectTrackBar)
