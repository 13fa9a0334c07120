//------------------------------------------------------------------------------
//  hvcampaignmanager.cc
//  chapters, starting and advancing them; the reinforcement trigger
//------------------------------------------------------------------------------
#include "game/managers/campaign/hvcampaignmanager.h"

#include <cstdlib>
#include <map>
#include <string>
#include "engine/kernel/zfileserver2.h"
#include "engine/util/zstream.h"
#include "engine/xml/zxmlspreadsheet.h"
#include "foundation/core/debug.h"
#include "game/managers/campaign/hvachievementmanager.h"
#include "game/managers/campaign/hvfreeplaymanager.h"
#include "game/managers/campaign/hvmetahost.h"
#include "game/managers/campaign/hvtablecells.h"

// Runs the campaign: it reads the chapter table, starts, restarts, continues and advances
// chapters, and fires each chapter's scripted reinforcement. A new start goes from the chapter row
// to the name of its balancing set, then to a rewritten copy of the map in the user folder, and
// the meta host starts the match from that copy. The current chapter's number drives starting and
// advancing, while its id drives lookups by Find. LoadCavalry arms the trigger that OnFrame then
// polls, so it has to run for every chapter entered. Refusals of a start are stored in startError
// and take the start back at the host.
FoundationImplementClass(Managers::HvCampaignManager, Game::Manager);

