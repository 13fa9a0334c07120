//------------------------------------------------------------------------------
//  Slider groups, the colour picker and colour editor, the texture browser
//  and the watcher of the system GUI, headless on the recording render
//  server.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/gfx2/ztexture2.h"
#include "engine/gui/zguibutton.h"
#include "engine/gui/zguicoloradjust.h"
#include "engine/gui/zguicoloradjustwindow.h"
#include "engine/gui/zguicolorlabel.h"
#include "engine/gui/zguicolorpicker.h"
#include "engine/gui/zguicolorslidergroup.h"
#include "engine/gui/zguihorislidergroup.h"
#include "engine/gui/zguislider2.h"
#include "engine/gui/zguitexbrowserwindow.h"
#include "engine/gui/zguitextentry.h"
#include "engine/gui/zguitextureview.h"
#include "engine/gui/zguitextview.h"
#include "engine/gui/zguiwatcherwindow.h"
#include "engine/kernel/zenv.h"
#include "engine/resource/zresourceserver.h"
#include "guitoolsfixture.h"

using TestSupport::GuiTools;
using TestSupport::SizedTexture;
using TestSupport::ExpectColor;

//------------------------------------------------------------------------------
TEST(GuiSliderFormat, LabelFormatsTakeOnlyAConversionOfTheirKind)
{
    const int I = zGuiHoriSliderGroup::Int;
    const int F = zGuiHoriSliderGroup::Float;
    // Each row goes through FormatValue: the format, the kind of value the label shows, the value
    // and the text expected. The value is a float for both kinds, so the Int rows also show how it
    // is cut: 2.9 gives 2, not 3, and -0.5 gives 0 without a minus sign. In "%d %d" the one value
    // serves the first conversion and the second stays as text.
    struct Case
    {
        const char* format;
        int displayFormat;
        float value;
        const char* shown;
    } cases[] = {
        { "Brightness", I, 2.9f, "Brightness" },
        { "%d", I, 2.9f, "2" },
        { "%d", I, -0.5f, "0" },
        { "%.2f", F, 0.25f, "0.25" },
        { "%.0f", F, 45.0000019f, "45" },
        { "0.50", F, 0.9f, "0.50" },
        { "100%%", I, 3.0f, "100%" },
        // data that is no format of the value stays as written
        { "run%s%n", I, 1.0f, "run%s%n" },
        { "%d", F, 0.5f, "%d" },
        { "%f", I, 2.0f, "%f" },
        { "%d %d", I, 7.0f, "7 %d" },
        { "%ld%*d", I, 7.0f, "%ld%*d" },
        { "50%", I, 1.0f, "50%" },
    };
    for (const Case& c : cases)
    {
        // A null result counts as the empty text here, because a std::string must not be built
        // from a null pointer. The text is copied within the same expression, while the string
        // returned by the call still exists.
        EXPECT_EQ(c.shown, std::string(zGuiHoriSliderGroup::FormatValue(c.format, c.displayFormat, c.value).Get()
                                           ? zGuiHoriSliderGroup::FormatValue(c.format, c.displayFormat, c.value).Get()
                                           : ""))
            << c.format;
    }
    // Doubling the percent signs makes a plain text survive the formatting: "%%" comes out as "%",
    // so the label shows the text as it was before escaping.
    EXPECT_STREQ("run%%s%%n", zGuiHoriSliderGroup::EscapeFormat("run%s%n").Get());
    // a long text is cut to the label buffer
    const std::string longText(3000, 'x');
    EXPECT_EQ(1023, (int)strlen(zGuiHoriSliderGroup::FormatValue(longText.c_str(), I, 0.0f).Get()));
}

