#pragma once
//------------------------------------------------------------------------------
/**
    @class zMouseCursor

    A hardware mouse cursor image: a texture file and the hotspot pixel.
    While loaded the cursor holds one reference on its texture; every
    assigned copy of a loaded cursor holds its own.
*/
#include "engine/gfx2/ztexture2.h"
#include "engine/kernel/zref.h"

class zMouseCursor
{
public:
    zMouseCursor();
    zMouseCursor(const zMouseCursor& rhs);
    ~zMouseCursor();
    zMouseCursor& operator=(const zMouseCursor& rhs);

    /// a new file; unloads a loaded cursor
    void SetFilename(const char* path);
    /// null when empty
    const char* GetFilename() const;
    void SetHotspotX(int x) { this->hotspotX = x; }
    int GetHotspotX() const { return this->hotspotX; }
    void SetHotspotY(int y) { this->hotspotY = y; }
    int GetHotspotY() const { return this->hotspotY; }
    /// gets the texture from the render server and loads it
    bool Load();
    void Unload();
    bool IsLoaded() const { return this->refTexture.isvalid(); }
    /// the texture, or null when not loaded
    zTexture2* GetTexture() const { return this->refTexture.get_unsafe(); }

private:
    void Clear();

    zString filename;
    zRef<zTexture2> refTexture;
    int hotspotX;
    int hotspotY;
};
