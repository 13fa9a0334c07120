#pragma once
//------------------------------------------------------------------------------
/**
    @class Sequencer::DebugTextTrackBar

    Draws a fixed text ("debugtext"; a backslash and "n" break the line)
    near the top of the screen in every frame of its window, while the
    sequence plays and while an edited sequence stands still: orange
    (1, 0.5, 0, 1), left-aligned in the rectangle (0, 0.02)-(1, 0.2), in
    the sequencer manager's "DebugText" font. It changes nothing else.
*/
#include "framework/sequencer/trackbar.h"

namespace Sequencer
{
class DebugTextTrackBar : public TrackBar
{
    FoundationDeclareClass(DebugTextTrackBar);
public:
    void OnFrame(float frame) override;
    void OnEditorFrame(float frame) override;
    bool ParseAttributes(zStream& stream) override;
    void OnAbort() override;

    const zString& GetText() const { return this->text; }
    /// queues the text with the render device
    void Draw() const;

protected:
    bool ParseAttribute(zStream& stream, const zString& attrName) override;

private:
    zString text;
};
} // namespace Sequencer
FoundationRegisterClass(Sequencer::DebugTextTrackBar)
