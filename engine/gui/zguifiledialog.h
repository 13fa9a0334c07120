#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiFileDialog

    A load-or-save dialog (kernel class "zguifiledialog", under
    "zguiclientwindow"): the files of one directory in a lister
    ("DirLister"), a name entry ("TextEntry", save mode), a message line
    ("MessageLabel"), and "Ok", "Cancel" and, in save mode, "Delete". It
    asks through a modal message box before it overwrites or deletes a
    file, and ends with the hooks OnOk and OnCancel, which concrete
    dialogs override; the base announces "DialogOk" and "DialogCancel".
    The dialog itself reads and writes nothing but deletes on request.

    A chosen name counts only when it is a plain file name: not empty,
    not "." or "..", and without "/", "\" or ":". Any other name puts a
    message on the message line, and nothing is read, written or deleted.
    The extension is appended only to a name that does not end in it.
    Hiding the dialog closes its question boxes.

    Configure it while hidden; the settings are read at show. A start-up
    script configures it through the commands setsavemode, setdirectory,
    setextension and setpattern, which rebuild a shown dialog at once.
*/
#include "engine/gui/zguiclientwindow.h"
#include "engine/mathlib/vector4.h"

class zGuiDirLister;
class zGuiTextEntry;
class zGuiTextButton;
class zGuiTextLabel;
class zGuiMessageBox;

class zGuiFileDialog : public zGuiClientWindow
{
public:
    enum TextId
    {
        OkText = 0,
        CancelText,
        DeleteText,
        DeleteMessageText,
        DeleteOkText,
        DeleteCancelText,
        OverwriteMessageText,
        OverwriteOkText,
        OverwriteCancelText,
        NumTextIds
    };

    zGuiFileDialog();

    void OnShow() override;
    void OnHide() override;
    void OnEvent(const zGuiEvent& event) override;
    /// a chosen (and, saving over a file, confirmed) name; true closes the dialog
    virtual bool OnOk();
    /// the Cancel button; true closes the dialog
    virtual bool OnCancel();

    void SetText(int id, const char* text);
    const char* GetText(int id) const;
    void SetFilename(const char* name);
    /// the chosen name without directory, or null
    const char* GetFilename() const;
    void SetSaveMode(bool b) { this->saveMode = b; }
    bool GetSaveMode() const { return this->saveMode; }
    void SetDirectory(const char* dir);
    const char* GetDirectory() const { return this->directory.Get(); }
    void SetPattern(const char* pattern);
    const char* GetPattern() const { return this->pattern.Get(); }
    /// without the dot
    void SetExtension(const char* ext);
    const char* GetExtension() const { return this->extension.Get(); }
    void SetDefaultFilename(const char* name);
    void SetStripExtension(bool b) { this->stripExtension = b; }
    bool GetStripExtension() const { return this->stripExtension; }
    void SetSelectFirst(bool b) { this->selectFirst = b; }
    void SetListerColor(const vector4& c) { this->listerColor = c; }
    void SetEntryColor(const vector4& c) { this->entryColor = c; }
    /// the message line's text; empty when there is none
    const char* GetMessage() const;

    /// a name that can be joined to the directory as one entry of it
    static bool IsPlainFilename(const char* name);

    zGuiDirLister* GetDirLister() const { return this->refDirLister.get_unsafe(); }
    zGuiTextEntry* GetTextEntry() const { return this->refTextEntry.get_unsafe(); }
    zGuiTextButton* GetOkButton() const { return this->refOkButton.get_unsafe(); }
    zGuiTextButton* GetCancelButton() const { return this->refCancelButton.get_unsafe(); }
    zGuiTextButton* GetDeleteButton() const { return this->refDeleteButton.get_unsafe(); }
    /// the open overwrite or delete question, or null
    zGuiMessageBox* GetOverwriteBox() const { return this->refMessageBox.get_unsafe(); }
    zGuiMessageBox* GetDeleteBox() const { return this->refDeleteMessageBox.get_unsafe(); }

protected:
    ~zGuiFileDialog() override;

    /// the name from the entry or the list, with the extension
    void ExtractFilename();
    /// false with a message when the chosen name is not plain
    bool CheckFilename();
    void OkClicked();
    void DeleteClicked();
    /// true when it opened the overwrite question
    bool CheckOverwrite();
    bool DeleteFile();
    /// directory, "/" and the file name
    zString GetPath() const;
    zGuiMessageBox* OpenQuestion(int messageId, int okId, int cancelId);
    void SetMessage(const char* text);

    zRef<zGuiDirLister> refDirLister;
    zRef<zGuiTextEntry> refTextEntry;
    zRef<zGuiTextButton> refOkButton;
    zRef<zGuiTextButton> refCancelButton;
    zRef<zGuiMessageBox> refMessageBox;
    zRef<zGuiMessageBox> refDeleteMessageBox;
    zRef<zGuiTextButton> refDeleteButton;
    zRef<zGuiTextLabel> refMessageLabel;
    vector4 listerColor;
    vector4 entryColor;
    zString directory;
    zString extension;
    zString defaultFilename;
    bool saveMode;
    zString texts[NumTextIds];
    zString filename;
    bool selectFirst;
    bool stripExtension;
    zString pattern;
};
