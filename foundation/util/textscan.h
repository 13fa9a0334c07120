#pragma once
//------------------------------------------------------------------------------
/**
    Scans of zero-terminated texts that both string classes make.
*/

namespace Util
{
namespace TextScan
{
/// index of text among "no", "yes", "off", "on", "false", "true" in any
/// letter case (odd is true), or -1
int BoolWord(const char* text);
/// the last '/', else the last '\\', else the last ':' of text, or 0
const char* LastPathSeparator(const char* text);

/// the character sets below are the first setLen bytes of set
/// true when every one of the len bytes of text is in the set
bool AllInSet(const char* text, int len, const char* set, int setLen);
/// true when one of the len bytes of text is in the set
bool AnyInSet(const char* text, int len, const char* set, int setLen);
/// how many of the first bytes of text (len of them) are in the set
int LeadingInSet(const char* text, int len, const char* set, int setLen);
/// len less the bytes at the end of text that are in the set
int LengthBeforeTrailing(const char* text, int len, const char* set, int setLen);
} // namespace TextScan
} // namespace Util
