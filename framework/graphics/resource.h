#pragma once
//------------------------------------------------------------------------------
/**
    @class Graphics::Resource

    A scene-node tree of the graphics library, bound by name. The name is
    "category/object[/child...]": the tree is read from
    "gfxlib:category/object.z2" into "/res/gfx/category/object" once and
    found there by name afterwards; the further parts pick a node below
    the root. Every loaded resource counts one use on the root scene node.

    A script that does not load, or a name that cannot be a path of the
    graphics library, gets "gfxlib:dummies/placeholder.z2" in its place,
    with a "*** RESOURCE ERROR" message.
*/
#include "engine/kernel/zref.h"
#include "engine/util/zstring.h"
#include "foundation/util/array.h"
#include "framework/foundation/refcounted.h"

class zSceneNode;

namespace Graphics
{
class Resource : public Foundation::RefCounted
{
    FoundationDeclareClass(Resource);
public:
    /// the pool object the trees live under ("/res/gfx")
    static zRoot* GetPoolRoot();
    /// the name split at "/", empty parts dropped
    static Util::Array<zString> SplitName(const zString& name);
    /// true when every part can name a file of the graphics library and there are at least two
    static bool IsValidName(const Util::Array<zString>& parts);

    Resource();

    void SetName(const zString& n) { this->name = n; }
    const zString& GetName() const { return this->name; }
    /// after a read from file, load the meshes, textures and shaders of the bound subtree (default true)
    void SetLoadResources(bool b) { this->loadResources = b; }
    bool GetLoadResources() const { return this->loadResources; }
    /// finds or reads the tree and counts one use on its root; true when loaded
    bool Load();
    /// counts one use less; releases the root when asked and nobody uses it any more
    void Unload(bool releaseRootWhenUnused);
    bool IsLoaded() const { return this->node.isvalid(); }
    /// the node the whole name points at
    zSceneNode* GetNode() const { return this->node.get_unsafe(); }
    /// the root scene node (category, then object)
    zSceneNode* GetRootNode() const { return this->refRootNode.get_unsafe(); }
    /// true when the placeholder stands in for the named tree
    bool IsPlaceholder() const { return this->placeholder; }
    /// set by the resource manager for resources it handed out unmanaged
    void SetUnmanaged(bool b) { this->unmanaged = b; }
    bool IsUnmanaged() const { return this->unmanaged; }

protected:
    ~Resource() override;

private:
    /// reads the object script into the category object; the placeholder when it fails
    zRoot* LoadFromFile(zRoot* category, const zString& catName, const zString& objName);
    /// the placeholder (its resources loaded when asked for) under the object name,
    /// or an empty node when it fails or is refused
    zRoot* LoadPlaceholder(zRoot* category, const zString& objName);
    /// loads what the node below the root names (its resources and the
    /// fonts of its text) on the bounds of the load that read the root;
    /// false, with the line saying why, once past them
    static bool LoadTreeResources(zRoot* root, zSceneNode* node);

    zString name;
    zRef<zSceneNode> refRootNode;
    zRef<zSceneNode> node;
    bool loadResources;
    bool placeholder;
    bool unmanaged;
};
} // namespace Graphics
FoundationRegisterClass(Graphics::Resource);
