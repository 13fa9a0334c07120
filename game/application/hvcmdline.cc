//------------------------------------------------------------------------------
//  hvcmdline.cc
//------------------------------------------------------------------------------
#include "game/application/hvcmdline.h"
#include "game/managers/profile/hvuserprofile.h"
#include "foundation/core/debug.h"
#include <cstring>
#include <string>

namespace HvCmdLine
{
//------------------------------------------------------------------------------
/**
    Carriage return and line feed end an entry but are not skipped as
    separators, so "\r\n" leaves an empty entry between them; a text ending
    in two blanks ends in an empty entry.
*/
Util::Array<zString>
Split(const char* text)
{
    Util::Array<zString> entries;
    // Real entries begin at index 1, which leaves 0 free as Find's answer for "not there".
    entries.Append("invalid");
    std::string copy = text ? text : "";
    const char* pos = copy.c_str();
    const char* end = pos + copy.size();
    auto isEnd = [](char c) { return ' ' == c || '\r' == c || '\n' == c || '\t' == c; };
    // The limit counts the placeholder, so at most 63 entries come from the text; what follows
    // them is dropped without a message.
    while (entries.Size() < MaxEntries && pos < end)
    {
        // No check against end is needed here: the terminating zero of the copy is neither blank
        // nor tab and stops the loop. If the blanks reach the end, pos equals end and an empty
        // entry is appended below.
        while (' ' == *pos || '\t' == *pos)
        {
            pos++;
        }
        if ('"' == *pos)
        {
            pos++;
            const char* close = strchr(pos, '"');
            // Without a closing quote the opening one is still skipped and the rest is split as
            // plain text: "my map with only the leading quote gives the entries my and map.
            if (close)
            {
                entries.Append(zString(std::string(pos, close - pos).c_str()));
                // Scanning goes on right behind the closing quote, with no separator required, so
                // "a"b gives the two entries a and b.
                pos = close + 1;
                continue;
            }
        }
        const char* stop = pos;
        while (stop < end && !isEnd(*stop))
        {
            stop++;
        }
        entries.Append(zString(std::string(pos, stop - pos).c_str()));
        if (stop >= end)
        {
            break;
        }
        pos = stop + 1;
    }
    return entries;
}

//------------------------------------------------------------------------------
zString
Join(int argc, const char* const* argv)
{
    std::string text;
    for (int i = 1; i < argc; i++)
    {
        const char* a = argv[i] ? argv[i] : "";
        if (i > 1)
        {
            text += ' ';
        }
        // An empty argument needs the quotes too, or Split would skip over it as a run of blanks.
        // The arguments -map and North Pass become -map "North Pass", which Split turns back into
        // the same two entries after the placeholder.
        if (0 == a[0] || strpbrk(a, " \t"))
        {
            text += '"';
            text += a;
            text += '"';
        }
        else
        {
            text += a;
        }
    }
    return zString(text.c_str());
}

//------------------------------------------------------------------------------
int
Find(const Util::Array<zString>& entries, const char* name)
{
    // The search starts behind the placeholder and stops at the first match, so of an option given
    // twice the first one counts. Callers test the result with "> 0".
    for (int i = 1; i < entries.Size(); i++)
    {
        if (entries[i] == name)
        {
            return i;
        }
    }
    return 0;
}

//------------------------------------------------------------------------------
bool
IsSafeName(const zString& name)
{
    if (name.IsEmpty())
    {
        return false;
    }
    const char* s = name.Get();
    // The two dots are refused anywhere in the name, not only as a whole path part: "a..b" fails,
    // "a.b" passes.
    if (strstr(s, "..") || strchr(s, '/') || strchr(s, '\\'))
    {
        return false;
    }
    for (; *s; s++)
    {
        // The cast matters where char is signed: a byte such as 0xE4 would be negative there, fall
        // below 0x20 and be refused. With it, names with bytes above 0x7f pass.
        if ((unsigned char)*s < 0x20 || 0x7f == *s)
        {
            return false;
        }
    }
    return true;
}
} // namespace HvCmdLine