// The group sits between its owner and a slider that counts from 0. The group's value is the
// slider's start plus the minimum, and the checks below follow that offset in both directions.
TEST_F(GuiTools, SliderGroupPassesEveryChangeOnWithTheNewValue)
{
    zGuiHoriSliderGroup* g = this->New<zGuiHoriSliderGroup>("zguihorislidergroup", this->window, "g");
    g->SetLeftText(zGuiHoriSliderGroup::EscapeFormat("run%s%n").Get());
    g->SetRightText("%.1f");
    g->SetDisplayFormat(zGuiHoriSliderGroup::Float);
    g->SetMinValue(0.5f);
    g->SetMaxValue(10.5f);
    g->SetValue(2.5f);
    // Texts, limits, value and rectangle are all given while the group is hidden, so the slider
    // made by Show starts from them. GetSlider is asked only after Show, as a hidden group has
    // none.
    g->SetShown(false);
    g->SetRect(zGuiRect(0.0f, 0.0f, 0.5f, 0.1f));
    g->Show();
    zGuiSlider2* s = g->GetSlider();
    ASSERT_TRUE(s);
    // The range is the span of the values plus the visible part of 1: 10.5 - 0.5 + 1 = 11. The
    // start can then reach 11 - 1 = 10, which stands for the maximum. The value 2.5 sits at 2.5 -
    // 0.5 = 2.
    EXPECT_EQ(11.0f, s->rangeSize);
    EXPECT_EQ(2.0f, s->visibleRangeStart);
    EXPECT_EQ(s->GetMinSize().y, g->GetMinSize().y);

    // every show: one report of the new slider, passed on by the group
    this->Frame();
    // The names come in the order of the events: the slider reports first, then the group sends
    // its own event for the same change.
    EXPECT_EQ("Slider, g", this->TakeEvents(zGuiEvent::SliderChanged));
    EXPECT_STREQ("run%s%n", g->GetLeftLabel()->GetText());
    EXPECT_STREQ("2.5", g->GetRightLabel()->GetText());
    this->probed.clear();

    // a single arrow click: the group's value is the new one when the event arrives
    this->ClickOn(s->GetPosButton());
    // The size is asserted before the first element is read, so a missing event ends the test
    // instead of reading past the end. One arrow click moves the slider from 2 to 3, and with the
    // minimum of 0.5 the group's value is 3.5.
    ASSERT_EQ(1u, this->probed.size());
    EXPECT_FLOAT_EQ(3.5f, this->probed[0]);
    EXPECT_FLOAT_EQ(3.5f, g->GetValue());
    this->Frame();
    EXPECT_STREQ("3.5", g->GetRightLabel()->GetText());

    // SetValue while shown moves the knob and reports one frame later
    this->probed.clear();
    // The maximum puts the slider's start at 10, the last position its range allows, so the frame
    // that follows must not pull the value back.
    g->SetValue(10.5f);
    EXPECT_TRUE(this->probed.empty());
    this->Frame();
    ASSERT_EQ(1u, this->probed.size());
    EXPECT_FLOAT_EQ(10.5f, this->probed[0]);

    // hiding releases the parts and the registration; SetValue then only stores
    g->Hide();
    EXPECT_EQ(nullptr, g->GetSlider());
    EXPECT_EQ(nullptr, g->GetLeftLabel());
    this->probed.clear();
    // There is no slider to move now, yet the value has to last until the next Show: 1.5 less the
    // minimum of 0.5 gives the new slider's start of 1.
    g->SetValue(1.5f);
    this->Frame();
    EXPECT_TRUE(this->probed.empty());
    g->Show();
    EXPECT_EQ(1.0f, g->GetSlider()->visibleRangeStart);
}

