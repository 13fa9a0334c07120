//------------------------------------------------------------------------------
//  zd3d9server.cc
//------------------------------------------------------------------------------
#include "engine/gfx2/zd3d9server.h"
#include "engine/gfx2/zd3d9mesh.h"
#include "engine/gfx2/zd3d9occlusionquery.h"
#include "engine/gfx2/zd3d9shader.h"
#include "engine/gfx2/zvertexcomponents.h"
#include "engine/gfx2/zd3d9texture.h"
#include "engine/gfx2/zinstancebuffer.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/resource/zresourceserver.h"
#include <algorithm>
#include <chrono>
#include <thread>

// Implements the render server on an OpenGL 3.3 device behind an interface shaped like Direct3D 9.
// The constructor opens the window and OpenDisplay opens the device; after that, work nests as
// BeginFrame, BeginScene, state calls and draws, EndScene, PresentScene, EndFrame. Meshes,
// shaders, transforms and targets are recorded in the base class as well as passed on, and the
// draw calls read that record back. Device objects live between OnDeviceRestored and OnDeviceLost,
// which one flag keeps paired across open, reset and close. A single instance exists at a time and
// is reached through a static pointer.
zImplementClass("zd3d9server", zD3D9Server, "zgfxserver2", nullptr)

zD3D9Server* zD3D9Server::Singleton = 0;

namespace
{
// resource types the device restores: mesh, texture, shader, font
const int DeviceResourceTypes = zResource::Mesh | zResource::Texture | zResource::Shader | zResource::Font;

// A plain cast, so both primitive enums must keep the same numeric values. A member added or moved
// in one of them needs the same change in the other, and the compiler will not notice if it is
// forgotten.
Platform::GLDevice::Primitive
GLType(zGfxServer2::PrimitiveType t)
{
    return (Platform::GLDevice::Primitive)t;
}

void
SetVector3(zShader2* shader, zShaderState::Param p, const vector3& v)
{
    shader->SetVector3(p, v);
}

// truncated like a Direct3D colour: c * 255, low 8 bits
uint32_t
ColorByte(float c)
{
    // The mask wraps and does not clamp: 1.0 gives 255 and 0.5 gives 127, but 2.0 gives 510, which
    // wraps to 254. A caller that wants saturation must clamp first.
    return (uint32_t)((int)(c * 255.0f)) & 0xff;
}
} // namespace

//------------------------------------------------------------------------------
zD3D9WindowHandler::zD3D9WindowHandler(zD3D9Server* server) :
    d3d9Server(server),
    windowX(0),
    windowY(0),
    windowWidth(0),
    windowHeight(0)
{
}

//------------------------------------------------------------------------------
void
zD3D9WindowHandler::RestoreWindow()
{
    Platform::Window& window = this->GetWindow();
    z_assert(window.IsOpen());
    z_assert(this->windowOpen);
    window.SetTitle(this->displayMode.GetWindowTitle().Get());
    // The mode's position is relative to the display, so the display's origin is added to get
    // desktop coordinates. On a display that starts at x = 1920, a mode position of 100 becomes
    // 2020.
    int monX = 0, monY = 0, monW = 0, monH = 0;
    window.GetDisplayBounds(&monX, &monY, &monW, &monH);
    if (zDisplayMode2::Fullscreen == this->displayMode.GetType())
    {
        // Fullscreen starts at the display's corner and takes its size from the mode; the position
        // and relative size stored in the mode play no part.
        this->windowX = monX;
        this->windowY = monY;
        this->windowWidth = this->displayMode.GetWidth();
        this->windowHeight = this->displayMode.GetHeight();
    }
    else
    {
        // The mode's size times its relative size, cut to whole pixels: 1280 x 720 at 0.5 gives a
        // 640 x 360 window. The back buffer still gets 1280 x 720, because DeviceOpen sizes it
        // from the unscaled mode.
        this->windowWidth = (int)(this->displayMode.GetWidth() * this->displayMode.GetRelSize());
        this->windowHeight = (int)(this->displayMode.GetHeight() * this->displayMode.GetRelSize());
        this->windowX = this->displayMode.GetXPos() + monX;
        this->windowY = this->displayMode.GetYPos() + monY;
    }
    window.SetSize(this->windowWidth, this->windowHeight);
    window.SetPosition(this->windowX, this->windowY);
    // Called with false as well as true, so that a change away from the always-on-top type also
    // takes the property off the window.
    window.SetAlwaysOnTop(zDisplayMode2::AlwaysOnTop == this->displayMode.GetType());
    window.Restore();
    this->windowMinimized = false;
}

//------------------------------------------------------------------------------
void
zD3D9WindowHandler::OnToggleFullscreenWindowed()
{
    z_assert(this->d3d9Server);
}

//------------------------------------------------------------------------------
bool
zD3D9WindowHandler::OnClose()
{
    z_assert(this->d3d9Server);
    return true;
}

//------------------------------------------------------------------------------
zD3D9Server::zD3D9Server() :
    windowHandler(this),
    featureSet(InvalidFeatureSet),
    deviceOpen(false),
    deviceObjectsLost(true),
    shapeProgram(0),
    shapeInstancedProgram(0),
    shapeVertexBuffer{},
    shapeIndexBuffer{},
    shapeNumIndices{},
    lineProgram(0),
    userVertexBuffer(0),
    userIndexBuffer(0),
    userVertexBytes(0),
    userIndexBytes(0),
    textProgram(0),
    textVertexBuffer(0),
    textVertexBufferBytes(0),
    spriteFont(0),
    inSprite(false),
    quadVertexBuffer(0),
    batchVertexBuffer(0),
    batchVertexBytes(0)
{
    this->textElements.reserve(64);
    z_assert(0 == Singleton);
    // Set before the window opens, so code reached from OpenWindow can already use Instance.
    // HasDevice keeps answering false until DeviceOpen has succeeded.
    Singleton = this;
    if (!this->windowHandler.OpenWindow())
    {
        z_error("zD3D9Server: could not initialize OpenGL!\n%s\n", this->windowHandler.GetError().Get());
    }
    // Reads the GL numbers of the window's context, so it has to come after OpenWindow.
    this->UpdateFeatureSet();
    this->InitDeviceState();
}

//------------------------------------------------------------------------------
zD3D9Server::~zD3D9Server()
{
    z_assert(0 != Singleton);
    // Teardown goes from the inside out: the display with its device, then the default font, then
    // the window that carries the GL context. Singleton is cleared last, since objects released on
    // the way may still ask Instance or HasDevice.
    if (this->displayOpen)
    {
        this->CloseDisplay();
    }
    if (this->refDefaultFont.isvalid())
    {
        this->refDefaultFont->Release();
        this->refDefaultFont.invalidate();
    }
    this->windowHandler.CloseWindow();
    Singleton = 0;
}

