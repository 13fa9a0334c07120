//------------------------------------------------------------------------------
//  hvmapbrowser.cc
//------------------------------------------------------------------------------
#include "game/ui/hvmapbrowser.h"

#include "framework/ui/button.h"
#include "framework/ui/list.h"
#include "framework/ui/textbutton.h"
#include "framework/ui/element.h"
#include "framework/ui/canvas.h"
#include "framework/ui/event.h"
#include "game/services/hvsoundservices.h"

// Lets the player pick one map from lines that are cloned from a template button, and keeps the
// index of the pick. Open finds the list and the Ok button in the layout, so it has to run before
// SetMaps, which fills the list. A click returns as a "UI_LITEM_SEL" event, which HandleEvent
// turns into the selection and the state of the Ok button. Ok and Cancel both just request the
// close and leave the selection as it is.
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
    // cut is the index just behind the last blank taken, so the result keeps that blank: "a b c d"
    // with count 3 gives cuts 2, 4, 6 and returns "a b c ". With "one two" the search ends after
    // cut 4 and returns "one ". Text without a blank, or a count of 0, leaves cut at -1 and
    // returns the text whole.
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
    // A layout lacking either element is unusable here, so the window asks to be closed instead of
    // staying open as an empty modal screen.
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

/// the map's line: its name and the first words of its third description line
static zString
MapLine(const HvMapBrowser::MapEntry& map)
{
    // "Isle" with the third line "Small map for two" becomes "Isle Small map for ...". With fewer
    // than three description lines only "Isle ..." remains.
    zString text = map.name;
    text.Append(" ");
    Util::Array<zString> lines = map.description.Tokenize("\n");
    if (lines.Size() >= 3)
    {
        text.Append(HvMapBrowser::ShortenText(lines[2], 3));
    }
    text.Append("...");
    return text;
}

void
HvMapBrowser::SetMaps(const Util::Array<MapEntry>& maps, int preselect)
{
    Canvas* canvas = this->GetCanvas();
    Element* found = canvas ? canvas->FindChildElement("mapName") : 0;
    TextButton* item = (found && found->IsA(TextButton::RTTI)) ? (TextButton*)found : 0;
    if (item)
    {
        item->SetToggleMode(true);
    }
    List* list = (this->mapList.isvalid() && this->mapList->IsA(List::RTTI)) ? (List*)this->mapList.get() : 0;
    if (!list || !item)
    {
        return;
    }
    for (IndexT i = 0; i < maps.Size(); i++)
    {
        Element* clone = item->Clone(zString(), 0);
        if (clone && clone->IsA(TextButton::RTTI))
        {
            ((TextButton*)clone)->SetText(MapLine(maps[i]));
            clone->SetVisible(true);
            list->AddItem(clone);
        }
    }
    // the template itself is no line of the list
    item->SetVisible(false);
    // Must stay -1 even with a preselected line. Were the index set here already, the selection
    // event that follows would find it equal and deselect the line again.
    this->selection = -1;
    // a preselected line beyond the list selects nothing
    if (preselect > 0 && preselect <= list->GetNumItems())
    {
        this->okButton->SetEnabled(true);
        list->SelectItem(preselect - 1);
        Element* line = list->GetItem(preselect - 1);
        if (line && line->IsA(Button::RTTI))
        {
            ((Button*)line)->SetPressed(true);
        }
        list->ScrollToItem(preselect - 1);
        // the list's selection event sets the selection at the next frame
    }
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
    if (name == "UI_LITEM_SEL")
    {
        HvSoundServices::Effect("ui_confirmation");
        List* list = (this->mapList.isvalid() && this->mapList->IsA(List::RTTI)) ? (List*)this->mapList.get() : 0;
        if (!list)
        {
            return true;
        }
        const Util::Array<int> chosen = list->GetSelection();
        // An empty selection counts as -1, the same value that stands for no selected line.
        const int u = chosen.IsEmpty() ? -1 : chosen[0];
        if (u == this->selection)
        {
            // a second click on the selected line deselects it
            this->selection = -1;
        }
        else
        {
            // The line chosen before has to be released here, or two lines would look pressed. The
            // range test covers -1 as well as an index the list no longer has.
            if (this->selection >= 0 && this->selection < list->GetNumItems())
            {
                Element* line = list->GetItem(this->selection);
                if (line && line->IsA(Button::RTTI))
                {
                    ((Button*)line)->SetPressed(false);
                }
            }
            this->selection = u;
        }
        if (this->okButton.isvalid())
        {
            this->okButton->SetEnabled(this->selection >= 0);
        }
        return true;
    }
    return false;
}
} // namespace UI
