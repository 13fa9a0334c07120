#pragma once
//------------------------------------------------------------------------------
/**
    @class IO::TextReader

    Reads characters and lines from a stream. A line ends at a line feed,
    which is not part of it; a carriage return before it is.
*/
#include "foundation/io/streamreader.h"
#include "foundation/util/array.h"
#include "foundation/util/string.h"

namespace IO
{
class TextReader : public StreamReader
{
    DeclareClass(TextReader);
public:
    TextReader();
    virtual ~TextReader();

    /// one byte; 0 when the stream is at its end
    char ReadChar();
    /// the bytes up to the next line feed
    Util::String ReadLine();
    /// the whole content from the start
    Util::String ReadAll();
    /// ReadLine until the end
    Util::Array<Util::String> ReadAllLines();
};
} // namespace IO
