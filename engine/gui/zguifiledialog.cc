//------------------------------------------------------------------------------
//  zguifiledialog.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguifiledialog.h"
#include "engine/gui/zguibrowserparts.h"

#include <cstring>

#include "engine/gui/zguibutton.h"
#include "engine/gui/zguidirlister.h"
#include "engine/gui/zguievent.h"
#include "engine/gui/zguiformlayout.h"
#include "engine/gui/zguimessagebox.h"
#include "engine/gui/zguiserver.h"
#include "engine/gui/zguiskin.h"
#include "engine/gui/zguitextentry.h"
#include "engine/kernel/zclass.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "foundation/core/debug.h"

namespace
{
/// the dialog after a script setter: a shown one is built anew with the new setting
zGuiFileDialog*
Set(void* o)
{
    return (zGuiFileDialog*)o;
}

// The parts take their settings in OnShow, so a shown dialog has to be hidden and shown again for
// a change to appear. This also closes open questions and discards text typed into the entry. A
// hidden dialog is left alone and picks the setting up at its next show.
void
Rebuild(void* o)
{
    zGuiFileDialog* d = (zGuiFileDialog*)o;
    if (d->IsShown())
    {
        d->OnHide();
        d->OnShow();
    }
}

void
zguifiledialog_cmds(zClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_setsavemode_b", zCmdId("SSVM"), [](void* o, zCmd* c) {
        Set(o)->SetSaveMode(c->In()->GetB());
        Rebuild(o);
    });
    // The one command here registered with zCmdHostAccess; it sets the directory from which
    // GetPath builds the paths that are tested and deleted.
    cl->AddCmd("v_setdirectory_s", zCmdId("SDIR"),
               [](void* o, zCmd* c) {
                   Set(o)->SetDirectory(c->In()->GetS());
                   Rebuild(o);
               },
               zCmdHostAccess);
    cl->AddCmd("v_setextension_s", zCmdId("SEXT"), [](void* o, zCmd* c) {
        Set(o)->SetExtension(c->In()->GetS());
        Rebuild(o);
    });
    cl->AddCmd("v_setpattern_s", zCmdId("SPAT"), [](void* o, zCmd* c) {
        Set(o)->SetPattern(c->In()->GetS());
        Rebuild(o);
    });
    cl->EndCmds();
}

// The distance passed to the form layout for the parts' edge and neighbour attachments.
const float Gap = 0.005f;

// Releases a part if it exists; parts that were not made, such as the entry in load mode, are
// skipped. The reference turns invalid when its object dies, so the assertion catches anyone else
// still holding the part, which would clash with the part made at the next show.
template <class T>
void
ReleasePart(zRef<T>& ref)
{
    if (ref.isvalid())
    {
        ref->Release();
        z_assert2(!ref.isvalid(), "a part of the file dialog outlived its release");
    }
}

/// hides the question box and lets the GUI server release it at its next frame
void
CloseQuestion(zRef<zGuiMessageBox>& ref)
{
    if (ref.isvalid())
    {
        zGuiMessageBox* box = ref.get();
        // The box gives up its modality before it is hidden, so it does not hold the input while
        // it waits for its release. It is not released directly, because it may be the very widget
        // whose event is being delivered.
        box->SetModal(false);
        box->Hide();
        box->SetCloseRequested(true);
        // Once the reference is dropped, a late event from this box no longer matches in OnEvent.
        ref.invalidate();
    }
}
} // namespace

zImplementClass("zguifiledialog", zGuiFileDialog, "zguiclientwindow", zguifiledialog_cmds)

//------------------------------------------------------------------------------
zGuiFileDialog::zGuiFileDialog() :
    listerColor(0.0f, 0.0f, 0.0f, 1.0f),
    entryColor(0.0f, 0.0f, 0.0f, 1.0f),
    directory("home:"),
    saveMode(false),
    selectFirst(false),
    stripExtension(false),
    pattern("*")
{
    // Button texts are read in OnShow, but the question texts only in OpenQuestion, so those can
    // still be changed while the dialog is shown.
    this->texts[OkText] = "Ok";
    this->texts[CancelText] = "Cancel";
    this->texts[DeleteText] = "Delete";
    this->texts[DeleteMessageText] = "Delete existing file?";
    this->texts[DeleteOkText] = "Ok";
    this->texts[DeleteCancelText] = "Cancel";
    this->texts[OverwriteMessageText] = "Overwrite existing file?";
    this->texts[OverwriteOkText] = "Ok";
    this->texts[OverwriteCancelText] = "Cancel";
}

