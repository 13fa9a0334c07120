/*
 * Covers shader parameters from three sides: the mapping between names and values, the block that
 * stores arguments by parameter, and the argument type itself. A block can be read by parameter or
 * by index, and both ways must agree after overwriting, clearing and refused calls. Only the
 * argument test uses textures, so it alone needs a kernel and a graphics server.
 */
#include <gtest/gtest.h>
#include "engine/gfx2/zshaderparams.h"
#include "support/recordinggfxserver.h"
#include "support/kernelfixture.h"

TEST(ShaderState, ParameterNames)
{
    struct
    {
        int value;
        const char* name;
    } table[] = {
        { 0, "Model" }, { 9, "EyeDir" }, { 37, "FogDistances" }, { 38, "FogColor" }, { 39, "DirFogParams" },
        { 78, "JointPalette" }, { 104, "SampleOffsets" }, { 129, "DOFDistances" }, { 159, "RenderComplexity" },
        { 165, "Vector3" },
    };
    for (const auto& row : table)
    {
        EXPECT_STREQ(row.name, zShaderState::ParamToString((zShaderState::Param)row.value));
        EXPECT_EQ(row.value, zShaderState::StringToParam(row.name));
    }
    // every name maps back to its own value
    for (int p = 0; p < zShaderState::NumParameters; p++)
    {
        // The round trip also proves that names are unique: if two values shared a name, the
        // lookup could return only one of them and the other would fail.
        EXPECT_EQ(p, zShaderState::StringToParam(zShaderState::ParamToString((zShaderState::Param)p)));
    }
    EXPECT_EQ(166, zShaderState::NumParameters);
    // Valid values run from 0 to 165. An unknown name gives 167, one above NumParameters and not
    // equal to it, and a wrong case or a trailing blank is enough to make a name unknown.
    EXPECT_EQ(167, zShaderState::StringToParam("fogcolor"));
    EXPECT_EQ(167, zShaderState::StringToParam(""));
    EXPECT_EQ(167, zShaderState::StringToParam("FogColor "));
}

TEST(ShaderParams, EntriesKeepTheOrderOfFirstSetting)
{
    zShaderParams params;
    params.SetArg(zShaderState::DiffMap0, zShaderArg(1.0f));
    params.SetArg(zShaderState::ModelView, zShaderArg(2));
    // Setting DiffMap0 again overwrites its entry in place: it stays at index 0 with the value 3,
    // and the count stays 2.
    params.SetArg(zShaderState::DiffMap0, zShaderArg(3.0f));
    ASSERT_EQ(2, params.GetNumValidParams());
    EXPECT_EQ(zShaderState::DiffMap0, params.GetParamByIndex(0));
    EXPECT_EQ(zShaderState::ModelView, params.GetParamByIndex(1));
    EXPECT_FLOAT_EQ(3.0f, params.GetArgByIndex(0).GetFloat());
    EXPECT_EQ(2, params.GetArg(zShaderState::ModelView).GetInt());

    params.Clear();
    EXPECT_EQ(0, params.GetNumValidParams());
    for (int p = 0; p < zShaderState::NumParameters; p++)
    {
        // Clear has to reset the lookup for every parameter as well as the count, or stale
        // parameters would still look valid.
        EXPECT_FALSE(params.IsParameterValid((zShaderState::Param)p));
    }
    params.SetArg(zShaderState::Time, zShaderArg(true));
    EXPECT_EQ(zShaderState::Time, params.GetParamByIndex(0));
}

TEST(ShaderParams, InvalidParametersAndFullBlocksAreRefused)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    zShaderParams params;
    // an unknown name never reaches the slot table
    zShaderState::Param unknown = zShaderState::StringToParam("NoSuchParam");
    // SetArg reports a bad parameter by returning false, so callers can pass on the result of a
    // failed name lookup. GetArg is stricter and stops the program, even for a valid parameter
    // that was never set.
    EXPECT_FALSE(params.SetArg(unknown, zShaderArg(1)));
    EXPECT_FALSE(params.SetArg((zShaderState::Param)-5, zShaderArg(1)));
    EXPECT_FALSE(params.IsParameterValid(unknown));
    EXPECT_FALSE(params.IsParameterValid((zShaderState::Param)1000));
    EXPECT_EQ(0, params.GetNumValidParams());
    EXPECT_DEATH(params.GetArg(unknown), "GetArg\\(invalid parameter\\) failed");
    EXPECT_DEATH(params.GetArg(zShaderState::FogColor), "GetArg\\(FogColor\\) failed \\(wrong shader assigned\\?\\)");

    // 128 distinct parameters fit; the 129th is refused, not wrapped
    for (int p = 0; p < 128; p++)
    {
        ASSERT_TRUE(params.SetArg((zShaderState::Param)p, zShaderArg(p)));
    }
    EXPECT_FALSE(params.SetArg((zShaderState::Param)128, zShaderArg(128)));
    EXPECT_FALSE(params.IsParameterValid((zShaderState::Param)128));
    EXPECT_EQ(128, params.GetNumValidParams());
    // Parameter 127 already has an entry, so a full block can still take a new value for it.
    EXPECT_TRUE(params.SetArg((zShaderState::Param)127, zShaderArg(-1))); // overwriting still works
    EXPECT_EQ(-1, params.GetArg((zShaderState::Param)127).GetInt());
    // Had the refused parameter wrapped around to the first entry, this would read 128 instead of
    // 0.
    EXPECT_EQ(0, params.GetArg((zShaderState::Param)0).GetInt());
}

class ShaderArgs : public TestSupport::KernelFixture
{
};

TEST_F(ShaderArgs, ComparisonAndAssignment)
{
    auto* gfx = TestSupport::RecordingGfxServer::Install(this->ks);
    zTexture2* a = gfx->NewTexture("a");
    zTexture2* b = gfx->NewTexture("b");
    EXPECT_EQ(zShaderArg(a), zShaderArg(a));
    EXPECT_NE(zShaderArg(a), zShaderArg(b));
    // The type takes part in the comparison, so a float 1 and an integer 1 are different
    // arguments.
    EXPECT_NE(zShaderArg(1.0f), zShaderArg(1));
    EXPECT_EQ(zShaderArg(), zShaderArg());
    // A null texture still makes a texture argument, not an empty one.
    EXPECT_EQ(zShaderArg::Texture, zShaderArg((zTexture2*)0).GetType());
    matrix44 m;
    // One changed element is enough to tell the matrices apart, so the contents must be compared.
    m.m[2][1] = 5.0f;
    EXPECT_EQ(zShaderArg(m), zShaderArg(m));
    EXPECT_NE(zShaderArg(m), zShaderArg(matrix44()));
    EXPECT_NE(zShaderArg(vector4(1, 2, 3, 4)), zShaderArg(vector4(1, 2, 3, 5)));

    zShaderArg t(a);
    // Assignment replaces the type together with the value, so nothing of the texture argument
    // remains.
    t = zShaderArg(2.5f);
    EXPECT_EQ(zShaderArg::Float, t.GetType());
    EXPECT_EQ(zShaderArg(2.5f), t);

    // the reference empties itself when the texture dies
    zShaderArg held(b);
    EXPECT_EQ(b, held.GetTexture());
    // The argument does not keep the texture alive: b's only counted reference is the one from
    // NewTexture, so this Release destroys it.
    b->Release();
    EXPECT_EQ(nullptr, held.GetTexture());
    a->Release();
}
