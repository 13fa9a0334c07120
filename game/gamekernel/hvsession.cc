//------------------------------------------------------------------------------
//  hvsession.cc
//------------------------------------------------------------------------------
#include "game/gamekernel/hvsession.h"
#include "engine/util/zstream.h"
#include "game/gamekernel/hvsessionshell.h"
#include <cstring>
#include "game/gamekernel/hvtextfield.h"
#include "game/gamekernel/hvxmltext.h"

// Holds one match as a document: it writes itself as XML text, reads itself back, and judges
// whether it follows from an earlier copy by a single new move. Reading starts with a size check
// and then runs through ReadDocument, which takes the parts in a fixed order and stops at the
// first nonzero code. Map statistics and freeplay settings are exchanged with the shell, a static
// pointer shared by all sessions; the detached variants pass null instead and work on the
// session's own members. Moves are kept inside turns, so adding, comparing and finding moves all
// work on that one list.
HvSessionShell* HvSession::shell = 0;

//------------------------------------------------------------------------------
HvSession::HvSession() :
    version(1),
    currentPlayer(-1),
    sessionId("NONE"),
    mapName("NONE"),
    sessionType("NONE"),
    levelName("weather1")
{
}

//------------------------------------------------------------------------------
HvSession::~HvSession()
{
}

//------------------------------------------------------------------------------
void
HvSession::SetShell(HvSessionShell* s)
{
    // Only the pointer is stored and nothing here deletes it. The shell has to outlive its use by
    // Read and Write, or be replaced with null first.
    shell = s;
}

//------------------------------------------------------------------------------
HvSessionShell*
HvSession::GetShell()
{
    return shell;
}

//------------------------------------------------------------------------------
int
HvSession::CheckValidity() const
{
    if (this->version <= 0)
    {
        return BadVersion;
    }
    // "NONE" is the constructor's placeholder, so a session that was never given an id is refused
    // here even though its version of 1 passes.
    if (this->sessionId == zString("NONE"))
    {
        return NoSessionId;
    }
    return 0;
}

//------------------------------------------------------------------------------
void
HvSession::AddMove(HvGameMove move)
{
    // A turn takes up to two moves. The first and second move share a turn and the third opens
    // another, which takes its number from the move that opens it.
    if (this->turns.Size() > 0 && this->turns.Back().GetNumMoves() < 2)
    {
        this->turns.Back().AddMove(move);
        return;
    }
    HvGameTurn turn;
    turn.SetVersion(1);
    turn.SetTurnNumber(move.GetTurnNumber());
    turn.AddMove(move);
    this->turns.Append(turn);
}

//------------------------------------------------------------------------------
zString
HvSession::SessionKey(const zString& sessionId)
{
    // Works on a copy, so the stored id keeps its spelling. Ids that differ only in case, such as
    // "AbC" and "abC", give the same key.
    zString key = sessionId;
    key.ToLower();
    return key;
}

bool
HvSession::SameSessionId(const zString& a, const zString& b)
{
    return SessionKey(a) == SessionKey(b);
}

namespace
{
/// a move with the index of the turn that holds it
struct PlacedMove
{
    // Compared along with the move, so that equal moves grouped into different turns still count
    // as a change.
    int turnIndex;
    // Points into the session's turns and is not owned; it holds only while those turns stay
    // unchanged.
    const HvGameMove* move;
};

// Flattens the turns into one list in playing order. Turns with two moves and then one move give
// the indexes 0, 0, 1.
void
PlaceMoves(const Util::Array<HvGameTurn>& turns, Util::Array<PlacedMove>& out)
{
    for (int t = 0; t < turns.Size(); t++)
    {
        for (int m = 0; m < turns[t].GetNumMoves(); m++)
        {
            out.Append({ t, &turns[t].GetMove(m) });
        }
    }
}
} // namespace

