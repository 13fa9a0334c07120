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
} // namespace TextScan
} // namespace Util
