#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::Window

    A top-level GUI window: a layout ("gfxlib:<resource name>.z2") shown on
    one of the GUI layers ("Back", "Default", "Front"), with a canvas as the
    root of its element tree. A derived window sets its resource name (and
    layer name or modality) before Open and overrides Open, Close,
    HandleEvent, OnFrame and HandleInput, calling the base versions.

    The UI server holds every open window and routes input to it; its layer
    runs OnFrame every frame and OnRender when it draws, each window wholly
    over the ones opened before it in the same layer. A close requested
    from inside the window's own work (RequestClose) happens at the next
    frame. With fading on, opening and showing fade in and FadeOut fades
    out over fadeTime (0.33 s) of GUI time; input is refused meanwhile.
*/
#include "engine/mathlib/vector2.h"
#include "engine/util/zstring.h"
#include "foundation/core/ptr.h"
#include "framework/foundation/refcounted.h"

namespace Graphics
{
class Resource;
}
namespace Input2
{
class InputEvent;
}

namespace UI
{
class Canvas;
class Event;
class EventHandler;

class Window : public Foundation::RefCounted
{
    FoundationDeclareClass(Window);
public:
    Window();

    /// loads the layout through the graphics resource manager unless held
    virtual void LoadResource();
    /// into the UI server and its layer, loads the layout, builds the element tree
    virtual void Open();
    /// tears the tree down and leaves the server; a closed window only drops a held layout
    virtual void Close();
    /// an open window stops drawing and goes to the back; never fades
    virtual void Hide();
    /// opens a closed window, shows a hidden one, withdraws a close request
    virtual void Show();
    /// the event handler's answer; false without one
    virtual bool HandleEvent(Event* e);
    /// once per frame from the window's layer
    virtual void OnFrame();
    /// the canvas draws while the layer renders
    virtual void OnRender();
    /// open, shown, and the canvas (or with insideChildrenOnly one of its children) is under p
    virtual bool Inside(const vector2& p);
    /// refused while a close is pending or a fade runs; else the canvas's input
    virtual bool HandleInput(const Input2::InputEvent& event);

    /// the window closes itself at its next OnFrame
    void RequestClose() { this->closeRequested = true; }
    bool IsCloseRequested() const { return this->closeRequested; }
    /// while open and shown the window alone receives input
    void SetModal(bool b);
    bool IsModal() const { return this->modal; }
    /// GUI layer that draws the window ("Default"); an open window moves to the new layer's top
    void SetLayerName(const zString& n);
    const zString& GetLayerName() const { return this->layerName; }
    /// fades out, then closes (or only hides)
    void FadeOut(bool hideOnly);
    /// advances a running fade
    void UpdateFade();

    bool IsOpen() const { return this->isOpen; }
    /// open and not hidden
    bool IsVisible() const { return this->isOpen && !this->hidden; }
    /// layout name without assign and extension, e.g. "gui/startscreen"
    void SetResourceName(const zString& n) { this->resName = n; }
    const zString& GetResourceName() const { return this->resName; }
    /// something changed since the layer last drew the window
    void SetDirty(bool b) { this->dirty = b; }
    bool IsDirty() const { return this->dirty; }
    void SetFading(bool b) { this->fading = b; }
    bool GetFading() const { return this->fading; }
    void SetFadeTime(double t) { this->fadeTime = t; }
    double GetFadeTime() const { return this->fadeTime; }
    float GetFadeValue() const { return this->fadeValue; }
    bool IsFadeRunning() const { return this->fadeIn || this->fadeOut; }
    void SetHorizontalAnchor(int a) { this->horizontalAnchor = a; }
    int GetHorizontalAnchor() const { return this->horizontalAnchor; }
    void SetVerticalAnchor(int a) { this->verticalAnchor = a; }
    int GetVerticalAnchor() const { return this->verticalAnchor; }
    /// drawn under every other window of its layer (labels over the world)
    void SetDrawnBeneath(bool b) { this->drawnBeneath = b; }
    bool IsDrawnBeneath() const { return this->drawnBeneath; }
    void SetAdaptToAspect(bool b) { this->adaptToAspect = b; }
    bool GetAdaptToAspect() const { return this->adaptToAspect; }
    void SetInsideChildrenOnly(bool b) { this->insideChildrenOnly = b; }
    bool GetInsideChildrenOnly() const { return this->insideChildrenOnly; }
    void SetEventHandler(EventHandler* h);
    EventHandler* GetEventHandler() const { return this->eventHandler.get_unsafe(); }
    /// the root element while open, else null
    Canvas* GetCanvas() const { return this->canvas.get_unsafe(); }
    /// the layout while open, else null
    Graphics::Resource* GetResource() const { return this->resource.get_unsafe(); }

protected:
    ~Window() override;

    zString resName;
    zString layerName;
    double fadeTime;
    double fadeStartTime;
    Ptr<Canvas> canvas;
    Ptr<EventHandler> eventHandler;
    Ptr<Graphics::Resource> resource;
    int horizontalAnchor;
    int verticalAnchor;
    bool isOpen;
    bool hidden;
    bool modal;
    bool closeAfterFadeOut;
    bool fading;
    bool fadeIn;
    bool fadeOut;
    float fadeValue;
    bool dirty;
    bool insideChildrenOnly;
    bool closeRequested;
    bool adaptToAspect;
    bool drawnBeneath;
};
} // namespace UI
