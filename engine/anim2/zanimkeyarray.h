#pragma once
//------------------------------------------------------------------------------
/**
    @class zAnimKeyArray

    The keys of a key-based animator: a time in seconds and a value, kept in
    the order added. Sample expects the first key at time 0 and ascending
    times; other arrays still sample without reading out of bounds.
*/
#include <cmath>
#include <vector>

template<class TYPE> class zAnimKey
{
public:
    zAnimKey() : time(0.0f), value() {}
    zAnimKey(float t, const TYPE& v) : time(t), value(v) {}
    float time;
    TYPE value;
};

/// a + (b - a) * lerp; ints are computed in floating point and truncated
template<class TYPE> inline TYPE zAnimLerp(const TYPE& a, const TYPE& b, float lerp) { return a + (b - a) * lerp; }
template<> inline int zAnimLerp<int>(const int& a, const int& b, float lerp)
{
    return (int)((float)a + (float)(b - a) * lerp);
}

template<class TYPE> class zAnimKeyArray
{
public:
    /// the animator loop types
    enum LoopType
    {
        Loop = 0,
        Clamp = 1,
    };

    void Add(const zAnimKey<TYPE>& key) { this->keys.push_back(key); }
    int Size() const { return (int)this->keys.size(); }
    const zAnimKey<TYPE>& At(int i) const { return this->keys[(size_t)i]; }
    void Clear() { this->keys.clear(); }
    /// the value at a time; false (out untouched) with fewer than two keys or a last key at or before 0
    bool Sample(float time, int loopType, zAnimKey<TYPE>& out) const;

private:
    std::vector<zAnimKey<TYPE>> keys;
};

template<class TYPE> bool
zAnimKeyArray<TYPE>::Sample(float time, int loopType, zAnimKey<TYPE>& out) const
{
    int n = (int)this->keys.size();
    if (n < 2)
    {
        return false;
    }
    float minTime = this->keys[0].time;
    float maxTime = this->keys[(size_t)n - 1].time;
    if (!(maxTime > 0.0f))
    {
        return false;
    }
    if (Loop == loopType)
    {
        time = time - maxTime * std::floor(time / maxTime);
    }
    if (!(time >= minTime))
    {
        time = minTime;
    }
    if (time >= maxTime)
    {
        time = maxTime - 0.001f;
    }
    // the last key is always later than time, so i stays in 1..n-1 whatever the order
    int i = 1;
    while (i < n - 1 && !(this->keys[(size_t)i].time > time))
    {
        i++;
    }
    const zAnimKey<TYPE>& k0 = this->keys[(size_t)i - 1];
    const zAnimKey<TYPE>& k1 = this->keys[(size_t)i];
    float lerp = (k0.time < k1.time) ? (time - k0.time) / (k1.time - k0.time) : 1.0f;
    out.time = time;
    out.value = zAnimLerp(k0.value, k1.value, lerp);
    return true;
}
