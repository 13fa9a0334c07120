//------------------------------------------------------------------------------
//  hvmenuwindow.cc
//------------------------------------------------------------------------------
#include "game/ui/menu/hvmenuwindow.h"

#include "foundation/core/debug.h"
#include "framework/managers/timemanager.h"
#include "framework/ui/button.h"
#include "framework/ui/canvas.h"
#include "framework/ui/event.h"
#include "framework/ui/label.h"
#include "game/managers/gui/hvguimanager.h"
#include "game/services/hvappservices.h"
#include "game/services/hvsoundservices.h"
#include "game/ui/hvhudparts.h"
#include "platform/console/stdio.h"
#include "platform/system/messagebox.h"
#include "platform/window/window.h"

// Carries a menu screen from opening to closing: Open checks that something can be pressed, pauses
// the world and collects the labels and buttons to localise, HandleEvent passes events to the
// bound handlers, and OnFrame hands message box answers to pending questions. Lookups run through
// FindElementIn, which notes absent controls in missingControls, and the next OnFrame turns that
// list into one reason to end the program. Open and OnFrame share the refused flag, so one opening
// gives one reason. Close resets what belongs to an opening but keeps bindings and questions,
// which screens register once.
FoundationImplementClass(UI::HvMenuWindow, UI::HvWindow);
FoundationImplementClass(UI::HvGuiBackground, UI::HvWindow);

