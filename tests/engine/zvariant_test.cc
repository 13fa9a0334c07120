/*
 * Checks that a zVariant holds one typed value, that copies own their storage and that values turn
 * into text. One test walks through types in turn, copying a variant and comparing value and
 * address on both sides. The death test covers reading the wrong type, copying into a filled
 * variant and converting types that have no text form.
 */
#include <gtest/gtest.h>
#include "engine/util/zvariant.h"
#include "foundation/util/blob.h"

TEST(zVariant, ValuesCopiesAndTexts)
{
    zVariant v;
    EXPECT_EQ(zVariant::Void, v.GetType());

    zVariant s(zString("text"));
    zVariant t(s);
    // Different addresses show that the copy has its own string, so assigning to t below can't
    // change s.
    EXPECT_NE(&s.GetString(), &t.GetString());
    t = zVariant("other");
    EXPECT_STREQ("text", s.GetString().Get());
    EXPECT_STREQ("other", t.GetString().Get());
    t = zVariant(3);          // assignment from any state
    EXPECT_EQ(3, t.GetInt());

    struct { zVariant var; const char* text; } table[] = {
        { zVariant(-4), "-4" },
        { zVariant(0.5f), "0.500000" },
        { zVariant(false), "false" },
        { zVariant(true), "true" },
        { zVariant(vector3(1, 2, 3)), "1.000000,2.000000,3.000000" },
        { zVariant(vector4(1, 2, 3, 4)), "1.000000,2.000000,3.000000,4.000000" },
        { zVariant("abc"), "abc" },
    };
    for (auto& row : table)
    {
        EXPECT_STREQ(row.text, row.var.ToString().Get());
        zVariant copy = row.var;
        EXPECT_STREQ(row.text, copy.ToString().Get());
    }
    // The text form can be parsed back, so the vector survives a round trip through a string.
    vector3 back = zVariant(vector3(1, 2, 3)).ToString().AsVector3();
    EXPECT_EQ(2.0f, back.y);

    matrix44 m;
    m.m[3][2] = 7.0f;
    zVariant mv(m);
    zVariant mc = mv;
    EXPECT_EQ(7.0f, mc.GetMatrix44().m[3][2]);
    EXPECT_NE(&mv.GetMatrix44(), &mc.GetMatrix44());
    EXPECT_EQ(16 * 9 + 14, mv.ToString().Length());

    zGuid g;
    g.Generate();
    zVariant gv(g);
    EXPECT_EQ(g, zVariant(gv).GetGuid());
    EXPECT_STREQ(g.AsString().Get(), gv.ToString().Get());

    Util::Blob empty;
    zVariant eb(empty);
    zVariant ebc = eb;
    EXPECT_FALSE(ebc.GetBlob().IsValid());
    const char bytes[] = "blob!";
    // The array is 6 bytes long with its terminating zero; the length 5 keeps the zero out of the
    // blob.
    zVariant b(Util::Blob(bytes, 5));
    zVariant bc = b;
    EXPECT_EQ(5, bc.GetBlob().Size());
    EXPECT_NE(b.GetBlob().GetData(), bc.GetBlob().GetData());
    EXPECT_TRUE(b.GetBlob() == bc.GetBlob());
}

TEST(zVariantDeathTest, Misuse)
{
    EXPECT_DEATH({ zVariant v(1); v.GetFloat(); }, "Float == this->type");
    EXPECT_DEATH({ zVariant v(1); v.Copy(zVariant(2)); }, "Void == this->type");
    EXPECT_DEATH({ zVariant v; v.ToString(); }, "zVariant: Void can't be converted to String!");
    // Braces are needed here: with parentheses the line would declare a function named v.
    EXPECT_DEATH({ zVariant v{Util::Blob()}; v.ToString(); }, "zVariant: Blob can't be converted to String!");
}
