//------------------------------------------------------------------------------
//  dynamiclabel.cc
//------------------------------------------------------------------------------
#include "framework/ui/dynamiclabel.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/scene/zrendercontext.h"
#include "engine/scene/ztransformnode.h"
#include "engine/util/zvariant.h"
#include "foundation/core/debug.h"
#include "framework/graphics/entity.h"
#include "framework/graphics/resource.h"

namespace UI
{
// A label whose picture comes from a graphics resource of its own. OnCreate loads the resource
// into a graphics entity, looks for a label node inside it and goes on as a Label on that node;
// where a step fails the element stays without a picture. graphicsEntity tells the two states
// apart, so drawing, transforms, copying and destruction test it first. Placing the element moves
// the entity and not the label node.
FoundationImplementClass(UI::DynamicLabel, UI::Label);

DynamicLabel::DynamicLabel()
{
}

DynamicLabel::~DynamicLabel()
{
}

//------------------------------------------------------------------------------
zTransformNode*
DynamicLabel::FindLabelNode(zSceneNode* root)
{
    // Depth first, a node before its children, so the first label in tree order wins. A child that
    // is no transform node is passed over with its whole subtree.
    z_assert(root);
    if (root->HasAttr("osGui") && NodeType(root) == "Label" && IsTransformNode(root))
    {
        return (zTransformNode*)root;
    }
    for (zRoot* c = root->GetHead(); c; c = c->GetSucc())
    {
        if (!IsTransformNode((zSceneNode*)c))
        {
            continue;
        }
        if (zTransformNode* found = this->FindLabelNode((zSceneNode*)c))
        {
            return found;
        }
    }
    return 0;
}

//------------------------------------------------------------------------------
/**
    The element keeps the name of its layout node, so that windows find it
    as the layout names it.
*/
void
DynamicLabel::OnCreate(Element* parent)
{
    z_assert(0 != parent);
    zString layoutName;
    if (this->gfxNode.isvalid())
    {
        zTransformNode* layoutNode = this->gfxNode.get();
        layoutName = layoutNode->GetName();
        this->name = layoutName;
        // A resource name set before creation takes precedence over the attribute.
        if (this->resourceName.IsEmpty())
        {
            this->resourceName = this->GetNodeAttr(layoutNode, "osGuiResourceName", zVariant::String).GetString();
        }
    }
    if (this->resourceName.IsEmpty())
    {
        this->RefusePart("'%s' names no resource; it stays empty", Core::QuotedText(layoutName.Get()).Get());
        this->StayEmpty(parent);
        return;
    }
    zString path;
    // A resourceName of "ui/title" gives "gfxlib:ui/title.z2". The check comes before an entity is
    // made, so a failure here has nothing to undo.
    path.Format("gfxlib:%s.z2", this->resourceName.Get());
    if (!zFileServer2::Instance()->FileExists(path))
    {
        this->RefusePart("'%s': there is no '%s'; it stays empty", Core::QuotedText(layoutName.Get()).Get(), Core::QuotedText(path.Get()).Get());
        this->StayEmpty(parent);
        return;
    }
    this->graphicsEntity = Graphics::Entity::Create();
    this->graphicsEntity->SetResourceName(this->resourceName);
    // The entity is kept out of visibility and occlusion tests; OnRender draws it directly and
    // asks IsVisible itself.
    this->graphicsEntity->GetVisibilityChecker().SetEnabled(false);
    this->graphicsEntity->SetAlwaysVisible(true);
    this->graphicsEntity->SetRenderFlag(zRenderContext::DoOcclusionQuery, false);
    this->graphicsEntity->OnActivate();
    zTransformNode* labelNode = this->FindLabelNode(this->graphicsEntity->GetResource()->GetNode());
    if (!labelNode)
    {
        this->RefusePart("'%s': '%s' holds no label; it stays empty", Core::QuotedText(layoutName.Get()).Get(), Core::QuotedText(path.Get()).Get());
        // The entity is already active, so it is deactivated before it is let go. The null
        // reference then marks the element as empty for the other methods.
        this->graphicsEntity->OnDeactivate();
        this->graphicsEntity = 0;
        this->StayEmpty(parent);
        return;
    }
    // Has to come before Label::OnCreate, so that the label is built on the resource's node and
    // not on the layout's.
    this->SetGfxNode(labelNode);
    Label::OnCreate(parent);
    if (!layoutName.IsEmpty())
    {
        this->name = layoutName;
    }
}

//------------------------------------------------------------------------------
/**
    Made on its layout node without a picture: a whole element all the
    same, so that destroying it lets go of its parent and window.
*/
void
DynamicLabel::StayEmpty(Element* parent)
{
    // Without a layout node there is nothing to create on, and even the control's creation is left
    // out.
    if (this->gfxNode.isvalid())
    {
        Control::OnCreate(parent);
    }
}

//------------------------------------------------------------------------------
void
DynamicLabel::OnDestroy()
{
    if (this->graphicsEntity.isvalid())
    {
        this->graphicsEntity->OnDeactivate();
        this->graphicsEntity = 0;
    }
    Control::OnDestroy();
}

//------------------------------------------------------------------------------
void
DynamicLabel::OnRender()
{
    if (!this->graphicsEntity.isvalid() || !this->IsVisible())
    {
        return;
    }
    // The label goes first, so whatever it changes on its node is in place when the entity draws.
    Label::OnRender();
    this->graphicsEntity->Render();
}

//------------------------------------------------------------------------------
matrix44
DynamicLabel::GetAbsoluteTransform()
{
    if (!this->graphicsEntity.isvalid())
    {
        return Label::GetAbsoluteTransform();
    }
    // Multiplies the entity's transform by those of the label node's parents, nearest first, up to
    // the first parent that is no transform node. The label node's own transform is not part of
    // the product.
    matrix44 m = this->graphicsEntity->GetTransform();
    for (zRoot* p = this->gfxNode->GetParent(); p && p->IsA(this->transformNodeClass); p = p->GetParent())
    {
        m = m * ((zTransformNode*)p)->GetTransform().getmatrix();
    }
    return m;
}

void
DynamicLabel::SetAbsoluteTransform(const matrix44& w)
{
    if (!this->graphicsEntity.isvalid())
    {
        return;
    }
    // The reverse of GetAbsoluteTransform, with the parents multiplied in the same order so that
    // reading back gives w. With parents shifted by 2 and 3 along x and a w at 10, the entity goes
    // to 5, and 5 + 2 + 3 is 10 again.
    matrix44 parents;
    for (zRoot* p = this->gfxNode->GetParent(); p && p->IsA(this->transformNodeClass); p = p->GetParent())
    {
        parents = parents * ((zTransformNode*)p)->GetTransform().getmatrix();
    }
    parents.invert_simple();
    this->graphicsEntity->SetTransform(w * parents);
}

//------------------------------------------------------------------------------
void
DynamicLabel::CopyFrom(Element* target)
{
    // The test is on this element, not on target: one without a picture takes nothing over.
    if (!this->graphicsEntity.isvalid())
    {
        return;
    }
    Label::CopyFrom(target);
}
} // namespace UI
