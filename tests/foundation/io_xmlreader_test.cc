/*
 * Runs XmlReader over small texts held in memory streams and checks navigation, typed attribute
 * access and the handling of broken input. ReaderOn puts a text into a stream and hands back a
 * reader that is still closed, so each test calls Open itself. The reader keeps one current node,
 * which starts at the root element; attribute and content calls refer to that node, so the order
 * of the moves matters. Failed lookups are reported on stderr and give a default value, which is
 * why some tests capture that output.
 */
#include "io_fixture.h"
#include "foundation/io/memorystream.h"
#include "foundation/io/xmlreader.h"

using namespace IO;
using Util::String;

namespace
{
// The three Group elements are separated by a comment, text and another element, so finding them
// by name has something to skip. "bad" and "bad4" hold values that do not convert to the types
// asked of them.
const char* Doc =
    "<?xml version=\"1.0\"?>\n"
    "<a x=\"1\" flag=\"TRUE\" on=\"On\" bad=\"1\" n=\"12abc\" f=\"2.5\">\n"
    "  <Group name=\"g1\" v=\"1 2 3\" v4=\"1,2,3,4\" v2=\"0.5, 1.5\"/>\n"
    "  <!-- a comment -->\n"
    "  text between\n"
    "  <Other/>\n"
    "  <Group name=\"g2\" m=\"1 0 0 0 0 1 0 0 0 0 1 0 5 6 7 1\"/>\n"
    "  <Group name=\"g3\" bad4=\"1 2\"/>\n"
    "  <b><c>hello   world</c></b>\n"
    "</a>\n";

// The stream is written and closed before the reader gets it, since Open on the reader opens it
// for reading. The reader keeps the stream alive after the local pointer is gone.
Ptr<XmlReader> ReaderOn(const std::string& text)
{
    Ptr<MemoryStream> s = MemoryStream::Create();
    s->SetAccessMode(Stream::WriteAccess);
    s->Open();
    s->Write(text.data(), (int)text.size());
    s->Close();
    Ptr<XmlReader> r = XmlReader::Create();
    r->SetStream(s.get());
    return r;
}
} // namespace

TEST(XmlReader, WalksRepeatedChildren)
{
    Ptr<XmlReader> r = ReaderOn(Doc);
    ASSERT_TRUE(r->Open());
    EXPECT_EQ("/a", r->GetCurrentNodePath());
    EXPECT_EQ(2, r->GetCurrentNodeLineNumber());

    ASSERT_TRUE(r->SetToFirstChild("Group"));
    String names = r->GetString("name");
    EXPECT_TRUE(r->SetToNextChild("Group"));
    names.Append(r->GetString("name"));
    EXPECT_TRUE(r->SetToNextChild("Group"));
    names.Append(r->GetString("name"));
    // Running out of siblings moves the reader back to the parent, so a loop over children needs
    // no SetToParent after it.
    EXPECT_FALSE(r->SetToNextChild("Group"));
    EXPECT_EQ("g1g2g3", names);
    EXPECT_EQ("a", r->GetCurrentNodeName());

    // A failed descent leaves the current node where it was.
    EXPECT_FALSE(r->SetToFirstChild("Missing"));
    EXPECT_EQ("a", r->GetCurrentNodeName());

    // any element, comments and text skipped
    ASSERT_TRUE(r->SetToFirstChild());
    String all = r->GetCurrentNodeName();
    while (r->SetToNextChild())
    {
        all.Append(",");
        all.Append(r->GetCurrentNodeName());
    }
    EXPECT_EQ("Group,Other,Group,Group,b", all);
    EXPECT_FALSE(r->SetToParent());  // the root element has none
    r->Close();
    EXPECT_FALSE(r->IsOpen());
}

TEST(XmlReader, PathsResolveLikeFilePaths)
{
    Ptr<XmlReader> r = ReaderOn(Doc);
    ASSERT_TRUE(r->Open());
    // Empty segments, "." and a trailing slash are skipped, and ".." goes up one level. Paths
    // without a leading slash start at the current node, which HasNode does not move, so each of
    // them is resolved from "/a".
    for (const char* path : { "/a/b/c", "/a/./b/c", "/a//b/c/", "b/c", "./b/./c", "/a/b/../b/c" })
    {
        EXPECT_TRUE(r->HasNode(path)) << path;
    }
    EXPECT_FALSE(r->HasNode("/a/B"));
    EXPECT_FALSE(r->HasNode("/.."));
    ASSERT_TRUE(r->SetToNode("/a/b"));
    EXPECT_EQ("/a/b", r->GetCurrentNodePath());
    EXPECT_TRUE(r->SetToNode("c"));
    EXPECT_TRUE(r->HasContent());
    // The run of three spaces in the document is read as one.
    EXPECT_EQ("hello world", r->GetContent());
    EXPECT_TRUE(r->SetToParent());
    EXPECT_EQ("b", r->GetCurrentNodeName());
    // Only text directly inside the element counts; the text of its child c does not.
    EXPECT_FALSE(r->HasContent());
    r->Close();
}

