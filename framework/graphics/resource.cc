//------------------------------------------------------------------------------
//  resource.cc
//------------------------------------------------------------------------------
#include "framework/graphics/resource.h"
#include "framework/attr/attributedefinition.h"
#include <cstring>
#include "engine/kernel/zkernelserver.h"
#include "engine/kernel/zpersistserver.h"
#include "engine/scene/zscenenode.h"
#include "foundation/core/debug.h"
#include "framework/foundation/server.h"
#include "framework/graphics/resourcemanager.h"

namespace Graphics
{
FoundationImplementClass(Graphics::Resource, Foundation::RefCounted);

namespace
{
const char* const PlaceholderFile = "gfxlib:dummies/placeholder.z2";

zClass*
SceneNodeClass()
{
    zClass* cl = zKernelServer::Instance()->FindClass("zscenenode");
    z_assert(cl);
    return cl;
}

/// the object at a path relative to the pool root, or null
zRoot*
LookupInPool(zRoot* pool, const zString& path)
{
    // The kernel resolves a relative path against its current directory, so the pool is pushed for
    // the lookup and popped again before returning.
    zKernelServer* ks = zKernelServer::Instance();
    ks->PushCwd(pool);
    zRoot* obj = ks->Lookup(path.Get());
    ks->PopCwd();
    return obj;
}
} // namespace

//------------------------------------------------------------------------------
Resource::Resource() :
    loadResources(true),
    placeholder(false),
    unmanaged(false)
{
}

//------------------------------------------------------------------------------
Resource::~Resource()
{
    // Dying while bound would leave a use count on the root, and the resource manager does not
    // delete trees whose count is above zero.
    z_assert(!this->IsLoaded());
}

//------------------------------------------------------------------------------
zRoot*
Resource::GetPoolRoot()
{
    if (Foundation::Server::HasInstance())
    {
        if (zRoot* pool = Foundation::Server::Instance()->GetResourcePool(Foundation::Server::GraphicsPool))
        {
            return pool;
        }
    }
    return zKernelServer::Instance()->New("zroot", "/res/gfx");
}

//------------------------------------------------------------------------------
Util::Array<zString>
Resource::SplitName(const zString& name)
{
    return name.Tokenize("/");
}

//------------------------------------------------------------------------------
bool
Resource::IsValidName(const Util::Array<zString>& parts)
{
    // Load uses parts[0] as category and parts[1] as object without a further size check, so
    // "ogre" alone is refused and "characters/ogre" passes.
    if (parts.Size() < 2)
    {
        return false;
    }
    for (IndexT i = 0; i < parts.Size(); i++)
    {
        // A dot name would step through the hierarchy instead of naming an object, and a colon or
        // backslash has a meaning of its own in paths. For example, "characters/../ogre" is
        // refused at its second part.
        const char* s = parts[i].Get();
        // each part becomes an object name (the kernel's paths hold 511
        // bytes) and the first two a file path
        if (0 == strcmp(s, ".") || 0 == strcmp(s, "..") || 0 != strpbrk(s, "\\:") || parts[i].Length() > Attr::MaxNameBytes)
        {
            return false;
        }
    }
    return true;
}

//------------------------------------------------------------------------------
zRoot*
Resource::LoadFromFile(zRoot* category, const zString& catName, const zString& objName)
{
    zKernelServer* ks = zKernelServer::Instance();
    zString file;
    file.Format("gfxlib:%s/%s.z2", catName.Get(), objName.Get());
    // With the category as current directory, the object is created below it under objName, where
    // a later Load finds it.
    ks->PushCwd(category);
    zRoot* obj = ks->LoadAs(file.Get(), objName.Get());
    // Load casts the root to zSceneNode, so an object of another class counts as a failed load. It
    // is released before the placeholder is read under the same name.
    if (obj && !obj->IsA(SceneNodeClass()))
    {
        z_printf("*** RESOURCE ERROR: '%s' does not hold a scene-node tree!\n", Core::QuotedText(file.Get()).Get());
        obj->Release();
        obj = 0;
    }
    ks->PopCwd();
    if (0 == obj)
    {
        z_printf("*** RESOURCE ERROR: Failed to load object '%s'!\n", Core::QuotedText(file.Get()).Get());
        obj = this->LoadPlaceholder(category, objName);
    }
    return obj;
}

//------------------------------------------------------------------------------
zRoot*
Resource::LoadPlaceholder(zRoot* category, const zString& objName)
{
    zKernelServer* ks = zKernelServer::Instance();
    ks->PushCwd(category);
    zRoot* obj = ks->LoadAs(PlaceholderFile, objName.Get());
    if (obj && !obj->IsA(SceneNodeClass()))
    {
        obj->Release();
        obj = 0;
    }
    // The placeholder's own resources can be refused as well. Remove then unlinks it, which frees
    // its name under the category for the empty node made below.
    if (obj && this->loadResources)
    {
        if (!LoadTreeResources(obj, (zSceneNode*)obj))
        {
            obj->Remove();
            obj->Release();
            obj = 0;
        }
    }
    if (0 == obj)
    {
        // the placeholder is a data file too: an empty node stands in
        z_printf("*** RESOURCE ERROR: Graphics::Resource: failed to load placeholder object '%s'!\n",
                 Core::QuotedText(PlaceholderFile).Get());
        obj = ks->New("ztransformnode", objName.Get());
    }
    this->placeholder = true;
    ks->PopCwd();
    z_assert(0 != obj);
    return obj;
}

//------------------------------------------------------------------------------
bool
Resource::LoadTreeResources(zRoot* root, zSceneNode* node)
{
    zPersistServer* ps = zKernelServer::Instance()->GetPersistServer();
    ResourceManager* rm = ResourceManager::HasInstance() ? ResourceManager::Instance() : 0;
    // The mark is taken before anything is loaded, so a refusal drops just the fonts cached during
    // this call. With 5 fonts cached before and 2 made here, DropFontsSince(5) removes the last
    // two.
    const int fontMark = rm ? rm->GetFontMark() : 0;
    ps->ResumeLoad(root);
    node->LoadResourcesRecursive();
    if (rm)
    {
        rm->MakeFontsOf(node);
    }
    if (ps->EndResumedLoad())
    {
        return true;
    }
    // the fonts it made go with it: nothing uses them yet
    if (rm)
    {
        rm->DropFontsSince(fontMark);
    }
    return false;
}

//------------------------------------------------------------------------------
bool
Resource::Load()
{
    z_assert(!this->name.IsEmpty());
    z_assert(!this->IsLoaded());
    zKernelServer* ks = zKernelServer::Instance();
    zRoot* pool = GetPoolRoot();
    this->placeholder = false;

    Util::Array<zString> parts = SplitName(this->name);
    // The parts are replaced before any lookup, so the refused name reaches neither the pool nor a
    // file path; the name member still holds it.
    if (!IsValidName(parts))
    {
        z_printf("*** RESOURCE ERROR: invalid resource name '%s'!\n", Core::QuotedText(this->name.Get()).Get());
        this->placeholder = true;
        parts.Clear();
        parts.Append("dummies");
        parts.Append("placeholder");
    }

    for (int attempt = 0; attempt < 2 && !this->IsLoaded(); attempt++)
    {
        if (attempt > 0)
        {
            // the tree stays in the pool unused; the placeholder is bound instead
            z_printf("*** RESOURCE ERROR: Graphics::Resource: failed to resolve deep object hierarchy in '%s'\n",
                     Core::QuotedText(this->name.Get()).Get());
            this->placeholder = true;
            parts.Clear();
            parts.Append("dummies");
            parts.Append("placeholder");
        }
        const zString& catName = parts[0];
        const zString& objName = parts[1];
        zString path = catName;
        for (IndexT i = 1; i < parts.Size(); i++)
        {
            path.Append("/");
            path.Append(parts[i]);
        }

        zRoot* rootObj = 0;
        // The whole path is looked up, not just the root, so a tree in memory that lacks the
        // requested child counts as a miss and is read again below.
        zRoot* n = LookupInPool(pool, path);
        if (n)
        {
            // shared: already in memory, nothing is read
            z_assert(!this->refRootNode.isvalid());
            zString rootPath;
            rootPath.Format("%s/%s", catName.Get(), objName.Get());
            rootObj = LookupInPool(pool, rootPath);
            z_assert(rootObj && rootObj->IsA(zKernelServer::Instance()->FindClass("zscenenode")));
        }
        else
        {
            zRoot* category = pool->Find(catName.Get());
            if (0 == category)
            {
                ks->PushCwd(pool);
                category = ks->New("zroot", catName.Get());
                ks->PopCwd();
                z_assert(category);
            }
            if (zRoot* oldRoot = category->Find(objName.Get()))
            {
                // The tree in memory lacks the requested node and is read afresh.
                // Resources still bound to the old tree keep it, out of the pool;
                // the last of them to unload releases it.
                oldRoot->Remove();
                bool inUse = oldRoot->IsA(SceneNodeClass()) && ((zSceneNode*)oldRoot)->GetUseCount() > 0;
                if (!inUse)
                {
                    oldRoot->Release();
                }
            }
            rootObj = this->LoadFromFile(category, catName, objName);
            n = rootObj;
            // For "characters/ogre/hand" the walk starts at i = 2 and looks for "hand" below the
            // root. If it is missing, a real tree gives null and leads to the second attempt,
            // while a placeholder binds its root instead.
            for (IndexT i = 2; n && i < parts.Size(); i++)
            {
                zRoot* child = n->Find(parts[i].Get());
                n = (0 == child && this->placeholder) ? rootObj : child;
            }
            if (n && this->loadResources && n->IsA(SceneNodeClass()))
            {
                if (!LoadTreeResources(rootObj, (zSceneNode*)n))
                {
                    // the tree goes with what it loaded; the placeholder
                    // stands in under its name, as for a script that fails
                    rootObj->Remove();
                    rootObj->Release();
                    rootObj = n = this->LoadPlaceholder(category, objName);
                }
            }
        }
        // only a scene node can be drawn
        if (n && n->IsA(SceneNodeClass()))
        {
            this->refRootNode = (zSceneNode*)rootObj;
            this->node = (zSceneNode*)n;
        }
    }
    z_assert(this->IsLoaded());
    // Counted on the root even when a child is bound, because the tree is released as a whole.
    this->refRootNode->IncrUseCount();
    return true;
}

//------------------------------------------------------------------------------
void
Resource::Unload(bool releaseRootWhenUnused)
{
    z_assert(this->IsLoaded());
    zSceneNode* rootNode = this->refRootNode.get();
    rootNode->DecrUseCount();
    // a root taken out of the pool has no other owner than its users
    bool detached = (0 == rootNode->GetParent());
    if (0 == rootNode->GetUseCount() && (releaseRootWhenUnused || detached))
    {
        rootNode->Release();
    }
    // Clearing both references makes IsLoaded false, which the destructor and a new Load both
    // require.
    this->node.invalidate();
    this->refRootNode.invalidate();
}
} // namespace Graphics
