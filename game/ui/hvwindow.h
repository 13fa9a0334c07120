#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::HvWindow

    The base of every game window: the game pauses (and its sounds with it)
    while the program window is minimised or deactivated, and labels and
    buttons whose textures carry German text can be switched to the English
    texture folder. The window's layer redraws it when one of its elements
    changed (text, texture, colour, position, visibility), not every frame.
    Registered as "HvWindow".

    @class UI::HvMoveableWindow

    A game window with a screen position (its centre, in screen fractions,
    x to the right and y downwards): placed directly, kept on the screen,
    dragged with the middle mouse button, or slid at a constant speed on
    the GUI clock. Registered as "HvMoveableWindow".
*/
#include "engine/mathlib/vector2.h"
#include "foundation/util/array.h"
#include "framework/ui/window.h"

namespace UI
{
class Button;
class Label;

class HvWindow : public Window
{
    FoundationDeclareClass(HvWindow);
public:
    HvWindow();
    /// minimise/deactivate pauses the game and its sounds, restore resumes them
    bool HandleInput(const Input2::InputEvent& event) override;
    /// asks the window to read its content again; nothing here
    virtual void Refresh();
    /// "textures:local_ger/" becomes "textures:local_eng/" in the listed
    /// elements' textures; empties both lists
    void ApplyEnglishTextures();

    Util::Array<Ptr<Label>>& LocalizedLabels() { return this->localizedLabels; }
    Util::Array<Ptr<Button>>& LocalizedButtons() { return this->localizedButtons; }

    /// the text with every "textures:local_ger/" replaced by "textures:local_eng/"
    static zString EnglishTextureName(const zString& name);

protected:
    ~HvWindow() override;

    Util::Array<Ptr<Label>> localizedLabels;
    Util::Array<Ptr<Button>> localizedButtons;
};

class HvMoveableWindow : public HvWindow
{
    FoundationDeclareClass(HvMoveableWindow);
public:
    /// the GUI clock's frame time in seconds; 0 while it stands still
    using GuiClock = double (*)();

    HvMoveableWindow();
    /// the base's Open; then on screen, extent from the canvas's box
    void Open() override;
    /// the base's frame, then one slide step
    void OnFrame() override;
    /// middle-button dragging, else the base's input
    bool HandleInput(const Input2::InputEvent& event) override;

    void MoveBy(const vector2& delta);
    /// places the window at p; hides it when it lies wholly off the screen
    void PlaceAt(const vector2& p);
    /// places the window at p, kept wholly on the screen
    void MoveTo(const vector2& p);
    /// starts a slide: velocity per second, target, distance to travel
    void SlideTo(const vector2& velocity, const vector2& target, float distance);
    /// one slide step of dt seconds
    void SlideStep(double dt);

    const vector2& GetPosition() const { return this->position; }
    const vector2& GetExtent() const { return this->extent; }
    void SetExtent(const vector2& e) { this->extent = e; }
    const vector2& GetRestPosition() const { return this->restPosition; }
    void SetRestPosition(const vector2& p) { this->restPosition = p; }
    bool IsOnScreen() const { return this->onScreen; }
    void SetOnScreen(bool b) { this->onScreen = b; }
    bool IsSliding() const { return this->sliding; }
    bool IsDragging() const { return this->dragging; }
    bool IsDraggable() const { return this->draggable; }
    void SetDraggable(bool b) { this->draggable = b; }
    const vector2& GetSlideTarget() const { return this->slideTarget; }

    /// the clock that drives slides (the GUI time source by default)
    static void SetGuiClock(GuiClock clock);
    static double GuiFrameTime();

protected:
    ~HvMoveableWindow() override;

    vector2 position;
    vector2 dragOffset;
    vector2 extent;
    vector2 restPosition;
    bool dragging;
    bool draggable;
    bool sliding;
    bool onScreen;
    vector2 slideVelocity;
    vector2 slideTarget;
    float slideRemaining;

private:
    static GuiClock guiClock;
};
} // namespace UI

/// registers a game window class under a name of its own (some carry no namespace)
#define HvRegisterWindowClass(type, name) \
    static const bool FOUNDATION_CONCAT(hvWindowRegistered_, __COUNTER__) [[maybe_unused]] = \
        Foundation::Factory::RegisterClass(&type::RTTI, name);

HvRegisterWindowClass(UI::HvWindow, "HvWindow");
HvRegisterWindowClass(UI::HvMoveableWindow, "HvMoveableWindow");