//------------------------------------------------------------------------------
TEST_F(GuiTools, ColorSliderGroupKeepsIntensityTimesBaseColor)
{
    zGuiColorSliderGroup* g = this->New<zGuiColorSliderGroup>("zguicolorslidergroup", this->window, "c");
    EXPECT_EQ(1.0f, g->GetIntensity());
    // above the slider's reach: the first frame clamps the intensity to 1
    g->SetColor(vector4(2.0f, 1.0f, 0.0f, 1.0f));
    // The intensity is the largest of red, green and blue, and the base colour is the colour
    // divided by it: (2, 1, 0) gives 2 and (1, 0.5, 0). Alpha takes no part and stays 1. Once the
    // intensity is clamped to 1, the product equals the base colour.
    EXPECT_EQ(2.0f, g->GetIntensity());
    ExpectColor(vector4(1.0f, 0.5f, 0.0f, 1.0f), g->GetBaseColor(), 1e-6f, "base");
    g->SetLabelText("Balance");
    g->SetShown(false);
    g->SetRect(zGuiRect(0.0f, 0.0f, 0.6f, 0.1f));
    g->Show();
    this->Frame();
    EXPECT_EQ("Slider, c", this->TakeEvents(zGuiEvent::SliderChanged));
    EXPECT_FLOAT_EQ(1.0f, g->GetIntensity());
    ExpectColor(vector4(1.0f, 0.5f, 0.0f, 1.0f), g->GetColor(), 1e-6f, "clamped");
    EXPECT_STREQ("1.00", g->GetIntensityLabel()->GetText());
    ExpectColor(g->GetColor(), g->GetColorLabel()->GetColor(), 0.0f, "swatch");
    ASSERT_TRUE(g->GetColorLabel()->GetTexture());
    EXPECT_STREQ("white", g->GetColorLabel()->GetTexture()->GetName());

    // black stays black whatever the slider does
    g->SetColor(vector4(0.0f, 0.0f, 0.0f, 1.0f));
    // A higher intensity can leave the product black only if the base colour is black too. With a
    // white base this step would turn the colour grey.
    g->GetSlider()->Increase(0.5f);
    ExpectColor(vector4(0.0f, 0.0f, 0.0f, 1.0f), g->GetColor(), 1e-6f, "black");
    g->SetColor(vector4(0.5f, 0.25f, 0.0f, 1.0f));
    this->Frame();
    this->TakeEvents();

    // the swatch opens one colour window; a pick there gives the hue, the intensity stays
    this->Move(Center(g->GetColorLabel()).x, Center(g->GetColorLabel()).y);
    this->ClickOn(g->GetColorLabel());
    zGuiColorAdjustWindow* w = g->GetColorAdjustWindow();
    ASSERT_TRUE(w);
    EXPECT_STREQ("Color Adjustment", w->GetTitle());
    // The window gets the base colour, not the product (0.5, 0.25, 0). The intensity of 0.5 stays
    // with the group and is applied again to whatever is picked.
    ExpectColor(vector4(1.0f, 0.5f, 0.0f, 1.0f), w->GetColor(), 1e-6f, "handed over");
    zGuiColorPicker* picker = w->GetColorAdjust()->GetPicker();
    const zGuiRect pr = picker->GetScreenSpaceRect();
    // This point lies just inside the right corner of the hexagon, where the picker gives pure
    // red. Times the kept intensity of 0.5 that makes (0.5, 0, 0).
    const float px = pr.left + 0.99f * (pr.right - pr.left);
    const float py = pr.top + 0.5f * (pr.bottom - pr.top);
    this->Move(px, py);
    this->Click(px, py);
    ExpectColor(vector4(0.5f, 0.0f, 0.0f, 1.0f), g->GetColor(), 1e-5f, "picked red");
    EXPECT_NE("", this->TakeEvents(zGuiEvent::SliderChanged));
    // a second press on the swatch opens nothing new
    this->ClickOn(g->GetColorLabel());
    EXPECT_EQ(w, g->GetColorAdjustWindow());
    // The search goes on from w and has to come back empty, so w is the only window of its class.
    // After the hide below, the same search starts with 0 and must not find even that one.
    EXPECT_EQ(nullptr, this->gui->FindWindowByClass("zguicoloradjustwindow", w));

    // hiding the group closes its window; the read-out label stays for the next show
    g->Hide();
    EXPECT_EQ(nullptr, g->GetColorAdjustWindow());
    EXPECT_EQ(nullptr, this->gui->FindWindowByClass("zguicoloradjustwindow", 0));
    EXPECT_NE(nullptr, g->Find("IntensityLabel"));
    g->Show();
    this->Frame();
    // The intensity outlives the hide: the label reads 0.50 again, although the slider was made
    // anew.
    EXPECT_STREQ("0.50", g->GetIntensityLabel()->GetText());
}

