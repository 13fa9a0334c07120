//------------------------------------------------------------------------------
//  zinputserver.cc
//------------------------------------------------------------------------------
#include "engine/input/zinputserver.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zenv.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/misc/zconserver.h"
#include "engine/script/zscriptserver.h"
#include "foundation/memory/memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Queues input events and, on each Trigger, turns them into named input states that can be polled
// and into script commands. A mapping joins an event pattern, read from a channel entry under
// "/sys/share/input/devs", to either a state or a command. Trigger lets the console see the queue
// first, then UpdateMappings collects matching events per mapping and ApplyMappings writes the
// states and runs the commands. Mappings are replaced in batches of BeginMap, Map and EndMap, and
// they share states by reference count. Trigger leaves the events in the queue, so they match
// again on the next call unless they are flushed or released in between.
zInputServer* zInputServer::Singleton = 0;

namespace
{
// the window keyboard's key names; their codes run from 4 in this order
const char* const KeyNames[] = {
    "bs", "tab", "return", "shift", "ctrl", "menu", "pause", "capital", "esc", "space",
    "prior", "next", "end", "home", "left", "up", "right", "down", "select", "print",
    "exec", "snap", "insert", "delete", "help",
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "0",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "lwin", "rwin", "apps",
    "num0", "num1", "num2", "num3", "num4", "num5", "num6", "num7", "num8", "num9",
    "mult", "plus", "sep", "minus", "decimal", "divide",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "f13", "f14", "f15", "f16", "f17", "f18", "f19", "f20", "f21", "f22", "f23", "f24",
    "numlock", "scroll", "semicolon", "slash", "tilde", "leftbracket", "backslash",
    "rightbracket", "quote", "comma", "underbar", "period", "equality",
};
const int NumKeyNames = sizeof(KeyNames) / sizeof(KeyNames[0]);
// The zKey codes 4 to 120 make 117 names. A name added or dropped in the table shifts the code of
// every later key, so the table and the enum must change together.
static_assert(117 == sizeof(KeyNames) / sizeof(KeyNames[0]), "117 key names");

/// copies a text into a buffer of 128 characters, cut to 127
void
CopyText(char (&buf)[128], const char* text)
{
    strncpy(buf, text, sizeof(buf) - 1);
    // strncpy writes no terminator when the text fills the whole count, so the last byte is set by
    // hand.
    buf[sizeof(buf) - 1] = 0;
}

const char*
TypeName(int type)
{
    // Indexed by the zInputType value, so the order must follow the enum from 0 to 6. Focus and
    // double-click types fall outside and read "unknown".
    static const char* const names[] = { "key_down", "key_up", "char", "mouse_move", "axis_move", "button_down", "button_up" };
    return (type >= 0 && type <= 6) ? names[type] : "unknown";
}

const char*
DeviceName(int devId)
{
    // Clears the device number in the low 16 bits and leaves the class bit: 0x40002 becomes
    // 0x40000, "joy".
    switch (devId & ~0xFFFF)
    {
        case Z_INPUT_DEV_KEYBOARD: return "keyb";
        case Z_INPUT_DEV_MOUSE: return "mouse";
        case Z_INPUT_DEV_JOYSTICK: return "joy";
        case Z_INPUT_DEV_JOYMOUSE: return "joymouse";
        case Z_INPUT_DEV_PADMOUSE: return "padmouse";
        default: return "unknown";
    }
}

zInputServer* Self(void* o) { return (zInputServer*)o; }
void n_startlogging(void* o, zCmd*) { Self(o)->StartLogging(); }
void n_stoplogging(void* o, zCmd*) { Self(o)->StopLogging(); }
void n_islogging(void* o, zCmd* cmd) { cmd->Out()->SetB(Self(o)->IsLogging()); }
// a script's batch out of order is refused, not asserted
void
n_beginmap(void* o, zCmd* cmd)
{
    if (Self(o)->IsInMapBatch())
    {
        cmd->Fail("a map batch is open already");
        return;
    }
    Self(o)->BeginMap();
}
void
n_endmap(void* o, zCmd* cmd)
{
    if (!Self(o)->IsInMapBatch())
    {
        cmd->Fail("no map batch is open");
        return;
    }
    Self(o)->EndMap();
}
void
n_map(void* o, zCmd* cmd)
{
    const char* ie = cmd->In()->GetS();
    const char* is = cmd->In()->GetS();
    // Refuses here what Map would assert on. Map joins both texts with an underscore in a 512 byte
    // buffer, so 510 characters plus the underscore and the terminator just fit.
    if (!Self(o)->IsInMapBatch() || (strlen(ie ? ie : "") + strlen(is ? is : "") >= 511))
    {
        // With a batch open, the length must have been the reason for getting here.
        cmd->Fail(Self(o)->IsInMapBatch() ? "mapping too long" : "no map batch is open");
        cmd->Out()->SetB(false);
        return;
    }
    // a "script:" mapping runs its text in the master interpreter later, so
    // data and remote peers, which have no host rights, cannot make one
    if (cmd->IsRestricted() && is && (0 == strncmp(is, "script:", 7)))
    {
        cmd->Fail("script mappings cannot come from object scripts or remote peers");
        cmd->Out()->SetB(false);
        return;
    }
    // Map asserts on null texts, so a missing argument is passed as an empty string. The result is
    // false when the event names no known channel.
    cmd->Out()->SetB(Self(o)->Map(ie ? ie : "", is ? is : ""));
}
// An empty name stands in for a null one because FindInputState asserts on null.
void n_getslider(void* o, zCmd* cmd) { const char* s = cmd->In()->GetS(); cmd->Out()->SetF(Self(o)->GetSlider(s ? s : "")); }
void n_getbutton(void* o, zCmd* cmd) { const char* s = cmd->In()->GetS(); cmd->Out()->SetB(Self(o)->GetButton(s ? s : "")); }
void n_setmousefactor(void* o, zCmd* cmd) { Self(o)->SetMouseFactor(cmd->In()->GetF()); }
void n_getmousefactor(void* o, zCmd* cmd) { cmd->Out()->SetF(Self(o)->GetMouseFactor()); }
void n_setmouseinvert(void* o, zCmd* cmd) { Self(o)->SetInvertMouse(cmd->In()->GetB()); }
void n_getmouseinvert(void* o, zCmd* cmd) { cmd->Out()->SetB(Self(o)->GetInvertMouse()); }
void
n_getmousepos(void* o, zCmd* cmd)
{
    float x, y;
    Self(o)->GetMousePos(x, y);
    cmd->Out()->SetF(x);
    cmd->Out()->SetF(y);
}

void
zinputserver_cmds(zClass* cl)
{
    cl->SetSingleInstance(&zInputServer::HasInstance);
    cl->BeginCmds();
    // The letters before the name give the results and those after it the arguments: b_map_ss
    // takes two strings and returns a bool. Each handler must read and write its values in that
    // order and number.
    cl->AddCmd("v_startlogging_v", zCmdId("STLG"), n_startlogging);
    cl->AddCmd("v_stoplogging_v", zCmdId("SPLG"), n_stoplogging);
    cl->AddCmd("b_islogging_v", zCmdId("ISLG"), n_islogging);
    cl->AddCmd("v_beginmap_v", zCmdId("BGMP"), n_beginmap);
    cl->AddCmd("b_map_ss", zCmdId("MAP_"), n_map);
    cl->AddCmd("v_endmap_v", zCmdId("EDMP"), n_endmap);
    cl->AddCmd("f_getslider_s", zCmdId("GSLD"), n_getslider);
    cl->AddCmd("b_getbutton_s", zCmdId("GBTN"), n_getbutton);
    cl->AddCmd("v_setmousefactor_f", zCmdId("SMSF"), n_setmousefactor);
    cl->AddCmd("f_getmousefactor_v", zCmdId("GMSF"), n_getmousefactor);
    cl->AddCmd("v_setmouseinvert_b", zCmdId("SMIV"), n_setmouseinvert);
    cl->AddCmd("b_getmouseinvert_v", zCmdId("GMIV"), n_getmouseinvert);
    cl->AddCmd("ff_getmousepos_v", zCmdId("GMXY"), n_getmousepos);
    cl->EndCmds();
}
} // namespace

