#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiToolTip

    What the GUI server asks of the tooltip ("Tooltip" under the GUI
    root): its text and colour. The tooltip widget itself gives them their
    look.
*/
#include "engine/gui/zguiwidget.h"
#include "engine/mathlib/vector4.h"
#include "engine/util/zstring.h"

class zGuiToolTip : public zGuiWidget
{
public:
    virtual void SetText(const char* text) { this->text = text ? text : ""; }
    virtual const char* GetText() const { return this->text.Get(); }
    virtual void SetColor(const vector4& c) { this->color = c; }
    const vector4& GetColor() const { return this->color; }

protected:
    ~zGuiToolTip() override = default;

    zString text;
    vector4 color;
};
