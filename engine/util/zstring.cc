//------------------------------------------------------------------------------
//  zstring.cc
//------------------------------------------------------------------------------
#include "engine/util/zstring.h"
#include "platform/cnumber.h"
#include "engine/kernel/zutil.h"
#include "engine/mathlib/matrix44.h"
#include "engine/mathlib/vector3.h"
#include "engine/mathlib/vector4.h"
#include "foundation/memory/memory.h"
#include "foundation/util/dictionary.h"
#include "foundation/util/textscan.h"
#include "platform/codepage.h"
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

//------------------------------------------------------------------------------
zString::zString(char c) :
    heapBuffer(0),
    strLen(0),
    heapBufferSize(0)
{
    this->localBuffer[0] = 0;
    // Set reads heapBuffer to choose the storage, so the initialisers must have nulled it by now.
    // The length is given as 1 rather than measured, so a zero character also counts and yields a
    // string of length 1.
    this->Set(&c, 1);
}

//------------------------------------------------------------------------------
void*
zString::operator new(size_t size)
{
    // A single object's memory comes from the same heap as the texts. The delete operators must
    // name this heap too, because a block has to go back to the heap it was taken from.
    return Memory::Alloc(Memory::StringDataHeap, size);
}

//------------------------------------------------------------------------------
void*
zString::operator new[](size_t size)
{
    return Memory::Alloc(Memory::StringDataHeap, size);
}

//------------------------------------------------------------------------------
void
zString::operator delete(void* p)
{
    Memory::Free(Memory::StringDataHeap, p);
}

//------------------------------------------------------------------------------
void
zString::operator delete[](void* p)
{
    Memory::Free(Memory::StringDataHeap, p);
}

//------------------------------------------------------------------------------
/**
    Copies characters that may lie inside this string's own buffer.
*/
static void
CopyChars(const char* from, char* to, int num)
{
    // An empty copy returns before the asserts, so null pointers are allowed when num is 0 or
    // less. memmove rather than memcpy is needed because source and target may overlap, as when a
    // string is set to a part of itself.
    if ((num > 0) && (from != to))
    {
        z_assert(0 != from);
        z_assert(0 != to);
        memmove(to, from, num);
    }
}

//------------------------------------------------------------------------------
void
zString::Set(const char* str, int length)
{
    // A null source means empty and also gives up the heap buffer, while a non-null source of
    // length 0 keeps an existing heap buffer for reuse.
    if (0 == str)
    {
        this->Clear();
        return;
    }
    z_assert(length >= 0);
    // A string that already owns a heap buffer keeps using it, even for short texts. Without one,
    // 39 characters plus the closing zero just fill the 40 local bytes, and a length of 40 goes to
    // the heap.
    if (this->heapBuffer || (length >= LocalBufferSize))
    {
        // The size counts the closing zero, so a length equal to heapBufferSize is already too
        // long. A buffer of 64 bytes takes 63 characters at most.
        if (length >= this->heapBufferSize)
        {
            // the source may live in the buffer that Alloc gives back
            char* old = this->heapBuffer;
            bool inside = old && (str >= old) && (str < old + this->heapBufferSize);
            if (inside)
            {
                // Detaching the old block keeps Alloc from freeing it while str still points into
                // it. It is freed after the copy. Size and length are reset with it so that
                // Alloc's asserts see an empty string.
                this->heapBuffer = 0;
                this->heapBufferSize = 0;
                this->strLen = 0;
            }
            this->Alloc(length + 1);
            CopyChars(str, this->heapBuffer, length);
            if (inside)
            {
                Memory::Free(Memory::StringDataHeap, old);
            }
        }
        else
        {
            CopyChars(str, this->heapBuffer, length);
        }
        // The zero is written after the copy, because the source may overlap the target and an
        // earlier write could destroy characters that are still to be read.
        this->heapBuffer[length] = 0;
        this->localBuffer[0] = 0;
    }
    else
    {
        CopyChars(str, this->localBuffer, length);
        this->localBuffer[length] = 0;
    }
    this->strLen = length;
}

