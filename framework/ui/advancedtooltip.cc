//------------------------------------------------------------------------------
//  advancedtooltip.cc
//------------------------------------------------------------------------------
#include "framework/ui/advancedtooltip.h"
#include "engine/scene/zabstractshadernode.h"
#include "engine/scene/ztransformnode.h"
#include "foundation/core/debug.h"
#include "framework/ui/server.h"
#include "framework/ui/textlabel.h"
#include "framework/ui/tiledlabel.h"

namespace UI
{
// Lets elements from elsewhere in the interface be borrowed into a tooltip, placed relative to it
// and later given back. Each attached element has a record of its home parent, position and render
// priority, and the records run parallel to the child elements: the same index means the same
// element in both lists. OnFrame handles the fade and places the borrowed elements, and OnRender
// applies each one's mode to its visibility. The tooltip element stays visible even while hidden,
// with "shown" telling the two states apart, so that some attached elements can outlast it. Loops
// starting at 2 skip the first two entries.
FoundationImplementClass(UI::AdvancedTooltip, UI::Tooltip);

AdvancedTooltip::AdvancedTooltip() :
    showText(true),
    fitToTextOnly(false),
    maxTransparency(0.0f)
{
}

AdvancedTooltip::~AdvancedTooltip()
{
}

//------------------------------------------------------------------------------
void
AdvancedTooltip::OnCreate(Element* parent)
{
    Tooltip::OnCreate(parent);
    // Works on a copy, so the loop keeps its set of children whatever attaching does to the list.
    // These children already have the tooltip as parent, so they are only recorded, in child
    // order, which starts the two lists off in step.
    Util::Array<Ptr<Element>> children = this->childElements;
    for (IndexT i = 0; i < children.Size(); i++)
    {
        this->AddAttachedElement(children[i].get(), vector2(0.0f, 0.0f), Follow);
    }
    // The tooltip stays visible and only its label and background are hidden; otherwise elements
    // that are always visible would vanish with it.
    this->SetVisible(true);
    this->textLabel->SetVisible(false);
    if (this->background.isvalid())
    {
        this->background->SetVisible(false);
    }
}

void
AdvancedTooltip::OnDestroy()
{
    // The records refer to elements and their home parents, so they go before the base class tears
    // down the children.
    this->attachedElements.Clear();
    Tooltip::OnDestroy();
}

//------------------------------------------------------------------------------
void
AdvancedTooltip::AddAttachedElement(Element* e, const vector2& offset, int mode)
{
    z_assert_as(e, "e");
    for (IndexT i = 0; i < this->attachedElements.Size(); i++)
    {
        Attached& a = this->attachedElements[i];
        // Attaching an element again changes only its offset and mode. Its home data must stay as
        // first recorded, since by now its parent is the tooltip.
        if (a.element.get() == e)
        {
            if (a.offset.x != offset.x || a.offset.y != offset.y)
            {
                a.offset = offset;
            }
            if (a.mode != mode)
            {
                a.mode = mode;
                this->backgroundDirty = true;
            }
            return;
        }
    }
    zTransformNode* node = e->GetGfxNode();
    Attached a;
    a.element = e;
    // Parent, position and priority are read before the reparenting below, which would replace
    // them with the tooltip's.
    a.homeParent = e->GetParent();
    a.offset = offset;
    a.mode = mode;
    a.name = e->GetName();
    a.homePosition = node->GetPosition();
    a.homeRenderPriority = node->GetRenderPri();
    // the transparency of the quad: the first child of the node's first child
    zRoot* first = node->GetHead();
    zRoot* quad = first ? first->GetHead() : 0;
    // Without such a quad, or without the parameter on it, the record keeps its initial
    // transparency.
    if (quad && quad->IsA(this->abstractShaderNodeClass) &&
        ((zAbstractShaderNode*)quad)->HasParam(zShaderState::MatTransparency))
    {
        a.transparency = ((zAbstractShaderNode*)quad)->GetFloat(zShaderState::MatTransparency);
    }
    this->maxTransparency = z_max(this->maxTransparency, a.transparency);
    this->attachedElements.Append(a);
    if (e->GetParent() != this)
    {
        // A borrowed element is appended to the children just after its record was appended, which
        // keeps the indices of both lists equal.
        this->AddChildElement(e);
        e->Reparent(this, false);
    }
    const int pri = this->gfxNode->GetRenderPri();
    z_assert_as((pri >= -127) && (pri <= 127), "(pri >= -127) && (pri <= 127)");
    // The element takes the tooltip's own priority so that it draws together with it; the old one
    // is in the record.
    node->SetRenderPri(pri);
    this->backgroundDirty = true;
}

//------------------------------------------------------------------------------
/**
    An element goes back into its home parent's children at the render
    priority it came with, so that it draws and takes input there again.
*/
void
AdvancedTooltip::RemoveAttachedElement(Element* e)
{
    z_assert_as(e, "elm");
    IndexT i = this->childElements.FindIndex(e);
    z_assert_as(InvalidIndex != i, "iter");
    // Holds the element while its record and its place among the children are removed, either of
    // which may be the last reference.
    Ptr<Element> keep = e;
    IndexT r = InvalidIndex;
    for (IndexT k = 0; k < this->attachedElements.Size(); k++)
    {
        if (this->attachedElements[k].element.get() == e)
        {
            r = k;
            break;
        }
    }
    z_assert_as(InvalidIndex != r, "iter");
    // Copied, because erasing the entry would leave a reference pointing at another record or past
    // the end.
    Attached a = this->attachedElements[r];
    this->attachedElements.EraseIndex(r);
    // An element that was the tooltip's own from the start has no other home and is simply
    // removed.
    if (a.homeParent.get() == this)
    {
        this->RemoveChildElement(e);
    }
    else
    {
        zTransformNode* node = e->GetGfxNode();
        node->SetIgnoreParent(false);
        // The position is written with the parent taken into account again, as it was recorded
        // relative to the home parent, and the priority is restored after the reparenting.
        node->SetPosition(a.homePosition);
        node->GetTransform().setlocked(false);
        e->Reparent(a.homeParent.get(), true);
        node->SetRenderPri(a.homeRenderPriority);
        e->UpdateScreenRect(false);
        // Only detaches the element if the reparenting has left it in this list; if it stayed, the
        // children would no longer match the records by index.
        if (this->childElements.FindIndex(e) != InvalidIndex)
        {
            this->DetachChildElement(e);
        }
    }
    this->backgroundDirty = true;
}

void
AdvancedTooltip::RemoveAttachedElementByName(const zString& n)
{
    // Starting at 2 protects the first two children from removal by name. Only the first match is
    // removed, and the loop must end there because the list has just shifted.
    for (IndexT i = 2; i < this->childElements.Size(); i++)
    {
        if (this->childElements[i]->GetName() == n)
        {
            this->RemoveAttachedElement(this->childElements[i].get());
            return;
        }
    }
}

int
AdvancedTooltip::FindAttachedElement(const zString& n) const
{
    if (n.IsEmpty())
    {
        return -1;
    }
    for (IndexT i = 2; i < this->attachedElements.Size(); i++)
    {
        // Compares the name stored when the element was attached, so a later rename is not seen
        // here, whereas RemoveAttachedElementByName asks the element itself.
        if (this->attachedElements[i].name == n)
        {
            return i;
        }
    }
    return -1;
}

int
AdvancedTooltip::GetAttachedMode(const zString& n) const
{
    int pos = this->FindAttachedElement(n);
    // The name must be attached; test with FindAttachedElement first when that is open.
    z_assert2(pos != -1, "attached child not found");
    return this->attachedElements[pos].mode;
}

int
AdvancedTooltip::GetAttachedMode(int index) const
{
    z_assert_as(index >= 0, "index >= 0");
    z_assert_as(index < this->attachedElements.Size(), "index < this->attachedElements.Size()");
    return this->attachedElements[index].mode;
}

void
AdvancedTooltip::SetAttachedMode(const zString& n, int mode)
{
    int pos = this->FindAttachedElement(n);
    z_assert2(pos != -1, "attached child not found");
    this->attachedElements[pos].mode = mode;
    this->backgroundDirty = true;
}

void
AdvancedTooltip::SetAttachedMode(int index, int mode)
{
    z_assert_as(index >= 0 && index < this->attachedElements.Size(),
                "index >= 0 && index < this->attachedElements.Size()");
    this->attachedElements[index].mode = mode;
}

void
AdvancedTooltip::SetFitToTextOnly(bool b)
{
    if (b != this->fitToTextOnly)
    {
        this->fitToTextOnly = b;
        this->backgroundDirty = true;
    }
}

//------------------------------------------------------------------------------
void
AdvancedTooltip::OnFrame()
{
    // Fitting waits until the background is visible. When the tooltip has just been shown, the
    // background is switched on further down, so the fit happens in the next frame at the
    // earliest.
    if (this->showBackground && this->fitBackground && this->backgroundDirty && this->background.isvalid() &&
        this->background->IsVisible())
    {
        this->FitBackground();
    }
    if (this->shown)
    {
        this->textLabel->SetVisible(this->showText);
        if (this->background.isvalid())
        {
            this->background->SetVisible(this->showBackground);
        }
        Server* server = Server::Instance();
        if (this->textLabel->GetTextRenderer().IsDirty())
        {
            // no stale text while the new one is being rendered
            this->SetTextAlpha(0.0f);
            Element::OnFrame();
        }
        else if (this->fadeInPending && server->GetTooltipFading())
        {
            this->UpdateFade();
            Element::OnFrame();
        }
        else
        {
            // No fade is running, so text and background jump to their full alpha together; once
            // the text has reached it, nothing is written again.
            if (this->TextAlpha() < this->FullAlpha(1))
            {
                this->SetTextAlpha(this->FullAlpha(1));
                this->SetBackgroundAlpha(this->FullAlpha(0));
            }
            Element::OnFrame();
        }
    }
    else
    {
        this->textLabel->SetVisible(false);
        if (this->background.isvalid())
        {
            this->background->SetVisible(false);
        }
        for (IndexT i = 2; i < this->attachedElements.Size() && i < this->childElements.Size(); i++)
        {
            const int mode = this->attachedElements[i].mode;
            Element* c = this->childElements[i].get();
            // While the tooltip is hidden, only elements that can still be seen get their frame:
            // those always visible, and free ones that are visible at the moment.
            if (AlwaysVisible == mode || (Free == mode && c->IsVisible()))
            {
                c->OnFrame();
            }
        }
    }
    // A hidden tooltip with nothing attached beyond the first two entries has nothing to place.
    if (!this->shown && this->attachedElements.Size() <= 2)
    {
        return;
    }
    this->FollowMouse();
    const vector2 at = this->GetScreenPosition();
    for (IndexT i = 0; i < this->attachedElements.Size() && i < this->childElements.Size(); i++)
    {
        const Attached& a = this->attachedElements[i];
        // Children that began in the tooltip keep their layout; only borrowed ones are placed from
        // their offset.
        if (!a.homeParent.isvalid() || a.homeParent->GetName() == this->name)
        {
            continue;
        }
        // placed below the tooltip's node, relative to it: with its parent
        // ignored the matrix would no longer mean that place
        Element* c = this->childElements[i].get();
        c->GetGfxNode()->SetIgnoreParent(false);
        // Taking off the mouse offset makes the element's offset count from the pointer. With the
        // tooltip at (0.50, 0.40), a mouse offset of (0.02, 0.03) and an element offset of (0.10,
        // 0), the element lands at (0.58, 0.37).
        c->SetScreenPosition(vector2(at.x - this->mouseOffset.x + a.offset.x, at.y - this->mouseOffset.y + a.offset.y));
    }
}

//------------------------------------------------------------------------------
void
AdvancedTooltip::OnRender()
{
    if (this->gfxNode.isvalid())
    {
        this->gfxNode->SetActive(this->IsVisible());
    }
    for (IndexT i = 0; i < this->attachedElements.Size() && i < this->childElements.Size(); i++)
    {
        Element* c = this->childElements[i].get();
        switch (this->attachedElements[i].mode)
        {
        case Follow:
            if (!this->visible || !this->shown)
            {
                c->SetVisible(false);
            }
            else if (i >= 2)
            {
                c->SetVisible(true);
            }
            break;
        case AlwaysVisible:
            if (!c->GetOwnVisible())
                c->SetVisible(true);
            break;
        case AlwaysHidden:
            if (c->GetOwnVisible())
                c->SetVisible(false);
            break;
        // A free element keeps the visibility its owner gave it.
        default: break;
        }
        c->OnRender();
    }
}

//------------------------------------------------------------------------------
void
AdvancedTooltip::Hide()
{
    Tooltip::Hide();
    // Comes after the base call so that the tooltip ends up visible whatever that call did;
    // OnFrame and OnRender still have attached elements to serve.
    this->SetVisible(true);
    this->textLabel->SetVisible(false);
    if (this->background.isvalid())
    {
        this->background->SetVisible(false);
    }
}

void
AdvancedTooltip::FitBackground()
{
    // With the text switched off there is no text to fit to, so the full fit below is used even
    // when fitToTextOnly is set.
    if (this->fitToTextOnly && this->showText)
    {
        Tooltip::FitBackground();
        return;
    }
    if (this->background.isvalid())
    {
        rectangle r = this->textLabel->GetScreenRect();
        for (IndexT i = 2; i < this->childElements.Size(); i++)
        {
            Element* c = this->childElements[i].get();
            // Hidden elements must not stretch the background; this is why a change of mode marks
            // it dirty.
            if (!c->IsVisible())
            {
                continue;
            }
            const rectangle& cr = c->GetScreenRect();
            r.vmin.x = z_min(r.vmin.x, cr.vmin.x);
            r.vmin.y = z_min(r.vmin.y, cr.vmin.y);
            r.vmax.x = z_max(r.vmax.x, cr.vmax.x);
            r.vmax.y = z_max(r.vmax.y, cr.vmax.y);
        }
        // A margin on each side: a span of 0.30 to 0.50 across becomes 0.295 to 0.505, and the
        // height grows by 0.005 in total.
        r.vmin.x -= 0.005f;
        r.vmax.x += 0.005f;
        r.vmin.y -= 0.0025f;
        r.vmax.y += 0.0025f;
        this->background->ResizeToRect(r);
    }
    this->backgroundDirty = false;
}

//------------------------------------------------------------------------------
void
AdvancedTooltip::CopyFrom(Element* target)
{
    // The copy runs from this object into the target, the reverse of what the name suggests.
    // Attached elements are not handed over here.
    Tooltip::CopyFrom(target);
    z_assert(target->IsA(UI::AdvancedTooltip::RTTI));
    AdvancedTooltip* t = (AdvancedTooltip*)target;
    t->showText = this->showText;
    // Goes through the setter so that the target's background is marked for fitting when the value
    // differs.
    t->SetFitToTextOnly(this->fitToTextOnly);
    t->Hide();
}
} // namespace UI
