//------------------------------------------------------------------------------
//  animtable.cc
//------------------------------------------------------------------------------
#include "framework/graphics/animtable.h"
#include <cstring>
#include <string>
#include "engine/util/zxmlfile.h"
#include "foundation/core/debug.h"

namespace Graphics
{
FoundationImplementClass(Graphics::AnimTable, Foundation::RefCounted);

AnimTable* AnimTable::Singleton = 0;

namespace
{
const uint32_t FileMagic = 0x4154424C;  // 'ATBL'
const uint32_t UsttMagic = 0x55535454;
const uint32_t ColsMagic = 0x434F4C53;
const uint32_t RowsMagic = 0x524F5753;
const uint32_t EnmsMagic = 0x454E4D53;
const uint32_t EtblMagic = 0x4554424C;

// Puts the first byte lowest, whatever the byte order or alignment rules of the machine. The file
// bytes 4C 42 54 41 therefore give 0x4154424C, which equals FileMagic.
uint32_t
U32(const unsigned char* p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

uint16_t
U16(const unsigned char* p)
{
    return (uint16_t)(p[0] | (p[1] << 8));
}

/// a chunk header at `at`, its data within [data, end); false when it does not fit the file
bool
Chunk(const unsigned char* buf, size_t size, size_t at, uint32_t magic, size_t headerSize, const char* name,
      size_t& end, zString& error)
{
    // The subtraction is unsigned and needs at <= size. Parse guarantees that: it starts at 4
    // after checking for four bytes, then moves only to ends accepted here. This test must precede
    // the reads of the magic and the size.
    if (size - at < headerSize)
    {
        error.Format("chunk %s cut short", name);
        return false;
    }
    if (U32(buf + at) != magic)
    {
        error.Format("chunk %s expected at offset %u", name, (unsigned)at);
        return false;
    }
    // The stored size counts the whole chunk, header included. Comparing it with the bytes left,
    // instead of adding it to the offset first, keeps a huge value from wrapping around.
    uint32_t chunkSize = U32(buf + at + 4);
    if (chunkSize < headerSize || chunkSize > size - at)
    {
        error.Format("chunk %s: size %u outside the file", name, chunkSize);
        return false;
    }
    end = at + chunkSize;
    return true;
}

/// the 16-bit string indices of a list chunk
bool
IndexList(const unsigned char* buf, size_t size, size_t& at, uint32_t magic, const char* name, size_t numStrings,
          std::vector<uint16_t>& out, zString& error)
{
    size_t end = 0;
    if (!Chunk(buf, size, at, magic, 12, name, end, error))
    {
        return false;
    }
    uint32_t count = U32(buf + at + 8);
    // Chunk has already ensured at least 12 bytes, so the subtraction cannot drop below zero. A
    // chunk of 20 bytes leaves 8 for data and holds up to four indices. An empty list is refused,
    // while spare bytes after the last index are accepted.
    if (0 == count || (size_t)count * 2 > end - at - 12)
    {
        error.Format("chunk %s: %u entries do not fit it", name, count);
        return false;
    }
    out.resize(count);
    for (uint32_t i = 0; i < count; i++)
    {
        out[i] = U16(buf + at + 12 + 2 * i);
        // Parse uses these indices on its string list without another check, so every one must be
        // in range here.
        if (out[i] >= numStrings)
        {
            error.Format("chunk %s: string %u beyond the string table", name, (unsigned)out[i]);
            return false;
        }
    }
    // The next chunk begins directly where this one ends; the caller's offset moves only on
    // success.
    at = end;
    return true;
}

/// a hotspot value: digits, signs, points, 'e' and blanks only
bool
IsHotspotValue(const zString& s)
{
    if (s.IsEmpty())
    {
        return false;
    }
    // The loop stops before the terminator, which strchr would otherwise report as a match.
    // Refusing other characters lets MakeAnimInfo drop a piece such as "abc", which atof would
    // turn into 0.
    for (const char* c = s.Get(); *c; c++)
    {
        if (0 == strchr(" \t-+.e1234567890", *c))
        {
            return false;
        }
    }
    return true;
}
} // namespace

//------------------------------------------------------------------------------
float
AnimInfo::GetHotspot(const Util::StringAtom& name) const
{
    // An absent hotspot gives 0, the same result as a hotspot placed at 0.
    IndexT i = this->hotspots.FindIndex(name);
    return (InvalidIndex == i) ? 0.0f : this->hotspots.ValueAtIndex(i);
}

//------------------------------------------------------------------------------
AnimTable::AnimTable() : fileName("export:anims/anims.bin"), width(0), height(0), isOpen(false)
{
    z_assert(0 == Singleton);
    Singleton = this;
}

//------------------------------------------------------------------------------
AnimTable::~AnimTable()
{
    z_assert(Singleton);
    Singleton = 0;
}

//------------------------------------------------------------------------------
AnimTable*
AnimTable::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
bool
AnimTable::Open()
{
    z_assert(!this->IsOpen());
    // A failed load leaves isOpen false and the table empty, so Open may be called again without
    // Close.
    this->isOpen = this->Load();
    return this->isOpen;
}

//------------------------------------------------------------------------------
void
AnimTable::Close()
{
    z_assert(this->IsOpen());
    this->isOpen = false;
    this->columns.Clear();
    this->rows.Clear();
    this->animNames.Clear();
    this->entries.clear();
    this->width = 0;
    this->height = 0;
}

//------------------------------------------------------------------------------
bool
AnimTable::Load()
{
    std::string bytes;
    if (!zXmlFile::ReadAll(this->fileName, bytes, IO::FileKinds::Animation))
    {
        z_printf("AnimTable: Failed to open anim table file '%s'!\n", Core::QuotedText(this->fileName.Get()).Get());
        return false;
    }
    zString error;
    if (!this->Parse((const unsigned char*)bytes.data(), bytes.size(), error))
    {
        z_printf("AnimTable: '%s' is not a valid anim table file: %s\n", Core::QuotedText(this->fileName.Get()).Get(), error.Get());
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
/**
    Every count, index and chunk size is checked against the file, so a
    broken file never reads outside it; on failure nothing is kept.
*/
bool
AnimTable::Parse(const unsigned char* buf, size_t size, zString& error)
{
    // The old contents go first, and the members are filled only after the last check has passed.
    // An early return anywhere in between therefore leaves an empty table, not a partial one.
    this->columns.Clear();
    this->rows.Clear();
    this->animNames.Clear();
    this->entries.clear();
    this->width = this->height = 0;
    if (size < 4 || U32(buf) != FileMagic)
    {
        error = "no 'ATBL' at its start";
        return false;
    }
    size_t at = 4;

    // USTT: zero-terminated strings back to back
    size_t end = 0;
    if (!Chunk(buf, size, at, UsttMagic, 12, "USTT", end, error))
    {
        return false;
    }
    uint32_t numStrings = U32(buf + at + 8);
    // Each string takes at least its terminating zero, so there cannot be more strings than data
    // bytes. This also bounds the reserve below by the size of the file.
    if (0 == numStrings || numStrings > end - at - 12)
    {
        error.Format("chunk USTT: %u strings do not fit it", numStrings);
        return false;
    }
    std::vector<Util::StringAtom> strings;
    strings.reserve(numStrings);
    size_t p = at + 12;
    for (uint32_t i = 0; i < numStrings; i++)
    {
        // The search ends at the chunk's end, so a terminator is known to exist before StringAtom
        // reads the bytes as a C string. When the data is used up, the length is 0, nothing is
        // found and the file is refused.
        const void* zero = memchr(buf + p, 0, end - p);
        if (!zero)
        {
            error.Format("chunk USTT: string %u runs past the chunk", i);
            return false;
        }
        strings.push_back(Util::StringAtom((const char*)(buf + p)));
        // Continues just after the terminator: with "ab" at offset 0 and its zero at 2, the next
        // string starts at 3.
        p = (const unsigned char*)zero - buf + 1;
    }
    at = end;

    std::vector<uint16_t> cols, rowNames, clips;
    // The chunks must come in this order, because each call moves the offset to the next one. The
    // first failure skips the remaining calls and keeps its error text.
    if (!IndexList(buf, size, at, ColsMagic, "COLS", strings.size(), cols, error) ||
        !IndexList(buf, size, at, RowsMagic, "ROWS", strings.size(), rowNames, error) ||
        !IndexList(buf, size, at, EnmsMagic, "ENMS", strings.size(), clips, error))
    {
        return false;
    }

    // ETBL: width x height cells of 4 bytes, ending the file
    if (!Chunk(buf, size, at, EtblMagic, 20, "ETBL", end, error))
    {
        return false;
    }
    uint32_t w = U32(buf + at + 8);
    uint32_t h = U32(buf + at + 12);
    uint32_t elmSize = U32(buf + at + 16);
    if (elmSize != sizeof(AnimTableEntry))
    {
        error.Format("chunk ETBL: cells of %u bytes, not 4", elmSize);
        return false;
    }
    // The positions in the two name lists serve as column and row numbers of the cells, so the
    // dimensions must agree exactly.
    if (w != cols.size() || h != rowNames.size())
    {
        error.Format("chunk ETBL: %ux%u cells for %u columns and %u rows", w, h, (unsigned)cols.size(),
                     (unsigned)rowNames.size());
        return false;
    }
    // The product is formed in 64 bits because two 32-bit factors could wrap around and pass the
    // test with too small a value.
    if ((uint64_t)w * h * 4 > end - at - 20)
    {
        error = "chunk ETBL: the cells do not fit it";
        return false;
    }
    if (end != size)
    {
        error = "bytes after the ETBL chunk";
        return false;
    }
    std::vector<AnimTableEntry> cells((size_t)w * h);
    for (size_t i = 0; i < cells.size(); i++)
    {
        // A cell is two 16-bit numbers, the first clip and the clip count. Cell 3 has them at
        // offsets 32 and 34 from the chunk's start.
        cells[i].firstAnim = U16(buf + at + 20 + 4 * i);
        cells[i].numAnims = U16(buf + at + 22 + 4 * i);
        // With 10 clips, first 8 and count 2 fits, while first 8 and count 3 is refused. An empty
        // cell may carry any first clip, since no clip is read through it.
        if ((size_t)cells[i].firstAnim + cells[i].numAnims > clips.size() && cells[i].numAnims > 0)
        {
            error.Format("chunk ETBL: cell %u names clips beyond the clip list", (unsigned)i);
            return false;
        }
    }

    // Each name maps to its position in the file, which is what addresses a cell. The dictionary's
    // own index is only a handle for ValueAtIndex and must not be used as a column or row.
    this->columns.Reserve((SizeT)cols.size());
    this->columns.BeginBulkInsert();
    for (size_t i = 0; i < cols.size(); i++) this->columns.Add(strings[cols[i]], (uint32_t)i);
    this->columns.EndBulkInsert();
    this->rows.Reserve((SizeT)rowNames.size());
    this->rows.BeginBulkInsert();
    for (size_t i = 0; i < rowNames.size(); i++) this->rows.Add(strings[rowNames[i]], (uint32_t)i);
    this->rows.EndBulkInsert();
    // The cells refer to ranges of this list, so its order and any duplicates must be kept.
    for (uint16_t c : clips) this->animNames.Append(strings[c]);
    this->entries.swap(cells);
    this->width = (int)w;
    this->height = (int)h;
    return true;
}

//------------------------------------------------------------------------------
bool
AnimTable::HasAnimation(const Util::StringAtom& animName) const
{
    return InvalidIndex != this->rows.FindIndex(animName);
}

//------------------------------------------------------------------------------
const AnimTableEntry&
AnimTable::GetAnimInfo(const Util::StringAtom& category, const Util::StringAtom& animName)
{
    // An unknown category has no substitute column, whereas an unknown animation below falls back
    // to the "debug" row.
    IndexT col = this->columns.FindIndex(category);
    if (InvalidIndex == col)
    {
        z_error("AnimTable::GetAnimInfo(): category '%s' not found in anims.xml", Core::QuotedText(category.Value()).Get());
    }
    uint32_t column = this->columns.ValueAtIndex(col);
    IndexT row = this->rows.FindIndex(animName);
    if (InvalidIndex == row)
    {
        z_printf("AnimTable::GetAnimInfo(): animation name '%s' not found in anims.xml\n", Core::QuotedText(animName.Value()).Get());
        row = this->rows.FindIndex(Util::StringAtom("debug"));
        z_assert2(row != InvalidIndex, "AnimTable::GetAnimInfo(): 'Debug' animation not defined in anims.xml");
    }
    // Cells lie row after row: with a width of 5, row 2 and column 3 give cell 13. The reference
    // is not const because an empty cell is overwritten below. What is returned points into
    // entries and is valid only until Close or the next Parse.
    AnimTableEntry& cell = this->entries[(size_t)this->rows.ValueAtIndex(row) * this->width + column];
    // The debug cell of the same column may be empty too; the result then still has no clips,
    // which GetValidAnimInfos tests for.
    if (0 == cell.numAnims)
    {
        z_printf("AnimTable::GetAnimInfo(): emtpy animinfo for anim state '%s' in anims.xml\n", Core::QuotedText(animName.Value()).Get());
        IndexT debugRow = this->rows.FindIndex(Util::StringAtom("debug"));
        z_assert2(debugRow != InvalidIndex, "AnimTable::GetAnimInfo(): 'Debug' animation not defined in anims.xml");
        // later lookups of this cell find the debug clips without a warning
        cell = this->entries[(size_t)this->rows.ValueAtIndex(debugRow) * this->width + column];
    }
    return cell;
}

//------------------------------------------------------------------------------
AnimInfo
AnimTable::MakeAnimInfo(const zString& clipName, const zAnimation::Group& group)
{
    AnimInfo info;
    info.clipName = clipName;
    // Times follow from the key count and key spacing: 30 keys at 0.04 last 1.2, and 5 fade-in
    // frames take 0.2.
    info.duration = (double)group.numKeys * (double)group.keyTime;
    info.fadeInTime = (double)group.fadeInFrames * (double)group.keyTime;
    // Without a "Weighting" entry the weight keeps the default of AnimInfo; an entry of another
    // type than float asserts.
    auto weighting = group.metaData.find("Weighting");
    if (weighting != group.metaData.end())
    {
        z_assert(zVariant::Float == weighting->second.GetType());
        info.weight = weighting->second.GetFloat();
    }
    auto hotspot = group.metaData.find("Hotspot");
    if (hotspot != group.metaData.end())
    {
        // The text holds pieces separated by '>', each either a bare value or name#value.
        // "0.5>hit#0.8" yields "default" at 0.5 and "hit" at 0.8. Pieces of any other form are
        // skipped without a message.
        Util::Array<zString> pieces = hotspot->second.ToString().Tokenize(">");
        for (int i = 0; i < pieces.Size(); i++)
        {
            Util::Array<zString> parts = pieces[i].Tokenize("#");
            if (1 == parts.Size() && IsHotspotValue(parts[0]))
            {
                info.hotspots.Add(Util::StringAtom("default"), (float)atof(parts[0].Get()));
            }
            else if (2 == parts.Size() && IsHotspotValue(parts[1]))
            {
                info.hotspots.Add(Util::StringAtom(parts[0].Get()), (float)atof(parts[1].Get()));
            }
        }
    }
    return info;
}

//------------------------------------------------------------------------------
Util::Array<AnimInfo>
AnimTable::GetValidAnimInfos(const AnimClipSource* charEntity, const zString& category, const zString& animName)
{
    z_assert(charEntity);
    z_assert(category.IsValid());
    z_assert(animName.IsValid());
    Util::Array<AnimInfo> valid;
    // An entity without a skin animator gets an empty array. Lookup and GetAllAnimInfos assert
    // that the result is not empty, so their callers must pass an entity that has one.
    if (!charEntity->HasSkinAnimator())
    {
        return valid;
    }
    const AnimTableEntry& cell = this->GetAnimInfo(Util::StringAtom(category.Get()), Util::StringAtom(animName.Get()));
    if (0 == cell.numAnims)
    {
        z_error("No animation defined in anims.xml for '%s'/'%s'!", Core::QuotedText(category.Get()).Get(), Core::QuotedText(animName.Get()).Get());
    }
    float sum = 0.0f;
    for (int i = 0; i < cell.numAnims; i++)
    {
        zString clip = this->animNames[cell.firstAnim + i].Value();
        // Clips the character lacks are left out, and their weights do not enter the sum. The
        // shares below are thus relative to the clips it can really play.
        if (const zAnimation::Group* group = charEntity->FindClipGroup(clip))
        {
            AnimInfo info = MakeAnimInfo(clip, *group);
            sum += info.weight;
            valid.Append(info);
        }
    }
    if (0 == valid.Size())
    {
        z_printf("WARNING: no valid animation clip exists on character '%s' and anim '%s'!\n",
                 Core::QuotedText(charEntity->GetResourceName().Get()).Get(), Core::QuotedText(animName.Get()).Get());
        // The animation is defined but this character has none of its clips, so the first clip of
        // the debug cell in the same category stands in. Only that one is tried.
        const AnimTableEntry& debugCell = this->GetAnimInfo(Util::StringAtom(category.Get()), Util::StringAtom("debug"));
        if (0 == debugCell.numAnims)
        {
            z_error("No placeholder animation 'debug' defined in anims.xml for '%s'/'%s'!", Core::QuotedText(category.Get()).Get(),
                    Core::QuotedText(animName.Get()).Get());
        }
        zString clip = this->animNames[debugCell.firstAnim].Value();
        const zAnimation::Group* group = charEntity->FindClipGroup(clip);
        if (!group)
        {
            z_error("Character '%s' has no placeholder clip '%s'!\n", Core::QuotedText(charEntity->GetResourceName().Get()).Get(), Core::QuotedText(clip.Get()).Get());
        }
        AnimInfo info = MakeAnimInfo(clip, *group);
        sum += info.weight;
        valid.Append(info);
    }
    z_assert(valid.Size() > 0);
    float running = 0.0f;
    for (int i = 0; i < valid.Size(); i++)
    {
        // Weights 1 and 3 give a sum of 4 and cumulative shares of 0.25 and 1. Every entry stores
        // the same sum, which is why Lookup can read it from the first.
        running += valid[i].weight;
        valid[i].weightSum = sum;
        valid[i].cumulativeShare = running / sum;
    }
    return valid;
}

//------------------------------------------------------------------------------
AnimInfo
AnimTable::Lookup(const AnimClipSource* charEntity, const zString& category, const zString& animName,
                  float randomValue)
{
    z_assert(charEntity);
    z_assert(category.IsValid());
    z_assert(animName.IsValid());
    // Values from 0 to 1 select by weight; clearly negative ones ask for no random selection and
    // lead to the first clip.
    z_assert(randomValue >= -1.1f && randomValue <= 1.0f);
    Util::Array<AnimInfo> valid = this->GetValidAnimInfos(charEntity, category, animName);
    z_assert(valid.Size() > 0);
    // The limit lies just below zero so that a 0 with a tiny negative rounding error still counts
    // as a random value.
    if (valid.Size() > 1 && randomValue > -0.0000001f)
    {
        // Scales the value to the weights instead of normalising them. With weights 1 and 3, a
        // value of 0.5 gives x = 2: the first running sum, 1, is too small, the second, 4, selects
        // the second clip. A value of 0.25 gives x = 1 and still selects the first.
        float x = randomValue * valid[0].weightSum;
        float running = 0.0f;
        for (int i = 0; i < valid.Size(); i++)
        {
            running += valid[i].weight;
            if (running >= x)
            {
                return valid[i];
            }
        }
        // Ensures that a clip is returned even if no running sum reaches x.
        return valid.Back();
    }
    if (valid.Size() > 1)
    {
        z_printf("AnimTable::Lookup: Warning: more than one clips found but no random selection\n");
        z_printf("AnimationName:'%s'\n AnimationMapping:'%s'\n", Core::QuotedText(animName.Get()).Get(),
                 Core::QuotedText(charEntity->GetAnimationMapping().Get()).Get());
    }
    // Reached with a single clip, whatever the random value, or with several and a negative value.
    // The first is the earliest in table order that the character has.
    return valid[0];
}

//------------------------------------------------------------------------------
Util::Array<AnimInfo>
AnimTable::GetAllAnimInfos(const AnimClipSource* charEntity, const zString& category, const zString& animName)
{
    z_assert(charEntity);
    z_assert(category.IsValid());
    z_assert(animName.IsValid());
    // The result carries weights and cumulative shares, so a caller can make its own choice. It
    // may consist of the debug placeholder alone.
    Util::Array<AnimInfo> valid = this->GetValidAnimInfos(charEntity, category, animName);
    z_assert(valid.Size() > 0);
    return valid;
}

//------------------------------------------------------------------------------
AnimInfo
AnimTable::GetClipAnimInfo(const AnimClipSource* charEntity, const zString& clipName)
{
    z_assert(charEntity);
    z_assert(clipName.IsValid());
    if (!charEntity->HasSkinAnimator())
    {
        return AnimInfo();
    }
    // Goes straight to the character's clip and uses neither columns, rows nor cells, so there is
    // no debug fallback. The weight sum and cumulative share are not computed here and keep their
    // defaults.
    const zAnimation::Group* group = charEntity->FindClipGroup(clipName);
    if (!group)
    {
        z_error("AnimTable: Load AnimData failed! Clip %s not found.", Core::QuotedText(clipName.Get()).Get());
    }
    return MakeAnimInfo(clipName, *group);
}
} // namespace Graphics
