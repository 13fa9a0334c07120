#pragma once
//------------------------------------------------------------------------------
/**
    The file functions through which minizip reads an archive: an
    IO::FileStream on the archive's path. Writing is refused.
*/
struct zlib_filefunc_def_s;

namespace IO
{
namespace ZipLibGlue
{
/// the function record to hand to unzOpen2
zlib_filefunc_def_s* GetFileFuncs();
} // namespace ZipLibGlue
} // namespace IO
