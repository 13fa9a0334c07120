#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiTexBrowserWindow

    The tool window "Texture Browser" (kernel class
    "zguitexbrowserwindow", under "zguiclientwindow"): steps through the
    textures of the resource pool "/sys/share/rsrc/tex" with "Prev" and
    "Next" or a position typed into its entry and Return, and shows the
    texture and six lines about it. The position survives a hide; each
    show moves on to the next texture.
*/
#include "engine/gui/zguiclientwindow.h"

class zGuiButton;
class zGuiTextEntry;
class zGuiTextView;
class zGuiTextureView;
class zTexture2;

class zGuiTexBrowserWindow : public zGuiClientWindow
{
public:
    zGuiTexBrowserWindow();

    void OnKeyUp(int key) override;
    void OnShow() override;
    void OnHide() override;
    void OnEvent(const zGuiEvent& event) override;

    /// the pool's size; corrects the current position to the current texture's
    int CountTextures();
    void ShowTexture(int index);
    void NextTexture();
    void PrevTexture();
    void UpdateTitle();
    void UpdateInfoField();
    void UpdateTexView();

    int GetCurrentIndex() const { return this->curTexIndex; }
    zTexture2* GetCurrentTexture() const { return this->refCurrentTexture.get_unsafe(); }
    zGuiTextView* GetInfoField() const { return this->refInfoField.get_unsafe(); }
    zGuiTextureView* GetTexView() const { return this->refTexView.get_unsafe(); }
    zGuiTextEntry* GetIndexEntry() const { return this->refIndexEntry.get_unsafe(); }
    zGuiButton* GetPrevButton() const { return this->refPrevButton.get_unsafe(); }
    zGuiButton* GetNextButton() const { return this->refNextButton.get_unsafe(); }

    /// the text of a pixel-format code
    static const char* FormatName(int format);
    /// the text of a texture type code
    static const char* TypeName(int type);

protected:
    ~zGuiTexBrowserWindow() override;

    zRoot* Pool();
    void SetEntryText(int value);

    zRef<zGuiButton> refPrevButton;
    zRef<zGuiButton> refNextButton;
    zRef<zGuiTextView> refInfoField;
    zRef<zGuiTextureView> refTexView;
    zRef<zGuiTextEntry> refIndexEntry;
    zRef<zRoot> refTexPool;
    zRef<zTexture2> refCurrentTexture;
    int curTexIndex;
};
