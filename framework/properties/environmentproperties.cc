//------------------------------------------------------------------------------
//  environmentproperties.cc
//------------------------------------------------------------------------------
#include "framework/properties/environmentproperties.h"
#include "framework/game/entity.h"

namespace Properties
{
// Files the graphics entities and collide shapes of environment objects under an id and a GUID,
// and keeps the world services in step with what is filed. Both properties delegate the
// bookkeeping to EnvironmentEntries: adding stores the entry first and then attaches its items,
// removing takes the entry out first and then passes the returned items to the services. The two
// key maps hold indices into the entry array, so Add, Remove and Clear change the array and both
// maps together. Deactivation empties all three, which the destructors assert.
FoundationImplementClass(Properties::EnvironmentGraphicsProperty, Game::Property);
FoundationImplementClass(Properties::EnvironmentCollideProperty, Game::Property);

using Managers::WorldServices;

namespace
{
/// erases the pair of that key and value
template<class KEY>
void
ErasePair(Util::Dictionary<KEY, int>& map, const KEY& key, int value)
{
    for (IndexT i = 0; i < map.Size(); i++)
    {
        // Equality is built from operator< alone. The value must match too, because a key can
        // occur more than once: with the nil GUID stored for entries 0 and 3, removing entry 3
        // must erase the pair (nil, 3) and leave (nil, 0).
        if (map.ValueAtIndex(i) == value && !(map.KeyAtIndex(i) < key) && !(key < map.KeyAtIndex(i)))
        {
            map.EraseAtIndex(i);
            return;
        }
    }
    // A negated string literal is false, so reaching this line fires the assertion: the maps no
    // longer agree with the entry array.
    z_assert(!"key and index in the map");
}
} // namespace

//------------------------------------------------------------------------------
template<class ITEM>
typename EnvironmentEntries<ITEM>::Entry&
EnvironmentEntries<ITEM>::Add(const Util::StringAtom& id, const zGuid& guid, const matrix44& transform,
                              const Util::Array<Ptr<ITEM>>& items)
{
    Entry entry;
    entry.items = items;
    entry.id = id;
    entry.guid = guid;
    this->entries.Append(entry);
    // The new entry's place in the array, which both maps store: the third entry gets index 2. No
    // check for an existing id or GUID is made, so a repeated key gets a second pair.
    const int index = this->entries.Size() - 1;
    this->idIndexMap.Add(id, index);
    this->guidIndexMap.Add(guid, index);

    // a singular transform stays as it is
    matrix44 inverse = transform;
    inverse.invert_simple();
    Entry& added = this->entries[index];
    for (IndexT i = 0; i < items.Size(); i++)
    {
        // Takes the item's world matrix back into object space, so items must already be in place
        // when they are added. Without rotation, an object at x = 10 and an item at x = 12 give a
        // local x of 2, and 2 + 10 leads back to 12.
        matrix44 local = items[i]->GetTransform();
        local.mult_simple(inverse);
        added.localMatrices.Append(local);
    }
    // Refers to an element of the array, so it is good only until entries are next added or
    // removed.
    return added;
}

template<class ITEM>
Util::Array<Ptr<ITEM>>
EnvironmentEntries<ITEM>::Remove(const Util::StringAtom& id)
{
    const int entryIndex = this->IndexOf(id);
    z_assert(InvalidIndex != entryIndex);
    // A copy, since the entry is overwritten or erased below while the caller still needs the
    // items to take them out of the level.
    Util::Array<Ptr<ITEM>> items = this->entries[entryIndex].items;
    // keys may repeat (objects without a GUID share the nil one): erase this entry's pairs
    ErasePair(this->idIndexMap, id, entryIndex);
    // The GUID is read from the entry itself, so this has to come before the swap replaces it.
    ErasePair(this->guidIndexMap, this->entries[entryIndex].guid, entryIndex);

    // swap the last entry into the hole; its index in the maps is the new count
    const int last = this->entries.Size() - 1;
    // With entries A, B, C, D, removing B (index 1) copies D from 3 to 1 and shrinks the array to
    // 3; the pairs holding 3 must then hold 1. An index kept outside the maps may therefore mean
    // another entry after a removal.
    if (entryIndex != last)
    {
        this->entries[entryIndex] = this->entries[last];
    }
    this->entries.EraseIndex(last);
    const int moved = this->entries.Size();
    for (IndexT i = 0; i < this->idIndexMap.Size(); i++)
    {
        // An index occurs once per map, so the first hit ends the search. If the last entry was
        // the one removed, its pair is already gone and nothing matches.
        if (this->idIndexMap.ValueAtIndex(i) == moved)
        {
            // Changes the value and not the key, so the dictionary's order by key is unaffected.
            this->idIndexMap.ValueAtIndex(i) = entryIndex;
            break;
        }
    }
    for (IndexT i = 0; i < this->guidIndexMap.Size(); i++)
    {
        if (this->guidIndexMap.ValueAtIndex(i) == moved)
        {
            this->guidIndexMap.ValueAtIndex(i) = entryIndex;
            break;
        }
    }
    return items;
}

template<class ITEM>
IndexT
EnvironmentEntries<ITEM>::IndexOf(const Util::StringAtom& id) const
{
    IndexT i = this->idIndexMap.FindIndex(id);
    // FindIndex yields a position in the map, which is sorted by key; the value stored there is
    // the index into the entry array. When keys repeat, the result is one of the matching entries.
    return (InvalidIndex == i) ? InvalidIndex : this->idIndexMap.ValueAtIndex(i);
}

template<class ITEM>
IndexT
EnvironmentEntries<ITEM>::IndexOf(const zGuid& guid) const
{
    IndexT i = this->guidIndexMap.FindIndex(guid);
    return (InvalidIndex == i) ? InvalidIndex : this->guidIndexMap.ValueAtIndex(i);
}

template<class ITEM>
void
EnvironmentEntries<ITEM>::Clear()
{
    this->entries.Clear();
    this->idIndexMap.Clear();
    this->guidIndexMap.Clear();
}

// The member templates are defined in this source file, so other sources can link only against the
// instantiations made here. Another ITEM type needs its own line.
template class EnvironmentEntries<WorldServices::GfxEntity>;
template class EnvironmentEntries<WorldServices::Shape>;

namespace
{
/// the atom of an id; the empty text has none
Util::StringAtom
Atom(const zString& id)
{
    return id.IsValid() ? Util::StringAtom(id.Get()) : Util::StringAtom();
}
} // namespace

//------------------------------------------------------------------------------
EnvironmentGraphicsProperty::~EnvironmentGraphicsProperty()
{
    // Holds only if the array and both maps are empty, so a property that still has entries must
    // be deactivated before it is destroyed.
    z_assert(this->entries.IsEmpty());
}

int
EnvironmentGraphicsProperty::GetActiveEntityPools() const
{
    return Game::Entity::LivePool;
}

void
EnvironmentGraphicsProperty::OnDeactivate()
{
    WorldServices* services = WorldServices::Instance();
    for (IndexT i = 0; i < this->entries.Size(); i++)
    {
        const Util::Array<Ptr<GfxEntity>>& items = this->entries.At(i).items;
        for (IndexT k = 0; k < items.Size(); k++)
        {
            // Goes through the stored items, so it has to run before Clear drops them.
            services->RemoveGraphicsEntity(items[k].get());
        }
    }
    this->entries.Clear();
    Game::Property::OnDeactivate();
}

void
EnvironmentGraphicsProperty::AddGraphicsEntities(const zString& id, const zGuid& guid, const matrix44& transform,
                                                 const Util::Array<Ptr<GfxEntity>>& entities)
{
    z_assert(id.IsValid());
    this->entries.Add(Atom(id), guid, transform, entities);
    WorldServices* services = WorldServices::Instance();
    for (IndexT i = 0; i < entities.Size(); i++)
    {
        // A loop of its own, so that every entity of the object has been through the grass setup
        // before the first one is attached.
        services->SetupGrassForEntity(entities[i].get());
    }
    for (IndexT i = 0; i < entities.Size(); i++)
    {
        services->AttachGraphicsEntity(entities[i].get());
    }
}

void
EnvironmentGraphicsProperty::RemoveGraphicsEntities(const zString& id)
{
    z_assert(id.IsValid());
    z_assert(this->HasGraphicsEntities(id));
    // From here on the id is no longer found; the returned array keeps the items at hand for the
    // loop below.
    Util::Array<Ptr<GfxEntity>> items = this->entries.Remove(Atom(id));
    for (IndexT i = 0; i < items.Size(); i++)
    {
        WorldServices::Instance()->RemoveGraphicsEntity(items[i].get());
    }
}

bool
EnvironmentGraphicsProperty::HasGraphicsEntities(const zString& id) const
{
    z_assert(id.IsValid());
    return InvalidIndex != this->entries.IndexOf(Atom(id));
}

bool
EnvironmentGraphicsProperty::HasGraphicsEntities(const zGuid& guid) const
{
    z_assert(guid.IsValid());
    return InvalidIndex != this->entries.IndexOf(guid);
}

const Util::Array<Ptr<WorldServices::GfxEntity>>&
EnvironmentGraphicsProperty::GetGraphicsEntities(const zString& id) const
{
    z_assert(this->HasGraphicsEntities(id));
    // Returns a reference into the entry, not a copy. Adding or removing an object can move or
    // replace that entry, so fetch it again afterwards.
    return this->entries.At(this->entries.IndexOf(Atom(id))).items;
}

const Util::Array<Ptr<WorldServices::GfxEntity>>&
EnvironmentGraphicsProperty::GetGraphicsEntities(const zGuid& guid) const
{
    z_assert(this->HasGraphicsEntities(guid));
    return this->entries.At(this->entries.IndexOf(guid)).items;
}

const Util::Array<matrix44>&
EnvironmentGraphicsProperty::GetLocalMatrices(const zString& id) const
{
    z_assert(this->HasGraphicsEntities(id));
    // Matrix k belongs to item k of GetGraphicsEntities for the same id, as Add fills both in the
    // same order.
    return this->entries.At(this->entries.IndexOf(Atom(id))).localMatrices;
}

//------------------------------------------------------------------------------
EnvironmentCollideProperty::~EnvironmentCollideProperty()
{
    z_assert(this->entries.IsEmpty());
}

int
EnvironmentCollideProperty::GetActiveEntityPools() const
{
    return Game::Entity::LivePool;
}

void
EnvironmentCollideProperty::OnDeactivate()
{
    WorldServices* services = WorldServices::Instance();
    for (IndexT i = 0; i < this->entries.Size(); i++)
    {
        const Util::Array<Ptr<Shape>>& items = this->entries.At(i).items;
        for (IndexT k = 0; k < items.Size(); k++)
        {
            services->RemoveStaticShape(items[k].get());
        }
    }
    this->entries.Clear();
    Game::Property::OnDeactivate();
}

void
EnvironmentCollideProperty::AddShapes(const zString& id, const zGuid& guid, const matrix44& transform,
                                      const Util::Array<Ptr<Shape>>& shapes)
{
    this->entries.Add(Atom(id), guid, transform, shapes);
    WorldServices* services = WorldServices::Instance();
    for (IndexT i = 0; i < shapes.Size(); i++)
    {
        // Overwrites whatever category the caller had set, and does so before attaching so that
        // the shape enters the level in its final category.
        shapes[i]->categoryBits = EnvironmentCategory;
        services->AttachStaticShape(shapes[i].get());
    }
}

void
EnvironmentCollideProperty::RemoveShapes(const zString& id)
{
    z_assert(this->HasShapes(id));
    Util::Array<Ptr<Shape>> items = this->entries.Remove(Atom(id));
    for (IndexT i = 0; i < items.Size(); i++)
    {
        WorldServices::Instance()->RemoveStaticShape(items[i].get());
    }
}

bool
EnvironmentCollideProperty::HasShapes(const zString& id) const
{
    return InvalidIndex != this->entries.IndexOf(Atom(id));
}

bool
EnvironmentCollideProperty::HasShapes(const zGuid& guid) const
{
    return InvalidIndex != this->entries.IndexOf(guid);
}

const Util::Array<Ptr<WorldServices::Shape>>&
EnvironmentCollideProperty::GetShapes(const zString& id) const
{
    z_assert(this->HasShapes(id));
    return this->entries.At(this->entries.IndexOf(Atom(id))).items;
}

const Util::Array<Ptr<WorldServices::Shape>>&
EnvironmentCollideProperty::GetShapes(const zGuid& guid) const
{
    z_assert(this->HasShapes(guid));
    return this->entries.At(this->entries.IndexOf(guid)).items;
}

const Util::Array<matrix44>&
EnvironmentCollideProperty::GetLocalMatrices(const zString& id) const
{
    z_assert(this->HasShapes(id));
    // Parallel to GetShapes: the matrix at k is that of the shape at k, relative to the object's
    // transform at the time of adding.
    return this->entries.At(this->entries.IndexOf(Atom(id))).localMatrices;
}
} // namespace Properties