zGuiFileDialog::~zGuiFileDialog() = default;

//------------------------------------------------------------------------------
void
zGuiFileDialog::SetText(int id, const char* text)
{
    z_assert_as((id >= 0) && (id < NumTextIds), "(id >= 0) && (id < NumTextIds)");
    this->texts[id] = text ? text : "";
}

const char*
zGuiFileDialog::GetText(int id) const
{
    z_assert_as((id >= 0) && (id < NumTextIds), "(id >= 0) && (id < NumTextIds)");
    return this->texts[id].Get();
}

void
zGuiFileDialog::SetFilename(const char* name)
{
    this->filename = name ? name : "";
}

const char*
zGuiFileDialog::GetFilename() const
{
    // An empty name is reported as null, so callers have a single test for "nothing chosen".
    return this->filename.IsValid() ? this->filename.Get() : 0;
}

void
zGuiFileDialog::SetDirectory(const char* dir)
{
    this->directory = dir ? dir : "";
}

void
zGuiFileDialog::SetPattern(const char* p)
{
    this->pattern = p ? p : "";
}

void
zGuiFileDialog::SetExtension(const char* ext)
{
    this->extension = ext ? ext : "";
}

void
zGuiFileDialog::SetDefaultFilename(const char* name)
{
    this->defaultFilename = name ? name : "";
}

const char*
zGuiFileDialog::GetMessage() const
{
    return this->refMessageLabel.isvalid() ? this->refMessageLabel->GetText() : "";
}

void
zGuiFileDialog::SetMessage(const char* text)
{
    // The label exists only between OnShow and OnHide; a message set outside that time is dropped.
    if (this->refMessageLabel.isvalid())
    {
        this->refMessageLabel->SetText(text);
    }
}

bool
zGuiFileDialog::IsPlainFilename(const char* name)
{
    // The null test must come first, as strcmp and strpbrk need a string. Only the exact names "."
    // and ".." are refused here; "a..b" passes.
    if (!name || !name[0] || 0 == strcmp(name, ".") || 0 == strcmp(name, ".."))
    {
        return false;
    }
    // '\' becomes '/' and ':' starts an assign in the file server's paths
    return 0 == strpbrk(name, "/\\:");
}

zString
zGuiFileDialog::GetPath() const
{
    // "home:" and "level1.txt" give "home:/level1.txt". The name is joined unchecked, so callers
    // must have passed it through IsPlainFilename before they act on the path.
    zString path(this->directory);
    path.Append("/");
    path.Append(this->filename);
    return path;
}

