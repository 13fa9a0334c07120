#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiMessageBox

    A small client window with a message, an optional icon and "Ok" and
    "Cancel" buttons (kernel class "zguimessagebox", under
    "zguiclientwindow"). Releasing a button closes the box, runs OnOk or
    OnCancel and raises "DialogOk" or "DialogCancel" from the box. It is
    centred on the screen, of the size of its background brush
    ("bgmessagebox" unless set), or larger to fit the text with autoSize.
    The settings take effect at the next show.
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
    /// the Ok button was released; nothing here
    virtual void OnOk() {}
    /// the Cancel button was released; nothing here
    virtual void OnCancel() {}

    void SetText(const char* text) { this->message = text ? text : ""; }
    const char* GetText() const { return this->message.Get(); }
    void SetOkText(const char* text) { this->okText = text ? text : ""; }
    void SetCancelText(const char* text) { this->cancelText = text ? text : ""; }
    void SetType(int t) { this->messageBoxType = t; }
    int GetType() const { return this->messageBoxType; }
    /// empty: no icon
    void SetIconBrush(const char* brush) { this->iconBrush = brush ? brush : ""; }
    void SetAutoSize(bool b) { this->autoSize = b; }

    zGuiTextButton* GetOkButton() const { return this->refOkButton.get_unsafe(); }
    zGuiTextButton* GetCancelButton() const { return this->refCancelButton.get_unsafe(); }

protected:
    ~zGuiMessageBox() override;

    zRef<zGuiTextLabel> refTextLabel;
    zRef<zGuiTextButton> refOkButton;
    zRef<zGuiTextButton> refCancelButton;
    zRef<zGuiButton> refIconButton;
    zString message;
    zString okText;
    zString cancelText;
    zString iconBrush;
    int messageBoxType;
    bool autoSize;
};
