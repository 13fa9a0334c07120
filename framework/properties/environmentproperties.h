#pragma once
//------------------------------------------------------------------------------
/**
    @class Properties::EnvironmentGraphicsProperty
    The graphics entities of every static environment object of a level,
    all on the one "_Environment" batch entity of the environment entity
    manager. Each object is one entry under two keys, its id and its GUID;
    the entry keeps each graphics entity's matrix relative to the object,
    so that local matrix × object transform gives the entity's place.
    Adding attaches the entities to the graphics level (after handing them
    to the grass renderer), removing and deactivating take them out.
    Active in the live pool only.

    @class Properties::EnvironmentCollideProperty
    The static collide shapes of those objects, kept the same way. Adding
    puts each shape into the collide category "Environment" and attaches
    it to the physics level's static space.

    The entries are dense: removing one moves the last entry into its
    place and fixes that entry's index in both key maps.
*/
#include "engine/util/zguid.h"
#include "foundation/util/dictionary.h"
#include "foundation/util/stringatom.h"
#include "framework/game/property.h"
#include "framework/managers/worldservices.h"

namespace Properties
{
/// the entries of one of the two properties; ITEM is a graphics entity or a shape
template<class ITEM> class EnvironmentEntries
{
public:
    struct Entry
    {
        Util::Array<Ptr<ITEM>> items;
        /// one per item: its transform relative to the object
        Util::Array<matrix44> localMatrices;
        Util::StringAtom id;
        zGuid guid;
    };

    /// appends an entry; its local matrices come from the items' current transforms
    Entry& Add(const Util::StringAtom& id, const zGuid& guid, const matrix44& transform, const Util::Array<Ptr<ITEM>>& items);
    /// drops the entry by swapping the last one into its place; returns its items
    Util::Array<Ptr<ITEM>> Remove(const Util::StringAtom& id);
    /// InvalidIndex when absent
    IndexT IndexOf(const Util::StringAtom& id) const;
    IndexT IndexOf(const zGuid& guid) const;
    const Entry& At(IndexT i) const { return this->entries[i]; }
    SizeT Size() const { return this->entries.Size(); }
    bool IsEmpty() const { return this->entries.IsEmpty() && this->idIndexMap.IsEmpty() && this->guidIndexMap.IsEmpty(); }
    /// forgets every entry
    void Clear();

private:
    Util::Array<Entry> entries;
    Util::Dictionary<Util::StringAtom, int> idIndexMap;
    Util::Dictionary<zGuid, int> guidIndexMap;
};

//------------------------------------------------------------------------------
class EnvironmentGraphicsProperty : public Game::Property
{
    FoundationDeclareClass(EnvironmentGraphicsProperty);
public:
    typedef Managers::WorldServices::GfxEntity GfxEntity;

    /// live pool only
    int GetActiveEntityPools() const override;
    /// takes every graphics entity out of the level and forgets every entry
    void OnDeactivate() override;

    /// adds one object (a valid id); attaches its entities to the graphics level
    void AddGraphicsEntities(const zString& id, const zGuid& guid, const matrix44& transform,
                             const Util::Array<Ptr<GfxEntity>>& entities);
    /// removes one object, which must be there, and its entities from the level
    void RemoveGraphicsEntities(const zString& id);
    bool HasGraphicsEntities(const zString& id) const;
    bool HasGraphicsEntities(const zGuid& guid) const;
    /// the object's entities; it must be there
    const Util::Array<Ptr<GfxEntity>>& GetGraphicsEntities(const zString& id) const;
    const Util::Array<Ptr<GfxEntity>>& GetGraphicsEntities(const zGuid& guid) const;
    const Util::Array<matrix44>& GetLocalMatrices(const zString& id) const;
    /// the entries, for tests and the manager's bookkeeping
    const EnvironmentEntries<GfxEntity>& GetEntries() const { return this->entries; }

protected:
    ~EnvironmentGraphicsProperty() override;

private:
    EnvironmentEntries<GfxEntity> entries;
};

//------------------------------------------------------------------------------
class EnvironmentCollideProperty : public Game::Property
{
    FoundationDeclareClass(EnvironmentCollideProperty);
public:
    typedef Managers::WorldServices::Shape Shape;
    /// the collide category of every shape ("Environment")
    static const int EnvironmentCategory = 0x10000;

    /// live pool only
    int GetActiveEntityPools() const override;
    /// takes every shape out of the physics level and forgets every entry
    void OnDeactivate() override;

    /// adds one object; its shapes go into category "Environment" and into the level
    void AddShapes(const zString& id, const zGuid& guid, const matrix44& transform, const Util::Array<Ptr<Shape>>& shapes);
    /// removes one object, which must be there, and its shapes from the level
    void RemoveShapes(const zString& id);
    bool HasShapes(const zString& id) const;
    bool HasShapes(const zGuid& guid) const;
    const Util::Array<Ptr<Shape>>& GetShapes(const zString& id) const;
    const Util::Array<Ptr<Shape>>& GetShapes(const zGuid& guid) const;
    const Util::Array<matrix44>& GetLocalMatrices(const zString& id) const;
    const EnvironmentEntries<Shape>& GetEntries() const { return this->entries; }

protected:
    ~EnvironmentCollideProperty() override;

private:
    EnvironmentEntries<Shape> entries;
};
} // namespace Properties

FoundationRegisterClass(Properties::EnvironmentGraphicsProperty);
FoundationRegisterClass(Properties::EnvironmentCollideProperty);
