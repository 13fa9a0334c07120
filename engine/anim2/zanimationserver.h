#pragma once
//------------------------------------------------------------------------------
/**
    @class zAnimationServer

    Creates animation resources through the resource server, shared by
    name: a second request for a name returns the same resource with one
    more reference. Lives at "/sys/servers/anim"; unloads every animation
    when it goes.
*/
#include "engine/kernel/zautoref.h"
#include "engine/kernel/zroot.h"

class zAnimation;
class zResourceServer;

class zAnimationServer : public zRoot
{
public:
    zAnimationServer();
    static zAnimationServer* Instance();
    static bool HasInstance() { return 0 != Singleton; }
    /// the memory animation of that name (a new unloaded one when absent),
    /// one reference for the caller; an empty name makes an unshared one;
    /// null when the resource server refuses the name
    zAnimation* NewMemoryAnimation(const char* name);
    /// as NewMemoryAnimation, loaded from the file of that name when new;
    /// null (no reference kept) when it cannot be loaded
    zAnimation* LoadMemoryAnimation(const char* filename);

private:
    ~zAnimationServer() override;
    static zAnimationServer* Singleton;
    zAutoRef<zResourceServer> refResourceServer;
};
