//------------------------------------------------------------------------------
//  xml_text_fuzz.cc
//
//  Every XML text of the program reaches TinyXML through one bounded reader.
//  Whatever a text holds, it is refused by the reader's scan with the bound
//  it exceeds, fails in TinyXML, or parses into a tree within the bounds
//  that the scan counted exactly; and what TinyXML spends on a text that
//  passes (the checks of each attribute against the earlier ones of its
//  element) is at most MaxXmlElementAttributes for each byte of the text.
//------------------------------------------------------------------------------
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <tinyxml.h>
#include "foundation/io/xmltext.h"

namespace
{
struct TreeCounts
{
    IO::XmlTextCounts counts = { 0, 0, 0 };
    double checks = 0;      // attribute against earlier attribute
};

void
Count(const TiXmlNode* node, int depth, TreeCounts& t)
{
    t.counts.depth = std::max(t.counts.depth, depth);
    if (const TiXmlElement* e = node->ToElement())
    {
        int n = 0;
        for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next())
        {
            t.checks += n++;
        }
        t.counts.elementAttributes = std::max(t.counts.elementAttributes, n);
        t.counts.attributes += n;
    }
    for (const TiXmlNode* c = node->FirstChild(); c; c = c->NextSibling())
    {
        if (c->ToElement())
        {
            Count(c, depth + 1, t);
        }
    }
}

void
Fail(const char* what)
{
    fprintf(stderr, "xml_text_fuzz: %s\n", what);
    __builtin_trap();
}
} // namespace

extern "C" int
LLVMFuzzerInitialize(int* argc, char*** argv)
{
    return 0;
}

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = (const char*)data;
    // the readers refuse a zero byte before the parse; the text ends there
    const size_t len = strnlen(text, size);
    TiXmlDocument doc;
    const char* why = 0;
    const bool ok = IO::ParseXmlText(doc, text, len, &why);
    const IO::XmlTextCounts scanned = IO::CountXmlText(text, len, IO::XmlTextLimits);
    const char* refusal = IO::XmlTextRefusal(scanned);
    if (refusal)
    {
        if (ok || why != refusal || doc.FirstChild())
        {
            Fail("a text beyond the bounds was parsed");
        }
        return 0;
    }
    if (!ok)
    {
        if (IO::IsXmlTextRefusal(why))
        {
            Fail("a text within the bounds was refused");
        }
        return 0;
    }
    TreeCounts tree;
    Count(&doc, 0, tree);
    if (tree.counts.depth != scanned.depth || tree.counts.elementAttributes != scanned.elementAttributes ||
        tree.counts.attributes != scanned.attributes)
    {
        Fail("the scan counted otherwise than TinyXML parsed");
    }
    if (tree.checks > (double)IO::MaxXmlElementAttributes * (double)len)
    {
        Fail("the attribute checks grow faster than the text");
    }
    return 0;
}
