#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::Element

    The base of every GUI element. An element mirrors one transform node of
    its window's layout and keeps a tree of child elements parallel to the
    node tree: every child transform node carrying "osGui" becomes a child
    element of the class its "osGuiType" names (UI::FactoryManager). The
    element owns the GUI state (visible, enabled, click-through, screen and
    clip rectangles, focus); position, size and drawing stay with the node.

    Rectangles are (left, top, right, bottom) in relative screen coordinates:
    x 0 at the left edge to 1 at the right, y 0 at the top to 1 at the
    bottom, as the UI server records the mouse.

    Input: HandleInput calls one input virtual for the event's type and
    offers the event to the children when that does not handle it. A
    disabled element (itself or an ancestor) handles nothing and hides the
    event from its sub-tree.

    Ownership: a parent holds its children and a child its parent and
    window by Ptr; OnDestroy breaks the links. The node belongs to the
    layout and is destroyed only when this element is a clone.

    Layouts are data: a part the code needs by name (FindPart) may be
    missing or of another kind. Such a part is refused with one line naming
    the layout file, and the code goes on with a stand-in: an element of
    the class asked for, on a node of its own outside the layout, hidden,
    that draws nothing and takes no input. A part looked up by kind alone
    (FindPartOfClass) or checked by CheckPart is null when refused.
*/
#include "engine/kernel/zref.h"
#include "engine/mathlib/matrix44.h"
#include "engine/mathlib/rectangle.h"
#include "engine/mathlib/vector2.h"
#include "engine/mathlib/vector3.h"
#include "engine/util/zstring.h"
#include "engine/util/zvariant.h"
#include "foundation/core/ptr.h"
#include "foundation/util/array.h"
#include "framework/foundation/refcounted.h"

class zAbstractShaderNode;

class zClass;
class zSceneNode;
class zTransformNode;
class zVariant;

namespace Input2
{
class InputEvent;
}

namespace UI
{
class Window;

class Element : public Foundation::RefCounted
{
    FoundationDeclareClass(Element);
public:
    Element();

    /// stores the own visibility; a change marks the window dirty
    virtual void SetVisible(bool b);
    /// builds the element and its sub-tree from the node; parent null for a window's root
    virtual void OnCreate(Element* parent);
    /// tears the element and its sub-tree down
    virtual void OnDestroy();
    /// per frame while visible: the children's OnFrame
    virtual void OnFrame();
    /// writes visibility and a changed clip rectangle into the nodes; also when invisible
    virtual void OnRender();
    /// hit test in relative screen coordinates; children are not asked
    virtual bool Inside(const vector2& p);
    /// the node's world matrix in the GUI plane
    virtual matrix44 GetAbsoluteTransform();
    /// the world matrix of node's parents of class transformClass, up to the
    /// first that ignores its own parent (identity when node ignores its parent)
    static matrix44 ParentTransform(zTransformNode* node, zClass* transformClass);
    /// places the node by a world matrix in the GUI plane
    virtual void SetAbsoluteTransform(const matrix44& m);
    /// draws the boxes of the sub-tree (not of canvases)
    virtual void RenderDebug();
    virtual bool OnMouseMove(const vector2& p) { return false; }
    /// true for wheel forward, false for backward
    virtual bool OnMouseWheel(bool forward) { return false; }
    virtual bool OnLeftButtonDown(const vector2& p) { return false; }
    /// a hook for callers; no input event calls it
    virtual bool OnLeftButtonPressed(const vector2& p) { return false; }
    virtual bool OnLeftButtonUp(const vector2& p) { return false; }
    virtual bool OnLeftButtonDoubleClick(const vector2& p) { return false; }
    virtual bool OnRightButtonDown(const vector2& p) { return false; }
    /// a hook for callers; no input event calls it
    virtual bool OnRightButtonPressed(const vector2& p) { return false; }
    virtual bool OnRightButtonUp(const vector2& p) { return false; }
    virtual bool OnRightButtonDoubleClick(const vector2& p) { return false; }
    virtual bool OnChar(unsigned char c) { return false; }
    virtual bool OnKeyDown(int key) { return false; }
    virtual bool OnKeyUp(int key) { return false; }
    virtual void OnFocusGained() {}
    virtual void OnFocusLost() {}
    /// recomputes the screen rectangle unless locked (force ignores the lock)
    virtual void UpdateScreenRect(bool force);
    /// copies this element's settings (and its children's) onto a target of the same class
    virtual void CopyFrom(Element* target);

