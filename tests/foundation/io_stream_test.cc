/*
 * These tests check memory streams and file streams through the Stream interface they share:
 * access modes, seeking, mapping, end of file and growth. A stream's mode is set while it is
 * closed, then it is opened, used and closed, and the same object may go round again in another
 * mode. File streams come from the I/O server, so their tests use the server fixture, while memory
 * streams need no server. Failures of the disk or of a size limit are reported to the caller;
 * breaking a precondition ends the process.
 */
#include "io_fixture.h"
#include <cstring>
#include "foundation/io/filestream.h"
#include "foundation/io/memorystream.h"
#include "foundation/io/textreader.h"
#include "foundation/io/wholefile.h"
#include "foundation/io/xmlreader.h"
#include "support/smalldisk.h"
#include "support/sparsefile.h"

using namespace IO;
using Util::String;
using IoTest::IoServerTest;
using IoTest::TempDir;

namespace
{
// Hands back an open stream, which the caller closes. A failed Open is recorded as a test failure
// but does not stop the helper.
Ptr<MemoryStream> OpenMemory(Stream::AccessMode mode)
{
    Ptr<MemoryStream> s = MemoryStream::Create();
    s->SetAccessMode(mode);
    EXPECT_TRUE(s->Open());
    return s;
}

// Reads from the current position, not from the start, and leaves the stream at its end. Only the
// n bytes really delivered are appended, since the last read is usually short: with "cdef" left, a
// request for 7 gives 4.
std::string ReadRest(const Ptr<Stream>& s)
{
    std::string out;
    char buf[7];
    while (!s->Eof())
    {
        Stream::Size n = s->Read(buf, sizeof(buf));
        out.append(buf, n);
    }
    return out;
}
} // namespace

// The first byte allocates 16, and each later overflow adds half: 16 + 8 = 24, 24 + 12 = 36, 36 +
// 18 = 54. The steps share one stream and one running count, so their byte counts must rise.
TEST(MemoryStream, GrowsByHalfItsCapacity)
{
    Ptr<MemoryStream> s = OpenMemory(Stream::WriteAccess);
    struct { int bytes; int capacity; } steps[] = { { 1, 16 }, { 16, 16 }, { 17, 24 }, { 24, 24 },
                                                   { 25, 36 }, { 37, 54 } };
    int written = 0;
    for (const auto& step : steps)
    {
        while (written < step.bytes)
        {
            char c = (char)('a' + written % 26);
            s->Write(&c, 1);
            written++;
        }
        EXPECT_EQ(step.capacity, s->GetCapacity()) << step.bytes;
    }
    EXPECT_EQ(37, s->GetSize());
    s->Close();

    Ptr<MemoryStream> big = OpenMemory(Stream::WriteAccess);
    char block[100] = {};
    // One write larger than a growth step gets exactly the room it needs: 100, not a value from
    // the series 54, 81, 121.
    big->Write(block, 100);
    EXPECT_EQ(100, big->GetCapacity());
    big->Close();

    Ptr<MemoryStream> sized = MemoryStream::Create();
    // SetSize works on a stream that was never opened and reserves no spare room.
    sized->SetSize(100);
    EXPECT_EQ(100, sized->GetSize());
    EXPECT_EQ(100, sized->GetCapacity());
}

TEST(MemoryStream, ContentSurvivesReopenAndOverwrites)
{
    Ptr<MemoryStream> s = OpenMemory(Stream::WriteAccess);
    s->Write("abcdef", 6);
    s->Close();
    s->SetAccessMode(Stream::ReadWriteAccess);
    // Opening again keeps the six bytes and puts the position back to 0. The two written bytes
    // then replace "ab", the position stands at 2, and the size stays 6.
    ASSERT_TRUE(s->Open());
    EXPECT_EQ(0, s->GetPosition());
    s->Write("XY", 2);
    EXPECT_EQ("cdef", ReadRest(Ptr<Stream>(s)));
    EXPECT_EQ(6, s->GetSize());
    s->Seek(0, Stream::Begin);
    EXPECT_EQ("XYcdef", ReadRest(Ptr<Stream>(s)));
    EXPECT_EQ(0, memcmp("XYcdef", s->GetRawPointer(), 6));
    s->Close();
}