//------------------------------------------------------------------------------
TEST_F(GuiTools, PickerHexagonAndHues)
{
    zGuiColorPicker* p = this->Shown<zGuiColorPicker>("zguicolorpicker", "hex", zGuiRect(0.1f, 0.1f, 0.1f, 0.1f));
    EXPECT_NEAR(0.82941175f, p->aspect, 1e-7f);
    // sized to its brush
    const vector2 size = this->gui->ComputeScreenSpaceBrushSize("colorhex");
    EXPECT_EQ(size.x, p->GetMinSize().x);
    // The widget was shown with an empty rectangle, so it gets its real size here from the brush.
    // The points below are fractions of this rectangle and need it to have an area.
    p->SetRect(zGuiRect(0.1f, 0.1f, 0.1f + size.x, 0.1f + size.y));
    const zGuiRect r = p->GetScreenSpaceRect();
    // Turns a position within the picker into screen coordinates: u runs from 0 at the left to 1
    // at the right, v from 0 at the top to 1 at the bottom.
    auto at = [&](float u, float v) { return vector2(r.left + u * (r.right - r.left), r.top + v * (r.bottom - r.top)); };
    struct Case
    {
        float u, v;
        vector4 color;
    } cases[] = {
        { 0.5f, 0.5f, vector4(1, 1, 1, 1) },     { 0.99f, 0.5f, vector4(1, 0, 0, 1) },
        { 0.01f, 0.5f, vector4(0, 1, 1, 1) },    { 0.3f, 0.02f, vector4(0.06f, 1, 0, 1) },
        { 0.7f, 0.02f, vector4(0.94f, 1, 0, 1) }, { 0.3f, 0.98f, vector4(0.06f, 0, 1, 1) },
        { 0.7f, 0.98f, vector4(0.94f, 0, 1, 1) }, { 0.5f, 0.02f, vector4(0.5f, 1, 0, 1) },
        { 0.75f, 0.5f, vector4(1, 0.438f, 0.438f, 1) },
    };
    // White lies in the centre, red at the right corner and cyan at the left. Along the top edge
    // green is full and along the bottom edge blue is, while red grows from left to right: 0.06 at
    // u 0.3, 0.5 at 0.5 and 0.94 at 0.7. Between centre and corner the hue is mixed with white, so
    // u 0.75 gives a pale red.
    for (const Case& c : cases)
    {
        EXPECT_TRUE(p->Inside(at(c.u, c.v))) << c.u << "," << c.v;
        p->PickColor(at(c.u, c.v));
        ExpectColor(c.color, p->color, 0.006f, std::to_string(c.u) + "," + std::to_string(c.v));
    }
    // beyond a slanted edge: no hit, no pick
    EXPECT_FALSE(p->Inside(at(0.05f, 0.05f)));
    // With all four components at 0, alpha included, a pick made by mistake would show, since the
    // picks above set alpha to 1.
    p->color = vector4(0, 0, 0, 0);
    EXPECT_FALSE(p->OnButtonDown(at(0.05f, 0.05f)));
    ExpectColor(vector4(0, 0, 0, 0), p->color, 0.0f, "outside");

    // half brightness halves the pick; alpha comes from alpha
    p->brightness = 0.5f;
    p->alpha = 0.3f;
    this->TakeEvents();
    EXPECT_TRUE(p->OnButtonDown(at(0.99f, 0.5f)));
    ExpectColor(vector4(0.5f, 0, 0, 0.3f), p->color, 1e-5f, "half");
    // a drag out of the hexagon pauses, back inside it picks again; release picks without an event
    p->OnMouseMoved(at(0.05f, 0.05f));
    p->OnMouseMoved(at(0.01f, 0.5f));
    ExpectColor(vector4(0, 0.5f, 0.5f, 0.3f), p->color, 1e-5f, "dragged");
    // Two events: one for the press and one for the move back inside. The move to the outside
    // point in between adds none.
    EXPECT_EQ("hex, hex", this->TakeEvents(zGuiEvent::SliderChanged));
    p->OnButtonUp(at(0.5f, 0.5f));
    // The release is at the centre, so it picks white, halved by the brightness to 0.5. Alpha is
    // not scaled and stays 0.3.
    ExpectColor(vector4(0.5f, 0.5f, 0.5f, 0.3f), p->color, 1e-5f, "released");
    EXPECT_EQ("", this->TakeEvents(zGuiEvent::SliderChanged));
    p->OnMouseMoved(at(0.99f, 0.5f));
    ExpectColor(vector4(0.5f, 0.5f, 0.5f, 0.3f), p->color, 1e-5f, "not pressed");
}

