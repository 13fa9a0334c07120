//------------------------------------------------------------------------------
//  The console: lines shown only while shown, word wrap to the view,
//  the newest lines kept, Print never formats, Printf cuts its buffer.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "game/ui/console.h"

namespace
{
std::vector<std::string>
Lines(UI::ConsoleImpl* c)
{
    std::vector<std::string> v;
    for (int i = 0; i < c->GetLines().Size(); i++)
    {
        v.push_back(c->GetLines()[i].Get());
    }
    return v;
}

/// the view as the console fills it, 12 characters by 3 lines
struct View : public UI::CharGridTextView
{
    View() : UI::CharGridTextView(12, 3) {}
};

/// a console that keeps what Print got
class Capture : public UI::Console
{
public:
    void Print(const zString& text) override { this->got = text.Get(); }
    std::string got;
};
} // namespace

TEST(HvConsole, LinesShowOnlyWhileShownAndTheNewestFit)
{
    Ptr<UI::ConsoleImpl> c = UI::ConsoleImpl::Create();
    View* view = new View;
    c->SetTextView(view);
    c->Hide();
    c->Print("lost while hidden");
    EXPECT_TRUE(c->GetLines().IsEmpty());
    c->Show();
    EXPECT_TRUE(view->IsShown());
    c->Print("one\n\ntwo\n");
    EXPECT_EQ((std::vector<std::string>{ "one", "two" }), Lines(c));
    c->Hide();
    c->Print("gone");
    c->Show();
    // a later Show shows what was printed before the Hide
    EXPECT_EQ((std::vector<std::string>{ "one", "two" }), Lines(c));
    // wrapped at blanks to 12 characters; only the newest 3 lines stay
    c->Print("alpha beta gamma delta");
    EXPECT_EQ((std::vector<std::string>{ "two", "alpha beta", "gamma delta" }), Lines(c));
    c->Print("averyveryverylongword");
    EXPECT_EQ((std::vector<std::string>{ "gamma delta", "averyveryver", "ylongword" }), Lines(c));
    // the view holds the same lines
    ASSERT_EQ(3, view->GetLines().Size());
    EXPECT_STREQ("ylongword", view->GetLines()[2].Get());
}

TEST(HvConsole, PrintNeverFormatsAndPrintfCutsItsBuffer)
{
    Ptr<UI::ConsoleImpl> c = UI::ConsoleImpl::Create();
    c->SetTextView(new UI::CharGridTextView(200, 5));
    c->Show();
    c->Print("100% %s %n done");
    EXPECT_EQ((std::vector<std::string>{ "100% %s %n done" }), Lines(c));
    c = 0;

    Ptr<Capture> cap = new Capture;
    cap->Printf("%d%% of %s", 50, "it");
    EXPECT_EQ("50% of it\n", cap->got);
    std::string big(40000, 'x');
    cap->Printf("%s", big.c_str());
    EXPECT_EQ(std::string(UI::Console::BufferSize - 1, 'x') + "\n", cap->got);
    cap->Show();
    EXPECT_TRUE(cap->IsVisible());
}
