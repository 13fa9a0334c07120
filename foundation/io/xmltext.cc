//------------------------------------------------------------------------------
//  xmltext.cc
//------------------------------------------------------------------------------
#include "foundation/io/xmltext.h"

#include <cctype>
#include <climits>
#include <cstring>
#include <string>
#include <tinyxml.h>
#include "foundation/memory/memory.h"

namespace IO
{
static_assert(256 == MaxXmlDepth, "XmlTooDeepText names the depth");
const char* const XmlTooDeepText = "elements nest deeper than 256 levels";
static_assert(256 == MaxXmlElementAttributes, "the text names the limit");
const char* const XmlTooManyElementAttributesText = "an element has more than 256 attributes";
static_assert(262144 == MaxXmlAttributes, "the text names the limit");
const char* const XmlTooManyAttributesText = "more than 262144 attributes in all";

namespace
{
//------------------------------------------------------------------------------
//  The nesting scan. It follows TinyXML's parser step by step on the same
//  padded copy, with the same character tests, so that both meet the same
//  markup: every read lies where TinyXML reads, within the copy's zeros.
//  Where TinyXML stops (an error, or text at document level), so does the
//  scan; where TinyXML would fail only later (an end tag of another name,
//  an attribute given twice), the scan goes on, which can only count more.
//------------------------------------------------------------------------------

bool
IsWhite(char c)
{
    return isspace((unsigned char)c) || ('\n' == c) || ('\r' == c);
}

bool
IsNameStart(unsigned char c)
{
    return ((c < 127) ? isalpha(c) : 1) || ('_' == c);
}

bool
IsNameChar(unsigned char c)
{
    return ((c < 127) ? isalnum(c) : 1) || ('_' == c) || ('-' == c) || ('.' == c) || (':' == c);
}

int
Lower(int v, TiXmlEncoding enc)
{
    if (TIXML_ENCODING_UTF8 == enc)
    {
        return (v < 128) ? tolower(v) : v;
    }
    return tolower(v);
}

bool
StartsWith(const char* p, const char* tag)
{
    for (; *p && *tag && (*p == *tag); ++p, ++tag)
    {
    }
    return 0 == *tag;
}

bool
StartsWithNoCase(const char* p, const char* tag, TiXmlEncoding enc)
{
    for (; *p && *tag && (Lower(*p, enc) == Lower(*tag, enc)); ++p, ++tag)
    {
    }
    return 0 == *tag;
}

bool
IsBomLike(const unsigned char* u)
{
    return (0xef == u[0]) && (((0xbb == u[1]) && (0xbf == u[2])) || ((0xbf == u[1]) && ((0xbe == u[2]) || (0xbf == u[2]))));
}

const char*
SkipWhite(const char* p, TiXmlEncoding enc)
{
    while (*p)
    {
        if ((TIXML_ENCODING_UTF8 == enc) && IsBomLike((const unsigned char*)p))
        {
            p += 3;
        }
        else if (IsWhite(*p))
        {
            ++p;
        }
        else
        {
            break;
        }
    }
    return p;
}

const char*
SkipName(const char* p)
{
    if (!IsNameStart((unsigned char)*p))
    {
        return 0;
    }
    while (*p && IsNameChar((unsigned char)*p))
    {
        ++p;
    }
    return p;
}

/// an entity at p ('&'): where the text goes on, 0 where TinyXML fails;
/// its character is appended to out (for the declaration's encoding)
const char*
StepEntity(const char* p, std::string* out)
{
    if (('#' == p[1]) && p[2])
    {
        unsigned long ucs = 0;
        unsigned mult = 1;
        const bool hex = ('x' == p[2]);
        if (hex && !p[3])
        {
            return 0;
        }
        const char* q = strchr(p + (hex ? 3 : 2), ';');
        if (0 == q)
        {
            return 0;
        }
        for (const char* r = q - 1; *r != (hex ? 'x' : '#'); --r)
        {
            if ((*r >= '0') && (*r <= '9'))
            {
                ucs += mult * (*r - '0');
            }
            else if (hex && (*r >= 'a') && (*r <= 'f'))
            {
                ucs += mult * (*r - 'a' + 10);
            }
            else if (hex && (*r >= 'A') && (*r <= 'F'))
            {
                ucs += mult * (*r - 'A' + 10);
            }
            else
            {
                return 0;
            }
            mult *= hex ? 16 : 10;
        }
        if (out)
        {
            out->push_back((char)ucs);
        }
        return q + 1;
    }
    static const struct
    {
        const char* text;
        char c;
    } named[] = { { "&amp;", '&' }, { "&lt;", '<' }, { "&gt;", '>' }, { "&quot;", '"' }, { "&apos;", '\'' } };
    for (const auto& e : named)
    {
        size_t n = strlen(e.text);
        if (0 == strncmp(e.text, p, n))
        {
            if (out)
            {
                out->push_back(e.c);
            }
            return p + n;
        }
    }
    // an unknown entity: TinyXML drops the '&' and reads on
    return p + 1;
}

/// one character of text: a whole UTF-8 sequence in UTF-8, an entity
const char*
StepChar(const char* p, TiXmlEncoding enc, std::string* out)
{
    int len = (TIXML_ENCODING_UTF8 == enc) ? TiXmlBase::utf8ByteTable[(unsigned char)*p] : 1;
    if (1 != len)
    {
        // may step over the text's zero into the padding, as TinyXML does
        return p + len;
    }
    if ('&' == *p)
    {
        return StepEntity(p, out);
    }
    if (out)
    {
        out->push_back(*p);
    }
    return p + 1;
}

/// text up to and past the end mark; 0 where TinyXML fails (the text ends
/// there, or right behind the mark)
const char*
StepText(const char* p, const char* endMark, TiXmlEncoding enc, std::string* out = 0)
{
    while (*p && !StartsWith(p, endMark))
    {
        p = StepChar(p, enc, out);
        if (0 == p)
        {
            return 0;
        }
    }
    if (*p)
    {
        p += strlen(endMark);
    }
    return *p ? p : 0;
}

/// the text of an element up to the next '<', blanks condensed as in every
/// document of the program: the '<', or 0 where TinyXML fails
const char*
StepElementText(const char* p, TiXmlEncoding enc)
{
    while (*p && ('<' != *p))
    {
        p = IsWhite(*p) ? p + 1 : StepChar(p, enc, 0);
        if (0 == p)
        {
            return 0;
        }
    }
    return (*p && p[1]) ? p : 0;
}

/// an attribute at p (not blank, not '/' or '>'): where the element goes
/// on, 0 where TinyXML fails
const char*
StepAttribute(const char* p, TiXmlEncoding enc, std::string* value = 0)
{
    p = SkipName(p);
    if ((0 == p) || !*p)
    {
        return 0;
    }
    p = SkipWhite(p, enc);
    if ('=' != *p)
    {
        return 0;
    }
    p = SkipWhite(p + 1, enc);
    if (!*p)
    {
        return 0;
    }
    if (('\'' == *p) || ('"' == *p))
    {
        const char quote[2] = { *p, 0 };
        return StepText(p + 1, quote, enc, value);
    }
    while (*p && !IsWhite(*p) && ('/' != *p) && ('>' != *p))
    {
        if (('\'' == *p) || ('"' == *p))
        {
            return 0;
        }
        if (value)
        {
            value->push_back(*p);
        }
        ++p;
    }
    return p;
}

/// a declaration at p ("<?xml"): where the text goes on, 0 where TinyXML
/// stops; encoding receives the value of its last encoding attribute
const char*
StepDeclaration(const char* p, TiXmlEncoding enc, std::string& encoding)
{
    p += 5;
    while (*p)
    {
        if ('>' == *p)
        {
            return p + 1;
        }
        p = SkipWhite(p, enc);
        if (!*p)
        {
            break;
        }
        if (StartsWithNoCase(p, "version", enc) || StartsWithNoCase(p, "standalone", enc))
        {
            p = StepAttribute(p, enc);
        }
        else if (StartsWithNoCase(p, "encoding", enc))
        {
            encoding.clear();
            p = StepAttribute(p, enc, &encoding);
        }
        else
        {
            while (*p && ('>' != *p) && !IsWhite(*p))
            {
                ++p;
            }
        }
        if (0 == p)
        {
            return 0;
        }
    }
    return 0;
}

/// the encoding TinyXML takes from the first declaration of a text without
/// a byte-order mark
TiXmlEncoding
DeclaredEncoding(const std::string& value)
{
    // TinyXML reads the value as a C string
    const char* enc = value.c_str();
    if (!*enc || StartsWithNoCase(enc, "UTF-8", TIXML_ENCODING_UNKNOWN) ||
        StartsWithNoCase(enc, "UTF8", TIXML_ENCODING_UNKNOWN))
    {
        return TIXML_ENCODING_UTF8;
    }
    return TIXML_ENCODING_LEGACY;
}

/// the scan of a zero-terminated copy with XmlTextPadding zeros behind it
XmlTextCounts
Scan(const char* p, const XmlTextCounts& limits)
{
    TiXmlEncoding enc = TIXML_ENCODING_UNKNOWN;
    const unsigned char* u = (const unsigned char*)p;
    if ((0xef == u[0]) && (0xbb == u[1]) && (0xbf == u[2]))
    {
        enc = TIXML_ENCODING_UTF8;
    }
    int depth = 0;    // elements being parsed
    XmlTextCounts seen = { 0, 0, 0 };
    p = SkipWhite(p, enc);
    while (*p)
    {
        if ('<' != *p)
        {
            if (0 == depth)
            {
                // text at document level ends the parse
                break;
            }
            p = StepElementText(p, enc);
            if (0 == p)
            {
                break;
            }
            continue;
        }
        if ((depth > 0) && ('/' == p[1]))
        {
            // the end tag of the innermost element
            depth--;
            p = strchr(p, '>');
            if (0 == p)
            {
                break;
            }
            p = SkipWhite(p + 1, enc);
            continue;
        }
        if (StartsWithNoCase(p, "<?xml", enc))
        {
            std::string encoding;
            p = StepDeclaration(p, enc, encoding);
            if (0 == p)
            {
                break;
            }
            if ((0 == depth) && (TIXML_ENCODING_UNKNOWN == enc))
            {
                enc = DeclaredEncoding(encoding);
            }
        }
        else if (StartsWith(p, "<!--"))
        {
            p += 4;
            while (*p && !StartsWith(p, "-->"))
            {
                ++p;
            }
            if (*p)
            {
                p += 3;
            }
        }
        else if (StartsWith(p, "<![CDATA["))
        {
            p += 9;
            while (*p && !StartsWith(p, "]]>"))
            {
                ++p;
            }
            p = StepText(p, "]]>", enc);
            if (0 == p)
            {
                break;
            }
        }
        else if (StartsWith(p, "<!") || !IsNameStart((unsigned char)p[1]))
        {
            // an unknown node (a DOCTYPE, "<?name", an end tag at document
            // level) runs to the next '>', quotes or not
            ++p;
            while (*p && ('>' != *p))
            {
                ++p;
            }
            if (*p)
            {
                ++p;
            }
        }
        else
        {
            // an element
            if (++depth > seen.depth)
            {
                seen.depth = depth;
                if (seen.depth > limits.depth)
                {
                    break;
                }
            }
            int attributes = 0;
            p = SkipName(SkipWhite(p + 1, enc));
            if ((0 == p) || !*p)
            {
                break;
            }
            for (;;)
            {
                p = SkipWhite(p, enc);
                if (!*p)
                {
                    break;
                }
                if ('/' == *p)
                {
                    if ('>' != p[1])
                    {
                        p = 0;
                        break;
                    }
                    // empty: it is done
                    p += 2;
                    depth--;
                    break;
                }
                if ('>' == *p)
                {
                    // its content follows
                    ++p;
                    break;
                }
                // TinyXML makes the attribute before it parses it
                if (++attributes > seen.elementAttributes)
                {
                    seen.elementAttributes = attributes;
                }
                if ((++seen.attributes > limits.attributes) || (attributes > limits.elementAttributes))
                {
                    p = 0;
                    break;
                }
                p = StepAttribute(p, enc);
                if ((0 == p) || !*p)
                {
                    p = 0;
                    break;
                }
            }
            if ((0 == p) || !*p)
            {
                break;
            }
        }
        p = SkipWhite(p, enc);
    }
    return seen;
}

/// a copy of the text with XmlTextPadding zeros behind it
char*
PaddedCopy(const char* text, size_t len)
{
    char* buf = (char*)Memory::Alloc(Memory::ScratchHeap, len + XmlTextPadding);
    memcpy(buf, text, len);
    memset(buf + len, 0, XmlTextPadding);
    return buf;
}
} // namespace

//------------------------------------------------------------------------------
XmlTextCounts
CountXmlText(const char* text, size_t len, const XmlTextCounts& limits)
{
    char* buf = PaddedCopy(text, len);
    XmlTextCounts counts = Scan(buf, limits);
    Memory::Free(Memory::ScratchHeap, buf);
    return counts;
}

//------------------------------------------------------------------------------
int
XmlTextDepth(const char* text, size_t len, int limit)
{
    const XmlTextCounts limits = { limit, INT_MAX, INT_MAX };
    return CountXmlText(text, len, limits).depth;
}

//------------------------------------------------------------------------------
const char*
XmlTextRefusal(const XmlTextCounts& counts)
{
    if (counts.depth > MaxXmlDepth)
    {
        return XmlTooDeepText;
    }
    if (counts.elementAttributes > MaxXmlElementAttributes)
    {
        return XmlTooManyElementAttributesText;
    }
    if (counts.attributes > MaxXmlAttributes)
    {
        return XmlTooManyAttributesText;
    }
    return 0;
}

//------------------------------------------------------------------------------
bool
IsXmlTextRefusal(const char* error)
{
    return (XmlTooDeepText == error) || (XmlTooManyElementAttributesText == error) || (XmlTooManyAttributesText == error);
}

//------------------------------------------------------------------------------
bool
ParseXmlText(TiXmlDocument& doc, const char* text, size_t len, const char** error)
{
    char* buf = PaddedCopy(text, len);
    const char* refusal = XmlTextRefusal(Scan(buf, XmlTextLimits));
    if (refusal)
    {
        doc.Clear();
        doc.ClearError();
        doc.SetError(TiXmlBase::TIXML_ERROR_PARSING_ELEMENT, 0, 0, TIXML_ENCODING_UNKNOWN);
    }
    else
    {
        doc.Parse(buf, 0, TIXML_DEFAULT_ENCODING);
    }
    Memory::Free(Memory::ScratchHeap, buf);
    if (doc.Error() && error)
    {
        *error = refusal ? refusal : doc.ErrorDesc();
    }
    return !doc.Error();
}

} // namespace IO
