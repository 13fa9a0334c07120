#pragma once
//------------------------------------------------------------------------------
/**
    @class zMemoryAnimation

    An animation kept whole in memory: the groups and one key array shared by
    their curves. Loads the text form "zanim2" and the binary form ZAX3
    (extension "zax2"), chosen by the file name's extension, and writes both.
    Files are outside input: a malformed one is refused with a message (also
    kept in GetError) and the resource stays unloaded.
*/
#include <vector>
#include "engine/anim2/zanimation.h"

class zMemoryAnimation : public zAnimation
{
public:
    zMemoryAnimation();
    int GetByteSize() override;
    bool LoadResource() override;
    void UnloadResource() override;
    bool SampleCurves(float time, int groupIndex, int firstCurveIndex, int numCurves, vector4* keys) override;

    bool LoadZanim2(const zString& path);
    bool LoadZax2(const zString& path);
    /// writes the loaded animation as text or binary; false with a message on failure
    bool SaveZanim2(const zString& path);
    bool SaveZax2(const zString& path);

    int GetNumKeys() const { return (int)this->keyArray.size(); }
    const vector4& GetKeyAt(int i) const { return this->keyArray[(size_t)i]; }
    /// the message of the last refused load or save, empty when none
    const zString& GetError() const { return this->error; }

private:
    ~zMemoryAnimation() override;
    /// records and prints a refusal; always false
    bool Fail(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    /// checks that every curve's keys lie inside the key array
    bool CheckKeyRanges(const zString& path);
    void Clear();

    std::vector<vector4> keyArray;
    zString error;
};
