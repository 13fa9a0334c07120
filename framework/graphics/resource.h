#pragma once
//------------------------------------------------------------------------------
/**
    @class Graphics::Resource

    A shared scene-node tree named "category/object", loaded from
    "gfxlib:category/object.z2" into the graphics pool "/res/gfx" (or
    found there), or the placeholder "gfxlib:dummies/placeholder.z2" when
    the file is missing. Trees are shared between resources by a use count
    on their root node.
*/
#include "engine/kernel/zref.h"
#include "engine/util/zstring.h"
#include "framework/foundation/refcounted.h"

class zSceneNode;

namespace Graphics
{
class Resource : public Foundation::RefCounted
{
    FoundationDeclareClass(Resource);
public:
    Resource();
    void SetName(const zString& s) { this->name = s; }
    const zString& GetName() const { return this->name; }
    /// loads or finds the tree; false when neither it nor the placeholder loads
    bool Load();
    /// drops the use; releases the root when no resource uses it and releaseRoot is set
    void Unload(bool releaseRoot);
    bool IsLoaded() const { return this->node.isvalid(); }
    /// the root scene node of the tree
    zSceneNode* GetRootNode() const { return this->node.get_unsafe(); }

protected:
    ~Resource() override;

private:
    zString name;
    zRef<zSceneNode> node;
};
} // namespace Graphics

FoundationRegisterClass(Graphics::Resource);
