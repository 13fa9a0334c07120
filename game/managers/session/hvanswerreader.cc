//------------------------------------------------------------------------------
//  hvanswerreader.cc
//------------------------------------------------------------------------------
#include "game/managers/session/hvanswerreader.h"

// Reads one match text on a worker thread: Begin sets the text and starts DoWork, whose session
// and code Finish hands over or Cancel discards.
ImplementClass(Managers::HvAnswerReader, 'HVAR', Threading::Thread);

namespace Managers
{
HvAnswerReader::HvAnswerReader() :
    code(0),
    busy(false),
    done(false)
{
    this->SetName("HvAnswerReader");
}

void
HvAnswerReader::Begin(const zString& answer)
{
    // An earlier read must end before text and session are overwritten, since its thread uses
    // both.
    this->Cancel();
    this->text = answer;
    this->session = HvSession();
    this->code = 0;
    this->done.store(false);
    this->busy = true;
    this->Start();
}

void
HvAnswerReader::DoWork()
{
    this->code = this->session.ReadDetached(this->text);
    // Stored last, so whoever sees it true also sees the finished code and session.
    this->done.store(true);
}

int
HvAnswerReader::Finish(HvSession& out)
{
    this->Stop();
    out = this->session;
    int result = this->code;
    this->session = HvSession();
    this->text.Clear();
    this->busy = false;
    this->done.store(false);
    return result;
}

void
HvAnswerReader::Cancel()
{
    // Stays true after the read ends, so an untaken result is dropped too.
    if (this->busy)
    {
        this->Stop();
        this->session = HvSession();
        this->text.Clear();
        this->busy = false;
        this->done.store(false);
    }
}
} // namespace Managers
