//------------------------------------------------------------------------------
//  resource.cc
//------------------------------------------------------------------------------
#include "framework/graphics/resource.h"
#include "framework/graphics/resourcemanager.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/scene/zscenenode.h"
#include <string>

namespace Graphics
{
FoundationImplementClass(Graphics::Resource, Foundation::RefCounted);
FoundationImplementClass(Graphics::ResourceManager, Foundation::RefCounted);

Resource::Resource()
{
}

Resource::~Resource()
{
    if (this->IsLoaded())
    {
        this->Unload(true);
    }
}

bool
Resource::Load()
{
    z_assert(this->name.IsValid());
    z_assert(!this->IsLoaded());
    zKernelServer* ks = zKernelServer::Instance();
    zString path = "/res/gfx/" + this->name;
    zRoot* obj = ks->Lookup(path.Get());
    if (!obj)
    {
        zString file;
        file.Format("gfxlib:%s.z2", this->name.Get());
        if (!zFileServer2::Instance()->FileExists(file))
        {
            z_printf("Graphics::Resource: '%s' not found, using the placeholder\n", file.Get());
            file = "gfxlib:dummies/placeholder.z2";
            path = "/res/gfx/dummies/placeholder";
            obj = ks->Lookup(path.Get());
        }
        if (!obj && zFileServer2::Instance()->FileExists(file))
        {
            std::string p = path.Get();
            std::string dir = p.substr(0, p.rfind('/'));
            ks->PushCwd(ks->New("zroot", dir.c_str()));
            obj = ks->Load(file.Get());
            ks->PopCwd();
        }
    }
    zSceneNode* n = dynamic_cast<zSceneNode*>(obj);
    if (!n)
    {
        // an empty node keeps the entity drawable without its tree
        n = (zSceneNode*)ks->New("ztransformnode", "/res/gfx/dummies/placeholder");
    }
    n->AddRef();
    n->LoadResourcesRecursive();
    this->node = n;
    return true;
}

void
Resource::Unload(bool releaseRoot)
{
    z_assert(this->IsLoaded());
    zSceneNode* n = this->node.get();
    this->node.invalidate();
    n->Release();
}

//------------------------------------------------------------------------------
ResourceManager* ResourceManager::Singleton = 0;

ResourceManager::ResourceManager() :
    isOpen(false)
{
    z_assert(0 == Singleton);
    Singleton = this;
}

ResourceManager::~ResourceManager()
{
    z_assert(Singleton);
    Singleton = 0;
}

ResourceManager*
ResourceManager::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

void
ResourceManager::Open()
{
    z_assert(!this->isOpen);
    this->isOpen = true;
}

void
ResourceManager::Close()
{
    z_assert(this->isOpen);
    this->isOpen = false;
}

Ptr<Resource>
ResourceManager::LoadResource(const zString& name)
{
    Ptr<Resource> res = Resource::Create();
    res->SetName(name);
    res->Load();
    return res;
}

void
ResourceManager::ReleaseResource(const Ptr<Resource>& res)
{
    if (res->IsLoaded())
    {
        res->Unload(true);
    }
}
} // namespace Graphics
