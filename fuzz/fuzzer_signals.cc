//------------------------------------------------------------------------------
//  fuzzer_signals.cc
//
//  Linked into each target of the libFuzzer build, around the target's own
//  start (the linker's --wrap): a target that opens a core server installs
//  the crash report's signal handlers, and libFuzzer keeps a handler it
//  finds, so a stop (a trap, an abort after a fatal error) would end the
//  run without saving its input. The handlers go again before libFuzzer
//  installs its own. Every line printed is bounded (linebound.h).
//------------------------------------------------------------------------------
#include "platform/system/crashreport.h"
#include "fuzz/linebound.h"

extern "C" int __real_LLVMFuzzerInitialize(int* argc, char*** argv);

extern "C" int
__wrap_LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const int res = __real_LLVMFuzzerInitialize(argc, argv);
    Platform::RemoveFatalSignalHandlers();
    LineBound::Attach();
    return res;
}
