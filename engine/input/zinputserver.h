#pragma once
//------------------------------------------------------------------------------
/**
    @class zInputServer

    The input server at "/sys/servers/input" (kernel class "zinputserver";
    programs create its device subclass "zdi8server"). Producers append the
    events of a frame to one queue; consumers (console, user interface,
    framework) walk it; the framework flushes it at the end of its input
    frame. Trigger, once per frame, lets the console consume events, then
    turns the queued events into named input states and script commands
    through the mappings that scripts declare between "beginmap" and
    "endmap".

    The device tree under "/sys/share/input/devs" names every device and
    its channels; a channel is a zEnv text such as "devid=65536 type=0
    key=39". Mappings name channels as "device:channel", optionally with a
    modifier (".pressed", ".down", ".up"); states are polled with
    GetButton and GetSlider.
*/
#include "engine/input/zinputevent.h"
#include "engine/kernel/zautoref.h"
#include "engine/kernel/zhashlist.h"
#include "engine/kernel/zlist.h"
#include "engine/kernel/zroot.h"

class zConServer;
class zScriptServer;
class zInputServer;

//------------------------------------------------------------------------------
/**
    A named input state: a button flag and a slider value (0..1), rebuilt
    every frame from the mappings bound to it.
*/
class zInputState : public zHashNode
{
public:
    explicit zInputState(const char* name) : zHashNode(name) {}

    int refCount = 0;
    bool button = false;
    float slider = 0.0f;
};

//------------------------------------------------------------------------------
/**
    One mapping from an event pattern to an input state or a script command.
*/
class zInputMapping : public zHashNode
{
public:
    enum Flags
    {
        Pressed = 1,
        Down = 2,
        Up = 4,
    };
    enum Pending
    {
        Stale = 1,
        ReleaseSeen = 2,
        PressSeen = 4,
    };

    zInputMapping(zInputServer* server, const char* name, zInputEvent* pattern, int modifiers);
    /// frees the pattern and the command, releases the state
    ~zInputMapping();

    /// binds the mapping to a state (and drops a bound command)
    void SetInputState(zInputState* state);
    /// binds the mapping to a script command (and releases a bound state)
    void SetCommand(const char* cmd);
    /// the flags and the modifier mask share a bit
    bool IsActive() const;
    /// start of a frame: keep only the pressed flag, reset the bound state
    void BeginFrame();
    /// end of a frame: turn the pending press and release into flags
    void EndFrame();

    zInputEvent* GetPattern() const { return this->pattern; }
    zInputState* GetInputState() const { return this->is; }
    const char* GetCommand() const { return this->cmd; }
    int GetFlags() const { return this->flags; }
    int GetModifiers() const { return this->modifiers; }

    float slider = 0.0f;
    int pending = 0;

private:
    friend class zInputServer;
    void ReleaseState();

    zInputServer* server;
    zInputEvent* pattern;
    zInputState* is = 0;
    char* cmd = 0;
    bool stateValid = false;
    int flags = 0;
    int modifiers;
};

//------------------------------------------------------------------------------
class zInputServer : public zRoot
{
public:
    /// script commands run per frame at most; later ones are dropped
    enum { MaxCommands = 16 };

    zInputServer();
    static zInputServer* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// once per frame: console, mappings, states and commands, mouse position
    virtual void Trigger();

    /// a new unlinked event of type none
    zInputEvent* NewEvent();
    /// appends an event to the queue; the queue owns it
    void PutEvent(zInputEvent* e);
    void LinkEvent(zInputEvent* e) { this->PutEvent(e); }
    void UnlinkEvent(zInputEvent* e);
    /// unlinks when linked and frees
    void ReleaseEvent(zInputEvent* e);
    /// frees every queued event
    void FlushEvents();
    zInputEvent* FirstEvent() const;
    zInputEvent* NextEvent(const zInputEvent* e) const;
    zInputEvent* FirstMatchingEvent(const zInputEvent* pattern) const;
    zInputEvent* NextMatchingEvent(const zInputEvent* pattern, const zInputEvent* e) const;
    /// fills a pattern from "device:channel"; false when it names nothing
    bool ParseInputEvent(const char* text, zInputEvent* pattern);
    /// whether an event matches a pattern (a key or button pattern matches press and release)
    static bool MatchEvent(const zInputEvent* pattern, const zInputEvent* e);
    /// the number after "name=" in a channel text; 0 when missing
    static int GetChannelValue(const char* text, const char* name);

    void StartLogging();
    void StopLogging();
    bool IsLogging() const { return this->logging; }
    /// prints one event in its text form
    void PrintEvent(const zInputEvent* e) const;
    void PrintEvents() const;

    void SetMouseFactor(float f);
    float GetMouseFactor() const { return this->mouseFactor; }
    void SetInvertMouse(bool b);
    bool GetInvertMouse() const { return this->invertMouse; }
    /// relative position of the last window mouse move
    void GetMousePos(float& x, float& y) const;

    void BeginMap();
    /// whether a map batch (BeginMap) is open
    bool IsInMapBatch() const { return this->inBeginMap; }
    /// maps an event text to a state name or "script:<command>"; false when the event names nothing
    bool Map(const char* ieStr, const char* isStr);
    /// deletes the mappings that the batch did not declare again
    void EndMap();
    zInputState* FindInputState(const char* name) const;
    zInputState* NewInputState(const char* name);
    float GetSlider(const char* name) const;
    bool GetButton(const char* name) const;
    /// the mapping of that name ("event_state"), or null
    zInputMapping* FindMapping(const char* name) const;
    /// releases held mappings and queues a focus event
    void OnFocusGained();
    void OnFocusLost();
    /// empties the queue and every mapping's and state's value
    void ResetInput();

protected:
    virtual ~zInputServer();

    void UpdateMappings();
    void ApplyMappings();
    void QueueCommand(const char* cmd);

private:
    friend class zInputMapping;
    void BuildDefaultDevices();
    void OnFocusChange(zInputType type);
    void DeleteInputState(zInputState* is);

    static zInputServer* Singleton;
    zAutoRef<zScriptServer> refScriptServer;
    zAutoRef<zConServer> refConServer;
    zRef<zRoot> refStatesDir;
    zRef<zRoot> refInputDir;
    zList eventList;
    bool logging;
    bool inBeginMap;
    zHashList mappings;
    zHashList states;
    char* actScript[MaxCommands];
    int numActScript;
    float mouseFactor;
    bool invertMouse;
    float mousePos[2];
};