zImplementClass("zinputserver", zInputServer, "zroot", zinputserver_cmds)

//------------------------------------------------------------------------------
//  zInputMapping
//------------------------------------------------------------------------------
zInputMapping::zInputMapping(zInputServer* s, const char* name, zInputEvent* p, int mods) :
    zHashNode(name),
    server(s),
    pattern(p),
    modifiers(mods)
{
}

//------------------------------------------------------------------------------
zInputMapping::~zInputMapping()
{
    // The mapping owns its pattern and its command text, but only shares its state, which is given
    // back through the reference count.
    delete this->pattern;
    this->pattern = 0;
    if (this->cmd)
    {
        Memory::Free(Memory::StringDataHeap, this->cmd);
        this->cmd = 0;
    }
    if (this->is)
    {
        this->ReleaseState();
    }
}

//------------------------------------------------------------------------------
void
zInputMapping::ReleaseState()
{
    z_assert(this->is);
    z_assert(this->is->refCount > 0);
    // With two mappings on one state the first release takes the count from 2 to 1 and keeps it;
    // the second reaches 0, and the server unlinks and deletes the state.
    if (0 == --this->is->refCount)
    {
        this->server->DeleteInputState(this->is);
    }
    this->is = 0;
}

//------------------------------------------------------------------------------
void
zInputMapping::SetInputState(zInputState* state)
{
    z_assert(state);
    // A mapping has a command or a state, not both. ApplyMappings looks at the command first, so a
    // leftover one would hide the state.
    if (this->cmd)
    {
        Memory::Free(Memory::StringDataHeap, this->cmd);
        this->cmd = 0;
    }
    // Happens when a batch repeats an existing mapping. Releasing first could drop the count to 0
    // and delete the very state that is about to be stored.
    if (state == this->is)
    {
        return;
    }
    if (this->is)
    {
        // A mapping held down while it moves to another state is released on the next EndFrame, so
        // the new state does not start out with an old key press.
        if (this->flags & Pressed)
        {
            this->pending |= ReleaseSeen;
        }
        this->ReleaseState();
    }
    z_assert(0 == this->is);
    this->is = state;
    state->refCount++;
}