//------------------------------------------------------------------------------
TEST_F(GuiTools, ColorAdjustKeepsHueBrightnessAndComponentsTogether)
{
    zGuiColorAdjust* f = this->Shown<zGuiColorAdjust>("zguicoloradjust", "f", zGuiRect(0.0f, 0.0f, 0.4f, 0.6f));
    // drawn before any update: the read-outs are floats
    this->Frame();
    EXPECT_STREQ("1.00", f->GetSliderGroup(0)->GetRightLabel()->GetText());
    EXPECT_STREQ("Brightness", f->GetSliderGroup(0)->GetLeftLabel()->GetText());

    // Joins the right-hand texts of the five groups, in the order brightness, red, green, blue,
    // alpha.
    auto values = [&]() {
        std::string s;
        for (int i = 0; i < 5; i++)
        {
            s += std::string(i ? " " : "") + f->GetSliderGroup(i)->GetRightText();
        }
        return s;
    };
    // Stands in for a drag of the knob. Writing the start alone tells nobody, so Increase(0.0f)
    // follows: it adds nothing to the value but sends the change through the group to the form at
    // once, without waiting for a frame.
    auto drag = [&](int index, float value) {
        zGuiSlider2* s = f->GetSliderGroup(index)->GetSlider();
        s->visibleRangeStart = value;
        s->Increase(0.0f);
    };
    f->SetColor(vector4(0.5f, 0.25f, 0.0f, 1.0f));
    // The brightness is the largest of red, green and blue, here 0.5. The picker gets it as well,
    // so that later picks come out equally bright.
    EXPECT_FLOAT_EQ(0.5f, f->GetBrightness());
    EXPECT_EQ("0.50 0.50 0.25 0.00 1.00", values());
    EXPECT_FLOAT_EQ(0.5f, f->GetPicker()->brightness);
    // the sliders' echoes change nothing
    this->Frame();
    this->Frame();
    ExpectColor(vector4(0.5f, 0.25f, 0.0f, 1.0f), f->GetColor(), 1e-6f, "echo");
    this->TakeEvents();

    drag(0, 1.0f);
    // Red, green and blue are scaled by new over old brightness, 1.0 / 0.5 = 2, which keeps the
    // hue. The form then sets the component sliders to match, and the event list shows that this
    // raises no further events in the same step.
    ExpectColor(vector4(1.0f, 0.5f, 0.0f, 1.0f), f->GetColor(), 1e-6f, "brightness 1");
    EXPECT_EQ("1.00 1.00 0.50 0.00 1.00", values());
    EXPECT_EQ("Slider, BrignessSlider, f", this->TakeEvents(zGuiEvent::SliderChanged));
    this->Frame();
    this->Frame();
    ExpectColor(vector4(1.0f, 0.5f, 0.0f, 1.0f), f->GetColor(), 1e-6f, "after echoes");

    // red alone: hue and the others stay, the brightness follows
    f->SetColor(vector4(0.5f, 0.25f, 0.0f, 1.0f));
    // The frame lets the slider reports caused by SetColor pass first, so that the drag is the
    // only change being tested.
    this->Frame();
    drag(1, 0.8f);
    ExpectColor(vector4(0.8f, 0.25f, 0.0f, 1.0f), f->GetColor(), 1e-6f, "red");
    // Red is now the largest component, so the brightness rises from 0.5 to 0.8 with it.
    EXPECT_FLOAT_EQ(0.8f, f->GetBrightness());

    // black given a brightness becomes that grey; at 1/255 or less it stays black
    f->SetColor(vector4(0.0f, 0.0f, 0.0f, 1.0f));
    this->Frame();
    drag(0, 0.4f);
    // Black has no hue to scale, so all three components take the brightness itself.
    ExpectColor(vector4(0.4f, 0.4f, 0.4f, 1.0f), f->GetColor(), 1e-5f, "grey");
    f->SetColor(vector4(0.0f, 0.0f, 0.0f, 1.0f));
    this->Frame();
    // 1 / 255 is about 0.0039, so 0.003 falls below the limit and no grey is made.
    drag(0, 0.003f);
    ExpectColor(vector4(0.0f, 0.0f, 0.0f, 1.0f), f->GetColor(), 0.0f, "still black");

    // a pick replaces the colour, with the form's alpha, and moves every slider
    f->SetColor(vector4(0.5f, 0.5f, 0.5f, 0.25f));
    this->Frame();
    const zGuiRect r = f->GetPicker()->GetScreenSpaceRect();
    f->GetPicker()->OnButtonDown(vector2(r.left + 0.99f * (r.right - r.left), (r.top + r.bottom) / 2.0f));
    // The brightness of the grey, 0.5, scales the picked red, and its alpha of 0.25 is carried
    // over.
    ExpectColor(vector4(0.5f, 0.0f, 0.0f, 0.25f), f->GetColor(), 1e-5f, "pick");
    EXPECT_EQ("0.50 0.50 0.00 0.00 0.25", values());
    f->GetPicker()->OnButtonUp(vector2(0.0f, 0.0f));

    f->Hide();
    EXPECT_EQ(nullptr, f->GetPicker());
    EXPECT_EQ(nullptr, f->Find("RedSlider"));
}

