#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiHardpointsLister

    A text view listing the joints ("hardpoints") of every skin animator
    found below the node list's entries, depth first in tree order (kernel
    class "zguihardpointslister", under "zguitextview"). Line i belongs to
    joint jointIndices[i] of skinAnimators[i]; the list is built when the
    lister is shown and stays as it is while shown. Without a node list the
    list is empty.
*/
#include <vector>
#include "engine/gui/zguitextview.h"

class zSkinAnimator;

class zGuiHardpointsLister : public zGuiTextView
{
public:
    zGuiHardpointsLister();

    void OnShow() override;
    void OnFrame() override;
    /// rebuilds the lines from the node list
    void UpdateContent();
    /// the animator and joint of the selected line; false without lines
    bool GetSelectedJoint(zSkinAnimator*& animator, int& jointIndex) const;

protected:
    ~zGuiHardpointsLister() override;
    /// the joints of every "skinanimator" below the node, in tree order
    void CollectHardpoints(zRoot* node);

    bool dirty;
    std::vector<zSkinAnimator*> skinAnimators;
    std::vector<int> jointIndices;
};
