//------------------------------------------------------------------------------
//  continue_journal_fuzz.cc
//
//  The journal beside a profile's continue pair is read back after a stop,
//  from a folder the user owns: whatever it holds, a journal that reads
//  names only the pair's own files (recovery renames and removes nothing
//  else), at most one new text and one new database in that order, and it
//  reads back the same from the text written for it.
//------------------------------------------------------------------------------
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <regex>
#include <string>
#include "game/managers/session/hvcontinuefiles.h"

namespace
{
void
Fail(const char* what, const std::string& detail)
{
    fprintf(stderr, "continue_journal_fuzz: %s: %s\n", what, detail.c_str());
    __builtin_trap();
}

bool
Same(const Managers::HvContinueFiles::Journal& a, const Managers::HvContinueFiles::Journal& b)
{
    if (a.numMoves != b.numMoves || a.dropDatabase != b.dropDatabase || a.aside != b.aside)
    {
        return false;
    }
    for (int i = 0; i < a.numMoves; i++)
    {
        if (a.moves[i].from != b.moves[i].from || a.moves[i].to != b.moves[i].to || a.moves[i].inode != b.moves[i].inode)
        {
            return false;
        }
    }
    return true;
}
} // namespace

extern "C" int
LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Managers::HvContinueFiles;
    const std::string text((const char*)data, size);
    HvContinueFiles::Journal journal;
    if (!HvContinueFiles::ReadJournal(text, journal))
    {
        return 0;
    }
    static const std::regex newText("\\.continue\\.hvs\\.[0-9]+");
    static const std::regex newDatabase("\\.continue\\.db4\\.[0-9]+");
    static const std::regex aside("\\.continue\\.db4\\.[0-9]+\\.old");
    if (journal.numMoves < 1 || journal.numMoves > 2)
    {
        Fail("moves", std::to_string(journal.numMoves));
    }
    for (int i = 0; i < journal.numMoves; i++)
    {
        const HvContinueFiles::Journal::Move& m = journal.moves[i];
        const bool text0 = 0 == i && std::regex_match(m.from, newText) && m.to == "continue.hvs";
        const bool db1 = 1 == i && std::regex_match(m.from, newDatabase) && m.to == "continue.db4";
        if (!(text0 || db1) || 0 == m.inode)
        {
            Fail("a move names another file", m.from + " -> " + m.to);
        }
    }
    if (journal.dropDatabase && (2 == journal.numMoves || !std::regex_match(journal.aside, aside)))
    {
        Fail("the database's going names another file", journal.aside);
    }
    if (!journal.dropDatabase && !journal.aside.empty())
    {
        Fail("an aside name without the database's going", journal.aside);
    }
    HvContinueFiles::Journal again;
    if (!HvContinueFiles::ReadJournal(HvContinueFiles::JournalText(journal), again) || !Same(journal, again))
    {
        Fail("the journal does not read back the same", text.substr(0, 200));
    }
    return 0;
}
