//------------------------------------------------------------------------------
//  zguiserver_main.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguiserver.h"

#include <cstring>

#include "engine/audio3/zaudioserver3.h"
#include "engine/audio3/zsound3.h"
#include "engine/gfx2/zfont2.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/gfx2/zrppass.h"
#include "engine/gfx2/zshader2.h"
#include "engine/gui/zguiskin.h"
#include "engine/gui/zguitooltip.h"
#include "engine/gui/zguiwindow.h"
#include "engine/input/zinputserver.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/resource/zresourceserver.h"
#include "engine/script/zscriptserver.h"
#include "foundation/core/debug.h"

// Keeps the GUI server's life cycle, input dispatch and bookkeeping of windows, skins, fonts,
// tooltip and listeners. Open builds the root windows and runs the opening script, Trigger then
// hands out input once a frame, and Close takes everything down in reverse dependency order. The
// methods work on one current root window and one current skin, which ToggleSystemGui swaps with
// the system pair. Windows, skins and widgets are held through references that turn invalid when
// the target is released, so methods test them before use and may find them gone after any handler
// or script has run.
zGuiServer* zGuiServer::Singleton = 0;

//------------------------------------------------------------------------------
zGuiServer::zGuiServer() :
    refGui("/res/gui"),
    refInputServer("/sys/servers/input"),
    refScriptServer("/sys/servers/script"),
    guiWindowClass(0),
    uniqueWindowId(0),
    isOpen(false),
    time(0.0),
    globalColor(1.0f, 1.0f, 1.0f, 1.0f),
    toolTipSet(false),
    toolTipFadeInTime(0.15),
    toolTipDelay(0.2),
    eventListeners(0, 8),
    systemGuiActive(false),
    displaySize(1024.0f, 768.0f),
    mouseOverGui(false),
    savedCursorVisibility(0),
    cursorVisibilitySaved(false),
    currentTexture(0),
    currentColor(0.0f, 0.0f, 0.0f, 0.0f),
    maxVertices(0),
    vertexPointer(0),
    numVertices(0),
    currentPass(-1)
{
    z_assert(0 == Singleton);
    Singleton = this;
    // Looked up once and kept, so Trigger can test the root's children without a search by name
    // each frame.
    this->guiWindowClass = zKernelServer::Instance()->FindClass("zguiwindow");
    z_assert(this->guiWindowClass);
}

zGuiServer::~zGuiServer()
{
    if (this->isOpen)
    {
        // Close runs the closing script, and code called from it may still ask for Instance(), so
        // the singleton is cleared only afterwards.
        this->Close();
    }
    z_assert(Singleton);
    Singleton = 0;
}

zGuiServer*
zGuiServer::Instance()
{
    z_assert(Singleton);
    return Singleton;
}

zClass*
zGuiServer::FindKernelClass(const char* name) const
{
    return zKernelServer::Instance()->FindClass(name);
}

void
zGuiServer::ShowWidget(zGuiWidget* w)
{
    // The flag changes after the callback: within OnShow the widget doesn't yet count as shown
    // through this call, and within OnHide it still does.
    w->OnShow();
    w->SetShown(true);
}

void
zGuiServer::HideWidget(zGuiWidget* w)
{
    w->OnHide();
    w->SetShown(false);
}

//------------------------------------------------------------------------------
void
zGuiServer::SetDisplaySize(int width, int height)
{
    // Kept as floats so that the divisions by it don't truncate. Both sizes must be above zero,
    // since GetPixelSize and ComputeScreenSpaceBrushSize divide by them.
    this->displaySize.set(float(width), float(height));
}

vector2
zGuiServer::GetPixelSize() const
{
    // The default 1024 by 768 gives about 0.00098 across and 0.0013 down.
    return vector2(1.0f / this->displaySize.x, 1.0f / this->displaySize.y);
}

void
zGuiServer::SetRootPath(const char* path)
{
    z_assert(path);
    // Only the reference changes. Windows already made stay under the old root, while later
    // lookups by name search the new one.
    this->refGui.set(path);
}

