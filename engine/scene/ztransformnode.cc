//------------------------------------------------------------------------------
//  ztransformnode.cc
//------------------------------------------------------------------------------
#include "engine/scene/ztransformnode.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/scene/zrendercontext.h"
#include "engine/scene/zsceneserver.h"

// Places a scene node in the world for rendering. Attach wraps the node and whatever its base
// class attaches in one scene server group, and RenderTransform turns the local transform, the
// parent matrix and the placement flags into the model matrix. The flags are separate bits, so
// several can be set at once, but one placement branch at most takes effect per call.
void ztransformnode_cmds(zClass* cl);
zImplementClass("ztransformnode", zTransformNode, "zscenenode", ztransformnode_cmds)

//------------------------------------------------------------------------------
zTransformNode::zTransformNode() :
    flags(Active)
{
}

//------------------------------------------------------------------------------
zTransformNode::~zTransformNode()
{
}

//------------------------------------------------------------------------------
void
zTransformNode::SetFlag(Flag f, bool b)
{
    if (b)
    {
        this->flags |= f;
    }
    else
    {
        // The complement is wider than flags, hence the cast. Clearing Sprite (4) from 5 leaves
        // Active (1).
        this->flags &= (unsigned short)~f;
    }
}

//------------------------------------------------------------------------------
void
zTransformNode::SetTransform(const matrix44& m)
{
    this->transform.setmatrix(m);
    this->transform.setlocked(true);
}

//------------------------------------------------------------------------------
bool
zTransformNode::HasTransform() const
{
    return true;
}

//------------------------------------------------------------------------------
void
zTransformNode::Attach(zSceneServer* sceneServer, zRenderContext* renderContext)
{
    z_assert(sceneServer);
    // Leaving before BeginGroup keeps the Begin/End calls paired and drops the whole subtree along
    // with the node.
    if (!this->IsActive())
    {
        return;
    }
    sceneServer->BeginGroup(this, renderContext);
    zSceneNode::Attach(sceneServer, renderContext);
    sceneServer->EndGroup();
}

//------------------------------------------------------------------------------
bool
zTransformNode::RenderTransform(zSceneServer* sceneServer, zRenderContext* renderContext, const matrix44& parentMatrix)
{
    z_assert(sceneServer);
    z_assert(renderContext);
    // Must run before the transform is read below, or the animators' changes would miss this
    // matrix.
    this->InvokeAnimators(zAnimator::Transform, renderContext);

    matrix44 m;
    if (this->transform.isuntouched())
    {
        m = parentMatrix;
    }
    else
    {
        // Vectors are rows here, so the local matrix stands on the left and is applied before the
        // parent's.
        m = this->transform.getmatrix() * parentMatrix;
    }

    const matrix44& viewer = zGfxServer2::Instance()->GetTransform(zGfxServer2::InvView);
    // The order of these tests is a priority: with Sprite and ViewSpace both set, the node is a
    // sprite and ViewSpace has no effect.
    if (this->GetFlag(Sprite))
    {
        // z axis from the viewer towards the node
        m.lookatRh(viewer.pos_component(), viewer.y_component());
    }
    else if (this->GetFlag(Billboard))
    {
        vector3 pos = m.pos_component();
        vector3 d = pos - viewer.pos_component();
        d.norm();
        vector3 u(0.0f, 1.0f, 0.0f);
        vector3 x = vector3::cross(u, d);
        m.m[0][0] = x.x; m.m[0][1] = x.y; m.m[0][2] = x.z; m.m[0][3] = 0.0f;
        m.m[1][0] = u.x; m.m[1][1] = u.y; m.m[1][2] = u.z; m.m[1][3] = 0.0f;
        m.m[2][0] = d.x; m.m[2][1] = d.y; m.m[2][2] = d.z; m.m[2][3] = 0.0f;
    }
    else if (this->GetFlag(ViewSpace))
    {
        m = m * viewer;
    }
    else if (this->GetFlag(LockViewer))
    {
        // Replaces the translation alone; rotation and scale from the node and its parent remain.
        m.set_translation(viewer.pos_component());
    }
    else if (this->GetFlag(IgnoreParent))
    {
        m = this->transform.isuntouched() ? matrix44() : this->transform.getmatrix();
    }
    sceneServer->SetModelTransform(m);
    return true;
}
