// Labels: texture and colours read from the layout's shader nodes, setters
// that write the nodes only on a change, blinking over GUI time, copies.
#include "framework/ui/control.h"
#include "framework/ui/label.h"
#include "printcapture.h"
#include "uicontrolfixture.h"

// kept to this file: the test files are compiled in batches
namespace uilabel_test
{

using namespace UiControlTest;

namespace
{
// a label whose first shader node is switched off: the active one below a
// plain group node gives texture and colours
std::string
LabelLayout()
{
    return Layout(El("Label", "label", 0, 0, 1, 1,
                     Skin("off", "textures:a.dds", "1 0 0 1", false) +
                         "new ztransformnode group\nsel group\n" + Skin("on", "textures:b.dds", "0 1 0 0.8") +
                         "sel ..\n"));
}

void
ExpectColor(const vector4& want, const vector4& got, const char* what)
{
    EXPECT_NEAR(want.x, got.x, 1e-5f) << what;
    EXPECT_NEAR(want.y, got.y, 1e-5f) << what;
    EXPECT_NEAR(want.z, got.z, 1e-5f) << what;
    EXPECT_NEAR(want.w, got.w, 1e-5f) << what;
}
} // namespace

TEST_F(UiControls, LabelReadsTheFirstActiveShaderNode)
{
    Ptr<LogWindow> w = this->Open("label", LabelLayout());
    UI::Element* e = w->GetCanvas()->FindChildElement("label");
    ASSERT_TRUE(e->IsA(UI::Label::RTTI));
    UI::Label* label = (UI::Label*)e;
    EXPECT_STREQ("textures:b.dds", label->GetTexture().Get());
    ExpectColor(vector4(0, 1, 0, 0.8f), label->GetColor(), "colour");
    ExpectColor(vector4(0, 0, 0, 1), label->GetEmissiveColor(), "emissive");
    w->Close();

    // a label without a textured active shader node is refused and counts as white
    Ptr<LogWindow> bare = LogWindow::Create();
    this->Write("gfxlib/gui/bare.z2",
                Layout(El("Label", "bare", 0, 0, 1, 1, Skin("off", "textures:a.dds", "1 1 1 1", false) + Skin("plain", 0))));
    bare->SetResourceName("gui/bare");
    bare->SetAdaptToAspect(false);
    bare->Open();
    EXPECT_TRUE(bare->IsOpen());
    bare->Close();
}

TEST_F(UiControls, LabelSettersWriteTheNodesOnlyOnAChange)
{
    Ptr<LogWindow> w = this->Open("label", LabelLayout());
    Ptr<UI::Label> label = (UI::Label*)w->GetCanvas()->FindChildElement("label");
    zAbstractShaderNode* off = Shader(label.get(), "off");
    zAbstractShaderNode* on = Shader(label.get(), "group/on");

    // an empty name and a blank both mean white; only active nodes take it
    for (const char* name : { "", " " })
    {
        w->SetDirty(false);
        label->SetTexture(name);
        EXPECT_STREQ("textures:system/white.dds", label->GetTexture().Get());
        EXPECT_STREQ("textures:system/white.dds", on->GetTexture(zShaderState::DiffMap0));
        EXPECT_STREQ("textures:a.dds", off->GetTexture(zShaderState::DiffMap0));
        EXPECT_EQ(0 == strcmp(name, ""), w->IsDirty()) << "'" << name << "'";
    }

    // colours reach every shader node, switched off or not
    w->SetDirty(false);
    label->SetColor(vector4(0.5f, 0.5f, 0.5f, 1));
    EXPECT_TRUE(w->IsDirty());
    ExpectColor(vector4(0.5f, 0.5f, 0.5f, 1), off->GetVector(zShaderState::MatDiffuse), "off");
    ExpectColor(vector4(0.5f, 0.5f, 0.5f, 1), on->GetVector(zShaderState::MatDiffuse), "on");
    w->SetDirty(false);
    label->SetColor(vector4(0.5f, 0.5f, 0.5f, 1));
    EXPECT_FALSE(w->IsDirty());
    label->SetEmissiveColor(vector4(0.1f, 0.2f, 0.3f, 1));
    EXPECT_TRUE(w->IsDirty());
    ExpectColor(vector4(0.1f, 0.2f, 0.3f, 1), off->GetVector(zShaderState::MatEmissive), "off emissive");

    // after the window closed the setters only say why they cannot work
    w->Close();
    FrameworkTest::PrintCapture out;
    label->SetTexture("textures:c.dds");
    label->SetColor(vector4(1, 1, 1, 1));
    label->SetEmissiveColor(vector4(1, 1, 1, 1));
    EXPECT_NE(std::string::npos, out.Text().find("Texture could not be set, because gfxNode has already been released!"));
    EXPECT_NE(std::string::npos, out.Text().find("\nColor could not be set"));
    EXPECT_NE(std::string::npos, out.Text().find("EmissiveColor could not be set"));
    EXPECT_STREQ("textures:system/white.dds", label->GetTexture().Get());
}

TEST_F(UiControls, LabelBlinksOnceAPeriodAndStopsWhereItStarted)
{
    Ptr<LogWindow> w = this->Open("label", LabelLayout());
    UI::Label* label = (UI::Label*)w->GetCanvas()->FindChildElement("label");
    zAbstractShaderNode* on = Shader(label, "group/on");
    label->SetEmissiveColor(vector4(0.2f, 0.2f, 0.2f, 1));

    const double s = 2.0;
    this->ui->SetTime(s);
    label->SetBlinking(true);
    label->SetBlinking(true);
    EXPECT_TRUE(label->IsBlinking());
    const double p = label->GetBlinkPeriod();
    EXPECT_NEAR(0.6, p, 1e-6);
    const double h = p / 2.0;
    // (time, emissive r = g = b, alpha): rising, falling, flat, and a new period
    const struct
    {
        double t;
        float e;
        float a;
    } steps[] = {
        { s, 0.0f, 0.5f },          { s + h / 2, 0.5f, 1.0f },  { s + h, 1.0f, 1.0f },
        { s + h * 1.5, 0.5f, 0.5f }, { s + h * 1.8, 0.2f, 0.5f }, { s + p, 0.0f, 0.5f },
        { s + p + h, 1.0f, 1.0f },
    };
    for (const auto& st : steps)
    {
        this->ui->SetTime(st.t);
        label->OnFrame();
        ExpectColor(vector4(st.e, st.e, st.e, 1), label->GetEmissiveColor(), "emissive");
        ExpectColor(vector4(0, 1, 0, st.a), label->GetColor(), "colour");
        ExpectColor(vector4(0, 1, 0, st.a), on->GetVector(zShaderState::MatDiffuse), "node");
    }

    // while the window fades nothing moves
    w->SetFading(true);
    w->FadeOut(true);
    this->ui->SetTime(s + p + h * 1.5);
    label->OnFrame();
    ExpectColor(vector4(1, 1, 1, 1), label->GetEmissiveColor(), "fading");
    w->SetFading(false);
    w->Show();

    // off gives back the alpha and emissive colour the label had before
    label->SetBlinking(false);
    ExpectColor(vector4(0, 1, 0, 0.8f), label->GetColor(), "restored");
    ExpectColor(vector4(0.2f, 0.2f, 0.2f, 1), label->GetEmissiveColor(), "restored emissive");
    ExpectColor(vector4(0.2f, 0.2f, 0.2f, 1), on->GetVector(zShaderState::MatEmissive), "restored node");
    w->SetDirty(false);
    label->SetBlinking(false);
    EXPECT_FALSE(w->IsDirty());
    w->Close();
}

TEST_F(UiControls, LabelCloneTakesTextureAndBlinking)
{
    Ptr<LogWindow> w = this->Open("label", LabelLayout());
    UI::Label* label = (UI::Label*)w->GetCanvas()->FindChildElement("label");
    label->SetTexture("textures:c.dds");
    label->SetBlinking(true);
    UI::Element* e = label->Clone("copy", 0);
    ASSERT_TRUE(e->IsA(UI::Label::RTTI));
    UI::Label* copy = (UI::Label*)e;
    EXPECT_STREQ("textures:c.dds", copy->GetTexture().Get());
    EXPECT_TRUE(copy->IsBlinking());
    // its colours come from its own copied nodes
    ExpectColor(vector4(0, 1, 0, 0.3f), copy->GetColor(), "copy colour");
    Ptr<UI::Control> other = UI::Control::Create();
    EXPECT_DEATH(label->CopyFrom(other.get()), "target->IsA\\(UI::Label::RTTI\\)");
    w->Close();
}

}  // namespace uilabel_test