const char*
zGuiServer::GetRootPath() const
{
    return this->refGui.getname();
}

//------------------------------------------------------------------------------
bool
zGuiServer::Open()
{
    z_assert(!this->isOpen);
    z_assert(!this->refShader.isvalid());
    zKernelServer* ks = zKernelServer::Instance();

    // "GuiDefault" is what FindFont falls back to for an unknown name, so it is defined before any
    // script can create widgets.
    this->AddSystemFont("GuiDefault", "Arial", 16, false, false, false);
    this->AddSystemFont("GuiSmall", "Arial", 14, false, false, false);

    // An object already at the path is taken over with its children; a new one is made only when
    // there is none.
    if (!this->refGui.isvalid())
    {
        ks->PushCwd(0);
        ks->New("zroot", this->refGui.getname());
        ks->PopCwd();
    }
    z_assert(this->refGui.isvalid());
    this->refSkins = ks->New("zroot", "/sys/share/rsrc/skins");
    z_assert(this->refSkins.isvalid());

    // The current directory makes the two plain names land directly under the GUI root, where
    // SetRootWindow searches. Each push needs its pop.
    ks->PushCwd(this->refGui.get());
    this->refUserRootWindow = (zGuiWindow*)ks->New("zguiwindow", "UserRootWindow");
    this->refSystemRootWindow = (zGuiWindow*)ks->New("zguiwindow", "SystemRootWindow");
    ks->PopCwd();

    // The system root is current while the opening script runs, so windows that script makes
    // through NewWindow become children of the system GUI unless it picks another root.
    this->SetRootWindow("SystemRootWindow");
    // the mesh and shader need the device; Render makes them when it opens later
    if (zGfxServer2::HasInstance() && zGfxServer2::Instance()->IsDisplayOpen())
    {
        this->ValidateMesh();
        this->ValidateShader();
    }
    zRpPass::GetHooks().renderGui = &zGuiServer::RenderHook;
    // Set before the script runs, because NewWindow and NewSkin assert an open server.
    this->isOpen = true;

    zString result;
    if (this->refScriptServer.isvalid())
    {
        this->refScriptServer->Run("OnGuiServerOpen", result);
    }

    z_assert(this->refRootWindow.isvalid());
    // The script may have changed the root, so whichever is current is hidden. With its shown flag
    // cleared, the system root gets a proper OnShow when ToggleSystemGui first brings it up.
    HideWidget(this->refRootWindow.get());
    this->SetRootWindow("UserRootWindow");
    return true;
}

void
zGuiServer::Close()
{
    z_assert(this->isOpen);
    zString result;
    if (this->refScriptServer.isvalid())
    {
        // Runs first, while the windows and skins still exist for the script to use.
        this->refScriptServer->Run("OnGuiServerClose", result);
    }
    // Drops the reference before the windows go, without calling OnHide.
    this->SetRootWindow(0);
    // Removes the hook only if it is still this server's, so one installed by someone else in the
    // meantime stays.
    if (zRpPass::GetHooks().renderGui == &zGuiServer::RenderHook)
    {
        zRpPass::GetHooks().renderGui = 0;
    }
    if (this->refUserRootWindow.isvalid())
    {
        this->refUserRootWindow->Release();
        // The release must have been the last one. Any other holder of a reference count on the
        // root window trips this assertion.
        z_assert(!this->refUserRootWindow.isvalid());
    }
    if (this->refSystemRootWindow.isvalid())
    {
        this->refSystemRootWindow->Release();
        z_assert(!this->refSystemRootWindow.isvalid());
    }
    if (zGfxServer2::HasInstance())
    {
        zGfxServer2* gfx = zGfxServer2::Instance();
        // The graphics server lets go of mesh, shader and font before the shader is released
        // below.
        gfx->SetMesh(0, 0);
        gfx->SetShader(0);
        gfx->SetFont(0);
    }
    if (this->refShader.isvalid())
    {
        this->refShader->Release();
        // The shader may live on through other users, so the reference is cleared by hand and not
        // asserted dead as for the windows. Open asserts that it is invalid, so reopening depends
        // on this.
        this->refShader.invalidate();
    }
    if (this->refSkins.isvalid())
    {
        this->refSkins->Release();
        z_assert(!this->refSkins.isvalid());
    }
    this->isOpen = false;
}

