#pragma once
//------------------------------------------------------------------------------
/**
    @class zCmd

    One invocation of a script command: output arguments first, the input
    arguments behind them.
*/
#include "engine/kernel/zarg.h"

class zCmdProto;

class zCmd
{
public:
    enum { MaxArgs = 32 };

    explicit zCmd(zCmdProto* proto);
    zCmd(const zCmd& rhs);
    ~zCmd() {}
    static void* operator new(size_t size);
    static void operator delete(void* p);

    zCmdProto* GetProto() const { return this->cmdProto; }
    int GetId() const;
    int GetNumInArgs() const;
    int GetNumOutArgs() const;
    /// input index to the first input, output index to the first output
    void Rewind();
    /// the next input argument
    zArg* In();
    /// the next output argument
    zArg* Out();
    /// a handler refuses its input values; callers report the text
    void Fail(const char* text) { this->errorText = text; this->failed = true; }
    bool HasFailed() const { return this->failed; }
    const char* GetError() const { return this->errorText.Get(); }
    void ClearError() { this->failed = false; this->errorText.Clear(); this->restricted = false; }
    /// marks an invocation that data (an object script) or a remote peer
    /// made: it may hand no script text on to be run with the host's rights
    void SetRestricted() { this->restricted = true; }
    bool IsRestricted() const { return this->restricted; }

private:
    friend class zCmdProto;
    zCmd& operator=(const zCmd&) = delete;
    zCmdProto* cmdProto;
    int outArgIndex;
    int inArgIndex;
    bool failed = false;
    bool restricted = false;
    zString errorText;
    zArg args[MaxArgs];
};