//------------------------------------------------------------------------------
void
zString::Set(const char* str)
{
    // strlen must not be given null, so the length is taken as 0 there and the other Set turns the
    // null pointer into an empty string.
    this->Set(str, str ? (int)strlen(str) : 0);
}

//------------------------------------------------------------------------------
void
zString::Clear()
{
    // Returns the string to its local state: no heap block, size 0, length 0. heapBuffer must
    // become null because Get and the writing methods tell the two states apart by it alone.
    // Calling this twice does no harm.
    if (this->heapBuffer)
    {
        Memory::Free(Memory::StringDataHeap, this->heapBuffer);
        this->heapBuffer = 0;
    }
    this->localBuffer[0] = 0;
    this->strLen = 0;
    this->heapBufferSize = 0;
}

//------------------------------------------------------------------------------
void
zString::Alloc(int newSize)
{
    // Makes room without keeping the text. The new block is left unfilled and strLen unchanged, so
    // the caller must write characters, closing zero and length itself, as Set does. The new size
    // must be more than strLen + 1 and more than the present heap size.
    z_assert(newSize > (this->strLen + 1));
    z_assert(newSize > this->heapBufferSize);
    if (this->heapBuffer)
    {
        Memory::Free(Memory::StringDataHeap, this->heapBuffer);
    }
    this->heapBuffer = (char*)Memory::Alloc(Memory::StringDataHeap, newSize);
    this->heapBufferSize = newSize;
    this->localBuffer[0] = 0;
}

//------------------------------------------------------------------------------
void
zString::Realloc(int newSize)
{
    // Grows the buffer and keeps the text, in contrast to Alloc. The size counts the closing zero
    // and must exceed strLen + 1, so a text of 20 characters needs at least 22.
    z_assert(newSize > (this->strLen + 1));
    z_assert(newSize > this->heapBufferSize);
    char* newBuffer = (char*)Memory::Alloc(Memory::StringDataHeap, newSize);
    // Get yields the local or the heap text, so the same copy also moves a local string to the
    // heap. It has to come before the old block is freed, since that block may be the source.
    CopyChars(this->Get(), newBuffer, this->strLen);
    newBuffer[this->strLen] = 0;
    if (this->heapBuffer)
    {
        Memory::Free(Memory::StringDataHeap, this->heapBuffer);
    }
    this->heapBuffer = newBuffer;
    this->heapBufferSize = newSize;
    this->localBuffer[0] = 0;
}

//------------------------------------------------------------------------------
void
zString::Reserve(int newSize)
{
    // Only the heap size is compared, and it is 0 for a local string. Any positive size therefore
    // moves a local text to the heap, and Realloc's demand for more than strLen + 1 bytes applies
    // to it.
    if (this->heapBufferSize < newSize)
    {
        this->Realloc(newSize);
    }
}

//------------------------------------------------------------------------------
void
zString::AppendRange(const char* str, int numChars)
{
    z_assert2(str, "append");
    // Nothing to append leaves the string as it is; Replace relies on this when two matches are
    // adjacent and the piece between them is empty.
    if (numChars <= 0)
    {
        return;
    }
    int newLength = this->strLen + numChars;
    if (this->heapBuffer || (newLength >= LocalBufferSize))
    {
        if (newLength >= this->heapBufferSize)
        {
            // appending a part of this string to itself: the source moves
            const char* cur = this->Get();
            // The range includes the closing zero. The position is kept as an offset, because
            // Realloc frees the old heap block or overwrites the first local byte, and str could
            // not be read afterwards.
            bool inside = (str >= cur) && (str < cur + this->strLen + 1);
            ptrdiff_t offset = str - cur;
            // Half as much again is reserved so that repeated appends don't copy the text each
            // time. 30 local characters plus 20 more make 50, which asks for 75 bytes and leaves
            // room for 74 characters.
            this->Realloc(newLength + newLength / 2);
            if (inside)
            {
                str = this->heapBuffer + offset;
            }
        }
        // The first new character overwrites the old closing zero, so the new zero and strLen are
        // set only after the copy.
        CopyChars(str, this->heapBuffer + this->strLen, numChars);
        this->heapBuffer[newLength] = 0;
    }
    else
    {
        CopyChars(str, this->localBuffer + this->strLen, numChars);
        this->localBuffer[newLength] = 0;
    }
    this->strLen = newLength;
}

