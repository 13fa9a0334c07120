#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::DynamicLabel

    A label whose node comes from a graphics resource of its own
    ("gfxlib:<resource name>.z2") instead of the window layout: the label
    loads the resource into a graphics entity when it is created, takes the
    first "Label" node in it (depth first) as its node and draws and moves
    the entity with itself. The resource name comes from SetResourceName
    before creation or else from the layout attribute "osGuiResourceName".
    Without the resource file the label stays empty: it draws nothing and
    ignores placement.
*/
#include "framework/ui/label.h"

namespace Graphics
{
class Entity;
}

namespace UI
{
class DynamicLabel : public Label
{
    FoundationDeclareClass(DynamicLabel);
public:
    DynamicLabel();

    /// loads the resource and becomes a label on its "Label" node
    void OnCreate(Element* parent) override;
    /// releases the entity, then the control's OnDestroy
    void OnDestroy() override;
    /// the nodes, then the entity; nothing while invisible
    void OnRender() override;
    /// the entity's matrix and the label node's parents
    matrix44 GetAbsoluteTransform() override;
    /// moves the entity
    void SetAbsoluteTransform(const matrix44& m) override;
    /// nothing without a resource
    void CopyFrom(Element* target) override;

    void SetResourceName(const zString& n) { this->resourceName = n; }
    const zString& GetResourceName() const { return this->resourceName; }
    /// the first node below root, depth first, with "osGui" and "osGuiType" "Label"
    zTransformNode* FindLabelNode(zSceneNode* root);
    /// a valid element on its own node, without a picture
    void StayEmpty(Element* parent);
    Graphics::Entity* GetGraphicsEntity() const { return this->graphicsEntity.get_unsafe(); }

protected:
    ~DynamicLabel() override;

    zString resourceName;
    Ptr<Graphics::Entity> graphicsEntity;
};
} // namespace UI
FoundationRegisterClass(UI::DynamicLabel);
