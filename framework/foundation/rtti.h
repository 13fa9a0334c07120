#pragma once
//------------------------------------------------------------------------------
/**
    @class Foundation::Rtti

    The static type record of a framework class: namespace-qualified name,
    parent record, creator and instance size, plus the number of live
    instances. Instances take their memory through their own class's record,
    so a record counts objects of exactly its class. Records join the global
    type list when their first instance is allocated; only the instance
    dumps read that list.
*/
#include "engine/util/zstring.h"
#include <cstddef>

namespace Foundation
{
class RefCounted;

class Rtti
{
public:
    typedef RefCounted* (*Creator)();

    /// parent is null only for Foundation::RefCounted; a class that cannot
    /// be instantiated has no creator and instance size 0
    Rtti(const char* className, Creator creatorFunc, const Rtti* parentClass, int instSize);

    bool operator==(const Rtti& rhs) const { return this == &rhs; }
    bool operator!=(const Rtti& rhs) const { return this != &rhs; }

    const zString& GetName() const { return this->className; }
    Creator GetCreator() const { return this->creator; }
    const Rtti* GetParent() const { return this->parentClass; }
    int GetInstanceSize() const { return this->instanceSize; }
    /// instances allocated through this record and not yet freed
    int GetNumInstances() const { return this->numInstances; }
    /// true when this record or one of its ancestors is other
    bool IsDerivedFrom(const Rtti& other) const;

    /// new instance through the creator, reference count 0; fatal without one
    RefCounted* Create() const;

    /// memory for one instance from the Object heap; counts the instance.
    /// A subclass without a record of its own (a template instance) asks
    /// for its larger size through its base's record.
    void* AllocInstanceMemory(size_t size = 0);
    /// gives instance memory back and uncounts the instance
    void FreeInstanceMemory(void* ptr);

    /// remembers every listed record's instance count
    static void MarkInstanceCounts();
    /// prints the records whose count grew by at least minChange since the mark
    static void DumpInstanceCountChanges(int minChange);
    /// prints the records with at least minCount live instances
    static void DumpInstanceCounts(int minCount);

private:
    Rtti(const Rtti&) = delete;
    void operator=(const Rtti&) = delete;
    void AddToRttiArray();

    zString className;
    const Rtti* parentClass;
    Creator creator;
    int instanceSize;
    bool isAddedToRttiArray;
    int numInstances;
    int markedNumInstances;
};
} // namespace Foundation