//------------------------------------------------------------------------------
void
zString::Append(const char* str)
{
    z_assert(0 != str);
    this->AppendRange(str, (int)strlen(str));
}

//------------------------------------------------------------------------------
bool
operator==(const zString& a, const zString& b)
{
    // Comparing the lengths first avoids reading past the shorter text. memcmp covers strLen
    // bytes, so zero bytes inside the text take part in the comparison.
    return (a.strLen == b.strLen) && (0 == memcmp(a.Get(), b.Get(), a.strLen));
}

//------------------------------------------------------------------------------
bool
operator!=(const zString& a, const zString& b)
{
    return !(a == b);
}

//------------------------------------------------------------------------------
bool
operator<(const zString& a, const zString& b)
{
    // strcmp compares bytes as unsigned values and stops at the first zero byte. Upper case sorts
    // before lower case in ASCII, so "Z" comes before "a".
    return strcmp(a.Get(), b.Get()) < 0;
}

//------------------------------------------------------------------------------
bool
operator>(const zString& a, const zString& b)
{
    return strcmp(a.Get(), b.Get()) > 0;
}

//------------------------------------------------------------------------------
zString
operator+(const zString& a, const zString& b)
{
    zString result(a);
    result.Append(b);
    return result;
}

//------------------------------------------------------------------------------
int
zString::HashCode() const
{
    // Mixes the strLen bytes one at a time by shifts, additions and xors. Strings equal under
    // operator== get the same hash, since both look at exactly these bytes. An empty string gives
    // 0.
    const char* s = this->Get();
    int32_t h = 0;
    for (int i = 0; i < this->strLen; i++)
    {
        // The sum is formed unsigned because signed overflow is undefined in C++, while unsigned
        // values wrap. Bytes from 128 up enter as negative numbers through the signed char cast;
        // changing that would change the hashes of such texts.
        h = (int32_t)((uint32_t)h + (uint32_t)(int32_t)(signed char)s[i]);
        h = (int32_t)((uint32_t)h + ((uint32_t)h << 10));
        h ^= h >> 6;
    }
    h = (int32_t)((uint32_t)h + ((uint32_t)h << 3));
    h ^= h >> 11;
    h = (int32_t)((uint32_t)h + ((uint32_t)h << 15));
    // Clearing the top bit keeps the result from being negative.
    return h & 0x7fffffff;
}

//------------------------------------------------------------------------------
void
zString::Format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    this->FormatWithArgs(fmt, args);
    va_end(args);
}

//------------------------------------------------------------------------------
/**
    Formats on the stack; a text that does not fit is formatted again into
    a buffer of its full size, so nothing is cut.
*/
void
zString::FormatWithArgs(const char* fmt, va_list args)
{
    char buf[FormatBufferSize];
    va_list copy;
    // The first formatting uses up args, so a second pass needs its own copy, taken beforehand.
    va_copy(copy, args);
    // The returned length is used as that of the whole text, even when buf was too small. The
    // string itself is changed only after formatting, so an argument may point into its own text,
    // as in s.Format("%s!", s.Get()).
    int len = Platform::FormatC(buf, sizeof(buf), fmt, args);
    // A negative result, meaning that formatting failed, ends as an empty string.
    if (len < 0)
    {
        buf[0] = 0;
        len = 0;
    }
    // A length of 32767 still fits with its closing zero; from 32768 on the text is formatted
    // again into a scratch block of exactly len + 1 bytes.
    if (len < (int)sizeof(buf))
    {
        this->Set(buf, len);
    }
    else
    {
        char* big = (char*)Memory::Alloc(Memory::ScratchHeap, (size_t)len + 1);
        Platform::FormatC(big, (size_t)len + 1, fmt, copy);
        this->Set(big, len);
        Memory::Free(Memory::ScratchHeap, big);
    }
    va_end(copy);
}