namespace Managers
{
HvCampaignManager* HvCampaignManager::Singleton = 0;
const char* const HvCampaignManager::StoryTable = "proj:export/data/tables/db/story.xml";
const char* const HvCampaignManager::CopyFolder = "user:Halvane/export/maps/";

namespace
{
const char* const MapFolder = "proj:export/maps/";
const char* const SetFolder = "proj:export/data/tables/db/";
// Rows 0 to 2 are not data, both in the chapter table and among the map's own unit rows, so the
// first chapter and the first unit type sit at row index 3. Both readers share this constant;
// changing it for one shifts the other.
const int FirstDataRow = 3;
/// columns of a unit type row
const int UnitRowTokens = 18;
/// the tokens a balancing row's figures after its Id set, in its column
/// order: move points, min and max range, structure, max structure; its
/// last figure, the build costs, is not applied
const int NumSetFigures = 5;
// The last two entries are not ascending: the fourth figure of a set row (structure) goes to token
// 17 and the fifth (max structure) to token 16. Sorting the list would swap the two values in each
// rewritten unit row.
const int SetFigureTokens[NumSetFigures] = { 13, 14, 15, 17, 16 };

/// the letter and owner by which the map's lookup finds a unit row;
/// empty for a row too short to have them
std::string
UnitRowKey(const zString& row)
{
    // The key joins token 3 with the number in token 6, so a row whose token 3 is Tank and whose
    // token 6 is 2 gets "Tank-2". Passing the owner through atoi makes "2" and "02" the same key.
    // Seven tokens are the minimum, because token 6 is read.
    const Util::Array<zString> t = row.Tokenize("-");
    if (t.Size() <= 6)
    {
        return std::string();
    }
    return std::string(t[3].Get()) + "-" + std::to_string(atoi(t[6].Get()));
}

/// seconds the reinforcement message shows before the units come
const double CavalryMessageTime = 3.5;

/// a set or map name that may become one part of a path
bool
IsSafeName(const zString& name)
{
    // Names come from tables and are pasted between a folder and a suffix, so separators, drive
    // colons, wildcards and ".." are refused, as are empty names and names above 128 characters.
    // "map_01" passes; "a/b" and "a..b" do not.
    return name.IsValid() && name.Length() <= 128 && !name.ContainsCharFromSet("/\\:*?\"<>|")
        && name.FindStringIndex("..", 0) < 0;
}

/// the living units of player 1, or of player 2 for any other number
int
LivingUnits(int player)
{
    if (!HvAchievementManager::HasInstance())
    {
        return 0;
    }
    // Living means entered minus lost over the whole match: 12 entered and 9 lost gives 3. Without
    // an achievement manager the answer is 0, which a condition asking for 0 units cannot tell
    // from a real 0.
    const HvMapStatistics& s = HvAchievementManager::Instance()->GetStatistics();
    const int i = (1 == player) ? 0 : 1;
    return s.unitsEnteredTotal[i] - s.unitsLostTotal[i];
}
} // namespace

//------------------------------------------------------------------------------
HvCampaignManager::HvCampaignManager() :
    chapterCount(MaxChapters),
    currentChapterId("HvCampaignManagerMapNotSet"),
    currentChapter(1),
    lastChapter(1),
    campaignFinished(false),
    conditionParsed(false),
    cavalryDone(false),
    cavalryShowing(false),
    cavalryShownTime(0.0)
{
    // One instance at a time: the constructor registers itself and the destructor clears the
    // pointer, so a second manager may only be made after the first is gone. The start value of
    // currentChapterId is a placeholder, so lookups by the current id normally find nothing until
    // a chapter has been started or continued.
    z_assert(0 == Singleton);
    Singleton = this;
}

HvCampaignManager::~HvCampaignManager()
{
    z_assert(Singleton);
    Singleton = 0;
}

HvCampaignManager*
HvCampaignManager::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

void
HvCampaignManager::OnActivate()
{
    Game::Manager::OnActivate();
    zString error;
    // An unreadable table is only logged; activation goes on and the chapter list stays empty.
    if (!this->ReadChapters(StoryTable, error))
    {
        z_printf("The campaign is not available: %s\n", error.Get());
    }
}

//------------------------------------------------------------------------------
bool
HvCampaignManager::ReadChapters(const zString& path, zString& error)
{
    zXmlSpreadSheet book;
    book.SetFatalErrors(false);
    book.SetFilename(path);
    if (!zFileServer2::Instance()->FileExists(path) || !book.Open(zXmlSpreadSheet::Read))
    {
        error.Format("the chapter table '%s' could not be read (%s)", Core::QuotedText(path.Get()).Get(),
                     book.HasError() ? book.GetError().Get() : "no such file");
        return false;
    }
    zXmlTable* table = book.NumTables() > 0 ? book.GetTable(0) : 0;
    if (!table || table->NumRows() <= FirstDataRow)
    {
        error.Format("HvCampaignManager::StartChapter(): File '%s' table 1 doesn't contain data!", Core::QuotedText(path.Get()).Get());
        return false;
    }
    // Only these columns are compulsory. Condition, Action, CavalrySender, CavalryMessage,
    // NamePlayerOne, NamePlayerTwo and DialogueMusic may be absent; the text helper below then
    // yields an empty string, and a chapter without Condition or Action simply has no
    // reinforcement.
    static const char* const required[] = { "Id", "MapName", "MenuDescription", "UseInFreeplay", "MissionText",
        "BriefingText", "BriefingSpeaker", "DialogBackground", "KIBalancingSet", "MaxRounds", "DialogPosition" };
    for (const char* title : required)
    {
        if (table->FindColIndex(title) < 0)
        {
            error.Format("the chapter table '%s' has no column '%s'", Core::QuotedText(path.Get()).Get(), Core::QuotedText(title).Get());
            return false;
        }
    }
    auto text = [table](int row, const char* title) -> zString {
        const int col = table->FindColIndex(title);
        return col < 0 ? zString() : table->Cell(row, col).AsString();
    };
    // Rows are gathered in a local array and handed to the member only after the last one has
    // passed. A bad row therefore refuses the whole table and leaves the previous chapters in
    // place.
    Util::Array<HvChapter> read;
    for (int row = FirstDataRow; row < table->NumRows(); row++)
    {
        HvChapter c;
        c.Id = text(row, "Id");
        c.MapName = text(row, "MapName");
        c.MenuDescription = text(row, "MenuDescription");
        c.MissionText = text(row, "MissionText");
        c.BriefingText = text(row, "BriefingText");
        c.BriefingSpeaker = text(row, "BriefingSpeaker");
        c.KIBalancingSet = text(row, "KIBalancingSet");
        c.DialogBackground = text(row, "DialogBackground");
        c.Condition = text(row, "Condition");
        c.Action = text(row, "Action");
        c.CavalrySender = text(row, "CavalrySender");
        c.CavalryMessage = text(row, "CavalryMessage");
        c.NamePlayerOne = text(row, "NamePlayerOne");
        c.NamePlayerTwo = text(row, "NamePlayerTwo");
        c.DialogPosition = text(row, "DialogPosition");
        // A blank or non-numeric cell becomes 0, the same value GetMaxRounds gives for an unknown
        // id.
        c.MaxRounds = atoi(text(row, "MaxRounds").Get());
        c.DialogueMusic = text(row, "DialogueMusic");
        const zString free = text(row, "UseInFreeplay");
        // Any text that is not a bool word, an empty cell included, refuses the table instead of
        // counting as false. The row in the message is counted from 1, so row index 3 is reported
        // as row 4.
        if (!free.IsValidBool())
        {
            error.Format("the chapter table '%s' row %d: UseInFreeplay '%s' is no bool word", Core::QuotedText(path.Get()).Get(), row + 1,
                         Core::QuotedText(free.Get()).Get());
            return false;
        }
        c.UseInFreeplay = free.AsBool();
        read.Append(c);
    }
    this->chapters = read;
    // Rows beyond MaxChapters stay in the array and are still found by id or map name, but they
    // cannot be started by number.
    this->chapterCount = this->chapters.Size() < MaxChapters ? this->chapters.Size() : MaxChapters;
    // Setting the unchanged value again recomputes campaignFinished, which depends on the chapter
    // count that has just changed.
    this->SetLastChapter(this->lastChapter);
    return true;
}

//------------------------------------------------------------------------------
bool
HvCampaignManager::StartChapter(int number)
{
    // Chapter numbers count from 1 and the array from 0, so chapter 5 is chapters[4]. A number out
    // of range returns false without a text in startError; a refusal by PrepareChapterMatch does
    // leave one there.
    this->startError.Clear();
    if (number < 1 || number > MaxChapters)
    {
        return false;
    }
    if (number > this->chapterCount)
    {
        z_printf("HvCampaignManager: chapter %d is not in the chapter table (%d chapters)\n", number,
                 this->chapterCount);
        return false;
    }
    const HvChapter& chapter = this->chapters[number - 1];
    this->currentChapter = number;
    if (!this->PrepareChapterMatch(number - 1))
    {
        return false;
    }
    // The id, the trigger and the player names follow only once the match has been prepared. After
    // a refused start the id and the trigger are still those of the chapter before.
    this->currentChapterId = chapter.Id;
    this->LoadCavalry(chapter);
    this->HandOverNames(chapter, false);
    return true;
}

bool
HvCampaignManager::RestartChapter()
{
    this->startError.Clear();
    // Here a number outside the table goes through RefuseStart, so the caller finds a reason in
    // startError. Passing true makes PrepareChapterMatch check the map first and re-arm the
    // trigger itself, which is why nothing follows this call.
    if (this->currentChapter < 1 || this->currentChapter > this->chapterCount)
    {
        zString why;
        why.Format("Chapter %d does not start: it is not in the chapter table (%d chapters)", this->currentChapter,
                   this->chapterCount);
        this->RefuseStart(why);
        return false;
    }
    return this->PrepareChapterMatch(this->currentChapter - 1, true);
}

bool
HvCampaignManager::ContinueChapter(const zString& matchFile, int number, bool fromContinueFile)
{
    this->startError.Clear();
    if (number < 1 || number > this->chapterCount)
    {
        return false;
    }
    HvMetaHost* host = MetaHost();
    // The counters are cleared before the match file is read; clearing them afterwards would wipe
    // any that the reader fills in.
    if (HvAchievementManager::HasInstance())
    {
        HvAchievementManager::Instance()->ResetStatistics();
    }
    this->currentChapter = number;
    const HvChapter& chapter = this->chapters[number - 1];
    this->currentChapterId = chapter.Id;
    this->LoadCavalry(chapter);
    zString copy = zString(CopyFolder) + chapter.MapName + "_withKI.xml";
    // A copy left by the earlier start is reused and only a missing one is built again. A map name
    // that cannot be a file name also enters this branch, where PrepareMapCopy returns an empty
    // path and the continue is refused.
    if (!IsSafeName(chapter.MapName) || !zFileServer2::Instance()->FileExists(copy))
    {
        zString error;
        if (this->PrepareMapCopy(chapter, error).IsEmpty())
        {
            zString why;
            why.Format("Chapter %d cannot be continued: %s", number, error.Get());
            this->RefuseStart(why);
            return false;
        }
    }
    host->SetNextGamePhase(4);
    // the reader shows its own refusal
    if (!host->ReadMatchFile(matchFile))
    {
        host->TakeBackStart();
        return false;
    }
    // With true, empty names are handed over too, so a chapter without names clears those set for
    // an earlier match. A new start passes false and leaves them standing.
    this->HandOverNames(chapter, true);
    zString save;
    // The save is either the profile's single continue file or the chapter's own, for example
    // "Chapter3.db4" for chapter 3. GetChapterSaveName uses currentChapter, which was set above.
    if (fromContinueFile)
    {
        save.Format("user:Halvane/profiles/%s/continue.db4", host->GetProfileName().Get());
    }
    else
    {
        save = this->GetChapterSaveName() + ".db4";
    }
    host->EnterGameState(false, save, host->GetMatchLevelName());
    return true;
}

void
HvCampaignManager::AdvanceChapter()
{
    // Once lastChapter equals the chapter count nothing advances any more, not even after an
    // earlier chapter has been played again. This also keeps lastChapter from being counted past
    // the table.
    if (this->campaignFinished)
    {
        return;
    }
    // Only winning the furthest chapter opens a new one. With last 5 and current 5 both become 6;
    // with last 5 and current 3 only current moves, to 4. The comparison must come before
    // currentChapter is raised.
    if (this->currentChapter == this->lastChapter)
    {
        this->lastChapter++;
    }
    this->currentChapter++;
    HvMetaHost* host = MetaHost();
    host->UpdateProfileInt("LastChapter", this->lastChapter);
    host->UpdateProfileInt("CurrentChapter", this->currentChapter);
    host->SaveProfile();
    this->SetLastChapter(this->lastChapter);
}

void
HvCampaignManager::SetLastChapter(int c)
{
    // Values below 1 become 1, but there is no upper cap here; SetChapters applies that one. The
    // finished flag is derived, so lastChapter should change through this method, or be followed
    // by a call to it as in AdvanceChapter.
    this->lastChapter = c < 1 ? 1 : c;
    this->campaignFinished = (this->lastChapter == this->chapterCount);
}

void
HvCampaignManager::SetChapters(int last, int current)
{
    // An empty table counts as one chapter, so the caps never fall to 0. With 10 chapters a stored
    // last of 12 becomes 10.
    const int count = this->chapterCount < 1 ? 1 : this->chapterCount;
    this->SetLastChapter(last > count ? count : last);
    this->SetCurrentChapter(current > count ? count : current);
}

//------------------------------------------------------------------------------
void
HvCampaignManager::LoadCavalry(const HvChapter& chapter)
{
    // Every part of the trigger is reset together. A leftover cavalryDone would silence the new
    // chapter's condition, and a leftover conditionParsed would make OnFrame go on testing the old
    // tokens.
    this->cavalryCondition = chapter.Condition;
    this->cavalryAction = chapter.Action;
    this->cavalryDone = false;
    this->conditionParsed = false;
    this->conditionTokens.Clear();
    this->cavalryShowing = false;
    this->cavalryShownTime = 0.0;
}

void
HvCampaignManager::HandOverNames(const HvChapter& chapter, bool evenEmpty)
{
    if (!HvFreeplayManager::HasInstance())
    {
        return;
    }
    HvFreeplayManager* free = HvFreeplayManager::Instance();
    if (evenEmpty || chapter.NamePlayerOne.IsValid())
    {
        free->SetPlayer1Name(chapter.NamePlayerOne);
    }
    if (evenEmpty || chapter.NamePlayerTwo.IsValid())
    {
        free->SetPlayer2Name(chapter.NamePlayerTwo);
    }
}

void
HvCampaignManager::RefuseStart(const zString& why)
{
    // The reason is stored before the host takes the start back. The public start methods clear
    // startError first, so a text found there belongs to the latest attempt.
    this->startError = why;
    z_warning("%s\n", why.Get());
    MetaHost()->TakeBackStart();
}

/**
    Everything that can refuse the map comes before anything of the running
    match or the campaign's state changes: a refused restart leaves the
    match it was asked in as it was.
*/
bool
HvCampaignManager::PrepareChapterMatch(int index, bool again)
{
    HvMetaHost* host = MetaHost();
    const HvChapter& chapter = this->chapters[index];
    zString set;
    zString error;
    zString why;
    // The set name becomes a folder below SetFolder, so it must pass the name check as well as be
    // found. If the lookup gave no error text, the fixed wording about the folder name is used.
    if (!host->LookUpBalancingSet(chapter.MapName, set, error) || !IsSafeName(set))
    {
        why.Format("Chapter %d does not start: %s", index + 1,
                   error.IsValid() ? error.Get() : "its balancing set name is not a folder name");
        this->RefuseStart(why);
        return false;
    }
    zString copy = this->PrepareMapCopyWithSet(chapter, set, error);
    if (copy.IsEmpty())
    {
        why.Format("Chapter %d does not start: %s", index + 1, error.Get());
        this->RefuseStart(why);
        return false;
    }
    if (again)
    {
        // the running match's world stays until the next one is set up
        zString subject;
        subject.Format("its map '%s.xml'", Core::QuotedText(chapter.MapName.Get()).Get());
        error = host->CheckMatchMap(copy, true, subject);
        if (error.IsValid())
        {
            why.Format("Chapter %d does not start: %s", index + 1, error.Get());
            this->RefuseStart(why);
            return false;
        }
        // The trigger and names come from the chapter with the current id, not from the index. An
        // unknown id gives an empty chapter, which disarms the trigger and, because empty names
        // are skipped, leaves the player names alone.
        const HvChapter* byId = this->Find(this->currentChapterId);
        const HvChapter named = byId ? *byId : HvChapter();
        this->LoadCavalry(named);
        this->HandOverNames(named, false);
    }
    if (HvAchievementManager::HasInstance())
    {
        HvAchievementManager::Instance()->ResetStatistics();
    }
    // OnFrame tests the reinforcement condition only in phase 4.
    host->SetNextGamePhase(4);
    // Chapters 1 and 2, index 0 and 1, ask for "weather1"; later ones pass an empty name. The
    // level the host returns is the one given to the match.
    const zString level = host->SetLevel(index < 2 ? zString("weather1") : zString());
    const zString ruleSetFolder = zString(SetFolder) + set + "/";
    host->StartCampaignMatch(copy, chapter.NamePlayerOne, chapter.NamePlayerTwo, ruleSetFolder, level);
    if (!host->IsMatchMapLoaded())
    {
        why.Format("Chapter %d does not start: its map '%s' does not read", index + 1, Core::QuotedText(copy.Get()).Get());
        this->RefuseStart(why);
        return false;
    }
    host->EnterGameState(true, zString(), zString());
    return true;
}

zString
HvCampaignManager::PrepareMapCopy(const HvChapter& chapter, zString& error)
{
    zString set;
    if (!MetaHost()->LookUpBalancingSet(chapter.MapName, set, error))
    {
        return zString();
    }
    if (!IsSafeName(set))
    {
        error.Format("the balancing set '%s' of the map '%s' is not a folder name", Core::QuotedText(set.Get()).Get(), Core::QuotedText(chapter.MapName.Get()).Get());
        return zString();
    }
    return this->PrepareMapCopyWithSet(chapter, set, error);
}

zString
HvCampaignManager::PrepareMapCopyWithSet(const HvChapter& chapter, const zString& set, zString& error)
{
    if (!IsSafeName(chapter.MapName))
    {
        error.Format("the chapter's map name '%s' is not a file name", Core::QuotedText(chapter.MapName.Get()).Get());
        return zString();
    }
    Util::Array<zString> cells;
    // The name, the set's unit table and the source map are all checked before the old copy is
    // deleted, so a failure up to there leaves an existing copy usable for ContinueChapter.
    if (!ReadTableDataCells(zString(SetFolder) + set + "/cust_units.xml", cells, error))
    {
        return zString();
    }
    zFileServer2* fs = zFileServer2::Instance();
    const zString source = zString(MapFolder) + chapter.MapName + ".xml";
    zString copy = zString(CopyFolder) + chapter.MapName + "_withKI.xml";
    if (!fs->FileExists(source))
    {
        error.Format("the map '%s' does not exist", Core::QuotedText(source.Get()).Get());
        return zString();
    }
    fs->MakePath(CopyFolder);
    MetaHost()->NoteStartFile(copy);
    if (fs->FileExists(copy))
    {
        fs->DeleteFile(copy);
    }
    if (!fs->CopyFile(source, copy, 0, IO::FileKinds::XmlText))
    {
        error.Format("the map copy '%s' could not be written", Core::QuotedText(copy.Get()).Get());
        return zString();
    }
    if (!WriteOpponentUnitRows(copy, cells, error))
    {
        // A half-rewritten copy must not stay: ContinueChapter takes any existing copy as
        // finished.
        fs->DeleteFile(copy);
        return zString();
    }
    // Callers get the path without ".xml", such as "user:Halvane/export/maps/m1_withKI" for the
    // map m1. An empty string is the failure signal, with the reason in error.
    copy.StripExtension();
    return copy;
}

bool
HvCampaignManager::WriteOpponentUnitRows(const zString& copyPath, const Util::Array<zString>& cells, zString& error)
{
    if (zFileServer2::Instance()->GetFileSize(copyPath) > IO::FileKinds::XmlText.maxBytes)
    {
        error.Format("the map copy '%s' is too large", Core::QuotedText(copyPath.Get()).Get());
        return false;
    }
    zStream stream;
    stream.SetFatalErrors(false);
    stream.SetFilename(copyPath);
    // A file that the open call had to create holds no map, so it counts as a failure just like a
    // parse error.
    if (!stream.Open(zStream::ReadWrite) || stream.FileCreated())
    {
        error.Format("the map copy '%s' does not parse (%s)", Core::QuotedText(copyPath.Get()).Get(),
                     stream.HasError() ? stream.GetError().Get() : "no such file");
        if (stream.IsOpen())
        {
            stream.Close(true);
        }
        return false;
    }
    if (!stream.SetToNode("/MapProtocol") || !stream.SetToFirstChild("Data_Tables")
        || !stream.SetToFirstChild("TableUnit"))
    {
        error.Format("the map copy '%s' has no unit table", Core::QuotedText(copyPath.Get()).Get());
        stream.Close(true);
        return false;
    }
    Util::Array<zString> rows;
    if (stream.SetToFirstChild("Row"))
    {
        do
        {
            rows.Append(stream.GetOptString("Value", zString()));
        } while (stream.SetToNextChild());
    }
    else
    {
        error.Format("the map copy '%s' has an empty unit table", Core::QuotedText(copyPath.Get()).Get());
        stream.Close(true);
        return false;
    }
    // SetToNextChild left the unit table current
    Util::Array<zString> added;
    int cursor = 0;
    for (int r = FirstDataRow; r < rows.Size(); r++)
    {
        // Set rows are matched to map rows by position, seven cells each: an Id, five figures and
        // the build costs. Map row 3 uses cells 1 to 5 and row 4 uses cells 8 to 12. The two
        // tables must therefore list the unit types in the same order.
        cursor++;
        Util::Array<zString> tokens = rows[r].Tokenize("-");
        if (tokens.Size() > 6)
        {
            // Every data row is turned into a row of player 2, whichever owner it had. A shorter
            // row has no owner token and stays as it is.
            tokens[6] = "2";
        }
        for (int j = 0; j < NumSetFigures && cursor < cells.Size(); j++, cursor++)
        {
            // Only rows of exactly 18 tokens take the figures, but the cursor moves on regardless,
            // so one odd row does not shift the rows after it. When the cells run out, the
            // remaining rows keep the map's figures.
            if (UnitRowTokens == tokens.Size())
            {
                tokens[SetFigureTokens[j]] = cells[cursor];
            }
        }
        cursor++;
        zString row;
        for (int k = 0; k < tokens.Size(); k++)
        {
            row.Append(tokens[k]);
            row.Append("-");
        }
        added.Append(row);
    }
    // one row per type and owner, as every lookup takes the first match:
    // player 2's row of the map gives way to the set's in its place, a
    // second one for the same type would never be found
    std::map<std::string, int> first;
    // Walking upwards lets the lowest row overwrite later ones, so the map holds the first match
    // for each key, the one a lookup would find.
    for (int r = rows.Size() - 1; r >= FirstDataRow; r--)
    {
        const std::string key = UnitRowKey(rows[r]);
        if (!key.empty())
        {
            first[key] = r;
        }
    }
    Util::Array<zString> table = rows;
    Util::Array<bool> replaced;
    for (int r = 0; r < rows.Size(); r++)
    {
        replaced.Append(false);
    }
    Util::Array<zString> appended;
    // Say row 3 is Tank of player 1 and row 4 is Tank of player 2. Both give an added row with key
    // "Tank-2": the first replaces row 4, the second finds it replaced and is dropped. Without row
    // 4 the first would be appended and noted as -1, which drops the second as well. Rows without
    // a key are always appended.
    for (int i = 0; i < added.Size(); i++)
    {
        const std::string key = UnitRowKey(added[i]);
        const auto found = first.find(key);
        if (key.empty() || found == first.end())
        {
            if (!key.empty())
            {
                first[key] = -1;
            }
            appended.Append(added[i]);
        }
        else if (found->second >= 0 && !replaced[found->second])
        {
            table[found->second] = added[i];
            replaced[found->second] = true;
        }
    }
    // Existing rows are updated before new ones are added, so r runs in step with the rows read
    // above. The loop ends with the unit table current again, which is where BeginNode then adds
    // the new rows.
    if (stream.SetToFirstChild("Row"))
    {
        int r = 0;
        do
        {
            if (r < rows.Size() && replaced[r])
            {
                stream.SetString("Value", table[r]);
            }
            r++;
        } while (stream.SetToNextChild());
    }
    for (int i = 0; i < appended.Size(); i++)
    {
        stream.BeginNode("Row");
        stream.SetString("Value", appended[i]);
        stream.EndNode();
    }
    if (!stream.Close())
    {
        error.Format("the map copy '%s' could not be written", Core::QuotedText(copyPath.Get()).Get());
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
const HvChapter*
HvCampaignManager::Find(const zString& id) const
{
    // The first row with the id wins. The pointer leads into the chapters array, so it must not be
    // kept across a ReadChapters call, which replaces that array.
    for (int i = 0; i < this->chapters.Size(); i++)
    {
        if (this->chapters[i].Id == id)
        {
            return &this->chapters[i];
        }
    }
    return 0;
}

zString HvCampaignManager::GetCondition(const zString& id) const { const HvChapter* c = this->Find(id); return c ? c->Condition : zString(); }
zString HvCampaignManager::GetAction(const zString& id) const { const HvChapter* c = this->Find(id); return c ? c->Action : zString(); }
zString HvCampaignManager::GetCavalrySender(const zString& id) const { const HvChapter* c = this->Find(id); return c ? c->CavalrySender : zString(); }
zString HvCampaignManager::GetCavalryMessage(const zString& id) const { const HvChapter* c = this->Find(id); return c ? c->CavalryMessage : zString(); }
zString HvCampaignManager::GetNamePlayerOne(const zString& id) const { const HvChapter* c = this->Find(id); return c ? c->NamePlayerOne : zString(); }
zString HvCampaignManager::GetNamePlayerTwo(const zString& id) const { const HvChapter* c = this->Find(id); return c ? c->NamePlayerTwo : zString(); }
int HvCampaignManager::GetMaxRounds(const zString& id) const { const HvChapter* c = this->Find(id); return c ? c->MaxRounds : 0; }

HvChapter
HvCampaignManager::GetChapter(const zString& id) const
{
    const HvChapter* c = this->Find(id);
    return c ? *c : HvChapter();
}

zString
HvCampaignManager::GetCurrentMapName() const
{
    const HvChapter* c = this->Find(this->currentChapterId);
    return c ? c->MapName : zString();
}

zString
HvCampaignManager::GetChapterSaveName() const
{
    zString name;
    name.Format("Chapter%d", this->currentChapter);
    return name;
}

zString
HvCampaignManager::GetMenuDescriptionOfMap(const zString& mapName) const
{
    zString result;
    // There is no break, so if several chapters share a map the last one wins, as in
    // GetChapterIdOfMap. GetChapterOfMap stops at the first instead, so the two can name different
    // chapters for the same map.
    for (int i = 0; i < this->chapters.Size(); i++)
    {
        if (this->chapters[i].MapName == mapName)
        {
            result = this->chapters[i].MenuDescription;
        }
    }
    return result;
}

zString
HvCampaignManager::GetChapterIdOfMap(const zString& mapName) const
{
    zString result;
    for (int i = 0; i < this->chapters.Size(); i++)
    {
        if (this->chapters[i].MapName == mapName)
        {
            result = this->chapters[i].Id;
        }
    }
    return result;
}

bool
HvCampaignManager::GetChapterOfMap(const zString& mapName, HvChapter& out) const
{
    for (int i = 0; i < this->chapters.Size(); i++)
    {
        if (this->chapters[i].MapName == mapName)
        {
            out = this->chapters[i];
            return true;
        }
    }
    // On false the caller's out is left untouched.
    return false;
}

Util::Array<zString>
HvCampaignManager::GetMapNames() const
{
    Util::Array<zString> names;
    for (int i = 0; i < this->chapters.Size(); i++)
    {
        names.Append(this->chapters[i].MapName);
    }
    return names;
}

//------------------------------------------------------------------------------
bool
HvCampaignManager::ConditionFires() const
{
    // Two forms are known: "Rounds:5" holds in turn 5, and "Units:1:3" holds while player 1 has
    // exactly 3 living units. Both test for equality, so a count that jumps from 4 to 2 passes the
    // condition by. Any other form never fires.
    const Util::Array<zString>& t = this->conditionTokens;
    if (2 == t.Size() && t[0] == "Rounds")
    {
        return MetaHost()->GetNumTurns() == atoi(t[1].Get());
    }
    if (3 == t.Size() && t[0] == "Units")
    {
        return LivingUnits(atoi(t[1].Get())) == atoi(t[2].Get());
    }
    return false;
}

void
HvCampaignManager::GiveUpCavalry()
{
    this->cavalryShowing = false;
    this->cavalryDone = true;
    this->conditionParsed = false;
    this->cavalryShownTime = 0.0;
    this->cavalryCondition = zString();
    this->conditionTokens.Clear();
}

void
HvCampaignManager::OnFrame()
{
    HvMetaHost* host = MetaHost();
    // A pause stops everything here, including the check that hides the message and places the
    // units.
    if (host->IsGamePaused())
    {
        return;
    }
    Game::Manager::OnFrame();
    if (4 == host->GetGamePhase() && !this->cavalryDone && this->cavalryCondition.IsValid()
        && this->cavalryAction.IsValid())
    {
        if (!this->conditionParsed)
        {
            this->conditionTokens = this->cavalryCondition.Tokenize(":");
            this->conditionParsed = true;
        }
        const Util::Array<zString>& t = this->conditionTokens;
        const bool rounds = 2 == t.Size() && t[0] == "Rounds";
        // While either host state holds, no condition fires. A round condition whose turn has come
        // is dropped for good: "Rounds:5" met in turn 7 of a loaded match is given up, so its
        // units are not placed by this trigger again.
        if (host->IsReplayingTurns() || host->IsLoadedSetUpDone())
        {
            if (rounds && host->GetNumTurns() >= atoi(t[1].Get()))
            {
                this->GiveUpCavalry();
            }
        }
        else if (this->ConditionFires())
        {
            const zString sender = this->GetCavalrySender(this->currentChapterId);
            const zString key = this->GetCavalryMessage(this->currentChapterId);
            const zString message = key.IsValid() ? host->GetLocaleText(key) : zString();
            // Both a sender and a localized text are needed; without them neither the message nor
            // the units come. The condition usually still holds in the next frames, so
            // cavalryShowing keeps the message from being opened again and its timer from
            // restarting.
            if (sender.IsValid() && message.IsValid() && !this->cavalryShowing)
            {
                // In a unit condition token 1 is the player, so input is blocked for "Units:1:3"
                // but not for "Units:2:3". Round conditions always block it.
                if (rounds || 1 == atoi(t[1].Get()))
                {
                    host->BlockInputForCavalry();
                }
                host->ShowCavalryMessage(sender, message);
                this->cavalryShowing = true;
                this->cavalryShownTime = host->GetGuiTime();
            }
        }
    }
    // This stands outside the phase test, so a message once shown still runs out and its units are
    // placed when the phase changes meanwhile.
    if (this->cavalryShowing && host->GetGuiTime() > this->cavalryShownTime + CavalryMessageTime)
    {
        host->HideCavalryMessage();
        this->cavalryShowing = false;
        this->cavalryShownTime = 0.0;
        this->ExecuteCavalryAction();
        // Set whether or not the action could be carried out, so a malformed action is reported
        // once and not tried again in each frame.
        this->cavalryDone = true;
        this->conditionParsed = false;
    }
}

void
HvCampaignManager::ExecuteCavalryAction()
{
    HvMetaHost* host = MetaHost();
    // The format is type:owner:count:tiles with the tiles split by semicolons. "Tank:1:2:40;41"
    // places two Tank units for player 1 on tiles 40 and 41. The count must equal the number of
    // tiles, otherwise nothing is placed.
    Util::Array<zString> tokens = this->cavalryAction.Tokenize(":");
    if (4 != tokens.Size())
    {
        host->Print("Anzahl der Action-Tokens (durch : getrennt) ist nicht 4");
        return;
    }
    const zString type = tokens[0];
    const int owner = atoi(tokens[1].Get());
    const int count = atoi(tokens[2].Get());
    Util::Array<zString> tiles = tokens[3].Tokenize(";");
    if (tiles.Size() != count)
    {
        host->Print("Zu wenige/zu viele Tiles angegeben!!");
        return;
    }
    // The type, owner and tiles have already been copied out, so the strings can be emptied here.
    // With both empty, OnFrame has nothing left to test until LoadCavalry arms a chapter again.
    this->cavalryAction = zString();
    this->cavalryCondition = zString();
    this->conditionTokens.Clear();
    Util::Array<HvReinforcement> units;
    for (int i = 0; i < tiles.Size(); i++)
    {
        HvReinforcement u;
        u.unitType = type;
        u.tile = atoi(tiles[i].Get());
        u.owner = owner;
        units.Append(u);
    }
    host->PlaceReinforcements(units);
}
} // namespace Managers