//------------------------------------------------------------------------------
void
zInputMapping::SetCommand(const char* text)
{
    z_assert(text);
    // The old text is freed before the new one is copied, so text must not point into the current
    // command.
    if (this->cmd)
    {
        Memory::Free(Memory::StringDataHeap, this->cmd);
    }
    this->cmd = Memory::DuplicateCString(text);
    // Giving up the state may delete it if this was its last mapping.
    if (this->is)
    {
        this->ReleaseState();
    }
}

//------------------------------------------------------------------------------
bool
zInputMapping::IsActive() const
{
    // The flags are complete only after EndFrame; between BeginFrame and EndFrame a query stops
    // here.
    z_assert(this->stateValid);
    // The modifier is a bit mask of Pressed, Down or Up. A mapping without one has mask 0 and is
    // never active, so it adds just its slider value to a state.
    return 0 != (this->flags & this->modifiers);
}

//------------------------------------------------------------------------------
void
zInputMapping::BeginFrame()
{
    this->stateValid = false;
    // ApplyMappings adds up the contributions of all mappings to a state, so the sum has to start
    // from 0 in each frame.
    if (this->is)
    {
        this->is->button = false;
        this->is->slider = 0.0f;
    }
    // Pressed lasts as long as the key is held, while Down and Up are dropped here and so last one
    // frame.
    this->flags &= Pressed;
}

//------------------------------------------------------------------------------
void
zInputMapping::EndFrame()
{
    // A press counts only when the mapping is not already held, so repeated key-down events fire
    // Down once.
    if ((this->pending & PressSeen) && !(this->flags & Pressed))
    {
        this->flags |= Pressed | Down;
    }
    // Checked after the press, so a tap within one frame is not lost: with both bits pending,
    // flags go from 0 to Pressed and Down, then to Down and Up. Up is set even if the mapping was
    // not held, which is why OnFocusChange marks held mappings only.
    if (this->pending & ReleaseSeen)
    {
        this->flags &= ~Pressed;
        this->flags |= Up;
    }
    // Only the two event bits are cleared; the Stale mark in the same field belongs to the map
    // batch.
    this->pending &= ~(PressSeen | ReleaseSeen);
    this->stateValid = true;
}

//------------------------------------------------------------------------------
//  zInputServer
//------------------------------------------------------------------------------
zInputServer::zInputServer() :
    refScriptServer("/sys/servers/script"),
    refConServer("/sys/servers/console"),
    logging(false),
    inBeginMap(false),
    mappings(16),
    states(16),
    numActScript(0),
    mouseFactor(1.0f),
    invertMouse(false)
{
    // One input server may exist at a time, and the kernel server must exist before it.
    z_assert(0 == Singleton);
    Singleton = this;
    zKernelServer* ks = zKernelServer::Instance();
    this->refStatesDir = ks->New("zroot", "/sys/share/input/states");
    this->refInputDir = ks->New("zroot", "/sys/share/input");
    for (int i = 0; i < MaxCommands; i++)
    {
        this->actScript[i] = 0;
    }
    this->mousePos[0] = this->mousePos[1] = 0.0f;
    this->BuildDefaultDevices();
}

//------------------------------------------------------------------------------
zInputServer::~zInputServer()
{
    z_assert(0 != Singleton);
    // ApplyMappings resets this count after its last command has run, so a command that destroys
    // the input server stops here.
    z_assert(0 == this->numActScript);
    this->FlushEvents();
    this->refStatesDir.invalidate();
    this->refInputDir.invalidate();
    // Mappings go before states, because a mapping's destructor counts down its state and deletes
    // it at 0. With the order reversed it would touch freed states. The second loop takes any
    // states left over.
    while (zInputMapping* m = (zInputMapping*)this->mappings.RemHead())
    {
        delete m;
    }
    while (zInputState* s = (zInputState*)this->states.RemHead())
    {
        delete s;
    }
    Singleton = 0;
}

