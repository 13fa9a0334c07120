/*
 * Keeps a text as bytes with a stored length and a closing zero, either inside the object or in a
 * heap block it owns, and adds conversion, search, splitting and path handling. Set and
 * AppendRange choose the storage, copy the characters and close the text; Get picks the storage in
 * use for readers. Once a string has moved to the heap it stays there until Clear, which the
 * destructor also calls. Copies and assignments duplicate the bytes, so strings don't share
 * buffers. A pointer from Get must not be kept across a change to the string.
 */
#pragma once
//------------------------------------------------------------------------------
/**
    @class zString

    The string of the engine kernel. Texts of up to 39 characters live in
    the object; longer ones in a buffer of the String Data Heap. The objects
    themselves are allocated on the String Data Heap as well.
*/
#include <cstdarg>
#include "foundation/core/debug.h"
#include "foundation/util/array.h"

// Declarations are enough for references and return types, so users of strings don't pull in the
// math headers.
class vector3;
class vector4;
class matrix44;
namespace Util
{
// Code that calls ParseKeyValuePairs needs the full Dictionary, since it is returned by value.
template<class KEYTYPE, class VALUETYPE> class Dictionary;
}

class zString
{
public:
    // LocalBufferSize includes the closing zero. FormatBufferSize is taken from the stack in each
    // FormatWithArgs call, so raising it costs stack space in all formatting methods.
    enum { LocalBufferSize = 40, FormatBufferSize = 32768 };

    zString();
    // Not explicit, so a literal can be passed where a const zString& is expected, as in
    // Tokenize(", \t"). Null gives an empty string.
    zString(const char* str);
    zString(const zString& rhs);
    /// a text of one character
    explicit zString(char c);
    ~zString();

    static void* operator new(size_t size);
    static void* operator new[](size_t size);
    static void operator delete(void* p);
    static void operator delete[](void* p);
    // The class's own operator new hides the global placement form, so it is declared again here.
    // The matching delete frees nothing, because the memory belongs to whoever supplied the place.
    static void* operator new(size_t, void* place) { return place; }
    static void operator delete(void*, void*) {}

    zString& operator=(const zString& rhs);
    /// character by index; index strLen reaches the terminator
    char& operator[](int i);
    char operator[](int i) const;
    // As free functions the operators also accept a literal on the left side.
    friend bool operator==(const zString& a, const zString& b);
    friend bool operator!=(const zString& a, const zString& b);
    /// byte-wise order (needed for sorted containers)
    friend bool operator<(const zString& a, const zString& b);
    friend bool operator>(const zString& a, const zString& b);
    friend zString operator+(const zString& a, const zString& b);

    // Takes exactly length characters, so str needs no closing zero. It may point into this
    // string.
    void Set(const char* str, int length);
    void Set(const char* str);
    const char* Get() const;
    void Clear();
    void AppendRange(const char* str, int numChars);
    void Append(const zString& str);
    void Append(const char* str);
    /// heap buffer management
    void Alloc(int newSize);
    void Realloc(int newSize);
    // Sizes for these three methods are in bytes and include the closing zero.
    void Reserve(int newSize);

    int Length() const;
    bool IsEmpty() const;
    bool IsValid() const;
    int HashCode() const;

    /// printf-style formatting
    void __attribute__((format(printf, 2, 3))) Format(const char* fmt, ...);
    // args is used up by the call; the caller still has to end it with va_end, as Format does.
    void FormatWithArgs(const char* fmt, va_list args);

    void SetInt(int val);
    static zString FromInt(int val);
    void AppendInt(int val);
    void SetBool(bool val);
    static zString FromBool(bool val);
    void AppendBool(bool val);
    void SetFloat(float val);
    static zString FromFloat(float val);
    void AppendFloat(float val);
    void SetVector3(const vector3& v);
    static zString FromVector3(const vector3& v);
    void SetVector4(const vector4& v);
    static zString FromVector4(const vector4& v);
    void SetMatrix44(const matrix44& m);
    static zString FromMatrix44(const matrix44& m);
    /// colour as lower-case hex components without leading zeros
    static zString FromColor(const vector3& color);

    int AsInt() const;
    float AsFloat() const;
    bool AsBool() const;
    bool IsValidBool() const;
    bool IsValidInt() const;
    bool IsValidFloat() const;
    bool IsValidVector() const;
    /// texts with another number of components give the missing ones as 0
    vector3 AsVector3() const;
    vector4 AsVector4() const;
    matrix44 AsMatrix44() const;
    /// in place, Windows-1252 to UTF-8
    void ANSItoUTF8();
    /// in place, UTF-8 to Windows-1252
    void UTF8toANSI();