//------------------------------------------------------------------------------
void
zString::SetInt(int val)
{
    this->Format("%d", val);
}

//------------------------------------------------------------------------------
zString
zString::FromInt(int val)
{
    zString s;
    s.SetInt(val);
    return s;
}

//------------------------------------------------------------------------------
void
zString::AppendInt(int val)
{
    this->Append(FromInt(val));
}

//------------------------------------------------------------------------------
void
zString::SetBool(bool val)
{
    this->Set(val ? "true" : "false");
}

//------------------------------------------------------------------------------
zString
zString::FromBool(bool val)
{
    zString s;
    s.SetBool(val);
    return s;
}

//------------------------------------------------------------------------------
void
zString::AppendBool(bool val)
{
    this->Append(FromBool(val));
}

//------------------------------------------------------------------------------
void
zString::SetFloat(float val)
{
    // Six decimals are always written: 0.5 becomes "0.500000", and a value such as 0.0000001
    // becomes "0.000000", so small values don't survive a trip through text.
    this->Format("%.6f", val);
}

//------------------------------------------------------------------------------
zString
zString::FromFloat(float val)
{
    zString s;
    s.SetFloat(val);
    return s;
}

//------------------------------------------------------------------------------
void
zString::AppendFloat(float val)
{
    this->Append(FromFloat(val));
}

//------------------------------------------------------------------------------
void
zString::SetVector3(const vector3& v)
{
    this->Format("%.6f,%.6f,%.6f", v.x, v.y, v.z);
}

//------------------------------------------------------------------------------
zString
zString::FromVector3(const vector3& v)
{
    zString s;
    s.SetVector3(v);
    return s;
}

//------------------------------------------------------------------------------
void
zString::SetVector4(const vector4& v)
{
    this->Format("%.6f,%.6f,%.6f,%.6f", v.x, v.y, v.z, v.w);
}

//------------------------------------------------------------------------------
zString
zString::FromVector4(const vector4& v)
{
    zString s;
    s.SetVector4(v);
    return s;
}

//------------------------------------------------------------------------------
void
zString::SetMatrix44(const matrix44& m)
{
    // Clearing first matters because the elements are appended. They are written row by row: i = 6
    // is m[1][2]. The separator is a comma and a blank, both of which ReadFloats skips.
    this->Clear();
    for (int i = 0; i < 16; i++)
    {
        if (i > 0)
        {
            this->Append(", ");
        }
        this->AppendFloat(m.m[i / 4][i % 4]);
    }
}

//------------------------------------------------------------------------------
zString
zString::FromMatrix44(const matrix44& m)
{
    zString s;
    s.SetMatrix44(m);
    return s;
}

//------------------------------------------------------------------------------
zString
zString::FromColor(const vector3& color)
{
    z_assert(color.x <= 1.0f && color.y <= 1.0f && color.z <= 1.0f);
    zString s;
    // Each component is scaled to 0..255 and cut, not rounded. The colour (1, 0.5, 0) gives 255,
    // 127 and 0, hence "ff7f0": the number of digits depends on the values.
    s.Format("%x%x%x", (unsigned)(int)(color.x * 255.0f), (unsigned)(int)(color.y * 255.0f), (unsigned)(int)(color.z * 255.0f));
    return s;
}

//------------------------------------------------------------------------------
/**
    Reads up to num numbers separated by comma, blank or tab; missing ones
    stay 0, extra ones are ignored. Returns how many were there.
*/
static int
ReadFloats(const zString& str, float* out, int num)
{
    // Tokenize yields no empty tokens, so a run of separators counts as one. "1,,2" read into
    // three floats gives 1, 2, 0 and not 1, 0, 2.
    Util::Array<zString> tokens = str.Tokenize(", \t");
    for (int i = 0; i < num; i++)
    {
        out[i] = (i < tokens.Size()) ? (float)Platform::StrToDoubleC(tokens[i].Get(), 0) : 0.0f;
    }
    return tokens.Size();
}

