//------------------------------------------------------------------------------
//  zinputdevice.cc
//------------------------------------------------------------------------------
#include "engine/input/zinputdevice.h"
#include "engine/input/zinputserver.h"
#include "engine/kernel/zenv.h"
#include "engine/kernel/zkernelserver.h"

#include <cstdio>

//------------------------------------------------------------------------------
void
zAxisFilter::Initialize(int size)
{
    // A size of 1 or less stops here; a larger one is capped so that GetValue stays inside the
    // history array. Size 12 becomes 8, size 5 gives weight 0.2.
    z_assert(size > 1);
    this->historySize = (size > MaxHistory) ? MaxHistory : size;
    this->weight = 1.0f / (float)this->historySize;
    // The average counts these zeros until enough values are pushed: one push of 1.0 into a filter
    // of size 5 reads 0.2.
    for (int i = 0; i < MaxHistory; i++)
    {
        this->history[i] = 0.0f;
    }
}

//------------------------------------------------------------------------------
void
zAxisFilter::Push(float value)
{
    // Runs from the oldest slot down so that each value is copied before it is overwritten; going
    // upwards would fill the array with history[0].
    for (int i = MaxHistory - 1; i > 0; i--)
    {
        this->history[i] = this->history[i - 1];
    }
    this->history[0] = value;
}

//------------------------------------------------------------------------------
float
zAxisFilter::GetValue() const
{
    float sum = 0.0f;
    for (int i = 0; i < this->historySize; i++)
    {
        sum += this->history[i];
    }
    return sum * this->weight;
}

//------------------------------------------------------------------------------
zInputDevice::zInputDevice(zKernelServer* ks, zInputServer* is, int num, int axes, int buttons, int povs) :
    kernelServer(ks),
    inputServer(is),
    device(0),
    devNum(num),
    numAxes(axes),
    numButtons(buttons),
    numPovs(povs),
    numValues(0),
    valueStore(0)
{
    z_assert(this->kernelServer);
    z_assert(this->inputServer);
}

//------------------------------------------------------------------------------
zInputDevice::~zInputDevice()
{
    // The device has to be taken out of its list before it is deleted.
    z_assert(!this->IsLinked());
    delete[] this->valueStore;
}

//------------------------------------------------------------------------------
void
zInputDevice::Export(zRoot* dir)
{
}

//------------------------------------------------------------------------------
void
zInputDevice::InitValueStore(int size)
{
    z_assert(size > 0);
    // The store is allocated once in a device's life. Its zeros stand for axes at rest, so the
    // first motion counts as a change.
    z_assert(0 == this->valueStore);
    this->numValues = size;
    this->valueStore = new float[size];
    for (int i = 0; i < size; i++)
    {
        this->valueStore[i] = 0.0f;
    }
}

//------------------------------------------------------------------------------
void
zInputDevice::SetValue(int index, float v)
{
    z_assert((index >= 0) && (index < this->numValues));
    z_assert(this->valueStore);
    this->valueStore[index] = v;
}

//------------------------------------------------------------------------------
float
zInputDevice::GetValue(int index) const
{
    z_assert((index >= 0) && (index < this->numValues));
    z_assert(this->valueStore);
    return this->valueStore[index];
}

//------------------------------------------------------------------------------
void
zInputDevice::ExportAxis(int devId, const char* chnName, int axis)
{
    z_assert(chnName);
    char buf[128];
    // zInputServer::ParseInputEvent reads this text back when a mapping names the channel, so the
    // keys must stay the ones it looks up.
    snprintf(buf, sizeof(buf), "devid=%d type=%d axis=%d", devId, Z_INPUT_AXIS_MOVE, axis);
    ((zEnv*)this->kernelServer->New("zenv", chnName))->SetS(buf);
}

//------------------------------------------------------------------------------
void
zInputDevice::ExportButton(int devId, const char* chnName, int btn)
{
    z_assert(chnName);
    char buf[128];
    // Only the button-down type is published; zInputServer::MatchEvent lets such a pattern match
    // the button-up event as well.
    snprintf(buf, sizeof(buf), "devid=%d type=%d btn=%d", devId, Z_INPUT_BUTTON_DOWN, btn);
    ((zEnv*)this->kernelServer->New("zenv", chnName))->SetS(buf);
}

//------------------------------------------------------------------------------
void
zInputDevice::PutEvent(zInputType type, int devId, int index, float value)
{
    // The event is on the heap and belongs to the queue after PutEvent.
    zInputEvent* ie = this->inputServer->NewEvent();
    z_assert(ie);
    ie->SetType(type);
    ie->SetDeviceId(devId);
    ie->SetIndex(index);
    ie->SetAxisValue(value);
    this->inputServer->PutEvent(ie);
}

