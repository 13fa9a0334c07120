#pragma once
//------------------------------------------------------------------------------
/**
    @class zTransformNode

    A scene node with a place in space: a local transform (position,
    Euler angles or quaternion, scale, pivots) relative to its parent, and
    placement flags that replace parent-times-local: facing the viewer
    (Sprite), upright billboard, view space, locked to the viewer, ignoring
    the parent. Attach opens a group in the scene server for the node and
    its subtree; RenderTransform writes the node's model matrix into it.
*/
#include "engine/mathlib/transform44.h"
#include "engine/scene/zscenenode.h"

class zTransformNode : public zSceneNode
{
public:
    enum Flag
    {
        Active = (1 << 0),
        LockViewer = (1 << 1),
        Sprite = (1 << 2),
        Billboard = (1 << 3),
        ViewSpace = (1 << 4),
        IgnoreParent = (1 << 5),
    };

    zTransformNode();
    /// the scene-node commands, then flags and the changed transform parts
    bool SaveCmds(zPersistServer* ps) override;

    /// opens a group around the subtree; an inactive node attaches nothing
    void Attach(zSceneServer* sceneServer, zRenderContext* renderContext) override;
    bool HasTransform() const override;
    /// runs the transform animators and stores the model matrix in the
    /// scene server's current group
    bool RenderTransform(zSceneServer* sceneServer, zRenderContext* renderContext,
                         const matrix44& parentMatrix) override;

    void SetActive(bool b) { this->SetFlag(Active, b); }
    bool IsActive() const { return this->GetFlag(Active); }
    void SetLockViewer(bool b) { this->SetFlag(LockViewer, b); }
    bool GetLockViewer() const { return this->GetFlag(LockViewer); }
    void SetSprite(bool b) { this->SetFlag(Sprite, b); }
    bool GetSprite() const { return this->GetFlag(Sprite); }
    void SetBillboard(bool b) { this->SetFlag(Billboard, b); }
    bool GetBillboard() const { return this->GetFlag(Billboard); }
    void SetViewSpace(bool b) { this->SetFlag(ViewSpace, b); }
    bool GetViewSpace() const { return this->GetFlag(ViewSpace); }
    void SetIgnoreParent(bool b) { this->SetFlag(IgnoreParent, b); }
    bool GetIgnoreParent() const { return this->GetFlag(IgnoreParent); }

    void SetPosition(const vector3& v) { this->transform.settranslation(v); }
    const vector3& GetPosition() const { return this->transform.gettranslation(); }
    /// radians
    void SetEuler(const vector3& v) { this->transform.seteuler(v); }
    const vector3& GetEuler() const { return this->transform.geteuler(); }
    void SetQuat(const quaternion& q) { this->transform.setquat(q); }
    const quaternion& GetQuat() const { return this->transform.getquat(); }
    void SetScale(const vector3& v) { this->transform.setscale(v); }
    const vector3& GetScale() const { return this->transform.getscale(); }
    void SetScalePivot(const vector3& v) { this->transform.setscalepivot(v); }
    const vector3& GetScalePivot() const { return this->transform.getscalepivot(); }
    void SetRotatePivot(const vector3& v) { this->transform.setrotatepivot(v, false); }
    const vector3& GetRotatePivot() const { return this->transform.getrotatepivot(); }
    bool HasScalePivot() const { return this->transform.isscalepivot(); }
    bool HasRotatePivot() const { return this->transform.isrotatepivot(); }
    /// fixes the local matrix for good: later setters no longer move the node
    void SetTransform(const matrix44& m);
    transform44& GetTransform() { return this->transform; }

protected:
    ~zTransformNode() override;
    void SetFlag(Flag f, bool b);
    /// position, rotation, scale and pivots, each when it differs from its start
    void SaveTransformCmds(zPersistServer* ps);
    bool GetFlag(Flag f) const { return 0 != (this->flags & f); }

    transform44 transform;
    unsigned short flags;
};
