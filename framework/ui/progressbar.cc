//------------------------------------------------------------------------------
//  progressbar.cc
//------------------------------------------------------------------------------
#include "framework/ui/progressbar.h"
#include <cstdio>
#include "engine/scene/zabstractshadernode.h"
#include "engine/scene/ztransformnode.h"
#include "engine/util/zvariant.h"
#include "foundation/core/debug.h"
#include "framework/ui/textlabel.h"
#include "framework/ui/textutil.h"

namespace UI
{
// Draws a fraction by resizing, cutting and moving one textured quad. OnCreate stores the full
// scale and rectangle, and SetProgress works out each new state from those, never from the current
// size, so repeated changes do not add up errors. It sets scale and texture first, measures the
// resulting rectangle, and then places the quad so that the anchored edge stays put. The stored
// progress feeds the percentage text and decides whether the next call has any geometry to change.
FoundationImplementClass(UI::ProgressBar, UI::Label);

//------------------------------------------------------------------------------
ProgressBar::ProgressBar() :
    progress(0.0f),
    fullScale(1.0f, 1.0f, 1.0f),
    fullRect(vector2(0.0f, 0.0f), vector2(0.0f, 0.0f)),
    direction(Horizontal),
    vAlignment(Util::TextUtil::VCenter),
    hAlignment(Util::TextUtil::Center)
{
}

// Defined here because the header only forward-declares TextLabel, which the Ptr member refers to.
ProgressBar::~ProgressBar()
{
}

ProgressBar::Direction
ProgressBar::StringToDirection(const zString& s)
{
    if (s == "Horizontal")
    {
        return Horizontal;
    }
    if (s == "Vertical")
    {
        return Vertical;
    }
    if (s == "Both")
    {
        return Both;
    }
    return InvalidDirection;
}

//------------------------------------------------------------------------------
void
ProgressBar::OnCreate(Element* parent)
{
    Label::OnCreate(parent);
    // Taken while the quad still has its full size; every later size and position is derived from
    // these two values.
    this->fullScale = this->GetScale();
    this->fullRect = this->GetScreenRect();
    zTransformNode* node = this->GetGfxNode();
    const zString& dirName = this->GetNodeAttr(node, "osGuiProgressDirection", zVariant::String).GetString();
    const int dir = StringToDirection(dirName);
    if (InvalidDirection == dir)
    {
        // An unknown name is reported but not fatal: the bar goes on as Horizontal, so SetProgress
        // always has an axis to shrink after creation.
        this->RefusePart("'%s' names no direction in \"osGuiProgressDirection\" ('%s'); it fills sideways",
                         Core::QuotedText(this->name.Get()).Get(), Core::QuotedText(dirName.Get()).Get());
    }
    this->direction = InvalidDirection == dir ? Horizontal : dir;
    this->hAlignment = (Util::TextUtil::Alignment)this->GetNodeAlignment(node, "osGuiHAlignment", Util::TextUtil::Left);
    this->vAlignment = (Util::TextUtil::Alignment)this->GetNodeAlignment(node, "osGuiVAlignment", Util::TextUtil::VCenter);
    // Zero only hides the bar, so the quad keeps its full scale until the first real value.
    this->SetProgress(0.0f);
}

void
ProgressBar::OnDestroy()
{
    if (this->GetGfxNode())
    {
        // OnCreate reads the full scale from the node, so a node left shrunk would give a bar
        // created on it later too small a full size.
        this->SetScale(this->fullScale);
    }
    this->progressText = 0;
    Label::OnDestroy();
}

//------------------------------------------------------------------------------
/**
    The quad shrinks by p along the direction; the texture transform cuts
    the matching part of the texture; the anchor keeps one edge (or the
    centre) where the full bar has it.
*/
void
ProgressBar::SetProgress(float p)
{
    // A NaN fails both comparisons and so is caught as well.
    z_assert_as(p >= 0.f && p <= 1.f, "p >= 0.f && p <= 1.f");
    if (0.0f == p)
    {
        // Scale and texture stay as they were. Because 0 is stored as the progress, the next value
        // above 0 differs from it and rebuilds the geometry, even if it equals the one shown
        // before.
        this->SetVisible(false);
    }
    else
    {
        this->SetVisible(true);
        // The setters for alignment, full scale and full rectangle only store their values; they
        // take effect with the next call that brings a different progress.
        if (p != this->progress)
        {
            using Util::TextUtil;
            vector3 scale = this->fullScale;
            vector3 texScale(1.0f, 1.0f, 1.0f);
            vector3 texOffset(0.0f, 0.0f, 0.0f);
            // Starts as the centre of the full bar. An anchored side replaces it with that edge's
            // coordinate, and centred alignment keeps it.
            vector2 c((this->fullRect.vmin.x + this->fullRect.vmax.x) * 0.5f,
                      (this->fullRect.vmin.y + this->fullRect.vmax.y) * 0.5f);
            // With Both, each axis shrinks by p, so at 0.5 a quarter of the area is left.
            const bool horizontal = (Horizontal == this->direction || Both == this->direction);
            const bool vertical = (Vertical == this->direction || Both == this->direction);
            if (horizontal)
            {
                scale.x *= p;
                texScale.x = p;
                switch (this->hAlignment)
                {
                case TextUtil::Left: c.x = this->fullRect.vmin.x; break;
                case TextUtil::Right:
                    // The texture is cut on the side away from the anchor: at p = 0.25 a
                    // right-anchored bar shows 0.75 to 1 of it, a centred one 0.375 to 0.625 and a
                    // left-anchored one 0 to 0.25.
                    texOffset.x = 1.0f - p;
                    c.x = this->fullRect.vmax.x;
                    break;
                case TextUtil::Center: texOffset.x = 0.5f - p * 0.5f; break;
                default: break;
                }
            }
            if (vertical)
            {
                scale.y *= p;
                texScale.y = p;
                switch (this->vAlignment)
                {
                // Screen y grows downwards, so the bottom edge is vmax.y.
                case TextUtil::Bottom:
                    texOffset.y = 1.0f - p;
                    c.y = this->fullRect.vmax.y;
                    break;
                case TextUtil::Top: c.y = this->fullRect.vmin.y; break;
                case TextUtil::VCenter: texOffset.y = 0.5f - p * 0.5f; break;
                default: break;
                }
            }
            matrix44 tex;
            // Scale before offset, so the offset is not itself multiplied by p.
            tex.scale(texScale);
            tex.translate(texOffset);
            this->SetScale(scale);
            this->ApplyTextureTransform(tex);

            // The rectangle must be brought up to date after SetScale, since the half sizes below
            // are read from it.
            this->UpdateScreenRect(true);
            const rectangle& r = this->GetScreenRect();
            const float halfWidth = (r.vmax.x - r.vmin.x) * 0.5f;
            const float halfHeight = (r.vmax.y - r.vmin.y) * 0.5f;
            if (horizontal)
            {
                if (TextUtil::Left == this->hAlignment)
                {
                    // From the edge back to a centre, which SetScreenPosition needs. For a full
                    // bar from 0.2 to 0.6 at p = 0.25 the width is 0.1: left-anchored, the centre
                    // is 0.2 + 0.05 = 0.25; right-anchored, 0.6 - 0.05 = 0.55.
                    c.x += halfWidth;
                }
                else if (TextUtil::Right == this->hAlignment)
                {
                    c.x -= halfWidth;
                }
            }
            if (vertical)
            {
                if (TextUtil::Top == this->vAlignment)
                {
                    c.y += halfHeight;
                }
                else if (TextUtil::Bottom == this->vAlignment)
                {
                    c.y -= halfHeight;
                }
            }
            this->SetScreenPosition(c);
        }
    }
    // Stored only after the comparison above, but before the text is written and the event sent,
    // as WritePercentage reads it.
    this->progress = p;
    this->WritePercentage();
    this->PutEvent("PB_PROGRESS");
}

/**
    The element's own setter compares only where (1, 1, 1) goes, which
    takes a bar cut at the right or bottom (scale p, offset 1 - p) for
    unchanged; the whole matrix is compared here.
*/
void
ProgressBar::ApplyTextureTransform(const matrix44& m)
{
    const matrix44 old = this->GetTextureTransform(0);
    bool same = true;
    for (int r = 0; r < 4 && same; r++)
    {
        for (int c = 0; c < 4 && same; c++)
        {
            // Differences up to 0.0005 count as equal, so a step from 0.5 to 0.5004 leaves the
            // texture alone although the quad is still resized.
            same = z_fabs(old.m[r][c] - m.m[r][c]) <= 0.0005f;
        }
    }
    if (same)
    {
        return;
    }
    Util::Array<zSceneNode*> targets;
    this->CollectTextureTargets(targets);
    for (IndexT i = 0; i < targets.Size(); i++)
    {
        // Only shader nodes take a texture matrix; the check makes the cast below valid.
        if (targets[i]->IsA(this->abstractShaderNodeClass))
        {
            ((zAbstractShaderNode*)targets[i])->SetMatrix(zShaderState::TextureTransform0, m);
        }
    }
    if (this->IsVisible())
    {
        this->SetDirty();
    }
}

void
ProgressBar::WritePercentage()
{
    if (this->progressText.isvalid())
    {
        char buf[32];
        // Rounded to whole percents and padded to three places: 0.256 gives " 26%" and 1 gives
        // "100%". The range check in SetProgress keeps the text far shorter than the buffer.
        snprintf(buf, sizeof(buf), "%3.0f%%", this->progress * 100.0f);
        this->progressText->SetText(buf);
    }
}

void
ProgressBar::SetProgressText(TextLabel* label)
{
    z_assert_as(0 != label, "progText");
    this->progressText = label;
    // The text is a finished number, not a key to be translated.
    label->SetLocalize(false);
    // Fills the label at once, without waiting for the next SetProgress.
    this->WritePercentage();
}

//------------------------------------------------------------------------------
void
ProgressBar::CopyFrom(Element* target)
{
    Label::CopyFrom(target);
    z_assert_as(target->IsA(ProgressBar::RTTI), "target->IsA(UI::ProgressBar::RTTI)");
    ProgressBar* t = (ProgressBar*)target;
    // The full size goes over before SetProgress, which computes the target's quad from it. That
    // call also updates the target's own percentage label and sends its event.
    t->fullScale = this->fullScale;
    t->fullRect = this->fullRect;
    t->SetProgress(this->progress);
    t->hAlignment = this->hAlignment;
    t->vAlignment = this->vAlignment;
}
} // namespace UI