// Decides whether this session is the earlier one plus exactly one move by the given player. Moves
// known to both are compared first, then the counts, then the new move itself, so the code
// returned names the first rule broken. The new move is appended to added only on Follows; on a
// refusal added is left as it was, and it is never cleared here.
HvSession::Following
HvSession::CheckFollows(const HvSession& earlier, int player, Util::Array<HvGameMove>& added) const
{
    if (!SameSessionId(this->sessionId, earlier.sessionId))
    {
        return OtherMatch;
    }
    Util::Array<PlacedMove> known, now;
    PlaceMoves(earlier.turns, known);
    PlaceMoves(this->turns, now);
    // The shorter length bounds the comparison. With 5 known moves and 4 now, the first 4 are
    // compared, so a changed move is reported ahead of a missing one.
    const int common = known.Size() < now.Size() ? known.Size() : now.Size();
    for (int i = 0; i < common; i++)
    {
        if (known[i].turnIndex != now[i].turnIndex || *known[i].move != *now[i].move)
        {
            return ChangesAMove;
        }
    }
    // From here on the shared moves are known to be equal, so the counts alone tell a shortened
    // list from an unchanged one.
    if (now.Size() < known.Size())
    {
        return LeavesOutMoves;
    }
    if (now.Size() == known.Size())
    {
        return NoNewMove;
    }
    // one move follows another player's: two new moves never come from one player's turn
    if (now.Size() - common > 1)
    {
        return SeveralMoves;
    }
    // With no earlier move the value is -1, which switches off the turn number rule below and lets
    // a first move carry whatever number it has.
    int lastTurn = known.IsEmpty() ? -1 : known.Back().move->GetTurnNumber();
    // The count checks above leave exactly one move for this loop.
    for (int i = common; i < now.Size(); i++)
    {
        const HvGameMove& move = *now[i].move;
        const int turn = move.GetTurnNumber();
        if (move.GetPlayer() != player)
        {
            return AnotherPlayersMove;
        }
        // The number may stay or rise by one: after a move in turn 4, both 4 and 5 pass, while 3
        // and 6 are refused.
        if (lastTurn >= 0 && turn != lastTurn && turn != lastTurn + 1)
        {
            return WrongTurnNumber;
        }
        lastTurn = turn;
    }
    // A separate pass after the checks, so nothing reaches the caller's array before the new move
    // has passed them.
    for (int i = common; i < now.Size(); i++)
    {
        added.Append(*now[i].move);
    }
    return Follows;
}

//------------------------------------------------------------------------------
HvGameMove
HvSession::GetLastMove(int player)
{
    // The result when nothing matches; callers can recognise it by turn number -1. It is set again
    // on each call because noMove is a member, which is also why this method isn't const.
    this->noMove.SetTurnNumber(-1);
    for (int t = this->turns.Size() - 1; t >= 0; t--)
    {
        const HvGameTurn& turn = this->turns[t];
        int num = turn.GetNumMoves();
        if (-1 == player)
        {
            // Player -1 asks for the last move by anyone. Turns without moves are passed over, so
            // an empty last turn falls back to the one before.
            if (num > 0)
            {
                return turn.GetMove(num - 1);
            }
        }
        else
        {
            // Turns are walked from the newest back, but the moves inside a turn from the front:
            // the result is the player's first move in the newest turn that has one.
            for (int m = 0; m < num; m++)
            {
                if (turn.GetMove(m).GetPlayer() == player)
                {
                    return turn.GetMove(m);
                }
            }
        }
    }
    return this->noMove;
}

//------------------------------------------------------------------------------
bool
HvSession::IsTurnComplete() const
{
    // Complete means one move for each client setup: with two setups, a last turn holding one move
    // is still open. A session without turns is never complete.
    return this->turns.Size() > 0 && this->turns.Back().GetNumMoves() == this->clientSetups.Size();
}

//------------------------------------------------------------------------------
HvGameTurn*
HvSession::GetLastTurn()
{
    // The pointer leads into the turns array, so don't keep it across AddMove or a new read, which
    // change that array.
    return this->turns.Size() > 0 ? &this->turns.Back() : 0;
}

//------------------------------------------------------------------------------
/**
    Rows appended during the walk are visited too; they carry the new owner
    and are not copied again. Equal owners would never end: nothing happens.
*/
void
HvSession::CopyUnitTypes(int fromOwner, int toOwner)
{
    if (fromOwner == toOwner)
    {
        return;
    }
    Util::Array<HvUnitType>& rows = this->map.unitTypes;
    for (int i = 0; i < rows.Size(); i++)
    {
        if (rows[i].GetOwner() == fromOwner)
        {
            // A separate copy leaves the original row with its owner, and no reference into rows
            // is passed to Append while the array grows. Owners 1, 2, 1 copied from 1 to 3 become
            // 1, 2, 1, 3, 3.
            HvUnitType copy = rows[i];
            copy.SetOwner(toOwner);
            rows.Append(copy);
        }
    }
}

