//------------------------------------------------------------------------------
//  hvmessagebox.cc
//------------------------------------------------------------------------------
#include "game/ui/hvmessagebox.h"

#include "framework/ui/button.h"
#include "framework/ui/canvas.h"
#include "framework/ui/event.h"
#include "framework/ui/textlabel.h"
#include "game/managers/gui/hvguimanager.h"
#include "game/services/hvappservices.h"
#include "game/services/hvsoundservices.h"

// Puts a text with one or two buttons before the player and turns the button press into a number
// that the asking screen can read from the GUI manager. Open clears that number, SetText then
// fills in the text and chooses the buttons, and HandleEvent stores the answer and requests the
// close. SetText needs the canvas and does nothing without one, so it belongs after Open.
FoundationImplementClass(UI::HvMessageBox, UI::HvMoveableWindow);

namespace UI
{
HvMessageBox::HvMessageBox()
{
    this->SetResourceName("gui/messagebox");
    // above the screens that ask, whatever the priorities of their elements
    this->SetLayerName("Front");
}

HvMessageBox::~HvMessageBox()
{
}

void
HvMessageBox::Open()
{
    if (this->IsOpen())
    {
        this->Close();
    }
    this->SetResourceName("gui/messagebox");
    HvMoveableWindow::Open();
    this->SetDraggable(false);
    this->SetModal(true);
    this->PlaceAt(vector2(0.5f, 0.5f));
    // 0 means not answered yet. Without this reset an asker could take the 1 or 2 left by an
    // earlier question as the answer to its own.
    if (Managers::HvGuiManager::HasInstance())
    {
        Managers::HvGuiManager::Instance()->messageBoxAnswer = 0;
    }
}

void
HvMessageBox::SetText(const zString& text, bool withCancel)
{
    Canvas* canvas = this->GetCanvas();
    if (!canvas)
    {
        return;
    }
    if (Element* e = canvas->FindChildElement("text"))
    {
        if (e->IsA(TextLabel::RTTI))
        {
            // texts are UTF-8 already (locale texts, names)
            static_cast<TextLabel*>(e)->SetText(text);
        }
    }
    struct Row
    {
        const char* name;
        bool on;
    };
    // Exactly one set is on: without cancel "OkSimple" alone, with it "OkDouble" and
    // "CancelDouble".
    const Row rows[] = { { "OkSimple", !withCancel }, { "OkDouble", withCancel }, { "CancelDouble", withCancel } };
    const bool english = HvAppServices::HasInstance() && HvAppServices::Instance()->IsEnglish();
    for (const Row& row : rows)
    {
        Element* button = canvas->FindChildElement(row.name);
        if (!button)
        {
            continue;
        }
        button->SetVisible(row.on);
        button->SetEnabled(row.on);
        if (english && button->IsA(Button::RTTI))
        {
            // Hidden buttons are gathered too; the textures are applied once, after the loop has
            // collected them.
            this->localizedButtons.Append(static_cast<Button*>(button));
        }
    }
    if (english)
    {
        this->ApplyEnglishTextures();
    }
}

bool
HvMessageBox::HandleEvent(Event* e)
{
    const zString& name = e->GetName();
    // Both Ok buttons are expected to send the same event name, so the answer does not depend on
    // which set is shown.
    const bool ok = name == "Ok";
    if (!ok && name != "Cancel")
    {
        return false;
    }
    HvSoundServices::Effect(ok ? "ui_confirmation" : "ui_cancel");
    if (Managers::HvGuiManager::HasInstance())
    {
        Managers::HvGuiManager::Instance()->messageBoxAnswer = ok ? 1 : 2;
        Managers::HvGuiManager::Instance()->UnlockCamera();
    }
    this->RequestClose();
    return true;
}
} // namespace UI
