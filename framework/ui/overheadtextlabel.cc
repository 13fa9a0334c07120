//------------------------------------------------------------------------------
//  overheadtextlabel.cc
//------------------------------------------------------------------------------
#include "framework/ui/overheadtextlabel.h"
#include "engine/scene/zscenenode.h"
#include "engine/scene/ztransformnode.h"
#include "engine/util/zvariant.h"
#include "foundation/core/debug.h"
#include "framework/attr/attributes.h"
#include "framework/game/entity.h"
#include "framework/game/time/timesource.h"
#include "framework/graphics/cameraentity.h"
#include "framework/graphics/level.h"
#include "framework/util/gfxlevel.h"
#include "framework/ui/label.h"
#include "framework/ui/textlabel.h"
#include "framework/ui/tiledlabel.h"

namespace UI
{
// Keeps a short text standing over a moving world entity for a limited time. OnCreate finds the
// text and background parts and collects the shapes whose draw order SetRenderPriority sets. Start
// stamps the game time, OnFrame compares the clock with that stamp to show or hide the label, and
// OnRender projects the entity's position again before the element draws. SetText, Start and the
// rendering rely on the parts found in OnCreate, so creation comes first. A showing also needs an
// active entity and a duration above 0, or the next OnFrame hides the label.
FoundationImplementClass(UI::OverHeadTextLabel, UI::Element);

namespace
{
/// the shape a piece is drawn with: the first child of its child "normal",
/// or the piece's own node when it is a quad itself
zSceneNode*
PieceShape(Element* piece)
{
    // A null piece is allowed, so callers can pass on a tile lookup's result unchecked and test
    // only the shape that comes back.
    zTransformNode* node = piece ? piece->GetGfxNode() : 0;
    if (!node)
    {
        return 0;
    }
    zRoot* normal = node->Find("normal");
    // a "normal" without a shape below it: the piece's own node
    return (normal && normal->GetHead()) ? (zSceneNode*)normal->GetHead() : node;
}

// Moves each side outwards by the given amount: 0.4 to 0.6 grown by 0.005 becomes 0.395 to 0.605.
// SetText and UpdatePosition use the same amount, so the label is placed by the height of its
// background, not of the bare text.
rectangle
Grown(const rectangle& r, float by)
{
    return rectangle(vector2(r.vmin.x - by, r.vmin.y - by), vector2(r.vmax.x + by, r.vmax.y + by));
}
} // namespace

//------------------------------------------------------------------------------
OverHeadTextLabel::OverHeadTextLabel() :
    worldOffset(0.0f, 0.0f, 0.0f),
    velocity(0.0f, 0.0f, 0.0f),
    active(false),
    backgroundVisible(true),
    maxDistance(100.0f),
    screenOffset(0.0f, 0.0f),
    delay(0.0),
    shown(false),
    duration(0.0),
    startTime(0.0),
    distance(-1.0f),
    textScale(1.0f, 1.0f, 1.0f)
{
}

// Defined here because the header only forward-declares the classes its Ptr members point to;
// their full definitions are included above.
OverHeadTextLabel::~OverHeadTextLabel()
{
}

// Gives 0 while there is no game time source. OnFrame takes a start time of 0 as not started, so a
// label started then is hidden again.
double
OverHeadTextLabel::Now()
{
    return Game::GameTimeSource::HasInstance() ? Game::GameTimeSource::Instance()->GetTime() : 0.0;
}

//------------------------------------------------------------------------------
void
OverHeadTextLabel::OnCreate(Element* parent)
{
    Element::OnCreate(parent);
    zTransformNode* node = this->GetGfxNode();
    for (zRoot* child = node->GetHead(); child; child = child->GetSucc())
    {
        zSceneNode* sn = (zSceneNode*)child;
        // Only transform nodes marked as user interface can be parts; other children are plain
        // graphics.
        if (!IsTransformNode(sn) || !sn->HasAttr("osGui"))
        {
            continue;
        }
        const zString type = NodeType(sn);
        Element* e = this->FindChildElement(child->GetName());
        // Both the node's type and the element's class must match before the cast. The first match
        // of each kind wins, and later ones are left alone.
        if (!this->textLabel.isvalid() && type == "TextLabel" && e && e->IsA(TextLabel::RTTI))
        {
            this->textLabel = (TextLabel*)e;
        }
        else if (!this->tiledLabel.isvalid() && type == "TiledLabel" && e && e->IsA(TiledLabel::RTTI))
        {
            this->tiledLabel = (TiledLabel*)e;
        }
    }
    if (!this->textLabel.isvalid())
    {
        // The background may be missing but the text may not: ShowNow and UpdatePosition use
        // textLabel without a check.
        this->textLabel = (TextLabel*)this->StandInFor(TextLabel::RTTI, "text");
    }
    this->textShape = PieceShape(this->textLabel.get());
    if (this->tiledLabel.isvalid())
    {
        // a tile the label lacks has no priority to set
        for (int i = 0; i < 5; i++)
        {
            // Corners exist for 0 to 3 only, while edge tiles are asked for 0 to 4, so at most
            // nine shapes are collected. They are kept in two lists because the two kinds get
            // different priorities.
            if (zSceneNode* shapeFixed = i < 4 ? PieceShape(this->tiledLabel->GetCornerTile(i)) : 0)
            {
                this->fixedShapes.Append(shapeFixed);
            }
            if (zSceneNode* shapeFlex = PieceShape(this->tiledLabel->GetEdgeTile(i)))
            {
                this->flexShapes.Append(shapeFlex);
            }
        }
    }
    // The scale before any fitting, which SetText goes back to for every new text.
    this->textScale = this->textLabel->GetScale();
}

void
OverHeadTextLabel::OnDestroy()
{
    // The shape arrays hold raw pointers that keep no node alive, so they are emptied before the
    // base class takes the element down.
    this->textShape.invalidate();
    this->fixedShapes.Clear();
    this->flexShapes.Clear();
    this->textLabel = 0;
    this->tiledLabel = 0;
    Element::OnDestroy();
}

//------------------------------------------------------------------------------
void
OverHeadTextLabel::SetEntity(Game::Entity* e)
{
    // Null is accepted: OnFrame then hides the label and UpdatePosition leaves it where it is.
    this->entity = e;
}

void
OverHeadTextLabel::SetDuration(double d)
{
    z_assert(d >= 0);
    this->duration = d;
}

void
OverHeadTextLabel::SetRenderPriority(int prio)
{
    // The range applies to the text's own value. With -100 the text gets -100, the stretching
    // pieces -101 and the fixed pieces -102; with -125 the fixed pieces reach -127.
    z_assert(prio <= -100 && prio >= -125);
    if (this->textShape.isvalid())
    {
        this->textShape->SetRenderPri(prio);
    }
    for (IndexT i = 0; i < this->fixedShapes.Size(); i++)
    {
        this->fixedShapes[i]->SetRenderPri(prio - 2);
    }
    for (IndexT i = 0; i < this->flexShapes.Size(); i++)
    {
        this->flexShapes[i]->SetRenderPri(prio - 1);
    }
}

void
OverHeadTextLabel::SetText(const zString& text)
{
    if (!this->textLabel.isvalid())
    {
        return;
    }
    this->textLabel->SetText(text);
    // Each fit starts from the scale of creation, so a long text does not affect the size of the
    // short one that follows it.
    this->textLabel->SetScale(this->textScale);
    this->textLabel->ResizeToText(64, 8);
    // The background is fitted last because it needs the text's new rectangle. While it is
    // switched off it keeps its old size, and switching it on again does not refit it until the
    // next SetText.
    if (this->backgroundVisible && this->tiledLabel.isvalid())
    {
        this->tiledLabel->ResizeToRect(Grown(this->textLabel->GetScreenRect(), 0.005f));
    }
}

//------------------------------------------------------------------------------
void
OverHeadTextLabel::ShowNow()
{
    // Placed before it becomes visible, so that it does not appear at the position of an earlier
    // showing.
    this->UpdatePosition();
    this->textLabel->SetVisible(true);
    if (this->tiledLabel.isvalid())
    {
        this->tiledLabel->SetVisible(this->backgroundVisible);
    }
    this->SetVisible(true);
    // Keeps OnFrame from calling ShowNow again during the same showing.
    this->shown = true;
}

/**
    Every Start begins a new showing: a delayed label shows again after
    its delay, not only after its first Start.
*/
void
OverHeadTextLabel::Start()
{
    this->startTime = Now();
    this->shown = false;
    if (this->delay <= 0.0)
    {
        this->ShowNow();
    }
    this->active = true;
}

void
OverHeadTextLabel::OnFrame()
{
    const double now = Now();
    // The delay comes on top of the duration. Started at 10 with delay 1 and duration 2, the label
    // shows in the first frame after 11 and is hidden in the first frame after 13.
    const bool inTime = this->entity.isvalid() && this->entity->IsActive() && this->startTime > 0.0 &&
                        this->duration > 0.0 && now <= this->startTime + this->duration + this->delay;
    if (inTime)
    {
        if (!this->shown && now > this->startTime + this->delay)
        {
            this->ShowNow();
        }
        // the entity and the camera move: the layer draws the label every frame
        if (this->IsVisible())
        {
            this->SetDirty();
        }
    }
    else
    {
        this->SetVisible(false);
        this->active = false;
    }
    Element::OnFrame();
}

void
OverHeadTextLabel::OnRender()
{
    if (this->IsVisible())
    {
        // The position must be set before the base class draws. The offset is cleared here and not
        // in UpdatePosition, which ShowNow also calls, so that it still counts in the rendered
        // frame.
        this->UpdatePosition();
        this->screenOffset = vector2(0.0f, 0.0f);
    }
    Element::OnRender();
}

//------------------------------------------------------------------------------
/**
    In front of the camera (view-space z below 0) and near enough, the
    label stands centred above the projected point; otherwise it moves to
    (0, 2), below the visible screen. A drifting label fades over the
    second half of its duration, down to 0 at its end.
*/
void
OverHeadTextLabel::UpdatePosition()
{
    if (!this->entity.isvalid() || !this->entity->IsActive())
    {
        return;
    }
    Graphics::Level* level = Util::GfxLevel::Get();
    Graphics::CameraEntity* cameraEntity = level ? level->GetCamera() : 0;
    z_assert(cameraEntity);
    // Time since the label was due to show, not since Start, so neither drift nor fade begins
    // during the delay.
    const double elapsed = Now() - (this->startTime + this->delay);
    vector3 pos = this->entity->GetMatrix44(Attr::Transform).pos_component();
    const bool drifts = this->velocity.len() > 0.0f;
    if (drifts)
    {
        // A drifting label starts 0.25 units below its offset position and moves through it: with
        // an upward velocity of 0.5 it gets there after half a second.
        pos += this->worldOffset - vector3(0.0f, 0.25f, 0.0f) + this->velocity * (float)elapsed;
    }
    else
    {
        pos += this->worldOffset;
    }
    const vector3 viewPos = cameraEntity->GetView().transform_coord(pos);
    const vector3 eye = cameraEntity->GetTransform().pos_component();
    const float dist = (pos - eye).len();
    // The depth test is needed because a point behind the camera would also project to screen
    // coordinates, mirrored.
    if (viewPos.z < 0.0f && dist <= this->maxDistance)
    {
        const vector3 proj = cameraEntity->GetViewProjection().transform_coord(pos);
        // Projected coordinates run from -1 to 1 with y upwards, screen coordinates from 0 to 1
        // with y downwards: (0, 0.5) becomes (0.5, 0.25).
        const vector2 screen(proj.x * 0.5f + 0.5f, -proj.y * 0.5f + 0.5f);
        const rectangle r = Grown(this->textLabel->GetScreenRect(), 0.005f);
        const float halfHeight = (r.vmax.y - r.vmin.y) * 0.5f;
        // Raised by half the height, so the lower edge and not the centre rests on the projected
        // point.
        this->SetScreenPosition(
            vector2(screen.x + this->screenOffset.x, screen.y + this->screenOffset.y - halfHeight));
        this->distance = dist;
        if (drifts)
        {
            const double half = this->duration * 0.5;
            float alpha = 1.0f;
            if (elapsed > half && half > 0.0)
            {
                // With duration 2 the fade starts at 1, and at 1.5 alpha is 1 - 0.5 / 1 = 0.5.
                // Before the halfway point alpha 1 is written, which makes a label opaque again
                // when it is restarted after a fade.
                alpha = 1.0f - (float)((elapsed - half) / half);
                alpha = (alpha < 0.0f) ? 0.0f : alpha;
            }
            // The qualified calls reach the base label's colour even where TextLabel has its own.
            // The text's alpha is set separately below, through its renderer.
            vector4 quad = this->textLabel->Label::GetColor();
            quad.w = alpha;
            this->textLabel->Label::SetColor(quad);
            if (this->tiledLabel.isvalid())
            {
                vector4 tile = this->tiledLabel->GetColor();
                tile.w = alpha;
                this->tiledLabel->SetColor(tile);
            }
            vector4 text = this->textLabel->GetColor();
            text.w = alpha;
            this->textLabel->GetTextRenderer().SetColor(text);
        }
    }
    else
    {
        this->SetScreenPosition(vector2(0.0f, 2.0f));
        // Negative, so it cannot be mistaken for a real camera distance.
        this->distance = -1.0f;
    }
}

//------------------------------------------------------------------------------
void
OverHeadTextLabel::CopyFrom(Element* target)
{
    Element::CopyFrom(target);
    z_assert_as(target->IsA(OverHeadTextLabel::RTTI), "target->IsA(UI::OverHeadTextLabel::RTTI)");
    OverHeadTextLabel* t = (OverHeadTextLabel*)target;
    t->worldOffset = this->worldOffset;
    t->velocity = this->velocity;
    t->backgroundVisible = this->backgroundVisible;
    // The copy does not join a running showing: it stays hidden until it gets its own duration and
    // Start.
    t->duration = 0.0;
    t->startTime = 0.0;
}
} // namespace UI
