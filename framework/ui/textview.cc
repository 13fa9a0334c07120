//------------------------------------------------------------------------------
//  textview.cc
//------------------------------------------------------------------------------
#include "framework/ui/textview.h"
#include "engine/scene/ztransformnode.h"
#include "engine/util/zvariant.h"
#include "foundation/core/debug.h"
#include "framework/ui/textlabel.h"

namespace UI
{
// Keeps a list of word-wrapped text lines, each cloned from one hidden template label that also
// holds the current text settings. The list base class owns the items; the view keeps its own
// array of line pointers beside them, oldest first, and PruneLines brings it back in step before
// lines are counted or indexed. Changes of type face or font height go to the template and the
// lines at once, but measuring waits for the next render through textDirty. Without a template
// label, adding lines and changing text settings do nothing.
FoundationImplementClass(UI::TextView, UI::List);

//------------------------------------------------------------------------------
TextView::TextView() :
    textDirty(false),
    numEntries(-1)
{
    // Children 0 to 2 are the layout's own parts, the hidden template among them, so items start
    // at index 3 and OnRender does not measure the template as a line.
    this->firstListItem = 3;
}

TextView::~TextView()
{
}

//------------------------------------------------------------------------------
void
TextView::OnCreate(Element* p)
{
    // The list has to create the child elements first, as the search below runs over them; the
    // first text label found becomes the template.
    List::OnCreate(p);
    for (IndexT i = 0; i < this->childElements.Size(); i++)
    {
        Element* e = this->childElements[i].get();
        if (NodeType(e->GetGfxNode()) == "TextLabel" && e->IsA(TextLabel::RTTI))
        {
            this->templateLabel = (TextLabel*)e;
            break;
        }
    }
    if (!this->templateLabel.isvalid())
    {
        return;
    }
    TextLabel* t = this->templateLabel.get();
    t->SetLocalize(false);
    t->SetWordBreak(true);
    t->SetVisible(false);
    t->SetAbsolutePlacement(true);
    // The template is stretched to the inner width once, so its clones start at the right width.
    // With an own width of 0.2, an inner width of 0.5 and scale 1, the new scale is 2.5. A width
    // of 0 is left alone, as it would divide by zero.
    const float own = t->GetScreenRect().size().x;
    if (own > 0.0f)
    {
        vector3 s = t->GetScale();
        s.x *= this->GetInnerRect().size().x / own;
        t->SetScale(s);
    }
}

void
TextView::OnDestroy()
{
    this->templateLabel = 0;
    this->lines.Clear();
    List::OnDestroy();
}

//------------------------------------------------------------------------------
void
TextView::FitLine(TextLabel* label, bool width)
{
    // Width comes before height because the wrapped height depends on the width. Both factors are
    // relative to the current size, so fitting a label that already fits multiplies by 1 and
    // changes nothing.
    vector3 s = label->GetScale();
    const vector2 own = label->GetScreenRect().size();
    if (width && own.x > 0.0f)
    {
        s.x *= this->GetInnerRect().size().x / own.x;
        label->SetScale(s);
    }
    // Measures the whole text with word break on. A label 0.05 high whose text needs 0.15 gets
    // three times its vertical scale.
    const vector2 ext = label->GetTextExtent(true, 0, -1);
    const float h = label->GetScreenRect().size().y;
    if (h > 0.0f && ext.y > 0.0f)
    {
        s = label->GetScale();
        s.y *= ext.y / h;
        label->SetScale(s);
    }
}

void
TextView::PruneLines()
{
    // Runs backwards so that erasing an entry does not shift the ones still to be checked.
    for (IndexT i = this->lines.Size() - 1; i >= 0; i--)
    {
        if (-1 == this->GetItemIndex(this->lines[i].get()))
        {
            this->lines.EraseIndex(i);
        }
    }
}

//------------------------------------------------------------------------------
/**
    A view without a template label has nothing to clone: the line is not
    added.
*/
void
TextView::AddLine(const zString& text, const zString& name)
{
    if (!this->templateLabel.isvalid())
    {
        z_printf("TextView '%s': no template label, line not added\n", Core::QuotedText(this->name.Get()).Get());
        return;
    }
    // Holds a reference to the view itself until the call ends, whatever the calls below release.
    Ptr<Element> self = this;
    // Stale pointers would count towards the limit tested further down and push out a line too
    // early.
    this->PruneLines();
    TextLabel* t = this->templateLabel.get();
    // The template's node stops ignoring its parent just while the clone is made; afterwards the
    // flag is set on both nodes.
    t->GetGfxNode()->SetIgnoreParent(false);
    Element* clone = t->Clone(name, this);
    z_assert(clone->IsA(TextLabel::RTTI));
    Ptr<TextLabel> line = (TextLabel*)clone;
    line->SetVisible(true);
    // A blank gives FitLine a text to measure; with a measured height of 0 it would leave the
    // height as it is.
    line->SetText(text.IsEmpty() ? zString(" ") : text);
    line->GetGfxNode()->SetIgnoreParent(true);
    t->GetGfxNode()->SetIgnoreParent(true);
    line->SetClipRect(this->GetInnerRect());
    // The width is not fitted again, since the clone comes from the already stretched template.
    this->FitLine(line.get(), false);
    this->lines.Append(line);
    // Adds a position entry for the new item before the layout is marked dirty from that item on.
    this->itemPositions.Append(vector2(0.0f, 0.0f));
    this->MarkLayoutDirty(this->GetItemIndex(line.get()));
    // Dropping one line is enough, as SetMaxEntries has already cut the list to the limit: with a
    // limit of 3, the fourth line makes 4 and the first one goes.
    if (-1 != this->numEntries && this->lines.Size() > this->numEntries)
    {
        // This reference keeps the label alive between leaving the array and being looked up as an
        // item.
        Ptr<TextLabel> oldest = this->lines[0];
        this->lines.EraseIndex(0);
        this->RemoveItem(this->GetItemIndex(oldest.get()));
    }
}

void
TextView::AddLine(const zString& text, const vector4& color, const zString& name)
{
    this->AddLine(text, name);
    Element* last = this->childElements[this->childElements.Size() - 1].get();
    z_assert_as(last->GetClassName() == "UI::TextLabel",
                "this->childElements[this->childElements.Size()-1]->IsInstanceOf(TextLabel::RTTI)");
    ((TextLabel*)last)->SetColor(color);
}

void
TextView::RemoveLine(const zString& name)
{
    // The list removes the item but does not know the view's line array, so pruning must follow.
    this->RemoveItemByName(name);
    this->PruneLines();
}

zString
TextView::GetLineText(int lineIndex)
{
    // Pruning first makes the index count the lines that are still items.
    this->PruneLines();
    if (lineIndex < 0 || lineIndex >= this->lines.Size())
    {
        return zString("");
    }
    return this->lines[lineIndex]->GetText();
}

void
TextView::SetMaxEntries(int count)
{
    z_assert_as(count == InvalidIndex || count > 0, "numEntries == InvalidIndex || numEntries > 0");
    this->numEntries = count;
    this->PruneLines();
    // With 5 lines and a count of 2 this runs three times and keeps the newest two. For -1 it does
    // not run at all.
    while (-1 != count && this->lines.Size() > count)
    {
        Ptr<TextLabel> oldest = this->lines[0];
        this->lines.EraseIndex(0);
        this->RemoveItem(this->GetItemIndex(oldest.get()));
    }
}

//------------------------------------------------------------------------------
void
TextView::SetTypeFace(const zString& name)
{
    if (!this->templateLabel.isvalid() || name == this->templateLabel->GetTypeFace())
    {
        return;
    }
    this->templateLabel->SetTypeFace(name);
    for (IndexT i = 0; i < this->lines.Size(); i++)
        this->lines[i]->SetTypeFace(name);
    // Several setting changes before a render cost one measurement, because they merely set this
    // flag again.
    this->textDirty = true;
    this->SetDirty();
}

void
TextView::SetFontHeight(int height)
{
    if (!this->templateLabel.isvalid() || height == this->templateLabel->GetFontHeight())
    {
        return;
    }
    this->templateLabel->SetFontHeight(height);
    for (IndexT i = 0; i < this->lines.Size(); i++)
        this->lines[i]->SetFontHeight(height);
    this->textDirty = true;
    this->SetDirty();
}

void
TextView::SetTextColor(const vector4& color)
{
    if (!this->templateLabel.isvalid())
    {
        return;
    }
    const vector4 old = this->templateLabel->GetColor();
    if (old.x == color.x && old.y == color.y && old.z == color.z && old.w == color.w)
    {
        return;
    }
    // Lines are compared with the old colour before the template takes the new one. With a white
    // template and lines white, red, white, setting green gives green, red, green. A line
    // explicitly given exactly the template's colour follows too.
    for (IndexT i = 0; i < this->lines.Size(); i++)
    {
        const vector4& c = this->lines[i]->GetColor();
        if (c.x == old.x && c.y == old.y && c.z == old.z && c.w == old.w)
            this->lines[i]->SetColor(color);
    }
    this->templateLabel->SetColor(color);
}

void
TextView::SetHAlignment(int alignment)
{
    if (!this->templateLabel.isvalid() || alignment == this->templateLabel->GetHAlignment())
    {
        return;
    }
    this->templateLabel->SetHAlignment(alignment);
    for (IndexT i = 0; i < this->lines.Size(); i++)
        this->lines[i]->SetHAlignment(alignment);
}

Util::TextRenderer&
TextView::GetTemplateTextRenderer()
{
    // Unlike the setters, which return quietly, the two template getters require a template label,
    // as they have to return a reference.
    z_assert(this->templateLabel.isvalid());
    return this->templateLabel->GetTextRenderer();
}

const vector4&
TextView::GetTemplateTextColor() const
{
    z_assert(this->templateLabel.isvalid());
    return this->templateLabel->GetColor();
}

Util::Array<zString>
TextView::SplitText(const zString& t)
{
    // The text must not be empty. Line breaks inside it stay in the single entry.
    z_assert_as(!t.IsEmpty(), "!t.IsEmpty()");
    Util::Array<zString> result;
    result.Append(t);
    return result;
}

//------------------------------------------------------------------------------
void
TextView::OnRender()
{
    if (this->textDirty)
    {
        for (IndexT i = this->firstListItem; i < this->childElements.Size(); i++)
        {
            Element* e = this->childElements[i].get();
            if (e->IsA(TextLabel::RTTI))
            {
                this->FitLine((TextLabel*)e, true);
            }
        }
        // New line heights move the items below them, so the layout is redone from the first item,
        // and this is requested before the list renders.
        this->MarkLayoutDirty(0);
        this->textDirty = false;
    }
    List::OnRender();
}
} // namespace UI
