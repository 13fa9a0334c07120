/*
 * Converts a FourCC to and from String; FromString goes through SetFromString, which asserts
 * exactly four characters, whereas FromChars would fill missing ones with 0.
 */
#include "foundation/util/fourcc.h"
#include "foundation/util/string.h"
#include "foundation/core/debug.h"

namespace Util
{
String
FourCC::AsString() const
{
    z_assert_as(0 != this->fourCC, "0 != f.fourCC");
    char buf[5];
    return String(this->ToChars(buf));
}

void
FourCC::SetFromString(const String& s)
{
    z_assert(s.Length() == 4);
    *this = FromChars(s.AsCString());
}

FourCC
FourCC::FromString(const String& s)
{
    FourCC f;
    f.SetFromString(s);
    return f;
}
} // namespace Util
