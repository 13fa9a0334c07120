#pragma once
//------------------------------------------------------------------------------
/**
    @class Sequencer::AmbienceBubbleTrackBar

    Takes over the look of the scene while it runs: at its start it makes
    a temporary ambience bubble (category "AmbienceBubble", template
    "Sphere") of priority 10000 with the bar's "skyTexture" and enables
    it; every frame it writes its animated post-effect values into the
    bubble (floats as they are, the seven colours from a 0-255 scale),
    tells the bubble, and moves it to its animated "transform" × parent
    transform × the sequence's transform. At its stop the bubble is
    disabled and removed; the post-effects server blends back by itself.
    Reading the bar again starts from empty values, so an attribute the
    editor removed is no longer written. A world without the category or
    its template is a message and the bar makes no bubble.
*/
#include <vector>
#include "foundation/core/ptr.h"
#include "framework/sequencer/animatedparameter.h"
#include "framework/sequencer/trackbar.h"

namespace Attr
{
class AttributeDefinition;
}
namespace Game
{
class Entity;
}

namespace Sequencer
{
class AmbienceBubbleTrackBar : public TrackBar
{
    FoundationDeclareClass(AmbienceBubbleTrackBar);
public:
    AmbienceBubbleTrackBar();

    void OnFrame(float frame) override;
    void OnStart() override;
    void OnStop() override;
    bool ParseAttributes(zStream& stream) override;
    void OnAbort() override;
    void Discard() override;

    /// the bubble while the bar runs, else null
    Game::Entity* GetBubble() const;
    int GetNumFloatParams() const { return (int)this->floatParams.size(); }
    int GetNumColorParams() const { return (int)this->colorParams.size(); }

    AnimatedVector3 translation;
    AnimatedVector3 rotation;
    AnimatedVector3 scale;
    zString skyTexture;

protected:
    ~AmbienceBubbleTrackBar() override;
    bool ParseAttribute(zStream& stream, const zString& attrName) override;

private:
    struct FloatParam
    {
        const Attr::AttributeDefinition* attr;
        AnimatedFloat param;
    };
    struct ColorParam
    {
        const Attr::AttributeDefinition* attr;
        AnimatedVector4 param;
    };
    std::vector<FloatParam> floatParams;
    std::vector<ColorParam> colorParams;
    Ptr<Game::Entity> bubbleEntity;
    bool firstUpdateDone;
};
} // namespace Sequencer
FoundationRegisterClass(Sequencer::AmbienceBubbleTrackBar)