// The size is fixed in pixels, so its share of the screen shrinks as the display grows: 0.2 of
// 1280 is 256 pixels and 0.325 of 960 is 312. On 640 by 480 the same pixels would be 0.4 and 0.65.
// The display size has to be set before the window is created.
TEST_F(GuiTools, ColorAdjustWindowScalesFrom640By480)
{
    this->gui->SetDisplaySize(1280, 960);
    zGuiColorAdjustWindow* w = (zGuiColorAdjustWindow*)this->gui->NewWindow("zguicoloradjustwindow", true);
    EXPECT_NEAR(0.2f, w->GetRect().right - w->GetRect().left, 1e-6f);
    EXPECT_NEAR(0.325f, w->GetRect().bottom - w->GetRect().top, 1e-6f);
    EXPECT_FALSE(w->IsResizable());
    // brightness 1.0 on (0.5, 0.25, 0, 1): the window passes the form's change on
    w->SetColor(vector4(0.5f, 0.25f, 0.0f, 1.0f));
    this->Frame();
    this->TakeEvents();
    zGuiSlider2* s = w->GetColorAdjust()->GetSliderGroup(0)->GetSlider();
    s->visibleRangeStart = 1.0f;
    s->Increase(0.0f);
    ExpectColor(vector4(1.0f, 0.5f, 0.0f, 1.0f), w->GetColor(), 1e-6f, "window");
    // The list also holds the events of the slider, its group and the form, so the test only looks
    // for the window's own name in it.
    EXPECT_NE(std::string::npos, this->TakeEvents(zGuiEvent::SliderChanged).find(w->GetName()));
    w->Close();
}

