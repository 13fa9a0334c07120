//------------------------------------------------------------------------------
//  The directory lister, the category browser, the message box and the file
//  dialog of the system GUI, on real files in the test's scratch folder
//  ("tst:"). Text metrics are fixed: 8 px a character and 16 px a line.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <vector>
#include <string>

#include "engine/gui/zguibutton.h"
#include "engine/gui/zguicategorybrowser.h"
#include "engine/gui/zguidirlister.h"
#include "engine/gui/zguifiledialog.h"
#include "engine/gui/zguimessagebox.h"
#include "engine/gui/zguitextentry.h"
#include "guifixture.h"

namespace
{
namespace fs = std::filesystem;

/// a save dialog that writes "saved" into the chosen file
class SaveDialog : public zGuiFileDialog
{
public:
    // The counter is static because the dialogs come from the class factory by name and each test
    // may make several of them, so a count in one instance would be lost at its release.
    static inline int oks = 0;
    bool OnOk() override
    {
        oks++;
        // GetDirectory returns an engine path such as "tst:save", which std::ofstream can't open,
        // so the assign is resolved to a real folder first.
        zString path = zFileServer2::Instance()->ManglePath(zString(this->GetDirectory()));
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the base class runs. GetFilename already holds the completed name
        // here: "level1" typed with the extension "txt" is written as "level1.txt".
        std::ofstream(std::string(path.Get()) + "/" + this->GetFilename()) << "saved";
        return zGuiFileDialog::OnOk();
    }
};

// Gives each test a full-screen parent window, a known text size, a registered dialog class that
// really writes its file, and helpers that turn list lines and folder contents into
// comma-separated strings to compare.
class GuiFiles : public TestSupport::GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // Sizes are fractions of a 1024 x 768 screen, so one text line is 16/768 of the height.
        // ClickLine depends on this through GetLineHeight.
        this->gfx->charSize = vector2(8.0f / 1024.0f, 16.0f / 768.0f);
        for (const char* n : { "list_background", "list_selection", "textentry_n", "textentry_p", "textentry_h",
                               "textcursor", "slidervert_bg" })
        {
            this->Brush(n, 32, 96, 16, 16);
        }
        // a question box of 256 x 96 pixels
        this->Brush("bgmessagebox", 0, 128, 256.5f, 96.5f);
        // Has to come before the first NewWindow("zsavedialog") in Dialog, which finds the class
        // by this name.
        this->ks->AddModule("zsavedialog", &InitSaveDialog, &CreateSaveDialog);
        // The static counter outlives a test when several run in one process; without the reset,
        // exact counts would depend on the test order.
        SaveDialog::oks = 0;
        this->window = this->gui->NewWindow("zguiwindow", true);
        this->window->SetRect(zGuiRect(0.0f, 0.0f, 1.0f, 1.0f));
        this->Frame();
        // Drops the events raised while the window opened, so that a test reads only what it
        // caused itself.
        this->TakeEvents();
    }
    // Creates the missing parent folders too and replaces the content of a file that is already
    // there.
    void Touch(const std::string& rel, const std::string& bytes = "x")
    {
        fs::create_directories(fs::path(this->Path(rel)).parent_path());
        std::ofstream(this->Path(rel)) << bytes;
    }
    std::string Path(const std::string& rel) const
    {
        // The pointer from Get belongs to a temporary zString, which lives until the end of the
        // full expression. The concatenation copies the characters before that, so the returned
        // string is independent.
        return zFileServer2::Instance()->ManglePath(zString("tst:")).Get() + std::string("/") + rel;
    }
    /// every file below the scratch folder, relative, sorted, comma-separated
    std::string Tree() const
    {
        std::vector<std::string> names;
        const fs::path root = this->Path("");
        for (const auto& e : fs::recursive_directory_iterator(root))
        {
            // Folders are entered like files, which is why expected trees begin with "save"
            // itself.
            names.push_back(fs::relative(e.path(), root).string());
        }
        // The directory iterator gives no fixed order, so the names are sorted to make the string
        // comparable.
        std::sort(names.begin(), names.end());
        std::string s;
        for (const std::string& n : names)
        {
            s += (s.empty() ? "" : ",") + n;
        }
        return s;
    }
    // Joins the lines of a view with commas. A view without lines and one with a single empty line
    // both give "".
    static std::string Lines(zGuiTextView* v)
    {
        std::string s;
        for (int i = 0; i < v->GetNumLines(); i++)
        {
            // The comma depends on the index and not on whether s is empty, so an empty first line
            // stays visible: "", "b", "c" gives ",b,c".
            s += std::string(i ? "," : "") + v->GetLine(i);
        }
        return s;
    }
    static vector2 Center(zGuiWidget* w)
    {
        // Mouse positions are given for the whole screen, so the rectangle has to be in screen
        // space and not relative to the parent.
        const zGuiRect r = w->GetScreenSpaceRect();
        return vector2((r.left + r.right) / 2.0f, (r.top + r.bottom) / 2.0f);
    }
    void ClickOn(zGuiWidget* w)
    {
        const vector2 c = Center(w);
        this->Move(c.x, c.y);
        this->Click(c.x, c.y);
    }
    /// a click on a line of a list
    void ClickLine(zGuiTextView* v, int line)
    {
        const zGuiRect r = v->GetScreenSpaceRect();
        const float y = r.top + ((float)line + 0.5f) * v->GetLineHeight();
        const float x = r.left + 0.02f;
        this->Move(x, y);
        this->Click(x, y);
    }
    // Returns the lister configured but still hidden. The caller's Show then fills it at once,
    // with the directory already set.
    zGuiDirLister* Lister(const char* dir)
    {
        zGuiDirLister* l = this->New<zGuiDirLister>("zguidirlister", this->window, "lister");
        l->SetShown(false);
        l->SetRect(zGuiRect(0.1f, 0.1f, 0.5f, 0.6f));
        l->SetDirectory(dir);
        return l;
    }
    /// a save dialog on "tst:save" with the extension "txt", shown
    SaveDialog* Dialog(bool save = true)
    {
        // The cast is unchecked and relies on CreateSaveDialog being the factory behind this class
        // name. The caller has to Hide and Release the dialog.
        SaveDialog* d = (SaveDialog*)this->gui->NewWindow("zsavedialog", false);
        // The mode is set before Show because it decides which widgets exist: a load dialog has no
        // text entry and no delete button.
        d->SetSaveMode(save);
        d->SetDirectory("tst:save");
        d->SetExtension("txt");
        d->SetRect(zGuiRect(0.1f, 0.1f, 0.7f, 0.7f));
        // An empty title makes Show put in "Save File" or "Load File"; another title would be
        // kept.
        d->SetTitle("");
        d->Show();
        this->Frame();
        this->TakeEvents();
        return d;
    }
    // Returns the first open message box, or null when there is none, whichever dialog it belongs
    // to.
    zGuiMessageBox* OpenBox() const
    {
        return (zGuiMessageBox*)this->gui->FindWindowByClass("zguimessagebox", 0);
    }
    zGuiWindow* window = 0;

