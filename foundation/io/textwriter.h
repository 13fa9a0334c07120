#pragma once
//------------------------------------------------------------------------------
/**
    @class IO::TextWriter

    Writes characters, strings, formatted text and lines to a stream.
    Lines end with a line feed alone.
*/
#include "foundation/io/streamwriter.h"
#include "foundation/util/array.h"
#include "foundation/util/string.h"

namespace IO
{
class TextWriter : public StreamWriter
{
    DeclareClass(TextWriter);
public:
    TextWriter();
    virtual ~TextWriter();

    void WriteChar(unsigned char c);
    void WriteString(const Util::String& str);
    void WriteFormatted(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void WriteLine(const Util::String& line);
    void WriteLines(const Util::Array<Util::String>& lines);
};
} // namespace IO
