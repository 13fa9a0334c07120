// Lists: the layout pass, scrolling by the slider in every orientation,
// selection and its events, item bookkeeping.
#include <vector>
#include "framework/ui/checkbutton.h"
#include "framework/ui/dropdownlist.h"
#include "framework/ui/icon.h"
#include "framework/ui/label.h"
#include "framework/ui/list.h"
#include "framework/ui/slider.h"
#include "framework/ui/textlabel.h"
#include "framework/ui/textview.h"
#include "uicontrolfixture.h"

// kept to this file: the test files are compiled in batches
namespace uilist_test
{

using namespace UiControlTest;

namespace
{
/// a vertical slider h high (range h - 0.4) or, horizontal, w wide
std::string
SliderEl(bool horizontal, float x, float y, float w, float h)
{
    if (horizontal)
        return El("HSlider", "slider", x, y, w, h,
                  ButtonEl("Button", "left", -w / 2 + 0.1f, 0, 0.2f, h, "L") + ButtonEl("Button", "right", w / 2 - 0.1f, 0, 0.2f, h, "R") +
                      El("Icon", "knob", 0, 0, 0.2f, h, Skin("knobskin")) + El("Label", "range", 0, 0, w - 0.4f, h, Skin("rangeskin")),
                  Bool("osGuiHorizontal", true));
    return El("VSlider", "slider", x, y, w, h,
              ButtonEl("Button", "up", 0, h / 2 - 0.1f, w, 0.2f, "U") + ButtonEl("Button", "down", 0, -h / 2 + 0.1f, w, 0.2f, "D") +
                  El("Icon", "knob", 0, 0, w, 0.2f, Skin("knobskin")) + El("Label", "range", 0, 0, w, h - 0.4f, Skin("rangeskin")));
}

/// items: labels of 1.2 x 0.3 in the GUI plane (screen 0.3 x 0.1), named i0, i1, ...
std::string
Items(int n, float w = 1.2f, float h = 0.3f)
{
    std::string s;
    for (int i = 0; i < n; i++)
        s += El("Label", ("i" + std::to_string(i)).c_str(), 0, 0, w, h, Skin());
    return s;
}

/// a vertical list: rectangle 1.8 x 1.5 at the centre (screen x 0.275..0.725, y 0.25..0.75), slider on the right
std::string
VList(int items, const std::string& attrs = "")
{
    return El("List", "list", 0, 0, 2.0f, 1.5f,
              SliderEl(false, 0.9f, 0, 0.2f, 1.5f) + El("Label", "rect", -0.1f, 0, 1.8f, 1.5f, Skin("rectskin")) + Items(items), attrs);
}

/// a horizontal list: rectangle 3.0 x 0.6 (screen x 0.125..0.875, y 0.4..0.6), slider below
std::string
HList(int items, const std::string& attrs)
{
    return El("List", "list", 0, 0, 3.0f, 0.8f,
              SliderEl(true, 0, -0.35f, 3.0f, 0.1f) + El("Label", "rect", 0, 0.05f, 3.0f, 0.6f, Skin("rectskin")) +
                  Items(items, 0.6f, 0.3f),
              Bool("osGuiHorizontal", true) + attrs);
}
} // namespace

TEST_F(UiControls, ListLaysOutItsItems)
{
    Ptr<LogWindow> w = this->Open("list", Layout(VList(2)));
    UI::List* l = (UI::List*)w->GetCanvas()->FindChildElement("list");
    ASSERT_TRUE(l->IsA(UI::List::RTTI));
    ASSERT_EQ(2, l->GetNumItems());
    l->SetItemSpacing(0.02f);
    this->Frame(0.1);
    EXPECT_EQ("UI_LUPDATE<list ", w->Take());
    // two items 0.1 high with a gap of 0.02
    EXPECT_NEAR(0.22f, l->GetContentLength(), 1e-4f);
    EXPECT_NEAR(0.5f, l->GetVisibleLength(), 1e-3f);
    // everything fits: the slider is hidden and disabled at 0
    EXPECT_FALSE(l->GetSlider()->GetOwnVisible());
    EXPECT_FALSE(l->GetSlider()->GetOwnEnabled());
    EXPECT_FLOAT_EQ(0.0f, l->GetSlider()->GetValue());
    // nothing stale: no second pass
    this->Frame(0.2);
    EXPECT_EQ("", w->Take());

    // alignment and margins place the first item against the edges
    const rectangle R = l->GetListRect()->GetScreenRect();
    l->SetMargins(0.01f, 0.02f, 0.03f, 0.04f);
    const struct
    {
        int alignment;
        int direction;
        float x;    // expected left (Left, Center) or right (Right) edge
        float top;  // top edge, or bottom edge with direction 1
    } cases[] = {
        { 1, 0, R.vmin.x + 0.01f, R.vmin.y + 0.03f },
        { 2, 0, R.vmax.x - 0.02f, R.vmin.y + 0.03f },
        { 3, 0, R.midpoint().x - 0.15f, R.vmin.y + 0.03f },
        { 2, 1, R.vmax.x - 0.02f, R.vmax.y - 0.04f },
    };
    for (const auto& c : cases)
    {
        l->SetAlignment(c.alignment);
        l->SetDirection(c.direction);
        l->RefreshLayout(-1);
        const rectangle& r = l->GetItem(0)->GetScreenRect();
        EXPECT_NEAR(c.x, c.alignment == 2 ? r.vmax.x : r.vmin.x, 2e-3f) << c.alignment << c.direction;
        EXPECT_NEAR(c.top, c.direction == 0 ? r.vmin.y : r.vmax.y, 2e-3f) << c.alignment << c.direction;
        // the second item beyond the first, by the gap
        const rectangle& r1 = l->GetItem(1)->GetScreenRect();
        EXPECT_NEAR(0.02f, c.direction == 0 ? r1.vmin.y - r.vmax.y : r.vmin.y - r1.vmax.y, 2e-3f);
    }
    EXPECT_DEATH(l->SetAlignment(4), "a <= Util::TextUtil::Center");

    // alwaysShowSlider: shown, but disabled with its knob hidden
    l->SetAlwaysShowSlider(true);
    l->RefreshLayout(-1);
    EXPECT_TRUE(l->GetSlider()->GetOwnVisible());
    EXPECT_FALSE(l->GetSlider()->GetOwnEnabled());
    EXPECT_FALSE(l->GetSlider()->GetKnob()->GetOwnVisible());

    // emptied: the lengths are 0 at the next render, without "UI_LUPDATE"
    w->Take();
    l->RemoveAllItems();
    this->Frame(0.3);
    EXPECT_EQ("", w->Take());
    EXPECT_FLOAT_EQ(0.0f, l->GetContentLength());
    EXPECT_FLOAT_EQ(0.0f, l->GetVisibleLength());
    w->Close();
}

TEST_F(UiControls, ListScrollsTheSameWayInEveryOrientation)
{
    const struct
    {
        bool horizontal;
        int direction;
    } cases[] = { { false, 0 }, { false, 1 }, { true, 0 }, { true, 1 } };
    for (const auto& c : cases)
    {
        const std::string dir = Str("osGuiDirection", c.direction ? "Up" : "Down");
        // a layout name per case: a loaded layout is kept by its name
        const std::string name = std::string(c.horizontal ? "hlist" : "vlist") + std::to_string(c.direction);
        Ptr<LogWindow> w = this->Open(name.c_str(), Layout(c.horizontal ? HList(8, dir) : VList(8, dir)));
        UI::List* l = (UI::List*)w->GetCanvas()->FindChildElement("list");
        const std::string what = std::string(c.horizontal ? "horizontal " : "vertical ") + std::to_string(c.direction);
        this->Frame(0.1);
        // eight items of 0.1 (vertical) or 0.15 (horizontal): more than fits
        const float item = c.horizontal ? 0.15f : 0.1f;
        EXPECT_NEAR(8 * item, l->GetContentLength(), 1e-3f) << what;
        const float max = l->GetContentLength() - l->GetVisibleLength();
        ASSERT_GT(max, 0.0f) << what;
        EXPECT_TRUE(l->GetSlider()->GetOwnVisible()) << what;
        EXPECT_TRUE(l->GetSlider()->IsEnabled()) << what;
        EXPECT_TRUE(l->GetItem(0)->IsVisible()) << what;
        EXPECT_FALSE(l->GetItem(7)->IsVisible()) << what;
        const vector2 first = l->GetItem(0)->GetScreenPosition();

        // a movement of 0.001 or less does not scroll
        l->GetSlider()->SetValue(0.0009f);
        this->Frame(0.2);
        EXPECT_FLOAT_EQ(0.0f, l->GetScrollOffset()) << what;

        // the slider's value scrolls by as much, against the stacking direction
        l->GetSlider()->SetValue(1.5f * item);
        this->Frame(0.3);
        EXPECT_NEAR(1.5f * item, l->GetScrollOffset(), 1e-4f) << what;
        const vector2 moved = l->GetItem(0)->GetScreenPosition();
        const float shift = c.horizontal ? moved.x - first.x : moved.y - first.y;
        const float stack = ((!c.horizontal && c.direction == 0) || (c.horizontal && c.direction == 1)) ? 1.0f : -1.0f;
        EXPECT_NEAR(-stack * 1.5f * item, shift, 2e-3f) << what;
        EXPECT_FALSE(l->GetItem(0)->IsVisible()) << what;

        // to the end (the slider limits the value): the last item comes into view
        l->GetSlider()->SetValue(5.0f);
        this->Frame(0.4);
        EXPECT_NEAR(max, l->GetScrollOffset(), 1e-3f) << what;
        EXPECT_TRUE(l->GetItem(7)->IsVisible()) << what;
        // the layout pass agrees with the scrolled places
        const vector2 scrolled = l->GetItem(7)->GetScreenPosition();
        l->RefreshLayout(0);
        EXPECT_NEAR(scrolled.x, l->GetItem(7)->GetScreenPosition().x, 2e-3f) << what;
        EXPECT_NEAR(scrolled.y, l->GetItem(7)->GetScreenPosition().y, 2e-3f) << what;
        // ScrollTo and ScrollToItem move the slider with it
        l->ScrollToItem(2);
        EXPECT_NEAR(2 * item, l->GetScrollOffset(), 1e-3f) << what;
        EXPECT_NEAR(2 * item, l->GetScrollValue(), 1e-3f) << what;
        this->Frame(0.5);
        EXPECT_NEAR(2 * item, l->GetScrollOffset(), 1e-3f) << what;
        l->ScrollTo(-3.0f);
        EXPECT_FLOAT_EQ(0.0f, l->GetScrollOffset()) << what;
        EXPECT_NEAR(first.x, l->GetItem(0)->GetScreenPosition().x, 2e-3f) << what;
        EXPECT_NEAR(first.y, l->GetItem(0)->GetScreenPosition().y, 2e-3f) << what;
        w->Close();
    }
}

TEST_F(UiControls, ListSelection)
{
    Ptr<LogWindow> w = this->Open("list", Layout(VList(3)));
    UI::List* l = (UI::List*)w->GetCanvas()->FindChildElement("list");
    this->Frame(0.1);
    w->Take();
    const vector2 p0 = l->GetItem(0)->GetScreenPosition();
    const vector2 p1 = l->GetItem(1)->GetScreenPosition();
    auto selection = [&]() {
        std::string s;
        Util::Array<int> sel = l->GetSelection();
        for (IndexT i = 0; i < sel.Size(); i++)
            s += std::to_string(sel[i]) + " ";
        return s;
    };
    // single selection: a click selects, the same click again reports again
    const struct
    {
        bool multi, deselect;
        const char* clicks; // item numbers
        const char* events;
        const char* selected;
    } cases[] = {
        { false, false, "0 1 1", "UI_LITEM_SEL<list UI_LITEM_SEL<list UI_LITEM_SEL<list ", "1 " },
        { false, true, "0 0", "UI_LITEM_SEL<list UI_LITEM_DSEL<list ", "-1 " },
        { false, true, "0 0 1", "UI_LITEM_SEL<list UI_LITEM_DSEL<list UI_LITEM_SEL<list ", "1 " },
        { true, false, "0 1 0", "UI_LITEM_SEL<list UI_LITEM_SEL<list ", "0 1 " },
        { true, true, "0 1 0", "UI_LITEM_SEL<list UI_LITEM_SEL<list UI_LITEM_DSEL<list ", "1 " },
    };
    for (const auto& c : cases)
    {
        Ptr<LogWindow> fresh = this->Open("list2", Layout(VList(3)));
        UI::List* f = (UI::List*)fresh->GetCanvas()->FindChildElement("list");
        this->Frame(0.2);
        fresh->Take();
        f->SetMultiSelect(c.multi);
        f->SetAllowDeselect(c.deselect);
        for (const char* k = c.clicks; *k; k++)
        {
            if (*k == ' ')
                continue;
            this->Click(*k == '0' ? p0 : p1);
        }
        EXPECT_EQ(c.events, fresh->Take()) << c.clicks;
        std::string s;
        Util::Array<int> sel = f->GetSelection();
        for (IndexT i = 0; i < sel.Size(); i++)
            s += std::to_string(sel[i]) + " ";
        EXPECT_EQ(c.selected, s) << c.clicks;
        fresh->Close();
    }

    // programmatic selection; indices outside are ignored
    l->SelectItem(2);
    l->SelectItem(7);
    l->SelectItem(-1);
    EXPECT_EQ("2 ", selection());
    EXPECT_EQ(l->GetItem(2), l->GetSelectedItems()[0].get());
    // removing an item keeps the selection on the same element
    l->RemoveItem(0);
    EXPECT_EQ("1 ", selection());
    EXPECT_STREQ("i2", l->GetSelectedItems()[0]->GetName().Get());
    EXPECT_EQ(-1, l->GetItemIndexAt(vector2(0.01f, 0.01f)));
    EXPECT_EQ(1, l->FindItemIndex("i2", -1, -1));
    EXPECT_EQ(-1, l->FindItemIndex("i0", -1, -1));
    EXPECT_EQ(nullptr, l->GetItem(5));
    w->Close();
}

TEST_F(UiControls, ListItemsAddedAndRemoved)
{
    Ptr<LogWindow> w = this->Open("list", Layout(VList(1) + El("Frame", "pool", 0, -1.2f, 1, 0.3f, Items(3))));
    UI::List* l = (UI::List*)w->GetCanvas()->FindChildElement("list");
    UI::Element* pool = w->GetCanvas()->FindChildElement("pool");
    this->Frame(0.1);
    w->Take();
    UI::Element* a = pool->FindChildElement("i0");
    UI::Element* b = pool->FindChildElement("i1");
    UI::Element* c = pool->FindChildElement("i2");
    l->AddItem(a);
    l->AddItem(a);
    l->InsertItem(b, 0);
    l->InsertItem(c, 9);
    EXPECT_EQ(4, l->GetNumItems());
    EXPECT_EQ(l, a->GetParent());
    EXPECT_EQ(0, pool->GetNumChildElements());
    EXPECT_EQ(0, l->GetItemIndex(b));
    EXPECT_EQ(3, l->GetItemIndex(c));
    // any number of changes: one pass at the next render
    this->Frame(0.2);
    EXPECT_EQ("UI_LUPDATE<list ", w->Take());
    EXPECT_NEAR(0.4f, l->GetContentLength(), 1e-3f);
    // stacked in item order
    for (int i = 1; i < 4; i++)
        EXPECT_GT(l->GetItem(i)->GetScreenPosition().y, l->GetItem(i - 1)->GetScreenPosition().y) << i;
    l->RemoveItemByName("i1");
    l->RemoveItemByName("nothing");
    EXPECT_EQ(3, l->GetNumItems());
    this->Frame(0.3);
    EXPECT_NEAR(0.3f, l->GetContentLength(), 1e-3f);
    EXPECT_DEATH(l->RemoveItem(3), "i >= this->firstListItem && i < this->childElements.Size()");
    w->Close();
}

// a list without its slider or its rectangle opens with a stand-in for it
TEST_F(UiControls, ListWithoutItsPartsOpens)
{
    for (const auto& layout : { std::make_pair("bad", El("Label", "rect", 0, 0, 1, 1, Skin())),
                                std::make_pair("bad2", SliderEl(false, 0.9f, 0, 0.2f, 1.5f)) })
    {
        Ptr<LogWindow> w = this->Open(layout.first, Layout(El("List", "list", 0, 0, 2, 1.5f, layout.second)));
        EXPECT_TRUE(w->IsOpen()) << layout.first;
        this->Frame(0.1);
        w->Close();
    }
}

TEST_F(UiControls, TextViewLines)
{
    Ptr<LogWindow> w = this->Open("textview", this->Generated("textview"));
    UI::TextView* v = (UI::TextView*)w->GetCanvas()->FindChildElement("view");
    ASSERT_TRUE(v->IsA(UI::TextView::RTTI));
    ASSERT_NE(nullptr, v->GetTemplate());
    EXPECT_FALSE(v->GetTemplate()->GetOwnVisible());
    EXPECT_EQ(0, v->GetNumItems());
    const rectangle inner = v->GetInnerRect();
    v->AddLine("first", "l0");
    v->AddLine("", "l1");
    v->AddLine("a longer line that has to wrap because it does not fit into one line of the view", vector4(1, 0, 0, 1), "l2");
    this->Frame(0.1);
    EXPECT_EQ(3, v->GetNumLines());
    EXPECT_EQ(3, v->GetNumItems());
    EXPECT_STREQ(" ", v->GetLineText(1).Get());
    EXPECT_STREQ("", v->GetLineText(3).Get());
    EXPECT_STREQ("", v->GetLineText(-1).Get());
    // each line spans the inner width, as high as its text: the wrapped one is higher
    UI::Element* l0 = v->FindItem("l0", -1, -1);
    UI::Element* l2 = v->FindItem("l2", -1, -1);
    ASSERT_TRUE(l0 && l2);
    EXPECT_NEAR(inner.size().x, l0->GetScreenRect().size().x, 2e-3f);
    EXPECT_GT(l2->GetScreenRect().size().y, 1.5f * l0->GetScreenRect().size().y);
    EXPECT_TRUE(l0->IsVisible());
    // stacked from the top of the rectangle
    EXPECT_NEAR(inner.vmin.y, l0->GetScreenRect().vmin.y, 2e-3f);

    // the template's colour passes to the lines that still have it
    v->SetTextColor(vector4(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(1.0f, ((UI::TextLabel*)l0)->GetColor().y);
    EXPECT_FLOAT_EQ(1.0f, ((UI::TextLabel*)l2)->GetColor().x);
    EXPECT_FLOAT_EQ(0.0f, ((UI::TextLabel*)l2)->GetColor().y);
    // the same type face changes nothing; a bigger font (31 pixels of the 120 high display)
    // makes the lines higher at the next render
    const float before = l0->GetScreenRect().size().y;
    v->SetTypeFace(v->GetTemplate()->GetTypeFace());
    v->SetFontHeight(200);
    this->Frame(0.2);
    EXPECT_GT(l0->GetScreenRect().size().y, 1.5f * before);

    // a limit drops the oldest lines
    v->SetMaxEntries(2);
    EXPECT_EQ(2, v->GetNumLines());
    EXPECT_STREQ(" ", v->GetLineText(0).Get());
    v->AddLine("fourth", "l3");
    EXPECT_EQ(2, v->GetNumLines());
    EXPECT_EQ(nullptr, v->FindItem("l1", -1, -1));
    v->SetMaxEntries(-1);
    v->AddLine("fifth", "");
    EXPECT_EQ(3, v->GetNumLines());
    v->RemoveLine("l3");
    EXPECT_EQ(2, v->GetNumLines());
    EXPECT_STREQ("fifth", v->GetLineText(1).Get());
    EXPECT_DEATH(v->SetMaxEntries(0), "numEntries == InvalidIndex \\|\\| numEntries > 0");
    EXPECT_EQ(1u, v->SplitText("a b").Size());
    w->Close();
}

TEST_F(UiControls, DropDownListChooses)
{
    Ptr<LogWindow> w = this->Open("dropdown", this->Generated("dropdown"));
    UI::DropDownList* d = (UI::DropDownList*)w->GetCanvas()->FindChildElement("dd");
    ASSERT_TRUE(d->IsA(UI::DropDownList::RTTI));
    // head(A), A, B; closed only the head shows
    ASSERT_EQ(3, d->GetNumItems());
    EXPECT_STREQ("A", d->GetItem(1)->GetName().Get());
    EXPECT_STREQ("B", d->GetItem(2)->GetName().Get());
    EXPECT_EQ(d->GetItem(1), d->GetChosenItem());
    auto shown = [&]() {
        std::string s;
        for (int i = 0; i < d->GetNumItems(); i++)
            s += d->GetItem(i)->GetOwnVisible() ? "1" : "0";
        return s;
    };
    EXPECT_EQ("100", shown());
    this->Frame(0.1);
    EXPECT_EQ("UI_LUPDATE<dd ", w->Take());
    EXPECT_TRUE(d->GetDropButton()->GetOwnEnabled());
    // stacked from the plane's top edge downwards, the head over the plane
    const rectangle R = d->GetReferencePlane()->GetScreenRect();
    EXPECT_NEAR(R.vmin.y, d->GetHeadItem()->GetScreenRect().vmin.y, 2e-3f);
    EXPECT_NEAR(R.vmax.y, d->GetItem(1)->GetScreenRect().vmin.y, 2e-3f);
    EXPECT_NEAR(d->GetItem(1)->GetScreenRect().vmax.y, d->GetItem(2)->GetScreenRect().vmin.y, 2e-3f);

    // a release on the head opens it
    const vector2 head = d->GetHeadItem()->GetScreenPosition();
    this->Click(head);
    EXPECT_TRUE(d->IsDropped());
    EXPECT_TRUE(d->GetDropButton()->IsChecked());
    EXPECT_EQ("111", shown());
    std::string log = w->Take();
    EXPECT_NE(std::string::npos, log.find("UI_DL_DROP<dd")) << log;
    // a click on B: head(B), A, B; chosen, then closed
    const vector2 b = d->GetItem(2)->GetScreenPosition();
    this->Move(b);
    this->Down(b);
    w->Take();
    this->Up(b);
    EXPECT_EQ("UI_DLITEM_SEL<dd UI_DL_CLOSE<dd ", w->Take());
    EXPECT_FALSE(d->IsDropped());
    EXPECT_FALSE(d->GetDropButton()->IsChecked());
    ASSERT_EQ(3, d->GetNumItems());
    EXPECT_EQ(d->GetItem(2), d->GetChosenItem());
    EXPECT_STREQ("B", d->GetChosenItem()->GetName().Get());
    EXPECT_EQ("100", shown());
    // the head is a copy of B (B's colour)
    EXPECT_FLOAT_EQ(1.0f, ((UI::Label*)d->GetHeadItem())->GetColor().z);

    // open, then the head again: closed without a new choice
    this->Frame(0.2);
    this->Click(head);
    EXPECT_TRUE(d->IsDropped());
    w->Take();
    this->Move(head);
    this->Down(head);
    w->Take();
    this->Up(head);
    EXPECT_EQ("UI_DL_CLOSE<dd ", w->Take());
    EXPECT_FALSE(d->IsDropped());
    EXPECT_STREQ("B", d->GetChosenItem()->GetName().Get());
    // open, then a release elsewhere: closed, and not handled by the list
    this->Click(head);
    w->Take();
    EXPECT_TRUE(d->IsDropped());
    EXPECT_FALSE(d->OnLeftButtonUp(vector2(0.05f, 0.95f)));
    EXPECT_FALSE(d->IsDropped());
    EXPECT_EQ("UI_DL_CLOSE<dd ", w->Take());
    // the drop button toggles too
    const vector2 button = d->GetDropButton()->GetScreenPosition();
    this->Click(button);
    EXPECT_TRUE(d->IsDropped());
    this->Click(button);
    EXPECT_FALSE(d->IsDropped());

    // a later item is laid out after the others, not over the first ones
    this->Frame(0.3);
    UI::Element* c = d->GetHeadItem()->Clone("C", w->GetCanvas());
    d->AddItem(c);
    this->Frame(0.4);
    EXPECT_NEAR(d->GetItem(2)->GetScreenRect().vmax.y, c->GetScreenRect().vmin.y, 2e-3f);
    // programmatic choice: no event
    w->Take();
    d->SelectItem(2);
    EXPECT_STREQ("C", d->GetChosenItem()->GetName().Get());
    EXPECT_FALSE(d->GetChosenItem()->GetOwnVisible());
    this->Frame(0.5);
    EXPECT_EQ("UI_LUPDATE<dd ", w->Take());
    // emptied: the plane and the button are disabled
    d->RemoveAllItems();
    this->Frame(0.6);
    EXPECT_FALSE(d->GetDropButton()->GetOwnEnabled());
    EXPECT_FALSE(d->GetReferencePlane()->GetOwnEnabled());
    w->Close();
}

TEST_F(UiControls, ListScrolledByTheWheelDrawn)
{
    Ptr<LogWindow> w = this->Open("wheellist", this->Generated("wheellist"));
    UI::List* l = (UI::List*)w->GetCanvas()->FindChildElement("list");
    matrix44 viewer;
    viewer.set_translation(vector3(0.0f, 0.0f, 10.0f));
    auto draw = [&](double t) {
        this->Frame(t);
        ASSERT_TRUE(this->scene->BeginScene(viewer));
        this->scene->EndScene();
        this->scene->RenderScene();
        this->scene->PresentScene();
    };
    // 160 x 120: the rows 10 pixels high from y 30, four of six in view
    const struct
    {
        int y;
        TestSupport::RGB before, after;
    } rows[] = {
        { 35, { 255, 0, 0 }, { 0, 255, 0 } },
        { 45, { 0, 255, 0 }, { 0, 0, 255 } },
        { 65, { 255, 255, 0 }, { 0, 255, 255 } },
    };
    double t = 1.0;
    draw(t);
    draw(t += 0.05);
    EXPECT_TRUE(l->GetSlider()->GetOwnVisible());
    EXPECT_NEAR(0.5f, l->GetContentLength(), 1e-3f);
    for (const auto& r : rows)
    {
        TestSupport::RGB got = this->Pixel(70, r.y);
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(r.before[i], got[i], 8) << "before, row at " << r.y << " channel " << i;
    }
    // one notch down over the list, 1/18 s after the last frame: 1.5 x 1/18, one row
    const float knobBefore = l->GetSlider()->GetKnob()->GetScreenPosition().y;
    this->ui->SetTime(t += 1.0 / 18.0);
    this->Move(vector2(0.45f, 0.4f));
    Input2::InputEvent wheel(Input2::InputEvent::MouseWheelBackward);
    this->input->PutEvent(wheel);
    draw(t);
    draw(t += 0.05);
    EXPECT_NEAR(1.0f / 12.0f, l->GetScrollOffset(), 2e-3f);
    EXPECT_GT(l->GetSlider()->GetKnob()->GetScreenPosition().y, knobBefore + 0.01f);
    if (const char* keep = getenv("HALVANE_KEEP_SHOTS"))
    {
        std::vector<unsigned char> px(160 * 120 * 4);
        this->gfx->GetDevice().ReadPixels(0, 0, 160, 120, px.data());
        if (FILE* f = fopen((std::string(keep) + "/ui_wheellist.pam").c_str(), "wb"))
        {
            fprintf(f, "P7\nWIDTH 160\nHEIGHT 120\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n");
            fwrite(px.data(), 1, px.size(), f);
            fclose(f);
        }
    }
    for (const auto& r : rows)
    {
        TestSupport::RGB got = this->Pixel(70, r.y);
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(r.after[i], got[i], 8) << "after, row at " << r.y << " channel " << i;
    }
    w->Close();
}

}  // namespace uilist_test
