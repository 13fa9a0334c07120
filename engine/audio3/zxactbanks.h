#pragma once
//------------------------------------------------------------------------------
/**
    @class zXACTWaveBank
    @class zXACTSoundBank

    The banks of the sound server, in our own text formats behind the file
    names the engine asks for. Both are tables: one row a line, columns
    split by blanks or tabs, '#' starts a comment line, and the first row
    names the format.

    Wave bank ("*.xwb"): "halvane-wave-bank 1", then per wave
        <wave name> <file>
    where the file is a WAV file in the bank's folder, named without any
    folder. An in-memory bank decodes every wave at Open; a streaming bank
    keeps the files and decodes a wave when a sound prepares it.

    Sound bank ("*.xsb"): "halvane-sound-bank 1", then per cue
        <cue> <category> <wave bank> <wave> <volume> <loop count> [<variable>[=<value>] ...]
    The category names a category of the global settings, the wave bank a
    wave bank by its file name without extension; the volume is 0 to 1,
    the loop count 0 to 255 (255 loops without end). The variables are the
    cue's instance variables; "CueInstanceVolume" (0 to 100, default 100)
    scales the cue's volume.

    Bank files are outside input: a malformed one is refused with a
    message naming file and line, and nothing of it is kept.
*/
#include <memory>
#include <string>
#include <vector>
#include "engine/audio3/zaudiomixer.h"
#include "engine/util/zstring.h"
#include "foundation/io/wholefile.h"

//------------------------------------------------------------------------------
namespace zAudioFiles
{
typedef std::vector<std::vector<std::string>> Table;
/// reads a whole file of the kind through the file server's whole-file read;
/// false (with a message) when it cannot
bool ReadFile(const zString& path, std::vector<unsigned char>& bytes, const IO::FileKind& kind);
/// splits a table and checks its first row; false with the reason
bool ParseTable(const std::vector<unsigned char>& bytes, const char* magic, Table& rows, std::vector<int>& lines,
                std::string& error);
/// a float or integer column; false when the text is not a number in range
bool ParseFloat(const std::string& s, float lo, float hi, float& out);
bool ParseInt(const std::string& s, int lo, int hi, int& out);
} // namespace zAudioFiles

//------------------------------------------------------------------------------
class zXACTWaveBank
{
public:
    zXACTWaveBank();
    virtual ~zXACTWaveBank();
    /// loads the table and its waves; false (with a message) refuses the bank
    bool Open(const zString& path, bool streaming);
    void Close();
    bool IsValid() const { return this->isValid; }
    bool IsStreaming() const { return this->streaming; }
    /// the file name without folder and extension, as sound banks name it
    const zString& GetName() const { return this->name; }
    int GetNumWaves() const { return (int)this->waves.size(); }
    /// the wave's index, -1 when the bank has none of that name
    int GetWaveIndex(const char* waveName) const;
    /// a voice of the wave: prepared, or preparing for a streaming bank; -1 at the voice limit
    zAudioMixer::VoiceId PrepareWave(zAudioMixer& mixer, int index, int category, float volume, int loopCount) const;

private:
    struct Wave
    {
        zString name;
        std::shared_ptr<std::vector<unsigned char>> bytes;
        zAudioMixer::ClipPtr clip;
    };
    std::vector<Wave> waves;
    zString name;
    bool streaming;
    bool isValid;
};

//------------------------------------------------------------------------------
class zXACTSoundBank
{
public:
    enum { InvalidCue = 0xffff };
    struct Cue
    {
        zString name;
        zString category;
        zString waveBank;
        zString wave;
        float volume;
        int loopCount;
        std::vector<std::pair<zString, float>> variables;
    };

    zXACTSoundBank();
    virtual ~zXACTSoundBank();
    /// loads the cue table; false (with a message) refuses the bank
    bool Open(const zString& path);
    void Close();
    bool IsInitialized() const { return this->isInitialized; }
    int GetNumCues() const;
    zString GetCueName(int index) const;
    const Cue& GetCue(int index) const;
    /// InvalidCue when the bank has no such cue
    int GetCueIndex(const char* cueName) const;
    bool HasCue(const char* cueName) const;
    /// a voice of the cue (0 on success, else the engine's result code)
    int Prepare(int index, zAudioMixer::VoiceId& voice) const;
    /// plays the cue without keeping it
    bool PlayCue(int index);
    void StopCue(int index);
    void StopCueImmediate(int index);
    /// whether a voice of the bank still sounds
    bool IsInUse() const;
    /// the key that marks the voices of one cue of this bank
    int64_t CueKey(int index) const { return ((int64_t)this->serial << 16) | (index & 0xffff); }

private:
    std::vector<Cue> cues;
    int serial;
    bool isInitialized;
};