//------------------------------------------------------------------------------
void
zGuiFileDialog::OnShow()
{
    zGuiServer* gui = zGuiServer::Instance();
    zGuiSkin* skin = gui->GetSkin();
    z_assert_as(skin, "skin");
    zGuiClientWindow::OnShow();
    // A title set beforehand is kept; the default depends on the mode.
    if (!this->GetTitle())
    {
        this->SetTitle(this->saveMode ? "Save File" : "Load File");
    }

    zKernelServer* ks = zKernelServer::Instance();
    zGuiFormLayout* form = this->refFormLayout.get();
    // New creates objects under the kernel's current directory, so the parts become children of
    // the form. The matching PopCwd must be reached, or later objects would be created there as
    // well.
    ks->PushCwd(form);
    const vector2 b = gui->ComputeScreenSpaceBrushSize("button_n");

    zGuiTextButton* cancel = zGuiBrowserParts::NewButton("CancelButton", this->texts[CancelText].Get(), "cancelButton", b);
    form->AttachForm(cancel, zGuiFormLayout::Right, Gap);
    form->AttachForm(cancel, zGuiFormLayout::Bottom, Gap);
    cancel->OnShow();
    this->refCancelButton = cancel;

    zGuiTextButton* ok = zGuiBrowserParts::NewButton("OkButton", this->texts[OkText].Get(), "okButton", b);
    form->AttachForm(ok, zGuiFormLayout::Left, Gap);
    form->AttachForm(ok, zGuiFormLayout::Bottom, Gap);
    ok->OnShow();
    this->refOkButton = ok;

    // The parts are stacked from the bottom up, each attached to the one below it. The message
    // line sits on the Ok button in load mode and on the name entry in save mode.
    zGuiWidget* above = ok;
    if (this->saveMode)
    {
        zGuiTextButton* del = zGuiBrowserParts::NewButton("deletebutton", this->texts[DeleteText].Get(), "deleteButton", b);
        form->AttachPos(del, zGuiFormLayout::HCenter, 0.5f);
        form->AttachForm(del, zGuiFormLayout::Bottom, Gap);
        del->OnShow();
        this->refDeleteButton = del;

        zGuiTextEntry* entry = (zGuiTextEntry*)ks->New("zguitextentry", "TextEntry");
        z_assert_as(entry, "textEntry");
        entry->SetFont("GuiSmall");
        entry->SetAlignment(zGuiTextLabel::Left);
        entry->SetDefaultBrush("textentry_n");
        entry->SetPressedBrush("textentry_p");
        entry->SetHighlightBrush("textentry_h");
        entry->SetCursorBrush("textcursor");
        entry->SetColor(this->entryColor);
        // The font has to be set before the text extent is asked for. Equal minimum and maximum
        // heights fix the height, while the width stays free for the layout: an extent of 0.02
        // gives an entry 0.03 high.
        const float h = 1.5f * entry->GetTextExtent().y;
        entry->SetMinSize(vector2(0.0f, h));
        entry->SetMaxSize(vector2(1.0f, h));
        entry->SetFileMode(true);
        if (this->defaultFilename.IsValid())
        {
            entry->SetText(this->defaultFilename.Get());
        }
        form->AttachForm(entry, zGuiFormLayout::Left, Gap);
        form->AttachForm(entry, zGuiFormLayout::Right, Gap);
        form->AttachWidget(entry, zGuiFormLayout::Bottom, ok, Gap);
        entry->OnShow();
        this->refTextEntry = entry;
        above = entry;
    }

    // the line that tells why a name was refused
    zGuiTextLabel* message = (zGuiTextLabel*)ks->New("zguitextlabel", "MessageLabel");
    z_assert_as(message, "messageLabel");
    message->SetFont("GuiSmall");
    message->SetAlignment(zGuiTextLabel::Left);
    message->SetColor(skin->GetLabelTextColor());
    const float mh = 1.2f * message->GetTextExtent().y;
    message->SetMinSize(vector2(0.0f, mh));
    message->SetMaxSize(vector2(1.0f, mh));
    form->AttachForm(message, zGuiFormLayout::Left, Gap);
    form->AttachForm(message, zGuiFormLayout::Right, Gap);
    form->AttachWidget(message, zGuiFormLayout::Bottom, above, Gap);
    message->OnShow();
    this->refMessageLabel = message;

    zGuiDirLister* lister = (zGuiDirLister*)ks->New("zguidirlister", "DirLister");
    z_assert_as(lister, "dirLister");
    lister->SetDefaultBrush("list_background");
    lister->SetHighlightBrush("list_selection");
    lister->SetFont("GuiSmall");
    lister->SetDirectory(this->directory.Get());
    lister->SetIgnoreSubDirs(true);
    lister->SetIgnoreFiles(false);
    lister->SetSelectionEnabled(true);
    lister->SetTextColor(this->listerColor);
    lister->SetPattern(this->pattern.Get());
    lister->SetStripExtension(this->stripExtension);
    // The lister is attached on all four sides and so takes the space left above the message line.
    form->AttachForm(lister, zGuiFormLayout::Top, Gap);
    form->AttachForm(lister, zGuiFormLayout::Right, Gap);
    form->AttachForm(lister, zGuiFormLayout::Left, Gap);
    form->AttachWidget(lister, zGuiFormLayout::Bottom, message, Gap);
    // Index 0 preselects the first entry, -1 selects none.
    lister->SetSelectionIndex(this->selectFirst ? 0 : -1);
    lister->OnShow();
    this->refDirLister = lister;
    ks->PopCwd();

    // A selection present at show takes precedence over the default file name: the entry starts
    // empty. The entry exists here because save mode has just created it.
    if (this->saveMode && lister->GetSelection())
    {
        this->refTextEntry->SetText("");
    }
    // The new parts get their places only now, when all attachments are known.
    this->UpdateLayout(this->rect);
}

