#pragma once
//------------------------------------------------------------------------------
/**
    @class IO::MediaType

    A media type such as "text/xml": a type and a subtype.
*/
#include "foundation/util/string.h"

namespace IO
{
class MediaType
{
public:
    MediaType() {}
    MediaType(const Util::String& str) { this->Set(str); }
    /// set from "type/subtype"; asserts the form (see IsValidText)
    void Set(const Util::String& str);
    /// true when the text has the form "type/subtype"
    static bool IsValidText(const Util::String& str);
    void Clear() { this->type.Clear(); this->subType.Clear(); }
    bool IsValid() const { return this->type.IsValid(); }
    const Util::String& GetType() const { return this->type; }
    const Util::String& GetSubType() const { return this->subType; }
    Util::String AsString() const;

private:
    Util::String type;
    Util::String subType;
};
} // namespace IO
