/*
 * Checks the text form of game moves and game turns: writing, parsing, the result codes and the
 * round trip between the two. Cmd and MakeMove build moves from command texts, and ChildrenText
 * turns a written turn into the text that Read takes. Parse and Read answer 0 on success and
 * otherwise a code for the part that failed; the tables pin that code together with how much was
 * taken in before the failure. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>
#include <string>
#include <tinyxml.h>
#include "game/gamekernel/hvgameturn.h"

// kept to this file: the test files are compiled in batches
namespace hvgameturn_test
{

namespace
{
HvCommand
Cmd(const char* text)
{
    // A text that does not parse is reported but does not end the test; the command is handed on
    // as Parse left it.
    HvCommand cmd;
    EXPECT_EQ(0, cmd.Parse(text)) << text;
    return cmd;
}

HvGameMove
MakeMove(int turn, int player, std::initializer_list<const char*> commands)
{
    // The numbers go in unchecked, so that tests can also build moves whose header does not fit
    // the text form, such as turn 0x10000 or player 0x10. An empty list gives a move that is a
    // bare header.
    HvGameMove move;
    move.SetTurnNumber(turn);
    move.SetPlayer(player);
    for (const char* c : commands) move.AddCommand(Cmd(c));
    return move;
}

// What the session's XML stream hands HvGameTurn::Read: the children of the
// "GameTurn" element printed without white space.
std::string
ChildrenText(const zString& turnXml)
{
    TiXmlDocument doc;
    doc.Parse(turnXml.Get());
    EXPECT_FALSE(doc.Error()) << turnXml.Get();
    std::string out;
    for (TiXmlElement* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement())
    {
        out += "<";
        out += e->Value();
        for (TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next())
        {
            // The value is written back without escaping, which is enough for data such as
            // "V01T0003P1 C9" but would not be for a value holding a quote or an ampersand.
            out += std::string(" ") + a->Name() + "=\"" + a->Value() + "\"";
        }
        out += "/>";
    }
    return out;
}
} // namespace

TEST(HvGameMove, TextAndReadBack)
{
    HvGameMove move = MakeMove(3, 2, { "C1P0012P0034", "C5P0034P0035", "C9" });
    EXPECT_STREQ("V01T0003P2 C1P0012P0034 C5P0034P0035 C9", move.ToString().Get());
    HvGameMove back;
    ASSERT_EQ(0, back.Parse(move.ToString()));
    EXPECT_TRUE(back == move);
    EXPECT_STREQ(move.ToString().Get(), back.ToString().Get());
}

TEST(HvGameMove, EndCommandClosesTheMove)
{
    // nothing after the first end command is written or read
    HvGameMove move = MakeMove(3, 2, { "C9", "C1P0001P0002" });
    EXPECT_STREQ("V01T0003P2 C9", move.ToString().Get());
    HvGameMove back;
    ASSERT_EQ(0, back.Parse("V01T0003P2 C9 C1P0001P0002 garbage"));
    EXPECT_EQ(1, back.GetNumCommands());

    // without an end command every command travels
    HvGameMove open = MakeMove(0, 1, { "C2P0001", "C7P0002UA" });
    EXPECT_STREQ("V01T0000P1 C2P0001 C7P0002UA", open.ToString().Get());
    HvGameMove openBack;
    ASSERT_EQ(0, openBack.Parse(open.ToString()));
    EXPECT_TRUE(openBack == open);
}

TEST(HvGameMove, CommandWithoutTextLeavesTwoBlanks)
{
    HvGameMove move = MakeMove(1, 1, { "C1P0012P0034" });
    HvCommand cancel;
    // A cancel command has no text, yet the blank before it is written, so two blanks meet in
    // front of C9. Reading takes a run of blanks as one gap: the cancel is lost and 2 of the 3
    // commands come back.
    cancel.SetType(HvCommand::Cancel);
    move.AddCommand(cancel);
    move.AddCommand(Cmd("C9"));
    EXPECT_STREQ("V01T0001P1 C1P0012P0034  C9", move.ToString().Get());
    HvGameMove back;
    ASSERT_EQ(0, back.Parse(move.ToString()));
    EXPECT_EQ(2, back.GetNumCommands());
}

TEST(HvGameMove, HeaderFields)
{
    HvGameMove move = MakeMove(10, 1, {});
    // Numbers are hexadecimal, so turn 10 is written as 000a. Reading takes the digits in either
    // case, but a lower-case v fails with 0x10.
    EXPECT_STREQ("V01T000aP1", move.ToString().Get());
    const char* forms[] = { "V01T000aP1", "V01T000AP1", "v01T000aP1" };
    EXPECT_EQ(0, move.Parse(forms[0]));
    EXPECT_EQ(0, move.Parse(forms[1]));
    EXPECT_EQ(10, move.GetTurnNumber());
    EXPECT_EQ(0x10, move.Parse(forms[2]));

    HvGameMove invalid;
    EXPECT_FALSE(invalid.IsValid());
    EXPECT_STREQ("", invalid.ToString().Get());

    // a header wider than its 10 characters is not writable
    HvGameMove wide = MakeMove(0x10000, 1, { "C9" });
    EXPECT_TRUE(wide.IsValid());
    EXPECT_FALSE(wide.IsWritable());
    HvGameMove back;
    EXPECT_EQ(0x40, back.Parse(wide.ToString()));
    EXPECT_TRUE(MakeMove(0xffff, 0xf, {}).IsWritable());
    EXPECT_FALSE(MakeMove(1, 0x10, {}).IsWritable());
}

TEST(HvGameMove, ParseCodes)
{
    // 0x50 means no header word, 0x40 a wrong header length, and 0x10, 0x20 and 0x30 a bad
    // version, turn or player part. "V 1T0003P2" gives 0x40 because its first word is just "V".
    // The codes 1 and 2 come from the failing command, not from its position: C1P0012 gives 2 as
    // the second command here and also as the first one in ReadCodes.
    struct Case
    {
        const char* text;
        int code;
        int commands;  // appended before the result
    } cases[] = {
        { "", 0x50, 0 },
        { "    ", 0x50, 0 },
        { "V1T3P2", 0x40, 0 },
        { "V01T0003P2x", 0x40, 0 },
        { "X01T0003P2", 0x10, 0 },
        { "V0gT0003P2", 0x10, 0 },
        { "V 1T0003P2", 0x40, 0 },
        { "V01X0003P2", 0x20, 0 },
        { "V01T00g3P2", 0x20, 0 },
        { "V01T0003X2", 0x30, 0 },
        { "V01T0003Pg", 0x30, 0 },
        { "V01T0003P2 C8", 1, 0 },
        { "V01T0003P2 C1P0012P0034 C1P0012", 2, 1 },
        { "V01T0003P2   C1P0012P0034   C9  ", 0, 2 },
        { "V01T0003P2", 0, 0 },
    };
    for (const Case& c : cases)
    {
        HvGameMove move;
        EXPECT_EQ(c.code, move.Parse(c.text)) << c.text;
        EXPECT_EQ(c.commands, move.GetNumCommands()) << c.text;
    }
}

TEST(HvGameTurn, WriteLayout)
{
    HvGameTurn turn;
    turn.SetTurnNumber(3);
    turn.AddMove(MakeMove(3, 1, { "C1P0012P0034", "C9" }));
    turn.AddMove(MakeMove(3, 2, { "C9" }));
    EXPECT_STREQ("        <GameTurn>\n"
                 "            <Header data=\"V01T0003\"/>\n"
                 "            <GameMove data=\"V01T0003P1 C1P0012P0034 C9\"/>\n"
                 "            <GameMove data=\"V01T0003P2 C9\"/>\n"
                 "        </GameTurn>\n",
                 turn.Write().Get());

    HvGameTurn empty;
    empty.SetTurnNumber(1);
    EXPECT_STREQ("        <GameTurn>\n"
                 "            <Header data=\"V01T0001\"/>\n"
                 "        </GameTurn>\n",
                 empty.Write().Get());
}

// Write, read the children back, write again: the same record and text.
TEST(HvGameTurn, WriteReadWriteFixpoint)
{
    // A turn without moves, one whose second move has no end command, and one with the largest
    // version, turn and player the digits can hold.
    HvGameTurn turns[3];
    turns[0].SetTurnNumber(1);
    turns[1].SetTurnNumber(0xabc);
    turns[1].AddMove(MakeMove(0xabc, 1, { "C1P0012P0034", "C11P0007P-001UB", "C9" }));
    turns[1].AddMove(MakeMove(0xabc, 2, { "C7P1024UK", "C2P1023" }));
    turns[2].SetVersion(0xff);
    turns[2].SetTurnNumber(0xffff);
    turns[2].AddMove(MakeMove(0xffff, 0xf, { "C9" }));
    for (const HvGameTurn& turn : turns)
    {
        zString text = turn.Write();
        HvGameTurn back;
        ASSERT_EQ(0, back.Read(ChildrenText(text).c_str())) << text.Get();
        EXPECT_TRUE(back == turn) << text.Get();
        EXPECT_STREQ(text.Get(), back.Write().Get());
    }
}

// A move whose header cannot be written (player -1, the session's
// placeholder move) is left out instead of making the turn unreadable.
TEST(HvGameTurn, UnwritableMoveIsLeftOut)
{
    HvGameTurn turn;
    turn.SetTurnNumber(2);
    turn.AddMove(MakeMove(2, 1, { "C9" }));
    // An empty move text would be written as data="", which Read refuses with 0x550.
    turn.AddMove(HvGameMove());
    turn.AddMove(MakeMove(0x10000, 2, { "C9" }));
    zString text = turn.Write();
    EXPECT_EQ(std::string::npos, std::string(text.Get()).find("data=\"\""));
    HvGameTurn back;
    ASSERT_EQ(0, back.Read(ChildrenText(text).c_str()));
    ASSERT_EQ(1, back.GetNumMoves());
    EXPECT_TRUE(back.GetMove(0) == turn.GetMove(0));
}

TEST(HvGameTurn, ReadCodes)
{
    // 0x300 means no element was found, 0x400 a missing header text or one of the wrong length,
    // 0x100 and 0x200 a bad version or turn. A failing move adds its own Parse code to 0x500: 0x50
    // for empty data gives 0x550, 2 for a cut command gives 0x502. Moves read before the failing
    // one stay in the turn.
    struct Case
    {
        const char* text;
        int code;
        int moves;
    } cases[] = {
        { "", 0x300, 0 },
        { "//>>", 0x300, 0 },
        { "<Header data=\"V01T03\"/>", 0x400, 0 },
        { "<Header/>", 0x400, 0 },
        { "<Header data=\"V01T0003/>", 0x400, 0 },
        { "<Header data=\"X01T0003\"/>", 0x100, 0 },
        { "<Header data=\"V01X0003\"/>", 0x200, 0 },
        { "<Header data=\"V01T000g\"/>", 0x200, 0 },
        { "<Header data=\"V01T0003\"/><GameMove data=\"\"/>", 0x550, 0 },
        { "<Header data=\"V01T0003\"/><GameMove data=\"V01T0003P2 C9/>", 0x550, 0 },
        { "<Header data=\"V01T0003\"/><GameMove/>", 0x550, 0 },
        { "<Header data=\"V01T0003\"/><GameMove data=\"X01T0003P2 C9\"/>", 0x510, 0 },
        { "<Header data=\"V01T0003\"/><GameMove data=\"V01T0003P1 C9\"/>"
          "<GameMove data=\"V01T0003P2 C1P0012\"/>", 0x502, 1 },
        // element names are not checked
        { "<Foo data=\"V01T0003\"/><Bar x=\"V01T0003P1 C9\"/>", 0, 1 },
    };
    for (const Case& c : cases)
    {
        HvGameTurn turn;
        EXPECT_EQ(c.code, turn.Read(c.text)) << c.text;
        EXPECT_EQ(c.moves, turn.GetNumMoves()) << c.text;
    }
}

}  // namespace hvgameturn_test
