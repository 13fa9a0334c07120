//------------------------------------------------------------------------------
//  zshader2.cc
//------------------------------------------------------------------------------
#include "engine/gfx2/zshader2.h"
#include "engine/kernel/zclasspackage.h"

// The base class behaves like a shader that has no techniques and no parameters. Queries answer
// false or null, setters drop their value without a message, and since nothing is stored
// GetTechnique stays null even after a SetTechnique call.
zImplementClass("zshader2", zShader2, "zresource", nullptr)

//------------------------------------------------------------------------------
zShader2::zShader2()
{
    // Set in the body, once the zResource part is constructed.
    this->SetType(zResource::Shader);
}

//------------------------------------------------------------------------------
zShader2::~zShader2()
{
    // The derived part of the object is already destroyed here, so a call from this destructor
    // can't reach an override in a derived class. A derived class has to release what it owns in
    // its own destructor.
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

bool zShader2::HasTechnique(const char*) const { return false; }
bool zShader2::SetTechnique(const char*) { return false; }
const char* zShader2::GetTechnique() const { return 0; }
bool zShader2::IsParameterUsed(zShaderState::Param) { return false; }
void zShader2::SetBool(zShaderState::Param, bool) {}
void zShader2::SetInt(zShaderState::Param, int) {}
void zShader2::SetFloat(zShaderState::Param, float) {}
void zShader2::SetVector4(zShaderState::Param, const vector4&) {}
void zShader2::SetVector3(zShaderState::Param, const vector3&) {}
void zShader2::SetFloat4(zShaderState::Param, const float*) {}
void zShader2::SetMatrix(zShaderState::Param, const matrix44&) {}
void zShader2::SetTexture(zShaderState::Param, zTexture2*) {}
void zShader2::SetBoolArray(zShaderState::Param, const bool*, int) {}
void zShader2::SetIntArray(zShaderState::Param, const int*, int) {}
void zShader2::SetFloatArray(zShaderState::Param, const float*, int) {}
void zShader2::SetFloat4Array(zShaderState::Param, const float*, int) {}
void zShader2::SetVector4Array(zShaderState::Param, const vector4*, int) {}
void zShader2::SetMatrixArray(zShaderState::Param, const matrix44*, int) {}
void zShader2::SetMatrixPointerArray(zShaderState::Param, const matrix44**, int) {}
void zShader2::SetParams(const zShaderParams&) {}
// Zero passes: a caller that loops from 0 to this count draws nothing and does not enter BeginPass
// or EndPass.
int zShader2::Begin(bool) { return 0; }
void zShader2::BeginPass(int) {}
void zShader2::CommitChanges() {}
void zShader2::EndPass() {}
void zShader2::End() {}
