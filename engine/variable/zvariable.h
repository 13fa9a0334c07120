#pragma once
//------------------------------------------------------------------------------
/**
    @class zVariable

    One typed value under a variable handle. Texts and matrices are owned
    by the variable.
*/
#include <cstdint>
#include "foundation/core/debug.h"

class matrix44;
class vector4;

class zVariable
{
public:
    typedef int Handle;
    enum { InvalidHandle = -1 };
    enum Type
    {
        Void = 0,
        Int = 1,
        Float = 2,
        Float4 = 3,
        String = 4,
        Object = 5,
        Matrix = 6,
        Vector4 = 7,
    };

    zVariable();
    zVariable(Handle h, int val);
    zVariable(Handle h, float val);
    /// Float4 when asVector4 is false, Vector4 otherwise
    zVariable(Handle h, const float val[4], bool asVector4 = false);
    zVariable(Handle h, const char* str);
    zVariable(Handle h, void* obj);
    zVariable(Handle h, const matrix44& m);
    zVariable(const zVariable& rhs);
    ~zVariable();
    /// a deep copy; any variable may be assigned to any other
    void operator=(const zVariable& rhs);

    /// frees owned data; handle -1, type Void
    void Clear();
    /// copies into a variable that holds no text or matrix
    void Copy(const zVariable& rhs);

    Handle GetHandle() const { return this->handle; }
    Type GetType() const { return this->type; }
    void SetInt(int val);
    int GetInt() const;
    void SetFloat(float val);
    float GetFloat() const;
    void SetFloat4(const float val[4]);
    const float* GetFloat4() const;
    void SetVector4(const float val[4]);
    const float* GetVector4() const;
    void SetString(const char* str);
    const char* GetString() const;
    void SetObj(void* obj);
    void* GetObj() const;
    void SetMatrix(const matrix44& m);
    const matrix44& GetMatrix() const;
    /// the value area as four floats, whatever the type
    const float* GetValueArea() const { return this->f4; }

private:
    Handle handle;
    Type type;
    union
    {
        int intVal;
        float floatVal;
        float f4[4];
        char* stringVal;
        void* objectVal;
        matrix44* matrixVal;
    };
};
