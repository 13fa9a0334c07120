//------------------------------------------------------------------------------
//  Wave files whose chunks claim more than the file holds.
//------------------------------------------------------------------------------
#include "platform/audio/audiodevice.h"
#include "support/audiofiles.h"
#include <gtest/gtest.h>

namespace
{
void
SetU32(std::string& s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        s[at + i] = (char)(v >> (8 * i));
}
} // namespace

TEST(WaveFiles, ChunkLengthsAreCheckedAgainstTheFile)
{
    // 44 bytes of header and 4 frames: the data chunk's length sits at 40
    std::string good = TestSupport::ConstantWave(4, 16384);
    ASSERT_EQ(52u, good.size());
    std::vector<float> out;
    std::string error;
    ASSERT_TRUE(Platform::DecodeWave(good.data(), good.size(), out, error)) << error;
    size_t goodSamples = out.size();
    EXPECT_GT(goodSamples, 0u);

    // a data chunk claiming 3.4 GB plays the four frames it holds, at once
    std::string huge = good;
    SetU32(huge, 40, 3400000000u);
    SetU32(huge, 4, 3400000036u);
    out.clear();
    ASSERT_TRUE(Platform::DecodeWave(huge.data(), huge.size(), out, error)) << error;
    EXPECT_EQ(goodSamples, out.size());

    // any other chunk running past the end is refused with its name
    std::string list = good.substr(0, 36) + "LIST" + std::string(4, '\0') + "abcd";
    SetU32(list, 40, 0x7ffffff0u);
    out.clear();
    EXPECT_FALSE(Platform::DecodeWave(list.data(), list.size(), out, error));
    EXPECT_EQ("wave chunk 'LIST' claims 2147483632 bytes, the file holds 4", error);
    EXPECT_TRUE(out.empty());
}
