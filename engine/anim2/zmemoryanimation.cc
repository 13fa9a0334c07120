//------------------------------------------------------------------------------
//  zmemoryanimation.cc
//------------------------------------------------------------------------------
#include "engine/anim2/zmemoryanimation.h"
#include <charconv>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zfile.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/mathlib/quaternion.h"
#include "foundation/core/debug.h"
#include "platform/cnumber.h"

// Holds an animation completely in memory and reads and writes it as text (zanim2) or as binary
// (zax2). Loading picks a reader by extension, fills the groups with their curves and one key
// array shared by all groups, and ends in CheckKeyRanges, which proves that the keys a curve
// refers to exist. SampleCurves relies on that check and indexes the keys without testing them
// again. A reader that meets bad input goes through Fail, which records the message and empties
// the data, so no half-read animation remains. The savers leave the data alone when they fail.
zImplementClass("zmemoryanimation", zMemoryAnimation, "zanimation", nullptr)

namespace
{
// Written low byte first like the other integers, so the file starts with the characters 3, X, A,
// Z.
const uint32_t Zax3Magic = ('Z' << 24) | ('A' << 16) | ('X' << 8) | '3';
// Three 4-byte integers: magic, group count, key count.
const int HeaderSize = 12;
// Seven 4-byte values and the metadata block: 7 * 4 + 512 = 540.
const int GroupRecordSize = 540;
// Three integers and the four floats of the constant value: 7 * 4 = 28.
const int CurveRecordSize = 28;
const int MetaDataSize = 512;

/// a decimal integer prefix, 0 without digits, clamped to the int range
int
ReadInt(const char* s)
{
    // Parsing in 64 bits lets text beyond the int range reach the clamps: "3000000000" becomes
    // INT_MAX, not a wrapped negative number.
    long long v = strtoll(s, 0, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return (int)v;
}

float
ReadFloat(const char* s)
{
    return (float)Platform::StrToDoubleC(s, 0);
}

int32_t
GetI32(const unsigned char* p)
{
    // The bytes are put together by shifts, so the result does not depend on the machine's byte
    // order or on the alignment of p. The shifts are done unsigned because moving a high byte into
    // the sign bit of an int is a trap. The caller must have made sure of four readable bytes.
    return (int32_t)((uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24));
}

float
GetF32(const unsigned char* p)
{
    uint32_t u = (uint32_t)GetI32(p);
    float f;
    // Copying the bits avoids reading an integer through a float pointer, which the language does
    // not allow.
    memcpy(&f, &u, 4);
    return f;
}

void
PutI32(std::string& s, int32_t v)
{
    // Lowest byte first, the mirror of GetI32: the value 540 (0x21C) is stored as 1C 02 00 00.
    for (int i = 0; i < 4; i++) s.push_back((char)(((uint32_t)v >> (8 * i)) & 0xFF));
}

void
PutF32(std::string& s, float f)
{
    uint32_t u;
    memcpy(&u, &f, 4);
    PutI32(s, (int32_t)u);
}

/// shortest text that reads back as the same float, whatever the locale
void
PutFloatText(std::string& s, float f)
{
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof(buf), f);
    // The leading space separates the number from whatever the caller wrote before it, so callers
    // add no spaces of their own.
    s.push_back(' ');
    // to_chars writes no terminating zero; r.ptr marks the end of the text.
    s.append(buf, r.ptr);
}

/// the whole file, or false when it cannot be opened or is past an animation's bound
bool
ReadFile(const zString& path, std::string& out)
{
    return zFileServer2::Instance()->ReadWholeFile(path, IO::FileKinds::Animation, out);
}

bool
WriteFile(const zString& path, const std::string& bytes)
{
    zFile* file = zFileServer2::Instance()->NewFileObject();
    bool ok = file->Open(path, "wb");
    if (ok)
    {
        // A short write counts as failure, not only a failed open.
        ok = file->Write(bytes.data(), (int)bytes.size()) == (int)bytes.size();
        file->Close();
    }
    // The file object is released whether or not it could be opened.
    file->Release();
    return ok;
}
} // namespace

