#pragma once
//------------------------------------------------------------------------------
/**
    Private buffers of HvMapModel: the tiles' cover and enter costs read
    once from the rule tables, and the path search's node store. Only the
    model's own source files include this.
*/
#include <algorithm>
#include <climits>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>
#include "game/gamekernel/hvmapmodel.h"

/// An open-addressing table of stored answers. A slot counts only when it
/// carries the current stamp, so forgetting everything is one increment;
/// the values keep their storage for reuse. At half full it doubles up to
/// `capacity` slots, then starts over. A slot holds the stamp, the index
/// of its entry and eight bits of the key's hash, so that the table stays
/// small and a probe seldom reads an entry of another key.
template<class KEY, class HASH, class VALUE>
struct HvFlatMemo
{
    struct Slot
    {
        uint32_t stamp = 0;
        /// entry index in the low 24 bits, hash bits in the high 8
        uint32_t entry;
    };
    struct Entry
    {
        KEY key;
        VALUE value;
    };
    std::vector<Slot> slots;
    /// a deque, so that an answer handed out stays in place while others are added
    std::deque<Entry> entries;
    uint32_t stamp = 1;
    size_t count = 0;
    size_t capacity;

    explicit HvFlatMemo(size_t slotCount) : capacity(std::min<size_t>(slotCount, 1u << 24)) {}

    static uint32_t Tag(size_t hash) { return (uint32_t)(hash >> 56) << 24; }

    VALUE* Find(const KEY& key)
    {
        if (0 == this->count) return 0;
        const size_t hash = HASH()(key);
        const uint32_t tag = Tag(hash);
        const size_t mask = this->slots.size() - 1;
        for (size_t i = hash & mask; this->slots[i].stamp == this->stamp; i = (i + 1) & mask)
        {
            const uint32_t e = this->slots[i].entry;
            if ((e & 0xff000000u) == tag)
            {
                Entry& entry = this->entries[e & 0xffffffu];
                if (entry.key == key) return &entry.value;
            }
        }
        return 0;
    }
    /// a slot for a key not in the table; its value may hold an old answer
    VALUE& Add(const KEY& key)
    {
        if (this->slots.empty()) this->slots.resize(std::min<size_t>(1024, this->capacity));
        if (2 * (this->count + 1) > this->slots.size())
        {
            if (this->slots.size() < this->capacity)
            {
                this->Grow();
            }
            else
            {
                this->Clear();
            }
        }
        const size_t hash = HASH()(key);
        const size_t mask = this->slots.size() - 1;
        size_t i = hash & mask;
        while (this->slots[i].stamp == this->stamp) i = (i + 1) & mask;
        this->slots[i].entry = (uint32_t)this->count | Tag(hash);
        this->slots[i].stamp = this->stamp;
        if (this->count == this->entries.size()) this->entries.emplace_back();
        Entry& entry = this->entries[this->count++];
        entry.key = key;
        return entry.value;
    }
    /// twice the slots, the live ones placed anew
    void Grow()
    {
        std::vector<Slot> old;
        old.swap(this->slots);
        this->slots.resize(old.size() * 2);
        const size_t mask = this->slots.size() - 1;
        for (const Slot& slot : old)
        {
            if (slot.stamp != this->stamp) continue;
            size_t i = HASH()(this->entries[slot.entry & 0xffffffu].key) & mask;
            while (this->slots[i].stamp == this->stamp) i = (i + 1) & mask;
            this->slots[i] = slot;
        }
    }
    /// takes the entries of another table, for their storage: this one
    /// starts empty with its slots made anew on the first Add
    void TakeStorage(HvFlatMemo& other)
    {
        this->entries.swap(other.entries);
        this->count = 0;
        this->slots.clear();
    }
    void Clear()
    {
        if (0 == this->count) return;
        this->count = 0;
        if (0 == ++this->stamp)
        {
            for (Slot& slot : this->slots) slot.stamp = 0;
            this->stamp = 1;
        }
    }
};

/// What the threat update found for one unit of another owner: the
/// tiles it threatens, and the tiles whose units the finding read (its
/// footprint, one bit per tile). It stays true while the unit keeps
/// its place, type and owner and no unit comes to, leaves or changes
/// owner on a footprint tile.
struct HvMapModel::ThreatFinding
{
    int position;
    const HvUnitType* type;
    int owner;
    std::vector<uint64_t> footprint;
    std::vector<int> threatened;
};

struct HvMapModel::Scratch
{
    Scratch() : costsValid(false), costsGeneration(0), stamp(0), trace(false)
    {
        for (signed char& t : transporterByLetter) t = -1;
    }

