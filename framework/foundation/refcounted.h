#pragma once
//------------------------------------------------------------------------------
/**
    @class Foundation::RefCounted

    The base of every framework object. The first three virtual operations
    of every subclass are GetRtti, OnCreated and the destructor, in that
    order. The reference count is a plain integer: framework objects live
    on the main thread. An object is destroyed only by the Release that
    brings its count to 0; a count of 0 right after Create is normal.

    A class puts FoundationDeclareClass(type) (or FoundationDeclareAbstractClass)
    in its body and FoundationImplementClass(type, baseType) (or
    FoundationImplementAbstractClass) in its source file, with the
    namespace-qualified type name. That gives it its type record RTTI,
    GetRtti, allocation through the record, and for concrete classes Create
    and RegisterWithFactory. A class that data may name by its class name
    puts FoundationRegisterClass(qualified type) in its header, after the
    class.
*/
#include "framework/foundation/rtti.h"
#include "foundation/core/ptr.h"
#include <cstddef>

namespace Foundation
{
class RefCounted
{
public:
    static Rtti RTTI;
    static RefCounted* FactoryCreator();
    /// new object, reference count 0
    static RefCounted* Create();
    static bool RegisterWithFactory();

    RefCounted();

    /// the record of the object's class
    virtual const Rtti* GetRtti() const;
    /// run by Create right after construction
    virtual void OnCreated();

    /// one more owner
    void AddRef();
    /// one owner less; destroys the object at zero
    void Release();
    int GetRefCount() const { return this->refCount; }

    /// true when the object's class is rtti or derives from it
    bool IsA(const Rtti& rtti) const;
    /// true when the object's class is exactly rtti
    bool IsInstanceOf(const Rtti& rtti) const;
    /// the class name of the object's record
    const zString& GetClassName() const { return this->GetRtti()->GetName(); }

    static void* operator new(size_t size);
    static void operator delete(void* p);

protected:
    virtual ~RefCounted();

private:
    RefCounted(const RefCounted&) = delete;
    void operator=(const RefCounted&) = delete;

    int refCount;
};
} // namespace Foundation

#define FOUNDATION_CONCAT_INNER(a, b) a##b
#define FOUNDATION_CONCAT(a, b) FOUNDATION_CONCAT_INNER(a, b)

#define FoundationDeclareAbstractClass(type) \
public: \
    static Foundation::Rtti RTTI; \
    virtual const Foundation::Rtti* GetRtti() const override; \
private:

#define FoundationDeclareClass(type) \
public: \
    static Foundation::Rtti RTTI; \
    static Foundation::RefCounted* FactoryCreator(); \
    static type* Create(); \
    static bool RegisterWithFactory(); \
    virtual const Foundation::Rtti* GetRtti() const override; \
    static void* operator new(size_t size) { return RTTI.AllocInstanceMemory(size); } \
    static void operator delete(void* p) { RTTI.FreeInstanceMemory(p); } \
private:

#define FoundationImplementAbstractClass(type, baseType) \
    Foundation::Rtti type::RTTI(#type, 0, &baseType::RTTI, 0); \
    const Foundation::Rtti* type::GetRtti() const { return &type::RTTI; }

#define FoundationImplementClass(type, baseType) \
    Foundation::Rtti type::RTTI(#type, type::FactoryCreator, &baseType::RTTI, sizeof(type)); \
    Foundation::RefCounted* type::FactoryCreator() { return type::Create(); } \
    type* type::Create() \
    { \
        type* obj = new type(); \
        obj->OnCreated(); \
        return obj; \
    } \
    bool type::RegisterWithFactory() \
    { \
        return Foundation::Factory::RegisterClass(&type::RTTI, #type); \
    } \
    const Foundation::Rtti* type::GetRtti() const { return &type::RTTI; }

/// registers a class with the factory from every unit that includes its header
#define FoundationRegisterClass(type) \
    static const bool FOUNDATION_CONCAT(foundationRegistered_, __COUNTER__) [[maybe_unused]] = \
        type::RegisterWithFactory();

#include "framework/foundation/factory.h"
