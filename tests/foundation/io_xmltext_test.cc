// The one road to TinyXML: the nesting scan that runs before the parser
// must meet the markup the way the parser does, or a text it takes for
// shallow is parsed deep, recursively, on the stack of whichever thread
// reads it.
#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>
#include <tinyxml.h>
#include "foundation/io/memorystream.h"
#include "foundation/io/xmlreader.h"
#include "foundation/io/xmltext.h"
#include "platform/threading/thread.h"
#include "support/testpaths.h"

// kept to this file: the test files are compiled in batches
namespace io_xmltext_test
{
using namespace IO;

std::string
Repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; i++)
    {
        out += s;
    }
    return out;
}

int
ElementDepth(const TiXmlNode* node)
{
    int deepest = 0;
    for (const TiXmlNode* c = node->FirstChild(); c; c = c->NextSibling())
    {
        if (c->ToElement())
        {
            deepest = std::max(deepest, 1 + ElementDepth(c));
        }
    }
    return deepest;
}

/// how deep TinyXML itself went on a (shallow) text: a failed parse keeps
/// the elements it began, so the tree shows the deepest one either way
int
TinyXmlDepth(const std::string& text, bool* failed = 0)
{
    std::string padded = text + std::string(XmlTextPadding, '\0');
    TiXmlDocument doc;
    doc.Parse(padded.c_str(), 0, TIXML_DEFAULT_ENCODING);
    if (failed)
    {
        *failed = doc.Error();
    }
    return ElementDepth(&doc);
}

/// what TinyXML made of a text: deepest nesting, most attributes of one
/// element, attributes in all
XmlTextCounts
TreeCounts(const TiXmlNode* node, int depth = 0)
{
    XmlTextCounts counts = { depth, 0, 0 };
    if (const TiXmlElement* e = node->ToElement())
    {
        for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next())
        {
            counts.elementAttributes++;
        }
        counts.attributes = counts.elementAttributes;
    }
    for (const TiXmlNode* c = node->FirstChild(); c; c = c->NextSibling())
    {
        if (c->ToElement())
        {
            XmlTextCounts below = TreeCounts(c, depth + 1);
            counts.depth = std::max(counts.depth, below.depth);
            counts.elementAttributes = std::max(counts.elementAttributes, below.elementAttributes);
            counts.attributes += below.attributes;
        }
    }
    return counts;
}

/// the comparisons TinyXML makes to check for attributes given twice:
/// each new one against all earlier ones of its element
double
DuplicateChecks(const TiXmlNode* node)
{
    double checks = 0;
    if (const TiXmlElement* e = node->ToElement())
    {
        double n = 0;
        for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next())
        {
            checks += n++;
        }
    }
    for (const TiXmlNode* c = node->FirstChild(); c; c = c->NextSibling())
    {
        checks += DuplicateChecks(c);
    }
    return checks;
}

const XmlTextCounts NoLimits = { 1000, 1 << 30, 1 << 30 };

int
ScanDepth(const std::string& text, int limit = 1000)
{
    return XmlTextDepth(text.data(), text.size(), limit);
}

