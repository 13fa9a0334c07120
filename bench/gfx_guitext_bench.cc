//------------------------------------------------------------------------------
//  Word wrap of the system GUI's text view with the device's real font
//  (glyph extents cached by the font): one 200-character line wrapped, and
//  the whole of a console print of it (wrap, split, keep the newest lines
//  that fit, refill the view).
//  Run as: HALVANE_NO_MESSAGEBOX=1 xvfb-run -a <build>/bench/halvane_gfx_bench --benchmark_filter=Wrap
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "engine/gfx2/zd3d9server.h"
#include "engine/gfx2/zfont2.h"
#include "engine/gui/zguitextview.h"
#include "engine/kernel/zkernelserver.h"

namespace
{
/// 200 characters of words of 3 to 11 letters
std::string
Line200()
{
    std::string s;
    // Word lengths run 3, 10, 8, 6, 4, 11 and so on, each word repeating one letter. The uneven
    // lengths keep the line breaks from falling into a regular pattern.
    for (int i = 0; (int)s.size() < 200; i++)
    {
        s += std::string(3 + (i * 7) % 9, (char)('a' + i % 26));
        s += ' ';
    }
    // The loop stops after 25 words at 202 characters, so this drops the last space and one
    // letter.
    s.resize(200);
    return s;
}

// The kernel, graphics server and font that both text benchmarks run on. Open returns false before
// it creates anything when there is no display; call Close only after an Open that returned true,
// as it uses all three pointers unchecked.
struct Device
{
    zKernelServer* ks = 0;
    zD3D9Server* gfx = 0;
    zFont2* font = 0;
    bool Open()
    {
        if (!Platform::DisplayAvailable())
        {
            return false;
        }
        this->ks = new zKernelServer;
        this->ks->New("zresourceserver", "/sys/servers/resource");
        this->gfx = (zD3D9Server*)this->ks->New("zd3d9server", "/sys/servers/gfx");
        this->gfx->SetDisplayMode(zDisplayMode2("text benchmark", 0, 0, 1024, 768));
        this->gfx->OpenDisplay();
        zFontDesc desc;
        desc.SetHeight(14);
        desc.SetTypeFace("Arial");
        this->font = this->gfx->NewFont("GuiSmall", desc);
        this->font->Load();
        // WrapText is given no font, so one has to be current on the graphics server before text
        // is measured.
        this->gfx->SetFont(this->font);
        return true;
    }
    // The font is released while its server still exists, and the kernel server goes last.
    void Close()
    {
        this->font->Release();
        this->gfx->CloseDisplay();
        this->gfx->Release();
        delete this->ks;
    }
};

void
BM_WrapText200(benchmark::State& state)
{
    Device d;
    if (!d.Open())
    {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    const std::string line = Line200();
    const zGuiRect rect(0.005f, 0.1f, 0.495f, 0.5f);
    zString result;
    for (auto _ : state)
    {
        // The rectangle is 0.49 wide, about half the screen, so the line has to be broken several
        // times.
        zGuiTextView::WrapText(line.c_str(), rect, result);
        benchmark::DoNotOptimize(result.Get());
    }
    d.Close();
}
BENCHMARK(BM_WrapText200);

void
BM_ConsolePrint200(benchmark::State& state)
{
    Device d;
    if (!d.Open())
    {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    zGuiTextView* view = (zGuiTextView*)d.ks->New("zguitextview", "/console_textview");
    view->SetRect(zGuiRect(0.0f, 0.1f, 1.0f, 0.5f));
    const std::string line = Line200();
    // Lives across iterations like a console's history. Once the view is full, each print pushes
    // out as many old lines as it adds.
    Util::Array<zString> lines;
    const vector4 white(1.0f, 1.0f, 1.0f, 1.0f);
    for (auto _ : state)
    {
        zGuiRect r = view->GetScreenSpaceRect();
        // Takes the border off both sides, so wrapped lines fit the area inside it.
        r.left += view->GetBorder();
        r.right -= view->GetBorder();
        // The view's own font has to be current before the wrap, or the line would be measured
        // with another one.
        view->ValidateFont();
        view->ApplyFont();
        zString wrapped;
        zGuiTextView::WrapText(line.c_str(), r, wrapped);
        // Get can give null, and the loop below needs a string it can read.
        const char* p = wrapped.Get() ? wrapped.Get() : "";
        // Splits at line breaks. For "ab\ncd" the first pass takes 2 characters and moves on 3,
        // past the break; the second takes 2 and stops at the terminator. An empty line adds
        // nothing but still moves on by 1.
        while (*p)
        {
            const char* nl = strchr(p, '\n');
            const int len = nl ? (int)(nl - p) : (int)strlen(p);
            if (len > 0)
            {
                zString piece;
                piece.Set(p, len);
                lines.Append(piece);
            }
            p += len + (nl ? 1 : 0);
        }
        const int visible = view->GetNumVisibleLines();
        // Drops lines from the front, the oldest first, until the rest fit.
        while (lines.Size() > visible)
        {
            lines.EraseIndex(0);
        }
        view->ClearLines();
        for (int i = 0; i < lines.Size(); i++)
        {
            view->AppendColoredLine(lines[i].Get(), white);
        }
        // Comes after the refill, so the slider is set from the new line count.
        view->UpdateSlider();
    }
    // The view was created through the kernel server, so it goes before Close deletes that.
    view->Release();
    d.Close();
}
BENCHMARK(BM_ConsolePrint200);
} // namespace
