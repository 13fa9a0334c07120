//------------------------------------------------------------------------------
//  zguiadjustdisplaywindow.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguiadjustdisplaywindow.h"

#include <cmath>

#include "engine/character/zcharacter2.h"
#include "engine/character/zcharacter3node.h"
#include "engine/gfx2/zfogserver.h"
#include "engine/gui/zguicheckbutton.h"
#include "engine/gui/zguicolorslidergroup.h"
#include "engine/gui/zguievent.h"
#include "engine/gui/zguihorislidergroup.h"
#include "engine/gui/zguiserver.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/particle/zparticleserver2.h"
#include "engine/scene/zsceneserver.h"
#include "engine/shadow2/zshadowserver2.h"
#include "engine/variable/zvariableserver.h"
#include "foundation/core/debug.h"

// Shows a column of sliders and check buttons that change global display settings while the scene
// runs. Two tables describe the rows, and a row's index also picks its widget in refChildren and
// its last seen value in known or knownSwitch. OnShow creates the widgets and fills them from the
// servers, and OnHide releases them. In between, OnEvent compares a widget's value with the
// remembered one and passes real changes on to the variable, fog, scene and other servers. Changes
// made elsewhere while the window is open are not picked up.
zImplementClass("zguiadjustdisplaywindow", zGuiAdjustDisplayWindow, "zguiclientwindow", nullptr)

