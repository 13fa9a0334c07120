/*
 * Checks that equal texts interned anywhere in the process yield one shared pointer. Atoms are
 * looked up in a table local to the thread, where one exists, and in a global table that the
 * threads share. The tests compare pointers across threads, inspect both tables directly and
 * confirm that their entries are strictly sorted. Threads come in three kinds here: foundation
 * threads that bring a local table, standard threads that create one, and a standard thread with
 * none. Direct walks through the global table happen between Lock and Unlock.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#include "foundation/core/coreserver.h"
#include "foundation/core/ptr.h"
#include "foundation/threading/thread.h"
#include "foundation/util/globalstringatomtable.h"
#include "foundation/util/localstringatomtable.h"
#include "foundation/util/string.h"
#include "foundation/util/stringatom.h"

using namespace Util;

namespace {

// the global table's entries are sorted and unique
void ExpectSortedUnique(const StringAtomTableBase& t)
{
    // Strictly ascending neighbours prove both order and uniqueness. Tables with fewer than two
    // entries pass without a comparison.
    for (IndexT i = 1; i < t.GetNumEntries(); i++)
        ASSERT_LT(std::strcmp(t.GetEntry(i - 1), t.GetEntry(i)), 0) << i;
}

// interns a list of texts on a foundation thread, which brings its own cache
class InternThread : public Threading::Thread
{
public:
    // Must be set before Start, and the vector has to outlive the thread's work. The other members
    // are the thread's results, to be read after Stop; ptrs runs parallel to the texts.
    const std::vector<std::string>* texts = 0;
    std::vector<const char*> ptrs;
    bool hadLocal = false;
    bool cachedAll = false;

protected:
    void DoWork() override
    {
        this->hadLocal = LocalStringAtomTable::HasInstance();
        for (const std::string& t : *this->texts) this->ptrs.push_back(StringAtom(t.c_str()).Value());
        // Starting from hadLocal keeps the loop from asking for a local table that does not exist.
        // The loop queries that table alone, so a match shows that the atom was cached in this
        // thread.
        bool all = this->hadLocal;
        for (size_t i = 0; all && i < this->texts->size(); i++)
            all = LocalStringAtomTable::Instance()->Find((*this->texts)[i].c_str()) == this->ptrs[i];
        this->cachedAll = all;
    }
};

} // namespace

TEST(StringAtom, EqualTextsShareOnePointer)
{
    StringAtom a("atomtest.walk");
    StringAtom b(String("atomtest.walk"));
    // The temporary string dies at the end of this statement, so the atom cannot depend on the
    // caller's memory.
    StringAtom c(std::string("atomtest.walk").c_str());
    EXPECT_EQ(a.Value(), b.Value());
    EXPECT_EQ(a.Value(), c.Value());
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a == "atomtest.walk");
    EXPECT_FALSE(a == "atomtest.wal");

    StringAtom upper("AtomTest.Walk");
    EXPECT_NE(a.Value(), upper.Value());
    EXPECT_TRUE(a != upper);
    EXPECT_EQ(a.HashCode(), b.HashCode());
    EXPECT_EQ(String("atomtest.walk"), a.AsString());

    StringAtom copy = a;
    EXPECT_EQ(a.Value(), copy.Value());
    copy = "atomtest.run";
    EXPECT_STREQ("atomtest.run", copy.Value());

    // The empty text is a real atom, distinct from the invalid one that a null pointer gives.
    StringAtom empty("");
    EXPECT_TRUE(empty.IsValid());
    EXPECT_TRUE(empty == "");
}

TEST(StringAtom, NullGivesTheInvalidAtom)
{
    // The cast picks the constructor for C strings. The result equals a default atom but no text,
    // not even the empty one.
    StringAtom n((const char*)0);
    StringAtom d;
    EXPECT_FALSE(n.IsValid());
    EXPECT_TRUE(n == d);
    EXPECT_FALSE(n == "");
    EXPECT_FALSE(n == "x");
    EXPECT_FALSE(StringAtom("x") == (const char*)0);
}

TEST(StringAtom, TablesStaySorted)
{
    // Interned out of order on purpose, so that the tables have to place "a" before an existing
    // "b".
    StringAtom("atomtest.sort.b");
    StringAtom("atomtest.sort.a");
    StringAtom("atomtest.sort.c");
    GlobalStringAtomTable* g = GlobalStringAtomTable::Instance();
    g->Lock();
    ExpectSortedUnique(*g);
    const char* pa = g->Find("atomtest.sort.a");
    const char* pb = g->Find("atomtest.sort.b");
    const char* pc = g->Find("atomtest.sort.c");
    g->Unlock();
    ASSERT_TRUE(pa && pb && pc);
    GlobalStringAtomTable::DebugInfo info = g->GetDebugInfo();
    // Adjacent indices show that the three lie side by side, with nothing sorted in between.
    IndexT ia = info.strings.FindIndex(pa), ib = info.strings.FindIndex(pb), ic = info.strings.FindIndex(pc);
    EXPECT_TRUE(ia + 1 == ib && ib + 1 == ic);
    EXPECT_EQ(32768, info.chunkSize);
    // An oversized text gets a larger chunk of its own, so the total may exceed the number of
    // chunks times the normal size.
    EXPECT_GE(info.allocSize, (size_t)info.numChunks * 32768);
    EXPECT_LE(info.usedSize, info.allocSize);
    EXPECT_TRUE(info.growthEnabled);

    LocalStringAtomTable* local = LocalStringAtomTable::Instance();
    ExpectSortedUnique(*local);
    EXPECT_EQ(pb, local->Find("atomtest.sort.b"));
}

TEST(StringAtom, LongTextsAreStoredWhole)
{
    // With its terminator this takes 32767 bytes, one less than a chunk.
    std::string longest(32766, 'q');
    StringAtom a(longest.c_str());
    EXPECT_EQ(longest, a.Value());
    // beyond the chunk: a chunk of its own, nothing overrun
    std::string huge(100000, 'r');
    // A different last character exposes a copy that was cut short.
    huge[99999] = 's';
    StringAtom h(huge.c_str());
    EXPECT_EQ(huge, h.Value());
    StringAtom after("atomtest.after-huge");
    EXPECT_STREQ("atomtest.after-huge", after.Value());
    EXPECT_EQ(h.Value(), StringAtom(huge.c_str()).Value());
    EXPECT_EQ(longest, a.Value());
}

TEST(StringAtom, TwoThreadsGetTheSamePointers)
{
    const int n = 2000;
    std::vector<std::string> texts;
    for (int i = 0; i < n; i++) texts.push_back("atomtest.thread." + std::to_string(i));
    std::vector<const char*> ptrs[2];
    bool cachedAll[2] = { false, false };
    auto work = [&](int which) {
        LocalStringAtomTable local;  // what a foundation thread sets up on start
        std::vector<const char*>& out = ptrs[which];
        // Sized up front because the second thread fills its slots from the back.
        out.resize(n);
        // the two threads walk the texts in opposite orders
        for (int k = 0; k < n; k++) {
            // With 2000 texts, thread 0 starts at 0 and thread 1 at 1999, so each meets texts that
            // the other has already added as well as new ones.
            int i = which ? (n - 1 - k) : k;
            out[i] = StringAtom(texts[i].c_str()).Value();
        }
        bool all = true;
        for (int i = 0; i < n; i++) all = all && (local.Find(texts[i].c_str()) == out[i]);
        cachedAll[which] = all;
        // cached lookups give the same pointer again
        for (int i = 0; i < n; i += 97) all = all && (StringAtom(texts[i].c_str()).Value() == out[i]);
        cachedAll[which] = all;
    };
    // Each thread writes only its own element of ptrs and cachedAll, and both are joined before
    // the results are read, so no lock is needed.
    std::thread t0(work, 0), t1(work, 1);
    t0.join();
    t1.join();
    EXPECT_TRUE(cachedAll[0]);
    EXPECT_TRUE(cachedAll[1]);
    for (int i = 0; i < n; i++) {
        ASSERT_EQ(ptrs[0][i], ptrs[1][i]) << i;
        ASSERT_STREQ(texts[i].c_str(), ptrs[0][i]);
    }
    // The threads and their local tables are gone by now, yet the pointers must still be valid and
    // the same.
    EXPECT_EQ(ptrs[0][5], StringAtom(texts[5].c_str()).Value());
    GlobalStringAtomTable* g = GlobalStringAtomTable::Instance();
    g->Lock();
    ExpectSortedUnique(*g);
    g->Unlock();
}

TEST(StringAtom, FoundationThreadsCacheTheirAtoms)
{
    std::vector<std::string> texts, reversed;
    // 7919 and 500 share no factor, so the numbers 0 to 499 each appear once in scattered order: i
    // = 1 gives 419.
    for (int i = 0; i < 500; i++) texts.push_back("atomtest.fthread." + std::to_string(i * 7919 % 500));
    reversed.assign(texts.rbegin(), texts.rend());
    Ptr<InternThread> a = new InternThread;
    Ptr<InternThread> b = new InternThread;
    a->texts = &texts;
    b->texts = &reversed;
    a->SetName("AtomA");
    b->SetName("AtomB");
    a->Start();
    b->Start();
    a->Stop();
    b->Stop();
    EXPECT_TRUE(a->hadLocal);
    EXPECT_TRUE(a->cachedAll);
    EXPECT_TRUE(b->cachedAll);
    for (size_t i = 0; i < texts.size(); i++) {
        // The second thread walked the reversed list, so its entry for text i sits at the mirrored
        // index.
        ASSERT_EQ(a->ptrs[i], b->ptrs[texts.size() - 1 - i]) << i;
        ASSERT_EQ(a->ptrs[i], StringAtom(texts[i].c_str()).Value());
    }
}

TEST(StringAtom, ThreadWithoutLocalTableUsesTheGlobalOne)
{
    const char* p = 0;
    // Starts as true so that the expected false can only come from the thread.
    bool hadLocal = true;
    std::thread t([&] {
        hadLocal = LocalStringAtomTable::HasInstance();
        p = StringAtom("atomtest.bare-thread").Value();
    });
    t.join();
    EXPECT_FALSE(hadLocal);
    EXPECT_EQ(p, StringAtom("atomtest.bare-thread").Value());
}

TEST(StringAtom, CoreServerNamesAreAtoms)
{
    // Owns a server only if none exists yet; one that is already running is used and left alone.
    Ptr<Core::CoreServer> own;
    if (!Core::CoreServer::HasInstance()) own = Core::CoreServer::Create();
    Core::CoreServer* cs = Core::CoreServer::Instance();
    EXPECT_EQ(StringAtom("Zephra3").Value(), cs->GetAppName());
    EXPECT_EQ(StringAtom("home:"), cs->GetRootDirectoryAtom());
}