//------------------------------------------------------------------------------
bool
zGuiServer::IsOverGui(const vector2& p)
{
    zGuiWindow* root = this->refRootWindow.get_unsafe();
    if (!root)
    {
        return false;
    }
    zGuiWindow* top = root->GetTopMostWindow();
    // A modal window on top claims the whole screen, wherever the point lies.
    if (top && top->IsModal())
    {
        return true;
    }
    for (zRoot* child = root->GetHead(); child; child = child->GetSucc())
    {
        // Children are taken for widgets without a check, so nothing else may be put under a root
        // window. The root itself isn't tested, only its direct children, and hidden ones don't
        // count.
        zGuiWidget* w = static_cast<zGuiWidget*>(child);
        if (w->IsShown() && w->Inside(p))
        {
            return true;
        }
    }
    return false;
}

//------------------------------------------------------------------------------
/**
    mouseOverGui is computed once, at the start: a left press starts a
    drag only when the mouse was outside the GUI then.
*/
void
zGuiServer::Trigger()
{
    z_assert(this->guiWindowClass);
    // Without a root window the frame ends here: no input is handed out and the listener list
    // isn't compacted.
    zGuiWindow* root = this->refRootWindow.get_unsafe();
    if (!root)
    {
        return;
    }

    // Uses the position left by earlier frames, as this frame's mouse events haven't been read
    // yet.
    this->mouseOverGui = this->IsOverGui(this->mousePos);

    // windows whose close was requested go
    zRoot* next = 0;
    for (zRoot* child = root->GetHead(); child; child = next)
    {
        // The successor is fetched first, since the release below may destroy the child along with
        // its link.
        next = child->GetSucc();
        if (child->IsA(this->guiWindowClass) && static_cast<zGuiWindow*>(child)->IsCloseRequested())
        {
            zGuiWindow* w = static_cast<zGuiWindow*>(child);
            // A window that is still shown gets its OnHide before it is released.
            if (w->IsShown())
            {
                HideWidget(w);
            }
            w->Release();
        }
    }

    // listeners that unregistered since the last frame
    for (int i = 0; i < this->eventListeners.Size();)
    {
        // Also catches listeners whose widget was released without unregistering. After an erase
        // another entry takes this index, so i stays: with entries A, dead, dead, B the index 1 is
        // tested three times before the loop ends with A, B.
        if (!this->eventListeners[i].isvalid())
        {
            this->eventListeners.EraseIndex(i);
        }
        else
        {
            i++;
        }
    }

    if (this->refInputServer.isvalid())
    {
        zInputServer* input = this->refInputServer.get();
        for (zInputEvent* e = input->FirstEvent(); e; e = input->NextEvent(e))
        {
            // the root window may go while the events are handed out
            root = this->refRootWindow.get_unsafe();
            if (!root)
            {
                return;
            }
            const int device = e->GetDeviceId();
            // The device id is tested as a bit mask, so one test covers all devices that carry the
            // mouse bit.
            if (device & Z_INPUT_DEV_MOUSE)
            {
                zGuiWidget* dragBox = this->refDragBox.get_unsafe();
                const int button = e->GetButton();
                switch (e->GetType())
                {
                    case Z_INPUT_MOUSE_MOVE:
                        this->mousePos.set(e->GetRelX(), e->GetRelY());
                        root->OnMouseMoved(this->mousePos);
                        // Tooltip, drag box and cursor are each tested just before their call,
                        // because the handler before may have released them.
                        if (this->refToolTip.isvalid())
                        {
                            this->refToolTip->OnMouseMoved(this->mousePos);
                        }
                        if (this->refDragBox.isvalid())
                        {
                            this->refDragBox->OnMouseMoved(this->mousePos);
                        }
                        if (this->refMouseCursor.isvalid())
                        {
                            this->refMouseCursor->OnMouseMoved(this->mousePos);
                        }
                        break;
                    case Z_INPUT_BUTTON_DOWN:
                        // Button events carry their own position, so a click counts where it
                        // happened even if no move event came before it.
                        this->mousePos.set(e->GetRelX(), e->GetRelY());
                        if (0 == button)
                        {
                            root->OnButtonDown(this->mousePos);
                            if (dragBox && !this->mouseOverGui)
                            {
                                dragBox->OnButtonDown(this->mousePos);
                            }
                        }
                        else if (1 == button)
                        {
                            root->OnRButtonDown(this->mousePos);
                            // A right press reaches the drag box over the GUI too; only the left
                            // press depends on mouseOverGui.
                            if (dragBox)
                            {
                                dragBox->OnRButtonDown(this->mousePos);
                            }
                        }
                        break;
                    case Z_INPUT_BUTTON_UP:
                        this->mousePos.set(e->GetRelX(), e->GetRelY());
                        if (0 == button)
                        {
                            root->OnButtonUp(this->mousePos);
                            // Passed on wherever the mouse is, so a drag begun outside the GUI can
                            // end over a window.
                            if (dragBox)
                            {
                                dragBox->OnButtonUp(this->mousePos);
                            }
                        }
                        else if (1 == button)
                        {
                            root->OnRButtonUp(this->mousePos);
                            if (dragBox)
                            {
                                dragBox->OnRButtonUp(this->mousePos);
                            }
                        }
                        break;
                    default:
                        break;
                }
            }
            else if (device & Z_INPUT_DEV_KEYBOARD)
            {
                switch (e->GetType())
                {
                    case Z_INPUT_KEY_DOWN:
                        root->OnKeyDown(e->GetKey());
                        break;
                    case Z_INPUT_KEY_UP:
                        root->OnKeyUp(e->GetKey());
                        break;
                    case Z_INPUT_KEY_CHAR:
                        // The cast keeps characters above 127 positive: 0xE4 arrives as 228, not
                        // as -28.
                        root->OnChar((unsigned char)e->GetChar());
                        break;
                    default:
                        break;
                }
            }
        }
    }
    // Read again because the last event may have changed or cleared the root. OnFrame thus goes to
    // the window that is current after all input.
    if (zGuiWindow* r = this->refRootWindow.get_unsafe())
    {
        r->OnFrame();
    }
}

