/*
 * Supplies the class implementation of Threading::Thread, derived from Win360::Win360Thread.
 */
#include "foundation/threading/thread.h"

ImplementClass(Threading::Thread, 'TRED', Win360::Win360Thread);
