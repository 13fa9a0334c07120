//------------------------------------------------------------------------------
//  textreader.cc
//------------------------------------------------------------------------------
#include "foundation/io/textreader.h"

#include <cstring>
#include "foundation/core/debug.h"
#include "foundation/io/wholefile.h"
#include "foundation/memory/memory.h"

namespace IO
{
// Reads text from the attached stream by character, by line or as a whole. Each call continues
// from the stream's current position, so after a line is read the stream must stand just behind
// its line feed. Open must have succeeded before any of the reads.
ImplementClass(IO::TextReader, 'TXTR', IO::StreamReader);

TextReader::TextReader()
{
}

TextReader::~TextReader()
{
    if (this->IsOpen())
    {
        this->Close();
    }
}

//------------------------------------------------------------------------------
char
TextReader::ReadChar()
{
    // At the end of the stream the result is 0, the same as for a zero byte; use Eof to tell them
    // apart.
    char c = 0;
    this->stream->Read(&c, 1);
    return c;
}

//------------------------------------------------------------------------------
/**
    Reads in chunks of 63 bytes and seeks back over what follows the line
    feed. A zero byte ends what is taken from a chunk.
*/
Util::String
TextReader::ReadLine()
{
    Util::String line;
    if (this->stream->Eof())
    {
        return line;
    }
    const int bufSize = 64;
    char* buf = (char*)Memory::Alloc(Memory::ScratchHeap, bufSize);
    bool newLineFound = false;
    while (!newLineFound && !this->stream->Eof())
    {
        // One byte is kept free for the terminator that strchr and Append need.
        Stream::Size bytesRead = this->stream->Read(buf, bufSize - 1);
        buf[bytesRead] = 0;
        char* nl = strchr(buf, '\n');
        if (nl)
        {
            newLineFound = true;
            *nl = 0;
            // With 63 bytes read and the line feed at index 10, back is 11 - 63 = -52. A line feed
            // in the last byte gives 0 and needs no seek.
            Stream::Offset back = (Stream::Offset)(nl - buf) + 1 - bytesRead;
            if (back < 0)
            {
                this->stream->Seek(back, Stream::Current);
            }
        }
        line.Append(buf);
        // Ends the loop when a read delivers nothing although Eof is still false.
        if (0 == bytesRead)
        {
            break;
        }
    }
    Memory::Free(Memory::ScratchHeap, buf);
    return line;
}

//------------------------------------------------------------------------------
// A zero byte ends the text, as a line's does.
Util::String
TextReader::ReadAll()
{
    std::string bytes;
    if (!ReadWholeStream(this->stream.get(), FileKinds::Text, bytes))
    {
        return Util::String();
    }
    return Util::String(bytes.c_str());
}

//------------------------------------------------------------------------------
Util::Array<Util::String>
TextReader::ReadAllLines()
{
    Util::Array<Util::String> lines;
    // Tests Eof because an empty result may be a blank line. "a\n\nb\n" gives "a", "" and "b",
    // with no extra entry for the final line feed.
    while (!this->stream->Eof())
    {
        lines.Append(this->ReadLine());
    }
    return lines;
}
} // namespace IO
