//------------------------------------------------------------------------------
//  zanimationserver.cc
//------------------------------------------------------------------------------
#include "engine/anim2/zanimationserver.h"
#include "engine/anim2/zanimation.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/resource/zresourceserver.h"

// Hands out animations by passing each request to the resource server, which this class reaches
// through an automatic reference. LoadMemoryAnimation builds on NewMemoryAnimation and reads the
// file when the resource is not loaded yet. One instance may exist at a time; the constructor and
// destructor set and clear the pointer that Instance returns.
zImplementClass("zanimationserver", zAnimationServer, "zroot",
                [](zClass* cl) { cl->SetSingleInstance(&zAnimationServer::HasInstance); })
zAnimationServer* zAnimationServer::Singleton = 0;

//------------------------------------------------------------------------------
zAnimationServer::zAnimationServer() :
    refResourceServer("/sys/servers/resource")
{
    z_assert(0 == Singleton);
    Singleton = this;
}

//------------------------------------------------------------------------------
zAnimationServer::~zAnimationServer()
{
    // The resource server may already be gone at shutdown, so the reference is tested before it is
    // used.
    if (this->refResourceServer.isvalid())
    {
        this->refResourceServer->UnloadResources(zResource::Animation);
    }
    z_assert(0 != Singleton);
    Singleton = 0;
}

//------------------------------------------------------------------------------
zAnimationServer*
zAnimationServer::Instance()
{
    // The server must have been created before this call; HasInstance tells whether it was.
    z_assert(Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
zAnimation*
zAnimationServer::NewMemoryAnimation(const char* name)
{
    z_assert(name);
    return (zAnimation*)this->refResourceServer->NewResource("zmemoryanimation", name, zResource::Animation);
}

//------------------------------------------------------------------------------
zAnimation*
zAnimationServer::LoadMemoryAnimation(const char* filename)
{
    zAnimation* anim = this->NewMemoryAnimation(filename);
    // A resource shared by name may be loaded already, in which case the file is not read again.
    if (anim && !anim->IsLoaded())
    {
        anim->SetFilename(filename);
        if (!anim->Load())
        {
            // Gives back the reference taken by NewMemoryAnimation, since the caller gets null and
            // could not release it.
            anim->Release();
            anim = 0;
        }
    }
    return anim;
}
