//------------------------------------------------------------------------------
//  Command-line argument sets: tokens, quotes, pairs, conversions, and
//  malformed lines handed back to the caller.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "framework/util/cmdlineargs.h"

// kept to this file: the test files are compiled in batches
namespace cmdlineargs_test
{

using Util::CmdLineArgs;

namespace
{
/// "name args" as name|n1=v1|n2=v2
std::string
Shape(const CmdLineArgs& a)
{
    std::string s = a.GetCmdName().Get();
    for (int i = 0; i < a.GetNumArgs(); i++)
    {
        s += std::string("|") + a.GetArgName(i).Get() + "=" + a.GetStringAtIndex(i).Get();
    }
    return s;
}
} // namespace

TEST(CmdLineArgs, ParsesNamesValuesAndQuotes)
{
    struct Case { const char* line; const char* shape; };
    const Case cases[] = {
        { "cmd", "cmd" },
        { "cmd ", "cmd" },
        { "c a=1 b \"x y=z\"", "c|a=1|b=x y=z" },
        { "c a = 1\tb\n2 ", "c|a=1|b=2" },
        { "c a=1 b 2", "c|a=1|b=2" },
        { "c a \"\" b 3", "c|a=|b=3" },
        { "c \"name with blank\" v", "c|name with blank=v" },
        { "c a=\"1, 2, 3\"", "c|a=1, 2, 3" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        CmdLineArgs a(c.line);
        ASSERT_TRUE(a.IsValid()) << a.GetError().Get();
        EXPECT_EQ(c.shape, Shape(a));
        EXPECT_STREQ(c.line, a.GetCmdLine().Get());
    }
    // an unterminated quote is dropped and the value ends at the separator
    CmdLineArgs open("c a \"open b 2");
    ASSERT_TRUE(open.IsValid());
    EXPECT_EQ("c|a=open|b=2", Shape(open));
    // a closing quote directly followed by text starts a new token
    CmdLineArgs glued("c a \"x\"b 2");
    ASSERT_TRUE(glued.IsValid());
    EXPECT_EQ("c|a=x|b=2", Shape(glued));
}

TEST(CmdLineArgs, MalformedLinesAreFailuresNotStops)
{
    for (const char* line : { "", "   ", "c a", "c a=1 b", "c a=", "c \"a b\" \"\" x", "c a \"open b", "c a \"x\"y" })
    {
        SCOPED_TRACE(line);
        CmdLineArgs a(line);
        EXPECT_FALSE(a.IsValid());
        EXPECT_EQ(0, a.GetNumArgs());
        EXPECT_FALSE(a.GetCmdName().IsValid());
        EXPECT_FALSE(a.HasArg("a"));
        EXPECT_EQ(0, std::string(a.GetError().Get()).find("CmdLineArgs::Parse(): invalid command line "));
    }
    // a set can be reused for a good line after a bad one
    CmdLineArgs a("c a");
    EXPECT_TRUE(a.Parse("c a 1"));
    EXPECT_TRUE(a.IsValid());
    EXPECT_EQ(1, a.GetInt("a"));
    EXPECT_FALSE(a.GetError().IsValid());
}

TEST(CmdLineArgs, ALongMalformedLineIsBoundedInTheError)
{
    const std::string line = "c " + std::string(131000, 'a');
    CmdLineArgs a(line.c_str());
    EXPECT_FALSE(a.IsValid());
    const std::string error = a.GetError().Get();
    EXPECT_NE(std::string::npos, error.find("aaa...(131002 bytes)"));
    EXPECT_LT(error.size(), 400u);
}

TEST(CmdLineArgs, TypedValues)
{
    CmdLineArgs a("set n 42x z abc f 2.5 neg \" -7\" on ON no false "
                  "v \"1, 2,3\" w \"1 2 3 4\" m \"1 0 0 0 0 1 0 0 0 0 1 0 5 6 7 1\" n 9");
    ASSERT_TRUE(a.IsValid());
    EXPECT_EQ(42, a.GetInt("n"));   // the first of two pairs named n
    EXPECT_EQ(0, a.GetInt("z"));
    EXPECT_EQ(-7, a.GetInt("neg"));
    EXPECT_FLOAT_EQ(2.5f, a.GetFloat("f"));
    EXPECT_EQ(0.0f, a.GetFloat("z"));
    EXPECT_TRUE(a.GetBool("on"));
    EXPECT_FALSE(a.GetBool("no"));
    EXPECT_EQ(vector3(1, 2, 3), a.GetVector3("v"));
    vector4 w = a.GetVector4("w");
    EXPECT_EQ(4.0f, w.w);
    matrix44 m = a.GetMatrix44("m");
    EXPECT_EQ(5.0f, m.m[3][0]);
    EXPECT_EQ(7.0f, m.m[3][2]);
    EXPECT_EQ(0, a.FindArg("n"));
    EXPECT_EQ(9, a.GetIntAtIndex(a.GetNumArgs() - 1));
}

TEST(CmdLineArgsDeathTest, ProgramErrorsStayFatal)
{
    CmdLineArgs a("c a 1 v \"1 2\" b maybe");
    ASSERT_TRUE(a.IsValid());
    EXPECT_DEATH(a.GetInt("missing"), "CmdLine: arg 'missing' not found in line 'c a 1 v \"1 2\" b maybe'!");
    EXPECT_DEATH(a.FindArg(""), "name.IsValid\\(\\)");
    EXPECT_DEATH(a.GetVector3("v"), "tokens.Size\\(\\) == 3");
    EXPECT_DEATH(a.GetBool("b"), "Invalid string value for bool!");
}

}  // namespace cmdlineargs_test