namespace
{
const float Pi = 3.1415927f;

// These values index VariableNames, Fallbacks and variableHandles, so all of them must keep the
// same order.
enum Variable
{
    Saturation = 0,
    Balance,
    HdrBloomScale,
    HdrBloomColor,
    HdrBrightPassThreshold,
    DOFDistances,
};
const char* const VariableNames[zGuiAdjustDisplayWindow::NumVariables] = {
    "Saturation", "Balance", "HdrBloomScale", "HdrBloomColor", "HdrBrightPassThreshold", "DOFDistances",
};

// Tells where a slider's value lives. UpdateSlidersFromScene reads by it and ApplySlider writes by
// it, so a new target needs a case in both switches.
enum Target
{
    FloatVar,
    ColorVar,
    FogColor,
    FogNear,
    FogFar,
    FogCone,
    DofComponent,
};

struct SliderDef
{
    const char* name;
    // Decides which widget class OnShow creates. The casts in SliderValue and
    // UpdateSlidersFromScene rely on it, so it must match the widget that was made.
    bool color;
    const char* label;
    // Null for colour rows, which also leave minValue, knobSize and increment unused and take
    // maxValue as their greatest intensity.
    const char* format;
    float minValue;
    float maxValue;
    float knobSize;
    float increment;
    Target target;
    /// the variable, the fog layer (0 primary, 1 secondary) or the DOF component
    int which;
};

// The three depth of field rows must stay last and in the order of their components, because
// ApplySlider finds them by counting back from NumSliders. With these 15 rows they are at 12, 13
// and 14.
const SliderDef Sliders[zGuiAdjustDisplayWindow::NumSliders] = {
    { "Saturate", false, "Saturate", "%.2f", 0.0f, 5.0f, 0.5f, 0.01f, FloatVar, Saturation },
    { "Balance", true, "Balance", nullptr, 0.0f, 5.0f, 0.0f, 0.0f, ColorVar, Balance },
    { "HdrBloomIntensity", false, "HDR Intensity", "%.1f", 0.0f, 10.0f, 1.0f, 0.1f, FloatVar, HdrBloomScale },
    { "HdrBloomColor", true, "HDR Bloom Color", nullptr, 0.0f, 1.0f, 0.0f, 0.0f, ColorVar, HdrBloomColor },
    { "HdrBrightPassThresholdSlider", false, "HDR Threshold", "%.1f", 0.0f, 5.0f, 1.0f, 0.1f, FloatVar,
      HdrBrightPassThreshold },
    { "PrimFogColor", true, "Prim Fog Color", nullptr, 0.0f, 1.0f, 0.0f, 0.0f, FogColor, 0 },
    { "PrimFogNearSlider", false, "Prim Fog Near", "%.1f", 0.1f, 1000.0f, 100.0f, 0.1f, FogNear, 0 },
    { "PrimFogFarSlider", false, "Prim Fog Far", "%.1f", 0.1f, 1000.0f, 100.0f, 0.1f, FogFar, 0 },
    { "SecFogColor", true, "Sec Fog Color", nullptr, 0.0f, 1.0f, 0.0f, 0.0f, FogColor, 1 },
    { "SecFogNearSlider", false, "Sec Fog Near", "%.1f", 0.1f, 1000.0f, 100.0f, 0.1f, FogNear, 1 },
    { "SecFogFarSlider", false, "Sec Fog Far", "%.1f", 0.1f, 1000.0f, 100.0f, 0.1f, FogFar, 1 },
    { "FogConeSlider", false, "Fog Cone", "%.0f", 0.0f, 360.0f, 36.0f, 1.0f, FogCone, 0 },
    { "DofDistanceSlider", false, "DOF Dist", "%.1f", 0.0f, 100.0f, 10.0f, 0.1f, DofComponent, 0 },
    { "DofLengthSlider", false, "DOF Length", "%.1f", 0.0f, 200.0f, 10.0f, 0.1f, DofComponent, 1 },
    { "DofFilterSizeSlider", false, "DOF Filter Size", "%.1f", 0.0f, 10.0f, 1.0f, 0.1f, DofComponent, 2 },
};

/// the value a missing global variable is shown with
const vector4 Fallbacks[zGuiAdjustDisplayWindow::NumVariables] = {
    vector4(1.0f, 0.0f, 0.0f, 0.0f), vector4(1.0f, 1.0f, 1.0f, 1.0f), vector4(1.0f, 0.0f, 0.0f, 0.0f),
    vector4(0.0f, 0.0f, 0.0f, 0.0f), vector4(1.0f, 0.0f, 0.0f, 0.0f), vector4(0.0f, 0.0f, 0.0f, 0.0f),
};

// Ties a check button to a setting by two plain function pointers. The lambdas in the table can
// fill them because they capture nothing.
struct SwitchDef
{
    const char* name;
    const char* text;
    bool (*get)();
    void (*set)(bool);
};

template <class S>
S*
Server()
{
    // Gives null for a server that does not exist, so the window can still be shown: its switches
    // then read as off and writing to it does nothing.
    return S::HasInstance() ? S::Instance() : nullptr;
}

// Row i belongs to the widget at NumSliders + i, since the switches follow the sliders in
// refChildren. The two character rows use static functions and need no server.
const SwitchDef Switches[zGuiAdjustDisplayWindow::NumSwitches] = {
    { "ShadowOnOff", "Shadows On / Off",
      [] { return Server<zShadowServer2>() && Server<zShadowServer2>()->GetEnableShadows(); },
      [](bool b) {
          if (auto* s = Server<zShadowServer2>())
          {
              s->SetEnableShadows(b);
          }
      } },
    { "OcclusionOnOff", "Occlusion Culling On / Off",
      [] { return Server<zSceneServer>() && Server<zSceneServer>()->GetOcclusionCulling(); },
      [](bool b) {
          if (auto* s = Server<zSceneServer>())
          {
              s->SetOcclusionCulling(b);
          }
      } },
    { "ClipPlaneFencingOnOff", "Clipplane Fencing On / Off",
      [] { return Server<zSceneServer>() && Server<zSceneServer>()->GetClipPlaneFencing(); },
      [](bool b) {
          if (auto* s = Server<zSceneServer>())
          {
              s->SetClipPlaneFencing(b);
          }
      } },
    { "ObeyLightLinksOnOff", "Obey Light Links On / Off",
      [] { return Server<zSceneServer>() && Server<zSceneServer>()->GetObeyLightLinks(); },
      [](bool b) {
          if (auto* s = Server<zSceneServer>())
          {
              s->SetObeyLightLinks(b);
          }
      } },
    { "PerfGuiOnOff", "Performance GUI On / Off",
      [] { return Server<zSceneServer>() && Server<zSceneServer>()->GetPerfGuiEnabled(); },
      [](bool b) {
          if (auto* s = Server<zSceneServer>())
          {
              s->SetPerfGuiEnabled(b);
          }
      } },
    { "MaterialComplexityOnOff", "Material Complexity On / Off",
      [] { return Server<zSceneServer>() && Server<zSceneServer>()->GetRenderMaterialComplexity(); },
      [](bool b) {
          if (auto* s = Server<zSceneServer>())
          {
              s->SetRenderMaterialComplexity(b);
          }
      } },
    { "CharAnimOnOff", "Character Animation On / Off", [] { return zCharacter2::IsGlobalAnimEnabled(); },
      [](bool b) { zCharacter2::SetGlobalAnimEnabled(b); } },
    { "CharRenderOnOff", "Character Rendering On / Off", [] { return zCharacter3Node::IsCharacterRenderEnabled(); },
      [](bool b) { zCharacter3Node::SetCharacterRenderEnabled(b); } },
    { "ParticlesOnOff", "Particles On / Off",
      [] { return Server<zParticleServer2>() && Server<zParticleServer2>()->IsEnabled(); },
      [](bool b) {
          if (auto* s = Server<zParticleServer2>())
          {
              s->SetEnabled(b);
          }
      } },
};

// The tolerance grows with the remembered value b but never falls below 1e-4. Against 0.5 a
// component must differ by more than 0.0001, against 200 by more than 0.02. One differing
// component is enough.
bool
Differs(const vector4& a, const vector4& b)
{
    const float tol = 1e-4f;
    return std::fabs(a.x - b.x) > tol * std::fmax(1.0f, std::fabs(b.x)) ||
           std::fabs(a.y - b.y) > tol * std::fmax(1.0f, std::fabs(b.y)) ||
           std::fabs(a.z - b.z) > tol * std::fmax(1.0f, std::fabs(b.z)) ||
           std::fabs(a.w - b.w) > tol * std::fmax(1.0f, std::fabs(b.w));
}

/// a global variable's value, or null when it is missing or holds no number
const zVariable*
NumberVariable(int handle)
{
    // Handles start at -1 in the constructor, so a variable that was never looked up counts as
    // missing.
    if (!zVariableServer::HasInstance() || handle < 0)
    {
        return nullptr;
    }
    const zVariable* v = zVariableServer::Instance()->GetGlobalVariableContext().GetVariable(handle);
    if (!v)
    {
        return nullptr;
    }
    const zVariable::Type t = v->GetType();
    // Callers read the value area as floats, so variables of other types are treated like missing
    // ones. A Float holds one number there, the other two types four.
    return (zVariable::Float == t || zVariable::Float4 == t || zVariable::Vector4 == t) ? v : nullptr;
}
} // namespace

