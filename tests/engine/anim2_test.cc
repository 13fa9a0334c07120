//------------------------------------------------------------------------------
//  Animation files and key sampling: the zanim2 and ZAX3 readers and
//  writers, group sampling, and the animators' key arrays.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include "engine/anim2/zanimkeyarray.h"
#include "engine/anim2/zmemoryanimation.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/mathlib/vector2.h"
#include "support/kernelfixture.h"

// kept to this file: the test files are compiled in batches
namespace anim2_test
{

namespace
{
// Two groups: a three-curve clip (translation linear, rotation quat, a
// constant scale) over four keys, and a one-curve stepped clip.
const char* Example =
    "type zanim2\n"
    "numgroups 2\n"
    "numkeys 9\n"
    "group 3 0 4 2 0.25 2 repeat (Hotspot=hit#5;float=speed=1.5;mode=run)\n"
    "curve linear 0 1 0 0 0 0\n"
    "curve quat 1 1 0 0 0 1\n"
    "curve none -1 0 1 1 1 0\n"
    "key 0 0 0 0\n"
    "key 0 0 0 1\n"
    "key 1 0 0 0\n"
    "key 0 0.70710677 0 0.70710677\n"
    "key 2 0 0 0\n"
    "key 0 1 0 0\n"
    "key 3 0 0 0\n"
    "key 0 0.70710677 0 -0.70710677\n"
    "group 1 0 1 1 1 0 clamp\n"
    "curve step 8 1 0 0 0 0\n"
    "key 5 6 7 8\n";

// Replaces the first place where from occurs. The text must contain it: find() would otherwise
// give npos and replace() throw std::out_of_range. The text comes by value, so the shared Example
// stays as it is for the other tests.
std::string
WithLine(std::string text, const std::string& from, const std::string& to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

// Appends the four bytes of v, lowest byte first, the order in which the ZAX3 counts are stored.
// The shifts run on an unsigned copy, so negative counts work too: -1 becomes four 0xFF bytes.
void
PutI32(std::string& s, int32_t v)
{
    for (int i = 0; i < 4; i++) s.push_back((char)(((uint32_t)v >> (8 * i)) & 0xFF));
}

// Reverses PutI32. The cast to unsigned char matters where char is signed: a byte such as 0x80
// would otherwise widen to a negative number and set the higher bits of the result. The string
// must hold at least at + 4 bytes.
int32_t
GetI32(const std::string& s, size_t at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; i++) v |= (uint32_t)(unsigned char)s[at + i] << (8 * i);
    return (int32_t)v;
}

// Holds the references to the animations a test creates, so that a test can load several files and
// return early from an ASSERT without releasing anything itself.
class Anim2 : public TestSupport::KernelFixture
{
protected:
    void TearDown() override
    {
        // The references go back before the base fixture is torn down, because the objects were
        // created through its kernel server.
        for (zMemoryAnimation* a : this->anims) a->Release();
        this->anims.clear();
        TestSupport::KernelFixture::TearDown();
    }
    /// a new animation resource on a file of the scratch folder
    zMemoryAnimation* Anim(const std::string& name)
    {
        // The number of animations made so far goes into the object's name, so two animations of
        // one test never share a path: /tst/anim0, then /tst/anim1.
        zMemoryAnimation* a = (zMemoryAnimation*)this->ks->New("zmemoryanimation", ("/tst/anim" + std::to_string(this->anims.size())).c_str());
        a->SetFilename(("tst:" + name).c_str());
        this->anims.push_back(a);
        return a;
    }
    // Writes the bytes to a scratch file, then loads it and checks that Load() and IsLoaded() both
    // agree with expect. The extension of the name selects the reader. The animation is returned
    // after a refused load too, so that the caller can look at its error text.
    zMemoryAnimation* Load(const std::string& name, const std::string& bytes, bool expect = true)
    {
        this->Write(name, bytes);
        zMemoryAnimation* a = this->Anim(name);
        EXPECT_EQ(expect, a->Load()) << name << ": " << a->GetError().Get();
        EXPECT_EQ(expect, a->IsLoaded());
        return a;
    }
    // Owns one reference for each entry, given back in TearDown. Its size also numbers the next
    // object, so entries must not be taken out during a test.
    std::vector<zMemoryAnimation*> anims;
};

//------------------------------------------------------------------------------
TEST_F(Anim2, ReadsTheTextExample)
{
    // The third curve has to be renamed first, since the reader refuses "none" as interpolation
    // type 0. With first key -1 the curve stays a constant whichever accepted type it names.
    zMemoryAnimation* a = this->Load("walk.zanim2", WithLine(Example, "curve none", "curve linear"));
    ASSERT_EQ(2, a->GetNumGroups());
    EXPECT_EQ(9, a->GetNumKeys());
    // A key is four floats, 16 bytes, so nine keys take 144.
    EXPECT_EQ(9 * 16, a->GetByteSize());
    const zAnimation::Group& g = a->GetGroupAt(0);
    EXPECT_EQ(3, (int)g.curves.size());
    EXPECT_EQ(0, g.startKey);
    EXPECT_EQ(4, g.numKeys);
    // The stride is the distance between two keys of one curve. The keys of the two animated
    // curves alternate: curve 0 owns keys 0, 2, 4 and 6, curve 1 owns 1, 3, 5 and 7, and key 8 is
    // left for the second group.
    EXPECT_EQ(2, g.keyStride);
    EXPECT_FLOAT_EQ(0.25f, g.keyTime);
    EXPECT_FLOAT_EQ(2.0f, g.fadeInFrames);
    EXPECT_EQ(zAnimation::Repeat, g.loopType);
    EXPECT_EQ(zAnimation::Quat, g.curves[1].ipolType);
    // A first key index of -1 marks a curve without keys, which yields the constant given in its
    // own line.
    EXPECT_EQ(-1, g.curves[2].firstKeyIndex);
    ASSERT_EQ(1u, g.hotspots.size());
    EXPECT_STREQ("hit", g.hotspots[0].names[0].Get());
    // Hotspot times count in steps of 0.04 s and not in the group's key time: "hit#5" gives 5 *
    // 0.04 = 0.2, where the key time of 0.25 would give 1.25.
    EXPECT_FLOAT_EQ(0.2f, (float)g.hotspots[0].time);
    // A metadata entry is type=name=value. With two parts only, as in "mode=run", the value is
    // kept as a string.
    EXPECT_EQ(zVariant::Float, g.metaData.at("speed").GetType());
    EXPECT_FLOAT_EQ(1.5f, g.metaData.at("speed").GetFloat());
    EXPECT_STREQ("run", g.metaData.at("mode").GetString().Get());
    EXPECT_EQ(zAnimation::Clamp, a->GetGroupAt(1).loopType);
    EXPECT_EQ(zAnimation::Step, a->GetGroupAt(1).curves[0].ipolType);

    a->Unload();
    EXPECT_FALSE(a->IsLoaded());
    EXPECT_EQ(0, a->GetNumGroups());
    EXPECT_EQ(0, a->GetNumKeys());
}

// The arguments of SampleCurves are time, group, first curve, number of curves and the output
// array, which needs room for that many vectors.
TEST_F(Anim2, SamplesLinearQuatStepAndConstantCurves)
{
    zMemoryAnimation* a = this->Load("walk.zanim2", WithLine(Example, "curve none", "curve linear"));
    vector4 k[3];
    // frame 0.5: halfway between keys 0 and 1
    ASSERT_TRUE(a->SampleCurves(0.125f, 0, 0, 3, k));
    // A key lasts 0.25 s, so 0.125 s is frame 0.5, and x lies midway between the 0 and 1 of keys 0
    // and 2.
    EXPECT_FLOAT_EQ(0.5f, k[0].x);
    // a quarter turn about y, halved: 45 degrees
    EXPECT_NEAR(std::sin(0.3926991f), k[1].y, 1e-5);
    // A quaternion holds half of its angle, so a turn of 45 degrees shows as the sine and cosine
    // of 22.5 degrees, 0.3926991 in radians.
    EXPECT_NEAR(std::cos(0.3926991f), k[1].w, 1e-5);
    EXPECT_EQ(vector4(1, 1, 1, 0), k[2]);
    // repeat: frame 4.5 wraps to keys 0 and 1; the sampled range starts at curve 1
    ASSERT_TRUE(a->SampleCurves(1.125f, 0, 0, 1, k));
    EXPECT_FLOAT_EQ(0.5f, k[0].x);
    // keys 3 and 0 of the quat curve lie on opposite hemispheres: the short arc is taken
    ASSERT_TRUE(a->SampleCurves(0.875f, 0, 1, 1, k));
    // 0.875 s is frame 3.5, between the last key (y 0.707, w -0.707) and, wrapped, the identity.
    // Their dot product is negative, so the last key counts as (y -0.707, w 0.707), the same
    // rotation; halfway to the identity is then -45 degrees, hence the negative sine.
    EXPECT_NEAR(-std::sin(0.3926991f), k[0].y, 1e-5);
    EXPECT_NEAR(std::cos(0.3926991f), k[0].w, 1e-5);
    // step curve of the clamped group
    ASSERT_TRUE(a->SampleCurves(7.0f, 1, 0, 1, k));
    // The group has a single key, number 8 of the file, and its loop type is clamp, so 7 s still
    // yields that key.
    EXPECT_EQ(vector4(5, 6, 7, 8), k[0]);
    // ranges outside the animation are refused, nothing written
    EXPECT_FALSE(a->SampleCurves(0.0f, 2, 0, 1, k));
    EXPECT_FALSE(a->SampleCurves(0.0f, -1, 0, 1, k));
    // Two curves from curve 2 on would end at curve 3, while the group has curves 0 to 2.
    EXPECT_FALSE(a->SampleCurves(0.0f, 0, 2, 2, k));
    EXPECT_FALSE(a->SampleCurves(0.0f, 1, -1, 1, k));
}

TEST_F(Anim2, QuaternionKeysRotateAQuarterTurnAboutEachAxis)
{
    // euler 90 degrees about x, y and z, reached from the identity over one key
    const float s = 0.70710677f;
    // Three curves with a stride of 3 share the key list: the first three keys are the starting
    // rotations, the next three the rotations one second later.
    std::string text = "numgroups 1\nnumkeys 6\ngroup 3 0 2 3 1 0 clamp\n"
                       "curve quat 0 1 0 0 0 1\ncurve quat 1 1 0 0 0 1\ncurve quat 2 1 0 0 0 1\n"
                       "key 0 0 0 1\nkey 0 0 0 1\nkey 0 0 0 1\n";
    // std::to_string writes six decimals, 0.707107, so the keys are not exactly of unit length.
    // The tolerances below leave room for that.
    text += "key " + std::to_string(s) + " 0 0 " + std::to_string(s) + "\n";
    text += "key 0 " + std::to_string(s) + " 0 " + std::to_string(s) + "\n";
    text += "key 0 0 " + std::to_string(s) + " " + std::to_string(s) + "\n";
    zMemoryAnimation* a = this->Load("euler.zanim2", text);
    vector4 k[3];
    // Just short of one second both keys still take part, so the result comes out of the
    // interpolation and not out of the clamp at the end.
    ASSERT_TRUE(a->SampleCurves(0.999999f, 0, 0, 3, k));
    for (int axis = 0; axis < 3; axis++)
    {
        // Reads the vector as an array of floats, which relies on x, y and z lying next to each
        // other in vector4. Only the component of the curve's own axis may differ from zero.
        const float* v = &k[axis].x;
        for (int c = 0; c < 3; c++) EXPECT_NEAR(c == axis ? s : 0.0f, v[c], 1e-4) << axis;
        EXPECT_NEAR(s, k[axis].w, 1e-4);
    }
    // halfway: 45 degrees
    ASSERT_TRUE(a->SampleCurves(0.5f, 0, 0, 3, k));
    EXPECT_NEAR(std::sin(0.3926991f), k[2].z, 1e-5);
    EXPECT_NEAR(std::cos(0.3926991f), k[2].w, 1e-5);
}

// Calls TimeToIndex on a bare group without an animation. The indices it returns are already
// multiplied by the stride, so with four keys and a stride of 3 they are 0, 3, 6 or 9; the first
// key index of a curve is not part of them.
TEST_F(Anim2, KeyIndicesFollowTheGroupsLoopType)
{
    zAnimation::Group g;
    g.numKeys = 4;
    g.keyStride = 3;
    g.keyTime = 0.25f;
    // 1.125 s is frame 4.5: repeat wraps to keys 0 and 1, offsets 0 and 3, while clamp gives
    // offset 9 twice. 0.8 s is frame 3.2 and blends the last key into the first by 0.2. A negative
    // time under repeat does not run backwards but rests on the last key, and the unknown loop
    // type 7 acts as repeat.
    struct Case { int loop; float time; int k0, k1; float inbetween; } cases[] = {
        { zAnimation::Repeat, 1.125f, 0, 3, 0.5f },
        { zAnimation::Clamp, 1.125f, 9, 9, 0.5f },
        { zAnimation::Clamp, -0.3f, 0, 0, 0.0f },
        { zAnimation::Repeat, -0.3f, 9, 0, 0.0f },
        { zAnimation::Repeat, 0.8f, 9, 0, 0.2f },
        { 7, 0.8f, 9, 0, 0.2f },
    };
    for (const Case& c : cases)
    {
        g.loopType = c.loop;
        // Left without values on purpose of the check: TimeToIndex has to write all three outputs
        // on each path.
        int k0, k1;
        float t;
        g.TimeToIndex(c.time, k0, k1, t);
        EXPECT_EQ(c.k0, k0) << c.loop << " " << c.time;
        EXPECT_EQ(c.k1, k1) << c.loop << " " << c.time;
        EXPECT_NEAR(c.inbetween, t, 1e-5) << c.loop << " " << c.time;
    }
    // a zero key time or an absurd time stays inside the keys
    g.keyTime = 0.0f;
    int k0, k1;
    float t;
    g.TimeToIndex(5.0f, k0, k1, t);
    EXPECT_EQ(0, k0);
    // 1e30 divided by 1e-30 is far beyond the range of a float, so no usable frame number exists.
    // The indices must stay within 0 to 9 even so, since they select entries of the key array.
    g.keyTime = 1e-30f;
    g.TimeToIndex(1e30f, k0, k1, t);
    EXPECT_TRUE(k0 >= 0 && k0 <= 9 && k1 >= 0 && k1 <= 9);
}

// Shows how lenient the reader is with words and metadata, in groups that need no keys: their
// curves have first key -1 or they have no curves, so "numkeys 0" is valid.
TEST_F(Anim2, TextWordsAndMetadata)
{
    zMemoryAnimation* a = this->Load("w.zanim2",
        "numgroups 4\nnumkeys 0\n"
        "group 1 0 1 1 1 0 loop ((vector3=dir=1,2,3;mode=walk;mode=run))\ncurve cubic -1 1 0 0 0 0\n"
        "group 1 0 1 1 1 0 Repeat\ncurve linear -1 1 0 0 0 0\n"
        "group 0 0 1 1 1 0 clamp (Hotspot=1,2>jump#3)\n"
        "group 0 0 1 1 1 0 repeat (int=n=7;bool=b=true)\n");
    // Only the exact word "repeat" repeats. "loop" and "Repeat", with its capital letter, both
    // give clamp without an error.
    EXPECT_EQ(zAnimation::Clamp, a->GetGroupAt(0).loopType);
    EXPECT_EQ(zAnimation::Clamp, a->GetGroupAt(1).loopType);
    EXPECT_EQ(zAnimation::Repeat, a->GetGroupAt(3).loopType);
    // An unknown interpolation word such as "cubic" is read as linear and not refused, unlike
    // "none".
    EXPECT_EQ(zAnimation::Linear, a->GetGroupAt(0).curves[0].ipolType);
    EXPECT_EQ(vector3(1, 2, 3), a->GetGroupAt(0).metaData.at("dir").GetVector3());
    // The name "mode" occurs twice in that group; the later value replaces the earlier one. The
    // doubled brackets around the metadata do no harm.
    EXPECT_STREQ("run", a->GetGroupAt(0).metaData.at("mode").GetString().Get());
    const auto& h = a->GetGroupAt(2).hotspots;
    // "1,2>jump#3" makes three hotspots. Those without a name are called "default", and the frames
    // 2 and 3 become 0.08 s and 0.12 s.
    ASSERT_EQ(3u, h.size());
    EXPECT_STREQ("default", h[0].names[0].Get());
    EXPECT_FLOAT_EQ(0.08f, (float)h[1].time);
    EXPECT_STREQ("jump", h[2].names[0].Get());
    EXPECT_FLOAT_EQ(0.12f, (float)h[2].time);
    EXPECT_EQ(7, a->GetGroupAt(3).metaData.at("n").GetInt());
    EXPECT_TRUE(a->GetGroupAt(3).metaData.at("b").GetBool());

    // blank files and a type line alone load empty
    EXPECT_EQ(0, this->Load("blank.zanim2", "\n  \n\t\r\n")->GetNumGroups());
    EXPECT_EQ(0, this->Load("type.zanim2", "type zanim2\n")->GetNumGroups());
    // any other extension does not load, silently
    zMemoryAnimation* other = this->Load("walk.anim", Example, false);
    EXPECT_STREQ("", other->GetError().Get());
}

TEST_F(Anim2, RefusesMalformedTextWithAMessage)
{
    // Each text breaks one rule, and the message is only searched for as a part of the error.
    // Three keys from key 0 with a stride of 1 need key 2, which a file with two keys lacks. The
    // stride of -1 from key 1 would touch keys 1 and 0, both present, and is refused all the same;
    // so is first key -2, although -1 is allowed.
    struct Case { const char* text; const char* message; } cases[] = {
        { "type zanim3\n", "has invalid type zanim3, must be 'zanim2'" },
        { "numgroups 0\n", "has no groups! Invalid Export ?" },
        { "numgroups 1\nframes 3\n", "Unknown keyword frames in zanim2 file" },
        { "numgroups 1\ngroup 1 0 1 1\n", "'group' needs 7 values" },
        { "numgroups 1\ncurve linear 0 1 0 0 0 0\n", "curve outside a group" },
        { "group 0 0 1 1 1 0 clamp\n", "more groups than declared" },
        { "numgroups 1\ngroup 0 0 1 1 1 0 clamp\ngroup 0 0 1 1 1 0 clamp\n", "more groups than declared" },
        { "numgroups 1\ngroup 1 0 1 1 1 0 clamp\ncurve linear -1 1 0 0 0 0\ncurve linear -1 1 0 0 0 0\n", "beyond its count" },
        { "numgroups 1\ngroup 2 0 1 1 1 0 clamp\ncurve linear -1 1 0 0 0 0\n", "has 1 of its 2 curves" },
        { "numgroups 2\ngroup 0 0 1 1 1 0 clamp\n", "has 1 of its 2 groups" },
        { "key 1 2 3 4\n", "more keys than declared" },
        { "numkeys 2\nkey 1 2 3 4\n", "has 1 of its 2 keys" },
        { "numkeys 1\nnumkeys 1\n", "bad or repeated key count" },
        { "numgroups 99999999\n", "bad or repeated group count" },
        { "numkeys -4\n", "bad or repeated key count" },
        { "numgroups 1\ngroup 99999999 0 1 1 1 0 clamp\n", "bad curve count" },
        { "numgroups 1\ngroup 1 0 1 1 1 0 clamp\ncurve none -1 1 0 0 0 0\n", "invalid interpolation type 0" },
        { "numgroups 1\nnumkeys 2\ngroup 1 0 3 1 1 0 clamp\ncurve linear 0 1 0 0 0 0\nkey 0 0 0 0\nkey 0 0 0 0\n", "reads keys outside the 2 keys" },
        { "numgroups 1\nnumkeys 2\ngroup 1 0 2 1 1 0 clamp\ncurve linear -2 1 0 0 0 0\nkey 0 0 0 0\nkey 0 0 0 0\n", "reads keys outside" },
        { "numgroups 1\nnumkeys 2\ngroup 1 0 2 -1 1 0 clamp\ncurve linear 1 1 0 0 0 0\nkey 0 0 0 0\nkey 0 0 0 0\n", "reads keys outside" },
        { "numgroups 1\ngroup 0 0 1 1 1 0 clamp (a=b=c=d)\n", "MetaData error:\n String: a=b=c=d\n Name: " },
        { "numgroups 1\ngroup 0 0 1 1 1 0 clamp (vector4=v=1,2,3)\n", "MetaData error:" },
        { "numgroups 1\ngroup 0 0 1 1 1 0 clamp (colour=v=1)\n", "MetaData error:" },
    };
    int n = 0;
    for (const Case& c : cases)
    {
        std::string name = "bad" + std::to_string(n++) + ".zanim2";
        zMemoryAnimation* a = this->Load(name, c.text, false);
        EXPECT_NE(nullptr, strstr(a->GetError().Get(), c.message)) << c.text << "\n got: " << a->GetError().Get();
        // A refused file leaves nothing half read behind, even where the fault shows only after
        // groups or keys were taken in.
        EXPECT_EQ(0, a->GetNumGroups());
        EXPECT_EQ(0, a->GetNumKeys());
    }
    zMemoryAnimation* missing = this->Anim("missing.zanim2");
    EXPECT_FALSE(missing->Load());
    EXPECT_NE(nullptr, strstr(missing->GetError().Get(), "LoadZanim2(): Could not open file tst:missing.zanim2"));
}

// Goes from text to binary, to text and to binary again, so each reader and each writer takes part
// and a loss in one of them shows in the last comparison.
TEST_F(Anim2, TextAndBinaryRoundTrip)
{
    zMemoryAnimation* text = this->Load("walk.zanim2", WithLine(Example, "curve none", "curve step"));
    ASSERT_TRUE(text->SaveZax2("tst:walk.zax2"));
    std::string bin = this->Read("walk.zax2");
    // A header of 12 bytes, two groups of 540, four curves of 28 (three and one) and nine keys of
    // 16 make 1348 bytes.
    ASSERT_EQ(12u + 540 * 2 + 28 * 4 + 16 * 9, bin.size());
    // The magic number is stored lowest byte first, so ZAX3 reads backwards in the file.
    EXPECT_EQ("3XAZ", bin.substr(0, 4));
    // group 0: key count at offset 8, stride at 12, metadata as read
    EXPECT_EQ(4, GetI32(bin, 12 + 8));
    EXPECT_EQ(2, GetI32(bin, 12 + 12));
    // The metadata is a text field of 512 bytes at offset 28 of the group record, which ends the
    // record at 540. The original wording is stored, not a list rebuilt from the parsed values.
    EXPECT_STREQ("Hotspot=hit#5;float=speed=1.5;mode=run", bin.c_str() + 12 + 28);

    zMemoryAnimation* binary = this->Anim("walk.zax2");
    ASSERT_TRUE(binary->Load()) << binary->GetError().Get();
    ASSERT_TRUE(binary->SaveZanim2("tst:again.zanim2"));
    zMemoryAnimation* again = this->Anim("again.zanim2");
    ASSERT_TRUE(again->Load()) << again->GetError().Get();
    ASSERT_TRUE(again->SaveZax2("tst:again.zax2"));
    // Equal bytes demand that the text writer prints floats with enough digits to read back as the
    // same numbers.
    EXPECT_EQ(bin, this->Read("again.zax2"));

    for (zMemoryAnimation* a : { binary, again })
    {
        ASSERT_EQ(2, a->GetNumGroups());
        EXPECT_EQ(1u, a->GetGroupAt(0).hotspots.size());
        EXPECT_FLOAT_EQ(1.5f, a->GetGroupAt(0).metaData.at("speed").GetFloat());
        // The times start below zero and run past the one second that the first group lasts, so
        // wrapping and clamping are compared as well as plain interpolation.
        for (float t = -0.3f; t < 1.5f; t += 0.07f)
        {
            for (int g = 0; g < 2; g++)
            {
                int n = (int)text->GetGroupAt(g).curves.size();
                vector4 want[3], got[3];
                ASSERT_TRUE(text->SampleCurves(t, g, 0, n, want));
                ASSERT_TRUE(a->SampleCurves(t, g, 0, n, got));
                for (int c = 0; c < n; c++) EXPECT_EQ(want[c], got[c]) << t << " " << g << " " << c;
            }
        }
    }
}

TEST_F(Anim2, KeyCountAndStrideAreReadFromTheirOwnOffsets)
{
    zMemoryAnimation* text = this->Load("walk.zanim2", WithLine(Example, "curve none", "curve step"));
    ASSERT_TRUE(text->SaveZax2("tst:walk.zax2"));
    std::string bin = this->Read("walk.zax2");
    // group 0 with 2 keys of stride 4 instead of 4 keys of stride 2: still inside the key array
    std::string swapped = bin;
    swapped.replace(12 + 8, 4, bin.substr(12 + 12, 4));
    // Both replacements take their bytes from the untouched copy; reading from swapped here would
    // put the stride back where it came from.
    swapped.replace(12 + 12, 4, bin.substr(12 + 8, 4));
    zMemoryAnimation* a = this->Load("swapped.zax2", swapped);
    vector4 want, got;
    ASSERT_TRUE(text->SampleCurves(0.25f, 0, 0, 1, &want));
    ASSERT_TRUE(a->SampleCurves(0.25f, 0, 0, 1, &got));
    EXPECT_FLOAT_EQ(1.0f, want.x);
    // 0.25 s is frame 1. With a stride of 2 this is key 2, whose x is 1; with a stride of 4 it is
    // key 4, whose x is 2. A reader that mixed up the two fields would give these results the
    // other way round.
    EXPECT_FLOAT_EQ(2.0f, got.x);
}

TEST_F(Anim2, RefusesTruncatedAndLyingBinaryFiles)
{
    zMemoryAnimation* text = this->Load("walk.zanim2", WithLine(Example, "curve none", "curve step"));
    ASSERT_TRUE(text->SaveZax2("tst:walk.zax2"));
    const std::string bin = this->Read("walk.zax2");
    // The offset of the first curve record: behind the header and the two group records, 1092.
    const size_t curves = 12 + 540 * 2;

    // Overwrites one 32-bit number in a copy of the good file. The length stays the same, so the
    // case differs from a valid file in that number alone.
    auto patch = [&](size_t at, int32_t v) {
        std::string s = bin;
        std::string b;
        PutI32(b, v);
        s.replace(at, 4, b);
        return s;
    };
    std::string unterminated = bin;
    // Fills the metadata field to its last byte, leaving no room for the closing zero.
    unterminated.replace(12 + 28, 512, std::string(512, 'a'));
    std::string oldMagic = bin;
    oldMagic[0] = '2';

    // The 552 bytes hold one of the two declared groups. A second curve in group 1 needs 28 bytes
    // more than there are. 0x40000000 curves of 28 bytes would come to 0 in 32-bit arithmetic, so
    // the count itself has to be refused. First key 9 is one past the last key, 8.
    struct Case { std::string bytes; const char* message; } cases[] = {
        { bin.substr(0, 7), "is truncated: 7 bytes, no header" },
        { bin.substr(0, 12 + 540), "declares 2 groups, which the 552 bytes cannot hold" },
        { bin.substr(0, bin.size() - 1), "bytes where its counts need" },
        { bin + "x", "bytes where its counts need" },
        { oldMagic, "has obsolete file format!" },
        { patch(4, 0), "has no groups! Invalid Export ?" },
        { patch(4, -1), "declares -1 groups" },
        { patch(4, 0x7fffffff), "declares 2147483647 groups" },
        { patch(8, 0x7fffffff), "bytes where its counts need" },
        { patch(12, 0x40000000), "group 0 declares 1073741824 curves" },
        { patch(12, -3), "group 0 declares -3 curves" },
        { patch(12 + 540, 2), "bytes where its counts need" },
        { patch(12 + 8, 100), "reads keys outside the 9 keys" },
        { patch(12 + 12, -2), "reads keys outside" },
        { patch(curves + 4, 9), "curve 0 of group 0 reads keys outside" },
        { patch(curves + 4, -7), "reads keys outside" },
        { patch(curves, 0), "invalid interpolation type 0" },
        { patch(curves + 28, 4), "invalid interpolation type 4" },
        { unterminated, "metadata of group 0 is not terminated" },
    };
    int n = 0;
    for (const Case& c : cases)
    {
        std::string name = "bad" + std::to_string(n++) + ".zax2";
        zMemoryAnimation* a = this->Load(name, c.bytes, false);
        EXPECT_NE(nullptr, strstr(a->GetError().Get(), c.message)) << name << "\n got: " << a->GetError().Get();
        EXPECT_EQ(0, a->GetNumGroups());
    }
    zMemoryAnimation* missing = this->Anim("missing.zax2");
    EXPECT_FALSE(missing->Load());
    EXPECT_NE(nullptr, strstr(missing->GetError().Get(), "LoadZax2(): Could not open file tst:missing.zax2!"));
}

//------------------------------------------------------------------------------
TEST(AnimKeyArray, SamplesFloatsUnderLoopAndClamp)
{
    zAnimKeyArray<float> keys;
    keys.Add(zAnimKey<float>(0, 0));
    keys.Add(zAnimKey<float>(1, 10));
    keys.Add(zAnimKey<float>(2, 20));
    const int Loop = zAnimKeyArray<float>::Loop, Clamp = zAnimKeyArray<float>::Clamp;
    // Keys at 0, 1 and 2 s hold 0, 10 and 20. Loop takes 2.5 s to 0.5 s and -0.5 s to 1.5 s. Clamp
    // stops about a millisecond before the last key, so the end gives 19.99 and not 20. A time
    // that is not a number samples the start under clamp.
    struct Case { int loop; float time; float value; } cases[] = {
        { Loop, 0.5f, 5.0f }, { Clamp, 0.5f, 5.0f },
        { Loop, 2.5f, 5.0f }, { Clamp, 2.5f, 19.99f },
        { Clamp, 2.0f, 19.99f }, { Loop, 1.0f, 10.0f },
        { Loop, -0.5f, 15.0f }, { Clamp, -0.5f, 0.0f },
        { Loop, 0.0f, 0.0f }, { Clamp, NAN, 0.0f },
    };
    for (const Case& c : cases)
    {
        zAnimKey<float> out;
        ASSERT_TRUE(keys.Sample(c.time, c.loop, out)) << c.time;
        EXPECT_NEAR(c.value, out.value, 1e-3) << c.loop << " " << c.time;
    }
}

TEST(AnimKeyArray, InterpolatesEveryValueType)
{
    zAnimKeyArray<int> ints;
    ints.Add(zAnimKey<int>(0, 0));
    ints.Add(zAnimKey<int>(1, 3));
    zAnimKey<int> i;
    ASSERT_TRUE(ints.Sample(0.9f, zAnimKeyArray<int>::Clamp, i));
    // Integers are cut off, not rounded: 0.9 * 3 = 2.7 gives 2, and 1.5 below gives 1.
    EXPECT_EQ(2, i.value);
    ASSERT_TRUE(ints.Sample(0.5f, zAnimKeyArray<int>::Clamp, i));
    EXPECT_EQ(1, i.value);

    zAnimKeyArray<vector4> v4;
    v4.Add(zAnimKey<vector4>(0, vector4(0, 0, 0, 0)));
    v4.Add(zAnimKey<vector4>(2, vector4(2, 4, 6, 8)));
    zAnimKey<vector4> v;
    ASSERT_TRUE(v4.Sample(0.5f, zAnimKeyArray<vector4>::Loop, v));
    EXPECT_EQ(vector4(0.5f, 1, 1.5f, 2), v.value);
    // The sampled key also carries the time it was sampled at.
    EXPECT_FLOAT_EQ(0.5f, v.time);

    zAnimKeyArray<vector2> v2;
    v2.Add(zAnimKey<vector2>(0, vector2(1, 1)));
    v2.Add(zAnimKey<vector2>(1, vector2(3, 5)));
    zAnimKey<vector2> w;
    ASSERT_TRUE(v2.Sample(0.25f, zAnimKeyArray<vector2>::Loop, w));
    EXPECT_EQ(vector2(1.5f, 2), w.value);
}

TEST(AnimKeyArray, ProducesNothingFromTooFewOrZeroLengthKeys)
{
    zAnimKeyArray<float> keys;
    // Starts with values that no key holds, so the last check can tell that three refused calls
    // left the value alone: with no key, with one key, and with two keys at the same time 0.
    zAnimKey<float> out(7, 7);
    EXPECT_FALSE(keys.Sample(0.5f, 0, out));
    keys.Add(zAnimKey<float>(0, 1));
    EXPECT_FALSE(keys.Sample(0.5f, 0, out));
    keys.Add(zAnimKey<float>(0, 2));
    EXPECT_FALSE(keys.Sample(0.5f, 0, out));
    EXPECT_EQ(7.0f, out.value);

    // a first key after 0 and times out of order still sample inside the array
    zAnimKeyArray<float> odd;
    odd.Add(zAnimKey<float>(0.5f, 1));
    odd.Add(zAnimKey<float>(3, 2));
    odd.Add(zAnimKey<float>(1, 3));
    odd.Add(zAnimKey<float>(4, 4));
    for (float t = -2; t < 6; t += 0.25f)
    {
        ASSERT_TRUE(odd.Sample(t, 1, out));
        // The values of the keys run from 1 to 4, so a result outside them would mean a weight
        // outside 0 to 1 or a read past the array.
        EXPECT_TRUE(out.value >= 1 && out.value <= 4) << t;
    }
}
} // namespace

}  // namespace anim2_test
