#pragma once
//------------------------------------------------------------------------------
/**
    A texture resource around a texture made directly on the GL device, for
    tests that draw through effects.
*/
#include "engine/gfx2/ztexture2.h"
#include "platform/gfx/gleffectstate.h"

namespace TestSupport
{
class GLTexture : public zTexture2
{
public:
    /// an RGBA8 texture of w x h pixels; the GL device must be open
    static GLTexture* Create(int w, int h, const unsigned char* rgba)
    {
        GLTexture* t = new GLTexture;
        t->name = Platform::GLEffectState::CreateTextureRGBA(w, h, rgba);
        t->SetWidth(w);
        t->SetHeight(h);
        return t;
    }
    /// deletes the GL texture and drops the reference
    void Destroy()
    {
        if (this->name)
            Platform::GLEffectState::DeleteTexture(this->name);
        this->name = 0;
        this->Release();
    }
    unsigned GetDeviceTexture() const override { return this->name; }
    unsigned name = 0;
};
} // namespace TestSupport