private:
    // Registers SaveDialog below "zguifiledialog", so that it can be created by name like the
    // built-in classes. The instance size has to be that of the derived type.
    static bool InitSaveDialog(zClass* cl, zKernelServer* ks)
    {
        cl->SetInstanceSize((int)sizeof(SaveDialog));
        ks->AddClass("zguifiledialog", cl);
        return true;
    }
    static zRoot* CreateSaveDialog() { return new SaveDialog; }
};
} // namespace

//------------------------------------------------------------------------------
TEST_F(GuiFiles, TheListerFiltersOneDirectoryInNameOrder)
{
    // CVS and sub each get a file of their own below; neither inner.txt nor deep.txt may turn up,
    // since only one level is listed.
    fs::create_directories(this->Path("d/CVS"));
    fs::create_directories(this->Path("d/sub"));
    for (const char* f : { "d/b.txt", "d/.hidden", "d/c.dat", "d/CVS/inner.txt", "d/sub/deep.txt" })
    {
        this->Touch(f);
    }
    zGuiDirLister* l = this->Lister("tst:d");
    l->Show();

    struct Case
    {
        const char* pattern;
        bool strip, noDirs, noFiles;
        const char* lines;
    };
    // The pattern is matched against the full name before stripping, so "*.txt" with strip still
    // finds "b". It applies to folders too: "*.txt" drops "sub" although folders are allowed.
    // Stripping ".hidden" cuts at its leading dot and leaves an empty line, hence ",b,c,sub". An
    // empty pattern matches nothing.
    const Case cases[] = {
        { "*", false, false, false, ".hidden,b.txt,c.dat,sub" },
        { "*", true, false, false, ",b,c,sub" },
        { "*.txt", false, false, false, "b.txt" },
        { "*.txt", true, false, false, "b" },
        { "[a-c]*", false, false, false, "b.txt,c.dat" },
        { "*", false, true, false, ".hidden,b.txt,c.dat" },
        { "*", false, false, true, "sub" },
        { "*", false, true, true, "" },
        { "", false, false, false, "" },
    };
    for (const Case& c : cases)
    {
        l->SetPattern(c.pattern);
        l->SetStripExtension(c.strip);
        l->SetIgnoreSubDirs(c.noDirs);
        l->SetIgnoreFiles(c.noFiles);
        // The setters only mark the lister; the directory is read again in the next frame, which
        // clears the mark.
        EXPECT_TRUE(l->IsDirty());
        this->Frame();
        EXPECT_FALSE(l->IsDirty());
        // The message names the failing row by its pattern and three digits, for example "*.txt
        // 100" for strip alone.
        EXPECT_EQ(c.lines, Lines(l)) << c.pattern << " " << c.strip << c.noDirs << c.noFiles;
    }

    // a folder with only the version-control folder lists nothing
    fs::create_directories(this->Path("v/CVS"));
    // With a file beside CVS the list has one line, which shows that only the folder is dropped
    // and that the new directory was read.
    this->Touch("v/b.txt");
    l->SetDirectory("tst:v");
    // The last row of the table left an empty pattern, which would list nothing here.
    l->SetPattern("*");
    l->SetIgnoreSubDirs(false);
    l->SetIgnoreFiles(false);
    this->Frame();
    EXPECT_EQ("b.txt", Lines(l));

    // a missing directory and the initial placeholder list nothing
    l->SetDirectory("tst:missing");
    this->Frame();
    EXPECT_EQ("", Lines(l));
    zGuiDirLister* fresh = this->New<zGuiDirLister>("zguidirlister", this->window, "fresh");
    EXPECT_STREQ("xxx:", fresh->GetDirectory());
    // Called directly, without Show or a frame, so the rebuild has to cope with the placeholder
    // directory by itself.
    fresh->UpdateContent();
    EXPECT_EQ(0, fresh->GetNumLines());
}

