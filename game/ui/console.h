#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::Console

    The game's print interface, a singleton. The base writes each text
    unchanged to the program's console output. Print never reads its
    text as a format; Printf formats into one 32768-byte buffer (a longer
    result is cut to 32767 characters), appends "\n" and prints that.

    @class UI::ConsoleImpl

    The console the game creates: its lines show in a text view over the
    upper half of the screen (0.0, 0.1 to 1.0, 0.5; font "GuiSmall"),
    white, the newest at the bottom, only while shown. Text printed while
    hidden is dropped. A text is word-wrapped to the view's width, split
    at "\n" (empty pieces dropped), and only the newest lines that fit
    the view are kept.

    @class UI::ConsoleTextView

    The text view the console fills. Until the system GUI offers one, the
    console uses a view of its own that breaks lines by a fixed number of
    characters per line and draws nothing.
*/
#include "framework/foundation/refcounted.h"
#include "engine/mathlib/vector4.h"
#include "engine/util/zstring.h"
#include "foundation/util/array.h"

namespace UI
{
class ConsoleTextView
{
public:
    virtual ~ConsoleTextView() {}
    virtual void Show() = 0;
    virtual void Hide() = 0;
    /// the text broken into lines ("\n") that fit the view's width less its borders
    virtual zString BreakLines(const zString& text) const = 0;
    /// lines that fit the view's height
    virtual int GetNumVisibleLines() const = 0;
    virtual void Clear() = 0;
    virtual void AddLine(const zString& line, const vector4& colour) = 0;
    virtual void UpdateScrollRange() = 0;
};

/// a view of columns x rows characters that keeps its lines and draws nothing
class CharGridTextView : public ConsoleTextView
{
public:
    CharGridTextView(int columns, int rows);
    void Show() override { this->shown = true; }
    void Hide() override { this->shown = false; }
    /// greedy word wrap at blanks; a word longer than a line is cut
    zString BreakLines(const zString& text) const override;
    int GetNumVisibleLines() const override { return this->rows; }
    void Clear() override { this->lines.Clear(); }
    void AddLine(const zString& line, const vector4& colour) override { this->lines.Append(line); }
    void UpdateScrollRange() override {}

    bool IsShown() const { return this->shown; }
    const Util::Array<zString>& GetLines() const { return this->lines; }

private:
    int columns;
    int rows;
    bool shown;
    Util::Array<zString> lines;
};

class Console : public Foundation::RefCounted
{
    FoundationDeclareAbstractClass(Console);
public:
    enum { BufferSize = 32768 };

    Console();
    /// the console; asserts that it exists
    static Console* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// prints the text as it is
    virtual void Print(const zString& text);
    virtual void Show();
    virtual void Hide();
    virtual bool IsVisible() const { return this->visible; }
    /// printf-style, cut at BufferSize - 1 characters, then "\n"
    void Printf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

protected:
    ~Console() override;

private:
    static Console* Singleton;
    bool visible;
};

class ConsoleImpl : public Console
{
    FoundationDeclareClass(ConsoleImpl);
public:
    ConsoleImpl();
    /// replaces the text view (owned); the lines are kept
    void SetTextView(ConsoleTextView* view);
    ConsoleTextView* GetTextView() const { return this->textView; }

    void Print(const zString& text) override;
    void Show() override;
    void Hide() override;
    bool IsVisible() const override { return this->shown; }
    /// the lines shown, oldest first
    const Util::Array<zString>& GetLines() const { return this->lines; }

protected:
    ~ConsoleImpl() override;

private:
    ConsoleTextView* textView;
    bool shown;
    vector4 textColour;
    Util::Array<zString> lines;
};
} // namespace UI
FoundationRegisterClass(UI::ConsoleImpl);