//------------------------------------------------------------------------------
void
zGuiServer::SetRootWindow(const char* name)
{
    if (!name)
    {
        // Only the reference is cleared. The window keeps its shown flag, so making it the root
        // again brings no second OnShow.
        this->refRootWindow.invalidate();
        return;
    }
    zRoot* w = this->refGui.get()->Find(name);
    if (!w)
    {
        z_error("zGuiServer: window '%s' not found!", Core::QuotedText(name).Get());
    }
    // The cast isn't checked: the named object must be a window.
    this->SetRootWindowPointer(static_cast<zGuiWindow*>(w));
}

const char*
zGuiServer::GetRootWindow() const
{
    return this->refRootWindow.isvalid() ? this->refRootWindow.get_unsafe()->GetName() : 0;
}

void
zGuiServer::SetRootWindowPointer(zGuiWindow* window)
{
    this->refRootWindow = window;
    // The former root isn't hidden here, and OnShow comes only if the new one isn't yet shown.
    // Switching back and forth between two shown roots therefore sends neither of them a callback.
    if (window && !window->IsShown())
    {
        ShowWidget(window);
    }
}

zGuiWindow*
zGuiServer::GetRootWindowPointer() const
{
    return this->refRootWindow.get_unsafe();
}

zGuiWindow*
zGuiServer::NewWindow(const char* className, bool visible)
{
    z_assert(this->isOpen);
    z_assert(className);
    zKernelServer* ks = zKernelServer::Instance();
    // only a window class makes a window: anything else would be taken for one
    const zClass* cl = ks->FindClass(className);
    // The class is checked before anything changes, so a refused name leaves the active window
    // active and uses up no number.
    if ((0 == cl) || !cl->IsA("zguiwindow"))
    {
        z_printf("zGuiServer: '%s' is no window class\n", Core::QuotedText(className).Get());
        return 0;
    }
    zGuiWindow* root = this->refRootWindow.get_unsafe();
    if (root)
    {
        if (zGuiWindow* top = root->GetTopMostWindow())
        {
            // The window on top so far is told before the new one exists, since afterwards the new
            // window could be the topmost.
            top->OnDeactivate();
        }
    }
    zString name;
    // The counter isn't reset when windows close, so names don't repeat: after "window0" is closed
    // the next is still "window1".
    name.Format("window%d", this->uniqueWindowId++);
    // Without a root window the new one goes directly under the GUI root object.
    ks->PushCwd(root ? (zRoot*)root : this->refGui.get());
    zGuiWindow* window = (zGuiWindow*)ks->New(className, name.Get());
    ks->PopCwd();
    if (visible)
    {
        ShowWidget(window);
    }
    if (window->IsBackground())
    {
        zRoot* parent = window->GetParent();
        // A background window is moved to the head of its parent's child list instead of being
        // brought to the front, so it comes before its siblings in walks from the head.
        window->Remove();
        parent->AddHead(window);
    }
    else if (root)
    {
        root->BringToFront(window);
    }
    return window;
}

