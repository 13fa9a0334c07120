#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiSystemInfoWindow

    The tool window "System Information" (kernel class
    "zguisysteminfowindow", under "zguiclientwindow") with the tabs Sys
    (directories, engine time, resource counts and sizes), Tex, Mesh and
    Anim (every resource of that type with its size, largest first).
    Only the visible tab is rebuilt, every frame.
*/
#include "engine/gui/zguiclientwindow.h"

class zClass;
class zGuiTabbedLayout;
class zGuiTextView;

class zGuiSystemInfoWindow : public zGuiClientWindow
{
public:
    zGuiSystemInfoWindow();

    void OnShow() override;
    void OnHide() override;
    void OnFrame() override;

    void UpdateSystemInfo();
    void UpdateResourceInfo(zGuiTextView* textView, int resourceType);

    zGuiTabbedLayout* GetTabbedLayout() const { return this->refTabbedLayout.get_unsafe(); }
    /// 0 Sys, 1 Tex, 2 Mesh, 3 Anim
    zGuiTextView* GetView(int tab) const;

protected:
    ~zGuiSystemInfoWindow() override;

    zClass* rsrcClass;
    zClass* texClass;
    zClass* meshClass;
    zRef<zGuiTabbedLayout> refTabbedLayout;
    zRef<zGuiTextView> refSysInfoView;
    zRef<zGuiTextView> refTexturesView;
    zRef<zGuiTextView> refMeshesView;
    zRef<zGuiTextView> refAnimsView;
};
