#pragma once
//------------------------------------------------------------------------------
/**
    @class Input2::WindowEventHandler

    Turns the window handler's events into input events for the input
    server, translating the engine's 121 window key codes into framework
    key codes. While the mouse is over a system-GUI widget, keys,
    characters, clicks and the wheel are dropped; moves still pass.
*/
#include "engine/gfx2/zwindoweventhandler.h"
#include "framework/input2/key.h"
#include "foundation/util/fixedarray.h"

namespace Input2
{
class WindowEventHandler : public zWindowEventHandler
{
public:
    enum { NumEngineKeys = 121 };

    WindowEventHandler();

    /// builds the key table, then registers
    void OnAttach() override;
    void OnEvent(const zWindowEvent& event) override;

    /// fills the key table
    void BuildKeyTable();
    /// framework key of an engine window key code (0..120)
    Key::Code TranslateKey(int engineKey) const { return this->keyTable[engineKey]; }

    /// asks whether the mouse is over the system GUI; null answers false
    typedef bool (*MouseOverGuiQuery)();
    static void SetMouseOverGuiQuery(MouseOverGuiQuery query) { MouseOverGui = query; }

protected:
    ~WindowEventHandler() override;

private:
    static MouseOverGuiQuery MouseOverGui;
    Util::FixedArray<Key::Code> keyTable;
};
} // namespace Input2
