//------------------------------------------------------------------------------
//  sqlite3names.cc
//------------------------------------------------------------------------------
#include "framework/db2/sqlite3/sqlite3names.h"
#include <sqlite3.h>

namespace Db2
{
namespace Sqlite3Names
{

// Puts names and texts into SQL with a quote character around them and each such character inside
// doubled, so that it's becomes 'it''s' and cannot end the quoted part early. Bare leaves a plain
// identifier as it is and falls back on Double for the rest.
static zString
Quote(const zString& name, char quote)
{
    zString out(quote);
    const char* s = name.Get();
    for (int i = 0; i < name.Length(); i++)
    {
        char c = s[i];
        out.AppendRange(&c, 1);
        if (c == quote)
        {
            out.AppendRange(&c, 1);
        }
    }
    out.AppendRange(&quote, 1);
    return out;
}

zString Single(const zString& name) { return Quote(name, '\''); }
zString Double(const zString& name) { return Quote(name, '"'); }
zString Literal(const zString& text) { return Quote(text, '\''); }

zString
Bare(const zString& name)
{
    const char* s = name.Get();
    // An empty name or a leading digit, as in 2nd, does not make a plain identifier.
    bool plain = name.Length() > 0 && !(s[0] >= '0' && s[0] <= '9');
    for (int i = 0; plain && (i < name.Length()); i++)
    {
        char c = s[i];
        plain = (c == '_') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    }
    // A name such as Order passes the letter test but is a keyword, and unquoted it would be a
    // syntax error.
    if (plain && !sqlite3_keyword_check(s, name.Length()))
    {
        return name;
    }
    return Double(name);
}

} // namespace Sqlite3Names
} // namespace Db2
