//------------------------------------------------------------------------------
//  console.cc
//------------------------------------------------------------------------------
#include "game/ui/console.h"
#include "platform/cnumber.h"
#include <cstdarg>
#include <string>

namespace UI
{
FoundationImplementAbstractClass(UI::Console, Foundation::RefCounted);
FoundationImplementClass(UI::ConsoleImpl, UI::Console);

namespace
{
const bool consoleRegistered [[maybe_unused]] = Foundation::Factory::RegisterClass(&Console::RTTI, "UI::Console");
/// the built-in view: the upper half of a 1024 x 768 screen in 7 x 14 pixel cells
const int DefaultColumns = 144;
const int DefaultRows = 21;
} // namespace

Console* Console::Singleton = 0;

//------------------------------------------------------------------------------
CharGridTextView::CharGridTextView(int c, int r) :
    columns(c > 0 ? c : 1),
    rows(r),
    shown(false)
{
}

zString
CharGridTextView::BreakLines(const zString& text) const
{
    std::string out;
    std::string src = text.Get() ? text.Get() : "";
    size_t start = 0;
    while (start <= src.size())
    {
        size_t nl = src.find('\n', start);
        std::string para = src.substr(start, std::string::npos == nl ? std::string::npos : nl - start);
        std::string line;
        size_t i = 0;
        while (i < para.size())
        {
            while (i < para.size() && ' ' == para[i])
            {
                i++;
            }
            size_t j = para.find(' ', i);
            std::string word = para.substr(i, std::string::npos == j ? std::string::npos : j - i);
            i = (std::string::npos == j) ? para.size() : j;
            if (word.empty())
            {
                continue;
            }
            if (!line.empty() && line.size() + 1 + word.size() > (size_t)this->columns)
            {
                out += line + "\n";
                line.clear();
            }
            while (word.size() > (size_t)this->columns)
            {
                if (!line.empty())
                {
                    out += line + "\n";
                    line.clear();
                }
                out += word.substr(0, this->columns) + "\n";
                word = word.substr(this->columns);
            }
            line += (line.empty() ? "" : " ") + word;
        }
        out += line;
        if (std::string::npos == nl)
        {
            break;
        }
        out += "\n";
        start = nl + 1;
    }
    return zString(out.c_str());
}

//------------------------------------------------------------------------------
Console::Console() :
    visible(false)
{
    z_assert(Singleton == 0);
    Singleton = this;
}

Console::~Console()
{
    z_assert(Singleton == this);
    Singleton = 0;
}

Console*
Console::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

void
Console::Print(const zString& text)
{
    z_printf("%s", text.Get() ? text.Get() : "");
}

void
Console::Show()
{
    this->visible = true;
}

void
Console::Hide()
{
    this->visible = false;
}

//------------------------------------------------------------------------------
void
Console::Printf(const char* fmt, ...)
{
    static char buffer[BufferSize];
    va_list args;
    va_start(args, fmt);
    int n = Platform::FormatC(buffer, sizeof(buffer), fmt, args);
    va_end(args);
    if (n < 0)
    {
        buffer[0] = 0;
    }
    buffer[BufferSize - 1] = 0;
    zString text(buffer);
    text.Append("\n");
    this->Print(text);
}

//------------------------------------------------------------------------------
ConsoleImpl::ConsoleImpl() :
    textView(new CharGridTextView(DefaultColumns, DefaultRows)),
    shown(true),
    textColour(1.0f, 1.0f, 1.0f, 1.0f)
{
    this->textView->Show();
}

ConsoleImpl::~ConsoleImpl()
{
    delete this->textView;
    this->textView = 0;
    this->lines.Clear();
}

void
ConsoleImpl::SetTextView(ConsoleTextView* view)
{
    z_assert(view);
    delete this->textView;
    this->textView = view;
    if (this->shown)
    {
        view->Show();
    }
    else
    {
        view->Hide();
    }
}

void
ConsoleImpl::Show()
{
    this->textView->Show();
    this->shown = true;
}

void
ConsoleImpl::Hide()
{
    this->textView->Hide();
    this->shown = false;
}

//------------------------------------------------------------------------------
void
ConsoleImpl::Print(const zString& text)
{
    if (!this->shown)
    {
        return;
    }
    zString wrapped = this->textView->BreakLines(text);
    std::string src = wrapped.Get() ? wrapped.Get() : "";
    size_t start = 0;
    while (start < src.size())
    {
        size_t nl = src.find('\n', start);
        size_t len = (std::string::npos == nl ? src.size() : nl) - start;
        if (len > 0)
        {
            this->lines.Append(zString(src.substr(start, len).c_str()));
        }
        start += len + 1;
    }
    int visible = this->textView->GetNumVisibleLines();
    z_assert(visible > 0);
    while (this->lines.Size() > visible)
    {
        this->lines.EraseIndex(0);
    }
    this->textView->Clear();
    for (int i = 0; i < this->lines.Size(); i++)
    {
        this->textView->AddLine(this->lines[i], this->textColour);
    }
    this->textView->UpdateScrollRange();
}
} // namespace UI
