#pragma once
//------------------------------------------------------------------------------
/**
    @class Input2::WindowEventHandler

    Turns the window handler's events into input events for the input
    server, translating the engine's 121 window key codes into framework
    key codes. While the mouse is over a system-GUI widget, keys,
    characters and wheel turns are dropped, and so are clicks over one
    (asked at the click's point); moves still pass.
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
    /// asks whether the system GUI lies under a point (0..1), for clicks:
    /// the mouse may have come there in the same frame
    typedef bool (*PointOverGuiQuery)(const vector2& normPos);
    static void SetPointOverGuiQuery(PointOverGuiQuery query) { PointOverGui = query; }

protected:
    ~WindowEventHandler() override;

private:
    static MouseOverGuiQuery MouseOverGui;
    static PointOverGuiQuery PointOverGui;
    Util::FixedArray<Key::Code> keyTable;
};
} // namespace Input2
