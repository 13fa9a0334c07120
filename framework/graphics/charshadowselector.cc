//------------------------------------------------------------------------------
//  charshadowselector.cc
//------------------------------------------------------------------------------
#include "framework/graphics/charshadowselector.h"
#include <algorithm>
#include "foundation/core/debug.h"
#include "framework/graphics/charentity.h"

namespace Graphics
{
// Gathers the characters drawn in a frame and takes the shadows from those farthest from the point
// of interest. Begin opens the frame and stores the reference point, AddCharEntity appends each
// visible character with a distance-based priority, and End sorts, clears flags and empties the
// lists. Outside such a frame AddCharEntity and End return without effect. ShadowVisible is only
// cleared here and never set, so a character that comes nearer again gets its shadow back only
// once other code raises the flag.
FoundationImplementClass(Graphics::CharShadowSelector, Foundation::RefCounted);

CharShadowSelector* CharShadowSelector::Singleton = 0;

//------------------------------------------------------------------------------
CharShadowSelector::CharShadowSelector() :
    inFrame(false),
    maxShadowCasters(0),
    entries(0, 8),
    priorityIndexMap(0, 8)
{
    z_assert(0 == Singleton);
    Singleton = this;
}

//------------------------------------------------------------------------------
CharShadowSelector::~CharShadowSelector()
{
    // Entries hold references to characters, so the selector must not be destroyed between a
    // registration and the matching End.
    z_assert(this->entries.IsEmpty());
    z_assert(this->priorityIndexMap.IsEmpty());
    z_assert(Singleton);
    Singleton = 0;
}

//------------------------------------------------------------------------------
CharShadowSelector*
CharShadowSelector::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
void
CharShadowSelector::Begin(const vector3& poi)
{
    this->inFrame = true;
    this->pointOfInterest = poi;
    this->entries.Clear();
    this->priorityIndexMap.Clear();
}

//------------------------------------------------------------------------------
float
CharShadowSelector::ComputePriority(CharEntity* charEntity) const
{
    vector3 d = charEntity->GetTransform().pos_component() - this->pointOfInterest;
    float len = d.len();
    // With the point of interest at the origin, a character at (3, 0, 4) gets 5 + 0.01 = 5.01.
    return ((len < 0.0f) ? -len : len) + 0.01f;
}

//------------------------------------------------------------------------------
void
CharShadowSelector::AddCharEntity(CharEntity* charEntity, const Util::Array<Ptr<Entity>>& attachments)
{
    if (!this->inFrame)
    {
        return;
    }
    z_assert_as(0 != charEntity, "charEntity.isvalid()");
    // A character whose shape is hidden is left out, so it doesn't use up one of the shadow
    // places.
    if (!charEntity->GetRenderContext().GetFlag(zRenderContext::ShapeVisible))
    {
        return;
    }
    Entry entry;
    entry.charEntity = charEntity;
    entry.attachments = attachments;
    this->entries.Append(entry);
    PriorityIndex p;
    p.priority = this->ComputePriority(charEntity);
    // The index is taken after the append, so the first entry gets 0. It leads from the sorted
    // pair back to its entry.
    p.index = this->entries.Size() - 1;
    this->priorityIndexMap.Append(p);
}

//------------------------------------------------------------------------------
void
CharShadowSelector::End()
{
    if (!this->inFrame)
    {
        return;
    }
    // Only the small pairs are sorted; the entries stay in place, which keeps the stored indices
    // valid.
    std::sort(this->priorityIndexMap.Begin(), this->priorityIndexMap.End());
    // With maxShadowCasters at 2 and five entries, sorted positions 0 and 1 keep their shadows and
    // 2 to 4 lose them. With two entries or fewer the loop doesn't run.
    for (int i = this->maxShadowCasters; i < this->priorityIndexMap.Size(); i++)
    {
        Entry& entry = this->entries[this->priorityIndexMap[i].index];
        entry.charEntity->GetRenderContext().SetFlag(zRenderContext::ShadowVisible, false);
        for (int j = 0; j < entry.attachments.Size(); j++)
        {
            entry.attachments[j]->GetRenderContext().SetFlag(zRenderContext::ShadowVisible, false);
        }
    }
    this->entries.Clear();
    this->priorityIndexMap.Clear();
    this->inFrame = false;
}
} // namespace Graphics
