//------------------------------------------------------------------------------
//  tiledlabel.cc
//------------------------------------------------------------------------------
#include "framework/ui/tiledlabel.h"
#include "engine/scene/ztransformnode.h"
#include "engine/util/zvariant.h"
#include "foundation/core/debug.h"
#include "framework/ui/label.h"
#include "framework/ui/textutil.h"

namespace UI
{
// Draws a resizable frame from nine label tiles: four corners of fixed size and five stretched
// parts, which are the four sides and the middle. OnCreate assigns the tiles by their order among
// the scene node's children, so that order decides where each one ends up. ResizeToRect counts how
// many whole corner-sized tiles fit between the corners, builds the frame around its present
// centre and then moves it onto the target by the alignments. The size measured at creation stays
// the lower limit for later resizes.
FoundationImplementClass(UI::TiledLabel, UI::Element);

namespace
{
/// whole tiles between the corners for a target size; 0 keeps the unstretched size
int
InBetween(float want, float own, float minSize, float tile, const char* what)
{
    // A target at or below the minimum size gives 0, which the caller takes as the unstretched
    // frame.
    if (want / own == 1.0f || want <= minSize)
    {
        return 0;
    }
    // The two corners are taken off and the rest is rounded up. With a tile of 0.1, a target of
    // 0.5 gives 5 - 2 = 3 tiles; a target of 0.55 gives 3.5 and so 4, making the frame 0.6 and
    // slightly larger than asked.
    float q = z_fabs(want / tile) - 2.0f;
    int n = (int)q;
    // a rest of a thousandth of a tile is rounding of the measured sizes
    if (q - (float)n > 0.001f)
    {
        n++;
    }
    // Fails for a target above the minimum size but no larger than two tiles, so the layout's
    // minimum should cover at least both corners.
    z_assert_as(n > 0, what);
    return n;
}
} // namespace

//------------------------------------------------------------------------------
TiledLabel::TiledLabel() :
    minRect(vector2(0.0f, 0.0f), vector2(0.0f, 0.0f)),
    tileColor(1.0f, 1.0f, 1.0f, 1.0f),
    tileEmissiveColor(0.0f, 0.0f, 0.0f, 1.0f),
    hAlignment(Util::TextUtil::Center),
    vAlignment(Util::TextUtil::VCenter)
{
}

TiledLabel::~TiledLabel()
{
}

//------------------------------------------------------------------------------
void
TiledLabel::OnCreate(Element* parent)
{
    // Creates the child elements, which the loop below matches to their scene nodes.
    Element::OnCreate(parent);
    int numTiles = 0;
    // Walks the scene nodes rather than the elements, because the node order gives the roles.
    // Corners come as top left, bottom left, top right, bottom right; then left side, top side,
    // middle, bottom side, right side.
    for (zRoot* child = this->gfxNode->GetHead(); child; child = child->GetSucc())
    {
        zSceneNode* node = (zSceneNode*)child;
        if (!IsTransformNode(node) || !node->HasAttr("osGui") || NodeType(node) != "Label")
        {
            continue;
        }
        if (numTiles >= 9)
        {
            this->RefusePart("'%s' holds more than nine tiles; it goes on without '%s'", Core::QuotedText(this->name.Get()).Get(),
                             Core::QuotedText(node->GetName()).Get());
            continue;
        }
        Label* tile = 0;
        for (IndexT i = 0; i < this->childElements.Size() && !tile; i++)
        {
            Element* e = this->childElements[i].get_unsafe();
            if (e->GetGfxNode() == node && e->IsA(UI::Label::RTTI))
            {
                tile = (Label*)e;
            }
        }
        // A node without a label element takes no slot, so the tiles after it move up by one role.
        if (!tile)
        {
            continue;
        }
        if (numTiles < 4)
        {
            this->cornerTiles[numTiles] = tile;
        }
        else
        {
            this->edgeTiles[numTiles - 4] = tile;
            // Side and middle tiles start with an unscaled texture; ResizeToRect later replaces
            // this transform. Corners keep theirs.
            tile->SetTextureTransform(matrix44(), 0);
        }
        numTiles++;
    }
    // All nine slots must be filled, since resizing and colouring use the tiles without testing
    // them.
    for (; numTiles < 9; numTiles++)
    {
        // a tile the layout lacks: a stand-in that shows nothing
        Label* tile = (Label*)this->StandInFor(Label::RTTI, "tile");
        if (numTiles < 4)
        {
            this->cornerTiles[numTiles] = tile;
        }
        else
        {
            this->edgeTiles[numTiles - 4] = tile;
        }
    }
    // The first corner speaks for the whole frame: its colours are what CopyFrom hands on until a
    // setter changes them.
    this->tileColor = this->cornerTiles[0]->GetColor();
    this->tileEmissiveColor = this->cornerTiles[0]->GetEmissiveColor();
    this->minRect = this->GetScreenRect();
}

void
TiledLabel::OnDestroy()
{
    // The tile references are dropped before the base class destroys the element.
    for (Ptr<Label>& t : this->cornerTiles)
    {
        t = 0;
    }
    for (Ptr<Label>& t : this->edgeTiles)
    {
        t = 0;
    }
    Element::OnDestroy();
}

//------------------------------------------------------------------------------
Label*
TiledLabel::GetCornerTile(int i) const
{
    z_assert(i >= 0 && i < 4);
    return this->cornerTiles[i].get_unsafe();
}

Label*
TiledLabel::GetEdgeTile(int i) const
{
    z_assert(i >= 0 && i < 5);
    return this->edgeTiles[i].get_unsafe();
}

//------------------------------------------------------------------------------
void
TiledLabel::ResizeToRect(const rectangle& r)
{
    // The current rectangle, its centre and the corner size are read before any tile moves, as the
    // placement below builds on them.
    const float w = r.vmax.x - r.vmin.x;
    const float h = r.vmax.y - r.vmin.y;
    const rectangle s = this->GetScreenRect();
    const vector2 sc = s.midpoint();
    const rectangle c0 = this->cornerTiles[0]->GetScreenRect();
    const float cw = c0.vmax.x - c0.vmin.x;
    const float ch = c0.vmax.y - c0.vmin.y;
    const float minW = this->minRect.vmax.x - this->minRect.vmin.x;
    const float minH = this->minRect.vmax.y - this->minRect.vmin.y;

    const int cols = InBetween(w, s.vmax.x - s.vmin.x, minW, cw, "inBetweenColumns > 0");
    const int rows = InBetween(h, s.vmax.y - s.vmin.y, minH, ch, "inBetweenRows > 0");
    // Left edge of the new frame around the old centre. With 3 columns and corners 0.1 wide the
    // frame is 0.5 wide and starts 0.25 left of the centre; with no columns the minimum width is
    // used instead.
    const float x0 = cols ? sc.x - (float)(cols + 2) * cw / 2.0f : sc.x - minW / 2.0f;
    const float y0 = rows ? sc.y - (float)(rows + 2) * ch / 2.0f : sc.y - minH / 2.0f;

    Label* corner[4] = { this->cornerTiles[0].get(), this->cornerTiles[1].get(), this->cornerTiles[2].get(),
                         this->cornerTiles[3].get() };
    // The top left corner goes first, because the sides are placed against it.
    corner[0]->SetScreenPosition(vector2(x0 + cw / 2.0f, y0 + ch / 2.0f));

    // edges: scaled by whole tiles, textures repeated once per tile
    const bool horizontal[5] = { false, true, true, true, false };
    // Indexed like the edge tiles: left and right sides stretch in height, top and bottom in
    // width, the middle in both.
    const bool vertical[5] = { true, false, true, false, true };
    for (int i = 0; i < 5; i++)
    {
        Label* tile = this->edgeTiles[i].get();
        const rectangle tr = tile->GetScreenRect();
        const float tw = tr.vmax.x - tr.vmin.x;
        const float th = tr.vmax.y - tr.vmin.y;
        vector3 scale = tile->GetScale();
        if (horizontal[i])
        {
            // Dividing by the present width keeps repeated resizes from adding up. With corners
            // 0.1 wide and a side 0.1 wide at scale 1, 3 columns give scale 3; a later resize to 5
            // gives 0.5 / 0.3 * 3 = 5. No columns still leave one tile.
            scale.x = (float)(cols ? cols : 1) * cw / tw * scale.x;
        }
        if (vertical[i])
        {
            scale.y = (float)(rows ? rows : 1) * ch / th * scale.y;
        }
        scale.z = 1.0f;
        tile->SetScale(scale);
        const vector3 ns = tile->GetScale();
        matrix44 tex;
        // The texture is scaled by the same factors as the tile, so the pattern repeats instead of
        // being stretched.
        tex.scale(vector3(ns.x, ns.y, 1.0f));
        tile->SetTextureTransform(tex, 0);

        // Measured again after scaling, since the positions below are tile centres and need the
        // new half sizes.
        const rectangle nr = tile->GetScreenRect();
        const float nw = nr.vmax.x - nr.vmin.x;
        const float nh = nr.vmax.y - nr.vmin.y;
        // The order of the cases matters, as each builds on tiles already placed: the left side
        // sets the bottom left corner, the top side the top right one. The bottom side needs the
        // middle and the bottom left corner and sets the bottom right corner, which the right side
        // then uses.
        switch (i)
        {
        case 0:
        {
            const vector2 c0p = corner[0]->GetScreenPosition();
            tile->SetScreenPosition(vector2(x0 + cw / 2.0f, c0p.y + ch / 2.0f + nh / 2.0f));
            corner[1]->SetScreenPosition(vector2(x0 + cw / 2.0f, tile->GetScreenRect().vmax.y + ch / 2.0f));
            break;
        }
        case 1:
            tile->SetScreenPosition(vector2(corner[0]->GetScreenRect().vmax.x + nw / 2.0f, y0 + ch / 2.0f));
            corner[2]->SetScreenPosition(
                vector2(tile->GetScreenRect().vmax.x + cw / 2.0f, tile->GetScreenPosition().y));
            break;
        case 2:
            tile->SetScreenPosition(vector2(corner[0]->GetScreenRect().vmax.x + nw / 2.0f,
                                            this->edgeTiles[0]->GetScreenPosition().y));
            break;
        case 3:
            tile->SetScreenPosition(
                vector2(this->edgeTiles[2]->GetScreenPosition().x, corner[1]->GetScreenPosition().y));
            corner[3]->SetScreenPosition(
                vector2(tile->GetScreenRect().vmax.x + cw / 2.0f, tile->GetScreenPosition().y));
            break;
        case 4:
            tile->SetScreenPosition(
                vector2(corner[3]->GetScreenPosition().x, this->edgeTiles[2]->GetScreenPosition().y));
            break;
        }
    }

    // the whole frame onto r
    float mx = 0.0f, my = 0.0f;
    // Finds the centre the frame must have for the chosen edges to meet. Aligned right to 0.9 with
    // 3 columns of 0.1, the centre is 0.9 - 0.25 = 0.65. Where rounding up made the frame larger
    // than r, the excess sticks out on the side away from the alignment, or evenly on both when
    // centred.
    switch (this->hAlignment)
    {
    case Util::TextUtil::Left: mx = r.vmin.x + (float)(cols + 2) * cw / 2.0f; break;
    case Util::TextUtil::Right: mx = r.vmax.x - (float)(cols + 2) * cw / 2.0f; break;
    case Util::TextUtil::Center: mx = (r.vmin.x + r.vmax.x) / 2.0f; break;
    default: break;
    }
    switch (this->vAlignment)
    {
    case Util::TextUtil::Bottom: my = r.vmax.y - (float)(rows ? rows + 2 : 3) * ch / 2.0f; break;
    case Util::TextUtil::Top: my = r.vmin.y + (float)(rows + 2) * ch / 2.0f; break;
    case Util::TextUtil::VCenter: my = (r.vmin.y + r.vmax.y) / 2.0f; break;
    default: break;
    }
    // Moves the whole element, so the tiles keep the arrangement made above.
    this->SetScreenPosition(vector2(mx, my));
}

//------------------------------------------------------------------------------
void
TiledLabel::SetColor(const vector4& c)
{
    // The loop covers the four corners and the first four edge tiles; the fifth edge tile follows
    // separately.
    for (int i = 0; i < 4; i++)
    {
        this->cornerTiles[i]->SetColor(c);
        this->edgeTiles[i]->SetColor(c);
    }
    this->edgeTiles[4]->SetColor(c);
    // Remembered so that CopyFrom can pass the colour on without asking a tile.
    this->tileColor = c;
}

void
TiledLabel::SetEmissiveColor(const vector4& c)
{
    for (int i = 0; i < 4; i++)
    {
        this->cornerTiles[i]->SetEmissiveColor(c);
        this->edgeTiles[i]->SetEmissiveColor(c);
    }
    this->edgeTiles[4]->SetEmissiveColor(c);
    this->tileEmissiveColor = c;
}

//------------------------------------------------------------------------------
void
TiledLabel::CopyFrom(Element* target)
{
    Element::CopyFrom(target);
    // The cast below is unchecked, so the target must be a tiled label.
    z_assert(target->IsA(UI::TiledLabel::RTTI));
    TiledLabel* t = (TiledLabel*)target;
    // The copy runs from this element into the target, going through the setters so that the
    // target's nine tiles change along with its stored colours.
    t->SetColor(this->tileColor);
    t->SetEmissiveColor(this->tileEmissiveColor);
    // The target takes over the minimum size too, so its resizes obey the same lower limit as this
    // frame, even if this one is stretched now.
    t->minRect = this->minRect;
}
} // namespace UI
