/*
 * Each reference is itself a list node: pointing it at an object enters it in that object's
 * refList, and clearing or retargeting takes it out again. The untyped base does this linking,
 * while the template adds only typed access.
 */
#pragma once
//------------------------------------------------------------------------------
/**
    @class zRef

    A reference to a tree object that does not own it and empties itself
    when the object dies.
*/
#include "engine/kernel/zroot.h"

class zRefBase : public zNode
{
public:
    zRefBase() : targetObject(0) {}
    // Leaving the list here keeps the target from holding a node whose memory is gone.
    ~zRefBase() { this->invalidate(); z_assert(!this->IsLinked()); }
    /// unlinks from the target and clears it
    void invalidate();
    bool isvalid() const { return 0 != this->targetObject; }

protected:
    void setTarget(zRoot* obj);
    zRoot* targetObject;
};

//------------------------------------------------------------------------------
inline void
zRefBase::invalidate()
{
    // An empty reference is in no list, so a repeated call does nothing.
    if (this->IsLinked())
    {
        this->Remove();
    }
    this->targetObject = 0;
}

//------------------------------------------------------------------------------
inline void
zRefBase::setTarget(zRoot* obj)
{
    // Must come first, since a node can sit in only one list at a time.
    this->invalidate();
    this->targetObject = obj;
    if (obj)
    {
        obj->refList.AddTail(this);
    }
}

//------------------------------------------------------------------------------
template<class TYPE> class zRef : public zRefBase
{
public:
    zRef() {}
    explicit zRef(TYPE* obj) { this->set(obj); }
    // The copy enters the list as its own node; the links of rhs are not copied.
    zRef(const zRef<TYPE>& rhs) : zRefBase() { this->set(rhs.get_unsafe()); }
    void operator=(const zRef<TYPE>& rhs) { this->set(rhs.get_unsafe()); }
    void operator=(TYPE* obj) { this->set(obj); }
    void set(TYPE* obj) { this->setTarget(obj); }
    TYPE* get() const;
    // The cast is unchecked, so TYPE has to match the object stored.
    TYPE* operator->() const { return this->get(); }
    /// the target or null, without asserting
    TYPE* get_unsafe() const { return (TYPE*)this->targetObject; }
};

//------------------------------------------------------------------------------
template<class TYPE> TYPE*
zRef<TYPE>::get() const
{
    z_assert2(this->targetObject, "Null pointer access through zRef!");
    return (TYPE*)this->targetObject;
}