// Markup that hides or shows elements, each read the way TinyXML reads it;
// the scan's depth is TinyXML's own.
TEST(XmlText, ScanCountsAsTheParserNests)
{
    const std::string bom = "\xEF\xBB\xBF";
    const struct
    {
        std::string text;
        int depth;
    } cases[] = {
        { "<a><b><c/></b></a>", 3 },
        { "  <a>x<b>y</b>z</a>  ", 2 },
        // end tags outside every element are unknown nodes: they close nothing
        { "</x></x></x><a><b><c/></b></a>", 3 },
        { "</x><a></a></x><b><c><d/></c></b>", 3 },
        // comments, CDATA and unknown nodes run to their own ends
        { "<!-- </x></x> --><a><b/></a>", 2 },
        { "<!-- <a><a><a> --><b/>", 1 },
        { "<!-->--><a><b/></a>", 2 },
        { "<r><!-- </r> --><a><b/></a></r>", 3 },
        { "<r><![CDATA[</r></r><a><a>]]><a/></r>", 2 },
        { "<![CDATA[<a><a>]]><b/>", 1 },
        // an unknown node ends at the first '>', in quotes or not; what
        // follows it as text at document level ends the parse
        { "<!DOCTYPE r [ <!ELEMENT r ANY> ]><r><a/></r>", 0 },
        { "<!DOCTYPE r><r><a/></r>", 2 },
        { "<?pi <a><a> ?><r/>", 2 },
        { "<?pi x?><r><a/></r>", 2 },
        { "<r><?pi </r>?><a/></r>", 2 },
        { "<r><!x </r>><a/></r>", 2 },
        // declarations: quoted values may hold '>', other words may not
        { "<?xml version='1.0>' encoding=\"UTF-8\"?><r><a/></r>", 2 },
        { "<?xml version='1.0' x='>'?><r><a/></r>", 0 },
        { "<?XML version='1.0'?><r><a/></r>", 2 },
        // attribute values hide '>' and "/>" in quotes; a quote inside an
        // unquoted value ends the parse
        { "<r a='>' b=\"/>\" c='</r>'><a/></r>", 2 },
        { "<r a=\"<a><a>\"><b/></r>", 2 },
        { "<r a=x'><a><a><a/></a></a></r>", 1 },
        // entities: a numeric one runs to its ';' over anything between
        // its '#' or 'x' and the digits before the ';'
        { "<r>&#x<a><a><a>x1;</r>", 1 },
        { "<r>&#x</r></r></r>x1;<a><a><a/></a></a></r>", 4 },
        { "<r a='&#<b>#12;'><c/></r>", 2 },
        { "<r>&amp;&lt;&unknown;<a/></r>", 2 },
        { "<r>&#x<a>;<b/></r>", 1 },
        // UTF-8 (a byte-order mark, or a declaration of it or of none):
        // a lead byte steps over the bytes behind it, quotes included
        { bom + "<r a='\xE0'><x>'><a><b/></a></r>", 3 },
        { "<?xml version='1.0'?><r a='\xE0'><x>'><a><b/></a></r>", 3 },
        { "<?xml version='1.0' encoding='utf8'?><r a='\xE0'><x>'><a><b/></a></r>", 3 },
        { "<?xml version='1.0' encoding='UTF-8'?><r>\xE0<a><a/><b/></r>", 2 },
        { "<?xml version='1.0' encoding='U&#84;F-8'?><r>\xE0<a><a/><b/></r>", 2 },
        // another encoding takes every byte by itself
        { "<?xml version='1.0' encoding='latin1'?><r a='\xE0'><x>'><a><b/></a></x></r>", 4 },
        { "<?xml version='1.0' encoding='latin1'?><r>\xE0<a><a/></a></r>", 3 },
        { "<r>\xE0<a><a/></a></r>", 3 },
        // a name may start with any byte from 127 up, or be hidden behind a mark
        { "<\xC3\xA9><\x7f/></\xC3\xA9>", 2 },
        { bom + "<r><" + bom + "a/></r>", 2 },
        // what stops the parser stops the scan
        { "<a>text", 1 },
        { "<a/>text<b><c/></b>", 1 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.depth, ScanDepth(c.text)) << c.text;
        EXPECT_EQ(c.depth, TinyXmlDepth(c.text)) << c.text;
    }
    // an end tag of another name fails the parse there; the scan may count on
    const std::string wrongEnd = "<a><b></a><c><c><c/></c></c>";
    EXPECT_EQ(2, TinyXmlDepth(wrongEnd));
    EXPECT_EQ(4, ScanDepth(wrongEnd));
}

