//------------------------------------------------------------------------------
//  zscenenode.cc
//------------------------------------------------------------------------------
#include "engine/scene/zscenenode.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/kernel/zpersistserver.h"
#include "engine/scene/zrendercontext.h"
#include "foundation/core/debug.h"
#include <cstring>

// Supplies the default behaviour that classes of scene nodes build on. Loading, context creation
// and destruction, and attaching each walk down the tree through the children, passing over those
// that are no scene nodes. The capability queries answer false and the render calls do nothing, so
// a subclass overrides just what it supports. Animators are held as paths and looked up when they
// are invoked, with this node as the current directory.
void zscenenode_cmds(zClass* cl);
// scene-node trees are what object scripts are for
zImplementClass("zscenenode", zSceneNode, "zroot", [](zClass* cl) {
    cl->SetDataClass();
    zscenenode_cmds(cl);
})

//------------------------------------------------------------------------------
zSceneNode::zSceneNode() :
    renderPri(0),
    useCount(0),
    resourcesValid(false),
    hints(0)
{
    this->animators.reserve(1);
}

//------------------------------------------------------------------------------
zSceneNode::~zSceneNode()
{
    // The list owns these records, which AddAnimator allocates.
    for (AnimatorRef* a : this->animators)
    {
        delete a;
    }
}

//------------------------------------------------------------------------------
bool
zSceneNode::Release()
{
    // Unloading happens before the last reference goes, while the object is still whole, so a
    // subclass's UnloadResources runs. Called from this class's destructor, the virtual call would
    // reach only the base version. With two references left, only the count drops.
    if (1 == this->GetRefCount())
    {
        this->UnloadResources();
    }
    return zRoot::Release();
}

//------------------------------------------------------------------------------
bool
zSceneNode::LoadResources()
{
    // Callers test this flag before loading, so a node is not loaded again until UnloadResources
    // clears it.
    this->resourcesValid = true;
    return true;
}

//------------------------------------------------------------------------------
void
zSceneNode::UnloadResources()
{
    this->resourcesValid = false;
}

//------------------------------------------------------------------------------
zSceneNode*
zSceneNode::ChildNode(zRoot* child, bool report)
{
    // The child must not be null when a report is wanted, since the message reads its name and
    // class.
    zSceneNode* node = dynamic_cast<zSceneNode*>(child);
    if (!node && report)
    {
        z_printf("*** zSceneNode: '%s' of class '%s' is no scene node; passed over\n", Core::QuotedText(child->GetFullName().Get()).Get(),
                 Core::QuotedText(child->GetClass() ? child->GetClass()->GetName() : "?").Get());
    }
    return node;
}

//------------------------------------------------------------------------------
/**
    Within a resumed load (zPersistServer::ResumeLoad) no node is loaded
    once the load is past its bounds.
*/
void
zSceneNode::LoadResourcesRecursive()
{
    zPersistServer* ps = zKernelServer::Instance()->GetPersistServer();
    // Tested anew at each node, so a walk can end partway down the tree. Nodes loaded so far stay
    // loaded, and the rest keep their flag unset for a later walk to pick up.
    if (!ps->WithinResumedLoad())
    {
        return;
    }
    // A node that is already loaded is skipped, but its children are still visited, as they may
    // not be.
    if (!this->resourcesValid)
    {
        this->LoadResources();
    }
    for (zRoot* child = this->GetHead(); child; child = child->GetSucc())
    {
        if (zSceneNode* node = ChildNode(child, true))
        {
            node->LoadResourcesRecursive();
        }
    }
}

//------------------------------------------------------------------------------
void
zSceneNode::RenderContextCreated(zRenderContext* renderContext)
{
    z_assert(renderContext);
    // An override has to call this version too, as zParticleShapeNode2 does, or the nodes below it
    // never hear of the context.
    for (zRoot* child = this->GetHead(); child; child = child->GetSucc())
    {
        if (zSceneNode* node = ChildNode(child, true))
        {
            node->RenderContextCreated(renderContext);
        }
    }
}

//------------------------------------------------------------------------------
void
zSceneNode::RenderContextDestroyed(zRenderContext* renderContext)
{
    z_assert(renderContext);
    for (zRoot* child = this->GetHead(); child; child = child->GetSucc())
    {
        // Passes over other classes silently, because RenderContextCreated has already reported
        // them.
        if (zSceneNode* node = ChildNode(child, false))
        {
            node->RenderContextDestroyed(renderContext);
        }
    }
}

//------------------------------------------------------------------------------
void
zSceneNode::Attach(zSceneServer* sceneServer, zRenderContext* renderContext)
{
    z_assert(sceneServer);
    z_assert(renderContext);
    for (zRoot* child = this->GetHead(); child; child = child->GetSucc())
    {
        // Also silent, since a message here would repeat with every attach.
        if (zSceneNode* node = ChildNode(child, false))
        {
            node->Attach(sceneServer, renderContext);
        }
    }
}

