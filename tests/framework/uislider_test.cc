// Sliders, draggable icons and grid frames: values and knob placement,
// steps on the GUI clock, drags by the mouse through the UI server, slot
// bookkeeping.
#include "engine/gfx2/zgfxserver2.h"
#include "framework/ui/button.h"
#include "framework/ui/gridframe.h"
#include "framework/ui/icon.h"
#include "framework/ui/slider.h"
#include "uicontrolfixture.h"

// kept to this file: the test files are compiled in batches
namespace uislider_test
{

using namespace UiControlTest;

namespace
{
/// a vertical slider at the screen's centre: range 0.2 x 1.6 of the GUI plane
/// (screen y 0.2333..0.7667), arrow buttons above and below, the knob a
/// 0.2 x 0.2 quad
std::string
VSliderEl(const char* name, float x, const std::string& attrs = "")
{
    return El("VSlider", name, x, 0, 0.2f, 2.0f,
              ButtonEl("Button", "up", 0, 0.9f, 0.2f, 0.2f, "UP") + ButtonEl("Button", "down", 0, -0.9f, 0.2f, 0.2f, "DOWN") +
                  El("Icon", "knob", 0, 0.5f, 0.2f, 0.2f, Skin("knobskin")) + El("Label", "range", 0, 0, 0.2f, 1.6f, Skin("rangeskin")),
              attrs);
}

/// a horizontal slider: range 1.6 x 0.2 (screen x 0.3..0.7)
std::string
HSliderEl(const char* name, float y, const std::string& attrs = "")
{
    return El("HSlider", name, 0, y, 2.0f, 0.2f,
              ButtonEl("Button", "left", -0.9f, 0, 0.2f, 0.2f, "LEFT") + ButtonEl("Button", "right", 0.9f, 0, 0.2f, 0.2f, "RIGHT") +
                  El("Icon", "knob", -0.5f, 0, 0.2f, 0.2f, Skin("knobskin")) + El("Label", "range", 0, 0, 1.6f, 0.2f, Skin("rangeskin")),
              attrs);
}

struct Geometry
{
    float lo, hi, knobLo, knobHi;
};

Geometry
Along(UI::Slider* s, bool horizontal)
{
    const rectangle& r = s->GetRange()->GetScreenRect();
    const rectangle& k = s->GetKnob()->GetScreenRect();
    if (horizontal)
        return { r.vmin.x, r.vmax.x, k.vmin.x, k.vmax.x };
    return { r.vmin.y, r.vmax.y, k.vmin.y, k.vmax.y };
}
} // namespace

class UiSlider : public UiControls
{
protected:
    /// a mouse event of any button
    void Mouse(Input2::InputEvent::Type t, Input2::MouseButton::Code b, const vector2& p)
    {
        Input2::InputEvent e(t);
        e.SetButton(b);
        e.SetNormMousePos(p);
        e.SetAbsMousePos(vector2(p.x * 800.0f, p.y * 600.0f));
        this->input->PutEvent(e);
    }
    void Wheel(bool forward)
    {
        Input2::InputEvent e(forward ? Input2::InputEvent::MouseWheelForward : Input2::InputEvent::MouseWheelBackward);
        this->input->PutEvent(e);
    }
    /// how often an event arrived in a log
    static int Count(const std::string& log, const std::string& event)
    {
        int n = 0;
        for (size_t pos = log.find(event); pos != std::string::npos; pos = log.find(event, pos + 1))
            n++;
        return n;
    }
};

TEST_F(UiSlider, KnobShowsValueAndPage)
{
    Ptr<LogWindow> w = this->Open("slider", Layout(VSliderEl("v", -1.0f) + VSliderEl("up", 1.0f, Str("osGuiDirection", "Up")) +
                                                   HSliderEl("h", -1.2f, Bool("osGuiHorizontal", true) + Str("osGuiDirection", "Right"))));
    UI::Slider* v = (UI::Slider*)w->GetCanvas()->FindChildElement("v");
    UI::Slider* up = (UI::Slider*)w->GetCanvas()->FindChildElement("up");
    UI::Slider* h = (UI::Slider*)w->GetCanvas()->FindChildElement("h");
    ASSERT_TRUE(v->IsA(UI::Slider::RTTI));
    EXPECT_STREQ("UI::Slider", h->GetClassName().Get());
    EXPECT_EQ(0, v->GetDirection());
    EXPECT_EQ(1, up->GetDirection());
    // without "osGuiHorizontal" the knob moves freely; with it along x only
    EXPECT_EQ(2, v->GetKnob()->GetDragAxis());
    EXPECT_EQ(0, h->GetKnob()->GetDragAxis());
    EXPECT_TRUE(h->IsHorizontalRange());
    EXPECT_FALSE(v->IsHorizontalRange());

    // page 0.1 of range 1: the knob covers a tenth of the range, at the value's end
    const struct
    {
        UI::Slider* s;
        bool horizontal;
        float value;
        float knobStart; // share of the range from the end where value 0 lies
    } cases[] = {
        { v, false, 0.0f, 0.0f },  { v, false, 0.45f, 0.45f }, { v, false, 0.9f, 0.9f },
        { up, false, 0.0f, 0.0f }, { up, false, 0.3f, 0.3f },  { h, true, 0.0f, 0.0f },
        { h, true, 0.6f, 0.6f },
    };
    for (const auto& c : cases)
    {
        c.s->SetValue(c.value);
        Geometry g = Along(c.s, c.horizontal);
        const float span = g.hi - g.lo;
        EXPECT_NEAR(span * 0.1f, g.knobHi - g.knobLo, 1e-3f) << c.s->GetName().Get() << " " << c.value;
        // top-down for "Down", bottom-up for the others (rightward for horizontal)
        const bool fromLow = c.s == v || c.s == h;
        const float start = fromLow ? g.knobLo - g.lo : g.hi - g.knobHi;
        EXPECT_NEAR(span * c.knobStart, start, 2e-3f) << c.s->GetName().Get() << " " << c.value;
    }

    // a value beyond the end is pulled back by the next placement
    v->SetValue(5.0f);
    EXPECT_NEAR(0.9f, v->GetValue(), 1e-5f);
    Geometry g = Along(v, false);
    EXPECT_NEAR(g.hi, g.knobHi, 1e-3f);

    // a bigger page: a longer knob
    v->SetValue(0.0f);
    v->SetPageSize(0.5f);
    g = Along(v, false);
    EXPECT_NEAR((g.hi - g.lo) * 0.5f, g.knobHi - g.knobLo, 1e-3f);
    // a fixed knob keeps its size
    v->SetFixedKnobSize(true);
    v->SetPageSize(0.25f);
    g = Along(v, false);
    EXPECT_NEAR((g.hi - g.lo) * 0.5f, g.knobHi - g.knobLo, 1e-3f);
    w->Close();
}

TEST_F(UiSlider, RangeNotAbovePageDisables)
{
    Ptr<LogWindow> w = this->Open("slider", Layout(VSliderEl("v", 0)));
    UI::Slider* v = (UI::Slider*)w->GetCanvas()->FindChildElement("v");
    v->SetValue(0.5f);
    v->SetPageSize(1.0f);
    // the page alone disables the parts, not the slider
    EXPECT_TRUE(v->GetOwnEnabled());
    EXPECT_FALSE(v->GetKnob()->GetOwnEnabled());
    EXPECT_FLOAT_EQ(0.0f, v->GetValue());
    v->SetRangeLength(0.5f);
    EXPECT_FALSE(v->GetOwnEnabled());
    for (UI::Element* part : { (UI::Element*)v->GetKnob(), (UI::Element*)v->GetRange(), (UI::Element*)v->GetBackButton(),
                               (UI::Element*)v->GetForwardButton() })
        EXPECT_FALSE(part->GetOwnEnabled()) << part->GetName().Get();
    EXPECT_FLOAT_EQ(1.0f, v->GetRangeLength());
    EXPECT_FLOAT_EQ(0.0f, v->GetValue());
    // a disabled slider takes no range click and no wheel
    w->Take();
    this->Frame(0.1);
    this->Move(vector2(0.5f, 0.7f));
    this->Down(vector2(0.5f, 0.7f));
    this->Up(vector2(0.5f, 0.7f));
    this->Wheel(false);
    this->Frame(0.2);
    EXPECT_EQ("", w->Take());
    // a longer range brings it back
    v->SetRangeLength(3.0f);
    EXPECT_TRUE(v->IsEnabled());
    EXPECT_TRUE(v->GetKnob()->IsEnabled());
    w->Close();
}

TEST_F(UiSlider, ButtonsWheelAndRangeClicks)
{
    Ptr<LogWindow> w = this->Open("slider", Layout(VSliderEl("v", 0)));
    UI::Slider* v = (UI::Slider*)w->GetCanvas()->FindChildElement("v");
    v->SetRangeLength(2.0f);
    v->SetPageSize(0.5f);
    EXPECT_FLOAT_EQ(0.1f, v->GetButtonSpeed());

    // the "down" arrow held for one second at 0.1 per second, in frames of 0.05 s
    const vector2 down = v->GetForwardButton()->GetScreenPosition();
    double t = 1.0;
    this->Frame(t);
    w->Take();
    this->Move(down);
    this->Down(down);
    for (int i = 0; i < 20; i++)
        this->Frame(t += 0.05);
    this->Up(down);
    EXPECT_NEAR(0.1f, v->GetValue(), 1e-4f);
    std::string log = w->Take();
    EXPECT_EQ(20, Count(log, "UI_SL_MOVED<v"));
    // and the "up" arrow back, past 0: it stops at 0
    const vector2 back = v->GetBackButton()->GetScreenPosition();
    this->Move(back);
    this->Down(back);
    for (int i = 0; i < 30; i++)
        this->Frame(t += 0.05);
    this->Up(back);
    EXPECT_FLOAT_EQ(0.0f, v->GetValue());
    this->Frame(t += 0.05);

    // a click on the range below the knob moves one page, however long the frame was
    const rectangle r = v->GetRange()->GetScreenRect();
    const vector2 below(0.5f, r.vmax.y - 0.01f);
    for (double frame : { 0.01, 0.5 })
    {
        float before = v->GetValue();
        this->Frame(t += frame);
        w->Take();
        this->Move(below);
        this->Down(below);
        this->Up(below);
        EXPECT_NEAR(before + 0.5f, v->GetValue(), 1e-5f) << frame;
        EXPECT_EQ("UI_SL_MOVED<v ", w->Take());
    }
    // above the knob: one page up; at the end the value stays inside 0..1.5
    const vector2 above(0.5f, r.vmin.y + 0.01f);
    this->Move(above);
    this->Down(above);
    this->Up(above);
    EXPECT_NEAR(0.5f, v->GetValue(), 1e-5f);
    for (int i = 0; i < 4; i++)
    {
        this->Move(below);
        this->Down(below);
        this->Up(below);
    }
    EXPECT_NEAR(1.5f, v->GetValue(), 1e-5f);

    // the wheel: nothing outside the slider and its parent (here the canvas
    // covers the screen, so the slider is made to answer only for itself)
    // a wheel step is the speed times the time since the last frame
    v->SetButtonSpeed(1.0f);
    this->Frame(t += 0.1);
    this->ui->SetTime(t += 0.1);
    this->Move(v->GetScreenPosition());
    this->Wheel(true);
    EXPECT_NEAR(1.4f, v->GetValue(), 1e-4f);
    this->Wheel(false);
    EXPECT_NEAR(1.5f, v->GetValue(), 1e-4f);
    v->SetMouseWheelEnabled(false);
    this->Wheel(true);
    EXPECT_NEAR(1.5f, v->GetValue(), 1e-4f);
    w->Close();
}

TEST_F(UiSlider, WheelOnlyOverSliderOrParent)
{
    Ptr<LogWindow> w =
        this->Open("slider", Layout(El("Label", "box", -1.0f, 0, 1.0f, 2.2f, Skin() + VSliderEl("v", 0)) + El("Label", "far", 1.5f, 0, 0.4f, 0.4f, Skin())));
    UI::Slider* v = (UI::Slider*)w->GetCanvas()->FindChildElement("box")->FindChildElement("v");
    v->SetRangeLength(2.0f);
    v->SetButtonSpeed(1.0f);
    this->Frame(1.0);
    this->ui->SetTime(1.1);
    const struct
    {
        vector2 at;
        float moved;
    } cases[] = {
        { vector2(0.95f, 0.5f), 0.0f },  // outside both
        { vector2(0.5f, 0.5f), 0.0f },   // outside both (the frame's other half)
        { vector2(0.28f, 0.5f), 0.1f },  // over the parent frame only
        { vector2(0.25f, 0.5f), 0.1f },  // over the slider
    };
    for (const auto& c : cases)
    {
        float before = v->GetValue();
        this->Move(c.at);
        this->Wheel(false);
        EXPECT_NEAR(before + c.moved, v->GetValue(), 1e-4f) << c.at.x;
    }
    w->Close();
}

TEST_F(UiSlider, KnobDragMovesTheValue)
{
    Ptr<LogWindow> w = this->Open("slider", Layout(VSliderEl("v", 0, Bool("osGuiHorizontal", false))));
    UI::Slider* v = (UI::Slider*)w->GetCanvas()->FindChildElement("v");
    v->SetRangeLength(2.0f);
    v->SetPageSize(0.5f);
    v->SetFixedKnobSize(true);
    v->UpdateKnob();
    double t = 1.0;
    this->Frame(t);
    Geometry g = Along(v, false);
    // from one end of the range to the other: rangeLength - pageSize
    vector2 p = v->GetKnob()->GetScreenPosition();
    this->Move(p);
    this->Down(p);
    for (int i = 1; i <= 10; i++)
    {
        p.y += (g.hi - g.lo) / 10.0f;
        // a little sideways: the knob keeps its x
        this->Move(vector2(p.x + 0.02f, p.y));
        this->Frame(t += 0.02);
    }
    EXPECT_TRUE(v->GetKnob()->IsDragging());
    EXPECT_NEAR(0.5f, v->GetKnob()->GetScreenPosition().x, 1e-3f);
    this->Up(p);
    w->Take();
    this->Frame(t += 0.02);
    EXPECT_EQ("UI_SL_MOVED<v ", w->Take());
    EXPECT_NEAR(1.5f, v->GetValue(), 0.02f);
    g = Along(v, false);
    EXPECT_NEAR(g.hi, g.knobHi, 1e-3f);
    w->Close();
}

TEST_F(UiSlider, IconClicksAndDragThreshold)
{
    Ptr<LogWindow> w = this->Open("icon", Layout(El("Icon", "icon", 0, 0, 0.4f, 0.4f, Skin("skin", "textures:system/white.dds", "1 1 1 1", true))));
    UI::Icon* icon = (UI::Icon*)w->GetCanvas()->FindChildElement("icon");
    ASSERT_TRUE(icon->IsA(UI::Icon::RTTI));
    const vector2 c(0.5f, 0.5f);
    const float px = 1.0f / 800.0f;
    // whole pixels, as the mouse reports them
    auto move = [&](float dx) {
        Input2::InputEvent e(Input2::InputEvent::MouseMove);
        e.SetNormMousePos(vector2(c.x + dx * px, c.y));
        e.SetAbsMousePos(vector2(400.0f + dx, 300.0f));
        this->input->PutEvent(e);
    };

    // press and release: no drag
    this->Move(c);
    this->Down(c);
    this->Move(vector2(c.x + 2 * px, c.y));
    this->Up(vector2(c.x + 2 * px, c.y));
    EXPECT_EQ("UI_LBUTTONDOWN<icon UI_LBUTTONUP<icon ", w->Take());

    // three pixels do not start a drag, four do
    const struct
    {
        float dx;
        bool drags;
    } cases[] = { { 3.0f, false }, { 4.0f, true } };
    for (const auto& k : cases)
    {
        this->Move(c);
        this->Down(c);
        move(k.dx);
        EXPECT_EQ(k.drags, icon->IsDragging()) << k.dx;
        this->Up(vector2(c.x + k.dx * px, c.y));
        EXPECT_EQ(k.drags ? "UI_LBUTTONDOWN<icon UI_DragBegin<icon UI_DragEnd<icon " : "UI_LBUTTONDOWN<icon UI_LBUTTONUP<icon ",
                  w->Take())
            << k.dx;
        EXPECT_FALSE(icon->IsDragging());
        icon->SetScreenPosition(c);
    }
    // a double click
    Input2::InputEvent dbl(Input2::InputEvent::MouseButtonDoubleClick);
    dbl.SetButton(Input2::MouseButton::LeftButton);
    dbl.SetNormMousePos(c);
    this->input->PutEvent(dbl);
    EXPECT_EQ("UI_LBUTTONDBLCLICKED<icon ", w->Take());
    // a disabled icon does nothing
    icon->SetEnabled(false);
    this->Click(c);
    EXPECT_EQ("", w->Take());
    w->Close();
}

TEST_F(UiSlider, IconDragStateAndCancel)
{
    Ptr<LogWindow> w = this->Open("icon", Layout(El("Icon", "icon", 0, 0, 0.4f, 0.4f, Skin("skin", "textures:system/white.dds", "1 1 1 1", true))));
    UI::Icon* icon = (UI::Icon*)w->GetCanvas()->FindChildElement("icon");
    zSceneNode* drawn = Shader(icon, "skin");
    drawn->SetRenderPri(5);
    icon->SetHideMouseCursor(true);
    zGfxServer2* gfx = zGfxServer2::Instance();
    gfx->SetCursorVisibility(zGfxServer2::System);
    const vector2 c = icon->GetScreenPosition();
    const vector2 to(0.7f, 0.3f);

    // during the drag: focus, priority 100, no cursor, no tooltips; the grab point moved with it
    this->Move(c);
    this->Down(c);
    this->Move(vector2(c.x + 0.02f, c.y));
    ASSERT_TRUE(icon->IsDragging());
    EXPECT_TRUE(icon->HasFocus());
    EXPECT_EQ(100, drawn->GetRenderPri());
    EXPECT_EQ(zGfxServer2::None, gfx->GetCursorVisibility());
    EXPECT_FALSE(this->ui->GetTooltipsEnabled());
    this->Move(to);
    vector2 at = icon->GetScreenPosition();
    EXPECT_NEAR(to.x - 0.02f, at.x, 1e-3f);
    EXPECT_NEAR(to.y, at.y, 1e-3f);
    // the right button puts it back
    this->Mouse(Input2::InputEvent::MouseButtonDown, Input2::MouseButton::RightButton, to);
    EXPECT_FALSE(icon->IsDragging());
    EXPECT_FALSE(icon->HasFocus());
    EXPECT_NEAR(c.x, icon->GetScreenPosition().x, 1e-3f);
    EXPECT_NEAR(c.y, icon->GetScreenPosition().y, 1e-3f);
    EXPECT_EQ(5, drawn->GetRenderPri());
    EXPECT_EQ(zGfxServer2::System, gfx->GetCursorVisibility());
    EXPECT_TRUE(this->ui->GetTooltipsEnabled());
    EXPECT_EQ("UI_LBUTTONDOWN<icon UI_DragBegin<icon UI_DragCancel<icon ", w->Take());
    this->Up(to);
    EXPECT_EQ("", w->Take());

    // with noRightButtonCancel the right button does nothing; the drop stays where it is
    icon->SetNoRightButtonCancel(true);
    this->Move(c);
    this->Down(c);
    this->Move(to);
    this->Mouse(Input2::InputEvent::MouseButtonDown, Input2::MouseButton::RightButton, to);
    EXPECT_TRUE(icon->IsDragging());
    this->Up(to);
    EXPECT_EQ("UI_LBUTTONDOWN<icon UI_DragBegin<icon UI_DragEnd<icon ", w->Take());
    EXPECT_NEAR(to.x - icon->GetGrabOffset().x, icon->GetScreenPosition().x, 1e-3f);

    // a drag area keeps the rectangle inside, along one axis only
    icon->SetScreenPosition(c);
    icon->SetDragArea(rectangle(vector2(0.4f, 0.4f), vector2(0.6f, 0.6f)));
    icon->SetDragAxis(0);
    this->Move(c);
    this->Down(c);
    this->Move(vector2(0.95f, 0.1f));
    this->Move(vector2(0.96f, 0.1f));
    const rectangle& r = icon->GetScreenRect();
    EXPECT_NEAR(0.6f, r.vmax.x, 1e-3f);
    EXPECT_NEAR(c.y, icon->GetScreenPosition().y, 1e-3f);
    // destroyed while dragged: the drop and the cancel
    w->Take();
    w->Close();
    EXPECT_EQ("UI_DragEnd<icon UI_DragCancel<icon ", w->Take());
    EXPECT_TRUE(this->ui->GetTooltipsEnabled());
}

TEST_F(UiSlider, GridFrameSlots)
{
    Ptr<LogWindow> w = this->Open(
        "grid", Layout(El("GridFrame", "grid", 0, 0, 2.0f, 0.5f,
                          El("Icon", "s0", -0.6f, 0, 0.4f, 0.4f, Skin("skin", "textures:slot.dds", "1 1 1 1")) +
                              El("Label", "deco", 0, 0.4f, 0.2f, 0.1f, Skin()) +
                              El("Icon", "s1", 0, 0, 0.4f, 0.4f, Skin("skin", "textures:other.dds", "1 1 1 1")) +
                              El("Icon", "s2", 0.6f, 0, 0.4f, 0.4f, Skin("skin", "textures:other.dds", "1 1 1 1")))));
    UI::GridFrame* g = (UI::GridFrame*)w->GetCanvas()->FindChildElement("grid");
    ASSERT_TRUE(g->IsA(UI::GridFrame::RTTI));
    ASSERT_EQ(3, g->GetNumSlots());
    EXPECT_STREQ("textures:slot.dds", g->GetEmptyTexture().Get());
    for (int i = 0; i < 3; i++)
    {
        EXPECT_FALSE(g->IsSlotOccupied(i));
        EXPECT_FALSE(g->GetSlot(i)->GetOwnEnabled());
    }
    Ptr<UI::Event> a = UI::Event::Create();
    Ptr<UI::Event> b = UI::Event::Create();
    g->AddToSlot(a.get(), "textures:a.dds", "A", -1);
    g->AddToSlot(b.get(), "textures:b.dds", "", 2);
    g->GetSlot(2)->SetUserValue(7);
    EXPECT_EQ(a.get(), g->GetObjectInSlot(0));
    EXPECT_TRUE(g->IsIconOccupied(g->GetSlot(2)));
    EXPECT_STREQ("A", g->GetSlot(0)->GetTooltipText().Get());
    EXPECT_TRUE(g->GetSlot(0)->GetOwnEnabled());
    // -1 takes the first free one
    g->AddToSlot(a.get(), "textures:a.dds", "", -1);
    EXPECT_EQ(a.get(), g->GetObjectOfIcon(g->GetSlot(1)));
    EXPECT_DEATH(g->AddToSlot(b.get(), "textures:b.dds", "", -1), "slotFound");
    EXPECT_DEATH(g->AddToSlot(b.get(), "textures:b.dds", "", 3), "index");

    // swapping exchanges contents, not colours
    g->GetSlot(0)->SetColor(vector4(1, 0, 0, 1));
    g->SwapSlots(0, 2);
    EXPECT_EQ(b.get(), g->GetObjectInSlot(0));
    EXPECT_EQ(7, g->GetSlot(0)->GetUserValue());
    EXPECT_STREQ("textures:b.dds", g->GetSlot(0)->GetTexture().Get());
    EXPECT_STREQ("", g->GetSlot(0)->GetTooltipText().Get());
    EXPECT_STREQ("A", g->GetSlot(2)->GetTooltipText().Get());
    EXPECT_FLOAT_EQ(1.0f, g->GetSlot(0)->GetColor().x);

    // the object in two slots leaves both; a cleared slot shows the first slot's texture, clear
    g->RemoveObject(a.get());
    EXPECT_FALSE(g->IsSlotOccupied(1));
    EXPECT_FALSE(g->IsSlotOccupied(2));
    EXPECT_STREQ("textures:slot.dds", g->GetSlot(2)->GetTexture().Get());
    EXPECT_FLOAT_EQ(0.0f, g->GetSlot(2)->GetColor().w);
    EXPECT_FALSE(g->GetSlot(2)->GetOwnEnabled());
    EXPECT_STREQ("", g->GetSlot(2)->GetTooltipText().Get());

    // the slot under a point, skipping the dragged icon
    const vector2 p1 = g->GetSlot(1)->GetScreenPosition();
    EXPECT_EQ(g->GetSlot(1), g->GetSlotIconAt(p1, 0));
    EXPECT_EQ(nullptr, g->GetSlotIconAt(p1, g->GetSlot(1)));
    EXPECT_EQ(nullptr, g->GetSlotIconAt(vector2(0.05f, 0.05f), 0));
    g->SwapIcons(g->GetSlot(0), g->GetSlot(1));
    EXPECT_EQ(b.get(), g->GetObjectInSlot(1));
    g->ClearAllSlots();
    for (int i = 0; i < 3; i++)
        EXPECT_FALSE(g->IsSlotOccupied(i));
    w->Close();
}

}  // namespace uislider_test