//------------------------------------------------------------------------------
vector3
zString::AsVector3() const
{
    float f[3];
    // The count can be ignored here because ReadFloats fills the whole array, whatever the text
    // holds.
    ReadFloats(*this, f, 3);
    return vector3(f[0], f[1], f[2]);
}

//------------------------------------------------------------------------------
vector4
zString::AsVector4() const
{
    float f[4];
    ReadFloats(*this, f, 4);
    return vector4(f[0], f[1], f[2], f[3]);
}

//------------------------------------------------------------------------------
matrix44
zString::AsMatrix44() const
{
    float f[16];
    ReadFloats(*this, f, 16);
    return matrix44(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7],
                    f[8], f[9], f[10], f[11], f[12], f[13], f[14], f[15]);
}

//------------------------------------------------------------------------------
int
zString::AsInt() const
{
    // atoi skips leading blanks and stops at the first character that isn't a digit: "12abc" gives
    // 12, and a text without a leading number gives 0. IsValidInt can be asked beforehand.
    return atoi(this->Get());
}

//------------------------------------------------------------------------------
float
zString::AsFloat() const
{
    return (float)Platform::StrToDoubleC(this->Get(), 0);
}

//------------------------------------------------------------------------------
bool
zString::IsValidBool() const
{
    return Util::TextScan::BoolWord(this->Get()) >= 0;
}

//------------------------------------------------------------------------------
bool
zString::AsBool() const
{
    int i = Util::TextScan::BoolWord(this->Get());
    if (i >= 0)
    {
        // The lowest bit of the word's index carries the value: odd is true, even is false. A
        // change to the order of the words in BoolWord would change the meaning here.
        return (i & 1) == 1;
    }
    z_barf2("false", "Invalid string value for bool!", __FILE__, __LINE__);
}

//------------------------------------------------------------------------------
bool
zString::IsValidInt() const
{
    // Tests the characters and not their order, so "1-2" passes as well. An empty string is
    // rejected by the first condition.
    return this->IsValid() && this->CheckValidCharSet(" \t-+01234567890");
}

//------------------------------------------------------------------------------
bool
zString::IsValidFloat() const
{
    // Only the lower-case exponent sign is in the set, so "1e5" passes and "1E5" does not.
    return this->IsValid() && this->CheckValidCharSet(" \t-+.e1234567890");
}

//------------------------------------------------------------------------------
bool
zString::IsValidVector() const
{
    // The comma is added to the float characters. The number of components isn't checked, and
    // AsVector3 and AsVector4 fill up or ignore the difference.
    return this->IsValid() && this->CheckValidCharSet(" \t-+.,e1234567890");
}

//------------------------------------------------------------------------------
void
zString::ANSItoUTF8()
{
    if (this->IsEmpty())
    {
        return;
    }
    size_t srcLen = strlen(this->Get());
    // One Windows-1252 character takes at most three bytes in UTF-8, as the euro sign does, plus
    // one for the closing zero: 10 characters need up to 31 bytes. The scratch block is needed
    // because the source is this string's own text.
    size_t size = 3 * srcLen + 1;
    char* buf = (char*)Memory::Alloc(Memory::ScratchHeap, size);
    size_t len = Platform::AnsiToUtf8(this->Get(), srcLen, buf, size);
    this->Set(buf, (int)len);
    Memory::Free(Memory::ScratchHeap, buf);
}

//------------------------------------------------------------------------------
void
zString::UTF8toANSI()
{
    if (this->IsEmpty())
    {
        return;
    }
    // The result can't outgrow the source, since Windows-1252 uses one byte for a character and
    // UTF-8 at least one. The extra byte is for the closing zero.
    size_t size = (size_t)this->strLen + 1;
    char* buf = (char*)Memory::Alloc(Memory::ScratchHeap, size);
    size_t len = Platform::Utf8ToAnsi(this->Get(), (size_t)this->strLen, buf, size);
    // strnlen ends the text at the first zero byte of the output, if there is one within len.
    this->Set(buf, (int)strnlen(buf, len));
    Memory::Free(Memory::ScratchHeap, buf);
}

