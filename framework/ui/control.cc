//------------------------------------------------------------------------------
//  control.cc
//------------------------------------------------------------------------------
#include "framework/ui/control.h"
#include "engine/scene/ztransformnode.h"
#include "engine/util/zvariant.h"
#include "foundation/core/debug.h"
#include "framework/locale/localeserver.h"
#include "framework/ui/server.h"

namespace UI
{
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
        this->enabled = GetNodeAttr(node, "osGuiEnabled").GetBool();
    }
    if (node->HasAttr("osGuiTooltip"))
    {
        this->tooltipText = Locale::LocaleServer::Instance()->GetLocaleText(GetNodeAttr(node, "osGuiTooltip").GetString());
    }
    this->OnMouseMove(Server::Instance()->GetMousePosition());
}

//------------------------------------------------------------------------------
void
Control::OnDestroy()
{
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
        server->ShowTooltip(this->tooltipText, this->GetScreenRect());
    }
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
    c->tooltipText = this->tooltipText;
}
} // namespace UI
