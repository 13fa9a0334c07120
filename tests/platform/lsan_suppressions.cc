#include "support/lsan_suppressions.h"