//------------------------------------------------------------------------------
namespace
{
/// an ANSI text of the record as UTF-8, escaped
void
AppendAnsi(zString& out, const zString& value)
{
    // Conversion runs on a copy and comes before escaping, so the record keeps its ANSI text.
    zString utf8 = value;
    utf8.ANSItoUTF8();
    HvXml::AppendEscaped(out, utf8);
}

/// one header attribute: blank, name, '="', value, '"'
void
AppendHeaderAttr(zString& out, const char* name, const zString& value, bool ansi)
{
    out.Append(" ");
    out.Append(name);
    out.Append("=\"");
    // Text already in UTF-8 must not be converted again: in a Western code page "ü" is the byte FC
    // and becomes C3 BC, and a second conversion would turn those two bytes into four.
    if (ansi)
    {
        AppendAnsi(out, value);
    }
    else
    {
        HvXml::AppendEscaped(out, value);
    }
    out.Append("\"");
}

// The attributes ReadHeader insists on. A name added here without being written in WriteWith would
// make the reader refuse this class's own output.
const char* const HeaderAttrs[] =
{
    "Version", "CurrentPlayer", "Session_ID", "MapName", "SessionType", "ProfileName", "LevelName"
};
} // namespace

//------------------------------------------------------------------------------
/**
    Header texts other than the profile name are held in the ANSI code page
    (the reader converts them) and written as UTF-8; the profile name is
    held in UTF-8. Every value is escaped.
*/
zString
HvSession::Write() const
{
    // Uses the shared shell if one is set; with none set the result equals WriteDetached.
    return this->WriteWith(shell);
}

// Leaves the shell out even when one is set, so the text depends on this session's members alone.
zString
HvSession::WriteDetached() const
{
    return this->WriteWith(0);
}

// Builds the whole document for both writers. The element names have to match the paths the read
// methods ask for; apart from KI_Data, an element missing there ends the read with an error.
zString
HvSession::WriteWith(HvSessionShell* writeShell) const
{
    zString out;
    out.Append("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Session>\n");

    out.Append("<SessionHeader Version=\"");
    // The version goes out in hex and is read back with ScanHex, while the current player beside
    // it is decimal on both sides.
    out.Append(HvXml::Hex2(this->version));
    out.Append("\"  CurrentPlayer=\"");
    out.AppendInt(this->currentPlayer);
    out.Append("\"");
    AppendHeaderAttr(out, "Session_ID", this->sessionId, true);
    AppendHeaderAttr(out, "MapName", this->mapName, true);
    AppendHeaderAttr(out, "SessionType", this->sessionType, true);
    AppendHeaderAttr(out, "ProfileName", this->profileName, false);
    AppendHeaderAttr(out, "LevelName", this->levelName, true);
    out.Append(" />\n");

    out.Append("        <RuleTables>\n");
    out.Append(this->damageTable.Write());
    out.Append(this->coverAndMoveTable.Write());
    out.Append(this->cargoTable.Write());
    out.Append(this->occupyMoveAttackTable.Write());
    out.Append("        </RuleTables>\n");

    zString stats, settings;
    // With a shell the two texts are asked for at this moment, and the session's own copies are
    // neither used nor refreshed. Without one, the texts kept from the last read are written.
    if (writeShell)
    {
        writeShell->WriteMapStatistics(stats);
        writeShell->WriteFreeplaySettings(settings);
    }
    else
    {
        stats = this->mapStatistics;
        settings = this->freeplaySettings;
    }
    out.Append("        <MapStatistics>\n           <Row Value=\"");
    AppendAnsi(out, stats);
    out.Append("\"/>\n        </MapStatistics>\n");
    out.Append("        <FreeplaySettings>\n           <Row Value=\"");
    AppendAnsi(out, settings);
    out.Append("\"/>\n        </FreeplaySettings>\n");

    out.Append("    <ClientSetupList>\n");
    for (int i = 0; i < this->clientSetups.Size(); i++)
    {
        out.Append("        <Client data=\"");
        HvXml::AppendEscaped(out, this->clientSetups[i].ToString());
        out.Append("\"/>\n");
    }
    out.Append("    </ClientSetupList>\n");

    out.Append(this->map.Write());

    // The element is left out when there is no data. The values 3, 0, 7 are written as 3:0:7, with
    // separators only between numbers, which is how ReadImportanceData splits them.
    if (this->importanceData.Size() > 0)
    {
        out.Append("    <KI_Data>\n        <Importance_Data Value=\"");
        for (int i = 0; i < this->importanceData.Size(); i++)
        {
            if (i > 0)
            {
                out.Append(":");
            }
            out.AppendInt(this->importanceData[i]);
        }
        out.Append("\"/>\n    </KI_Data>\n");
    }

    out.Append("    <GameTurnList>\n");
    for (int i = 0; i < this->turns.Size(); i++)
    {
        out.Append(this->turns[i].Write());
    }
    out.Append("    </GameTurnList>\n</Session>\n");
    return out;
}

