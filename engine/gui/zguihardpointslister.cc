//------------------------------------------------------------------------------
//  zguihardpointslister.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguihardpointslister.h"
#include <cstring>
#include "engine/anim2/zskinanimator.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/scene/ztransformnode.h"
#include "engine/tools/znodelist.h"

// Fills a text view with joint names by walking the node trees of the node list. UpdateContent
// rebuilds the lines together with two arrays of animators and joint indices, and GetSelectedJoint
// uses the selected line as an index into both. The three must therefore grow and be cleared
// together. The animators are held as plain pointers, which do not keep them alive.
zImplementClass("zguihardpointslister", zGuiHardpointsLister, "zguitextview", nullptr)

//------------------------------------------------------------------------------
zGuiHardpointsLister::zGuiHardpointsLister() :
    dirty(true)
{
}

//------------------------------------------------------------------------------
zGuiHardpointsLister::~zGuiHardpointsLister()
{
}

//------------------------------------------------------------------------------
void
zGuiHardpointsLister::OnShow()
{
    // The lines are built before the base class is shown. This also clears dirty, so the first
    // OnFrame does not build them again.
    this->UpdateContent();
    zGuiTextView::OnShow();
}

//------------------------------------------------------------------------------
void
zGuiHardpointsLister::OnFrame()
{
    if (this->dirty)
    {
        this->UpdateContent();
    }
    zGuiTextView::OnFrame();
}

//------------------------------------------------------------------------------
void
zGuiHardpointsLister::UpdateContent()
{
    // Lines and arrays are emptied as one, since a leftover in either would shift the match
    // between line and joint.
    this->ClearLines();
    this->skinAnimators.clear();
    this->jointIndices.clear();
    if (zNodeList::HasInstance())
    {
        zNodeList* list = zNodeList::Instance();
        for (unsigned int i = 0; i < list->GetNumElements(); i++)
        {
            this->CollectHardpoints(list->GetNodeAt(i));
        }
    }
    // The slider is updated once all lines are in, and the view goes back to the first line
    // because an old offset may lie beyond the new end.
    this->UpdateSlider();
    this->SetLineOffset(0);
    this->dirty = false;
}

//------------------------------------------------------------------------------
void
zGuiHardpointsLister::CollectHardpoints(zRoot* node)
{
    zClass* animatorClass = zKernelServer::Instance()->FindClass("zskinanimator");
    for (zRoot* child = node->GetHead(); child; child = child->GetSucc())
    {
        // The name alone is not enough for the cast below, so the class is checked too. If the
        // class is unknown to the kernel, no joint is listed.
        if ((0 == strcmp(child->GetName(), "skinanimator")) && animatorClass && child->IsA(animatorClass))
        {
            zSkinAnimator* animator = (zSkinAnimator*)child;
            const zCharSkeletonTemplate& skeleton = animator->GetCharSkeletonTemplate();
            for (int j = 0; j < skeleton.GetNumJoints(); j++)
            {
                this->skinAnimators.push_back(animator);
                this->jointIndices.push_back(j);
                this->AppendLine(skeleton.GetJointAt(j).name.Get());
            }
        }
        // The search goes on below every child, also below an animator. The node passed in is not
        // tested itself.
        this->CollectHardpoints(child);
    }
}

//------------------------------------------------------------------------------
bool
zGuiHardpointsLister::GetSelectedJoint(zSkinAnimator*& animator, int& jointIndex) const
{
    int i = this->GetSelectionIndex();
    // On false both output arguments are left untouched, so the caller must look at the result
    // first.
    if ((0 == this->GetNumLines()) || (i < 0) || (i >= (int)this->skinAnimators.size()))
    {
        return false;
    }
    animator = this->skinAnimators[(size_t)i];
    jointIndex = this->jointIndices[(size_t)i];
    return true;
}
