#pragma once
//------------------------------------------------------------------------------
/**
    @class Foundation::Rtti

    The static type record of a framework class: name, creator, parent
    record and instance size. Records are made by static initialisers and
    are not entered into any factory; instances come from the creator.
*/
namespace Foundation
{
class RefCounted;

class Rtti
{
public:
    typedef RefCounted* (*Creator)();

    /// parent is null only for Foundation::RefCounted, creator null for
    /// classes made only by their own Create
    Rtti(const char* className, Creator creatorFunc, const Rtti* parentClass, int instSize);

    bool operator==(const Rtti& rhs) const { return this == &rhs; }
    bool operator!=(const Rtti& rhs) const { return this != &rhs; }

    const char* GetName() const { return this->name; }
    Creator GetCreator() const { return this->creator; }
    const Rtti* GetParent() const { return this->parent; }
    int GetInstanceSize() const { return this->instanceSize; }
    /// true when this record or one of its ancestors is other
    bool IsDerivedFrom(const Rtti& other) const;

    /// memory for one instance, from the Object heap
    void* AllocInstanceMemory() const;
    /// give instance memory back
    void FreeInstanceMemory(void* ptr) const;

private:
    Rtti(const Rtti&) = delete;
    void operator=(const Rtti&) = delete;

    const char* name;
    Creator creator;
    const Rtti* parent;
    int instanceSize;
};
} // namespace Foundation
