//------------------------------------------------------------------------------
//  continue_journal_fuzz.cc
//
//  The journal beside a profile's continue pair is read back after a stop,
//  from a folder the user owns: whatever it holds, a journal that reads
//  names only the pair's own files (recovery renames and removes nothing
//  else), at most one new text and one new database in that order, and it
//  reads back the same from the text written for it. Recovery over it, in a
//  profile folder that holds every kind of file a step leaves: a journal
//  that does not read changes no file; one that reads only renames and
//  removes the pair's own files, and touches nothing else.
//------------------------------------------------------------------------------
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "fuzz/scratchfuzz.h"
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

zKernelServer* Kernel = 0;

/// every file below the scratch folder, by its name there, with its bytes
std::map<std::string, std::string>
Files()
{
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(ScratchFuzz::Dir()))
    {
        if (e.is_regular_file())
        {
            std::ifstream in(e.path(), std::ios::binary);
            files[e.path().string().substr(ScratchFuzz::Dir().size())] =
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return files;
}

/// the profile folder with the old pair, a step's files, the journal and
/// files that are none of the pair's, beside it and above it
void
Lay(const std::string& journal)
{
    const std::string root = ScratchFuzz::Dir() + "/Halvane/profiles/";
    std::filesystem::remove_all(ScratchFuzz::Dir() + "/Halvane");
    std::filesystem::create_directories(root + "Fuzz");
    const std::pair<const char*, std::string> files[] = {
        { "Fuzz/continue.hvs", "old text" },      { "Fuzz/continue.db4", "old database" },
        { "Fuzz/game.db4", "game" },              { "Fuzz/profile.xml", "profile" },
        { "Fuzz/.continue.hvs.42", "new text" },  { "Fuzz/.continue.db4.42", "new database" },
        { "Fuzz/.continue.db4.42.old", "aside" }, { "Fuzz/.continue.hvs.oldAbCdEf", "backup" },
        { "game.db4", "above" },                  { "Fuzz/.continue.pair", journal },
    };
    for (const auto& f : files)
    {
        std::ofstream(root + f.first, std::ios::binary) << f.second;
    }
}
} // namespace

extern "C" int
LLVMFuzzerInitialize(int*, char***)
{
    Kernel = new zKernelServer;
    ScratchFuzz::Open("continue_journal_fuzz");
    zFileServer2::Instance()->SetAssign("user", (ScratchFuzz::Dir() + "/").c_str());
    return 0;
}

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Managers::HvContinueFiles;
    const std::string text((const char*)data, size);
    HvContinueFiles::Journal journal;
    const bool reads = HvContinueFiles::ReadJournal(text, journal);
    Lay(text);
    const auto before = Files();
    HvContinueFiles::Recover("Fuzz");
    const auto after = Files();
    if (!reads && before != after)
    {
        Fail("a journal that does not read changed a file", text.substr(0, 200));
    }
    // what a recovery leaves are files it found (renamed or not), fewer
    std::set<std::string> found;
    for (const auto& f : before)
    {
        found.insert(f.second);
    }
    static const std::set<std::string> others = { "/Halvane/profiles/Fuzz/game.db4",
                                                  "/Halvane/profiles/Fuzz/profile.xml", "/Halvane/profiles/game.db4" };
    for (const std::string& name : others)
    {
        if (!after.count(name) || after.at(name) != before.at(name))
        {
            Fail("the recovery touched a file that is none of the pair's", name);
        }
    }
    for (const auto& f : after)
    {
        if (!found.count(f.second) || (!before.count(f.first) && f.first.find("/Fuzz/continue.") == std::string::npos))
        {
            Fail("the recovery made a file", f.first);
        }
    }
    if (!reads)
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
