#pragma once
//------------------------------------------------------------------------------
/**
    @class zResource

    The base of every loadable, shareable object (meshes, textures, shaders,
    animations, sounds, fonts). Knows its file, its type and its load state;
    the resource classes fill in the load, unload, lost and restored steps.
    A resource must be unloaded before it dies.
*/
#include "engine/kernel/zautoref.h"
#include "engine/kernel/zroot.h"

class zFile;

class zResource : public zRoot
{
public:
    enum Type
    {
        Mesh = (1 << 0),
        Texture = (1 << 1),
        Shader = (1 << 2),
        Animation = (1 << 3),
        SoundResource = (1 << 4),
        SoundInstance = (1 << 5),
        Font = (1 << 6),
        Database = (1 << 7),
        Other = (1 << 8),
        AllResourceTypes = 511,
        InvalidResourceType = (1 << 30),
    };
    enum State
    {
        Unloaded = 0,
        Valid = 1,
        Lost = 2,
        Empty = 3,
    };

    zResource();

    /// loads from a part of an open file
    virtual bool Load(zFile* file, int offset, int length);
    /// loads unless already loaded
    virtual bool Load();
    /// unloads unless not loaded
    virtual void Unload();
    /// memory held by the resource
    virtual int GetByteSize();
    virtual bool LoadResource();
    virtual void UnloadResource();
    /// the device data is gone
    virtual void OnLost();
    /// the device is back
    virtual void OnRestored();

    void SetFilename(const zString& name) { this->filename = name; }
    const zString& GetFilename() const { return this->filename; }
    void SetType(int t) { this->type = t; }
    int GetType() const { return this->type; }
    int GetState() const { return this->state; }
    /// for owners that fill a resource themselves (a mesh made without a
    /// file is Empty until its owner has written it, then Valid)
    void SetState(int s) { this->state = s; }
    bool IsLoaded() const { return Unloaded != this->state; }
    int GetUniqueId() const { return this->uniqueId; }
    /// path of an object that builds the resource's content
    void SetResourceLoader(const char* path) { this->resourceLoader.set(path); }
    const char* GetResourceLoader() const { return this->resourceLoader.getname(); }

protected:
    ~zResource() override;

    zAutoRef<zRoot> resourceLoader;
    zString filename;
    int type;
    int state;
    int uniqueId;

private:
    static int uniqueIdCounter;
};