//------------------------------------------------------------------------------
Util::Array<zString>
zString::Tokenize(const zString& separators) const
{
    // counted first: the array grows by at most 65536 elements at a time,
    // so appending a long text's tokens one by one would copy them over and
    // over
    const char* seps = separators.Get();
    int count = 0;
    // Leading separators are skipped before the loop and the following ones in its step, so p
    // stands on a token's first character or on the end. ",a,,b," counts 2. The second loop must
    // step in the same way, or the reserved count no longer fits.
    for (const char* p = this->Get() + strspn(this->Get(), seps); *p; p += strspn(p, seps))
    {
        count++;
        p += strcspn(p, seps);
    }
    Util::Array<zString> tokens;
    if (count > 0)
    {
        tokens.Reserve(count);
    }
    for (const char* p = this->Get() + strspn(this->Get(), seps); *p; p += strspn(p, seps))
    {
        const size_t n = strcspn(p, seps);
        zString token;
        token.Set(p, (int)n);
        tokens.Append(token);
        p += n;
    }
    return tokens;
}

//------------------------------------------------------------------------------
Util::Array<zString>
zString::Tokenize(const zString& separators, char fence) const
{
    // a dry run counts the tokens (see above), the second run keeps them;
    // a zero byte ends the text
    const char* seps = separators.Get();
    const char* end = this->Get() + this->Length();
    Util::Array<zString> tokens;
    // Both runs go through the same scanning code, so the count of the first fits the second. With
    // blank and '=' as separators and '"' as fence, a="b c" d gives the tokens a, b c and d.
    for (int run = 0; run < 2; run++)
    {
        int count = 0;
        const char* ptr = this->Get();
        while (ptr < end)
        {
            // The test for zero is needed because strchr also finds the terminator of seps and
            // would let the loop run past the end of the text.
            while (*ptr && strchr(seps, *ptr))
            {
                ptr++;
            }
            if (0 == *ptr)
            {
                break;
            }
            const char* to = 0;
            // A fence counts only at the start of a token; inside an unfenced one it is an
            // ordinary character. Separators between the fences are kept, and an empty pair of
            // fences gives an empty token.
            if (fence == *ptr)
            {
                // without its close the fence is dropped
                ptr++;
                const char* close = strchr(ptr, fence);
                if (close)
                {
                    to = close;
                }
            }
            const char* from = ptr;
            if (to)
            {
                // Scanning goes on right behind the closing fence, so text that follows without a
                // separator starts a token of its own: "a"b gives a and b.
                ptr = to + 1;
            }
            if (0 == to)
            {
                const char* sep = strpbrk(ptr, seps);
                to = sep ? sep : ptr + strlen(ptr);
                // The separator that ended the token is stepped over; without one, ptr is set to
                // end and the loop stops.
                ptr = sep ? sep + 1 : end;
            }
            if (0 == run)
            {
                count++;
            }
            else
            {
                zString token;
                token.Set(from, (int)(to - from));
                tokens.Append(token);
            }
        }
        if ((0 == run) && (count > 0))
        {
            tokens.Reserve(count);
        }
    }
    return tokens;
}

//------------------------------------------------------------------------------
Util::Dictionary<zString, zString>
zString::ParseKeyValuePairs() const
{
    Util::Dictionary<zString, zString> result;
    // '=' is a separator like the blanks, so keys and values are told apart only by position: even
    // tokens are keys, odd ones values. x=1 name="a b" z gives x with 1, name with a b, and z with
    // an empty value. A value written as "" keeps its place because fenced empty tokens are kept.
    Util::Array<zString> tokens = this->Tokenize(" \t\n=", '"');
    for (int i = 0; i < tokens.Size(); i += 2)
    {
        result.Add(tokens[i], (i + 1 < tokens.Size()) ? tokens[i + 1] : zString());
    }
    return result;
}

