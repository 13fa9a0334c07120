#pragma once
//------------------------------------------------------------------------------
/**
    @class Util::String

    The foundation's value string: 8-bit characters, zero-terminated, with
    an explicit length. Texts of up to 19 characters live in the object;
    longer ones in a buffer on the String Data Heap, which is then kept for
    every later content until the string is cleared or destroyed.

    Numbers are read and written in the "C" locale.
*/
#include <cstdarg>
#include <cstddef>
#include "foundation/util/array.h"

namespace Util
{
/// two floats read from a text
struct Float2
{
    float x = 0.0f, y = 0.0f;
};
/// four floats read from a text
struct Float4
{
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
};
/// a 4x4 float matrix read from a text, row after row
struct Float44
{
    float m[4][4] = {};
};

class String
{
public:
    enum { LocalStringSize = 20 };

    String();
    String(const char* cStr);
    String(const String& rhs);
    ~String();

    static void* operator new(size_t size);
    static void operator delete(void* p);
    static void* operator new[](size_t size);
    static void operator delete[](void* p);

    void operator=(const String& rhs);
    void operator=(const char* cStr);
    void operator+=(const String& rhs) { this->Append(rhs); }
    void operator+=(const char* cStr) { this->Append(cStr); }
    /// character i; i may reach the terminator
    char& operator[](int i);
    char operator[](int i) const;

    friend String operator+(const String& s0, const String& s1);
    friend bool operator==(const String& a, const String& b);
    friend bool operator==(const String& a, const char* cStr);
    friend bool operator==(const char* cStr, const String& b);
    friend bool operator!=(const String& a, const String& b);
    friend bool operator!=(const String& a, const char* cStr);
    friend bool operator!=(const char* cStr, const String& b);
    friend bool operator<(const String& a, const String& b);
    friend bool operator>(const String& a, const String& b);
    friend bool operator<=(const String& a, const String& b);
    friend bool operator>=(const String& a, const String& b);

    /// set from length characters at ptr; null empties the string
    void Set(const char* ptr, int length);
    /// set from a zero-terminated string; null empties the string
    void SetCharPtr(const char* cStr);
    void AppendRange(const char* ptr, int numChars);
    void Append(const String& str);
    void Append(const char* str);
    /// back to the empty state, releasing the heap buffer
    void Clear();
    /// make the heap buffer hold at least newSize bytes
    void Reserve(int newSize);
    /// new heap buffer of newSize bytes, the text not kept
    void Alloc(int newSize);
    /// new heap buffer of newSize bytes, the text kept
    void Realloc(int newSize);
    /// size of the heap buffer, 0 while the text is in the object
    int HeapBufferSize() const { return this->heapBufferSize; }
    const char* AsCString() const { return this->heapBuffer ? this->heapBuffer : this->localBuffer; }
    const char* Get() const { return this->AsCString(); }
    int Length() const { return this->strLen; }
    bool IsEmpty() const { return 0 == this->strLen; }
    bool IsValid() const { return 0 != this->strLen; }
    /// copy into buf, always terminated; false when the text was cut
    bool CopyToBuffer(char* buf, int bufSize) const;

    /// printf-style formatting, "C" locale
    void __attribute__((format(printf, 2, 3))) Format(const char* fmtString, ...);
    void FormatArgList(const char* fmtString, va_list argList);

    /// split at any character of whiteSpace; no empty tokens
    SizeT Tokenize(const String& whiteSpace, Array<String>& outTokens) const;
    Array<String> Tokenize(const String& whiteSpace) const;
    /// the same, keeping text between two fence characters as one token
    SizeT Tokenize(const String& whiteSpace, char fence, Array<String>& outTokens) const;
    Array<String> Tokenize(const String& whiteSpace, char fence) const;
    /// the strings joined with the separator
    static String Concatenate(const Array<String>& strArray, const String& whiteSpace);

    String SubString(int from, int numChars) const;
    String ExtractToEnd(int fromIndex) const;
    /// index of s at or after startIndex, or InvalidIndex
    IndexT FindStringIndex(const String& s, IndexT startIndex = 0) const;
    /// index of c at or after startIndex, or InvalidIndex
    IndexT FindCharIndex(char c, IndexT startIndex = 0) const;
    bool ContainsCharFromSet(const String& charSet) const;
    /// true when every character is one of charSet
    bool CheckValidCharSet(const String& charSet) const;
    /// cut at the first character of charSet
    void Strip(const String& charSet);
    void TrimLeft(const String& charSet);
    void TrimRight(const String& charSet);
    void Trim(const String& charSet);
    void TerminateAtIndex(IndexT index);
    void SubstituteString(const String& matchStr, const String& substStr);
    void SubstituteChar(char c, char subst);
    void ReplaceChars(const String& charSet, char replacement);
    void ConvertBackslashes();
    void ToLower();
    void ToUpper();
    void FirstCharToUpper();

    /// the last '/', else the last '\', else the last ':', or null
    const char* FindLastPathSeparator() const;
    String ExtractFileName() const;
    String ExtractToLastSlash() const;
    String ExtractDirName() const;
    String ExtractLastDirName() const;
    String GetFileExtension() const;
    void StripFileExtension();

    int AsInt() const;
    float AsFloat() const;
    bool IsValidBool() const;
    /// yes, on, true / no, off, false in any case; else fatal
    bool AsBool() const;
    Float2 AsFloat2() const;
    Float4 AsFloat4() const;
    Float44 AsMatrix44() const;
    /// read exactly num floats separated by ", \t"; false on another count
    bool AsFloats(float* out, int num) const;
    void SetInt(int val);
    void SetFloat(float val);
    void SetBool(bool val);
    void AppendInt(int val);
    void AppendFloat(float val);
    void AppendBool(bool val);
    static String FromInt(int val);
    static String FromFloat(float val);
    static String FromBool(bool val);
    void UTF8toANSI();
    void ANSItoUTF8();

    static bool IsDigit(char c);
    static bool IsAlpha(char c);
    static bool IsAlNum(char c);
    static bool IsLower(char c);
    static bool IsUpper(char c);

    /// glob match with *, ?, [set], [a-z] and \ escapes
    static bool MatchPattern(const String& str, const String& pattern);
    /// non-negative hash code
    IndexT HashCode() const;

private:
    char* Buffer() { return this->heapBuffer ? this->heapBuffer : this->localBuffer; }
    void Delete();
    bool Overlaps(const char* ptr) const;

    char* heapBuffer;
    char localBuffer[LocalStringSize];
    int strLen;
    int heapBufferSize;
};
} // namespace Util
