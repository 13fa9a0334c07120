#pragma once
//------------------------------------------------------------------------------
/**
    @class Properties::EnvironmentGraphicsProperty
    The batched graphics of the static environment objects, all on one
    collector entity: per object its id, GUID, world transform, graphics
    entities and each entity's matrix relative to the object.

    @class Properties::EnvironmentCollideProperty
    The batched static collide shapes of the environment objects, kept the
    same way.
*/
#include "framework/game/property.h"
#include "framework/managers/worldservices.h"
#include "engine/util/zguid.h"

namespace Properties
{
template<class ITEM> class EnvironmentObjects
{
public:
    struct Object
    {
        zString id;
        zGuid guid;
        matrix44 transform;
        Util::Array<Ptr<ITEM>> items;
        Util::Array<matrix44> localMatrices;
    };
    /// the items' matrices relative to the object are kept
    void Add(const zString& id, const zGuid& guid, const matrix44& transform, const Util::Array<Ptr<ITEM>>& items)
    {
        Object o;
        o.id = id;
        o.guid = guid;
        o.transform = transform;
        o.items = items;
        matrix44 inv = transform;
        inv.invert();
        for (IndexT i = 0; i < items.Size(); i++)
        {
            o.localMatrices.Append(items[i]->GetTransform() * inv);
        }
        this->objects.Append(o);
    }
    void Remove(const zString& id)
    {
        IndexT i = this->Find(id);
        if (InvalidIndex != i)
        {
            this->objects.EraseIndex(i);
        }
    }
    bool Has(const zString& id) const { return InvalidIndex != this->Find(id); }
    bool Has(const zGuid& guid) const { return InvalidIndex != this->Find(guid); }
    Util::Array<Ptr<ITEM>> Items(const zString& id) const
    {
        IndexT i = this->Find(id);
        return (InvalidIndex == i) ? Util::Array<Ptr<ITEM>>() : this->objects[i].items;
    }
    Util::Array<Ptr<ITEM>> Items(const zGuid& guid) const
    {
        IndexT i = this->Find(guid);
        return (InvalidIndex == i) ? Util::Array<Ptr<ITEM>>() : this->objects[i].items;
    }
    Util::Array<matrix44> LocalMatrices(const zString& id) const
    {
        IndexT i = this->Find(id);
        return (InvalidIndex == i) ? Util::Array<matrix44>() : this->objects[i].localMatrices;
    }
    int Size() const { return this->objects.Size(); }

private:
    IndexT Find(const zString& id) const
    {
        for (IndexT i = 0; i < this->objects.Size(); i++)
        {
            if (this->objects[i].id == id) return i;
        }
        return InvalidIndex;
    }
    IndexT Find(const zGuid& guid) const
    {
        for (IndexT i = 0; i < this->objects.Size(); i++)
        {
            if (this->objects[i].guid == guid) return i;
        }
        return InvalidIndex;
    }
    Util::Array<Object> objects;
};

class EnvironmentGraphicsProperty : public Game::Property
{
    FoundationDeclareClass(EnvironmentGraphicsProperty);
public:
    EnvironmentObjects<Managers::WorldServices::GfxEntity> objects;
};

class EnvironmentCollideProperty : public Game::Property
{
    FoundationDeclareClass(EnvironmentCollideProperty);
public:
    EnvironmentObjects<Managers::WorldServices::Shape> objects;
};
} // namespace Properties

FoundationRegisterClass(Properties::EnvironmentGraphicsProperty);
FoundationRegisterClass(Properties::EnvironmentCollideProperty);