//------------------------------------------------------------------------------
zString
zString::ExtractRange(int from, int numChars) const
{
    // from may equal strLen, but then numChars must be 0 and the result is empty; ExtractToEnd
    // relies on this.
    z_assert((from >= 0) && (from <= this->strLen));
    z_assert((from + numChars) <= this->strLen);
    z_assert(numChars >= 0);
    zString s;
    s.Set(this->Get() + from, numChars);
    return s;
}

//------------------------------------------------------------------------------
zString
zString::ExtractToEnd(int from) const
{
    return this->ExtractRange(from, this->strLen - from);
}

//------------------------------------------------------------------------------
int
zString::FindStringIndex(const zString& str, int startIndex) const
{
    // A start at or behind the end finds nothing, so an empty text gives -1 for any start from 0
    // up. A negative start is taken as 0. The result counts from the start of the text, not from
    // startIndex.
    if (startIndex >= this->strLen)
    {
        return -1;
    }
    if (startIndex < 0)
    {
        startIndex = 0;
    }
    const char* found = strstr(this->Get() + startIndex, str.Get());
    return found ? (int)(found - this->Get()) : -1;
}

//------------------------------------------------------------------------------
int
zString::FindCharIndex(char c, int startIndex) const
{
    if (this->IsEmpty())
    {
        return -1;
    }
    // Unlike FindStringIndex, this asserts that the start lies inside the text. Searching "abcabc"
    // for 'a' from 1 gives 3.
    z_assert((startIndex >= 0) && (startIndex < this->strLen));
    const char* s = this->Get();
    for (int i = startIndex; i < this->strLen; i++)
    {
        if (s[i] == c)
        {
            return i;
        }
    }
    return -1;
}

//------------------------------------------------------------------------------
bool
zString::CheckValidCharSet(const zString& charSet) const
{
    return Util::TextScan::AllInSet(this->Get(), this->strLen, charSet.Get(), charSet.Length());
}

//------------------------------------------------------------------------------
bool
zString::ContainsCharFromSet(const zString& charSet) const
{
    return Util::TextScan::AnyInSet(this->Get(), this->strLen, charSet.Get(), charSet.Length());
}

//------------------------------------------------------------------------------
void
zString::TrimLeft(const zString& charSet)
{
    z_assert(charSet.IsValid());
    if (this->IsEmpty())
    {
        return;
    }
    const char* s = this->Get();
    int i = Util::TextScan::LeadingInSet(s, this->strLen, charSet.Get(), charSet.Length());
    if (i > 0)
    {
        // The remainder is built in a string of its own and then assigned. If all characters are
        // in the set, i equals strLen and the result is empty.
        zString rest;
        rest.Set(s + i, this->strLen - i);
        *this = rest;
    }
}

//------------------------------------------------------------------------------
void
zString::TrimRight(const zString& charSet)
{
    z_assert(charSet.IsValid());
    if (this->IsEmpty())
    {
        return;
    }
    const char* s = this->Get();
    // n is the length to keep, not the number of characters to drop; a value equal to strLen means
    // there is nothing to trim.
    int n = Util::TextScan::LengthBeforeTrailing(s, this->strLen, charSet.Get(), charSet.Length());
    if (n < this->strLen)
    {
        zString rest;
        rest.Set(s, n);
        *this = rest;
    }
}

//------------------------------------------------------------------------------
void
zString::TerminateAtIndex(int index)
{
    // index must lie on an existing character, so cutting at strLen is not allowed and callers
    // have to check for it.
    z_assert((index >= 0) && (index < this->strLen));
    char* s = const_cast<char*>(this->Get());
    s[index] = 0;
    // The length is measured again instead of being set to index, so a zero byte earlier in the
    // text ends it there. The buffer keeps its size.
    this->strLen = (int)strlen(s);
}

//------------------------------------------------------------------------------
void
zString::Replace(const zString& matchStr, const zString& substStr)
{
    // An empty pattern must be excluded: strstr would find it at once each time, p would not
    // advance, and the loop would never end.
    z_assert(matchStr.IsValid());
    const char* s = this->Get();
    const char* found = strstr(s, matchStr.Get());
    if (0 == found)
    {
        return;
    }
    zString result;
    const char* p = s;
    while (found)
    {
        result.AppendRange(p, (int)(found - p));
        result.Append(substStr);
        // The search goes on behind the match in the old text, so inserted text is never searched
        // again. Replacing "aa" by "b" in "aaa" gives "ba". As this string is assigned only at the
        // end, both arguments may be the string itself.
        p = found + matchStr.Length();
        found = strstr(p, matchStr.Get());
    }
    result.AppendRange(p, (int)strlen(p));
    *this = result;
}

