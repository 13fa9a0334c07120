//------------------------------------------------------------------------------
//  hvcreditsmenu.cc
//------------------------------------------------------------------------------
#include "game/ui/menu/hvcreditsmenu.h"

#include "foundation/core/debug.h"
#include "framework/game/time/timesource.h"
#include "framework/ui/event.h"
#include "framework/ui/textlabel.h"
#include "game/services/hvsoundservices.h"
#include "game/ui/hvhudparts.h"

FoundationImplementClass(UI::HvCreditsMenu, UI::HvMenuWindow);

namespace UI
{
HvCreditsMenu::Clock HvCreditsMenu::clock = 0;

namespace
{
const int MusicCategory = 1;
const vector4 Highlight(1.0f, 0.847f, 0.549f, 1.0f);
const vector4 White(1.0f, 1.0f, 1.0f, 1.0f);

HvSoundServices*
Sound()
{
    return HvSoundServices::HasInstance() ? HvSoundServices::Instance() : 0;
}

zString
LocaleText(const char* key)
{
    return HvParts::Localized(key);
}
} // namespace

//------------------------------------------------------------------------------
HvCreditsMenu::HvCreditsMenu()
{
    this->SetResourceName("gui/credits");
    this->SetPausesWorld(true);
    this->SetDropsUnknownEvents(true);
    this->OnEvent("Ok", &HvCreditsMenu::OnOk);
}

HvCreditsMenu::~HvCreditsMenu()
{
    if (this->IsOpen())
    {
        this->Close();
    }
}

void
HvCreditsMenu::SetClock(Clock c)
{
    clock = c;
}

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
    if (this->IsOpen())
    {
        return;
    }
    HvMenuWindow::Open();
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
    if (TextLabel* headline = this->Find<TextLabel>("headline"))
    {
        // locale texts are UTF-8 already
        headline->GetTextRenderer().SetText(LocaleText("headlineCredits"));
    }
    this->labels.Clear();
    for (int i = 1; i <= HvCredits::LinesPerPage; i++)
    {
        zString name;
        name.Format("creditLabel_%d", i);
        this->labels.Append(this->Find<TextLabel>(name.Get()));
    }
    this->creditLines = HvCredits::BuildCreditList(LocaleText);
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
            c.w = alpha;
            label->SetColor(c);
        }
    }
}

//------------------------------------------------------------------------------
void
HvCreditsMenu::OnOk(Event*)
{
    ClickSound();
    ShowScreen(StartScreen);
}

void
HvCreditsMenu::OnFrame()
{
    Ptr<HvCreditsMenu> self = this;
    HvMenuWindow::OnFrame();
    if (this->IsOpen())
    {
        this->pager.Frame(Now(), *this);
    }
}

//------------------------------------------------------------------------------
void
HvCreditsMenu::Close()
{
    if (!this->IsOpen())
    {
        return;
    }
    this->creditLines.Clear();
    this->labels.Clear();
    this->pager.Reset();
    if (Sound())
    {
        if (Sound()->IsPlaying("bgm_credits", MusicCategory))
        {
            Sound()->StopSound("bgm_credits", MusicCategory);
        }
        Sound()->PauseSound("guiMusic", MusicCategory, false);
    }
    HvMenuWindow::Close();
}
} // namespace UI
