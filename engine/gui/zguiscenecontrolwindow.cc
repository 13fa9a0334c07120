//------------------------------------------------------------------------------
//  zguiscenecontrolwindow.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguiscenecontrolwindow.h"
#include <cmath>
#include <cstring>
#include <utility>
#include "engine/gui/zguibubblelistwindow.h"
#include "engine/gui/zguibutton.h"
#include "engine/gui/zguicolorslidergroup.h"
#include "engine/gui/zguievent.h"
#include "engine/gui/zguiformlayout.h"
#include "engine/gui/zguihorislidergroup.h"
#include "engine/gui/zguilabel.h"
#include "engine/gui/zguiserver.h"
#include "engine/gui/zguiskin.h"
#include "engine/gui/zguitoollabel.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/mathlib/matrix33.h"
#include "engine/mathlib/matrix44.h"
#include "engine/mathlib/polar2.h"
#include "engine/scene/zlightnode.h"
#include "engine/scene/ztransformnode.h"
#include "engine/tools/zambiencebubblehandler.h"

// Edits the direction and colours of the standard light and steps through the ambience bubbles.
// OnShow reads the light, builds the sliders, buttons and label from top to bottom, and stores
// them in refs. From then on data runs both ways: slider events go through OnEvent to the light,
// while a bubble change goes through RefreshFromBubble from the light back to the widgets. The
// colour members hold the last values between the two, and the refs are tested because the light
// or the widgets may be absent.
zImplementClass("zguiscenecontrolwindow", zGuiSceneControlWindow, "zguiclientwindow", nullptr)

namespace
{
const float Pi = 3.1415927f;
// The gap used between neighbouring widgets and towards the form's edges.
const float Border = 0.005f;
}

//------------------------------------------------------------------------------
zGuiSceneControlWindow::zGuiSceneControlWindow() :
    refStdLight("/usr/scene/default/stdlight"),
    refLightNode("/usr/scene/default/stdlight/l"),
    diffuseColor(1.0f, 1.0f, 1.0f, 1.0f),
    specularColor(1.0f, 1.0f, 1.0f, 1.0f),
    ambientColor(1.0f, 1.0f, 1.0f, 1.0f),
    lightAngles(0.0f, 0.0f, 0.0f)
{
}

//------------------------------------------------------------------------------
zGuiSceneControlWindow::~zGuiSceneControlWindow()
{
}

//------------------------------------------------------------------------------
quaternion
zGuiSceneControlWindow::LightRotation(float hori, float vert)
{
    // Degrees become radians here, so 90 turns into about 1.5708. Pitch is applied before heading;
    // with both angles nonzero, swapping the two calls would give another direction. The z
    // rotation is zero, as the window has no slider for roll.
    matrix33 m;
    m.rotate_x(vert * Pi / 180.0f);
    m.rotate_y(hori * Pi / 180.0f);
    m.rotate_z(0.0f);
    return m.get_quaternion();
}

//------------------------------------------------------------------------------
void
zGuiSceneControlWindow::LightAngles(const quaternion& q, float& hori, float& vert)
{
    // The rotation is read back by turning the z axis and taking the polar angles of the result. A
    // roll about that axis does not show in it and is lost.
    matrix44 m(q);
    vector3 z = m.transform_coord(vector3(0.0f, 0.0f, 1.0f));
    z.norm();
    polar2 p(z);
    // Theta is measured from the pole, so a quarter turn is taken off: theta 0 gives -90, 1.5708
    // gives 0 and 3.1416 gives 90, which matches the range of the vertical slider.
    vert = (p.theta - 1.5707964f) * 180.0f / Pi;
    hori = p.rho * 180.0f / Pi;
}

//------------------------------------------------------------------------------
zGuiTextButton*
zGuiSceneControlWindow::NewButton(const char* name, const char* text, const char* tooltip)
{
    // The button is created under the kernel's current directory, so this must be called between
    // PushCwd and PopCwd in OnShow.
    zGuiTextButton* b = (zGuiTextButton*)zKernelServer::Instance()->New("zguitextbutton", name);
    z_assert_as(b, "button");
    b->SetText(text);
    b->SetTooltip(tooltip);
    b->SetFont("GuiSmall");
    b->SetAlignment(zGuiTextLabel::Center);
    b->SetDefaultBrush("button_n");
    b->SetPressedBrush("button_p");
    b->SetHighlightBrush("button_h");
    // Equal limits fix the size, so the layout places the button without stretching it.
    b->SetMinSize(vector2(0.1f, 0.05f));
    b->SetMaxSize(vector2(0.1f, 0.05f));
    // Without a skin the button keeps the text colour it was created with.
    if (zGuiServer::Instance()->GetSkin())
    {
        b->SetColor(zGuiServer::Instance()->GetSkin()->GetButtonTextColor());
    }
    return b;
}

