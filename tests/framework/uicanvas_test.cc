// A window whose layout holds no canvas (its script failed, stopped early,
// or names the canvas wrongly) opens empty with one line naming the
// layout, rather than ending the program.
#include "engine/kernel/zpersistserver.h"
#include "framework/ui/canvas.h"
#include "uicontrolfixture.h"

// kept to this file: the test files are compiled in batches
namespace uicanvas_test
{

using namespace UiControlTest;

TEST_F(UiControls, ALayoutWithoutCanvasOpensAnEmptyWindow)
{
    ((zPersistServer*)this->ks->GetPersistServer())->SetScriptTimeLimit(100);
    const std::string header = "# $parser:ztclserver$ $class:ztransformnode$\n";
    const struct
    {
        const char* name;
        std::string text;
    } cases[] = {
        { "empty", header },
        { "endless", header + "while 1 {}\n" + Layout("") },
        { "broken", header + "error broken\n" },
        { "wrongtype", header + ".setboolattr osGui true\n.setintattr osGuiType 3\n" },
    };
    for (const auto& c : cases)
    {
        testing::internal::CaptureStdout();
        Ptr<LogWindow> w = this->Open(c.name, c.text);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string::npos,
                  out.find(std::string("*** UI::Canvas: 'gfxlib:gui/") + c.name +
                           ".z2' holds no canvas; the window stays empty\n"))
            << c.name << ": " << out;
        ASSERT_NE(nullptr, w->GetCanvas()) << c.name;
        EXPECT_EQ(0, w->GetCanvas()->GetNumChildElements()) << c.name;
        this->Frame(0.1);
        w->Close();
    }
    // a layout with its canvas opens as before
    Ptr<LogWindow> w = this->Open("fine", Layout(""));
    ASSERT_NE(nullptr, w->GetCanvas());
    EXPECT_STREQ("canvas", w->GetCanvas()->GetGfxNode()->GetName());
    w->Close();
}

} // namespace uicanvas_test
