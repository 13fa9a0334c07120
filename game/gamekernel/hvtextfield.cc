//------------------------------------------------------------------------------
//  hvtextfield.cc
//------------------------------------------------------------------------------
#include "game/gamekernel/hvtextfield.h"
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace HvText
{

//------------------------------------------------------------------------------
static bool
IsBlank(char c)
{
    return (' ' == c) || ('\t' == c) || ('\n' == c) || ('\v' == c) || ('\f' == c) || ('\r' == c);
}

//------------------------------------------------------------------------------
static int
HexValue(char c)
{
    // The terminating 0 falls through to -1 as well, so callers that scan digits stop at the end
    // of the string without a separate test.
    if ((c >= '0') && (c <= '9')) return c - '0';
    if ((c >= 'a') && (c <= 'f')) return c - 'a' + 10;
    if ((c >= 'A') && (c <= 'F')) return c - 'A' + 10;
    return -1;
}

//------------------------------------------------------------------------------
int
ReadDecimal(const char* str, bool* digits)
{
    const char* p = str;
    while (IsBlank(*p)) p++;
    bool negative = false;
    if (('+' == *p) || ('-' == *p))
    {
        negative = ('-' == *p);
        p++;
    }
    // Collected in 64 bits so that one step past the 32-bit range still fits and can be clamped
    // afterwards.
    int64_t value = 0;
    bool any = false;
    while ((*p >= '0') && (*p <= '9'))
    {
        any = true;
        // Once the value exceeds 2147483648, further digits are skipped over but no longer added,
        // so a digit string of any length cannot overflow: "99999999999" stops growing at
        // 9999999999 and returns INT_MAX.
        if (value <= (int64_t)INT_MAX + 1)
        {
            value = value * 10 + (*p - '0');
        }
        p++;
    }
    if (digits) *digits = any;
    if (negative)
    {
        // Negating in 64 bits lets "-2147483648" come out exactly, although its magnitude does not
        // fit an int.
        value = -value;
        return (value < INT_MIN) ? INT_MIN : (int)value;
    }
    return (value > INT_MAX) ? INT_MAX : (int)value;
}

//------------------------------------------------------------------------------
int
ReadHex(const char* str, bool* digits)
{
    uint64_t value = 0;
    bool any = false;
    // Neither blanks, a sign nor a "0x" prefix is skipped: "0x1F" stops at the 'x' and gives 0,
    // with *digits true because of the leading zero.
    for (const char* p = str; HexValue(*p) >= 0; p++)
    {
        any = true;
        if (value <= 0xffffffffull)
        {
            value = value * 16 + (uint64_t)HexValue(*p);
        }
    }
    if (digits) *digits = any;
    if (value > 0xffffffffull) value = 0xffffffffull;
    // The bit pattern is kept, so "FFFFFFFF" returns -1, as does anything larger after the clamp.
    return (int)(uint32_t)value;
}

//------------------------------------------------------------------------------
bool
ReadHexField(const char* str, int num, int& value)
{
    uint32_t v = 0;
    for (int i = 0; i < num; i++)
    {
        // A string shorter than num fails at its terminator, before anything behind it is read.
        // The caller's value is written only after the whole field has passed.
        int d = HexValue(str[i]);
        if (d < 0) return false;
        v = v * 16 + (uint32_t)d;
    }
    value = (int)v;
    return true;
}

//------------------------------------------------------------------------------
float
ReadReal(const char* str)
{
    const char* p = str;
    while (IsBlank(*p)) p++;
    bool negative = false;
    if ('+' == *p)
    {
        p++;
    }
    else if ('-' == *p)
    {
        negative = true;
        p++;
    }
    // from_chars takes no sign of its own here, so "+-1" stays 0 like atof
    if (('+' == *p) || ('-' == *p)) return 0.0f;
    const char* end = p + strlen(p);
    float value = 0.0f;
    // Reads the longest prefix that forms a number, so "1.5abc" gives 1.5. When the result is out
    // of range, value is left unset by the call and is chosen below.
    std::from_chars_result res = std::from_chars(p, end, value, std::chars_format::general);
    if (std::errc::result_out_of_range == res.ec)
    {
        // the exponent's sign tells overflow from underflow
        value = HUGE_VALF;
        // res.ptr ends the matched number, so an 'e' in the text behind it has no influence:
        // "1e-60" becomes 0, "1e60" an infinity.
        for (const char* q = p; q < res.ptr; q++)
        {
            if ((('e' == *q) || ('E' == *q)) && ('-' == q[1]))
            {
                value = 0.0f;
            }
        }
    }
    else if (std::errc() != res.ec)
    {
        value = 0.0f;
    }
    return negative ? -value : value;
}

//------------------------------------------------------------------------------
zString
FormatReal(float value)
{
    char buf[64];
    // to_chars writes no terminator; the byte held back from the buffer leaves room for the one
    // added below.
    std::to_chars_result res = std::to_chars(buf, buf + sizeof(buf) - 1, value, std::chars_format::fixed, 1);
    if (std::errc() != res.ec)
    {
        // only a value of more than 60 digits gets here
        return zString(value < 0.0f ? "-inf" : "inf");
    }
    *res.ptr = 0;
    int len = (int)(res.ptr - buf);
    zString result;
    // Pads on the left to a width of four: 1.5 becomes " 1.5", while 12.5 already fills it.
    for (int i = len; i < 4; i++)
    {
        result.Append(" ");
    }
    result.Append(buf);
    return result;
}

//------------------------------------------------------------------------------
static bool
RowEscapes(unsigned char c)
{
    return '-' == c;
}

//------------------------------------------------------------------------------
static bool
RowDecodes(unsigned char c)
{
    // Byte 0 is accepted so that "%00", the form Escape gives an empty text, is recognised on
    // reading.
    return ('-' == c) || (0 == c);
}

//------------------------------------------------------------------------------
static bool
SetupEscapes(unsigned char c)
{
    // Byte 0 counts as a control byte here, which makes "%00" readable under this rule too. The
    // test before strchr matters because strchr would find the list's own terminator.
    return (c < 0x20) || (0x7f == c) || (0 != c && 0 != strchr("-@\"<>&", c));
}

//------------------------------------------------------------------------------
static bool
NameDecodes(unsigned char c)
{
    return SetupEscapes(c) || (c >= 0x80);
}

const EscapeRule RowRule = { RowEscapes, RowDecodes };
const EscapeRule SetupRule = { SetupEscapes, SetupEscapes };
const EscapeRule NameRule = { SetupEscapes, NameDecodes };

//------------------------------------------------------------------------------
/**
    Whether text[i..i+2] is "%XX" with a byte the rule reads back.
*/
static bool
IsEscape(const char* text, int len, int i, const EscapeRule& rule, unsigned char& byte)
{
    if (('%' != text[i]) || (i + 2 >= len)) return false;
    int hi = HexValue(text[i + 1]);
    int lo = HexValue(text[i + 2]);
    if ((hi < 0) || (lo < 0)) return false;
    byte = (unsigned char)(hi * 16 + lo);
    // '%' is accepted under every rule, because Escape writes "%25" for a percent sign that would
    // otherwise be taken for an escape.
    return ('%' == byte) || rule.escapes(byte) || rule.decodes(byte);
}

//------------------------------------------------------------------------------
zString
Escape(const zString& text, const EscapeRule& rule, const bool* forced)
{
    if (text.IsEmpty())
    {
        // An empty column would vanish when the row is split and shift the ones behind it, so it
        // needs a visible form.
        return zString("%00");
    }
    static const char hex[] = "0123456789ABCDEF";
    const char* src = text.Get();
    int len = text.Length();
    zString result;
    int runStart = 0;
    for (int i = 0; i < len; i++)
    {
        unsigned char c = (unsigned char)src[i];
        unsigned char dummy;
        // The last test protects text that already looks like an escape: under the row rule a
        // literal "%2D" is written "%252D" and reads back as "%2D", whereas "50%" stays plain.
        if ((forced && forced[i]) || rule.escapes(c) || IsEscape(src, len, i, rule, dummy))
        {
            result.AppendRange(src + runStart, i - runStart);
            char esc[3] = { '%', hex[c >> 4], hex[c & 15] };
            result.AppendRange(esc, 3);
            runStart = i + 1;
        }
    }
    result.AppendRange(src + runStart, len - runStart);
    return result;
}

//------------------------------------------------------------------------------
zString
Unescape(const zString& text, const EscapeRule& rule)
{
    const char* src = text.Get();
    int len = text.Length();
    if (0 == strchr(src, '%'))
    {
        return text;
    }
    zString result;
    int runStart = 0;
    for (int i = 0; i < len; i++)
    {
        unsigned char byte;
        if (IsEscape(src, len, i, rule, byte))
        {
            result.AppendRange(src + runStart, i - runStart);
            // A decoded 0 adds nothing to the result, which turns "%00" back into the empty text.
            if (0 != byte)
            {
                char c = (char)byte;
                result.AppendRange(&c, 1);
            }
            // Steps over the two hex digits; the loop takes the third step. Decoded output is not
            // looked at again, so "%252D" yields "%2D" and not "-".
            i += 2;
            runStart = i + 1;
        }
    }
    result.AppendRange(src + runStart, len - runStart);
    return result;
}

//------------------------------------------------------------------------------
Util::Array<zString>
SplitRow(const zString& row)
{
    // Splitting has to come before unescaping: a '-' inside a column is still "%2D" at this point
    // and would otherwise be taken for a separator.
    Util::Array<zString> columns = row.Tokenize("-");
    for (int i = 0; i < columns.Size(); i++)
    {
        columns[i] = Unescape(columns[i], RowRule);
    }
    return columns;
}

//------------------------------------------------------------------------------
void
AppendColumn(zString& row, const zString& column)
{
    // An empty row means no column yet. This holds even after an empty first column, since that
    // was stored as "%00".
    if (!row.IsEmpty())
    {
        row.Append("-");
    }
    row.Append(Escape(column, RowRule));
}

//------------------------------------------------------------------------------
void
AppendColumn(zString& row, int value)
{
    zString column;
    column.Format("%d", value);
    // Goes through the text version so that a minus sign is escaped: -5 is stored as "%2D5".
    AppendColumn(row, column);
}

//------------------------------------------------------------------------------
bool
IsValidText(const zString& text)
{
    return !text.IsEmpty() && (text != zString("NONE"));
}

//------------------------------------------------------------------------------
static char
ToLower(char c)
{
    return ((c >= 'A') && (c <= 'Z')) ? (char)(c - 'A' + 'a') : c;
}

//------------------------------------------------------------------------------
bool
ReadFlag(const zString& word, bool& value)
{
    // The order carries the meaning: words at odd indexes are true, those at even indexes false.
    static const char* const words[] = { "no", "yes", "off", "on", "false", "true" };
    for (int i = 0; i < 6; i++)
    {
        const char* a = word.Get();
        const char* b = words[i];
        while (*a && (ToLower(*a) == *b))
        {
            a++;
            b++;
        }
        // Both strings must end together, so "of" or "offs" does not pass for "off". Without a
        // match, value keeps what the caller put there.
        if ((0 == *a) && (0 == *b))
        {
            value = (1 == (i & 1));
            return true;
        }
    }
    return false;
}

} // namespace HvText
