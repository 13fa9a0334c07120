#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiResource

    A brush as a skin defines it: a named rectangle (in texture pixels) of
    a texture file, with a colour; or, when dynamic, a render target of
    the rectangle's size. The texture is loaded when the brush is first
    drawn; the skin unloads it again after each GUI frame that did not
    draw it (the used mark).

    @class zGuiBrush

    A widget's reference to a brush by name, resolved on first use in the
    GUI server's current skin, else directly in the other of the two
    skins (user and system). A brush resolved against a skin whose brush
    list was rebuilt since is resolved again on its next use.
*/
#include "engine/gfx2/ztexture2.h"
#include "engine/kernel/zref.h"
#include "engine/mathlib/vector4.h"

class zGuiSkin;

/// a rectangle: left, top, right, bottom
struct zGuiRect
{
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    zGuiRect() = default;
    zGuiRect(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
};

class zGuiResource
{
public:
    zGuiResource() = default;
    ~zGuiResource();
    zGuiResource(const zGuiResource&) = delete;
    zGuiResource& operator=(const zGuiResource&) = delete;

    /// asserts a name
    void SetName(const char* name);
    const zString& GetName() const { return this->name; }
    /// unloads a loaded texture first
    void SetTextureName(const zString& name);
    const zString& GetTextureName() const { return this->texName; }
    void SetRect(const zGuiRect& r) { this->rect = r; }
    const zGuiRect& GetRect() const { return this->rect; }
    void SetColor(const vector4& c) { this->color = c; }
    const vector4& GetColor() const { return this->color; }
    void SetDynamic(bool b) { this->isDynamic = b; }
    bool IsDynamic() const { return this->isDynamic; }
    void SetUsed(bool b) { this->used = b; }
    bool IsUsed() const { return this->used; }

    /// the texture is there and loaded
    bool IsValid() const;
    /// loads the texture (a render target when dynamic); a texture file that
    /// does not load gets one message and the white texture in its place;
    /// false when that fails too, and every later call answers false at once
    bool Load();
    void Unload();
    /// loads when needed; null when a dynamic brush got no render target
    zTexture2* GetTexture();
    int GetTextureWidth();
    int GetTextureHeight();
    /// texture coordinates of the rectangle: left and top half a texel in, v from the bottom
    const zGuiRect& GetUvRect();

private:
    zString name;
    zString texName;
    zGuiRect rect;
    zGuiRect uvRect;
    vector4 color = vector4(1.0f, 1.0f, 1.0f, 1.0f);
    zRef<zTexture2> refTexture;
    bool isDynamic = false;
    bool used = false;
    /// neither the texture nor the white one loaded
    bool loadFailed = false;
};

class zGuiBrush
{
public:
    zGuiBrush() = default;
    explicit zGuiBrush(const char* name);
    ~zGuiBrush();

    /// a new name is resolved on next use
    void SetName(const char* name);
    const zString& GetName() const { return this->name; }
    bool IsLoaded() const { return 0 != this->guiResource; }
    /// resolves the name; false for an empty name and for a name in neither
    /// skin (said once per name set)
    bool Load();
    void Unload();
    /// the resolved resource, marked used; null for an empty name
    zGuiResource* GetGuiResource();
    /// the skin the name was resolved in
    zGuiSkin* GetSkin() const { return this->refSkin.get_unsafe(); }

private:
    zString name;
    zRef<zGuiSkin> refSkin;
    zGuiResource* guiResource = 0;
    /// the skin's brush list generation the resource belongs to
    int generation = 0;
    /// the name was reported as missing from both skins
    bool reported = false;
};
