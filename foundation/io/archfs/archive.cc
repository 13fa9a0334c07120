//------------------------------------------------------------------------------
//  archive.cc
//------------------------------------------------------------------------------
#include "foundation/io/archfs/archive.h"

namespace IO
{
// Registers Archive as a runtime class derived from ZipArchive, from which it inherits its
// behaviour.
ImplementClass(IO::Archive, 'ARCV', IO::ZipArchive);
} // namespace IO
