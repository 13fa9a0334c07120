#pragma once
//------------------------------------------------------------------------------
/**
    Writing values into the match record's XML texts: every value goes into
    a double-quoted attribute with &, <, >, " and the control characters
    escaped, so that the XML parser restores it exactly and no value can
    end its attribute or add elements.
*/
#include "engine/util/zstring.h"

namespace HvXml
{
/// append the value, escaped for a double-quoted attribute
void AppendEscaped(zString& dst, const zString& value);
/// the value escaped
zString Escape(const zString& value);
/// "%02x" of the value
zString Hex2(int value);
/// the leading hex digits into value; no change when there are none
void ScanHex(const zString& text, int& value);
/// the leading decimal digits into value; no change when there are none
void ScanDecimal(const zString& text, int& value);
} // namespace HvXml