//------------------------------------------------------------------------------
zInputServer*
zInputServer::Instance()
{
    z_assert(Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
/**
    "keyb0" with one channel per key name and "mouse0" with its three
    buttons.
*/
void
zInputServer::BuildDefaultDevices()
{
    zKernelServer* ks = zKernelServer::Instance();
    char buf[128];
    // The entries below are created by bare name, so the channels directory must be the current
    // one until PopCwd.
    ks->PushCwd(ks->New("zroot", "/sys/share/input/devs/keyb0/channels"));
    for (int i = 0; i < NumKeyNames; i++)
    {
        // Has the same form as the texts of zInputDevice::ExportButton, with "key" as the index.
        // The table index plus 4 is the key code: "a" is entry 35 and gets key=39, which is
        // Z_KEY_A.
        snprintf(buf, sizeof(buf), "devid=%d type=%d key=%d", Z_INPUT_DEV_KEYBOARD, Z_INPUT_KEY_DOWN, 4 + i);
        ((zEnv*)ks->New("zenv", KeyNames[i]))->SetS(buf);
    }
    ks->PopCwd();
    ((zEnv*)ks->New("zenv", "/sys/share/input/devs/keyb0/inst_name"))->SetS("Keyboard 0");
    ((zEnv*)ks->New("zenv", "/sys/share/input/devs/keyb0/prod_name"))->SetS("Default Keyboard");

    ks->PushCwd(ks->New("zroot", "/sys/share/input/devs/mouse0/channels"));
    for (int b = 0; b < 3; b++)
    {
        char name[16];
        snprintf(name, sizeof(name), "btn%d", b);
        // The device number is 0, so the device id is just the class bit. The down type stands for
        // both press and release, see MatchEvent.
        snprintf(buf, sizeof(buf), "devid=%d type=%d btn=%d", Z_INPUT_DEV_MOUSE, Z_INPUT_BUTTON_DOWN, b);
        ((zEnv*)ks->New("zenv", name))->SetS(buf);
    }
    ks->PopCwd();
    ((zEnv*)ks->New("zenv", "/sys/share/input/devs/mouse0/inst_name"))->SetS("Mouse 0");
    ((zEnv*)ks->New("zenv", "/sys/share/input/devs/mouse0/prod_name"))->SetS("Default Mouse");
}

//------------------------------------------------------------------------------
zInputEvent*
zInputServer::NewEvent()
{
    // The caller owns the event until PutEvent hands it to the queue.
    return new zInputEvent;
}

//------------------------------------------------------------------------------
void
zInputServer::PutEvent(zInputEvent* e)
{
    z_assert(e);
    // An event can be in one list at a time; queueing it twice would break the links.
    z_assert(!e->IsLinked());
    this->eventList.AddTail(e);
}

//------------------------------------------------------------------------------
void
zInputServer::UnlinkEvent(zInputEvent* e)
{
    // Takes the event out of the queue without deleting it, so the caller owns it again.
    z_assert(e->IsLinked());
    e->Remove();
}

//------------------------------------------------------------------------------
void
zInputServer::ReleaseEvent(zInputEvent* e)
{
    // Works for queued and for unlinked events. The event is gone afterwards, so a loop over the
    // queue has to fetch the next event before this call.
    if (e->IsLinked())
    {
        e->Remove();
    }
    delete e;
}

//------------------------------------------------------------------------------
void
zInputServer::FlushEvents()
{
    // Deletes each event as it is taken off the head; pointers got earlier from FirstEvent or
    // NextEvent are invalid afterwards.
    while (zNode* n = this->eventList.RemHead())
    {
        delete (zInputEvent*)n;
    }
}

//------------------------------------------------------------------------------
zInputEvent*
zInputServer::FirstEvent() const
{
    return (zInputEvent*)this->eventList.GetHead();
}

//------------------------------------------------------------------------------
zInputEvent*
zInputServer::NextEvent(const zInputEvent* e) const
{
    z_assert(e);
    return (zInputEvent*)e->GetSucc();
}

//------------------------------------------------------------------------------
zInputEvent*
zInputServer::FirstMatchingEvent(const zInputEvent* pattern) const
{
    zInputEvent* e = this->FirstEvent();
    while (e && !MatchEvent(pattern, e))
    {
        e = this->NextEvent(e);
    }
    return e;
}

//------------------------------------------------------------------------------
zInputEvent*
zInputServer::NextMatchingEvent(const zInputEvent* pattern, const zInputEvent* prev) const
{
    // The search goes on behind prev, so prev must still be in the queue.
    zInputEvent* e = this->NextEvent(prev);
    while (e && !MatchEvent(pattern, e))
    {
        e = this->NextEvent(e);
    }
    return e;
}

//------------------------------------------------------------------------------
bool
zInputServer::MatchEvent(const zInputEvent* p, const zInputEvent* e)
{
    // The whole id is compared, class bit and device number, so a pattern for joystick 0 ignores
    // joystick 1.
    if (p->GetDeviceId() != e->GetDeviceId())
    {
        return false;
    }
    zInputType t = e->GetType();
    switch (p->GetType())
    {
        // Channels describe a key by its down type only. Matching both directions lets one mapping
        // see the press as well as the release.
        case Z_INPUT_KEY_DOWN:
        case Z_INPUT_KEY_UP:
            return ((Z_INPUT_KEY_DOWN == t) || (Z_INPUT_KEY_UP == t)) && (p->GetIndex() == e->GetIndex());
        case Z_INPUT_KEY_CHAR:
            return (Z_INPUT_KEY_CHAR == t) && (p->GetIndex() == e->GetIndex());
        case Z_INPUT_MOUSE_MOVE:
            // A mouse move carries no index, so the device id alone decides.
            return Z_INPUT_MOUSE_MOVE == t;
        case Z_INPUT_AXIS_MOVE:
            return (Z_INPUT_AXIS_MOVE == t) && (p->GetIndex() == e->GetIndex());
        case Z_INPUT_BUTTON_DOWN:
        case Z_INPUT_BUTTON_UP:
            return ((Z_INPUT_BUTTON_DOWN == t) || (Z_INPUT_BUTTON_UP == t)) && (p->GetIndex() == e->GetIndex());
        // Patterns of other types, such as Z_INPUT_NONE or the focus types, match nothing.
        default:
            return false;
    }
}

//------------------------------------------------------------------------------
int
zInputServer::GetChannelValue(const char* text, const char* name)
{
    char buf[128];
    // strtok_r writes into the text it splits, so it works on a copy and leaves the channel's
    // string intact.
    CopyText(buf, text);
    bool found = false;
    char* save = 0;
    for (char* tok = strtok_r(buf, " =", &save); tok; tok = strtok_r(0, " =", &save))
    {
        // The token after the wanted name is its value. For "key" in "devid=65536 type=0 key=39"
        // the tokens are devid, 65536, type, 0, key and 39, and the result is 39.
        if (found)
        {
            return atoi(tok);
        }
        found = (0 == strcmp(tok, name));
    }
    // A missing name gives 0, which callers cannot tell from a stored 0.
    return 0;
}

//------------------------------------------------------------------------------
bool
zInputServer::ParseInputEvent(const char* text, zInputEvent* pattern)
{
    char buf[128];
    CopyText(buf, text);
    // The text has the form "device:channel", for example "keyb0:space"; Map has already cut off a
    // modifier such as ".down".
    char* colon = strchr(buf, ':');
    if (0 == colon)
    {
        z_printf("':' expected in input event '%s'\n", Core::QuotedText(buf).Get());
        return false;
    }
    *colon = 0;
    const char* devName = buf;
    const char* chnName = colon + 1;
    char path[256];
    snprintf(path, sizeof(path), "/sys/share/input/devs/%s", devName);
    zKernelServer* ks = zKernelServer::Instance();
    // An empty name or one with a slash is not looked up, so it cannot select an object deeper
    // down the tree.
    zRoot* dev = (0 == strchr(devName, '/') && devName[0]) ? ks->Lookup(path) : 0;
    if (0 == dev)
    {
        return false;
    }
    snprintf(path, sizeof(path), "channels/%s", chnName);
    ks->PushCwd(dev);
    // The channel path is relative to the device directory pushed above. The cast gives null both
    // for a missing channel and for an object that is not a zEnv.
    zEnv* chn = (0 == strchr(chnName, '/') && chnName[0]) ? dynamic_cast<zEnv*>(ks->Lookup(path)) : 0;
    bool ok = chn && (zArg::String == chn->GetType());
    if (ok)
    {
        const char* desc = chn->GetS();
        pattern->SetDeviceId(GetChannelValue(desc, "devid"));
        int type = GetChannelValue(desc, "type");
        pattern->SetType((zInputType)type);
        // The type decides which key holds the index. Other types leave the pattern's index as it
        // was, 0 for a new event.
        switch (type)
        {
            case Z_INPUT_KEY_DOWN:
            case Z_INPUT_KEY_UP: pattern->SetIndex(GetChannelValue(desc, "key")); break;
            case Z_INPUT_AXIS_MOVE: pattern->SetIndex(GetChannelValue(desc, "axis")); break;
            case Z_INPUT_BUTTON_DOWN:
            case Z_INPUT_BUTTON_UP: pattern->SetIndex(GetChannelValue(desc, "btn")); break;
            default: break;
        }
    }
    // Runs on failure too, so the current directory is restored on either way out. On failure the
    // pattern is unchanged.
    ks->PopCwd();
    return ok;
}

//------------------------------------------------------------------------------
void
zInputServer::StartLogging()
{
    if (this->logging)
    {
        z_printf("already logging\n");
        return;
    }
    this->logging = true;
}

//------------------------------------------------------------------------------
void
zInputServer::StopLogging()
{
    if (!this->logging)
    {
        z_printf("not logging!\n");
        return;
    }
    this->logging = false;
}

//------------------------------------------------------------------------------
void
zInputServer::PrintEvent(const zInputEvent* e) const
{
    const char* dev = DeviceName(e->GetDeviceId());
    int num = e->GetDeviceId() & 0xFFFF;
    const char* type = TypeName(e->GetType());
    switch (e->GetType())
    {
        case Z_INPUT_MOUSE_MOVE:
            z_printf("dev=%s%d type=%s abs=[%d,%d] rel=[%f,%f]\n", dev, num, type, e->GetAbsX(), e->GetAbsY(),
                     e->GetRelX(), e->GetRelY());
            break;
        case Z_INPUT_AXIS_MOVE:
            z_printf("dev=%s%d type=%s axis=%d val=%f\n", dev, num, type, e->GetIndex(), e->GetAxisValue());
            break;
        case Z_INPUT_BUTTON_DOWN:
        case Z_INPUT_BUTTON_UP:
            z_printf("dev=%s%d type=%s btn=%d xy=[%d,%d]\n", dev, num, type, e->GetIndex(), e->GetAbsX(), e->GetAbsY());
            break;
        case Z_INPUT_KEY_DOWN:
        case Z_INPUT_KEY_UP:
        case Z_INPUT_KEY_CHAR:
            z_printf("dev=%s%d type=%s key=%d\n", dev, num, type, e->GetIndex());
            break;
        // Focus events end up here when logging is on.
        default:
            z_printf("unknown event!\n");
            break;
    }
}

//------------------------------------------------------------------------------
void
zInputServer::PrintEvents() const
{
    for (zInputEvent* e = this->FirstEvent(); e; e = this->NextEvent(e))
    {
        this->PrintEvent(e);
    }
}

//------------------------------------------------------------------------------
void
zInputServer::SetMouseFactor(float f)
{
    // The factor is stored as given, without a range check; zRelMouseDevice::OnAxis multiplies
    // both half axes by it.
    this->mouseFactor = f;
    z_printf("zInputServer::SetMouseFactor(%f)\n", f);
}

//------------------------------------------------------------------------------
void
zInputServer::SetInvertMouse(bool b)
{
    // In zRelMouseDevice::OnAxis this flips the sign of the y axis only.
    this->invertMouse = b;
    z_printf("zInputServer::SetInvertMouse(%s)\n", b ? "true" : "false");
}

//------------------------------------------------------------------------------
void
zInputServer::GetMousePos(float& x, float& y) const
{
    // This is the relative position that Trigger last took from a mouse move, not a live query.
    x = this->mousePos[0];
    y = this->mousePos[1];
}

//------------------------------------------------------------------------------
void
zInputServer::BeginMap()
{
    z_assert(!this->inBeginMap);
    this->inBeginMap = true;
    // Every existing mapping is marked, Map clears the mark on those it is given again, and EndMap
    // deletes the rest. A mapping that appears in both sets thus keeps its object and stays
    // pressed across the change.
    for (zInputMapping* m = (zInputMapping*)this->mappings.GetHead(); m; m = (zInputMapping*)m->GetSucc())
    {
        m->pending |= zInputMapping::Stale;
    }
}

//------------------------------------------------------------------------------
bool
zInputServer::Map(const char* ieStr, const char* isStr)
{
    z_assert(this->inBeginMap);
    z_assert(ieStr);
    z_assert(isStr);
    char name[512];
    z_assert(strlen(ieStr) + strlen(isStr) < 511);
    // The joined text is the mapping's key: "keyb0:a.down" and "jump" give "keyb0:a.down_jump".
    // The same event may therefore drive several states through separate mappings.
    snprintf(name, sizeof(name), "%s_%s", ieStr, isStr);

    zInputMapping* m = (zInputMapping*)this->mappings.Find(name);
    if (0 == m)
    {
        char buf[128];
        CopyText(buf, ieStr);
        char* event = buf;
        if (char* amp = strchr(buf, '&'))
        {
            *amp = 0;
            event = amp + 1;
        }
        const char* modifier = 0;
        // Splits off the modifier at the first dot: "keyb0:a.down" becomes event "keyb0:a" and
        // modifier "down".
        if (char* dot = strchr(event, '.'))
        {
            *dot = 0;
            modifier = dot + 1;
        }
        zInputEvent* pattern = this->NewEvent();
        // No mapping owns the pattern yet, so it is deleted here. The batch stays open and the
        // caller can go on with other mappings.
        if (!this->ParseInputEvent(event, pattern))
        {
            delete pattern;
            return false;
        }
        // An unknown modifier is reported but the mapping is still made, with mask 0 as if it had
        // none.
        int mask = 0;
        if (modifier)
        {
            if (0 == strcmp(modifier, "pressed")) mask = zInputMapping::Pressed;
            else if (0 == strcmp(modifier, "down")) mask = zInputMapping::Down;
            else if (0 == strcmp(modifier, "up")) mask = zInputMapping::Up;
            else z_printf("zInputServer::Map(%s,%s): invalid modifier '%s'!\n", ieStr, isStr, Core::QuotedText(modifier).Get());
        }
        // The mapping takes over the pattern and deletes it in its destructor.
        m = new zInputMapping(this, name, pattern, mask);
        this->mappings.AddTail(m);
    }
    if (0 == strncmp(isStr, "script:", 7))
    {
        // Skips the seven characters of "script:", so only the script text is kept.
        m->SetCommand(isStr + 7);
    }
    else
    {
        // States are shared by name: "keyb0:space.down" and "joy0:btn0.down" mapped to "fire" both
        // feed one state.
        zInputState* is = this->FindInputState(isStr);
        if (0 == is)
        {
            is = this->NewInputState(isStr);
        }
        m->SetInputState(is);
    }
    // Done after the target is set; a mapping that keeps the mark is deleted in EndMap.
    m->pending &= ~zInputMapping::Stale;
    return true;
}

//------------------------------------------------------------------------------
void
zInputServer::EndMap()
{
    z_assert(this->inBeginMap);
    this->inBeginMap = false;
    zInputMapping* m = (zInputMapping*)this->mappings.GetHead();
    while (m)
    {
        // The successor is read before the mapping may be deleted, since its links go with it.
        zInputMapping* next = (zInputMapping*)m->GetSucc();
        if (m->pending & zInputMapping::Stale)
        {
            m->Remove();
            delete m;
        }
        m = next;
    }
    // Checks that each mapping's state is the very object listed under its name, which is the one
    // GetSlider and GetButton read. Command mappings have no state and are passed over.
    for (m = (zInputMapping*)this->mappings.GetHead(); m; m = (zInputMapping*)m->GetSucc())
    {
        zInputState* is = m->GetInputState();
        if (is && (is != this->states.Find(is->GetName())))
        {
            z_error("zInputServer::EndMap(): ALERT! ALERT! ALERT!\n");
        }
    }
}

//------------------------------------------------------------------------------
zInputState*
zInputServer::FindInputState(const char* name) const
{
    z_assert(name);
    return (zInputState*)this->states.Find(name);
}

//------------------------------------------------------------------------------
zInputState*
zInputServer::NewInputState(const char* name)
{
    z_assert(name);
    zInputState* is = new zInputState(name);
    this->states.AddTail(is);
    zKernelServer* ks = zKernelServer::Instance();
    ks->PushCwd(this->refStatesDir.get());
    // Each state also gets an object in the states directory. A name that is empty, contains a
    // slash or is "." or ".." would not name a child there; such a state works without an entry.
    if (0 == strchr(name, '/') && name[0] && strcmp(name, ".") && strcmp(name, ".."))
    {
        ks->NewNoFail("zroot", name);
    }
    ks->PopCwd();
    return is;
}

//------------------------------------------------------------------------------
void
zInputServer::DeleteInputState(zInputState* is)
{
    // Called by ReleaseState when the last mapping lets go; no mapping may point to the state any
    // more.
    is->Remove();
    delete is;
}

//------------------------------------------------------------------------------
float
zInputServer::GetSlider(const char* name) const
{
    // An unknown name reads as 0, so polling a state that no mapping feeds is allowed. GetButton
    // likewise gives false.
    zInputState* is = this->FindInputState(name);
    return is ? is->slider : 0.0f;
}

//------------------------------------------------------------------------------
bool
zInputServer::GetButton(const char* name) const
{
    zInputState* is = this->FindInputState(name);
    return is ? is->button : false;
}

//------------------------------------------------------------------------------
zInputMapping*
zInputServer::FindMapping(const char* name) const
{
    // Expects the joined name that Map builds, event text, underscore and target.
    return (zInputMapping*)this->mappings.Find(name);
}

//------------------------------------------------------------------------------
/**
    A key released while the window was in the background sends no key-up:
    on either focus change held mappings are released. Mappings that are
    not held stay as they are, so regaining focus fires no "up" mapping.
*/
void
zInputServer::OnFocusChange(zInputType type)
{
    for (zInputMapping* m = (zInputMapping*)this->mappings.GetHead(); m; m = (zInputMapping*)m->GetSucc())
    {
        // The release is only noted here; the next EndFrame clears Pressed and sets Up for one
        // frame.
        if (m->GetFlags() & zInputMapping::Pressed)
        {
            m->pending |= zInputMapping::ReleaseSeen;
        }
        // BeginFrame does not clear a mapping's slider, so without this an axis deflected at the
        // focus change would go on feeding its state.
        m->slider = 0.0f;
    }
    // No pattern matches a focus type, so the event leaves mappings alone and serves code that
    // walks the queue.
    zInputEvent* e = this->NewEvent();
    e->SetType(type);
    this->PutEvent(e);
}

//------------------------------------------------------------------------------
void
zInputServer::OnFocusGained()
{
    this->OnFocusChange(Z_INPUT_FOCUS_GAINED);
}

//------------------------------------------------------------------------------
void
zInputServer::OnFocusLost()
{
    this->OnFocusChange(Z_INPUT_FOCUS_LOST);
}

//------------------------------------------------------------------------------
void
zInputServer::ResetInput()
{
    this->FlushEvents();
    for (zInputMapping* m = (zInputMapping*)this->mappings.GetHead(); m; m = (zInputMapping*)m->GetSucc())
    {
        // Held mappings are dropped silently, without the Up frame that OnFocusChange gives.
        // Clearing pending removes the Stale mark as well, so this call belongs outside a map
        // batch.
        m->flags = 0;
        m->pending = 0;
    }
    for (zInputState* s = (zInputState*)this->states.GetHead(); s; s = (zInputState*)s->GetSucc())
    {
        s->button = false;
        s->slider = 0.0f;
    }
}

//------------------------------------------------------------------------------
void
zInputServer::UpdateMappings()
{
    zInputMapping* m;
    for (m = (zInputMapping*)this->mappings.GetHead(); m; m = (zInputMapping*)m->GetSucc())
    {
        m->BeginFrame();
    }
    for (m = (zInputMapping*)this->mappings.GetHead(); m; m = (zInputMapping*)m->GetSucc())
    {
        zInputEvent* ie = m->GetPattern();
        z_assert(ie);
        for (zInputEvent* e = this->FirstMatchingEvent(ie); e; e = this->NextMatchingEvent(ie, e))
        {
            // A consumed event stays in the queue, so each mapping has to skip it.
            if (e->IsConsumed())
            {
                continue;
            }
            // Presses and releases are gathered as bits and judged in EndFrame. Axis values
            // overwrite each other: after 0.2 and 0.3 in one frame the slider is 0.3, and without
            // any event it keeps its last value.
            switch (e->GetType())
            {
                case Z_INPUT_KEY_DOWN:
                case Z_INPUT_BUTTON_DOWN: m->pending |= zInputMapping::PressSeen; break;
                case Z_INPUT_KEY_UP:
                case Z_INPUT_BUTTON_UP: m->pending |= zInputMapping::ReleaseSeen; break;
                case Z_INPUT_MOUSE_MOVE:
                case Z_INPUT_AXIS_MOVE: m->slider = e->GetAxisValue(); break;
                default: break;
            }
        }
    }
    for (m = (zInputMapping*)this->mappings.GetHead(); m; m = (zInputMapping*)m->GetSucc())
    {
        m->EndFrame();
    }
}

//------------------------------------------------------------------------------
void
zInputServer::QueueCommand(const char* cmd)
{
    // Commands beyond MaxCommands in one frame are dropped without a message.
    if (this->numActScript < MaxCommands)
    {
        // The text is copied because a running command may change the mappings and free the
        // original; ApplyMappings frees the copy.
        this->actScript[this->numActScript++] = Memory::DuplicateCString(cmd);
    }
}

//------------------------------------------------------------------------------
static float
Clamp01(float v)
{
    return (v < 0.0f) ? 0.0f : ((v > 1.0f) ? 1.0f : v);
}

//------------------------------------------------------------------------------
void
zInputServer::ApplyMappings()
{
    // Fails when a command run from the loop below calls back into this method, since the count is
    // reset only at the end.
    z_assert(0 == this->numActScript);
    for (zInputMapping* m = (zInputMapping*)this->mappings.GetHead(); m; m = (zInputMapping*)m->GetSucc())
    {
        if (m->GetCommand())
        {
            if (m->IsActive())
            {
                // Commands are only queued during this loop. Run at once, one could open a new map
                // batch and delete mappings the loop still walks over.
                this->QueueCommand(m->GetCommand());
            }
        }
        else if (zInputState* is = m->GetInputState())
        {
            if (m->IsActive())
            {
                // An active mapping counts as full deflection, so a key can drive a state that is
                // read as a slider.
                is->button = true;
                is->slider = Clamp01(is->slider + 1.0f);
            }
            // Contributions add up and are clamped after each mapping: 0.4 and 0.3 give 0.7, and a
            // further 0.6 gives 1.
            is->slider = Clamp01(is->slider + m->slider);
        }
    }
    // Without a script server the queued commands are not run, but the loop still frees their
    // texts.
    bool haveScript = (this->numActScript > 0) && this->refScriptServer.isvalid();
    for (int i = 0; i < this->numActScript; i++)
    {
        if (haveScript)
        {
            zString result;
            this->refScriptServer->Run(this->actScript[i], result);
        }
        Memory::Free(Memory::StringDataHeap, this->actScript[i]);
        this->actScript[i] = 0;
    }
    this->numActScript = 0;
}

//------------------------------------------------------------------------------
void
zInputServer::Trigger()
{
    if (this->logging)
    {
        this->PrintEvents();
    }
    // The console goes before the mappings, so events it marks consumed do not reach them.
    if (this->refConServer.isvalid())
    {
        this->refConServer->Trigger();
    }
    this->UpdateMappings();
    this->ApplyMappings();
    // Runs over consumed events too, and the last move in the queue wins. The position changes
    // after ApplyMappings, so commands run in this call still see the previous one.
    for (zInputEvent* e = this->FirstEvent(); e; e = this->NextEvent(e))
    {
        if ((Z_INPUT_MOUSE_MOVE == e->GetType()) && (Z_INPUT_DEV_MOUSE == e->GetDeviceId()))
        {
            this->mousePos[0] = e->GetRelX();
            this->mousePos[1] = e->GetRelY();
        }
    }
}
