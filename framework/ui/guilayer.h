#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::GuiLayer

    One of the three GUI drawing layers ("Back", "Default", "Front"): holds
    the open windows that chose it, runs their per-frame work and draws them
    into an offscreen target of display size through the render path's
    section "guiOffscreen" (pass "gui3d" cleared to transparent black). A
    layer draws when a window changed, when its target lost its contents,
    and always for "Back"; the render path lays the targets ("GuiLayer1" to
    "GuiLayer3") over the frame. A layer without windows is drawn empty
    once; after that it neither draws nor has its target laid over the
    frame (the render path's pass named as its renderer is switched off).
    Nor is a layer whose windows are all hidden; otherwise the pass lays
    only the screen rectangles that hold the shown windows.
*/
#include <vector>
#include "engine/mathlib/rectangle.h"
#include "engine/util/zstring.h"
#include "foundation/core/ptr.h"
#include "foundation/util/array.h"
#include "framework/foundation/refcounted.h"

namespace Graphics
{
class GuiOffscreenRenderer;
}

namespace UI
{
class Window;

class GuiLayer : public Foundation::RefCounted
{
    FoundationDeclareClass(GuiLayer);
public:
    GuiLayer();

    /// the layer's name, set once
    void SetId(const zString& id);
    const zString& GetId() const { return this->id; }
    /// position given by the UI server; -1 before
    void SetIndex(int i) { this->index = i; }
    int GetIndex() const { return this->index; }
    /// creates and opens the offscreen renderer of that name at display size
    void Setup(const zString& rendererName);
    void AttachWindow(Window* window);
    void RemoveWindow(Window* window);
    /// once per frame: the windows' OnFrame, then Draw when needed
    void Update();
    /// draws the layer's windows into its target now
    void Draw();
    const Util::Array<Ptr<Window>>& GetWindows() const { return this->windows; }
    bool IsDirty() const { return this->dirty; }
    /// whether the render path lays the target over the frame
    bool IsComposed() const { return this->composed; }
    /// the screen rectangles (0..1, not overlapping) that hold the shown
    /// windows as last drawn; the pass lays only these over the frame
    const std::vector<rectangle>& GetDrawnRects() const { return this->drawnRects; }
    Graphics::GuiOffscreenRenderer* GetRenderer() const { return this->renderer.get_unsafe(); }

protected:
    ~GuiLayer() override;

private:
    /// switches the render path's pass that lays the target over the frame
    void SetComposed(bool b);
    /// drawnRects from the active shapes of the shown windows
    void FindDrawnRects();

    Ptr<Graphics::GuiOffscreenRenderer> renderer;
    zString id;
    int index;
    Util::Array<Ptr<Window>> windows;
    bool dirty;
    /// the target holds the empty layer
    bool drawnEmpty;
    bool composed;
    std::vector<rectangle> drawnRects;
};
} // namespace UI
