//------------------------------------------------------------------------------
//  coreserverfuzz.h
//
//  The start of a fuzz target that needs only the foundation's core server:
//  the console the code under test prints its refusals on.
//------------------------------------------------------------------------------
#pragma once
#include "foundation/core/coreserver.h"

namespace
{
Ptr<Core::CoreServer> TheCoreServer;
} // namespace

extern "C" int
LLVMFuzzerInitialize(int* argc, char*** argv)
{
    TheCoreServer = Core::CoreServer::Create();
    TheCoreServer->Open();
    return 0;
}
