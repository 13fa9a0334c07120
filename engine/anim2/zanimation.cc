//------------------------------------------------------------------------------
//  zanimation.cc
//------------------------------------------------------------------------------
#include "engine/anim2/zanimation.h"
#include <charconv>
#include <cmath>
#include <cstring>
#include "engine/kernel/zclasspackage.h"

zImplementClass("zanimation", zAnimation, "zresource", nullptr)

namespace
{
/// the numbers of a vector or matrix value; false unless exactly count of them
bool
ParseFloats(const zString& text, float* out, int count)
{
    Util::Array<zString> tokens = text.Tokenize(", \t");
    if (tokens.Size() != count)
    {
        return false;
    }
    for (int i = 0; i < count; i++)
    {
        const char* s = tokens[i].Get();
        const char* end = s + strlen(s);
        if ('+' == *s) s++;
        auto r = std::from_chars(s, end, out[i]);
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
        memcpy(&m.m[0][0], f, sizeof(f));
        out = zVariant(m);
    }
    else if (typeWord == "string" || typeWord == "void" || typeWord == "blob" || typeWord == "guid")
    {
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
    float frame = (this->keyTime > 0.0f) ? time / this->keyTime : 0.0f;
    if (!(std::fabs(frame) < 1.0e9f))
    {
        frame = 0.0f;
    }
    int intFrame = (int)frame;
    long long i0 = (long long)intFrame - this->startKey;
    long long i1 = i0 + 1;
    inbetween = frame - (float)intFrame;
    if (inbetween < 0.0f) inbetween = 0.0f;
    if (inbetween > 1.0f) inbetween = 1.0f;
    if (this->numKeys <= 0)
    {
        i0 = i1 = 0;
    }
    else if (Clamp != this->loopType)
    {
        i0 %= this->numKeys;
        i1 %= this->numKeys;
        if (i0 < 0) i0 += this->numKeys;
        if (i1 < 0) i1 += this->numKeys;
    }
    else
    {
        if (i0 < 0) i0 = 0;
        if (i1 < 0) i1 = 0;
        if (i0 >= this->numKeys) i0 = this->numKeys - 1;
        if (i1 >= this->numKeys) i1 = this->numKeys - 1;
    }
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
void
zAnimation::Group::BuildHotspots()
{
    this->hotspots.clear();
    auto it = this->metaData.find("Hotspot");
    if (it == this->metaData.end() || it->second.GetType() != zVariant::String)
    {
        return;
    }
    Util::Array<zString> spots = it->second.GetString().Tokenize(">");
    for (int i = 0; i < spots.Size(); i++)
    {
        zString name("default");
        zString frames = spots[i];
        int hash = spots[i].FindCharIndex('#', 0);
        if (hash >= 0)
        {
            name = spots[i].ExtractRange(0, hash);
            frames = spots[i].ExtractToEnd(hash + 1);
        }
        Util::Array<zString> times = frames.Tokenize(",");
        for (int t = 0; t < times.Size(); t++)
        {
            Hotspot h;
            h.time = times[t].AsFloat() * 0.04f;
            h.name = name;
            this->hotspots.push_back(h);
        }
    }
}