//------------------------------------------------------------------------------
zGuiTextButton*
zGuiSceneControlWindow::GetButton(const char* name) const
{
    // Finds a button by its node name, such as "nextButton", not by its caption. The result is
    // null for an unknown name or while the buttons do not exist; the name itself must not be
    // null.
    for (const zRef<zGuiTextButton>* r : { &this->refNextButton, &this->refPrevButton, &this->refListButton,
                                            &this->refDefButton })
    {
        if (r->isvalid() && (0 == strcmp(r->get()->GetName(), name)))
        {
            return r->get();
        }
    }
    return 0;
}

//------------------------------------------------------------------------------
void
zGuiSceneControlWindow::OnShow()
{
    // The base OnShow comes first, because the form layout fetched below is the parent of all the
    // parts.
    zGuiClientWindow::OnShow();
    zKernelServer* ks = zKernelServer::Instance();
    zGuiFormLayout* form = this->refFormLayout.get();
    ks->PushCwd(form);

    // The colours are read before the colour groups are built, as those start from these members.
    // A parameter the light does not have leaves its member at the last value, white at first.
    if (this->refLightNode.isvalid())
    {
        zLightNode* l = this->refLightNode.get();
        for (auto p : { std::make_pair(zShaderState::LightDiffuse, &this->diffuseColor),
                        std::make_pair(zShaderState::LightSpecular, &this->specularColor),
                        std::make_pair(zShaderState::LightAmbient, &this->ambientColor) })
        {
            if (l->HasParam(p.first))
            {
                *p.second = l->GetVector(p.first);
            }
        }
    }

    // One row for each slider: node name, caption, range, knob size and the ref that receives the
    // group.
    struct Angle
    {
        const char* name;
        const char* text;
        float minValue, maxValue, knob;
        zRef<zGuiHoriSliderGroup>* ref;
    };
    // The knob sizes are in the units of the range: 36 of 360 degrees is a tenth, 20 of 180 a
    // ninth.
    const Angle angles[] = {
        { "LightHori", "Light Hori", 0.0f, 360.0f, 36.0f, &this->refLightHori },
        { "LightVert", "Light Vert", -90.0f, 90.0f, 20.0f, &this->refLightVert },
    };
    // The widget the next row hangs under. It is null only for the first slider, which attaches to
    // the form instead, and it carries on through the colour groups to the buttons.
    zGuiWidget* above = 0;
    for (const Angle& a : angles)
    {
        zGuiHoriSliderGroup* s = (zGuiHoriSliderGroup*)ks->New("zguihorislidergroup", a.name);
        z_assert_as(s, "slider");
        s->SetLeftText(a.text);
        // The label shows whole degrees only: a value of 45.7 reads as 45, while GetValue still
        // returns the fraction used for the light.
        s->SetRightText("%d");
        s->SetDisplayFormat(zGuiHoriSliderGroup::Int);
        s->SetMinValue(a.minValue);
        s->SetMaxValue(a.maxValue);
        s->SetKnobSize(a.knob);
        s->SetIncrement(1.0f);
        s->SetLeftWidth(0.3f);
        s->SetRightWidth(0.15f);
        if (above)
        {
            form->AttachWidget(s, zGuiFormLayout::Top, above, Border);
        }
        else
        {
            form->AttachForm(s, zGuiFormLayout::Top, Border);
        }
        form->AttachForm(s, zGuiFormLayout::Left, Border);
        form->AttachForm(s, zGuiFormLayout::Right, Border);
        // The group reads its settings when it is shown, so this comes after all the setters and
        // attachments.
        s->OnShow();
        *a.ref = s;
        above = s;
    }

    struct Color
    {
        const char* name;
        vector4* color;
        zRef<zGuiColorSliderGroup>* ref;
    };
    // The name serves as node name and caption alike, so changing one here changes the other.
    const Color colors[] = {
        { "Diffuse", &this->diffuseColor, &this->refDiffuse },
        { "Specular", &this->specularColor, &this->refSpecular },
        { "Ambient", &this->ambientColor, &this->refAmbient },
    };
    for (const Color& c : colors)
    {
        zGuiColorSliderGroup* g = (zGuiColorSliderGroup*)ks->New("zguicolorslidergroup", c.name);
        z_assert_as(g, "slider");
        g->SetLabelText(c.name);
        g->SetMaxIntensity(10.0f);
        g->SetTextLabelWidth(0.3f);
        // The colour is handed over before OnShow so that the group opens with the light's present
        // value.
        g->SetColor(*c.color);
        form->AttachWidget(g, zGuiFormLayout::Top, above, Border);
        form->AttachForm(g, zGuiFormLayout::Left, Border);
        form->AttachForm(g, zGuiFormLayout::Right, Border);
        g->OnShow();
        *c.ref = g;
        above = g;
    }

    // The order of creation matters from here on, since each widget attaches to ones made before
    // it: "Prev", "Bubbles" and "Next" form a row, and "Default" with the bubble's name sits
    // below.
    zGuiTextButton* prev = this->NewButton("prevButton", "<- Prev", "Load previous Bubble");
    form->AttachWidget(prev, zGuiFormLayout::Top, above, Border);
    form->AttachForm(prev, zGuiFormLayout::Left, Border);
    prev->OnShow();
    this->refPrevButton = prev;
    zGuiTextButton* list = this->NewButton("listButton", "Bubbles", "Ambience Bubble Browser");
    form->AttachWidget(list, zGuiFormLayout::Top, above, Border);
    form->AttachWidget(list, zGuiFormLayout::Left, prev, Border);
    list->OnShow();
    this->refListButton = list;
    zGuiTextButton* next = this->NewButton("nextButton", "Next ->", "Load next Bubble");
    form->AttachWidget(next, zGuiFormLayout::Top, above, Border);
    form->AttachWidget(next, zGuiFormLayout::Left, list, Border);
    next->OnShow();
    this->refNextButton = next;
    zGuiTextButton* def = this->NewButton("defButton", "Default", "Ambience Bubble Browser");
    form->AttachWidget(def, zGuiFormLayout::Top, list, Border);
    form->AttachForm(def, zGuiFormLayout::Left, Border);
    def->OnShow();
    this->refDefButton = def;

    // Only the file name of the bubble's path is shown, as in RefreshFromBubble.
    const zString bubble = zAmbienceBubbleHandler::Instance()->GetCurrentBubblePath().ExtractFileName();
    zGuiTextLabel* label = zGuiToolLabel::New("ClipAnimsLabel", "titleLabel", bubble.Get(), zGuiTextLabel::Left);
    form->AttachWidget(label, zGuiFormLayout::Top, list, Border);
    form->AttachWidget(label, zGuiFormLayout::Left, def, Border);
    form->AttachForm(label, zGuiFormLayout::Right, Border);
    label->OnShow();
    this->refLabel = label;

    ks->PopCwd();
    this->SetTitle("Scene Control");
    this->SetRect(zGuiRect(0.0f, 0.0f, 0.4f, 0.35f));
    // The sliders can take the light's angles only now that their refs are set; before that the
    // call would return without doing anything.
    this->UpdateSlidersFromLight();
    this->UpdateLayout(this->rect);
}

