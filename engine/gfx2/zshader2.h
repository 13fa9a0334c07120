#pragma once
//------------------------------------------------------------------------------
/**
    @class zShader2

    The device-independent shader resource: techniques, parameters bound
    by shader-parameter name, and the begin/pass/end bracket of drawing.
    Every operation does nothing here; the render device implements them.
*/
#include "engine/gfx2/zshaderstate.h"
#include "engine/resource/zresource.h"

class matrix44;
class vector3;
class vector4;
class zShaderParams;
class zTexture2;

class zShader2 : public zResource
{
public:
    zShader2();

    virtual bool HasTechnique(const char* name) const;
    virtual bool SetTechnique(const char* name);
    /// name of the current technique, or null
    virtual const char* GetTechnique() const;
    /// true when the effect has a variable of that parameter
    virtual bool IsParameterUsed(zShaderState::Param p);
    virtual void SetBool(zShaderState::Param p, bool val);
    virtual void SetInt(zShaderState::Param p, int val);
    virtual void SetFloat(zShaderState::Param p, float val);
    virtual void SetVector4(zShaderState::Param p, const vector4& val);
    /// w becomes 1
    virtual void SetVector3(zShaderState::Param p, const vector3& val);
    virtual void SetFloat4(zShaderState::Param p, const float* val);
    virtual void SetMatrix(zShaderState::Param p, const matrix44& val);
    virtual void SetTexture(zShaderState::Param p, zTexture2* tex);
    virtual void SetBoolArray(zShaderState::Param p, const bool* array, int count);
    virtual void SetIntArray(zShaderState::Param p, const int* array, int count);
    virtual void SetFloatArray(zShaderState::Param p, const float* array, int count);
    virtual void SetFloat4Array(zShaderState::Param p, const float* array, int count);
    virtual void SetVector4Array(zShaderState::Param p, const vector4* array, int count);
    virtual void SetMatrixArray(zShaderState::Param p, const matrix44* array, int count);
    virtual void SetMatrixPointerArray(zShaderState::Param p, const matrix44** array, int count);
    /// applies a whole parameter block
    virtual void SetParams(const zShaderParams& params);
    /// starts drawing; returns the number of passes
    virtual int Begin(bool saveState);
    virtual void BeginPass(int pass);
    /// sends parameters changed inside a pass
    virtual void CommitChanges();
    virtual void EndPass();
    virtual void End();

protected:
    /// unloads when still loaded
    ~zShader2() override;
};