    /// visible itself and through every ancestor
    bool IsVisible() const;
    /// enabled itself and through every ancestor
    bool IsEnabled() const;
    bool GetOwnVisible() const { return this->visible; }
    void SetEnabled(bool b) { this->enabled = b; }
    bool GetOwnEnabled() const { return this->enabled; }
    /// marks the window dirty, so that its layer draws it again
    void SetDirty();
    Window* GetWindow() const { return this->window.get_unsafe(); }
    void SetWindow(Window* w);
    void SetGfxNode(zTransformNode* node);
    zTransformNode* GetGfxNode() const { return this->gfxNode.get_unsafe(); }
    Element* GetParent() const { return this->parent.get_unsafe(); }
    const Util::Array<Ptr<Element>>& GetChildElements() const { return this->childElements; }
    int GetNumChildElements() const { return this->childElements.Size(); }
    Element* GetChildElement(int index) const;
    /// first direct child of that name (exact), or null
    Element* FindChildElement(const zString& name) const;
    /// first direct child of that class name ("UI::Button"), or null
    Element* FindChildElementByClassName(const zString& className) const;
    /// a relative path of child names, "." and ".."; null when a name is missing
    Element* FindElementByPath(const zString& path);
    /// the direct child of that name when it is a T; otherwise refused, and
    /// a stand-in T (null only for a class that has none)
    template <class T>
    T* FindPart(const char* name) const
    {
        return static_cast<T*>(this->FindPart(name, T::RTTI));
    }
    Element* FindPart(const char* name, const Foundation::Rtti& rtti) const;
    /// a stand-in child of that class and name (see above), made quietly;
    /// null for a class no layout type makes
    Element* AttachStandIn(const Foundation::Rtti& rtti, const char* name) const;
    /// a part the element needs and its layout lacks: refused, and a
    /// stand-in of that class and name attached in its place
    Element* StandInFor(const Foundation::Rtti& rtti, const char* name) const;
    /// a stand-in child was attached: a container takes it in as its own
    virtual void OnStandInAttached(Element* standIn) {}
    /// the first direct child that is a T; otherwise null, refused
    template <class T>
    T* FindPartOfClass() const
    {
        return static_cast<T*>(this->FindPartOfClass(T::RTTI));
    }
    Element* FindPartOfClass(const Foundation::Rtti& rtti) const;
    /// part when it is of that class; otherwise null, and one line naming
    /// the layout says that the part (by its name) is missing or of another kind
    Element* CheckPart(Element* part, const char* name, const Foundation::Rtti& rtti) const;
    /// one line: the layout file, then the text; the caller goes on without what it names
    void RefusePart(const char* fmt, ...) const __attribute__((format(printf, 2, 3)));
    /// the layout file of the element's window ("gfxlib:gui/startscreen.z2"),
    /// else the path of its node
    zString GetLayoutFile() const;
    /// appends a child and creates it with this element as parent
    void AttachElement(Element* elm);
    /// appends a child and nothing else
    void AddChildElement(Element* elem);
    /// destroys a child and removes it
    void RemoveChildElement(Element* elm);
    /// removes a child without destroying it
    void DetachChildElement(Element* elm);
    /// moves the element and its node under another parent
    void Reparent(Element* newParent, bool add);
    /// sends a GUI event with this element as sender to its window
    void PutEvent(const zString& eventName);
    void SetFocus();
    /// clears whatever element has the focus
    void ReleaseFocus();
    bool HasFocus() const;
    /// the element-side input dispatch; true when handled
    bool HandleInput(const Input2::InputEvent& event);
    const rectangle& GetScreenRect();
    /// the centre of the screen rectangle
    vector2 GetScreenPosition();
    /// moves the node so that the rectangle's centre lies at p
    void SetScreenPosition(const vector2& p);
    void MoveScreenPosition(const vector2& offset);
    vector3 GetScale() const;
    void SetScale(const vector3& v);
    /// scales the node so that its screen rectangle gets the size of r
    void FitToRect(const rectangle& r);
    /// the node's matrix becomes its world matrix, scaled like the window's root
    void SetAbsolutePlacement(bool on);
    const rectangle& GetClipRect() const { return this->clipRect; }
    void SetClipRect(const rectangle& r);
    void ResetClipRect();
    /// index 0..3 ("TextureTransform0".."TextureTransform3")
    void SetTextureTransform(const matrix44& m, int transformIndex);
    matrix44 GetTextureTransform(int transformIndex) const;
    /// a copy with its nodes under a target parent (this element's parent when null);
    /// an empty name becomes a new GUID
    Element* Clone(const zString& newName, Element* targetParent);