//------------------------------------------------------------------------------
TEST_F(GuiTools, TextureBrowserStepsThroughThePool)
{
    zRoot* pool = this->ks->Lookup("/sys/share/rsrc/tex");
    ASSERT_TRUE(pool);
    // the pool holds the skin's texture already; ours follow it
    const int before = [&]() {
        int n = 0;
        for (zRoot* c = pool->GetHead(); c; c = c->GetSucc())
        {
            n++;
        }
        return n;
    }();
    SizedTexture* big = this->Texture("textures:big.dds", 1048576);
    big->SetFilename("textures:big.dds");
    big->SetType(zTexture2::TEXTURE_2D);
    big->SetFormat(zTexture2::DXT5);
    big->SetWidth(512);
    big->SetHeight(512);
    big->SetMips(10);
    SizedTexture* rt = this->Texture("scene_rt", 4000);
    rt->SetUsage(zTexture2::RenderTargetColor | zTexture2::Dynamic);
    const int count = before + 2;

    zGuiTexBrowserWindow* w = (zGuiTexBrowserWindow*)this->gui->NewWindow("zguitexbrowserwindow", true);
    EXPECT_EQ(1, w->GetCurrentIndex());
    EXPECT_EQ("Texture Browser (1 / " + std::to_string(count) + ")", std::string(w->GetTitle()));
    // the position is typed in the skin's entry colour, not white on the light entry face
    ExpectColor(this->gui->GetSkin()->GetEntryTextColor(), w->GetIndexEntry()->GetColor(), 0.0f, "entry text");
    w->ShowTexture(before + 1);
    EXPECT_EQ(big, w->GetCurrentTexture());
    EXPECT_EQ(big, w->GetTexView()->GetTexture());
    // The bars separate the lines of the field. A kByte is 1000 bytes here: 1048576 / 1000 is
    // shown as 1048.6.
    EXPECT_EQ("Filename:\ttextures:big.dds|Flags:\t\tnone|Type:\t\t2D|"
              "Format:\t\tDXT5 (compressed with interpolated alpha)|Dimension:\t512 x 512, 10 mip levels|"
              "Memory Size:\t1048.6 kByte",
              Lines(w->GetInfoField()));
    // Next reaches the render target, then stops
    this->ClickOn(w->GetNextButton());
    EXPECT_EQ(rt, w->GetCurrentTexture());
    // This texture was given no file name, so the first line shows its object name under another
    // heading. The 15 characters compared are exactly that heading, its two tabs and the name.
    EXPECT_EQ("Name:\t\tscene_rt", Lines(w->GetInfoField()).substr(0, 15));
    // A space follows each flag, the last one too, which is why one stands before the bar.
    EXPECT_NE(std::string::npos, Lines(w->GetInfoField()).find("Flags:\t\tRenderTarget Dynamic |"));
    this->ClickOn(w->GetNextButton());
    EXPECT_EQ(count, w->GetCurrentIndex());

    // typed positions: past the end, no number, negative
    struct Typed
    {
        const char* text;
        int index;
        const char* entry;
    } typed[] = { { "1000", count, nullptr }, { "abc", count, "0" }, { "-5", count, "0" }, { "1", 1, "1" } };
    // The rows build on each other. "1000" is cut to the last position and the entry is rewritten
    // to match, which the null stands for. The next two leave the browser where the first row put
    // it, though the entry then shows 0. Only "1" moves it away.
    for (const Typed& t : typed)
    {
        w->GetIndexEntry()->SetText(t.text);
        // Key code 6 is Return; the typed position takes effect when the key is released.
        w->OnKeyUp(6);
        EXPECT_EQ(t.index, w->GetCurrentIndex()) << t.text;
        const std::string entry = t.entry ? t.entry : std::to_string(count);
        EXPECT_EQ(entry, w->GetIndexEntry()->GetText()) << t.text;
    }
    EXPECT_EQ("Texture Browser (1 / " + std::to_string(count) + ")", std::string(w->GetTitle()));
    // The browser is already at the first texture, so Prev must neither wrap round to the end nor
    // go to 0.
    this->ClickOn(w->GetPrevButton());
    EXPECT_EQ(1, w->GetCurrentIndex());

    // hidden and shown again it moves on; a texture that dies empties the view
    w->Hide();
    w->Show();
    EXPECT_EQ(2, w->GetCurrentIndex());
    w->ShowTexture(count);
    // This destroys the texture while the window and its view still show it. Both have to drop
    // their reference by themselves, and rt must not be used after this line.
    rt->Release();
    EXPECT_EQ(nullptr, w->GetCurrentTexture());
    EXPECT_EQ(nullptr, w->GetTexView()->GetTexture());
    w->UpdateInfoField();
    EXPECT_EQ("No Texture!", Lines(w->GetInfoField()));

    // the name tables
    EXPECT_STREQ("NoFormat (Error!)", zGuiTexBrowserWindow::FormatName(0));
    EXPECT_STREQ("P8 palettized)", zGuiTexBrowserWindow::FormatName(6));
    EXPECT_STREQ("A32B32G32R32F (four 32-bit float channels)", zGuiTexBrowserWindow::FormatName(18));
    // 18 still has a name while 19 gets the fallback text, so a number beyond the table is
    // answered and not used to read past it.
    EXPECT_STREQ("Unknown!", zGuiTexBrowserWindow::FormatName(19));
    EXPECT_STREQ("Unknown???", zGuiTexBrowserWindow::TypeName(1));
    EXPECT_STREQ("Cube", zGuiTexBrowserWindow::TypeName(4));
}