TEST_F(GuiFiles, TheListerIsTheSameInAnyCreationOrderAndRebuildsOnlyWhenTold)
{
    // Created out of order. "A" comes before "b" whether or not case counts, so the expected order
    // holds under both rules.
    for (const char* f : { "o/c", "o/A", "o/b" })
    {
        this->Touch(f);
    }
    zGuiDirLister* l = this->Lister("tst:o");
    l->Show();
    EXPECT_EQ("A,b,c", Lines(l));
    l->SetSelectionIndex(2);

    // a new file shows only after a setter, at the next frame; the selection stays
    this->Touch("o/d");
    this->Frame();
    EXPECT_EQ("A,b,c", Lines(l));
    l->SetPattern("*");
    // The setter alone changes no lines yet; the old list stays readable until the frame.
    EXPECT_EQ("A,b,c", Lines(l));
    this->Frame();
    EXPECT_EQ("A,b,c,d", Lines(l));
    // "d" sorts behind "c", so index 2 still stands for the same name after the rebuild.
    EXPECT_EQ(2, l->GetSelectionIndex());
    EXPECT_STREQ("c", l->GetSelection());
}

TEST_F(GuiFiles, TheCategoryBrowserFollowsTheChosenCategory)
{
    // The folders alpha and beta become categories; loose.txt lies in the root itself and must not
    // appear as one.
    for (const char* f : { "gfx/alpha/a1.n2", "gfx/alpha/a2.n2", "gfx/beta/b1.n2", "gfx/loose.txt" })
    {
        this->Touch(f);
    }
    zGuiCategoryBrowser* b = this->New<zGuiCategoryBrowser>("zguicategorybrowser", this->window, "browser");
    EXPECT_STREQ("home:export/gfxlib", b->GetRootPath());
    // Set while the browser is hidden, because Show creates the listers and they start from this
    // path.
    b->SetRootPath("tst:gfx");
    b->SetShown(false);
    b->SetRect(zGuiRect(0.0f, 0.0f, 1.0f, 0.6f));
    b->Show();
    // These pointers hold only until Hide, after which the getters return null; a later Show needs
    // them fetched again.
    zGuiDirLister* cat = b->GetCatLister();
    zGuiDirLister* files = b->GetFileLister();
    ASSERT_TRUE(cat && files);
    EXPECT_EQ("alpha,beta", Lines(cat));
    // the first category's files from the next frame on
    this->Frame();
    EXPECT_EQ("a1.n2,a2.n2", Lines(files));
    // The listers split the width at 0.3 with a gap of 0.01: the left one ends at 0.3 - 0.005 and
    // the right one starts at 0.3 + 0.005.
    EXPECT_NEAR(0.295f, cat->GetRect().right, 1e-5f);
    EXPECT_NEAR(0.305f, files->GetRect().left, 1e-5f);
    EXPECT_EQ(b->GetNumAttachments(), 8);

    this->TakeEvents();
    this->ClickLine(cat, 1);
    EXPECT_STREQ("beta", cat->GetSelection());
    // The file lister's directory changes with the click itself, but its lines follow only in the
    // next frame.
    EXPECT_EQ("tst:gfx/beta", std::string(files->GetDirectory()));
    this->Frame();
    EXPECT_EQ("b1.n2", Lines(files));
    // Choosing a category is reported by the category lister alone; the browser sends its own
    // event only for a file.
    EXPECT_EQ("CatLister", this->TakeEvents(zGuiEvent::SelectionChanged));

    // a file chosen: the browser reports it with the path
    files->SetSelectionIndex(-1);
    EXPECT_EQ("", std::string(b->GetSelectedPath().Get()));
    this->ClickLine(files, 0);
    EXPECT_EQ("tst:gfx/beta/b1.n2", std::string(b->GetSelectedPath().Get()));
    // The lister's event comes first and the browser's follows from it. Clearing the selection
    // with -1 above adds no event to this list.
    EXPECT_EQ("FileLister, browser", this->TakeEvents(zGuiEvent::SelectionChanged));
    // a double click on it as well
    this->SetTime(1.0);
    this->ClickLine(files, 0);
    this->SetTime(1.1);
    this->ClickLine(files, 0);
    EXPECT_EQ("FileLister, browser", this->TakeEvents(zGuiEvent::SelectionDblClicked));

    // hidden: the listers go; an empty root lists nothing
    b->Hide();
    EXPECT_EQ(nullptr, b->GetCatLister());
    EXPECT_EQ(0, b->GetNumAttachments());
    fs::create_directories(this->Path("empty"));
    b->SetRootPath("tst:empty");
    // The listers are new objects here, so cat and files from before Hide must not be used any
    // more.
    b->Show();
    this->Frame();
    EXPECT_EQ(0, b->GetCatLister()->GetNumLines());
    EXPECT_EQ(0, b->GetFileLister()->GetNumLines());
    EXPECT_EQ("", std::string(b->GetSelectedPath().Get()));
}

