#pragma once
//------------------------------------------------------------------------------
/**
    @class Ptr

    Smart pointer to a Core::RefCounted object. A non-empty Ptr owns one
    reference. Access through an empty one is a fatal assertion.
*/
#include "foundation/core/debug.h"

template<class TYPE>
class Ptr
{
public:
    Ptr() : ptr(0) {}
    Ptr(TYPE* p) : ptr(p)
    {
        if (0 != this->ptr) this->ptr->AddRef();
    }
    Ptr(const Ptr<TYPE>& p) : ptr(p.ptr)
    {
        if (0 != this->ptr) this->ptr->AddRef();
    }
    /// from a Ptr of a derived class
    template<class OTHER>
    Ptr(const Ptr<OTHER>& p) : ptr(p.get_unsafe())
    {
        if (0 != this->ptr) this->ptr->AddRef();
    }
    Ptr(Ptr<TYPE>&& p) noexcept : ptr(p.ptr)
    {
        p.ptr = 0;
    }
    ~Ptr()
    {
        if (0 != this->ptr)
        {
            this->ptr->Release();
            this->ptr = 0;
        }
    }

    void operator=(const Ptr<TYPE>& rhs)
    {
        this->assign(rhs.ptr);
    }
    void operator=(TYPE* rhs)
    {
        this->assign(rhs);
    }
    void operator=(Ptr<TYPE>&& rhs) noexcept
    {
        if (this != &rhs)
        {
            TYPE* old = this->ptr;
            this->ptr = rhs.ptr;
            rhs.ptr = 0;
            if (0 != old) old->Release();
        }
    }

    bool operator==(const Ptr<TYPE>& rhs) const { return this->ptr == rhs.ptr; }
    bool operator!=(const Ptr<TYPE>& rhs) const { return this->ptr != rhs.ptr; }
    bool operator==(const TYPE* rhs) const { return this->ptr == rhs; }
    bool operator!=(const TYPE* rhs) const { return this->ptr != rhs; }
    /// with a pointer of a related class
    template<class OTHER>
    bool operator==(const OTHER* rhs) const { return this->ptr == rhs; }
    template<class OTHER>
    bool operator!=(const OTHER* rhs) const { return this->ptr != rhs; }

    TYPE* operator->() const
    {
        z_assert2(this->ptr, "NULL pointer access in Ptr::operator->()!");
        return this->ptr;
    }
    TYPE& operator*() const
    {
        z_assert2(this->ptr, "NULL pointer access in Ptr::operator*()!");
        return *this->ptr;
    }
    operator TYPE*() const
    {
        z_assert2(this->ptr, "NULL pointer access in Ptr::operator TYPE*()!");
        return this->ptr;
    }
    TYPE* get() const
    {
        z_assert2(this->ptr, "NULL pointer access in Ptr::get()!");
        return this->ptr;
    }
    /// the pointer without a test; may be null
    TYPE* get_unsafe() const
    {
        return this->ptr;
    }
    /// true when not empty
    bool isvalid() const
    {
        return 0 != this->ptr;
    }
    /// the same object as a Ptr of a derived class (the caller knows the class)
    template<class DERIVED>
    const Ptr<DERIVED>& downcast() const
    {
        return *reinterpret_cast<const Ptr<DERIVED>*>(this);
    }

private:
    void assign(TYPE* p)
    {
        if (p != this->ptr)
        {
            TYPE* old = this->ptr;
            this->ptr = p;
            if (0 != p) p->AddRef();
            if (0 != old) old->Release();
        }
    }

    TYPE* ptr;
};
