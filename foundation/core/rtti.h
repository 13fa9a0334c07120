#pragma once
//------------------------------------------------------------------------------
/**
    @class Core::Rtti

    The static type record of one class: name, four-character code, creator,
    parent record and instance size. Records register themselves with the
    factory when they are constructed.
*/
#include "foundation/util/fourcc.h"
#include "foundation/util/string.h"
#include <cstddef>

namespace Core
{
class RefCounted;

class Rtti
{
public:
    typedef RefCounted* (*Creator)();

    /// record of a class; parentClass is null only for Core::RefCounted,
    /// creatorFunc null for abstract classes
    Rtti(const char* className, Util::FourCC fcc, Creator creatorFunc, const Rtti* parentClass, int instSize);
    ~Rtti();

    bool operator==(const Rtti& rhs) const { return this == &rhs; }
    bool operator!=(const Rtti& rhs) const { return this != &rhs; }

    /// namespace-qualified class name
    const Util::String& GetName() const;
    Util::FourCC GetFourCC() const;
    const Rtti* GetParent() const;
    Creator GetCreator() const;
    int GetInstanceSize() const;

    /// new object of the class, reference count 0; fatal for abstract classes
    RefCounted* Create() const;
    /// true when this record or one of its ancestors is the given class
    bool IsDerivedFrom(const Rtti& other) const;
    bool IsDerivedFrom(const Util::String& className) const;
    bool IsDerivedFrom(Util::FourCC classFourCC) const;

    /// instance memory from the Object Heap
    void* AllocInstanceMemory() const;
    void FreeInstanceMemory(void* ptr) const;

private:
    Rtti(const Rtti&) = delete;
    void operator=(const Rtti&) = delete;

    Util::String name;
    const Rtti* parent;
    Util::FourCC fourCC;
    Creator creator;
    int instanceSize;
};

inline const Util::String& Rtti::GetName() const { return this->name; }
inline Util::FourCC Rtti::GetFourCC() const { return this->fourCC; }
inline const Rtti* Rtti::GetParent() const { return this->parent; }
inline Rtti::Creator Rtti::GetCreator() const { return this->creator; }
inline int Rtti::GetInstanceSize() const { return this->instanceSize; }
} // namespace Core
