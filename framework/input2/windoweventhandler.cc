//------------------------------------------------------------------------------
//  windoweventhandler.cc
//------------------------------------------------------------------------------
#include "framework/input2/windoweventhandler.h"
#include "framework/input2/inputserver.h"

namespace Input2
{
// Filters and translates window events and puts the result to the input server. OnAttach fills the
// key table first, and OnEvent then builds one input event per window event, or two for a double
// click. The GUI queries are static, so they are shared by all handlers and can be set before one
// exists.
WindowEventHandler::MouseOverGuiQuery WindowEventHandler::MouseOverGui = 0;
WindowEventHandler::PointOverGuiQuery WindowEventHandler::PointOverGui = 0;

WindowEventHandler::WindowEventHandler()
{
}

WindowEventHandler::~WindowEventHandler()
{
}

//------------------------------------------------------------------------------
/**
    Runs of engine codes map in order onto runs of framework codes; where
    the two orders differ (Up and Right, Separator and Subtract, BackSlash
    and RightBracket, digit 0) the runs are one key long.
*/
void
WindowEventHandler::BuildKeyTable()
{
    // The runs join without gaps from 0 to 120, so each slot gets a value. Code 41 falls in the
    // run that starts at 39, with i = 2, and becomes C_Key. A framework code inserted inside a run
    // would shift the keys after it, so the run has to be split there.
    struct Run { int engine; int count; int key; };
    static const Run runs[] = {
        { 0, 4, Key::InvalidKey }, { 4, 2, Key::Back }, { 6, 7, Key::Return }, { 13, 6, Key::Space },
        { 19, 1, Key::Up }, { 20, 1, Key::Right }, { 21, 8, Key::Down }, { 29, 9, Key::Key1 },
        { 38, 1, Key::Key0 }, { 39, 26, Key::A_Key }, { 65, 3, Key::LeftWindows }, { 68, 12, Key::NumPad0 },
        { 80, 1, Key::Separator }, { 81, 1, Key::Subtract }, { 82, 28, Key::Decimal }, { 110, 4, Key::Semicolon },
        { 114, 1, Key::BackSlash }, { 115, 1, Key::RightBracket }, { 116, 5, Key::Quote },
    };
    // Sized only once; a later call refills the same table.
    if (0 == this->keyTable.Size())
    {
        this->keyTable.SetSize(NumEngineKeys);
    }
    for (const Run& r : runs)
    {
        for (int i = 0; i < r.count; i++)
        {
            // the first run maps every code to InvalidKey
            this->keyTable[r.engine + i] = (Key::Code)(Key::InvalidKey == r.key ? 0 : r.key + i);
        }
    }
}

//------------------------------------------------------------------------------
void
WindowEventHandler::OnAttach()
{
    // OnEvent indexes the table, so it must be filled before the base class registers the handler.
    this->BuildKeyTable();
    zWindowEventHandler::OnAttach();
}

//------------------------------------------------------------------------------
void
WindowEventHandler::OnEvent(const zWindowEvent& e)
{
    const bool overGui = MouseOverGui ? MouseOverGui() : false;
    // Without a point query the answer for the current mouse position serves for clicks as well.
    const bool pointOverGui = PointOverGui ? PointOverGui(e.mouseRelPos) : overGui;
    InputServer* server = InputServer::Instance();
    InputEvent ev;
    MouseButton::Code button = MouseButton::InvalidMouseButton;
    // Any other number leaves InvalidMouseButton, which Mouse ignores in button events.
    switch (e.button)
    {
        case 0: button = MouseButton::LeftButton; break;
        case 1: button = MouseButton::RightButton; break;
        case 2: button = MouseButton::MiddleButton; break;
        default: break;
    }
    ev.SetButton(button);
    ev.SetAbsMousePos(e.mousePos);
    ev.SetNormMousePos(e.mouseRelPos);
    switch (e.type)
    {
        case zWindowEvent::Deactivated: ev.SetType(InputEvent::AppDeactivated); break;
        case zWindowEvent::Activated: ev.SetType(InputEvent::AppActivated); break;
        // Focus changes pass whatever the GUI queries say, since Keyboard and Mouse reset their
        // state on them.
        case zWindowEvent::SetFocus: ev.SetType(InputEvent::ObtainFocus); break;
        case zWindowEvent::KillFocus: ev.SetType(InputEvent::LoseFocus); break;
        case zWindowEvent::KeyDown:
        case zWindowEvent::KeyUp:
        {
            // The range test comes before the table lookup, as the code is used as an index
            // without further checks.
            if (overGui || e.key < 0 || e.key >= NumEngineKeys)
            {
                return;
            }
            Key::Code key = this->keyTable[e.key];
            // Engine codes 0 to 3 have no framework key and end here.
            if (Key::InvalidKey == key)
            {
                return;
            }
            ev.SetType(zWindowEvent::KeyDown == e.type ? InputEvent::KeyDown : InputEvent::KeyUp);
            ev.SetKey(key);
            break;
        }
        case zWindowEvent::Char:
            if (overGui)
            {
                return;
            }
            ev.SetType(InputEvent::Character);
            ev.SetChar(e.character);
            break;
        case zWindowEvent::MouseMove: ev.SetType(InputEvent::MouseMove); break;
        case zWindowEvent::ButtonDown:
        case zWindowEvent::ButtonUp:
        case zWindowEvent::DoubleClick:
            if (pointOverGui)
            {
                return;
            }
            if (zWindowEvent::DoubleClick == e.type)
            {
                // A double click goes out as a button down and then a double click, with the same
                // button and position. Mouse sets only doubleClicked for the second, so without
                // the first the press would not show as pressed or down.
                ev.SetType(InputEvent::MouseButtonDown);
                server->PutEvent(ev);
                ev.SetType(InputEvent::MouseButtonDoubleClick);
            }
            else
            {
                ev.SetType(zWindowEvent::ButtonDown == e.type ? InputEvent::MouseButtonDown : InputEvent::MouseButtonUp);
            }
            break;
        case zWindowEvent::WheelUp:
        case zWindowEvent::WheelDown:
            // the wheel carries no point
            if (overGui)
            {
                return;
            }
            ev.SetType(zWindowEvent::WheelUp == e.type ? InputEvent::MouseWheelForward : InputEvent::MouseWheelBackward);
            break;
        // Other window events have no input event and are dropped.
        default:
            return;
    }
    server->PutEvent(ev);
}
} // namespace Input2