//------------------------------------------------------------------------------
void
zGuiSceneControlWindow::OnHide()
{
    // The parts are released before the base window hides. Each ref is tested first, so hiding a
    // window that was never shown releases nothing here.
    for (zRef<zGuiHoriSliderGroup>* r : { &this->refLightHori, &this->refLightVert })
    {
        if (r->isvalid())
        {
            r->get()->Release();
        }
    }
    for (zRef<zGuiColorSliderGroup>* r : { &this->refDiffuse, &this->refSpecular, &this->refAmbient })
    {
        if (r->isvalid())
        {
            r->get()->Release();
        }
    }
    for (zRef<zGuiTextButton>* r : { &this->refNextButton, &this->refPrevButton, &this->refListButton,
                                      &this->refDefButton })
    {
        if (r->isvalid())
        {
            r->get()->Release();
        }
    }
    zGuiClientWindow::OnHide();
}

//------------------------------------------------------------------------------
void
zGuiSceneControlWindow::UpdateLightFromSliders()
{
    // The rotation needs both angles, so nothing is written unless the light and both sliders
    // exist.
    if (!this->refStdLight.isvalid() || !this->refLightHori.isvalid() || !this->refLightVert.isvalid())
    {
        return;
    }
    float h = this->refLightHori->GetValue();
    float v = this->refLightVert->GetValue();
    // Kept in radians with the vertical angle in x and the horizontal one in y: sliders at 90 and
    // -45 store about -0.785 and 1.571.
    this->lightAngles = vector3(v * Pi / 180.0f, h * Pi / 180.0f, 0.0f);
    this->refStdLight->SetQuat(LightRotation(h, v));
}

//------------------------------------------------------------------------------
void
zGuiSceneControlWindow::UpdateSlidersFromLight()
{
    // without a standard light the sliders stay as they are
    if (!this->refStdLight.isvalid() || !this->refLightHori.isvalid() || !this->refLightVert.isvalid())
    {
        return;
    }
    float h = 0.0f;
    float v = 0.0f;
    LightAngles(this->refStdLight->GetQuat(), h, v);
    // A slider moved by SetValue reports the change in the next frame. That comes back through
    // OnEvent and UpdateLightFromSliders, so the light's rotation is written again from the slider
    // values.
    this->refLightVert->SetValue(v);
    this->refLightHori->SetValue(h);
}

