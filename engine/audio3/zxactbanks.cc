//------------------------------------------------------------------------------
//  zxactbanks.cc
//------------------------------------------------------------------------------
#include "engine/audio3/zxactbanks.h"
#include <cstdlib>
#include <cstring>
#include "engine/audio3/zxactsoundserver3.h"
#include "engine/kernel/zfileserver2.h"
#include "foundation/core/debug.h"
#include "platform/cnumber.h"

namespace
{
/// a wave file name: a plain name in the bank's folder
bool
IsPlainFileName(const std::string& s)
{
    // A leading dot is refused, which rules out "." and ".." along with dot files. With the
    // character check below, no slash, backslash or colon gets through: "steps.01.wav" passes,
    // while "sub/steps.wav" stops at the slash.
    if (s.empty() || s[0] == '.' || s.size() > 128)
    {
        return false;
    }
    for (char c : s)
    {
        // The cast matters: isalnum takes only unsigned char values and EOF, and a plain char
        // holding a byte above 127 may be negative.
        if (!(isalnum((unsigned char)c) || c == '_' || c == '-' || c == '.'))
        {
            return false;
        }
    }
    return true;
}

// Incremented by the zXACTSoundBank constructor, so the first bank gets serial 1 and each later
// bank a number of its own. CueKey puts the serial above the low 16 bits, which keeps cue 0 of one
// bank apart from cue 0 of another.
int BankSerial = 0;

/// reads and splits a bank's table; false (with a message) refuses it
bool
ReadBankTable(const zString& path, const char* magic, const char* who, zAudioFiles::Table& rows,
              std::vector<int>& lines)
{
    std::vector<unsigned char> bytes;
    if (!zAudioFiles::ReadFile(path, bytes, IO::FileKinds::SoundTable))
    {
        return false;
    }
    std::string error;
    if (!zAudioFiles::ParseTable(bytes, magic, rows, lines, error))
    {
        z_printf("%s: '%s' refused: %s\n", who, Core::QuotedText(path.Get()).Get(), error.c_str());
        return false;
    }
    return true;
}
} // namespace

//------------------------------------------------------------------------------
bool
zAudioFiles::ReadFile(const zString& path, std::vector<unsigned char>& bytes, const IO::FileKind& kind)
{
    std::string whole;
    bool opened = false;
    bytes.clear();
    // The opened flag tells two failures apart: a file that never opened is reported here, while
    // for one that opened but was not read no message is added. Either way bytes stays empty,
    // because it was cleared first.
    if (!zFileServer2::Instance()->ReadWholeFile(path, kind, whole, &opened))
    {
        if (!opened)
        {
            z_printf("I/O Error: could not open file '%s'\n", Core::QuotedText(path.Get()).Get());
        }
        return false;
    }
    bytes.assign(whole.begin(), whole.end());
    return true;
}