//------------------------------------------------------------------------------
void
zString::SubstituteChar(char c, char subst)
{
    char* s = const_cast<char*>(this->Get());
    for (int i = 0; i < this->strLen; i++)
    {
        if (s[i] == c)
        {
            s[i] = subst;
        }
    }
}

//------------------------------------------------------------------------------
void
zString::ReplaceChars(const zString& charSet, char replacement)
{
    z_assert(charSet.IsValid());
    char* s = const_cast<char*>(this->Get());
    for (int i = 0; i < this->strLen; i++)
    {
        // memchr is given the length of the set, so its closing zero doesn't count as a member.
        if (memchr(charSet.Get(), s[i], charSet.Length()))
        {
            s[i] = replacement;
        }
    }
}

//------------------------------------------------------------------------------
void
zString::ToLower()
{
    char* s = const_cast<char*>(this->Get());
    for (int i = 0; i < this->strLen; i++)
    {
        // The cast is needed because tolower is undefined for negative values other than EOF,
        // which a signed char from 128 up would give. Bytes are converted singly, by the current C
        // locale.
        s[i] = (char)tolower((unsigned char)s[i]);
    }
}

//------------------------------------------------------------------------------
bool
zString::MatchPattern(const zString& str, const zString& pattern)
{
    return z_strmatch(str.Get(), pattern.Get());
}

//------------------------------------------------------------------------------
const char*
zString::FindLastPathSeparator() const
{
    // The result points into this string's buffer and is valid only until the text is changed.
    return Util::TextScan::LastPathSeparator(this->Get());
}

//------------------------------------------------------------------------------
zString
zString::ExtractFileName() const
{
    const char* p = this->FindLastPathSeparator();
    // A path that ends in a separator gives an empty name, and one without a separator is returned
    // whole.
    return p ? zString(p + 1) : *this;
}

//------------------------------------------------------------------------------
zString
zString::ExtractDirName() const
{
    zString s(*this);
    const char* p = s.FindLastPathSeparator();
    // A separator at the very end is dropped first, so that the last directory is treated like a
    // file name: "a/b/" becomes "a/b" and then "a/". "a/b/c" skips this step and gives "a/b/".
    if (p && (0 == p[1]))
    {
        s.TerminateAtIndex((int)(p - s.Get()));
        p = s.FindLastPathSeparator();
    }
    if (p)
    {
        int index = (int)(p - s.Get()) + 1;
        // The separator stays in the result. After "a//" has become "a/", index equals the length,
        // which TerminateAtIndex doesn't accept, and nothing is left to cut.
        if (index < s.Length())
        {
            s.TerminateAtIndex(index);
        }
    }
    return s;
}

//------------------------------------------------------------------------------
zString
zString::GetExtension() const
{
    // The last dot in the whole text counts, and it isn't part of the result: "x.tar.gz" gives
    // "gz". A text without a dot and one ending in a dot both give an empty string.
    const char* p = strrchr(this->Get(), '.');
    return p ? zString(p + 1) : zString();
}

//------------------------------------------------------------------------------
bool
zString::CheckExtension(const char* ext) const
{
    // ext is given without its dot, and the comparison is case-sensitive.
    z_assert(ext);
    return this->GetExtension() == zString(ext);
}

//------------------------------------------------------------------------------
void
zString::StripExtension()
{
    const char* p = strrchr(this->Get(), '.');
    if (p)
    {
        // The dot goes as well, so "x.tar.gz" becomes "x.tar". Its index is always below strLen,
        // as TerminateAtIndex demands.
        this->TerminateAtIndex((int)(p - this->Get()));
    }
}
