//------------------------------------------------------------------------------
//  zdi8server.cc
//------------------------------------------------------------------------------
#include "engine/input/zdi8server.h"
#include "engine/input/zinputdevice.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zkernelserver.h"

// Two lists carry the work: deviceList holds a record for each platform device, and
// inputDeviceList holds the engine devices that point back to those records. The constructor fills
// both and then registers the device layer and the window bridge as listeners; the destructor
// undoes this in reverse. Trigger moves buffered items from the records to the engine devices,
// with DecodeObjectData turning offsets into axis, button or point-of-view numbers. Window events
// take a separate path through zLegacyWindowEventHandler straight into the input server's queue.
zImplementClass("zdi8server", zDI8Server, "zinputserver", nullptr)

namespace
{
// cooperative level: non-exclusive, foreground, no Windows key
const uint32_t CoopFlags = 0x16;

// The top bit of a result code marks failure, so 0 and 1 both pass while 0x8007001E does not.
bool
Succeeded(uint32_t hr)
{
    return 0 == (hr & 0x80000000u);
}
} // namespace

//------------------------------------------------------------------------------
zDI8Server::zDI8Server() :
    refDevices("/sys/share/input/devs"),
    refHwnd("/sys/env/hwnd"),
    di8(0),
    hwnd(0),
    curRelMouse(0),
    curKeyboard(0),
    bridgeSource(0)
{
    if (!this->InitDirectInput())
    {
        z_error("zDI8Server: Could not initialize DirectInput8!\n");
    }
    // The device layer can be registered only after InitDirectInput has created it.
    Platform::AddEventListener(this->di8);
    // The source keeps a pointer to the bridge member, so it must not outlive this server.
    this->bridgeSource = new Platform::WindowEventSource(&this->bridge);
    Platform::AddEventListener(this->bridgeSource);
}

//------------------------------------------------------------------------------
zDI8Server::~zDI8Server()
{
    // Each listener is taken out of the event pump before it is deleted, so that the pump cannot
    // call a dead object.
    Platform::RemoveEventListener(this->bridgeSource);
    delete this->bridgeSource;
    this->bridgeSource = 0;
    Platform::RemoveEventListener(this->di8);
    this->KillDirectInput();
    z_assert(this->deviceList.IsEmpty());
    z_assert(this->inputDeviceList.IsEmpty());
}

//------------------------------------------------------------------------------
int
zDI8Server::ReadWindowHandle()
{
    // The entry is looked up afresh at each call, which is how Trigger notices a changed window.
    // It must hold an int.
    zEnv* env = this->refHwnd.get();
    z_assert(zArg::Int == env->GetType());
    return env->GetI();
}

