#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiClientWindow

    The window of every tool window and dialog (kernel class
    "zguiclientwindow", no script commands): a title bar ("TitleBar",
    default title "NoTitle"), a close button ("CloseButton"), a size button
    ("SizeButton") and a form layout ("Layout") as content area, made in
    OnShow and released in OnHide. The title bar moves the window (kept on
    the screen), the size button resizes it (not below the minimum size of
    five by two title heights, not past the screen edge), the close button
    closes it. Subclasses clear flag bits before this OnShow, fill the
    layout afterwards and call UpdateLayout with the window's rectangle.

    A new client window lies at (0.1, 0.1, 0.6, 0.6) and fades in and out
    in 0.2 s. A current skin is required while it is shown.
*/
#include "engine/gui/zguiwindow.h"
#include "engine/kernel/zref.h"
#include "foundation/util/array.h"

class zGuiButton;
class zGuiFormLayout;
class zGuiTextButton;

class zGuiClientWindow : public zGuiWindow
{
public:
    enum Flags
    {
        Movable = (1 << 0),
        Resizable = (1 << 1),
        Closeable = (1 << 2),
        TitleBar = (1 << 3),
    };

    zGuiClientWindow();

    /// places the four parts for a window rectangle
    virtual void UpdateLayout(const zGuiRect& rect);

    void OnShow() override;
    void OnHide() override;
    bool OnMouseMoved(const vector2& mousePos) override;
    void SetRect(const zGuiRect& rect) override;
    void OnEvent(const zGuiEvent& event) override;
    bool Inside(const vector2& mousePos) override;

    void SetTitle(const char* title);
    /// null when empty
    const char* GetTitle() const;
    void SetFlags(unsigned short f) { this->flags = f; }
    unsigned short GetFlags() const { return this->flags; }
    bool IsMovable() const { return 0 != (this->flags & Movable); }
    bool IsResizable() const { return 0 != (this->flags & Resizable); }
    bool IsCloseable() const { return 0 != (this->flags & Closeable); }
    bool HasTitleBar() const { return 0 != (this->flags & TitleBar); }
    /// the own border when set, else the current skin's
    vector4 GetWindowBorder() const;
    void SetWindowBorder(const vector4& border);
    /// Inside tests these screen rectangles instead of the window's
    void SetHitAreas(const Util::Array<zGuiRect>& areas);
    void ClearHitAreas();
    void BeginMove();
    void EndMove();
    void BeginResize();
    void EndResize();
    zGuiFormLayout* GetFormLayout() const { return this->refFormLayout.get_unsafe(); }
    zGuiTextButton* GetTitleBar() const { return this->refTitleBar.get_unsafe(); }

protected:
    ~zGuiClientWindow() override;

    zString title;
    unsigned short flags;
    zRef<zGuiButton> refCloseButton;
    zRef<zGuiButton> refSizeButton;
    zRef<zGuiTextButton> refTitleBar;
    zRef<zGuiFormLayout> refFormLayout;
    bool moving;
    bool resizing;
    vector2 dragStartMouse;
    zGuiRect dragStartRect;
    float titleHeight;
    bool ownBorderSet;
    vector4 ownBorder;
    bool hitAreasOn;
    Util::Array<zGuiRect> hitAreas;
};
