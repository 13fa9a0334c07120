/*
 * Checks zStream, an XML reader and writer that holds a document and a current element. Text comes
 * in through OpenString or a file through Open; paths and child loops move the current element,
 * typed getters and setters work on its attributes, and the result leaves through
 * GetDocumentAsText or, for files, on Close. A stream must be closed before it is opened again.
 * Failures on the document stop the program by default, but are recorded for GetError after
 * SetFatalErrors(false); wrong use of the calls is an assertion in both modes.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "engine/util/zstream.h"
#include "engine/mathlib/vector3.h"
#include "engine/mathlib/vector4.h"
#include "engine/mathlib/matrix44.h"
#include "foundation/io/xmltext.h"
#include "foundation/util/array.h"
#include "platform/threading/thread.h"
#include "tests/engine/xmltestfiles.h"

namespace fs = std::filesystem;

namespace
{

const char* kSession =
    "<Session version=\"3\">\n"
    "  <Map name=\"Isle\" width=\"12\"/>\n"
    "  <Clients>\n"
    "    <Client id=\"0\" name=\"Anna\"/>\n"
    "    <Note/>\n"
    "    <Client id=\"1\" name=\"Bert\"/>\n"
    "  </Clients>\n"
    "  <Turns><Turn n=\"1\">M 1 2</Turn></Turns>\n"
    "</Session>\n";

using XmlTestFiles::TempDir;
using XmlTestFiles::ReadFile;
using XmlTestFiles::WriteFile;

} // namespace

// The reading path the session reader walks: paths, child loops, parents.
TEST(zStream, StringModeNavigation)
{
    zStream s;
    ASSERT_TRUE(s.OpenString(kSession));
    EXPECT_TRUE(s.IsOpen());
    EXPECT_EQ(zStream::String, s.GetMode());
    // A successful OpenString makes the root element current.
    EXPECT_STREQ("Session", s.GetCurrentNodeName().Get());
    EXPECT_EQ(1, s.GetCurrentNodeLineNumber());

    EXPECT_TRUE(s.HasNode("/Session/Clients/Client"));
    // A path without a leading slash starts at the current element; the doubled and the trailing
    // slash are ignored.
    EXPECT_TRUE(s.HasNode("Clients//Client/"));
    EXPECT_FALSE(s.HasNode("/Other/Clients"));
    EXPECT_FALSE(s.HasNode("Clients/Nobody"));
    EXPECT_TRUE(s.HasNode("./Map/../Turns/Turn"));

    s.SetToNode("/Session/Clients");
    EXPECT_STREQ("/Session/Clients", s.GetCurrentNodePath().Get());

    // any child element, then by name; the loop ends on the parent
    std::string seen;
    ASSERT_TRUE(s.SetToFirstChild());
    do
    {
        seen += s.GetCurrentNodeName().Get();
        seen += ",";
    } while (s.SetToNextChild());
    // Without a name the loop stops at Note too, but not at the blanks and line breaks between the
    // elements.
    EXPECT_EQ("Client,Note,Client,", seen);
    EXPECT_STREQ("Clients", s.GetCurrentNodeName().Get());

    seen.clear();
    // The failed SetToNextChild above went back to Clients, so a second loop can start here
    // without a SetToParent. The same name has to be given to both calls, or the loop would mix in
    // other elements.
    ASSERT_TRUE(s.SetToFirstChild("Client"));
    do
    {
        EXPECT_TRUE(s.HasAttr("id"));
        EXPECT_FALSE(s.HasAttr("ID"));
        seen += s.GetString("name").Get();
        seen += s.GetString("id").Get();
    } while (s.SetToNextChild("Client"));
    EXPECT_EQ("Anna0Bert1", seen);
    EXPECT_STREQ("Clients", s.GetCurrentNodeName().Get());

    // no such child: false, no move
    EXPECT_FALSE(s.SetToFirstChild("Turn"));
    EXPECT_STREQ("Clients", s.GetCurrentNodeName().Get());

    // Starts at Clients, climbs to Session and goes down again.
    s.SetToNode("../Turns/Turn");
    EXPECT_EQ(8, s.GetCurrentNodeLineNumber());
    EXPECT_TRUE(s.HasText());
    EXPECT_STREQ("M 1 2", s.GetText().Get());
    s.SetToNode("/Session/Map");
    EXPECT_FALSE(s.HasText());
    // The names come in the order in which they stand in the text.
    Util::Array<zString> attrs = s.GetAttrs();
    ASSERT_EQ(2, attrs.Size());
    EXPECT_STREQ("name", attrs[0].Get());
    EXPECT_STREQ("width", attrs[1].Get());

    // the root's parent is the document: true, no current element
    s.SetToNode("/Session");
    EXPECT_TRUE(s.SetToParent());
    EXPECT_EQ(0, s.GetCurrentNodeLineNumber());
    // An absolute path needs no current element, so it still works at document level.
    EXPECT_TRUE(s.HasNode("/Session/Map"));
    EXPECT_TRUE(s.Close());
    EXPECT_FALSE(s.IsOpen());

    // siblings are searched from the path's element on
    ASSERT_TRUE(s.OpenString("<r><c id=\"0\" n=\"a\"/><c id=\"1\" n=\"b\"/><c id=\"2\" n=\"c\"/></r>"));
    // The path leads to the first c, whose n is "a"; the search goes on to its sibling with n "b",
    // which has id 1.
    s.SetToNodeByAttribute("/r/c", "n", "b");
    EXPECT_STREQ("1", s.GetString("id").Get());
    // Without a match the stream ends on the parent of the searched elements.
    s.SetToNodeByAttribute("/r/c", "n", "zz");
    EXPECT_STREQ("r", s.GetCurrentNodeName().Get());
    EXPECT_TRUE(s.Close());
    EXPECT_FALSE(s.IsOpen());

    // a stream can be opened again
    EXPECT_TRUE(s.OpenString("<a/>"));
    EXPECT_STREQ("/a", s.GetCurrentNodePath().Get());
}

// Empty and malformed texts give false; the stream stays open at document
// level until closed, and can be written into.
TEST(zStream, OpenStringFailures)
{
    // In order: nothing at all, a wrong end tag, an unclosed quote, and two texts that have no
    // root element.
    const char* bad[] = {
        "",
        "<a><b></a>",
        "<a x=\"1></a>",
        "<!-- only a comment -->",
        "plain text",
    };
    for (const char* text : bad)
    {
        zStream s;
        EXPECT_FALSE(s.OpenString(text)) << text;
        EXPECT_TRUE(s.IsOpen()) << text;
        EXPECT_EQ(0, s.GetCurrentNodeLineNumber()) << text;
        // Nothing of a refused text is kept, not even the part before the damage.
        EXPECT_STREQ("", s.GetDocumentAsText().Get()) << text;
        EXPECT_TRUE(s.Close()) << text;
    }

    // nesting beyond what the recursive parser can take is refused, also
    // when '>' hides in quoted values
    std::string deep;
    // The value "/>" looks like the end of an empty element. A depth count that ignored quotes
    // would take each element as closed at once and see no nesting.
    for (int i = 0; i < 100000; i++)
    {
        deep += "<a x=\"/>\">";
    }
    zStream d;
    EXPECT_FALSE(d.OpenString(deep.c_str()));
    d.Close();

    std::string fine;
    // Nesting of 200 is still taken, so the depth check must not refuse ordinary documents.
    for (int i = 0; i < 200; i++)
    {
        fine += "<a>";
    }
    for (int i = 0; i < 200; i++)
    {
        fine += "</a>";
    }
    zStream f;
    EXPECT_TRUE(f.OpenString(fine.c_str()));

    // the writer's way of making a text: open on nothing, then build
    zStream w;
    EXPECT_FALSE(w.OpenString(""));
    // BeginNode adds a child to the current element and moves into it, SetString writes to the
    // element just begun, and EndNode goes back to the parent. Each BeginNode therefore needs its
    // own EndNode.
    w.BeginNode("Session");
    w.SetString("name", "x");
    w.BeginNode("Map");
    w.EndNode();
    w.EndNode();
    // The text is printed on one line and without an XML declaration, unlike a saved file.
    EXPECT_STREQ("<Session name=\"x\"><Map/></Session>", w.GetDocumentAsText().Get());
}

// End tags outside every element close nothing: a text that opens with them
// and then nests deep is refused, from memory and from a file, with the
// reason; the deepest text taken is read, printed and freed on the
// smallest stack a thread gets.
TEST(zStream, DeepTextsAreRefused)
{
    // A count that let the stray end tags subtract would finish at 2000 - 1800 = 200, a depth that
    // is accepted elsewhere. The real nesting is 2000.
    std::string deep;
    for (int i = 0; i < 1800; i++)
    {
        deep += "</x>";
    }
    for (int i = 0; i < 2000; i++)
    {
        deep += "<a>";
    }
    zStream s;
    // Without this the refusal would stop the whole test program instead of returning false.
    s.SetFatalErrors(false);
    EXPECT_FALSE(s.OpenString(deep.c_str()));
    EXPECT_NE(std::string::npos, std::string(s.GetError().Get()).find(IO::XmlTooDeepText)) << s.GetError().Get();
    s.Close();

    TempDir dir;
    WriteFile(dir.File("deep.xml"), deep);
    zStream f(dir.File("deep.xml").c_str());
    f.SetFatalErrors(false);
    EXPECT_FALSE(f.Open(zStream::Read));
    // A failed Open leaves a file stream closed, whereas a failed OpenString leaves its stream
    // open and needs a Close.
    EXPECT_FALSE(f.IsOpen());

    // Carries the text into the thread and the printed length back. The length stays 0 when the
    // text is refused, so the comparison after the join fails in that case too.
    struct Deepest
    {
        std::string text;
        size_t printed = 0;
        // Static, because the thread takes a plain function and one pointer. Reading, printing and
        // freeing the tree all happen in here, on the small stack; the stream must not outlive
        // this function.
        static void Run(void* arg)
        {
            Deepest* d = (Deepest*)arg;
            zStream t;
            t.SetFatalErrors(false);
            if (t.OpenString(d->text.c_str()))
            {
                d->printed = strlen(t.GetDocumentAsText().Get());
            }
            t.Close();
        }
    } d;
    // Exactly the permitted depth; one more level would have to be refused.
    for (int i = 0; i < IO::MaxXmlDepth; i++)
    {
        d.text += "<a n=\"1\">";
    }
    // The innermost element needs content, or it would be printed in the short form <a n="1"/> and
    // the lengths would differ. With it, text and print both have 13 characters per level plus
    // one.
    d.text += "x";
    for (int i = 0; i < IO::MaxXmlDepth; i++)
    {
        d.text += "</a>";
    }
    Platform::ThreadHandle* h = Platform::CreateThread(Deepest::Run, &d, Platform::MinThreadStackSize(), 1);
    ASSERT_NE(nullptr, h);
    // The join must come before printed is read, and before d leaves the stack that the thread's
    // pointer refers to.
    Platform::JoinThread(h);
    EXPECT_EQ(d.text.size(), d.printed);
}

// Children printed on one line; inserted texts escaped so that the text
// parses back to the same values.
TEST(zStream, ChildrenAsTextExact)
{
    zStream s;
    ASSERT_TRUE(s.OpenString("<r><a x=\"1\"/><b>t</b></r>"));
    // The current element's own tags are left out, only what lies inside it is printed.
    EXPECT_STREQ("<a x=\"1\"/><b>t</b>", s.GetChildrenAsText().Get());

    ASSERT_TRUE(s.Close());
    ASSERT_TRUE(s.OpenString("<r>\n  <!--note-->\n  <c k=\"v\" j=\"w\">\n    <d/>\n    <e>x y</e>\n  </c>\n</r>"));
    zString text("old contents");
    s.GetChildrenAsText(text);
    // The old contents are replaced, not added to. Blanks between elements are dropped, the
    // comment gets a blank on both sides, and the text inside e is unchanged.
    EXPECT_STREQ("<!-- note --><c k=\"v\" j=\"w\"><d/><e>x y</e></c>", text.Get());
    s.SetToNode("c/e");
    EXPECT_STREQ("x y", s.GetChildrenAsText().Get());
    s.SetToNode("/r/c/d");
    // An element without children gives an empty text.
    EXPECT_STREQ("", s.GetChildrenAsText().Get());
    s.Close();

    // a player name full of markup survives printing and parsing again
    const char* name = "Tom & \"Jerry\" <b>'s</b> &amp;\ttab";
    zStream w;
    w.OpenString("");
    w.BeginNode("Session");
    w.BeginNode("Client");
    w.SetString("name", name);
    w.EndNode();
    w.BeginNode("Note");
    w.EndNode();
    w.SetToNode("/Session");
    zString children = w.GetChildrenAsText();
    // The & of the name's own "&amp;" is escaped once more, to "&amp;amp;", so that reading gives
    // back the five characters and not a single &. The tab becomes a character reference, since a
    // parser may turn a plain tab in an attribute into a blank. The apostrophe can stay because
    // the value stands in double quotes.
    EXPECT_STREQ("<Client name=\"Tom &amp; &quot;Jerry&quot; &lt;b&gt;'s&lt;/b&gt; &amp;amp;&#x09;tab\"/><Note/>",
                 children.Get());

    zStream r;
    // The children alone have no single root, so they are wrapped in a new element before they are
    // parsed.
    ASSERT_TRUE(r.OpenString(zString("<Session>") + children + zString("</Session>")));
    r.SetToNode("/Session/Client");
    EXPECT_STREQ(name, r.GetString("name").Get());

    // and the same for text content
    zStream t;
    ASSERT_TRUE(t.OpenString("<r><m>a &lt; b &amp;&amp; c &gt; d</m></r>"));
    zString printed = t.GetChildrenAsText();
    EXPECT_STREQ("<m>a &lt; b &amp;&amp; c &gt; d</m>", printed.Get());
    zStream t2;
    ASSERT_TRUE(t2.OpenString(zString("<r>") + printed + zString("</r>")));
    t2.SetToNode("m");
    EXPECT_STREQ("a < b && c > d", t2.GetText().Get());
}

TEST(zStream, BoolWords)
{
    // Just three spellings are true. Any other value listed here, "yes", "TRUE" and the empty one
    // included, reads as false without an error.
    struct { const char* text; bool value; } cases[] = {
        {"1", true}, {"true", true}, {"True", true},
        {"TRUE", false}, {"yes", false}, {"on", false}, {"0", false}, {"", false}, {"2", false},
    };
    for (const auto& c : cases)
    {
        zStream s;
        zString xml;
        xml.Format("<a b=\"%s\"/>", c.text);
        ASSERT_TRUE(s.OpenString(xml));
        EXPECT_EQ(c.value, s.GetBool("b")) << c.text;
    }
}

namespace
{

// Writes one attribute of every type, for CheckTyped to read back. The stream must be open for
// writing; both elements are ended, so it finishes at document level.
void
WriteTyped(zStream& s)
{
    // The fourth number of each row is 9 on purpose: the text form has no place for that column,
    // so no 9 may come back.
    matrix44 m(1.5f, 2, 3, 9, 4, 5.25f, 6, 9, 7, 8, -9.125f, 9, 10, 11, 12, 9);
    s.BeginNode("Root");
    s.BeginNode("Item");
    s.SetString("s", "text");
    s.SetBool("b1", true);
    s.SetBool("b0", false);
    s.SetInt("i", -42);
    s.SetFloat("f", 0.1f);
    s.SetVector3("v3", vector3(1, -2.5f, 3.000001f));
    // 1e-7 is below the six decimals that are written, so it becomes 0.000000 and reads back as 0.
    s.SetVector4("v4", vector4(0, 1, 2, 1e-7f));
    s.SetMatrix44("m", m);
    s.EndNode();
    s.EndNode();
}

// Expects what WriteTyped wrote, both as raw text and as typed values. An ASSERT in here returns
// from this helper only, not from the test that called it.
void
CheckTyped(zStream& s)
{
    ASSERT_TRUE(s.HasNode("/Root/Item"));
    s.SetToNode("/Root/Item");
    EXPECT_STREQ("text", s.GetString("s").Get());
    EXPECT_STREQ("true", s.GetString("b1").Get());
    EXPECT_TRUE(s.GetBool("b1"));
    EXPECT_FALSE(s.GetBool("b0"));
    EXPECT_EQ(-42, s.GetInt("i"));
    // Floats are stored with six decimals, so values come back close to the original but not
    // always bit for bit.
    EXPECT_STREQ("0.100000", s.GetString("f").Get());
    EXPECT_FLOAT_EQ(0.1f, s.GetFloat("f"));
    EXPECT_STREQ("1.000000,-2.500000,3.000001", s.GetString("v3").Get());
    vector3 v3 = s.GetVector3("v3");
    EXPECT_FLOAT_EQ(1.0f, v3.x);
    EXPECT_FLOAT_EQ(-2.5f, v3.y);
    EXPECT_FLOAT_EQ(3.000001f, v3.z);
    EXPECT_STREQ("0.000000,1.000000,2.000000,0.000000", s.GetString("v4").Get());
    vector4 v4 = s.GetVector4("v4");
    EXPECT_EQ(0.0f, v4.x);
    EXPECT_EQ(2.0f, v4.z);
    EXPECT_EQ(0.0f, v4.w);
    // Rows are separated by semicolons and the three values of a row by commas.
    EXPECT_STREQ("1.500000,2.000000,3.000000;4.000000,5.250000,6.000000;"
                 "7.000000,8.000000,-9.125000;10.000000,11.000000,12.000000",
                 s.GetString("m").Get());
    matrix44 m = s.GetMatrix44("m");
    // The column that was not stored is filled with 0, 0, 0, 1.
    const float expect[4][4] = {{1.5f, 2, 3, 0}, {4, 5.25f, 6, 0}, {7, 8, -9.125f, 0}, {10, 11, 12, 1}};
    for (int r = 0; r < 4; r++)
    {
        for (int c = 0; c < 4; c++)
        {
            EXPECT_EQ(expect[r][c], m.m[r][c]) << r << "," << c;
        }
    }
    // defaults only for missing attributes
    EXPECT_EQ(-42, s.GetOptInt("i", 7));
    EXPECT_EQ(7, s.GetOptInt("none", 7));
    EXPECT_STREQ("dflt", s.GetOptString("none", "dflt").Get());
    EXPECT_TRUE(s.GetOptBool("none", true));
    EXPECT_FLOAT_EQ(2.5f, s.GetOptFloat("none", 2.5f));
    // The attribute exists, so its own -2.5 has to win over the default vector.
    EXPECT_FLOAT_EQ(-2.5f, s.GetOptVector3("v3", vector3()).y);
    EXPECT_FLOAT_EQ(4.0f, s.GetOptVector3("none", vector3(4, 5, 6)).x);
    EXPECT_FLOAT_EQ(9.0f, s.GetOptVector4("none", vector4(9, 0, 0, 0)).x);
    EXPECT_FLOAT_EQ(1.5f, s.GetOptMatrix44("m", matrix44()).m[0][0]);
    matrix44 t;
    t.m[3][0] = 5.0f;
    EXPECT_FLOAT_EQ(5.0f, s.GetOptMatrix44("none", t).m[3][0]);
}

} // namespace

// Every typed attribute through a file and through string mode.
TEST(zStream, TypedAttributesRoundTrip)
{
    TempDir dir;
    std::string file = dir.File("typed.xml");
    {
        // The writer is closed before the reader opens, because the file is written on Close.
        zStream w(file.c_str());
        ASSERT_TRUE(w.Open(zStream::Write));
        WriteTyped(w);
        ASSERT_TRUE(w.Close());
    }
    zStream r(file.c_str());
    ASSERT_TRUE(r.Open(zStream::Read));
    CheckTyped(r);
    r.Close();

    zStream w2;
    w2.OpenString("");
    WriteTyped(w2);
    zStream r2;
    // The same checks run on a text that never touched a file.
    ASSERT_TRUE(r2.OpenString(w2.GetDocumentAsText()));
    CheckTyped(r2);
}

// Numbers are read like atoi and atof: leading blanks, signs, trailing junk.
TEST(zStream, NumberTexts)
{
    zStream s;
    ASSERT_TRUE(s.OpenString("<a i1=\" 12abc\" i2=\"-7\" i3=\"x\" i4=\"99999999999\" "
                             "f1=\" +1.5e2\" f2=\".5\" f3=\"abc\" f4=\"1e999\" f5=\"-2.25xyz\" "
                             "v=\"1 2\t3\" w=\"1,,2, 3 ,4\"/>"));
    // Reading stops at the first character that does not fit, so " 12abc" gives 12; a text without
    // any number, like i3, gives 0.
    EXPECT_EQ(12, s.GetInt("i1"));
    EXPECT_EQ(-7, s.GetInt("i2"));
    EXPECT_EQ(0, s.GetInt("i3"));
    // 99999999999 does not fit into an int and ends at the largest value instead of wrapping
    // around.
    EXPECT_EQ(2147483647, s.GetInt("i4"));
    EXPECT_EQ(150.0f, s.GetFloat("f1"));
    EXPECT_EQ(0.5f, s.GetFloat("f2"));
    EXPECT_EQ(0.0f, s.GetFloat("f3"));
    // 1e999 is beyond the float range and reads as infinity.
    EXPECT_TRUE(std::isinf(s.GetFloat("f4")));
    EXPECT_EQ(-2.25f, s.GetFloat("f5"));
    // Blanks and tabs separate the components as commas do.
    vector3 v = s.GetVector3("v");
    EXPECT_EQ(3.0f, v.z);
    // Separators in a row count as one: "1,,2, 3 ,4" holds the four numbers 1, 2, 3 and 4, with no
    // zero for the empty place.
    vector4 w = s.GetVector4("w");
    EXPECT_EQ(1.0f, w.x);
    EXPECT_EQ(4.0f, w.w);
}

// Write replaces, ReadWrite adds; missing folders are made on Close.
TEST(zStream, FileModes)
{
    TempDir dir;
    // Neither sub nor deeper exists yet.
    std::string file = dir.File("sub/deeper/t.xml");
    {
        zStream w(file.c_str());
        ASSERT_TRUE(w.Open(zStream::Write));
        // True because no file was there before, although nothing has been written yet.
        EXPECT_TRUE(w.FileCreated());
        EXPECT_EQ(0, w.GetCurrentNodeLineNumber());
        w.BeginNode("Root");
        w.SetInt("n", 1);
        w.EndNode();
        EXPECT_EQ(0, w.GetCurrentNodeLineNumber());
        EXPECT_TRUE(w.Close());
    }
    // Files start with the declaration and have a blank before the closing "/>", which
    // GetDocumentAsText does not print.
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Root n=\"1\" />\n", ReadFile(file));

    {
        // ReadWrite on an existing file keeps the contents
        zStream rw(file.c_str());
        ASSERT_TRUE(rw.Open(zStream::ReadWrite));
        EXPECT_FALSE(rw.FileCreated());
        // After opening, the root is current, so the BeginNode below adds Child inside Root and
        // not beside it.
        EXPECT_STREQ("Root", rw.GetCurrentNodeName().Get());
        rw.BeginNode("Child");
        rw.SetString("name", "a<b");
        rw.EndNode();
        // the destructor saves
    }
    // The old attribute n is still there, and nested elements are indented by four blanks.
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
              "<Root n=\"1\">\n    <Child name=\"a&lt;b\" />\n</Root>\n",
              ReadFile(file));

    {
        // Write on an existing file does not read it and replaces it
        zStream w(file.c_str());
        ASSERT_TRUE(w.Open(zStream::Write));
        // FileCreated tells whether the file was missing, not whether its contents are new; here
        // the file existed and is replaced.
        EXPECT_FALSE(w.FileCreated());
        EXPECT_FALSE(w.HasNode("/Root"));
        w.BeginNode("Other");
        w.EndNode();
        w.Close();
    }
    zStream r(file.c_str());
    ASSERT_TRUE(r.Open(zStream::Read));
    EXPECT_STREQ("Other", r.GetCurrentNodeName().Get());
    r.Close();

    // ReadWrite on a missing file behaves like Write
    std::string fresh = dir.File("fresh.xml");
    zStream n(fresh.c_str());
    // The missing file is no error in this mode, unlike in Read mode.
    ASSERT_TRUE(n.Open(zStream::ReadWrite));
    EXPECT_TRUE(n.FileCreated());
    n.BeginNode("New");
    n.EndNode();
    // skipping the save leaves no file
    n.Close(true);
    EXPECT_FALSE(fs::exists(fresh));
}

// A file read with a byte-order mark is written back with one; texts,
// comments and CDATA keep their values.
TEST(zStream, FileContentsSurviveRewrite)
{
    TempDir dir;
    std::string file = dir.File("bom.xml");
    // Starts with the three bytes of the UTF-8 byte-order mark and mixes escaped text with a CDATA
    // section.
    WriteFile(file, "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<!-- table -->\n<T a=\"x &amp; y\">\n<L>line &lt;1&gt;</L><C><![CDATA[<raw> & ]]></C>\n</T>\n");
    {
        zStream rw(file.c_str());
        ASSERT_TRUE(rw.Open(zStream::ReadWrite));
        EXPECT_STREQ("x & y", rw.GetString("a").Get());
        // Changes the root, so the file is really written anew when the stream is destroyed at the
        // end of the block.
        rw.SetInt("n", 2);
    }
    std::string text = ReadFile(file);
    ASSERT_GE(text.size(), 3u);
    // The mark belongs to the file and not to the document's values, yet it has to be there again
    // after the rewrite.
    EXPECT_EQ("\xEF\xBB\xBF", text.substr(0, 3));
    zStream r(file.c_str());
    ASSERT_TRUE(r.Open(zStream::Read));
    EXPECT_STREQ("x & y", r.GetString("a").Get());
    EXPECT_EQ(2, r.GetInt("n"));
    r.SetToNode("L");
    EXPECT_STREQ("line <1>", r.GetText().Get());
    r.SetToNode("../C");
    // The blank before the end of the CDATA section is kept.
    EXPECT_STREQ("<raw> & ", r.GetText().Get());
}

// With the switch on, ANSI in memory is UTF-8 in the file; off, bytes pass.
TEST(zStream, UTF8Conversion)
{
    TempDir dir;
    std::string file = dir.File("names.xml");
    {
        zStream w(file.c_str());
        // Set before Open, so that it holds for the whole life of the document. The reader below
        // does the same.
        w.SetUTF8Conversion(true);
        EXPECT_TRUE(w.GetUTF8Conversion());
        ASSERT_TRUE(w.Open(zStream::Write));
        w.BeginNode("P");
        w.SetString("name", "Ren\xE9 M\xFCller");
        w.SetString("empty", "");
        w.EndNode();
        w.Close();
    }
    // One byte becomes two: E9 turns into C3 A9, and FC into C3 BC.
    EXPECT_NE(std::string::npos, ReadFile(file).find("name=\"Ren\xC3\xA9 M\xC3\xBCller\""));
    zStream r(file.c_str());
    r.SetUTF8Conversion(true);
    ASSERT_TRUE(r.Open(zStream::Read));
    EXPECT_STREQ("Ren\xE9 M\xFCller", r.GetString("name").Get());
    EXPECT_STREQ("", r.GetString("empty").Get());
    r.Close();

    // This reader leaves the switch off and so sees the two-byte forms as they stand in the file.
    zStream raw(file.c_str());
    ASSERT_TRUE(raw.Open(zStream::Read));
    EXPECT_STREQ("Ren\xC3\xA9 M\xC3\xBCller", raw.GetString("name").Get());
}

// Outside input: with fatal errors off every failure on the document is
// reported and the first one kept.
TEST(zStream, CheckedModeReports)
{
    zStream s;
    s.SetFatalErrors(false);
    ASSERT_TRUE(s.OpenString("<Session><Map w=\"1,2\" m=\"1,2,3;4,5,6\"/></Session>"));
    EXPECT_FALSE(s.HasError());
    // In checked mode a failed move returns false and leaves no current element, instead of
    // staying at the old place.
    EXPECT_FALSE(s.SetToNode("/Session/Turns"));
    EXPECT_TRUE(s.HasError());
    EXPECT_STREQ("zStream::SetToNode(/Session/Turns): node not found!", s.GetError().Get());
    // no current element now: every read is neutral, nothing stops
    EXPECT_STREQ("", s.GetString("x").Get());
    EXPECT_EQ(0, s.GetInt("x"));
    EXPECT_FALSE(s.HasAttr("x"));
    EXPECT_FALSE(s.SetToFirstChild());
    EXPECT_FALSE(s.SetToNextChild());
    EXPECT_FALSE(s.SetToParent());
    EXPECT_FALSE(s.HasText());
    EXPECT_STREQ("", s.GetText().Get());
    // A relative path has nowhere to start from without a current element.
    EXPECT_FALSE(s.HasNode("relative"));
    // The calls in between did not replace the message, so GetError still names the first cause.
    EXPECT_STREQ("zStream::SetToNode(/Session/Turns): node not found!", s.GetError().Get());

    // Pairs the name of a branch in the loop below with the exact message that its call must
    // leave.
    struct { const char* call; const char* error; } cases[] = {
        {"attr", "Stream: attribute 'nope' doesn't exist on node 'Map'!"},
        {"vec3", "zStream: attribute 'w' on node 'Map' is no valid vector3!"},
        {"mat", "zStream: attribute 'm' on node 'Map' is no valid matrix44!"},
        {"above", "zStream::FindNode(../..): path points above root node!"},
        {"text", "zStream::GetText(): node 'Map' has no text!"},
    };
    for (const auto& c : cases)
    {
        // Since the first error is kept, the message of the last round would hide the new one. The
        // path after it is absolute, so it works wherever the last round ended.
        s.ClearError();
        s.SetToNode("/Session/Map");
        std::string call = c.call;
        if (call == "attr")
        {
            EXPECT_EQ(0, s.GetInt("nope"));
        }
        else if (call == "vec3")
        {
            // "1,2" lacks a component: the two that are there are used, the third is 0, and the
            // error is reported all the same.
            vector3 v = s.GetVector3("w");
            EXPECT_EQ(2.0f, v.y);
            EXPECT_EQ(0.0f, v.z);
        }
        else if (call == "mat")
        {
            // "1,2,3;4,5,6" has two of the four rows.
            matrix44 m = s.GetMatrix44("m");
            EXPECT_EQ(6.0f, m.m[1][2]);
            EXPECT_EQ(1.0f, m.m[2][2]);  // missing rows stay the identity's
            EXPECT_EQ(1.0f, m.m[3][3]);
        }
        else if (call == "above")
        {
            // From Map the first step up is Session, and the second would leave the root.
            EXPECT_FALSE(s.HasNode("../.."));
        }
        else if (call == "text")
        {
            s.GetText();
        }
        EXPECT_STREQ(c.error, s.GetError().Get()) << c.call;
    }

    // malformed text: false and reported
    zStream m;
    // Here OpenString returns false with an error, and below it returns false without one: a
    // caller must ask HasError to tell damage from an empty text.
    m.SetFatalErrors(false);
    EXPECT_FALSE(m.OpenString("<a><b></a>"));
    EXPECT_TRUE(m.HasError());
    m.Close();
    // an empty text is not an error: it is how writers begin
    zStream e;
    e.SetFatalErrors(false);
    EXPECT_FALSE(e.OpenString(""));
    EXPECT_FALSE(e.HasError());
}

// The same error reporting for streams on files.
TEST(zStream, CheckedModeFiles)
{
    TempDir dir;
    // The first name is never written, so it stands for a file that does not exist; the others
    // exist but hold no usable document.
    const char* bad[] = {"missing.xml", "empty.xml", "broken.xml", "noroot.xml"};
    WriteFile(dir.File("empty.xml"), "");
    WriteFile(dir.File("broken.xml"), "<a><b></a>");
    WriteFile(dir.File("noroot.xml"), "<?xml version=\"1.0\"?>\n<!-- c -->\n");
    for (const char* name : bad)
    {
        zStream s(dir.File(name).c_str());
        s.SetFatalErrors(false);
        EXPECT_FALSE(s.Open(zStream::Read)) << name;
        EXPECT_FALSE(s.IsOpen()) << name;
        // One message covers all four causes, so the text does not tell a missing file from a
        // damaged one.
        std::string expect = "zStream::Open() Failed to read file '" + dir.File(name) + "'!";
        EXPECT_EQ(expect, s.GetError().Get()) << name;
    }

    // a file that cannot be written: false, reported, stream closed
    WriteFile(dir.File("plain"), "x");
    // "plain" is an ordinary file, so no folder of that name can be made for t.xml.
    std::string target = dir.File("plain/t.xml");
    zStream w(target.c_str());
    w.SetFatalErrors(false);
    // Opening for writing succeeds even so: the path is first needed on Close, whose result
    // therefore has to be checked.
    ASSERT_TRUE(w.Open(zStream::Write));
    w.BeginNode("a");
    EXPECT_FALSE(w.Close());
    // The stream is closed even though the save failed, but its error can still be read.
    EXPECT_FALSE(w.IsOpen());
    EXPECT_EQ("zStream::Close(): Failed to write file '" + target + "': Not a directory", w.GetError().Get());
}

// The program's own files: the same failures stop the program with their texts.
TEST(zStreamDeathTest, FatalTexts)
{
    // In this style the child runs the test program afresh instead of going on from a fork, which
    // keeps threads of earlier tests out of the way.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The expected text is a regular expression, hence the doubled backslashes before the
    // parentheses.
    EXPECT_DEATH(
        {
            zStream s;
            s.OpenString(kSession);
            s.SetToNode("/Session/Turns/Move");
        },
        "zStream::SetToNode\\(/Session/Turns/Move\\): node not found!");
    EXPECT_DEATH(
        {
            zStream s;
            s.OpenString(kSession);
            s.SetToNode("Map");
            s.GetString("height");
        },
        "Stream: attribute 'height' doesn't exist on node 'Map'!");
    // Session is the root, so even a single step up is refused.
    EXPECT_DEATH(
        {
            zStream s;
            s.OpenString(kSession);
            s.FindNode("..");
        },
        "zStream::FindNode\\(..\\): path points above root node!");
    EXPECT_DEATH(
        {
            zStream s("/nonexistent/dir/file.xml");
            s.Open(zStream::Read);
        },
        "zStream::Open\\(\\) Failed to read file '/nonexistent/dir/file.xml'!");
    // Map has no child at all. In fatal mode this ends in an assertion on the child, not in the
    // message that checked mode reports.
    EXPECT_DEATH(
        {
            zStream s;
            s.OpenString(kSession);
            s.SetToNode("Map");
            s.GetText();
        },
        "child->Type\\(\\) == TiXmlNode::TEXT");
}

// Misuse of the stream's protocol is an assertion in both modes.
TEST(zStreamDeathTest, ProtocolAssertions)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The stream was opened for reading, so setting a value breaks the protocol. The statement
    // runs in the child process, and the file it writes is removed by the parent afterwards.
    EXPECT_DEATH(
        {
            std::string file = fs::temp_directory_path() / "zstream_protocol.xml";
            WriteFile(file, "<a/>");
            zStream s(file.c_str());
            s.SetFatalErrors(false);
            s.Open(zStream::Read);
            s.SetInt("x", 1);
        },
        "\\(Write == this->mode\\) \\|\\| \\(ReadWrite == this->mode \\|\\| \\(String == this->mode\\)\\)");
    fs::remove(fs::temp_directory_path() / "zstream_protocol.xml");
    // The second OpenString comes without a Close in between.
    EXPECT_DEATH(
        {
            zStream s;
            s.SetFatalErrors(false);
            s.OpenString("<a/>");
            s.OpenString("<a/>");
        },
        "!this->IsOpen\\(\\)");
    EXPECT_DEATH(
        {
            zStream s;
            s.HasNode("/a");
        },
        "this->IsOpen\\(\\)");
    // Nothing was begun, so there is no current element to end.
    EXPECT_DEATH(
        {
            zStream s;
            s.OpenString("");
            s.EndNode();
        },
        "0 != this->curNode");
}

// Damaged texts (cut anywhere, bytes changed) never stop a checked reader.
TEST(zStream, DamagedTextsNeverStop)
{
    // Adds a comment and a CDATA section after the root's end tag, so that cuts and changes hit
    // those forms as well.
    std::string full = kSession;
    full += "<!-- c --><![CDATA[x]]>";
    // A fixed start value gives the same damage on each run, so a failure can be repeated.
    unsigned seed = 12345;
    // The bound is inclusive: the cuts run from the empty text to the complete one.
    for (size_t cut = 0; cut <= full.size(); cut++)
    {
        // Variant 0 is the plain cut; 1 and 2 also replace one byte, each at a new place.
        for (int variant = 0; variant < 3; variant++)
        {
            std::string text = full.substr(0, cut);
            if (variant > 0 && !text.empty())
            {
                seed = seed * 1103515245u + 12345u;
                const char junk[] = "<>/\"'&;= \n\x01\xC3\xFF";
                // The low part of the number picks the place and the part above bit 16 the byte,
                // so the two are not tied together. The - 1 leaves out the closing zero of the
                // string, which would cut the text short.
                text[seed % text.size()] = junk[(seed >> 16) % (sizeof(junk) - 1)];
            }
            zStream s;
            s.SetFatalErrors(false);
            if (s.OpenString(text.c_str()))
            {
                // The results of the moves are ignored on purpose: after a failed one the reads
                // must stay neutral. There is no expectation in this loop, since getting through
                // it is what counts.
                s.SetToNode("/Session/Clients");
                if (s.SetToFirstChild("Client"))
                {
                    do
                    {
                        s.GetString("name");
                        s.GetInt("id");
                    } while (s.SetToNextChild("Client"));
                }
                s.SetToNode("/Session/Turns/Turn");
                s.GetText();
                s.GetChildrenAsText();
                s.GetDocumentAsText();
            }
            // Needed after a refused text too, because the stream is open in that case as well.
            s.Close();
        }
    }
}
