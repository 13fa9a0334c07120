#pragma once
//------------------------------------------------------------------------------
/**
    @class zDI8Server

    The input server that programs create (kernel class "zdi8server" at
    "/sys/servers/input"), on the platform's SDL2 input layer in place of
    DirectInput 8. At construction it lists the attached keyboard, mouse
    and joysticks once, binds them to the window published at
    "/sys/env/hwnd" (an int, the SDL window id; it must be set before) and
    exports the keyboard and the mouse as input devices ("relmouse0" ...).
    Every frame Trigger reads the devices' buffered data into the input
    devices, which queue events, then runs the input server's Trigger.

    zLegacyWindowEventHandler is the window bridge: the window's keys,
    typed characters, mouse and focus become input events of the window
    keyboard "keyb0" and the window mouse "mouse0". Both the device layer
    and the bridge listen to the platform's event pump from construction
    on.
*/
#include <cstdint>
#include "engine/input/zinputserver.h"
#include "engine/kernel/zenv.h"
#include "platform/input/input.h"

class zInputDevice;

//------------------------------------------------------------------------------
/// one platform input device and what the server knows of it
class zDI8Device : public zNode
{
public:
    Platform::InputDevice* device = 0;
    zString instanceName;
    zString productName;
    int kind = 0;
    int numAxes = 0;
    int numButtons = 0;
    int numPovs = 0;
};

//------------------------------------------------------------------------------
class zLegacyWindowEventHandler : public Platform::WindowEventReceiver
{
public:
    /// turns one window event into input events of the input server
    void OnWindowEvent(const Platform::WindowEvent& event) override;
};

//------------------------------------------------------------------------------
class zDI8Server : public zInputServer
{
public:
    /// what a buffered item's offset stands for
    enum ObjectType
    {
        None = 0,
        Axis,
        Button,
        Pov,
    };
    enum { BufferSize = 128 };

    zDI8Server();

    /// reads the devices into the input devices, then the input server's frame
    void Trigger() override;
    /// binds every device to the stored window handle
    void SetCooperativeLevel();
    /// the symbol of an input result code, "UNKNOWN" for others
    static const char* ErrorName(uint32_t result);
    /// the axis, button or point of view an item offset of a device kind stands for
    static ObjectType DecodeObjectData(int kind, uint32_t offset, int& index);

    /// the platform device layer (tests feed it)
    Platform::InputDevices* GetDevices() const { return this->di8; }
    /// the first input device, or null
    zInputDevice* GetFirstInputDevice() const;

protected:
    virtual ~zDI8Server();

private:
    bool InitDirectInput();
    bool InitDevices();
    void ExportDevices();
    void KillDirectInput();
    int ReadWindowHandle();

    zAutoRef<zRoot> refDevices;
    zAutoRef<zEnv> refHwnd;
    Platform::InputDevices* di8;
    zList deviceList;
    zList inputDeviceList;
    int hwnd;
    int curRelMouse;
    int curKeyboard;
    zLegacyWindowEventHandler bridge;
    Platform::WindowEventSource* bridgeSource;
};
