#pragma once
//------------------------------------------------------------------------------
/**
    @class IO::URI

    A resource location split into its parts:

        scheme://user@host:port/localpath#fragment?query

    Assigns are resolved before a text is split. A text without a scheme,
    or with a one-letter drive in front, is a "file" URI whose local path
    is the whole text. Nothing is escaped or unescaped.

    Absolute POSIX paths: when the authority (user, host, port) is empty,
    the local path keeps its leading slash, so that /home/x becomes
    file:///home/x and splits back to the local path /home/x. A local path
    with a drive letter (C:/x) has no leading slash. A relative local path
    of a "file" URI is written as file:data/x.xml, which splits back to
    data/x.xml.
*/
#include "foundation/util/string.h"
#include "foundation/util/dictionary.h"

namespace IO
{
class URI
{
public:
    URI();
    URI(const Util::String& s);
    URI(const char* s);

    bool operator==(const URI& rhs) const;
    bool operator!=(const URI& rhs) const;

    /// split a text into the components, resolving assigns first
    bool Split(const Util::String& s);
    /// build the text from the components
    Util::String AsString() const;
    /// like AsString, but a "pwd" key of the query is left out (for messages)
    Util::String AsLogString() const;
    bool IsEmpty() const;
    bool IsValid() const;
    void Clear();

    void SetScheme(const Util::String& s);
    const Util::String& Scheme() const;
    void SetUserInfo(const Util::String& s);
    const Util::String& UserInfo() const;
    void SetHost(const Util::String& s);
    const Util::String& Host() const;
    void SetPort(const Util::String& s);
    const Util::String& Port() const;
    void SetLocalPath(const Util::String& s);
    const Util::String& LocalPath() const;
    void AppendLocalPath(const Util::String& pathComponent);
    void SetFragment(const Util::String& s);
    const Util::String& Fragment() const;
    void SetQuery(const Util::String& s);
    const Util::String& Query() const;

    /// local path, then "#" fragment and "?" query where present
    Util::String GetTail() const;
    /// the path for the file system: "//host/localpath" or the local path
    Util::String GetHostAndLocalPath() const;
    /// the query's key=value pairs
    Util::Dictionary<Util::String, Util::String> ParseQuery() const;

private:
    Util::String BuildString(bool forLog) const;

    bool isEmpty;
    Util::String scheme;
    Util::String userInfo;
    Util::String host;
    Util::String port;
    Util::String localPath;
    Util::String fragment;
    Util::String query;
};

//------------------------------------------------------------------------------
inline bool URI::IsEmpty() const { return this->isEmpty; }
inline bool URI::IsValid() const { return !this->isEmpty; }
inline const Util::String& URI::Scheme() const { return this->scheme; }
inline const Util::String& URI::UserInfo() const { return this->userInfo; }
inline const Util::String& URI::Host() const { return this->host; }
inline const Util::String& URI::Port() const { return this->port; }
inline const Util::String& URI::LocalPath() const { return this->localPath; }
inline const Util::String& URI::Fragment() const { return this->fragment; }
inline const Util::String& URI::Query() const { return this->query; }
} // namespace IO