/// documents of random structure with hostile characters in their values,
/// texts, comments and other nodes, some of them cut or spliced after
class MarkupMaker
{
public:
    MarkupMaker(unsigned seed) : random(seed) {}
    std::string Document()
    {
        std::string s = (0 == Pick(4)) ? "\xEF\xBB\xBF" : "";
        if (Pick(2))
        {
            const char* const encodings[] = { "UTF-8", "utf8", "latin1", "", "U&#84;F-8", "&#x55;TF8" };
            s += "<?xml version='1.0'";
            s += Pick(2) ? std::string(" encoding='") + encodings[Pick(6)] + "'" : "";
            s += Pick(6) ? "?>" : " x='>'?>";
        }
        for (int n = Pick(4); n > 0; n--)
        {
            s += (0 == Pick(3)) ? "<!DOCTYPE x>" : "</x>";
        }
        s += this->Element(0);
        for (int n = Pick(3); n > 0; n--)
        {
            const size_t at = this->random() % (s.size() + 1);
            if (Pick(2))
            {
                s.insert(at, this->Tricky());
            }
            else
            {
                s.erase(at, 1 + Pick(3));
            }
        }
        return s;
    }

private:
    int Pick(int n) { return (int)(this->random() % (unsigned)n); }
    std::string Tricky()
    {
        const char* const pieces[] = { "<", ">", "/>", "</a>", "<a>", "'", "\"", "&#x", "x1;", "&#", "#9;", "&amp;",
                                       "&", ";", "\xE0", "\xC3", "\xF0", "\xEF\xBB\xBF", "]]>", "-->", "<!--", "x",
                                       " ", "=", "?>", "<!x>", "\x7f" };
        return pieces[Pick((int)(sizeof(pieces) / sizeof(pieces[0])))];
    }
    std::string Filler(bool tricky)
    {
        std::string s;
        for (int n = Pick(5); n > 0; n--)
        {
            s += (tricky && (0 == Pick(3))) ? this->Tricky() : "t";
        }
        return s;
    }
    std::string Element(int depth)
    {
        const std::string name = Pick(2) ? "a" : "b_2";
        std::string s = "<" + name;
        for (int n = (0 == Pick(16)) ? Pick(40) : Pick(3); n > 0; n--)
        {
            const char quote = Pick(2) ? '\'' : '"';
            // now and then an attribute given twice, or one without quotes
            const int key = (0 == Pick(50)) ? n + 1 : n;
            s += " k" + std::to_string(key) + "=" + (Pick(40) ? quote + this->Filler(true) + quote : "v");
        }
        if ((depth > 6) || (0 == Pick(4)))
        {
            return s + (Pick(2) ? "/>" : " />");
        }
        s += ">";
        for (int n = Pick(5); n > 0; n--)
        {
            switch (Pick(7))
            {
                case 0: case 1: s += this->Element(depth + 1); break;
                case 2: s += this->Filler(false) + (Pick(3) ? "" : this->Tricky()); break;
                case 3: s += "<!--" + this->Filler(true) + "-->"; break;
                case 4: s += "<![CDATA[" + this->Filler(true) + "]]>"; break;
                case 5: s += "<?p " + this->Filler(true) + "?>"; break;
                default: s += "<!X " + this->Filler(true) + ">"; break;
            }
        }
        return s + "</" + name + (Pick(4) ? ">" : " >");
    }
    std::mt19937 random;
};

// Wherever TinyXML parses a text, the scan goes exactly as deep; where it
// fails, the scan goes at least as deep.
TEST(XmlText, ScanAgreesWithTheParserOnRandomMarkup)
{
    MarkupMaker maker(132);
    int parsed = 0;
    int failed = 0;
    for (int i = 0; i < 20000; i++)
    {
        const std::string text = maker.Document();
        bool error = false;
        const int theirs = TinyXmlDepth(text, &error);
        const int ours = ScanDepth(text);
        std::string padded = text + std::string(XmlTextPadding, '\0');
        TiXmlDocument doc;
        doc.Parse(padded.c_str(), 0, TIXML_DEFAULT_ENCODING);
        const XmlTextCounts tree = TreeCounts(&doc);
        const XmlTextCounts scan = CountXmlText(text.data(), text.size(), NoLimits);
        if (error)
        {
            ASSERT_GE(ours, theirs) << text;
            ASSERT_GE(scan.elementAttributes, tree.elementAttributes) << text;
            ASSERT_GE(scan.attributes, tree.attributes) << text;
            failed++;
        }
        else
        {
            ASSERT_EQ(ours, theirs) << text;
            ASSERT_EQ(scan.elementAttributes, tree.elementAttributes) << text;
            ASSERT_EQ(scan.attributes, tree.attributes) << text;
            parsed += (theirs > 1) ? 1 : 0;
        }
    }
    // both kinds come up often
    EXPECT_GT(parsed, 2000) << failed;
    EXPECT_GT(failed, 2000);
}

