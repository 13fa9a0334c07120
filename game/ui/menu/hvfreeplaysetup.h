#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::HvFreePlaySetup

    What the free-play screen and its extended options do with the
    free-play settings of Managers::HvFreeplayManager, apart from their
    controls: the game-mode texts, the start and continue questions, the
    summary of a saved match read back into the settings, the player-name
    rule, the choice captions and the folder listings of the profile's
    programs, balancing sets and texture sets. Locale texts and the profile
    name come through MetaHost(); names in the settings are in the ANSI code
    page, every text returned for a control or a question is UTF-8.

    @class UI::HvMatchSummary
    The summary of a saved match: the session header's CurrentPlayer,
    Session_ID, MapName, SessionType and ProfileName (ANSI), then per client
    setup its name (ANSI), client type and program, and the match's
    FreeplaySettings row. As text it is one field per value, each ended by
    ":" (a ":" or "%" inside a value written as "%3A" or "%25"), empty
    fields kept in place: header fields 0 to 4, then the names.
*/
#include "engine/util/zstring.h"
#include "foundation/util/array.h"

namespace UI
{
class HvMatchSummary
{
public:
    zString currentPlayer;
    zString sessionId;
    zString mapName;
    zString sessionType;
    zString profileName;
    Util::Array<zString> names;
    Util::Array<int> clientTypes;
    Util::Array<zString> programs;
    zString freeplaySettings;

    /// the ":"-ended fields
    zString ToText() const;
    /// fields of a summary text, empty ones kept, escapes undone
    static Util::Array<zString> SplitText(const zString& text);
};

class HvFreePlaySetup
{
public:
    /// the mode key of a pair of client types; empty for a pair without a mode
    static const char* ModeKey(int type1, int type2);
    /// the localised mode text of the settings' client types; computer
    /// players get their locale names in the settings
    static zString GetGameModeText();
    /// a program path other than empty and "NONE"
    static bool HasProgram(const zString& program);
    /// the name of a computer seat: an opponent program's file name (ANSI,
    /// without "-", ":" and ".exe", at most MaxPlayerNameChars), else the
    /// locale text of the key
    static zString ComputerName(int clientType, const zString& program, const char* localeKey);
    /// most characters of a player name
    static const int MaxPlayerNameChars = 13;
    /// the start question for a map: the mode text is made first, so the
    /// names shown are those the match starts with, in their seats
    static zString StartQuestion(const zString& mapName);
    /// the question whether to continue a saved match whose settings are read
    static zString ContinueQuestion();

    /// "user:Halvane/profiles/<profile>/save/<map>.hvs"
    static zString SavedGamePath(const zString& mapName);
    /// the map has a saved game of at least one byte
    static bool HasSavedGame(const zString& mapName);
    /// the summary of a session document; false with the reason when the
    /// text is no session with a header and two client setups
    static bool ReadSessionSummary(const zString& xml, HvMatchSummary& summary, zString& error);
    /// the saved match's players, client types, programs and sets into the
    /// free-play settings; false (settings unchanged) with the reason when
    /// the file cannot be read
    static bool ReadSavedMatchSettings(const zString& path, zString& error);
    /// the summary's players into the free-play settings
    static void ApplySummary(const HvMatchSummary& summary);

    /// characters a typed player name may hold: no "-" or ":"
    static bool IsValidPlayerName(const zString& utf8Name);
    /// the name without "-" and ":"
    static zString CleanPlayerName(const zString& utf8Name);

    /// most characters a choice caption shows
    static const int MaxCaptionChars = 14;
    /// the caption of a choice: cut before ".exe", then to MaxCaptionChars
    /// characters, never inside a UTF-8 sequence
    static zString ChoiceCaption(const zString& utf8Text);

    /// "user:Halvane/profiles/<profile>"
    static zString ProfileFolder();
    /// a file can be made (and is removed again) in the profile folder
    static bool CanWriteProfileFolder();
    /// full paths of the sub-folders of a folder below the profile folder
    static Util::Array<zString> ScanSetFolders(const char* subFolder);
    /// full paths of the programs in the profile's "/export/ai/": regular
    /// files the user may run
    static Util::Array<zString> ScanPrograms();
};
} // namespace UI