//------------------------------------------------------------------------------
/**
    Read a session document. Every failure, a malformed or incomplete text
    included, ends in an error code; the parts read before keep their new
    content.
*/
bool
HvSession::FitsBounds(const zString& text)
{
    // The cheap length test comes first and spares an oversized text the scan. A text of exactly
    // MaxTextLength passes.
    if (text.Length() > MaxTextLength)
    {
        return false;
    }
    // each element opens with '<' followed by its name
    int elements = 0;
    const char* end = text.Get() + text.Length();
    for (const char* p = text.Get(); p < end; p++)
    {
        p = (const char*)memchr(p, '<', (size_t)(end - p));
        if (0 == p)
        {
            break;
        }
        // Closing tags and processing instructions aren't counted, so <a><b/></a> counts as 2.
        // Anything else after '<' does count, comments included, and a '<' as the very last
        // character does not. The count may reach MaxElements but not pass it.
        if ((p + 1 < end) && ('/' != p[1]) && ('?' != p[1]) && (++elements > MaxElements))
        {
            return false;
        }
    }
    return true;
}

// Reads the text and hands its statistics and settings to the shared shell if one is set. An
// oversized text is refused before the parser sees it and leaves the session unchanged.
int
HvSession::Read(const zString& text)
{
    if (!FitsBounds(text))
    {
        return TooLarge;
    }
    zStream stream;
    stream.SetFatalErrors(false);
    int code = this->ReadDocument(stream, text, shell);
    // ReadDocument can return at many points, even before the stream is open, so closing is left
    // to its caller and depends on the stream's state.
    if (stream.IsOpen())
    {
        stream.Close();
    }
    return code;
}

// Fills the session just as Read does but doesn't call the shell, so a text can be examined
// without touching the running game's statistics and settings.
int
HvSession::ReadDetached(const zString& text)
{
    if (!FitsBounds(text))
    {
        return TooLarge;
    }
    zStream stream;
    stream.SetFatalErrors(false);
    int code = this->ReadDocument(stream, text, 0);
    if (stream.IsOpen())
    {
        stream.Close();
    }
    return code;
}

//------------------------------------------------------------------------------
int
HvSession::ReadDocument(zStream& stream, const zString& text, HvSessionShell* readShell)
{
    // Has to be on before the first value is fetched: the header and row texts are kept in the
    // ANSI code page, and WriteWith converts them back.
    stream.SetUTF8Conversion(true);
    if (!stream.OpenString(text) || !stream.HasNode("/Session"))
    {
        return NotASession;
    }
    int code = this->ReadHeader(stream);
    if (0 != code) return code;
    // Needs the version and id that ReadHeader has just stored, and stops a placeholder session
    // before its tables are read.
    code = this->CheckValidity();
    if (0 != code) return code;
    code = this->ReadRuleTables(stream);
    if (0 != code) return code;

    if (!this->ReadValueRow(stream, "MapStatistics", this->mapStatistics))
    {
        return 0x50000000 | 0x70000000;
    }
    // The shell gets the statistics as soon as they are read; an error in a later part doesn't
    // take them back.
    if (readShell) readShell->ReadMapStatistics(this->mapStatistics);
    if (!this->ReadValueRow(stream, "FreeplaySettings", this->freeplaySettings))
    {
        return 0x60000000 | 0x70000000;
    }
    if (readShell) readShell->ReadFreeplaySettings(this->freeplaySettings);

    code = this->ReadClientSetups(stream);
    if (0 != code) return code;
    // The map parses the whole document text itself instead of using the stream. Its own code is
    // kept and combined with MapRefused.
    code = this->map.Read(text, true);
    if (0 != code) return code | MapRefused;
    // Must follow both the tables and the map, since it compares the two.
    code = this->CheckRulesAgainstMap();
    if (0 != code) return code;
    this->ReadImportanceData(stream);
    return this->ReadTurns(stream);
}

