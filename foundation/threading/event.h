#pragma once
//------------------------------------------------------------------------------
/**
    @class Threading::Event

    A signal between threads. An automatic event resets itself when one wait
    succeeds; a manual one stays signalled until Reset.
*/
namespace Threading
{
class Event
{
public:
    /// not signalled
    Event(bool manualReset = false);
    ~Event();

    /// set the event
    void Signal();
    /// clear the event
    void Reset();
    /// wait without time limit
    void Wait() const;
    /// wait at most ms milliseconds (0 polls); true when signalled
    bool WaitTimeout(int ms) const;
    /// true when signalled; an automatic event is consumed by this
    bool Peek() const;

private:
    Event(const Event&) = delete;
    void operator=(const Event&) = delete;
    struct State;
    State* event;
};
} // namespace Threading
