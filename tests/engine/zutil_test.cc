/*
 * Checks the C-style helpers for pattern matching, bounded string copies, four-character codes and
 * shared libraries. Ordinary inputs are compared by result, while misuse must end the process with
 * a given message.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "engine/kernel/zutil.h"
#include "foundation/memory/memory.h"

TEST(zUtil, StrMatch)
{
    struct { const char* str; const char* pat; bool match; } table[] = {
        { "abc", "a*", true }, { "abc", "*c", true }, { "abc", "a?c", true },
        { "abc", "[a-c]bc", true }, { "abc", "[c-a]bc", true }, { "abc", "*", true },
        { "abc", "ab", false }, { "abc", "a?", false }, { "abc", "[bc]bc", false },
        { "", "*", true }, { "", "?", false }, { "", "", true },
        { "a*c", "a\\*c", true }, { "abc", "a\\*c", false }, { "a", "a\\", false },
        { "abc", "[]bc", false }, { "a", "[ab", true }, { "abc", "[ab", false }, { "x", "[ab", false },
        { "file.txt", "*.t?t", true }, { "aXb", "a*b*", true }, { "ABC", "abc", false },
    };
    // The pattern must cover the whole text. A range works in either direction, an empty set
    // matches nothing, and a set without its closing bracket ends with the pattern, so "[ab"
    // matches "a" but not "abc".
    for (auto& t : table)
    {
        EXPECT_EQ(t.match, z_strmatch(t.str, t.pat)) << t.str << " ~ " << t.pat;
    }
}

TEST(zUtil, StringCopies)
{
    char buf[4];
    // The size counts the terminating zero, so 4 bytes keep three characters.
    z_strncpy(buf, "0123456789", sizeof(buf));
    EXPECT_STREQ("012", buf);
    char cat[8] = "ab";
    z_strcat(cat, "cdef", sizeof(cat));
    EXPECT_STREQ("abcdef", cat);
    char* dup = z_strdup("copy");
    EXPECT_STREQ("copy", dup);
    // The copy belongs to the caller and has to be freed from this same heap.
    Memory::Free(Memory::StringDataHeap, dup);
}

TEST(zUtilDeathTest, Misuse)
{
    char cat[4] = "ab";
    EXPECT_DEATH(z_strcat(cat, "c", sizeof(cat)), "l < dest_size");
    EXPECT_DEATH(z_strdup(0), "0 != from");
    EXPECT_DEATH(z_fourcc("abc"), "strlen\\(str\\) == 4");
    // A null name opens the running program itself.
    void* self = z_dllopen(0);
    ASSERT_NE(nullptr, self);
    EXPECT_DEATH(z_dllsymbol(self, "no_such_symbol_here"), "z_dllsymbol\\(no_such_symbol_here\\) failed!");
    z_dllclose(self);
}

TEST(zUtil, FourCCAndLibraries)
{
    // 'G' is 0x47 and fills the lowest byte, 'T' is 0x54 and fills the highest.
    EXPECT_EQ(0x54435247u, z_fourcc("GRCT"));   // first character lowest
    EXPECT_STREQ("GRCT", z_fourcctostr(z_fourcc("GRCT")));
    EXPECT_STREQ("TCRG", z_fourcctostr(('G' << 24) | ('R' << 16) | ('C' << 8) | 'T'));
    // A missing library is reported by a null handle, whereas a missing symbol ends the process.
    EXPECT_EQ(nullptr, z_dllopen("libdoes-not-exist.so"));
    void* m = z_dllopen("libm.so.6");
    ASSERT_NE(nullptr, m);
    EXPECT_NE(nullptr, z_dllsymbol(m, "cos"));
    z_dllclose(m);
}
