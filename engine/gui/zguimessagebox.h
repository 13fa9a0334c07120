#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiMessageBox

    A centred dialog with a message, an optional icon and "Ok" / "Cancel"
    buttons (kernel class "zguimessagebox", under "zguiclientwindow"). A
    released button closes the box, calls OnOk or OnCancel and raises
    "DialogOk" or "DialogCancel" with the box as widget, once. The window is
    the size of its background brush ("bgmessagebox" unless one was set),
    or with autoSize at least 1.2 times the message. Text, captions, type,
    icon and autoSize take effect at the next show.
*/
#include "engine/gui/zguiclientwindow.h"

class zGuiTextLabel;

class zGuiMessageBox : public zGuiClientWindow
{
public:
    enum Type
    {
        NoButtons = 0,
        Ok = 1,
        OkCancel = 2,
    };

    zGuiMessageBox();
    void OnShow() override;
    void OnHide() override;
    void OnEvent(const zGuiEvent& event) override;
    /// hooks of the released buttons; nothing here
    virtual void OnOk() {}
    virtual void OnCancel() {}

    void SetText(const char* text) { this->message = text ? text : ""; }
    const char* GetText() const { return this->message.Get(); }
    void SetOkText(const char* text) { this->okText = text ? text : ""; }
    void SetCancelText(const char* text) { this->cancelText = text ? text : ""; }
    void SetType(int type) { this->messageBoxType = type; }
    int GetType() const { return this->messageBoxType; }
    /// a brush name, or null or "" for no icon
    void SetIconBrush(const char* brush) { this->iconBrush = brush ? brush : ""; }
    void SetAutoSize(bool b) { this->autoSize = b; }
    zGuiTextLabel* GetTextLabel() const { return this->refTextLabel.get_unsafe(); }
    zGuiWidget* GetOkButton() const { return this->refOkButton.get_unsafe(); }
    zGuiWidget* GetCancelButton() const { return this->refCancelButton.get_unsafe(); }
    zGuiWidget* GetIconButton() const { return this->refIconButton.get_unsafe(); }

protected:
    ~zGuiMessageBox() override = default;

private:
    zRef<zGuiTextLabel> refTextLabel;
    zRef<zGuiWidget> refOkButton;
    zRef<zGuiWidget> refCancelButton;
    zRef<zGuiWidget> refIconButton;
    zString message;
    zString okText;
    zString cancelText;
    zString iconBrush;
    int messageBoxType;
    bool autoSize;
};
