//------------------------------------------------------------------------------
//  The console on the system GUI's text view: lines shown only while
//  shown, word wrap to the view, the newest lines kept at the bottom,
//  Print never formats, Printf cuts its buffer. Fixed text metrics: a
//  character is 8 / 1024 of the screen wide, a line 16 / 512 high.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/gui/zguislider2.h"
#include "engine/gui/zguitextview.h"
#include "engine/guifixture.h"
#include "game/ui/console.h"

// kept to this file: the test files are compiled in batches
namespace hvconsole_test
{

namespace
{
std::vector<std::string>
Lines(zGuiTextView* v)
{
    std::vector<std::string> r;
    for (int i = 0; i < v->GetNumLines(); i++)
    {
        r.push_back(v->GetLine(i));
    }
    return r;
}

class HvConsoleView : public TestSupport::GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        this->gfx->charSize = vector2(8.0f / 1024.0f, 16.0f / 512.0f);
    }
};

/// a console that keeps what Print got
class Capture : public UI::Console
{
public:
    void Print(const zString& text) override { this->got = text.Get(); }
    std::string got;
};
} // namespace

TEST_F(HvConsoleView, ShowsTheNewestLinesThatFitInItsTextView)
{
    Ptr<UI::ConsoleImpl> c = UI::ConsoleImpl::Create();
    zGuiTextView* v = c->GetTextView();
    ASSERT_TRUE(v);
    EXPECT_STREQ("console_textview", v->GetName());
    EXPECT_EQ(this->root, v->GetParent());
    EXPECT_FLOAT_EQ(0.1f, v->GetRect().top);
    EXPECT_FLOAT_EQ(0.5f, v->GetRect().bottom);
    EXPECT_STREQ("GuiSmall", v->GetFont());
    EXPECT_TRUE(v->IsBackground());
    EXPECT_TRUE(v->IsShown());

    // hidden: nothing is kept for a later Show
    c->Hide();
    EXPECT_FALSE(v->IsShown());
    c->Print("lost while hidden");
    c->Show();
    EXPECT_TRUE(v->IsShown());
    EXPECT_EQ(0, v->GetNumLines());

    // a view of 16 lines
    v->SetRect(zGuiRect(0.0f, 0.1f, 1.0f, 0.6f));
    ASSERT_EQ(16, v->GetNumVisibleLines());
    for (int i = 0; i < 10; i++)
        c->Printf("line %d", i);
    EXPECT_EQ(10, v->GetNumLines());
    EXPECT_STREQ("line 0", v->GetLine(0));
    for (int i = 10; i < 50; i++)
        c->Printf("line %d", i);
    ASSERT_EQ(16, v->GetNumLines());
    EXPECT_STREQ("line 34", v->GetLine(0));
    EXPECT_STREQ("line 49", v->GetLine(15));
    EXPECT_FALSE(v->GetSlider()->IsShown());

    // the lines drawn top to bottom, the newest last, in white
    this->gfx->texts.clear();
    this->gui->Render();
    std::vector<std::string> drawn;
    for (const auto& t : this->gfx->texts)
        drawn.push_back(t.text);
    ASSERT_GE(drawn.size(), 16u);
    EXPECT_EQ("line 49", drawn.back());
    EXPECT_EQ(1.0f, this->gfx->texts.back().color.x);

    // printed as typed: formats, markers and empty lines
    c->Print("100% %s %n |@| done\n\n");
    EXPECT_STREQ("100% %s %n |@| done", v->GetLine(15));
    // wrapped at blanks to the view's width less its borders (126 characters)
    std::string words;
    for (int i = 0; i < 30; i++)
        words += "word" + std::to_string(i % 10) + " ";
    c->Print(words.c_str());
    const std::vector<std::string> lines = Lines(v);
    EXPECT_EQ(std::string("word9"), lines.back().substr(lines.back().size() - 5));
    EXPECT_EQ(126u - 126u % 6 - 1, lines[14].size());
    for (const std::string& l : lines)
        EXPECT_LE(l.size(), 126u) << l;
}

TEST_F(HvConsoleView, PrintfCutsItsBuffer)
{
    Ptr<Capture> cap = new Capture;
    cap->Printf("%d%% of %s", 50, "it");
    EXPECT_EQ("50% of it\n", cap->got);
    std::string big(40000, 'x');
    cap->Printf("%s", big.c_str());
    EXPECT_EQ(std::string(UI::Console::BufferSize - 1, 'x') + "\n", cap->got);
    cap->Show();
    EXPECT_TRUE(cap->IsVisible());
}

TEST(HvConsole, WithoutASystemGuiDropsItsLines)
{
    Ptr<UI::ConsoleImpl> c = UI::ConsoleImpl::Create();
    EXPECT_EQ(nullptr, c->GetTextView());
    c->Show();
    c->Print("nowhere to go");
    EXPECT_TRUE(c->IsVisible());
    c->Hide();
    EXPECT_FALSE(c->IsVisible());
}

}  // namespace hvconsole_test
