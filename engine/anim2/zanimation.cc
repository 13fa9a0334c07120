//------------------------------------------------------------------------------
//  zanimation.cc
//------------------------------------------------------------------------------
#include "engine/anim2/zanimation.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include "engine/kernel/zclasspackage.h"

// Turns times into key positions and metadata text into typed values and timed hotspots for the
// groups of an animation. The curve keys belong to subclasses, which can use TimeToIndex to find
// the two keys to blend. For hotspots the order matters: ParseMetaData fills the map,
// BuildHotspots reads its "Hotspot" entry into a table sorted by time, and GetHotspots searches
// that table. Both parsers work on local copies and store them at the end, so a failed parse
// leaves the group as it was.
zImplementClass("zanimation", zAnimation, "zresource", nullptr)

namespace
{
/// the numbers of a vector or matrix value; false unless exactly count of them
bool
ParseFloats(const zString& text, float* out, int count)
{
    Util::Array<zString> tokens = text.Tokenize(", \t");
    // The count is checked before anything is written, so out needs room for exactly count
    // numbers.
    if (tokens.Size() != count)
    {
        return false;
    }
    for (int i = 0; i < count; i++)
    {
        const char* s = tokens[i].Get();
        const char* end = s + strlen(s);
        // std::from_chars does not accept a leading plus sign, so "+1.5" is read from the "1".
        if ('+' == *s) s++;
        auto r = std::from_chars(s, end, out[i]);
        // A number must use up its whole token: "1.5x" stops at the "x" and fails. Earlier
        // elements of out are already written by then, so callers must drop them on false.
        if (r.ec != std::errc() || r.ptr != end)
        {
            return false;
        }
    }
    return true;
}

/// a typed metadata value; false for an unknown type word or a wrong count
bool
MakeValue(zString typeWord, const zString& value, zVariant& out)
{
    // The type word is a copy, so lowering it here lets "Vector3" match without changing the
    // caller's string.
    typeWord.ToLower();
    float f[16];
    if (typeWord == "int")
    {
        out = zVariant(value.AsInt());
    }
    else if (typeWord == "float")
    {
        out = zVariant(value.AsFloat());
    }
    else if (typeWord == "bool")
    {
        out = zVariant(value.AsBool());
    }
    else if (typeWord == "vector3")
    {
        if (!ParseFloats(value, f, 3)) return false;
        out = zVariant(vector3(f[0], f[1], f[2]));
    }
    else if (typeWord == "vector4" || typeWord == "color")
    {
        if (!ParseFloats(value, f, 4)) return false;
        out = zVariant(vector4(f[0], f[1], f[2], f[3]));
    }
    else if (typeWord == "matrix44")
    {
        if (!ParseFloats(value, f, 16)) return false;
        matrix44 m;
        // The sixteen numbers fill the matrix row by row, so the thirteenth, f[12], lands in
        // m[3][0].
        memcpy(&m.m[0][0], f, sizeof(f));
        out = zVariant(m);
    }
    else if (typeWord == "string" || typeWord == "void" || typeWord == "blob" || typeWord == "guid")
    {
        // These types are all kept as plain text, so their variants hold a string whatever the
        // type word was.
        out = zVariant(value);
    }
    else
    {
        return false;
    }
    return true;
}
} // namespace

//------------------------------------------------------------------------------
zAnimation::zAnimation()
{
    this->SetType(zResource::Animation);
}

//------------------------------------------------------------------------------
zAnimation::~zAnimation()
{
}

//------------------------------------------------------------------------------
bool
zAnimation::SampleCurves(float, int, int, int, vector4*)
{
    // The base class holds no keys, so it reports failure and leaves the output untouched.
    return false;
}