    /// While the memo is on (the rule tables stay as they are): base damage
    /// per attacking and attacked one-letter type, and the cover of each
    /// tile's terrain, INT_MIN until asked
    std::vector<int> damageBase;
    std::vector<int> terrainCover;
    /// per tile, from the cover key (building first, then terrain)
    bool costsValid;
    std::vector<int> cover;
    std::vector<int> costsInfantry;
    std::vector<int> costsHelicopter;
    std::vector<int> costsTanks;
    /// counts the refreshes of the costs above
    uint32_t costsGeneration;
    /// per movement class (infantry, helicopter, tanks): whether every tile
    /// that can be entered costs at least 1, so that the distance to the
    /// goal never overestimates what is left to pay
    bool costsAtLeastOne[3] = { false, false, false };

    /// path search: a tile's node is live when its stamp is the current one
    uint32_t stamp;
    std::vector<uint32_t> seen;
    std::vector<uint32_t> dangerSeen;
    std::vector<int> dangerValue;
    std::vector<PathNode> nodes;
    /// open list of tiles with their totals, kept between head and tail
    /// with room on both sides so that inserting near either end moves few
    /// entries
    struct OpenEntry
    {
        int total;
        int tile;
    };
    std::vector<OpenEntry> open;
    /// The same open list while it is sorted, as one stack per total: a
    /// bucket is live when its stamp is the current one, `nextOpen` links
    /// a tile to the one below it.
    static const int NumBuckets = 1 << 14;
    std::vector<int> bucketTop;
    std::vector<uint32_t> bucketStamp;
    std::vector<int> nextOpen;
    /// stamp of the tiles taken off the open list
    std::vector<uint32_t> closed;
    int head;
    int tail;
    /// while set, every search appends the tiles it takes off the open
    /// list (and its goal) to `expanded`: what a search reads of the units
    /// lies on those tiles and their neighbours
    bool trace;
    std::vector<int> expanded;
    /// the last search gave up at its cost limit, not knowing the path
    bool stoppedEarly = false;

    /// per unit letter: 1 when it may carry some unit type, 0 when not,
    /// -1 not yet looked up; kept for `transportTable` and `transportMap`
    signed char transporterByLetter[128];
    const void* transportTable = 0;
    const void* transportMap = 0;

