#pragma once
//------------------------------------------------------------------------------
/**
    @class Graphics::GuiOffscreenRenderer

    Draws a list of GUI windows into its target, each through its own
    OnRender, in list order: a window lies wholly over the ones before it,
    whatever the render priorities of their nodes, and the windows that
    are drawn beneath lie under all the others. The owner (a GUI layer) hands over the windows
    before each Render; the list is emptied after every render, so a second
    Render without new windows draws none.
*/
#include "foundation/util/array.h"
#include "framework/graphics/offscreenrendererbase.h"
#include "framework/ui/window.h"

namespace Graphics
{
class GuiOffscreenRenderer : public OffscreenRendererBase
{
    FoundationDeclareClass(GuiOffscreenRenderer);
public:
    GuiOffscreenRenderer();

    void Render() override;
    /// the base's EndRender, then the window list is emptied
    void EndRender() override;

    /// the windows the next Render draws
    void SetWindows(const Util::Array<Ptr<UI::Window>>& w) { this->windows = w; }
    const Util::Array<Ptr<UI::Window>>& GetWindows() const { return this->windows; }

protected:
    ~GuiOffscreenRenderer() override;

private:
    Util::Array<Ptr<UI::Window>> windows;
};
} // namespace Graphics
FoundationRegisterClass(Graphics::GuiOffscreenRenderer);
