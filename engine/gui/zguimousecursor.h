#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiMouseCursor

    The mouse cursor the GUI draws while the render server's cursor
    visibility is the GUI mode (kernel class "zguimousecursor", a label;
    "GuiMouseCursor" under the GUI root): its brush (the skin brush
    "mousecursor" unless SetCursorBrush names another) with its top-left
    corner at the mouse, the size of the brush. It is never under the
    mouse itself. Without a brush it draws nothing and the tooltip sits
    as without a GUI cursor.
*/
#include "engine/gui/zguilabel.h"

class zGuiMouseCursor : public zGuiLabel
{
public:
    zGuiMouseCursor();

    void OnShow() override;
    bool OnMouseMoved(const vector2& mousePos) override;
    /// false: the cursor never counts as GUI under the mouse
    bool Inside(const vector2& mousePos) override { return false; }
    bool Render() override;
    /// the brush drawn, its size the cursor's
    virtual void SetCursorBrush(const char* name);

    /// the cursor's size in screen units
    const vector2& GetSize() const { return this->size; }
    /// it has a brush to draw
    bool HasBrush() const { return 0 != this->GetDefaultBrush(); }

protected:
    ~zGuiMouseCursor() override = default;

private:
    void UpdateLayout();

    bool justShown;
    bool fading;
    bool sizeDirty;
    vector2 hotspot;
    vector2 size;
    vector4 drawColor;
    double showTime;
    double fadeInTime;
};
