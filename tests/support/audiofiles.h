#pragma once
//------------------------------------------------------------------------------
/**
    Sound files for audio tests: WAV files of one constant sample value, so
    that a rendered buffer shows the level of what plays, and a bank set
    that plays them.
*/
#include <cstdint>
#include <string>

namespace TestSupport
{
/// a 16-bit mono WAV file at 44100 Hz whose samples all have one value
inline std::string
ConstantWave(int frames, int16_t value)
{
    std::string s;
    auto u32 = [&s](uint32_t v) {
        for (int i = 0; i < 4; i++) s.push_back((char)(v >> (8 * i)));
    };
    auto u16 = [&s](uint16_t v) {
        s.push_back((char)(v & 0xff));
        s.push_back((char)(v >> 8));
    };
    s += "RIFF";
    u32(36 + frames * 2);
    s += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(44100);
    u32(44100 * 2);
    u16(2);
    u16(16);
    s += "data";
    u32(frames * 2);
    for (int i = 0; i < frames; i++) u16((uint16_t)value);
    return s;
}

/// global settings, a wave bank "bank" of half.wav (0.5) and quarter.wav (0.25), 10 ms each, and its cues
const char* const TestSettings = "halvane-global-settings 1\n"
                                 "category Default\ncategory Effect\ncategory Music\ncategory UI\n"
                                 "category Ambient\ncategory Speech\nvariable Wind 0.5\ndistance 10 100\n";
const char* const TestWaveBank = "halvane-wave-bank 1\n# a comment\nhalf half.wav\nquarter quarter.wav\n";
const char* const TestSoundBank = "halvane-sound-bank 1\n"
                                  "once   Effect bank half    1.0 0   CueInstanceVolume\n"
                                  "thrice Effect bank half    1.0 2   CueInstanceVolume\n"
                                  "loop   Music  bank half    1.0 255 CueInstanceVolume Distance\n"
                                  "quiet  UI     bank quarter 1.0 0\n"
                                  "nowave UI     bank missing 1.0 0\n"
                                  "long   Effect bank half    1.0 100 CueInstanceVolume\n";

/// writes the files above through a writer taking (name, bytes)
template<class WRITE>
void
WriteTestAudioFiles(WRITE write)
{
    write("half.wav", ConstantWave(441, 16384));
    write("quarter.wav", ConstantWave(441, 8192));
    write("global.xgs", TestSettings);
    write("bank.xwb", TestWaveBank);
    write("sounds.xsb", TestSoundBank);
}
} // namespace TestSupport
