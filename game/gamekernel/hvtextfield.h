#pragma once
//------------------------------------------------------------------------------
/**
    Field readers and writers shared by the texts of the match record.

    Numbers read like the C library's conversions but saturate instead of
    overflowing and never depend on the locale. Texts that would hold a
    separator are written with "%XX" escapes: a rule names the bytes that are
    escaped on writing and decoded on reading; everything else, a "%" not
    followed by such an escape included, stands as it is, so texts without
    those bytes keep their plain form. The empty text is written "%00".
*/
#include "engine/util/zstring.h"

namespace HvText
{
/// blanks, optional sign, leading decimal digits; saturates to 32 bits;
/// 0 when there are no digits (then *digits is false)
int ReadDecimal(const char* str, bool* digits = 0);
/// leading hex digits in either case as unsigned 32 bits (saturating at
/// 0xffffffff), returned as the signed number that wrote them
int ReadHex(const char* str, bool* digits = 0);
/// exactly num hex digits at str; false when one of them is not a digit
bool ReadHexField(const char* str, int num, int& value);
/// like atof in the "C" locale; out of range gives an infinity or 0
float ReadReal(const char* str);
/// "%4.1f" in the "C" locale
zString FormatReal(float value);

struct EscapeRule
{
    /// bytes always written as "%XX"; read back from "%XX"
    bool (*escapes)(unsigned char c);
    /// further bytes read back from "%XX" (written so when forced)
    bool (*decodes)(unsigned char c);
};
/// separator rule of the type rows: '-'
extern const EscapeRule RowRule;
/// rule of the client setup texts: '-', '@', XML specials, control bytes
extern const EscapeRule SetupRule;
/// rule of a player name: the setup rule, and every byte from 0x80 up is
/// read back (written so where the ANSI code page cannot carry it)
extern const EscapeRule NameRule;

/// escaped form; forced, when given, marks further bytes (by index) to escape
zString Escape(const zString& text, const EscapeRule& rule, const bool* forced = 0);
/// plain form of an escaped text
zString Unescape(const zString& text, const EscapeRule& rule);

/// the columns of a type row: split at '-' (empty columns vanish), each
/// column unescaped by the row rule
Util::Array<zString> SplitRow(const zString& row);
/// append one column, escaped by the row rule, behind a '-' unless first
void AppendColumn(zString& row, const zString& column);
void AppendColumn(zString& row, int value);
/// a text column that a row may hold: not empty and not "NONE"
bool IsValidText(const zString& text);
/// the six words of a flag column in any letter case; false for others
bool ReadFlag(const zString& word, bool& value);
} // namespace HvText