TEST(XmlReader, AttributeValues)
{
    Ptr<XmlReader> r = ReaderOn(Doc);
    ASSERT_TRUE(r->Open());
    Util::Array<String> attrs = r->GetAttrs();
    ASSERT_EQ(6, attrs.Size());
    // Attributes come in document order, from "x" to "f".
    EXPECT_EQ("x", attrs[0]);
    EXPECT_EQ("f", attrs[5]);
    EXPECT_TRUE(r->HasAttr("x"));
    EXPECT_FALSE(r->HasAttr("X"));
    EXPECT_TRUE(r->GetBool("flag"));
    EXPECT_TRUE(r->GetBool("on"));
    // The leading digits of "12abc" are used and the rest is ignored; the default only stands in
    // for a missing attribute.
    EXPECT_EQ(12, r->GetOptInt("n", 7));
    EXPECT_EQ(7, r->GetOptInt("missing", 7));
    EXPECT_FLOAT_EQ(2.5f, r->GetFloat("f"));
    EXPECT_EQ("dflt", r->GetOptString("missing", "dflt"));
    EXPECT_TRUE(r->GetOptBool("missing", true));

    ASSERT_TRUE(r->SetToFirstChild("Group"));
    Math::float4 v = r->GetFloat4("v");
    // Three numbers are enough for a float4, and w is then 0. Spaces, commas or both may separate
    // the values.
    EXPECT_TRUE(v == Math::float4(1, 2, 3, 0));
    EXPECT_TRUE(r->GetFloat4("v4") == Math::float4(1, 2, 3, 4));
    XmlReader::Float2 f2 = r->GetFloat2("v2");
    EXPECT_FLOAT_EQ(0.5f, f2.x);
    EXPECT_FLOAT_EQ(1.5f, f2.y);
    ASSERT_TRUE(r->SetToNextChild("Group"));
    Math::matrix44 m = r->GetMatrix44("m");
    // The sixteen numbers fill the matrix row by row, so the last four, 5 6 7 1, land in r[3].
    EXPECT_TRUE(m.r[3] == Math::float4(5, 6, 7, 1));
    EXPECT_TRUE(m.r[0] == Math::float4(1, 0, 0, 0));
    r->Close();
}

TEST(XmlReader, BadDocumentsAndValuesAreReportedNotFatal)
{
    testing::internal::CaptureStderr();
    // An empty text, a wrong end tag, a text without markup, and a declaration with no root
    // element after it.
    for (const char* text : { "", "<a><b></a>", "no xml at all", "<?xml version=\"1.0\"?>" })
    {
        Ptr<XmlReader> bad = ReaderOn(text);
        EXPECT_FALSE(bad->Open()) << text;
        EXPECT_FALSE(bad->IsOpen());
        // A failed Open also closes the stream it had opened.
        EXPECT_FALSE(bad->GetStream()->IsOpen());
    }

    Ptr<XmlReader> r = ReaderOn(Doc);
    ASSERT_TRUE(r->Open());
    EXPECT_FALSE(r->SetToNode("/a/nosuch"));
    EXPECT_EQ("a", r->GetCurrentNodeName());
    // The document itself is not an element, so neither "/" nor a path that climbs to it can be
    // selected.
    EXPECT_FALSE(r->SetToNode("/"));
    EXPECT_FALSE(r->HasNode("/a/.."));
    EXPECT_EQ("", r->GetString("nosuch"));
    EXPECT_EQ(0, r->GetInt("nosuch"));
    EXPECT_FALSE(r->GetBool("bad"));
    // SetToNode picks the first Group of that name, so two more steps reach g3.
    ASSERT_TRUE(r->SetToNode("/a/Group"));
    ASSERT_TRUE(r->SetToNextChild("Group"));
    ASSERT_TRUE(r->SetToNextChild("Group"));
    // Two numbers are too few for either type: the vector falls back to zero, and the matrix to a
    // first row of 1 0 0 0.
    EXPECT_TRUE(r->GetFloat4("bad4") == Math::float4(0, 0, 0, 0));
    EXPECT_TRUE(r->GetMatrix44("bad4").r[0] == Math::float4(1, 0, 0, 0));
    EXPECT_FALSE(r->HasContent());
    EXPECT_EQ("", r->GetContent());
    r->Close();
    // The capture spans the whole test, so each message searched for below comes from one of the
    // failing calls above.
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, err.find("failed to open stream as XML")) << err;
    EXPECT_NE(std::string::npos, err.find("node to found")) << err;
    EXPECT_NE(std::string::npos, err.find("attribute 'nosuch' doesn't exist")) << err;
    EXPECT_NE(std::string::npos, err.find("Invalid string value for bool")) << err;
}

// A text whose last byte opens a UTF-8 sequence ends there: the parser
// never reads behind the stream's bytes (AddressSanitizer watches).
TEST(XmlReader, TextEndingInsideAUtf8SequenceIsRefused)
{
    testing::internal::CaptureStderr();
    for (const char* text : { "<a x=\"\xd9", "<a x=\"\xe0", "<a x=\"\xf4", "<a>\xd9", "<a><!--\xf0", "<a\xef" })
    {
        // The byte-order mark makes the parser read the text as UTF-8, where a lead byte announces
        // more bytes than the text still has.
        Ptr<XmlReader> r = ReaderOn(std::string("\xef\xbb\xbf") + text);
        EXPECT_FALSE(r->Open()) << text;
    }
    testing::internal::GetCapturedStderr();
}

TEST(XmlReader, LineEndsAreNormalised)
{
    Ptr<XmlReader> r = ReaderOn("<r>\r\n<x/>\r<y/>\n</r>");
    ASSERT_TRUE(r->Open());
    ASSERT_TRUE(r->SetToNode("y"));
    EXPECT_EQ(3, r->GetCurrentNodeLineNumber());
    r->Close();
}
