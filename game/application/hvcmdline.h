#pragma once
//------------------------------------------------------------------------------
/**
    @class HvCmdLine

    The game's command line. The program entry joins its arguments into one
    raw text (HvCmdLine::Join) and splits that text again into at most 64
    entries (HvCmdLine::Split): entry 0 is the placeholder "invalid", blanks
    and tabs separate entries, a pair of double quotes keeps blanks inside
    one entry. Single quotes have no meaning to the split; the "-map"
    option reads its name between single quotes from the raw text instead.

    @class HvStartOptions

    The game's own options, read from the entries and the raw text:
    "-language CODE", "-map 'NAME'", "-profile NAME", "-novideo" and
    match files ("*.hvs", the last one wins). Map and profile names become
    parts of paths; a name with "/", "\", ".." or a control character is
    refused with a message.
*/
#include "engine/util/zstring.h"
#include "foundation/util/array.h"

namespace HvCmdLine
{
enum { MaxEntries = 64 };

/// the entries of a raw command-line text; entry 0 is "invalid"
Util::Array<zString> Split(const char* text);
/// the program's arguments (argv[1] on) as one text, each entry holding a
/// blank or tab (or empty) in double quotes
zString Join(int argc, const char* const* argv);
/// index of the first entry equal to the name; 0 when there is none
int Find(const Util::Array<zString>& entries, const char* name);
/// true for a name that may become one part of a path
bool IsSafeName(const zString& name);
} // namespace HvCmdLine

struct HvStartOptions
{
    /// 1 English, 0 German
    int language = 0;
    /// "-map" was given (the window is not full screen then)
    bool mapOption = false;
    zString startMapName;
    zString startProfileName;
    bool noVideo = false;
    bool matchFileAtStart = false;
    zString matchFileName;
    /// refusals of malformed values, one line each
    Util::Array<zString> messages;
    /// a mistake that fails the start (a start map that cannot be one)
    zString startRefusal;

    /// reads the options; enLangExists tells whether "en.lang" lies in "bin:"
    static HvStartOptions Parse(const Util::Array<zString>& entries, const zString& rawText, bool enLangExists);
};