//------------------------------------------------------------------------------
bool
zDI8Server::InitDirectInput()
{
    this->di8 = new Platform::InputDevices;
    if (!this->InitDevices())
    {
        z_printf("zDI8Server: Failed to initialize DInput devices!\n");
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
/**
    One record per keyboard, mouse and joystick, bound to the window and
    configured as its kind needs; then the keyboards and mice become input
    devices.
*/
bool
zDI8Server::InitDevices()
{
    for (int i = 0; i < this->di8->GetNumDevices(); i++)
    {
        Platform::InputDevice* dev = this->di8->GetDevice(i);
        zDI8Device* rec = new zDI8Device;
        rec->device = dev;
        rec->instanceName = dev->GetInstanceName().c_str();
        rec->productName = dev->GetProductName().c_str();
        rec->kind = dev->GetKind();
        rec->numAxes = dev->GetNumAxes();
        rec->numButtons = dev->GetNumButtons();
        rec->numPovs = dev->GetNumPovs();
        z_assert(rec->numAxes >= 0);
        z_assert(rec->numButtons >= 0);
        z_assert(rec->numPovs >= 0);
        // From here on the list owns the record, and KillDirectInput deletes it. The platform
        // device inside it still belongs to di8.
        this->deviceList.AddTail(rec);

        // The handle is read inside the loop, so with no devices attached it stays 0 until the
        // first Trigger.
        this->hwnd = this->ReadWindowHandle();
        z_assert(0 != this->hwnd && "/sys/env/hwnd is NULL -- perhaps zWin32WindowHandler::OpenWindow() has not been called.");
        uint32_t hr = dev->SetCooperativeLevel((uint32_t)this->hwnd, CoopFlags);
        // A failure is only logged; the device stays in the list and is still used.
        if (!Succeeded(hr))
        {
            z_printf("SetCooperativeLevel() failed on '%s' with '%s'\n", Core::QuotedText(rec->instanceName.Get()).Get(), Core::QuotedText(ErrorName(hr)).Get());
        }
        // The size matches the item array in Trigger, so one read can empty a full buffer.
        // Keyboards keep the size the device layer gives them.
        if (Platform::InputMouse == rec->kind || Platform::InputJoystick == rec->kind)
        {
            dev->SetBufferSize(BufferSize);
        }
        // The result can be ignored because Trigger acquires each used device again in every
        // frame.
        dev->Acquire();
    }
    // Exporting walks the finished record list, so it has to follow the loop.
    this->ExportDevices();
    return true;
}

//------------------------------------------------------------------------------
void
zDI8Server::ExportDevices()
{
    // Each kind has its own count from 0, so the first mouse gets number 0 even when a keyboard
    // comes before it in the list.
    this->curRelMouse = 0;
    this->curKeyboard = 0;
    zKernelServer* ks = zKernelServer::Instance();
    for (zDI8Device* rec = (zDI8Device*)this->deviceList.GetHead(); rec; rec = (zDI8Device*)rec->GetSucc())
    {
        zInputDevice* dev = 0;
        if (Platform::InputKeyboard == rec->kind)
        {
            dev = new zKeyboardDevice(ks, this, this->curKeyboard++, 0, rec->numButtons, 0);
        }
        else if (Platform::InputMouse == rec->kind)
        {
            dev = new zRelMouseDevice(ks, this, this->curRelMouse++, rec->numAxes, rec->numButtons, 0);
        }
        // A joystick record leaves dev null and gets no engine device, so Trigger later skips it.
        if (dev)
        {
            // This link is what Trigger compares to find the engine device for a record.
            dev->SetDevice(rec);
            dev->Export(this->refDevices.get());
            this->inputDeviceList.AddTail(dev);
        }
    }
}

//------------------------------------------------------------------------------
void
zDI8Server::KillDirectInput()
{
    z_assert(this->di8);
    // The records go first, while the engine devices still point to them. The destructors of those
    // devices must therefore not follow the pointer.
    while (zDI8Device* rec = (zDI8Device*)this->deviceList.RemHead())
    {
        rec->device->Unacquire();
        delete rec;
    }
    while (zInputDevice* dev = (zInputDevice*)this->inputDeviceList.RemHead())
    {
        delete dev;
    }
    // The device layer goes last, because the records' device pointers used above come from it.
    delete this->di8;
    this->di8 = 0;
}

//------------------------------------------------------------------------------
void
zDI8Server::SetCooperativeLevel()
{
    for (zDI8Device* rec = (zDI8Device*)this->deviceList.GetHead(); rec; rec = (zDI8Device*)rec->GetSucc())
    {
        // DirectInput rules do not allow the cooperative level to change while a device is
        // acquired. Trigger acquires the devices in use again afterwards.
        rec->device->Unacquire();
        uint32_t hr = rec->device->SetCooperativeLevel((uint32_t)this->hwnd, CoopFlags);
        if (!Succeeded(hr))
        {
            z_printf("SetCooperativeLevel() failed on '%s' with '%s'\n", Core::QuotedText(rec->instanceName.Get()).Get(), Core::QuotedText(ErrorName(hr)).Get());
        }
    }
}

//------------------------------------------------------------------------------
zInputDevice*
zDI8Server::GetFirstInputDevice() const
{
    return (zInputDevice*)this->inputDeviceList.GetHead();
}

//------------------------------------------------------------------------------
/**
    A record that no input device uses (a joystick) is not acquired or read:
    its data would go nowhere.
*/
void
zDI8Server::Trigger()
{
    int h = this->ReadWindowHandle();
    if (h != this->hwnd)
    {
        // The new handle must be stored first, because SetCooperativeLevel reads it from the
        // member.
        this->hwnd = h;
        this->SetCooperativeLevel();
    }
    zInputDevice* dev;
    // Every engine device begins its frame before any data is handed out, including those whose
    // hardware yields nothing this time.
    for (dev = this->GetFirstInputDevice(); dev; dev = (zInputDevice*)dev->GetSucc())
    {
        dev->BeginFrame();
    }
    Platform::InputItem items[BufferSize];
    for (zDI8Device* rec = (zDI8Device*)this->deviceList.GetHead(); rec; rec = (zDI8Device*)rec->GetSucc())
    {
        bool used = false;
        for (dev = this->GetFirstInputDevice(); dev && !used; dev = (zInputDevice*)dev->GetSucc())
        {
            used = (dev->GetDevice() == rec);
        }
        if (!used)
        {
            continue;
        }
        // A foreground device loses its acquisition when the window loses focus, so it is
        // requested anew each frame. 0 means newly acquired and 1 means it was acquired already;
        // with other codes the device is left out of this frame.
        uint32_t hr = rec->device->Acquire();
        if ((0 != hr) && (1 != hr))
        {
            continue;
        }
        rec->device->Poll();
        // The count goes in as the room in the array and comes back as the number of items read,
        // so it must be reset for each device.
        int count = BufferSize;
        hr = rec->device->GetDeviceData(items, &count);
        // Code 1 passes this test: it reports a buffer overflow, and the items that were delivered
        // are still used.
        if (!Succeeded(hr))
        {
            continue;
        }
        for (dev = this->GetFirstInputDevice(); dev; dev = (zInputDevice*)dev->GetSucc())
        {
            if (dev->GetDevice() != rec)
            {
                continue;
            }
            for (int i = 0; i < count; i++)
            {
                int index;
                switch (DecodeObjectData(rec->kind, items[i].offset, index))
                {
                    // Movement is signed but arrives as an unsigned value, so the cast turns
                    // 0xFFFFFFFF into -1.
                    case Axis: dev->OnAxis(index, (int)items[i].data); break;
                    // Bit 0x80 tells a press from a release: 0x80 is down and 0x00 is up.
                    case Button: dev->OnButton(index, 0 != (items[i].data & 0x80)); break;
                    case Pov: dev->OnPov(index, (int)items[i].data); break;
                    default: break;
                }
            }
        }
    }
    // Frames are closed only after all records are read, and also for devices that were skipped
    // above.
    for (dev = this->GetFirstInputDevice(); dev; dev = (zInputDevice*)dev->GetSucc())
    {
        dev->EndFrame();
    }
    // The base class runs last, so that it sees the input gathered in this frame.
    zInputServer::Trigger();
}

//------------------------------------------------------------------------------
zDI8Server::ObjectType
zDI8Server::DecodeObjectData(int kind, uint32_t offset, int& index)
{
    // Callers get a defined index even when the result is None.
    index = 0;
    switch (kind)
    {
        case Platform::InputKeyboard:
            // Key offsets count from 1 and buttons from 0, so offset 30 gives button 29.
            index = (int)offset - 1;
            return Button;
        case Platform::InputMouse:
            // Three axes of four bytes each come first, so offset 8 is axis 2, while an offset
            // within an axis, such as 5, is no object.
            if (offset < 12 && 0 == (offset % 4))
            {
                index = (int)offset / 4;
                return Axis;
            }
            // The eight buttons take one byte each after the axes, so offset 13 is button 1.
            if (offset >= 12 && offset <= 19)
            {
                index = (int)offset - 12;
                return Button;
            }
            return None;
        case Platform::InputJoystick:
            // Axis numbers are packed: offset 20 becomes axis 3, and the offsets 12, 16, 24 and 28
            // are not reported at all.
            switch (offset)
            {
                case 0: index = 0; return Axis;
                case 4: index = 1; return Axis;
                case 8: index = 2; return Axis;
                case 20: index = 3; return Axis;
                case 32: index = 0; return Pov;
                case 36: index = 1; return Pov;
                case 40: index = 2; return Pov;
                case 44: index = 3; return Pov;
                default: break;
            }
            // Sixteen buttons of one byte each are known, so offset 50 is button 2 and offset 64
            // gives None.
            if (offset >= 48 && offset <= 63)
            {
                index = (int)offset - 48;
                return Button;
            }
            return None;
        default:
            return None;
    }
}

//------------------------------------------------------------------------------
const char*
zDI8Server::ErrorName(uint32_t hr)
{
    // DirectInput uses some numbers for several symbols, and the table gives one name for each.
    // Code 1, for example, also stands for DI_NOEFFECT.
    static const struct
    {
        uint32_t code;
        const char* name;
    } names[] = {
        { 0x00000000, "DI_OK" },
        { 0x00000001, "DI_BUFFEROVERFLOW" },
        { 0x00000002, "DI_POLLEDDEVICE" },
        { 0x00000003, "DI_DOWNLOADSKIPPED" },
        { 0x00000004, "DI_EFFECTRESTARTED" },
        { 0x00000008, "DI_TRUNCATED" },
        { 0x0000000B, "DI_SETTINGSNOTSAVED" },
        { 0x0000000C, "DI_TRUNCATEDANDRESTARTED" },
        { 0x00000013, "DI_WRITEPROTECT" },
        { 0x8000000A, "E_PENDING" },
        { 0x80004001, "DIERR_UNSUPPORTED" },
        { 0x80004002, "DIERR_NOINTERFACE" },
        { 0x80004003, "E_POINTER" },
        { 0x80004005, "DIERR_GENERIC" },
        { 0x80040110, "DIERR_NOAGGREGATION" },
        { 0x80040154, "DIERR_DEVICENOTREG" },
        { 0x80040201, "DIERR_DEVICEFULL" },
        { 0x80040202, "DIERR_MOREDATA" },
        { 0x80040203, "DIERR_NOTDOWNLOADED" },
        { 0x80040204, "DIERR_HASEFFECTS" },
        { 0x80040205, "DIERR_NOTEXCLUSIVEACQUIRED" },
        { 0x80040206, "DIERR_INCOMPLETEEFFECT" },
        { 0x80040207, "DIERR_NOTBUFFERED" },
        { 0x80040208, "DIERR_EFFECTPLAYING" },
        { 0x80040209, "DIERR_UNPLUGGED" },
        { 0x8004020A, "DIERR_REPORTFULL" },
        { 0x8004020B, "DIERR_MAPFILEFAIL" },
        { 0x80070002, "DIERR_NOTFOUND" },
        { 0x80070005, "DIERR_HANDLEEXISTS" },
        { 0x80070006, "E_HANDLE" },
        { 0x8007000C, "DIERR_NOTACQUIRED" },
        { 0x8007000E, "DIERR_OUTOFMEMORY" },
        { 0x80070015, "DIERR_NOTINITIALIZED" },
        { 0x8007001E, "DIERR_INPUTLOST" },
        { 0x80070057, "DIERR_INVALIDPARAM" },
        { 0x80070077, "DIERR_BADDRIVERVER" },
        { 0x800700AA, "DIERR_ACQUIRED" },
        { 0x8007047E, "DIERR_OLDDIRECTINPUTVERSION" },
        { 0x80070481, "DIERR_BETADIRECTINPUTVERSION" },
        { 0x800704DF, "DIERR_ALREADYINITIALIZED" },
    };
    for (const auto& n : names)
    {
        if (n.code == hr)
        {
            return n.name;
        }
    }
    // The result is never null, so callers can print it directly. It points to a constant string
    // that must not be freed.
    return "UNKNOWN";
}

//------------------------------------------------------------------------------
//  zLegacyWindowEventHandler
//------------------------------------------------------------------------------
void
zLegacyWindowEventHandler::OnWindowEvent(const Platform::WindowEvent& we)
{
    zInputServer* is = zInputServer::Instance();
    zInputType type = Z_INPUT_NONE;
    int devId = 0;
    int index = 0;
    // Set for mouse events only, since key and character events carry no position.
    bool position = false;
    switch (we.type)
    {
        // These cases release the mouse and queue nothing, because a button release that would end
        // the capture may not arrive any more.
        case Platform::WindowMinimized:
        case Platform::WindowRestored:
            Platform::CaptureMouse(false);
            return;
        case Platform::WindowFocusGained:
            // Focus changes go to the input server by a direct call and not through the event
            // queue.
            is->OnFocusGained();
            Platform::CaptureMouse(false);
            return;
        case Platform::WindowFocusLost:
            is->OnFocusLost();
            Platform::CaptureMouse(false);
            return;
        case Platform::WindowKeyDown: type = Z_INPUT_KEY_DOWN; devId = Z_INPUT_DEV_KEYBOARD; index = we.key; break;
        case Platform::WindowKeyUp: type = Z_INPUT_KEY_UP; devId = Z_INPUT_DEV_KEYBOARD; index = we.key; break;
        case Platform::WindowChar: type = Z_INPUT_KEY_CHAR; devId = Z_INPUT_DEV_KEYBOARD; index = we.chr; break;
        case Platform::WindowMouseMove: type = Z_INPUT_MOUSE_MOVE; devId = Z_INPUT_DEV_MOUSE; position = true; break;
        case Platform::WindowButtonDown:
            // Capturing the mouse while a button is held lets moves and the release arrive even
            // when the pointer leaves the window.
            Platform::CaptureMouse(true);
            type = Z_INPUT_BUTTON_DOWN; devId = Z_INPUT_DEV_MOUSE; index = we.button; position = true;
            break;
        case Platform::WindowButtonUp:
            Platform::CaptureMouse(false);
            type = Z_INPUT_BUTTON_UP; devId = Z_INPUT_DEV_MOUSE; index = we.button; position = true;
            break;
        case Platform::WindowDoubleClick:
            type = Z_INPUT_BUTTON_DBLCLICK; devId = Z_INPUT_DEV_MOUSE; index = we.button; position = true;
            break;
        // Other events leave before NewEvent is called, so no empty event reaches the queue.
        default:
            return;
    }
    // The event is filled in completely before PutEvent hands it to the queue.
    zInputEvent* e = is->NewEvent();
    e->SetType(type);
    e->SetDeviceId(devId);
    e->SetIndex(index);
    if (position)
    {
        e->SetAbsPos((int)we.absX, (int)we.absY);
        e->SetRelPos(we.relX, we.relY);
    }
    is->PutEvent(e);
}
