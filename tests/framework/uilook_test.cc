// What the player sees of the controls, read back by pixels: the GUI
// shader's emissive colour and texture transform, a tooltip's frame, the
// checked and the disabled looks (a disabled check button still shows
// whether it is checked), every stroke of a small word, a tooltip beside
// the pointer and off its control, and the stock screens drawing what they
// list later in front of what they list first.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>
#include "engine/scene/zshapenode.h"
#include "framework/ui/button.h"
#include "framework/ui/checkbutton.h"
#include "framework/ui/checkbuttongroup.h"
#include "framework/ui/label.h"
#include "framework/ui/progressbar.h"
#include "framework/ui/textlabel.h"
#include "framework/ui/tiledlabel.h"
#include "framework/ui/textbutton.h"
#include "framework/ui/tooltip.h"
#include "support/ddsfile.h"
#include "uicontrolfixture.h"

// kept to this file: the test files are compiled in batches
namespace uilook_test
{

using namespace UiControlTest;

namespace
{
const int W = 160, H = 120;

/// 8 x 8, opaque, red in its left half and blue in its right half
std::string
Halves()
{
    std::string dds = TestSupport::MakeDDS(TestSupport::DDS_A8R8G8B8, 8, 8, 1, false, 0).substr(0, 128);
    for (int y = 0; y < 8; y++)
    {
        for (int x = 0; x < 8; x++)
        {
            const bool left = x < 4;
            dds += (char)(left ? 0 : 255);
            dds += (char)0;
            dds += (char)(left ? 255 : 0);
            dds += (char)255;
        }
    }
    return dds;
}

bool
Near(const TestSupport::RGB& a, const TestSupport::RGB& b, int tolerance)
{
    for (int i = 0; i < 3; i++)
        if (std::abs(a[i] - b[i]) > tolerance)
            return false;
    return true;
}

int
Distance(const TestSupport::RGB& a, const TestSupport::RGB& b)
{
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

/// the box of the pixels near a colour; x0 > x1 when there is none
void
ColourBox(const std::vector<TestSupport::RGB>& shot, const TestSupport::RGB& colour, int& x0, int& y0, int& x1,
          int& y1)
{
    x0 = W, y0 = H, x1 = -1, y1 = -1;
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++)
            if (Near(colour, shot[y * W + x], 8))
            {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
}
} // namespace

class UiLooks : public UiControls
{
protected:
    /// one UI frame at GUI time t, drawn and presented
    void Draw(double t)
    {
        this->ui->UpdateTooltip();
        this->Frame(t);
        this->RenderAndPresent();
    }
    /// the generated tooltip layout in its window, without fading
    Ptr<UI::TooltipWindow> OpenTooltips()
    {
        this->Write("gfxlib/gui/tooltip.z2", this->Generated("tooltip"));
        Ptr<UI::TooltipWindow> tips = UI::TooltipWindow::Create();
        tips->Open("gui/tooltip");
        this->ui->SetTooltipFading(false);
        return tips;
    }
    /// the whole display, rows from the top
    std::vector<TestSupport::RGB> Shot()
    {
        const int w = this->displayWidth, h = this->displayHeight;
        std::vector<unsigned char> px((size_t)w * h * 4);
        this->gfx->GetDevice().ReadPixels(0, 0, w, h, px.data());
        std::vector<TestSupport::RGB> out((size_t)w * h);
        for (int i = 0; i < w * h; i++)
            out[i] = { px[i * 4], px[i * 4 + 1], px[i * 4 + 2] };
        return out;
    }
};

/// the display of the game's smallest screen, where the info window's
/// title is a 16 pixel word in a label 25.6 pixels high
class UiGlyphs : public UiLooks
{
protected:
    UiGlyphs()
    {
        this->displayWidth = 1024;
        this->displayHeight = 768;
    }
};

namespace
{
/// the strokes of a word, column by column from the left: how many separate
/// runs of ink each column crosses, equal neighbours merged and blank
/// columns at both ends left out ("HFE": 1 0 1 2 1 0 1 3 ...); ink(x, y)
/// tells whether a pixel is inked
template <class Ink>
std::vector<int>
Strokes(int w, int h, Ink ink)
{
    std::vector<int> out;
    for (int x = 0; x < w; x++)
    {
        int runs = 0;
        for (int y = 0; y < h; y++)
            runs += (ink(x, y) && (0 == y || !ink(x, y - 1))) ? 1 : 0;
        if ((out.empty() && 0 == runs) || (!out.empty() && out.back() == runs))
            continue;
        out.push_back(runs);
    }
    while (!out.empty() && 0 == out.back())
        out.pop_back();
    return out;
}

std::string
Text(const std::vector<int>& strokes)
{
    std::string s;
    for (int n : strokes)
        s += std::to_string(n) + " ";
    return s;
}
} // namespace

TEST_F(UiLooks, ShaderDrawsEmissiveColourAndTextureTransform)
{
    this->Write("halves.dds", Halves());
    Ptr<LogWindow> w = this->Open("shaderparams", this->Generated("shaderparams"));
    UI::Canvas* c = w->GetCanvas();
    UI::Label* glow = (UI::Label*)c->FindChildElement("glow");
    UI::Label* tiled = (UI::Label*)c->FindChildElement("tiled");
    UI::ProgressBar* bar = (UI::ProgressBar*)c->FindChildElement("bar");
    ASSERT_TRUE(glow && tiled && bar);
    glow->SetEmissiveColor(vector4(0.6f, 0.0f, 0.0f, 1.0f));
    matrix44 twice;
    twice.scale(vector3(2.0f, 1.0f, 1.0f));
    tiled->SetTextureTransform(twice, 0);
    bar->SetProgress(0.5f);
    this->Draw(0.1);
    this->Draw(0.2);

    const TestSupport::RGB red = { 255, 0, 0 }, blue = { 0, 0, 255 };
    const struct
    {
        int x, y;
        TestSupport::RGB want;
        const char* what;
    } cases[] = {
        // grey 0.2 plus a red emissive 0.6
        { 40, 30, { 204, 51, 51 }, "lit label" },
        // the texture twice across the label: red, blue, red, blue
        { 96, 30, red, "tile 1, left" },
        { 112, 30, blue, "tile 1, right" },
        { 128, 30, red, "tile 2, left" },
        { 144, 30, blue, "tile 2, right" },
        // a half-full bar shows the texture's left half, cut, not squeezed
        { 24, 90, red, "bar start" },
        { 72, 90, red, "bar end" },
    };
    for (const auto& k : cases)
    {
        TestSupport::RGB got = this->Pixel(k.x, k.y);
        EXPECT_TRUE(Near(k.want, got, 12)) << k.what << ": " << got[0] << "," << got[1] << "," << got[2];
    }
    // beyond the half-full bar nothing of it is drawn
    TestSupport::RGB past = this->Pixel(112, 90);
    EXPECT_FALSE(Near(red, past, 60) || Near(blue, past, 60));

    // the blink pulse reaches the pixels too: at the middle of the period
    // the label is lit white
    glow->SetEmissiveColor(vector4(0.0f, 0.0f, 0.0f, 1.0f));
    glow->SetBlinking(true);
    this->Draw(1.0);
    this->Draw(1.3);
    EXPECT_TRUE(Near({ 255, 255, 255 }, this->Pixel(40, 30), 12));
    w->Close();
}

TEST_F(UiLooks, TooltipFrameHasItsLayoutsColourAndNothingOutsideIt)
{
    this->Write("gfxlib/gui/tooltip.z2", this->Generated("tooltip"));
    Ptr<LogWindow> w = this->Open("textbuttons", this->Generated("textbuttons"));
    UI::TextButton* hover = (UI::TextButton*)w->GetCanvas()->FindChildElement("hover");
    hover->SetTooltipDelay(0.5);
    Ptr<UI::TooltipWindow> tips = UI::TooltipWindow::Create();
    tips->Open("gui/tooltip");
    this->ui->SetTooltipFading(false);
    const vector2 at = hover->GetScreenPosition();
    const int mx = (int)(at.x * W), my = (int)(at.y * H);
    // the layout's blue, 0.2 0.2 0.6
    const TestSupport::RGB blue = { 51, 51, 153 };

    // the frame fitted to a text, then stretched to two lines of text
    const struct
    {
        const char* text;
        bool twoLines;
    } texts[] = { { "A tooltip", false }, { "Two lines", true } };
    int lastHeight = 0;
    double t = 1.0;
    for (const auto& tt : texts)
    {
        const char* text = tt.text;
        hover->SetTooltipText(text);
        // the hovered button before its tooltip's delay ran out, then with it
        this->Move(vector2(0.02f, 0.02f));
        for (int i = 0; i < 2; i++, t += 0.1)
            this->Draw(t);
        this->Move(at);
        for (int i = 0; i < 2; i++, t += 0.1)
            this->Draw(t);
        ASSERT_FALSE(this->ui->IsTooltipShown());
        std::vector<TestSupport::RGB> before = this->Shot();
        for (int i = 0; i < 6; i++, t += 0.2)
            this->Draw(t);
        ASSERT_TRUE(this->ui->IsTooltipShown()) << text;
        if (tt.twoLines)
        {
            // more than the layout's height, as a second line of text needs
            rectangle r = tips->GetTooltip()->GetTextLabel()->GetScreenRect();
            const float h = r.vmax.y - r.vmin.y;
            r.vmin.y -= h * 0.6f;
            r.vmax.y += h * 0.6f;
            tips->GetTooltip()->GetBackground()->ResizeToRect(r);
            this->Draw(t);
        }
        std::vector<TestSupport::RGB> after = this->Shot();
        if (const char* keep = getenv("HALVANE_KEEP_SHOTS"))
        {
            for (int k = 0; k < 2; k++)
            {
                const std::vector<TestSupport::RGB>& img = k ? after : before;
                std::string path = std::string(keep) + "/tooltip_" + std::to_string(lastHeight) + (k ? "_on" : "_off") + ".ppm";
                if (FILE* f = fopen(path.c_str(), "wb"))
                {
                    fprintf(f, "P6\n%d %d\n255\n", W, H);
                    for (const TestSupport::RGB& p : img)
                        for (int i = 0; i < 3; i++)
                            fputc(p[i], f);
                    fclose(f);
                }
            }
        }

        // the frame: the blue pixels' box, beside the pointer and off the button
        int x0, y0, x1, y1;
        ColourBox(after, blue, x0, y0, x1, y1);
        ASSERT_LE(x0, x1) << text << ": no pixel of the layout's colour";
        const rectangle& button = hover->GetScreenRect();
        EXPECT_TRUE(y0 >= (int)(button.vmax.y * H) || y1 <= (int)std::ceil(button.vmin.y * H)) << text;
        EXPECT_TRUE(x0 >= mx && x0 <= mx + 6 && (y0 > my || y1 < my)) << text;
        EXPECT_GT(x1 - x0, 10) << text;
        // its rim is the layout's blue all round, corners included
        for (int x = x0; x <= x1; x++)
        {
            EXPECT_TRUE(Near(blue, after[y0 * W + x], 8)) << text << " top rim at " << x;
            EXPECT_TRUE(Near(blue, after[y1 * W + x], 8)) << text << " bottom rim at " << x;
        }
        for (int y = y0; y <= y1; y++)
        {
            EXPECT_TRUE(Near(blue, after[y * W + x0], 8)) << text << " left rim at " << y;
            EXPECT_TRUE(Near(blue, after[y * W + x1], 8)) << text << " right rim at " << y;
        }
        // outside the frame (and the pixels its edges cover in part) the
        // tooltip changed nothing
        int changedOutside = 0;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++)
                if ((x < x0 - 1 || x > x1 + 1 || y < y0 - 1 || y > y1 + 1) &&
                    Distance(before[y * W + x], after[y * W + x]) > 12)
                    changedOutside++;
        EXPECT_EQ(0, changedOutside) << text;
        EXPECT_GT(y1 - y0, lastHeight) << text;
        lastHeight = y1 - y0;
    }
    tips->Close();
    tips = 0;
    w->Close();
}

TEST_F(UiLooks, TooltipNearAnEdgeLiesWhollyInsideBesideThePointer)
{
    Ptr<UI::TooltipWindow> tips = this->OpenTooltips();
    const TestSupport::RGB blue = { 51, 51, 153 };
    const struct
    {
        float x, y;
        bool left, above;
    } corners[] = {
        { 0.99f, 0.99f, true, true },
        { 0.01f, 0.99f, false, true },
        { 0.99f, 0.01f, true, false },
        { 0.01f, 0.01f, false, false },
    };
    double t = 1.0;
    for (const auto& c : corners)
    {
        const int mx = (int)(c.x * W), my = (int)(c.y * H);
        // a frame well beyond the text, as a second line of text makes it
        this->Move(vector2(c.x, c.y));
        this->ui->ShowTooltip("A tooltip at a corner");
        this->Draw(t += 0.1);
        UI::Tooltip* tip = tips->GetTooltip();
        rectangle r = tip->GetTextLabel()->GetScreenRect();
        const float h = r.vmax.y - r.vmin.y;
        r.vmin.y -= h * 0.6f;
        r.vmax.y += h * 0.6f;
        tip->GetBackground()->ResizeToRect(r);
        for (int i = 0; i < 3; i++)
        {
            this->ui->ShowTooltip("A tooltip at a corner");
            this->Draw(t += 0.1);
        }
        ASSERT_TRUE(this->ui->IsTooltipShown());

        int x0, y0, x1, y1;
        ColourBox(this->Shot(), blue, x0, y0, x1, y1);
        ASSERT_LE(x0, x1) << mx << "," << my << ": no frame";
        // the whole frame with a rim of background round it, beside the
        // pointer on the side with room
        EXPECT_TRUE(x0 > 0 && y0 > 0 && x1 < W - 1 && y1 < H - 1)
            << mx << "," << my << ": " << x0 << "," << y0 << " - " << x1 << "," << y1;
        EXPECT_TRUE(c.left ? x1 <= mx + 1 : x0 >= mx - 1) << mx << "," << my << ": " << x0 << " - " << x1;
        EXPECT_TRUE(c.above ? y1 <= my + 1 : y0 >= my - 1) << mx << "," << my << ": " << y0 << " - " << y1;
    }
    tips->Close();
}

// a control's tooltip lies beside the pointer and off the control: below
// it, or above it where the screen ends below
TEST_F(UiLooks, TooltipLiesOffTheControlItExplains)
{
    Ptr<UI::TooltipWindow> tips = this->OpenTooltips();
    const TestSupport::RGB blue = { 51, 51, 153 };
    const struct
    {
        const char* what;
        rectangle control;
        vector2 pointer;
        bool below;
    } cases[] = {
        { "a button at the top", rectangle(vector2(0.3f, 0.1f), vector2(0.5f, 0.2f)), vector2(0.4f, 0.15f), true },
        { "a button of the task bar", rectangle(vector2(0.2f, 0.86f), vector2(0.3f, 0.98f)), vector2(0.25f, 0.95f),
          false },
        { "the pointer at the control's top edge", rectangle(vector2(0.1f, 0.4f), vector2(0.2f, 0.5f)),
          vector2(0.15f, 0.41f), true },
    };
    double t = 1.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        this->Move(c.pointer);
        for (int i = 0; i < 3; i++)
        {
            this->ui->ShowTooltip("End", c.control);
            this->Draw(t += 0.1);
        }
        ASSERT_TRUE(this->ui->IsTooltipShown());
        int x0, y0, x1, y1;
        ColourBox(this->Shot(), blue, x0, y0, x1, y1);
        ASSERT_LE(x0, x1) << "no frame";
        const int mx = (int)(c.pointer.x * W);
        const int top = (int)(c.control.vmin.y * H), bottom = (int)std::ceil(c.control.vmax.y * H);
        EXPECT_TRUE(x0 > 0 && y0 > 0 && x1 < W - 1 && y1 < H - 1) << x0 << "," << y0 << " - " << x1 << "," << y1;
        if (c.below)
            EXPECT_GE(y0, bottom) << "the frame's top " << y0 << ", the control's bottom " << bottom;
        else
            EXPECT_LE(y1, top) << "the frame's bottom " << y1 << ", the control's top " << top;
        // its left edge just right of the pointer
        EXPECT_GE(x0, mx);
        EXPECT_LE(x0, mx + 6);
    }
    tips->Close();
}

