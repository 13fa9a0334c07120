#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::Window

    A top-level GUI window: a layout (a scene-node tree read from
    "gfxlib:<resource name>.z2") shown on one of the GUI layers ("Back",
    "Default", "Front"). A derived window sets its resource name (and layer
    name) before Open and overrides Open, Close, OnFrame and OnRender,
    calling the base versions.

    The window holds its layout through the graphics resource manager while
    open and draws it when its layer's offscreen renderer asks it to
    (OnRender, between the scene server's BeginScene and EndScene). Open,
    shown and hidden windows, a close requested from inside the window's own
    work and the dirty mark the layer redraws by are kept here; element
    trees, input and fading are not.
*/
#include "engine/scene/zrendercontext.h"
#include "engine/util/zstring.h"
#include "foundation/core/ptr.h"
#include "framework/foundation/refcounted.h"

namespace Graphics
{
class Resource;
}

namespace UI
{
class Window : public Foundation::RefCounted
{
    FoundationDeclareClass(Window);
public:
    Window();

    /// loads the layout through the graphics resource manager unless held
    virtual void LoadResource();
    /// loads the layout and shows it; needs a resource name
    virtual void Open();
    /// lets go of the layout; a closed window only drops a held layout
    virtual void Close();
    /// an open window stops drawing without closing
    virtual void Hide();
    /// opens a closed window, shows a hidden one, withdraws a close request
    virtual void Show();
    /// once per frame from the window's layer: a requested close happens here
    virtual void OnFrame();
    /// attaches the layout to the scene server while open and shown
    virtual void OnRender();

    bool IsOpen() const { return this->isOpen; }
    /// open and not hidden
    bool IsVisible() const { return this->isOpen && !this->hidden; }
    /// layout name without assign and extension, e.g. "gui/startscreen"
    void SetResourceName(const zString& n) { this->resName = n; }
    const zString& GetResourceName() const { return this->resName; }
    /// GUI layer that draws the window ("Default")
    void SetLayerName(const zString& n);
    const zString& GetLayerName() const { return this->layerName; }
    /// something changed since the layer last drew the window
    void SetDirty(bool b) { this->dirty = b; }
    bool IsDirty() const { return this->dirty; }
    /// the window closes itself at its next OnFrame
    void RequestClose() { this->closeRequested = true; }
    bool IsCloseRequested() const { return this->closeRequested; }
    /// the layout while open, else null
    Graphics::Resource* GetResource() const { return this->resource.get_unsafe(); }

protected:
    ~Window() override;

    zString resName;
    zString layerName;
    Ptr<Graphics::Resource> resource;
    bool isOpen;
    bool hidden;
    bool dirty;
    bool closeRequested;
    /// the layout's root as the scene server draws it
    zRenderContext renderContext;
};
} // namespace UI
