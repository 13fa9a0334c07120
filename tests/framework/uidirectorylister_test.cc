// The directory lister: rows laid out by tree level, collapsing,
// selection and its highlight, scrolling, rows made from folders on disk
// and in a mounted archive.
#include <filesystem>
#include <functional>
#include "engine/file/zzpkfileserver.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "framework/ui/checkbutton.h"
#include "framework/ui/directorylister.h"
#include "framework/ui/label.h"
#include "framework/ui/slider.h"
#include "framework/ui/textlabel.h"
#include "support/zpkwriter.h"
#include "uicontrolfixture.h"

// kept to this file: the test files are compiled in batches
namespace uidirectorylister_test
{

using namespace UiControlTest;

namespace
{
// the template row: 0.3 high in the GUI plane (0.1 of the screen), indent 0.15 (0.0375)
const float RowHeight = 0.1f;
const float Indent = 0.0375f;
} // namespace

class UiLister : public UiControls
{
protected:
    void SetUp() override
    {
        UiControls::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        this->w = this->Open("lister", this->Generated("lister"));
        this->l = (UI::DirectoryLister*)this->w->GetCanvas()->FindChildElement("lister");
    }
    void TearDown() override
    {
        if (this->w.isvalid())
        {
            this->w->Close();
            this->w = 0;
        }
        UiControls::TearDown();
    }
    /// the rows of the visible frames in tree order, by text (or name)
    std::string Rows()
    {
        std::string s;
        std::function<void(UI::DirectoryFrame*)> walk = [&](UI::DirectoryFrame* f) {
            if (!f->GetOwnVisible())
                return;
            const zString& text = f->GetTextLabel()->GetText();
            s += (text.IsEmpty() ? f->GetName().Get() : text.Get()) + std::string(":") + std::to_string(f->GetRow()) + " ";
            Util::Array<Ptr<UI::DirectoryFrame>> subs = f->GetChildFrames();
            for (IndexT i = 0; i < subs.Size(); i++)
                walk(subs[i].get());
        };
        for (int i = 0; i < this->l->GetNumFrames(); i++)
            walk(this->l->GetFrame(i));
        return s;
    }
    Ptr<LogWindow> w;
    UI::DirectoryLister* l = 0;
};

TEST_F(UiLister, RowsByLevelAndCollapse)
{
    ASSERT_TRUE(l->IsA(UI::DirectoryLister::RTTI));
    EXPECT_FALSE(l->GetTemplate()->GetOwnVisible());
    EXPECT_FALSE(l->GetHighlight()->GetOwnVisible());
    EXPECT_EQ(0, l->GetNumFrames());
    EXPECT_NEAR(0.15f, l->GetTemplate()->GetIndent(), 1e-3f);

    // eight top-level rows and one sub-frame under the first
    UI::DirectoryFrame* top[8];
    for (int i = 0; i < 8; i++)
        top[i] = l->CreateFrame(("f" + std::to_string(i)).c_str(), nullptr);
    UI::DirectoryFrame* sub = l->CreateFrame("s", top[0]);
    EXPECT_EQ(1, sub->GetDepth());
    // the parent is closed: the sub-frame starts hidden; the button shows only with sub-frames
    EXPECT_FALSE(sub->GetOwnVisible());
    EXPECT_TRUE(top[0]->GetOpenCloseButton()->GetOwnVisible());
    EXPECT_FALSE(top[1]->GetOpenCloseButton()->GetOwnVisible());
    top[0]->SetOpen(true);
    this->Frame(0.1);
    EXPECT_EQ("f0:0 s:1 f1:2 f2:3 f3:4 f4:5 f5:6 f6:7 f7:8 ", this->Rows());
    // the sub-frame one indent right of its parent and one row below
    const vector2 p0 = top[0]->GetScreenPosition();
    EXPECT_NEAR(p0.x + Indent, sub->GetScreenPosition().x, 2e-3f);
    EXPECT_NEAR(p0.y + RowHeight, sub->GetScreenPosition().y, 2e-3f);
    EXPECT_NEAR(p0.y + 2 * RowHeight, top[1]->GetScreenPosition().y, 2e-3f);
    EXPECT_NEAR(p0.x, top[1]->GetScreenPosition().x, 2e-3f);
    // nine rows of 0.3, more than the 1.9 that fit
    EXPECT_NEAR(2.7f, l->GetVerticalSlider()->GetRangeLength(), 1e-3f);
    EXPECT_NEAR(2.0f + 0.15f, l->GetHorizontalSlider()->GetRangeLength(), 2e-3f);

    // a click on the open-close button collapses: the rows below move up, the range falls by a row
    this->Click(top[0]->GetOpenCloseButton()->GetScreenPosition());
    this->Frame(0.2);
    EXPECT_FALSE(top[0]->IsOpen());
    EXPECT_EQ("f0:0 f1:1 f2:2 f3:3 f4:4 f5:5 f6:6 f7:7 ", this->Rows());
    EXPECT_NEAR(p0.y + RowHeight, top[1]->GetScreenPosition().y, 2e-3f);
    EXPECT_NEAR(2.4f, l->GetVerticalSlider()->GetRangeLength(), 1e-3f);

    // the vertical slider moves every row up by its value, rows unchanged
    l->GetVerticalSlider()->SetValue(0.3f);
    this->Frame(0.3);
    EXPECT_EQ("f0:0 f1:1 f2:2 f3:3 f4:4 f5:5 f6:6 f7:7 ", this->Rows());
    EXPECT_NEAR(p0.y - RowHeight, top[0]->GetScreenPosition().y, 2e-3f);
    EXPECT_NEAR(p0.y, top[1]->GetScreenPosition().y, 2e-3f);
    l->GetVerticalSlider()->SetValue(0.0f);
    this->Frame(0.4);
    EXPECT_NEAR(p0.y, top[0]->GetScreenPosition().y, 2e-3f);
    w->Take();
}

TEST_F(UiLister, SelectionAndHighlight)
{
    UI::DirectoryFrame* a = l->CreateFrame("a", nullptr);
    UI::DirectoryFrame* b = l->CreateFrame("b", nullptr);
    UI::DirectoryFrame* sub = l->CreateFrame("sub", a);
    sub->GetTextLabel()->SetText("child");
    this->Frame(0.1);
    w->Take();
    // a click on a row's label selects it; a folder's label also expands it
    this->Click(a->GetTextLabel()->GetScreenPosition());
    EXPECT_EQ(a, l->GetSelectedFrame());
    EXPECT_TRUE(a->IsOpen());
    EXPECT_EQ("UI_DLITEM_SEL<lister ", w->Take());
    this->Frame(0.2);
    EXPECT_EQ("a:0 child:1 b:2 ", this->Rows());
    EXPECT_TRUE(l->GetHighlight()->GetOwnVisible());
    EXPECT_NEAR(a->GetScreenPosition().y, l->GetHighlight()->GetScreenPosition().y, 2e-3f);
    // the same row again: no event (but the label toggles the folder)
    this->Click(a->GetTextLabel()->GetScreenPosition());
    EXPECT_EQ("", w->Take());
    EXPECT_FALSE(a->IsOpen());
    // the sub-frame, shown again, is found below its parent
    a->SetOpen(true);
    this->Frame(0.3);
    EXPECT_EQ(sub, l->GetFrameAt(sub->GetScreenPosition(), true));
    EXPECT_EQ(nullptr, l->GetFrameAt(vector2(0.02f, 0.02f), true));
    this->Click(sub->GetScreenPosition());
    EXPECT_EQ(sub, l->GetSelectedFrame());
    EXPECT_EQ(a, l->GetParentFrame(sub));
    EXPECT_EQ(nullptr, l->GetParentFrame(a));
    EXPECT_EQ(sub, l->GetFirstVisibleChildFrame(a));
    this->Frame(0.4);
    EXPECT_NEAR(sub->GetScreenPosition().y, l->GetHighlight()->GetScreenPosition().y, 2e-3f);
    // collapsing hides the selected row and with it the highlight
    a->SetOpen(false);
    this->Frame(0.5);
    EXPECT_FALSE(l->GetHighlight()->GetOwnVisible());
    w->Take();
    // emptying selects nothing, once
    l->RemoveAllFrames();
    EXPECT_EQ("UI_DLITEM_SEL<lister ", w->Take());
    EXPECT_EQ(0, l->GetNumFrames());
    EXPECT_EQ(nullptr, l->GetSelectedFrame());
    this->Frame(0.6);
    (void)b;
}

TEST_F(UiLister, FoldersOnDiskAndInAnArchive)
{
    namespace fs = std::filesystem;
    for (const char* d : { "tree/maps/desert", "tree/maps/island", "tree/saves", "tree/empty" })
        fs::create_directories(this->dir / d);
    this->Write("tree/readme.txt", "a file, not a row");
    // the file server that also reads archives
    zKernelServer::Instance()->ReplaceFileServer("zzpkfileserver");
    this->fs = zFileServer2::Instance();
    TestSupport::ZpkWriter zpk;
    zpk.Dir("packed").Dir("units").File("a.txt", "x").End().Dir("music").Dir("menu").End().End().End();
    this->Write("packed.zpk", zpk.Bytes());
    ASSERT_TRUE(((zZpkFileServer*)this->fs)->ParseZpkFile("tst:packed.zpk"));

    EXPECT_EQ(5, l->AddFolders("tst:tree", nullptr, 2));
    EXPECT_EQ(3, l->AddFolders("tst:packed", nullptr, 1));
    EXPECT_EQ(0, l->AddFolders("tst:nothing", nullptr, 1));
    ASSERT_EQ(5, l->GetNumFrames());
    std::string names;
    for (int i = 0; i < l->GetNumFrames(); i++)
        names += std::string(l->GetFrame(i)->GetTextLabel()->GetText().Get()) + " ";
    EXPECT_EQ("empty maps saves music units ", names);
    UI::DirectoryFrame* maps = l->GetFrame(1);
    EXPECT_STREQ("tst:tree/maps", maps->GetPath().Get());
    ASSERT_TRUE(maps->HasChildFrames());
    EXPECT_STREQ("tst:tree/maps/desert", maps->GetChildFrames()[0]->GetPath().Get());
    EXPECT_TRUE(l->GetFrame(3)->HasChildFrames());
    EXPECT_STREQ("tst:packed/music/menu", l->GetFrame(3)->GetChildFrames()[0]->GetPath().Get());
    maps->SetOpen(true);
    this->Frame(0.1);
    EXPECT_EQ("empty:0 maps:1 desert:2 island:3 saves:4 music:5 units:6 ", this->Rows());
    EXPECT_EQ(3, maps->GetChildFrames()[1]->GetRow());
    EXPECT_EQ(5, l->GetFrame(3)->GetRow());
}

}  // namespace uidirectorylister_test
