#pragma once
//------------------------------------------------------------------------------
/**
    @class Managers::HvAnswerReader

    Reads the match text an opponent program answered with on a thread of
    its own, without handing anything to the game shell, so that the
    frames go on while a long text is read. One text at a time.
*/
#include <atomic>
#include "foundation/threading/thread.h"
#include "game/gamekernel/hvsession.h"

namespace Managers
{
class HvAnswerReader : public Threading::Thread
{
    DeclareClass(HvAnswerReader);
public:
    HvAnswerReader();
    /// starts reading the text
    void Begin(const zString& text);
    /// whether a text was begun and its read has ended
    bool IsDone() const { return this->done.load(); }
    /// whether a text is being read or waits to be taken
    bool IsBusy() const { return this->busy; }
    /// after IsDone: the read's result code and the match read
    int Finish(HvSession& out);
    /// waits for a read in progress and forgets it
    void Cancel();

protected:
    void DoWork() override;

private:
    zString text;
    HvSession session;
    int code;
    bool busy;
    std::atomic<bool> done;
};
} // namespace Managers
