// Tooltips: the UI server's request and hide per frame, the fade-in over
// engine time, following the mouse; advanced tooltips carrying elements of
// other windows; text buttons and a tooltip drawn, read back by pixels.
#include <algorithm>
#include <cstdlib>
#include "engine/kernel/ztimeserver.h"
#include "framework/ui/advancedtooltip.h"
#include "framework/ui/label.h"
#include "framework/ui/textbutton.h"
#include "framework/ui/textlabel.h"
#include "framework/ui/tiledlabel.h"
#include "framework/ui/tooltip.h"
#include "uicontrolfixture.h"

// kept to this file: the test files are compiled in batches
namespace uitooltip_test
{

using namespace UiControlTest;

namespace
{
const vector2 Over(0.5f, 0.5f);
const vector2 Away(0.05f, 0.05f);
} // namespace

class UiTooltips : public UiControls
{
protected:
    void SetUp() override
    {
        UiControls::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        this->clock = zTimeServer::Instance();
        this->clock->StopTime();
        this->clock->SetTime(100.0);
        this->Write("gfxlib/gui/tooltip.z2", this->Generated("tooltip"));
        this->Write("gfxlib/gui/advtooltip.z2", this->Generated("advtooltip"));
        // a label in the middle that asks for a tooltip
        this->hover = this->Open("hover", Layout(El("Label", "spot", 0, 0, 1, 1, Skin())));
        this->spot = (UI::Label*)this->hover->GetCanvas()->FindChildElement("spot");
        this->spot->SetTooltipText("Hello");
        this->spot->SetTooltipDelay(0.1);
    }
    void TearDown() override
    {
        if (this->tips.isvalid())
        {
            this->tips->Close();
            this->tips = 0;
        }
        if (this->hover.isvalid())
        {
            this->hover->Close();
            this->hover = 0;
        }
        UiControls::TearDown();
    }
    /// a UI frame as the application runs it: the stale tooltip hidden, then the layers
    void Step(double guiTime, double engineTime)
    {
        this->clock->SetTime(engineTime);
        this->ui->UpdateTooltip();
        this->Frame(guiTime);
    }
    zTimeServer* clock = 0;
    Ptr<LogWindow> hover;
    UI::Label* spot = 0;
    Ptr<UI::TooltipWindow> tips;
};

TEST_F(UiTooltips, RequestedEveryFrameHiddenWhenNobodyAsks)
{
    this->tips = UI::TooltipWindow::Create();
    EXPECT_STREQ("Front", this->tips->GetLayerName().Get());
    this->tips->Open("gui/tooltip");
    UI::Tooltip* tip = this->tips->GetTooltip();
    ASSERT_NE(nullptr, tip);
    EXPECT_EQ(tip, this->ui->GetTooltip());
    EXPECT_FALSE(tip->GetOwnVisible());
    this->ui->SetTooltipFading(false);

    // the mouse rests on the label: after the delay the tooltip shows its text
    this->Move(Over);
    this->Step(1.0, 100.0);
    EXPECT_FALSE(this->ui->IsTooltipShown());
    this->Step(1.2, 100.2);
    EXPECT_TRUE(this->ui->IsTooltipShown());
    EXPECT_STREQ("Hello", tip->GetText().Get());
    // shown or not, the tooltip's window never counts as under the mouse,
    // so clicks beside it still reach the world below
    EXPECT_FALSE(this->tips->Inside(Away));
    // asked again every frame, it stays; at full alpha at once without fading
    this->Step(1.3, 100.3);
    this->Step(1.4, 100.4);
    EXPECT_TRUE(this->ui->IsTooltipShown());
    EXPECT_FLOAT_EQ(1.0f, tip->GetTextLabel()->GetColor().w);
    // the frame after nobody asked, it is gone
    this->Move(Away);
    this->Step(1.5, 100.5);
    EXPECT_TRUE(this->ui->IsTooltipShown());
    this->Step(1.6, 100.6);
    EXPECT_FALSE(this->ui->IsTooltipShown());
    EXPECT_FALSE(tip->GetOwnVisible());

    // a second tooltip window is a programming fault
    EXPECT_DEATH(UI::TooltipWindow::Create(), "0 == Singleton");
    // closing unregisters the tooltip
    this->tips->Close();
    EXPECT_EQ(nullptr, this->ui->GetTooltip());
}

namespace
{
/// a system GUI whose widgets cover the left half of the screen
class HalfSystemGui : public UI::SystemGui
{
public:
    bool IsMouseOverGui() const override { return false; }
    bool IsOverGui(const vector2& p) const override { return p.x < 0.5f; }
    void ShowToolTip(const char*, const vector4&) override {}
};
} // namespace

// the system GUI's dock over a control: the control shows no tooltip while
// the mouse rests on the dock, and does once the mouse is on the control itself
TEST_F(UiTooltips, NoneWhileTheSystemGuiLiesOverTheControl)
{
    HalfSystemGui sys;
    UI::Server::SetSystemGui(&sys);
    this->tips = UI::TooltipWindow::Create();
    this->tips->Open("gui/tooltip");
    this->ui->SetTooltipFading(false);
    const vector2 underDock(0.45f, 0.5f);
    const vector2 beside(0.55f, 0.5f);
    ASSERT_TRUE(this->spot->Inside(underDock));
    ASSERT_TRUE(this->spot->Inside(beside));
    this->Move(underDock);
    for (int i = 0; i < 4; i++)
        this->Step(1.0 + 0.2 * i, 100.0 + 0.2 * i);
    EXPECT_FALSE(this->ui->IsTooltipShown());
    this->Move(beside);
    for (int i = 0; i < 4; i++)
        this->Step(2.0 + 0.2 * i, 101.0 + 0.2 * i);
    EXPECT_TRUE(this->ui->IsTooltipShown());
    UI::Server::SetSystemGui(0);
}

TEST_F(UiTooltips, FadesInOverEngineTime)
{
    this->tips = UI::TooltipWindow::Create();
    this->tips->Open("gui/tooltip");
    UI::Tooltip* tip = this->tips->GetTooltip();
    this->ui->SetTooltipFading(true);
    this->ui->SetTooltipFadeTime(0.15);
    const float fullText = tip->GetTextLabel()->GetColor().w;
    const float fullBack = tip->GetBackground()->GetColor().w;
    this->Move(Over);
    this->Step(1.0, 100.0);
    this->Step(1.2, 100.0);
    ASSERT_TRUE(this->ui->IsTooltipShown());
    // the GUI clock stands still, the engine clock runs: the fade goes on
    const struct
    {
        double engine;
        float part;
    } steps[] = { { 100.0, 0.0f }, { 100.075, 0.5f }, { 100.15, 1.0f }, { 100.3, 1.0f } };
    for (const auto& s : steps)
    {
        this->Step(1.2, s.engine);
        EXPECT_NEAR(fullText * s.part, tip->GetTextLabel()->GetColor().w, 1e-3f) << s.engine;
        EXPECT_NEAR(fullBack * s.part, tip->GetBackground()->GetColor().w, 1e-3f) << s.engine;
    }
    EXPECT_FALSE(tip->IsFadeInPending());
    // hidden, it fades in again the next time
    this->Move(Away);
    this->Step(1.3, 100.4);
    this->Step(1.4, 100.5);
    EXPECT_FALSE(this->ui->IsTooltipShown());
    EXPECT_TRUE(tip->IsFadeInPending());
    EXPECT_FLOAT_EQ(0.0f, tip->GetTextLabel()->GetColor().w);
}

/// the tooltip's extent on screen: its text and its frame's corner tiles
rectangle
Extent(UI::Tooltip* tip)
{
    rectangle ext = tip->GetTextLabel()->GetScreenRect();
    for (int corner : { 0, 3 })
    {
        const rectangle& c = tip->GetBackground()->GetCornerTile(corner)->GetScreenRect();
        ext.vmin.set(std::min(ext.vmin.x, c.vmin.x), std::min(ext.vmin.y, c.vmin.y));
        ext.vmax.set(std::max(ext.vmax.x, c.vmax.x), std::max(ext.vmax.y, c.vmax.y));
    }
    return ext;
}

TEST_F(UiTooltips, FollowsTheMouseAndFlipsAtTheEdges)
{
    this->tips = UI::TooltipWindow::Create();
    this->tips->Open("gui/tooltip");
    UI::Tooltip* tip = this->tips->GetTooltip();
    this->ui->SetTooltipFading(false);
    this->spot->SetTooltipText("Short");
    this->Move(Over);
    this->Step(1.0, 100.0);
    this->Step(1.2, 100.0);
    ASSERT_TRUE(this->ui->IsTooltipShown());
    const rectangle ext = Extent(tip);
    const vector2 at = tip->GetScreenPosition();
    const float before = at.x - ext.vmin.x, after = ext.vmax.x - at.x;
    const float above = at.y - ext.vmin.y, below = ext.vmax.y - at.y;
    // the frame reaches beyond the text
    const rectangle& tr = tip->GetTextLabel()->GetScreenRect();
    ASSERT_GT(after, (tr.vmax.x - tr.vmin.x) / 2);
    ASSERT_LT(before + after, 0.6f);
    // beside the pointer (on the label, x 0.375..0.625, too tall to be kept
    // clear of): the frame's top left corner just below and right of its
    // tip, 0.012 and 0.025 away; pushed off the right edge by the offset,
    // its right edge at the pointer
    const struct
    {
        float mouse, offset, x;
    } cases[] = {
        { 0.5f, 0.0f, 0.512f + before },
        { 0.6f, 0.35f, 0.6f - after },
        { 0.4f, -0.35f, 0.062f + before },
    };
    for (const auto& c : cases)
    {
        tip->SetMouseOffset(vector2(c.offset, 0.0f));
        this->Move(vector2(c.mouse, 0.5f));
        this->Step(1.3, 100.0);
        EXPECT_NEAR(c.x, tip->GetScreenPosition().x, 1e-3f) << c.mouse << " " << c.offset;
        EXPECT_NEAR(0.525f + above, tip->GetScreenPosition().y, 1e-3f) << c.mouse << " " << c.offset;
    }
    // off the right and bottom edges: left of and above the pointer
    tip->SetMouseOffset(vector2(0.45f, 0.45f));
    this->Move(vector2(0.6f, 0.6f));
    this->Step(1.4, 100.0);
    EXPECT_NEAR(0.6f - after, tip->GetScreenPosition().x, 1e-3f);
    EXPECT_NEAR(0.596f - below, tip->GetScreenPosition().y, 1e-3f);

    // wider than the room on either side of the pointer: held on the screen
    this->spot->SetTooltipText("A somewhat longer text");
    tip->SetMouseOffset(vector2(0.0f, 0.0f));
    this->Move(vector2(0.6f, 0.5f));
    this->Step(1.5, 100.0);
    this->Step(1.6, 100.0);
    const rectangle wide = Extent(tip);
    ASSERT_GT(wide.vmax.x - wide.vmin.x, 0.6f);
    EXPECT_GE(wide.vmin.x, -1e-3f);
    EXPECT_LE(wide.vmax.x, 1.0f + 1e-3f);

    // the background fits around the text, the same text again changes nothing
    const rectangle bg = tip->GetBackground()->GetCornerTile(0)->GetScreenRect();
    EXPECT_LE(bg.vmin.x, tip->GetTextLabel()->GetScreenRect().vmin.x);
    const vector3 scale = tip->GetTextLabel()->GetScale();
    tip->SetText("A somewhat longer text");
    EXPECT_FLOAT_EQ(scale.x, tip->GetTextLabel()->GetScale().x);
    tip->SetText("Short");
    EXPECT_LT(tip->GetTextLabel()->GetScale().x, scale.x);
}

TEST_F(UiTooltips, AdvancedTooltipCarriesElementsByMode)
{
    this->tips = UI::TooltipWindow::Create();
    this->tips->Open("gui/advtooltip");
    ASSERT_TRUE(this->tips->GetTooltip()->IsA(UI::AdvancedTooltip::RTTI));
    UI::AdvancedTooltip* tip = (UI::AdvancedTooltip*)this->tips->GetTooltip();
    this->ui->SetTooltipFading(false);
    // the layout's own parts: background, text, picture
    EXPECT_EQ(3, tip->GetNumAttachedElements());
    EXPECT_EQ(2, tip->FindAttachedElement("picture"));
    EXPECT_EQ(-1, tip->FindAttachedElement(""));
    EXPECT_EQ(UI::AdvancedTooltip::Follow, tip->GetAttachedMode("picture"));

    // two badges of another window join: one follows, one always shows
    Ptr<LogWindow> other = this->Open("badges", Layout(El("Label", "follow", -1.5f, 1.2f, 0.2f, 0.2f, Skin()) +
                                                       El("Label", "always", 1.5f, 1.2f, 0.2f, 0.2f, Skin())));
    UI::Element* follow = other->GetCanvas()->FindChildElement("follow");
    UI::Element* always = other->GetCanvas()->FindChildElement("always");
    follow->GetGfxNode()->SetRenderPri(3);
    tip->AddAttachedElement(follow, vector2(0.1f, 0.0f), UI::AdvancedTooltip::Follow);
    tip->AddAttachedElement(always, vector2(-0.1f, 0.0f), UI::AdvancedTooltip::AlwaysVisible);
    tip->AddAttachedElement(always, vector2(-0.1f, 0.0f), UI::AdvancedTooltip::AlwaysVisible);
    EXPECT_EQ(5, tip->GetNumAttachedElements());
    EXPECT_EQ(tip, follow->GetParent());
    EXPECT_EQ(nullptr, other->GetCanvas()->FindChildElement("follow"));

    // hidden: the follower is hidden, the other stays and keeps to the
    // tooltip beside the mouse
    this->Move(vector2(0.3f, 0.3f));
    this->Step(1.0, 100.0);
    EXPECT_FALSE(follow->IsVisible());
    EXPECT_TRUE(always->IsVisible());
    vector2 centre = tip->GetScreenPosition();
    EXPECT_GT(centre.x, 0.3f);
    EXPECT_GT(centre.y, 0.3f);
    EXPECT_NEAR(centre.x - 0.1f, always->GetScreenPosition().x, 2e-3f);
    EXPECT_NEAR(centre.y, always->GetScreenPosition().y, 2e-3f);
    // shown: both, at their offsets from the tooltip's centre
    this->Move(Over);
    this->Step(1.1, 100.0);
    this->Step(1.3, 100.0);
    ASSERT_TRUE(this->ui->IsTooltipShown());
    this->Step(1.4, 100.0);
    EXPECT_TRUE(follow->IsVisible());
    centre = tip->GetScreenPosition();
    EXPECT_NEAR(centre.x + 0.1f, follow->GetScreenPosition().x, 2e-3f);
    EXPECT_NEAR(centre.x - 0.1f, always->GetScreenPosition().x, 2e-3f);

    // taken off: back in its own window's tree at its own render priority
    tip->RemoveAttachedElement(follow);
    EXPECT_EQ(4, tip->GetNumAttachedElements());
    EXPECT_EQ(other->GetCanvas(), follow->GetParent());
    EXPECT_EQ(follow, other->GetCanvas()->FindChildElement("follow"));
    EXPECT_EQ(3, follow->GetGfxNode()->GetRenderPri());
    EXPECT_EQ(other->GetCanvas()->GetGfxNode(), follow->GetGfxNode()->GetParent());
    EXPECT_DEATH(tip->GetAttachedMode("follow"), "attached child not found");
    tip->RemoveAttachedElementByName("always");
    EXPECT_EQ(other->GetCanvas(), always->GetParent());
    this->tips->Close();
    other->Close();
}

TEST_F(UiControls, TextButtonsInTheirFourStatesAndATooltipDrawn)
{
    this->Write("gfxlib/gui/textbuttons.z2", this->Generated("textbuttons"));
    this->Write("gfxlib/gui/tooltip.z2", this->Generated("tooltip"));
    Ptr<LogWindow> w = this->Open("textbuttons", this->Generated("textbuttons"));
    UI::TextButton* pressed = (UI::TextButton*)w->GetCanvas()->FindChildElement("pressed");
    UI::TextButton* hover = (UI::TextButton*)w->GetCanvas()->FindChildElement("hover");
    UI::TextButton* off = (UI::TextButton*)w->GetCanvas()->FindChildElement("off");
    pressed->SetToggleMode(true);
    pressed->SetPressed(true);
    off->SetEnabled(false);
    hover->SetTooltipText("A tooltip");
    hover->SetTooltipDelay(0.05);
    Ptr<UI::TooltipWindow> tips = UI::TooltipWindow::Create();
    tips->Open("gui/tooltip");
    this->ui->SetTooltipFading(false);
    const vector2 at = hover->GetScreenPosition();
    this->Move(at);
    // frames until the tooltip shows; the world drawn under the layers
    matrix44 viewer;
    viewer.set_translation(vector3(0.0f, 0.0f, 10.0f));
    for (int i = 0; i < 4; i++)
    {
        this->ui->UpdateTooltip();
        this->Frame(1.0 + 0.1 * i);
        ASSERT_TRUE(this->scene->BeginScene(viewer));
        this->scene->EndScene();
        this->scene->RenderScene();
        this->scene->PresentScene();
    }
    EXPECT_EQ(UI::Button::Normal, ((UI::TextButton*)w->GetCanvas()->FindChildElement("normal"))->GetVisualState());
    EXPECT_EQ(UI::Button::Pressed, pressed->GetVisualState());
    EXPECT_EQ(UI::Button::MouseOver, hover->GetVisualState());
    EXPECT_EQ(UI::Button::Disabled, off->GetVisualState());
    EXPECT_TRUE(this->ui->IsTooltipShown());

    // each button's background in its own colour, the disabled one darkened
    // and faded over the panel, beside its text (160 x
    // 120: the buttons at x 4..59 and 100..155, y 26..45 and 66..85), and
    // the tooltip's background below the hovered one, in its layout's blue
    const struct
    {
        int x, y;
        TestSupport::RGB want;
        const char* what;
    } cases[] = {
        { 5, 28, { 153, 0, 0 }, "normal" },      { 102, 28, { 0, 153, 0 }, "pressed" },
        { 6, 83, { 0, 0, 153 }, "hovered" },     { 153, 83, { 46, 46, 11 }, "disabled" },
        { 95, 89, { 51, 51, 153 }, "tooltip" }, { 80, 10, { 26, 26, 26 }, "panel" },
    };
    if (const char* keep = getenv("HALVANE_KEEP_SHOTS"))
    {
        std::vector<unsigned char> px(160 * 120 * 4);
        this->gfx->GetDevice().ReadPixels(0, 0, 160, 120, px.data());
        if (FILE* f = fopen((std::string(keep) + "/ui_textbuttons.pam").c_str(), "wb"))
        {
            fprintf(f, "P7\nWIDTH 160\nHEIGHT 120\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n");
            fwrite(px.data(), 1, px.size(), f);
            fclose(f);
        }
    }
    for (const auto& c : cases)
    {
        TestSupport::RGB got = this->Pixel(c.x, c.y);
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(c.want[i], got[i], 6) << c.what << " channel " << i;
    }
    tips->Close();
    tips = 0;
    w->Close();
}

TEST_F(UiControls, StockLayoutsOpen)
{
    const char* src = getenv("HALVANE_SOURCE_DIR");
    this->fs->SetAssign("gfxlib", (std::string(src ? src : ".") + "/data/gfxlib/").c_str());
    Ptr<UI::TooltipWindow> tips = UI::TooltipWindow::Create();
    tips->Open("gui/tooltip");
    EXPECT_NE(nullptr, tips->GetTooltip());
    tips->Close();
    tips->Open("gui/advancedtooltip");
    EXPECT_TRUE(tips->GetTooltip()->IsA(UI::AdvancedTooltip::RTTI));
    tips->Close();
    Ptr<LogWindow> w = LogWindow::Create();
    w->SetResourceName("gui/controls");
    w->Open();
    UI::Canvas* c = w->GetCanvas();
    for (const char* path : { "banner", "ok", "start", "speed/fast", "pages/units/header", "panel", "emblem" })
        EXPECT_NE(nullptr, c->FindElementByPath(path)) << path;
    EXPECT_TRUE(c->FindElementByPath("emblem")->IsValid());
    this->Frame(0.1);
    w->Close();
}

}  // namespace uitooltip_test