// Stray end tags first, then deep nesting inside the length a match may
// have: refused unparsed, whatever comes before.
TEST(XmlText, DeepTextsAreRefusedUnparsed)
{
    const std::string texts[] = {
        Repeat("</x>", 1800) + Repeat("<a>", 2000),
        Repeat("</x>", 19800) + Repeat("<a>", 19990),
        Repeat("<!-- -->", 100) + Repeat("<a x='>'>", 257),
        "<?xml version='1.0'?><!DOCTYPE a>" + Repeat("<a><b/>", 300),
    };
    for (const std::string& text : texts)
    {
        EXPECT_EQ(MaxXmlDepth + 1, ScanDepth(text, MaxXmlDepth)) << text.substr(0, 40);
        TiXmlDocument doc;
        const char* why = 0;
        EXPECT_FALSE(ParseXmlText(doc, text.data(), text.size(), &why));
        EXPECT_STREQ(XmlTooDeepText, why);
        EXPECT_EQ(nullptr, doc.FirstChild());
    }
    // the deepest nesting taken
    std::string deepest = Repeat("<a>", MaxXmlDepth) + Repeat("</a>", MaxXmlDepth);
    TiXmlDocument doc;
    EXPECT_TRUE(ParseXmlText(doc, deepest.data(), deepest.size()));
}

struct ThreadParse
{
    std::string text;
    bool ok = false;
};

void
ParseOnThread(void* arg)
{
    ThreadParse* t = (ThreadParse*)arg;
    TiXmlDocument doc;
    t->ok = ParseXmlText(doc, t->text.data(), t->text.size());
}

// The deepest text taken parses on the smallest stack a thread of the
// program gets.
TEST(XmlText, DeepestTextParsesOnTheSmallestThreadStack)
{
    ThreadParse t;
    t.text = Repeat("<a b='1' c=\"2\">x", MaxXmlDepth) + Repeat("</a>", MaxXmlDepth);
    Platform::ThreadHandle* h =
        Platform::CreateThread(ParseOnThread, &t, Platform::MinThreadStackSize(), 1);
    ASSERT_NE(nullptr, h);
    Platform::JoinThread(h);
    EXPECT_TRUE(t.ok);
}

// The XML reader goes the same road and says why it refuses.
TEST(XmlText, XmlReaderRefusesDeepTextsWithTheReason)
{
    std::string text = Repeat("</x>", 300) + Repeat("<a>", 300);
    Ptr<MemoryStream> s = MemoryStream::Create();
    s->SetAccessMode(Stream::WriteAccess);
    s->Open();
    s->Write(text.data(), (int)text.size());
    s->Close();
    Ptr<XmlReader> r = XmlReader::Create();
    r->SetStream(s.get());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(r->Open());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, err.find(XmlTooDeepText)) << err;
}
/// an element named e with n attributes, each of the given value
std::string
ElementWithAttributes(int n, const std::string& value = "1")
{
    std::string s = "<e";
    for (int i = 0; i < n; i++)
    {
        s += " a" + std::to_string(i) + "=\"" + value + "\"";
    }
    return s + "/>";
}

