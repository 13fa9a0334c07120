// A window whose layout holds no canvas (its script failed, stopped early,
// or names the canvas wrongly) opens empty with one line naming the
// layout, rather than ending the program.
#include "engine/kernel/zpersistserver.h"
#include "framework/ui/button.h"
#include "framework/ui/canvas.h"
#include "framework/ui/label.h"
#include "framework/ui/textbutton.h"
#include "framework/ui/textlabel.h"
#include "uicontrolfixture.h"
#include <filesystem>
#include "engine/resource/zresourceserver.h"
#include "platform/font/fontface.h"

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

namespace uicanvas_test
{
using namespace UiControlTest;

// A part a window's code needs that the layout lacks, or holds of another
// kind, is refused with one line naming the layout; the code gets a hidden
// stand-in of the class it asked for, outside the layout's nodes, and the
// window goes on through its frames.
TEST_F(UiControls, APartTheLayoutLacksIsRefusedAndStoodInFor)
{
    Ptr<LogWindow> w = this->Open("parts", Layout(El("Label", "ok", 0, 0, 1, 1, Skin())));
    UI::Canvas* canvas = w->GetCanvas();
    ASSERT_NE(nullptr, canvas);
    const int children = canvas->GetNumChildElements();
    const struct
    {
        const char* name;
        const Foundation::Rtti* rtti;
        const char* line;
    } cases[] = {
        { "missing", &UI::TextButton::RTTI,
          "*** gfxlib:gui/parts.z2: 'canvas' holds no UI::TextButton 'missing'; it goes on without it\n" },
        { "ok", &UI::Button::RTTI,
          "*** gfxlib:gui/parts.z2: 'ok' of 'canvas' is a UI::Label, not a UI::Button; it goes on without it\n" },
    };
    for (const auto& c : cases)
    {
        testing::internal::CaptureStdout();
        UI::Element* part = canvas->FindPart(c.name, *c.rtti);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(c.line, out) << c.name;
        ASSERT_NE(nullptr, part) << c.name;
        EXPECT_TRUE(part->IsA(*c.rtti)) << c.name;
        EXPECT_STREQ(c.name, part->GetName().Get());
        EXPECT_FALSE(part->IsVisible()) << c.name;
        // outside the layout: nothing of it is drawn with the canvas
        EXPECT_NE((zRoot*)canvas->GetGfxNode(), part->GetGfxNode()->GetParent()) << c.name;
        // asked again, the same stand-in, without a second line
        testing::internal::CaptureStdout();
        EXPECT_EQ(part, canvas->FindPart(c.name, *c.rtti)) << c.name;
        EXPECT_EQ("", testing::internal::GetCapturedStdout()) << c.name;
    }
    EXPECT_EQ(children + 2, canvas->GetNumChildElements());
    // the element of that name and kind is found as before, quietly
    testing::internal::CaptureStdout();
    EXPECT_EQ(canvas->FindChildElement("ok"), canvas->FindPart<UI::Label>("ok"));
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    this->Click(vector2(0.5f, 0.5f));
    this->Frame(0.1);
    w->Close();
}

// Layouts whose elements lack what their classes read, or hold it of
// another type, open; each refusal names the layout and what it refused.
TEST_F(UiControls, ElementsOfABrokenLayoutAreRefusedPartByPart)
{
    const std::string quad = "new ztransformnode normal\nsel normal\n" + Skin("quad") + "sel ..\n";
    const struct
    {
        const char* name;
        std::string inner;
        const char* line;
    } cases[] = {
        { "unknowntype", El("Blob", "blob", 0, 0, 1, 1, Skin()),
          "'blob' is of no element type ('Blob'); it goes on without it" },
        { "notype", "new ztransformnode n\nsel n\n.setboolattr \"osGui\" true\nsel ..\n",
          "'n' lacks the string \"osGuiType\"; it goes on without it" },
        { "boolevent", El("Button", "b", 0, 0, 1, 1, States(15), ".setboolattr \"osGuiEvent\" true\n"),
          "'b' holds \"osGuiEvent\" as a bool, not a string; it goes on without it" },
        { "entrybare", El("TextEntry", "entry", 0, 0, 1, 1, ""),
          "'entry' holds no UI::TextLabel as its text; it goes on without one" },
        { "listbare", El("List", "list", 0, 0, 1, 1, ""),
          "'list' holds no UI::Slider as its slider; it goes on without one" },
        { "textnoshape", El("TextLabel", "t", 0, 0, 1, 1, "", Str("osGuiText", "x")),
          "text label 't' lacks a node \"normal\" with a shape first" },
        { "badalign", El("TextLabel", "a", 0, 0, 1, 1, quad, Str("osGuiHAlignment", "Sideways")),
          "'a' names no alignment in \"osGuiHAlignment\" ('Sideways')" },
    };
    for (const auto& c : cases)
    {
        testing::internal::CaptureStdout();
        Ptr<LogWindow> w = this->Open(c.name, Layout(c.inner));
        this->Click(vector2(0.5f, 0.5f));
        this->Frame(0.1);
        this->Frame(0.2);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string::npos, out.find(std::string("*** gfxlib:gui/") + c.name + ".z2: " + c.line)) << out;
        EXPECT_TRUE(w->IsOpen()) << c.name;
        w->Close();
    }
}

