//------------------------------------------------------------------------------
//  tooltip.cc
//------------------------------------------------------------------------------
#include "framework/ui/tooltip.h"
#include "framework/ui/server.h"

namespace UI
{
FoundationImplementClass(UI::Tooltip, UI::Element);

Tooltip::Tooltip() :
    shown(false)
{
}

Tooltip::~Tooltip()
{
}

void
Tooltip::OnCreate(Element* parent)
{
    Element::OnCreate(parent);
    Server::Instance()->SetTooltip(this);
}

void
Tooltip::OnDestroy()
{
    if (Server::HasInstance() && Server::Instance()->GetTooltip() == this)
    {
        Server::Instance()->SetTooltip(0);
    }
    Element::OnDestroy();
}

void
Tooltip::SetText(const zString& t)
{
    if (t != this->text)
    {
        this->text = t;
        this->SetDirty();
    }
}

void
Tooltip::Hide()
{
    this->shown = false;
    this->SetVisible(false);
}
} // namespace UI
