#pragma once
//------------------------------------------------------------------------------
/**
    @class Managers::HvContinueFiles

    The profile's continue pair, "continue.hvs" (the match text) and
    "continue.db4" (a copy of its "game.db4"), is written in one step on
    every road that keeps a match: both files are made beside their places
    and renamed together, so that Continue never finds one match's text
    beside another's database. Without a "game.db4" a kept "continue.db4"
    goes in the same step.
*/
#include <functional>
#include "engine/util/zstring.h"

namespace Managers
{
class HvContinueFiles
{
public:
    /// writes the match file at the path it is given (a file server path)
    typedef std::function<bool(const zString& path)> MatchWriter;

    /// the profile's pair from the match writer and "game.db4": both or
    /// neither; false with the player's message in why, both files then as
    /// they were and nothing left beside them
    static bool Write(const zString& profile, const MatchWriter& writeMatch, zString& why);
    /// a committed snapshot of an SQLite database through a temporary file
    /// renamed over the target; false with the reason in error
    static bool CopyDatabase(const zString& from, const zString& to, zString& error);
};
} // namespace Managers
