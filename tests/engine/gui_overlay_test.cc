//------------------------------------------------------------------------------
//  gui_overlay_test.cc
//  What the GUI server draws over the root window: the tooltip's fade,
//  size and place, the GUI mouse cursor (with and without a brush) and
//  the drag box's events, on a recording render server.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/zguidragbox.h"
#include "engine/gui/zguimousecursor.h"
#include "engine/gui/zguitooltip.h"
#include "guifixture.h"

// kept to this file: the test files are compiled in batches
namespace gui_overlay_test
{

namespace
{
class GuiOverlay : public TestSupport::GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        this->gfx->charSize = vector2(0.01f, 0.02f);
        this->gfx->SetDisplayMode(zDisplayMode2("test", 0, 0, 1024, 768));
        this->guiRoot = this->ks->Lookup("/res/gui");
    }
    /// a frame at time t: the tooltip asked for (unless text is null), then drawn
    void TipFrame(double t, const char* text)
    {
        this->SetTime(t);
        if (text)
        {
            this->gui->ShowToolTip(text, vector4(0, 0, 0, 1));
        }
        this->gfx->texts.clear();
        this->gfx->calls.clear();
        this->gui->Render();
    }
    /// the alpha of the frame's only text, -1 without one
    float TextAlpha() const { return this->gfx->texts.size() == 1 ? this->gfx->texts[0].color.w : -1.0f; }
    /// the frame's drawing calls, without the shader's begin
    std::string Joined() const
    {
        std::string s;
        for (const std::string& c : this->gfx->calls)
        {
            if (c != "ShaderBegin")
            {
                s += (s.empty() ? "" : ", ") + c;
            }
        }
        return s;
    }

    zRoot* guiRoot = 0;
};
} // namespace