zGuiWindow*
zGuiServer::FindWindowByClass(const char* className, zGuiWindow* previous) const
{
    zClass* windowClass = this->FindKernelClass(className);
    // An unknown class name is a caller's error, not an empty result.
    z_assert(windowClass);
    zGuiWindow* root = this->refRootWindow.get_unsafe();
    if (!root)
    {
        return 0;
    }
    // To visit all matches, pass null first and then the last result. That window must still be a
    // child of the current root, as the search goes on from its successor.
    zRoot* child = previous ? previous->GetSucc() : root->GetHead();
    for (; child; child = child->GetSucc())
    {
        // IsA also accepts classes derived from the given one.
        if (child->IsA(windowClass))
        {
            return static_cast<zGuiWindow*>(child);
        }
    }
    return 0;
}

void
zGuiServer::CloseWindowsOfClass(const char* className)
{
    zClass* windowClass = this->FindKernelClass(className);
    z_assert(windowClass);
    zGuiWindow* root = this->refRootWindow.get_unsafe();
    if (!root)
    {
        return;
    }
    zRoot* next = 0;
    for (zRoot* child = root->GetHead(); child; child = next)
    {
        next = child->GetSucc();
        if (child->IsA(windowClass))
        {
            // Released at once and without HideWidget, whereas a window closed by request waits
            // for Trigger and gets OnHide if it is shown.
            child->Release();
        }
    }
}

//------------------------------------------------------------------------------
zGuiSkin*
zGuiServer::NewSkin(const char* name)
{
    z_assert(this->isOpen);
    z_assert_as(name, "skinName");
    zRoot* skins = this->refSkins.get();
    if (skins->Find(name))
    {
        z_error("zGuiServer::NewSkin(): skin '%s' already exists!", Core::QuotedText(name).Get());
    }
    zKernelServer* ks = zKernelServer::Instance();
    // Makes the new skin a child of the skin folder, which is where the duplicate test above
    // looks.
    ks->PushCwd(skins);
    zGuiSkin* newSkin = (zGuiSkin*)ks->New("zguiskin", name);
    ks->PopCwd();
    z_assert(newSkin);
    return newSkin;
}

void
zGuiServer::SetSkin(zGuiSkin* skin)
{
    z_assert(skin);
    // While the system GUI is active this replaces the skin in use only; toggling back restores
    // the saved user skin.
    this->refSkin = skin;
}

zGuiSkin*
zGuiServer::GetSkin() const
{
    return this->refSkin.get_unsafe();
}

