//------------------------------------------------------------------------------
//  textwriter.cc
//------------------------------------------------------------------------------
#include "foundation/io/textwriter.h"

#include <cstdarg>
#include "foundation/core/debug.h"

namespace IO
{
ImplementClass(IO::TextWriter, 'TXTW', IO::StreamWriter);

TextWriter::TextWriter()
{
}

TextWriter::~TextWriter()
{
    // A writer destroyed while still open closes itself here; one already closed is left alone.
    if (this->IsOpen())
    {
        this->Close();
    }
}

void
TextWriter::WriteChar(unsigned char c)
{
    this->stream->Write(&c, 1);
}

void
TextWriter::WriteString(const Util::String& str)
{
    // The length is passed along, so no terminating zero reaches the stream.
    this->stream->Write(str.AsCString(), str.Length());
}

void
TextWriter::WriteFormatted(const char* fmt, ...)
{
    va_list argList;
    va_start(argList, fmt);
    Util::String str;
    // The text is built in full first, so the stream receives it through a single WriteString.
    str.FormatArgList(fmt, argList);
    this->WriteString(str);
    va_end(argList);
}

void
TextWriter::WriteLine(const Util::String& line)
{
    this->WriteString(line);
    // A line that already ends in a line feed is followed by an empty one.
    this->WriteChar('\n');
}

void
TextWriter::WriteLines(const Util::Array<Util::String>& lines)
{
    // The last line gets its line feed too; an empty array writes nothing.
    for (int i = 0; i < lines.Size(); i++)
    {
        this->WriteLine(lines[i]);
    }
}
} // namespace IO
