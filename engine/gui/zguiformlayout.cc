//------------------------------------------------------------------------------
//  zguiformlayout.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguiformlayout.h"

#include "engine/kernel/zclasspackage.h"
#include "foundation/core/debug.h"

// Keeps a list of edge attachments and turns it into child rectangles whenever a shown layout gets
// a new rectangle. The Attach methods only append records and move nothing; UpdateLayout does the
// placing and lets ApplySizeLimits correct a rectangle before the widget gets it. The widgets' own
// rectangles carry the state from one record and pass to the next, so the order of the Attach
// calls is part of the result. Only the form's width and height enter the sums, so child
// rectangles are measured from the form's top left corner.
zImplementClass("zguiformlayout", zGuiFormLayout, "zguiwidget", nullptr)

//------------------------------------------------------------------------------
zGuiFormLayout::zGuiFormLayout() :
    attachments(16, 16)
{
}

zGuiFormLayout::~zGuiFormLayout() = default;

//------------------------------------------------------------------------------
int
zGuiFormLayout::AttachForm(zGuiWidget* widget, Edge edge, float offset)
{
    // Only Top, Bottom, Left and Right have an effect in a Form record; for the two centrings
    // UpdateLayout leaves the rectangle as it is.
    z_assert(widget);
    Attachment a;
    a.type = Form;
    a.widget = widget;
    a.edge = edge;
    a.offset = offset;
    this->attachments.Append(a);
    // The index stays good for SetAttachmentOffset until ClearAttachments, because records are
    // only appended.
    return this->attachments.Size() - 1;
}

int
zGuiFormLayout::AttachWidget(zGuiWidget* widget, Edge edge, zGuiWidget* other, float offset)
{
    // A positive offset is a gap on whichever side is chosen: UpdateLayout adds it for Top and
    // Left and subtracts it for Bottom and Right.
    z_assert(widget && other);
    Attachment a;
    a.type = Widget;
    a.widget = widget;
    a.other = other;
    a.edge = edge;
    a.offset = offset;
    this->attachments.Append(a);
    return this->attachments.Size() - 1;
}

int
zGuiFormLayout::AttachPos(zGuiWidget* widget, Edge edge, float position)
{
    z_assert(widget);
    Attachment a;
    a.type = Pos;
    a.widget = widget;
    a.edge = edge;
    // For a Pos record the offset is a fraction, not a distance: 0.5 with HCenter on a form 0.8
    // wide puts the centre at 0.4.
    a.offset = position;
    this->attachments.Append(a);
    return this->attachments.Size() - 1;
}

void
zGuiFormLayout::ClearAttachments()
{
    // Indices handed out before are void from here on. The widgets keep the rectangles they were
    // last given.
    this->attachments.Clear();
}

//------------------------------------------------------------------------------
void
zGuiFormLayout::ApplySizeLimits(zGuiWidget* widget, Edge edge, zGuiRect& r)
{
    const bool vertical = (Top == edge || Bottom == edge || VCenter == edge);
    const float size = vertical ? (r.bottom - r.top) : (r.right - r.left);
    const float minSize = vertical ? widget->GetMinSize().y : widget->GetMinSize().x;
    const float maxSize = vertical ? widget->GetMaxSize().y : widget->GetMaxSize().x;
    float s = size;
    // The minimum is tested first, so it wins if a widget's minimum is larger than its maximum.
    if (minSize > size)
    {
        s = minSize;
    }
    else if (size > maxSize)
    {
        s = maxSize;
    }
    else
    {
        return;
    }
    // The attached edge stays and the opposite one gives way. With left 0.2, right 0.25 and a
    // minimum width of 0.1, Left moves the right edge to 0.3, while Right moves the left edge to
    // 0.15.
    switch (edge)
    {
        case Top: r.bottom = r.top + s; break;
        case Bottom: r.top = r.bottom - s; break;
        case Left: r.right = r.left + s; break;
        case Right: r.left = r.right - s; break;
        case HCenter:
        {
            // The centre has to be taken before r.left is written, since both new edges are
            // derived from it.
            const float cx = (r.left + r.right) * 0.5f;
            r.left = cx - s * 0.5f;
            r.right = cx + s * 0.5f;
            break;
        }
        case VCenter:
        {
            const float cy = (r.top + r.bottom) * 0.5f;
            r.top = cy - s * 0.5f;
            r.bottom = cy + s * 0.5f;
            break;
        }
    }
}

