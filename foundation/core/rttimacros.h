#pragma once
//------------------------------------------------------------------------------
/**
    Declaring and registering a class with its type record.

    In the class body:      DeclareClass(MyClass);
                            (DeclareAbstractClass for classes without creator)
    In the source file:     ImplementClass(NS::MyClass, 'MYCL', NS::Base);
                            (ImplementAbstractClass likewise)

    Objects of a declared class live on the Object Heap; Create() makes one
    with reference count 0, which the caller's Ptr takes over.
*/
#include "foundation/memory/memory.h"
#include <cstddef>

#define DeclareAbstractClass(type) \
public: \
    void* operator new(size_t size) \
    { \
        return Memory::Alloc(Memory::ObjectHeap, size); \
    } \
    void operator delete(void* p) \
    { \
        Memory::Free(Memory::ObjectHeap, p); \
    } \
    static Core::Rtti RTTI; \
    virtual const Core::Rtti* GetRtti() const; \
private:

#define DeclareClass(type) \
public: \
    void* operator new(size_t size) \
    { \
        return Memory::Alloc(Memory::ObjectHeap, size); \
    } \
    void operator delete(void* p) \
    { \
        Memory::Free(Memory::ObjectHeap, p); \
    } \
    static Core::Rtti RTTI; \
    static Core::RefCounted* FactoryCreator(); \
    static type* Create(); \
    virtual const Core::Rtti* GetRtti() const; \
private:

#define ImplementClass(type, fourcc, baseType) \
    Core::Rtti type::RTTI(#type, fourcc, type::FactoryCreator, &baseType::RTTI, sizeof(type)); \
    Core::RefCounted* type::FactoryCreator() { return type::Create(); } \
    type* type::Create() { return new type(); } \
    const Core::Rtti* type::GetRtti() const { return &type::RTTI; }

#define ImplementAbstractClass(type, fourcc, baseType) \
    Core::Rtti type::RTTI(#type, fourcc, 0, &baseType::RTTI, sizeof(type)); \
    const Core::Rtti* type::GetRtti() const { return &type::RTTI; }

#define ImplementRootClass(type, fourcc) \
    Core::Rtti type::RTTI(#type, fourcc, type::FactoryCreator, 0, sizeof(type)); \
    Core::RefCounted* type::FactoryCreator() { return type::Create(); } \
    type* type::Create() { return new type(); } \
    const Core::Rtti* type::GetRtti() const { return &type::RTTI; }
