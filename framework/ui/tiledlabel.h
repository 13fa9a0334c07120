#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::TiledLabel

    A frame of nine labels, the first four "Label" children its corners
    (top-left, bottom-left, top-right, bottom-right), the next five its
    left edge, top edge, centre, bottom edge and right edge. Resizing
    stretches the edges and the centre by whole tiles (one corner wide or
    high each) and repeats their textures instead of stretching them; the
    corners keep their size. Takes no input.
*/
#include "engine/mathlib/rectangle.h"
#include "engine/mathlib/vector4.h"
#include "framework/ui/element.h"

namespace UI
{
class Label;

class TiledLabel : public Element
{
    FoundationDeclareClass(TiledLabel);
public:
    TiledLabel();

    /// the element's creation, then the nine tiles and the unstretched rectangle
    void OnCreate(Element* parent) override;
    void OnDestroy() override;
    /// colours and the unstretched rectangle
    void CopyFrom(Element* target) override;

    /// covers r with whole tiles, centred on it
    void ResizeToRect(const rectangle& r);
    /// the colour of all nine tiles
    void SetColor(const vector4& c);
    const vector4& GetColor() const { return this->tileColor; }
    void SetEmissiveColor(const vector4& c);
    const vector4& GetEmissiveColor() const { return this->tileEmissiveColor; }
    void SetMinRect(const rectangle& r) { this->minRect = r; }
    const rectangle& GetMinRect() const { return this->minRect; }
    /// 0 top-left, 1 bottom-left, 2 top-right, 3 bottom-right
    Label* GetCornerTile(int i) const;
    /// 0 left, 1 top, 2 centre, 3 bottom, 4 right
    Label* GetEdgeTile(int i) const;
    /// Util::TextUtil alignments: Left, Right, Center; Bottom, Top, VCenter
    void SetHAlignment(int a) { this->hAlignment = a; }
    void SetVAlignment(int a) { this->vAlignment = a; }

protected:
    ~TiledLabel() override;

    Ptr<Label> cornerTiles[4];
    Ptr<Label> edgeTiles[5];
    rectangle minRect;
    vector4 tileColor;
    vector4 tileEmissiveColor;
    int hAlignment;
    int vAlignment;
};
} // namespace UI
FoundationRegisterClass(UI::TiledLabel);