    /// stored search results while the memo is on (see SetPathMemo);
    /// a missing path is stored as an empty list
    struct PathKey
    {
        int goal;
        int start;
        const HvUnitType* type;
        int enterOwner;
        bool avoidThreats;
        bool operator==(const PathKey& o) const
        {
            return goal == o.goal && start == o.start && type == o.type && enterOwner == o.enterOwner &&
                   avoidThreats == o.avoidThreats;
        }
    };
    struct PathKeyHash
    {
        size_t operator()(const PathKey& k) const
        {
            uint64_t h = (uint64_t)(uint32_t)k.goal * 0x9E3779B97F4A7C15ull;
            h ^= ((uint64_t)(uint32_t)k.start + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
            h ^= (uint64_t)(uintptr_t)k.type * 0x165667B19E3779F9ull;
            h ^= ((uint64_t)(uint32_t)k.enterOwner << 1 | (k.avoidThreats ? 1u : 0u)) * 0x27D4EB2F165667C5ull;
            return (size_t)(h ^ (h >> 29));
        }
    };
    bool memoOn = false;
    HvFlatMemo<PathKey, PathKeyHash, Util::Array<PathNode>> memo{ 1 << 14 };
    /// Searches that ignore units and threats read nothing but the
    /// terrain costs and what the goal costs to enter: stored by start,
    /// goal, movement class (as `type`) and goal cost (as `enterOwner`),
    /// they stay true while the units move.
    HvFlatMemo<PathKey, PathKeyHash, Util::Array<PathNode>> terrainMemo{ 1 << 16 };
    /// Searches that heed the units on the tiles but not the threats: each
    /// stays true while no unit changes on the tiles it took off the open
    /// list or their neighbours. `memoStamp` holds per tile the epoch of the
    /// last change on it or next to it; `memoTiles` what the tiles held
    /// when the epoch began.
    /// tiles by column and row, bounds included; empty while c0 > c1
    struct Box
    {
        int c0 = INT_MAX, c1 = INT_MIN, r0 = INT_MAX, r1 = INT_MIN;
        void Add(int column, int row)
        {
            c0 = std::min(c0, column);
            c1 = std::max(c1, column);
            r0 = std::min(r0, row);
            r1 = std::max(r1, row);
        }
        void Add(const Box& b)
        {
            c0 = std::min(c0, b.c0);
            c1 = std::max(c1, b.c1);
            r0 = std::min(r0, b.r0);
            r1 = std::max(r1, b.r1);
        }
    };
    /// around the last traced search's tiles in `expanded`
    Box tracedBox;
    struct UnitPath
    {
        Util::Array<PathNode> path;
        /// the tiles the search took off the open list, and its goal
        std::vector<int> expanded;
        /// around `expanded`
        Box box;
        /// the epoch in which the path was last known to hold
        uint32_t epoch = 0;
    };
    HvFlatMemo<PathKey, PathKeyHash, UnitPath> unitMemo{ 1 << 16 };
    /// the stored search for the key, or null; its epoch is the current
    /// one while it holds (a stale one is returned for its storage)
    UnitPath* FindUnitPath(const PathKey& key, int width);
    /// search the model for the key and store the result in `stale` or a
    /// new entry; null for no path, or when a `limit` of 0 or more let the
    /// search give up (then nothing is stored)
    const Util::Array<PathNode>* SearchUnitPath(const HvMapModel& m, const PathKey& key, UnitPath* stale,
                                                int limit);
    uint32_t memoEpoch = 0;
    uint32_t memoCostsGeneration = 0;
    std::vector<uint32_t> memoStamp;
    /// the tiles whose unit changed, in order, and per epoch where its
    /// changes begin in that list
    struct Change
    {
        int column;
        int row;
    };
    std::vector<Change> changeLog;
    std::vector<uint32_t> epochStart;
    /// Whether no tile in the box or next to it changed after `epoch`;
    /// false also when too many changes are to be looked at.
    bool Untouched(const Box& box, uint32_t epoch) const
    {
        if (epoch + 1 >= this->epochStart.size()) return true;
        const size_t from = this->epochStart[epoch + 1];
        if (this->changeLog.size() - from > 64) return false;
        for (size_t i = from; i < this->changeLog.size(); i++)
        {
            const int c = this->changeLog[i].column, r = this->changeLog[i].row;
            if (c >= box.c0 - 1 && c <= box.c1 + 1 && r >= box.r0 - 1 && r <= box.r1 + 1) return false;
        }
        return true;
    }
    /// While an answer that is kept across changes is worked out: the box
    /// around the tiles whose units it read, and whether it read what no
    /// tile shows (the threats)
    bool boxing = false;
    Box boxed;
    bool boxedVolatile = false;
    void Note(int tile, int width)
    {
        if (this->boxing && tile >= 0) this->boxed.Add(tile % width, tile / width);
    }
    /// the owners with units of more than 0 points, one bit each (bit 63
    /// for owners outside 0..62)
    uint64_t census = 0;

    /// Approach positions asked while the memo is on. Each holds while no
    /// unit changes in or next to the box around the tiles it read, the
    /// census stays and, for one that read the threats, until any change.
    struct ApproachKey
    {
        int target;
        const Unit* unit;
        int start;
        int flags;
        int position;
        int actionState;
        int owner;
        const HvUnitType* type;
        bool operator==(const ApproachKey& o) const
        {
            return target == o.target && unit == o.unit && start == o.start && flags == o.flags &&
                   position == o.position && actionState == o.actionState && owner == o.owner && type == o.type;
        }
    };
    struct ApproachKeyHash
    {
        size_t operator()(const ApproachKey& k) const
        {
            uint64_t h = ((uint64_t)(uint32_t)k.target << 32 | (uint32_t)k.start) * 0x9E3779B97F4A7C15ull;
            h ^= ((uint64_t)(uintptr_t)k.unit + (uint64_t)k.flags) * 0xC2B2AE3D27D4EB4Full;
            h ^= ((uint64_t)(uint32_t)k.position << 8 | (uint32_t)(k.actionState & 0xff)) * 0x165667B19E3779F9ull;
            return (size_t)(h ^ (h >> 31));
        }
    };
    struct ApproachEntry
    {
        ApproachResult result;
        Box box;
        uint64_t census = 0;
        uint32_t epoch = 0;
        bool isVolatile = false;
    };
    HvFlatMemo<ApproachKey, ApproachKeyHash, ApproachEntry> approachMemo{ 1 << 16 };
    /// attack positions past their quick checks (the stop in `result`),
    /// kept the same way
    HvFlatMemo<ApproachKey, ApproachKeyHash, ApproachEntry> attackMemo{ 1 << 16 };
    /// The answer kept in `store` for the key while it holds; else
    /// `compute` () worked out under a box of its own and kept.
    template<class COMPUTE>
    ApproachResult Kept(HvFlatMemo<ApproachKey, ApproachKeyHash, ApproachEntry>& store, const ApproachKey& key,
                        int width, COMPUTE compute)
    {
        ApproachEntry* known = store.Find(key);
        if (known && (known->epoch == this->memoEpoch || (!known->isVolatile && known->census == this->census &&
                                                          this->Untouched(known->box, known->epoch))))
        {
            known->epoch = this->memoEpoch;
            if (this->boxing)
            {
                this->boxed.Add(known->box);
                this->boxedVolatile = this->boxedVolatile || known->isVolatile;
            }
            return known->result;
        }
        // compute () adds to other stores only, so the entry stays in place
        ApproachEntry& entry = known ? *known : store.Add(key);
        const bool outer = this->boxing;
        const Box outerBox = this->boxed;
        const bool outerVolatile = this->boxedVolatile;
        this->boxing = true;
        this->boxed = Box();
        this->boxedVolatile = false;
        this->Note(key.start, width);
        this->Note(key.position, width);
        entry.result = compute();
        entry.box = this->boxed;
        entry.census = this->census;
        entry.epoch = this->memoEpoch;
        entry.isVolatile = this->boxedVolatile;
        this->boxing = outer;
        this->boxed = outerBox;
        this->boxedVolatile = outerVolatile || (outer && entry.isVolatile);
        if (outer)
        {
            this->boxed.Add(entry.box);
        }
        return entry.result;
    }
    /// the last search's path while the memo is off
    Util::Array<PathNode> lastPath;

