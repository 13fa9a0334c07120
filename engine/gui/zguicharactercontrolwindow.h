#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiCharacterControlWindow

    The tool window "Character Control" (kernel class
    "zguicharactercontrolwindow", under "zguiclientwindow") for the
    character loaded into the node list, on four tabs: "Char" loads a
    character file of "export:gfxlib/characters", "Anim" starts and stops
    up to four clips with a weight slider each, "Skin" shows and hides
    skins and applies skin lists, "Var" picks a variation (the last two
    for character-3 characters only).

    The window binds to a character when shown. One that is not bound, or
    whose character died, opens a fresh window in its place when a skin
    animator it has not tried yet appears below "/usr/scene"; a window that
    cannot bind the animator it found leaves it at that.
*/
#include <vector>
#include "engine/gui/zguiclientwindow.h"
#include "engine/kernel/zref.h"

class zGuiDirLister;
class zGuiHoriSliderGroup;
class zGuiTabbedLayout;
class zGuiTextLabel;
class zGuiTextView;
class zRenderContext;
class zAnimClipScheduler;
class zCharacter3Set;
class zSkinAnimator;

class zGuiCharacterControlWindow : public zGuiClientWindow
{
public:
    enum { MaxActiveClips = 4 };

    zGuiCharacterControlWindow();

    void OnShow() override;
    void OnHide() override;
    void OnFrame() override;
    void OnEvent(const zGuiEvent& event) override;

    /// a character and its skin animator are bound
    bool HasCharacter();
    /// ... and the animator is a character-3 skin animator
    bool HasCharacter3();
    int GetNumActiveClips() const { return (int)this->activeClips.size(); }
    zGuiTabbedLayout* GetTabbedLayout() const { return this->refTabbedLayout.get_unsafe(); }
    zGuiDirLister* GetCharacterLister() const { return this->refCharacterLister.get_unsafe(); }
    zGuiDirLister* GetSkinListLister() const { return this->refSkinListLister.get_unsafe(); }
    zGuiTextView* GetSkinsView() const { return this->refSkinsView.get_unsafe(); }
    zGuiTextView* GetVariationsView() const { return this->refVariationsView.get_unsafe(); }
    zGuiTextView* GetAnimationsView() const { return this->refAnimationsView.get_unsafe(); }
    zGuiHoriSliderGroup* GetClipSlider(int i) const;

    /// depth first: the node, its following siblings, then its children;
    /// the first object of exactly that class, or null
    static zRoot* FindNodeByClass(zRoot* node, zClass* cl);

protected:
    ~zGuiCharacterControlWindow() override;

    void BindCharacter3();
    void BindCharacter();
    void UpdateClipSliders();
    void OnCharacterSelected();
    void OnSkinListSelected();
    void Reopen();
    bool IsClipActive(const char* name);
    zAnimClipScheduler* GetClipScheduler();
    zCharacter3Set* GetCharacterSet();
    /// the first "zcharacter3skinanimator", else "zskinanimator", below "/usr/scene"
    zRoot* FindAnimator();
    void OnClipSelected(int line);
    void OnClipSlider(int index);

    zRef<zGuiTabbedLayout> refTabbedLayout;
    zRef<zGuiDirLister> refCharacterLister;
    zRef<zGuiDirLister> refSkinListLister;
    zRef<zGuiTextView> refSkinsView;
    zRef<zGuiTextView> refVariationsView;
    zRef<zGuiTextView> refAnimationsView;
    zRef<zGuiTextLabel> refClipLabel;
    std::vector<zRef<zGuiHoriSliderGroup>> clipSliders;
    zRef<zSkinAnimator> refSkinAnimator;
    /// the animator this window bound or failed to bind; null when none was found
    zRef<zRoot> refTriedAnimator;
    zRenderContext* characterRenderContext;
    zClass* skinAnimatorClass;
    zClass* character3SkinAnimatorClass;
    zClass* character3NodeClass;
    std::vector<int> activeClips;
    int resourcePathVarHandle;
    bool resourcePathWarned;
};