//------------------------------------------------------------------------------
/**
    Times the key arithmetic cannot hold (a key time of 0, infinities, NaN,
    frames beyond the int range) count as frame 0.
*/
void
zAnimation::Group::TimeToIndex(float time, int& keyIndex0, int& keyIndex1, float& inbetween) const
{
    // With a key time of 0.04, a time of 0.1 gives frame 2.5: keys 2 and 3, blended half and half.
    float frame = (this->keyTime > 0.0f) ? time / this->keyTime : 0.0f;
    // The negated comparison also catches NaN, which fails every ordering test. The bound lies
    // below the largest int, so the cast that follows is defined.
    if (!(std::fabs(frame) < 1.0e9f))
    {
        frame = 0.0f;
    }
    int intFrame = (int)frame;
    // The wider type keeps the subtraction and the step to the next key from overflowing an int.
    long long i0 = (long long)intFrame - this->startKey;
    long long i1 = i0 + 1;
    inbetween = frame - (float)intFrame;
    // The cast truncates towards zero, so a negative frame such as -1.5 leaves a fraction of -0.5,
    // which becomes 0 here.
    if (inbetween < 0.0f) inbetween = 0.0f;
    if (inbetween > 1.0f) inbetween = 1.0f;
    // An empty group must be caught first, as the modulo below would divide by zero.
    if (this->numKeys <= 0)
    {
        i0 = i1 = 0;
    }
    else if (Clamp != this->loopType)
    {
        i0 %= this->numKeys;
        i1 %= this->numKeys;
        // The remainder keeps the sign of its left side, so negative indices need one more length
        // added. With 10 keys, index -1 becomes 9, and index 9 is followed by 0, which blends the
        // last key into the first.
        if (i0 < 0) i0 += this->numKeys;
        if (i1 < 0) i1 += this->numKeys;
    }
    else
    {
        if (i0 < 0) i0 = 0;
        if (i1 < 0) i1 = 0;
        // Past the end both indices rest on the last key, so the fraction no longer matters.
        if (i0 >= this->numKeys) i0 = this->numKeys - 1;
        if (i1 >= this->numKeys) i1 = this->numKeys - 1;
    }
    // The stride turns key numbers into array offsets: keys 2 and 3 with a stride of 7 give 14 and
    // 21.
    keyIndex0 = (int)(i0 * this->keyStride);
    keyIndex1 = (int)(i1 * this->keyStride);
}

//------------------------------------------------------------------------------
/**
    Entries "name=value" (a string) or "type=name=value", separated by ";".
*/
bool
zAnimation::Group::ParseMetaData(const char* text)
{
    std::map<std::string, zVariant> parsed;
    zString all(text);
    Util::Array<zString> entries = all.Tokenize(";");
    for (int i = 0; i < entries.Size(); i++)
    {
        // Three parts are read as type, name and value, so an untyped value cannot contain "=":
        // "note=a=b" fails on the unknown type "note".
        Util::Array<zString> parts = entries[i].Tokenize("=");
        zVariant value;
        if (2 == parts.Size())
        {
            value = zVariant(parts[1]);
            parsed[parts[0].Get()] = value;
        }
        else if (3 == parts.Size())
        {
            if (!MakeValue(parts[0], parts[2], value))
            {
                return false;
            }
            // A name that occurs again replaces the earlier value.
            parsed[parts[1].Get()] = value;
        }
        else
        {
            return false;
        }
    }
    this->metaData = parsed;
    this->metaDataText = text;
    return true;
}