//------------------------------------------------------------------------------
int
HvSession::ReadHeader(zStream& stream)
{
    if (!stream.HasNode("/Session/SessionHeader"))
    {
        return MissingHeader;
    }
    stream.SetToNode("/Session/SessionHeader");
    // All names are checked before the first field is assigned, so an incomplete header leaves the
    // old header values in place.
    for (const char* attr : HeaderAttrs)
    {
        if (!stream.HasAttr(attr))
        {
            return MissingHeader;
        }
    }
    HvXml::ScanHex(stream.GetString("Version"), this->version);
    this->currentPlayer = HvText::ReadDecimal(stream.GetString("CurrentPlayer").Get());
    this->sessionId = stream.GetString("Session_ID");
    this->mapName = stream.GetString("MapName");
    this->sessionType = stream.GetString("SessionType");
    this->profileName = stream.GetString("ProfileName");
    // The stream has just converted this text to ANSI; this turns it back, because the profile
    // name is the one header text held in UTF-8.
    this->profileName.ANSItoUTF8();
    this->levelName = stream.GetString("LevelName");
    return 0;
}

//------------------------------------------------------------------------------
/**
    The tables are read straight from the document's elements (not from a
    re-printed text, which would lose the escaping of their names), without
    code-page conversion.
*/
int
HvSession::ReadRuleTables(zStream& stream)
{
    // The order has to match the switch below, which picks the table by position.
    const char* const names[] = { "Damage", "CoverAndMove", "Cargo", "Occupy_Move_and_Attack" };
    for (int i = 0; i < 4; i++)
    {
        zString path = zString("/Session/RuleTables/") + zString(names[i]);
        if (!stream.HasNode(path))
        {
            return RuleTableRefused;
        }
        stream.SetToNode(path);
        int code = 0;
        stream.SetUTF8Conversion(false);
        // Steps down to the Table element, whose rows ReadStream expects to find. Without a child
        // element the table is only cleared, which counts as an empty table and not as an error.
        bool hasTable = stream.SetToFirstChild("");
        switch (i)
        {
            case 0:
                this->damageTable.Clear();
                if (hasTable) code = this->damageTable.ReadStream(stream);
                break;
            case 1:
                this->coverAndMoveTable.Clear();
                if (hasTable) code = this->coverAndMoveTable.ReadStream(stream);
                break;
            case 2:
                this->cargoTable.Clear();
                if (hasTable) code = this->cargoTable.ReadStream(stream);
                break;
            default:
                this->occupyMoveAttackTable.Clear();
                if (hasTable) code = this->occupyMoveAttackTable.ReadStream(stream);
                break;
        }
        // Switched back on before the code is looked at, so the failing path also leaves the
        // stream as the later parts need it.
        stream.SetUTF8Conversion(true);
        if (0 != code)
        {
            return code | 0x40000000 | 0x70000000;
        }
    }
    return 0;
}

//------------------------------------------------------------------------------
/// the "Value" of the first "Row" of a child of the root; false when missing
bool
HvSession::ReadValueRow(zStream& stream, const char* element, zString& value)
{
    zString path = zString("/Session/") + zString(element) + zString("/Row");
    // Existence is tested before moving to the node, and value is assigned only at the end, so the
    // caller's text survives a false result.
    if (!stream.HasNode(path))
    {
        return false;
    }
    stream.SetToNode(path);
    if (!stream.HasAttr("Value"))
    {
        return false;
    }
    value = stream.GetString("Value");
    return true;
}

//------------------------------------------------------------------------------
int
HvSession::ReadClientSetups(zStream& stream)
{
    this->clientSetups.Clear();
    if (!stream.HasNode("/Session/ClientSetupList"))
    {
        return ClientSetupRefused;
    }
    stream.SetToNode("/Session/ClientSetupList");
    // At least one Client is required, unlike the turn list, which may be empty.
    if (!stream.SetToFirstChild("Client"))
    {
        return ClientSetupRefused;
    }
    do
    {
        if (!stream.HasAttr("data"))
        {
            return ClientSetupRefused;
        }
        HvClientSetup setup;
        int code = setup.Parse(stream.GetString("data"));
        if (0 != code)
        {
            return code | 0x70000000;
        }
        // Reached only by a setup that parsed. When a later one fails, those already appended stay
        // in the list.
        this->clientSetups.Append(setup);
    }
    while (stream.SetToNextChild(""));
    return 0;
}