//------------------------------------------------------------------------------
TEST_F(GuiFiles, AMessageBoxReportsTheChosenButtonOnce)
{
    struct Case
    {
        int type;
        bool ok, cancel;
    };
    const Case cases[] = { { zGuiMessageBox::Ok, true, false }, { zGuiMessageBox::OkCancel, true, true },
                           { zGuiMessageBox::NoButtons, false, false } };
    for (const Case& c : cases)
    {
        zGuiMessageBox* box = (zGuiMessageBox*)this->gui->NewWindow("zguimessagebox", false);
        box->SetText("Sure?");
        box->SetType(c.type);
        box->Show();
        EXPECT_EQ(c.ok, nullptr != box->GetOkButton());
        EXPECT_EQ(c.cancel, nullptr != box->GetCancelButton());
        // the size of its brush, centred
        const zGuiRect r = box->GetRect();
        // 256 of 1024 pixels make 0.25, and the tolerance is about a tenth of a pixel.
        EXPECT_NEAR(0.25f, r.right - r.left, 1e-4f);
        EXPECT_NEAR(0.5f, (r.left + r.right) / 2.0f, 1e-5f);
        if (zGuiMessageBox::Ok == c.type)
        {
            const zGuiRect o = box->GetOkButton()->GetScreenSpaceRect();
            EXPECT_NEAR(0.5f, (o.left + o.right) / 2.0f, 1e-3f);
        }
        if (zGuiMessageBox::OkCancel == c.type)
        {
            // Strictly less, so Ok lies left of Cancel and the two don't even touch.
            EXPECT_LT(box->GetOkButton()->GetScreenSpaceRect().right, box->GetCancelButton()->GetScreenSpaceRect().left);
        }
        this->Frame();
        this->TakeEvents();
        // Cancel is tried first, so the OkCancel box is closed by Cancel and the Ok box by Ok. The
        // box without buttons gets no click and goes away only through Hide.
        if (c.cancel)
        {
            this->ClickOn(box->GetCancelButton());
            // The whole string is compared, so a second event or one sent in the button's name
            // would fail.
            EXPECT_EQ(box->GetName(), this->TakeEvents(zGuiEvent::DialogCancel));
            EXPECT_TRUE(box->IsClosing());
        }
        else if (c.ok)
        {
            this->ClickOn(box->GetOkButton());
            EXPECT_EQ(box->GetName(), this->TakeEvents(zGuiEvent::DialogOk));
            EXPECT_TRUE(box->IsClosing());
        }
        box->Hide();
        box->Release();
    }
}

