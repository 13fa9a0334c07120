#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiServer

    The system GUI (kernel class "zguiserver", at "/sys/servers/gui"): the
    GUI root object ("/res/gui") with the two root windows
    "UserRootWindow" and "SystemRootWindow", the skins
    ("/sys/share/rsrc/skins") with a current and a system skin, the
    fonts, the tooltip ("Tooltip") and mouse cursor ("GuiMouseCursor")
    under the GUI root, the drag box, and the event listeners.

    Each frame Trigger hands the frame's input events to the current root
    window (and the tooltip, drag box and cursor) and runs its frame;
    Render draws it. ToggleSystemGui swaps the user root window, skin and
    cursor for the system ones and back. Everything is in screen units,
    0 to 1 across and down, origin top-left; rectangles are left, top,
    right, bottom.

    The class "zguiwindow" must exist before the server is made.
*/
#include <cstdint>
#include "engine/gfx2/zdynamicmesh.h"
#include "engine/gui/zguibrush.h"
#include "engine/gui/zguievent.h"
#include "engine/kernel/zautoref.h"
#include "engine/kernel/zroot.h"
#include "engine/mathlib/vector2.h"
#include "foundation/util/array.h"

class zClass;
class zGuiSkin;
class zGuiToolTip;
class zGuiWidget;
class zGuiWindow;
class matrix44;
class vector3;
class zFont2;
class zInputServer;
class zScriptServer;
class zShader2;
class zTexture2;

class zGuiServer : public zRoot
{
public:
    zGuiServer();
    static zGuiServer* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    // lifecycle and frame
    /// fonts, GUI root, skin folder, root windows, "OnGuiServerOpen"; the user root window at the end
    bool Open();
    /// "OnGuiServerClose", root windows and skins released
    void Close();
    bool IsOpen() const { return this->isOpen; }
    /// the frame's input to the root window, released closed windows, listener compaction
    virtual void Trigger();
    /// draws the root window; hides an unrequested tooltip; drops unused brush textures
    virtual void Render();
    void SetTime(double t) { this->time = t; }
    double GetTime() const { return this->time; }
    void SetDisplaySize(int width, int height);
    const vector2& GetDisplaySize() const { return this->displaySize; }
    /// one display pixel in screen units
    vector2 GetPixelSize() const;

    // drawing (zguiserver_render.cc): screen units map onto the viewport
    /// a skin brush into a screen rectangle; nothing for a brush without a name
    void DrawBrush(const zGuiRect& rect, zGuiBrush& brush);
    /// queues one quad; uvRect is bottom-up as brushes keep it
    void DrawTexture(const zGuiRect& rect, const zGuiRect& uvRect, const vector4& color, zTexture2* texture);
    /// the quads queued so far, then the text at once in the current font
    void DrawText(const char* text, const vector4& color, const zGuiRect& rect, uint32_t flags);
    /// a screen point on the view-space plane the GUI is drawn on
    vector3 ScreenToView(const vector2& point) const;
    /// the model matrix that lays the quad plane (-0.5..0.5) over a screen rectangle
    matrix44 ScreenRectToMatrix(const zGuiRect& rect) const;
    /// installed as the render path's GUI hook while the server is open
    static void RenderHook();

    // root path and windows
    void SetRootPath(const char* path);
    const char* GetRootPath() const;
    /// the GUI root object's direct child of that name; null clears; an unknown name is fatal
    void SetRootWindow(const char* name);
    /// null without a root window
    const char* GetRootWindow() const;
    void SetRootWindowPointer(zGuiWindow* window);
    zGuiWindow* GetRootWindowPointer() const;
    /// a window "window<n>" of the class under the root window; null with a
    /// message when the class is no window class
    zGuiWindow* NewWindow(const char* className, bool visible);
    zGuiWindow* FindWindowByClass(const char* className, zGuiWindow* previous) const;
    void CloseWindowsOfClass(const char* className);

    // skins and fonts
    /// a skin under the skin folder; a name given twice is fatal
    zGuiSkin* NewSkin(const char* name);
    void SetSkin(zGuiSkin* skin);
    zGuiSkin* GetSkin() const;
    void SetSystemSkin(zGuiSkin* skin);
    zGuiSkin* GetSystemSkin() const;
    /// the skin a toggle would make current: the system skin, or while it is shown the user skin
    zGuiSkin* GetOtherSkin() const;
    void AddSystemFont(const char* fontName, const char* typeFace, int height, bool bold, bool italic,
                       bool underline);
    void AddCustomFont(const char* fontName, const char* fontFile, const char* typeFace, int height, bool bold,
                       bool italic, bool underline);
    /// the font resource named fontName; an unknown name gets the message
    /// "<owner>: Unknown font '<name>'!" and the font "GuiDefault" (null without it)
    static zFont2* FindFont(const char* fontName, const char* owner);
    /// a sound of the current skin; nothing when it has none of that name
    void PlaySound(const char* name);

