#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiTextWindow

    A window showing the lines of a text file in a text view ("TextView")
    with a "Close" button ("CloseButton") (kernel class "zguitextwindow",
    under "zguiclientwindow"). The file is read on every show; a line of
    more than 1023 bytes goes on over the next lines. Without a file name
    the view shows "No filename!", for a file that does not open "Could
    not open text file '<name>'!".
*/
#include "engine/gui/zguiclientwindow.h"

class zGuiTextView;

class zGuiTextWindow : public zGuiClientWindow
{
public:
    zGuiTextWindow() = default;
    void OnShow() override;
    void OnHide() override;
    void OnEvent(const zGuiEvent& event) override;

    /// refills the text view from the file
    void LoadText();
    /// the file to show from the next show on (assigns allowed)
    void SetFilename(const char* name) { this->filename = name ? name : ""; }
    const char* GetFilename() const { return this->filename.Get(); }
    zGuiTextView* GetTextView() const { return this->refTextView.get_unsafe(); }
    zGuiTextButton* GetCloseButton() const { return this->refCloseTextButton.get_unsafe(); }

protected:
    ~zGuiTextWindow() override = default;

private:
    zString filename;
    zRef<zGuiTextView> refTextView;
    zRef<zGuiTextButton> refCloseTextButton;
};