// a tooltip of a control of a bar lies off the whole bar, not over the
// controls beside the one it explains
TEST_F(UiLooks, TooltipOfABarsControlLiesOffTheWholeBar)
{
    Ptr<UI::TooltipWindow> tips = this->OpenTooltips();
    Ptr<LogWindow> w = this->Open("bar", this->Generated("bar"));
    UI::Button* small = (UI::Button*)w->GetCanvas()->FindChildElement("small");
    ASSERT_NE(nullptr, small);
    small->SetTooltipText("End");
    const rectangle bar = w->GetCanvas()->GetScreenRect();
    ASSERT_LT(bar.vmax.y - bar.vmin.y, 0.2f);
    this->Move(small->GetScreenPosition());
    double t = 1.0;
    for (int i = 0; i < 6; i++)
        this->Draw(t += 0.1);
    ASSERT_TRUE(this->ui->IsTooltipShown());
    int x0, y0, x1, y1;
    ColourBox(this->Shot(), { 51, 51, 153 }, x0, y0, x1, y1);
    ASSERT_LE(x0, x1) << "no frame";
    EXPECT_LE(y1, (int)(bar.vmin.y * H)) << "the frame: " << y0 << " - " << y1;
    w->Close();
    tips->Close();
}

TEST_F(UiLooks, CheckedAndDisabledButtonsLookSoAndContentLiesInFront)
{
    Ptr<LogWindow> w = this->Open("looks", this->Generated("looks"));
    UI::Canvas* c = w->GetCanvas();
    UI::CheckButton* on = (UI::CheckButton*)c->FindElementByPath("group/on");
    UI::CheckButton* off = (UI::CheckButton*)c->FindElementByPath("group/off");
    UI::Button* disabled = (UI::Button*)c->FindChildElement("disabled");
    ASSERT_TRUE(on && off && disabled);
    disabled->SetEnabled(false);
    this->Draw(0.1);
    this->Draw(0.2);
    ASSERT_TRUE(on->IsChecked());
    ASSERT_FALSE(off->IsChecked());

    // the look of every button: 0.6 0.5 0.4
    const TestSupport::RGB look = { 153, 128, 102 };
    // unchecked: the plain picture; checked: a mark in the middle, the
    // picture round it
    EXPECT_TRUE(Near(look, this->Pixel(60, 40), 6));
    EXPECT_TRUE(Near(look, this->Pixel(47, 27), 6));
    EXPECT_TRUE(Near(look, this->Pixel(7, 27), 6));
    EXPECT_GT(Distance(this->Pixel(20, 40), this->Pixel(60, 40)), 60);
    // checking the other one moves the mark
    on->GetGroup()->SetCheckedButton(off);
    this->Draw(0.3);
    EXPECT_TRUE(Near(look, this->Pixel(20, 40), 6));
    EXPECT_GT(Distance(this->Pixel(60, 40), this->Pixel(20, 40)), 60);

    // disabled, the checked one keeps its mark over the dimmed picture, the
    // unchecked one shows the dimmed picture only; unchecked, the mark goes
    on->SetEnabled(false);
    off->SetEnabled(false);
    this->Draw(0.32);
    const TestSupport::RGB dimOn = this->Pixel(7, 27), dimOff = this->Pixel(47, 27);
    EXPECT_GT(Distance(look, dimOn), 60);
    EXPECT_TRUE(Near(dimOn, dimOff, 6));
    EXPECT_TRUE(Near(dimOn, this->Pixel(20, 40), 6));
    EXPECT_GT(Distance(this->Pixel(60, 40), dimOff), 60);
    off->SetChecked(false);
    this->Draw(0.34);
    EXPECT_TRUE(Near(dimOn, this->Pixel(60, 40), 6));
    off->SetChecked(true);
    on->SetEnabled(true);
    off->SetEnabled(true);

    // the enabled button lies in front of the dark veil listed before it,
    // in its own colour; the disabled one looks different
    EXPECT_TRUE(Near(look, this->Pixel(100, 90), 6));
    EXPECT_GT(Distance(look, this->Pixel(140, 90)), 90);
    disabled->SetEnabled(true);
    this->Draw(0.4);
    EXPECT_TRUE(Near(look, this->Pixel(140, 90), 6));
    w->Close();
}

