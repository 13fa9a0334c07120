//------------------------------------------------------------------------------
//  uri.cc
//------------------------------------------------------------------------------
#include "foundation/io/uri.h"

#include <cctype>
#include <cstring>
#include "foundation/core/debug.h"
#include "foundation/io/assignregistry.h"
#include "foundation/io/win360/win360fswrapper.h"

namespace IO
{
using Util::String;

//------------------------------------------------------------------------------
static String
Range(const char* from, const char* to)
{
    String s;
    if (to > from)
    {
        s.Set(from, (int)(to - from));
    }
    return s;
}

//------------------------------------------------------------------------------
/// true when the path begins with a drive letter ("C:" or "C:/...")
static bool
StartsWithDrive(const char* p)
{
    // "C:" and "C:/x" match, "C:x" and "ab:/x" do not. The tests run left to right, so a short
    // string is never read past its terminator. The cast is needed because isalpha is undefined
    // for negative char values.
    return isalpha((unsigned char)p[0]) && p[1] == ':' && (p[2] == 0 || p[2] == '/');
}

//------------------------------------------------------------------------------
URI::URI() : isEmpty(true)
{
}

//------------------------------------------------------------------------------
URI::URI(const String& s) : isEmpty(true)
{
    this->Split(s);
}

//------------------------------------------------------------------------------
URI::URI(const char* s) : isEmpty(true)
{
    this->Split(String(s));
}

//------------------------------------------------------------------------------
bool
URI::operator==(const URI& rhs) const
{
    if (this->isEmpty && rhs.isEmpty)
    {
        return true;
    }
    return (this->isEmpty == rhs.isEmpty) && (this->scheme == rhs.scheme) &&
           (this->userInfo == rhs.userInfo) && (this->host == rhs.host) &&
           (this->port == rhs.port) && (this->localPath == rhs.localPath) &&
           (this->fragment == rhs.fragment) && (this->query == rhs.query);
}

//------------------------------------------------------------------------------
bool
URI::operator!=(const URI& rhs) const
{
    return !(*this == rhs);
}

//------------------------------------------------------------------------------
void
URI::Clear()
{
    this->isEmpty = true;
    this->scheme.Clear();
    this->userInfo.Clear();
    this->host.Clear();
    this->port.Clear();
    this->localPath.Clear();
    this->fragment.Clear();
    this->query.Clear();
}

//------------------------------------------------------------------------------
bool
URI::Split(const String& s)
{
    z_assert(s.IsValid());
    // Old components go first, since the branches below set only those they find.
    this->Clear();
    // The flag drops before parsing, so a split that returns false still leaves a non-empty URI
    // with the components set up to that point. The constructors ignore the result, so it is
    // Split's return value, not IsValid, that tells whether a text was well formed.
    this->isEmpty = false;

    String text;
    // URIs can be built before the assign registry exists; the text is then split as given.
    if (AssignRegistry::HasInstance())
    {
        text = AssignRegistry::Instance()->ResolveAssignsInString(s);
    }
    else
    {
        text = s;
    }
    // Tested again after resolving, because the resolved text is a different string from the one
    // asserted above.
    if (text.IsEmpty())
    {
        this->scheme = "file";
        return false;
    }

    const char* str = text.AsCString();
    const char* colon = strchr(str, ':');
    // A colon at index 1 after a letter is a drive, so "C:/x" stays whole as the local path. In
    // this branch "#" and "?" are not split off either: "a#b" is a local path of three characters.
    if ((0 == colon) || ((colon - str == 1) && Win360::Win360FSWrapper::IsDeviceName(Range(str, colon))))
    {
        this->scheme = "file";
        this->localPath = text;
        return true;
    }
    this->scheme = Range(str, colon);
    // The second slash is looked at only when the first is there, which keeps the read inside the
    // string when the colon is its last character.
    if (!(colon[1] == '/' && colon[2] == '/'))
    {
        // "file:" followed by a relative path
        if ((this->scheme == "file") && (colon[1] != 0))
        {
            this->localPath = String(colon + 1);
            return true;
        }
        return false;
    }

    // authority runs up to the next slash, the path follows it
    const char* authStart = colon + 3;
    const char* slash = strchr(authStart, '/');
    const char* authEnd = slash ? slash : authStart + strlen(authStart);
    const char* portColon = (const char*)memchr(authStart, ':', authEnd - authStart);
    const char* at = (const char*)memchr(authStart, '@', authEnd - authStart);
    const char* hostEnd = authEnd;
    if (portColon)
    {
        // A colon ahead of the "@", as in "user:word@host", is refused: the first colon is taken
        // as the start of the port, which must come after the user part.
        if (at && at > portColon)
        {
            return false;
        }
        this->port = Range(portColon + 1, authEnd);
        // The host ends where the port begins: "u@h:80" gives user u, host h and port 80.
        hostEnd = portColon;
    }
    if (at)
    {
        this->userInfo = Range(authStart, at);
        this->host = Range(at + 1, hostEnd);
    }
    else
    {
        this->host = Range(authStart, hostEnd);
    }

    if (slash)
    {
        const char* pathStart = slash + 1;
        const char* pathEnd = pathStart + strlen(pathStart);
        // The query is cut off first because it comes last in the text: "a#f?k=1" gives query k=1,
        // then fragment f, then path a. A "#" behind the "?" is the reverse order and is refused.
        const char* q = strchr(pathStart, '?');
        if (q)
        {
            if (strchr(q, '#'))
            {
                return false;
            }
            this->query = String(q + 1);
            pathEnd = q;
        }
        // The search ends at pathEnd, which by now excludes the query.
        const char* h = (const char*)memchr(pathStart, '#', pathEnd - pathStart);
        if (h)
        {
            this->fragment = Range(h + 1, pathEnd);
            pathEnd = h;
        }
        String path = Range(pathStart, pathEnd);
        if (this->userInfo.IsEmpty() && this->host.IsEmpty() && this->port.IsEmpty() &&
            !StartsWithDrive(path.AsCString()))
        {
            // empty authority: an absolute POSIX path keeps its slash
            this->localPath = Range(slash, pathEnd);
        }
        else
        {
            this->localPath = path;
        }
    }
    return true;
}

//------------------------------------------------------------------------------
String
URI::BuildString(bool forLog) const
{
    // A cleared or default-built URI has no text form; callers test IsEmpty first.
    z_assert(!this->IsEmpty());
    String str;
    str.Reserve(256);
    bool noAuthority = this->userInfo.IsEmpty() && this->host.IsEmpty() && this->port.IsEmpty();
    bool relativeFile = (this->scheme == "file") && noAuthority && this->localPath.IsValid() &&
                        (this->localPath.AsCString()[0] != '/') && !StartsWithDrive(this->localPath.AsCString());
    if (this->scheme.IsValid())
    {
        str.Append(this->scheme);
        str.Append(relativeFile ? ":" : "://");
    }
    if (this->userInfo.IsValid())
    {
        str.Append(this->userInfo);
        str.Append("@");
    }
    if (this->host.IsValid())
    {
        str.Append(this->host);
    }
    if (this->port.IsValid())
    {
        str.Append(":");
        str.Append(this->port);
    }
    if (this->localPath.IsValid())
    {
        if (!relativeFile && !(noAuthority && this->localPath.AsCString()[0] == '/'))
        {
            str.Append("/");
        }
        str.Append(this->localPath);
    }
    // The fragment must precede the query, since Split refuses the other order.
    if (this->fragment.IsValid())
    {
        str.Append("#");
        str.Append(this->fragment);
    }
    if (this->query.IsValid())
    {
        if (!forLog)
        {
            str.Append("?");
            str.Append(this->query);
        }
        else
        {
            Util::Array<String> tokens;
            this->query.Tokenize("&", tokens);
            bool first = true;
            for (int i = 0; i < tokens.Size(); i++)
            {
                // The test is on the start of the token, key and equals sign together:
                // "a=1&pwd=x&b=2" is written as "?a=1&b=2".
                if (0 == strncmp(tokens[i].AsCString(), "pwd=", 4))
                {
                    continue;
                }
                // The flag changes only when a token is written, so a skipped first token still
                // leaves "?" in front of the next one, and a query of nothing else leaves no "?"
                // at all.
                str.Append(first ? "?" : "&");
                str.Append(tokens[i]);
                first = false;
            }
        }
    }
    return str;
}

//------------------------------------------------------------------------------
String
URI::AsString() const
{
    return this->BuildString(false);
}

//------------------------------------------------------------------------------
String
URI::AsLogString() const
{
    return this->BuildString(true);
}

//------------------------------------------------------------------------------
void URI::SetScheme(const String& s) { this->isEmpty = false; this->scheme = s; }
// Like the other setters, this marks the URI as non-empty even when the string is empty, and
// stores the text as it is, without splitting it or resolving assigns.
void URI::SetUserInfo(const String& s) { this->isEmpty = false; this->userInfo = s; }
void URI::SetHost(const String& s) { this->isEmpty = false; this->host = s; }
void URI::SetPort(const String& s) { this->isEmpty = false; this->port = s; }
void URI::SetLocalPath(const String& s) { this->isEmpty = false; this->localPath = s; }
void URI::SetFragment(const String& s) { this->isEmpty = false; this->fragment = s; }
void URI::SetQuery(const String& s) { this->isEmpty = false; this->query = s; }

//------------------------------------------------------------------------------
void
URI::AppendLocalPath(const String& pathComponent)
{
    z_assert(pathComponent.IsValid());
    this->isEmpty = false;
    // The separator is added unconditionally: a and b give a/b, and an empty local path becomes
    // /b.
    this->localPath.Append("/");
    this->localPath.Append(pathComponent);
}

//------------------------------------------------------------------------------
String
URI::GetTail() const
{
    String str = this->localPath;
    if (this->fragment.IsValid())
    {
        str.Append("#");
        str.Append(this->fragment);
    }
    if (this->query.IsValid())
    {
        str.Append("?");
        str.Append(this->query);
    }
    return str;
}

//------------------------------------------------------------------------------
String
URI::GetHostAndLocalPath() const
{
    // User and port are left out, as they mean nothing in a file path. Without a host the local
    // path is returned unchanged, with its leading slash if it has one.
    if (this->host.IsValid())
    {
        String str("//");
        str.Append(this->host);
        str.Append("/");
        str.Append(this->localPath);
        return str;
    }
    return this->localPath;
}

//------------------------------------------------------------------------------
Util::Dictionary<String, String>
URI::ParseQuery() const
{
    Util::Dictionary<String, String> result;
    Util::Array<String> tokens;
    this->query.Tokenize("&", tokens);
    for (int i = 0; i < tokens.Size(); i++)
    {
        Util::Array<String> kv;
        // Only tokens that split into exactly two parts count: "a=1&flag" yields the single pair a
        // and 1.
        if (2 == tokens[i].Tokenize("=", kv))
        {
            result.Add(kv[0], kv[1]);
        }
    }
    return result;
}
} // namespace IO
