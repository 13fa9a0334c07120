#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiHardpointsBrowserWindow

    The tool window "Attach Object to Hardpoint - Browser" (kernel class
    "zguihardpointsbrowserwindow", under "zguiclientwindow"): a joint of a
    loaded character chosen in a hardpoints lister and an object script in
    a category browser; "Attach" (or a double click) adds the object to
    the scene, kept on that joint of the character the chosen line belongs
    to. "Reset Time" starts the time server's time at 0.
*/
#include "engine/gui/zguiclientwindow.h"

class zGuiCategoryBrowser;
class zGuiHardpointsLister;
class zSkinAnimator;

class zGuiHardpointsBrowserWindow : public zGuiClientWindow
{
public:
    zGuiHardpointsBrowserWindow();

    void OnShow() override;
    void OnHide() override;
    void OnEvent(const zGuiEvent& event) override;

    /// the object joins the scene on the joint of the animator's character
    void AttachObject(const zString& objPath, int jointIndex, zSkinAnimator* animator);
    zGuiCategoryBrowser* GetCatBrowser() const { return this->refCatBrowser.get_unsafe(); }
    zGuiHardpointsLister* GetLister() const { return this->refHardpointsLister.get_unsafe(); }

protected:
    ~zGuiHardpointsBrowserWindow() override;

    zRef<zGuiCategoryBrowser> refCatBrowser;
    zRef<zGuiTextButton> refAttachButton;
    zRef<zGuiTextButton> refTimeButton;
    zRef<zGuiHardpointsLister> refHardpointsLister;
};