//------------------------------------------------------------------------------
zGuiAdjustDisplayWindow::zGuiAdjustDisplayWindow() :
    settled(false)
{
    // -1 marks a handle that has not been fetched yet. NumberVariable refuses it.
    for (int& h : this->variableHandles)
    {
        h = -1;
    }
    for (bool& b : this->knownSwitch)
    {
        b = false;
    }
}

zGuiAdjustDisplayWindow::~zGuiAdjustDisplayWindow() = default;

void
zGuiAdjustDisplayWindow::FetchVariableHandles()
{
    // Without a variable server the handles keep their values, and the sliders show the fallbacks.
    if (!zVariableServer::HasInstance())
    {
        return;
    }
    zVariableServer* vs = zVariableServer::Instance();
    for (int i = 0; i < NumVariables; i++)
    {
        this->variableHandles[i] = vs->GetVariableHandleByName(VariableNames[i]);
    }
}

//------------------------------------------------------------------------------
void
zGuiAdjustDisplayWindow::OnShow()
{
    zGuiClientWindow::OnShow();
    // The handles must be fetched before UpdateSlidersFromScene reads through them further down.
    // They are looked up by name again on each show.
    this->FetchVariableHandles();
    this->SetTitle("Display Adjustments");
    zGuiServer* gui = zGuiServer::Instance();
    zKernelServer* ks = zKernelServer::Instance();
    zGuiFormLayout* form = this->refFormLayout.get();
    // The form is made the kernel's current directory, so the widgets created below become its
    // children. The PopCwd after the last widget must stay paired with this call.
    ks->PushCwd(form);

    zGuiWidget* previous = nullptr;
    // Hangs each widget under the one before it, and the first under the top edge of the form,
    // with a gap of 0.005. The order of the calls is therefore the order on screen, while the
    // index decides which slot of refChildren the widget gets.
    auto attach = [&](zGuiWidget* w, int index) {
        if (previous)
        {
            form->AttachWidget(w, zGuiFormLayout::Top, previous, 0.005f);
        }
        else
        {
            form->AttachForm(w, zGuiFormLayout::Top, 0.005f);
        }
        form->AttachForm(w, zGuiFormLayout::Left, 0.005f);
        form->AttachForm(w, zGuiFormLayout::Right, 0.005f);
        w->OnShow();
        w->SetShown(true);
        this->refChildren[index] = w;
        previous = w;
    };
    for (int i = 0; i < NumSliders; i++)
    {
        const SliderDef& d = Sliders[i];
        if (d.color)
        {
            // The cast is unchecked, so the class name given here must match the type. The assert
            // catches just a null result.
            zGuiColorSliderGroup* g = (zGuiColorSliderGroup*)ks->New("zguicolorslidergroup", d.name);
            z_assert_as(g, "slider");
            g->SetLabelText(d.label);
            g->SetTextLabelWidth(0.3f);
            g->SetMaxIntensity(d.maxValue);
            attach(g, i);
        }
        else
        {
            zGuiHoriSliderGroup* g = (zGuiHoriSliderGroup*)ks->New("zguihorislidergroup", d.name);
            z_assert_as(g, "slider");
            g->SetLeftText(d.label);
            g->SetRightText(d.format);
            g->SetLeftWidth(0.3f);
            g->SetRightWidth(0.1f);
            g->SetDisplayFormat(zGuiHoriSliderGroup::Float);
            g->SetMinValue(d.minValue);
            g->SetMaxValue(d.maxValue);
            g->SetKnobSize(d.knobSize);
            g->SetIncrement(d.increment);
            attach(g, i);
        }
    }
    const vector2 btn = gui->ComputeScreenSpaceBrushSize("button_n");
    for (int i = 0; i < NumSwitches; i++)
    {
        zGuiCheckButton* b = (zGuiCheckButton*)ks->New("zguicheckbutton", Switches[i].name);
        z_assert_as(b, "checkButton");
        b->SetText(Switches[i].text);
        b->SetFont("GuiSmall");
        b->SetAlignment(zGuiTextLabel::Center);
        b->SetDefaultBrush("button_n");
        b->SetPressedBrush("button_p");
        b->SetHighlightBrush("button_h");
        b->SetMinSize(btn);
        // The button may stretch across the full row, but its height stays that of the brush.
        b->SetMaxSize(vector2(1.0f, btn.y));
        // Switch slots start after the sliders: with 15 sliders, the first button is child 15.
        attach(b, NumSliders + i);
    }
    ks->PopCwd();

    // The widgets get their values after all of them exist and before the window is laid out.
    this->UpdateSlidersFromScene();
    this->UpdateSwitchesFromScene();
    // Until the next OnFrame, slider events update the remembered values but are not written to
    // the scene. Without this, the reports that new sliders send while they lay themselves out
    // could change settings nobody touched.
    this->settled = false;

    // The first slider's height stands for every row. If it is 0.02, a row takes 0.025 and the
    // window becomes 28 * 0.025 = 0.7 high. The tables make 24 widgets, so the factor must grow if
    // many more rows are added.
    const float rowHeight = 0.005f + this->refChildren[0]->GetMinSize().y;
    this->SetRect(zGuiRect(0.0f, 0.0f, 0.5f, 28.0f * rowHeight));
    this->UpdateLayout(this->rect);
}

