#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::Button

    The push button: up to four child nodes of its node, "normal",
    "pressed", "mouseover" and "disabled", show its visual states; exactly
    one of them is active at a time. A press and a release inside send the
    event named by "osGuiEvent". Hovering over an enabled button plays the
    sound "mouseover_button" once per entry. Input hooks only set flags;
    OnFrame picks the visual state.
*/
#include "engine/kernel/zref.h"
#include "framework/ui/label.h"

namespace UI
{
class Button : public Label
{
    FoundationDeclareClass(Button);
public:
    enum VisualState
    {
        Normal = 0,
        Pressed,
        MouseOver,
        Disabled,

        NumVisualStates,
    };

    Button();

    /// the label's creation, then the event name and the state nodes
    void OnCreate(Element* parent) override;
    /// releases the state nodes, then the control's OnDestroy
    void OnDestroy() override;
    /// the blink step, a release of a button disabled while held, the visual state
    void OnFrame() override;
    bool OnMouseMove(const vector2& p) override;
    bool OnLeftButtonDown(const vector2& p) override;
    /// sends "<event>_pressed"; no input event calls it
    bool OnLeftButtonPressed(const vector2& p) override;
    bool OnLeftButtonUp(const vector2& p) override;
    /// the control's copy, the event name and the four state textures
    void CopyFrom(Element* target) override;

    /// activates that state's node alone; the node must exist
    virtual void SetVisualState(int state);
    int GetVisualState() const { return this->currentVisualState; }
    /// the texture of a state's node; fatal for a missing node or texture
    zString GetStateTexture(int state);
    /// state NumVisualStates sets every state that has a node
    void SetStateTexture(int state, const zString& name);
    /// "Normal", "Pressed", "MouseOver", "Disabled"
    static const char* GetVisualStateName(int state);
    /// the layout has a node for that state
    bool HasVisualNode(int state) const;
    void PlayMouseOverSound();

    const zString& GetEventName() const { return this->eventName; }
    /// the event a click sends; empty sends nothing
    void SetEventName(const zString& name) { this->eventName = name; }
    bool IsPressed() const { return this->pressed; }
    void SetPressed(bool b) { this->pressed = b; }
    bool IsMouseOver() const { return this->mouseOver; }
    void SetPlayMouseOverSound(bool b) { this->playMouseOverSound = b; }
    bool GetPlayMouseOverSound() const { return this->playMouseOverSound; }
    /// how often the mouse-over sound was asked for since creation
    int GetMouseOverSoundCount() const { return this->mouseOverSoundCount; }

protected:
    ~Button() override;
    /// the visual state from the flags; text buttons choose their own
    void SelectVisualState();

    zString eventName;
    bool mouseOver;
    bool pressed;
    zRef<zTransformNode> visualNodes[NumVisualStates];
    int currentVisualState;
    bool mouseOverSoundPlayed;
    zString mouseOverSound;
    bool playMouseOverSound;
    int mouseOverSoundCount;
};
} // namespace UI
FoundationRegisterClass(UI::Button);
