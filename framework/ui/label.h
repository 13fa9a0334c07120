#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::Label

    The control that shows a textured quad: the shader nodes under its node
    carry a texture ("DiffMap0"), a diffuse colour ("MatDiffuse") and an
    emissive colour ("MatEmissive"). The label reads them when it is created
    and writes them on request; a setter touches the nodes only when the
    value changes. A blinking label pulses its emissive colour and alpha
    once every blink period (0.6 s) of GUI time while it is visible.
    The base of buttons, text labels, icons and the other quad controls.
*/
#include "engine/mathlib/vector4.h"
#include "framework/ui/control.h"

class zAbstractShaderNode;

namespace UI
{
class Label : public Control
{
    FoundationDeclareClass(Label);
public:
    Label();

    /// the control's creation, then texture and colours from the nodes
    void OnCreate(Element* parent) override;
    /// the control's frame, then the blink step
    void OnFrame() override;
    /// also the texture and the blinking
    void CopyFrom(Element* target) override;

    /// an empty name or " " selects "textures:system/white.dds"
    void SetTexture(const zString& name);
    const zString& GetTexture() const { return this->textureName; }
    void SetColor(const vector4& c);
    const vector4& GetColor() const { return this->color; }
    void SetEmissiveColor(const vector4& c);
    const vector4& GetEmissiveColor() const { return this->emissiveColor; }
    /// off restores the colour's alpha and the emissive colour the label had when it started
    void SetBlinking(bool on);
    bool IsBlinking() const { return this->blinking; }
    /// seconds
    void SetBlinkPeriod(double p);
    double GetBlinkPeriod() const { return this->blinkPeriod; }

    /// the texture of the first active shader node of a sub-tree, depth first; empty when none
    static zString FindTexture(zSceneNode* node);
    /// binds the texture to every active shader node of a sub-tree that has another one
    static void ApplyTexture(zSceneNode* node, const zString& name);

protected:
    ~Label() override;
    /// a shader vector of the first active shader node of a sub-tree; (-1, -1, -1, -1) when none
    static vector4 FindVector(zSceneNode* node, int param);
    /// a shader vector into every shader node of a sub-tree, active or not
    static void ApplyVector(zSceneNode* node, int param, const vector4& v);

    bool blinking;
    double blinkStartTime;
    double blinkPeriod;
    vector4 color;
    vector4 emissiveColor;
    zString textureName;
    // what blinking overwrites, restored when it stops
    float savedAlpha;
    vector4 savedEmissiveColor;
};
} // namespace UI
FoundationRegisterClass(UI::Label);
