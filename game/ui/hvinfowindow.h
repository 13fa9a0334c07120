#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::HvInfoWindow

    The head-up window ("gui/infownd", window 12) that describes the map
    object under the mouse: title, owner picture, description and eight
    lines of an icon and a value. For a producing building the strip of
    unit pictures (UI::HvInfoWndIcons) stands above the window when it
    sits in the lower half of the screen, below it otherwise, and follows
    it while it is dragged. Its place and whether it is on the screen are
    kept in the user profile ("InfoboxPos", "InfoboxShow"); the first
    opening puts it at the top right. One instance; registered as
    "UI::HvInfoWindow".

    @class UI::HvInfoWndIcons

    The info window's production strip ("gui/infownd_icons"): eleven
    pictures "Icon0" .. "Icon10"; a longer list shows its first eleven.
    Registered as "UI::HvInfoWndIcons".
*/
#include "foundation/core/ptr.h"
#include "game/ui/hvwindow.h"
#include "game/ui/hvwindowfaces.h"

namespace UI
{
class TextLabel;

class HvInfoWndIcons : public HvMoveableWindow
{
    FoundationDeclareClass(HvInfoWndIcons);
public:
    enum { NumIcons = 11 };

    HvInfoWndIcons();
    void Open() override;
    void Close() override;
    /// every place shows "textures:gui/icon_empty.dds"
    void Clear();
    /// the first eleven textures into the places from "Icon0"
    void SetIcons(const Util::Array<zString>& textures);

protected:
    ~HvInfoWndIcons() override;
};

class HvInfoWindow : public HvMoveableWindow, public HvInfoWindowFace
{
    FoundationDeclareClass(HvInfoWindow);
public:
    enum { NumLines = 8 };

    HvInfoWindow();
    static HvInfoWindow* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// nothing when open; else opens at the place of the profile, binds the lines, clears
    void Open() override;
    /// writes the place to the profile, closes the strip, closes
    void Close() override;
    /// "CloseInfoWnd" slides the window out or in
    bool HandleEvent(Event* e) override;
    /// the strip follows a drag
    void OnFrame() override;

    // content; nothing while closed
    void SetTitle(const zString& name, int owner);
    void SetDescription(const zString& text);
    /// lines 1 to 8 only
    void SetLineIcon(const zString& icon, int line);
    void SetLineValue(int value, int line);
    void SetLineText(const zString& text, int line);
    void Clear();
    /// the production strip; only while the window is open, on the screen and shown
    void ShowIcons(const Util::Array<zString>& textures) override;
    void HideIcons() override;
    /// where the strip stands: above the window in the lower half of the screen, else below
    vector2 IconsPosition() const;

    // what the GUI manager calls
    void ClearInfo() override { this->Clear(); }
    void SetHeader(const zString& title, int value) override { this->SetTitle(title, value); }
    void SetRowIcon(int row, const zString& iconName) override { this->SetLineIcon(iconName, row); }
    void SetRowValue(int row, int value) override { this->SetLineValue(value, row); }
    void SetRowText(int row, const zString& text) override { this->SetLineText(text, row); }

    HvInfoWndIcons* GetIconsWindow() const { return this->iconsWindow.get_unsafe(); }
    int GetIconRows() const { return this->iconRows; }
    TextLabel* GetTitleLabel() const { return this->titleLabel.get_unsafe(); }
    Label* GetSelectionIcon() const { return this->selectionIcon.get_unsafe(); }
    TextLabel* GetDescriptionLabel() const { return this->descriptionLabel.get_unsafe(); }
    Label* GetIconLine(int line) const;
    TextLabel* GetTextLine(int line) const;

protected:
    ~HvInfoWindow() override;

private:
    void RestorePlace();
    void SavePlace();

    static HvInfoWindow* Singleton;

    Util::Array<Ptr<Label>> iconLines;
    Util::Array<Ptr<TextLabel>> textLines;
    Ptr<TextLabel> descriptionLabel;
    Ptr<Label> selectionIcon;
    Ptr<TextLabel> titleLabel;
    Ptr<HvInfoWndIcons> iconsWindow;
    int iconRows;
};
} // namespace UI
HvRegisterWindowClass(UI::HvInfoWindow, "UI::HvInfoWindow");
HvRegisterWindowClass(UI::HvInfoWndIcons, "UI::HvInfoWndIcons");