//------------------------------------------------------------------------------
TEST_F(GuiFiles, SavingAppendsTheExtensionOnlyWhenMissing)
{
    // The folder has to exist beforehand, since the std::ofstream in OnOk doesn't create folders.
    fs::create_directories(this->Path("save"));
    struct Case
    {
        const char* typed;
        const char* written;
    };
    // The extension is compared with case: "a.TXT" doesn't end in ".txt" and becomes "a.TXT.txt",
    // while "level2.txt" stays as typed.
    const Case cases[] = { { "level1", "level1.txt" }, { "level2.txt", "level2.txt" }, { "a.TXT", "a.TXT.txt" } };
    for (const Case& c : cases)
    {
        SaveDialog* d = this->Dialog();
        EXPECT_STREQ("Save File", d->GetTitle());
        d->GetTextEntry()->SetText(c.typed);
        // None of these files exists yet, so no question comes up and OnOk runs within the click.
        this->ClickOn(d->GetOkButton());
        EXPECT_STREQ(c.written, d->GetFilename()) << c.typed;
        EXPECT_TRUE(fs::exists(this->Path(std::string("save/") + c.written))) << c.typed;
        EXPECT_TRUE(d->IsClosing());
        EXPECT_EQ(d->GetName(), this->TakeEvents(zGuiEvent::DialogOk));
        d->Hide();
        d->Release();
    }
    // The full tree also rules out stray files such as a "level2.txt.txt".
    EXPECT_EQ("save,save/a.TXT.txt,save/level1.txt,save/level2.txt", this->Tree());
    EXPECT_EQ(3, SaveDialog::oks);
}

