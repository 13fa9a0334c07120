#pragma once
//------------------------------------------------------------------------------
/**
    The options screen's rules, apart from its window: the volume bars and
    their buttons, which resolutions the display offers, and which
    resolution button a requested width checks.

    A volume bar has five segments N = 2, 4, 6, 8, 10 standing for N / 10;
    segment N is lit when N is at most the volume times 10, truncated
    (0.7 lights three). A step of 0.2 up ends at exactly 1.0 (plus
    disabled) once it reaches 1.0, a step down at exactly 0.0 (minus
    disabled) once it falls below 0.1; the steps are float additions, so a
    volume between the steps keeps its offset (0.5, 0.7, 0.9, 1.0).
*/
#include "engine/util/zstring.h"
#include "foundation/util/array.h"

namespace UI
{
namespace HvOptionsRules
{
/// a volume and the enabled states of its plus and minus buttons
struct Volume
{
    float volume;
    bool plusEnabled;
    bool minusEnabled;
};
struct Size
{
    int width;
    int height;
};

/// the volume times 10, truncated: segments up to this number are lit
int LitCount(float volume);
/// the buttons' states for a volume as the screen opens
Volume AtOpen(float volume);
/// one step of 0.2 up or down
Volume Step(float volume, bool up);
/// a click on segment N (2, 4, 6, 8 or 10)
Volume Segment(int n);
/// N when the event name is prefix + N for N = 2, 4, 6, 8, 10; else 0
int SegmentOfEvent(const zString& eventName, const char* prefix);

/// per resolution, whether some display mode has both its width and height
Util::Array<bool> Offered(const Util::Array<Size>& resolutions, const Util::Array<Size>& modes);
/// the resolution button (0 to 3) of a requested width of 800, 1024, 1280
/// or 1680; any other width, which only a profile file can bring, gives
/// the 1024 button and a message naming the width
int ButtonOfWidth(int width, zString& message);
} // namespace HvOptionsRules
} // namespace UI