//------------------------------------------------------------------------------
TEST_F(GuiOverlay, TheTooltipFadesInUnderTheMouseAndStaysInsideTheScreen)
{
    zGuiToolTip* tip = this->New<zGuiToolTip>("zguitooltip", this->guiRoot, "Tooltip");
    this->Move(0.5f, 0.5f);
    // the first request finds the tooltip and shows nothing
    this->TipFrame(10.0, "hello");
    EXPECT_FALSE(this->gui->IsToolTipShown());
    EXPECT_EQ("", this->Joined());

    // transparent in its first frame, half at half the fade-in time, then opaque
    const struct
    {
        double t;
        float alpha;
    } fade[] = { { 20.0, 0.0f }, { 20.075, 0.5f }, { 20.15, 1.0f }, { 20.4, 1.0f } };
    for (const auto& f : fade)
    {
        this->TipFrame(f.t, "hello");
        EXPECT_NEAR(f.alpha, this->TextAlpha(), 1e-4) << f.t;
    }
    // its box under the text, both in full colour once faded in
    EXPECT_EQ("SetTexture DiffMap0 skin_dds, SetVector4 MatDiffuse 1 1 1 1, DrawNS 3 0 6, DrawText hello",
              this->Joined());
    // 0.0025 wider than the text and its borders; 32 display pixels below the mouse
    const vector2 size = tip->GetSize();
    EXPECT_FLOAT_EQ(5 * 0.01f + 2 * 0.005f + 0.0025f, size.x);
    EXPECT_FLOAT_EQ(0.02f, size.y);
    EXPECT_FLOAT_EQ(0.5f, tip->GetRect().left);
    EXPECT_FLOAT_EQ(0.5f + 32.0f / 768.0f, tip->GetRect().top);
    EXPECT_FLOAT_EQ(0.5f + 32.0f / 768.0f + 0.02f, tip->GetRect().bottom);

    // the same text again keeps size and fade; a mouse move moves it in the same frame
    this->Move(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(0.25f, tip->GetRect().left);
    this->TipFrame(20.5, "hello");
    EXPECT_NEAR(1.0f, this->TextAlpha(), 1e-4);
    EXPECT_FLOAT_EQ(size.x, tip->GetSize().x);

    // at the bottom-right corner it moves inside, keeping its size
    this->Move(0.999f, 0.99f);
    this->TipFrame(20.6, "hello");
    EXPECT_FLOAT_EQ(1.0f, tip->GetRect().right);
    EXPECT_FLOAT_EQ(1.0f, tip->GetRect().bottom);
    EXPECT_NEAR(size.x, tip->GetRect().right - tip->GetRect().left, 1e-6);
    EXPECT_NEAR(size.y, tip->GetRect().bottom - tip->GetRect().top, 1e-6);

    // a frame without a request hides it; the next request fades in anew
    this->TipFrame(21.0, 0);
    EXPECT_FALSE(this->gui->IsToolTipShown());
    EXPECT_EQ("", this->Joined());
    this->TipFrame(21.1, "hello");
    EXPECT_NEAR(0.0f, this->TextAlpha(), 1e-4);
    // a new text takes its new size
    this->TipFrame(21.2, "hello world");
    EXPECT_FLOAT_EQ(11 * 0.01f + 2 * 0.005f + 0.0025f, tip->GetSize().x);
    EXPECT_EQ("hello world", this->gfx->texts.at(0).text);
}

TEST_F(GuiOverlay, TheGuiCursorIsDrawnLastAndTheTooltipSitsBelowIt)
{
    zGuiToolTip* tip = this->New<zGuiToolTip>("zguitooltip", this->guiRoot, "Tooltip");
    zGuiMouseCursor* cursor = this->New<zGuiMouseCursor>("zguimousecursor", this->guiRoot, "GuiMouseCursor");
    this->gfx->SetCursorVisibility(zGfxServer2::Gui);

    // hidden until the server first draws it, which lays it out at the mouse
    EXPECT_FALSE(cursor->IsShown());
    EXPECT_FALSE(tip->IsShown());
    this->Move(0.5f, 0.5f);
    this->TipFrame(0.5, 0);
    EXPECT_TRUE(cursor->IsShown());
    EXPECT_FLOAT_EQ(0.5f, cursor->GetRect().left);
    EXPECT_FLOAT_EQ(0.5f + 31.5f / 1024.0f, cursor->GetRect().right);
    EXPECT_EQ("SetTexture DiffMap0 skin_dds, SetVector4 MatDiffuse 1 1 1 1, DrawNS 3 0 6", this->Joined());

    // without a brush the cursor draws nothing and the tooltip sits as
    // without a GUI cursor (instead of stopping on the empty brush name)
    cursor->SetCursorBrush("");
    this->TipFrame(1.0, "tip");
    this->TipFrame(2.0, "tip");
    EXPECT_TRUE(cursor->IsShown());
    EXPECT_FALSE(cursor->HasBrush());
    EXPECT_FLOAT_EQ(0.5f + 32.0f / 768.0f, tip->GetRect().top);
    EXPECT_EQ("SetTexture DiffMap0 skin_dds, SetVector4 MatDiffuse 1 1 1 0, DrawNS 3 0 6, DrawText tip",
              this->Joined())
        << "the tooltip's first, transparent frame and no cursor";

    // with a brush of 32 x 32 texels: its size less half a texel, its corner at the mouse
    cursor->SetCursorBrush("mousecursor");
    EXPECT_FLOAT_EQ(31.5f / 1024.0f, cursor->GetSize().x);
    EXPECT_FLOAT_EQ(31.5f / 768.0f, cursor->GetSize().y);
    this->Move(0.25f, 0.75f);
    EXPECT_FLOAT_EQ(0.25f, cursor->GetRect().left);
    EXPECT_FLOAT_EQ(0.75f, cursor->GetRect().top);
    EXPECT_FLOAT_EQ(0.25f + 31.5f / 1024.0f, cursor->GetRect().right);
    EXPECT_FLOAT_EQ(0.75f + 31.5f / 768.0f, tip->GetRect().top);
    EXPECT_FALSE(cursor->Inside(vector2(0.26f, 0.76f)));
    EXPECT_FALSE(this->gui->IsMouseOverGui());
    // the tooltip's box and text, then the cursor over them
    this->TipFrame(3.0, "tip");
    EXPECT_EQ("SetTexture DiffMap0 skin_dds, SetVector4 MatDiffuse 1 1 1 1, DrawNS 3 0 6, DrawText tip, DrawNS 3 0 6",
              this->Joined());
    // with the system cursor the GUI draws none
    this->gfx->SetCursorVisibility(zGfxServer2::System);
    this->TipFrame(4.0, "tip");
    EXPECT_EQ("SetTexture DiffMap0 skin_dds, SetVector4 MatDiffuse 1 1 1 1, DrawNS 3 0 6, DrawText tip",
              this->Joined());
}

//------------------------------------------------------------------------------
TEST_F(GuiOverlay, TheDragBoxPutsItsEventsInOrderAndDrawsWhileActive)
{
    zGuiDragBox* box = this->New<zGuiDragBox>("zguidragbox", this->guiRoot, "box");
    this->gui->SetDragBox(box);
    const std::string started = "box " + std::to_string(zGuiEvent::DragBoxStarted);
    const std::string finished = "box " + std::to_string(zGuiEvent::DragBoxFinished);
    const std::string cancelled = "box " + std::to_string(zGuiEvent::DragBoxCancelled);
    const std::string updated = "box " + std::to_string(zGuiEvent::DragBoxUpdated);
    struct Step
    {
        zInputType type;
        int button;
        float x, y;
    };
    struct Case
    {
        const char* what;
        std::vector<Step> steps;
        std::string events;
        bool active;
    };
    const float x0 = 0.3f, y0 = 0.4f;
    const Case cases[] = {
        { "0.2 right and 0.01 down never activates",
          { { Z_INPUT_BUTTON_DOWN, 0, x0, y0 }, { Z_INPUT_MOUSE_MOVE, 0, x0 + 0.2f, y0 + 0.01f },
            { Z_INPUT_BUTTON_UP, 0, x0 + 0.2f, y0 + 0.01f } },
          "", false },
        { "beyond the threshold: started, then updated; finished at the release",
          { { Z_INPUT_BUTTON_DOWN, 0, x0, y0 }, { Z_INPUT_MOUSE_MOVE, 0, x0 + 0.05f, y0 + 0.05f },
            { Z_INPUT_MOUSE_MOVE, 0, x0 + 0.1f, y0 + 0.06f }, { Z_INPUT_BUTTON_UP, 0, x0 + 0.1f, y0 + 0.06f } },
          started + ", " + updated + ", " + updated + ", " + finished, false },
        { "back inside and out again: no second start",
          { { Z_INPUT_BUTTON_DOWN, 0, x0, y0 }, { Z_INPUT_MOUSE_MOVE, 0, x0 + 0.05f, y0 + 0.05f },
            { Z_INPUT_MOUSE_MOVE, 0, x0 + 0.01f, y0 + 0.05f }, { Z_INPUT_MOUSE_MOVE, 0, x0 + 0.06f, y0 + 0.05f } },
          started + ", " + updated + ", " + updated, true },
        { "a right press before the drag is active still cancels",
          { { Z_INPUT_BUTTON_DOWN, 0, x0, y0 }, { Z_INPUT_MOUSE_MOVE, 0, x0 + 0.01f, y0 },
            { Z_INPUT_BUTTON_DOWN, 1, x0 + 0.01f, y0 } },
          cancelled, false },
        { "a right press during an active drag cancels it",
          { { Z_INPUT_BUTTON_DOWN, 0, x0, y0 }, { Z_INPUT_MOUSE_MOVE, 0, x0 + 0.05f, y0 + 0.05f },
            { Z_INPUT_BUTTON_DOWN, 1, x0 + 0.05f, y0 + 0.05f }, { Z_INPUT_BUTTON_UP, 0, x0 + 0.05f, y0 + 0.05f } },
          started + ", " + updated + ", " + cancelled, false },
        { "a right press without a drag puts nothing", { { Z_INPUT_BUTTON_DOWN, 1, x0, y0 } }, "", false },
    };
    for (const Case& c : cases)
    {
        box->StopDragging();
        this->events.clear();
        for (const Step& s : c.steps)
        {
            this->Mouse(s.type, s.button, s.x, s.y);
            this->Frame();
        }
        // only the drag box's own events, in order
        std::string got;
        for (const std::string& e : this->events)
        {
            const int type = std::stoi(e.substr(e.rfind(' ') + 1));
            if (type >= zGuiEvent::DragBoxStarted && type <= zGuiEvent::DragBoxUpdated)
            {
                got += (got.empty() ? "" : ", ") + e;
            }
        }
        EXPECT_EQ(c.events, got) << c.what;
        // drawn only while a drag is active
        this->gfx->calls.clear();
        this->gui->Render();
        EXPECT_EQ(c.active, !this->Joined().empty()) << c.what;
    }

    // a drag to the top-left: the mouse is left and top, the press right and bottom; drawn while active
    box->StopDragging();
    this->Mouse(Z_INPUT_BUTTON_DOWN, 0, 0.6f, 0.7f);
    this->Mouse(Z_INPUT_MOUSE_MOVE, 0, 0.2f, 0.3f);
    this->Frame();
    const zGuiRect& r = box->GetDragRect();
    EXPECT_FLOAT_EQ(0.2f, r.left);
    EXPECT_FLOAT_EQ(0.3f, r.top);
    EXPECT_FLOAT_EQ(0.6f, r.right);
    EXPECT_FLOAT_EQ(0.7f, r.bottom);
    EXPECT_FLOAT_EQ(0.2f, box->GetScreenSpaceRect().left);
    this->gfx->calls.clear();
    this->gui->SetGlobalColor(vector4(1, 1, 1, 0.5f));
    this->gui->Render();
    EXPECT_EQ("SetTexture DiffMap0 skin_dds, SetVector4 MatDiffuse 1 1 1 1, DrawNS 3 0 6", this->Joined())
        << "drawn in full colour";
    EXPECT_FLOAT_EQ(0.5f, this->gui->GetGlobalColor().w) << "the global colour restored";
    this->gui->SetGlobalColor(vector4(1, 1, 1, 1));
    EXPECT_TRUE(box->StopDragging());
    EXPECT_FALSE(box->StopDragging());

    // a press over a GUI window does not start a drag
    this->events.clear();
    zGuiWindow* w = this->gui->NewWindow("zguiwindow", true);
    w->SetRect(zGuiRect(0, 0, 1, 1));
    this->Frame();
    this->Mouse(Z_INPUT_BUTTON_DOWN, 0, x0, y0);
    this->Mouse(Z_INPUT_MOUSE_MOVE, 0, x0 + 0.1f, y0 + 0.1f);
    this->Frame();
    EXPECT_FALSE(box->IsDragging());
    w->Release();

    // a disabled box ignores everything and draws nothing
    box->Disable();
    this->events.clear();
    this->Mouse(Z_INPUT_BUTTON_DOWN, 0, x0, y0);
    this->Mouse(Z_INPUT_MOUSE_MOVE, 0, x0 + 0.1f, y0 + 0.1f);
    this->Frame();
    EXPECT_FALSE(box->IsDragging());
    this->gfx->calls.clear();
    this->gui->Render();
    EXPECT_EQ("", this->Joined());
    EXPECT_FALSE(box->StopDragging());
}

}  // namespace gui_overlay_test