    /// tokens split at the separators; never empty tokens
    Util::Array<zString> Tokenize(const zString& separators) const;
    /// tokens split at the separators, fenced tokens kept whole
    Util::Array<zString> Tokenize(const zString& separators, char fence) const;
    /// key=value pairs; a key without its value gets the empty value
    Util::Dictionary<zString, zString> ParseKeyValuePairs() const;
    zString ExtractRange(int from, int numChars) const;
    zString ExtractToEnd(int from) const;
    int FindStringIndex(const zString& str, int startIndex) const;
    int FindCharIndex(char c, int startIndex) const;
    bool CheckValidCharSet(const zString& charSet) const;
    bool ContainsCharFromSet(const zString& charSet) const;
    void TrimLeft(const zString& charSet);
    void TrimRight(const zString& charSet);
    void TerminateAtIndex(int index);
    void Replace(const zString& matchStr, const zString& substStr);
    void SubstituteChar(char c, char subst);
    void ReplaceChars(const zString& charSet, char replacement);
    void ToLower();
    static bool MatchPattern(const zString& str, const zString& pattern);

    /// last '/', else last '\', else last ':'; null when none
    const char* FindLastPathSeparator() const;
    zString ExtractFileName() const;
    zString ExtractDirName() const;
    zString GetExtension() const;
    bool CheckExtension(const char* ext) const;
    void StripExtension();

private:
    // Null while the text is local. A block held here is owned by this object alone and freed by
    // it.
    char* heapBuffer;
    char localBuffer[LocalBufferSize];
    // Number of bytes without the closing zero; in UTF-8 texts this can exceed the number of
    // characters.
    int strLen;
    // Bytes in the heap block including room for the closing zero, and 0 while the text is local.
    int heapBufferSize;
};

//------------------------------------------------------------------------------
inline
zString::zString() :
    heapBuffer(0),
    strLen(0),
    heapBufferSize(0)
{
    // Get returns this buffer while there is no heap block, so it must hold a closed, empty text
    // from the start.
    this->localBuffer[0] = 0;
}

//------------------------------------------------------------------------------
inline
zString::zString(const char* str) :
    heapBuffer(0),
    strLen(0),
    heapBufferSize(0)
{
    this->localBuffer[0] = 0;
    this->Set(str);
}

//------------------------------------------------------------------------------
inline
zString::zString(const zString& rhs) :
    heapBuffer(0),
    strLen(0),
    heapBufferSize(0)
{
    this->localBuffer[0] = 0;
    // Passing the stored length instead of measuring it keeps zero bytes inside the text.
    this->Set(rhs.Get(), rhs.strLen);
}

//------------------------------------------------------------------------------
inline
zString::~zString()
{
    this->Clear();
}

//------------------------------------------------------------------------------
inline const char*
zString::Get() const
{
    return this->heapBuffer ? this->heapBuffer : this->localBuffer;
}

//------------------------------------------------------------------------------
inline int
zString::Length() const
{
    return this->strLen;
}

//------------------------------------------------------------------------------
inline bool
zString::IsEmpty() const
{
    return 0 == this->strLen;
}

//------------------------------------------------------------------------------
inline bool
zString::IsValid() const
{
    // Valid means no more than not empty; the content isn't examined.
    return 0 != this->strLen;
}

//------------------------------------------------------------------------------
inline zString&
zString::operator=(const zString& rhs)
{
    // Assigning a string to itself changes nothing and needs no copy.
    if (&rhs != this)
    {
        this->Set(rhs.Get(), rhs.strLen);
    }
    return *this;
}

//------------------------------------------------------------------------------
inline char&
zString::operator[](int i)
{
    // Writing through the reference doesn't update strLen, so a zero written inside the text
    // doesn't shorten it; TerminateAtIndex does that. The terminator at strLen must stay zero.
    z_assert((i >= 0) && (i <= this->strLen));
    return this->heapBuffer ? this->heapBuffer[i] : this->localBuffer[i];
}

//------------------------------------------------------------------------------
inline char
zString::operator[](int i) const
{
    z_assert((i >= 0) && (i <= this->strLen));
    return this->Get()[i];
}

//------------------------------------------------------------------------------
inline void
zString::Append(const zString& str)
{
    // Appending a string to itself works, since the length is read before the call and AppendRange
    // follows a source that moves.
    this->AppendRange(str.Get(), str.strLen);
}
