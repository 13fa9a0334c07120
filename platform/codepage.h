#pragma once
//------------------------------------------------------------------------------
/**
    Code-page conversion. The "ANSI code page" of this program is
    Windows-1252; the five bytes that Windows-1252 leaves undefined map to
    the C1 control characters of the same value, so every byte string
    survives a round trip through UTF-8.
*/
#include <cstddef>
#include <cstdint>

namespace Platform
{
/// Windows-1252 to UTF-8; writes a zero behind the result and returns its
/// length; dstSize of 3 * srcLen + 1 always suffices
size_t AnsiToUtf8(const char* src, size_t srcLen, char* dst, size_t dstSize);
/// UTF-8 to Windows-1252; characters without a Windows-1252 form and
/// malformed sequences become '?'; writes a zero behind the result and
/// returns its length; dstSize of srcLen + 1 always suffices
size_t Utf8ToAnsi(const char* src, size_t srcLen, char* dst, size_t dstSize);
/// as Utf8ToAnsi, but characters without a Windows-1252 form and malformed
/// sequences are left out (typed text: one byte per character that maps)
size_t Utf8ToAnsiDropping(const char* src, size_t srcLen, char* dst, size_t dstSize);
/// the first character of a text that may be either: a well-formed UTF-8
/// sequence is read as UTF-8, any other byte as Windows-1252; stores the
/// bytes it takes (at least 1) in *used; n must be at least 1
uint32_t DecodeTextChar(const char* s, size_t n, size_t* used);
} // namespace Platform
