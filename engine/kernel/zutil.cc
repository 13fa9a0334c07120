//------------------------------------------------------------------------------
//  zutil.cc
//------------------------------------------------------------------------------
#include "engine/kernel/zutil.h"
#include "foundation/core/debug.h"
#include "foundation/memory/memory.h"
#include "platform/dynlib.h"
#include <cstring>

//------------------------------------------------------------------------------
char*
z_strdup(const char* from)
{
    z_assert(0 != from);
    // Counts the terminator so that memcpy copies it too; "abc" takes 4 bytes.
    size_t len = strlen(from) + 1;
    char* to = (char*)Memory::Alloc(Memory::StringDataHeap, len);
    memcpy(to, from, len);
    return to;
}

//------------------------------------------------------------------------------
char*
z_strncpy(char* dest, const char* src, int destSize)
{
    z_assert(dest && src && (destSize > 0));
    strncpy(dest, src, destSize);
    // strncpy writes no terminator when src fills the buffer: "hello" into 4 bytes copies "hell",
    // and this line makes it "hel".
    dest[destSize - 1] = 0;
    return dest;
}

//------------------------------------------------------------------------------
char*
z_strcat(char* dest, const char* src, int destSize)
{
    size_t l = strlen(dest) + strlen(src) + 1;
    size_t dest_size = (size_t)destSize;
    // destSize is the size of the whole buffer, not the space left. l includes the terminator and
    // the test is strict: "ab" plus "cd" gives 5, so destSize must be at least 6.
    z_assert(l < dest_size);
    strcat(dest, src);
    return dest;
}

//------------------------------------------------------------------------------
bool
z_strmatch(const char* str, const char* pat)
{
    // Each turn consumes one pattern element and one character of str; a '*' ends the loop by
    // handing the rest to recursive calls.
    for (;;)
    {
        char p = *pat;
        if (0 == p)
        {
            return 0 == *str;
        }
        // Nothing but '*' can match at the end of str. The test also keeps the cases below from
        // stepping past the terminator.
        if ((0 == *str) && ('*' != p))
        {
            return false;
        }
        switch (p)
        {
            case '*':
                if (0 == pat[1])
                {
                    return true;
                }
                // Tries the rest of the pattern on one suffix after another, the empty one
                // included: "*.n" on "a.n" fails at "a.n" and matches at ".n".
                for (const char* s = str;; s++)
                {
                    if (z_strmatch(s, pat + 1))
                    {
                        return true;
                    }
                    if (0 == *s)
                    {
                        return false;
                    }
                }
            case '?':
                break;
            case '[':
            {
                pat++;
                for (;;)
                {
                    // The set is exhausted without a hit. A ']' directly after '[' closes the set,
                    // so "[]" matches nothing.
                    if ((']' == *pat) || (0 == *pat))
                    {
                        return false;
                    }
                    if (*pat == *str)
                    {
                        break;
                    }
                    if ('-' == pat[1])
                    {
                        if (0 == pat[2])
                        {
                            return false;
                        }
                        signed char lo = (signed char)pat[0];
                        signed char hi = (signed char)pat[2];
                        signed char c = (signed char)*str;
                        // The ends may come in either order, so "[z-a]" equals "[a-z]".
                        if (((c >= lo) && (c <= hi)) || ((c >= hi) && (c <= lo)))
                        {
                            break;
                        }
                        // Together with the pat++ below this passes the whole range: in "[a-cx]"
                        // it goes from 'a' to 'x'.
                        pat += 2;
                    }
                    pat++;
                }
                // skip the rest of the set; an unclosed set ends the pattern
                while (*pat && (']' != *pat))
                {
                    pat++;
                }
                if (0 == *pat)
                {
                    // Steps back to the last character, because the pat++ after the switch would
                    // otherwise run past the terminator.
                    pat--;
                }
                break;
            }
            case '\\':
                // The next character is compared literally, so an escaped '*' matches just a star;
                // a lone backslash at the end matches nothing.
                pat++;
                if (0 == *pat)
                {
                    return false;
                }
                if (*pat != *str)
                {
                    return false;
                }
                break;
            default:
                if (p != *str)
                {
                    return false;
                }
                break;
        }
        pat++;
        str++;
    }
}

//------------------------------------------------------------------------------
void*
z_dllopen(const char* name)
{
    void* dll = Platform::LibraryOpen(name);
    if (0 == dll)
    {
        z_printf("Could not load dll '%s'\nError was:\n%s\n", Core::QuotedText(name).Get(), Platform::LibraryError());
    }
    return dll;
}

//------------------------------------------------------------------------------
void
z_dllclose(void* dll)
{
    Platform::LibraryClose(dll);
}

//------------------------------------------------------------------------------
void*
z_dllsymbol(void* dll, const char* sym)
{
    void* addr = Platform::LibrarySymbol(dll, sym);
    if (0 == addr)
    {
        z_error("z_dllsymbol(%s) failed!\n", sym);
    }
    return addr;
}

//------------------------------------------------------------------------------
uint32_t
z_fourcc(const char* str)
{
    z_assert(str);
    z_assert(strlen(str) == 4);
    // The casts to unsigned char stop bytes above 127 from being sign-extended over the higher
    // bytes. "REST" gives 0x54534552.
    return (uint32_t)(unsigned char)str[0] | ((uint32_t)(unsigned char)str[1] << 8) |
           ((uint32_t)(unsigned char)str[2] << 16) | ((uint32_t)(unsigned char)str[3] << 24);
}

//------------------------------------------------------------------------------
const char*
z_fourcctostr(uint32_t fourcc)
{
    static char buf[5];
    // Takes the bytes lowest first, as z_fourcc packed them: 0x54534552 gives "REST" again. A zero
    // byte ends the text early.
    buf[0] = (char)(fourcc & 0xff);
    buf[1] = (char)((fourcc >> 8) & 0xff);
    buf[2] = (char)((fourcc >> 16) & 0xff);
    buf[3] = (char)((fourcc >> 24) & 0xff);
    buf[4] = 0;
    return buf;
}
