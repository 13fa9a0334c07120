#pragma once
//------------------------------------------------------------------------------
/**
    @class zInputDevice

    An input device of the device server: publishes its channels under
    "/sys/share/input/devs" and turns the buffered axis and button data of
    its platform device into input events. zRelMouseDevice is the relative
    mouse (half axes "-x", "+x", ... with a smoothing filter on x and y, the
    wheel as two buttons); zKeyboardDevice stays silent, keyboard events
    come from the window.
*/
#include "engine/input/zinputevent.h"

class zDI8Device;
class zInputServer;
class zKernelServer;
class zRoot;

//------------------------------------------------------------------------------
/**
    Average of the last historySize values (2 to 8).
*/
class zAxisFilter
{
public:
    enum { MaxHistory = 8 };
    zAxisFilter() { this->Initialize(4); }
    explicit zAxisFilter(int historySize) { this->Initialize(historySize); }
    /// sizes above 8 become 8; below 2 is a fatal assertion
    void Initialize(int historySize);
    void Push(float value);
    float GetValue() const;
    int GetHistorySize() const { return this->historySize; }
    float GetWeight() const { return this->weight; }

private:
    int historySize;
    float weight;
    float history[MaxHistory];
};

//------------------------------------------------------------------------------
class zInputDevice : public zNode
{
public:
    zInputDevice(zKernelServer* ks, zInputServer* is, int devNum, int numAxes, int numButtons, int numPovs);
    virtual ~zInputDevice();

    /// publishes the channels below the device directory
    virtual void Export(zRoot* dir);
    virtual void BeginFrame() {}
    virtual void OnAxis(int axis, int value) {}
    virtual void OnButton(int btn, bool pressed) {}
    virtual void OnPov(int pov, int value) {}
    virtual void EndFrame() {}

    void SetDevice(zDI8Device* dev) { this->device = dev; }
    zDI8Device* GetDevice() const { return this->device; }
    int GetDeviceNumber() const { return this->devNum; }
    int GetNumAxes() const { return this->numAxes; }
    int GetNumButtons() const { return this->numButtons; }

protected:
    /// a zEnv channel in the current object: "devid=%d type=4 axis=%d"
    virtual void ExportAxis(int devId, const char* chnName, int axis);
    /// a zEnv channel in the current object: "devid=%d type=5 btn=%d"
    virtual void ExportButton(int devId, const char* chnName, int btn);
    virtual void PutAxisEvent(int devId, int axis, float value);
    virtual void PutButtonDownEvent(int devId, int btn);
    virtual void PutButtonUpEvent(int devId, int btn);
    /// button down when the value leaves 0 upwards, up when it falls back to 0 or below
    virtual void PutAxisButtonEvent(int devId, int btn, float oldVal, float newVal);

    void InitValueStore(int size);
    /// queues one event of the input server
    void PutEvent(zInputType type, int devId, int index, float value);
    void SetValue(int index, float v);
    float GetValue(int index) const;

    zKernelServer* kernelServer;
    zInputServer* inputServer;
    zDI8Device* device;
    int devNum;
    int numAxes;
    int numButtons;
    int numPovs;
    int numValues;
    float* valueStore;
};

//------------------------------------------------------------------------------
class zRelMouseDevice : public zInputDevice
{
public:
    zRelMouseDevice(zKernelServer* ks, zInputServer* is, int devNum, int numAxes, int numButtons, int numPovs);
    /// the device id: the device number ORed with 0x200000
    int GetDeviceId() const;

    void Export(zRoot* dir) override;
    void BeginFrame() override;
    void OnAxis(int axis, int value) override;
    void OnButton(int btn, bool pressed) override;
    void EndFrame() override;

private:
    void ResetAxis(int axis);

    bool xMoved;
    bool yMoved;
    zAxisFilter xFilter;
    zAxisFilter yFilter;
};

//------------------------------------------------------------------------------
class zKeyboardDevice : public zInputDevice
{
public:
    zKeyboardDevice(zKernelServer* ks, zInputServer* is, int devNum, int numAxes, int numButtons, int numPovs);
    void Export(zRoot* dir) override;
    void OnButton(int btn, bool pressed) override;
};
