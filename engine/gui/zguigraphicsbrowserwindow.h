#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiGraphicsBrowserWindow

    The tool window "Graphics Object Browser" (kernel class
    "zguigraphicsbrowserwindow", under "zguiclientwindow"): an object
    script chosen in a category browser over "export:gfxlib" replaces the
    node list's scene ("Load", or a double click; the current ambience
    bubble is applied again) or joins it ("Append"); "Reset Time" starts
    the time server's time at 0. Without a node list nothing is loaded.
*/
#include "engine/gui/zguiclientwindow.h"

class zGuiCategoryBrowser;

class zGuiGraphicsBrowserWindow : public zGuiClientWindow
{
public:
    zGuiGraphicsBrowserWindow();

    void OnShow() override;
    void OnHide() override;
    void OnEvent(const zGuiEvent& event) override;

    /// a new scene with the one object, the current bubble applied
    void LoadObject(const zString& objPath);
    /// the object joins the scene
    void AppendObject(const zString& objPath);
    zGuiCategoryBrowser* GetCatBrowser() const { return this->refCatBrowser.get_unsafe(); }

protected:
    ~zGuiGraphicsBrowserWindow() override;

    zRef<zGuiCategoryBrowser> refCatBrowser;
    zRef<zGuiTextButton> refLoadButton;
    zRef<zGuiTextButton> refAppendButton;
    zRef<zGuiTextButton> refTimeButton;
};