//------------------------------------------------------------------------------
void
zInputDevice::PutAxisEvent(int devId, int axis, float value)
{
    this->PutEvent(Z_INPUT_AXIS_MOVE, devId, axis, value);
}

//------------------------------------------------------------------------------
void
zInputDevice::PutButtonDownEvent(int devId, int btn)
{
    this->PutEvent(Z_INPUT_BUTTON_DOWN, devId, btn, 0.0f);
}

//------------------------------------------------------------------------------
void
zInputDevice::PutButtonUpEvent(int devId, int btn)
{
    this->PutEvent(Z_INPUT_BUTTON_UP, devId, btn, 0.0f);
}

//------------------------------------------------------------------------------
void
zInputDevice::PutAxisButtonEvent(int devId, int btn, float oldVal, float newVal)
{
    // Turns an analog half axis into a button by comparing two successive values. The sequence 0,
    // 0.3, 0.5, 0 gives a button down at 0.3, nothing at 0.5 and a button up at the final 0.
    if ((newVal > 0.0f) && (0.0f == oldVal))
    {
        this->PutButtonDownEvent(devId, btn);
    }
    else if ((newVal <= 0.0f) && (oldVal > 0.0f))
    {
        this->PutButtonUpEvent(devId, btn);
    }
}

//------------------------------------------------------------------------------
//  zRelMouseDevice
//------------------------------------------------------------------------------
zRelMouseDevice::zRelMouseDevice(zKernelServer* ks, zInputServer* is, int num, int axes, int buttons, int povs) :
    zInputDevice(ks, is, num, axes, buttons, povs),
    xMoved(false),
    yMoved(false),
    xFilter(5),
    yFilter(5)
{
    // Axis a takes slot 2 * a for its negative half and 2 * a + 1 for the positive one. A mouse
    // without axes gets no store, as InitValueStore does not accept size 0.
    if (this->numAxes > 0)
    {
        this->InitValueStore(2 * this->numAxes);
    }
}

//------------------------------------------------------------------------------
int
zRelMouseDevice::GetDeviceId() const
{
    return this->devNum | Z_INPUT_DEV_RELMOUSE;
}

//------------------------------------------------------------------------------
void
zRelMouseDevice::Export(zRoot* dir)
{
    z_assert(dir);
    static const char* const letters[] = { "x", "y", "z", "r", "s", "t", "u", "v", "w" };
    char name[64];
    snprintf(name, sizeof(name), "relmouse%d", this->devNum);
    zKernelServer* ks = this->kernelServer;
    // Each PushCwd changes where the next New creates its object, so the channels land in
    // relmouseN/channels below dir.
    ks->PushCwd(dir);
    zRoot* devDir = ks->New("zroot", name);
    ks->PushCwd(devDir);
    zRoot* devChannels = ks->New("zroot", "channels");
    z_assert(devChannels);
    ks->PushCwd(devChannels);
    int devId = this->GetDeviceId();
    // Axis buttons are numbered after the real buttons. With 8 buttons, axis 1 publishes "-y" as
    // axis 2, "+y" as axis 3, "-ybtn" as button 10 and "+ybtn" as button 11; OnAxis and ResetAxis
    // use the same numbering.
    for (int a = 0; (a < this->numAxes) && (a < 9); a++)
    {
        snprintf(name, sizeof(name), "-%s", letters[a]);
        this->ExportAxis(devId, name, 2 * a);
        snprintf(name, sizeof(name), "+%s", letters[a]);
        this->ExportAxis(devId, name, 2 * a + 1);
        snprintf(name, sizeof(name), "-%sbtn", letters[a]);
        this->ExportButton(devId, name, this->numButtons + 2 * a);
        snprintf(name, sizeof(name), "+%sbtn", letters[a]);
        this->ExportButton(devId, name, this->numButtons + 2 * a + 1);
    }
    for (int b = 0; b < this->numButtons; b++)
    {
        snprintf(name, sizeof(name), "btn%d", b);
        this->ExportButton(devId, name, b);
    }
    ks->PopCwd();
    ks->PopCwd();
    ks->PopCwd();
}

//------------------------------------------------------------------------------
void
zRelMouseDevice::BeginFrame()
{
    // OnAxis sets these flags and EndFrame reads them, so BeginFrame must run before the frame's
    // axis data arrives.
    this->xMoved = false;
    this->yMoved = false;
}

