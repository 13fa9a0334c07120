//------------------------------------------------------------------------------
//  canvas.cc
//------------------------------------------------------------------------------
#include "framework/ui/canvas.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/scene/zrendercontext.h"
#include "engine/scene/ztransformnode.h"
#include "engine/util/zvariant.h"
#include "foundation/core/debug.h"
#include "framework/graphics/entity.h"
#include "framework/graphics/resource.h"
#include "framework/ui/window.h"

namespace UI
{
// Loads a window's layout as a graphics entity and makes the canvas node inside it the root of the
// element tree. OnCreate needs the resource name set beforehand; it activates the entity, searches
// its node tree, fits the canvas to the display and only then lets Element::OnCreate run. Each
// frame OnFrame hands the window's fade value to the entity's shader overrides, and OnRender draws
// the elements before the entity. OnDestroy takes this down again, with a substitute node, if one
// was made, released last.
FoundationImplementClass(UI::Canvas, UI::Element);

//------------------------------------------------------------------------------
Canvas::Canvas() :
    standIn(0),
    horizontalAnchor(0),
    verticalAnchor(0),
    adaptToAspect(true)
{
}

Canvas::~Canvas()
{
}

//------------------------------------------------------------------------------
void
Canvas::OnCreate(Element* parent)
{
    // A canvas is a root, so a parent is refused; Element::OnCreate is likewise given 0 at the
    // end.
    z_assert(0 == parent);
    z_assert(this->resourceName.IsValid());
    zString path;
    path.Format("gfxlib:%s.z2", this->resourceName.Get());
    if (!zFileServer2::Instance()->FileExists(path))
    {
        z_error("UI::Canvas::OnCreate(): graphics resource doesn't exist '%s'!", Core::QuotedText(path.Get()).Get());
    }
    this->graphicsEntity = Graphics::Entity::Create();
    this->graphicsEntity->SetResourceName(this->resourceName);
    // Visibility checks and occlusion queries are switched off before activation, so the interface
    // is not culled like an object in the scene.
    this->graphicsEntity->GetVisibilityChecker().SetEnabled(false);
    this->graphicsEntity->SetAlwaysVisible(true);
    this->graphicsEntity->SetRenderFlag(zRenderContext::DoOcclusionQuery, false);
    this->graphicsEntity->OnActivate();

    // Comes after OnActivate, since the search needs the node of the entity's resource.
    zTransformNode* canvasNode = this->FindCanvasNode(this->graphicsEntity->GetResource()->GetNode());
    if (0 == canvasNode)
    {
        // a layout that failed to load, or whose script stopped early,
        // holds no canvas: the window stands empty
        z_printf("*** UI::Canvas: '%s' holds no canvas; the window stays empty\n", Core::QuotedText(path.Get()).Get());
        // Owned through a raw pointer, so OnDestroy must release it. It takes the last part of the
        // resource name: "windows/main" gives "main".
        this->standIn = (zTransformNode*)zKernelServer::Instance()->NewUnnamedObject("ztransformnode");
        z_assert(this->standIn);
        this->standIn->SetName(this->resourceName.ExtractFileName().Get());
        canvasNode = this->standIn;
    }
    this->SetGfxNode(canvasNode);
    this->SetDirty();
    // The fit comes after SetGfxNode, which supplies the node, and before Element::OnCreate.
    if (this->adaptToAspect)
    {
        this->AdaptToAspect();
    }
    Element::OnCreate(0);
}

//------------------------------------------------------------------------------
void
Canvas::OnDestroy()
{
    // The test lets a canvas whose OnCreate never made an entity be destroyed too.
    if (this->graphicsEntity.isvalid())
    {
        this->graphicsEntity->OnDeactivate();
        this->graphicsEntity = 0;
    }
    Element::OnDestroy();
    // Released only after Element::OnDestroy, because the element holds this node as its graphics
    // node until then.
    if (this->standIn)
    {
        this->standIn->Release();
        this->standIn = 0;
    }
}

//------------------------------------------------------------------------------
void
Canvas::OnFrame()
{
    if (this->graphicsEntity.isvalid())
    {
        // Written every frame, also without a fade, so that the value returns to 1.0 once a fade
        // has ended instead of staying at its last step.
        float intensity = 1.0f;
        Window* w = this->GetWindow();
        if (w && w->GetFading() && w->IsFadeRunning())
        {
            intensity = w->GetFadeValue();
        }
        this->graphicsEntity->GetRenderContext().GetShaderOverrides().SetArg(zShaderState::Intensity0,
                                                                               zShaderArg(intensity));
    }
    Element::OnFrame();
}

//------------------------------------------------------------------------------
void
Canvas::OnRender()
{
    // A hidden canvas skips the elements as well as the entity, so nothing of the window is drawn.
    if (this->graphicsEntity.isvalid() && this->IsVisible())
    {
        Element::OnRender();
        this->graphicsEntity->Render();
    }
}

//------------------------------------------------------------------------------
void
Canvas::CopyFrom(Element* target)
{
    Element::CopyFrom(target);
    // Checked before the cast below. Only the resource name is added to the element's copy;
    // anchors, adaptToAspect and the loaded entity of the target stay as they are.
    z_assert(target->IsA(UI::Canvas::RTTI));
    ((Canvas*)target)->resourceName = this->resourceName;
}

//------------------------------------------------------------------------------
zTransformNode*
Canvas::FindCanvasNode(zSceneNode* root)
{
    z_assert(root);
    // The mere presence of "osGui" counts, not its value. The node itself is tested before its
    // children, so an outer canvas wins over a nested one.
    if (root->HasAttr("osGui") && IsTransformNode(root))
    {
        const zVariant* type = root->GetAttr("osGuiType");
        // The type is compared before GetString, as the attribute could hold something other than
        // a string.
        if (type && (zVariant::String == type->GetType()) && (type->GetString() == "Canvas"))
        {
            return (zTransformNode*)root;
        }
    }
    for (zRoot* child = root->GetHead(); child; child = child->GetSucc())
    {
        // Only transform nodes are descended into; a canvas below any other kind of node is not
        // found.
        if (IsTransformNode((zSceneNode*)child))
        {
            if (zTransformNode* found = this->FindCanvasNode((zSceneNode*)child))
            {
                return found;
            }
        }
    }
    return 0;
}

//------------------------------------------------------------------------------
void
Canvas::AdaptToAspect()
{
    zDisplayMode2 mode = zGfxServer2::Instance()->GetDisplayMode();
    z_assert(mode.GetWidth() > 0);
    z_assert(mode.GetHeight() > 0);
    // Both sides are cast first, because integer division would turn 1920 / 1080 into 1 instead of
    // 1.78.
    this->AdaptToAspect((float)mode.GetWidth() / (float)mode.GetHeight());
}

//------------------------------------------------------------------------------
/**
    Wider than 4:3 the canvas is squeezed horizontally and anchored left or
    right when it lies near that edge; narrower, it is only anchored (with
    no squeeze every anchoring puts its origin at the screen centre). The
    automatic right anchor asks for a right margin of at least 0.25, not at
    most as the left one does; kept as it is.
*/
void
Canvas::AdaptToAspect(float a)
{
    const float reference = 1.3333334f;
    // Ratios from 1.33 to 1.34 match neither branch, so a 4:3 display (1.3333) leaves scale and
    // position untouched.
    if (a > 1.34f)
    {
        // Back to full size before measuring, so a repeated call does not squeeze an already
        // squeezed canvas. At 16:9 the scale below becomes 1.3333 / 1.7778 = 0.75.
        this->SetScale(vector3(1.0f, 1.0f, 1.0f));
        rectangle r0 = this->GetScreenRect();
        this->SetScale(vector3(reference / a, 1.0f, 1.0f));
        rectangle r1 = this->GetScreenRect();
        // Each position undoes the shift the squeeze gave one edge, measured from the screen
        // centre 0.5. If the left edge went from 0.0 to 0.125, left.x is 0.375; if the right edge
        // went from 1.0 to 0.875, right.x is 0.625.
        const vector2 left(0.5f - (r1.vmin.x - r0.vmin.x), 0.5f);
        const vector2 right(r0.vmax.x - r1.vmax.x + 0.5f, 0.5f);
        float cx = r0.midpoint().x;
        // The position is tested along with the anchor: a centre at 0.2 goes left whatever
        // horizontalAnchor says, and anchor 2 counts only between 0.25 and 0.75.
        if (cx <= 0.25f || 1 == this->horizontalAnchor)
        {
            this->SetScreenPosition(left);
        }
        else if (cx >= 0.75f || 3 == this->horizontalAnchor)
        {
            this->SetScreenPosition(right);
        }
        else if (2 == this->horizontalAnchor)
        {
            // Keeps the squeeze but leaves the position alone.
            return;
        }
        else
        {
            // Margins left and right of the unsqueezed canvas. One that sticks out over a screen
            // edge has a negative margin and is not anchored.
            float m1 = r0.vmin.x, m2 = 1.0f - r0.vmax.x;
            if (m1 < 0.0f || m2 < 0.0f)
            {
                return;
            }
            // Margins within 0.03 of each other count as centred and move nothing. A canvas from
            // 0.1 to 0.6 has margins 0.1 and 0.4, so it goes left.
            if (m2 > m1 + 0.03f)
            {
                if (m1 <= 0.25f)
                {
                    this->SetScreenPosition(left);
                }
            }
            else if (m1 > m2 + 0.03f && m2 >= 0.25f)
            {
                this->SetScreenPosition(right);
            }
        }
    }
    else if (a < 1.33f)
    {
        // Removes the squeeze an earlier fit to a wider display may have left.
        this->SetScale(vector3(1.0f, 1.0f, 1.0f));
        rectangle r0 = this->GetScreenRect();
        rectangle r1 = r0;
        // Tested ahead of the position here, so vertical anchor 2 holds wherever the canvas lies.
        if (2 == this->verticalAnchor)
        {
            return;
        }
        const vector2 top(0.5f, 0.5f - (r1.vmin.y - r0.vmin.y));
        const vector2 bottom(0.5f, r0.vmax.y - r1.vmax.y + 0.5f);
        float cy = r0.midpoint().y;
        if (cy <= 0.25f || 1 == this->verticalAnchor)
        {
            this->SetScreenPosition(top);
        }
        else if (cy >= 0.75f || 3 == this->verticalAnchor)
        {
            this->SetScreenPosition(bottom);
        }
        else
        {
            // Margins above and below, used like the horizontal ones: a negative margin or a near
            // tie leaves the position as it was.
            float m1 = r0.vmin.y, m2 = 1.0f - r0.vmax.y;
            if (m1 < 0.0f || m2 < 0.0f)
            {
                return;
            }
            if (m2 > m1 + 0.03f)
            {
                if (m1 <= 0.25f)
                {
                    this->SetScreenPosition(top);
                }
            }
            else if (m1 > m2 + 0.03f && m2 >= 0.25f)
            {
                this->SetScreenPosition(bottom);
            }
        }
    }
}
} // namespace UI
