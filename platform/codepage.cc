//------------------------------------------------------------------------------
//  Code-page conversion through iconv. One pair of descriptors per thread.
//------------------------------------------------------------------------------
#include "platform/codepage.h"
#include <cerrno>
#include <cstdlib>
#include <iconv.h>

namespace Platform
{
namespace
{
struct Converters
{
    iconv_t toUtf8 = (iconv_t)-1;
    iconv_t toAnsi = (iconv_t)-1;
    Converters()
    {
        this->toUtf8 = iconv_open("UTF-8", "WINDOWS-1252");
        this->toAnsi = iconv_open("WINDOWS-1252", "UTF-8");
        if (((iconv_t)-1 == this->toUtf8) || ((iconv_t)-1 == this->toAnsi))
        {
            // glibc always carries Windows-1252; without it nothing here works
            abort();
        }
    }
    ~Converters()
    {
        iconv_close(this->toUtf8);
        iconv_close(this->toAnsi);
    }
};

Converters&
Conv()
{
    thread_local Converters c;
    return c;
}

// Bytes that Windows-1252 leaves undefined; Windows maps them to U+0081 etc.
bool
IsUndefinedAnsi(unsigned v)
{
    return (0x81 == v) || (0x8D == v) || (0x8F == v) || (0x90 == v) || (0x9D == v);
}

// Decodes one UTF-8 sequence at s (at most n bytes). Returns the number of
// bytes it takes (at least 1) and stores the code point, or -1 in *cp when
// the sequence is malformed.
size_t
DecodeOne(const unsigned char* s, size_t n, long* cp)
{
    unsigned lead = s[0];
    size_t len;
    long v;
    if (lead < 0x80) { *cp = lead; return 1; }
    else if ((lead & 0xE0) == 0xC0) { len = 2; v = lead & 0x1F; }
    else if ((lead & 0xF0) == 0xE0) { len = 3; v = lead & 0x0F; }
    else if ((lead & 0xF8) == 0xF0) { len = 4; v = lead & 0x07; }
    else { *cp = -1; return 1; }
    size_t i = 1;
    for (; (i < len) && (i < n) && ((s[i] & 0xC0) == 0x80); i++)
    {
        v = (v << 6) | (s[i] & 0x3F);
    }
    *cp = (i == len) ? v : -1;
    return i;
}
// Stand-in for one sequence that cd refused at in: writes it, steps past
// the sequence and returns true, or returns false to stop converting.
typedef bool (*Refused)(iconv_t cd, char*& in, size_t& inLeft, char*& out, size_t& outLeft);

// Converts with this thread's descriptor which; the result is always
// zero-terminated within dstSize bytes.
size_t
Convert(iconv_t Converters::*which, Refused refused, const char* src, size_t srcLen, char* dst,
        size_t dstSize)
{
    if (0 == dstSize)
    {
        return 0;
    }
    iconv_t cd = Conv().*which;
    iconv(cd, 0, 0, 0, 0);
    char* in = const_cast<char*>(src);
    size_t inLeft = srcLen;
    char* out = dst;
    size_t outLeft = dstSize - 1;
    while (inLeft > 0)
    {
        if ((size_t)-1 != iconv(cd, &in, &inLeft, &out, &outLeft))
        {
            break;
        }
        if (!refused(cd, in, inLeft, out, outLeft))
        {
            break;
        }
    }
    *out = 0;
    return (size_t)(out - dst);
}

// An undefined byte: its code point has the byte's value.
bool
RefusedAnsi(iconv_t, char*& in, size_t& inLeft, char*& out, size_t& outLeft)
{
    if ((EILSEQ != errno) || (outLeft < 2))
    {
        return false;
    }
    unsigned char b = (unsigned char)*in;
    *out++ = (char)(0xC0 | (b >> 6));
    *out++ = (char)(0x80 | (b & 0x3F));
    outLeft -= 2;
    in++;
    inLeft--;
    return true;
}

// A code point the code page lacks becomes '?'; one of its undefined bytes
// stands for itself.
bool
RefusedUtf8(iconv_t cd, char*& in, size_t& inLeft, char*& out, size_t& outLeft)
{
    if (((EILSEQ != errno) && (EINVAL != errno)) || (outLeft < 1))
    {
        return false;
    }
    long cp;
    size_t used = DecodeOne((const unsigned char*)in, inLeft, &cp);
    *out++ = ((cp >= 0) && IsUndefinedAnsi((unsigned)cp)) ? (char)cp : '?';
    outLeft--;
    in += used;
    inLeft -= used;
    iconv(cd, 0, 0, 0, 0);
    return true;
}
// Typed text: a code point the code page lacks is left out.
bool
RefusedDropped(iconv_t cd, char*& in, size_t& inLeft, char*&, size_t&)
{
    if ((EILSEQ != errno) && (EINVAL != errno))
    {
        return false;
    }
    long cp;
    size_t used = DecodeOne((const unsigned char*)in, inLeft, &cp);
    in += used;
    inLeft -= used;
    iconv(cd, 0, 0, 0, 0);
    return true;
}
} // namespace

size_t
AnsiToUtf8(const char* src, size_t srcLen, char* dst, size_t dstSize)
{
    return Convert(&Converters::toUtf8, RefusedAnsi, src, srcLen, dst, dstSize);
}

size_t
Utf8ToAnsi(const char* src, size_t srcLen, char* dst, size_t dstSize)
{
    return Convert(&Converters::toAnsi, RefusedUtf8, src, srcLen, dst, dstSize);
}

size_t
Utf8ToAnsiDropping(const char* src, size_t srcLen, char* dst, size_t dstSize)
{
    return Convert(&Converters::toAnsi, RefusedDropped, src, srcLen, dst, dstSize);
}

uint32_t
DecodeTextChar(const char* s, size_t n, size_t* used)
{
    // Windows-1252 0x80..0x9F; the undefined bytes stand for themselves
    static const uint16_t c1[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    const unsigned char* u = (const unsigned char*)s;
    long cp;
    size_t len = DecodeOne(u, n, &cp);
    // shortest forms only, no surrogates: anything else is a single byte
    static const long minimum[5] = { 0, 0, 0x80, 0x800, 0x10000 };
    if ((len > 1) && (cp >= minimum[len]) && (cp <= 0x10FFFF) && ((cp < 0xD800) || (cp > 0xDFFF)))
    {
        *used = len;
        return (uint32_t)cp;
    }
    *used = 1;
    unsigned b = u[0];
    return ((b >= 0x80) && (b < 0xA0)) ? c1[b - 0x80] : b;
}
} // namespace Platform
