#pragma once
//------------------------------------------------------------------------------
/**
    The GUI fixture with what the tool windows draw: arrows, slider tracks,
    text entry, "pink", "colorhex" (170 x 141) and the tab buttons; a
    full-screen window for loose widgets; a listener that notes a slider
    group's value when its "SliderChanged" arrives; textures of a size the
    test sets ("zsizedtexture").
*/
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gfx2/ztexture2.h"
#include "engine/gui/zguihorislidergroup.h"
#include "engine/gui/zguitextview.h"
#include "engine/resource/zresourceserver.h"
#include "guifixture.h"

namespace TestSupport
{
/// a listener that notes a slider group's value at the moment its "SliderChanged" arrives
class ValueProbe : public zGuiWidget
{
public:
    static inline std::vector<float>* values = 0;
    void OnEvent(const zGuiEvent& e) override
    {
        zGuiHoriSliderGroup* g = dynamic_cast<zGuiHoriSliderGroup*>(e.GetWidget());
        if (values && g && zGuiEvent::SliderChanged == e.GetType())
        {
            values->push_back(g->GetValue());
        }
    }
};

/// a texture whose memory size the test sets
class SizedTexture : public zTexture2
{
public:
    int byteSize = 0;
    int GetByteSize() override { return this->byteSize; }
    void SetMips(int n) { this->SetNumMipLevels(n); }
};

class GuiTools : public TestSupport::GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        this->gfx->charSize = vector2(8.0f / 1024.0f, 16.0f / 768.0f);
        for (const char* n : { "arrowup", "arrowdown", "arrowleft", "arrowright", "sliderknobvert", "sliderknobhori" })
        {
            for (const char* s : { "_n", "_p", "_h" })
            {
                this->Brush((std::string(n) + s).c_str(), 0, 96, 16, 16);
            }
        }
        for (const char* n :
             { "slidervert_bg", "sliderhori_bg", "textentry_n", "textentry_p", "textentry_h", "textcursor", "pink" })
        {
            this->Brush(n, 32, 96, 16, 16);
        }
        this->Brush("colorhex", 0, 112, 170, 141);
        this->AddWidgetClass<ValueProbe>("zvalueprobe");
        this->ks->AddModule("zsizedtexture", &InitSizedTexture, &CreateSizedTexture);
        ValueProbe::values = &this->probed;
        this->probe = this->New<ValueProbe>("zvalueprobe", this->root->GetParent(), "probe");
        this->gui->RegisterEventListener(this->probe);
        this->window = this->gui->NewWindow("zguiwindow", true);
        this->window->SetRect(zGuiRect(0.0f, 0.0f, 1.0f, 1.0f));
        this->Frame();
        this->TakeEvents();
    }
    void TearDown() override
    {
        ValueProbe::values = 0;
        GuiFixture::TearDown();
    }
    template <class T>
    T* Shown(const char* cls, const char* name, const zGuiRect& r)
    {
        T* w = this->New<T>(cls, this->window, name);
        w->SetShown(false);
        w->SetRect(r);
        w->Show();
        return w;
    }
    static vector2 Center(zGuiWidget* w)
    {
        const zGuiRect r = w->GetScreenSpaceRect();
        return vector2((r.left + r.right) / 2.0f, (r.top + r.bottom) / 2.0f);
    }
    void ClickOn(zGuiWidget* w)
    {
        const vector2 c = Center(w);
        this->Move(c.x, c.y);
        this->Click(c.x, c.y);
    }
    /// a texture of the pool, as the render server makes them
    SizedTexture* Texture(const char* name, int bytes)
    {
        SizedTexture* t =
            (SizedTexture*)zResourceServer::Instance()->NewResource("zsizedtexture", name, zResource::Texture);
        t->byteSize = bytes;
        return t;
    }
    static std::string Lines(zGuiTextView* v)
    {
        std::string s;
        for (int i = 0; i < v->GetNumLines(); i++)
        {
            s += std::string(i ? "|" : "") + (v->GetLine(i) ? v->GetLine(i) : "");
        }
        return s;
    }

    zGuiWindow* window = 0;
    ValueProbe* probe = 0;
    std::vector<float> probed;

private:
    static bool InitSizedTexture(zClass* cl, zKernelServer* ks)
    {
        cl->SetInstanceSize((int)sizeof(SizedTexture));
        ks->AddClass("ztexture2", cl);
        return true;
    }
    static zRoot* CreateSizedTexture() { return new SizedTexture; }
};

inline void
ExpectColor(const vector4& expected, const vector4& actual, float tol, const std::string& what)
{
    EXPECT_NEAR(expected.x, actual.x, tol) << what;
    EXPECT_NEAR(expected.y, actual.y, tol) << what;
    EXPECT_NEAR(expected.z, actual.z, tol) << what;
    EXPECT_NEAR(expected.w, actual.w, tol) << what;
}
} // namespace TestSupport