TEST(MemoryStream, SeekClampsAndReadStopsAtTheEnd)
{
    Ptr<MemoryStream> s = OpenMemory(Stream::ReadWriteAccess);
    s->Write("0123456789", 10);
    // The rows run in order on one stream, and those with Current build on the row before: 7 + 2 =
    // 9, then 9 + 100 is cut to the size, 10. A target below zero becomes 0.
    struct { int offset; Stream::SeekOrigin origin; int pos; } seeks[] = {
        { -5, Stream::Begin, 0 }, { 10, Stream::End, 10 }, { -3, Stream::End, 7 },
        { 2, Stream::Current, 9 }, { 100, Stream::Current, 10 }, { 4, Stream::Begin, 4 },
    };
    for (const auto& sk : seeks)
    {
        s->Seek(sk.offset, sk.origin);
        EXPECT_EQ(sk.pos, s->GetPosition()) << sk.offset << " " << sk.origin;
    }
    s->Seek(6, Stream::Begin);
    char buf[16];
    // From position 6 only four of the ten requested bytes are left. A read at the end returns 0
    // and is not an error.
    EXPECT_EQ(4, s->Read(buf, 10));
    EXPECT_TRUE(s->Eof());
    EXPECT_EQ(0, s->Read(buf, 10));
    // Map gives the content from its first byte, although the position stands at the end.
    void* p = s->Map();
    EXPECT_EQ(0, memcmp(p, "0123456789", 10));
    s->Unmap();
    s->Close();
}

TEST(MemoryStreamDeathTest, MisuseIsFatal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The stream is created inside the statement because that runs in a child process. The text
    // after it must appear in the child's error output, so the test depends on the wording of the
    // failed assertion.
    EXPECT_DEATH({
        Ptr<MemoryStream> s = OpenMemory(Stream::WriteAccess);
        char c;
        s->Read(&c, 1);
    }, "ReadAccess");
    EXPECT_DEATH({
        Ptr<MemoryStream> s = OpenMemory(Stream::ReadAccess);
        s->Write("x", 1);
    }, "WriteAccess");
    // The mode is fixed while the stream is open; it must be closed before a change, as the
    // reopening tests do.
    EXPECT_DEATH({
        Ptr<MemoryStream> s = OpenMemory(Stream::ReadAccess);
        s->SetAccessMode(Stream::WriteAccess);
    }, "IsOpen");
}

//------------------------------------------------------------------------------
class FileStreamTest : public IoServerTest
{
protected:
    // Returns a closed stream, so a test can try Open itself and check its result. The server
    // picks the class from the URI; a plain path gives a FileStream.
    Ptr<Stream> Make(const std::string& path, Stream::AccessMode mode)
    {
        Ptr<Stream> s = IoServer::Instance()->CreateStream(URI(path.c_str()));
        s->SetAccessMode(mode);
        return s;
    }
    TempDir tmp;
};

