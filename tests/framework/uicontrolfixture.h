#pragma once
//------------------------------------------------------------------------------
/**
    The controls of the UI toolkit: layouts written as object scripts,
    opened in windows of a real UI server on a small display (160 x 120,
    skipped without one), input put through the framework input server and
    the GUI time set by the test. A window logs the GUI events it gets.
*/
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "engine/scene/zabstractshadernode.h"
#include "engine/scene/ztransformnode.h"
#include "framework/graphics/resourcemanager.h"
#include "framework/input2/inputserver.h"
#include "framework/ui/canvas.h"
#include "framework/ui/event.h"
#include "framework/ui/server.h"
#include "framework/ui/window.h"
#include "support/scenefixture.h"

namespace UiControlTest
{
/// an element node at (x, y) of the GUI plane with a w x h box, carrying "osGui" and its type
inline std::string
El(const char* type, const char* name, float x, float y, float w, float h, const std::string& inner = "",
   const std::string& extra = "")
{
    char buf[512];
    snprintf(buf, sizeof(buf),
             "new ztransformnode %s\nsel %s\n.setposition %g %g 0\n.setlocalbox 0 0 0 %g %g 0\n"
             ".setboolattr \"osGui\" true\n.setstringattr \"osGuiType\" \"%s\"\n",
             name, name, x, y, w * 0.5f, h * 0.5f, type);
    return buf + extra + inner + "sel ..\n";
}

/// a shader node with a texture and colours: what a label shows
inline std::string
Skin(const char* name = "skin", const char* texture = "textures:system/white.dds", const char* diffuse = "1 1 1 1",
     bool active = true, const std::string& inner = "")
{
    std::string s = std::string("new zabstractshadernode ") + name + "\nsel " + name + "\n";
    if (texture)
    {
        s += std::string(".settexture \"DiffMap0\" \"") + texture + "\"\n";
    }
    s += std::string(".setvector \"MatDiffuse\" ") + diffuse + "\n.setvector \"MatEmissive\" 0 0 0 1\n" +
         ".setfloat \"MatTransparency\" 0\n";
    if (!active)
    {
        s += ".setactive false\n";
    }
    return s + inner + "sel ..\n";
}

/// a string attribute
inline std::string
Str(const char* name, const char* value)
{
    return std::string(".setstringattr \"") + name + "\" \"" + value + "\"\n";
}

/// a bool attribute
inline std::string
Bool(const char* name, bool value)
{
    return std::string(".setboolattr \"") + name + "\" " + (value ? "true" : "false") + "\n";
}

/// the state nodes of a button ("normal", "pressed", "mouseover", "disabled"
/// of the mask's bits 1, 2, 4, 8), each showing a background quad with a
/// texture named after the state; only "normal" starts active
inline std::string
States(int mask = 15, float transparency = 0.0f)
{
    const char* names[] = { "normal", "pressed", "mouseover", "disabled" };
    std::string s;
    for (int i = 0; i < 4; i++)
    {
        if (!(mask & (1 << i)))
            continue;
        std::string tex = std::string("textures:") + names[i] + ".dds";
        char t[64];
        snprintf(t, sizeof(t), ".setfloat \"MatTransparency\" %g\n", transparency);
        s += std::string("new ztransformnode ") + names[i] + "\nsel " + names[i] + "\n" +
             (i ? ".setactive false\n" : "") + Skin("background", tex.c_str(), "1 1 1 1", true, t) + "sel ..\n";
    }
    return s;
}

/// a button element of a type ("Button", "CheckButton") with its event and state nodes
inline std::string
ButtonEl(const char* type, const char* name, float x, float y, float w, float h, const char* event, int mask = 15,
         const std::string& inner = "")
{
    return El(type, name, x, y, w, h, States(mask) + inner, Str("osGuiEvent", event));
}

/// every attribute a text button reads
inline std::string
TextButtonAttrs(const char* event, const char* text, bool showBackground = true, const std::string& more = "")
{
    std::string s = Str("osGuiEvent", event) + Bool("osGuiShowBackground", showBackground) + Str("osGuiText", text) +
                    Bool("osGuiLocalize", false) + Bool("osGuiWordBreak", false) + Str("osGuiTypeFace", "Arial") +
                    Str("osGuiFilePath", "") + ".setintattr \"osGuiHeight\" 14\n" + Str("osGuiWeight", "Bold") +
                    Bool("osGuiItalic", false) + Bool("osGuiUnderline", false) + Bool("osGuiAntiAliased", true) +
                    Str("osGuiHAlignment", "Center") + Str("osGuiVAlignment", "VCenter") +
                    ".setfloatattr \"osGuiAlpha\" 1\n";
    // text colours per state: white, yellow, cyan, grey
    s += ".setvector4attr \"osGuiColorNormal\" 1 1 1 1\n.setvector4attr \"osGuiColorPressed\" 1 1 0 1\n"
         ".setvector4attr \"osGuiColorMouseOver\" 0 1 1 1\n.setvector4attr \"osGuiColorDisabled\" 0.5 0.5 0.5 1\n";
    return s + more;
}

/// a text button with all four states
inline std::string
TextButtonEl(const char* name, float x, float y, float w, float h, const char* event, const char* text,
             bool showBackground = true, const std::string& more = "")
{
    return El("TextButton", name, x, y, w, h, States(15), TextButtonAttrs(event, text, showBackground, more));
}

/// a layout whose canvas covers the whole screen
inline std::string
Layout(const std::string& inner)
{
    return "# $parser:ztclserver$ $class:ztransformnode$\n" + El("Canvas", "canvas", 0, 0, 4, 3, inner);
}

/// a window that logs the GUI events it gets
class LogWindow : public UI::Window
{
    FoundationDeclareClass(LogWindow);
public:
    bool HandleEvent(UI::Event* e) override
    {
        this->log += std::string(e->GetName().Get()) + "<" + e->GetSender()->GetName().Get() + " ";
        return UI::Window::HandleEvent(e);
    }
    /// what arrived since the last call
    std::string Take()
    {
        std::string s = this->log;
        this->log.clear();
        return s;
    }
    std::string log;
};

class UiControls : public TestSupport::SceneFixture
{
protected:
    void SetUp() override
    {
        TestSupport::SceneFixture::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        this->fs->SetAssign("gfxlib", "tst:gfxlib");
        this->Write("gfxlib/dummies/placeholder.z2", "# $parser:ztclserver$ $class:ztransformnode$\n");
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
    /// writes the layout "gfxlib:gui/<name>.z2" and opens a window on it
    Ptr<LogWindow> Open(const char* name, const std::string& layout, const char* layer = "Default")
    {
        this->Write(std::string("gfxlib/gui/") + name + ".z2", layout);
        Ptr<LogWindow> w = LogWindow::Create();
        w->SetResourceName((std::string("gui/") + name).c_str());
        w->SetLayerName(layer);
        w->SetAdaptToAspect(false);
        w->Open();
        return w;
    }
    /// a layout of the tests' table, as the layout generator wrote it into the build folder
    std::string Generated(const char* name)
    {
        const char* build = getenv("HALVANE_BUILD_DIR");
        std::string path = std::string(build ? build : "build/test") + "/testdata/gfxlib/gui/" + name + ".z2";
        FILE* f = fopen(path.c_str(), "rb");
        EXPECT_NE(nullptr, f) << path;
        std::string text;
        if (f)
        {
            char buf[4096];
            size_t n;
            while ((n = fread(buf, 1, sizeof(buf), f)) > 0)
                text.append(buf, n);
            fclose(f);
        }
        return text;
    }
    /// one input event through the input server, at a relative screen position
    void Put(Input2::InputEvent::Type t, float x, float y)
    {
        Input2::InputEvent e(t);
        e.SetButton(Input2::MouseButton::LeftButton);
        e.SetNormMousePos(vector2(x, y));
        e.SetAbsMousePos(vector2(x * 800.0f, y * 600.0f));
        this->input->PutEvent(e);
    }
    void Move(const vector2& p) { this->Put(Input2::InputEvent::MouseMove, p.x, p.y); }
    void Down(const vector2& p) { this->Put(Input2::InputEvent::MouseButtonDown, p.x, p.y); }
    void Up(const vector2& p) { this->Put(Input2::InputEvent::MouseButtonUp, p.x, p.y); }
    /// a click: move there, press, release
    void Click(const vector2& p)
    {
        this->Move(p);
        this->Down(p);
        this->Up(p);
    }
    /// one UI frame at GUI time t
    void Frame(double t)
    {
        this->ui->SetTime(t);
        this->ui->Render();
    }
    /// the shader node at a path below an element's node
    static zAbstractShaderNode* Shader(UI::Element* e, const std::string& path)
    {
        zRoot* n = e->GetGfxNode();
        size_t start = 0;
        while (n && start <= path.size())
        {
            size_t slash = path.find('/', start);
            std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            n = n->Find(part.c_str());
            if (slash == std::string::npos)
            {
                break;
            }
            start = slash + 1;
        }
        return (zAbstractShaderNode*)n;
    }

    Ptr<Graphics::ResourceManager> manager;
    Ptr<Input2::InputServer> input;
    Ptr<UI::Server> ui;
};
} // namespace UiControlTest
