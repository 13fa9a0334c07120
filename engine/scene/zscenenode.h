#pragma once
//------------------------------------------------------------------------------
/**
    @class zSceneNode

    Base of every scene-graph node. A node is a named object of the kernel
    tree; its children there are its child nodes. A tree of nodes is built
    once and shared by every instance shown; what differs per instance is in
    the render context handed to each per-frame operation.

    The virtual operations are the protocol through which the scene server
    attaches, sorts and renders a hierarchy; each has a neutral default
    here. Besides, every node has a local box, a render priority (-127..127),
    hint bits, named custom attributes, a resources-valid flag and a list of
    animators (object paths relative to the node, resolved on first use).
*/
#include <map>
#include <string>
#include <vector>
#include "engine/gfx2/zlight.h"
#include "engine/kernel/zautoref.h"
#include "engine/kernel/zroot.h"
#include "engine/mathlib/bbox3.h"
#include "engine/util/zvariant.h"

class zRenderContext;
class zSceneServer;
class zShader2;
class zAnimator;

class zSceneNode : public zRoot
{
public:
    zSceneNode();
    /// the release that destroys the node unloads its resources first
    bool Release() override;
    /// render priority, local box, hints, animators, attributes
    bool SaveCmds(zPersistServer* ps) override;

    /// loads what the node needs for drawing; sets resourcesValid
    virtual bool LoadResources();
    virtual void UnloadResources();
    /// LoadResources when not valid, then every child in order
    virtual void LoadResourcesRecursive();
    /// an instance starts using the hierarchy
    virtual void RenderContextCreated(zRenderContext* renderContext);
    virtual void RenderContextDestroyed(zRenderContext* renderContext);
    /// adds the node to the frame; the base attaches the children
    virtual void Attach(zSceneServer* sceneServer, zRenderContext* renderContext);
    /// the child as a scene node; null for an object of another class, which
    /// the walkers pass over (with a message when report is set)
    static zSceneNode* ChildNode(zRoot* child, bool report);
    virtual bool HasTransform() const;
    virtual bool HasGeometry() const;
    virtual bool HasShader() const;
    virtual bool HasLight() const;
    virtual bool HasShadow() const;
    virtual bool HasScissorRect() const;
    /// computes the model matrix of the node's group
    virtual bool RenderTransform(zSceneServer* sceneServer, zRenderContext* renderContext,
                                 const matrix44& parentMatrix);
    virtual bool ApplyGeometry(zSceneServer* sceneServer);
    virtual bool RenderGeometry(zSceneServer* sceneServer, zRenderContext* renderContext);
    virtual void RenderDebug(zSceneServer* sceneServer, zRenderContext* renderContext, const matrix44& modelMatrix);
    virtual bool ApplyShader(zSceneServer* sceneServer, zShader2* shader);
    virtual bool RenderShader(zSceneServer* sceneServer, zShader2* shader, zRenderContext* renderContext);
    virtual const zLight& ApplyLight(zSceneServer* sceneServer, zRenderContext* renderContext,
                                     const matrix44& lightMatrix, const vector4& shadowLightMask);
    virtual const zLight& RenderLight(zSceneServer* sceneServer, zRenderContext* renderContext,
                                      const matrix44& lightMatrix);
    virtual bool RenderShadow(zSceneServer* sceneServer, zRenderContext* renderContext, const matrix44& modelMatrix);
    virtual bool ApplyScissorRect();

    /// an animator by path, relative to this node; a path that names no
    /// animator when the node is drawn is passed over, with one line naming
    /// the node and the file that added it
    void AddAnimator(const char* path);
    int GetNumAnimators() const { return (int)this->animators.size(); }
    const char* GetAnimatorAt(int index) const;
    /// runs the animators of one type (1 transform, 2 shader) for the instance
    void InvokeAnimators(int animatorType, zRenderContext* renderContext);
    bool AreResourcesValid() const { return this->resourcesValid; }
    void SetLocalBox(const bbox3& b) { this->localBox = b; }
    const bbox3& GetLocalBox() const { return this->localBox; }
    /// false (unchanged) outside -127..127
    bool SetRenderPri(int pri);
    int GetRenderPri() const { return this->renderPri; }
    void AddHints(unsigned short mask) { this->hints |= mask; }
    void ClearHints(unsigned short mask) { this->hints &= (unsigned short)~mask; }
    unsigned short GetHints() const { return this->hints; }
    /// true when every bit of the mask is set
    bool HasHints(unsigned short mask) const { return (this->hints & mask) == mask; }
    /// sets or replaces a custom attribute
    void SetAttr(const char* name, const zVariant& value);
    /// the attribute, or null
    const zVariant* GetAttr(const char* name) const;
    bool HasAttr(const char* name) const { return 0 != this->GetAttr(name); }
    /// graphics resources that hold the tree this node is the root of
    void IncrUseCount() { this->useCount++; }
    void DecrUseCount()
    {
        z_assert(this->useCount > 0);
        this->useCount--;
    }
    int GetUseCount() const { return this->useCount; }

protected:
    ~zSceneNode() override;

    /// an animator's path and the data file that added it
    struct AnimatorRef
    {
        explicit AnimatorRef(const char* path) : ref(path) {}
        zAutoRef<zAnimator> ref;
        zString file;
        bool reported = false;
    };

    bbox3 localBox;
    std::vector<AnimatorRef*> animators;
    std::map<std::string, zVariant> attributes;
    int renderPri;
    int useCount;
    bool resourcesValid;
    unsigned short hints;
};

//------------------------------------------------------------------------------
/**
    @class zAnimator

    A scene node that animates another node for one render context. Its
    type says which operation runs it: 1 transform animators (run by the
    transform node), 2 shader and uv animators (run by the material node),
    0 skin animators (run by their skin shape node). The time comes from a
    float variable of the render context, the channel ("time" at first).
*/
class zAnimator : public zSceneNode
{
public:
    enum Type
    {
        InvalidType = 0,
        Transform = 1,
        Shader = 2,
    };
    /// the animators' loop types (animation groups count the other way)
    enum LoopType
    {
        Loop = 0,
        Clamp = 1,
    };

    zAnimator();
    /// the scene-node commands, then "setchannel" and "setlooptype"
    bool SaveCmds(zPersistServer* ps) override;
    virtual int GetAnimatorType() const;
    virtual void Animate(zSceneNode* sceneNode, zRenderContext* renderContext);

    /// the channel variable by name, registered when new
    void SetChannel(const char* name);
    /// the channel variable's name, null without a channel
    const char* GetChannel() const;
    void SetLoopType(int t) { this->loopType = t; }
    int GetLoopType() const { return this->loopType; }

protected:
    ~zAnimator() override;
    /// the channel's value in the render context; false when absent or not a float
    bool GetChannelTime(zRenderContext* renderContext, float& time) const;

    int loopType;
    int channelVarHandle;
};
