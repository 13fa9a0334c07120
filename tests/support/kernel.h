#pragma once
//------------------------------------------------------------------------------
/**
    A kernel server for one test. The kernel creates the thread's core
    server itself, so the test binary's core server steps aside while the
    kernel lives and comes back afterwards.
*/
#include "engine/kernel/zkernelserver.h"
#include "support/coreserver.h"

namespace TestSupport
{
/// a new kernel server; the test binary's core server is released first
inline zKernelServer*
NewKernel()
{
    ReleaseCoreServer();
    return new zKernelServer;
}

/// destroys a kernel made by NewKernel and reopens the core server
inline void
DeleteKernel(zKernelServer* ks)
{
    delete ks;
    OpenCoreServer();
}

class TestKernel
{
public:
    TestKernel() : ks(NewKernel()) {}
    ~TestKernel() { DeleteKernel(this->ks); }
    zKernelServer* operator->() const { return this->ks; }
    zKernelServer* get() const { return this->ks; }

private:
    zKernelServer* ks;
};
} // namespace TestSupport
