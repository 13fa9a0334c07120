#pragma once
//------------------------------------------------------------------------------
/**
    @class IO::Archive

    The archive class that mounting creates: a zip archive.
*/
#include "foundation/io/zipfs/ziparchive.h"

namespace IO
{
class Archive : public ZipArchive
{
    DeclareClass(Archive);
};
} // namespace IO
