//------------------------------------------------------------------------------
//  server.cc
//------------------------------------------------------------------------------
#include "framework/ui/server.h"
#include "engine/gfx2/zgfxserver2.h"
#include "foundation/core/debug.h"
#include "framework/input2/inputevent.h"
#include "framework/input2/inputserver.h"
#include "framework/graphics/resourcemanager.h"
#include "framework/managers/debugmanager.h"
#include "framework/ui/element.h"
#include "framework/ui/event.h"
#include "framework/ui/factorymanager.h"
#include "framework/ui/guiinputhandler.h"
#include "framework/ui/canvas.h"
#include "framework/ui/guilayer.h"
#include "framework/ui/textrenderer.h"
#include "framework/ui/tooltip.h"
#include "framework/ui/window.h"

namespace UI
{
// Keeps the open windows in one array, which input walks from its end, while drawing goes through
// the layers that hold the same windows. Open has to run before a window attaches, because
// AttachWindow looks up the layer by name. HandleInput first records the mouse, then decides
// whether the GUI swallows the event, and last offers it to the focus element and the windows.
// Tooltips run on a request flag that ShowTooltip raises and UpdateTooltip clears. Several methods
// hold a local Ptr, since the callbacks they make can release the object in use.
FoundationImplementClass(UI::Server, Foundation::RefCounted);
Server* Server::Singleton = 0;
SystemGui* Server::systemGui = 0;

//------------------------------------------------------------------------------
Server::Server() :
    isOpen(false),
    time(0.0),
    frameTime(0.0),
    guiMatrix(0.5f, 0.0f, 0.0f, 0.0f,
              0.0f, 0.6667f, 0.0f, 0.0f,
              0.0f, 0.0f, -0.5f, 0.0f,
              0.0f, 0.0f, 0.5f, 1.0f),
    tooltipRequested(false),
    tooltipHasOwner(false),
    tooltipsEnabled(true),
    tooltipFading(true),
    tooltipFadeTime(0.15),
    mousePosition(0.0f, 0.0f),
    mouseOverSystemGui(false),
    mousePixelPosition(0.0f, 0.0f),
    inputEnabled(true)
{
    // One server at a time: a second one fails here until the first is destroyed.
    z_assert(0 == Singleton);
    Singleton = this;
    // The inverse is computed once, for ScreenToGui; guiMatrix has no setter, so the two stay in
    // step.
    this->invGuiMatrix = this->guiMatrix;
    this->invGuiMatrix.invert();
}

//------------------------------------------------------------------------------
Server::~Server()
{
    // Closing comes before Singleton is cleared, so code that runs while windows close can still
    // call Instance().
    if (this->isOpen)
    {
        this->Close();
    }
    Singleton = 0;
}

//------------------------------------------------------------------------------
Server*
Server::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
bool
Server::Open()
{
    z_assert(!this->isOpen);
    this->factoryManager = FactoryManager::Create();
    this->inputHandler = GuiInputHandler::Create();
    // The handler is made even without an input server; it is then just not attached, and Close
    // checks for that.
    if (Input2::InputServer::HasInstance())
    {
        Input2::InputServer::Instance()->AttachInputHandler(0, this->inputHandler.get());
    }
    // The first name is the key that a window's layer name must match, the second goes to Setup.
    // Attached in this order, the layers get the indices 0, 1 and 2.
    static const char* const layers[3][2] = {
        { "Back", "GuiLayer1" },
        { "Default", "GuiLayer2" },
        { "Front", "GuiLayer3" },
    };
    for (const auto& l : layers)
    {
        Ptr<GuiLayer> layer = GuiLayer::Create();
        layer->SetId(l[0]);
        layer->Setup(l[1]);
        this->AttachLayer(layer.get());
    }
    // a layout's fonts are made while it loads, on its bounds
    Graphics::ResourceManager::SetFontMaker(&Util::TextRenderer::MakeLayoutFonts);
    this->isOpen = true;
    return true;
}

//------------------------------------------------------------------------------
/**
    Windows close from a copy of the list: each close takes its window out
    of the list being walked.
*/
void
Server::Close()
{
    z_assert(this->isOpen);
    Graphics::ResourceManager::SetFontMaker(0);
    if (this->focusElement.isvalid())
    {
        // The element hears of the loss while its window and layer still exist, and the local Ptr
        // keeps it alive through the call.
        Ptr<Element> focus = this->focusElement;
        focus->OnFocusLost();
        this->focusElement = 0;
    }
    Util::Array<Ptr<Window>> open = this->windows;
    for (IndexT i = 0; i < open.Size(); i++)
    {
        // Closing one window may already have closed another one in the copy.
        if (open[i]->IsOpen())
        {
            open[i]->Close();
        }
    }
    // The copy holds references too; dropping it here lets the windows go before the layers and
    // the factory do.
    open.Clear();
    this->windows.Clear();
    this->modalWindow = 0;
    this->tooltip = 0;
    this->layer.Clear();
    if (this->inputHandler.isvalid())
    {
        if (Input2::InputServer::HasInstance() && this->inputHandler->IsAttached())
        {
            Input2::InputServer::Instance()->RemoveInputHandler(this->inputHandler.get());
        }
        this->inputHandler = 0;
    }
    this->factoryManager = 0;
    this->isOpen = false;
}

//------------------------------------------------------------------------------
void
Server::AttachWindow(Window* window)
{
    z_assert(window);
    // Attaching a window twice is an error, not a way to raise it; BringToFront does that.
    z_assert(this->windows.Find(window) == 0);
    this->windows.Append(window);
    // The layer must already be in the dictionary under this name. GetLayer is the lookup that
    // tolerates an unknown one.
    this->layer[window->GetLayerName()]->AttachWindow(window);
}

//------------------------------------------------------------------------------
void
Server::RemoveWindow(Window* window)
{
    z_assert(window);
    // The layer and the list may hold the last references, and the window is still used between
    // the two removals.
    Ptr<Window> keep = window;
    IndexT layerIndex = this->layer.FindIndex(window->GetLayerName());
    if (InvalidIndex != layerIndex)
    {
        this->layer.ValueAtIndex(layerIndex)->RemoveWindow(window);
    }
    IndexT index = this->windows.FindIndex(window);
    if (InvalidIndex != index)
    {
        this->windows.EraseIndex(index);
    }
}

//------------------------------------------------------------------------------
void
Server::AttachLayer(GuiLayer* l)
{
    z_assert(l);
    z_assert(this->layer.FindIndex(l->GetId()) == InvalidIndex);
    this->layer.Add(l->GetId(), l);
    // The index is the number of layers attached before this one.
    l->SetIndex(this->layer.Size() - 1);
}

//------------------------------------------------------------------------------
GuiLayer*
Server::GetLayer(const zString& name) const
{
    IndexT i = this->layer.FindIndex(name);
    return (InvalidIndex == i) ? 0 : this->layer.ValueAtIndex(i).get();
}

//------------------------------------------------------------------------------
void
Server::BringToFront(Window* window)
{
    IndexT i = this->windows.FindIndex(window);
    if (InvalidIndex != i)
    {
        // Between erase and append the array no longer holds the window, so this reference keeps
        // it alive. Bringing A to the front of A, B, C gives B, C, A; a window not in the list is
        // ignored.
        Ptr<Window> keep = window;
        this->windows.EraseIndex(i);
        this->windows.Append(keep);
    }
}

//------------------------------------------------------------------------------
void
Server::SendToBack(Window* window)
{
    IndexT i = this->windows.FindIndex(window);
    if (InvalidIndex != i)
    {
        // As in BringToFront, the reference bridges the gap; sending C back in A, B, C gives C, A,
        // B.
        Ptr<Window> keep = window;
        this->windows.EraseIndex(i);
        this->windows.Insert(0, keep);
    }
}

//------------------------------------------------------------------------------
void
Server::SetModalWindow(Window* window)
{
    this->modalWindow = window;
}

//------------------------------------------------------------------------------
void
Server::SetFocusElement(Element* focus, bool gain)
{
    z_assert(0 != focus);
    // The element may be the very one that has the focus, and clearing focusElement below could
    // otherwise release it.
    Ptr<Element> keep = focus;
    if (this->focusElement.isvalid())
    {
        if (this->inputHandler.isvalid() && this->inputHandler->HasCapture())
        {
            this->inputHandler->EndMouseCapture();
        }
        Ptr<Element> old = this->focusElement;
        // During this call GetFocusElement still returns the old element; it is cleared only
        // afterwards. An element that is focused again gets a loss and then a gain.
        old->OnFocusLost();
        this->focusElement = 0;
    }
    if (gain)
    {
        // Set before the callback, so OnFocusGained already finds itself as the focus element.
        this->focusElement = focus;
        focus->OnFocusGained();
        if (this->inputHandler.isvalid() && !this->inputHandler->HasCapture())
        {
            this->inputHandler->BeginMouseCapture();
        }
    }
}

//------------------------------------------------------------------------------
bool
Server::HandleInput(const Input2::InputEvent& event)
{
    typedef Input2::InputEvent E;
    if (!this->inputEnabled)
    {
        // Passed on before the mouse position is recorded, so GetMousePosition stands still while
        // input is disabled.
        return true;
    }
    // Only moves update the position, and IsMouseOverGui tests against it, so a click is judged by
    // where the last move ended.
    if (E::MouseMove == event.GetType())
    {
        this->mousePosition = event.GetNormMousePos();
        this->mousePixelPosition = event.GetAbsMousePos();
    }
    bool swallowed = false;
    // A press over a window starts a capture below. If the mouse is dragged off before the
    // release, the release is still swallowed here, and the next input handler doesn't get half a
    // click.
    if (this->inputHandler.isvalid() && this->inputHandler->HasCapture() && E::MouseButtonUp == event.GetType())
    {
        this->inputHandler->EndMouseCapture();
        swallowed = true;
    }
    // the system GUI lies over this one: the mouse events over its widgets
    // reach the windows below as events far outside, which end a hover
    // and hit nothing. Moves and clicks carry their point; raw motion and
    // the wheel go where the last of them was
    const bool pointEvent = E::MouseMove == event.GetType() || E::MouseButtonDown == event.GetType() ||
                            E::MouseButtonUp == event.GetType() || E::MouseButtonDoubleClick == event.GetType();
    const bool mouseEvent = pointEvent || E::RawMouseMove == event.GetType() ||
                            E::MouseWheelForward == event.GetType() || E::MouseWheelBackward == event.GetType();
    if (pointEvent)
    {
        this->mouseOverSystemGui = systemGui && systemGui->IsOverGui(event.GetNormMousePos());
    }
    // Keys take the second branch, but hidden also requires a mouse event, so they still reach the
    // windows.
    const bool overSystemGui =
        systemGui && (mouseEvent ? this->mouseOverSystemGui : systemGui->IsMouseOverGui());
    const bool hidden = overSystemGui && mouseEvent;
    Input2::InputEvent outside;
    const Input2::InputEvent* forWindows = &event;
    if (hidden && pointEvent)
    {
        // Changed on a copy, since the caller's event is const. The screen runs from 0 to 1, so
        // -10 is outside any window on it.
        outside = event;
        outside.SetNormMousePos(vector2(-10.0f, -10.0f));
        outside.SetAbsMousePos(vector2(-100000.0f, -100000.0f));
        forWindows = &outside;
    }
    if (this->IsMouseOverGui() || overSystemGui)
    {
        // Over the GUI these mouse events are swallowed even if no window handles them. Other
        // types, such as keys, are consumed only when something handles them.
        switch (event.GetType())
        {
        case E::MouseMove:
        case E::RawMouseMove:
        case E::MouseButtonUp:
        case E::MouseButtonDoubleClick:
        case E::MouseWheelForward:
        case E::MouseWheelBackward: swallowed = true; break;
        case E::MouseButtonDown:
            if (this->inputHandler.isvalid())
            {
                this->inputHandler->BeginMouseCapture();
            }
            swallowed = true;
            break;
        default: break;
        }
    }
    // raw motion and the wheel over the system GUI are its own
    bool handled = hidden && !pointEvent;
    if (!handled && this->focusElement.isvalid())
    {
        // The element may give up the focus while it handles the event.
        Ptr<Element> focus = this->focusElement;
        handled = focus->HandleInput(*forWindows);
    }
    if (!handled)
    {
        // With a modal window set, the other windows get nothing, even when the modal one leaves
        // the event unhandled.
        if (this->modalWindow.isvalid())
        {
            Ptr<Window> modal = this->modalWindow;
            handled = modal->HandleInput(*forWindows);
        }
        else
        {
            // a copy: a window may open or close others while it handles the event
            Util::Array<Ptr<Window>> order = this->windows;
            // From the top window down, and the first to handle the event ends the walk.
            for (IndexT i = order.Size() - 1; i >= 0; i--)
            {
                if (order[i]->HandleInput(*forWindows))
                {
                    handled = true;
                    break;
                }
            }
        }
    }
    // A key that nothing handles gives true and goes on to the next handler; a move over a window
    // gives false even if the window ignored it.
    return !swallowed && !handled;
}

//------------------------------------------------------------------------------
bool
Server::IsMouseOverGui()
{
    for (IndexT i = 0; i < this->windows.Size(); i++)
    {
        if (this->windows[i]->Inside(this->mousePosition))
        {
            return true;
        }
    }
    return false;
}

//------------------------------------------------------------------------------
vector3
Server::ScreenToGui(const vector2& p) const
{
    // Maps 0..1 to -1..1, then through the inverse matrix to the GUI plane. The top right corner
    // (1, 0) becomes (1, -1), then about (2, -1.5), and the sign change makes it (2, 1.5), because
    // screen y runs down and GUI y runs up.
    vector3 v(2.0f * p.x - 1.0f, 2.0f * p.y - 1.0f, 1.0f);
    vector3 t = this->invGuiMatrix * v;
    return vector3(t.x, -t.y, 0.0f);
}

//------------------------------------------------------------------------------
void
Server::PutEvent(Event* guiEvent)
{
    z_assert(0 != guiEvent);
    // Keeps the event alive until its handler has returned.
    Ptr<Event> keep = guiEvent;
    Element* sender = guiEvent->GetSender();
    // An event with no sender, or whose sender has no window, is dropped silently.
    if (sender && sender->GetWindow())
    {
        Ptr<Window> window = sender->GetWindow();
        window->HandleEvent(guiEvent);
    }
}

//------------------------------------------------------------------------------
void
Server::ShowTooltip(const zString& text, const rectangle& owner)
{
    // The plain version clears tooltipHasOwner, so the owner has to be stored after this call.
    this->ShowTooltip(text);
    this->tooltipHasOwner = true;
    this->tooltipOwner = owner;
}

//------------------------------------------------------------------------------
bool
Server::GetTooltipOwner(rectangle& owner) const
{
    // When there is no owner the caller's rectangle is left untouched.
    if (this->tooltipHasOwner)
    {
        owner = this->tooltipOwner;
    }
    return this->tooltipHasOwner;
}

//------------------------------------------------------------------------------
void
Server::ShowTooltip(const zString& text)
{
    this->tooltipHasOwner = false;
    if (!this->tooltipsEnabled)
    {
        if (this->tooltip.isvalid())
        {
            this->tooltip->SetVisible(false);
        }
        return;
    }
    // Without a tooltip element from a layout the text goes to the system GUI, if there is one,
    // and no request is recorded.
    if (!this->tooltip.isvalid())
    {
        if (systemGui)
        {
            systemGui->ShowToolTip(text.Get(), vector4(0.0f, 0.0f, 0.0f, 1.0f));
        }
        return;
    }
    // Raised on every call, even when the text is unchanged, because UpdateTooltip hides a tooltip
    // that wasn't asked for again.
    this->tooltipRequested = true;
    // A tooltip already up with the same text falls through both branches, so the call made each
    // frame doesn't start it over.
    if (!this->tooltip->IsVisible() || !this->tooltip->IsShown())
    {
        this->tooltip->SetText(text);
        this->tooltip->SetShown(true);
        this->tooltip->SetVisible(true);
    }
    else if (this->tooltip->GetText() != text)
    {
        this->HideTooltip();
        this->tooltip->SetText(text);
        this->tooltip->SetShown(true);
        this->tooltip->SetVisible(true);
    }
}

//------------------------------------------------------------------------------
void
Server::HideTooltip()
{
    if (this->tooltip.isvalid() && this->tooltip->IsShown())
    {
        this->tooltip->Hide();
    }
}

//------------------------------------------------------------------------------
void
Server::CancelTooltip()
{
    // HideTooltip alone leaves the request standing; this drops it as well.
    this->tooltipRequested = false;
    this->HideTooltip();
}

//------------------------------------------------------------------------------
void
Server::UpdateTooltip()
{
    if (this->tooltipsEnabled && this->tooltip.isvalid())
    {
        // A control that asks in one frame keeps its tooltip through that frame's update, which
        // clears the flag. If it doesn't ask in the next, the flag is still false here and the
        // tooltip is hidden.
        if (this->tooltip->IsVisible() && !this->tooltipRequested)
        {
            this->HideTooltip();
        }
        this->tooltipRequested = false;
    }
}

//------------------------------------------------------------------------------
void
Server::SetTooltip(Tooltip* t)
{
    // The old element is hidden while the server still refers to it, and its request isn't carried
    // over to the new one.
    if (this->tooltip.isvalid() && this->tooltip->IsShown())
    {
        this->CancelTooltip();
    }
    this->tooltip = t;
}

//------------------------------------------------------------------------------
bool
Server::IsTooltipShown() const
{
    return this->tooltip.isvalid() && this->tooltip->IsVisible() && this->tooltip->IsShown();
}

//------------------------------------------------------------------------------
void
Server::Render()
{
    for (IndexT i = 0; i < this->layer.Size(); i++)
    {
        // The local reference keeps the layer alive while its Update runs.
        Ptr<GuiLayer> l = this->layer.ValueAtIndex(i);
        l->Update();
    }
}

//------------------------------------------------------------------------------
void
Server::RenderDebug()
{
    // Returns before touching the graphics server when the flag is off or there is no debug
    // manager.
    if (!Managers::DebugManager::HasInstance() || 0 == (Managers::DebugManager::Instance()->GetFlags() & 0x40))
    {
        return;
    }
    zGfxServer2* gfx = zGfxServer2::Instance();
    gfx->BeginShapes();
    for (IndexT i = 0; i < this->windows.Size(); i++)
    {
        // A window without a canvas has no boxes to draw.
        if (Element* root = this->windows[i]->GetCanvas())
        {
            root->RenderDebug();
        }
    }
    gfx->EndShapes();
}
} // namespace UI
