#pragma once
//------------------------------------------------------------------------------
/**
    @class Util::FourCC

    A four-character code held in 32 bits, the first character in the most
    significant byte ('CORS' is 0x434F5253). 0 is the invalid code.
*/
#include <cstdint>

namespace Util
{
class String;

class FourCC
{
public:
    /// the invalid code
    constexpr FourCC() : fourCC(0) {}
    /// from the 32-bit value (a multi-character literal such as 'REFC')
    constexpr FourCC(uint32_t f) : fourCC(f) {}

    constexpr bool operator==(const FourCC& rhs) const { return fourCC == rhs.fourCC; }
    constexpr bool operator!=(const FourCC& rhs) const { return fourCC != rhs.fourCC; }
    constexpr bool operator<(const FourCC& rhs) const { return fourCC < rhs.fourCC; }
    constexpr bool operator>(const FourCC& rhs) const { return fourCC > rhs.fourCC; }
    constexpr bool operator<=(const FourCC& rhs) const { return fourCC <= rhs.fourCC; }
    constexpr bool operator>=(const FourCC& rhs) const { return fourCC >= rhs.fourCC; }

    /// true when not 0
    constexpr bool IsValid() const { return 0 != fourCC; }
    /// set the 32-bit value
    void SetFromUInt(uint32_t f) { fourCC = f; }
    /// the 32-bit value
    constexpr uint32_t AsUInt() const { return fourCC; }
    /// the four characters, most significant byte first, into buf[5]
    const char* ToChars(char buf[5]) const;
    /// the four characters as a text; asserts a valid code
    String AsString() const;
    /// set from a text of four characters
    void SetFromString(const String& s);
    /// the code of a text of four characters
    static FourCC FromString(const String& s);
    /// code from a text of four characters (missing ones count as 0)
    static constexpr FourCC FromChars(const char* s)
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; i++)
        {
            v <<= 8;
            if (s && s[0])
            {
                v |= (uint8_t)*s++;
            }
        }
        return FourCC(v);
    }

    uint32_t fourCC;
};

inline const char*
FourCC::ToChars(char buf[5]) const
{
    buf[0] = (char)((fourCC >> 24) & 0xff);
    buf[1] = (char)((fourCC >> 16) & 0xff);
    buf[2] = (char)((fourCC >> 8) & 0xff);
    buf[3] = (char)(fourCC & 0xff);
    buf[4] = 0;
    return buf;
}
} // namespace Util
