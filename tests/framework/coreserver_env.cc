// The framework tests run with the main thread's core server open.
#include "support/coreserver.h"

static ::testing::Environment* const CoreServerEnv =
    ::testing::AddGlobalTestEnvironment(new TestSupport::CoreServerEnvironment);