/**
    Open questions are closed too: a modal box left without its dialog
    would take every press and answer nowhere.
*/
void
zGuiFileDialog::OnHide()
{
    // The parts are released before the base class hides, in reverse to OnShow, where the base
    // goes first.
    ReleasePart(this->refDirLister);
    ReleasePart(this->refTextEntry);
    ReleasePart(this->refOkButton);
    ReleasePart(this->refCancelButton);
    ReleasePart(this->refDeleteButton);
    ReleasePart(this->refMessageLabel);
    CloseQuestion(this->refMessageBox);
    CloseQuestion(this->refDeleteMessageBox);
    zGuiClientWindow::OnHide();
}

void
zGuiFileDialog::OnEvent(const zGuiEvent& event)
{
    zGuiWidget* w = event.GetWidget();
    const zGuiEvent::Type type = event.GetType();
    // The raising widget may have died during the delivery; such an event goes to the base class
    // only.
    if (w)
    {
        // DeleteFile stands last in the condition, so it runs only once the widget and the type
        // have matched. If the deletion fails, list and entry stay as they are.
        if (this->refDeleteMessageBox.isvalid() && w == this->refDeleteMessageBox.get_unsafe() &&
            zGuiEvent::DialogOk == type && this->DeleteFile())
        {
            if (zGuiDirLister* lister = this->refDirLister.get_unsafe())
            {
                lister->UpdateContent();
                if (this->refTextEntry.isvalid())
                {
                    // After the refresh the entry takes the list's new selection or becomes empty,
                    // so it no longer names the deleted file.
                    const char* sel = lister->GetSelection();
                    this->refTextEntry->SetText(sel ? sel : "");
                }
            }
        }
        // The confirmed overwrite resumes what OkClicked left open, with the file name extracted
        // at that time.
        if (this->refMessageBox.isvalid() && w == this->refMessageBox.get_unsafe() && zGuiEvent::DialogOk == type &&
            this->OnOk())
        {
            this->Close();
        }
        // Fetched only now, because Close above may have released the lister; the result may be
        // null.
        zGuiDirLister* lister = this->refDirLister.get_unsafe();
        if (this->refTextEntry.isvalid() && lister && zGuiEvent::SelectionChanged == type && w == lister &&
            lister->GetSelection())
        {
            this->refTextEntry->SetText(lister->GetSelection());
        }
        if (zGuiEvent::ButtonUp == type)
        {
            // A part that does not exist yields null here and cannot equal w, which is known to be
            // non-null.
            if (w == this->refOkButton.get_unsafe())
            {
                this->OkClicked();
            }
            else if (w == this->refCancelButton.get_unsafe())
            {
                if (this->OnCancel())
                {
                    this->Close();
                }
            }
            else if (this->refDeleteButton.isvalid() && w == this->refDeleteButton.get_unsafe())
            {
                this->DeleteClicked();
            }
        }
        else if (zGuiEvent::SelectionDblClicked == type && lister && w == lister &&
                 (!this->saveMode || !this->refMessageBox.isvalid()))
        {
            // A double click acts like the Ok button. In save mode it is ignored while the
            // overwrite question is open, so no second question is stacked on the first.
            this->OkClicked();
        }
    }
    zGuiClientWindow::OnEvent(event);
}

//------------------------------------------------------------------------------
bool
zGuiFileDialog::OnOk()
{
    // Listeners are called inside PutEvent, before the caller closes the dialog, so they can still
    // read GetFilename.
    this->PutEvent(zGuiEvent::DialogOk);
    return true;
}

bool
zGuiFileDialog::OnCancel()
{
    this->PutEvent(zGuiEvent::DialogCancel);
    return true;
}