void
zGuiAdjustDisplayWindow::OnHide()
{
    for (zRef<zGuiWidget>& r : this->refChildren)
    {
        // A widget may already be gone by now, so each reference is tested before use.
        if (r.isvalid())
        {
            zGuiWidget* w = r.get();
            // hidden first: a slider group leaves the listener list and closes its colour window
            if (w->IsShown())
            {
                w->OnHide();
                w->SetShown(false);
            }
            // OnShow creates a new set of widgets each time, so the old set has to be released
            // here or it would pile up with every show.
            w->Release();
        }
    }
    zGuiClientWindow::OnHide();
}

void
zGuiAdjustDisplayWindow::OnFrame()
{
    // The base class handles the frame first, and sliders are taken as settled after that. From
    // then on a changed slider is written to the scene.
    zGuiClientWindow::OnFrame();
    // the new sliders have laid themselves out and reported once
    this->settled = true;
}

//------------------------------------------------------------------------------
void
zGuiAdjustDisplayWindow::UpdateSlidersFromScene()
{
    // All variables are read once up front, since three sliders share the one that holds the depth
    // of field distances.
    vector4 vars[NumVariables];
    for (int i = 0; i < NumVariables; i++)
    {
        const zVariable* v = NumberVariable(this->variableHandles[i]);
        if (v)
        {
            const float* f = v->GetValueArea();
            // A Float variable fills just the first slot, so the other three are not read for it.
            vars[i] = (zVariable::Float == v->GetType()) ? vector4(f[0], 0.0f, 0.0f, 0.0f)
                                                          : vector4(f[0], f[1], f[2], f[3]);
        }
        else
        {
            vars[i] = Fallbacks[i];
        }
    }
    zFogServer* fog = Server<zFogServer>();
    for (int i = 0; i < NumSliders; i++)
    {
        const SliderDef& d = Sliders[i];
        vector4 value;
        switch (d.target)
        {
            case FloatVar:
            case ColorVar: value = vars[d.which]; break;
            case DofComponent:
            {
                const vector4& dof = vars[DOFDistances];
                // Rows 0, 1 and 2 of this target show x, y and z. The w component has no slider.
                value.x = (0 == d.which) ? dof.x : ((1 == d.which) ? dof.y : dof.z);
                break;
            }
            case FogColor:
            case FogNear:
            case FogFar:
            {
                // This is a copy, so nothing here changes the fog. Without a fog server, a default
                // layer supplies the values.
                const zFogServer::FogLayer layer =
                    fog ? (0 == d.which ? fog->primaryFog : fog->secondaryFog) : zFogServer::FogLayer();
                if (FogColor == d.target)
                {
                    value = layer.color;
                }
                else
                {
                    value.x = (FogNear == d.target) ? layer.nearDist : layer.farDist;
                }
                break;
            }
            // The server keeps the angle in radians and the slider shows degrees, so 1.5708
            // appears as 90. ApplySlider converts back.
            case FogCone: value.x = fog ? fog->coneAngle * 180.0f / Pi : 0.0f; break;
        }
        zGuiWidget* w = this->refChildren[i].get_unsafe();
        if (!w)
        {
            continue;
        }
        if (d.color)
        {
            ((zGuiColorSliderGroup*)w)->SetColor(value);
        }
        else
        {
            ((zGuiHoriSliderGroup*)w)->SetValue(value.x);
        }
        // The value is read back from the widget rather than taken from the scene. If a fog
        // distance of 5000 ends up as 1000 on its slider, known holds 1000, no change is seen, and
        // the scene keeps 5000 until the user moves the slider.
        this->known[i] = this->SliderValue(i);
    }
}

