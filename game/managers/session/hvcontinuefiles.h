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

    The step is journalled: once both new files are whole, ".continue.pair"
    (written whole, through a rename) lists each new file, its target and
    its inode, and whether "continue.db4" goes; it is removed when the step
    is done. Recover finishes a step that a stop cut short (or takes it back
    when the process itself had undone part of it), so that the pair read
    afterwards is always one match's. A journal that is there but does
    not read keeps every file of its step where it is.
*/
#include <cstdint>
#include <functional>
#include <string>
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
    /// they were and nothing left beside them, or (a rename refused after
    /// a new file was in its place) the step journalled for the next
    /// recovery to finish; refused while an earlier step's journal stays
    static bool Write(const zString& profile, const MatchWriter& writeMatch, zString& why);
    /// a committed snapshot of an SQLite database through a temporary file
    /// renamed over the target; false with the reason in error
    static bool CopyDatabase(const zString& from, const zString& to, zString& error);

    /// finish or take back a step of Write that was cut short, then remove
    /// what it left beside the pair; a journal that does not read keeps the
    /// step's files while there are any; called before the pair is read or
    /// written
    static void Recover(const zString& profile);

    /// what a journal lists: names within the profile's folder
    struct Journal
    {
        struct Move
        {
            std::string from;
            std::string to;
            uint64_t inode = 0;
        };
        Move moves[2];
        int numMoves = 0;
        /// "continue.db4" goes, with its copy moved aside (may be empty)
        bool dropDatabase = false;
        std::string aside;
    };
    /// the journal's text; false when it is not a whole journal of this
    /// pair (any name but the pair's own files is refused)
    static bool ReadJournal(const std::string& text, Journal& journal);
    static std::string JournalText(const Journal& journal);

    /// the moments of Write, for tests that stop it there
    enum Moment
    {
        FilesMade,      ///< both new files whole, no journal yet
        JournalWritten, ///< the journal complete, nothing renamed
        MovedAside,     ///< the old "continue.db4" moved aside
        Renamed,        ///< the new files in place
        JournalLeft,    ///< all done but the journal's removal
    };
    typedef std::function<void(Moment)> MomentHook;
    static void SetMomentHook(const MomentHook& hook);
};
} // namespace Managers
