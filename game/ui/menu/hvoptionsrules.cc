//------------------------------------------------------------------------------
//  hvoptionsrules.cc
//------------------------------------------------------------------------------
#include "game/ui/menu/hvoptionsrules.h"

namespace UI
{
namespace HvOptionsRules
{
// Turns volumes and display sizes into plain values for the options screen, holding no state
// between calls. AtOpen, Step and Segment each return a volume together with the states of its two
// buttons, and SegmentOfEvent finds the number that Segment takes.
int
LitCount(float volume)
{
    return int(volume * 10.0f);
}

Volume
AtOpen(float volume)
{
    return { volume, volume < 1.0f, volume > 0.0f };
}

Volume
Step(float volume, bool up)
{
    Volume v = { volume, true, true };
    if (up)
    {
        v.volume += 0.2f;
        // From 0.9 the sum is about 1.1 and is cut to 1.0.
        if (v.volume >= 1.0f)
        {
            v.volume = 1.0f;
            v.plusEnabled = false;
        }
    }
    else
    {
        v.volume -= 0.2f;
        // From 0.25 a step leaves about 0.05, which becomes 0.0.
        if (v.volume < 0.1f)
        {
            v.volume = 0.0f;
            v.minusEnabled = false;
        }
    }
    return v;
}

Volume
Segment(int n)
{
    // 10 / 10.0f is exactly 1.0f, so the exact comparison disables plus for segment 10 alone.
    const float volume = float(n) / 10.0f;
    return { volume, volume != 1.0f, true };
}

int
SegmentOfEvent(const zString& eventName, const char* prefix)
{
    for (int n = 2; n <= 10; n += 2)
    {
        zString name;
        name.Format("%s%d", prefix, n);
        if (eventName == name)
        {
            return n;
        }
    }
    return 0;
}

// Entry i of the result answers for resolution i; an empty mode list gives false throughout.
Util::Array<bool>
Offered(const Util::Array<Size>& resolutions, const Util::Array<Size>& modes)
{
    Util::Array<bool> offered;
    for (int i = 0; i < resolutions.Size(); i++)
    {
        bool found = false;
        for (int m = 0; m < modes.Size() && !found; m++)
        {
            found = modes[m].width == resolutions[i].width && modes[m].height == resolutions[i].height;
        }
        offered.Append(found);
    }
    return offered;
}

int
ButtonOfWidth(int width, zString& message)
{
    static const int Widths[] = { 800, 1024, 1280, 1680 };
    for (int i = 0; i < 4; i++)
    {
        if (Widths[i] == width)
        {
            // Index 1 is also the fallback, so only the empty message marks a match.
            message.Clear();
            return i;
        }
    }
    message.Format("Invalid display size %i given! The options show 1024 x 768 instead.", width);
    return 1;
}
} // namespace HvOptionsRules
} // namespace UI
