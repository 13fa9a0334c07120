//------------------------------------------------------------------------------
//  hvxmltext.cc
//------------------------------------------------------------------------------
#include "game/gamekernel/hvxmltext.h"
#include <cstdio>
#include "game/gamekernel/hvtextfield.h"

namespace HvXml
{

//------------------------------------------------------------------------------
void
AppendEscaped(zString& dst, const zString& value)
{
    // s points into value's buffer during the whole loop while dst grows, so dst and value must be
    // different strings.
    const char* s = value.Get();
    int len = value.Length();
    // Start of the run not yet copied. For "a<b" the loop copies "a" and appends "&lt;" at index
    // 1, start becomes 2, and the call after the loop copies "b".
    int start = 0;
    for (int i = 0; i < len; i++)
    {
        const char* ent = 0;
        switch (s[i])
        {
            case '&':  ent = "&amp;"; break;
            case '<':  ent = "&lt;"; break;
            case '>':  ent = "&gt;"; break;
            case '"':  ent = "&quot;"; break;
            // An XML parser turns a literal tab or line break inside an attribute into a space;
            // the character references keep them intact.
            case '\t': ent = "&#9;"; break;
            case '\n': ent = "&#10;"; break;
            case '\r': ent = "&#13;"; break;
            default: break;
        }
        if (ent)
        {
            dst.AppendRange(s + start, i - start);
            dst.Append(ent);
            start = i + 1;
        }
    }
    dst.AppendRange(s + start, len - start);
}

//------------------------------------------------------------------------------
zString
Escape(const zString& value)
{
    zString result;
    AppendEscaped(result, value);
    return result;
}

//------------------------------------------------------------------------------
zString
Hex2(int value)
{
    char buf[16];
    // Two digits are the minimum, not a limit: 10 gives "0a", 300 gives "12c", and -1 becomes
    // "ffffffff", which still fits the buffer.
    snprintf(buf, sizeof(buf), "%02x", (unsigned int)value);
    return zString(buf);
}

//------------------------------------------------------------------------------
void
ScanHex(const zString& text, int& value)
{
    // Tells a real zero from no number at all: "0" sets value to 0, while a text without leading
    // hex digits leaves the caller's default.
    bool digits = false;
    int v = HvText::ReadHex(text.Get(), &digits);
    if (digits)
    {
        value = v;
    }
}

//------------------------------------------------------------------------------
void
ScanDecimal(const zString& text, int& value)
{
    bool digits = false;
    int v = HvText::ReadDecimal(text.Get(), &digits);
    // As in ScanHex, the caller's value survives a text that has no leading digits.
    if (digits)
    {
        value = v;
    }
}

} // namespace HvXml