TEST_F(FileStreamTest, OpenModes)
{
    std::string f = tmp / "x.bin";
    Ptr<Stream> s = Make(f, Stream::ReadAccess);
    EXPECT_TRUE(s->IsA(FileStream::RTTI));
    // Reading a missing file fails without harm: the stream stays closed and can be given another
    // mode and opened again.
    EXPECT_FALSE(s->Open());
    EXPECT_FALSE(s->IsOpen());

    s->SetAccessMode(Stream::WriteAccess);
    s->Write(0, 0);  // nothing at all, even while closed
    ASSERT_TRUE(s->Open());
    EXPECT_EQ(0, s->GetSize());
    s->Write("hello", 5);
    // A length of zero writes nothing even with a valid pointer, so the file below holds just
    // "hello".
    s->Write("x", 0);
    s->Flush();
    s->Close();
    EXPECT_EQ("hello", IoTest::ReadFile(f));

    s->SetAccessMode(Stream::AppendAccess);
    ASSERT_TRUE(s->Open());
    // Append mode starts at the end of the old content, so the next byte lands after "hello".
    EXPECT_EQ(5, s->GetPosition());
    s->Write("!", 1);
    s->Close();

    s->SetAccessMode(Stream::ReadAccess);
    ASSERT_TRUE(s->Open());
    EXPECT_EQ("hello!", ReadRest(s));
    EXPECT_EQ(6, s->GetPosition());
    // Two before the end of six bytes is position 4, so a request for 8 delivers 2.
    s->Seek(-2, Stream::End);
    char buf[8];
    EXPECT_EQ(2, s->Read(buf, 8));
    EXPECT_EQ(0, s->Read(buf, 8));
    EXPECT_TRUE(s->Eof());
    s->Close();
}

TEST_F(FileStreamTest, MapReadsTheWholeFile)
{
    std::string f = tmp / "five.bin";
    IoTest::WriteFile(f, "12345");
    Ptr<Stream> s = Make(f, Stream::ReadAccess);
    ASSERT_TRUE(s->Open());
    const char* p = (const char*)s->Map();
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(0, memcmp(p, "12345", 5));
    EXPECT_TRUE(s->IsMapped());
    // Mapping a file reads it through the stream, which leaves the position at the end.
    EXPECT_EQ(5, s->GetPosition());
    s->Close();  // unmaps
    EXPECT_FALSE(s->IsMapped());

    // an empty file maps to a block of one zero byte
    std::string e = tmp / "empty.bin";
    IoTest::WriteFile(e, "");
    Ptr<Stream> es = Make(e, Stream::ReadAccess);
    ASSERT_TRUE(es->Open());
    // An empty file is at its end as soon as it is opened, so a loop on Eof never calls Read.
    EXPECT_TRUE(es->Eof());
    const char* ep = (const char*)es->Map();
    ASSERT_NE(nullptr, ep);
    EXPECT_EQ(0, ep[0]);
    es->Unmap();
    es->Close();
}

// A write that the disk refuses is kept by the stream and told to its
// owner; the program goes on (it used to end in a fatal error box).
TEST_F(FileStreamTest, AFailedWriteIsReportedNotFatal)
{
    TestSupport::SmallDisk disk(tmp / "disk", 1 << 20);
    const std::string f = (disk.Folder() / "log.txt").string();
    Ptr<Stream> s = Make(f, Stream::WriteAccess);
    ASSERT_TRUE(s->Open());
    // The write error is queried on FileStream, not through the base class, hence the cast.
    FileStream* fs = (FileStream*)s.get();
    s->Write("kept", 4);
    EXPECT_FALSE(fs->HasWriteError());
    disk.Fill();
    const std::string block(100000, 'b');
    s->Write(block.data(), (Stream::Size)block.size());
    // Writing on after a failure must be harmless. The reason checked below is read after both
    // writes.
    s->Write("more", 4);
    EXPECT_TRUE(fs->HasWriteError());
    EXPECT_EQ(disk.Reason(), fs->GetWriteError().AsCString());
    s->Close();
    disk.Unfill();
    // Position 0 means that the bytes written before the disk was full still begin the file. What
    // follows them is left open.
    EXPECT_EQ(0u, IoTest::ReadFile(f).find("kept"));
    // the next Open starts without the old failure
    ASSERT_TRUE(s->Open());
    s->Write("x", 1);
    EXPECT_FALSE(fs->HasWriteError());
    s->Close();
}