void
zGuiServer::SetSystemSkin(zGuiSkin* skin)
{
    z_assert(skin);
    // Takes effect at the next switch to the system GUI, which asserts that a system skin has been
    // set.
    this->refSystemSkin = skin;
}

zGuiSkin*
zGuiServer::GetSystemSkin() const
{
    return this->refSystemSkin.get_unsafe();
}

zGuiSkin*
zGuiServer::GetOtherSkin() const
{
    return this->systemGuiActive ? this->refUserSkin.get_unsafe() : this->refSystemSkin.get_unsafe();
}

//------------------------------------------------------------------------------
namespace
{
void
DefineFont(const char* fontName, const zFontDesc& desc)
{
    zResourceServer* rs = zResourceServer::Instance();
    // A known name keeps its font object, so pointers to it stay good. It gets the new description
    // and is unloaded if loaded, so the old glyphs aren't kept in use.
    if (zResource* existing = rs->FindResource(fontName, zResource::Font))
    {
        zFont2* font = static_cast<zFont2*>(existing);
        font->SetFontDesc(desc);
        if (font->IsLoaded())
        {
            font->Unload();
        }
        return;
    }
    // the resource pool keeps the font; the server's reference goes with the pool
    zGfxServer2::Instance()->NewFont(fontName, desc);
}
} // namespace

void
zGuiServer::AddSystemFont(const char* fontName, const char* typeFace, int height, bool bold, bool italic,
                          bool underline)
{
    z_assert(fontName && typeFace);
    zFontDesc desc;
    desc.SetHeight(height);
    desc.SetWeight(bold ? zFontDesc::Bold : zFontDesc::Normal);
    desc.SetItalic(italic);
    desc.SetUnderline(underline);
    // System fonts are drawn without smoothing; AddCustomFont turns it on.
    desc.SetAntiAliased(false);
    desc.SetTypeFace(typeFace);
    DefineFont(fontName, desc);
}

zFont2*
zGuiServer::FindFont(const char* fontName, const char* owner)
{
    if (!zResourceServer::HasInstance())
    {
        return 0;
    }
    zResourceServer* rs = zResourceServer::Instance();
    // A null name skips the search and is reported as an empty one, then takes the same fallback.
    zResource* font = fontName ? rs->FindResource(fontName, zResource::Font) : 0;
    if (!font)
    {
        // a layout or a skin names the font: its text is still shown
        z_printf("%s: Unknown font '%s'!\n", owner, Core::QuotedText(fontName ? fontName : "").Get());
        font = rs->FindResource("GuiDefault", zResource::Font);
    }
    return static_cast<zFont2*>(font);
}

void
zGuiServer::AddCustomFont(const char* fontName, const char* fontFile, const char* typeFace, int height, bool bold,
                          bool italic, bool underline)
{
    z_assert(fontName && fontFile && typeFace);
    zFontDesc desc;
    desc.SetHeight(height);
    desc.SetWeight(bold ? zFontDesc::Bold : zFontDesc::Normal);
    desc.SetItalic(italic);
    desc.SetUnderline(underline);
    desc.SetAntiAliased(true);
    desc.SetTypeFace(typeFace);
    // The file comes on top of the type face, which is the one difference in the description from
    // a system font besides smoothing.
    desc.SetFilename(fontFile);
    DefineFont(fontName, desc);
}

void
zGuiServer::PlaySound(const char* name)
{
    // The current skin decides, so with the system GUI up the sounds come from the system skin.
    zGuiSkin* skin = this->refSkin.get_unsafe();
    if (!skin || !zAudioServer3::HasInstance())
    {
        return;
    }
    if (zSound3* sound = skin->GetSound(name))
    {
        zAudioServer3::Instance()->StartSound(sound);
    }
}

