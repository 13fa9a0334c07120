#pragma once
//------------------------------------------------------------------------------
/**
    @class Sequencer::DepthOfFieldTrackBar

    Switches the final compose pass to the one with depth of field
    ("compose_gui_dof") while it runs and sends the post-effects server its
    animated focus distance ("focusdistance", 0), focus length
    ("focuslength", 100) and filter size ("filtersize", 0) every frame.
    When the last running depth-of-field bar stops, the pass goes back to
    "compose_gui" and the values to zero, so overlapping bars do not cut
    each other's blur short.
*/
#include "framework/sequencer/animatedparameter.h"
#include "framework/sequencer/trackbar.h"

namespace Sequencer
{
class DepthOfFieldTrackBar : public TrackBar
{
    FoundationDeclareClass(DepthOfFieldTrackBar);
public:
    DepthOfFieldTrackBar();

    void OnFrame(float frame) override;
    void OnStart() override;
    void OnStop() override;
    bool ParseAttributes(zStream& stream) override;
    void OnAbort() override;
    void Discard() override;

    /// depth-of-field bars between their start and stop, in every sequence
    static int GetNumRunning() { return NumRunning; }

    AnimatedFloat focusDistance;
    AnimatedFloat focusLength;
    AnimatedFloat filterSize;

protected:
    ~DepthOfFieldTrackBar() override;
    bool ParseAttribute(zStream& stream, const zString& attrName) override;

private:
    /// leaves the running count; the last one out restores the pass and zeroes the values
    void Leave();

    static int NumRunning;
    bool firstUpdateDone;
    bool running;
};
} // namespace Sequencer
FoundationRegisterClass(Sequencer::DepthOfFieldTrackBar)