//------------------------------------------------------------------------------
zMemoryAnimation::zMemoryAnimation()
{
}

//------------------------------------------------------------------------------
zMemoryAnimation::~zMemoryAnimation()
{
    // Unloading has to happen here: once this destructor has finished, virtual calls no longer
    // reach this class.
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

//------------------------------------------------------------------------------
int
zMemoryAnimation::GetByteSize()
{
    // A key is four floats, so 16 bytes; 100 keys give 1600. Groups and curves are not counted.
    return (int)this->keyArray.size() * 16;
}

//------------------------------------------------------------------------------
bool
zMemoryAnimation::Fail(const char* fmt, ...)
{
    // Longer messages are cut at 1023 characters by vsnprintf.
    char buf[1024];
    va_list args;
    va_start(args, fmt);
    vsnprintf(buf, sizeof(buf), fmt, args);
    va_end(args);
    this->error = buf;
    z_printf("%s\n", buf);
    // The clearing must follow the formatting, because arguments may point into the groups. After
    // Fail any Group or Curve reference the caller holds is dead, so callers return at once. The
    // constant false lets them write "return this->Fail(...)".
    this->Clear();
    return false;
}

//------------------------------------------------------------------------------
void
zMemoryAnimation::Clear()
{
    this->groups.clear();
    this->keyArray.clear();
}

//------------------------------------------------------------------------------
/**
    The reader is chosen by the extension; any other extension simply does
    not load.
*/
bool
zMemoryAnimation::LoadResource()
{
    zString ext = this->GetFilename().GetExtension();
    bool ok = false;
    // An error from an earlier attempt is dropped. An unknown extension leaves the text empty,
    // since no reader runs to set it.
    this->error = "";
    if (ext == "zanim2")
    {
        ok = this->LoadZanim2(this->GetFilename());
    }
    else if (ext == "zax2")
    {
        ok = this->LoadZax2(this->GetFilename());
    }
    // The state becomes Valid only after a reader has passed all its checks, CheckKeyRanges
    // included.
    if (ok)
    {
        this->SetState(Valid);
    }
    return ok;
}

//------------------------------------------------------------------------------
void
zMemoryAnimation::UnloadResource()
{
    // The data goes first, then the state that announces it as gone.
    this->Clear();
    this->SetState(Unloaded);
}

//------------------------------------------------------------------------------
/**
    Every non-constant curve must find all its keys in the key array: the
    sampler reads firstKeyIndex + k * keyStride for k in 0..numKeys-1.
*/
bool
zMemoryAnimation::CheckKeyRanges(const zString& path)
{
    long long total = (long long)this->keyArray.size();
    for (size_t g = 0; g < this->groups.size(); g++)
    {
        const Group& group = this->groups[g];
        for (size_t c = 0; c < group.curves.size(); c++)
        {
            const Curve& curve = group.curves[c];
            // The type is tested before the constant curves are skipped, so they need a valid type
            // as well.
            if (curve.ipolType < Step || curve.ipolType > Linear)
            {
                return this->Fail("zMemoryAnimation: File %s: curve %d of group %d has invalid interpolation type %d",
                                  Core::QuotedText(path.Get()).Get(), (int)c, (int)g, curve.ipolType);
            }
            // Exactly -1 marks a curve without keys, for which SampleCurves returns constValue.
            // Other negative indices are refused below.
            if (-1 == curve.firstKeyIndex)
            {
                continue;
            }
            // The highest index the curve reads. With firstKeyIndex 2, 10 keys and stride 4 it is
            // 2 + 9 * 4 = 38, so the array needs at least 39 keys. The multiplication is done in
            // 64 bits because the product of two ints from a file may not fit an int.
            long long last = (long long)curve.firstKeyIndex + (long long)(group.numKeys - 1) * group.keyStride;
            // A negative stride is refused because the last key would then be the lowest index and
            // the comparison with total would prove nothing.
            if (curve.firstKeyIndex < 0 || group.numKeys <= 0 || group.keyStride < 0 || last >= total)
            {
                return this->Fail("zMemoryAnimation: File %s: curve %d of group %d reads keys outside the %lld keys of the file",
                                  Core::QuotedText(path.Get()).Get(), (int)c, (int)g, total);
            }
        }
    }
    return true;
}

//------------------------------------------------------------------------------
/**
    Counts are checked against the file's size before anything is allocated:
    each declared group, curve and key needs a line of its own.
*/
bool
zMemoryAnimation::LoadZanim2(const zString& path)
{
    this->Clear();
    std::string text;
    if (!ReadFile(path, text))
    {
        return this->Fail("zMemoryAnimation::LoadZanim2(): Could not open file %s", Core::QuotedText(path.Get()).Get());
    }
    // The file size is a generous upper bound for a count: a file of 500 bytes cannot hold more
    // than 500 lines.
    const long long limit = (long long)text.size();
    // -1 means not declared yet. It lets a repeated declaration be noticed and makes group or key
    // lines that come before their count fail as "more than declared".
    int numGroups = -1;
    int numKeys = -1;
    int groupIndex = 0;
    int curveIndex = 0;
    int keyIndex = 0;
    // The group that curve lines currently belong to; null until the first group line.
    Group* group = 0;
    size_t pos = 0;
    int lineNumber = 0;
    while (pos < text.size())
    {
        // lines of at most 1023 characters; longer text continues as the next line
        size_t eol = text.find('\n', pos);
        // The line break is part of the piece, so pos always moves on, even over an empty line.
        size_t len = (eol == std::string::npos ? text.size() : eol + 1) - pos;
        // A line of 1500 characters is handled as pieces of 1023 and 477, and lineNumber counts
        // both.
        if (len > 1023) len = 1023;
        std::string line = text.substr(pos, len);
        pos += len;
        lineNumber++;

        std::vector<std::string> tok;
        size_t i = 0;
        while (i < line.size())
        {
            i = line.find_first_not_of(" \t\r\n", i);
            if (i == std::string::npos) break;
            size_t e = line.find_first_of(" \t\r\n", i);
            if (e == std::string::npos) e = line.size();
            // Tokens are split at white space with no quoting, which is why metadata has to be a
            // single token.
            tok.push_back(line.substr(i, e - i));
            i = e;
        }
        if (tok.empty())
        {
            continue;
        }
        const std::string& kw = tok[0];
        // The number of tokens including the keyword. It is checked once here so that the branches
        // below can index tok freely; further tokens are ignored, apart from the optional metadata
        // of a group.
        size_t need = 0;
        if (kw == "type" || kw == "numgroups" || kw == "numkeys") need = 2;
        else if (kw == "group") need = 8;
        else if (kw == "curve") need = 8;
        else if (kw == "key") need = 5;
        else
        {
            return this->Fail("zMemoryAnimation::LoadZanim2(): Unknown keyword %s in zanim2 file %s", Core::QuotedText(kw.c_str()).Get(), Core::QuotedText(path.Get()).Get());
        }
        if (tok.size() < need)
        {
            return this->Fail("zMemoryAnimation::LoadZanim2(): File %s line %d: '%s' needs %d values",
                              Core::QuotedText(path.Get()).Get(), lineNumber, Core::QuotedText(kw.c_str()).Get(), (int)need - 1);
        }
        if (kw == "type")
        {
            if (tok[1] != "zanim2")
            {
                return this->Fail("zMemoryAnimation::LoadZanim2(): File %s has invalid type %s, must be 'zanim2'", Core::QuotedText(path.Get()).Get(), Core::QuotedText(tok[1].c_str()).Get());
            }
        }
        else if (kw == "numgroups")
        {
            int n = ReadInt(tok[1].c_str());
            if (0 == n)
            {
                return this->Fail("zMemoryAnimation::LoadZanim2(): File %s has no groups! Invalid Export ?", Core::QuotedText(path.Get()).Get());
            }
            // Besides being a contradiction, a second count would resize the groups and could
            // leave the group pointer dangling.
            if (numGroups >= 0 || n < 0 || n > limit)
            {
                return this->Fail("zMemoryAnimation::LoadZanim2(): File %s line %d: bad or repeated group count %s", Core::QuotedText(path.Get()).Get(), lineNumber, Core::QuotedText(tok[1].c_str()).Get());
            }
            numGroups = n;
            this->groups.resize((size_t)n);
        }
        else if (kw == "numkeys")
        {
            int n = ReadInt(tok[1].c_str());
            if (numKeys >= 0 || n < 0 || n > limit)
            {
                return this->Fail("zMemoryAnimation::LoadZanim2(): File %s line %d: bad or repeated key count %s", Core::QuotedText(path.Get()).Get(), lineNumber, Core::QuotedText(tok[1].c_str()).Get());
            }
            numKeys = n;
            // The array gets its full size at once, and key lines then fill it in file order.
            this->keyArray.resize((size_t)n);
        }
        else if (kw == "group")
        {
            // A group line closes the group before it, so that one must have received all its
            // declared curves by now.
            if (group && curveIndex != (int)group->curves.size())
            {
                return this->Fail("zMemoryAnimation::LoadZanim2(): File %s: group %d has %d of its %d curves", Core::QuotedText(path.Get()).Get(), groupIndex - 1, curveIndex, (int)group->curves.size());
            }
            if (groupIndex >= numGroups)
            {
                return this->Fail("zMemoryAnimation::LoadZanim2(): File %s line %d: more groups than declared", Core::QuotedText(path.Get()).Get(), lineNumber);
            }
            int numCurves = ReadInt(tok[1].c_str());
            if (numCurves < 0 || numCurves > limit)
            {
                return this->Fail("zMemoryAnimation::LoadZanim2(): File %s line %d: bad curve count %s", Core::QuotedText(path.Get()).Get(), lineNumber, Core::QuotedText(tok[1].c_str()).Get());
            }
            // The pointer stays good because the groups are never resized after the first
            // numgroups line, except by Fail, which ends the load.
            group = &this->groups[(size_t)groupIndex++];
            curveIndex = 0;
            group->curves.resize((size_t)numCurves);
            group->startKey = ReadInt(tok[2].c_str());
            group->numKeys = ReadInt(tok[3].c_str());
            group->keyStride = ReadInt(tok[4].c_str());
            group->keyTime = ReadFloat(tok[5].c_str());
            group->fadeInFrames = ReadFloat(tok[6].c_str());
            // Any word other than "repeat" means Clamp.
            group->loopType = (tok[7] == "repeat") ? Repeat : Clamp;
            std::string meta = tok.size() > 8 ? tok[8] : std::string();
            // Takes off the enclosing brackets: "(a=b)" becomes "a=b". For "()" the first step
            // leaves ")", the second finds nothing else, and the result is empty. All leading and
            // trailing brackets go, so "((x))" becomes "x".
            size_t b = meta.find_first_not_of('(');
            meta = (b == std::string::npos) ? std::string() : meta.substr(b);
            size_t e = meta.find_last_not_of(')');
            meta = (e == std::string::npos) ? std::string() : meta.substr(0, e + 1);
            if (!group->ParseMetaData(meta.c_str()))
            {
                return this->Fail("MetaData error:\n String: %s\n Name: %s\n File: %s", Core::QuotedText(meta.c_str()).Get(), Core::QuotedText(this->GetName()).Get(), Core::QuotedText(path.Get()).Get());
            }
            zString spotError;
            if (!group->BuildHotspots(spotError))
            {
                return this->Fail("%s (group %d of file %s)", spotError.Get(), groupIndex - 1, Core::QuotedText(path.Get()).Get());
            }
        }
        else if (kw == "curve")
        {
            // Curves belong to the latest group line and may not exceed its count, so the index
            // below is in range.
            if (!group || curveIndex >= (int)group->curves.size())
            {
                return this->Fail("zMemoryAnimation::LoadZanim2(): File %s line %d: curve outside a group or beyond its count", Core::QuotedText(path.Get()).Get(), lineNumber);
            }
            Curve& c = group->curves[(size_t)curveIndex++];
            const std::string& w = tok[1];
            // A word that is none of the three named here is read as Linear.
            c.ipolType = (w == "none") ? None : (w == "step") ? Step : (w == "quat") ? Quat : Linear;
            c.firstKeyIndex = ReadInt(tok[2].c_str());
            c.isAnimated = ReadInt(tok[3].c_str());
            c.constValue.set(ReadFloat(tok[4].c_str()), ReadFloat(tok[5].c_str()), ReadFloat(tok[6].c_str()), ReadFloat(tok[7].c_str()));
        }
        else
        {
            // The remaining keyword is "key". Keys are not tied to a group; curves find them
            // through firstKeyIndex.
            if (keyIndex >= numKeys)
            {
                return this->Fail("zMemoryAnimation::LoadZanim2(): File %s line %d: more keys than declared", Core::QuotedText(path.Get()).Get(), lineNumber);
            }
            this->keyArray[(size_t)keyIndex++].set(ReadFloat(tok[1].c_str()), ReadFloat(tok[2].c_str()), ReadFloat(tok[3].c_str()), ReadFloat(tok[4].c_str()));
        }
    }
    // The last group has no following group line to check it, so its curve count is checked here.
    if (group && curveIndex != (int)group->curves.size())
    {
        return this->Fail("zMemoryAnimation::LoadZanim2(): File %s: group %d has %d of its %d curves", Core::QuotedText(path.Get()).Get(), groupIndex - 1, curveIndex, (int)group->curves.size());
    }
    if (numGroups > 0 && groupIndex != numGroups)
    {
        return this->Fail("zMemoryAnimation::LoadZanim2(): File %s has %d of its %d groups", Core::QuotedText(path.Get()).Get(), groupIndex, numGroups);
    }
    // The array already has its declared size, so missing key lines would leave elements that no
    // line has set.
    if (numKeys > 0 && keyIndex != numKeys)
    {
        return this->Fail("zMemoryAnimation::LoadZanim2(): File %s has %d of its %d keys", Core::QuotedText(path.Get()).Get(), keyIndex, numKeys);
    }
    // This has to wait for the end, since key lines may stand before or after the curves that use
    // them.
    return this->CheckKeyRanges(path);
}

//------------------------------------------------------------------------------
/**
    The size the header and the group records promise is checked against the
    file before each section is read.
*/
bool
zMemoryAnimation::LoadZax2(const zString& path)
{
    this->Clear();
    std::string bytes;
    if (!ReadFile(path, bytes))
    {
        return this->Fail("zMemoryAnimation::LoadZax2(): Could not open file %s!", Core::QuotedText(path.Get()).Get());
    }
    // Unsigned bytes, so that values from 0x80 up are not sign-extended when GetI32 combines them.
    const unsigned char* p = (const unsigned char*)bytes.data();
    const long long size = (long long)bytes.size();
    if (size < HeaderSize)
    {
        return this->Fail("zMemoryAnimation::LoadZax2(): File %s is truncated: %lld bytes, no header", Core::QuotedText(path.Get()).Get(), size);
    }
    if ((uint32_t)GetI32(p) != Zax3Magic)
    {
        return this->Fail("zMemoryAnimation::LoadZax2(): File %s has obsolete file format!", Core::QuotedText(path.Get()).Get());
    }
    int numGroups = GetI32(p + 4);
    int numKeys = GetI32(p + 8);
    if (0 == numGroups)
    {
        return this->Fail("zMemoryAnimation::LoadZax2(): File %s has no groups! Invalid Export ?", Core::QuotedText(path.Get()).Get());
    }
    if (numKeys < 0) numKeys = 0;
    // expect is the running number of bytes the file must have, kept in 64 bits. Two groups need
    // 12 + 2 * 540 = 1092.
    long long expect = HeaderSize + (long long)GroupRecordSize * numGroups;
    // A negative count needs its own test, because it makes expect small and would pass the size
    // comparison.
    if (numGroups < 0 || expect > size)
    {
        return this->Fail("zMemoryAnimation::LoadZax2(): File %s declares %d groups, which the %lld bytes cannot hold", Core::QuotedText(path.Get()).Get(), numGroups, size);
    }
    this->groups.resize((size_t)numGroups);
    long long numCurves = 0;
    for (int g = 0; g < numGroups; g++)
    {
        const unsigned char* r = p + HeaderSize + (size_t)g * GroupRecordSize;
        Group& group = this->groups[(size_t)g];
        int n = GetI32(r);
        numCurves += n;
        // The sum over all groups so far is tested, not just this group's count, and before the
        // resize, so a false count cannot cause a large allocation.
        if (n < 0 || expect + CurveRecordSize * numCurves > size)
        {
            return this->Fail("zMemoryAnimation::LoadZax2(): File %s: group %d declares %d curves, which the %lld bytes cannot hold", Core::QuotedText(path.Get()).Get(), g, n, size);
        }
        group.curves.resize((size_t)n);
        group.startKey = GetI32(r + 4);
        group.numKeys = GetI32(r + 8);
        group.keyStride = GetI32(r + 12);
        group.keyTime = GetF32(r + 16);
        group.fadeInFrames = GetF32(r + 20);
        group.loopType = GetI32(r + 24);
        const char* meta = (const char*)r + 28;
        // ParseMetaData gets a plain C string, so a terminating zero must lie inside the 512
        // bytes; otherwise reading would run on into the next record.
        if (!memchr(meta, 0, MetaDataSize))
        {
            return this->Fail("zMemoryAnimation::LoadZax2(): File %s: metadata of group %d is not terminated", Core::QuotedText(path.Get()).Get(), g);
        }
        if (!group.ParseMetaData(meta))
        {
            return this->Fail("MetaData error:\n String: %s\n Name: %s\n File: %s", Core::QuotedText(meta).Get(), Core::QuotedText(this->GetName()).Get(), Core::QuotedText(path.Get()).Get());
        }
        zString spotError;
        if (!group.BuildHotspots(spotError))
        {
            return this->Fail("%s (group %d of file %s)", spotError.Get(), g, Core::QuotedText(path.Get()).Get());
        }
    }
    // One group, 3 curves and 10 keys need 12 + 540 + 84 + 160 = 796 bytes.
    expect += CurveRecordSize * numCurves + 16LL * numKeys;
    // The size must match exactly, so surplus bytes are refused as well as missing ones. From here
    // on the reads need no further bounds checks.
    if (expect != size)
    {
        return this->Fail("zMemoryAnimation::LoadZax2(): File %s has %lld bytes where its counts need %lld", Core::QuotedText(path.Get()).Get(), size, expect);
    }
    // The curve records of all groups follow the last group record in one block, in group order,
    // and the keys come directly after them. r runs through both blocks without being set again.
    const unsigned char* r = p + HeaderSize + (size_t)numGroups * GroupRecordSize;
    for (Group& group : this->groups)
    {
        for (Curve& c : group.curves)
        {
            c.ipolType = GetI32(r);
            c.firstKeyIndex = GetI32(r + 4);
            c.isAnimated = GetI32(r + 8);
            c.constValue.set(GetF32(r + 12), GetF32(r + 16), GetF32(r + 20), GetF32(r + 24));
            r += CurveRecordSize;
        }
    }
    this->keyArray.resize((size_t)numKeys);
    for (vector4& k : this->keyArray)
    {
        k.set(GetF32(r), GetF32(r + 4), GetF32(r + 8), GetF32(r + 12));
        r += 16;
    }
    // The size check only proves that the keys are present; whether the curves point at them is
    // checked here.
    return this->CheckKeyRanges(path);
}

//------------------------------------------------------------------------------
bool
zMemoryAnimation::SaveZanim2(const zString& path)
{
    // Indexed by the curve type, so the words must stay in the order of the type values.
    static const char* ipolWords[] = { "none", "step", "quat", "linear" };
    std::string s = "type zanim2\nnumgroups " + std::to_string(this->groups.size()) + "\nnumkeys " + std::to_string(this->keyArray.size()) + "\n";
    for (const Group& g : this->groups)
    {
        const char* meta = g.metaDataText.Get();
        // Such metadata would not survive loading: white space would split the token, and
        // LoadZanim2 would strip an outer bracket that belongs to the text.
        if (strpbrk(meta, " \t\r\n") || '(' == meta[0] || (meta[0] && ')' == meta[strlen(meta) - 1]))
        {
            // Fail is not used in the savers, because it would clear the animation that is being
            // saved.
            this->error = zString("zMemoryAnimation::SaveZanim2(): metadata '") + Core::QuotedText(meta).Get() + "' cannot be written as one token";
            z_printf("%s\n", this->error.Get());
            return false;
        }
        s += "group " + std::to_string(g.curves.size()) + " " + std::to_string(g.startKey) + " " + std::to_string(g.numKeys) + " " + std::to_string(g.keyStride);
        PutFloatText(s, g.keyTime);
        PutFloatText(s, g.fadeInFrames);
        s += (Clamp == g.loopType) ? " clamp" : " repeat";
        // Empty metadata writes no token at all, which the reader accepts as an absent ninth
        // token.
        if (meta[0])
        {
            s += std::string(" (") + meta + ")";
        }
        s += "\n";
        for (const Curve& c : g.curves)
        {
            // A type outside Step to Linear is written as linear, which also keeps the index
            // inside ipolWords.
            int ipol = (c.ipolType >= Step && c.ipolType <= Linear) ? c.ipolType : Linear;
            s += std::string("curve ") + ipolWords[ipol] + " " + std::to_string(c.firstKeyIndex) + " " + std::to_string(c.isAnimated);
            PutFloatText(s, c.constValue.x);
            PutFloatText(s, c.constValue.y);
            PutFloatText(s, c.constValue.z);
            PutFloatText(s, c.constValue.w);
            s += "\n";
        }
    }
    for (const vector4& k : this->keyArray)
    {
        s += "key";
        PutFloatText(s, k.x);
        PutFloatText(s, k.y);
        PutFloatText(s, k.z);
        PutFloatText(s, k.w);
        s += "\n";
    }
    // The text is built completely before the file is opened, so refused metadata leaves an
    // existing file untouched.
    if (!WriteFile(path, s))
    {
        this->error = zString("zMemoryAnimation::SaveZanim2(): Could not write file ") + path;
        z_printf("%s\n", this->error.Get());
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
bool
zMemoryAnimation::SaveZax2(const zString& path)
{
    std::string s;
    PutI32(s, (int32_t)Zax3Magic);
    PutI32(s, (int32_t)this->groups.size());
    PutI32(s, (int32_t)this->keyArray.size());
    for (const Group& g : this->groups)
    {
        int metaLen = (int)strlen(g.metaDataText.Get());
        // At most 511 characters, so that at least one zero is left in the block for the reader's
        // terminator check.
        if (metaLen >= MetaDataSize)
        {
            this->error = zString("zMemoryAnimation::SaveZax2(): metadata longer than 511 characters for ") + path;
            z_printf("%s\n", this->error.Get());
            return false;
        }
        // The order and width of these seven values must match the offsets 0 to 24 that LoadZax2
        // reads.
        PutI32(s, (int32_t)g.curves.size());
        PutI32(s, g.startKey);
        PutI32(s, g.numKeys);
        PutI32(s, g.keyStride);
        PutF32(s, g.keyTime);
        PutF32(s, g.fadeInFrames);
        PutI32(s, g.loopType);
        std::string meta(g.metaDataText.Get());
        // Filling up with zeros gives the record its fixed 540 bytes: metadata of 5 characters is
        // followed by 507 zeros.
        meta.resize(MetaDataSize, '\0');
        s += meta;
    }
    // A second pass, because the curves must follow the records of all groups and not be mixed in
    // with them.
    for (const Group& g : this->groups)
    {
        for (const Curve& c : g.curves)
        {
            PutI32(s, c.ipolType);
            PutI32(s, c.firstKeyIndex);
            PutI32(s, c.isAnimated);
            PutF32(s, c.constValue.x);
            PutF32(s, c.constValue.y);
            PutF32(s, c.constValue.z);
            PutF32(s, c.constValue.w);
        }
    }
    for (const vector4& k : this->keyArray)
    {
        PutF32(s, k.x);
        PutF32(s, k.y);
        PutF32(s, k.z);
        PutF32(s, k.w);
    }
    if (!WriteFile(path, s))
    {
        this->error = zString("zMemoryAnimation::SaveZax2(): Could not write file ") + path;
        z_printf("%s\n", this->error.Get());
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
/**
    Keys were checked at load, so only the group and curve range remain to be
    checked here.
*/
bool
zMemoryAnimation::SampleCurves(float time, int groupIndex, int firstCurveIndex, int numCurves, vector4* keys)
{
    // When a range check fails, keys is left unwritten, so the caller must look at the result.
    if (groupIndex < 0 || groupIndex >= (int)this->groups.size())
    {
        z_printf("zMemoryAnimation::SampleCurves(): %s has no group %d\n", Core::QuotedText(this->GetName()).Get(), groupIndex);
        return false;
    }
    const Group& group = this->groups[(size_t)groupIndex];
    // The sum is made in 64 bits so that two large ints cannot wrap to a small value and pass.
    // Zero curves are allowed and write nothing.
    if (firstCurveIndex < 0 || numCurves < 0 || (long long)firstCurveIndex + numCurves > (long long)group.curves.size())
    {
        z_printf("zMemoryAnimation::SampleCurves(): group %d of %s has %d curves, not %d from %d\n",
                 groupIndex, Core::QuotedText(this->GetName()).Get(), (int)group.curves.size(), numCurves, firstCurveIndex);
        return false;
    }
    int keyIndex0, keyIndex1;
    float inbetween;
    // The time is resolved once, as the curves of a group share their key count, stride and
    // timing.
    group.TimeToIndex(time, keyIndex0, keyIndex1, inbetween);
    for (int i = 0; i < numCurves; i++)
    {
        const Curve& curve = group.curves[(size_t)(firstCurveIndex + i)];
        // This must come before the key access, since -1 is no valid index. firstKeyIndex alone
        // decides; isAnimated is not consulted.
        if (-1 == curve.firstKeyIndex)
        {
            // Results are stored from keys[0] on, whatever firstCurveIndex is, so the caller
            // provides room for numCurves entries.
            keys[i] = curve.constValue;
            continue;
        }
        // Both offsets are added as they are, so they have to include the group's stride already.
        const vector4& k0 = this->keyArray[(size_t)(curve.firstKeyIndex + keyIndex0)];
        const vector4& k1 = this->keyArray[(size_t)(curve.firstKeyIndex + keyIndex1)];
        switch (curve.ipolType)
        {
        case Step:
            // A step curve holds the earlier key until the next one is reached; inbetween plays no
            // part.
            keys[i] = k0;
            break;
        case Quat:
        {
            quaternion q;
            // Rotations are interpolated on the sphere, which keeps them unit quaternions where a
            // componentwise blend would shorten them.
            q.slerp(quaternion(k0.x, k0.y, k0.z, k0.w), quaternion(k1.x, k1.y, k1.z, k1.w), inbetween);
            keys[i].set(q.x, q.y, q.z, q.w);
            break;
        }
        default:
            // With k0.x = 2, k1.x = 6 and inbetween = 0.25 the result is 2 + 4 * 0.25 = 3.
            keys[i] = k0 + (k1 - k0) * inbetween;
            break;
        }
    }
    return true;
}