// Whatever a layout's tree holds (an element type below any element, any
// number of children) and whatever its values (heights, positions, scales
// and boxes far beyond the screen), the window opens, draws and goes on;
// what it cannot use is refused with a line.
TEST_F(UiControls, ATreeOrValuesNoWindowCanUseAreRefusedOrBounded)
{
    const std::string quad = "new ztransformnode normal\nsel normal\n" + Skin("quad") + "sel ..\n";
    auto text = [&](const char* name, int height, const std::string& more = "", const std::string& look = "") {
        std::string attrs = TextButtonAttrs("", "Qg text", false, more);
        const std::string stock = ".setintattr \"osGuiHeight\" 14\n";
        attrs.replace(attrs.find(stock), stock.size(), ".setintattr \"osGuiHeight\" " + std::to_string(height) + "\n");
        return El("TextLabel", name, 0, 0, 1, 1, look.empty() ? quad : look, attrs);
    };
    // a shape that holds no transparency
    const std::string bareQuad = "new ztransformnode normal\nsel normal\nnew zabstractshadernode q\nsel q\n"
                                 ".settexture \"DiffMap0\" \"textures:system/white.dds\"\nsel ..\nsel ..\n";
    std::string tiles;
    for (int i = 0; i < 10; i++)
    {
        const std::string n = "t" + std::to_string(i);
        tiles += El("Label", n.c_str(), 0, 0, 0.1f, 0.1f, Skin());
    }
    // an item that is a drop-down list of its own, with an item and no drop button
    const std::string inner = El("DropDownList", "inner", 0, 0, 1, 1, El("Label", "plane", 0, 0, 1, 1, Skin()) +
                                                                          El("Label", "innerItem", 0, 0, 1, 1, Skin()));
    const std::string nested = El("DropDownList", "outer", 0, 0, 1, 1,
                                  ButtonEl("CheckButton", "drop", 0, 0, 0.1f, 0.1f, "drop") +
                                      El("Label", "plane", 0, 0, 1, 1, Skin()) +
                                      El("Frame", "item", 0, 0, 1, 1, inner + Skin()) +
                                      El("Frame", "item2", 0, 0, 1, 1, ButtonEl("CheckButton", "c", 0, 0, 1, 1, "c")));
    std::string huge = text("far", 14);
    huge.insert(huge.find(".setboolattr"), ".setposition 1e30 -1e30 0\n.setscale 1e30 1e30 1\n"
                                            ".setlocalbox 0 0 0 3e38 3e38 0\n");
    const struct
    {
        const char* name;
        std::string inner;
        const char* line;
    } cases[] = {
        { "canvasbelow", El("Canvas", "inner", 0, 0, 1, 1, Skin()),
          "*** gfxlib:gui/canvasbelow.z2: 'inner' is a canvas below 'canvas'; it goes on without it" },
        { "tentiles", El("TiledLabel", "tiles", 0, 0, 1, 1, tiles),
          "*** gfxlib:gui/tentiles.z2: 'tiles' holds more than nine tiles; it goes on without 't9'" },
        { "nested", nested, "*** gfxlib:gui/nested.z2: 'inner' holds no UI::CheckButton as its dropButton" },
        { "heights", text("tall", 100000) + text("negative", -5) + text("intmax", 2147483647), 0 },
        { "nofontfile", text("file", 14, Str("osGuiFilePath", "fonts:none.ttf")),
          "*** ResourceManager::CreateFont(): failed to load font 'fonts:none.ttf'; the type face 'Arial' stands in" },
        { "farbox", huge, 0 },
        { "baretext", text("bare", 14, "", bareQuad),
          "*** gfxlib:gui/baretext.z2: text label 'bare' has no \"MatTransparency\" in its shape; its background counts "
          "as opaque" },
    };
    for (const auto& c : cases)
    {
        testing::internal::CaptureStdout();
        Ptr<LogWindow> w = this->Open(c.name, Layout(c.inner));
        this->Click(vector2(0.5f, 0.5f));
        this->Frame(0.1);
        this->Frame(0.2);
        const std::string out = testing::internal::GetCapturedStdout();
        if (c.line)
        {
            EXPECT_NE(std::string::npos, out.find(c.line)) << c.name << ": " << out;
        }
        EXPECT_TRUE(w->IsOpen()) << c.name;
        w->Close();
    }
}