//------------------------------------------------------------------------------
zD3D9Server*
zD3D9Server::Instance()
{
    z_assert(Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
bool
zD3D9Server::HasDevice()
{
    // False both without a server and with a server whose device is closed. Objects that can
    // outlive the device, such as occlusion queries, ask here before they call Instance, which
    // asserts when there is no server.
    return Singleton && Singleton->deviceOpen;
}

//------------------------------------------------------------------------------
void
zD3D9Server::UpdateFeatureSet()
{
    // the window's context tells what the device will offer
    Platform::Window& w = this->windowHandler.GetWindow();
    // Passes 3.3 and everything above it, so 3.3 and 4.0 go on while 3.2 and 2.1 end in the error.
    // The minor number counts only when the major one is exactly 3.
    if (w.GetGLMajor() < 3 || (w.GetGLMajor() == 3 && w.GetGLMinor() < 3))
    {
        z_error("Graphics hardware is too old for this game\n(at least OpenGL 3.3 required)!");
    }
    // GL 3.0 and later render into float colour targets
    this->featureSet = DX9FLT;
    // Prints what was detected; GetFeatureSet can still answer with an override.
    z_printf("zD3D9Server detected feature set '%s' (pre-override)\n", Core::QuotedText(FeatureSetToString((FeatureSet)this->featureSet)).Get());
}

//------------------------------------------------------------------------------
void
zD3D9Server::InitDeviceState()
{
    // the chip workarounds name adapters that have no OpenGL 3.3 driver
    this->deviceWorkaround = 0;
}

//------------------------------------------------------------------------------
zMesh2*
zD3D9Server::NewMesh(const zString& name)
{
    // A name already in use can yield an existing object that is loaded, which is why
    // LoadDeviceShader and NewRenderTarget look at the state before they load. The cast is
    // unchecked, so the class named here must derive from zMesh2; the same holds for the three
    // methods that follow.
    return (zMesh2*)this->NewSharedResource("zd3d9mesh", name, zResource::Mesh);
}

zTexture2*
zD3D9Server::NewTexture(const zString& name)
{
    return (zTexture2*)this->NewSharedResource("zd3d9texture", name, zResource::Texture);
}

zShader2*
zD3D9Server::NewShader(const zString& name)
{
    return (zShader2*)this->NewSharedResource("zd3d9shader", name, zResource::Shader);
}

//------------------------------------------------------------------------------
zFont2*
zD3D9Server::NewFont(const zString& name, const zFontDesc& desc)
{
    zFont2* font = (zFont2*)this->NewSharedResource("zd3d9font", name, zResource::Font);
    z_assert(font);
    // The description goes to whatever object the name yields, new or shared, so fonts with
    // different descriptions need different names.
    font->SetFontDesc(desc);
    return font;
}

//------------------------------------------------------------------------------
zTexture2*
zD3D9Server::NewRenderTarget(const zString& name, int width, int height, zTexture2::Format format, int usageFlags,
                             bool multiSample)
{
    zTexture2* renderTarget = this->NewTexture(name);
    z_assert(renderTarget);
    // A target that is no longer unloaded is returned as it is, and the size, format, usage and
    // multisample arguments then have no effect. A caller that needs another size has to use
    // another name or unload the target first.
    if (zResource::Unloaded != renderTarget->GetState())
    {
        return renderTarget;
    }
    z_assert(0 != (usageFlags & (zTexture2::RenderTargetColor | zTexture2::CreateEmpty)));
    // All properties must be set before Load, because there is no image file from which they could
    // be read.
    renderTarget->SetUsage(usageFlags);
    renderTarget->SetWidth(width);
    renderTarget->SetHeight(height);
    renderTarget->SetDepth(1);
    renderTarget->SetFormat(format);
    renderTarget->SetType(zTexture2::TEXTURE_2D);
    renderTarget->SetMultiSample(multiSample);
    if (!renderTarget->Load())
    {
        // Gives back the reference that NewTexture handed out. The caller receives 0 and has
        // nothing to release.
        renderTarget->Release();
        return 0;
    }
    return renderTarget;
}

//------------------------------------------------------------------------------
zOcclusionQuery*
zD3D9Server::NewOcclusionQuery()
{
    // Unlike the named resources above, a query object is not shared: each call makes a new one.
    // It finds this server through Instance.
    return new zD3D9OcclusionQuery;
}

//------------------------------------------------------------------------------
void zD3D9Server::SetDisplayMode(const zDisplayMode2& mode) { this->windowHandler.SetDisplayMode(mode); }
zDisplayMode2 zD3D9Server::GetDisplayMode() const { return this->windowHandler.GetDisplayMode(); }

//------------------------------------------------------------------------------
std::vector<zDisplayMode2>
zD3D9Server::GetDisplayModes()
{
    std::vector<zDisplayMode2> modes;
    // Only width and height are known here; the other properties of each entry keep the defaults
    // of zDisplayMode2.
    for (const auto& wh : Platform::ListDisplayModes())
    {
        zDisplayMode2 m;
        m.SetWidth(wh.first);
        m.SetHeight(wh.second);
        modes.push_back(m);
    }
    return modes;
}

//------------------------------------------------------------------------------
zGfxServer2::FeatureSet
zD3D9Server::GetFeatureSet()
{
    // InvalidFeatureSet stands for "no override". A set override wins whether it lies below or
    // above the detected value.
    if (InvalidFeatureSet != this->featureSetOverride)
    {
        return (FeatureSet)this->featureSetOverride;
    }
    return (FeatureSet)this->featureSet;
}

//------------------------------------------------------------------------------
bool
zD3D9Server::AreVertexShadersEmulated()
{
    z_assert_as(this->deviceOpen, "this->d3d9Device");
    return false;
}

//------------------------------------------------------------------------------
bool
zD3D9Server::DeviceOpen()
{
    // Opening needs a closed device and an open but minimized window. The window is restored as
    // the last step, when device, shapes, resources and render states are ready.
    z_assert_as(!this->deviceOpen, "!this->d3d9Device");
    z_assert(this->windowHandler.IsWindowOpen());
    z_assert(this->windowHandler.IsWindowMinimized());
    z_assert(!this->inBeginScene);
    z_printf("zD3D9Server::DeviceOpen()\n");
    this->windowHandler.AdjustWindowForChange();
    std::string error;
    if (!this->device.Open(&this->windowHandler.GetWindow(), &error))
    {
        z_error("zD3D9Server: Could not create d3d device!\nDirectX Error is: %s\n", error.c_str());
    }
    // Must precede the calls below: InitRenderStates asserts the flag, and HasDevice reports it to
    // objects that are loaded during OnDeviceRestored.
    this->deviceOpen = true;
    const zDisplayMode2& mode = this->windowHandler.GetDisplayMode();
    // An interval of 1 ties each present to the vertical blank, 0 presents without waiting.
    this->windowHandler.GetWindow().SetSwapInterval(mode.GetVerticalSync() ? 1 : 0);
    this->device.SetBackBufferSize(mode.GetWidth(), mode.GetHeight());
    this->CreateShapes();
    // True asks for a full load, the counterpart of the full unload in DeviceClose.
    this->OnDeviceRestored(true);
    this->InitRenderStates();
    this->windowHandler.RestoreWindow();
    return true;
}

//------------------------------------------------------------------------------
void
zD3D9Server::DeviceClose()
{
    z_assert_as(this->deviceOpen, "this->d3d9Device");
    z_assert(this->windowHandler.IsWindowOpen());
    z_printf("zD3D9Server::DeviceClose()\n");
    // Everything that owns GL objects lets go of them while the device is still open: resources
    // and shaders first, then the effect pool, the cached programs and the shapes. The flag drops
    // only after that, because UnbindDeviceState, called from OnDeviceLost, asserts it.
    this->OnDeviceLost(true);
    this->effectPool.Clear();
    this->programCache.Clear(this->device);
    this->ReleaseShapes();
    this->device.Close();
    this->deviceOpen = false;
    // Returns the window to the minimized state that DeviceOpen asserts, so the display can be
    // opened again.
    this->windowHandler.MinimizeWindow();
}

//------------------------------------------------------------------------------
bool
zD3D9Server::OpenDisplay()
{
    z_assert(!this->displayOpen);
    if (!this->DeviceOpen())
    {
        return false;
    }
    // Comes after the device is open and before the first scene, since BeginScene asserts
    // displayOpen.
    zGfxServer2::OpenDisplay();
    // Shows one black frame right away, so the window has defined contents before the game draws.
    // Each End call runs only if its Begin succeeded, so a refused frame or scene leaves nothing
    // half open.
    if (this->BeginFrame())
    {
        if (this->BeginScene())
        {
            this->Clear(AllBuffers, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0);
            this->EndScene();
            this->PresentScene();
        }
        this->EndFrame();
    }
    return true;
}

//------------------------------------------------------------------------------
void
zD3D9Server::CloseDisplay()
{
    z_assert(this->displayOpen);
    // The reverse of OpenDisplay: the device closes while the display still counts as open, then
    // the base class closes its side.
    this->DeviceClose();
    zGfxServer2::CloseDisplay();
}

//------------------------------------------------------------------------------
bool zD3D9Server::Trigger() { return this->windowHandler.Trigger(); }

//------------------------------------------------------------------------------
int
zD3D9Server::GetNumStencilBits() const
{
    z_assert_as(this->deviceOpen, "this->d3d9Device");
    return this->device.GetStencilBits();
}

//------------------------------------------------------------------------------
int
zD3D9Server::GetNumDepthBits() const
{
    z_assert_as(this->deviceOpen, "this->d3d9Device");
    return this->device.GetDepthBits();
}

//------------------------------------------------------------------------------
void
zD3D9Server::SetScissorRect(const rectangle& r)
{
    z_assert_as(this->deviceOpen, "this->d3d9Device");
    // The rectangle is kept in fractions of the target, and UpdateScissorRect turns it into
    // pixels. It has to be stored first, because the conversion reads the stored copy.
    zGfxServer2::SetScissorRect(r);
    this->UpdateScissorRect();
}

//------------------------------------------------------------------------------
void
zD3D9Server::SetClipPlanes(const std::vector<plane>& planes)
{
    z_assert_as(this->deviceOpen, "this->d3d9Device");
    zGfxServer2::SetClipPlanes(planes);
    float p[Platform::GLDevice::MaxClipPlanes][4];
    // Planes beyond the device's limit are not sent, though the base class receives the full list.
    // With an empty list k is 0 and no element of p is filled or needed.
    int k = std::min((int)planes.size(), (int)Platform::GLDevice::MaxClipPlanes);
    for (int i = 0; i < k; i++)
    {
        p[i][0] = planes[i].a;
        p[i][1] = planes[i].b;
        p[i][2] = planes[i].c;
        p[i][3] = planes[i].d;
    }
    this->device.SetClipPlanes(&p[0][0], k);
}

//------------------------------------------------------------------------------
void
zD3D9Server::EvictManagedResources()
{
    // The GL driver manages texture and buffer memory by itself, so nothing is left to do here but
    // check the device.
    z_assert_as(this->deviceOpen, "this->d3d9Device");
}

//------------------------------------------------------------------------------
void
zD3D9Server::InitRenderStates()
{
    z_assert_as(this->deviceOpen, "this->d3d9Device");
    // The camera is kept in this object and outlives a device reset, while device state does not,
    // so it is set again together with the culling and depth state.
    this->SetCamera(this->camera);
    this->device.SetCullMode(Platform::GLDevice::CullCW);
    this->device.SetDepthState(true, true);
}

//------------------------------------------------------------------------------
void
zD3D9Server::OnDeviceRestored(bool reload)
{
    // OnDeviceLost must have released the shared shader before. This is checked ahead of the flag
    // below, so a repeated restore with the shader still held stops here.
    z_assert(!this->refSharedShader.isvalid());
    // The flag starts out true, so the first open passes. Later each loss allows one restore.
    if (!this->deviceObjectsLost)
    {
        return;
    }
    this->deviceObjectsLost = false;
    zResourceServer* rs = zResourceServer::HasInstance() ? zResourceServer::Instance() : 0;
    // The two branches mirror those of OnDeviceLost: unload and reload belong to close and open,
    // OnLost and OnRestored to a reset. The argument must match the one given at the loss, or
    // resources that were unloaded would merely be told that the device is back.
    if (reload)
    {
        if (rs)
            rs->LoadResources(DeviceResourceTypes);
        this->instanceBufferRegistry->ReloadAll();
    }
    else
    {
        if (rs)
            rs->OnRestored(DeviceResourceTypes);
        this->instanceBufferRegistry->OnRestored();
    }
    // The image has to be applied anew to the restored device, and without the flag UpdateCursor
    // would return at once.
    this->cursorDirty = true;
    this->UpdateCursor();
    z_assert(!this->refShapeShader.isvalid());
    // shader resources are shared through the resource server
    if (rs && zFileServer2::HasInstance())
    {
        // Either reference can end up empty when its effect fails to load. Code that uses them
        // therefore tests isvalid or the pointer from get_unsafe, and the server goes on without
        // shared parameters.
        this->refShapeShader = this->LoadDeviceShader("shape", "shaders:shape.fx");
        this->refSharedShader = this->LoadDeviceShader("shared", "shaders:shared.fx");
    }
    // Repeated now that the shared shader is in place, because SetTransform sends nothing while
    // there is none.
    this->SetCamera(this->camera);
    this->RestoreTextRendering();
}

//------------------------------------------------------------------------------
zShader2*
zD3D9Server::LoadDeviceShader(const char* name, const char* file)
{
    zShader2* shader = this->NewShader(name);
    // The shader may be loaded already, by LoadResources or by another user of the name; then only
    // the reference is taken. The caller holds one reference for a non-null result, which
    // OnDeviceLost gives back. After a failed load the reference is released here.
    if (!shader->IsLoaded())
    {
        shader->SetFilename(file);
        if (!shader->Load())
        {
            shader->Release();
            return 0;
        }
    }
    return shader;
}

//------------------------------------------------------------------------------
void
zD3D9Server::OnDeviceLost(bool unload)
{
    // a second loss (a reset that failed) finds nothing left to release
    if (this->deviceObjectsLost)
    {
        return;
    }
    // Set before the work starts, so a nested or repeated call returns above.
    this->deviceObjectsLost = true;
    this->ReleaseTextRendering();
    // Bindings go before the objects: program, streams and indices come off the device and the
    // remembered meshes are dropped, so nothing below is deleted while it is still bound.
    this->UnbindDeviceState();
    zResourceServer* rs = zResourceServer::HasInstance() ? zResourceServer::Instance() : 0;
    if (unload)
    {
        if (rs)
            rs->UnloadResources(DeviceResourceTypes);
        this->instanceBufferRegistry->UnloadAll();
    }
    else
    {
        if (rs)
            rs->OnLost(DeviceResourceTypes);
        this->instanceBufferRegistry->OnLost();
    }
    // Both shaders are given back for a plain reset as well as for a close, because
    // OnDeviceRestored asserts that the two references are empty and then fetches them again.
    if (this->refShapeShader.isvalid())
    {
        this->refShapeShader->Release();
        this->refShapeShader.invalidate();
    }
    if (this->refSharedShader.isvalid())
    {
        this->refSharedShader->Release();
        this->refSharedShader.invalidate();
    }
}

//------------------------------------------------------------------------------
bool
zD3D9Server::TestResetDevice()
{
    z_assert_as(this->deviceOpen, "this->d3d9Device");
    Platform::GLDevice::Status status = this->device.TestCooperativeLevel();
    if (Platform::GLDevice::Ok == status)
    {
        return true;
    }
    // Still lost, so a reset cannot work yet. BeginFrame passes the false on, and the next frame
    // asks again.
    if (Platform::GLDevice::DeviceNotReset != status)
    {
        return false;
    }
    // When Reset fails, the objects stay marked as lost. A later attempt calls OnDeviceLost again,
    // which then returns at once, and goes on to the next Reset.
    this->OnDeviceLost(false);
    if (!this->device.Reset())
    {
        z_printf("zD3D9Server: Failed to reset d3d device!\n");
        return false;
    }
    z_printf("zD3D9Server: Device reset!\n");
    this->OnDeviceRestored(false);
    // The reset puts the device back to its defaults, so camera, culling and depth state are set
    // once more.
    this->InitRenderStates();
    return true;
}

//------------------------------------------------------------------------------
void
zD3D9Server::WaitWhileDeviceLost()
{
    // Blocks the caller and tests about ten times a second, with Trigger in between so the window
    // handler keeps running. DeviceNotReset ends the loop too; the dialog box methods handle it
    // with the reset that follows.
    while (Platform::GLDevice::DeviceLost == this->device.TestCooperativeLevel())
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        this->Trigger();
    }
}

//------------------------------------------------------------------------------
void
zD3D9Server::EnterDialogBoxMode()
{
    z_assert(this->windowHandler.GetDisplayMode().GetDialogBoxMode());
    z_assert_as(this->deviceOpen, "this->d3d9Device");
    this->WaitWhileDeviceLost();
    zGfxServer2::EnterDialogBoxMode();
    // A full cycle of loss, reset and restore with the resources kept, as the false in both calls
    // says. The loss has to come first, while the old device objects can still be released.
    this->OnDeviceLost(false);
    this->device.Reset();
    this->InitRenderStates();
    this->OnDeviceRestored(false);
}

//------------------------------------------------------------------------------
void
zD3D9Server::LeaveDialogBoxMode()
{
    z_assert(this->windowHandler.GetDisplayMode().GetDialogBoxMode());
    z_assert_as(this->deviceOpen, "this->d3d9Device");
    this->WaitWhileDeviceLost();
    zGfxServer2::LeaveDialogBoxMode();
    // On leaving, a device that is not ready is left as it is. The TestResetDevice call in the
    // next BeginFrame takes care of it.
    if (Platform::GLDevice::Ok != this->device.TestCooperativeLevel())
    {
        return;
    }
    this->OnDeviceLost(false);
    this->device.Reset();
    this->InitRenderStates();
    this->OnDeviceRestored(false);
}

//------------------------------------------------------------------------------
vector2
zD3D9Server::GetRenderTargetSize() const
{
    // Without a target texture the answer is the mode's size, which is also the back buffer's; a
    // window scaled by the relative size does not change it. Scissor pixels and the shader's
    // resolution values are both derived from this.
    if (this->refRenderTarget.isvalid())
    {
        zTexture2* t = this->refRenderTarget.get_unsafe();
        return vector2((float)t->GetWidth(), (float)t->GetHeight());
    }
    const zDisplayMode2& mode = this->windowHandler.GetDisplayMode();
    return vector2((float)mode.GetWidth(), (float)mode.GetHeight());
}

//------------------------------------------------------------------------------
void
zD3D9Server::UpdateScissorRect()
{
    // The corners are fractions of the target, cut to whole pixels. On a 1280 x 720 target, a
    // rectangle from (0.25, 0.5) to (1, 1) gives left 320, top 360, right 1280 and bottom 720.
    vector2 size = this->GetRenderTargetSize();
    const rectangle& r = this->scissorRect;
    int left = r.vmin.x > 0.0f ? (int)(r.vmin.x * size.x) : 0;
    int top = (int)(r.vmin.y * size.y);
    int right = (int)(r.vmax.x * size.x);
    int bottom = (int)(r.vmax.y * size.y);
    // the whole target needs no test
    if (left <= 0 && top <= 0 && right >= (int)size.x && bottom >= (int)size.y)
    {
        // Four zeros stand for "no scissor test", not for an empty area.
        this->device.SetScissor(0, 0, 0, 0);
    }
    else
    {
        this->device.SetScissor(left, top, right, bottom);
    }
}

//------------------------------------------------------------------------------
void
zD3D9Server::UpdateCursor()
{
    if (!this->cursorDirty)
    {
        return;
    }
    // Cleared before the work, because the loading branch sets it again to get another call at the
    // next frame.
    this->cursorDirty = false;
    bool haveImage = false;
    if (this->mouseCursor.GetTexture())
    {
        zD3D9Texture* tex = (zD3D9Texture*)this->mouseCursor.GetTexture();
        if (!tex->IsLoaded())
        {
            // loaded now, applied at the next frame
            bool mouseCursorLoaded = tex->Load();
            z_assert(mouseCursorLoaded);
            this->cursorDirty = true;
        }
        else
        {
            std::vector<unsigned char> bgra;
            // True only if the pixels could be read and the platform took the image. The && keeps
            // SetCursorImage from being called with pixels that were not read.
            haveImage = tex->ReadPixelsBGRA(&bgra) &&
                        Platform::SetCursorImage(bgra.data(), tex->GetWidth(), tex->GetHeight(),
                                                 this->mouseCursor.GetHotspotX(), this->mouseCursor.GetHotspotY());
            if (!haveImage)
            {
                z_printf("In zD3D9Server::UpdateCursor(): SetCursorProperties() failed!\n");
            }
        }
    }
    // Visibility is applied even when the image is still loading or has failed. Custom then keeps
    // an image that was set earlier, and shows the system cursor only if there is none.
    switch (this->cursorVisibility)
    {
    case System:
        Platform::SetSystemCursorImage();
        Platform::ShowSystemCursor(true);
        break;
    case None:
    case Gui: Platform::ShowSystemCursor(false); break;
    case Custom:
        // the cursor image takes the system cursor's place
        if (!haveImage && !Platform::HasCursorImage())
            Platform::SetSystemCursorImage();
        Platform::ShowSystemCursor(true);
        break;
    default: break;
    }
}

//------------------------------------------------------------------------------
bool
zD3D9Server::BeginFrame()
{
    if (!zGfxServer2::BeginFrame())
    {
        return false;
    }
    if (!this->TestResetDevice())
    {
        // The base class has already begun the frame at this point. Taking its flag back leaves
        // the server as if BeginFrame had not been called, so after false the caller must not call
        // EndFrame.
        this->inBeginFrame = false;
        return false;
    }
    this->UpdateCursor();
    if (this->refSharedShader.isvalid())
    {
        // Set once per frame, so all scenes of a frame see the same time.
        this->refSharedShader->SetFloat(zShaderState::Time, (float)this->time);
    }
    return true;
}

//------------------------------------------------------------------------------
void zD3D9Server::EndFrame() { zGfxServer2::EndFrame(); }

//------------------------------------------------------------------------------
bool
zD3D9Server::BeginScene()
{
    z_assert(this->displayOpen);
    if (!zGfxServer2::BeginScene())
    {
        return false;
    }
    z_assert_as(this->deviceOpen, "this->d3d9Device");
    // Held at false while the scene is set up; the draw calls, which assert it, are allowed only
    // after the unbind below.
    this->inBeginScene = false;
    if (this->refSharedShader.isvalid())
    {
        vector2 size = this->GetRenderTargetSize();
        this->refSharedShader->SetVector4(zShaderState::DisplayResolution, vector4(size.x, size.y, 0.0f, 0.0f));
        // Half a pixel in texture coordinates: 0.5 / 1280 is about 0.00039. Both vectors follow
        // the current target and are sent only here, so a target should be chosen before its scene
        // begins.
        this->refSharedShader->SetVector4(zShaderState::HalfPixelSize,
                                          vector4(0.5f / size.x, 0.5f / size.y, 0.0f, 0.0f));
    }
    // Each scene starts with no program, stream or index buffer and with no remembered mesh, so
    // SetMesh cannot skip a bind because of what the previous scene used.
    this->UnbindDeviceState();
    this->inBeginScene = true;
    return true;
}

//------------------------------------------------------------------------------
void
zD3D9Server::EndScene()
{
    z_assert(this->inBeginScene);
    z_assert_as(this->deviceOpen, "this->d3d9Device");
    // GL errors are checked once per scene, so a message names the scene's end and not the call
    // that raised the error.
    this->device.CheckErrors("zD3D9Server::EndScene()");
    zGfxServer2::EndScene();
}

//------------------------------------------------------------------------------
void
zD3D9Server::PresentScene()
{
    // Presenting belongs between EndScene and the next BeginScene.
    z_assert(!this->inBeginScene);
    z_assert_as(this->deviceOpen, "this->d3d9Device");
    this->device.Present();
    zGfxServer2::PresentScene();
}

//------------------------------------------------------------------------------
void
zD3D9Server::Clear(int flags, float red, float green, float blue, float alpha, float z, int stencil)
{
    int deviceFlags = 0;
    if (flags & ColorBuffer)
        deviceFlags |= Platform::GLDevice::ClearTarget;
    if (flags & DepthBuffer)
        deviceFlags |= Platform::GLDevice::ClearZBuffer;
    // The stencil request is dropped when the depth buffer has no stencil bits; colour and depth
    // are cleared all the same.
    if ((flags & StencilBuffer) && this->device.GetStencilBits() > 0)
        deviceFlags |= Platform::GLDevice::ClearStencil;
    // Packed as 0xAARRGGBB: opaque red, (1, 0, 0) with alpha 1, gives 0xFFFF0000. ColorByte keeps
    // each part within its own eight bits, so an out-of-range value cannot spill into its
    // neighbour.
    uint32_t argb = (ColorByte(alpha) << 24) | (ColorByte(red) << 16) | (ColorByte(green) << 8) | ColorByte(blue);
    this->device.Clear(deviceFlags, argb, z, stencil);
}

//------------------------------------------------------------------------------
void
zD3D9Server::UnbindDeviceState()
{
    z_assert_as(this->deviceOpen, "0 != this->d3d9Device");
    this->device.UseProgram(0);
    for (int i = 0; i < Platform::GLDevice::MaxStreams; i++)
    {
        this->device.SetStream(i, 0, 0, 0);
    }
    this->device.SetIndices(0, false);
    // The remembered meshes must go together with the streams. SetMesh compares against them and
    // would otherwise skip the bind of a mesh that is no longer on the device.
    this->refVertexMesh.invalidate();
    this->refIndexMesh.invalidate();
}

//------------------------------------------------------------------------------
void
zD3D9Server::SetTransform(TransformType type, const matrix44& matrix)
{
    // Comes first, because the matrices sent below, the inverse and combined ones included, are
    // read from this->transform.
    zGfxServer2::SetTransform(type, matrix);
    // Before the shaders are loaded and after a device loss there is no shared shader; the matrix
    // is then stored but not sent.
    zShader2* shader = this->refSharedShader.get_unsafe();
    if (!shader)
    {
        return;
    }
    // With the MvpOnly hint the separate matrices and EyePos are left out. The combined matrix is
    // still sent, and so are ModelEyePos and EyeDir where they change.
    bool all = !this->GetHint(MvpOnly);
    const matrix44* t = this->transform;
    switch (type)
    {
    case Model:
        if (all)
        {
            shader->SetMatrix(zShaderState::Model, t[Model]);
            shader->SetMatrix(zShaderState::InvModel, t[InvModel]);
            shader->SetMatrix(zShaderState::ModelView, t[ModelView]);
            shader->SetMatrix(zShaderState::InvModelView, t[InvModelView]);
        }
        break;
    case View:
        if (all)
        {
            shader->SetMatrix(zShaderState::View, t[View]);
            shader->SetMatrix(zShaderState::InvView, t[InvView]);
            shader->SetMatrix(zShaderState::ModelView, t[ModelView]);
            shader->SetMatrix(zShaderState::InvModelView, t[InvModelView]);
            SetVector3(shader, zShaderState::EyePos, t[InvView].pos_component());
        }
        break;
    case Projection:
        if (all)
        {
            shader->SetMatrix(zShaderState::Projection, t[Projection]);
        }
        break;
    default:
        // Other types, Light among them, are stored by the base class and not sent from here;
        // AddLight sends what a light needs.
        return;
    }
    shader->SetMatrix(zShaderState::ModelViewProjection, t[ModelViewProjection]);
    if (Model == type || View == type)
    {
        // The position part of the inverse model-view matrix is the eye in model space. It depends
        // on both matrices, so a change of either one sends it again.
        SetVector3(shader, zShaderState::ModelEyePos, t[InvModelView].pos_component());
    }
    if (View == type)
    {
        SetVector3(shader, zShaderState::EyeDir, -t[View].z_component());
    }
}

//------------------------------------------------------------------------------
int
zD3D9Server::AddLight(const zLight& light)
{
    z_assert(light.GetRange() > 0.0f);
    int num = zGfxServer2::AddLight(light);
    // In modes 0 and 1 the light's transform becomes the current Light transform. In any other
    // mode the light is only handed to the base class.
    if (0 == this->lightingMode || 1 == this->lightingMode)
    {
        this->SetTransform(Light, light.GetTransform());
    }
    if (1 == this->lightingMode)
    {
        zShader2* shader = this->refSharedShader.get_unsafe();
        z_assert(shader);
        const matrix44& lm = this->transform[Light];
        // A directional light has no position, so LightPos carries the z axis of its transform
        // instead; an effect has to read LightType to know which of the two it got. Each parameter
        // is tested first, so values that the effect does not use are not sent.
        if (shader->IsParameterUsed(zShaderState::LightPos))
            SetVector3(shader, zShaderState::LightPos,
                       zLight::Directional == light.GetType() ? lm.z_component() : lm.pos_component());
        if (shader->IsParameterUsed(zShaderState::LightType))
            shader->SetInt(zShaderState::LightType, light.GetType());
        if (shader->IsParameterUsed(zShaderState::LightRange))
            shader->SetFloat(zShaderState::LightRange, light.GetRange());
        if (shader->IsParameterUsed(zShaderState::LightDiffuse))
            shader->SetVector4(zShaderState::LightDiffuse, light.GetDiffuse());
        if (shader->IsParameterUsed(zShaderState::LightSpecular))
            shader->SetVector4(zShaderState::LightSpecular, light.GetSpecular());
        if (shader->IsParameterUsed(zShaderState::LightAmbient))
            shader->SetVector4(zShaderState::LightAmbient, light.GetAmbient());
        if (shader->IsParameterUsed(zShaderState::LightBackColor))
            shader->SetVector4(zShaderState::LightBackColor, light.GetBackLightColor());
        if (shader->IsParameterUsed(zShaderState::LightBackFactor))
            shader->SetFloat(zShaderState::LightBackFactor, light.GetBackLightFactor());
        if (shader->IsParameterUsed(zShaderState::ShadowIndex))
            shader->SetVector4(zShaderState::ShadowIndex, light.GetShadowLightMask());
    }
    return num;
}

//------------------------------------------------------------------------------
void
zD3D9Server::SetMesh(zMesh2* vertexMesh, zMesh2* indexMesh)
{
    z_assert_as(this->deviceOpen, "this->d3d9Device");
    // Without a vertex mesh the indices are unbound too, whatever indexMesh is. The base call at
    // the end records the change.
    if (!vertexMesh)
    {
        this->device.SetStream(0, 0, 0, 0);
        this->device.SetIndices(0, false);
    }
    else if (vertexMesh != this->refVertexMesh.get_unsafe() || indexMesh != this->refIndexMesh.get_unsafe())
    {
        // Reached only when one of the two meshes differs from the remembered pair. The casts are
        // unchecked, so both must be zD3D9Mesh objects, as NewMesh makes them.
        zD3D9Mesh* vm = (zD3D9Mesh*)vertexMesh;
        zD3D9Mesh* im = (zD3D9Mesh*)indexMesh;
        z_assert_as(vm->GetVertexBuffer(), "d3dVBuf");
        z_assert_as(!vm->GetVertexDeclaration().empty(), "d3dVDecl");
        unsigned indices = 0;
        // A missing index mesh or one without indices binds index buffer 0, which is enough for
        // Draw and DrawNS. A mesh that claims indices must have a buffer.
        if (im && im->GetNumIndices() > 0)
        {
            indices = im->GetIndexBuffer();
            z_assert_as(indices, "d3dIBuf");
        }
        // The vertex width counts floats while the stream wants bytes: 8 floats give a stride of
        // 32.
        this->device.SetStream(0, vm->GetVertexBuffer(), vm->GetVertexWidth() * (int)sizeof(float), 0);
        this->device.SetVertexElements(vm->GetVertexDeclaration());
        this->device.SetIndices(indices, false);
    }
    // Follows the device calls, because the comparison above needs the pair that was set before.
    zGfxServer2::SetMesh(vertexMesh, indexMesh);
}

//------------------------------------------------------------------------------
void
zD3D9Server::SetShader(zShader2* shader)
{
    // Setting the current shader again is free, so callers need not track it themselves.
    if (shader != this->refShader.get_unsafe())
    {
        zGfxServer2::SetShader(shader);
    }
}

//------------------------------------------------------------------------------
void
zD3D9Server::SetRenderTarget(zTexture2* t)
{
    z_assert_as(this->deviceOpen, "this->d3d9Device");
    if (this->refRenderTarget.isvalid())
    {
        // The old target is resolved before it is replaced, so that its multisampled contents are
        // in the texture by the time something samples from it.
        this->refRenderTarget->ResolveMultiSample();
    }
    zGfxServer2::SetRenderTarget(t);
    zD3D9Texture* target = (zD3D9Texture*)t;
    // A null texture selects the back buffer. A texture without a GL target falls back to it as
    // well, after a message.
    if (target && target->GetGLRenderTarget())
    {
        this->device.SetRenderTarget(target->GetGLRenderTarget(), target->GetWidth(), target->GetHeight());
    }
    else
    {
        if (target)
        {
            z_printf("zD3D9Server: Failed to set render target on d3d device!\n");
        }
        this->device.SetRenderTarget(0, 0, 0);
    }
    // The scissor rectangle is stored in fractions, so its pixels change with the size of the
    // target. This must follow the base call, since the size comes from the recorded target.
    this->UpdateScissorRect();
}

//------------------------------------------------------------------------------
void
zD3D9Server::CopyRenderTargetToTexture(zTexture2* srcRenderTarget, zTexture2* toPlainSurfaceTexture)
{
    z_assert(0 != toPlainSurfaceTexture);
    z_assert(toPlainSurfaceTexture->GetType() == zTexture2::TEXTURE_PLAINSURFACE);
    z_assert_as(this->deviceOpen, "this->d3d9Device");
    zD3D9Texture* dst = (zD3D9Texture*)toPlainSurfaceTexture;
    std::vector<unsigned char>& surface = dst->GetPlainSurface();
    z_assert_as(!surface.empty(), "0 != dstSurface");
    zD3D9Texture* src = (zD3D9Texture*)srcRenderTarget;
    z_assert_as(!src || src->GetGLRenderTarget(), "0 != srcSurface");
    // A null source means the back buffer, whose size comes from the device.
    int srcWidth = src ? src->GetWidth() : this->device.GetBackBufferWidth();
    int srcHeight = src ? src->GetHeight() : this->device.GetBackBufferHeight();
    // R32F is copied only from R32F and keeps its float values; every other accepted copy goes
    // through 8 bits per channel.
    const bool floats = src && zTexture2::R32F == dst->GetFormat() && zTexture2::R32F == src->GetFormat();
    // Nothing is scaled or converted to another size: 1280 x 720 goes only into 1280 x 720. On a
    // mismatch the surface keeps its old contents and the caller sees no more than the message.
    if (srcWidth != dst->GetWidth() || srcHeight != dst->GetHeight() ||
        (!floats && zTexture2::A8R8G8B8 != dst->GetFormat() && zTexture2::X8R8G8B8 != dst->GetFormat()))
    {
        z_printf("zD3D9Server::CopyRenderTargetToTexture(): GetRenderTargetData() failed (sizes or formats differ)\n");
        return;
    }
    // read the source with it bound, then return to the current target
    unsigned current = this->device.GetRenderTarget();
    int curW = this->device.GetTargetWidth(), curH = this->device.GetTargetHeight();
    this->device.SetRenderTarget(src ? src->GetGLRenderTarget() : 0, srcWidth, srcHeight);
    if (floats)
    {
        // one float per texel, rows from the top as for every render target
        z_assert(surface.size() == (size_t)srcWidth * srcHeight * sizeof(float));
        // Writes straight into the surface at 4 bytes per texel, hence the exact size asserted
        // above: 64 x 64 texels need 16384 bytes.
        this->device.ReadPixelsRed(0, 0, srcWidth, srcHeight, (float*)surface.data());
        this->device.SetRenderTarget(current, curW, curH);
        return;
    }
    std::vector<unsigned char> rgba((size_t)srcWidth * srcHeight * 4);
    this->device.ReadPixels(0, 0, srcWidth, srcHeight, rgba.data());
    this->device.SetRenderTarget(current, curW, curH);
    // The pixels arrive as R, G, B, A, while the surface holds B, G, R, A, the memory order of
    // A8R8G8B8 on a little-endian machine. Bytes 0 and 2 trade places: opaque red 255, 0, 0, 255
    // is stored as 0, 0, 255, 255.
    for (size_t i = 0; i < rgba.size(); i += 4)
    {
        surface[i] = rgba[i + 2];
        surface[i + 1] = rgba[i + 1];
        surface[i + 2] = rgba[i];
        surface[i + 3] = rgba[i + 3];
    }
}

//------------------------------------------------------------------------------
void
zD3D9Server::CopyToRenderTarget(zTexture2* srcPlainSurfaceTexture, zTexture2* dstRenderTarget)
{
    z_assert(dstRenderTarget != 0);
    z_assert(srcPlainSurfaceTexture != 0);
    zD3D9Texture* src = (zD3D9Texture*)srcPlainSurfaceTexture;
    zD3D9Texture* dst = (zD3D9Texture*)dstRenderTarget;
    z_assert_as(!src->GetPlainSurface().empty() && dst->GetGLTexture(), "source != 0 && dest != 0");
    // The upload is the last operand, so it runs only when size and format agree. A mismatch and a
    // failed upload end in the same error.
    if (src->GetWidth() != dst->GetWidth() || src->GetHeight() != dst->GetHeight() ||
        src->GetFormat() != dst->GetFormat() ||
        !this->device.UploadTexture(dst->GetGLTexture(), false, -1, 0, (Platform::PixelFormat)dst->GetFormat(),
                                    dst->GetWidth(), dst->GetHeight(), src->GetPlainSurface().data()))
    {
        z_error("zD3D9Server::CopyToRenderTarget(): UpdateSurface() failed...");
    }
}

//------------------------------------------------------------------------------
int
zD3D9Server::PrimitiveCount(PrimitiveType type, int c)
{
    // c counts vertices, or indices for an indexed draw. With c = 7, a line list gives 3 and a
    // line strip 6, a triangle list gives 2 and a triangle strip or fan 5; leftovers of a list are
    // dropped. Strips can go below zero, as with one vertex in a triangle strip (-1), which
    // DrawRange catches.
    switch (type)
    {
    case PointList: return c;
    case LineList: return c / 2;
    case LineStrip: return c - 1;
    case TriangleList: return c / 3;
    case TriangleStrip: return c - 2;
    case TriangleFan: return c - 2;
    default: return 0;
    }
}

//------------------------------------------------------------------------------
void
zD3D9Server::DrawRange(PrimitiveType primType, bool indexed)
{
    // The primitive count serves the test below and the statistics. The device itself is given the
    // number of indices or vertices.
    int count = PrimitiveCount(primType, indexed ? this->numIndices : this->numVertices);
    if (count <= 0)
        return;
    if (indexed)
        this->device.DrawIndexedPrimitive(GLType(primType), this->firstIndex, this->numIndices);
    else
        this->device.DrawPrimitive(GLType(primType), this->firstVertex, this->numVertices);
    this->CountDraw(count);
}

//------------------------------------------------------------------------------
void
zD3D9Server::DrawWithShader(PrimitiveType primType, bool indexed, bool ownPasses)
{
    z_assert_as(this->deviceOpen && this->inBeginScene, "this->d3d9Device && this->inBeginScene");
    zShader2* shader = this->refShader.get_unsafe();
    z_assert(shader);
    // The NS calls draw inside a pass that the caller has opened. Parameters set since BeginPass
    // are still pending there, and without CommitChanges the draw would use the old values.
    if (!ownPasses)
    {
        shader->CommitChanges();
        this->DrawRange(primType, indexed);
        return;
    }
    // Here the method opens and closes the passes itself and draws the range once in each, so the
    // caller must not have one open. A shader that reports no passes draws nothing.
    int numPasses = shader->Begin(false);
    for (int pass = 0; pass < numPasses; pass++)
    {
        shader->BeginPass(pass);
        this->DrawRange(primType, indexed);
        shader->EndPass();
    }
    shader->End();
}

//------------------------------------------------------------------------------
void zD3D9Server::DrawIndexed(PrimitiveType primType) { this->DrawWithShader(primType, true, true); }
void zD3D9Server::Draw(PrimitiveType primType) { this->DrawWithShader(primType, false, true); }
void zD3D9Server::DrawIndexedNS(PrimitiveType primType) { this->DrawWithShader(primType, true, false); }
void zD3D9Server::DrawNS(PrimitiveType primType) { this->DrawWithShader(primType, false, false); }

//------------------------------------------------------------------------------
void
zD3D9Server::DrawIndexedInstanced(PrimitiveType primType, zInstanceBuffer* instanceBuffer)
{
    // A record holds three floats of position at byte 0 and four colour bytes, normalized to 0..1,
    // at byte 12. The layout must agree with what zInstanceBuffer writes, at a step of
    // VertexStride bytes.
    z_assert(instanceBuffer);
    // the instance stream: effects read inInstancePos and inInstanceColor
    this->DrawIndexedPerInstance(primType, "_Instanced",
                                 { { 1, 0, Platform::GLDevice::Float3, zD3D9Shader::InstancePosLocation },
                                   { 1, 12, Platform::GLDevice::UByte4N, zD3D9Shader::InstanceColorLocation } },
                                 instanceBuffer->GetVertexBuffer(), zInstanceBuffer::VertexStride,
                                 instanceBuffer->GetCurNumInstances());
}

//------------------------------------------------------------------------------
/**
    The first three rows of each model transform (column vectors, as the
    shaders multiply) go into one stream; effects read them as
    inBatchRow0..2.
*/
void
zD3D9Server::DrawIndexedBatched(PrimitiveType primType, const matrix44* models, int numModels)
{
    z_assert(models || 0 == numModels);
    // Returns before anything is touched, so with no models the caller's pass stays open and
    // unchanged.
    if (numModels <= 0)
        return;
    const int rowFloats = 12;
    // The vector is a member and keeps its capacity, so batches of similar size do not allocate
    // for each draw.
    this->batchRows.resize((size_t)numModels * rowFloats);
    float* out = this->batchRows.data();
    for (int i = 0; i < numModels; i++)
    {
        const matrix44& m = models[i];
        // Reading m[0..3][row] transposes the matrix, whose translation is in m[3]. A move by (5,
        // 6, 7) gives the rows 1 0 0 5, 0 1 0 6 and 0 0 1 7. The last row, 0 0 0 1 for a model
        // transform, is not sent.
        for (int row = 0; row < 3; row++)
        {
            *out++ = m.m[0][row];
            *out++ = m.m[1][row];
            *out++ = m.m[2][row];
            *out++ = m.m[3][row];
        }
    }
    // 12 floats make 48 bytes per model, so 100 models take 4800. The three rows start at bytes 0,
    // 16 and 32 of each record, as the elements below say.
    const int bytes = numModels * rowFloats * (int)sizeof(float);
    if (bytes <= this->batchVertexBytes)
    {
        // a fresh store: the previous batch may still be drawing from it
        this->device.OrphanBuffer(this->batchVertexBuffer, this->batchVertexBytes);
    }
    // Gets the buffer and its size by pointer, so both may have changed afterwards. The draw below
    // therefore reads the member again.
    this->FillDynamicBuffer(&this->batchVertexBuffer, &this->batchVertexBytes, bytes, this->batchRows.data());
    this->DrawIndexedPerInstance(primType, "_Batched",
                                 { { 1, 0, Platform::GLDevice::Float4, zD3D9Shader::BatchRowLocation },
                                   { 1, 16, Platform::GLDevice::Float4, zD3D9Shader::BatchRowLocation + 1 },
                                   { 1, 32, Platform::GLDevice::Float4, zD3D9Shader::BatchRowLocation + 2 } },
                                 this->batchVertexBuffer, rowFloats * (int)sizeof(float), numModels);
}

//------------------------------------------------------------------------------
/**
    Draws the index range once per record of a second stream through the
    current technique's companion of that suffix, in the caller's pass;
    the mesh's own elements at the stream's locations give way.
*/
void
zD3D9Server::DrawIndexedPerInstance(PrimitiveType primType, const char* techniqueSuffix,
                                    const std::vector<Platform::GLDevice::VertexElement>& instanceElements,
                                    unsigned buffer, int stride, int numInstances)
{
    z_assert_as(this->deviceOpen && this->inBeginScene, "this->d3d9Device && this->inBeginScene");
    zShader2* shader = this->refShader.get_unsafe();
    z_assert(shader);
    // A copy of the caller's layout, needed to build the combined one and to put the old one back
    // at the end.
    std::vector<Platform::GLDevice::VertexElement> elements = this->device.GetVertexElements();
    std::vector<Platform::GLDevice::VertexElement> withInstances;
    for (const Platform::GLDevice::VertexElement& e : elements)
    {
        // A shader input can have only one source, so a mesh element at a location that the
        // instance stream also feeds is left out.
        bool replaced = false;
        for (const Platform::GLDevice::VertexElement& i : instanceElements)
            replaced = replaced || (e.location == i.location);
        if (!replaced)
            withInstances.push_back(e);
    }
    withInstances.insert(withInstances.end(), instanceElements.begin(), instanceElements.end());
    // The last argument of 1 advances this stream once per instance, while the mesh in stream 0,
    // set with 0, advances per vertex.
    this->device.SetStream(1, buffer, stride, 1);
    this->device.SetVertexElements(withInstances);

    // The technique is changed between passes, so the caller's pass is closed first, the companion
    // runs a pass of its own, and the caller's is reopened at the end. This method must therefore
    // be called with a pass open, and it leaves the shader in pass 0.
    shader->EndPass();
    shader->End();
    // The name is kept for the way back. A technique called tSolid draws with tSolid_Instanced or
    // tSolid_Batched, so an effect used here must define that companion with the same suffix.
    zString technique = shader->GetTechnique() ? shader->GetTechnique() : "";
    shader->SetTechnique((technique + techniqueSuffix).Get());
    shader->Begin(false);
    shader->BeginPass(0);
    this->device.DrawIndexedInstanced(GLType(primType), this->firstIndex, this->numIndices, numInstances);
    // Counts the primitives of all instances: 36 indices as a triangle list, drawn 10 times, add
    // 120.
    this->CountDraw(PrimitiveCount(primType, this->numIndices) * numInstances);
    shader->EndPass();
    shader->End();

    // Stream, layout and technique are restored before the pass is reopened, so the caller's next
    // draw finds what it had set.
    this->device.SetStream(1, 0, 0, 0);
    this->device.SetVertexElements(elements);
    shader->SetTechnique(technique.Get());
    shader->Begin(false);
    shader->BeginPass(0);
}

//------------------------------------------------------------------------------
void
zD3D9Server::DrawQuadNS(const float vertices[20])
{
    z_assert_as(this->deviceOpen && this->inBeginScene, "this->d3d9Device && this->inBeginScene");
    zShader2* shader = this->refShader.get_unsafe();
    z_assert(shader);
    // Created at the first quad and refilled after that. The size is always 20 floats, 80 bytes,
    // so the buffer never has to grow.
    if (!this->quadVertexBuffer)
        this->quadVertexBuffer = this->device.CreateBuffer(20 * sizeof(float), vertices, true);
    else
        this->device.UpdateBuffer(this->quadVertexBuffer, 0, 20 * sizeof(float), vertices);
    // The quad is drawn in the caller's open pass, so pending parameters are pushed first, as in
    // DrawWithShader.
    shader->CommitChanges();
    // Each vertex has 5 floats, three for the position and two for the texture coordinates, which
    // makes a stride of 20 bytes with the coordinates at byte 12.
    this->device.SetStream(0, this->quadVertexBuffer, 5 * sizeof(float), 0);
    this->device.SetIndices(0, false);
    this->device.SetVertexElements(
        { { 0, 0, Platform::GLDevice::Float3, zD3D9Shader::AttributeLocation(zVertexComponents::Coord) },
          { 0, 12, Platform::GLDevice::Float2, zD3D9Shader::AttributeLocation(zVertexComponents::Uv0) } });
    // Four strip vertices make two triangles, so the corners must come in zigzag order, such as
    // top left, bottom left, top right, bottom right, and not around the edge.
    this->device.DrawPrimitive(Platform::GLDevice::TriangleStrip, 0, 4);
    this->device.SetStream(0, 0, 0, 0);
    // the streams no longer hold the current meshes
    this->refVertexMesh.invalidate();
    this->refIndexMesh.invalidate();
}

//------------------------------------------------------------------------------
bool
zD3D9Server::SaveScreenshot(const char* fileName, zTexture2::FileFormat fileFormat)
{
    z_assert(fileName);
    z_assert_as(this->deviceOpen, "this->d3d9Device");
    // Without a file server the name is used as it was given.
    zString path = zFileServer2::HasInstance() ? zFileServer2::Instance()->ManglePath(fileName) : zString(fileName);
    // A failed write is reported and returned as false; it does not stop the program.
    bool ok = this->device.SaveImage(path.Get(), zD3D9Texture::FileFormatToD3DX(fileFormat));
    if (!ok)
    {
        z_printf("zD3D9Server::SaveScreenshot(): could not write '%s'\n", Core::QuotedText(path.Get()).Get());
    }
    return ok;
}
