#pragma once
//------------------------------------------------------------------------------
/**
    An open GUI server on a recording render server, with the input
    server, a stopped time server and a settable GUI time, and a widget
    class "zrecwidget" that notes the events it receives as a listener
    ("<widget> <type>", one line each). A skin "test" is current, with the
    brushes a client window, the tooltip, the GUI cursor and the drag box
    ask for cut from one 256 x 256 texture.
*/
#include <string>
#include <vector>

#include "engine/gfx2/ztexture2.h"
#include "engine/gui/zguievent.h"
#include "engine/gui/zguiserver.h"
#include "engine/gui/zguiskin.h"
#include "engine/gui/zguiwindow.h"
#include "engine/input/zinputserver.h"
#include "engine/kernel/ztimeserver.h"
#include "support/recordinggfxserver.h"
#include "support/scriptfixture.h"

namespace TestSupport
{
/// a plain widget that notes every event it receives as a listener
class RecWidget : public zGuiWidget
{
public:
    static inline std::vector<std::string>* log = 0;
    void OnEvent(const zGuiEvent& e) override
    {
        if (log)
        {
            zGuiWidget* w = e.GetWidget();
            log->push_back(std::string(w ? w->GetName() : "?") + " " + std::to_string(e.GetType()));
        }
        zGuiWidget::OnEvent(e);
    }
};

class GuiFixture : public ScriptFixture
{
protected:
    void SetUp() override
    {
        ScriptFixture::SetUp();
        this->gfx = RecordingGfxServer::Install(this->ks);
        // the GUI shader's one pass, so Render draws the tree
        RecordingShader::passes = 1;
        this->ks->AddModule("zrecwidget", &InitRecWidget, &CreateRecWidget);
        this->input = (zInputServer*)this->ks->New("zinputserver", "/sys/servers/input");
        this->Tcl("proc OnGuiServerOpen {} {}");
        this->Tcl("proc OnGuiServerClose {} {}");
        this->gui = (zGuiServer*)this->ks->New("zguiserver", "/sys/servers/gui");
        this->gui->SetRootPath("/res/gui");
        this->gui->SetDisplaySize(1024, 768);
        ASSERT_TRUE(this->gui->Open());
        this->root = this->gui->GetRootWindowPointer();
        zTimeServer::Instance()->StopTime();
        this->SetTime(0.0);

        zTexture2* t = this->gfx->NewTexture("skin.dds");
        t->SetWidth(256);
        t->SetHeight(256);
        this->skin = this->gui->NewSkin("test");
        this->gui->SetSkin(this->skin);
        this->gui->SetSystemSkin(this->skin);
        // brush sizes less half a texel: titlebar 20.5 px high, close 16.5 square, size 12.5 square
        this->Brush("window", 0, 0, 64, 64);
        this->Brush("titlebar", 64, 0, 64, 21);
        for (const char* n : { "close_n", "close_p", "close_h" })
        {
            this->Brush(n, 128, 0, 17, 17);
        }
        for (const char* n : { "size_n", "size_p", "size_h" })
        {
            this->Brush(n, 160, 0, 13, 13);
        }
        for (const char* n : { "button_n", "button_p", "button_h", "button_d" })
        {
            this->Brush(n, 0, 64, 32, 16);
        }
        // the boxes of the tooltip, the GUI cursor and the drag box
        this->Brush("tooltip", 0, 128, 64, 16);
        this->Brush("mousecursor", 64, 128, 32, 32);
        this->Brush("dragbox", 96, 128, 16, 16);
        RecWidget::log = &this->events;
        this->listener = (RecWidget*)this->ks->New("zrecwidget", "/res/gui/listener");
        this->gui->RegisterEventListener(this->listener);
    }
    void TearDown() override
    {
        RecWidget::log = 0;
        RecordingShader::passes = 0;
        if (this->gui)
        {
            this->gui->Release();
        }
        ScriptFixture::TearDown();
    }

    void Brush(const char* name, float x, float y, float w, float h)
    {
        this->skin->AddBrush(name, "skin.dds", vector2(x, y), vector2(w, h), vector4(1, 1, 1, 1));
    }
    /// GUI time and time-server time together
    void SetTime(double t)
    {
        this->gui->SetTime(t);
        zTimeServer::Instance()->SetTime(t);
    }
    /// a new widget of the class under the parent
    template <class T>
    T* New(const char* cls, zRoot* parent, const char* name)
    {
        this->ks->PushCwd(parent);
        T* w = (T*)this->ks->New(cls, name);
        this->ks->PopCwd();
        return w;
    }
    /// registers a test class of widget T under "zguiwidget"
    template <class T>
    void AddWidgetClass(const char* name)
    {
        this->ks->AddModule(name, &InitWidgetClass<T>, &CreateWidget<T>);
    }
    /// one input event of the frame
    void Mouse(zInputType type, int button, float x, float y)
    {
        zInputEvent* e = this->input->NewEvent();
        e->SetType(type);
        e->SetDeviceId(Z_INPUT_DEV_MOUSE);
        e->SetIndex(button);
        e->SetRelPos(x, y);
        this->input->PutEvent(e);
    }
    void Key(zInputType type, int code)
    {
        zInputEvent* e = this->input->NewEvent();
        e->SetType(type);
        e->SetDeviceId(Z_INPUT_DEV_KEYBOARD);
        e->SetIndex(code);
        this->input->PutEvent(e);
    }
    /// the frame: Trigger over the queued events, then the queue is emptied
    void Frame()
    {
        this->gui->Trigger();
        this->input->FlushEvents();
    }
    void Move(float x, float y)
    {
        this->Mouse(Z_INPUT_MOUSE_MOVE, 0, x, y);
        this->Frame();
    }
    void Click(float x, float y)
    {
        this->Mouse(Z_INPUT_BUTTON_DOWN, 0, x, y);
        this->Mouse(Z_INPUT_BUTTON_UP, 0, x, y);
        this->Frame();
    }
    /// the events noted since the last call, comma-separated
    std::string TakeEvents()
    {
        std::string s;
        for (const std::string& e : this->events)
        {
            s += (s.empty() ? "" : ", ") + e;
        }
        this->events.clear();
        return s;
    }
    /// only the events of that type
    std::string TakeEvents(int type)
    {
        std::string s;
        const std::string suffix = " " + std::to_string(type);
        for (const std::string& e : this->events)
        {
            if (e.size() > suffix.size() && 0 == e.compare(e.size() - suffix.size(), suffix.size(), suffix))
            {
                s += (s.empty() ? "" : ", ") + e.substr(0, e.size() - suffix.size());
            }
        }
        this->events.clear();
        return s;
    }

    RecordingGfxServer* gfx = 0;
    zInputServer* input = 0;
    zGuiServer* gui = 0;
    zGuiWindow* root = 0;
    zGuiSkin* skin = 0;
    RecWidget* listener = 0;
    std::vector<std::string> events;

private:
    template <class T>
    static bool InitWidgetClass(zClass* cl, zKernelServer* ks)
    {
        cl->SetInstanceSize((int)sizeof(T));
        ks->AddClass("zguiwidget", cl);
        return true;
    }
    template <class T>
    static zRoot* CreateWidget()
    {
        return new T;
    }
    static bool InitRecWidget(zClass* cl, zKernelServer* ks)
    {
        cl->SetInstanceSize((int)sizeof(RecWidget));
        ks->AddClass("zguiwidget", cl);
        return true;
    }
    static zRoot* CreateRecWidget() { return new RecWidget; }
};
} // namespace TestSupport
