#pragma once
//------------------------------------------------------------------------------
/**
    @class Graphics::OffscreenRendererBase

    Draws into a texture instead of the screen: owns a named render target
    of a given size and format and, while it renders, points one section of
    the render path at it (every pass that draws into the section's main
    render target). Subclasses decide what is drawn. Set name, size,
    format and section, Open; Render whenever the texture needs refreshing
    (IsRenderTargetDirty tells when its contents were lost); Close.

    BeginRender and EndRender come in pairs inside Render and leave the
    render server's camera and transforms, the scene server's section and
    the passes' clear colours, enabled flags and targets as they were.
*/
#include "engine/gfx2/zcamera2.h"
#include "engine/gfx2/ztexture2.h"
#include "engine/kernel/zref.h"
#include "engine/mathlib/matrix44.h"
#include "engine/util/zstring.h"
#include "foundation/util/array.h"
#include "foundation/util/dictionary.h"
#include "framework/foundation/refcounted.h"

class zRpSection;

namespace Graphics
{
class OffscreenRendererBase : public Foundation::RefCounted
{
    FoundationDeclareClass(OffscreenRendererBase);
public:
    OffscreenRendererBase();

    /// creates (or shares, by name) the render target
    virtual void Open();
    virtual void Close();
    /// draws into the target; the base only checks that it is open
    virtual void Render();
    /// saves the device state and points the section at the target
    virtual void BeginRender();
    /// restores what BeginRender changed and marks the target valid
    virtual void EndRender();

    bool IsOpen() const { return this->isOpen; }
    /// name of the render target texture ("MirevaleOffscreen<n>" at first)
    void SetName(const zString& n);
    const zString& GetName() const { return this->name; }
    /// pixels, at most the display's width
    void SetWidth(int w);
    int GetWidth() const { return this->width; }
    /// pixels, at most the display's height
    void SetHeight(int h);
    int GetHeight() const { return this->height; }
    /// texture format (zTexture2::Format)
    void SetFormat(int f) { this->format = f; }
    int GetFormat() const { return this->format; }
    /// the render-path section that draws into the target ("default")
    void SetSection(const zString& s) { this->section = s; }
    const zString& GetSection() const { return this->section; }
    /// a pass's clear colour while this renderer draws; passes the section lacks are ignored
    void SetPassClearColor(const zString& passName, const vector4& color);
    /// a pass switched on or off while this renderer draws; the pass must exist
    void SetPassEnabled(const zString& passName, bool enabled);
    zTexture2* GetRenderTarget() const { return this->renderTarget.get_unsafe(); }
    /// true when the target's contents were lost or never drawn
    bool IsRenderTargetDirty() const;

protected:
    ~OffscreenRendererBase() override;
    /// the section of the scene server's render path; fatal when missing
    zRpSection& FindSection() const;
    /// the render server's camera and transforms
    void SaveDeviceState();
    void RestoreDeviceState();

    zString name;
    int width;
    int height;
    int format;
    zString section;
    bool isOpen;
    zRef<zTexture2> renderTarget;
    Util::Dictionary<zString, vector4> passClearColors;
    Util::Dictionary<zString, vector4> savedClearColors;
    Util::Dictionary<zString, bool> passEnabledFlags;
    Util::Array<bool> passEnabledRestoreFlags;
    zCamera2 savedCamera;
    matrix44 savedView;
    matrix44 savedProjection;
    zString savedSection;
};
} // namespace Graphics
FoundationRegisterClass(Graphics::OffscreenRendererBase);
