#pragma once
//------------------------------------------------------------------------------
/**
    @class zArg

    One argument of a script command: a typed value. Strings, lists and
    matrices are owned by the argument; an object is held by a reference
    that reads as null once the object died.
*/
#include <cstddef>
#include "engine/kernel/zref.h"

struct zFloat4
{
    float x, y, z, w;
};

class zArg
{
public:
    enum Type
    {
        Void = 0,
        Int = 1,
        Float = 2,
        String = 3,
        Bool = 4,
        Object = 5,
        List = 6,
        Float4 = 7,
        Matrix44 = 8,
    };

    zArg();
    zArg(const zArg& rhs);
    ~zArg();
    zArg& operator=(const zArg& rhs);
    static void* operator new[](size_t size);
    static void operator delete[](void* p);

    Type GetType() const { return this->type; }
    /// presets the argument for a prototype letter
    void Reset(char letter);
    /// releases an owned value; the type becomes Void
    void Delete();

    void SetI(int i);
    void SetF(float f);
    /// stores a copy of the text, or null
    void SetS(const char* s);
    void SetB(bool b);
    void SetO(zRoot* o);
    /// takes ownership of an array made with new zArg[len]; null gives an empty list
    void SetL(zArg* l, int len);
    void SetF4(const zFloat4& f4);
    /// stores a copy of 16 floats, row by row
    void SetM44(const float* m);

    int GetI() const;
    float GetF() const;
    const char* GetS() const;
    bool GetB() const;
    zRoot* GetO() const;
    /// the list's array and its length
    int GetL(zArg*& l) const;
    const zFloat4& GetF4() const;
    const float* GetM44() const;

private:
    Type type;
    union
    {
        int i;
        float f;
        char* s;
        bool b;
        zArg* l;
        zFloat4 f4;
        float* m44;
    };
    int listLen;
    zRef<zRoot> o;
};
