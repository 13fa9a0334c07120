#pragma once
//------------------------------------------------------------------------------
/**
    @class zThreadSafeList

    A list of zMsgNode guarded by a recursive mutex, with an event that is
    signalled whenever a message is added. Lock around every change and
    look-up.
*/
#include <mutex>
#include "engine/kernel/zevent.h"
#include "engine/kernel/zlist.h"
#include "engine/kernel/zmsgnode.h"

class zThreadSafeList : public zList
{
public:
    zThreadSafeList() {}
    ~zThreadSafeList() { z_assert(this->IsEmpty()); }
    void Lock() { this->mutex.lock(); }
    void Unlock() { this->mutex.unlock(); }
    void SignalEvent() { this->event.Signal(); }
    void WaitEvent() { this->event.Wait(); }
    bool TimedWaitEvent(int ms) { return this->event.TimedWait(ms); }

    /// append under the lock and signal
    void PutMsg(zMsgNode* node)
    {
        this->Lock();
        this->AddTail(node);
        this->Unlock();
        this->SignalEvent();
    }
    /// remove the first message under the lock; null when none
    zMsgNode* GetMsg()
    {
        this->Lock();
        zMsgNode* n = (zMsgNode*)this->RemHead();
        this->Unlock();
        return n;
    }
    /// delete every message under the lock
    void DeleteAll()
    {
        this->Lock();
        zMsgNode* n;
        while ((n = (zMsgNode*)this->RemHead()))
        {
            delete n;
        }
        this->Unlock();
    }

private:
    std::recursive_mutex mutex;
    zEvent event;
};
