// Simple text views: the newest 25 lines kept, the page shown from the
// first line on, scrolling by calls and by the slider, which hides while
// every line fits.
#include "framework/ui/icon.h"
#include "framework/ui/simpletextview.h"
#include "framework/ui/slider.h"
#include "framework/ui/textlabel.h"
#include "uicontrolfixture.h"

// kept to this file: the test files are compiled in batches
namespace uisimpletextview_test
{

using namespace UiControlTest;

namespace
{
class UiSimpleTextView : public UiControls
{
protected:
    void SetUp() override
    {
        UiControls::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        this->window = this->Open("simpletext", this->Generated("simpletext"));
        UI::Element* e = this->window->GetCanvas()->FindChildElement("view");
        ASSERT_TRUE(e && e->IsA(UI::SimpleTextView::RTTI));
        this->view = (UI::SimpleTextView*)e;
    }
    void TearDown() override
    {
        if (this->window.isvalid() && this->window->IsOpen())
            this->window->Close();
        this->window = 0;
        UiControls::TearDown();
    }
    void AddLines(int from, int to)
    {
        for (int i = from; i <= to; i++)
            this->view->AddText(("line" + std::to_string(i)).c_str());
    }
    /// the first shown line's text
    std::string First()
    {
        return this->view->GetLineText(this->view->GetFirstLine()).Get();
    }
    Ptr<LogWindow> window;
    UI::SimpleTextView* view = 0;
};
} // namespace

TEST_F(UiSimpleTextView, KeepsTheNewestLinesAndScrolls)
{
    const int page = this->view->GetNumVisibleLines();
    ASSERT_GE(page, 2);
    ASSERT_LT(page, 10);
    UI::Slider* slider = this->view->GetSlider();
    EXPECT_FALSE(slider->GetOwnVisible());
    // the first line that does not fit shows the slider
    this->AddLines(1, page);
    EXPECT_FALSE(slider->GetOwnVisible());
    this->AddLines(page + 1, page + 1);
    EXPECT_TRUE(slider->GetOwnVisible());
    EXPECT_EQ(page + 1, (int)slider->GetRangeLength());
    EXPECT_EQ(page, (int)slider->GetPageSize());
    // 30 lines keep the last 25
    this->AddLines(page + 2, 30);
    EXPECT_EQ(25, this->view->GetNumLines());
    EXPECT_STREQ("line6", this->view->GetLineText(0).Get());
    EXPECT_STREQ("line30", this->view->GetLineText(24).Get());
    // adding keeps the view where it is; the shown lines move on with the ring
    EXPECT_EQ(0, this->view->GetFirstLine());
    EXPECT_EQ("line6", this->First());
    this->AddLines(31, 31);
    EXPECT_EQ("line7", this->First());
    // scrolling stops at both ends
    this->view->ScrollDown(100);
    EXPECT_EQ(25 - page, this->view->GetFirstLine());
    EXPECT_EQ(25 - page, (int)slider->GetValue());
    this->view->ScrollUp(3);
    EXPECT_EQ(22 - page, this->view->GetFirstLine());
    this->view->ScrollUp(100);
    EXPECT_EQ(0, this->view->GetFirstLine());
    this->view->ScrollToEnd();
    EXPECT_EQ("line" + std::to_string(32 - page), this->First());
    this->view->ScrollToTop();
    EXPECT_EQ(0, this->view->GetFirstLine());
    // while the knob is dragged, scroll calls wait
    UI::Icon* knob = slider->GetKnob();
    knob->BeginDrag(knob->GetScreenPosition());
    ASSERT_TRUE(knob->IsDragging());
    this->view->ScrollDown(2);
    this->view->ScrollToEnd();
    EXPECT_EQ(0, this->view->GetFirstLine());
    knob->EndDrag(knob->GetScreenPosition());
    this->view->ScrollDown(2);
    EXPECT_EQ(2, this->view->GetFirstLine());
    this->view->ScrollToTop();
    // the slider moved to 2.6 shows the lines from index 3 on
    slider->SetValue(2.6f);
    this->Frame(0.1);
    EXPECT_EQ(3, this->view->GetFirstLine());
    // the label shows one page of laid-out lines
    EXPECT_EQ(page, this->view->GetTextLabel()->GetTextRenderer().GetPresetLines().Size());
    this->view->Clear();
    EXPECT_EQ(0, this->view->GetNumLines());
    EXPECT_FALSE(slider->GetOwnVisible());
}

TEST_F(UiSimpleTextView, LongTextsBreakIntoLines)
{
    this->view->AddText("a text far too long for one line of this narrow view goes on and on", 7);
    EXPECT_GT(this->view->GetNumLines(), 2);
    std::string joined;
    for (int i = 0; i < this->view->GetNumLines(); i++)
        joined += std::string(i ? " " : "") + this->view->GetLineText(i).Get();
    EXPECT_EQ("a text far too long for one line of this narrow view goes on and on", joined);
}

}  // namespace uisimpletextview_test
