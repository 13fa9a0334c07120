//------------------------------------------------------------------------------
//  zlodnode.cc
//------------------------------------------------------------------------------
#include "engine/scene/zlodnode.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/kernel/zclass.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zpersistserver.h"
#include "engine/scene/zrendercontext.h"

// Declared ahead of its definition because the class registration on the next line names it.
void zlodnode_cmds(zClass* cl);
zImplementClass("zlodnode", zLodNode, "ztransformnode", zlodnode_cmds)

//------------------------------------------------------------------------------
zLodNode::zLodNode() :
    maxDistance(5000.0f),
    minDistance(-5000.0f)
{
}

//------------------------------------------------------------------------------
zLodNode::~zLodNode()
{
}

//------------------------------------------------------------------------------
/**
    Child i+1 is taken when the distance reaches threshold i; the index
    runs over every child, transform node or not, but only transform nodes
    are chosen. Thresholds beyond the stored ones continue the series 100,
    200, 400, ... from the last stored one, so no child reads past the end.
*/
zSceneNode*
zLodNode::SelectChild(float distance) const
{
    // Written as a negated "inside" test, so both bounds are excluded and a NaN distance also
    // selects nothing. With the defaults a distance of 4999 passes and 5000 does not; the lower
    // bound of -5000 cannot exclude a real length.
    if (!(this->minDistance < distance && distance < this->maxDistance))
    {
        return 0;
    }
    zRoot* head = this->GetHead();
    if (!head)
    {
        return 0;
    }
    // The first child has no threshold: it is the answer for distances inside the range that reach
    // no threshold.
    zSceneNode* selected = ChildNode(head, false);
    // Half of the first made-up threshold, so that doubling it gives 100 when nothing is stored.
    float threshold = 50.0f;
    int i = 0;
    for (zRoot* child = head->GetSucc(); child; child = child->GetSucc(), i++)
    {
        // With 30 as the one stored threshold, the children after the first get 30, 60 and 120. At
        // distance 70 the third child is selected, since 60 is reached and 120 is not.
        threshold = (i < this->thresholds.Size()) ? this->thresholds[i] : threshold * 2.0f;
        if (dynamic_cast<zTransformNode*>(child) && threshold <= distance)
        {
            // The loop does not stop here, so the last child whose threshold is reached wins.
            // Thresholds are therefore expected to rise: with 200 then 50 stored, distance 100
            // skips the second child and takes the third.
            selected = (zSceneNode*)child;
        }
    }
    return selected;
}

//------------------------------------------------------------------------------
void
zLodNode::Attach(zSceneServer* sceneServer, zRenderContext* renderContext)
{
    if (!this->IsActive())
    {
        return;
    }
    // The translation of the inverse view matrix is the viewer's position in world space, the
    // space in which the instance's transform is compared with it.
    vector3 viewer = zGfxServer2::Instance()->GetTransform(zGfxServer2::InvView).pos_component();
    vector3 object = renderContext->GetTransform().pos_component();
    zSceneNode* child = this->SelectChild((viewer - object).len());
    if (child)
    {
        // The child gets the same render context, so a LOD node below this one measures from the
        // same instance position.
        child->Attach(sceneServer, renderContext);
    }
}

//------------------------------------------------------------------------------
bool
zLodNode::SaveCmds(zPersistServer* ps)
{
    // the transform of a LOD node plays no part, so it is not saved
    if (!zSceneNode::SaveCmds(ps))
    {
        return false;
    }
    zCmd* cmd;
    for (int i = 0; i < this->thresholds.Size(); i++)
    {
        // The command appends, so thresholds are written in index order and read back into the
        // same slots.
        cmd = ps->GetCmd(this, zCmdId("ATHR"));
        cmd->In()->SetF(this->thresholds[i]);
        ps->PutCmd(cmd);
    }
    cmd = ps->GetCmd(this, zCmdId("SMID"));
    cmd->In()->SetF(this->minDistance);
    ps->PutCmd(cmd);
    cmd = ps->GetCmd(this, zCmdId("SMAD"));
    cmd->In()->SetF(this->maxDistance);
    ps->PutCmd(cmd);
    return true;
}

//------------------------------------------------------------------------------
//  Script commands of class "zlodnode".
//------------------------------------------------------------------------------
namespace
{
void
n_appendthreshold(void* o, zCmd* cmd)
{
    ((zLodNode*)o)->AppendThreshold(cmd->In()->GetF());
}

void
n_getthreshold(void* o, zCmd* cmd)
{
    zLodNode* node = (zLodNode*)o;
    int i = cmd->In()->GetI();
    // The index comes from a script, and GetThreshold does not check it; an index outside the
    // stored thresholds answers 0.
    cmd->Out()->SetF((i >= 0 && i < node->GetNumThresholds()) ? node->GetThreshold(i) : 0.0f);
}

void n_setmindistance(void* o, zCmd* cmd) { ((zLodNode*)o)->SetMinDistance(cmd->In()->GetF()); }
void n_getmindistance(void* o, zCmd* cmd) { cmd->Out()->SetF(((zLodNode*)o)->GetMinDistance()); }
void n_setmaxdistance(void* o, zCmd* cmd) { ((zLodNode*)o)->SetMaxDistance(cmd->In()->GetF()); }
void n_getmaxdistance(void* o, zCmd* cmd) { cmd->Out()->SetF(((zLodNode*)o)->GetMaxDistance()); }
} // namespace

void
zlodnode_cmds(zClass* cl)
{
    cl->BeginCmds();
    // ATHR, SMID and SMAD are also the ids SaveCmds writes, so an id changed here must change
    // there too.
    cl->AddCmd("v_appendthreshold_f", zCmdId("ATHR"), n_appendthreshold);
    cl->AddCmd("f_getthreshold_i", zCmdId("GTHR"), n_getthreshold);
    cl->AddCmd("v_setmindistance_f", zCmdId("SMID"), n_setmindistance);
    cl->AddCmd("f_getmindistance_v", zCmdId("GMID"), n_getmindistance);
    cl->AddCmd("v_setmaxdistance_f", zCmdId("SMAD"), n_setmaxdistance);
    cl->AddCmd("f_getmaydistance_v", zCmdId("GMAD"), n_getmaxdistance);
    cl->EndCmds();
}