TEST_F(FileStreamTest, MisuseIsFatal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string f = tmp / "d.bin";
    IoTest::WriteFile(f, "abc");
    // Unlike Write, which accepts a length of zero, Read demands at least one byte.
    EXPECT_DEATH({
        Ptr<Stream> s = Make(f, Stream::ReadAccess);
        s->Open();
        char c;
        s->Read(&c, 0);
    }, "numBytes > 0");
    EXPECT_DEATH({
        Ptr<FileStream> s = FileStream::Create();
        s->SetURI(URI("zip://h/a"));
        s->Open();
    }, "file");
    // While a stream is mapped, Read is forbidden; Unmap has to come first.
    EXPECT_DEATH({
        Ptr<Stream> s = Make(f, Stream::ReadAccess);
        s->Open();
        s->Map();
        char c;
        s->Read(&c, 1);
    }, "IsMapped");
}

// Sizes and positions are 64-bit: a file of 4 GiB less two bytes is that
// large, not -2; reading it whole is refused by the bound of its kind,
// before anything is allocated, with a line that names it.
TEST_F(FileStreamTest, SizesAre64BitAndWholeReadsKeepTheirBounds)
{
    const std::string f = tmp / "huge.bin";
    TestSupport::SparseFile(f, 4 * TestSupport::GiB - 2, "<a/>");
    Ptr<Stream> s = Make(f, Stream::ReadAccess);
    ASSERT_TRUE(s->Open());
    EXPECT_EQ(4 * TestSupport::GiB - 2, s->GetSize());
    EXPECT_FALSE(s->Eof());
    // One before the end is 4294967294 - 1 = 4294967293, a position that no signed 32-bit number
    // can hold.
    s->Seek(-1, Stream::End);
    EXPECT_EQ(4 * TestSupport::GiB - 3, s->GetPosition());
    // Starts as 1 so that the zero found afterwards must have come from the file.
    char c = 1;
    EXPECT_EQ(1, s->Read(&c, 1));
    EXPECT_EQ(0, c);
    EXPECT_TRUE(s->Eof());

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // A refused Map returns null and leaves the stream unmapped, so callers have to check the
    // pointer.
    EXPECT_EQ(nullptr, s->Map());
    EXPECT_FALSE(s->IsMapped());
    Ptr<TextReader> text = TextReader::Create();
    text->SetStream(s.get());
    ASSERT_TRUE(text->Open());
    // The text reader opens normally and refuses only when asked for everything, with an empty
    // string; the XML reader below already refuses in Open.
    EXPECT_TRUE(text->ReadAll().IsEmpty());
    text->Close();
    Ptr<XmlReader> xml = XmlReader::Create();
    xml->SetStream(s.get());
    EXPECT_FALSE(xml->Open());
    std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    // Each way of reading names its own kind and bound, so all three messages must be present.
    for (const FileKind& kind : { FileKinds::MappedFile, FileKinds::Text, FileKinds::XmlText })
    {
        const std::string why = "refused: it holds 4294967294 bytes, more than the " + std::to_string(kind.maxBytes) +
                                " a " + kind.name + " may hold";
        EXPECT_NE(std::string::npos, out.find(why)) << out;
    }
    EXPECT_NE(std::string::npos, out.find("huge.bin' refused")) << out;
    // The refused Open may leave the stream open or closed; the test accepts both.
    if (s->IsOpen())
    {
        s->Close();
    }

    // within the bound the same readers take the file whole
    const std::string small = tmp / "small.xml";
    IoTest::WriteFile(small, "<a b=\"1\"/>");
    Ptr<Stream> t = Make(small, Stream::ReadAccess);
    ASSERT_TRUE(t->Open());
    ASSERT_NE(nullptr, t->Map());
    // The XML reader reads from this same stream, which must not be mapped at that time.
    t->Unmap();
    xml->SetStream(t.get());
    ASSERT_TRUE(xml->Open());
    xml->Close();
}