//------------------------------------------------------------------------------
void
zGuiServer::ShowToolTip(const char* text, const vector4& color)
{
    z_assert(text);
    // Marks the tooltip as wanted for this frame; it has to be asked for again each frame to stay
    // up.
    this->toolTipSet = true;
    if (this->refToolTip.isvalid())
    {
        zGuiToolTip* tip = this->refToolTip.get();
        const char* shown = tip->GetText();
        // Colour and text are set only when the text differs. The same text with another colour
        // therefore keeps the colour it had.
        if (0 != strcmp(shown ? shown : "", text))
        {
            tip->SetColor(color);
            tip->SetText(text);
        }
        if (!tip->IsShown())
        {
            ShowWidget(tip);
        }
        return;
    }
    zRoot* found = this->refGui.isvalid() ? this->refGui.get()->Find("Tooltip") : 0;
    if (found)
    {
        // an object of another class under that name is no tooltip
        if (zGuiToolTip* tip = dynamic_cast<zGuiToolTip*>(found))
        {
            this->refToolTip = tip;
            // The first call only finds the tooltip and hides it, setting no text. The next call
            // finds the reference valid, sets the text and goes through ShowWidget, so OnShow is
            // called.
            HideWidget(tip);
        }
    }
}

void
zGuiServer::HideToolTip()
{
    // The shown test keeps OnHide from being called again for a tooltip already hidden.
    if (this->refToolTip.isvalid() && this->refToolTip->IsShown())
    {
        HideWidget(this->refToolTip.get());
    }
}

bool
zGuiServer::IsToolTipShown() const
{
    return this->refToolTip.isvalid() && this->refToolTip.get_unsafe()->IsShown();
}

zGuiWidget*
zGuiServer::GetMouseCursor()
{
    if (!this->refMouseCursor.isvalid() && this->refGui.isvalid())
    {
        // Searched on each call until found, so a cursor created late is still picked up. An
        // object under that name that is no widget counts as none.
        this->refMouseCursor = dynamic_cast<zGuiWidget*>(this->refGui.get()->Find("GuiMouseCursor"));
    }
    zGuiWidget* cursor = this->refMouseCursor.get_unsafe();
    if (cursor && !cursor->IsShown())
    {
        ShowWidget(cursor);
    }
    return cursor;
}

void
zGuiServer::SetDragBox(zGuiWidget* dragBox)
{
    if (dragBox)
    {
        zClass* dragBoxClass = zKernelServer::Instance()->FindClass("zguidragbox");
        // The class is found by its kernel name, and null skips the test and clears the drag box.
        z_assert_as(dragBoxClass && dragBox->IsA(dragBoxClass), "dragBox->IsA(kernelServer->FindClass(\"zguidragbox\"))");
    }
    this->refDragBox = dragBox;
}

zGuiWidget*
zGuiServer::GetDragBox() const
{
    return this->refDragBox.get_unsafe();
}

//------------------------------------------------------------------------------
void
zGuiServer::RegisterEventListener(zGuiWidget* widget)
{
    for (int i = 0; i < this->eventListeners.Size(); i++)
    {
        // A widget already listed isn't added again, so it gets each event once however often it
        // registers.
        if (this->eventListeners[i].get_unsafe() == widget)
        {
            return;
        }
    }
    zRef<zGuiWidget> ref;
    ref = widget;
    this->eventListeners.Append(ref);
}

void
zGuiServer::UnregisterEventListener(zGuiWidget* widget)
{
    for (int i = 0; i < this->eventListeners.Size(); i++)
    {
        if (this->eventListeners[i].get_unsafe() == widget)
        {
            // The entry is emptied, not erased, so a listener may unregister from within OnEvent
            // without shifting the indices PutEvent is walking.
            this->eventListeners[i].invalidate();
            return;
        }
    }
}

/**
    By index, up to the count at the call: listeners that register during
    the delivery get later events only; the array grows, never shrinks,
    until the next Trigger.
*/
void
zGuiServer::PutEvent(const zGuiEvent& event)
{
    const int count = this->eventListeners.Size();
    for (int i = 0; i < count; i++)
    {
        // Read from the array at each step: an earlier listener may have unregistered or released
        // this one, and a registration may have moved the array's storage.
        if (zGuiWidget* w = this->eventListeners[i].get_unsafe())
        {
            w->OnEvent(event);
        }
    }
}