//------------------------------------------------------------------------------
/**
    The map model looks rules up by the map's unit letters and cover-and-move
    keys, and reads damage by letter index: a received session must give
    every one of them an entry.
*/
int
HvSession::CheckRulesAgainstMap() const
{
    static const char* const letters[] = { "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K" };
    const int numLetters = 11;
    // A filled table must have exactly the rows A to K in that order, because damage is read by
    // index: C has to stand at index 2. An empty table skips this test. The count is compared
    // first, which keeps GetEntry within its range.
    if (this->damageTable.GetNumRows() > 0)
    {
        if (numLetters != this->damageTable.GetNumRows()) return RulesDontFitMap;
        for (int i = 0; i < numLetters; i++)
        {
            if (this->damageTable.GetEntry(i).name != zString(letters[i])) return RulesDontFitMap;
        }
    }
    if (this->cargoTable.GetNumRows() > 0)
    {
        if (numLetters != this->cargoTable.GetNumRows()) return RulesDontFitMap;
        for (int i = 0; i < numLetters; i++)
        {
            if (this->cargoTable.GetEntry(i).name != zString(letters[i])) return RulesDontFitMap;
        }
    }
    // the keys of every type row at once: a search of the rules for each
    // would take a received session's rows squared
    Util::Array<zString> unitLetters;
    for (int i = 0; i < this->map.unitTypes.Size(); i++)
    {
        unitLetters.Append(this->map.unitTypes[i].GetUnitId());
    }
    Util::Array<zString> keys;
    for (int i = 0; i < this->map.terrainTypes.Size(); i++)
    {
        keys.Append(this->map.terrainTypes[i].GetCoverMoveKey());
    }
    for (int i = 0; i < this->map.buildingTypes.Size(); i++)
    {
        keys.Append(this->map.buildingTypes[i].GetCoverMoveKey());
    }
    // Presence is enough here, so extra rows in the other two tables are accepted. An empty damage
    // or cargo table passes only when the map has no unit types, since there is then no letter to
    // look for.
    if (!this->damageTable.HasRows(unitLetters) || !this->cargoTable.HasRows(unitLetters) ||
        !this->occupyMoveAttackTable.HasRows(unitLetters) || !this->coverAndMoveTable.HasRows(keys))
    {
        return RulesDontFitMap;
    }
    return 0;
}

//------------------------------------------------------------------------------
/// optional; a missing or empty value keeps the data as it is
void
HvSession::ReadImportanceData(zStream& stream)
{
    if (!stream.HasNode("/Session/KI_Data/Importance_Data"))
    {
        return;
    }
    stream.SetToNode("/Session/KI_Data/Importance_Data");
    if (!stream.HasAttr("Value"))
    {
        return;
    }
    zString value = stream.GetString("Value");
    Util::Array<zString> parts = value.Tokenize(":");
    if (parts.Size() > 0)
    {
        // The old list is dropped only once there is something to replace it with; new numbers
        // never mix with old ones.
        this->importanceData.Clear();
        for (int i = 0; i < parts.Size(); i++)
        {
            this->importanceData.Append(HvText::ReadDecimal(parts[i].Get()));
        }
    }
}

//------------------------------------------------------------------------------
/**
    The turn list; an empty list is a session before its first turn and
    reads as no turns.
*/
int
HvSession::ReadTurns(zStream& stream)
{
    // Cleared before the list is looked for, so a refused document doesn't leave the previous
    // match's turns behind.
    this->turns.Clear();
    if (!stream.HasNode("/Session/GameTurnList"))
    {
        return MissingTurnList;
    }
    stream.SetToNode("/Session/GameTurnList");
    if (!stream.SetToFirstChild("GameTurn"))
    {
        return 0;
    }
    do
    {
        HvGameTurn turn;
        // Each turn parses the text of its own child elements. A failing turn isn't appended, and
        // the turns before it remain.
        int code = turn.Read(stream.GetChildrenAsText());
        if (0 != code)
        {
            return code | TurnRefused;
        }
        this->turns.Append(turn);
    }
    while (stream.SetToNextChild(""));
    return 0;
}