//------------------------------------------------------------------------------
/**
    "Hotspot" holds hotspots separated by ">", each "name#f1,f2,..." or only
    the frames (named "default"); frames are 25 per second.
*/
bool
zAnimation::Group::BuildHotspots(zString& error)
{
    auto it = this->metaData.find("Hotspot");
    if (it == this->metaData.end() || it->second.GetType() != zVariant::String)
    {
        // Having no hotspot text is not an error; the table stays as it is.
        return true;
    }
    std::vector<Hotspot> table;
    Util::Array<zString> spots = it->second.GetString().Tokenize(">");
    for (int i = 0; i < spots.Size(); i++)
    {
        // For example, "step#5,10>12" puts "step" at 0.2 and 0.4 seconds and "default" at 0.48.
        Util::Array<zString> parts = spots[i].Tokenize("#");
        if (parts.Size() < 1 || parts.Size() > 2)
        {
            error.Format("zAnimation::Group::BuildHotspots() Hotspot has wrong format! Hotspot: '%s'", Core::QuotedText(spots[i].Get()).Get());
            return false;
        }
        zString name = (2 == parts.Size()) ? parts[0] : zString("default");
        Util::Array<zString> times = parts[parts.Size() - 1].Tokenize(",");
        if (times.Size() == 0)
        {
            error.Format("zAnimation::Group::BuildHotspots() Hotspot '%s' has not time!", Core::QuotedText(name.Get()).Get());
            return false;
        }
        for (int t = 0; t < times.Size(); t++)
        {
            const char* text = times[t].Get();
            char* end = 0;
            // The character list keeps out forms that strtod would accept, such as "nan", "inf"
            // and "0x10". For refused text end stays null, which the next test reports as an
            // error.
            double frame = (text[0] && !text[strspn(text, " \t-+.e1234567890")]) ? strtod(text, &end) : 0.0;
            if (!end || (*end && !strchr(" \t", *end)) || !std::isfinite(frame))
            {
                error.Format("zAnimation::Group::BuildHotspots() Invalid Hotspot time '%s' on Hotpsot '%s' float expected!",
                             Core::QuotedText(text).Get(), Core::QuotedText(name.Get()).Get());
                return false;
            }
            double time = (double)((float)frame * 0.04f);
            // Inserting at the lower bound keeps the table sorted, which the binary search in
            // GetHotspots relies on. Equal frames give exactly equal times, so their names gather
            // in one entry.
            auto at = std::lower_bound(table.begin(), table.end(), time,
                                       [](const Hotspot& h, double t) { return h.time < t; });
            if (at == table.end() || at->time != time)
            {
                at = table.insert(at, Hotspot());
                at->time = time;
            }
            at->names.push_back(name);
        }
    }
    this->hotspots = table;
    return true;
}

//------------------------------------------------------------------------------
/**
    The window is taken modulo the group's duration; a window that wraps
    past the end reports the tail and then the head, but only for a
    repeating group.
*/
int
zAnimation::Group::GetHotspots(double fromTime, double toTime, std::vector<HotspotEvent>& events) const
{
    double duration = (double)this->numKeys * (double)this->keyTime;
    // The positive duration is needed by the fmod calls below; written this way, the test also
    // turns away NaN.
    if (!(duration > 0.0) || this->hotspots.empty())
    {
        return 0;
    }
    double a = std::fmod(fromTime, duration);
    double b = std::fmod(toTime, duration);
    // Finds the first hotspot at or after a time. A hotspot exactly at the start of a window is
    // therefore met and one at its end is left for the next window.
    auto first = [this](double t) {
        return (int)(std::lower_bound(this->hotspots.begin(), this->hotspots.end(), t,
                                      [](const Hotspot& h, double x) { return h.time < x; }) -
                     this->hotspots.begin());
    };
    int n = (int)this->hotspots.size();
    int i0 = first(a);
    int i1 = first(b);
    auto emit = [this, &events](int from, int to) {
        for (int i = from; i < to; i++)
        {
            for (const zString& name : this->hotspots[(size_t)i].names)
            {
                HotspotEvent e;
                e.name = name;
                events.push_back(e);
            }
        }
    };
    if (i0 <= i1)
    {
        emit(i0, i1);
        // The result counts hotspot times, not names, so it can be smaller than the number of
        // events appended.
        return i1 - i0;
    }
    if (Repeat != this->loopType)
    {
        return 0;
    }
    // With three hotspots, a start index of 2 and an end index of 1, this reports entry 2, then
    // entry 0, and returns 2.
    emit(i0, n);
    emit(0, i1);
    return i1 + n - i0;
}
