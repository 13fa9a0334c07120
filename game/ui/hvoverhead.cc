//------------------------------------------------------------------------------
//  hvoverhead.cc
//------------------------------------------------------------------------------
#include "game/ui/hvoverhead.h"

#include "framework/ui/canvas.h"
#include "framework/ui/overheadtextlabel.h"

// Serves overhead text labels by cloning one hidden template from its layout's canvas; without a
// canvas there is nothing to copy.
FoundationImplementClass(UI::HvOverhead, UI::HvWindow);

namespace UI
{
namespace
{
const char* const TemplateName = "OverheadTextLabel";
}

HvOverhead::HvOverhead()
{
    this->SetResourceName("gui/overheadtext");
    // the canvas covers the screen; the labels never take the mouse and
    // lie under every window
    this->SetInsideChildrenOnly(true);
    this->SetDrawnBeneath(true);
}

HvOverhead::~HvOverhead()
{
}

void
HvOverhead::Open()
{
    HvWindow::Open();
    if (Canvas* canvas = this->GetCanvas())
    {
        if (Element* t = canvas->FindChildElement(TemplateName))
        {
            t->SetVisible(false);
        }
    }
}

Element*
HvOverhead::CreateLabel()
{
    Canvas* canvas = this->GetCanvas();
    Element* t = canvas ? canvas->FindChildElement(TemplateName) : 0;
    // A missing canvas, a missing template and an element of another type all end in null, so
    // callers must test the result.
    if (!t || !t->IsA(OverHeadTextLabel::RTTI))
    {
        return 0;
    }
    Element* label = t->Clone("", canvas);
    // The copy starts hidden whatever state the template is in, so the caller has to make it
    // visible.
    label->SetVisible(false);
    return label;
}
} // namespace UI
