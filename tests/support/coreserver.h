#pragma once
//------------------------------------------------------------------------------
/**
    The main thread's core server for test binaries. The program runs with
    it open (messages and assertions then go through the console), so the
    test binaries of the layers above the foundation's core open one for
    their whole run: see coreserver_env.cc of each layer's tests.

    A test that needs the console-less paths, or that builds its own core
    server (the kernel server does), releases this one first and opens it
    again when done.
*/
#include <gtest/gtest.h>
#include <cstdlib>
#include "foundation/core/coreserver.h"

namespace TestSupport
{
inline Ptr<Core::CoreServer>&
TestCoreServer()
{
    static Ptr<Core::CoreServer> server;
    return server;
}

/// create and open the core server unless the thread has one
inline void
OpenCoreServer()
{
    if (!Core::CoreServer::HasInstance())
    {
        TestCoreServer() = Core::CoreServer::Create();
        TestCoreServer()->Open();
    }
}

/// close and release the core server opened by OpenCoreServer
inline void
ReleaseCoreServer()
{
    TestCoreServer() = 0;
}

class CoreServerEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Death tests end in fatal errors: no crash report and no message
        // box (which would wait for a click) for each.
        setenv("HALVANE_NO_CRASHREPORT", "1", 0);
        setenv("HALVANE_NO_MESSAGEBOX", "1", 0);
        OpenCoreServer();
    }
    void TearDown() override { ReleaseCoreServer(); }
};

/// fixture for tests of the paths taken before the console exists
class NoConsoleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ReleaseCoreServer();
    }
    void TearDown() override { OpenCoreServer(); }
};
} // namespace TestSupport