// TinyXML's time grows with the square of an element's attributes: beyond
// the bounds a text is refused unparsed, with the bound named;
// up to them it parses.
TEST(XmlText, ManyAttributesAreRefusedUnparsed)
{
    const std::string wide = ElementWithAttributes(120000);
    ASSERT_GT(wide.size(), 1200000u);
    const std::string many =
        "<r>" + Repeat(ElementWithAttributes(MaxXmlElementAttributes), MaxXmlAttributes / MaxXmlElementAttributes + 1) + "</r>";
    const struct
    {
        std::string text;
        const char* refusal;
    } cases[] = {
        { wide, XmlTooManyElementAttributesText },
        { ElementWithAttributes(MaxXmlElementAttributes + 1), XmlTooManyElementAttributesText },
        { ElementWithAttributes(MaxXmlElementAttributes), 0 },
        { "<r>" + Repeat(ElementWithAttributes(1), MaxXmlAttributes) + "</r>", 0 },
        { "<r>" + Repeat(ElementWithAttributes(1), MaxXmlAttributes) + "<e a='1'/></r>", XmlTooManyAttributesText },
        { many, XmlTooManyAttributesText },
        // quotes, comments and CDATA hide what looks like attributes
        { "<r a='" + Repeat(" b=\"\"", 2000) + "'><!--" + ElementWithAttributes(2000) + "--><![CDATA[" +
              ElementWithAttributes(2000) + "]]></r>",
          0 },
    };
    for (const auto& c : cases)
    {
        TiXmlDocument doc;
        const char* why = 0;
        const bool ok = ParseXmlText(doc, c.text.data(), c.text.size(), &why);
        const std::string head = c.text.substr(0, 40);
        if (c.refusal)
        {
            EXPECT_FALSE(ok) << head;
            EXPECT_STREQ(c.refusal, why) << head;
            EXPECT_EQ(nullptr, doc.FirstChild()) << head;
        }
        else
        {
            EXPECT_TRUE(ok) << head << ": " << (why ? why : "");
        }
    }
    EXPECT_NE(nullptr, strstr(XmlTooManyElementAttributesText, "256"));
    EXPECT_NE(nullptr, strstr(XmlTooManyAttributesText, "262144"));
}

// Whatever a text holds, what TinyXML does with a text that passes is
// bounded by its length: the attributes' checks against each other are at
// most MaxXmlElementAttributes for each byte. Random markup and the
// heaviest shapes within the bounds.
TEST(XmlText, WhatPassesCostsAtMostLinearInItsLength)
{
    MarkupMaker maker(7);
    std::vector<std::string> texts;
    for (int i = 0; i < 3000; i++)
    {
        texts.push_back(maker.Document());
    }
    texts.push_back(Repeat(ElementWithAttributes(MaxXmlElementAttributes), 4));
    texts.push_back("<r>" + Repeat(ElementWithAttributes(MaxXmlElementAttributes), 128) + "</r>");
    for (const std::string& text : texts)
    {
        TiXmlDocument doc;
        if (!ParseXmlText(doc, text.data(), text.size()))
        {
            continue;
        }
        const XmlTextCounts tree = TreeCounts(&doc);
        ASSERT_LE(tree.depth, MaxXmlDepth);
        ASSERT_LE(tree.elementAttributes, MaxXmlElementAttributes);
        ASSERT_LE(tree.attributes, MaxXmlAttributes);
        // 128 elements of the most attributes: 4 million checks
        ASSERT_LE(DuplicateChecks(&doc), (double)MaxXmlElementAttributes * text.size()) << text.substr(0, 40);
    }
}
// Every XML file of the stock data tree passes the bounds, far inside them.
TEST(XmlText, StockDataPassesTheBounds)
{
    namespace fs = std::filesystem;
    const fs::path data = fs::path(TestSupport::SourceDir()) / "data";
    ASSERT_TRUE(fs::is_directory(data)) << data;
    int files = 0;
    XmlTextCounts most = { 0, 0, 0 };
    for (const auto& e : fs::recursive_directory_iterator(data))
    {
        if (!e.is_regular_file() || e.path().extension() != ".xml")
        {
            continue;
        }
        std::ifstream in(e.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        TiXmlDocument doc;
        const char* why = 0;
        EXPECT_TRUE(ParseXmlText(doc, text.data(), text.size(), &why)) << e.path() << ": " << (why ? why : "");
        const XmlTextCounts c = CountXmlText(text.data(), text.size(), XmlTextLimits);
        most.depth = std::max(most.depth, c.depth);
        most.elementAttributes = std::max(most.elementAttributes, c.elementAttributes);
        most.attributes = std::max(most.attributes, c.attributes);
        files++;
    }
    EXPECT_GT(files, 40);
    EXPECT_LE(most.depth * 16, MaxXmlDepth);
    EXPECT_LE(most.elementAttributes * 16, MaxXmlElementAttributes);
    EXPECT_LE(most.attributes * 64, MaxXmlAttributes);
}
} // namespace io_xmltext_test
