#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::HvDialogOverlay

    One of the four corner overlays of a campaign dialogue: the speaker's
    picture ("pic", "textures:characters/<name>.dds") and the spoken text
    ("text", converted from the ANSI code page). Its corner (left, top)
    chooses the layout at the first open: "gui/dialogl", "gui/dialoglb",
    "gui/dialogr" or "gui/dialogrb". It cannot be dragged; the GUI manager
    parks it off the screen and slides it in and out.
*/
#include "game/ui/hvwindow.h"
#include "game/ui/hvwindowfaces.h"

namespace UI
{
class HvDialogOverlay : public HvMoveableWindow, public HvDialogOverlayFace
{
    FoundationDeclareClass(HvDialogOverlay);
public:
    HvDialogOverlay();
    /// the layout of the corner; nothing when open
    void Open() override;
    void Close() override;

    void SetLeft(bool l) override { this->left = l; }
    void SetTop(bool t) override { this->top = t; }
    bool IsLeft() const { return this->left; }
    bool IsTop() const { return this->top; }
    void SetText(const zString& text) override;
    void SetPicture(const zString& characterName) override;
    /// "gui/dialogl" .. "gui/dialogrb"
    static const char* LayoutOf(bool left, bool top);
    /// "textures:characters/" + name + ".dds"
    static zString PictureOf(const zString& characterName);

protected:
    ~HvDialogOverlay() override;

private:
    bool left;
    bool top;
};
} // namespace UI
HvRegisterWindowClass(UI::HvDialogOverlay, "UI::HvDialogOverlay");
