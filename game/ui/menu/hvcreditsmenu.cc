//------------------------------------------------------------------------------
//  hvcreditsmenu.cc
//------------------------------------------------------------------------------
#include "game/ui/menu/hvcreditsmenu.h"

#include "foundation/core/debug.h"
#include "framework/game/time/timesource.h"
#include "framework/managers/timemanager.h"
#include "framework/ui/event.h"
#include "framework/ui/textlabel.h"
#include "game/managers/gui/hvguimanager.h"
#include "game/services/hvsoundservices.h"
#include "game/ui/hvhudparts.h"

// Shows the credits window and acts as the view of its pager. Open() takes over the world's time
// and the music, and SetupLabels() fetches the labels, builds the lines, shows the pager's page
// and starts its hold. OnFrame() then passes the time to the pager, which calls back into
// ShowPage() and ApplyAlpha(). Close() undoes all this and resets the pager, so the next opening
// begins at page 0.
FoundationImplementClass(UI::HvCreditsMenu, UI::HvWindow);

namespace UI
{
HvCreditsMenu* HvCreditsMenu::Singleton = 0;
HvCreditsMenu::Clock HvCreditsMenu::clock = 0;

namespace
{
const int MusicCategory = 1;
const int StartScreen = 0;
const vector4 Highlight(1.0f, 0.847f, 0.549f, 1.0f);
const vector4 White(1.0f, 1.0f, 1.0f, 1.0f);

HvSoundServices*
Sound()
{
    return HvSoundServices::HasInstance() ? HvSoundServices::Instance() : 0;
}

// A plain function, so that it can be passed to BuildCreditList() as its lookup pointer.
zString
LocaleText(const char* key)
{
    return HvParts::Localized(key);
}
} // namespace

//------------------------------------------------------------------------------
HvCreditsMenu::HvCreditsMenu() :
    worldPaused(false)
{
    z_assert_as(0 == Singleton, "0 == Singleton");
    Singleton = this;
    this->SetResourceName("gui/credits");
}

HvCreditsMenu::~HvCreditsMenu()
{
    // Close() has to come before the singleton is cleared, and it also gives back the paused world
    // if the window is destroyed while open.
    if (this->IsOpen())
    {
        this->Close();
    }
    z_assert_as(0 != Singleton, "0 != Singleton");
    Singleton = 0;
}

HvCreditsMenu*
HvCreditsMenu::Instance()
{
    z_assert_as(0 != Singleton, "0 != Singleton");
    return Singleton;
}

void
HvCreditsMenu::SetClock(Clock c)
{
    clock = c;
}

// A clock set by SetClock() goes before the GUI time source. With neither the time stays 0.0, so
// the hold never ends and the first page remains.
double
HvCreditsMenu::Now()
{
    if (clock)
    {
        return clock();
    }
    return Game::GuiTimeSource::HasInstance() ? Game::GuiTimeSource::Instance()->GetTime() : 0.0;
}

//------------------------------------------------------------------------------
void
HvCreditsMenu::Open()
{
    Window::Open();
    // worldPaused records that this window holds the pause: a repeated Open() does not pause
    // again, and Close() continues the time sources only if they were paused here.
    if (Managers::TimeManager::HasInstance() && !this->worldPaused)
    {
        Managers::TimeManager::Instance()->PauseAllTimeSources();
        this->worldPaused = true;
    }
    if (Sound())
    {
        if (Sound()->IsPlaying("guiMusic", MusicCategory))
        {
            Sound()->PauseSound("guiMusic", MusicCategory, true);
        }
        Sound()->PlaySound("bgm_credits", MusicCategory);
    }
    this->SetupLabels();
}

void
HvCreditsMenu::SetupLabels()
{
    if (TextLabel* headline = HvParts::Find<TextLabel>(this, "headline"))
    {
        zString text = LocaleText("headlineCredits");
        text.ANSItoUTF8();
        headline->GetTextRenderer().SetText(text);
    }
    this->labels.Clear();
    for (int i = 1; i <= HvCredits::LinesPerPage; i++)
    {
        zString name;
        name.Format("creditLabel_%d", i);
        // A label the layout lacks is appended as null, so index i always belongs to
        // creditLabel_(i + 1) and the lines keep their places.
        this->labels.Append(HvParts::Find<TextLabel>(this, name.Get()));
    }
    this->creditLines = HvCredits::BuildCreditList(LocaleText);
    // Needs both the labels and the lines from above. The hold starts after it, so the time spent
    // on setting up does not shorten the first page.
    this->ShowPage(this->pager.GetPage());
    this->pager.StartHold(Now());
}

void
HvCreditsMenu::ShowPage(int page)
{
    for (int i = 0; i < this->labels.Size(); i++)
    {
        TextLabel* label = this->labels[i].get_unsafe();
        if (!label)
        {
            continue;
        }
        const int line = page * HvCredits::LinesPerPage + i;
        if (line >= 0 && line < this->creditLines.Size())
        {
            const HvCreditLine& l = this->creditLines[line];
            label->SetShadow(false);
            label->SetColor((l.heading || l.role) ? Highlight : White);
            label->GetTextRenderer().SetText(l.text);
        }
        else
        {
            label->GetTextRenderer().SetText(zString());
        }
    }
}

void
HvCreditsMenu::ApplyAlpha(float alpha)
{
    for (int i = 0; i < this->labels.Size(); i++)
    {
        if (TextLabel* label = this->labels[i].get_unsafe())
        {
            vector4 c = label->GetColor();
            // Only the opacity changes, so highlighted and white lines fade in their own colours.
            c.w = alpha;
            label->SetColor(c);
        }
    }
}

//------------------------------------------------------------------------------
bool
HvCreditsMenu::HandleEvent(Event* e)
{
    if (e->GetName() == "Ok")
    {
        HvSoundServices::Effect("ok_button");
        if (Managers::HvGuiManager::HasInstance())
        {
            Managers::HvGuiManager::Instance()->OpenWindow(StartScreen);
        }
        return true;
    }
    return false;
}

void
HvCreditsMenu::OnFrame()
{
    // Holds a reference for the length of the call: the base class's frame may close the window
    // and release it, and IsOpen() is still read afterwards.
    Ptr<HvCreditsMenu> self = this;
    HvWindow::OnFrame();
    if (this->IsOpen())
    {
        this->pager.Frame(Now(), *this);
    }
}

//------------------------------------------------------------------------------
void
HvCreditsMenu::Close()
{
    // Keeps a second call from continuing the time sources or the menu music again.
    if (!this->IsOpen())
    {
        return;
    }
    this->creditLines.Clear();
    this->labels.Clear();
    this->pager.Reset();
    if (this->worldPaused)
    {
        if (Managers::TimeManager::HasInstance())
        {
            Managers::TimeManager::Instance()->ContinueAllTimeSources();
        }
        this->worldPaused = false;
    }
    if (Sound())
    {
        if (Sound()->IsPlaying("bgm_credits", MusicCategory))
        {
            Sound()->StopSound("bgm_credits", MusicCategory);
        }
        // Resumes the menu music only after the credits music has been stopped, so the two do not
        // play together.
        Sound()->PauseSound("guiMusic", MusicCategory, false);
    }
    Window::Close();
}
} // namespace UI