    /// scratch of the threat update
    std::vector<int> reach;

    /// The scratch of the thread's last destroyed model: the next model's
    /// stored answers reuse its entries' storage (see TakeStorage), so that
    /// a model made for every move does not allocate them all again.
    static std::unique_ptr<Scratch>& Spare()
    {
        thread_local std::unique_ptr<Scratch> spare;
        return spare;
    }
    void TakeStorage(Scratch& other)
    {
        this->memo.TakeStorage(other.memo);
        this->terrainMemo.TakeStorage(other.terrainMemo);
        this->unitMemo.TakeStorage(other.unitMemo);
        this->approachMemo.TakeStorage(other.approachMemo);
        this->attackMemo.TakeStorage(other.attackMemo);
    }

    /// what the threat update saw on a tile
    struct TileSeen
    {
        const Unit* unit;
        int owner;
        const HvUnitType* type;
        bool operator!=(const TileSeen& o) const { return unit != o.unit || owner != o.owner || type != o.type; }
    };
    /// the threat update's findings per unit, for `threatPlayer` under the
    /// costs of `threatCostsGeneration`, and the tiles as it last saw them
    bool threatsKnown = false;
    int threatPlayer = 0;
    uint32_t threatCostsGeneration = 0;
    std::vector<std::pair<const Unit*, ThreatFinding>> threatEntries;
    std::vector<TileSeen> threatTiles;
    std::vector<TileSeen> memoTiles;
};

namespace HvModelMath
{
/// a + b, held within the int range
inline int
SatAdd(int a, int b)
{
    int r;
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT_MAX : INT_MIN;
    return r;
}

inline int
SatSub(int a, int b)
{
    int r;
    if (__builtin_sub_overflow(a, b, &r)) return b < 0 ? INT_MAX : INT_MIN;
    return r;
}

inline int
Abs(int a)
{
    return a < 0 ? -a : a;
}
} // namespace HvModelMath

/// forgets the stored search results when the operation that holds it ends
struct HvModelChange
{
    explicit HvModelChange(const HvMapModel* m) : model(m) {}
    ~HvModelChange() { this->model->StateChanged(); }
    HvModelChange(const HvModelChange&) = delete;
    HvModelChange& operator=(const HvModelChange&) = delete;
    const HvMapModel* model;
};

//------------------------------------------------------------------------------
inline HvMapModel::Scratch&
HvMapModel::GetScratch() const
{
    if (0 == this->scratch)
    {
        this->MakeScratch();
    }
    return *this->scratch;
}

//------------------------------------------------------------------------------
inline int
HvMapModel::GetClassCosts(int position, int baseType) const
{
    Scratch& s = this->GetScratch();
    if (!s.costsValid || (int)s.cover.size() != this->tiles.Size())
    {
        const_cast<HvMapModel*>(this)->RefreshTileCosts();
    }
    switch (baseType)
    {
        case 1: return s.costsInfantry[position];
        case 4: return s.costsHelicopter[position];
        default: return s.costsTanks[position];
    }
}