/**
    "level1" becomes "level1.txt" with the extension "txt"; "level1.txt"
    stays as it is.
*/
void
zGuiFileDialog::ExtractFilename()
{
    zString name;
    // An existing entry decides alone, even when it is empty; the list's selection counts only in
    // load mode.
    if (this->refTextEntry.isvalid())
    {
        name = this->refTextEntry->GetText();
    }
    else if (this->refDirLister.isvalid() && this->refDirLister->GetSelection())
    {
        name = this->refDirLister->GetSelection();
    }
    // An empty name gets no extension; otherwise it would become ".txt" and pass as a plain file
    // name.
    if (name.IsValid() && this->extension.IsValid())
    {
        zString suffix(".");
        suffix.Append(this->extension);
        const int n = name.Length();
        const int s = suffix.Length();
        // The length test keeps the offset from going negative: "a" against ".txt" would give -3.
        // The dot is part of the comparison, so "mytxt" becomes "mytxt.txt", and case counts, so
        // "A.TXT" becomes "A.TXT.txt".
        if (n < s || 0 != strcmp(name.Get() + (n - s), suffix.Get()))
        {
            name.Append(suffix);
        }
    }
    this->SetFilename(name.Get());
}

bool
zGuiFileDialog::CheckFilename()
{
    if (IsPlainFilename(this->filename.Get()))
    {
        // Removes the message left by an earlier refused name.
        this->SetMessage("");
        return true;
    }
    zString text;
    text.Format("Not a plain file name: '%s'", Core::QuotedText(this->filename.Get()).Get());
    this->SetMessage(text.Get());
    // Cleared after the message has quoted it, so that GetFilename returns null and the refused
    // name cannot be used later.
    this->filename.Clear();
    return false;
}

void
zGuiFileDialog::OkClicked()
{
    this->ExtractFilename();
    // GetFilename is null for an empty name, so CheckFilename sees only non-empty ones.
    if (!this->GetFilename() || !this->CheckFilename())
    {
        return;
    }
    if (!this->saveMode)
    {
        if (this->OnOk())
        {
            this->Close();
        }
        return;
    }
    // When CheckOverwrite returns true the question is open and nothing more happens here; OnEvent
    // continues on the box's DialogOk. A new file name goes straight to OnOk.
    if (!this->CheckOverwrite() && this->OnOk())
    {
        this->Close();
    }
}

/**
    The question comes also for a name that does not exist.
*/
void
zGuiFileDialog::DeleteClicked()
{
    this->ExtractFilename();
    if (!this->GetFilename() || !this->CheckFilename())
    {
        return;
    }
    // Nothing is deleted yet. The name waits in filename until the box answers, and DeleteFile
    // uses that, not the entry's text at that moment.
    this->refDeleteMessageBox =
        this->OpenQuestion(DeleteMessageText, DeleteOkText, DeleteCancelText);
}

bool
zGuiFileDialog::CheckOverwrite()
{
    z_assert_as(this->GetSaveMode(), "this->GetSaveMode()");
    if (!zFileServer2::Instance()->FileExists(this->GetPath()))
    {
        return false;
    }
    this->refMessageBox = this->OpenQuestion(OverwriteMessageText, OverwriteOkText, OverwriteCancelText);
    return true;
}

bool
zGuiFileDialog::DeleteFile()
{
    // Checked again because SetFilename can replace the name while the question is open.
    if (!IsPlainFilename(this->filename.Get()))
    {
        return false;
    }
    return zFileServer2::Instance()->DeleteFile(this->GetPath());
}

zGuiMessageBox*
zGuiFileDialog::OpenQuestion(int messageId, int okId, int cancelId)
{
    // The box is requested with false and shown by hand at the end, once texts, type, flags and
    // modality are set.
    zGuiMessageBox* box = (zGuiMessageBox*)zGuiServer::Instance()->NewWindow("zguimessagebox", false);
    box->SetText(this->texts[messageId].Get());
    box->SetOkText(this->texts[okId].Get());
    box->SetCancelText(this->texts[cancelId].Get());
    box->SetType(zGuiMessageBox::OkCancel);
    // the stock box brush is smaller than two buttons: the box grows to its text
    box->SetAutoSize(true);
    // Clears the title bar bit and keeps the other flags.
    box->SetFlags(box->GetFlags() & ~TitleBar);
    box->SetModal(true);
    box->OnShow();
    box->SetShown(true);
    // The caller must store the box in its reference, since OnEvent recognises the answer by it
    // and OnHide closes the box through it.
    return box;
}
