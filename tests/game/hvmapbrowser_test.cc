//------------------------------------------------------------------------------
//  The map browser on its stock layout in a real UI server: the lines it
//  makes of the maps, the preselection and single selection with "okBtn".
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <string>
#include "framework/graphics/resourcemanager.h"
#include "framework/input2/inputserver.h"
#include "framework/ui/button.h"
#include "framework/ui/canvas.h"
#include "framework/ui/list.h"
#include "framework/ui/server.h"
#include "framework/ui/textbutton.h"
#include "game/ui/hvmapbrowser.h"
#include "game/ui/hvmessagebox.h"
#include "framework/ui/textlabel.h"
#include "support/scenefixture.h"
#include "support/testpaths.h"

// kept to this file: the test files are compiled in batches
namespace hvmapbrowser_test
{

namespace
{
class HvMapBrowserTest : public TestSupport::SceneFixture
{
protected:
    void SetUp() override
    {
        TestSupport::SceneFixture::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        this->fs->SetAssign("gfxlib", (TestSupport::SourceDir() + "/data/gfxlib").c_str());
        this->manager = Graphics::ResourceManager::Create();
        this->manager->Open();
        this->input = Input2::InputServer::Create();
        this->input->Open();
        this->ui = UI::Server::Create();
        this->ui->Open();
        this->ui->SetTime(0.0);
    }
    void TearDown() override
    {
        if (this->browser.isvalid())
        {
            this->browser->Close();
            this->browser = 0;
        }
        if (this->ui.isvalid())
        {
            this->ui->Close();
            this->ui = 0;
        }
        if (this->input.isvalid())
        {
            this->input->Close();
            this->input = 0;
        }
        if (this->manager.isvalid())
        {
            this->manager->Close();
            this->manager = 0;
        }
        TestSupport::SceneFixture::TearDown();
    }
    void Frame()
    {
        this->time += 0.05;
        this->ui->SetTime(this->time);
        this->ui->Render();
    }
    UI::List* List() const { return (UI::List*)this->browser->GetCanvas()->FindChildElement("List"); }
    UI::Element* Ok() const { return this->browser->GetCanvas()->FindChildElement("okBtn"); }
    bool Pressed(int item) const { return ((UI::Button*)this->List()->GetItem(item))->IsPressed(); }
    /// what a click on a line does: the list selects it and tells the window
    void Click(int item)
    {
        this->List()->SelectItem(item);
        this->Frame();
    }

    Ptr<Graphics::ResourceManager> manager;
    Ptr<Input2::InputServer> input;
    Ptr<UI::Server> ui;
    Ptr<UI::HvMapBrowser> browser;
    double time = 0.0;
};

Util::Array<UI::HvMapBrowser::MapEntry>
Maps()
{
    Util::Array<UI::HvMapBrowser::MapEntry> maps;
    const char* names[] = { "river_duel", "meadowlands", "stonegate", "ashen_valley" };
    for (const char* n : names)
    {
        UI::HvMapBrowser::MapEntry e;
        e.name = n;
        e.description = "Two players\n\nSize 10 x 10\nA river splits the field in two halves\n";
        maps.Append(e);
    }
    // fewer than three lines: the name alone
    maps[3].description = "short";
    return maps;
}
} // namespace

TEST_F(HvMapBrowserTest, LinesPreselectionAndSingleSelection)
{
    this->browser = UI::HvMapBrowser::Create();
    this->browser->Open();
    ASSERT_TRUE(this->browser->IsOpen());
    EXPECT_FALSE(this->Ok()->IsEnabled());
    this->browser->SetMaps(Maps(), 3);
    UI::List* list = this->List();
    ASSERT_EQ(4, list->GetNumItems());
    EXPECT_STREQ("river_duel A river splits ...", ((UI::TextButton*)list->GetItem(0))->GetText().Get());
    EXPECT_STREQ("ashen_valley ...", ((UI::TextButton*)list->GetItem(3))->GetText().Get());
    // the template is no line and is not shown
    EXPECT_FALSE(this->browser->GetCanvas()->FindChildElement("mapName")->IsVisible());
    EXPECT_TRUE(this->Ok()->IsEnabled());
    EXPECT_TRUE(this->Pressed(2));
    this->Frame();
    EXPECT_EQ(2, this->browser->GetSelection());

    // line 2, then line 4: only line 4 stays pressed
    this->Click(1);
    EXPECT_EQ(1, this->browser->GetSelection());
    EXPECT_FALSE(this->Pressed(2));
    this->Click(3);
    EXPECT_EQ(3, this->browser->GetSelection());
    EXPECT_FALSE(this->Pressed(1));
    EXPECT_TRUE(this->Ok()->IsEnabled());
    // line 4 again deselects it and disables "okBtn"
    this->Click(3);
    EXPECT_EQ(-1, this->browser->GetSelection());
    EXPECT_FALSE(this->Ok()->IsEnabled());
}

TEST_F(HvMapBrowserTest, NoPreselectionOrOneBeyondTheListSelectsNothing)
{
    for (int preselect : { 0, 5 })
    {
        this->browser = UI::HvMapBrowser::Create();
        this->browser->Open();
        this->browser->SetMaps(Maps(), preselect);
        this->Frame();
        EXPECT_EQ(-1, this->browser->GetSelection()) << preselect;
        EXPECT_FALSE(this->Ok()->IsEnabled()) << preselect;
        this->browser->Close();
        this->browser = 0;
    }
}

// The layout's nodes are shared between openings: a slider knob the list
// hid in the last opening does not stop the next one.
TEST_F(HvMapBrowserTest, OpensAgainAfterItsListHidTheKnob)
{
    for (int i = 0; i < 2; i++)
    {
        this->browser = UI::HvMapBrowser::Create();
        this->browser->Open();
        ASSERT_TRUE(this->browser->IsOpen()) << i;
        this->browser->SetMaps(Maps(), 1);
        this->Frame();
        EXPECT_EQ(0, this->browser->GetSelection()) << i;
        this->browser->Close();
        this->browser = 0;
    }
}

// The message box shows its text as it comes: German umlauts arrive once
// encoded, not twice.
TEST_F(HvMapBrowserTest, MessageBoxTextStaysUtf8)
{
    Ptr<UI::HvMessageBox> box = UI::HvMessageBox::Create();
    box->Open();
    ASSERT_TRUE(box->IsOpen());
    const char* text = "W\xc3\xa4" "chter ist bereit";
    box->SetText(text, true);
    UI::Element* label = box->GetCanvas()->FindChildElement("text");
    ASSERT_TRUE(label && label->IsA(UI::TextLabel::RTTI));
    EXPECT_STREQ(text, ((UI::TextLabel*)label)->GetText().Get());
    EXPECT_TRUE(box->GetCanvas()->FindChildElement("OkDouble")->IsVisible());
    EXPECT_FALSE(box->GetCanvas()->FindChildElement("OkSimple")->IsVisible());
    box->Close();
}

}  // namespace hvmapbrowser_test