//------------------------------------------------------------------------------
bool
zAudioFiles::ParseTable(const std::vector<unsigned char>& bytes, const char* magic, Table& rows,
                        std::vector<int>& lines, std::string& error)
{
    rows.clear();
    lines.clear();
    std::string text(bytes.begin(), bytes.end());
    // A NUL byte would cut the columns short wherever they are later used through c_str(), so such
    // a file is refused before it is split.
    if (text.find('\0') != std::string::npos)
    {
        error = "not a text file";
        return false;
    }
    size_t pos = 0;
    int lineNo = 0;
    bool sawMagic = false;
    // The test is <=, so an empty text still gets one pass, and so does the empty rest after a
    // final newline. For "a\n" (size 2) the passes start at 0 and 2; the second finds an empty
    // line, sets pos to 3 and ends the loop.
    while (pos <= text.size())
    {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
        {
            end = text.size();
        }
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        lineNo++;
        std::vector<std::string> cols;
        size_t i = 0;
        while (i < line.size())
        {
            // A carriage return counts as a blank, so files with CRLF line ends split into the
            // same columns as files with LF.
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            {
                i++;
            }
            size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            {
                i++;
            }
            // When a line ends in blanks, start is already at the end of the line, and no empty
            // column is added. Every stored column therefore has at least one character, which
            // cols[0][0] below relies on.
            if (i > start)
            {
                cols.push_back(line.substr(start, i - start));
            }
        }
        // Only a '#' at the start of the first column makes a comment; further along the line it
        // is ordinary data. Skipped lines have been counted already, so line numbers in messages
        // match the file.
        if (cols.empty() || cols[0][0] == '#')
        {
            continue;
        }
        if (!sawMagic)
        {
            std::string want(magic);
            // The two columns are joined again with one space, so the file may separate them by
            // any run of blanks or tabs. The magic passed in must itself be two words with a
            // single space between them.
            if (cols.size() != 2 || cols[0] + " " + cols[1] != want)
            {
                error = "line " + std::to_string(lineNo) + ": not a '" + want + "' file";
                return false;
            }
            sawMagic = true;
            continue;
        }
        // rows and lines grow together: lines[r] is the line number, counted from 1, of rows[r].
        // The format row is in neither, and no stored row is empty, so callers may read row[0]
        // unchecked.
        rows.push_back(cols);
        lines.push_back(lineNo);
    }
    // Reached when the file is empty or holds nothing but blank and comment lines. A format row
    // with no rows after it is accepted and gives an empty table.
    if (!sawMagic)
    {
        error = std::string("not a '") + magic + "' file";
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
bool
zAudioFiles::ParseFloat(const std::string& s, float lo, float hi, float& out)
{
    char* end = 0;
    double v = Platform::StrToDoubleC(s.c_str(), &end);
    // The range test is written as a negated "inside" so that NaN, which fails every comparison,
    // is refused too. Text left over after the number, as in "0.5x", leaves *end non-zero and is
    // refused. out is written only on success.
    if (!end || *end || !(v >= lo && v <= hi))
    {
        return false;
    }
    out = (float)v;
    return true;
}

//------------------------------------------------------------------------------
bool
zAudioFiles::ParseInt(const std::string& s, int lo, int hi, int& out)
{
    char* end = 0;
    long v = strtol(s.c_str(), &end, 10);
    // strtol gives 0 for an empty string with *end at the terminator, so emptiness needs its own
    // test. A number too large for long comes back as the largest long, which the range check
    // turns away for a limit such as 255.
    if (s.empty() || !end || *end || v < lo || v > hi)
    {
        return false;
    }
    out = (int)v;
    return true;
}

//------------------------------------------------------------------------------
zXACTWaveBank::zXACTWaveBank() : streaming(false), isValid(false) {}

//------------------------------------------------------------------------------
zXACTWaveBank::~zXACTWaveBank()
{
    this->Close();
}

//------------------------------------------------------------------------------
bool
zXACTWaveBank::Open(const zString& path, bool stream)
{
    // Closing first allows a bank to be opened again, and leaves it empty and invalid if any step
    // below fails.
    this->Close();
    this->streaming = stream;
    zAudioFiles::Table rows;
    std::vector<int> lines;
    if (!ReadBankTable(path, "halvane-wave-bank 1", "zXACTWaveBank", rows, lines))
    {
        return false;
    }
    // The wave files are looked up next to the table, so the folder is taken from the path after
    // the file server has resolved it.
    zString folder = zFileServer2::Instance()->ManglePath(path).ExtractDirName();
    std::vector<Wave> loaded;
    for (size_t r = 0; r < rows.size(); r++)
    {
        const std::vector<std::string>& row = rows[r];
        if (row.size() != 2 || !IsPlainFileName(row[1]))
        {
            z_printf("zXACTWaveBank: '%s' line %d: expected a wave name and a plain file name\n", Core::QuotedText(path.Get()).Get(),
                     lines[r]);
            return false;
        }
        for (const Wave& w : loaded)
        {
            if (w.name == zString(row[0].c_str()))
            {
                z_printf("zXACTWaveBank: '%s' line %d: wave '%s' named twice\n", Core::QuotedText(path.Get()).Get(), lines[r],
                         Core::QuotedText(row[0].c_str()).Get());
                return false;
            }
        }
        Wave w;
        w.name = row[0].c_str();
        zString file = folder;
        file.Append("/");
        file.Append(row[1].c_str());
        auto data = std::make_shared<std::vector<unsigned char>>();
        if (!zAudioFiles::ReadFile(file, *data, IO::FileKinds::Sound))
        {
            return false;
        }
        // a streaming bank decodes when a wave is prepared; the file is checked now
        auto clip = std::make_shared<zAudioMixer::Clip>();
        std::string err;
        if (!Platform::DecodeWave(data->data(), data->size(), clip->samples, err))
        {
            z_printf("zXACTWaveBank: '%s' line %d: '%s' refused: %s\n", Core::QuotedText(path.Get()).Get(), lines[r], Core::QuotedText(file.Get()).Get(),
                     Core::QuotedText(err.c_str()).Get());
            return false;
        }
        if (stream)
        {
            // Exactly one of bytes and clip is set per wave: a streaming bank keeps the file's
            // bytes and lets the decoded samples go, an in-memory bank does the reverse.
            // PrepareWave chooses its path by testing clip.
            w.bytes = data;
        }
        else
        {
            w.clip = clip;
        }
        loaded.push_back(w);
    }
    // Everything was collected in a local list, so a refusal at any row leaves no half-loaded
    // bank. Only here do the waves become visible and the bank valid.
    this->waves = loaded;
    zString base = zString(path).ExtractFileName();
    base.StripExtension();
    this->name = base;
    this->isValid = true;
    return true;
}

//------------------------------------------------------------------------------
void
zXACTWaveBank::Close()
{
    // This drops only the bank's own references. A loader made by PrepareWave shares ownership of
    // the file bytes, so they live as long as the loader does.
    this->waves.clear();
    this->isValid = false;
}

//------------------------------------------------------------------------------
int
zXACTWaveBank::GetWaveIndex(const char* waveName) const
{
    for (size_t i = 0; i < this->waves.size(); i++)
    {
        if (this->waves[i].name == zString(waveName))
        {
            return (int)i;
        }
    }
    return -1;
}

//------------------------------------------------------------------------------
zAudioMixer::VoiceId
zXACTWaveBank::PrepareWave(zAudioMixer& mixer, int index, int category, float volume, int loopCount) const
{
    z_assert(index >= 0 && index < (int)this->waves.size());
    const Wave& w = this->waves[index];
    if (w.clip)
    {
        return mixer.CreateVoice(w.clip, nullptr, category, volume, loopCount);
    }
    // The lambda captures this shared pointer by value rather than the wave or the bank, so it can
    // still decode after Close has emptied the wave list.
    std::shared_ptr<std::vector<unsigned char>> data = w.bytes;
    auto loader = [data]() -> zAudioMixer::ClipPtr {
        auto clip = std::make_shared<zAudioMixer::Clip>();
        std::string err;
        if (!Platform::DecodeWave(data->data(), data->size(), clip->samples, err))
        {
            // The file decoded at Open, but a failure here is still possible to report: the empty
            // pointer is the loader's only failure signal, and err is not passed on.
            return zAudioMixer::ClipPtr();
        }
        return clip;
    };
    return mixer.CreateVoice(zAudioMixer::ClipPtr(), loader, category, volume, loopCount);
}

//------------------------------------------------------------------------------
zXACTSoundBank::zXACTSoundBank() : serial(++BankSerial), isInitialized(false) {}

//------------------------------------------------------------------------------
zXACTSoundBank::~zXACTSoundBank()
{
    this->Close();
}

//------------------------------------------------------------------------------
bool
zXACTSoundBank::Open(const zString& path)
{
    // Unlike a wave bank, an open sound bank does not close itself here; the caller must call
    // Close first.
    z_assert(!this->IsInitialized());
    zAudioFiles::Table rows;
    std::vector<int> lines;
    if (!ReadBankTable(path, "halvane-sound-bank 1", "zXACTSoundBank", rows, lines))
    {
        return false;
    }
    // Cue indices must fit the low 16 bits of CueKey and never equal InvalidCue (65535). At most
    // 65534 cues are accepted, so the highest index is 65533.
    if (rows.size() >= InvalidCue)
    {
        z_printf("zXACTSoundBank: '%s' refused: more than %d cues\n", Core::QuotedText(path.Get()).Get(), InvalidCue - 1);
        return false;
    }
    std::vector<Cue> loaded;
    for (size_t r = 0; r < rows.size(); r++)
    {
        const std::vector<std::string>& row = rows[r];
        Cue c;
        const char* problem = 0;
        // The order of the chain matters: the column count is checked first because the next
        // branches read row[4] and row[5]. Category, wave bank and wave names are not looked up
        // here but in Prepare, so the wave bank may be opened later than the sound bank.
        if (row.size() < 6)
        {
            problem = "expected cue, category, wave bank, wave, volume and loop count";
        }
        else if (!zAudioFiles::ParseFloat(row[4], 0.0f, 1.0f, c.volume))
        {
            problem = "the volume must be a number from 0 to 1";
        }
        else if (!zAudioFiles::ParseInt(row[5], 0, zAudioMixer::LoopForever, c.loopCount))
        {
            problem = "the loop count must be a whole number from 0 to 255";
        }
        // Columns from the seventh on are variables. "Distance=12.5" gives 12.5, a bare "Distance"
        // gives 0, and a bare "CueInstanceVolume" gives 100, which is full volume. "=5" is refused
        // because its name is empty. The loop ends at the first problem.
        for (size_t k = 6; !problem && k < row.size(); k++)
        {
            std::string var = row[k];
            float value = 0.0f;
            size_t eq = var.find('=');
            if (eq != std::string::npos)
            {
                if (!zAudioFiles::ParseFloat(var.substr(eq + 1), -1e9f, 1e9f, value))
                {
                    problem = "a variable's value must be a number";
                }
                var = var.substr(0, eq);
            }
            else if (var == "CueInstanceVolume")
            {
                value = 100.0f;
            }
            if (var.empty())
            {
                problem = "a variable needs a name";
            }
            c.variables.push_back(std::make_pair(zString(var.c_str()), value));
        }
        for (const Cue& other : loaded)
        {
            if (!problem && other.name == zString(row[0].c_str()))
            {
                problem = "the cue is named twice";
            }
        }
        if (problem)
        {
            z_printf("zXACTSoundBank: '%s' line %d refused: %s\n", Core::QuotedText(path.Get()).Get(), lines[r], problem);
            return false;
        }
        c.name = row[0].c_str();
        c.category = row[1].c_str();
        c.waveBank = row[2].c_str();
        c.wave = row[3].c_str();
        loaded.push_back(c);
    }
    this->cues = loaded;
    this->isInitialized = true;
    return true;
}

//------------------------------------------------------------------------------
void
zXACTSoundBank::Close()
{
    if (!this->isInitialized)
    {
        return;
    }
    // The server may already be gone when a bank is destroyed late. While it exists, the voices of
    // each cue are stopped at once, and this must come before the cue list is cleared, since its
    // size gives the keys to visit.
    if (zXACTSoundServer3::HasInstance())
    {
        zAudioMixer& m = zXACTSoundServer3::Instance()->GetMixer();
        for (size_t i = 0; i < this->cues.size(); i++)
        {
            m.StopVoicesWithKey(this->CueKey((int)i), true);
        }
    }
    this->cues.clear();
    this->isInitialized = false;
}

//------------------------------------------------------------------------------
int
zXACTSoundBank::GetNumCues() const
{
    z_assert(this->IsInitialized());
    return (int)this->cues.size();
}

//------------------------------------------------------------------------------
zString
zXACTSoundBank::GetCueName(int index) const
{
    z_assert(this->IsInitialized());
    return this->cues[index].name;
}

//------------------------------------------------------------------------------
const zXACTSoundBank::Cue&
zXACTSoundBank::GetCue(int index) const
{
    z_assert(this->IsInitialized());
    z_assert(index >= 0 && index < (int)this->cues.size());
    return this->cues[index];
}

//------------------------------------------------------------------------------
int
zXACTSoundBank::GetCueIndex(const char* cueName) const
{
    z_assert(this->IsInitialized());
    for (size_t i = 0; i < this->cues.size(); i++)
    {
        if (this->cues[i].name == zString(cueName))
        {
            return (int)i;
        }
    }
    return InvalidCue;
}

//------------------------------------------------------------------------------
bool
zXACTSoundBank::HasCue(const char* cueName) const
{
    return InvalidCue != this->GetCueIndex(cueName);
}

//------------------------------------------------------------------------------
int
zXACTSoundBank::Prepare(int index, zAudioMixer::VoiceId& voice) const
{
    z_assert(this->IsInitialized());
    // Set before anything can fail, so a caller that gets an error code also gets the invalid id
    // -1.
    voice = -1;
    const Cue& c = this->GetCue(index);
    zXACTSoundServer3* server = zXACTSoundServer3::Instance();
    const zXACTWaveBank* wb = server->FindWaveBankByName(c.waveBank);
    int waveIndex = wb ? wb->GetWaveIndex(c.wave.Get()) : -1;
    // An unknown wave bank and a known bank without the wave end in the same result code.
    if (waveIndex < 0)
    {
        return zXACTSoundServer3::E_NOWAVEBANK;
    }
    zAudioMixer& m = server->GetMixer();
    voice = wb->PrepareWave(m, waveIndex, m.FindCategory(c.category.Get()), c.volume, c.loopCount);
    if (voice < 0)
    {
        return zXACTSoundServer3::E_INSTANCELIMIT;
    }
    // The key is what ties the voice to this cue: StopCue, StopCueImmediate, Close and IsInUse
    // find voices by it alone, not by their ids.
    m.SetVoiceKey(voice, this->CueKey(index));
    return 0;
}

//------------------------------------------------------------------------------
bool
zXACTSoundBank::PlayCue(int index)
{
    zAudioMixer::VoiceId v;
    int hr = this->Prepare(index, v);
    zXACTSoundServer3::CheckXACTResult("IXACTSoundBank::Play", hr, false);
    if (hr < 0)
    {
        return false;
    }
    zAudioMixer& m = zXACTSoundServer3::Instance()->GetMixer();
    // The id is dropped when this method returns, so nobody could destroy the voice later; the
    // mixer is told to release it by itself.
    m.SetVoiceAutoRelease(v);
    m.Play(v);
    return true;
}

//------------------------------------------------------------------------------
void
zXACTSoundBank::StopCue(int index)
{
    z_assert(this->IsInitialized());
    zXACTSoundServer3::Instance()->GetMixer().StopVoicesWithKey(this->CueKey(index), false);
}

//------------------------------------------------------------------------------
void
zXACTSoundBank::StopCueImmediate(int index)
{
    z_assert(this->IsInitialized());
    zXACTSoundServer3::Instance()->GetMixer().StopVoicesWithKey(this->CueKey(index), true);
}

//------------------------------------------------------------------------------
bool
zXACTSoundBank::IsInUse() const
{
    z_assert(this->IsInitialized());
    // The serial without a cue index is the prefix shared by all keys of this bank. For serial 3
    // that is 196608, and cue 5 has the key 196613.
    return zXACTSoundServer3::Instance()->GetMixer().HasVoicesWithKeyPrefix((int64_t)this->serial << 16);
}