//------------------------------------------------------------------------------
void
zGuiSceneControlWindow::SetLightColor(int param, const vector4& color)
{
    // The parameter comes in as an int and is cast back, so it must be a zShaderState value that
    // holds a vector. Without the light node the call does nothing, and the caller's colour member
    // still has the new value.
    if (this->refLightNode.isvalid())
    {
        this->refLightNode->SetVector((zShaderState::Param)param, color);
    }
}

//------------------------------------------------------------------------------
void
zGuiSceneControlWindow::RefreshFromBubble()
{
    if (this->refLabel.isvalid())
    {
        // Call this after the handler has changed the bubble, since both the name and the light
        // are read as they are now.
        this->refLabel->SetText(zAmbienceBubbleHandler::Instance()->GetCurrentBubblePath().ExtractFileName().Get());
    }
    if (this->refLightNode.isvalid())
    {
        zLightNode* l = this->refLightNode.get();
        // As in OnShow, a missing parameter keeps the previous colour, which is then what the
        // group shows.
        if (l->HasParam(zShaderState::LightDiffuse))
        {
            this->diffuseColor = l->GetVector(zShaderState::LightDiffuse);
        }
        if (l->HasParam(zShaderState::LightSpecular))
        {
            this->specularColor = l->GetVector(zShaderState::LightSpecular);
        }
        if (l->HasParam(zShaderState::LightAmbient))
        {
            this->ambientColor = l->GetVector(zShaderState::LightAmbient);
        }
    }
    // OnShow makes the three colour groups together and OnHide releases them together, so one ref
    // is tested for all.
    if (this->refDiffuse.isvalid())
    {
        this->refDiffuse->SetColor(this->diffuseColor);
        this->refSpecular->SetColor(this->specularColor);
        this->refAmbient->SetColor(this->ambientColor);
    }
    this->UpdateSlidersFromLight();
}

//------------------------------------------------------------------------------
void
zGuiSceneControlWindow::OnEvent(const zGuiEvent& event)
{
    zGuiWidget* w = event.GetWidget();
    // All five refs are tested up front because the branches below use get on them. During OnShow,
    // before the last group exists, a slider event is therefore not acted on here.
    if (w && (zGuiEvent::SliderChanged == event.GetType()) && this->refLightHori.isvalid() &&
        this->refLightVert.isvalid() && this->refDiffuse.isvalid() && this->refSpecular.isvalid() &&
        this->refAmbient.isvalid())
    {
        if ((w == this->refLightHori.get()) || (w == this->refLightVert.get()))
        {
            // Either slider rewrites the whole rotation, because the two angles share one
            // quaternion.
            this->UpdateLightFromSliders();
        }
        else if (w == this->refDiffuse.get())
        {
            // The member is updated along with the light, so it stays the value a later refresh
            // falls back on.
            this->diffuseColor = this->refDiffuse->GetColor();
            this->SetLightColor(zShaderState::LightDiffuse, this->diffuseColor);
        }
        else if (w == this->refSpecular.get())
        {
            this->specularColor = this->refSpecular->GetColor();
            this->SetLightColor(zShaderState::LightSpecular, this->specularColor);
        }
        else if (w == this->refAmbient.get())
        {
            this->ambientColor = this->refAmbient->GetColor();
            this->SetLightColor(zShaderState::LightAmbient, this->ambientColor);
        }
    }
    else if (w && (zGuiEvent::ButtonUp == event.GetType()))
    {
        zAmbienceBubbleHandler* handler = zAmbienceBubbleHandler::Instance();
        // Starts out true and is cleared only when the released button is not one of the four, so
        // buttons inside other widgets cause no refresh.
        bool refresh = true;
        if (w == this->refNextButton.get_unsafe())
        {
            handler->NextBubble();
        }
        else if (w == this->refPrevButton.get_unsafe())
        {
            handler->PreviousBubble();
        }
        else if (w == this->refDefButton.get_unsafe())
        {
            // Choosing the default bubble and applying it are two calls; the first one alone only
            // selects it.
            handler->SetCurrentBubble(handler->GetDefaultBubblePath());
            handler->ApplyCurrentBubble();
        }
        else if (w == this->refListButton.get_unsafe())
        {
            zGuiWindow* list = zGuiServer::Instance()->NewWindow("zguibubblelistwindow", true);
            zClass* cl = zKernelServer::Instance()->FindClass("zguibubblelistwindow");
            // The new window is cast only after its class is confirmed. It is given this window so
            // that it can reach the scene control.
            if (list && cl && list->IsA(cl))
            {
                ((zGuiBubbleListWindow*)list)->SetSceneControl(this);
            }
        }
        else
        {
            refresh = false;
        }
        if (refresh)
        {
            this->RefreshFromBubble();
        }
    }
    // The base window sees the event in any case, whether or not it was handled above.
    zGuiClientWindow::OnEvent(event);
}
