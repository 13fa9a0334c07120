//------------------------------------------------------------------------------
//  element.cc
//------------------------------------------------------------------------------
#include "framework/ui/element.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include "engine/gfx2/zgfxserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/scene/zabstractshadernode.h"
#include "engine/scene/zshapenode.h"
#include "engine/scene/ztransformnode.h"
#include "engine/util/zvariant.h"
#include "foundation/core/debug.h"
#include "foundation/util/guid.h"
#include "foundation/util/string.h"
#include "framework/input2/inputevent.h"
#include "framework/ui/canvas.h"
#include "framework/ui/event.h"
#include "framework/ui/factorymanager.h"
#include "framework/ui/server.h"
#include "framework/ui/textutil.h"
#include "framework/ui/window.h"

namespace UI
{
FoundationImplementClass(UI::Element, Foundation::RefCounted);

namespace
{
// Screen rectangles run from 0 to 1 on both axes with y pointing down, so this covers the whole
// screen. It is the clip rectangle of an element until a shape node or a caller supplies another.
const rectangle FullScreen(vector2(0.0f, 0.0f), vector2(1.0f, 1.0f));

// True only for a rectangle with a positive width and height. Inside uses it so that an empty or
// reversed clip rectangle does not restrict the hit test at all.
bool
Proper(const rectangle& r)
{
    return r.vmax.x > r.vmin.x && r.vmax.y > r.vmin.y;
}

// Relies on TextureTransform0 and the three parameters after it having consecutive enum values;
// index 2, for instance, gives TextureTransform0 + 2.
zShaderState::Param
TextureTransformParam(int index)
{
    z_assert(0 <= index && index <= 3);
    return (zShaderState::Param)(zShaderState::TextureTransform0 + index);
}
} // namespace

//------------------------------------------------------------------------------
Element::Element() :
    userFlag(false),
    visible(true),
    screenRectLocked(false),
    clipDirty(false),
    ownsGfxNode(false),
    enabled(true),
    clickThrough(false),
    clipRect(FullScreen),
    screenRect(vector2(0.0f, 0.0f), vector2(0.0f, 0.0f)),
    transformNodeClass(0),
    isValid(false),
    userValue(0),
    abstractShaderNodeClass(0),
    shapeNodeClass(0)
{
    // The classes are looked up once per element and kept for the many IsA tests below, so the
    // kernel server must exist before an element is made.
    zKernelServer* ks = zKernelServer::Instance();
    this->transformNodeClass = ks->FindClass("ztransformnode");
    this->abstractShaderNodeClass = ks->FindClass("zabstractshadernode");
    this->shapeNodeClass = ks->FindClass("zshapenode");
    // Of the three classes only this one is required here. The shape node class may be null, and
    // for that reason the code tests it before each use.
    z_assert(0 != this->abstractShaderNodeClass);
}

//------------------------------------------------------------------------------
Element::~Element()
{
    // Children must be gone before the last reference to the element is dropped: OnDestroy empties
    // the array, so a created element with children has to pass through it first.
    z_assert(this->childElements.Size() == 0);
}

//------------------------------------------------------------------------------
const zVariant&
Element::GetNodeAttr(zSceneNode* node, const char* name, zVariant::Type type) const
{
    // Both tables are indexed by the zVariant::Type value, so their order must follow that enum,
    // and a new type needs an entry in each.
    static const char* const typeNames[] = { "void", "int", "float", "bool", "vector3", "vector4",
                                             "string", "matrix44", "blob", "guid" };
    // what a refused attribute reads as
    static const zVariant none[] = { zVariant(), zVariant(0), zVariant(0.0f), zVariant(false),
                                     zVariant(vector3()), zVariant(vector4()), zVariant(""), zVariant(matrix44()),
                                     zVariant(), zVariant() };
    // Guards the index into the tables, which the fallback at the end uses directly.
    z_assert(type >= zVariant::Void && type <= zVariant::Guid);
    const zVariant* v = node->GetAttr(name);
    // The type must match exactly: an int is not converted when a float is asked for, it is
    // reported and read as 0.0f.
    if (v && v->GetType() == type)
    {
        return *v;
    }
    if (v)
    {
        this->RefusePart("'%s' holds \"%s\" as a %s, not a %s; it goes on without it", Core::QuotedText(node->GetName()).Get(), name,
                         typeNames[v->GetType()], typeNames[type]);
    }
    else
    {
        this->RefusePart("'%s' lacks the %s \"%s\"; it goes on without it", Core::QuotedText(node->GetName()).Get(), typeNames[type], name);
    }
    // The result is a reference to a static entry, so it stays valid after the return, and callers
    // can read it without a null test.
    return none[type];
}

//------------------------------------------------------------------------------
int
Element::GetNodeAlignment(zSceneNode* node, const char* name, int fallback) const
{
    // A missing or mistyped attribute has been reported by GetNodeAttr at this point; the lookup
    // below then decides whether the text names an alignment, and the caller's fallback is used if
    // not.
    const zString& text = this->GetNodeAttr(node, name, zVariant::String).GetString();
    Util::TextUtil::Alignment a = Util::TextUtil::Invalid;
    if (!Util::TextUtil::FindAlignment(text, a))
    {
        this->RefusePart("'%s' names no alignment in \"%s\" ('%s')", Core::QuotedText(node->GetName()).Get(), name, Core::QuotedText(text.Get()).Get());
        return fallback;
    }
    return a;
}

//------------------------------------------------------------------------------
zString
Element::NodeType(zSceneNode* node)
{
    // Unlike GetNodeAttr this is silent: a null node, a missing attribute or one that is not a
    // string all give an empty string, which Clone takes as the sign to use the class name
    // instead.
    const zVariant* v = node ? node->GetAttr("osGuiType") : 0;
    return (v && zVariant::String == v->GetType()) ? v->GetString() : zString();
}

//------------------------------------------------------------------------------
bool
Element::IsTransformNode(zSceneNode* node)
{
    // looked up each time: the kernel, and with it the class, may be new
    zClass* cls = zKernelServer::Instance()->FindClass("ztransformnode");
    return node && cls && node->IsA(cls);
}

//------------------------------------------------------------------------------
void
Element::SetVisible(bool b)
{
    // Only a real change costs a redraw. The node itself is switched later, when OnRender passes
    // the flag to SetActive.
    if (b != this->visible)
    {
        this->visible = b;
        this->SetDirty();
    }
}

//------------------------------------------------------------------------------
void
Element::OnCreate(Element* p)
{
    // SetGfxNode has to come before OnCreate, and a second OnCreate is allowed only after
    // OnDestroy has cleared the valid flag.
    z_assert(this->gfxNode.isvalid());
    z_assert(!this->IsValid());
    this->isValid = true;
    this->parent = p;
    zTransformNode* node = this->gfxNode.get();
    this->name = node->GetName();
    // Forced, so that the rectangle is computed once even if it has been locked beforehand.
    this->UpdateScreenRect(true);

    for (zRoot* child = node->GetHead(); child; child = child->GetSucc())
    {
        // Child nodes that are no transforms or carry no "osGui" attribute are plain scenery of
        // this element, such as its state nodes, and get no element.
        if (!child->IsA(this->transformNodeClass) || !((zSceneNode*)child)->HasAttr("osGui"))
        {
            continue;
        }
        zTransformNode* childNode = (zTransformNode*)child;
        const zString& type = this->GetNodeAttr(childNode, "osGuiType", zVariant::String).GetString();
        // a window has one canvas, at its root
        Element* guiElement = type == "Canvas" ? 0 : FactoryManager::Instance()->CreateElement(type);
        // A refused child is skipped together with all nodes below it, since only its own OnCreate
        // would have looked at them. Its siblings are still created.
        if (!guiElement)
        {
            this->RefusePart(type == "Canvas" ? "'%s' is a canvas below '%s'; it goes on without it"
                                              : "'%s' is of no element type ('%s'); it goes on without it",
                             childNode->GetName(), type == "Canvas" ? this->name.Get() : type.Get());
            continue;
        }
        // Holds a reference while the new element is being set up; from AttachElement on, the
        // child array holds one too.
        Ptr<Element> keep = guiElement;
        guiElement->SetGfxNode(childNode);
        // The window must be set before AttachElement, because that runs the child's OnCreate,
        // which hands the window further down. An element with a parent passes on the parent's
        // window; a root, which has none, passes on its own.
        if (this->parent.isvalid() && this->parent->window.isvalid())
        {
            guiElement->SetWindow(this->parent->window.get());
        }
        else if (!this->parent.isvalid() && this->window.isvalid())
        {
            guiElement->SetWindow(this->window.get());
        }
        this->AttachElement(guiElement);
    }

    // the shader under every child transform starts with an identity texture transform
    for (zRoot* child = node->GetHead(); child; child = child->GetSucc())
    {
        // There is no "osGui" test here, so the state nodes of this element are covered as well as
        // the nodes of child elements.
        if (!child->IsA(this->transformNodeClass))
        {
            continue;
        }
        zRoot* first = child->GetHead();
        if (first && first->IsA(this->abstractShaderNodeClass))
        {
            ((zAbstractShaderNode*)first)->SetMatrix(zShaderState::TextureTransform0, matrix44());
        }
    }

    // If the first child is a shape, its scissor rectangle becomes the element's clip rectangle,
    // so a clip set in the layout also limits the hit test in Inside.
    zRoot* first = node->GetHead();
    if (first && this->shapeNodeClass && first->IsA(this->shapeNodeClass))
    {
        this->clipRect = ((zShapeNode*)first)->GetScissorRect();
    }
    if (node->HasAttr("osGuiClickThrough"))
    {
        this->clickThrough = this->GetNodeAttr(node, "osGuiClickThrough", zVariant::Bool).GetBool();
    }
}

//------------------------------------------------------------------------------
void
Element::OnDestroy()
{
    // Makes a repeated call harmless, for instance when a child was destroyed on its own before
    // its parent is.
    if (!this->isValid)
    {
        return;
    }
    // Keeps the element alive to the last line, even if giving up the focus or clearing an array
    // drops the last outside reference.
    Ptr<Element> self = this;
    if (this->HasFocus())
    {
        this->ReleaseFocus();
    }
    // The children go first, while the nodes above theirs still exist; the element's own node is
    // released only after that.
    for (IndexT i = 0; i < this->childElements.Size(); i++)
    {
        this->childElements[i]->OnDestroy();
    }
    this->childElements.Clear();
    if (this->ownsGfxNode && this->gfxNode.isvalid())
    {
        this->gfxNode.get()->Release();
    }
    this->gfxNode.invalidate();
    this->parent = 0;
    this->window = 0;
    this->isValid = false;
}

//------------------------------------------------------------------------------
void
Element::OnFrame()
{
    // A hidden element stops the frame call for its whole subtree, whereas OnRender goes on to the
    // children regardless.
    if (!this->IsVisible())
    {
        return;
    }
    for (IndexT i = 0; i < this->childElements.Size(); i++)
    {
        this->childElements[i]->OnFrame();
    }
}

//------------------------------------------------------------------------------
void
Element::OnRender()
{
    // The node is switched on or off from the element's own flag, not from IsVisible. The children
    // are visited even when this element is hidden, so that their nodes and clip rectangles stay
    // up to date.
    if (this->gfxNode.isvalid())
    {
        this->gfxNode->SetActive(this->visible);
    }
    if (this->clipDirty)
    {
        this->ApplyClipRect();
        this->clipDirty = false;
    }
    for (IndexT i = 0; i < this->childElements.Size(); i++)
    {
        this->childElements[i]->OnRender();
    }
}

//------------------------------------------------------------------------------
bool
Element::Inside(const vector2& p)
{
    // A click-through element never counts as hit itself. This says nothing about its children,
    // which answer for themselves.
    if (!this->IsVisible() || !this->isValid || this->clickThrough)
    {
        return false;
    }
    this->UpdateScreenRect(false);
    if (!this->screenRect.inside(p))
    {
        return false;
    }
    // A point must lie in both rectangles. With a screen rectangle from 0.2 to 0.6 in x and a clip
    // rectangle from 0.0 to 0.5, a point at x 0.55 is inside the first and is still turned down.
    if (Proper(this->clipRect) && !this->clipRect.inside(p))
    {
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
matrix44
Element::ParentTransform(zTransformNode* node, zClass* transformClass)
{
    // Starts as the identity and is multiplied from the nearest parent outwards, so the result is
    // to be applied after the node's own matrix: own * parent * grandparent. The walk ends at the
    // first ancestor that is not a transform node.
    matrix44 m;
    if (node->GetIgnoreParent())
    {
        return m;
    }
    for (zRoot* p = node->GetParent(); p && p->IsA(transformClass); p = p->GetParent())
    {
        zTransformNode* t = (zTransformNode*)p;
        m = m * t->GetTransform().getmatrix();
        // The ancestor's own matrix still counts, since the multiplication comes before this test;
        // only what lies above it is left out.
        if (t->GetIgnoreParent())
        {
            break;
        }
    }
    return m;
}

matrix44
Element::GetAbsoluteTransform()
{
    zTransformNode* node = this->gfxNode.get();
    return node->GetTransform().getmatrix() * ParentTransform(node, this->transformNodeClass);
}

//------------------------------------------------------------------------------
void
Element::SetAbsoluteTransform(const matrix44& w)
{
    zTransformNode* node = this->gfxNode.get();
    // The node stores a matrix relative to its parents, and absolute = local * parents, so the
    // local one is w times the inverse of the parents' product. With one parent moved by 0.3 in x
    // and a wanted x of 0.5, the node gets 0.2. A node that ignores its parents takes w as it is.
    matrix44 local = w;
    if (!node->GetIgnoreParent())
    {
        matrix44 parents;
        for (zRoot* p = node->GetParent(); p && p->IsA(this->transformNodeClass); p = p->GetParent())
        {
            zTransformNode* t = (zTransformNode*)p;
            parents = parents * t->GetTransform().getmatrix();
            if (t->GetIgnoreParent())
            {
                break;
            }
        }
        // The product has to be complete before it is inverted. The loop above stops at the same
        // places as ParentTransform, so that GetAbsoluteTransform gives back what was set; a
        // change to one must be made in the other.
        parents.invert();
        local = w * parents;
    }
    node->SetTransform(local);
    // the position agrees with the matrix, so that a later rebuild keeps it
    node->GetTransform().translation = local.pos_component();
    this->UpdateScreenRect(false);
    if (this->IsVisible())
    {
        this->SetDirty();
    }
}

//------------------------------------------------------------------------------
void
Element::RenderDebug()
{
    for (IndexT i = 0; i < this->childElements.Size(); i++)
    {
        this->childElements[i]->RenderDebug();
    }
    // The children have been drawn by now, so leaving here skips only this element's own box. A
    // canvas never gets one.
    if (this->IsA(Canvas::RTTI) || !this->IsVisible() || !this->gfxNode.isvalid())
    {
        return;
    }
    matrix44 m = this->GetAbsoluteTransform() * Server::Instance()->GetGuiMatrix();
    bbox3 box = this->gfxNode->GetLocalBox();
    box.transform(m);
    vector3 size = box.vmax - box.vmin;
    vector3 centre = (box.vmin + box.vmax) * 0.5f;
    // The transformed box is drawn as one translucent blue shape: scaled to the box size first,
    // then moved to its centre. In the other order the scale would also stretch the offset.
    matrix44 shape;
    shape.scale(size);
    shape.set_translation(centre);
    zGfxServer2::Instance()->DrawShape(zGfxServer2::Box, shape, vector4(0.0f, 0.0f, 1.0f, 0.3f));
}

//------------------------------------------------------------------------------
void
Element::UpdateScreenRect(bool force)
{
    // A locked rectangle keeps its last value however the element moves, and hit tests and
    // position queries go on using that value. Only a forced call gets past the lock.
    if (!force && this->screenRectLocked)
    {
        return;
    }
    if (!this->gfxNode.isvalid())
    {
        return;
    }
    // Goes through the virtual GetAbsoluteTransform, so a class that places itself by other means,
    // as DynamicLabel does with its entity, gets a matching rectangle without overriding this
    // method.
    matrix44 m = this->GetAbsoluteTransform() * Server::Instance()->GetGuiMatrix();
    bbox3 box = this->gfxNode->GetLocalBox();
    box.transform(m);
    // Turns coordinates from -1 to 1 with y up into 0 to 1 with y down, which is why the top comes
    // from vmax.y and the bottom from vmin.y. A box from (-0.5, 0) to (0.5, 1) becomes (0.25, 0)
    // to (0.75, 0.5).
    this->screenRect.vmin.set((box.vmin.x + 1.0f) * 0.5f, 1.0f - (box.vmax.y + 1.0f) * 0.5f);
    this->screenRect.vmax.set((box.vmax.x + 1.0f) * 0.5f, 1.0f - (box.vmin.y + 1.0f) * 0.5f);
}

//------------------------------------------------------------------------------
void
Element::CopyFrom(Element* target)
{
    // Copies settings, not structure: target must already have been created on its own node, with
    // its own children, as Clone does through AttachElement.
    z_assert(this->isValid);
    z_assert(target != 0);
    target->userFlag = this->userFlag;
    target->screenRectLocked = this->screenRectLocked;
    target->clickThrough = this->clickThrough;
    target->userValue = this->userValue;
    target->SetVisible(this->visible);
    // An empty userObject is not copied, so the target keeps whatever it had.
    if (this->userObject.isvalid())
    {
        target->userObject = this->userObject;
    }
    target->SetWindow(this->window.get_unsafe());
    // From here on the target's OnDestroy releases its node. The recursion below marks the paired
    // children in the same way.
    target->ownsGfxNode = true;
    target->SetClipRect(this->clipRect);
    // the copy's children pair up with the source's by place; one without
    // its like (a stand-in, an item added later) keeps what it was made with
    for (IndexT i = 0; i < target->childElements.Size(); i++)
    {
        Element* to = target->childElements[i].get_unsafe();
        Element* from = i < this->childElements.Size() ? this->childElements[i].get_unsafe() : 0;
        // Equal classes are required, not just related ones, because an overriding CopyFrom may
        // expect a target of exactly its own class.
        if (from && from->IsValid() && to->IsValid() && from->GetRtti() == to->GetRtti())
        {
            from->CopyFrom(to);
        }
    }
}

//------------------------------------------------------------------------------
bool
Element::IsVisible() const
{
    // One hidden ancestor hides the element, though its own flag stays as it is, so showing the
    // ancestor again restores the earlier state.
    for (const Element* e = this; e; e = e->parent.get_unsafe())
    {
        if (!e->visible)
        {
            return false;
        }
    }
    return true;
}

//------------------------------------------------------------------------------
bool
Element::IsEnabled() const
{
    // Works like IsVisible: disabling a container disables all elements below it without touching
    // their flags.
    for (const Element* e = this; e; e = e->parent.get_unsafe())
    {
        if (!e->enabled)
        {
            return false;
        }
    }
    return true;
}

//------------------------------------------------------------------------------
void
Element::SetDirty()
{
    if (this->window.isvalid())
    {
        this->window->SetDirty(true);
    }
}

//------------------------------------------------------------------------------
void
Element::SetWindow(Window* w)
{
    if (w == this->window.get_unsafe())
    {
        return;
    }
    // Called on both sides of the assignment: the old window has to redraw without the element and
    // the new one with it. SetDirty does nothing where there is no window.
    this->SetDirty();
    this->window = w;
    this->SetDirty();
}

//------------------------------------------------------------------------------
void
Element::SetGfxNode(zTransformNode* node)
{
    z_assert(node);
    this->gfxNode = node;
    this->SetDirty();
}

//------------------------------------------------------------------------------
Element*
Element::GetChildElement(int index) const
{
    z_assert(index >= 0 && index < this->childElements.Size());
    return this->childElements[index].get();
}

//------------------------------------------------------------------------------
Element*
Element::FindChildElement(const zString& n) const
{
    // Searches direct children only and returns the first match. Names are taken from the nodes in
    // OnCreate; for deeper elements use FindElementByPath.
    for (IndexT i = 0; i < this->childElements.Size(); i++)
    {
        if (this->childElements[i]->name == n)
        {
            return this->childElements[i].get();
        }
    }
    return 0;
}

//------------------------------------------------------------------------------
Element*
Element::FindPartOfClass(const Foundation::Rtti& rtti) const
{
    for (IndexT i = 0; i < this->childElements.Size(); i++)
    {
        if (this->childElements[i]->IsA(rtti))
        {
            return this->childElements[i].get();
        }
    }
    this->RefusePart("'%s' holds no %s; it goes on without one", Core::QuotedText(this->name.Get()).Get(), rtti.GetName().Get());
    return 0;
}

//------------------------------------------------------------------------------
Element*
Element::FindPart(const char* partName, const Foundation::Rtti& rtti) const
{
    Element* other = 0;
    for (IndexT i = 0; i < this->childElements.Size(); i++)
    {
        Element* e = this->childElements[i].get_unsafe();
        if (e->name == partName)
        {
            // A child with the right name but the wrong class does not end the search, since a
            // later one of the same name may fit. The first such child is remembered so that
            // CheckPart can say what was found in place of the part.
            if (e->IsA(rtti))
            {
                return e;
            }
            other = other ? other : e;
        }
    }
    if (!this->CheckPart(other, partName, rtti))
    {
        // The report has been made by CheckPart. The result can still be null, when AttachStandIn
        // cannot make an element of the class.
        return this->AttachStandIn(rtti, partName);
    }
    return other;
}

//------------------------------------------------------------------------------
namespace
{
/// stand-ins are made without a word: the refusal has been said
int QuietRefusals = 0;
} // namespace

/// a named child node of a kernel class, added at the end of parent's children
static zRoot*
NewChildNode(zRoot* parent, const char* className, const char* name)
{
    zRoot* n = zKernelServer::Instance()->NewUnnamedObject(className);
    z_assert(n);
    n->SetName(name);
    // the parent holds it from now on
    parent->AddTail(n);
    return n;
}

//------------------------------------------------------------------------------
zAbstractShaderNode*
Element::AddStandInLook(zTransformNode* node, const char* stateName)
{
    // Builds the same two levels a layout has, a state transform with a shader node below it, so
    // that code looking for the first child of a state finds one.
    zTransformNode* state = (zTransformNode*)NewChildNode(node, "ztransformnode", stateName);
    zAbstractShaderNode* look = (zAbstractShaderNode*)NewChildNode(state, "zabstractshadernode", "background");
    look->SetTexture(zShaderState::DiffMap0, "textures:system/white.dds");
    look->SetVector(zShaderState::MatDiffuse, vector4(1.0f, 1.0f, 1.0f, 1.0f));
    look->SetVector(zShaderState::MatEmissive, vector4(0.0f, 0.0f, 0.0f, 0.0f));
    look->SetFloat(zShaderState::MatTransparency, 0.0f);
    return look;
}

Element*
Element::AttachStandIn(const Foundation::Rtti& rtti, const char* partName) const
{
    // the layout type that makes the class: its name less "UI::"
    zString type = rtti.GetName();
    if (0 == strncmp(type.Get(), "UI::", 4))
    {
        type = zString(type.Get() + 4);
    }
    // Some classes have no layout type of their own name, so a type whose element can be used as
    // that class is chosen: "UI::Slider" becomes "Slider" and then "HSlider", "UI::Control"
    // becomes "Control" and then "Frame".
    if (type == "Slider")
    {
        type = "HSlider";
    }
    else if (type == "Element" || type == "Control")
    {
        type = "Frame";
    }
    Ptr<Element> standIn = FactoryManager::Instance()->CreateElement(type);
    // The factory's result is checked against the wanted class because callers cast to it. Nothing
    // has been attached yet, so giving up here leaves the tree unchanged.
    if (!standIn.isvalid() || !standIn->IsA(rtti) || type == "Canvas")
    {
        return 0;
    }
    zTransformNode* node = (zTransformNode*)zKernelServer::Instance()->NewUnnamedObject("ztransformnode");
    z_assert(node);
    node->SetName(partName);
    node->SetAttr("osGui", zVariant(true));
    node->SetAttr("osGuiType", zVariant(type));
    // what labels, text labels and the buttons' four states look for
    for (const char* state : { "normal", "pressed", "mouseover", "disabled" })
    {
        AddStandInLook(node, state);
    }
    Element* self = const_cast<Element*>(this);
    standIn->SetGfxNode(node);
    standIn->SetOwnsGfxNode(true);
    standIn->SetWindow(self->window.get_unsafe());
    QuietRefusals++;
    self->AttachElement(standIn.get_unsafe());
    QuietRefusals--;
    // Hidden and disabled only after OnCreate has run, so nothing done there can switch it back
    // on. It then takes no input and OnRender makes its node inactive.
    standIn->SetVisible(false);
    standIn->SetEnabled(false);
    self->OnStandInAttached(standIn.get_unsafe());
    return standIn.get_unsafe();
}

//------------------------------------------------------------------------------
Element*
Element::StandInFor(const Foundation::Rtti& rtti, const char* partName) const
{
    this->RefusePart("'%s' holds no %s as its %s; it goes on without one", Core::QuotedText(this->name.Get()).Get(), rtti.GetName().Get(),
                     partName);
    return this->AttachStandIn(rtti, partName);
}

//------------------------------------------------------------------------------
Element*
Element::CheckPart(Element* part, const char* partName, const Foundation::Rtti& rtti) const
{
    if (!part)
    {
        this->RefusePart("'%s' holds no %s '%s'; it goes on without it", Core::QuotedText(this->name.Get()).Get(), rtti.GetName().Get(),
                         Core::QuotedText(partName).Get());
        return 0;
    }
    if (!part->IsA(rtti))
    {
        this->RefusePart("'%s' of '%s' is a %s, not a %s; it goes on without it", Core::QuotedText(partName).Get(), Core::QuotedText(this->name.Get()).Get(),
                         part->GetClassName().Get(), rtti.GetName().Get());
        return 0;
    }
    return part;
}

//------------------------------------------------------------------------------
void
Element::RefusePart(const char* fmt, ...) const
{
    // Longer messages are cut to 511 characters plus the terminator. The arguments must match the
    // format as for printf.
    char text[512];
    va_list args;
    va_start(args, fmt);
    vsnprintf(text, sizeof(text), fmt, args);
    va_end(args);
    if (0 == QuietRefusals)
    {
        z_printf("*** %s: %s\n", Core::QuotedText(this->GetLayoutFile().Get()).Get(), text);
    }
}

//------------------------------------------------------------------------------
zString
Element::GetLayoutFile() const
{
    zString file;
    // The window's resource name is preferred, as it leads to the file to look in. Without one the
    // node's full name has to do, and with neither the result is empty.
    if (this->window.isvalid() && this->window->GetResourceName().IsValid())
    {
        file.Format("gfxlib:%s.z2", this->window->GetResourceName().Get());
    }
    else if (this->gfxNode.isvalid())
    {
        file = this->gfxNode.get_unsafe()->GetFullName();
    }
    return file;
}

//------------------------------------------------------------------------------
Element*
Element::FindChildElementByClassName(const zString& className) const
{
    if (className.IsEmpty())
    {
        return 0;
    }
    for (IndexT i = 0; i < this->childElements.Size(); i++)
    {
        if (this->childElements[i]->GetClassName() == className)
        {
            return this->childElements[i].get();
        }
    }
    return 0;
}

//------------------------------------------------------------------------------
Element*
Element::FindElementByPath(const zString& path)
{
    z_assert(path.IsValid());
    z_assert2(path.Get()[0] != '/', "Absolute paths not allowed!");
    Element* elm = this;
    const char* s = path.Get();
    while (*s)
    {
        const char* slash = strchr(s, '/');
        size_t len = slash ? (size_t)(slash - s) : strlen(s);
        // Takes the path one part at a time. "../list/item" goes to the parent, then to its child
        // "list", then to "item"; empty parts are passed over, so "list//item" and "list/" work
        // too.
        std::string part(s, len);
        s += len;
        if (*s == '/')
        {
            s++;
        }
        if (part.empty() || part == ".")
        {
            continue;
        }
        if (part == "..")
        {
            elm = elm->GetParent();
            // A missing child gives a null result, but going above the root is treated as an error
            // of the caller and asserts.
            z_assert2(0 != elm, "Path points above root!");
            continue;
        }
        elm = elm->FindChildElement(part.c_str());
        if (0 == elm)
        {
            return 0;
        }
    }
    return elm;
}

//------------------------------------------------------------------------------
void
Element::AttachElement(Element* elm)
{
    z_assert(elm);
    // Appended before OnCreate, so the parent's array already holds a reference and lists the
    // child while it builds its own subtree.
    this->childElements.Append(elm);
    elm->OnCreate(this);
    this->SetDirty();
}

//------------------------------------------------------------------------------
void
Element::AddChildElement(Element* elem)
{
    z_assert(0 != elem);
    // Adds without calling OnCreate, for an element that has already been created, as when
    // Reparent moves one.
    this->childElements.Append(elem);
}

//------------------------------------------------------------------------------
void
Element::RemoveChildElement(Element* elm)
{
    z_assert(elm);
    // The array may hold the last reference, so this one keeps the element alive until the method
    // ends.
    Ptr<Element> keep = elm;
    elm->OnDestroy();
    // Looked up only after OnDestroy, because an index taken earlier could be out of date if that
    // call changed the array. The element must be a child of this one.
    IndexT i = this->childElements.FindIndex(elm);
    z_assert_as(InvalidIndex != i, "iter");
    this->childElements.EraseIndex(i);
    this->SetDirty();
}

//------------------------------------------------------------------------------
void
Element::DetachChildElement(Element* elm)
{
    z_assert(elm);
    IndexT i = this->childElements.FindIndex(elm);
    z_assert_as(InvalidIndex != i, "iter");
    // Unlike RemoveChildElement this leaves the element created, with its node and children. The
    // caller must hold a reference if it is to outlive the call.
    this->childElements.EraseIndex(i);
    this->SetDirty();
}

//------------------------------------------------------------------------------
void
Element::Reparent(Element* newParent, bool add)
{
    if (0 == newParent || newParent == this->parent.get_unsafe())
    {
        return;
    }
    // Detaching drops the old parent's reference, which may be the last one, so the element holds
    // itself until the new parent has taken it.
    Ptr<Element> self = this;
    Ptr<Element> oldParent = this->parent.get();
    zTransformNode* node = this->gfxNode.get();
    // The node moves along with the element and keeps its local matrix, so the place on screen
    // changes if the two parents' transforms differ.
    node->Remove();
    newParent->GetGfxNode()->AddTail(node);
    oldParent->DetachChildElement(this);
    this->parent = newParent;
    this->window = newParent->window;
    // Without add the element knows its new parent, but that parent's child array does not list
    // it.
    if (add)
    {
        newParent->AddChildElement(this);
    }
}

//------------------------------------------------------------------------------
void
Element::PutEvent(const zString& eventName)
{
    Ptr<Event> e = Event::Create();
    e->SetName(eventName);
    e->SetSender(this);
    Server::Instance()->PutEvent(e.get());
}

//------------------------------------------------------------------------------
void
Element::SetFocus()
{
    Server::Instance()->SetFocusElement(this, true);
}

void
Element::ReleaseFocus()
{
    Server::Instance()->SetFocusElement(this, false);
}

bool
Element::HasFocus() const
{
    // The instance test lets OnDestroy run after the server has gone.
    return Server::HasInstance() && Server::Instance()->GetFocusElement() == this;
}

//------------------------------------------------------------------------------
bool
Element::HandleInput(const Input2::InputEvent& event)
{
    typedef Input2::InputEvent E;
    // A disabled element refuses the event for its whole subtree, as the children are reached only
    // through this method.
    if (!this->IsEnabled())
    {
        return false;
    }
    // A handler may remove this element from the tree; the reference keeps it valid for the rest
    // of the call.
    Ptr<Element> self = this;
    const vector2& p = event.GetNormMousePos();
    const int button = event.GetButton();
    bool handled = false;
    switch (event.GetType())
    {
    case E::KeyDown: handled = this->OnKeyDown(event.GetKey()); break;
    case E::KeyUp: handled = this->OnKeyUp(event.GetKey()); break;
    case E::Character: handled = this->OnChar(event.GetChar()); break;
    case E::MouseMove: handled = this->OnMouseMove(p); break;
    case E::MouseButtonDown:
        // Button 1 is left and 2 is right. Any other button leaves the event unhandled here, and
        // it is offered to the children.
        if (1 == button)
            handled = this->OnLeftButtonDown(p);
        else if (2 == button)
            handled = this->OnRightButtonDown(p);
        break;
    case E::MouseButtonUp:
        if (1 == button)
            handled = this->OnLeftButtonUp(p);
        else if (2 == button)
            handled = this->OnRightButtonUp(p);
        break;
    case E::MouseButtonDoubleClick:
        if (1 == button)
            handled = this->OnLeftButtonDoubleClick(p);
        else if (2 == button)
            handled = this->OnRightButtonDoubleClick(p);
        break;
    case E::MouseWheelForward: handled = this->OnMouseWheel(true); break;
    case E::MouseWheelBackward: handled = this->OnMouseWheel(false); break;
    default: break;
    }
    if (handled)
    {
        return true;
    }
    // a copy: a handler may change the tree
    Util::Array<Ptr<Element>> children = this->childElements;
    // The element's own handler has had the first try; now the children are asked in array order
    // until one takes the event.
    for (IndexT i = 0; i < children.Size(); i++)
    {
        if (children[i]->HandleInput(event))
        {
            return true;
        }
    }
    return false;
}

//------------------------------------------------------------------------------
const rectangle&
Element::GetScreenRect()
{
    this->UpdateScreenRect(false);
    return this->screenRect;
}

vector2
Element::GetScreenPosition()
{
    this->UpdateScreenRect(false);
    return this->screenRect.midpoint();
}

//------------------------------------------------------------------------------
void
Element::SetScreenPosition(const vector2& p)
{
    vector2 cur = this->GetScreenPosition();
    // Positions are fractions of the screen, so moves of up to a thousandth on both axes are
    // dropped, without a new matrix or a redraw.
    if (z_fabs(cur.x - p.x) <= 0.001f && z_fabs(cur.y - p.y) <= 0.001f)
    {
        return;
    }
    matrix44 m = this->GetAbsoluteTransform();
    // Only the translation is replaced, so rotation and scale survive. ScreenToGui brings the
    // point into the space GetAbsoluteTransform works in.
    m.set_translation(Server::Instance()->ScreenToGui(p));
    this->SetAbsoluteTransform(m);
    this->gfxNode->GetTransform().setlocked(false);
    this->UpdateScreenRect(false);
}

void
Element::MoveScreenPosition(const vector2& offset)
{
    vector2 p = this->GetScreenPosition();
    this->SetScreenPosition(vector2(p.x + offset.x, p.y + offset.y));
}

//------------------------------------------------------------------------------
vector3
Element::GetScale() const
{
    z_assert(this->gfxNode.isvalid());
    return this->gfxNode->GetScale();
}

void
Element::SetScale(const vector3& v)
{
    z_assert(this->gfxNode.isvalid());
    const vector3& s = this->gfxNode->GetScale();
    if (z_fabs(s.x - v.x) <= 0.001f && z_fabs(s.y - v.y) <= 0.001f && z_fabs(s.z - v.z) <= 0.001f)
    {
        return;
    }
    this->gfxNode->SetScale(v);
    this->UpdateScreenRect(false);
    this->SetDirty();
}

//------------------------------------------------------------------------------
void
Element::FitToRect(const rectangle& r)
{
    this->UpdateScreenRect(false);
    // The size must be current and not zero, because the new scale is divided by it.
    vector2 own = this->screenRect.size();
    z_assert(own.x > 0.0f && own.y > 0.0f);
    vector2 want = r.size();
    vector3 s = this->GetScale();
    // Corrects the present scale by the ratio of wanted to actual size. At scale 2 and a width of
    // 0.2, a wanted width of 0.1 gives 0.1 / 0.2 * 2 = 1. The depth scale is left alone.
    this->SetScale(vector3(want.x / own.x * s.x, want.y / own.y * s.y, s.z));
}

//------------------------------------------------------------------------------
void
Element::SetAbsolutePlacement(bool on)
{
    zTransformNode* node = this->gfxNode.get();
    if (node->GetIgnoreParent() == on)
    {
        return;
    }
    if (on)
    {
        // Once the parents are ignored, the canvas scale no longer reaches the node, so it is
        // multiplied in first: 0.5 under a canvas scale of 2 becomes 1. Switching on therefore
        // needs a window with a canvas.
        vector3 rootScale = this->window->GetCanvas()->GetScale();
        vector3 s = this->GetScale();
        this->SetScale(vector3(s.x * rootScale.x, s.y * rootScale.y, s.z));
    }
    node->SetIgnoreParent(on);
}

//------------------------------------------------------------------------------
void
Element::CollectTargetNodes(Util::Array<zSceneNode*>& out) const
{
    if (!this->gfxNode.isvalid())
    {
        return;
    }
    for (zRoot* child = this->gfxNode->GetHead(); child; child = child->GetSucc())
    {
        // Takes the first child of each child transform, which is where a state node keeps its
        // shape or shader. Transforms without children are passed over.
        if (child->IsA(this->transformNodeClass) && child->GetHead())
        {
            out.Append((zSceneNode*)child->GetHead());
        }
    }
}

//------------------------------------------------------------------------------
void
Element::CollectTextureTargets(Util::Array<zSceneNode*>& out) const
{
    // The element's own node, if it is a shader node, comes first in the list, so
    // GetTextureTransform asks it before the states.
    if (this->gfxNode.isvalid() && this->gfxNode->IsA(this->abstractShaderNodeClass))
    {
        out.Append(this->gfxNode.get_unsafe());
    }
    this->CollectTargetNodes(out);
}

//------------------------------------------------------------------------------
void
Element::ApplyClipRect()
{
    Util::Array<zSceneNode*> targets;
    this->CollectTargetNodes(targets);
    // an element whose own node is the quad (a label of one shape) is clipped too
    if (this->gfxNode.isvalid())
    {
        targets.Append(this->gfxNode.get());
    }
    for (IndexT i = 0; i < targets.Size(); i++)
    {
        if (this->shapeNodeClass && targets[i]->IsA(this->shapeNodeClass))
        {
            ((zShapeNode*)targets[i])->SetScissorRect(this->clipRect);
        }
    }
}

//------------------------------------------------------------------------------
void
Element::SetClipRect(const rectangle& r)
{
    this->clipRect = r;
    // The rectangle is applied at once below and again at the next OnRender, which clears the
    // flag.
    this->clipDirty = true;
    for (IndexT i = 0; i < this->childElements.Size(); i++)
    {
        // The children take over the same rectangle and lose their own; it is not intersected with
        // what they had.
        this->childElements[i]->SetClipRect(r);
    }
    this->ApplyClipRect();
    this->SetDirty();
}

void
Element::ResetClipRect()
{
    this->clipRect = FullScreen;
    for (IndexT i = 0; i < this->childElements.Size(); i++)
    {
        this->childElements[i]->ResetClipRect();
    }
    Util::Array<zSceneNode*> targets;
    this->CollectTargetNodes(targets);
    for (IndexT i = 0; i < targets.Size(); i++)
    {
        if (this->shapeNodeClass && targets[i]->IsA(this->shapeNodeClass))
        {
            zShapeNode* shape = (zShapeNode*)targets[i];
            shape->SetScissorRect(FullScreen);
            // Besides widening the rectangle this turns the scissor test off, which setting a full
            // screen rectangle through SetClipRect does not do.
            shape->SetScissorEnabled(false);
        }
    }
    this->SetDirty();
}

//------------------------------------------------------------------------------
void
Element::SetTextureTransform(const matrix44& m, int transformIndex)
{
    zShaderState::Param param = TextureTransformParam(transformIndex);
    const vector3 one(1.0f, 1.0f, 1.0f);
    // Compares the two transforms by where they take the point (1, 1, 1). If that differs by no
    // more than 0.0005 on each axis, the nodes are not written and the window is not redrawn.
    vector3 a = this->GetTextureTransform(transformIndex) * one;
    vector3 b = m * one;
    if (z_fabs(a.x - b.x) <= 0.0005f && z_fabs(a.y - b.y) <= 0.0005f && z_fabs(a.z - b.z) <= 0.0005f)
    {
        return;
    }
    Util::Array<zSceneNode*> targets;
    this->CollectTextureTargets(targets);
    for (IndexT i = 0; i < targets.Size(); i++)
    {
        if (targets[i]->IsA(this->abstractShaderNodeClass))
        {
            ((zAbstractShaderNode*)targets[i])->SetMatrix(param, m);
        }
    }
    if (this->IsVisible())
    {
        this->SetDirty();
    }
}

matrix44
Element::GetTextureTransform(int transformIndex) const
{
    zShaderState::Param param = TextureTransformParam(transformIndex);
    Util::Array<zSceneNode*> targets;
    this->CollectTextureTargets(targets);
    for (IndexT i = 0; i < targets.Size(); i++)
    {
        if (targets[i]->IsA(this->abstractShaderNodeClass))
        {
            zShaderParams& params = ((zAbstractShaderNode*)targets[i])->GetShaderParams();
            // The first target with a value for the parameter answers for all. If none has one,
            // the identity is returned, which stands for an unchanged texture.
            if (params.IsParameterValid(param))
            {
                return params.GetArg(param).GetMatrix44();
            }
        }
    }
    return matrix44();
}

//------------------------------------------------------------------------------
/**
    The element type comes from the node's "osGuiType" when it has one, so
    that types sharing a class ("VSlider", "HSlider") and types without a
    class of their own clone as what the layout made them; else from the
    class name ("UI::TextLabel" gives "TextLabel").
*/
Element*
Element::Clone(const zString& newName, Element* targetParent)
{
    z_assert(this->gfxNode.isvalid());
    Element* p = this->parent.get();
    zString cloneName = newName;
    if (cloneName.IsEmpty())
    {
        // An empty name asks for a generated one, so that the copy does not share its name with a
        // sibling.
        Util::Guid guid;
        guid.Generate();
        cloneName = guid.AsString().AsCString();
    }
    zKernelServer* ks = zKernelServer::Instance();
    // The parent's node is the working directory while cloning, so the element must have a parent.
    // The push is matched by PopCwd at the end, and an early return in between would leave the
    // wrong directory set.
    ks->PushCwd(p->GetGfxNode());
    zTransformNode* copy = (zTransformNode*)this->gfxNode->Clone(cloneName.Get());
    z_assert(copy);
    Element* target = targetParent ? targetParent : p;
    // Only with a targetParent is the copied node moved; otherwise it stays where the clone was
    // made.
    if (targetParent)
    {
        copy->Remove();
        targetParent->GetGfxNode()->AddTail(copy);
    }
    zString type = NodeType(this->gfxNode.get());
    if (type.IsEmpty())
    {
        Util::Array<zString> tokens = this->GetClassName().Tokenize(":");
        z_assert(tokens.Size() == 2);
        type = tokens[1];
    }
    Ptr<Element> elm = type == "Canvas" ? 0 : FactoryManager::Instance()->CreateElement(type);
    if (!elm.isvalid() || elm->GetRtti() != this->GetRtti())
    {
        // the node names another type than the element was made as: the copy is of the element's class
        elm = (Element*)this->GetRtti()->Create();
    }
    elm->SetGfxNode(copy);
    // Order matters: attaching runs OnCreate, which builds the child elements from the copied
    // nodes, and only then can CopyFrom pair them with the source's children and copy their
    // settings.
    target->AttachElement(elm.get());
    this->CopyFrom(elm.get());
    copy->LoadResourcesRecursive();
    ks->PopCwd();
    return elm.get();
}
} // namespace UI