// Text labels naming one font file by two and by 2,000 spellings, and one
// type face by 2,000 spellings of letter case and blanks: the fonts are one
// (a font for each of the four styles), made while the layout loads, and
// the text is drawn with them. Labels of so many sizes that their fonts
// pass the load's memory bound refuse the layout in one line naming it;
// the fonts it made go with it and its window stands empty.
TEST_F(UiControls, ALayoutsFontsAreOneByAnySpellingAndCountTowardItsLoad)
{
    const std::string regular = Platform::FindFontFile("Arial", 400, false, 0);
    ASSERT_FALSE(regular.empty());
    std::filesystem::create_directories(this->Path("fonts"));
    std::filesystem::create_symlink(regular, this->Path("fonts/modfont.ttf"));
    zPersistServer* ps = zKernelServer::Instance()->GetPersistServer();
    ps->SetScriptTimeLimit(60000);
    const std::string quad = "new ztransformnode normal\nsel normal\n" + Skin("quad") + "sel ..\n";
    auto label = [&](int i, const std::string& face, const std::string& file, int height) {
        std::string attrs = TextButtonAttrs("", "Qg text", false);
        for (const auto& r : { std::make_pair(Str("osGuiTypeFace", "Arial"), Str("osGuiTypeFace", face.c_str())),
                               std::make_pair(Str("osGuiFilePath", ""), Str("osGuiFilePath", file.c_str())),
                               std::make_pair(std::string(".setintattr \"osGuiHeight\" 14\n"),
                                              ".setintattr \"osGuiHeight\" " + std::to_string(height) + "\n") })
        {
            attrs.replace(attrs.find(r.first), r.first.size(), r.second);
        }
        const std::string name = "l" + std::to_string(i);
        return El("TextLabel", name.c_str(), 0, 0, 0.5f, 0.2f, quad, attrs);
    };
    // the i-th spelling of the file: its bits as "/" and "/." before the file
    auto fileSpelling = [](int i) {
        std::string s = "tst:fonts";
        for (int bit = 0; bit < 11; bit++)
            s += ((i >> bit) & 1) ? "/." : "/";
        return s + "/modfont.ttf";
    };
    // the i-th spelling of the face: its bits as upper case and blanks
    auto faceSpelling = [](int i) {
        std::string s = ((i >> 10) & 1) ? " " : "";
        const std::string face = "Times New Roman";
        for (size_t c = 0, bit = 0; c < face.size(); c++)
        {
            s += (' ' != face[c] && bit < 10 && ((i >> bit++) & 1)) ? (char)toupper(face[c]) : (char)tolower(face[c]);
            if (' ' == face[c] && (i & 1))
                s += ' ';
        }
        return s;
    };
    zResourceServer* rs = zResourceServer::Instance();
    const struct
    {
        const char* name;
        int labels;
        bool face;
    } cases[] = { { "twospellings", 2, false }, { "filespellings", 2000, false }, { "facespellings", 2000, true } };
    for (const auto& c : cases)
    {
        const int fonts = this->manager->GetNumFonts(), resources = rs->GetNumResources(zResource::Font);
        std::string inner;
        for (int i = 0; i < c.labels; i++)
        {
            const std::string file =
                (2 == c.labels) ? (i ? "tst:fonts//./modfont.ttf" : "tst:fonts/modfont.ttf") : fileSpelling(i);
            inner += c.face ? label(i, faceSpelling(i), "", 14) : label(i, "Arial", file, 14);
        }
        testing::internal::CaptureStdout();
        Ptr<LogWindow> w = this->Open(c.name, Layout(inner));
        const int made = this->manager->GetNumFonts() - fonts;
        if (2 == c.labels)
        {
            this->Frame(0.1);
        }
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(std::string::npos, out.find("refused")) << c.name << ": " << out.substr(0, 2000);
        // the first spellings of the file make its four fonts, the rest share them
        EXPECT_EQ(c.face || 2 == c.labels ? 4 : 0, made) << c.name;
        EXPECT_EQ(resources + made, rs->GetNumResources(zResource::Font)) << c.name;
        EXPECT_EQ(this->manager->GetNumFonts(), fonts + made) << c.name << ": text made fonts after the load";
        ASSERT_TRUE(w->IsOpen()) << c.name;
        if (2 == c.labels)
        {
            UI::TextLabel* l = (UI::TextLabel*)w->GetCanvas()->FindChildElement("l1");
            ASSERT_NE(nullptr, l);
            ASSERT_NE(nullptr, l->GetTextRenderer().GetTexture()) << "the text is drawn";
        }
        w->Close();
    }

    // 40 sizes of the file: 160 fonts, each with its glyph atlas, past 1 MB
    const int fonts = this->manager->GetNumFonts(), resources = rs->GetNumResources(zResource::Font);
    std::string inner;
    for (int i = 0; i < 40; i++)
    {
        inner += label(i, "Arial", fileSpelling(0), 1000 + 70 * i);
    }
    ps->SetLoadMemoryLimit(1 << 20);
    testing::internal::CaptureStdout();
    Ptr<LogWindow> w = this->Open("manysizes", Layout(inner));
    const std::string out = testing::internal::GetCapturedStdout();
    ps->SetLoadMemoryLimit(zPersistServer::DefaultLoadMemoryLimit);
    EXPECT_NE(std::string::npos,
              out.find("*** gfxlib:gui/manysizes.z2: refused: what it loads makes it keep more than 1048576 bytes\n"))
        << out;
    EXPECT_EQ(out.find("refused"), out.rfind("refused")) << out;
    EXPECT_EQ(fonts, this->manager->GetNumFonts());
    EXPECT_EQ(resources, rs->GetNumResources(zResource::Font));
    EXPECT_TRUE(w->IsOpen());
    w->Close();
}

} // namespace uicanvas_test
