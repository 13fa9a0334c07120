#pragma once
//------------------------------------------------------------------------------
/**
    @class Util::StringAtom

    An interned text: one pointer to the shared copy in the global atom
    table. Atoms of equal text hold the same pointer, so comparing and
    hashing them costs a pointer operation. The shared copy never changes
    or moves, so atoms may be copied and handed between threads freely.
*/
#include <cstdint>
#include "foundation/util/indextypes.h"

namespace Util
{
class String;

class StringAtom
{
public:
    /// the invalid atom
    StringAtom() : content(0) {}
    /// null gives the invalid atom
    StringAtom(const char* str);
    StringAtom(const String& str);
    StringAtom(const StringAtom& rhs) = default;
    StringAtom& operator=(const StringAtom& rhs) = default;
    StringAtom& operator=(const char* str);
    StringAtom& operator=(const String& str);

    /// intern the text and keep the shared pointer
    void Setup(const char* str);
    void Clear() { this->content = 0; }
    bool IsValid() const { return 0 != this->content; }

    /// the shared text, null for the invalid atom
    const char* Value() const { return this->content; }
    const char* AsCharPtr() const { return this->content; }
    String AsString() const;

    bool operator==(const StringAtom& rhs) const { return this->content == rhs.content; }
    bool operator!=(const StringAtom& rhs) const { return this->content != rhs.content; }
    /// false for the invalid atom
    bool operator==(const char* rhs) const;
    bool operator!=(const char* rhs) const { return !(*this == rhs); }
    /// by pointer: a fixed but arbitrary order
    bool operator<(const StringAtom& rhs) const { return this->content < rhs.content; }
    bool operator>(const StringAtom& rhs) const { return this->content > rhs.content; }

    /// non-negative, from the pointer
    IndexT HashCode() const { return (IndexT)(((uintptr_t)this->content >> 4) & 0x7fffffff); }

private:
    const char* content;
};
} // namespace Util
