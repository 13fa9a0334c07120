//------------------------------------------------------------------------------
//  directorylister.cc
//------------------------------------------------------------------------------
#include "framework/ui/directorylister.h"
#include <cstring>
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/scene/ztransformnode.h"
#include "engine/util/zvariant.h"
#include "foundation/core/debug.h"
#include "framework/ui/checkbutton.h"
#include "framework/ui/label.h"
#include "framework/ui/server.h"
#include "framework/ui/slider.h"
#include "framework/ui/textlabel.h"

namespace UI
{
FoundationImplementClass(UI::DirectoryFrame, UI::Control);
FoundationImplementClass(UI::DirectoryLister, UI::Control);

namespace
{
/// the size of a screen rectangle in the GUI plane
vector2
GuiSize(const rectangle& r)
{
    // Both corners are converted and subtracted, so the plane's origin cancels out; the absolute
    // values make the size independent of the direction of either axis.
    Server* s = Server::Instance();
    vector3 a = s->ScreenToGui(r.vmin);
    vector3 b = s->ScreenToGui(r.vmax);
    return vector2(z_fabs(b.x - a.x), z_fabs(b.y - a.y));
}

matrix44
Translated(const matrix44& m, float x, float y)
{
    // Works on a copy and replaces the translation alone, so the rotation and scale of the source
    // carry over to the row.
    matrix44 r = m;
    vector3 t = r.pos_component();
    r.set_translation(vector3(t.x + x, t.y + y, t.z));
    return r;
}
} // namespace

//------------------------------------------------------------------------------
DirectoryFrame::DirectoryFrame() :
    depth(0),
    row(0),
    frameDirty(true),
    firstChildFrame(2),
    indent(0.0f),
    frameWidth(0.0f),
    frameHeight(0.0f),
    labelToggles(true),
    abstractShaderNodeClass(0)
{
    // Looked up once per frame object; SetIcon needs it to check that a node is a shader node
    // before casting.
    this->abstractShaderNodeClass = zKernelServer::Instance()->FindClass("zabstractshadernode");
    z_assert(0 != this->abstractShaderNodeClass);
}

DirectoryFrame::~DirectoryFrame()
{
}

void
DirectoryFrame::OnCreate(Element* p)
{
    Control::OnCreate(p);
    this->openClose = this->FindPart<CheckButton>("OpenClose");
    // The button is kept click-through, and OnLeftButtonUp of the frame does the toggling. Hit
    // tests switch this off for a moment and must switch it back on.
    this->openClose->SetClickThrough(true);
    bool hasLabel = false;
    for (IndexT i = 0; i < this->childElements.Size(); i++)
    {
        hasLabel = hasLabel || this->childElements[i]->IsA(TextLabel::RTTI);
    }
    if (!hasLabel)
    {
        this->StandInFor(TextLabel::RTTI, "text");
    }
    // the stand-ins are parts of the frame, not child frames
    this->firstChildFrame = this->childElements.Size();
    // Needs firstChildFrame from the line above, because HasChildFrames starts counting there. A
    // new frame has no rows below it yet, so its button starts hidden and unchecked.
    this->UpdateButton();
    vector2 size = GuiSize(this->GetScreenRect());
    this->frameWidth = size.x;
    this->frameHeight = size.y;
}

void
DirectoryFrame::SetVisible(bool b)
{
    // Marked even when the flag does not change, which asks for a new layout pass in either case.
    this->MarkFrameDirty();
    if (b != this->visible)
    {
        this->visible = b;
        this->SetDirty();
    }
}

void
DirectoryFrame::MarkFrameDirty()
{
    // Goes up through the enclosing frames and stops at the first parent of another class,
    // normally the lister. A dirty ancestor makes Layout place its whole visible subtree again, so
    // siblings above and below the change are renumbered too.
    for (Element* e = this; e && e->IsA(DirectoryFrame::RTTI); e = e->GetParent())
    {
        ((DirectoryFrame*)e)->frameDirty = true;
    }
}

void
DirectoryFrame::UpdateButton()
{
    if (!this->openClose.isvalid())
    {
        return;
    }
    if (this->HasChildFrames())
    {
        this->openClose->SetVisible(true);
    }
    else
    {
        this->openClose->SetVisible(false);
        // Unchecking matters for later: after the last child row has gone the frame counts as
        // closed, so the next one added starts hidden.
        this->openClose->SetChecked(false);
    }
}

Util::Array<Ptr<DirectoryFrame>>
DirectoryFrame::GetChildFrames() const
{
    Util::Array<Ptr<DirectoryFrame>> result;
    for (IndexT i = this->firstChildFrame; i < this->childElements.Size(); i++)
    {
        if (this->childElements[i]->IsA(DirectoryFrame::RTTI))
            result.Append((DirectoryFrame*)this->childElements[i].get());
    }
    return result;
}

bool
DirectoryFrame::HasChildFrames() const
{
    for (IndexT i = this->firstChildFrame; i < this->childElements.Size(); i++)
    {
        if (this->childElements[i]->IsA(DirectoryFrame::RTTI))
            return true;
    }
    return false;
}

void
DirectoryFrame::AddChildFrame(DirectoryFrame* frame)
{
    z_assert(frame);
    // The frame is already a child element here, as the clone was made under this parent. What
    // remains is its level, which replaces the depth copied from the template, and its visibility,
    // which follows the open state.
    frame->depth = this->depth + 1;
    frame->SetVisible(!this->openClose.isvalid() || this->openClose->IsChecked());
    this->UpdateButton();
    this->MarkFrameDirty();
}

void
DirectoryFrame::RemoveChildFrame(Element* elem)
{
    this->RemoveChildElement(elem);
    // Has to follow the removal, or the departing row would still be counted and the button would
    // stay visible.
    this->UpdateButton();
    this->MarkFrameDirty();
}

void
DirectoryFrame::RemoveAllChildFrames()
{
    // Works from a copied list, because each removal shrinks childElements and would shift the
    // indices of a direct loop. The pointers in the copy also keep the frames alive until the loop
    // is done.
    Util::Array<Ptr<DirectoryFrame>> frames = this->GetChildFrames();
    for (IndexT i = 0; i < frames.Size(); i++)
    {
        this->RemoveChildFrame(frames[i].get());
    }
}

void
DirectoryFrame::SetOpen(bool open)
{
    z_assert_as(this->openClose.isvalid(), "chkButton");
    this->openClose->SetChecked(open);
    // Direct children alone are switched. Deeper rows keep their own flags, so a subfolder that
    // was open when its parent closed is open again when the parent reopens.
    for (IndexT i = this->firstChildFrame; i < this->childElements.Size(); i++)
    {
        this->childElements[i]->SetVisible(open);
    }
    this->MarkFrameDirty();
}

bool
DirectoryFrame::IsOpen() const
{
    return this->openClose.isvalid() && this->openClose->IsChecked();
}

/**
    The first text label among the layout children.
*/
TextLabel*
DirectoryFrame::GetTextLabel() const
{
    // The second bound matters before OnCreate has run, when firstChildFrame still holds its
    // initial 2 and there may be fewer children.
    for (IndexT i = 0; i < this->firstChildFrame && i < this->childElements.Size(); i++)
    {
        if (this->childElements[i]->IsA(TextLabel::RTTI))
            return (TextLabel*)this->childElements[i].get();
    }
    // OnCreate gave every frame one
    z_assert2(false, "DirectoryFrame::GetTextLabel: a frame without a text label");
    return 0;
}

void
DirectoryFrame::SetIcon(const zString& name)
{
    if (name.IsEmpty() || name == this->iconName)
    {
        return;
    }
    // The texture goes to the first child of the node's first child, provided that is a shader
    // node. A layout built differently keeps its look.
    zRoot* first = this->gfxNode.isvalid() ? this->gfxNode->GetHead() : 0;
    zRoot* shader = first ? first->GetHead() : 0;
    if (shader && shader->IsA(this->abstractShaderNodeClass))
    {
        Label::ApplyTexture((zSceneNode*)shader, name);
        this->SetDirty();
    }
    // Recorded even when no shader node was found, so CopyFrom can still hand the name to a copy.
    this->iconName = name;
}

DirectoryFrame*
DirectoryFrame::FindAt(const vector2& p, bool enabledOnly)
{
    // Refusing here cuts off the whole subtree: rows below a hidden frame, or below a disabled one
    // when enabledOnly is set, are not searched.
    if (!this->IsVisible() || (enabledOnly && !this->IsEnabled()))
    {
        return 0;
    }
    bool onButton = false;
    if (this->openClose.isvalid())
    {
        this->openClose->SetClickThrough(false);
        onButton = this->openClose->Inside(p);
        this->openClose->SetClickThrough(true);
    }
    // A point on the open/close button does not count as a hit on the row, so toggling a folder
    // does not select it as well. The search then goes on through the child rows.
    if (this->Inside(p) && !onButton)
    {
        return this;
    }
    for (IndexT i = this->firstChildFrame; i < this->childElements.Size(); i++)
    {
        if (this->childElements[i]->IsA(DirectoryFrame::RTTI))
        {
            DirectoryFrame* found = ((DirectoryFrame*)this->childElements[i].get())->FindAt(p, enabledOnly);
            if (found)
                return found;
        }
    }
    return 0;
}

bool
DirectoryFrame::Layout(const matrix44& base, const rectangle& clip, int& deepest, int& rows, bool force)
{
    // A hidden frame takes no row number and keeps its dirty mark, so it is placed once it becomes
    // visible. Its children are not visited, whatever their own flags say.
    if (!this->visible)
    {
        return false;
    }
    // Counted before the dirty test, so unchanged rows are numbered too and the total stays right.
    // With A closed and B below it they are rows 0 and 1; opening A with one child makes the child
    // row 1 and B row 2.
    this->row = rows++;
    const bool changed = this->frameDirty || force;
    if (changed)
    {
        Element* p = this->GetParent();
        // Row numbers run through the whole list while base is the parent's transform, so the
        // difference gives the offset. With a height of 0.05, a child in row 4 under a parent in
        // row 2 moves down by 0.10. A top-level frame uses 0, as its base is the start of the
        // list.
        const int parentRow = (p && p->IsA(DirectoryFrame::RTTI)) ? ((DirectoryFrame*)p)->row : 0;
        // One indent per level is enough, because base already contains those of the ancestors.
        const float dx = this->depth > 0 ? this->indent : 0.0f;
        this->SetAbsoluteTransform(Translated(base, dx, -(float)(this->row - parentRow) * this->frameHeight));
        this->SetClipRect(clip);
        this->gfxNode->GetTransform().setlocked(false);
        this->UpdateScreenRect(false);
        if (this->depth > deepest)
        {
            deepest = this->depth;
        }
    }
    // Read after the move above, since the children are placed relative to the new position.
    const matrix44 own = this->GetAbsoluteTransform();
    bool subChanged = false;
    for (IndexT i = this->firstChildFrame; i < this->childElements.Size(); i++)
    {
        if (this->childElements[i]->IsA(DirectoryFrame::RTTI))
        {
            DirectoryFrame* sub = (DirectoryFrame*)this->childElements[i].get();
            // Once one child has changed, the siblings after it are forced as well, because their
            // row numbers may have shifted.
            if (sub->Layout(own, clip, deepest, rows, force || changed || subChanged))
            {
                subChanged = true;
            }
        }
    }
    this->frameDirty = false;
    // Tells the caller to force whatever follows this frame.
    return changed || subChanged;
}

bool
DirectoryFrame::OnLeftButtonUp(const vector2& p)
{
    if (!this->IsVisible() || !this->IsEnabled() || !this->openClose.isvalid())
    {
        return false;
    }
    bool handled = false;
    this->openClose->SetClickThrough(false);
    if (this->openClose->Inside(p) || (this->labelToggles && this->GetTextLabel()->Inside(p)))
    {
        // SetOpen is used instead of setting the button directly, so that the child rows are shown
        // or hidden with it and the layout is marked dirty.
        this->SetOpen(!this->openClose->IsChecked());
        handled = true;
    }
    this->openClose->SetClickThrough(true);
    return handled;
}

void
DirectoryFrame::CopyFrom(Element* target)
{
    Control::CopyFrom(target);
    z_assert_as(target->IsA(UI::DirectoryFrame::RTTI), "target->IsA(UI::DirectoryFrame::RTTI)");
    DirectoryFrame* t = (DirectoryFrame*)target;
    t->row = this->row;
    // The template stays at depth 0, so a top-level clone is right as copied; AddChildFrame
    // corrects it for nested ones.
    t->depth = this->depth;
    t->SetIcon(this->iconName);
    t->indent = this->indent;
    t->labelToggles = this->labelToggles;
}

//------------------------------------------------------------------------------
DirectoryLister::DirectoryLister() :
    firstFrame(4),
    lastScroll(-1.0f, -1.0f),
    rowClipRect(vector2(0.0f, 0.0f), vector2(0.0f, 0.0f)),
    foldersSelectable(true)
{
}

DirectoryLister::~DirectoryLister()
{
    // Holds after OnDestroy has emptied the array, so a created lister must go through OnDestroy
    // before it is deleted.
    z_assert(this->slider.Size() == 0);
}

void
DirectoryLister::OnCreate(Element* p)
{
    Control::OnCreate(p);
    // Makes the two slots up front, since the parts may turn up in any order: index 0 is
    // horizontal, index 1 vertical.
    this->slider.Append(0);
    this->slider.Append(0);
    for (IndexT i = 0; i < this->childElements.Size(); i++)
    {
        Element* e = this->childElements[i].get();
        const zString type = NodeType(e->GetGfxNode());
        // A part must match by node type and by class, and the first match wins. Further ones stay
        // ordinary children.
        if (type == "HSlider" && !this->slider[0].isvalid() && e->IsA(Slider::RTTI))
        {
            this->slider[0] = (Slider*)e;
            // Keeps a turn of the wheel from moving the list sideways.
            this->slider[0]->SetMouseWheelEnabled(false);
            this->slider[0]->SetDirection(1);
            this->slider[0]->SetEnabled(true);
        }
        else if (type == "VSlider" && !this->slider[1].isvalid() && e->IsA(Slider::RTTI))
        {
            this->slider[1] = (Slider*)e;
            this->slider[1]->SetEnabled(true);
        }
        else if (type == "Label" && e->IsA(Label::RTTI))
        {
            if (e->GetName() == "HighlightLabel" && !this->highlight.isvalid())
            {
                this->highlight = (Label*)e;
                this->highlight->SetVisible(false);
            }
            else if (e->GetName() == "ListRect" && !this->listRect.isvalid())
            {
                this->listRect = (Label*)e;
            }
        }
        else if (type == "DirectoryFrame" && !this->templateFrame.isvalid() && e->IsA(DirectoryFrame::RTTI))
        {
            this->templateFrame = (DirectoryFrame*)e;
            this->templateFrame->SetVisible(false);
        }
    }
    if (!this->slider[0].isvalid())
    {
        this->slider[0] = (Slider*)this->StandInFor(Slider::RTTI, "HSlider");
    }
    if (!this->slider[1].isvalid())
    {
        this->slider[1] = (Slider*)this->StandInFor(Slider::RTTI, "VSlider");
    }
    if (!this->highlight.isvalid())
    {
        this->highlight = (Label*)this->StandInFor(Label::RTTI, "HighlightLabel");
    }
    if (!this->listRect.isvalid())
    {
        this->listRect = (Label*)this->StandInFor(Label::RTTI, "ListRect");
    }
    if (!this->templateFrame.isvalid())
    {
        this->templateFrame = (DirectoryFrame*)this->StandInFor(DirectoryFrame::RTTI, "DirectoryFrame");
    }

    this->rowClipRect = this->listRect->GetScreenRect();
    vector2 templateSize = GuiSize(this->templateFrame->GetScreenRect());
    // Set before any row is cloned, because CopyFrom passes the indent on. A template 0.04 high
    // gives 0.02 per level.
    this->templateFrame->SetIndent(templateSize.y * 0.5f);
    // Differs from the slider values of 0 set below, so the first OnFrame computes baseTransform
    // and places the rows.
    this->lastScroll.set(-1.0f, -1.0f);
    this->highlight->SetClipRect(this->rowClipRect);
    const vector2 clipSize = GuiSize(this->rowClipRect);
    for (int i = 0; i < 2; i++)
    {
        Slider* s = this->slider[i].get();
        // Page and range start out equal, which leaves nothing to scroll until OnFrame has
        // measured the rows.
        const float length = 1 == i ? clipSize.y : clipSize.x;
        s->SetPageSize(length);
        s->SetValue(0.0f);
        s->SetButtonSpeed(1.5f);
        s->SetRangeLength(length);
        s->UpdateKnob();
    }
    this->firstFrame = this->childElements.Size();
}

void
DirectoryLister::OnDestroy()
{
    // The references to child parts are dropped before the base class tears the element down.
    this->slider.Clear();
    this->highlight = 0;
    this->templateFrame = 0;
    this->listRect = 0;
    this->selectedFrame = 0;
    Control::OnDestroy();
}

DirectoryFrame*
DirectoryLister::GetFrame(int index) const
{
    // Counts top-level rows alone, open or not: with firstFrame at 5, index 2 is child element 7.
    // An index outside the range gives null.
    const int i = index + this->firstFrame;
    if (index < 0 || i >= this->childElements.Size())
    {
        return 0;
    }
    return (DirectoryFrame*)this->childElements[i].get();
}

//------------------------------------------------------------------------------
void
DirectoryLister::OnFrame()
{
    // Keeps the lister alive through the base call, which may end its validity; the check after it
    // then returns before the parts are used.
    Ptr<Element> self = this;
    Control::OnFrame();
    if (!this->isValid)
    {
        return;
    }
    z_assert(this->slider[0].isvalid());
    z_assert(this->slider[1].isvalid());
    const vector2 scroll(this->slider[0]->GetValue(), this->slider[1]->GetValue());
    bool force = false;
    if (scroll.x != this->lastScroll.x || scroll.y != this->lastScroll.y)
    {
        // Scrolling moves the content against the slider: values of 0.1 and 0.2 shift the rows
        // left by 0.1 and up by 0.2, as rows run towards negative y.
        this->baseTransform = Translated(this->templateFrame->GetAbsoluteTransform(), -scroll.x, scroll.y);
        force = true;
    }
    int rows = 0;
    int deepest = 0;
    bool changed = false;
    for (IndexT i = this->firstFrame; i < this->childElements.Size(); i++)
    {
        z_assert_as(this->childElements[i]->IsA(DirectoryFrame::RTTI),
                    "this->childElements[idxChild]->IsA(UI::DirectoryFrame::RTTI)");
        DirectoryFrame* frame = (DirectoryFrame*)this->childElements[i].get();
        // A change in one top-level frame forces those after it, while earlier ones keep their
        // places.
        if (frame->Layout(this->baseTransform, this->rowClipRect, deepest, rows, force || changed))
        {
            changed = true;
        }
    }
    this->lastScroll = scroll;
    if (changed)
    {
        DirectoryFrame* t = this->templateFrame.get();
        // Twelve visible rows of height 0.05 give a range of 0.6.
        this->slider[1]->SetRangeLength((float)rows * t->GetFrameHeight());
        this->slider[0]->SetRangeLength((float)deepest * z_fabs(t->GetIndent()) + t->GetFrameWidth());
    }
    // A selected row inside a closed folder loses its highlight but stays selected, and the
    // highlight returns when the folder opens.
    if (this->selectedFrame.isvalid() && this->selectedFrame->IsValid() && this->selectedFrame->IsVisible())
    {
        this->highlight->SetAbsoluteTransform(this->selectedFrame->GetAbsoluteTransform());
        this->highlight->SetVisible(true);
    }
    else
    {
        this->highlight->SetVisible(false);
    }
    this->SetDirty();
}

bool
DirectoryLister::OnLeftButtonUp(const vector2& p)
{
    if (this->IsVisible() && this->IsEnabled())
    {
        DirectoryFrame* frame = this->GetFrameAt(p, true);
        if (frame)
        {
            this->SelectFrame(frame);
        }
    }
    // The release is not claimed even after a selection. A release on empty space finds no frame
    // and leaves the selection as it was.
    return false;
}

//------------------------------------------------------------------------------
DirectoryFrame*
DirectoryLister::CreateFrame(const zString& name, DirectoryFrame* parent)
{
    Element* target = parent ? (Element*)parent : (Element*)this;
    Element* newElem = this->templateFrame->Clone(name, target);
    z_assert_as(newElem->IsA(UI::DirectoryFrame::RTTI), "newElem->IsA(UI::DirectoryFrame::RTTI)");
    DirectoryFrame* frame = (DirectoryFrame*)newElem;
    // Needed because the template itself is hidden. For a nested row, AddChildFrame then replaces
    // this with the open state of the parent.
    frame->SetVisible(true);
    if (parent)
    {
        parent->AddChildFrame(frame);
    }
    return frame;
}

void
DirectoryLister::RemoveAllFrames()
{
    // Clears the selection first, so that it does not keep hold of a row about to be removed. If
    // something was selected, this sends the selection event.
    this->SelectFrame(0);
    // Removing from the back leaves the layout parts below firstFrame untouched.
    while (this->childElements.Size() > this->firstFrame)
    {
        this->RemoveChildElement(this->childElements.Back().get());
    }
}

void
DirectoryLister::SelectFrame(Element* elem)
{
    // Selecting the same row again sends no event. Null is accepted and clears the selection, with
    // an event.
    if (elem == this->selectedFrame.get_unsafe())
    {
        return;
    }
    if (elem && elem->IsA(DirectoryFrame::RTTI) && ((DirectoryFrame*)elem)->HasChildFrames() && !this->foldersSelectable)
    {
        return;
    }
    this->selectedFrame = elem;
    this->PutEvent("UI_DLITEM_SEL");
}

DirectoryFrame*
DirectoryLister::GetFrameAt(const vector2& p, bool enabledOnly)
{
    for (IndexT i = this->firstFrame; i < this->childElements.Size(); i++)
    {
        Element* e = this->childElements[i].get();
        if (e->IsA(DirectoryFrame::RTTI))
        {
            DirectoryFrame* found = ((DirectoryFrame*)e)->FindAt(p, enabledOnly);
            if (found)
                return found;
        }
    }
    return 0;
}

DirectoryFrame*
DirectoryLister::GetParentFrame(Element* elem)
{
    z_assert(0 != elem);
    // Finds the nearest visible ancestor row, passing over hidden ones. A top-level row gives
    // null, because its parent, the lister, is not a directory frame.
    for (Element* p = elem->GetParent(); p; p = p->GetParent())
    {
        if (!p->IsA(DirectoryFrame::RTTI))
        {
            return 0;
        }
        if (p->IsVisible())
        {
            return (DirectoryFrame*)p;
        }
    }
    return 0;
}

DirectoryFrame*
DirectoryLister::GetFirstVisibleChildFrame(Element* elem)
{
    z_assert(0 != elem);
    // Starts at index 0, so elem can be the lister as well as a row; parts of other classes and
    // hidden frames are passed over.
    for (IndexT i = 0; i < elem->GetNumChildElements(); i++)
    {
        Element* c = elem->GetChildElement(i);
        if (c->IsA(DirectoryFrame::RTTI) && c->IsVisible())
            return (DirectoryFrame*)c;
    }
    return 0;
}

//------------------------------------------------------------------------------
int
DirectoryLister::AddFolders(const zString& folder, DirectoryFrame* parent, int maxDepth)
{
    // A maxDepth of 0 still lists this one level, and a negative value adds nothing.
    if (!zFileServer2::HasInstance() || maxDepth < 0)
    {
        return 0;
    }
    Util::Array<zString> names = zFileServer2::Instance()->ListDirectories(folder);
    // Rows appear in the order they are created, so sorting here fixes the order on screen.
    names.Sort();
    int made = 0;
    for (IndexT i = 0; i < names.Size(); i++)
    {
        // the server answers whole paths
        const char* full = names[i].Get();
        const char* slash = strrchr(full, '/');
        const zString name = slash ? slash + 1 : full;
        // A path ending in a slash leaves no name after it and gets no row.
        if (name.IsEmpty())
        {
            continue;
        }
        DirectoryFrame* frame = this->CreateFrame("", parent);
        made++;
        zString path = folder;
        path.Append("/");
        path.Append(name);
        frame->SetPath(path);
        frame->GetTextLabel()->SetText(name);
        if (maxDepth > 0)
        {
            // The count includes nested rows: two folders with three subfolders each and a
            // maxDepth of 1 give 2 + 6 = 8. The nested rows start hidden, since the button of a
            // new frame is unchecked.
            made += this->AddFolders(path, frame, maxDepth - 1);
        }
    }
    return made;
}
} // namespace UI