TEST_F(GuiFiles, OverwriteAndDeleteAskFirst)
{
    this->Touch("save/level1.txt", "old");
    this->Touch("save/other.txt", "other");
    SaveDialog* d = this->Dialog();
    EXPECT_EQ("level1.txt,other.txt", Lines(d->GetDirLister()));
    EXPECT_NE(nullptr, d->GetDeleteButton());

    // a name from the list goes into the entry
    this->ClickLine(d->GetDirLister(), 0);
    EXPECT_STREQ("level1.txt", d->GetTextEntry()->GetText());
    // Typed without the extension, so the question appears only if the check looks for the
    // completed name "level1.txt".
    d->GetTextEntry()->SetText("level1");
    this->ClickOn(d->GetOkButton());
    zGuiMessageBox* box = d->GetOverwriteBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box, this->OpenBox());
    EXPECT_STREQ("Overwrite existing file?", box->GetText());
    EXPECT_TRUE(box->IsModal());
    EXPECT_EQ(0, SaveDialog::oks);
    // a double click in the list does nothing while the question is open
    this->gui->PutEvent(zGuiEvent(d->GetDirLister(), zGuiEvent::SelectionDblClicked));
    EXPECT_EQ(0, SaveDialog::oks);

    // Cancel: the dialog stays with its name, the file as it was
    this->ClickOn(box->GetCancelButton());
    EXPECT_FALSE(d->IsClosing());
    EXPECT_STREQ("level1", d->GetTextEntry()->GetText());
    // Steps the clock from 0 to 1.9 s, which gives the closing box time to disappear and the
    // dialog to drop its pointer to it.
    for (int i = 0; i < 20; i++)
    {
        this->SetTime(0.1 * i);
        this->Frame();
    }
    EXPECT_EQ(nullptr, this->OpenBox());
    EXPECT_EQ(nullptr, d->GetOverwriteBox());
    std::ifstream in(this->Path("save/level1.txt"));
    std::string content;
    in >> content;
    EXPECT_EQ("old", content);

    // Ok, then Ok in the question: written through OnOk, the dialog closes
    this->ClickOn(d->GetOkButton());
    ASSERT_TRUE(d->GetOverwriteBox());
    this->ClickOn(d->GetOverwriteBox()->GetOkButton());
    EXPECT_EQ(1, SaveDialog::oks);
    EXPECT_TRUE(d->IsClosing());
    std::ifstream again(this->Path("save/level1.txt"));
    // Reading into a string replaces its content, so the earlier "old" can't remain when the read
    // succeeds.
    again >> content;
    EXPECT_EQ("saved", content);
    d->Hide();
    d->Release();

    // Delete asks even for a missing name, and Ok removes exactly that file
    d = this->Dialog();
    d->GetTextEntry()->SetText("nothing");
    this->ClickOn(d->GetDeleteButton());
    ASSERT_TRUE(d->GetDeleteBox());
    EXPECT_STREQ("Delete existing file?", d->GetDeleteBox()->GetText());
    this->ClickOn(d->GetDeleteBox()->GetOkButton());
    EXPECT_EQ("save,save/level1.txt,save/other.txt", this->Tree());
    // Continues at 2.0 s, after the 1.9 s reached above, so the clock doesn't run backwards. The
    // first delete box has to be gone before the next question.
    for (int i = 0; i < 20; i++)
    {
        this->SetTime(2.0 + 0.1 * i);
        this->Frame();
    }
    d->GetTextEntry()->SetText("level1");
    // Now the list has other.txt selected while the entry was set to "level1" just before. That
    // level1.txt is the file removed shows that the final name comes out right despite the changed
    // selection.
    d->GetDirLister()->SetSelectionIndex(1);
    this->ClickOn(d->GetDeleteButton());
    ASSERT_TRUE(d->GetDeleteBox());
    this->ClickOn(d->GetDeleteBox()->GetOkButton());
    EXPECT_EQ("save,save/other.txt", this->Tree());
    // the list is read anew and the entry follows its selection
    EXPECT_EQ("other.txt", Lines(d->GetDirLister()));
    // One line is left, so the old index 1 no longer names a line and the entry becomes empty.
    EXPECT_STREQ("", d->GetTextEntry()->GetText());
    EXPECT_FALSE(d->IsClosing());
    EXPECT_EQ(1, SaveDialog::oks);
}

