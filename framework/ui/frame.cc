//------------------------------------------------------------------------------
//  frame.cc
//------------------------------------------------------------------------------
#include "framework/ui/frame.h"

namespace UI
{
// Narrows the hit test of an element: a point must pass the frame's own rectangle and clip before
// the children are asked, so a child's part outside the frame is not hit through it.
FoundationImplementClass(UI::Frame, UI::Element);

Frame::Frame()
{
}

Frame::~Frame()
{
}

bool
Frame::Inside(const vector2& p)
{
    if (!this->IsVisible() || !this->isValid)
    {
        return false;
    }
    this->UpdateScreenRect(false);
    if (!this->screenRect.inside(p))
    {
        return false;
    }
    const rectangle& c = this->clipRect;
    // A clip rectangle without area, such as (0, 0, 0, 0), does not clip.
    if (c.vmax.x > c.vmin.x && c.vmax.y > c.vmin.y && !c.inside(p))
    {
        return false;
    }
    if (this->childElements.Size() == 0)
    {
        return true;
    }
    for (IndexT i = 0; i < this->childElements.Size(); i++)
    {
        if (this->childElements[i]->Inside(p))
        {
            return true;
        }
    }
    return false;
}
} // namespace UI