void
zGuiAdjustDisplayWindow::UpdateSwitchesFromScene()
{
    for (int i = 0; i < NumSwitches; i++)
    {
        // Remembered even if the button is missing, so the state always reflects the setting just
        // read.
        this->knownSwitch[i] = Switches[i].get();
        if (zGuiCheckButton* b = (zGuiCheckButton*)this->refChildren[NumSliders + i].get_unsafe())
        {
            b->SetState(this->knownSwitch[i]);
        }
    }
}

vector4
zGuiAdjustDisplayWindow::SliderValue(int index) const
{
    zGuiWidget* w = this->refChildren[index].get_unsafe();
    if (!w)
    {
        // Without a widget the remembered value is returned, which to a caller looks like no
        // change.
        return this->known[index];
    }
    if (Sliders[index].color)
    {
        return ((zGuiColorSliderGroup*)w)->GetColor();
    }
    // A plain slider uses x and leaves the rest zero, so Differs can compare both kinds of slider
    // in the same way.
    return vector4(((zGuiHoriSliderGroup*)w)->GetValue(), 0.0f, 0.0f, 0.0f);
}

void
zGuiAdjustDisplayWindow::ApplySlider(int index)
{
    const SliderDef& d = Sliders[index];
    const vector4 v = this->SliderValue(index);
    // Stored before the write, so a further event with the same value is not applied again. This
    // happens even when the server is missing and nothing is written.
    this->known[index] = v;
    zVariableServer* vs = Server<zVariableServer>();
    zFogServer* fog = Server<zFogServer>();
    switch (d.target)
    {
        case FloatVar:
            if (vs)
            {
                vs->SetFloatVariable(this->variableHandles[d.which], v.x);
            }
            break;
        case ColorVar:
            if (vs)
            {
                const float f[4] = { v.x, v.y, v.z, v.w };
                vs->SetVectorVariable(this->variableHandles[d.which], f);
            }
            break;
        case DofComponent:
            if (vs)
            {
                // the other components as they are, or as the window shows them when missing
                const zVariable* cur = NumberVariable(this->variableHandles[DOFDistances]);
                float f[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
                // A variable of type Float has one number where four are read, so it is handled
                // like a missing one.
                if (cur && zVariable::Float != cur->GetType())
                {
                    for (int k = 0; k < 4; k++)
                    {
                        f[k] = cur->GetValueArea()[k];
                    }
                }
                else
                {
                    for (int k = 0; k < 3; k++)
                    {
                        // Counts back to the last three sliders, which show the depth of field.
                        // The fourth component stays 0 on this path.
                        f[k] = this->known[NumSliders - 3 + k].x;
                    }
                }
                // The variable is written as a whole, so the changed component is put in last.
                // Moving the length to 50 turns (10, 20, 2, 0) into (10, 50, 2, 0).
                f[d.which] = v.x;
                vs->SetVectorVariable(this->variableHandles[DOFDistances], f);
            }
            break;
        case FogColor:
        case FogNear:
        case FogFar:
            if (fog)
            {
                // A reference, unlike the copy in UpdateSlidersFromScene: the assignments below
                // write straight into the fog server.
                zFogServer::FogLayer& layer = (0 == d.which) ? fog->primaryFog : fog->secondaryFog;
                if (FogColor == d.target)
                {
                    layer.color = v;
                }
                else if (FogNear == d.target)
                {
                    layer.nearDist = v.x;
                }
                else
                {
                    layer.farDist = v.x;
                }
            }
            break;
        case FogCone:
            if (fog)
            {
                // Back from degrees to radians: 180 on the slider is stored as 3.1415927.
                fog->coneAngle = v.x * Pi / 180.0f;
            }
            break;
    }
}

void
zGuiAdjustDisplayWindow::ApplySwitch(int index)
{
    zGuiCheckButton* b = (zGuiCheckButton*)this->refChildren[NumSliders + index].get_unsafe();
    if (b)
    {
        // The new state is remembered before it is applied, so OnEvent does not apply it again for
        // a repeated event.
        this->knownSwitch[index] = b->GetState();
        Switches[index].set(this->knownSwitch[index]);
    }
}

void
zGuiAdjustDisplayWindow::OnEvent(const zGuiEvent& event)
{
    zGuiWidget* w = event.GetWidget();
    const int type = event.GetType();
    if (w && zGuiEvent::SliderChanged == type)
    {
        for (int i = 0; i < NumSliders; i++)
        {
            if (w != this->refChildren[i].get_unsafe())
            {
                continue;
            }
            const vector4 v = this->SliderValue(i);
            // An event alone does not prove a change, as sliders also report while they are laid
            // out. Values within the tolerance of the remembered one are dropped here.
            if (Differs(v, this->known[i]))
            {
                if (this->settled)
                {
                    this->ApplySlider(i);
                }
                else
                {
                    // a slider that could not hold the value read: shown as it is, written on a real change
                    this->known[i] = v;
                }
            }
            // A widget has one slot, so the search ends with the match, whether or not its value
            // had changed.
            break;
        }
    }
    else if (w && zGuiEvent::Action == type)
    {
        for (int i = 0; i < NumSwitches; i++)
        {
            // Action events can come from other kinds of widget. The cast gives null for those, so
            // no row matches them.
            zGuiCheckButton* b = dynamic_cast<zGuiCheckButton*>(w);
            if (b && w == this->refChildren[NumSliders + i].get_unsafe())
            {
                // Comparing with the remembered state keeps the setter from being called when the
                // button already shows what was last read or applied.
                if (b->GetState() != this->knownSwitch[i])
                {
                    this->ApplySwitch(i);
                }
                break;
            }
        }
    }
    // The base class gets every event, including those handled above.
    zGuiClientWindow::OnEvent(event);
}
