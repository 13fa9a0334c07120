//------------------------------------------------------------------------------
//  mediatype.cc
//------------------------------------------------------------------------------
#include "foundation/io/mediatype.h"
#include "foundation/core/debug.h"

namespace IO
{
// Splits media type text at the slash into two stored parts and joins them again; Set asserts the
// two-token form that IsValidText tests, so check doubtful text there first.
void
MediaType::Set(const Util::String& str)
{
    z_assert(str.IsValid());
    Util::Array<Util::String> tokens = str.Tokenize("/");
    z_assert(tokens.Size() == 2);
    this->type = tokens[0];
    this->subType = tokens[1];
}

bool
MediaType::IsValidText(const Util::String& str)
{
    return str.IsValid() && (2 == str.Tokenize("/").Size());
}

Util::String
MediaType::AsString() const
{
    // "text" and "xml" give "text/xml"; a cleared object gives just "/".
    Util::String s = this->type;
    s.Append("/");
    s.Append(this->subType);
    return s;
}
} // namespace IO