//------------------------------------------------------------------------------
bool zSceneNode::HasTransform() const { return false; }
// These answers belong with the render calls below: a subclass that answers true must override the
// matching calls too, as the versions here do nothing.
bool zSceneNode::HasGeometry() const { return false; }
bool zSceneNode::HasShader() const { return false; }
bool zSceneNode::HasLight() const { return false; }
bool zSceneNode::HasShadow() const { return false; }
bool zSceneNode::HasScissorRect() const { return false; }
bool zSceneNode::RenderTransform(zSceneServer*, zRenderContext*, const matrix44&) { return false; }
bool zSceneNode::ApplyGeometry(zSceneServer*) { return false; }
bool zSceneNode::RenderGeometry(zSceneServer*, zRenderContext*) { return false; }
void zSceneNode::RenderDebug(zSceneServer*, zRenderContext*, const matrix44&) {}
bool zSceneNode::ApplyShader(zSceneServer*, zShader2*) { return false; }
bool zSceneNode::RenderShader(zSceneServer*, zShader2*, zRenderContext*) { return false; }
bool zSceneNode::RenderShadow(zSceneServer*, zRenderContext*, const matrix44&) { return false; }
bool zSceneNode::ApplyScissorRect() { return false; }

//------------------------------------------------------------------------------
const zLight&
zSceneNode::ApplyLight(zSceneServer*, zRenderContext*, const matrix44&, const vector4&)
{
    // Static, so the returned reference stays valid after the call; all nodes without a light of
    // their own share it.
    static const zLight defaultLight;
    return defaultLight;
}

//------------------------------------------------------------------------------
const zLight&
zSceneNode::RenderLight(zSceneServer*, zRenderContext*, const matrix44&)
{
    static const zLight defaultLight;
    return defaultLight;
}

//------------------------------------------------------------------------------
void
zSceneNode::AddAnimator(const char* path)
{
    z_assert(path);
    zPersistServer* ps = zKernelServer::Instance()->GetPersistServer();
    // a path the kernel cannot look up never names an animator: it is not kept
    if (strlen(path) > (size_t)zKernelServer::MaxPathLength)
    {
        // Without a persist server, or with an empty file name, the message leaves out its file
        // prefix.
        const zString file = ps ? ps->GetLoadFile() : zString();
        z_printf("*** %s%srefused '.addanimator %s' of '%s': the path is longer than %d bytes\n",
                 Core::QuotedText(file.Get()).Get(), file.IsEmpty() ? "" : ": ", Core::QuotedText(path).Get(),
                 Core::QuotedText(this->GetFullName().Get()).Get(), (int)zKernelServer::MaxPathLength);
        return;
    }
    // The path is not looked up here, so the animator may be created later. Duplicates are kept: a
    // path added twice animates twice per invocation.
    AnimatorRef* a = new AnimatorRef(path);
    if (ps)
    {
        // Remembered now because a missing animator is reported only on invocation, when the load
        // may be long over.
        a->file = ps->GetLoadFile();
    }
    this->animators.push_back(a);
}

//------------------------------------------------------------------------------
const char*
zSceneNode::GetAnimatorAt(int index) const
{
    z_assert((index >= 0) && (index < (int)this->animators.size()));
    return this->animators[index]->ref.getname();
}

//------------------------------------------------------------------------------
void
zSceneNode::InvokeAnimators(int animatorType, zRenderContext* renderContext)
{
    // Returning before the assertion means that a node without animators accepts a null context.
    if (this->animators.empty())
    {
        return;
    }
    z_assert(renderContext);
    zKernelServer* ks = zKernelServer::Instance();
    // Relative animator paths are resolved from this node. The loop must not return early, or the
    // PopCwd at the end would be missed and the current directory would stay changed.
    ks->PushCwd(this);
    for (AnimatorRef* a : this->animators)
    {
        // what a data file named may be missing or of another class; the
        // path stays, so an animator made there later is found
        if (!a->ref.isvalid())
        {
            // The lookup is repeated at each invocation, but the message appears once per record.
            if (!a->reported)
            {
                a->reported = true;
                z_printf("*** %s%srefused '.addanimator %s' of '%s': no animator at that path\n",
                         Core::QuotedText(a->file.Get()).Get(), a->file.IsEmpty() ? "" : ": ",
                         Core::QuotedText(a->ref.getname()).Get(), Core::QuotedText(this->GetFullName().Get()).Get());
            }
            continue;
        }
        zAnimator* animator = a->ref.get();
        // One call serves a single kind: invoked with zAnimator::Transform, animators of other
        // types are left for their own call.
        if (animator->GetAnimatorType() == animatorType)
        {
            animator->Animate(this, renderContext);
        }
    }
    ks->PopCwd();
}

//------------------------------------------------------------------------------
bool
zSceneNode::SetRenderPri(int pri)
{
    // Both limits are allowed: 127 is stored, while 128 returns false and leaves the former
    // priority in place.
    if (pri < -127 || pri > 127)
    {
        return false;
    }
    this->renderPri = pri;
    return true;
}

//------------------------------------------------------------------------------
void
zSceneNode::SetAttr(const char* name, const zVariant& value)
{
    z_assert(name);
    // Setting a name again replaces its earlier value.
    this->attributes[name] = value;
}

//------------------------------------------------------------------------------
const zVariant*
zSceneNode::GetAttr(const char* name) const
{
    z_assert(name);
    auto it = this->attributes.find(name);
    // Null means that the name was never set. Otherwise the pointer refers to the stored value
    // itself, so a caller that needs the present value later must copy it.
    return it == this->attributes.end() ? 0 : &it->second;
}
