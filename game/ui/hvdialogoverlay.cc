//------------------------------------------------------------------------------
//  hvdialogoverlay.cc
//------------------------------------------------------------------------------
#include "game/ui/hvdialogoverlay.h"

#include "framework/ui/canvas.h"
#include "framework/ui/label.h"
#include "framework/ui/textlabel.h"

// Shows one speaker's picture and text in a corner of the screen. SetLeft and SetTop only store
// the corner and Open turns it into a layout name, so they have to be called before it; SetText
// and SetPicture need the canvas and come after.
FoundationImplementClass(UI::HvDialogOverlay, UI::HvMoveableWindow);

namespace UI
{
HvDialogOverlay::HvDialogOverlay() :
    left(true),
    top(true)
{
    this->SetResourceName(LayoutOf(true, true));
}

HvDialogOverlay::~HvDialogOverlay()
{
}

const char*
HvDialogOverlay::LayoutOf(bool l, bool t)
{
    if (l)
    {
        return t ? "gui/dialogl" : "gui/dialoglb";
    }
    return t ? "gui/dialogr" : "gui/dialogrb";
}

zString
HvDialogOverlay::PictureOf(const zString& characterName)
{
    return zString("textures:characters/") + characterName + ".dds";
}

void
HvDialogOverlay::Open()
{
    // An open overlay keeps its layout; a corner changed meanwhile counts from the next open.
    if (this->IsOpen())
    {
        return;
    }
    this->SetResourceName(LayoutOf(this->left, this->top));
    HvMoveableWindow::Open();
    this->SetDraggable(false);
}

void
HvDialogOverlay::Close()
{
    if (this->IsOpen())
    {
        HvMoveableWindow::Close();
    }
}

void
HvDialogOverlay::SetText(const zString& text)
{
    // Without a canvas or a TextLabel named "text" the text is dropped and not kept for later.
    Element* e = this->GetCanvas() ? this->GetCanvas()->FindChildElement("text") : 0;
    if (e && e->IsA(TextLabel::RTTI))
    {
        // the pages are locale texts, UTF-8 already
        static_cast<TextLabel*>(e)->SetText(text);
        e->SetDirty();
    }
}

void
HvDialogOverlay::SetPicture(const zString& characterName)
{
    Element* e = this->GetCanvas() ? this->GetCanvas()->FindChildElement("pic") : 0;
    if (e && e->IsA(Label::RTTI))
    {
        static_cast<Label*>(e)->SetTexture(PictureOf(characterName));
        e->SetDirty();
    }
}
} // namespace UI