// A label's shape covers its rectangle, whose edges lie anywhere between
// pixel edges, while its text texture has the whole pixels of the
// rectangle snapped to the grid: the shape may cover a row or column
// fewer. Every stroke of "H", "F" and "E" (the bars most of all) is still
// on the screen, wherever the word lies.
TEST_F(UiGlyphs, AWordAtTheInfoWindowsSizeKeepsEveryStrokeWhereverItLies)
{
    Ptr<LogWindow> w = this->Open("glyphs", this->Generated("glyphs"));
    this->Draw(0.1);
    this->Draw(0.2);
    const std::vector<TestSupport::RGB> shot = this->Shot();
    const int W = this->displayWidth, H = this->displayHeight;
    for (int k = 0; k < 8; k++)
    {
        const std::string name = "word" + std::to_string(k);
        UI::TextLabel* label = (UI::TextLabel*)w->GetCanvas()->FindChildElement(name.c_str());
        ASSERT_TRUE(label) << name;
        zTexture2* texture = label->GetTextRenderer().GetTexture();
        ASSERT_TRUE(texture) << name;

        // the word as its texture holds it, one texel a pixel
        const int tw = texture->GetWidth(), th = texture->GetHeight();
        const std::vector<unsigned char> texels = this->ReadTarget(texture);
        const std::vector<int> own =
            Strokes(tw, th, [&](int x, int y) { return texels[((size_t)y * tw + x) * 4 + 3] >= 128; });
        ASSERT_EQ(3, *std::max_element(own.begin(), own.end())) << name << ": " << Text(own);

        // the word on the screen, in the label's rectangle and a rim round it
        const rectangle& r = label->GetScreenRect();
        const int x0 = std::max(0, (int)(r.vmin.x * W) - 2), y0 = std::max(0, (int)(r.vmin.y * H) - 2);
        const int x1 = std::min(W, (int)(r.vmax.x * W) + 3), y1 = std::min(H, (int)(r.vmax.y * H) + 3);
        // the same share of ink over the background as in the texture
        const int background = shot[(size_t)y0 * W + x0][1];
        ASSERT_LT(background, 200) << name;
        const std::vector<int> drawn = Strokes(x1 - x0, y1 - y0, [&](int x, int y) {
            return (shot[(size_t)(y0 + y) * W + x0 + x][1] - background) * 2 >= 255 - background;
        });
        EXPECT_EQ(Text(own), Text(drawn)) << name << " at " << r.vmin.x * W << ", " << r.vmin.y * H;
    }
    w->Close();
}