TEST_F(GuiFiles, NamesThatAreNotPlainAreRefusedWithAMessage)
{
    // Lies one level above the dialog's folder, where "../x" and "tst:x" would lead; save/a/b.txt
    // is what "a/b" would reach.
    this->Touch("x", "victim");
    this->Touch("save/a/b.txt", "deep");
    const std::string before = this->Tree();
    for (const char* name : { "../x", "a/b", "..", ".", "a\\..\\..\\x", "tst:x" })
    {
        SaveDialog* d = this->Dialog();
        // Without an extension the name is used as typed. With "txt", "../x" would turn into
        // "../x.txt" and no longer point at the existing file.
        d->SetExtension("");
        d->GetTextEntry()->SetText(name);
        this->ClickOn(d->GetOkButton());
        EXPECT_EQ(nullptr, this->OpenBox()) << name;
        EXPECT_FALSE(d->IsClosing()) << name;
        EXPECT_NE("", std::string(d->GetMessage())) << name;
        // A refused name isn't stored, so the filename is still null.
        EXPECT_EQ(nullptr, d->GetFilename()) << name;
        this->ClickOn(d->GetDeleteButton());
        EXPECT_EQ(nullptr, d->GetDeleteBox()) << name;
        EXPECT_EQ(nullptr, this->OpenBox()) << name;
        // a plain name clears the message
        d->GetTextEntry()->SetText("fine");
        // Delete is used here because it only asks, even for a missing file. Ok would write "fine"
        // and change the tree compared below.
        this->ClickOn(d->GetDeleteButton());
        EXPECT_STREQ("", d->GetMessage());
        EXPECT_NE(nullptr, d->GetDeleteBox());
        d->Hide();
        d->Release();
        // Lets the question left open by "fine" go away, as the next round expects no open box.
        this->Frame();
    }
    EXPECT_EQ(before, this->Tree());
    EXPECT_EQ(0, SaveDialog::oks);

    struct Case
    {
        const char* name;
        bool plain;
    };
    // Only the exact names "." and ".." are refused for their dots, so "..." and ".hidden" pass. A
    // slash, a backslash or a colon makes a name not plain, and so does an empty one.
    const Case cases[] = { { "a.txt", true }, { ".hidden", true },  { "...", true },  { "", false },
                           { ".", false },     { "..", false },     { "a/b", false }, { "a\\b", false },
                           { "c:x", false },   { "/abs", false } };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.plain, zGuiFileDialog::IsPlainFilename(c.name)) << c.name;
    }
}

TEST_F(GuiFiles, HidingTheDialogClosesItsQuestion)
{
    this->Touch("save/level1.txt");
    SaveDialog* d = this->Dialog();
    d->GetTextEntry()->SetText("level1");
    this->ClickOn(d->GetDeleteButton());
    ASSERT_TRUE(this->OpenBox());
    this->Move(0.95f, 0.95f);
    EXPECT_TRUE(this->gui->IsMouseOverGui()) << "the modal question holds the mouse";

    d->Hide();
    // This window covers the whole screen, including the point tested below, so it has to go as
    // well before the mouse can be off the GUI.
    this->window->Hide();
    this->Move(0.95f, 0.95f);
    this->Frame();
    EXPECT_EQ(nullptr, this->OpenBox());
    EXPECT_FALSE(this->gui->IsMouseOverGui());
    // A question closed without an answer deletes nothing.
    EXPECT_TRUE(fs::exists(this->Path("save/level1.txt")));
    d->Release();
}

TEST_F(GuiFiles, LoadingTakesTheListSelection)
{
    this->Touch("save/map.txt");
    this->Touch("save/notes.txt");
    SaveDialog* d = this->Dialog(false);
    EXPECT_EQ(nullptr, d->GetTextEntry());
    EXPECT_EQ(nullptr, d->GetDeleteButton());
    EXPECT_STREQ("Load File", d->GetTitle());

    // nothing chosen: Ok does nothing
    this->ClickOn(d->GetOkButton());
    EXPECT_FALSE(d->IsClosing());
    EXPECT_EQ("", this->TakeEvents(zGuiEvent::DialogOk));

    // a double click on a line acts as Ok; the name keeps its extension
    this->SetTime(1.0);
    this->ClickLine(d->GetDirLister(), 1);
    EXPECT_FALSE(d->IsClosing());
    this->SetTime(1.1);
    this->ClickLine(d->GetDirLister(), 1);
    // The dialog has the extension "txt" set, yet the chosen name is taken over unchanged.
    EXPECT_STREQ("notes.txt", d->GetFilename());
    EXPECT_TRUE(d->IsClosing());
    EXPECT_EQ(d->GetName(), this->TakeEvents(zGuiEvent::DialogOk));
    d->Hide();
    d->Release();

    // only an empty title is replaced: the client window's default and an owner's stay
    zGuiFileDialog* plain = (zGuiFileDialog*)this->gui->NewWindow("zguifiledialog", false);
    EXPECT_STREQ("home:", plain->GetDirectory());
    EXPECT_STREQ("*", plain->GetPattern());
    for (const char* title : { "NoTitle", "Pick a map" })
    {
        plain->SetTitle(title);
        plain->Show();
        EXPECT_STREQ(title, plain->GetTitle());
        // The title is decided at Show, so the dialog is hidden between the rounds to go through
        // it again.
        plain->Hide();
    }
    plain->Release();
}
