#pragma once
//------------------------------------------------------------------------------
/**
    @class zResourceServer

    Keeps resources in one pool per type under "/sys/share/rsrc/", names
    them safely and uniquely, shares them by name and loads, unloads and
    restores groups of pools at once.
*/
#include "engine/kernel/zref.h"
#include "engine/resource/zresource.h"

class zResourceServer : public zRoot
{
public:
    enum { NumPools = 9, MaxNameLength = 128 };

    zResourceServer();
    static zResourceServer* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// the resource name spelled one way for each file: after an assign,
    /// empty and "." parts dropped, a part and the ".." after it dropped,
    /// "\\" as "/"; a ".." that climbs past the assign or the start stays
    static zString CanonicalName(const char* name);
    /// the object name of a resource name (of its canonical name); empty
    /// when the name is too long
    zString GetResourceId(const char* name);
    /// the pool of one type bit
    zRoot* GetResourcePool(int type);
    /// the resource of that name and type, or null
    virtual zResource* FindResource(const char* name, int type);
    /// the shared resource of that name and type, created when missing;
    /// null when the name is too long to make an object name of
    virtual zResource* NewResource(const char* className, const char* name, int type);
    virtual void UnloadResources(int typeMask);
    /// loads every unloaded resource of the pools; true when all loads did
    virtual bool LoadResources(int typeMask);
    virtual void OnLost(int typeMask);
    virtual void OnRestored(int typeMask);
    int GetNumResources(int type);
    int GetResourceByteSize(int type);

protected:
    ~zResourceServer() override;

private:
    template<class FUNC> void ForEachResource(int typeMask, FUNC func);
    static zResourceServer* Singleton;
    int uniqueCounter;
    zRef<zRoot> pools[NumPools];
    zClass* resourceClass;
};