//------------------------------------------------------------------------------
namespace
{
/// the text between "-map '" and the next single quote; false without both
bool
MapNameInQuotes(const zString& rawText, zString& name)
{
    const char* raw = rawText.Get();
    // The option, exactly one blank and the quote must stand together in the raw text; with two
    // blanks nothing is found and the caller falls back to the split entries. On failure name is
    // left untouched.
    const char* start = raw ? strstr(raw, "-map '") : 0;
    if (!start)
    {
        return false;
    }
    start += strlen("-map '");
    const char* close = strchr(start, '\'');
    if (!close)
    {
        return false;
    }
    name = zString(std::string(start, close - start).c_str());
    return true;
}

bool
EndsWith(const zString& s, const char* suffix)
{
    const size_t n = strlen(suffix);
    // The length test comes first, since a string shorter than the suffix would put the compared
    // pointer before its start. A string equal to the suffix counts as ending in it.
    return (size_t)s.Length() >= n && 0 == strcmp(s.Get() + s.Length() - n, suffix);
}
} // namespace

//------------------------------------------------------------------------------
/**
    "-map": the name between single quotes of the raw text, so that it may
    hold blanks; when a shell took the quotes away, the entry after
    "-map" is the name.
*/
HvStartOptions
HvStartOptions::Parse(const Util::Array<zString>& entries, const zString& rawText, bool enLangExists)
{
    HvStartOptions o;
    const int n = entries.Size();
    const int lang = HvCmdLine::Find(entries, "-language");
    if (lang > 0)
    {
        // Once the option is given, enLangExists plays no part: "en" gives 1, and another code, an
        // empty value or a missing one gives 0.
        const bool hasValue = lang + 1 < n && entries[lang + 1].IsValid();
        o.language = (hasValue && entries[lang + 1] == "en") ? 1 : 0;
    }
    else
    {
        o.language = enLangExists ? 1 : 0;
    }

    const int map = HvCmdLine::Find(entries, "-map");
    if (map > 0)
    {
        o.mapOption = true;
        zString name;
        // The raw text is asked first because the split cuts a single-quoted name at its blanks:
        // -map 'North Pass' arrives as 'North and Pass', while the raw text still yields North
        // Pass. With "-map" as the last entry and no quoted name, name stays empty and is refused
        // below.
        if (!MapNameInQuotes(rawText, name) && map + 1 < n)
        {
            name = entries[map + 1];
        }
        if (HvCmdLine::IsSafeName(name))
        {
            o.startMapName = name;
        }
        else
        {
            zString msg;
            msg.Format("-map: '%s' is not a map name (no '/', '\\', '..' or control characters)",
                       Core::QuotedText(name.Get()).Get());
            // On refusal startMapName stays empty while mapOption remains true, so the two have to
            // be read separately.
            o.startRefusal = msg;
        }
    }

    const int profile = HvCmdLine::Find(entries, "-profile");
    // A "-profile" without a following entry is passed over in silence. A malformed name is milder
    // than a bad map name: it adds a message, sets no startRefusal and leaves startProfileName
    // empty.
    if (profile > 0 && profile + 1 < n)
    {
        const zString& name = entries[profile + 1];
        if (Game::HvUserProfile::IsValidProfileName(name))
        {
            o.startProfileName = name;
        }
        else
        {
            o.messages.Append(zString("-profile: ") + Game::HvUserProfile::RefusedNameMessage(name));
        }
    }

    o.noVideo = HvCmdLine::Find(entries, "-novideo") > 0;

    for (int i = 0; i < n; i++)
    {
        if (EndsWith(entries[i], ".hvs"))
        {
            o.matchFileAtStart = true;
            o.matchFileName = entries[i];
        }
    }

    // every other entry: one line, as the framework's program says it
    for (int i = 1; i < n; i++)
    {
        const zString& e = entries[i];
        if (e == "-language" || e == "-profile" || e == "-logname")
        {
            // Steps over the option's value so that it is not reported as unknown; the loop's own
            // increment then moves to the next option.
            i++;
        }
        else if (e == "-map")
        {
            // a quoted name that the split cut at its blanks
            if (i + 1 < n && entries[i + 1].Length() > 0 && '\'' == entries[i + 1][0])
            {
                i++;
                // With the entries -map, 'North, Pass' and -novideo, i moves from 'North to Pass',
                // stops at its closing quote, and the outer loop goes on with -novideo. Without a
                // closing quote it stops at the last entry.
                while (i + 1 < n && !EndsWith(entries[i], "'"))
                {
                    i++;
                }
            }
            else
            {
                i++;
            }
        }
        else if (e != "-novideo" && e != "-d3dstats" && !EndsWith(e, ".hvs"))
        {
            o.messages.Append(zString("unknown option '") + Core::QuotedText(e.Get()).Get() + "' ignored");
        }
    }
    return o;
}
