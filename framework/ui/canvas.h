#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::Canvas

    The root element of every window: loads the window layout
    ("gfxlib:<resourceName>.z2") as a graphics entity, finds the canvas node
    in it (the first transform node, depth first, with "osGui" and
    "osGuiType" "Canvas"), fits it to the display's aspect ratio, builds the
    element tree below it and draws the entity when its window is drawn.

    Anchors: 0 automatic, 1 left (top), 2 centred, 3 right (bottom).
*/
#include "framework/ui/element.h"

namespace Graphics
{
class Entity;
}

namespace UI
{
class Canvas : public Element
{
    FoundationDeclareClass(Canvas);
public:
    Canvas();

    /// loads the layout and builds the element tree; always a root
    void OnCreate(Element* parent) override;
    /// deactivates and releases the graphics entity, then the element's OnDestroy
    void OnDestroy() override;
    /// the window's fade value into "Intensity0", then the element's frame
    void OnFrame() override;
    /// the element tree into the nodes, then the entity to the scene server
    void OnRender() override;
    /// also the resource name
    void CopyFrom(Element* target) override;

    /// the canvas node of a layout, or null
    zTransformNode* FindCanvasNode(zSceneNode* root);
    /// fits the canvas to the display's aspect ratio
    void AdaptToAspect();
    /// fits the canvas to a display of that width / height
    void AdaptToAspect(float aspect);

    void SetResourceName(const zString& n) { this->resourceName = n; }
    const zString& GetResourceName() const { return this->resourceName; }
    void SetHorizontalAnchor(int a) { this->horizontalAnchor = a; }
    int GetHorizontalAnchor() const { return this->horizontalAnchor; }
    void SetVerticalAnchor(int a) { this->verticalAnchor = a; }
    int GetVerticalAnchor() const { return this->verticalAnchor; }
    void SetAdaptToAspect(bool b) { this->adaptToAspect = b; }
    bool GetAdaptToAspect() const { return this->adaptToAspect; }
    Graphics::Entity* GetGraphicsEntity() const { return this->graphicsEntity.get_unsafe(); }

protected:
    ~Canvas() override;

private:
    zString resourceName;
    Ptr<Graphics::Entity> graphicsEntity;
    /// the empty canvas of a layout that holds none (owned), or null
    zTransformNode* standIn;
    int horizontalAnchor;
    int verticalAnchor;
    bool adaptToAspect;
};
} // namespace UI
