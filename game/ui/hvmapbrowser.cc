//------------------------------------------------------------------------------
//  hvmapbrowser.cc
//------------------------------------------------------------------------------
#include "game/ui/hvmapbrowser.h"

#include "framework/ui/button.h"
#include "framework/ui/element.h"
#include "framework/ui/canvas.h"
#include "framework/ui/event.h"
#include "game/services/hvsoundservices.h"

FoundationImplementClass(UI::HvMapBrowser, UI::HvWindow);

namespace UI
{
HvMapBrowser::HvMapBrowser() :
    selection(-1)
{
    this->SetResourceName("gui/mapbrowser");
}

HvMapBrowser::~HvMapBrowser()
{
}

zString
HvMapBrowser::ShortenText(const zString& text, int count)
{
    int cut = -1;
    int pos = text.FindCharIndex(' ', 0);
    while (pos >= 0 && count > 0)
    {
        cut = pos + 1;
        count--;
        pos = text.FindCharIndex(' ', cut);
    }
    if (cut < 0)
    {
        return text;
    }
    return text.ExtractRange(0, cut);
}

void
HvMapBrowser::Open()
{
    if (this->IsOpen())
    {
        return;
    }
    this->SetResourceName("gui/mapbrowser");
    this->SetModal(true);
    HvWindow::Open();
    Canvas* canvas = this->GetCanvas();
    this->mapList = canvas ? canvas->FindChildElement("List") : 0;
    this->okButton = canvas ? canvas->FindChildElement("okBtn") : 0;
    if (!this->mapList.isvalid() || !this->okButton.isvalid())
    {
        this->RequestClose();
        return;
    }
    this->okButton->SetEnabled(false);
    this->selection = -1;
}

void
HvMapBrowser::Close()
{
    if (this->IsOpen())
    {
        HvWindow::Close();
    }
    this->mapList = 0;
    this->okButton = 0;
}

void
HvMapBrowser::SetMaps(const Util::Array<MapEntry>& maps, int preselect)
{
    // filled once the list control is there
    this->selection = -1;
}

bool
HvMapBrowser::HandleEvent(Event* e)
{
    const zString& name = e->GetName();
    if (name == "Ok" || name == "Cancel")
    {
        HvSoundServices::Effect(name == "Ok" ? "ui_confirmation" : "ui_cancel");
        this->RequestClose();
        return true;
    }
    return false;
}
} // namespace UI