TEST_F(GuiTools, TextureViewDrawsUntintedOverItsBrush)
{
    zGuiTextureView* v = this->Shown<zGuiTextureView>("zguitextureview", "tv", zGuiRect(0.1f, 0.1f, 0.3f, 0.3f));
    v->SetDefaultBrush("pink");
    zTexture2* tex = this->Texture("shown.dds", 10);
    v->SetTexture(tex);
    // A half grey, half transparent global colour would be visible in the calls if the texture
    // were tinted with it.
    this->gui->SetGlobalColor(vector4(0.5f, 0.5f, 0.5f, 0.5f));
    this->gfx->calls.clear();
    this->gui->Render();
    std::string drawn;
    for (const std::string& l : this->gfx->calls)
    {
        drawn += l + "\n";
    }
    // the pink brush, then the texture in its own colour; the colour before it is back
    const size_t brush = drawn.find("SetTexture DiffMap0 skin_dds");
    const size_t texture = drawn.find("SetTexture DiffMap0 shown_dds");
    ASSERT_NE(std::string::npos, brush) << drawn;
    ASSERT_NE(std::string::npos, texture) << drawn;
    EXPECT_LT(brush, texture);
    // The search starts at the texture's own call, so colours set earlier for the brush do not
    // count.
    EXPECT_EQ(std::string::npos, drawn.find("MatDiffuse", texture)) << drawn;
    EXPECT_EQ(0.5f, this->gui->GetGlobalColor().x);
}

//------------------------------------------------------------------------------
TEST_F(GuiTools, WatcherListsMatchingVariablesInByteOrder)
{
    // Creates a variable below /sys/var, where the watcher looks for them; the caller then sets
    // its type and value.
    auto var = [&](const char* name) { return (zEnv*)this->ks->New("zenv", (std::string("/sys/var/") + name).c_str()); };
    var("a")->SetI(1);
    var("a1")->SetF(0.5f);
    var("b")->SetS("text");
    var("c")->SetB(true);
    var("d")->SetI(4);
    var("Apple")->SetF4(zFloat4{ 1, 2, 3, 4 });
    // The name fits the pattern "[a-c]*" used below, but the object is no variable, so it must not
    // be listed.
    this->ks->New("zroot", "/sys/var/aplain");

    zGuiWatcherWindow* w = (zGuiWatcherWindow*)this->gui->NewWindow("zguiwatcherwindow", true);
    EXPECT_STREQ("Debug Watcher", w->GetTitle());
    EXPECT_STREQ("*", w->GetTextEntry()->GetText());
    struct Case
    {
        const char* pattern;
        const char* lines;
    } cases[] = {
        { "mem_*", nullptr },
        { "", "no matches" },
        { "[a-c]*", "a1:\t0.500000|a:\t1|b:\ttext|c:\ttrue" },
        { "A*", "Apple: 1.000000 2.000000 3.000000 4.000000\n" },
        { "?", "a:\t1|b:\ttext|c:\ttrue|d:\t4" },
    };
    // The whole lines are sorted, not just the names: "a1:" comes before "a:" because the byte for
    // 1 is lower than the one for the colon. Case matters, so "A*" finds Apple but neither a nor
    // a1, and "?" takes names of exactly one character.
    for (const Case& c : cases)
    {
        w->GetTextEntry()->SetText(c.pattern);
        // The list is rebuilt in the frame, so a new pattern shows only after one has run.
        this->Frame();
        const std::string lines = Lines(w->GetTextView());
        if (c.lines)
        {
            EXPECT_EQ(c.lines, lines) << c.pattern;
        }
        else
        {
            // the kernel's memory counters, nothing else
            EXPECT_NE(std::string::npos, lines.find("mem_totalsize:"));
            for (int i = 0; i < w->GetTextView()->GetNumLines(); i++)
            {
                // With 0 as the start position rfind can match only at the very beginning, so this
                // checks the prefix of the line.
                EXPECT_EQ(0, std::string(w->GetTextView()->GetLine(i)).rfind("mem_", 0)) << lines;
            }
        }
    }
    // a variable added while open shows next frame; a removed one goes
    w->GetTextEntry()->SetText("?");
    var("e")->SetB(false);
    this->Frame();
    EXPECT_EQ("a:\t1|b:\ttext|c:\ttrue|d:\t4|e:\tfalse", Lines(w->GetTextView()));
    this->ks->Lookup("/sys/var/d")->Release();
    this->Frame();
    EXPECT_EQ("a:\t1|b:\ttext|c:\ttrue|e:\tfalse", Lines(w->GetTextView()));
    // the pattern is back to "*" after a hide
    w->Hide();
    EXPECT_EQ(nullptr, w->GetTextView());
    w->Show();
    EXPECT_STREQ("*", w->GetTextEntry()->GetText());
}
