#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiColorLabel

    A swatch that fills its rectangle with one colour (kernel class
    "zguicolorlabel", under "zguiwidget"), drawn with the current skin's
    texture "white" (prefix, "white", postfix), held while shown; when that
    does not load, the system white texture, else nothing is drawn.
*/
#include "engine/gui/zguiwidget.h"
#include "engine/kernel/zref.h"
#include "engine/mathlib/vector4.h"

class zTexture2;

class zGuiColorLabel : public zGuiWidget
{
public:
    zGuiColorLabel();

    bool Render() override;
    void OnShow() override;
    void OnHide() override;

    void SetColor(const vector4& c) { this->color = c; }
    const vector4& GetColor() const { return this->color; }
    /// the texture while shown, else null
    zTexture2* GetTexture() const { return this->refTexture.get_unsafe(); }

protected:
    ~zGuiColorLabel() override;

    zRef<zTexture2> refTexture;
    vector4 color;
};
