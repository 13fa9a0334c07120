/*
 * Checks a game session record and the XML document it is read from and written to: how moves
 * gather into turns, whether one state of a match may follow another, and which code a damaged
 * document gives. Sessions are either built field by field with HvTest::FillSession or read from
 * the hand-written sample. The round-trip tests write, read and write again and compare both texts
 * byte for byte, so a change of layout, order or escaping shows up. The refusal tests spoil the
 * sample with Edit or CutLines and compare the code Read returns, so they depend on its exact
 * wording, spaces included. The shell is static state of HvSession, so a test that installs one
 * has to remove it again.
 */
#include <gtest/gtest.h>
#include <ctime>
#include <functional>
#include "hvsessionfixture.h"

// kept to this file: the test files are compiled in batches
namespace hvsession_test
{

using HvTest::Str;
using HvTest::Z;

namespace
{
// Relative to the source directory, which HvTest::ReadFile puts in front. Many tests search this
// sample for literal fragments, so rewording it means adapting their edits.
const char* const HandWritten = "tests/data/gamekernel/handwritten.hvs";

/// the text with the first occurrence of one fragment replaced
std::string
Edit(const std::string& text, const std::string& from, const std::string& to)
{
    // Only the first hit is replaced, so a fragment has to be long enough to name its place:
    // "V01T0001P1 " with the blank picks a move, "V01T0001\"" a turn header.
    size_t at = text.find(from);
    if (std::string::npos == at)
    {
        // Without this failure a fragment that no longer matches would leave the text intact, and
        // the caller would go on with an unedited document. ADD_FAILURE marks the test as failed
        // but does not leave the function, hence the return.
        ADD_FAILURE() << "fragment not found: " << from;
        return text;
    }
    return text.substr(0, at) + to + text.substr(at + from.size());
}

/// the text without the lines from the one holding 'from' to the one holding 'to'
std::string
CutLines(const std::string& text, const std::string& from, const std::string& to)
{
    size_t a = text.find(from);
    // The search for the end starts at 'from' itself, so passing the same fragment twice cuts
    // exactly the one line that holds it.
    size_t b = text.find(to, a);
    if (std::string::npos == a || std::string::npos == b)
    {
        ADD_FAILURE() << "lines not found: " << from;
        return text;
    }
    // Moves back to the start of the line. On the first line rfind gives npos, and npos + 1 wraps
    // to 0, the start of the text.
    a = text.rfind('\n', a) + 1;
    b = text.find('\n', b) + 1;
    return text.substr(0, a) + text.substr(b);
}

// A move without commands, for tests where only the turn number and the player matter. Use
// HvTest::MakeMove where moves are compared by content or written to a document.
HvGameMove
Move(int turn, int player)
{
    HvGameMove m;
    m.SetTurnNumber(turn);
    m.SetPlayer(player);
    return m;
}
} // namespace

//------------------------------------------------------------------------------
// The record
//------------------------------------------------------------------------------
TEST(HvSession, Defaults)
{
    HvSession s;
    EXPECT_EQ(1, s.GetVersion());
    EXPECT_EQ(-1, s.GetCurrentPlayer());
    EXPECT_EQ("NONE", Str(s.GetSessionId()));
    EXPECT_EQ("weather1", Str(s.GetLevelName()));
    // The version is checked before the id: with version 1 the missing id is reported, while
    // version 0 gives BadVersion both without an id and with one. "NONE" counts as no id.
    EXPECT_EQ(HvSession::NoSessionId, s.CheckValidity());
    s.SetVersion(0);
    EXPECT_EQ(HvSession::BadVersion, s.CheckValidity());
    s.SetSessionId("id");
    EXPECT_EQ(HvSession::BadVersion, s.CheckValidity());
    s.SetVersion(2);
    EXPECT_EQ(0, s.CheckValidity());
    // A session without turns has no last turn, so callers have to expect null here.
    EXPECT_EQ(nullptr, s.GetLastTurn());
}

// AddMove looks at how full the newest turn is, not at the number of the move. A turn takes its
// number from the move that opens it: move 9 joins turn 4 without renumbering it, and move 5 then
// opens turn 5.
TEST(HvSession, AddMoveFillsTurnsOfTwo)
{
    HvSession s;
    s.AddMove(Move(4, 1));                       // no turn yet: one is opened
    ASSERT_EQ(1, s.GetNumTurns());
    EXPECT_EQ(4, s.GetTurns()[0].GetTurnNumber());
    EXPECT_EQ(1, s.GetTurns()[0].GetVersion());
    s.AddMove(Move(9, 2));                       // joins the open turn
    ASSERT_EQ(1, s.GetNumTurns());
    EXPECT_EQ(2, s.GetTurns()[0].GetNumMoves());
    s.AddMove(Move(5, 1));                       // full: a new turn by the move's number
    ASSERT_EQ(2, s.GetNumTurns());
    EXPECT_EQ(5, s.GetLastTurn()->GetTurnNumber());
}

TEST(HvSession, GetLastMove)
{
    HvSession s;
    // The argument -1 asks for the newest move of either player. When there is none, a default
    // move comes back, to be recognised by player and turn number -1.
    HvGameMove none = s.GetLastMove(-1);
    EXPECT_EQ(-1, none.GetPlayer());
    EXPECT_EQ(-1, none.GetTurnNumber());

    s.AddMove(Move(1, 1));
    s.AddMove(Move(1, 2));
    s.AddMove(Move(2, 1));
    HvGameTurn empty;
    empty.SetTurnNumber(3);
    // Appended directly, because AddMove opens a turn only together with a move and so could not
    // leave an empty one.
    s.GetTurns().Append(empty);
    HvGameMove last = s.GetLastMove(-1);           // skips the empty newest turn
    EXPECT_EQ(2, last.GetTurnNumber());
    EXPECT_EQ(1, last.GetPlayer());
    // Player 2 has no move in turn 2, so the search goes on back to turn 1.
    HvGameMove two = s.GetLastMove(2);
    EXPECT_EQ(1, two.GetTurnNumber());
    EXPECT_EQ(2, two.GetPlayer());
    // A player without moves gives the same default move as an empty session.
    EXPECT_EQ(-1, s.GetLastMove(3).GetTurnNumber());
}

TEST(HvSession, IsTurnComplete)
{
    HvSession s;
    // Zero turns: a session in which nobody has moved yet must not count as complete.
    HvTest::FillSession(s, 4, 4, 0);
    EXPECT_FALSE(s.IsTurnComplete());
    s.AddMove(Move(1, 1));
    EXPECT_FALSE(s.IsTurnComplete());
    s.AddMove(Move(1, 2));
    // Complete means that the newest turn holds both moves; the first move alone is not enough.
    EXPECT_TRUE(s.IsTurnComplete());
}

TEST(HvSession, CopyUnitTypes)
{
    HvSession s;
    HvTest::FillSession(s, 4, 4, 0);
    Util::Array<HvUnitType>& rows = s.GetMap().unitTypes;
    // FillMap adds one row for unit "A" per player, owners 1 and 2. Copying owner 1 to owner 3
    // therefore adds one row at the end and leaves the first two in place.
    ASSERT_EQ(2, rows.Size());
    s.CopyUnitTypes(1, 3);
    ASSERT_EQ(3, rows.Size());
    EXPECT_EQ(3, rows[2].GetOwner());
    EXPECT_EQ("A", Str(rows[2].GetUnitId()));
    EXPECT_NE(nullptr, s.GetMap().FindUnitType("A", 3));
    s.CopyUnitTypes(2, 2);                       // equal owners: nothing
    EXPECT_EQ(3, rows.Size());
}

// A match follows an earlier state of itself when it holds every earlier
// move unchanged in its turn and adds one move of the one player, of the
// turn of the move before it or the next; turns without moves do not count.
TEST(HvSession, CheckFollowsComparesTheWholeTurnList)
{
    HvSession earlier;
    HvTest::FillSession(earlier, 4, 4, 2);       // turns 1 and 2, both players
    earlier.AddMove(HvTest::MakeMove(3, 1, 3));  // player 1 began turn 3
    // Every case starts from its own copy of 'earlier', so a change made for one case cannot reach
    // another or the state they are compared with.
    auto with = [&](std::function<void(HvSession&)> change) {
        HvSession s = earlier;
        change(s);
        return s;
    };
    // 'added' is the number of moves CheckFollows has to hand out: one when the later state
    // follows, none for the other results.
    struct Case
    {
        const char* what;
        HvSession later;
        HvSession::Following result;
        int added;
    } cases[] = {
        { "the next move", with([](HvSession& s) { s.AddMove(HvTest::MakeMove(3, 2, 1)); }), HvSession::Follows, 1 },

        { "an empty newest turn besides",
          with([](HvSession& s) {
              // The move completes turn 3 and the empty turn 4 comes after it. An empty turn at
              // the end neither hides the new move nor counts as one.
              s.AddMove(HvTest::MakeMove(3, 2, 1));
              HvGameTurn empty;
              empty.SetTurnNumber(4);
              s.GetTurns().Append(empty);
          }),
          HvSession::Follows, 1 },
        { "the same moves", with([](HvSession&) {}), HvSession::NoNewMove, 0 },
        { "the same with an empty turn",
          with([](HvSession& s) { s.GetTurns().Append(HvGameTurn()); }), HvSession::NoNewMove, 0 },
        { "an older state", with([](HvSession& s) { s.GetTurns().EraseIndex(2); }), HvSession::LeavesOutMoves, 0 },
        { "an older state with a new move",
          with([](HvSession& s) {
              // Drops turn 3 and the second move of turn 2, then fills the gap with another move.
              // FillSession made the old one with seed 3, the new one has seed 0, so their
              // commands start at different texts: same turn and player, other content.
              s.GetTurns().EraseIndex(2);
              s.GetTurns()[1].GetMoves().EraseIndex(1);
              s.AddMove(HvTest::MakeMove(2, 2, 0));
          }),
          HvSession::ChangesAMove, 0 },
        { "one position changed in an earlier move",
          with([](HvSession& s) {
              HvCommand c;
              c.Parse("C1P0001P0003");
              // The added move alone would be in order. The result has to come from comparing the
              // commands of old moves too, not just their number, turn and player.
              s.GetTurns()[0].GetMove(1).GetCommands()[0] = c;
              s.AddMove(HvTest::MakeMove(3, 2, 1));
          }),
          HvSession::ChangesAMove, 0 },
        { "an earlier move in another turn",
          with([](HvSession& s) {
              HvGameTurn empty;
              empty.SetTurnNumber(1);
              // An empty turn at the front pushes the played turns back by one place, so the old
              // moves no longer stand where they stood. That is a change, unlike an empty turn at
              // the end.
              s.GetTurns().Insert(0, empty);
              s.AddMove(HvTest::MakeMove(3, 2, 1));
          }),
          HvSession::ChangesAMove, 0 },
        { "a move and one of the other player",
          with([](HvSession& s) {
              // This move fills turn 3, so the next AddMove opens turn 4. Two moves are new, and
              // that is refused even though the first alone would follow.
              s.AddMove(HvTest::MakeMove(3, 2, 1));
              s.AddMove(HvTest::MakeMove(4, 1, 1));
          }),
          HvSession::SeveralMoves, 0 },
        { "two moves of the player",
          with([](HvSession& s) {
              s.AddMove(HvTest::MakeMove(3, 2, 1));
              s.AddMove(HvTest::MakeMove(4, 2, 2));
          }),
          HvSession::SeveralMoves, 0 },
        { "a move of the other player", with([](HvSession& s) { s.AddMove(HvTest::MakeMove(4, 1, 1)); }),
          HvSession::AnotherPlayersMove, 0 },
        { "a turn passed over", with([](HvSession& s) { s.AddMove(HvTest::MakeMove(5, 2, 1)); }),
          HvSession::WrongTurnNumber, 0 },
        { "a turn back", with([](HvSession& s) { s.AddMove(HvTest::MakeMove(2, 2, 1)); }),
          HvSession::WrongTurnNumber, 0 },
        { "another match",
          with([](HvSession& s) {
              // The moves follow correctly here; the differing id alone decides the result.
              s.SetSessionId("{11111111-2222-3333-4444-555555555555}");
              s.AddMove(HvTest::MakeMove(3, 2, 1));
          }),
          HvSession::OtherMatch, 0 },
    };
    for (Case& c : cases)
    {
        Util::Array<HvGameMove> added;
        // The newest earlier move is player 1's in turn 3 and player 2 is to move, so turn 3 or 4
        // would do. The cases with turn 5 and turn 2 give WrongTurnNumber, and a move of player 1
        // gives AnotherPlayersMove.
        EXPECT_EQ(c.result, c.later.CheckFollows(earlier, 2, added)) << c.what;
        // Has to be an ASSERT: Back() below needs an array that is not empty.
        ASSERT_EQ(c.added, added.Size()) << c.what;
        if (c.added > 0)
        {
            EXPECT_EQ(c.later.GetLastMove(-1), added.Back()) << c.what;
        }
    }
    // after an empty turn list any turn number may come first
    HvSession none = earlier;
    // Only the turns go; the session id stays, so both states still belong to the same match.
    none.GetTurns().Clear();
    HvSession first = none;
    // Turn 7 is accepted because there is no earlier move whose turn number could limit it.
    first.AddMove(HvTest::MakeMove(7, 1, 0));
    Util::Array<HvGameMove> added;
    EXPECT_EQ(HvSession::Follows, first.CheckFollows(none, 1, added));
    EXPECT_EQ(1, added.Size());
    // the same Session_ID in other letters is the same match
    HvSession capitals = first;
    capitals.SetSessionId("{0d1a9c2e-4f50-4b6e-9c3a-7e21f0b4d5c8}");
    added.Clear();
    EXPECT_EQ(HvSession::Follows, capitals.CheckFollows(none, 1, added));
    // Differs from the id of 'none' in the last digit, 9 instead of 8, which shows that ignoring
    // the case of letters does not blur different ids.
    capitals.SetSessionId("{0D1A9C2E-4F50-4B6E-9C3A-7E21F0B4D5C9}");
    EXPECT_EQ(HvSession::OtherMatch, capitals.CheckFollows(none, 1, added));
}

//------------------------------------------------------------------------------
// The document
//------------------------------------------------------------------------------
TEST(HvSessionXml, LayoutOfTheWrittenDocument)
{
    HvSession s;
    HvTest::FillSession(s, 4, 4, 1);
    std::string text = Str(s.Write());
    const char* head =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<Session>\n"
        "<SessionHeader Version=\"01\"  CurrentPlayer=\"1\" Session_ID=\"{0D1A9C2E-4F50-4B6E-9C3A-7E21F0B4D5C8}\""
        " MapName=\"plains\" SessionType=\"Freeplay\" ProfileName=\"Anna\" LevelName=\"weather1\" />\n"
        "        <RuleTables>\n"
        "            <Damage>\n";
    // Position 0, not merely found: nothing may stand before the XML declaration. The two blanks
    // before CurrentPlayer belong to the layout, and the corrupted-document test searches for
    // them.
    EXPECT_EQ(0u, text.find(head));
    const char* middle =
        "            </Occupy_Move_and_Attack>\n"
        "        </RuleTables>\n"
        "        <MapStatistics>\n"
        "           <Row Value=\"\"/>\n"
        "        </MapStatistics>\n"
        "        <FreeplaySettings>\n"
        "           <Row Value=\"set0-user:Halvane/profiles/Anna/export/data/tables/db/set0/\"/>\n"
        "        </FreeplaySettings>\n"
        "    <ClientSetupList>\n"
        "        <Client data=\"00-01-Anna-01-00-NONE-NONE\"/>\n"
        "        <Client data=\"01-02-Computer-03-00-NONE-NONE\"/>\n"
        "    </ClientSetupList>\n"
        "    <MapProtocol version=\"01\">\n";
    // No shell is installed here, so the statistics row is empty and the settings row holds the
    // session's own text.
    EXPECT_NE(std::string::npos, text.find(middle));
    const char* tail =
        "    </MapProtocol>\n"
        "    <KI_Data>\n"
        "        <Importance_Data Value=\"1:11:21\"/>\n"
        "    </KI_Data>\n"
        "    <GameTurnList>\n"
        "        <GameTurn>\n"
        "            <Header data=\"V01T0001\"/>\n";
    // The importance values come from 10 * i + 1 for i = 0 to 2 and are joined with colons:
    // 1:11:21.
    EXPECT_NE(std::string::npos, text.find(tail));
    const std::string end = "        </GameTurn>\n    </GameTurnList>\n</Session>\n";
    // Guards the subtraction below, which is unsigned and would wrap if the text were shorter than
    // the expected end.
    ASSERT_GT(text.size(), end.size());
    EXPECT_EQ(end, text.substr(text.size() - end.size()));

    s.GetImportanceData().Clear();
    // With no values the whole KI_Data element is left out, not written empty. Reading such a
    // document leaves the reader's own values alone, as the ImportanceData test shows.
    EXPECT_EQ(std::string::npos, Str(s.Write()).find("KI_Data"));
}

// A written sample reads back with code 0 and writes the same bytes again.
TEST(HvSessionXml, BuiltSessionIsAFixpoint)
{
    HvSession s;
    HvTest::FillSession(s, 6, 5, 3);
    std::string first = Str(s.Write());
    HvSession back;
    ASSERT_EQ(0, back.Read(Z(first)));
    // Comparing texts alone would miss a value that both directions lose in the same way, so
    // single values are checked below as well.
    EXPECT_EQ(first, Str(back.Write()));
    EXPECT_EQ(3, back.GetNumTurns());
    EXPECT_EQ(2, back.GetClientSetups().Size());
    EXPECT_EQ(3, back.GetImportanceData().Size());
    EXPECT_EQ(6, back.GetMap().width);
    EXPECT_EQ(5, back.GetMap().height);
    // FillRuleTables stores 10 * row + column: C is row 2 and B column 1, which gives 21.
    EXPECT_EQ(21, back.GetDamageTable().GetDamageByName("C", "B"));
    EXPECT_TRUE(back.GetOccupyMoveAttackTable().GetOccupyValue("A"));
    EXPECT_EQ(2, back.GetCoverAndMoveTable().GetRepair("HQ"));
    // Row C is the only one with cargo, 1 for A and 1 for B.
    EXPECT_EQ(1, back.GetCargoTable().GetCargo("C", "A"));
    EXPECT_TRUE(s.GetLastMove(2) == back.GetLastMove(2));
}

TEST(HvSessionXml, HandWrittenSessionIsAFixpoint)
{
    std::string file = HvTest::ReadFile(HandWritten);
    ASSERT_FALSE(file.empty());
    HvSession s;
    ASSERT_EQ(0, s.Read(Z(file)));
    // The sample has to be kept in exactly the form Write produces, down to blanks and line ends;
    // a merely equivalent document would fail here.
    EXPECT_EQ(file, Str(s.Write()));
    EXPECT_EQ(2, s.GetCurrentPlayer());
    EXPECT_EQ("valley", Str(s.GetMapName()));
    EXPECT_EQ(12, s.GetImportanceData().Size());
    EXPECT_EQ(2, s.GetNumTurns());
    EXPECT_EQ(4, s.GetMap().width);
    EXPECT_EQ(3, s.GetMap().height);
    EXPECT_EQ(4, s.GetMap().unitTypes.Size());
    // A cost of -1 has to survive the colon-separated row with its sign.
    EXPECT_EQ(-1, s.GetCoverAndMoveTable().GetCostsInfantry("Sea"));
    EXPECT_FALSE(s.GetOccupyMoveAttackTable().GetMoveAndAttackValue("B"));
    EXPECT_EQ(2, s.GetLastMove(-1).GetTurnNumber());
}

// A match before its first turn is written with an empty turn list and
// must read back.
TEST(HvSessionXml, SessionWithoutTurnsReadsBack)
{
    HvSession s;
    HvTest::FillSession(s, 3, 3, 0);
    std::string text = Str(s.Write());
    EXPECT_NE(std::string::npos, text.find("    <GameTurnList>\n    </GameTurnList>\n"));
    HvSession back;
    // Puts a turn into the target first. Reading an empty turn list has to remove it, otherwise
    // the old turn would stay in the session just read.
    back.AddMove(Move(7, 1));
    ASSERT_EQ(0, back.Read(Z(text)));
    EXPECT_EQ(0, back.GetNumTurns());
    EXPECT_EQ(text, Str(back.Write()));
}

// One edit of the hand-written document per row; each is refused with its
// code and the process keeps running.
TEST(HvSessionXml, CorruptedDocumentsGiveCodes)
{
    const std::string good = HvTest::ReadFile(HandWritten);
    ASSERT_FALSE(good.empty());
    struct Case { const char* what; std::string text; unsigned code; };
    // The leading digits tell the section: a0 and a1 the document and its header, 70 the rule
    // tables and the two text rows, 71 the clients, 80 the map, 72 map types that do not fit the
    // rules, 90 the turns, a2 a missing turn list. A row with a wrong code usually means that the
    // order of the checks has changed.
    const std::vector<Case> cases =
    {
        { "empty", "", 0xa0000000u },
        { "not XML", "this is no session", 0xa0000000u },
        { "cut in half", good.substr(0, good.size() / 2), 0xa0000000u },
        { "unclosed attribute", Edit(good, "MapName=\"valley\"", "MapName=\"valley"), 0xa0000000u },
        { "other root", Edit(Edit(good, "<Session>", "<Match>"), "</Session>", "</Match>"), 0xa0000000u },
        { "no header", Edit(good, "<SessionHeader", "<Header"), 0xa1000000u },
        { "header attribute missing", Edit(good, "  CurrentPlayer=", "  Player="), 0xa1000000u },
        { "version 00", Edit(good, "Version=\"01\"", "Version=\"00\""), 0x20000000u },
        { "no session id", Edit(good, "{6F9619FF-8B86-D011-B42D-00C04FC964FF}", "NONE"), 0x30000000u },
        { "damage row short", Edit(good, "A:0:3:6:9:12:15:18:21:24:27:30", "A:0:3:6:9:12:15:18:21:24:27"), 0x70000000u },
        { "damage row without Value", Edit(good, "<Row Value=\"A:0:3", "<Row Other=\"A:0:3"), 0x70000000u },
        { "no cargo table", Edit(Edit(good, "<Cargo>", "<Freight>"), "</Cargo>", "</Freight>"), 0x70000000u },
        { "no RuleTables", Edit(Edit(good, "<RuleTables>", "<Rules>"), "</RuleTables>", "</Rules>"), 0x70000000u },
        { "no MapStatistics", CutLines(good, "<MapStatistics>", "</MapStatistics>"), 0x70000000u },
        { "FreeplaySettings row without Value", Edit(good, "<Row Value=\"set0", "<Row Valu=\"set0"), 0x70000000u },
        { "client with six fields", Edit(good, "00-01-Anna-01-00-NONE-NONE", "00-01-Anna-01-00-NONE"), 0x71000000u },
        { "client without data", Edit(good, "<Client data=\"01-02", "<Client date=\"01-02"), 0x71000000u },
        { "empty client list", CutLines(good, "<Client data=\"00", "<Client data=\"01"), 0x71000000u },
        { "no client list", CutLines(good, "<ClientSetupList>", "</ClientSetupList>"), 0x71000000u },
        { "map size 33", Edit(good, "MapSize=\"4 3\"", "MapSize=\"33 3\""), 0x80700000u },
        { "map size one number", Edit(good, "MapSize=\"4 3\"", "MapSize=\"4\""), 0x80500000u },
        { "player two parts", Edit(good, "01-5000-20", "01-5000"), 0x80650000u },
        { "player no units", Edit(good, "01-5000-20", "01-5000-0"), 0x80640000u },
        { "unit row short", Edit(good, "-1000-3-1-1-10-10\"", "-1000-3-1-1-10\""), 0x809b0000u },
        { "unit row NONE", Edit(good, "Infantry-inf.n2-inf.dds-A", "Infantry-NONE-inf.dds-A"), 0x809a0000u },
        { "terrain table of three rows", CutLines(good, "Plain-true--false", "Sea-false--true"), 0xffffffffu },
        { "no Basis", Edit(good, " Basis=\"0*AB-11*AB\"", ""), 0x80a40000u },
        { "no map", CutLines(good, "<MapProtocol", "</MapProtocol>"), 0x80a00000u },
        { "no Data_Tables", Edit(Edit(good, "<Data_Tables>", "<Tables>"), "</Data_Tables>", "</Tables>"), 0x80a30000u },
        { "unit letter unknown to the rules", Edit(good, "Infantry-inf.n2-inf.dds-A", "Infantry-inf.n2-inf.dds-Z"), 0x72000000u },
        { "terrain key unknown to the rules", Edit(good, "forest.dds-F-Forest", "forest.dds-F-Jungle"), 0x72000000u },
        { "building key unknown to the rules", Edit(good, "city.dds-bell-T-City", "city.dds-bell-T-Town"), 0x72000000u },
        { "damage table too short", CutLines(good, "<Row Value=\"K:", "<Row Value=\"K:"), 0x72000000u },
        { "damage rows out of order", Edit(good, "<Row Value=\"B:7", "<Row Value=\"b:7"), 0x72000000u },
        { "turn header of 7", Edit(good, "V01T0001\"", "V01T001\""), 0x90000400u },
        { "move version", Edit(good, "V01T0001P1 ", "X01T0001P1 "), 0x90000510u },
        { "command fields", Edit(good, "C2P0002 C9", "C2 C9"), 0x90000502u },
        { "turn without children", CutLines(good, "<Header data=\"V01T0002\"/>", "V01T0002P1"), 0x90000300u },
        { "no turn list", CutLines(good, "<GameTurnList>", "</GameTurnList>"), 0xa2000000u },
    };
    for (const Case& c : cases)
    {
        HvSession s;
        // Read returns a signed int, so codes from 0x80000000 on are negative. The cast makes them
        // comparable with the table, where -1 stands as 0xffffffff.
        EXPECT_EQ(c.code, (unsigned)s.Read(Z(c.text))) << c.what;
    }
    // and the good text still reads
    HvSession s;
    // Shows that the refusals above come from the edits and that earlier failed reads leave
    // nothing behind that disturbs a later one.
    EXPECT_EQ(0, s.Read(Z(good)));
}

// A failed read keeps the sections before the failure.
TEST(HvSessionXml, FailedReadKeepsEarlierParts)
{
    std::string good = HvTest::ReadFile(HandWritten);
    HvSession s;
    // The second client has six fields instead of seven. This code fits into a positive int, so it
    // needs no cast.
    ASSERT_EQ(0x71000000, s.Read(Z(Edit(good, "01-02-Computer-03-00-NONE-NONE", "01-02-03-00-NONE-NONE"))));
    EXPECT_EQ("valley", Str(s.GetMapName()));
    EXPECT_EQ(11, s.GetDamageTable().GetNumRows());
    // The first client was already stored when the second one failed. Callers must therefore not
    // take a session as usable after a code other than 0.
    EXPECT_EQ(1, s.GetClientSetups().Size());
}

TEST(HvSessionXml, SectionOrderAndExtrasDoNotMatter)
{
    std::string good = HvTest::ReadFile(HandWritten);
    HvSession a;
    ASSERT_EQ(0, a.Read(Z(good)));
    // turn list first, unknown elements and attributes sprinkled in
    size_t from = good.find("    <GameTurnList>");
    // The turn list is the last section, so everything from its start up to the closing root tag
    // is the block to move.
    size_t to = good.find("</Session>");
    std::string turns = good.substr(from, to - from);
    std::string moved = good.substr(0, from) + good.substr(to);
    moved = Edit(moved, "<Session>\n", "<Session>\n" + turns + "<Extra a=\"1\"/>\n");
    moved = Edit(moved, "LevelName=\"weather1\"", "LevelName=\"weather1\" Unknown=\"x\"");
    HvSession b;
    ASSERT_EQ(0, b.Read(Z(moved)));
    // Write uses its own fixed order and knows nothing of the extras, so both sessions give the
    // same text although their sources differ.
    EXPECT_EQ(Str(a.Write()), Str(b.Write()));

    // the client list starts at its first Client; siblings after it of any
    // name are clients as well
    std::string clients = Edit(good, "        <Client data=\"00", "        <Note/>\n        <Client data=\"00");
    HvSession c;
    ASSERT_EQ(0, c.Read(Z(clients)));
    // The Note stands before the first Client and is skipped. Behind it, it would be taken as a
    // client.
    EXPECT_EQ(2, c.GetClientSetups().Size());
}

TEST(HvSessionXml, ImportanceData)
{
    std::string good = HvTest::ReadFile(HandWritten);
    struct Case { std::string text; std::vector<int> expected; };
    // Values in the document replace the list as a whole, they are not added to it. Empty pieces
    // between colons are skipped, so ":7::-2:" gives 7 and -2.
    const std::vector<Case> cases =
    {
        { Edit(good, "3:1:4:1:5:9:2:6:5:3:5:8", "3:1:4"), { 3, 1, 4 } },
        { Edit(good, "3:1:4:1:5:9:2:6:5:3:5:8", ":7::-2:"), { 7, -2 } },
        { Edit(good, "3:1:4:1:5:9:2:6:5:3:5:8", ""), { 42 } },       // empty: kept
        { Edit(good, "3:1:4:1:5:9:2:6:5:3:5:8", ":::"), { 42 } },    // no value: kept
        { CutLines(good, "<KI_Data>", "</KI_Data>"), { 42 } },       // missing: kept
    };
    for (const Case& c : cases)
    {
        HvSession s;
        // A value from before the read, so that "kept" can be told from "cleared".
        s.GetImportanceData().Append(42);
        ASSERT_EQ(0, s.Read(Z(c.text)));
        std::vector<int> got;
        for (int i = 0; i < s.GetImportanceData().Size(); i++) got.push_back(s.GetImportanceData()[i]);
        EXPECT_EQ(c.expected, got);
    }
}

// Every value the document carries is escaped, so quotes, angle brackets
// and ampersands survive and never add elements.
TEST(HvSessionXml, TextsAreEscapedAndRestored)
{
    // The third value would close its attribute and start an element if it were written raw. The
    // fourth already looks like an entity and has to come back as those five characters, not as a
    // single ampersand. The last needs care because XML turns a raw tab or line break in an
    // attribute into a blank.
    const char* values[] =
    {
        "say \"hi\"", "a<b>&c", "\"/><Injected/><x y=\"", "&amp;", "tab\tnew\nline",
    };
    for (const char* v : values)
    {
        HvSession s;
        HvTest::FillSession(s, 4, 4, 1);
        s.SetSessionId(Z(std::string("id ") + v));
        s.SetMapName(v);
        s.SetSessionType(v);
        s.SetProfileName(v);
        s.SetLevelName(v);
        s.SetFreeplaySettings(v);
        s.GetMap().mapDescription = v;
        // The hyphen separates the fields of a client row, so a raw "An-na" would make eight
        // fields out of seven. It has to be escaped within the row, in addition to the XML
        // escaping around it.
        s.GetClientSetups()[0].SetPlayerName(Z(std::string("An-na ") + v));
        s.GetClientSetups()[1].SetExternalProgram(Z(std::string("/opt/bots/x ") + v));
        std::string text = Str(s.Write());
        // Checks the written text itself, since a reader that skips unknown elements would not
        // notice an added one.
        EXPECT_EQ(std::string::npos, text.find("<Injected/>")) << v;

        HvSession back;
        ASSERT_EQ(0, back.Read(Z(text))) << v;
        EXPECT_EQ(std::string("id ") + v, Str(back.GetSessionId()));
        EXPECT_EQ(v, Str(back.GetMapName()));
        EXPECT_EQ(v, Str(back.GetSessionType()));
        EXPECT_EQ(v, Str(back.GetProfileName()));
        EXPECT_EQ(v, Str(back.GetLevelName()));
        EXPECT_EQ(v, Str(back.GetFreeplaySettings()));
        EXPECT_EQ(v, Str(back.GetMap().mapDescription));
        EXPECT_EQ(std::string("An-na ") + v, Str(back.GetClientSetups()[0].GetPlayerName()));
        EXPECT_EQ(std::string("/opt/bots/x ") + v, Str(back.GetClientSetups()[1].GetExternalProgram()));
        EXPECT_EQ(text, Str(back.Write())) << v;
    }
}

// Header texts are held in the ANSI code page and written as UTF-8; the
// profile name is held in UTF-8. Both survive a round trip.
TEST(HvSessionXml, CodePages)
{
    HvSession s;
    HvTest::FillSession(s, 4, 4, 0);
    // One byte in Windows-1252, FC, becomes the two bytes C3 BC in the document and has to shrink
    // back to one on reading.
    s.SetMapName("Z\xfcrich");                       // Windows-1252
    // Already UTF-8, so it has to pass unchanged. Converting it like the map name would encode its
    // two bytes a second time.
    s.SetProfileName("Zo\xc3\xab");                   // UTF-8
    std::string text = Str(s.Write());
    EXPECT_NE(std::string::npos, text.find("MapName=\"Z\xc3\xbcrich\""));
    EXPECT_NE(std::string::npos, text.find("ProfileName=\"Zo\xc3\xab\""));
    HvSession back;
    ASSERT_EQ(0, back.Read(Z(text)));
    EXPECT_EQ("Z\xfcrich", Str(back.GetMapName()));
    EXPECT_EQ("Zo\xc3\xab", Str(back.GetProfileName()));
    EXPECT_EQ(text, Str(back.Write()));

    // bytes that are not UTF-8 in a received document are no fault: they
    // read as some text, and that text then travels unchanged (a broken
    // sequence just before a quote is refused as not XML)
    std::string bad = HvTest::ReadFile(HandWritten);
    // FF never occurs in UTF-8, and C3 needs a continuation byte where a bracket follows.
    bad = Edit(bad, "MapName=\"valley\"", "MapName=\"v\xff\xc3(xyz\"");
    bad = Edit(bad, "ProfileName=\"Anna\"", "ProfileName=\"\xe2\x82xyz\"");
    bad = Edit(bad, "00-01-Anna-", "00-01-\xc3\xc3xyz-");
    HvSession odd;
    // a text whose last byte opens a UTF-8 sequence ends there
    for (const char* lead : { "\xd9", "\xe2", "\xf0" })
    {
        // 13 is the length of ProfileName=" with its quote, so the text ends with the lead byte as
        // the first character of the value.
        std::string cut = bad.substr(0, bad.find("ProfileName=\"") + 13) + lead;
        EXPECT_EQ((int)HvSession::NotASession, odd.Read(Z(cut))) << lead;
        cut = bad.substr(0, bad.find("<MapProtocol")) + "<MapProtocol>" + lead;
        EXPECT_EQ((int)HvMap::NotAMap, HvMap().Read(Z(cut), true)) << lead;
    }
    // E2 announces three bytes, so the closing quote stands where the third one belongs.
    EXPECT_EQ((int)HvSession::NotASession,
              odd.Read(Z(Edit(bad, "ProfileName=\"\xe2\x82xyz\"", "ProfileName=\"\xe2\x82\""))));
    ASSERT_EQ(0, odd.Read(Z(bad)));
    std::string once = Str(odd.Write());
    HvSession again;
    ASSERT_EQ(0, again.Read(Z(once)));
    // Compared with the first rewrite, not with the received bytes: the broken sequences may
    // change once on reading, but must be stable from then on.
    EXPECT_EQ(once, Str(again.Write()));
}

// With the game shell present, the two rows come from and go to it.
TEST(HvSessionXml, ShellRows)
{
    HvTest::FakeShell shell;
    // Declared after the shell, so it is destroyed first and HvSession lets go of the pointer
    // while the shell still exists.
    HvTest::ShellScope scope(&shell);
    std::string good = HvTest::ReadFile(HandWritten);
    HvSession s;
    ASSERT_EQ(0, s.Read(Z(Edit(good, "<Row Value=\"\"/>", "<Row Value=\"kills:3\"/>"))));
    // One read of the session hands each row to the shell once, with the text from the document.
    EXPECT_EQ(1, shell.reads);
    EXPECT_EQ("kills:3", Str(shell.stats));
    EXPECT_EQ("set0-user:Halvane/profiles/Anna/export/data/tables/db/set0/", Str(shell.settings));

    shell.stats = "";
    shell.settings = "set2-user:Halvane/profiles/Bo/export/data/tables/db/set2/";
    // Write asks the shell for both rows, so the new settings appear although the session was read
    // with others.
    std::string text = Str(s.Write());
    EXPECT_EQ(1, shell.writes);
    EXPECT_NE(std::string::npos, text.find("<MapStatistics>\n           <Row Value=\"\"/>"));
    EXPECT_NE(std::string::npos, text.find("<Row Value=\"set2-user:Halvane/profiles/Bo/export/data/tables/db/set2/\"/>"));
    // the session's own texts are those last read, and a detached write
    // gives them back whatever the shell holds
    EXPECT_EQ("kills:3", Str(s.GetMapStatistics()));
    text = Str(s.WriteDetached());
    // Still 1: WriteDetached does not ask the shell at all.
    EXPECT_EQ(1, shell.writes);
    EXPECT_NE(std::string::npos, text.find("<Row Value=\"kills:3\"/>"));
    EXPECT_NE(std::string::npos, text.find("<Row Value=\"set0-user:Halvane/profiles/Anna/export/data/tables/db/set0/\"/>"));
}

// The external program of a setup is carried as data only.
TEST(HvSessionXml, ExternalProgramIsData)
{
    std::string good = HvTest::ReadFile(HandWritten);
    HvSession s;
    ASSERT_EQ(0, s.Read(Z(Edit(good, "01-02-Computer-03-00-NONE-NONE", "01-02-Bot-04-00-NONE-bin:bots/bot.exe"))));
    // The fourth field, 04, is the client type; the program is the seventh and last field.
    EXPECT_EQ(4, s.GetClientSetups()[1].GetClientType());
    EXPECT_EQ("bin:bots/bot.exe", Str(s.GetClientSetups()[1].GetExternalProgram()));
    HvSession back;
    ASSERT_EQ(0, back.Read(s.Write()));
    // The program text has to come through reading and writing literally, colon, slash and dot
    // included.
    EXPECT_EQ("bin:bots/bot.exe", Str(back.GetClientSetups()[1].GetExternalProgram()));
}

// A full-size match: 32 by 32 tiles, 200 turns of two moves. How long it
// takes is BM_LargeSessionRoundTrip.
TEST(HvSessionXml, LargeSessionRoundTrips)
{
    HvSession s;
    HvTest::FillSession(s, 32, 32, 200);
    // These follow the three values FillSession has already put in, so the list holds 1027.
    for (int i = 0; i < 1024; i++) s.GetImportanceData().Append(i);
    std::string first = Str(s.Write());
    HvSession back;
    int code = back.Read(Z(first));
    std::string second = Str(back.Write());
    ASSERT_EQ(0, code);
    EXPECT_EQ(first, second);
    EXPECT_EQ(200, back.GetNumTurns());
    EXPECT_EQ(32, back.GetMap().width);
}

// Rules and type rows are matched all at once: a received session of
// thousands of cover-and-move rows and terrain types, each type's key in
// the last row, reads in time linear in its rows (a search of the rows for
// each type took their number squared: seconds for this one); how long it
// takes is BM_ManyRulesAndTypesRead.
TEST(HvSessionXml, ManyRulesAndTypesReadFast)
{
    const std::string good = HvTest::ReadFile(HandWritten);
    const int n = 6000;
    std::string rules;
    std::string terrain;
    for (int i = 0; i < n; i++)
    {
        // The rows are K0 to K5999. They go in front of the Plain row, so the City row that the
        // new terrain types refer to comes behind them all.
        rules += "<Row Value=\"K" + std::to_string(i) + ":1:1:1:1:0\"/>";
        terrain += "<Row Value=\"Sea" + std::to_string(i) + "-false--true-sea.dds-S-City-3-sea.n2-waves-none\"/>";
    }
    std::string text = Edit(good, "<Row Value=\"Plain:1:1:1:1:0\"/>", rules + "<Row Value=\"Plain:1:1:1:1:0\"/>");
    text = Edit(text, "<Row Value=\"Sea-false--true-sea.dds-S-Sea", terrain + "<Row Value=\"Sea-false--true-sea.dds-S-Sea");
    HvSession s;
    EXPECT_EQ(0, s.ReadDetached(Z(text)));
    // The sample's own three terrain types plus the 6000 new ones.
    EXPECT_EQ(3 + n, s.GetMap().terrainTypes.Size());
    // one key unknown to the rules still refuses it
    HvSession other;
    // Edit changes only the first hit, the row of Sea0. A single unknown key among 6003 types has
    // to be enough to refuse the session.
    EXPECT_EQ(0x72000000u, (unsigned)other.ReadDetached(Z(Edit(text, "sea.dds-S-City-3", "sea.dds-S-Town-3"))));
}

// Single-character damage anywhere in a document never stops the program;
// whatever still reads writes a document that reads back and rewrites
// itself unchanged.
TEST(HvSessionXml, DamagedDocumentsNeverStopTheProgram)
{
    const std::string good = HvTest::ReadFile(HandWritten);
    ASSERT_FALSE(good.empty());
    const char replacements[] = { '<', '>', '"', '&', '/', '=', '-', ':', ' ', 'x', '0', 'P', 'C', '\n', '\xc3', '\xff' };
    // A fixed start value makes the 150 damages the same in every run, so a reported position can
    // be reproduced.
    unsigned state = 12345;
    int readable = 0;
    for (int i = 0; i < 150; i++)
    {
        // Unsigned arithmetic wraps at 32 bits by definition, which the generator relies on.
        state = state * 1103515245u + 12345u;
        size_t pos = (state >> 8) % good.size();
        std::string text = good;
        // With 16 replacements this uses bits 4 to 7 of the state, while the position is taken
        // from bit 8 upwards, so the two do not share bits. The first state is 0xD3DC167E: bits 4
        // to 7 are 7, which picks the colon.
        text[pos] = replacements[(state >> 4) % sizeof(replacements)];
        HvSession s;
        // A refusal with whatever code is fine here. Only documents that still read have to pass
        // the round trip below.
        if (0 != s.Read(Z(text)))
        {
            continue;
        }
        readable++;
        std::string first = Str(s.Write());
        HvSession back;
        ASSERT_EQ(0, back.Read(Z(first))) << "damage at " << pos;
        EXPECT_EQ(first, Str(back.Write())) << "damage at " << pos;
    }
    // Without this the test would also pass if every damaged document were refused and the round
    // trip never ran.
    EXPECT_GT(readable, 0);
}

}  // namespace hvsession_test
