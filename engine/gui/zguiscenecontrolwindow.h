#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiSceneControlWindow

    The tool window "Scene Control" (kernel class "zguiscenecontrolwindow",
    under "zguiclientwindow"): two angle sliders turn the standard light
    "/usr/scene/default/stdlight", three colour groups set the diffuse,
    specular and ambient colours of its light node "l", and "<- Prev",
    "Next ->" and "Default" step through the ambience bubbles; "Bubbles"
    opens a bubble list window. Without a standard light or light node the
    sliders and colours change nothing.
*/
#include "engine/gui/zguiclientwindow.h"
#include "engine/kernel/zautoref.h"
#include "engine/mathlib/quaternion.h"
#include "engine/mathlib/vector3.h"
#include "engine/mathlib/vector4.h"

class zGuiHoriSliderGroup;
class zGuiColorSliderGroup;
class zGuiTextButton;
class zGuiTextLabel;
class zTransformNode;
class zLightNode;

class zGuiSceneControlWindow : public zGuiClientWindow
{
public:
    zGuiSceneControlWindow();

    void OnShow() override;
    void OnHide() override;
    void OnEvent(const zGuiEvent& event) override;

    /// the slider angles into the standard light's rotation
    void UpdateLightFromSliders();
    /// the standard light's rotation into the sliders
    void UpdateSlidersFromLight();
    /// label, colours and angles from the current bubble and the light
    void RefreshFromBubble();

    /// the light's rotation for the slider angles (degrees): its z axis
    /// points along (cos v sin h, -sin v, cos v cos h)
    static quaternion LightRotation(float hori, float vert);
    /// the slider angles (degrees) of a rotation: hori 0..360, vert -90..90
    static void LightAngles(const quaternion& q, float& hori, float& vert);

    zGuiHoriSliderGroup* GetHoriSlider() const { return this->refLightHori.get_unsafe(); }
    zGuiHoriSliderGroup* GetVertSlider() const { return this->refLightVert.get_unsafe(); }
    zGuiColorSliderGroup* GetDiffuse() const { return this->refDiffuse.get_unsafe(); }
    zGuiTextLabel* GetBubbleLabel() const { return this->refLabel.get_unsafe(); }
    zGuiTextButton* GetButton(const char* name) const;

protected:
    ~zGuiSceneControlWindow() override;
    zGuiTextButton* NewButton(const char* name, const char* text, const char* tooltip);
    void SetLightColor(int param, const vector4& color);

    zRef<zGuiHoriSliderGroup> refLightHori;
    zRef<zGuiHoriSliderGroup> refLightVert;
    zRef<zGuiColorSliderGroup> refDiffuse;
    zRef<zGuiColorSliderGroup> refSpecular;
    zRef<zGuiColorSliderGroup> refAmbient;
    zRef<zGuiTextButton> refNextButton;
    zRef<zGuiTextButton> refPrevButton;
    zRef<zGuiTextButton> refListButton;
    zRef<zGuiTextButton> refDefButton;
    zRef<zGuiTextLabel> refLabel;
    zAutoRef<zTransformNode> refStdLight;
    zAutoRef<zLightNode> refLightNode;
    vector4 diffuseColor;
    vector4 specularColor;
    vector4 ambientColor;
    /// radians: x from "LightVert", y from "LightHori"
    vector3 lightAngles;
};
