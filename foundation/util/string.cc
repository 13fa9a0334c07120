//------------------------------------------------------------------------------
//  The foundation's value string.
//------------------------------------------------------------------------------
#include "foundation/util/string.h"
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include "foundation/core/debug.h"
#include "foundation/memory/memory.h"
#include "foundation/util/textscan.h"
#include "platform/cnumber.h"

namespace Util
{
namespace
{
// Size of the stack buffer in FormatArgList, terminating zero included; it is no limit on the
// length of a text.
const int FormatBufferSize = 4096;

/// true when c is one of the first len characters of set
inline bool
InSet(char c, const String& set)
{
    // Searches by length rather than for a terminator, so the set's closing zero never counts as a
    // member.
    return 0 != memchr(set.AsCString(), c, (size_t)set.Length());
}

/// glob match of s against p, both zero-terminated
bool
Match(const char* s, const char* p)
{
    // Each round matches one pattern element against one character of s, then steps both. Only '*'
    // recurses.
    for (;;)
    {
        // The pattern is used up, so it matches only if the text is used up too; there is no
        // implied '*' at the end.
        if (0 == *p)
        {
            return 0 == *s;
        }
        // With the text used up only '*' can still match, as it accepts nothing at all. The cases
        // below, '*' aside, can therefore rely on *s being a real character.
        if ((0 == *s) && ('*' != *p))
        {
            return false;
        }
        switch (*p)
        {
            case '*':
                // A closing '*' takes any rest, so the suffixes need no trying.
                if (0 == p[1])
                {
                    return true;
                }
                // Tries the rest of the pattern on every suffix, the empty one included, because
                // the end of the text is tested after the match. For "abc" against "a*c" the
                // suffix "bc" fails and "c" succeeds.
                for (const char* t = s;; t++)
                {
                    if (Match(t, p + 1))
                    {
                        return true;
                    }
                    if (0 == *t)
                    {
                        return false;
                    }
                }
            case '?':
                break;
            case '[':
            {
                // From here p walks the members of the set while s stays put. The inner loop is
                // left by break once a member matches.
                p++;
                for (;;)
                {
                    // The set ended without a match. A ']' always closes it, so it can't be a
                    // member, and "[]" matches no character.
                    if ((']' == *p) || (0 == *p))
                    {
                        return false;
                    }
                    if (*p == *s)
                    {
                        break;
                    }
                    // p stands on the lower end of a range such as a-z, with the upper end at
                    // p[2].
                    if ('-' == p[1])
                    {
                        if (0 == p[2])
                        {
                            return false;
                        }
                        // The explicit signed char makes ranges behave alike whether plain char is
                        // signed or not. Bytes from 0x80 up count as negative and lie below the
                        // ASCII characters.
                        signed char lo = (signed char)p[0];
                        signed char hi = (signed char)p[2];
                        signed char c = (signed char)*s;
                        // The ends may come in either order: [z-a] accepts the same characters as
                        // [a-z].
                        if (((c >= lo) && (c <= hi)) || ((c >= hi) && (c <= lo)))
                        {
                            break;
                        }
                        // Steps over both ends and the hyphen, so in "[a-z_]" the next member
                        // tested is '_'.
                        p += 3;
                    }
                    else
                    {
                        p++;
                    }
                }
                // Skips the members left after the match. p stops on the ']', which the common
                // step at the bottom of the loop passes.
                while ((0 != *p) && (']' != *p))
                {
                    p++;
                }
                if (0 == *p)
                {
                    // no closing bracket: go on at the end of the pattern
                    s++;
                    // Avoids the common p++, which would step past the terminating zero. The next
                    // round then accepts only if the text has ended: "[ab" matches "a" but not
                    // "ax".
                    continue;
                }
                break;
            }
            case '\\':
                // The next pattern character stands for itself, so "\*" matches just a star. A
                // backslash at the very end of the pattern matches nothing.
                p++;
                if ((0 == *p) || (*p != *s))
                {
                    return false;
                }
                break;
            default:
                if (*p != *s)
                {
                    return false;
                }
                break;
        }
        s++;
        p++;
    }
}
} // namespace

//------------------------------------------------------------------------------
String::String() :
    heapBuffer(0),
    strLen(0),
    heapBufferSize(0)
{
    this->localBuffer[0] = 0;
}

//------------------------------------------------------------------------------
String::String(const char* cStr) :
    heapBuffer(0),
    strLen(0),
    heapBufferSize(0)
{
    // The members must describe an empty string before SetCharPtr runs, because Set chooses its
    // branch by heapBuffer and Alloc checks strLen and heapBufferSize.
    this->localBuffer[0] = 0;
    this->SetCharPtr(cStr);
}

//------------------------------------------------------------------------------
String::String(const String& rhs) :
    heapBuffer(0),
    strLen(0),
    heapBufferSize(0)
{
    this->localBuffer[0] = 0;
    // Copies the text but not the capacity: a short text held in a large reserved buffer lands in
    // the copy's local buffer.
    this->Set(rhs.AsCString(), rhs.strLen);
}

//------------------------------------------------------------------------------
String::~String()
{
    this->Delete();
}

//------------------------------------------------------------------------------
void* String::operator new(size_t size) { return Memory::Alloc(Memory::ObjectHeap, size); }
// Has to name the same heap as the matching operator new. The array forms below use another heap,
// so new[] must be paired with delete[].
void String::operator delete(void* p) { Memory::Free(Memory::ObjectHeap, p); }
void* String::operator new[](size_t size) { return Memory::Alloc(Memory::ObjectArrayHeap, size); }
void String::operator delete[](void* p) { Memory::Free(Memory::ObjectArrayHeap, p); }

//------------------------------------------------------------------------------
void
String::Delete()
{
    // Frees the heap block, if there is one, and leaves a valid empty string that can be filled
    // again; the destructor and Set with null both rely on this.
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
String::Clear()
{
    // Gives the heap buffer back as well, so capacity gained through Reserve is lost.
    this->Delete();
}

//------------------------------------------------------------------------------
bool
String::Overlaps(const char* ptr) const
{
    // Compares addresses as integers, since the language gives no useful order to pointers into
    // unrelated blocks.
    uintptr_t p = (uintptr_t)ptr;
    if (this->heapBuffer)
    {
        uintptr_t b = (uintptr_t)this->heapBuffer;
        // Tests the whole capacity, not just the text, and excludes the address one past the
        // block.
        return (p >= b) && (p < b + (uintptr_t)this->heapBufferSize);
    }
    uintptr_t b = (uintptr_t)this->localBuffer;
    return (p >= b) && (p < b + LocalStringSize);
}

//------------------------------------------------------------------------------
void
String::Alloc(int newSize)
{
    // Makes room for a text that replaces the present one. The old text is dropped and strLen is
    // left as it was, so the caller must write the new text and set strLen, as Set does.
    z_assert(newSize > (this->strLen + 1));
    z_assert(newSize > this->heapBufferSize);
    if (this->heapBuffer)
    {
        Memory::Free(Memory::StringDataHeap, this->heapBuffer);
    }
    this->heapBuffer = (char*)Memory::Alloc(Memory::StringDataHeap, (size_t)newSize);
    this->heapBuffer[0] = 0;
    this->heapBufferSize = newSize;
    this->localBuffer[0] = 0;
}

//------------------------------------------------------------------------------
void
String::Realloc(int newSize)
{
    z_assert(newSize > (this->strLen + 1));
    z_assert(newSize > this->heapBufferSize);
    // Unlike Alloc this keeps the text, so the new block is filled before the old one is freed.
    // The source may also be the local buffer, which is how a short string moves to the heap.
    char* newBuffer = (char*)Memory::Alloc(Memory::StringDataHeap, (size_t)newSize);
    memcpy(newBuffer, this->AsCString(), (size_t)this->strLen);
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
/**
    A size the current text already needs is no request to grow.
*/
void
String::Reserve(int newSize)
{
    // The second test keeps Realloc's assert from firing. With a text of 10 characters a request
    // for 11 is ignored, while 12 is carried out if the heap buffer is smaller than that.
    if ((this->heapBufferSize < newSize) && (newSize > (this->strLen + 1)))
    {
        this->Realloc(newSize);
    }
}

//------------------------------------------------------------------------------
/**
    ptr may point into this string's own text.
*/
void
String::Set(const char* ptr, int length)
{
    if (0 == ptr)
    {
        this->Delete();
        return;
    }
    z_assert(length >= 0);
    // Once a string has a heap buffer it stays there, even for short texts, until Delete. Without
    // one, a text goes to the heap as soon as it and its zero no longer fit in LocalStringSize
    // bytes.
    if (this->heapBuffer || (length >= LocalStringSize))
    {
        // Strictly less, since the terminating zero needs a byte too: a buffer of 64 bytes takes
        // at most 63 characters.
        if (length < this->heapBufferSize)
        {
            // memmove, because TrimLeft and ExtractDirName pass pointers into this very buffer and
            // the ranges may overlap.
            memmove(this->heapBuffer, ptr, (size_t)length);
        }
        else
        {
            // ptr cannot lie in our buffer here: the text is shorter
            this->Alloc(length + 1);
            memcpy(this->heapBuffer, ptr, (size_t)length);
        }
        this->heapBuffer[length] = 0;
        this->localBuffer[0] = 0;
    }
    else
    {
        memmove(this->localBuffer, ptr, (size_t)length);
        this->localBuffer[length] = 0;
    }
    // Set last, as Alloc still checks the new size against the old length.
    this->strLen = length;
}

//------------------------------------------------------------------------------
void
String::SetCharPtr(const char* cStr)
{
    if (0 == cStr)
    {
        // Null is accepted here and makes the string empty, whereas Append asserts on it.
        this->Delete();
    }
    else
    {
        this->Set(cStr, (int)strlen(cStr));
    }
}

//------------------------------------------------------------------------------
void
String::operator=(const String& rhs)
{
    // Self-assignment has nothing to copy.
    if (&rhs != this)
    {
        this->Set(rhs.AsCString(), rhs.strLen);
    }
}

//------------------------------------------------------------------------------
void
String::operator=(const char* cStr)
{
    // Assigning the string's own text is a no-op. A pointer further into that text goes on to Set,
    // which copes with the overlap.
    if (cStr != this->AsCString())
    {
        this->SetCharPtr(cStr);
    }
}

//------------------------------------------------------------------------------
void
String::AppendRange(const char* ptr, int numChars)
{
    z_assert2(ptr, "append");
    // The pointer is checked before the count, so null asserts even with numChars 0.
    if (numChars <= 0)
    {
        return;
    }
    // Covers cases such as s.Append(s). Realloc would free the block ptr points into before the
    // characters are copied from it.
    if (this->Overlaps(ptr))
    {
        // appending a piece of ourselves: the buffer may move
        String copy;
        copy.Set(ptr, numChars);
        // The copy has its own storage, so this recursion goes one level deep.
        this->AppendRange(copy.AsCString(), numChars);
        return;
    }
    int newLength = this->strLen + numChars;
    if (this->heapBuffer || (newLength >= LocalStringSize))
    {
        // Also true when there is no heap buffer yet, as heapBufferSize is then 0; Realloc carries
        // the local text over.
        if (newLength >= this->heapBufferSize)
        {
            // Grows by half beyond the need, so that repeated appends don't reallocate each time.
            // A new length of 100 gives a buffer of 150 bytes, which leaves room for the
            // terminating zero.
            this->Realloc(newLength + newLength / 2);
        }
        memcpy(this->heapBuffer + this->strLen, ptr, (size_t)numChars);
        this->heapBuffer[newLength] = 0;
    }
    else
    {
        memcpy(this->localBuffer + this->strLen, ptr, (size_t)numChars);
        this->localBuffer[newLength] = 0;
    }
    this->strLen = newLength;
}

//------------------------------------------------------------------------------
void
String::Append(const String& str)
{
    this->AppendRange(str.AsCString(), str.strLen);
}

//------------------------------------------------------------------------------
void
String::Append(const char* str)
{
    z_assert(0 != str);
    this->AppendRange(str, (int)strlen(str));
}

//------------------------------------------------------------------------------
char&
String::operator[](int i)
{
    // i may equal strLen, which reaches the terminating zero. Writing through the reference never
    // changes strLen; to shorten the text use TerminateAtIndex.
    z_assert(i <= this->strLen);
    z_assert(i >= 0);
    return this->Buffer()[i];
}

//------------------------------------------------------------------------------
char
String::operator[](int i) const
{
    z_assert(i <= this->strLen);
    z_assert(i >= 0);
    return this->AsCString()[i];
}

//------------------------------------------------------------------------------
bool
String::CopyToBuffer(char* buf, int bufSize) const
{
    z_assert(0 != buf);
    z_assert(bufSize > 1);
    // Keeps one byte for the zero, so buf is terminated even when the text is cut. With bufSize 8
    // a text of 7 characters fits and gives true; one of 8 is cut to 7 and gives false.
    int num = (this->strLen < bufSize - 1) ? this->strLen : bufSize - 1;
    memcpy(buf, this->AsCString(), (size_t)num);
    buf[num] = 0;
    return this->strLen < bufSize;
}

//------------------------------------------------------------------------------
void
String::Format(const char* fmtString, ...)
{
    va_list argList;
    va_start(argList, fmtString);
    this->FormatArgList(fmtString, argList);
    va_end(argList);
}

//------------------------------------------------------------------------------
/**
    Formats on the stack; a longer text is formatted again into a buffer
    of its full size, so nothing is cut.
*/
void
String::FormatArgList(const char* fmtString, va_list argList)
{
    char buf[FormatBufferSize];
    va_list copy;
    // The first FormatC uses up argList, so the second pass needs a copy of its own, taken
    // beforehand.
    va_copy(copy, argList);
    int len = Platform::FormatC(buf, sizeof(buf), fmtString, argList);
    if (len < 0)
    {
        // an encoding error: there is no text
        this->Set("", 0);
    }
    else if (len < FormatBufferSize)
    {
        this->Set(buf, len);
    }
    else
    {
        // Taken when len is 4096 or more, since the zero needs a byte as well. The text is
        // complete before Set touches this string, so an argument may point to the string's own
        // text.
        char* big = (char*)Memory::Alloc(Memory::ScratchHeap, (size_t)len + 1);
        Platform::FormatC(big, (size_t)len + 1, fmtString, copy);
        this->Set(big, len);
        Memory::Free(Memory::ScratchHeap, big);
    }
    // Every va_copy needs its va_end, so all three branches come through here.
    va_end(copy);
}

//------------------------------------------------------------------------------
SizeT
String::Tokenize(const String& whiteSpace, Array<String>& outTokens) const
{
    // The caller's array is emptied first; tokens are never added to earlier ones.
    outTokens.Clear();
    const char* p = this->AsCString();
    const char* end = p + this->strLen;
    while (p < end)
    {
        // Runs of separators are skipped as one, so this form never yields an empty token: "a,,b"
        // split at "," gives a and b.
        while ((p < end) && InSet(*p, whiteSpace))
        {
            p++;
        }
        const char* start = p;
        while ((p < end) && !InSet(*p, whiteSpace))
        {
            p++;
        }
        // Nothing is left after trailing separators, so "a " gives one token and not two.
        if (p > start)
        {
            String token;
            token.Set(start, int(p - start));
            outTokens.Append(token);
        }
    }
    return outTokens.Size();
}

//------------------------------------------------------------------------------
Array<String>
String::Tokenize(const String& whiteSpace) const
{
    Array<String> tokens;
    this->Tokenize(whiteSpace, tokens);
    return tokens;
}

//------------------------------------------------------------------------------
SizeT
String::Tokenize(const String& whiteSpace, char fence, Array<String>& outTokens) const
{
    // Works like the form above, but text between two fence characters becomes one token with its
    // separators kept. With '"' as the fence, a "b c" d gives a, b c and d.
    outTokens.Clear();
    const char* p = this->AsCString();
    const char* end = p + this->strLen;
    while (p < end)
    {
        while ((p < end) && InSet(*p, whiteSpace))
        {
            p++;
        }
        // Only separators were left, so without this check an empty token would be added.
        if (p >= end)
        {
            break;
        }
        // A fence counts only at the start of a token; inside a word, as in a"b, it is an ordinary
        // character.
        if (fence == *p)
        {
            p++;
            const char* close = (const char*)memchr(p, fence, (size_t)(end - p));
            // An empty pair of fences gives an empty token. Without a closing fence the opening
            // one is dropped and the rest is split at separators as usual.
            if (close)
            {
                String token;
                token.Set(p, int(close - p));
                outTokens.Append(token);
                // Scanning resumes right behind the closing fence, so no separator is needed
                // there: "a"b gives a and b.
                p = close + 1;
                continue;
            }
        }
        const char* sep = p;
        while ((sep < end) && !InSet(*sep, whiteSpace))
        {
            sep++;
        }
        String token;
        token.Set(p, int(sep - p));
        outTokens.Append(token);
        // Steps over the separator. After the last token p ends up beyond end, which the loop test
        // with < allows for.
        p = sep + 1;
    }
    return outTokens.Size();
}

//------------------------------------------------------------------------------
Array<String>
String::Tokenize(const String& whiteSpace, char fence) const
{
    Array<String> tokens;
    this->Tokenize(whiteSpace, fence, tokens);
    return tokens;
}

//------------------------------------------------------------------------------
String
String::Concatenate(const Array<String>& strArray, const String& whiteSpace)
{
    String res;
    // Spares the first few reallocations; longer results grow in AppendRange.
    res.Reserve(256);
    for (IndexT i = 0; i < strArray.Size(); i++)
    {
        res.Append(strArray[i]);
        // The separator goes between elements only, so one element comes back unchanged and an
        // empty array gives an empty text.
        if (i < strArray.Size() - 1)
        {
            res.Append(whiteSpace);
        }
    }
    // The explicit copy takes the text without the 256 reserved bytes, so a short result needs no
    // heap buffer.
    return String(res);
}

//------------------------------------------------------------------------------
String
String::SubString(int from, int numChars) const
{
    // from may equal the length when numChars is 0, which gives an empty text. That is why
    // ExtractToEnd accepts the length as its index.
    z_assert(from <= this->strLen);
    z_assert((from + numChars) <= this->strLen);
    z_assert((from >= 0) && (numChars >= 0));
    String res;
    res.Set(this->AsCString() + from, numChars);
    return res;
}

//------------------------------------------------------------------------------
String
String::ExtractToEnd(int fromIndex) const
{
    return this->SubString(fromIndex, this->strLen - fromIndex);
}

//------------------------------------------------------------------------------
IndexT
String::FindStringIndex(const String& s, IndexT startIndex) const
{
    // An empty text asserts here for any startIndex, while FindCharIndex answers InvalidIndex. The
    // index returned counts from the start of the text, not from startIndex.
    z_assert(startIndex < this->strLen);
    z_assert(s.IsValid());
    z_assert(startIndex >= 0);
    const char* text = this->AsCString();
    const char* found = strstr(text + startIndex, s.AsCString());
    return found ? IndexT(found - text) : InvalidIndex;
}

//------------------------------------------------------------------------------
IndexT
String::FindCharIndex(char c, IndexT startIndex) const
{
    if (0 == this->strLen)
    {
        return InvalidIndex;
    }
    z_assert(startIndex < this->strLen);
    z_assert(startIndex >= 0);
    const char* text = this->AsCString();
    // Covers exactly the characters counted by strLen, so the terminating zero is never found.
    const char* found = (const char*)memchr(text + startIndex, c, (size_t)(this->strLen - startIndex));
    return found ? IndexT(found - text) : InvalidIndex;
}

//------------------------------------------------------------------------------
bool
String::ContainsCharFromSet(const String& charSet) const
{
    return TextScan::AnyInSet(this->AsCString(), this->strLen, charSet.AsCString(), charSet.Length());
}

//------------------------------------------------------------------------------
bool
String::CheckValidCharSet(const String& charSet) const
{
    return TextScan::AllInSet(this->AsCString(), this->strLen, charSet.AsCString(), charSet.Length());
}

//------------------------------------------------------------------------------
void
String::Strip(const String& charSet)
{
    char* text = this->Buffer();
    for (int i = 0; i < this->strLen; i++)
    {
        // Cuts at the first character from the set and drops all that follows: "name#1" with "#"
        // becomes "name". A text without such a character is unchanged.
        if (InSet(text[i], charSet))
        {
            text[i] = 0;
            this->strLen = i;
            return;
        }
    }
}

//------------------------------------------------------------------------------
void
String::TrimLeft(const String& charSet)
{
    z_assert(charSet.IsValid());
    if (this->IsValid())
    {
        const char* text = this->AsCString();
        int i = TextScan::LeadingInSet(text, this->strLen, charSet.AsCString(), charSet.Length());
        // Moves the rest of the text to the front of the same buffer; Set allows for the overlap.
        // The new length is computed before Set changes strLen.
        this->Set(text + i, this->strLen - i);
    }
}

//------------------------------------------------------------------------------
void
String::TrimRight(const String& charSet)
{
    z_assert(charSet.IsValid());
    if (this->IsValid())
    {
        char* text = this->Buffer();
        int len = TextScan::LengthBeforeTrailing(text, this->strLen, charSet.AsCString(), charSet.Length());
        // Shortens in place, so the buffer and its capacity stay.
        text[len] = 0;
        this->strLen = len;
    }
}

//------------------------------------------------------------------------------
void
String::Trim(const String& charSet)
{
    this->TrimLeft(charSet);
    this->TrimRight(charSet);
}

//------------------------------------------------------------------------------
void
String::TerminateAtIndex(IndexT index)
{
    // index must name an existing character; cutting at the length itself asserts.
    z_assert(index < this->strLen);
    z_assert(index >= 0);
    char* text = this->Buffer();
    text[index] = 0;
    // Measured anew rather than set to index, so a zero already written before index ends the text
    // there.
    this->strLen = (int)strlen(text);
}

//------------------------------------------------------------------------------
void
String::SubstituteString(const String& matchStr, const String& substStr)
{
    z_assert(matchStr.IsValid());
    const char* text = this->AsCString();
    // The result is built apart, because text, and perhaps the arguments, must stay intact while
    // they are read.
    String res;
    const char* from = text;
    const char* found;
    while (0 != (found = strstr(from, matchStr.AsCString())))
    {
        res.AppendRange(from, int(found - from));
        res.Append(substStr);
        // Goes on behind the match in the old text, so matches don't overlap and inserted text
        // isn't searched again. "aaa" with "aa" replaced by "b" gives "ba", and replacing "a" by
        // "aa" comes to an end.
        from = found + matchStr.Length();
    }
    // Adds the tail behind the last match, or the whole text if there was none.
    res.Append(from);
    *this = res;
}

//------------------------------------------------------------------------------
void
String::SubstituteChar(char c, char subst)
{
    char* text = this->Buffer();
    for (int i = 0; i < this->strLen; i++)
    {
        if (text[i] == c)
        {
            text[i] = subst;
        }
    }
}

//------------------------------------------------------------------------------
void
String::ReplaceChars(const String& charSet, char replacement)
{
    z_assert(charSet.IsValid());
    char* text = this->Buffer();
    for (int i = 0; i < this->strLen; i++)
    {
        if (InSet(text[i], charSet))
        {
            text[i] = replacement;
        }
    }
}

//------------------------------------------------------------------------------
void
String::ConvertBackslashes()
{
    this->SubstituteChar('\\', '/');
}

//------------------------------------------------------------------------------
void
String::ToLower()
{
    char* text = this->Buffer();
    for (int i = 0; i < this->strLen; i++)
    {
        // The cast is needed because tolower is undefined for negative values other than EOF,
        // which a signed char above 0x7F would give.
        text[i] = (char)tolower((unsigned char)text[i]);
    }
}

//------------------------------------------------------------------------------
void
String::ToUpper()
{
    char* text = this->Buffer();
    for (int i = 0; i < this->strLen; i++)
    {
        text[i] = (char)toupper((unsigned char)text[i]);
    }
}

//------------------------------------------------------------------------------
void
String::FirstCharToUpper()
{
    if (this->strLen > 0)
    {
        char* text = this->Buffer();
        text[0] = (char)toupper((unsigned char)text[0]);
    }
}

//------------------------------------------------------------------------------
const char*
String::FindLastPathSeparator() const
{
    return TextScan::LastPathSeparator(this->AsCString());
}

//------------------------------------------------------------------------------
String
String::ExtractFileName() const
{
    const char* sep = this->FindLastPathSeparator();
    // A path that ends in a separator gives an empty name, since nothing follows it; one without a
    // separator is returned whole.
    return sep ? String(sep + 1) : String(*this);
}

//------------------------------------------------------------------------------
String
String::ExtractToLastSlash() const
{
    const char* sep = this->FindLastPathSeparator();
    String res;
    if (sep)
    {
        // The + 1 keeps the separator: "a/file" has it at index 1 and gives the two characters
        // "a/". Without a separator the result is empty.
        res.Set(this->AsCString(), int(sep - this->AsCString()) + 1);
    }
    return res;
}

//------------------------------------------------------------------------------
/**
    a/b/file gives a/b/, a/b/ gives a/, dir/ gives dir.
*/
String
String::ExtractDirName() const
{
    String res(*this);
    const char* sep = res.FindLastPathSeparator();
    // The separator is the last character, so it is cut off and the one before it is sought. For
    // "a/b/" this leaves "a/b" with the separator at index 1, and the Set below keeps "a/".
    if (sep && (0 == sep[1]))
    {
        res.TerminateAtIndex(IndexT(sep - res.AsCString()));
        sep = res.FindLastPathSeparator();
    }
    if (sep)
    {
        // Skipped when no separator is left, so "file" comes back whole.
        res.Set(res.AsCString(), int(sep - res.AsCString()) + 1);
    }
    return res;
}

//------------------------------------------------------------------------------
/**
    a/b/c/file gives c, a/b/c/ gives b.
*/
String
String::ExtractLastDirName() const
{
    String res(*this);
    const char* sep = res.FindLastPathSeparator();
    if (sep && (0 == sep[1]))
    {
        res.TerminateAtIndex(IndexT(sep - res.AsCString()));
        sep = res.FindLastPathSeparator();
    }
    if (sep)
    {
        // Cuts the file name, or the last directory if the path ended in a separator; what follows
        // the next separator is the result. "a/b/c/file" becomes "a/b/c" and gives "c".
        res.TerminateAtIndex(IndexT(sep - res.AsCString()));
        sep = res.FindLastPathSeparator();
        if (sep)
        {
            return String(sep + 1);
        }
    }
    // Reached when fewer than two separators remain to enclose a name: "a/file" gives an empty
    // text, not "a".
    return String();
}

//------------------------------------------------------------------------------
String
String::GetFileExtension() const
{
    const char* dot = strrchr(this->AsCString(), '.');
    // Only the part behind the last dot, without the dot: "a.tar.gz" gives "gz". No dot and a dot
    // at the very end both give an empty text.
    return dot ? String(dot + 1) : String();
}

//------------------------------------------------------------------------------
void
String::StripFileExtension()
{
    char* text = this->Buffer();
    char* dot = strrchr(text, '.');
    if (dot)
    {
        *dot = 0;
        // Only the last extension goes, so "a.tar.gz" becomes "a.tar".
        this->strLen = int(dot - text);
    }
}

//------------------------------------------------------------------------------
int
String::AsInt() const
{
    // atoi skips leading white space and stops at the first character that is no digit: "12px"
    // gives 12. Text without a number gives 0, which can't be told from a real 0.
    return atoi(this->AsCString());
}

//------------------------------------------------------------------------------
float
String::AsFloat() const
{
    return (float)Platform::StrToDoubleC(this->AsCString(), 0);
}

//------------------------------------------------------------------------------
bool
String::IsValidBool() const
{
    return TextScan::BoolWord(this->AsCString()) >= 0;
}

//------------------------------------------------------------------------------
bool
String::AsBool() const
{
    int i = TextScan::BoolWord(this->AsCString());
    if (i >= 0)
    {
        // The parity of the word's index carries the value: odd means true, even means false. New
        // words in the list must keep that order.
        return 1 == (i & 1);
    }
    z_error("Invalid string value for bool!");
}

//------------------------------------------------------------------------------
bool
String::AsFloats(float* out, int num) const
{
    Array<String> tokens;
    // The count must match exactly; otherwise out is left untouched. Runs of separators collapse,
    // so "1, 2" has two tokens.
    if (this->Tokenize(", \t", tokens) != num)
    {
        return false;
    }
    for (int i = 0; i < num; i++)
    {
        out[i] = tokens[i].AsFloat();
    }
    return true;
}

//------------------------------------------------------------------------------
Float2
String::AsFloat2() const
{
    Array<String> tokens = this->Tokenize(", \t");
    // A wrong count asserts here, whereas AsFloats reports it by returning false.
    z_assert(tokens.Size() == 2);
    Float2 v;
    v.x = tokens[0].AsFloat();
    v.y = tokens[1].AsFloat();
    return v;
}

//------------------------------------------------------------------------------
Float4
String::AsFloat4() const
{
    Array<String> tokens = this->Tokenize(", \t");
    z_assert(tokens.Size() == 4);
    Float4 v;
    v.x = tokens[0].AsFloat();
    v.y = tokens[1].AsFloat();
    v.z = tokens[2].AsFloat();
    v.w = tokens[3].AsFloat();
    return v;
}

//------------------------------------------------------------------------------
Float44
String::AsMatrix44() const
{
    Array<String> tokens = this->Tokenize(", \t");
    z_assert(tokens.Size() == 16);
    Float44 m;
    for (int i = 0; i < 16; i++)
    {
        // Tokens fill m one first index after another: token 7 goes to m[1][3].
        m.m[i / 4][i % 4] = tokens[i].AsFloat();
    }
    return m;
}

//------------------------------------------------------------------------------
void String::SetInt(int val) { this->Format("%d", val); }
// Always six decimals, so 0.5 becomes "0.500000", and magnitudes below 0.0000005 lose their
// digits.
void String::SetFloat(float val) { this->Format("%.6f", val); }
void String::SetBool(bool val) { this->SetCharPtr(val ? "true" : "false"); }
// Formats into a temporary first, since SetInt on this string would replace its text.
void String::AppendInt(int val) { this->Append(FromInt(val)); }
void String::AppendFloat(float val) { this->Append(FromFloat(val)); }
void String::AppendBool(bool val) { this->Append(val ? "true" : "false"); }

String String::FromInt(int val) { String s; s.SetInt(val); return s; }
String String::FromFloat(float val) { String s; s.SetFloat(val); return s; }
String String::FromBool(bool val) { String s; s.SetBool(val); return s; }

//------------------------------------------------------------------------------
/**
    In place; the text only shrinks. A sequence cut short by the end of the
    text becomes one '?'.
*/
void
String::UTF8toANSI()
{
    unsigned char* src = (unsigned char*)this->Buffer();
    unsigned char* end = src + this->strLen;
    // dst never overtakes src, because each step writes one byte and reads at least one. That is
    // what makes the conversion in place possible.
    unsigned char* dst = src;
    while (src < end)
    {
        unsigned char c = *src;
        if (c < 0x80)
        {
            *dst++ = c;
            src++;
        }
        else if (0xC0 == (c & 0xE0))
        {
            if (src + 1 >= end)
            {
                *dst++ = '?';
                break;
            }
            // Joins the low 5 and 6 bits: C3 A9 gives 0xC0 | 0x29 = 0xE9. Values from 256 up don't
            // fit in one byte and become '?', as with C4 80.
            unsigned int val = ((c & 0x1Fu) << 6) | (src[1] & 0x3Fu);
            *dst++ = (val < 256) ? (unsigned char)val : '?';
            src += 2;
        }
        else
        {
            // The lead byte tells how many bytes to skip. 0 remains for bytes that can't lead a
            // sequence, 0x80 to 0xBF, 0xFE and 0xFF, and those are copied unchanged.
            int seqLen = 0;
            if (0xE0 == (c & 0xF0)) seqLen = 3;
            else if (0xF0 == (c & 0xF8)) seqLen = 4;
            else if (0xF8 == (c & 0xFC)) seqLen = 5;
            else if (0xFC == (c & 0xFE)) seqLen = 6;
            if (seqLen > 0)
            {
                *dst++ = '?';
                // Stops at end if the sequence is cut short, so src never runs past the text.
                src = (end - src > seqLen) ? src + seqLen : end;
            }
            else
            {
                *dst++ = c;
                src++;
            }
        }
    }
    *dst = 0;
    this->strLen = int(dst - (unsigned char*)this->Buffer());
}

//------------------------------------------------------------------------------
void
String::ANSItoUTF8()
{
    z_assert(!this->IsEmpty());
    // The worst case is two bytes for each character, plus the zero.
    int bufSize = 2 * this->strLen + 1;
    unsigned char* buf = (unsigned char*)Memory::Alloc(Memory::ScratchHeap, (size_t)bufSize);
    const unsigned char* src = (const unsigned char*)this->AsCString();
    unsigned char* dst = buf;
    for (int i = 0; i < this->strLen; i++)
    {
        // Takes the byte value as the code point: E9 splits into C0 | 3 and 80 | 29, which gives
        // C3 A9. This undoes the two-byte case of UTF8toANSI.
        unsigned char c = src[i];
        if (c < 0x80)
        {
            *dst++ = c;
        }
        else
        {
            *dst++ = (unsigned char)(0xC0 | (c >> 6));
            *dst++ = (unsigned char)(0x80 | (c & 0x3F));
        }
    }
    *dst = 0;
    // Set copies the text, so the scratch buffer can be freed right after.
    this->Set((const char*)buf, int(dst - buf));
    Memory::Free(Memory::ScratchHeap, buf);
}

//------------------------------------------------------------------------------
bool String::IsDigit(char c) { return 0 != isdigit((unsigned char)c); }
// As in ToLower, the cast keeps negative char values away from the ctype functions.
bool String::IsAlpha(char c) { return 0 != isalpha((unsigned char)c); }
bool String::IsAlNum(char c) { return 0 != isalnum((unsigned char)c); }
bool String::IsLower(char c) { return 0 != islower((unsigned char)c); }
bool String::IsUpper(char c) { return 0 != isupper((unsigned char)c); }

//------------------------------------------------------------------------------
bool
String::MatchPattern(const String& str, const String& pattern)
{
    return Match(str.AsCString(), pattern.AsCString());
}

//------------------------------------------------------------------------------
IndexT
String::HashCode() const
{
    uint32_t h = 0;
    const char* text = this->AsCString();
    for (int i = 0; i < this->strLen; i++)
    {
        // The byte is sign-extended on purpose of a fixed result: E9 adds 0xFFFFFFE9 whether plain
        // char is signed or not.
        h += (uint32_t)(int32_t)(signed char)text[i];
        h += h << 10;
        // The shift works on the signed value, so it copies the top bit downwards. An unsigned
        // shift would give other codes once that bit is set.
        h ^= (uint32_t)((int32_t)h >> 6);
    }
    h += h << 3;
    h ^= (uint32_t)((int32_t)h >> 11);
    h += h << 15;
    // Clearing the top bit keeps the result non-negative, as HashTable needs for its bucket index.
    // An empty text gives 0.
    return IndexT(h & 0x7fffffff);
}

//------------------------------------------------------------------------------
String
operator+(const String& s0, const String& s1)
{
    String res(s0);
    // res has its own copy of s0, so s0 and s1 may be the same string.
    res.AppendRange(s1.AsCString(), s1.strLen);
    return res;
}

bool operator==(const String& a, const String& b) { return 0 == strcmp(a.AsCString(), b.AsCString()); }
bool operator!=(const String& a, const String& b) { return !(a == b); }
// strcmp compares bytes as unsigned values, so "ab" sorts before "abc", upper case before lower
// case, and bytes from 0x80 up after all ASCII.
bool operator<(const String& a, const String& b) { return strcmp(a.AsCString(), b.AsCString()) < 0; }
bool operator>(const String& a, const String& b) { return strcmp(a.AsCString(), b.AsCString()) > 0; }
bool operator<=(const String& a, const String& b) { return strcmp(a.AsCString(), b.AsCString()) <= 0; }
bool operator>=(const String& a, const String& b) { return strcmp(a.AsCString(), b.AsCString()) >= 0; }

bool
operator==(const String& a, const char* cStr)
{
    // Comparing with null asserts; null isn't treated as an empty text.
    z_assert(0 != cStr);
    return 0 == strcmp(a.AsCString(), cStr);
}

bool
operator==(const char* cStr, const String& b)
{
    z_assert(0 != cStr);
    return 0 == strcmp(cStr, b.AsCString());
}

bool operator!=(const String& a, const char* cStr) { return !(a == cStr); }
bool operator!=(const char* cStr, const String& b) { return !(cStr == b); }
} // namespace Util
