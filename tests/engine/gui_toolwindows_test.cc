//------------------------------------------------------------------------------
//  The inspection windows "Display Adjustments" and "System Information",
//  headless on the recording render server with real variable, fog and
//  particle servers.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include "engine/gfx2/zfogserver.h"
#include "engine/gui/zguibutton.h"
#include "engine/gui/zguicoloradjust.h"
#include "engine/gui/zguicoloradjustwindow.h"
#include "engine/gui/zguicolorlabel.h"
#include "engine/gui/zguicolorpicker.h"
#include "engine/gui/zguicolorslidergroup.h"
#include "engine/gui/zguilabel.h"
#include "engine/gui/zguislider2.h"
#include "engine/gui/zguiadjustdisplaywindow.h"
#include "engine/gui/zguicheckbutton.h"
#include "engine/gui/zguisysteminfowindow.h"
#include "engine/gui/zguitabbedlayout.h"
#include "engine/particle/zparticleserver2.h"
#include "engine/variable/zvariableserver.h"
#include "guitoolsfixture.h"

// kept to this file: the test files are compiled in batches
namespace gui_toolwindows_test
{

using TestSupport::ExpectColor;
using TestSupport::GuiTools;
using TestSupport::SizedTexture;

namespace
{
// Adds a variable, a fog and a particle server to the GUI fixture, so that a test can compare what
// a window shows with what the servers hold.
class GuiToolWindows : public GuiTools
{
protected:
    // The base part runs first because it provides the kernel server and Brush used here. The
    // three servers exist before a test opens its window, which reads its starting values from
    // them.
    void SetUp() override
    {
        GuiTools::SetUp();
        for (const char* n : { "tabbutton_n", "tabbutton_p", "tabbutton_h" })
        {
            this->Brush(n, 0, 128, 40, 20);
        }
        this->vars = (zVariableServer*)this->ks->New("zvariableserver", "/sys/servers/variable");
        this->fog = (zFogServer*)this->ks->New("zfogserver", "/sys/servers/fog");
        this->particles = (zParticleServer2*)this->ks->New("zparticleserver2", "/sys/servers/particle2");
    }
    // The GUI goes first, while the servers its windows work on still exist; the servers follow in
    // the reverse order of their creation. The GUI pointer is cleared so that the base TearDown
    // meets null instead of a released object.
    void TearDown() override
    {
        if (this->gui)
        {
            this->gui->Release();
            this->gui = 0;
        }
        this->particles->Release();
        this->fog->Release();
        this->vars->Release();
        GuiTools::TearDown();
    }
    // The cast checks nothing, so the name must belong to a plain slider; the colour groups go
    // through ColorSlider.
    zGuiHoriSliderGroup* Slider(zGuiAdjustDisplayWindow* w, const char* name)
    {
        return (zGuiHoriSliderGroup*)w->GetFormLayout()->Find(name);
    }
    zGuiColorSliderGroup* ColorSlider(zGuiAdjustDisplayWindow* w, const char* name)
    {
        return (zGuiColorSliderGroup*)w->GetFormLayout()->Find(name);
    }
    // Tells whether a global was ever written: looking up the handle by name gives it no value, so
    // the context returns null until somebody sets one.
    bool Has(const char* name)
    {
        return 0 != this->vars->GetGlobalVariableContext().GetVariable(this->vars->GetVariableHandleByName(name));
    }
    // Ask Has first, as the tests do for a global a click should have created, so that a missing
    // one fails there and not as a wrong number.
    float Float(const char* name) { return this->vars->GetFloatVariable(this->vars->GetVariableHandleByName(name)); }
    // Two frames pass before the window is handed out, so that label texts and screen positions
    // are checked after its per-frame work.
    zGuiAdjustDisplayWindow* Open()
    {
        zGuiAdjustDisplayWindow* w = (zGuiAdjustDisplayWindow*)this->gui->NewWindow("zguiadjustdisplaywindow", true);
        this->Frame();
        this->Frame();
        return w;
    }

