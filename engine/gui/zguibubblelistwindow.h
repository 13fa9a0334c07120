#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiBubbleListWindow

    The tool window "Ambience Bubbles" (kernel class "zguibubblelistwindow",
    under "zguiclientwindow"): the level files of "proj:work/" in a
    directory lister; selecting one makes it the current bubble and applies
    it, and the scene control window that opened the list shows it.
*/
#include "engine/gui/zguiclientwindow.h"

class zGuiDirLister;
class zGuiSceneControlWindow;

class zGuiBubbleListWindow : public zGuiClientWindow
{
public:
    zGuiBubbleListWindow();

    void OnShow() override;
    void OnHide() override;
    void OnEvent(const zGuiEvent& event) override;

    /// the selected file becomes the current bubble and is applied
    void LoadSelectedBubble();
    void SetSceneControl(zGuiSceneControlWindow* w);
    zGuiDirLister* GetLister() const { return this->refBubbleLister.get_unsafe(); }

protected:
    ~zGuiBubbleListWindow() override;

    zRef<zGuiDirLister> refBubbleLister;
    zRef<zGuiSceneControlWindow> refSceneControl;
};