    const zString& GetName() const { return this->name; }
    void SetName(const zString& n) { this->name = n; }
    bool GetUserFlag() const { return this->userFlag; }
    void SetUserFlag(bool b) { this->userFlag = b; }
    bool IsScreenRectLocked() const { return this->screenRectLocked; }
    void SetScreenRectLocked(bool b) { this->screenRectLocked = b; }
    bool GetOwnsGfxNode() const { return this->ownsGfxNode; }
    void SetOwnsGfxNode(bool b) { this->ownsGfxNode = b; }
    bool GetClickThrough() const { return this->clickThrough; }
    void SetClickThrough(bool b) { this->clickThrough = b; }
    int GetUserValue() const { return this->userValue; }
    void SetUserValue(int v) { this->userValue = v; }
    Foundation::RefCounted* GetUserDataObj() const { return this->userObject.get_unsafe(); }
    void SetUserDataObj(Foundation::RefCounted* o) { this->userObject = o; }
    bool IsValid() const { return this->isValid; }

    /// a layout attribute of the node of that type; a missing one, or one of
    /// another type, is refused and reads as that type's zero (false, "", 0)
    const zVariant& GetNodeAttr(zSceneNode* node, const char* name, zVariant::Type type) const;
    /// the alignment an attribute of the node names; another text is refused
    /// and gives the fallback
    int GetNodeAlignment(zSceneNode* node, const char* name, int fallback) const;
    /// the node's "osGuiType", empty when it has no text there
    static zString NodeType(zSceneNode* node);
    /// a child node of that name under node holding a plain white,
    /// transparent shader node: the look of a part the layout lacks
    static zAbstractShaderNode* AddStandInLook(zTransformNode* node, const char* name);
    /// true when the node is a transform node or derives from one
    static bool IsTransformNode(zSceneNode* node);

protected:
    ~Element() override;
    /// for every child transform node its first child node, when it has one
    void CollectTargetNodes(Util::Array<zSceneNode*>& out) const;
    /// the nodes the texture transforms go to: the target nodes, after the
    /// element's own node when that is the quad (a label of one shape)
    void CollectTextureTargets(Util::Array<zSceneNode*>& out) const;
    /// the clip rectangle into the target shape nodes
    void ApplyClipRect();

    zString name;
    bool userFlag;
    bool visible;
    bool screenRectLocked;
    bool clipDirty;
    bool ownsGfxNode;
    bool enabled;
    bool clickThrough;
    rectangle clipRect;
    rectangle screenRect;
    zClass* transformNodeClass;
    Ptr<Element> parent;
    Ptr<Window> window;
    zRef<zTransformNode> gfxNode;
    Util::Array<Ptr<Element>> childElements;
    bool isValid;
    int userValue;
    Ptr<Foundation::RefCounted> userObject;
    zClass* abstractShaderNodeClass;
    zClass* shapeNodeClass;
};
} // namespace UI
FoundationRegisterClass(UI::Element);
