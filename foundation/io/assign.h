#pragma once
//------------------------------------------------------------------------------
/**
    @class IO::Assign

    One assign: a name and the path it stands for. The path may begin with
    another assign ("export:meshes") or be a "file://" URI text.
*/
#include "foundation/core/debug.h"
#include "foundation/util/keyvaluepair.h"
#include "foundation/util/string.h"

namespace IO
{
class Assign : public Util::KeyValuePair<Util::String, Util::String>
{
public:
    Assign() {}
    Assign(const Util::String& name, const Util::String& path)
        : Util::KeyValuePair<Util::String, Util::String>(name, path)
    {
        z_assert(name.IsValid());
        z_assert(path.IsValid());
    }
    const Util::String& GetName() const
    {
        z_assert(this->Key().IsValid());
        return this->Key();
    }
    const Util::String& GetPath() const { return this->Value(); }
};
} // namespace IO