    zVariableServer* vars = 0;
    zFogServer* fog = 0;
    zParticleServer2* particles = 0;
};

// Compares with exact equality on purpose: a layer nobody wrote must keep its very bits, and a
// value that went through a slider and came back rounded or clamped has to show as a difference.
bool
SameLayer(const zFogServer::FogLayer& a, const zFogServer::FogLayer& b)
{
    return a.nearDist == b.nearDist && a.farDist == b.farDist && a.height == b.height && a.intensity == b.intensity &&
           a.color.x == b.color.x && a.color.y == b.color.y && a.color.z == b.color.z && a.color.w == b.color.w;
}
} // namespace

TEST_F(GuiToolWindows, DisplayAdjustmentsShowsFallbacksAndWritesNothingWhenOpened)
{
    // a bubble's fog: heights and intensities of its own, a far distance past the slider
    this->fog->primaryFog.height = 40.0f;
    this->fog->primaryFog.intensity = 0.3f;
    this->fog->secondaryFog.farDist = 5000.0f;
    this->fog->secondaryFog.height = 7.0f;
    // These are copies taken before the window opens. As references they would follow the server
    // and compare it with itself.
    const zFogServer::FogLayer prim = this->fog->primaryFog;
    const zFogServer::FogLayer sec = this->fog->secondaryFog;

    zGuiAdjustDisplayWindow* w = this->Open();
    EXPECT_STREQ("Display Adjustments", w->GetTitle());
    EXPECT_FLOAT_EQ(1.0f, this->Slider(w, "Saturate")->GetValue());
    ExpectColor(vector4(1, 1, 1, 1), this->ColorSlider(w, "Balance")->GetColor(), 1e-6f, "balance");
    EXPECT_FLOAT_EQ(1.0f, this->Slider(w, "HdrBloomIntensity")->GetValue());
    ExpectColor(vector4(0, 0, 0, 0), this->ColorSlider(w, "HdrBloomColor")->GetColor(), 1e-6f, "bloom");
    EXPECT_FLOAT_EQ(1.0f, this->Slider(w, "HdrBrightPassThresholdSlider")->GetValue());
    for (const char* n : { "DofDistanceSlider", "DofLengthSlider", "DofFilterSizeSlider" })
    {
        EXPECT_EQ(0.0f, this->Slider(w, n)->GetValue()) << n;
    }
    EXPECT_STREQ("1.00", this->Slider(w, "Saturate")->GetRightLabel()->GetText());
    EXPECT_STREQ("Saturate", this->Slider(w, "Saturate")->GetLeftLabel()->GetText());
    // The far distance of 5000 is shown at the slider's upper end, 1000. The server must still
    // hold 5000, which the comparison with the copy proves further down.
    EXPECT_FLOAT_EQ(1000.0f, this->Slider(w, "SecFogFarSlider")->GetValue());
    // a swatch shows the hue opaque (a fog colour's w is 0, the bloom fallback's too); the colour keeps its w
    for (const char* n : { "HdrBloomColor", "PrimFogColor" })
    {
        zGuiColorSliderGroup* g = this->ColorSlider(w, n);
        // The expected swatch is built from the group's own colour with w replaced by 1, and
        // compared without tolerance.
        ExpectColor(vector4(g->GetColor().x, g->GetColor().y, g->GetColor().z, 1.0f), g->GetColorLabel()->GetColor(), 0.0f, n);
        EXPECT_EQ(0.0f, g->GetColor().w) << n;
    }
    // nine switches below the sliders, read from the servers
    zGuiCheckButton* particlesButton = (zGuiCheckButton*)w->GetChild(zGuiAdjustDisplayWindow::NumSliders + 8);
    // The sliders take the child indices 0 to NumSliders - 1 and the switches follow, so + 8 is
    // the ninth switch. The text check below catches an index that has shifted.
    ASSERT_TRUE(particlesButton);
    EXPECT_STREQ("Particles On / Off", particlesButton->GetText());
    EXPECT_TRUE(particlesButton->GetState());
    // The height is 28 rows, each the minimum height of the first child plus a gap of 0.005. With
    // a row height of 0.025 the bottom would lie at 28 * 0.03 = 0.84.
    EXPECT_NEAR(28.0f * (0.005f + w->GetChild(0)->GetMinSize().y), w->GetRect().bottom, 1e-5f);

    // nothing was written: no globals, both fog layers as they were
    for (const char* n : { "Saturation", "Balance", "HdrBloomScale", "HdrBloomColor", "HdrBrightPassThreshold", "DOFDistances" })
    {
        EXPECT_FALSE(this->Has(n)) << n;
    }
    EXPECT_TRUE(SameLayer(prim, this->fog->primaryFog));
    EXPECT_TRUE(SameLayer(sec, this->fog->secondaryFog));

    // another window's slider changes nothing here
    zGuiHoriSliderGroup* other = this->Shown<zGuiHoriSliderGroup>("zguihorislidergroup", "other", zGuiRect(0, 0.9f, 0.5f, 0.95f));
    this->Frame();
    this->ClickOn(other->GetSlider()->GetPosButton());
    EXPECT_FALSE(this->Has("Saturation"));
    EXPECT_TRUE(SameLayer(sec, this->fog->secondaryFog));
    // The extra slider group is still on screen, so the window is put in front again before its
    // own sliders are clicked.
    this->root->BringToFront(w);

    // one arrow click writes its new value, and only that one
    this->ClickOn(this->Slider(w, "Saturate")->GetSlider()->GetPosButton());
    ASSERT_TRUE(this->Has("Saturation"));
    // One click steps from the fallback 1.00 by 0.01, although the global did not exist before.
    EXPECT_FLOAT_EQ(1.01f, this->Float("Saturation"));
    EXPECT_FALSE(this->Has("HdrBloomScale"));
    EXPECT_TRUE(SameLayer(prim, this->fog->primaryFog));

    // a fog distance keeps the bubble's height and intensity and leaves the other layer
    this->ClickOn(this->Slider(w, "PrimFogNearSlider")->GetSlider()->GetPosButton());
    EXPECT_FLOAT_EQ(prim.nearDist + 0.1f, this->fog->primaryFog.nearDist);
    // Height and intensity are compared exactly, because they must pass through the write of the
    // whole layer unchanged.
    EXPECT_EQ(40.0f, this->fog->primaryFog.height);
    EXPECT_EQ(0.3f, this->fog->primaryFog.intensity);
    EXPECT_TRUE(SameLayer(sec, this->fog->secondaryFog));

    // a depth-of-field component keeps the others
    this->ClickOn(this->Slider(w, "DofLengthSlider")->GetSlider()->GetPosButton());
    // The three depth-of-field sliders share one vector. The length is component 1 and goes from 0
    // to 0.1, while component 0 is written with the fallback the window showed.
    const float* dof = this->vars->GetVectorVariable(this->vars->GetVariableHandleByName("DOFDistances"));
    EXPECT_FLOAT_EQ(0.0f, dof[0]);
    EXPECT_FLOAT_EQ(0.1f, dof[1]);

    // a switch writes when toggled
    this->ClickOn(particlesButton);
    EXPECT_FALSE(particlesButton->GetState());
    EXPECT_FALSE(this->particles->IsEnabled());
    this->ClickOn(particlesButton);
    EXPECT_TRUE(this->particles->IsEnabled());
    w->Close();
}

TEST_F(GuiToolWindows, DisplayAdjustmentsReadsWhatItWroteWhenReopened)
{
    // Set before the window is opened, so the 2.5 can reach the slider only by being read from the
    // server.
    this->vars->SetFloatVariable(this->vars->GetVariableHandleByName("Saturation"), 2.5f);
    // a global of the wrong kind is shown with its fallback, not read
    this->vars->SetStringVariable(this->vars->GetVariableHandleByName("HdrBloomScale"), "bright");
    zGuiAdjustDisplayWindow* w = this->Open();
    EXPECT_FLOAT_EQ(2.5f, this->Slider(w, "Saturate")->GetValue());
    EXPECT_FLOAT_EQ(1.0f, this->Slider(w, "HdrBloomIntensity")->GetValue());

    this->Slider(w, "FogConeSlider")->SetValue(45.0f);
    this->Frame();
    // The slider counts in degrees, the server in radians: 45 * pi / 180 = 0.7853982.
    EXPECT_FLOAT_EQ(0.7853982f, this->fog->coneAngle);
    w->Hide();
    // The angle converted back from radians may land a hair beside 45; the label still has to read
    // "45" and not a truncated "44".
    this->fog->coneAngle = 0.7853982f;
    w->Show();
    this->Frame();
    this->Frame();
    EXPECT_STREQ("45", this->Slider(w, "FogConeSlider")->GetRightLabel()->GetText());

    // the balance colour from its swatch's window: red picked, intensity kept
    zGuiColorSliderGroup* balance = this->ColorSlider(w, "Balance");
    this->ClickOn(balance->GetColorLabel());
    zGuiColorAdjustWindow* cw = balance->GetColorAdjustWindow();
    ASSERT_TRUE(cw);
    const zGuiRect pr = cw->GetColorAdjust()->GetPicker()->GetScreenSpaceRect();
    // A point 99 percent across and halfway down, where the picker gives red. A picker from 0.2 to
    // 0.4 would be clicked at 0.2 + 0.99 * 0.2 = 0.398.
    const float px = pr.left + 0.99f * (pr.right - pr.left);
    const float py = (pr.top + pr.bottom) / 2.0f;
    this->Move(px, py);
    this->Click(px, py);
    const float* b = this->vars->GetVectorVariable(this->vars->GetVariableHandleByName("Balance"));
    // The balance was white with a largest component of 1, so keeping the intensity turns the
    // picked red into (1, 0, 0).
    EXPECT_NEAR(1.0f, b[0], 1e-5f);
    EXPECT_NEAR(0.0f, b[1], 1e-5f);
    EXPECT_NEAR(0.0f, b[2], 1e-5f);
    // closing the tool window takes the colour window with it
    w->Hide();
    EXPECT_EQ(nullptr, this->gui->FindWindowByClass("zguicoloradjustwindow", 0));
}

//------------------------------------------------------------------------------
TEST_F(GuiToolWindows, SystemInformationListsTheVisibleTabEachFrame)
{
    this->Texture("textures:a.dds", 1048576)->SetFilename("textures:a.dds");
    // 3145728 bytes are 3 * 1048576 and are listed as 3.000. The larger texture is created second,
    // so the expected order cannot come from the order of creation.
    SizedTexture* rt = this->Texture("shadowmap", 3145728);
    rt->SetUsage(zTexture2::RenderTargetColor);
    this->Texture("scratch", 0)->SetUsage(zTexture2::Dynamic);
    // Opening the window must leave the kernel's current directory where it was.
    zRoot* cwd = this->ks->GetCwd();
    zGuiSystemInfoWindow* w = (zGuiSystemInfoWindow*)this->gui->NewWindow("zguisysteminfowindow", true);
    EXPECT_EQ(cwd, this->ks->GetCwd());
    EXPECT_STREQ("System Information", w->GetTitle());
    EXPECT_STREQ("Tex", w->GetTabbedLayout()->GetTabButtonAt(1)->GetText());
    this->Frame();
    const std::string sys = Lines(w->GetView(0));
    EXPECT_NE(std::string::npos, sys.find("Halvane Time:\t\t")) << sys;
    EXPECT_NE(std::string::npos, sys.find("Num Sound Resources:\t0 (0.000 MBytes)|Num Sound Instances:\t0")) << sys;
    // A tab that has not been visible yet has no lines.
    EXPECT_EQ("", Lines(w->GetView(1)));

    // the texture tab from the next frame on, largest first
    this->ClickOn(w->GetTabbedLayout()->GetTabButtonAt(1));
    this->Frame();
    const std::string tex = Lines(w->GetView(1));
    // Position 0 ties both lines to the top of the list; the texture of size 0 is merely searched
    // for.
    EXPECT_EQ(0u, tex.find("3.000: RenderTarget: shadowmap|1.000: textures:a.dds|")) << tex;
    EXPECT_NE(std::string::npos, tex.find("0.000: DynamicTexture: scratch")) << tex;
    // the hidden system tab keeps its last text
    EXPECT_EQ(sys, Lines(w->GetView(0)));
    w->Close();
}

}  // namespace gui_toolwindows_test
