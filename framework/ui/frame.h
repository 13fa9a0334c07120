#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::Frame

    Groups other elements and is transparent to the mouse wherever none of
    its children is; a frame without children counts with its own
    rectangle.
*/
#include "framework/ui/element.h"

namespace UI
{
class Frame : public Element
{
    FoundationDeclareClass(Frame);
public:
    Frame();
    /// inside its rectangle (and a proper clip rectangle) and over a child
    bool Inside(const vector2& p) override;

protected:
    ~Frame() override;
};
} // namespace UI