bool
zGuiServer::RunCommand(zGuiWidget* widget, const char* command)
{
    z_assert_as(widget, "who");
    if (!command || !command[0])
    {
        return false;
    }
    zKernelServer* ks = zKernelServer::Instance();
    // Relative paths in the command start from the widget while it runs.
    ks->PushCwd(widget);
    zString result;
    this->refScriptServer->Run(command, result);
    ks->PopCwd();
    // True means only that the command was run; the script's result text is dropped.
    return true;
}

//------------------------------------------------------------------------------
vector2
zGuiServer::ComputeScreenSpaceBrushSize(const char* brushName)
{
    zGuiBrush brush(brushName);
    zGuiResource* resource = brush.GetGuiResource();
    if (!resource)
    {
        return vector2(0.0f, 0.0f);
    }
    const zGuiRect& uv = resource->GetUvRect();
    // Texture share times texels gives pixels, divided by the display size. A brush spanning 0.25
    // of a 256 texel wide texture has 64 pixels, which is 0.0625 of a 1024 pixel wide display.
    return vector2((uv.right - uv.left) * float(resource->GetTextureWidth()) / this->displaySize.x,
                   (uv.bottom - uv.top) * float(resource->GetTextureHeight()) / this->displaySize.y);
}

//------------------------------------------------------------------------------
zGuiRect
zGuiServer::ClampRect(const zGuiRect& r)
{
    zGuiRect c = r;
    const float width = c.right - c.left;
    if (c.left < 0.0f)
    {
        // The width is taken before the edges move, so the size is kept: -0.1 to 0.3 becomes 0 to
        // 0.4. The result fits only if the rectangle is no larger than 1 in that direction.
        c.left = 0.0f;
        c.right = width;
    }
    else if (c.right > 1.0f)
    {
        c.right = 1.0f;
        // 0.8 to 1.1 becomes 0.7 to 1.
        c.left = 1.0f - width;
    }
    const float height = c.bottom - c.top;
    if (c.top < 0.0f)
    {
        c.top = 0.0f;
        c.bottom = height;
    }
    else if (c.bottom > 1.0f)
    {
        c.bottom = 1.0f;
        c.top = 1.0f - height;
    }
    return c;
}

void
zGuiServer::ToggleSystemGui()
{
    z_assert_as(zGfxServer2::HasInstance(), "gfxServer");
    zGfxServer2* gfx = zGfxServer2::Instance();
    if (!this->systemGuiActive)
    {
        // The user's skin, root and cursor mode are saved before any of them is overwritten. The
        // root saved is whichever is current, not necessarily "UserRootWindow".
        this->refUserSkin = this->refSkin.get_unsafe();
        this->refUserRootWindow = this->refRootWindow.get_unsafe();
        this->savedCursorVisibility = gfx->GetCursorVisibility();
        this->cursorVisibilitySaved = true;
        gfx->SetCursorVisibility(zGfxServer2::System);
        zGuiSkin* skin = this->refSystemSkin.get_unsafe();
        // SetSystemSkin must have been called before the first toggle.
        z_assert(skin);
        this->refSkin = skin;
        this->SetRootWindowPointer(this->refSystemRootWindow.get_unsafe());
        this->systemGuiActive = true;
    }
    else
    {
        // The flag limits the restore to one per save, so an old cursor mode isn't applied twice.
        if (this->cursorVisibilitySaved)
        {
            this->cursorVisibilitySaved = false;
            gfx->SetCursorVisibility((zGfxServer2::CursorVisibility)this->savedCursorVisibility);
        }
        zGuiSkin* skin = this->refUserSkin.get_unsafe();
        // A user skin must have been current when the system GUI was switched on, and must still
        // exist.
        z_assert(skin);
        this->refSkin = skin;
        this->SetRootWindowPointer(this->refUserRootWindow.get_unsafe());
        this->systemGuiActive = false;
    }
}
