#pragma once
//------------------------------------------------------------------------------
/**
    @class Graphics::AnimTable

    Maps an abstract animation name ("walk", "debug" ...) and a character
    category to the engine clips that play it: a grid of one column per
    category and one row per animation name, each cell a short list of
    clip names. A lookup keeps the clips the character has, with weight,
    duration, fade-in time and hotspots from each clip's animation group,
    and returns them all or picks one (by weight, at random when asked).

    Read once from "export:anims/anims.bin" ('ATBL': chunks USTT, COLS,
    ROWS, ENMS and ETBL, which ends exactly at the end of the file), made
    at build time from "data:tables/anims.xml" by scripts/make_anim_table.py.
    A file that is not such a table is refused with a message.
*/
#include <cstdint>
#include <vector>
#include "engine/anim2/zanimation.h"
#include "foundation/util/array.h"
#include "foundation/util/dictionary.h"
#include "foundation/util/stringatom.h"
#include "framework/foundation/refcounted.h"

namespace Graphics
{
/// one cell: a run of the clip-name list
struct AnimTableEntry
{
    uint16_t firstAnim;
    uint16_t numAnims;
};

/// one clip as a lookup finds it
class AnimInfo
{
public:
    /// the hotspot's time, 0 when the clip has none of that name
    float GetHotspot(const Util::StringAtom& name) const;

    zString clipName;
    Util::Dictionary<Util::StringAtom, float> hotspots;
    float weight = 1.0f;
    float weightSum = 1.0f;
    float cumulativeShare = 0.0f;
    double duration = 0.0;
    double fadeInTime = 0.0;
};

/// what a lookup needs of a character entity
class AnimClipSource
{
public:
    virtual ~AnimClipSource() {}
    /// false while the entity has no engine character yet
    virtual bool HasSkinAnimator() const = 0;
    /// the animation group of the skin animator's clip, or null when it has no such clip
    virtual const zAnimation::Group* FindClipGroup(const zString& clipName) const = 0;
    virtual zString GetResourceName() const = 0;
    virtual zString GetAnimationMapping() const = 0;
};

class AnimTable : public Foundation::RefCounted
{
    FoundationDeclareClass(AnimTable);
public:
    AnimTable();
    static AnimTable* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// reads the file; false (and nothing kept) when it is missing or not a table
    bool Open();
    void Close();
    bool IsOpen() const { return this->isOpen; }
    /// the file Open reads ("export:anims/anims.bin")
    void SetFileName(const zString& s) { this->fileName = s; }
    const zString& GetFileName() const { return this->fileName; }
    /// parses a whole table file held in memory; false with the reason in error
    bool Parse(const unsigned char* buf, size_t size, zString& error);

    /// one clip; randomValue in [-1.1, 1]: from 0 up a choice by weight, below 0 the first
    AnimInfo Lookup(const AnimClipSource* charEntity, const zString& category, const zString& animName,
                    float randomValue);
    /// every clip of the cell the character has (never empty)
    Util::Array<AnimInfo> GetAllAnimInfos(const AnimClipSource* charEntity, const zString& category,
                                          const zString& animName);
    /// one clip by its engine name, without the table
    AnimInfo GetClipAnimInfo(const AnimClipSource* charEntity, const zString& clipName);
    /// the cell after the "debug" fallbacks
    const AnimTableEntry& GetAnimInfo(const Util::StringAtom& category, const Util::StringAtom& animName);
    bool HasAnimation(const Util::StringAtom& animName) const;

    int GetNumColumns() const { return this->width; }
    int GetNumRows() const { return this->height; }
    const Util::Array<Util::StringAtom>& GetClipNames() const { return this->animNames; }

    /// an AnimInfo from a clip's group: duration, fade-in, "Weighting", "Hotspot"
    static AnimInfo MakeAnimInfo(const zString& clipName, const zAnimation::Group& group);

protected:
    ~AnimTable() override;

private:
    bool Load();
    Util::Array<AnimInfo> GetValidAnimInfos(const AnimClipSource* charEntity, const zString& category,
                                            const zString& animName);

    static AnimTable* Singleton;
    zString fileName;
    Util::Dictionary<Util::StringAtom, uint32_t> columns;
    Util::Dictionary<Util::StringAtom, uint32_t> rows;
    Util::Array<Util::StringAtom> animNames;
    std::vector<AnimTableEntry> entries;
    int width;
    int height;
    bool isOpen;
};
} // namespace Graphics