namespace
{
/// the quad an element draws itself (its own shape node, or that of its
/// "normal" state), or null
zSceneNode*
OwnQuad(UI::Element* e)
{
    zRoot* n = e->GetGfxNode();
    if (n && n->GetClass()->IsA("zshapenode"))
        return (zSceneNode*)n;
    zRoot* normal = n ? n->Find("normal") : 0;
    zRoot* q = normal ? normal->GetHead() : 0;
    return (q && q->GetClass()->IsA("zshapenode")) ? (zSceneNode*)q : 0;
}

struct Drawn
{
    rectangle rect;
    int pri;
    std::string name;
};

void
CollectDrawn(UI::Element* e, std::vector<Drawn>& out)
{
    if (zSceneNode* q = OwnQuad(e))
        out.push_back({ e->GetScreenRect(), q->GetRenderPri(), e->GetName().Get() });
    for (IndexT i = 0; i < e->GetNumChildElements(); i++)
        CollectDrawn(e->GetChildElement(i), out);
}
} // namespace

TEST_F(UiLooks, StockScreensDrawLaterElementsInFrontOfEarlierOnes)
{
    const char* src = getenv("HALVANE_SOURCE_DIR");
    this->fs->SetAssign("gfxlib", (std::string(src ? src : ".") + "/data/gfxlib/").c_str());
    for (const char* layout : { "gui/startscreen", "gui/playerscreen", "gui/options", "gui/achievement",
                                "gui/campaignscreen", "gui/freeplayscreen", "gui/ingamemenu", "gui/ingameoptions",
                                "gui/credits", "gui/statistics" })
    {
        Ptr<LogWindow> w = LogWindow::Create();
        w->SetResourceName(layout);
        w->SetAdaptToAspect(false);
        w->Open();
        std::vector<Drawn> drawn;
        CollectDrawn(w->GetCanvas(), drawn);
        EXPECT_GT(drawn.size(), 3u) << layout;
        // two quads that overlap never share a priority (which would leave
        // their order to chance); a background or panel (a quarter of the
        // screen or more) lies behind everything listed after it
        const float eps = 1e-4f;
        for (size_t j = 0; j < drawn.size(); j++)
        {
            for (size_t i = 0; i < j; i++)
            {
                const rectangle& a = drawn[i].rect;
                const rectangle& b = drawn[j].rect;
                if (!(a.vmin.x + eps < b.vmax.x && b.vmin.x + eps < a.vmax.x && a.vmin.y + eps < b.vmax.y &&
                      b.vmin.y + eps < a.vmax.y))
                    continue;
                EXPECT_NE(drawn[i].pri, drawn[j].pri) << layout << ": " << drawn[j].name << ", " << drawn[i].name;
                if ((a.vmax.x - a.vmin.x) * (a.vmax.y - a.vmin.y) >= 0.25f)
                {
                    EXPECT_LT(drawn[i].pri, drawn[j].pri)
                        << layout << ": " << drawn[j].name << " behind " << drawn[i].name;
                }
            }
        }
        w->Close();
    }
}

}  // namespace uilook_test