namespace UI
{
namespace
{
// Null while no GUI manager exists; notices and screen changes then do nothing, and OnFrame skips
// its polling.
Managers::HvGuiManager*
Gui()
{
    return Managers::HvGuiManager::HasInstance() ? Managers::HvGuiManager::Instance() : 0;
}

/// whether the element or one below it is of the class
bool
HoldsA(const Element* e, const Foundation::Rtti& rtti)
{
    // Also covers a window without a canvas, which then counts as holding no button.
    if (!e)
    {
        return false;
    }
    if (e->IsA(rtti))
    {
        return true;
    }
    for (int i = 0; i < e->GetNumChildElements(); i++)
    {
        if (HoldsA(e->GetChildElements()[i].get_unsafe(), rtti))
        {
            return true;
        }
    }
    return false;
}

/// whether a direct child of that name is of the class
bool
HoldsPart(const Element* parent, const char* name, const Foundation::Rtti& rtti)
{
    for (int i = 0; i < parent->GetNumChildElements(); i++)
    {
        const Element* e = parent->GetChildElements()[i].get_unsafe();
        // A child with the right name but another class is passed over, and later siblings are
        // still tried.
        if (e->GetName() == name && e->IsA(rtti))
        {
            return true;
        }
    }
    return false;
}

/// ends the program with the reason, or says it on stderr without an application
void
EndWith(const zString& reason)
{
    // The short circuit keeps EndProgram from being called without an application. A false result
    // from it leads to the stderr line as well.
    if (!HvAppServices::HasInstance() || !HvAppServices::Instance()->EndProgram(reason))
    {
        const std::string line = Platform::OneLine(reason.Get()) + "\n";
        Platform::StdWrite(Platform::StdErr, line.data(), line.size());
    }
}
} // namespace

//------------------------------------------------------------------------------
HvMenuWindow::HvMenuWindow() :
    bindings(0, 8),
    questions(0, 4),
    localizedLabelNames(0, 4),
    localizedButtonNames(0, 8),
    missingControls(0, 4),
    refused(false),
    pausesWorld(false),
    dropsUnknownEvents(false),
    worldPaused(false)
{
}

HvMenuWindow::~HvMenuWindow()
{
    // A virtual call no longer reaches a derived Close from here, so a screen with controls of its
    // own must close itself in its own destructor.
    if (this->IsOpen())
    {
        HvMenuWindow::Close();
    }
}

void
HvMenuWindow::Open()
{
    // Keeps a repeated call from filling the localised lists twice. A derived Open still runs its
    // own part after this return.
    if (this->IsOpen())
    {
        return;
    }
    Window::Open();
    if (!HoldsA(this->GetCanvas(), Button::RTTI))
    {
        // nothing on the screen can be pressed: not even the way out
        zString reason;
        reason.Format("gfxlib:%s.z2 holds no button: the menu cannot be used, the program ends",
                      this->GetResourceName().Get());
        // Keeps OnFrame from giving a second reason when named controls are missing too.
        this->refused = true;
        EndWith(reason);
    }
    // worldPaused records that this window did the pausing, so Close continues the time sources
    // only in that case.
    if (this->pausesWorld && !this->worldPaused && Managers::TimeManager::HasInstance())
    {
        Managers::TimeManager::Instance()->PauseAllTimeSources();
        this->worldPaused = true;
    }
    if (HvAppServices::HasInstance() && HvAppServices::Instance()->IsEnglish())
    {
        for (int i = 0; i < this->localizedLabelNames.Size(); i++)
        {
            // Find notes a name the layout lacks, so under the English flag a missing label also
            // gets the screen refused at the next frame.
            if (Label* l = this->Find<Label>(this->localizedLabelNames[i].Get()))
            {
                this->localizedLabels.Append(l);
            }
        }
        for (int i = 0; i < this->localizedButtonNames.Size(); i++)
        {
            if (Button* b = this->Find<Button>(this->localizedButtonNames[i].Get()))
            {
                this->localizedButtons.Append(b);
            }
        }
        this->ApplyEnglishTextures();
    }
}

void
HvMenuWindow::Close()
{
    if (this->worldPaused)
    {
        // Cleared even when the time manager is already gone, so that a later Open can pause
        // again.
        this->worldPaused = false;
        if (Managers::TimeManager::HasInstance())
        {
            Managers::TimeManager::Instance()->ContinueAllTimeSources();
        }
    }
    this->localizedLabels.Clear();
    this->localizedButtons.Clear();
    this->missingControls.Clear();
    this->refused = false;
    // The resets above run for a window that is not open too; only the base call depends on it.
    if (this->IsOpen())
    {
        Window::Close();
    }
}

bool
HvMenuWindow::HandleEvent(Event* e)
{
    const zString& name = e->GetName();
    for (int i = 0; i < this->bindings.Size(); i++)
    {
        // The first match wins, so a name bound twice reaches the earlier handler only.
        if (this->bindings[i].name == name)
        {
            // a handler may switch screens and so drop the GUI manager's reference
            Ptr<HvMenuWindow> self = this;
            (this->*(this->bindings[i].handler))(e);
            return true;
        }
    }
    if (this->dropsUnknownEvents)
    {
        return false;
    }
    return Window::HandleEvent(e);
}

void
HvMenuWindow::OnFrame()
{
    // An answer handler may switch screens, and the loop below still reads questions after it
    // returns.
    Ptr<HvMenuWindow> self = this;
    if (this->missingControls.Size() > 0 && !this->refused)
    {
        // a control the screen's code needs is a stand-in: nothing it stands for works
        this->refused = true;
        // the first few by name: a layout of another screen may lack them all
        const int named = this->missingControls.Size() < 8 ? this->missingControls.Size() : 8;
        // With ten controls missing, named is 8 and the list ends in "and 2 more"; with eight or
        // fewer that tail is left out.
        zString names;
        for (int i = 0; i < named; i++)
        {
            names.Append(i > 0 ? ", '" : "'");
            names.Append(this->missingControls[i]);
            names.Append("'");
        }
        if (named < this->missingControls.Size())
        {
            names.Append(" and ");
            names.AppendInt(this->missingControls.Size() - named);
            names.Append(" more");
        }
        zString reason;
        reason.Format("gfxlib:%s.z2 lacks the control%s %s: the menu cannot be used, the program ends",
                      this->GetResourceName().Get(), this->missingControls.Size() > 1 ? "s" : "", names.Get());
        EndWith(reason);
    }
    HvWindow::OnFrame();
    Managers::HvGuiManager* gui = Gui();
    if (!gui)
    {
        return;
    }
    for (int i = 0; i < this->questions.Size(); i++)
    {
        // Read afresh for each question, because a handler run earlier in this loop may have shown
        // a new box and so reset the answer to NoAnswer.
        const int answer = gui->messageBoxAnswer;
        if (this->questions[i].pending && NoAnswer != answer)
        {
            // Cleared before the handler runs, so that the handler can ask the same question again
            // without losing the new mark.
            this->questions[i].pending = false;
            (this->*(this->questions[i].handler))(answer);
        }
    }
}

bool
HvMenuWindow::IsPending(int question) const
{
    return question >= 0 && question < this->questions.Size() && this->questions[question].pending;
}

//------------------------------------------------------------------------------
void
HvMenuWindow::BindEvent(const char* name, EventHandler handler)
{
    Binding b;
    b.name = name;
    b.handler = handler;
    // OnEvent cast the handler from a derived class's member pointer, so it may only be called on
    // an object of that class. Keeping the table in each window ensures this.
    this->bindings.Append(b);
}

int
HvMenuWindow::AddAnswerHandler(AnswerHandler handler)
{
    Question q;
    q.handler = handler;
    q.pending = false;
    this->questions.Append(q);
    // The index serves as the question's number. Entries are not removed, so it stays valid as
    // long as the window.
    return this->questions.Size() - 1;
}

void
HvMenuWindow::Ask(int question, const char* key, bool withCancel)
{
    this->AskText(question, Text(key), withCancel);
}

void
HvMenuWindow::AskText(int question, const zString& text, bool withCancel)
{
    z_assert(question >= 0 && question < this->questions.Size());
    // Marked even without a GUI manager; the question then waits on, as OnFrame returns before
    // polling.
    this->questions[question].pending = true;
    NotifyText(text, withCancel);
}

void
HvMenuWindow::Notify(const char* key)
{
    NotifyText(Text(key), false);
}

void
HvMenuWindow::NotifyText(const zString& text, bool withCancel)
{
    if (Gui())
    {
        // the answer belongs to this box from now on, whether or not a box window exists
        Gui()->messageBoxAnswer = NoAnswer;
        Gui()->ShowMessageBox(text, withCancel);
    }
}

void
HvMenuWindow::AddLocalizedLabel(const char* name)
{
    this->localizedLabelNames.Append(zString(name));
}

void
HvMenuWindow::AddLocalizedButton(const char* name)
{
    this->localizedButtonNames.Append(zString(name));
}

Element*
HvMenuWindow::FindElement(const char* name, const Foundation::Rtti* rtti) const
{
    return this->FindElementIn(this->GetCanvas(), name, rtti ? *rtti : Element::RTTI);
}

Element*
HvMenuWindow::FindElementIn(Element* parent, const char* name, const Foundation::Rtti& rtti) const
{
    // A null parent gives null and is not noted as a missing control.
    if (!parent)
    {
        return 0;
    }
    if (!HoldsPart(parent, name, rtti) && InvalidIndex == this->missingControls.FindIndex(zString(name)))
    {
        this->missingControls.Append(zString(name));
    }
    return parent->FindPart(name, rtti);
}

//------------------------------------------------------------------------------
void
HvMenuWindow::ClickSound()
{
    HvSoundServices::Effect("ok_button");
}

void
HvMenuWindow::ShowScreen(int windowId)
{
    if (Gui())
    {
        Gui()->OpenWindow(windowId);
    }
}

zString
HvMenuWindow::Text(const char* key)
{
    return HvParts::Localized(key);
}

void
HvMenuWindow::SetWaitCursor(bool busy)
{
    Platform::SetWaitCursor(busy);
}

//------------------------------------------------------------------------------
HvGuiBackground::HvGuiBackground()
{
    this->SetResourceName("gui/gui_background");
    // drawn before every window of the screens' layer, whatever their priorities
    this->SetLayerName("Back");
}

HvGuiBackground::~HvGuiBackground()
{
}
} // namespace UI