    // input state and tooltips
    /// as computed at the start of the last Trigger
    bool IsMouseOverGui() const { return this->mouseOverGui; }
    /// whether a shown window of the root lies under the point (0..1), or a modal window is open
    bool IsOverGui(const vector2& p);
    const vector2& GetMousePos() const { return this->mousePos; }
    /// the tooltip for this frame
    void ShowToolTip(const char* text, const vector4& color);
    void HideToolTip();
    bool IsToolTipShown() const;
    double GetToolTipFadeInTime() const { return this->toolTipFadeInTime; }
    double GetToolTipDelay() const { return this->toolTipDelay; }
    /// the GUI-drawn cursor, shown; null when there is none
    zGuiWidget* GetMouseCursor();
    void SetDragBox(zGuiWidget* dragBox);
    zGuiWidget* GetDragBox() const;

    // events and commands
    void RegisterEventListener(zGuiWidget* widget);
    /// the entry is removed at the next Trigger
    void UnregisterEventListener(zGuiWidget* widget);
    int GetNumEventListeners() const { return this->eventListeners.Size(); }
    /// every valid listener, synchronously
    void PutEvent(const zGuiEvent& event);
    /// runs a command string with the widget as current object; false for an empty command
    bool RunCommand(zGuiWidget* widget, const char* command);

    // screen operations
    /// a brush's size in screen units (its texels less half a texel each way)
    vector2 ComputeScreenSpaceBrushSize(const char* brushName);
    /// moves the rectangle inside the screen, keeping its size
    static zGuiRect ClampRect(const zGuiRect& rect);
    /// shows or hides the system GUI (root window, skin, cursor)
    void ToggleSystemGui();
    bool IsSystemGuiActive() const { return this->systemGuiActive; }

    void SetGlobalColor(const vector4& c) { this->globalColor = c; }
    const vector4& GetGlobalColor() const { return this->globalColor; }

protected:
    ~zGuiServer() override;

private:
    void ValidateMesh();
    void ValidateShader();
    /// draws the collected quads and opens a new chunk
    void FlushBatch();
    /// opens the dynamic mesh and a chunk of all its vertices
    void BeginBatch();
    /// closes the chunk and the mesh and draws what it holds
    void EndBatch();

    static void ShowWidget(zGuiWidget* w);
    static void HideWidget(zGuiWidget* w);
    zClass* FindKernelClass(const char* name) const;

    static zGuiServer* Singleton;

    zAutoRef<zRoot> refGui;
    zAutoRef<zInputServer> refInputServer;
    zAutoRef<zScriptServer> refScriptServer;
    zRef<zGuiWindow> refRootWindow;
    zRef<zGuiToolTip> refToolTip;
    zRef<zRoot> refSkins;
    zRef<zGuiSkin> refSkin;
    zRef<zGuiWidget> refDragBox;
    zRef<zGuiWidget> refMouseCursor;
    zClass* guiWindowClass;
    int uniqueWindowId;
    bool isOpen;
    vector2 mousePos;
    double time;
    vector4 globalColor;
    bool toolTipSet;
    double toolTipFadeInTime;
    double toolTipDelay;
    Util::Array<zRef<zGuiWidget>> eventListeners;
    zRef<zGuiWindow> refSystemRootWindow;
    zRef<zGuiSkin> refSystemSkin;
    zRef<zGuiWindow> refUserRootWindow;
    zRef<zGuiSkin> refUserSkin;
    bool systemGuiActive;
    vector2 displaySize;
    bool mouseOverGui;
    int savedCursorVisibility;
    bool cursorVisibilitySaved;
    /// the GUI shader of the drawing
    zRef<zShader2> refShader;
    // the quad batch
    zDynamicMesh dynMesh;
    zTexture2* currentTexture;
    vector4 currentColor;
    int maxVertices;
    float* vertexPointer;
    int numVertices;
    /// the shader pass being drawn, -1 outside Render
    int currentPass;
};
