//------------------------------------------------------------------------------
//  ziplibglue.cc
//------------------------------------------------------------------------------
#include "foundation/io/zipfs/ziplibglue.h"

#include <climits>
#include <minizip/unzip.h>
#include "foundation/core/debug.h"
#include "foundation/io/filestream.h"

using IO::FileStream;
using IO::Stream;

//------------------------------------------------------------------------------
static voidpf ZCALLBACK
zephra3_open_file_func(voidpf opaque, const char* filename, int mode)
{
    // minizip opens an archive for unzipping with just these two flags; a mode that writes or
    // creates trips the assert.
    z_assert(mode == (ZLIB_FILEFUNC_MODE_READ | ZLIB_FILEFUNC_MODE_EXISTING));
    FileStream* stream = FileStream::Create();
    // This reference belongs to the handle that minizip keeps. It is dropped in
    // zephra3_close_file_func, or below when the open fails.
    stream->AddRef();
    stream->SetAccessMode(Stream::ReadAccess);
    // Unzipping looks up the directory at the archive's end and then jumps back to the entries, so
    // access is not sequential.
    stream->SetAccessPattern(Stream::Random);
    stream->SetURI(IO::URI(filename));
    if (stream->Open())
    {
        return stream;
    }
    stream->Release();
    // A null handle makes unzOpen2 fail; minizip then has nothing to close, which is why the
    // stream had to be released here.
    return 0;
}

//------------------------------------------------------------------------------
static uLong ZCALLBACK
zephra3_read_file_func(voidpf opaque, voidpf handle, void* buf, uLong size)
{
    if (0 == handle || 0 == size)
    {
        return 0;
    }
    // Keeps the cast to Stream::Size from turning negative. A request for 3000000000 bytes reads
    // at most 2147483647, and the returned count tells minizip how much arrived.
    if (size > INT_MAX)
    {
        size = INT_MAX;
    }
    return (uLong)((FileStream*)handle)->Read(buf, (Stream::Size)size);
}

//------------------------------------------------------------------------------
static uLong ZCALLBACK
zephra3_write_file_func(voidpf opaque, voidpf handle, const void* buf, uLong size)
{
    z_error("zephra3_write_file_func(): Writing to ZIP archives not supported!");
}

//------------------------------------------------------------------------------
static long ZCALLBACK
zephra3_tell_file_func(voidpf opaque, voidpf handle)
{
    if (0 == handle)
    {
        return -1;
    }
    return ((FileStream*)handle)->GetPosition();
}

//------------------------------------------------------------------------------
static long ZCALLBACK
zephra3_seek_file_func(voidpf opaque, voidpf handle, uLong offset, int origin)
{
    // The offset is unsigned: a backward step such as -4 arrives as a huge value and is refused
    // here, so relative seeks only go forward.
    if (0 == handle || offset > (uLong)INT_MAX)
    {
        return -1;
    }
    Stream::SeekOrigin seekOrigin;
    // Maps minizip's origins to the stream's. An unknown origin fails before the stream has moved.
    switch (origin)
    {
        case ZLIB_FILEFUNC_SEEK_SET: seekOrigin = Stream::Begin; break;
        case ZLIB_FILEFUNC_SEEK_CUR: seekOrigin = Stream::Current; break;
        case ZLIB_FILEFUNC_SEEK_END: seekOrigin = Stream::End; break;
        default: return -1;
    }
    ((FileStream*)handle)->Seek((Stream::Offset)offset, seekOrigin);
    return 0;
}

//------------------------------------------------------------------------------
static int ZCALLBACK
zephra3_close_file_func(voidpf opaque, voidpf handle)
{
    if (0 == handle)
    {
        return -1;
    }
    FileStream* stream = (FileStream*)handle;
    // Close comes first, because Release may give up the last reference and destroy the stream.
    stream->Close();
    stream->Release();
    return 0;
}

//------------------------------------------------------------------------------
static int ZCALLBACK
zephra3_testerror_file_func(voidpf opaque, voidpf handle)
{
    return 0;
}

namespace IO
{
namespace ZipLibGlue
{
zlib_filefunc_def_s*
GetFileFuncs()
{
    // Static, so the returned pointer stays valid and all callers share one record. The entries
    // must keep the field order of zlib_filefunc_def; the final 0 is the opaque value, which none
    // of the callbacks use.
    static zlib_filefunc_def funcs = {
        zephra3_open_file_func,  zephra3_read_file_func,  zephra3_write_file_func,
        zephra3_tell_file_func,  zephra3_seek_file_func,  zephra3_close_file_func,
        zephra3_testerror_file_func, 0,
    };
    return &funcs;
}
} // namespace ZipLibGlue
} // namespace IO
