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

    The view is the system GUI's text view "console_textview" under the
    GUI's current root window. A program without an open system GUI has
    no view: its console drops what it is given.
*/
#include "framework/foundation/refcounted.h"
#include "engine/kernel/zref.h"
#include "engine/mathlib/vector4.h"
#include "engine/util/zstring.h"
#include "foundation/util/array.h"

class zGuiTextView;

namespace UI
{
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
    /// the system GUI's view, or null without a system GUI
    zGuiTextView* GetTextView() const { return this->refTextView.get_unsafe(); }

    void Print(const zString& text) override;
    void Show() override;
    void Hide() override;
    bool IsVisible() const override { return this->shown; }
    /// the lines shown, oldest first
    const Util::Array<zString>& GetLines() const { return this->lines; }

protected:
    ~ConsoleImpl() override;

private:
    zRef<zGuiTextView> refTextView;
    bool shown;
    vector4 textColour;
    Util::Array<zString> lines;
};
} // namespace UI
FoundationRegisterClass(UI::ConsoleImpl);
