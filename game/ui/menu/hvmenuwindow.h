#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::HvMenuWindow

    The common frame of the menu screens. A screen derives from it (and
    from HvMenuSingleton of its own class), names its layout in the
    constructor and registers its class under the name the GUI manager's
    slot table gives it ("UI::HvPlayerMenu"), so the GUI manager creates
    it on the first request of its window id.

    What the frame does for a screen:
    - Open: UI::Window::Open; the world paused (every time source but the
      GUI clock) when the screen asked for it (SetPausesWorld); with the
      English language flag the labels and buttons named by
      AddLocalizedLabel/AddLocalizedButton get "textures:local_eng/" in
      place of "textures:local_ger/". A screen's Open calls this first,
      then finds and fills its controls.
    - Controls: Find, FindElement and FindIn give a screen's named
      controls. One the layout lacks, or holds of another kind, is stood
      in for so that the screen's code goes on, and the screen cannot be
      used: at its next frame, before it is drawn, the program ends
      through HvAppServices::EndProgram with one line naming the layout
      file and each such control (the first eight, then their count;
      without an application the line goes to stderr and the screen goes
      on with its stand-ins).
    - Close: the world continued when paused, then UI::Window::Close. A
      screen's Close releases its controls first, then calls this.
    - HandleEvent: the handler bound to the event's name (OnEvent), the
      names compared whole and case-sensitive in binding order; any other
      name goes to UI::Window::HandleEvent, or is dropped after
      SetDropsUnknownEvents(true).
    - Questions: AddQuestion declares a question and its answer handler
      (in the fixed order OnFrame polls them); Ask shows the message box
      with a locale key's text and marks the question pending; OnFrame
      (HvWindow's first) hands each pending question a non-zero answer of
      the GUI manager once (1 OK, 2 Cancel) and clears it. Notify is a
      plain notice with an OK button.
    - ClickSound ("ok_button", effects), ShowScreen (a window id through
      the GUI manager), Text (a locale key's text), SetWaitCursor.

        class HvCreditsMenu : public HvMenuWindow, public HvMenuSingleton<HvCreditsMenu>
        {
            FoundationDeclareClass(HvCreditsMenu);
        public:
            HvCreditsMenu()
            {
                this->SetResourceName("gui/credits");
                this->SetPausesWorld(true);
                this->OnEvent("Back", &HvCreditsMenu::OnBack);
            }
            void OnBack(Event*) { ClickSound(); ShowScreen(HvMenuWindow::StartScreen); }
        };
        HvRegisterWindowClass(UI::HvCreditsMenu, "UI::HvCreditsMenu");

    @class UI::HvMenuSingleton

    One instance per screen class: the constructor asserts that none
    exists, the destructor that it is the one.

    @class UI::HvGuiBackground

    The plain window on "gui/gui_background" behind every menu screen
    while the application is in "MainScreen", on the "Back" layer so that
    it lies under them; registered as "HvGuiBackground", not a singleton.
*/
#include "foundation/util/array.h"
#include "game/ui/hvwindow.h"

namespace UI
{
class Element;
class Event;

class HvMenuWindow : public HvWindow
{
    FoundationDeclareClass(HvMenuWindow);
public:
    /// window ids of the menu screens
    enum ScreenId
    {
        StartScreen = 0,
        PlayerScreen = 1,
        OptionsScreen = 2,
        CreditsScreen = 3,
        CampaignScreen = 4,
        FreePlayScreen = 8,
        ChapterScoreScreen = 9,
        StatisticsTable = 10,
        OverviewScreen = 18,
        AchievementsScreen = 24,
    };
    /// message box answers
    enum Answer
    {
        NoAnswer = 0,
        Ok = 1,
        Cancel = 2,
    };

    HvMenuWindow();
    void Open() override;
    void Close() override;
    bool HandleEvent(Event* e) override;
    void OnFrame() override;

    /// the question is waiting for its answer
    bool IsPending(int question) const;
    bool PausesWorld() const { return this->pausesWorld; }

    /// the canvas's direct child of that name and class; a missing one is
    /// stood in for (UI::Element::FindPart) and ends the program (above)
    template <class T>
    T* Find(const char* name) const
    {
        return static_cast<T*>(this->FindElement(name, &T::RTTI));
    }
    /// the canvas's direct child of that name (of that class when given), as Find
    Element* FindElement(const char* name, const Foundation::Rtti* rtti = 0) const;
    /// a named control below another one, as Find
    template <class T>
    T* FindIn(Element* parent, const char* name) const
    {
        return static_cast<T*>(this->FindElementIn(parent, name, T::RTTI));
    }
    Element* FindElementIn(Element* parent, const char* name, const Foundation::Rtti& rtti) const;

    /// "ok_button" in the effect category
    static void ClickSound();
    /// opens the screen of that window id (closing the current one)
    static void ShowScreen(int windowId);
    /// the localised text of a locale key (the key without a locale server)
    static zString Text(const char* key);
    /// the system's wait cursor while busy, else the normal one
    static void SetWaitCursor(bool busy);

protected:
    using EventHandler = void (HvMenuWindow::*)(Event* e);
    using AnswerHandler = void (HvMenuWindow::*)(int answer);

    ~HvMenuWindow() override;

    /// the method that acts on the event of that exact name
    template <class T>
    void OnEvent(const char* name, void (T::*handler)(Event*))
    {
        this->BindEvent(name, static_cast<EventHandler>(handler));
    }
    /// a question of the screen; the result is its number for Ask
    template <class T>
    int AddQuestion(void (T::*onAnswer)(int answer))
    {
        return this->AddAnswerHandler(static_cast<AnswerHandler>(onAnswer));
    }
    /// the message box with the text of a locale key; the question waits
    void Ask(int question, const char* key, bool withCancel = true);
    /// the same with a text already localised
    void AskText(int question, const zString& text, bool withCancel);
    /// a notice with one OK button; nothing waits for it
    static void Notify(const char* key);
    /// a message box with the text; withCancel adds the Cancel button
    static void NotifyText(const zString& text, bool withCancel = false);

    void SetPausesWorld(bool b) { this->pausesWorld = b; }
    void SetDropsUnknownEvents(bool b) { this->dropsUnknownEvents = b; }
    /// canvas children whose "textures:local_ger/" textures become English on Open
    void AddLocalizedLabel(const char* name);
    void AddLocalizedButton(const char* name);


private:
    void BindEvent(const char* name, EventHandler handler);
    int AddAnswerHandler(AnswerHandler handler);

    struct Binding
    {
        zString name;
        EventHandler handler;
    };
    struct Question
    {
        AnswerHandler handler;
        bool pending;
    };
    Util::Array<Binding> bindings;
    Util::Array<Question> questions;
    Util::Array<zString> localizedLabelNames;
    Util::Array<zString> localizedButtonNames;
    /// the named controls the layout lacks, in the order they were asked for
    mutable Util::Array<zString> missingControls;
    /// the program was told to end: the screen is not refused twice
    bool refused;
    bool pausesWorld;
    bool dropsUnknownEvents;
    bool worldPaused;
};

template <class T>
class HvMenuSingleton
{
public:
    static T* Instance()
    {
        z_assert_as(0 != Singleton, "0 != Singleton");
        return static_cast<T*>(Singleton);
    }
    static bool HasInstance() { return 0 != Singleton; }

protected:
    HvMenuSingleton()
    {
        z_assert_as(0 == Singleton, "0 == Singleton");
        Singleton = this;
    }
    ~HvMenuSingleton()
    {
        z_assert_as(0 != Singleton, "0 != Singleton");
        Singleton = 0;
    }
    HvMenuSingleton(const HvMenuSingleton&) = delete;
    HvMenuSingleton& operator=(const HvMenuSingleton&) = delete;

private:
    static inline HvMenuSingleton* Singleton = 0;
};

class HvGuiBackground : public HvWindow
{
    FoundationDeclareClass(HvGuiBackground);
public:
    HvGuiBackground();

protected:
    ~HvGuiBackground() override;
};
} // namespace UI
HvRegisterWindowClass(UI::HvGuiBackground, "HvGuiBackground");
