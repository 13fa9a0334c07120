// SDL's system libraries leak by design; see the header.
#include "support/lsan_suppressions.h"
