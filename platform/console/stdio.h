#pragma once
//------------------------------------------------------------------------------
/**
    The process's standard streams, unbuffered.
*/
#include <cstddef>

namespace Platform
{
enum StdStream
{
    StdIn = 0,
    StdOut = 1,
    StdErr = 2,
};
/// write all bytes; false when the stream is missing or fails
bool StdWrite(StdStream stream, const char* data, size_t len);
/// true when the stream is a terminal
bool StdIsTerminal(StdStream stream);
/// non-blocking read from standard input: bytes read, 0 when nothing is
/// pending, -1 at end of input or on error
long StdinReadAvailable(char* buf, size_t bufSize);
} // namespace Platform
