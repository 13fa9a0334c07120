//------------------------------------------------------------------------------
//  control.cc
//------------------------------------------------------------------------------
#include "framework/ui/control.h"
#include "engine/scene/ztransformnode.h"
#include "engine/util/zvariant.h"
#include "foundation/core/debug.h"
#include "framework/locale/localeserver.h"
#include "framework/ui/canvas.h"
#include "framework/ui/server.h"
#include "framework/ui/window.h"

namespace UI
{
// Gives an element an enabled flag and a tooltip that appears after a short hover. Creation reads
// both from the layout node, and OnFrame then runs a small timer made of hovering and hoverStart.
// Once the delay has passed, the server is asked again on each eligible frame, together with the
// rectangle the tooltip has to keep clear.
FoundationImplementClass(UI::Control, UI::Element);

//------------------------------------------------------------------------------
Control::Control() :
    tooltipDelay(0.1),
    tooltipEnabled(true),
    hoverStart(0.0),
    hovering(false)
{
}

Control::~Control()
{
}

//------------------------------------------------------------------------------
void
Control::OnCreate(Element* parent)
{
    Element::OnCreate(parent);
    zTransformNode* node = this->gfxNode.get();
    if (node->HasAttr("osGuiEnabled"))
    {
        this->enabled = this->GetNodeAttr(node, "osGuiEnabled", zVariant::Bool).GetBool();
    }
    if (node->HasAttr("osGuiTooltip"))
    {
        this->tooltipText = Locale::LocaleServer::Instance()->GetLocaleText(this->GetNodeAttr(node, "osGuiTooltip", zVariant::String).GetString());
    }
    // Feeds in the current pointer position once, so a control created under a resting mouse need
    // not wait for the next movement.
    this->OnMouseMove(Server::Instance()->GetMousePosition());
}

//------------------------------------------------------------------------------
void
Control::OnDestroy()
{
    // Cleared before the base teardown, so code running during it already finds the control
    // disabled.
    this->enabled = false;
    Element::OnDestroy();
}

//------------------------------------------------------------------------------
void
Control::OnFrame()
{
    Element::OnFrame();
    if (!this->IsVisible())
    {
        return;
    }
    Server* server = Server::Instance();
    // While another window is modal the hover timer is left untouched, neither started nor reset.
    if (server->GetModalWindow() && server->GetModalWindow() != this->GetWindow())
    {
        return;
    }
    if (!this->IsEnabled() || !this->tooltipEnabled || this->tooltipText.IsEmpty() ||
        server->IsMouseOverSystemGui() || !this->Inside(server->GetMousePosition()))
    {
        this->hovering = false;
    }
    else if (!this->hovering)
    {
        this->hoverStart = server->GetTime();
        this->hovering = true;
    }
    else if (server->GetTime() > this->hoverStart + this->tooltipDelay)
    {
        server->ShowTooltip(this->tooltipText, this->TooltipOwnerRect());
    }
}

//------------------------------------------------------------------------------
/**
    A bar or a small menu (a window no taller than a fifth of the screen)
    counts as a whole, so that the tooltip of one of its controls covers
    none of the others beside it.
*/
rectangle
Control::TooltipOwnerRect()
{
    rectangle owner = this->GetScreenRect();
    Window* window = this->GetWindow();
    Element* canvas = window ? (Element*)window->GetCanvas() : 0;
    if (canvas && canvas != this)
    {
        const rectangle& c = canvas->GetScreenRect();
        // A canvas without height is ignored. Otherwise the result is the union: a control
        // spanning y 0.92 to 0.98 in a bar spanning 0.90 to 1.00 yields 0.90 to 1.00.
        if (c.vmax.y - c.vmin.y <= Server::TooltipBarHeight && c.vmax.y > c.vmin.y)
        {
            owner.vmin.set(z_min(owner.vmin.x, c.vmin.x), z_min(owner.vmin.y, c.vmin.y));
            owner.vmax.set(z_max(owner.vmax.x, c.vmax.x), z_max(owner.vmax.y, c.vmax.y));
        }
    }
    return owner;
}

//------------------------------------------------------------------------------
void
Control::CopyFrom(Element* target)
{
    Element::CopyFrom(target);
    z_assert(target->IsA(UI::Control::RTTI));
    Control* c = (Control*)target;
    c->enabled = this->enabled;
    c->tooltipDelay = this->tooltipDelay;
    // This is the localized text, not the key, so the copy needs no second lookup.
    c->tooltipText = this->tooltipText;
}
} // namespace UI