/**
    Each record reads the widget's current rectangle and sets it at once,
    so several records of one widget build on each other.
*/
void
zGuiFormLayout::UpdateLayout(const zGuiRect& formRect)
{
    const float W = formRect.right - formRect.left;
    const float H = formRect.bottom - formRect.top;
    const int num = this->attachments.Size();

    // Form and Pos records
    for (int i = 0; i < num; i++)
    {
        const Attachment& a = this->attachments[i];
        if (Widget == a.type)
        {
            continue;
        }
        zGuiWidget* w = a.widget.get();
        // Starting from the current rectangle keeps the edges this record does not name, so a Left
        // and a Right record together stretch the widget. Limits applied after the first may shift
        // the far edge, which the second then sets again.
        zGuiRect r = w->GetRect();
        bool limits = true;
        if (Form == a.type)
        {
            switch (a.edge)
            {
                case Top: r.top = a.offset; break;
                case Bottom: r.bottom = H - a.offset; break;
                case Left: r.left = a.offset; break;
                case Right: r.right = W - a.offset; break;
                default: limits = false; break;
            }
        }
        else
        {
            switch (a.edge)
            {
                case Top: r.top = H * a.offset; break;
                case Bottom: r.bottom = H * a.offset; break;
                case Left: r.left = W * a.offset; break;
                case Right: r.right = W * a.offset; break;
                case HCenter:
                {
                    const float c = W * a.offset;
                    const float half = (r.right - r.left) * 0.5f;
                    r.left = c - half;
                    r.right = c + half;
                    break;
                }
                case VCenter:
                {
                    const float c = H * a.offset;
                    const float half = (r.bottom - r.top) * 0.5f;
                    r.top = c - half;
                    r.bottom = c + half;
                    break;
                }
            }
        }
        if (limits)
        {
            ApplySizeLimits(w, a.edge, r);
        }
        w->SetRect(r);
    }

    // the centrings again, from what later records made of the sizes
    for (int i = 0; i < num; i++)
    {
        // Example on a form 1.0 wide: HCenter at 0.5 puts a widget 0.2 wide at 0.4 to 0.6. A later
        // Right record moves its right edge to 0.8, which leaves it off centre. This pass takes
        // the new width of 0.4 and gives 0.3 to 0.7.
        const Attachment& a = this->attachments[i];
        if (Pos != a.type)
        {
            continue;
        }
        zGuiWidget* w = a.widget.get();
        zGuiRect r = w->GetRect();
        if (HCenter == a.edge)
        {
            const float c = W * a.offset;
            const float half = (r.right - r.left) * 0.5f;
            r.left = c - half;
            r.right = c + half;
            ApplySizeLimits(w, a.edge, r);
        }
        else if (VCenter == a.edge)
        {
            const float c = H * a.offset;
            const float half = (r.bottom - r.top) * 0.5f;
            r.top = c - half;
            r.bottom = c + half;
            ApplySizeLimits(w, a.edge, r);
        }
        w->SetRect(r);
    }

    // Widget records, against the other widget's rectangle as it stands now
    for (int i = 0; i < num; i++)
    {
        // In a chain of widgets the record that places the other widget must come before the one
        // that refers to it, otherwise the old position is read.
        const Attachment& a = this->attachments[i];
        if (Widget != a.type)
        {
            continue;
        }
        zGuiWidget* w = a.widget.get();
        const zGuiRect o = a.other.get()->GetRect();
        zGuiRect r = w->GetRect();
        bool limits = true;
        switch (a.edge)
        {
            // The facing edges meet here: with the other widget's bottom at 0.3 and an offset of
            // 0.01, this widget's top goes to 0.31.
            case Top: r.top = o.bottom + a.offset; break;
            case Bottom: r.bottom = o.top - a.offset; break;
            case Left: r.left = o.right + a.offset; break;
            case Right: r.right = o.left - a.offset; break;
            default: limits = false; break;
        }
        if (limits)
        {
            ApplySizeLimits(w, a.edge, r);
        }
        w->SetRect(r);
    }
}

void
zGuiFormLayout::SetRect(const zGuiRect& rect)
{
    if (this->shown)
    {
        // The new rectangle is passed on because this->rect is still the old one until the base
        // call below. While hidden nothing is placed, so code that shows a layout has to call
        // UpdateLayout itself, as zGuiHoriSliderGroup::OnShow does.
        this->UpdateLayout(rect);
    }
    zGuiWidget::SetRect(rect);
}
