#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiTextureView

    A widget that draws its default brush and one texture over it
    (kernel class "zguitextureview", under "zguiwidget"). The texture is
    drawn with its own colour only: the window's fade does not tint it.
*/
#include "engine/gui/zguiwidget.h"
#include "engine/kernel/zref.h"
#include "engine/mathlib/vector4.h"

class zTexture2;

class zGuiTextureView : public zGuiWidget
{
public:
    zGuiTextureView();

    bool Render() override;

    /// null empties it
    void SetTexture(zTexture2* tex);
    zTexture2* GetTexture() const { return this->refTexture.get_unsafe(); }

protected:
    ~zGuiTextureView() override;

    zRef<zTexture2> refTexture;
    vector4 color;
    zGuiRect uvRect;
};
