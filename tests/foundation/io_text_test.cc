/*
 * These tests check how text readers and writers turn a stream's bytes into lines and back, and
 * who closes the stream afterwards. A reader or writer is given its stream first and then opened;
 * if the stream is still closed, it opens the stream in the mode it needs and closes it again at
 * the end. Most cases run on memory streams, and those about ownership and missing files use real
 * files from the I/O server.
 */
#include "io_fixture.h"
#include "foundation/io/filestream.h"
#include "foundation/io/memorystream.h"
#include "foundation/io/textreader.h"
#include "foundation/io/textwriter.h"

using namespace IO;
using Util::String;
using IoTest::IoServerTest;
using IoTest::TempDir;

namespace
{
// Returns the stream closed, since its content survives Close and the reader can then open it for
// reading by itself.
Ptr<MemoryStream> MemoryWith(const std::string& bytes)
{
    Ptr<MemoryStream> s = MemoryStream::Create();
    s->SetAccessMode(Stream::WriteAccess);
    s->Open();
    s->Write(bytes.data(), (int)bytes.size());
    s->Close();
    return s;
}

// Collects lines until Eof, so empty input gives no lines at all, not one empty line.
std::vector<std::string> Lines(const std::string& bytes)
{
    Ptr<TextReader> reader = TextReader::Create();
    reader->SetStream(MemoryWith(bytes));
    EXPECT_TRUE(reader->Open());
    std::vector<std::string> lines;
    while (!reader->Eof())
    {
        lines.push_back(reader->ReadLine().AsCString());
    }
    // a line read at the end is empty
    EXPECT_EQ("", std::string(reader->ReadLine().AsCString()));
    reader->Close();
    return lines;
}
} // namespace

TEST(TextReader, ReadLineCases)
{
    typedef std::vector<std::string> V;
    std::string longLine(200, 'q');
    for (int i = 0; i < 200; i++)
    {
        // The repeating alphabet makes a lost, doubled or swapped piece of the line visible.
        longLine[i] = (char)('a' + i % 26);
    }
    // Only the line feed is removed, so a carriage return stays in the line, and a final line feed
    // starts no extra line. With 63 bytes to a chunk, the long line spans four: 3 * 63 = 189, and
    // 11 more. In the case of 63 letters the line feed arrives alone in the next chunk. The
    // explicit length 8 keeps the bytes behind the zero in the input.
    struct { std::string bytes; V lines; } cases[] = {
        { "a\r\nbc\n", V{ "a\r", "bc" } },
        { "abc", V{ "abc" } },
        { "\n\nx", V{ "", "", "x" } },
        { "x\n", V{ "x" } },
        { "", V{} },
        { longLine + "\nz", V{ longLine, "z" } },
        // exactly one chunk, with the line feed as its last byte and the next one
        { std::string(62, 'm') + "\n" + "n", V{ std::string(62, 'm'), "n" } },
        { std::string(63, 'm') + "\n", V{ std::string(63, 'm') } },
        // a zero byte ends what is taken from its chunk
        { std::string("ab\0cd\nef", 8), V{ "ab" } },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.lines, Lines(c.bytes)) << c.bytes;
    }
}

TEST(TextReader, ReadAllAndReadAllLines)
{
    Ptr<TextReader> reader = TextReader::Create();
    reader->SetStream(MemoryWith("a\r\nbc\n"));
    ASSERT_TRUE(reader->Open());
    EXPECT_EQ('a', reader->ReadChar());
    // ReadAll returns the text from its start, including the 'a' already taken by ReadChar, and
    // leaves the stream at the end.
    EXPECT_EQ("a\r\nbc\n", reader->ReadAll());
    EXPECT_TRUE(reader->Eof());
    EXPECT_EQ(0, reader->ReadChar());
    // The stream must be rewound here because ReadAll has used it up.
    reader->GetStream()->Seek(0, Stream::Begin);
    Util::Array<String> lines = reader->ReadAllLines();
    ASSERT_EQ(2, lines.Size());
    EXPECT_EQ("a\r", lines[0]);
    EXPECT_EQ("bc", lines[1]);
    reader->Close();
}

TEST(TextWriter, WritesLinesAndFormattedText)
{
    Ptr<MemoryStream> s = MemoryStream::Create();
    Ptr<TextWriter> writer = TextWriter::Create();
    writer->SetStream(s.get());
    ASSERT_TRUE(writer->Open());
    writer->WriteLine("ab");
    writer->WriteFormatted("%d-%s", 7, "x");
    writer->WriteChar('|');
    Util::Array<String> lines;
    lines.Append("l1");
    lines.Append("");
    writer->WriteLines(lines);
    writer->WriteString("");
    writer->Close();
    EXPECT_FALSE(s->IsOpen());
    // WriteLine and WriteLines end each line with a line feed, even an empty one; the other calls
    // add nothing. That makes 3 + 3 + 1 + 3 + 1 = 11 bytes.
    EXPECT_EQ(String("ab\n7-x|l1\n\n").Length(), s->GetSize());
    s->SetAccessMode(Stream::ReadAccess);
    s->Open();
    EXPECT_EQ(0, memcmp("ab\n7-x|l1\n\n", s->GetRawPointer(), s->GetSize()));
    s->Close();
}

class ReaderOpenTest : public IoServerTest
{
protected:
    TempDir tmp;
};

TEST_F(ReaderOpenTest, OwnsOnlyTheStreamItOpened)
{
    std::string f = tmp / "t.txt";
    IoTest::WriteFile(f, "one\ntwo\n");
    Ptr<Stream> s = IoServer::Instance()->CreateStream(URI(f.c_str()));
    s->SetAccessMode(Stream::WriteAccess);  // the reader sets read access itself
    Ptr<TextReader> reader = TextReader::Create();
    reader->SetStream(s);
    ASSERT_TRUE(reader->Open());
    EXPECT_TRUE(s->IsOpen());
    EXPECT_EQ(Stream::ReadAccess, s->GetAccessMode());
    EXPECT_EQ("one", reader->ReadLine());
    reader->Close();
    EXPECT_FALSE(s->IsOpen());

    s->SetAccessMode(Stream::ReadWriteAccess);
    ASSERT_TRUE(s->Open());
    // This time the stream is already open in a mode that allows reading, so the reader takes it
    // as it is and leaves it open on Close.
    ASSERT_TRUE(reader->Open());
    EXPECT_EQ("one", reader->ReadLine());
    reader->Close();
    EXPECT_TRUE(s->IsOpen());
    s->Close();

    // a missing file leaves the reader closed
    Ptr<TextReader> missing = TextReader::Create();
    missing->SetStream(IoServer::Instance()->CreateStream(URI((tmp / "none.txt").c_str())));
    EXPECT_FALSE(missing->Open());
    EXPECT_FALSE(missing->IsOpen());
}

TEST_F(ReaderOpenTest, WriterOnAReadStreamIsFatal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string f = tmp / "w.txt";
    IoTest::WriteFile(f, "x");
    // A closed stream would be given write access by the writer itself. The file therefore exists
    // and the stream is opened first, without that access, so that the writer meets a mode it
    // can't use.
    EXPECT_DEATH({
        Ptr<Stream> s = IoServer::Instance()->CreateStream(URI(f.c_str()));
        s->Open();
        Ptr<TextWriter> writer = TextWriter::Create();
        writer->SetStream(s);
        writer->Open();
    }, "WriteAccess");
}
