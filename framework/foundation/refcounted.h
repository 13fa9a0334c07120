#pragma once
//------------------------------------------------------------------------------
/**
    @class Foundation::RefCounted

    The base of the framework's reference-counted objects. The first three
    virtual operations of every subclass are GetRtti, OnCreated and the
    destructor, in that order. Instances live in their type record's
    instance memory and are held through Ptr.

    A subclass puts FoundationDeclareClass(type) in its body and
    FoundationImplementClass(type, baseType) in its source file; that gives
    it a type record, GetRtti and a Create that constructs the object in
    the record's instance memory and calls OnCreated.
*/
#include "framework/foundation/rtti.h"
#include <cstddef>
#include <new>

namespace Foundation
{
class RefCounted
{
public:
    static Rtti RTTI;

    RefCounted();

    /// the object's type record
    virtual const Rtti* GetRtti() const;
    /// called by the creator right after construction
    virtual void OnCreated();

    /// one more owner
    void AddRef();
    /// one owner less; destroys the object at zero
    void Release();
    int GetRefCount() const { return this->refCount; }

    /// true when the object's class is rtti or derived from it
    bool IsA(const Rtti& rtti) const;

    /// instance memory is handed back to the Object heap, where
    /// Rtti::AllocInstanceMemory took it from
    void operator delete(void* p);

protected:
    virtual ~RefCounted();

private:
    RefCounted(const RefCounted&) = delete;
    void operator=(const RefCounted&) = delete;

    volatile int refCount;
};
} // namespace Foundation

#define FoundationDeclareClass(type) \
public: \
    static Foundation::Rtti RTTI; \
    static Foundation::RefCounted* FactoryCreator(); \
    static type* Create(); \
    virtual const Foundation::Rtti* GetRtti() const override; \
private:

#define FoundationImplementClass(type, baseType) \
    Foundation::Rtti type::RTTI(#type, type::FactoryCreator, &baseType::RTTI, sizeof(type)); \
    Foundation::RefCounted* type::FactoryCreator() { return type::Create(); } \
    type* type::Create() \
    { \
        type* obj = new (type::RTTI.AllocInstanceMemory()) type(); \
        obj->OnCreated(); \
        return obj; \
    } \
    const Foundation::Rtti* type::GetRtti() const { return &type::RTTI; }