//------------------------------------------------------------------------------
void
zRelMouseDevice::OnAxis(int axis, int data)
{
    if (0 == axis) this->xMoved = true;
    if (1 == axis) this->yMoved = true;
    float v = (float)data * 0.1f;
    // Only x and y are smoothed. Inversion and mouse factor are applied to the average afterwards,
    // so a changed setting does not mix with old history.
    if (0 == axis)
    {
        this->xFilter.Push(v);
        v = this->xFilter.GetValue();
    }
    else if (1 == axis)
    {
        this->yFilter.Push(v);
        v = this->yFilter.GetValue();
    }
    int devId = this->GetDeviceId();
    if (2 == axis)
    {
        // the wheel: one click of "+zbtn" or "-zbtn"
        int btn = this->numButtons + ((data > 0) ? 5 : 4);
        // With 8 buttons a positive turn clicks button 13 and a negative one button 12, as Export
        // numbers them. zInputMapping::EndFrame turns the pair into one frame with both Down and
        // Up set.
        this->PutButtonDownEvent(devId, btn);
        this->PutButtonUpEvent(devId, btn);
        return;
    }
    if ((axis < 0) || (axis >= this->numAxes))
    {
        return;
    }
    float f = this->inputServer->GetMouseFactor();
    if (this->inputServer->GetInvertMouse() && (1 == axis))
    {
        v = -v;
    }
    // Splits the signed value into two halves, at least one of which is 0. With factor 1, data -10
    // on x gives -1.0, a first average of -0.2, then neg = 0.2 and pos = 0.
    float neg = f * ((v < 0.0f) ? -v : 0.0f);
    float pos = f * ((v > 0.0f) ? v : 0.0f);
    this->PutAxisEvent(devId, 2 * axis, neg);
    this->PutAxisEvent(devId, 2 * axis + 1, pos);
    // The store still holds the previous values here, which is how a change from or to 0 is
    // detected; SetValue must come after both calls.
    this->PutAxisButtonEvent(devId, this->numButtons + 2 * axis, this->GetValue(2 * axis), neg);
    this->PutAxisButtonEvent(devId, this->numButtons + 2 * axis + 1, this->GetValue(2 * axis + 1), pos);
    this->SetValue(2 * axis, neg);
    this->SetValue(2 * axis + 1, pos);
}

//------------------------------------------------------------------------------
void
zRelMouseDevice::OnButton(int btn, bool pressed)
{
    z_assert((btn >= 0) && (btn < this->numButtons));
    if (pressed)
    {
        this->PutButtonDownEvent(this->GetDeviceId(), btn);
    }
    else
    {
        this->PutButtonUpEvent(this->GetDeviceId(), btn);
    }
}

//------------------------------------------------------------------------------
void
zRelMouseDevice::EndFrame()
{
    // When an axis got no data this frame it is set to 0, since a mapping would otherwise keep the
    // last slider value it received. The pushed zero ages the filter: five still frames empty its
    // history.
    if ((this->numAxes >= 1) && !this->xMoved)
    {
        this->xFilter.Push(0.0f);
        this->ResetAxis(0);
    }
    if ((this->numAxes >= 2) && !this->yMoved)
    {
        this->yFilter.Push(0.0f);
        this->ResetAxis(1);
    }
}

//------------------------------------------------------------------------------
void
zRelMouseDevice::ResetAxis(int a)
{
    int devId = this->GetDeviceId();
    this->PutAxisEvent(devId, 2 * a, 0.0f);
    this->PutAxisEvent(devId, 2 * a + 1, 0.0f);
    // A button up goes out only if the half axis was above 0; on further still frames only the
    // axis events repeat.
    this->PutAxisButtonEvent(devId, this->numButtons + 2 * a, this->GetValue(2 * a), 0.0f);
    this->PutAxisButtonEvent(devId, this->numButtons + 2 * a + 1, this->GetValue(2 * a + 1), 0.0f);
    this->SetValue(2 * a, 0.0f);
    this->SetValue(2 * a + 1, 0.0f);
}

//------------------------------------------------------------------------------
//  zKeyboardDevice
//------------------------------------------------------------------------------
zKeyboardDevice::zKeyboardDevice(zKernelServer* ks, zInputServer* is, int num, int axes, int buttons, int povs) :
    zInputDevice(ks, is, num, axes, buttons, povs)
{
    z_assert(0 == this->numAxes);
    z_assert(0 == this->numPovs);
}

//------------------------------------------------------------------------------
void
zKeyboardDevice::Export(zRoot* dir)
{
    // Creates no channels; zInputServer::BuildDefaultDevices publishes the key channels under
    // "keyb0".
    z_assert(dir);
}

//------------------------------------------------------------------------------
void
zKeyboardDevice::OnButton(int btn, bool pressed)
{
    z_assert((btn >= 0) && (btn < this->numButtons));
}
