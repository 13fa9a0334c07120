//------------------------------------------------------------------------------
//  zmousecursor.cc
//------------------------------------------------------------------------------
#include "engine/gfx2/zmousecursor.h"
#include "engine/gfx2/zgfxserver2.h"

//------------------------------------------------------------------------------
zMouseCursor::zMouseCursor() :
    hotspotX(0),
    hotspotY(0)
{
}

//------------------------------------------------------------------------------
zMouseCursor::zMouseCursor(const zMouseCursor& rhs) : zMouseCursor()
{
    *this = rhs;
}

//------------------------------------------------------------------------------
zMouseCursor::~zMouseCursor()
{
    this->Clear();
}

//------------------------------------------------------------------------------
void
zMouseCursor::Clear()
{
    // Drops the name and the texture reference but leaves the hotspot, which assignment overwrites
    // right afterwards.
    this->filename.Clear();
    if (this->refTexture.isvalid())
    {
        this->refTexture->Release();
        this->refTexture.invalidate();
    }
}

//------------------------------------------------------------------------------
zMouseCursor&
zMouseCursor::operator=(const zMouseCursor& rhs)
{
    // Without this test, assigning a cursor to itself would clear the name and texture it is about
    // to copy.
    if (this == &rhs)
    {
        return *this;
    }
    this->Clear();
    z_assert(!this->refTexture.isvalid());
    this->filename = rhs.filename;
    this->hotspotX = rhs.hotspotX;
    this->hotspotY = rhs.hotspotY;
    if (rhs.refTexture.isvalid())
    {
        // The texture object is shared, not duplicated. The extra reference lets either cursor
        // unload or be destroyed without taking the texture from the other.
        this->refTexture = rhs.refTexture;
        this->refTexture->AddRef();
    }
    return *this;
}

//------------------------------------------------------------------------------
void
zMouseCursor::SetFilename(const char* path)
{
    z_assert(path);
    this->filename = path;
    if (this->IsLoaded())
    {
        // Unload touches only the texture, so the name just set survives; Clear would erase it.
        // The new file is not loaded until Load is called.
        this->Unload();
    }
}

//------------------------------------------------------------------------------
const char*
zMouseCursor::GetFilename() const
{
    return this->filename.IsEmpty() ? 0 : this->filename.Get();
}

//------------------------------------------------------------------------------
bool
zMouseCursor::Load()
{
    // Loading twice would overwrite the held reference without releasing it, so Unload has to come
    // first. A file name must be set as well.
    z_assert(!this->IsLoaded());
    z_assert(!this->filename.IsEmpty());
    this->refTexture = zGfxServer2::Instance()->NewTexture(this->filename.Get());
    z_assert(this->refTexture.isvalid());
    zTexture2* tex = this->refTexture.get();
    // The server may return a texture that is already loaded, for instance because another cursor
    // uses the same file. It is then used as it is, without reading the file again.
    if (tex->IsLoaded())
    {
        return true;
    }
    tex->SetFilename(this->filename);
    return tex->Load();
}

//------------------------------------------------------------------------------
void
zMouseCursor::Unload()
{
    // Unlike Clear, this insists on a loaded cursor; callers that are not sure test IsLoaded
    // first.
    z_assert(this->IsLoaded());
    this->refTexture->Release();
    this->refTexture.invalidate();
}
