//------------------------------------------------------------------------------
//  hvachievementmenu.cc
//------------------------------------------------------------------------------
#include "game/ui/menu/hvachievementmenu.h"

#include <cstdlib>

#include "foundation/core/debug.h"
#include "framework/ui/button.h"
#include "framework/ui/canvas.h"
#include "framework/ui/event.h"
#include "framework/ui/label.h"
#include "framework/ui/textlabel.h"
#include "game/managers/campaign/hvachievementmanager.h"
#include "game/ui/hvhudparts.h"
#include "game/ui/menu/hvmenuscores.h"

// Shows the medals and pictures earned for each chapter on two pages, together with the rank
// reached. Opening the menu binds the named elements and walks the canvas's direct children once,
// filing the map elements by chapter number into one of two page lists. Paging then only switches
// the visibility of those lists. Clicking a picture shows it large and disables the achieved
// pictures beneath until it is hidden again, for which mapPictures remembers which ones may be
// enabled.
FoundationImplementClass(UI::HvAchievementMenu, UI::HvMenuWindow);

namespace UI
{

namespace
{
/// the number behind the leading letters of word ("map12" and "map" give 12)
int
NumberAfter(const zString& text, const char* word)
{
    zString rest = text;
    rest.TrimLeft(word);
    // Without digits after the letters atoi gives 0, as for "map" alone.
    return atoi(rest.Get());
}

/// the text without its leading letters of word
zString
WithoutLetters(const zString& text, const char* word)
{
    zString rest = text;
    rest.TrimLeft(word);
    return rest;
}
} // namespace

//------------------------------------------------------------------------------
HvAchievementMenu::HvAchievementMenu() :
    firstPage(true),
    firstPageElements(0, 8),
    secondPageElements(0, 8),
    mapPictures(0, 8)
{
    this->SetResourceName("gui/achievement");
    this->SetDropsUnknownEvents(true);
    this->AddLocalizedButton("Ok");
    this->OnEvent("Ok", &HvAchievementMenu::OnOk);
    this->OnEvent("Clicked", &HvAchievementMenu::OnClicked);
    this->OnEvent("HidePic", &HvAchievementMenu::OnHidePicture);
    this->OnEvent("Next", &HvAchievementMenu::OnNext);
    this->OnEvent("Prev", &HvAchievementMenu::OnPrev);
}

HvAchievementMenu::~HvAchievementMenu()
{
    if (this->IsOpen())
    {
        this->Close();
    }
    this->rankLabel = 0;
}

void
HvAchievementMenu::Open()
{
    if (this->IsOpen())
    {
        return;
    }
    HvMenuWindow::Open();
    // Set before SetupScreen, whose last step shows the page it names, so each opening starts on
    // the first page.
    this->firstPage = true;
    this->SetupScreen();
}

// The held elements are released before the base closes the window they belong to.
void
HvAchievementMenu::Close()
{
    this->firstPageElements.Clear();
    this->secondPageElements.Clear();
    this->mapPictures.Clear();
    this->bigPicture = 0;
    this->prevButton = 0;
    this->nextButton = 0;
    this->okButton = 0;
    HvMenuWindow::Close();
}

void
HvAchievementMenu::SetupScreen()
{
    this->prevButton = this->Find<Button>("Prev");
    this->nextButton = this->Find<Button>("Next");
    this->okButton = this->Find<Button>("Ok");
    if (this->okButton.isvalid())
    {
        this->okButton->SetVisible(true);
    }
    if (TextLabel* headline = this->Find<TextLabel>("headline"))
    {
        headline->SetText(HvParts::Localized("headlineAchievement"));
        headline->SetDirty();
    }
    this->bigPicture = this->Find<Label>("BigPicture");
    if (this->bigPicture.isvalid())
    {
        this->bigPicture->SetVisible(false);
    }
    this->rankLabel = this->Find<TextLabel>("rank");
    if (this->rankLabel.isvalid())
    {
        zString rank;
        if (Managers::HvAchievementManager::HasInstance())
        {
            Managers::HvAchievementManager* a = Managers::HvAchievementManager::Instance();
            rank = a->GetRankName(a->GetMedalScore());
        }
        // The rank is empty without an achievement manager as well as when the score yields no
        // name, and both cases show the text of "noRank".
        this->rankLabel->SetText(HvParts::Localized(rank.IsEmpty() ? "noRank" : rank.Get()));
        this->rankLabel->SetTooltipText(HvParts::Localized("tooltipReachedRank"));
        this->rankLabel->SetTooltipDelay(0.5);
        this->rankLabel->SetDirty();
    }
    this->firstPageElements.Clear();
    this->secondPageElements.Clear();
    this->mapPictures.Clear();
    Canvas* canvas = this->GetCanvas();
    const int count = canvas ? canvas->GetNumChildElements() : 0;
    for (int i = 0; i < count; i++)
    {
        this->SetupMapElement(canvas->GetChildElement(i));
    }
    this->UpdatePage();
}

// Sorts one canvas child by its name. A text label "map12" is a caption; "map12_pic" and
// "map12_medal2" split at the underscore into chapter 12 and a picture or medal 2. All three go to
// the second page because 12 is above 8. Apart from captions, a name that doesn't split into
// exactly two parts is ignored.
void
HvAchievementMenu::SetupMapElement(Element* e)
{
    if (!e)
    {
        return;
    }
    const zString& name = e->GetName();
    if (!zString::MatchPattern(name, "map*"))
    {
        return;
    }
    // "maps" also matches the pattern but names no chapter, so it joins neither page list and
    // paging leaves its visibility alone.
    if (e->IsA(TextLabel::RTTI) && name != "maps")
    {
        // a map's caption
        const int n = NumberAfter(name, "map");
        TextLabel* caption = static_cast<TextLabel*>(e);
        caption->SetText(HvParts::LocalizedInt("mapNum{0:i}", n));
        caption->SetDirty();
        (n <= 8 ? this->firstPageElements : this->secondPageElements).Append(e);
    }
    if (!e->IsA(Label::RTTI))
    {
        return;
    }
    const Util::Array<zString> parts = name.Tokenize("_");
    if (2 != parts.Size())
    {
        return;
    }
    Label* label = static_cast<Label*>(e);
    const int n = NumberAfter(parts[0], "map");
    HvMedal medal;
    if (Managers::HvAchievementManager::HasInstance())
    {
        medal = Managers::HvAchievementManager::Instance()->GetMedalOfChapter(n);
    }
    Util::Array<Ptr<Element>>& page = n <= 8 ? this->firstPageElements : this->secondPageElements;
    if (zString::MatchPattern(parts[1], "*pic*"))
    {
        AchievementPicture picture;
        picture.picture = label;
        // Only a gold value of exactly 3 counts as achieved; without the manager medal keeps its
        // default values.
        picture.achieved = 3 == medal.gold;
        if (picture.achieved)
        {
            label->SetTexture("textures:gui/achievement_map" + WithoutLetters(parts[0], "map") + ".dds");
        }
        else
        {
            label->SetTexture("textures:gui/icon_noachievement.dds");
            // Stays disabled while the big picture comes and goes, since SetPicturesEnabled passes
            // over pictures not achieved.
            label->SetEnabled(false);
        }
        label->SetDirty();
        page.Append(e);
        this->mapPictures.Append(picture);
        return;
    }
    // A name such as "map_medal1" carries no chapter number and is left as the layout has it.
    if (WithoutLetters(parts[0], "map").IsEmpty())
    {
        return;
    }
    const int k = NumberAfter(parts[1], "medal");
    label->SetTexture(HvMenuScores::MedalTexture(medal.bronze, medal.silver, medal.gold, k));
    label->SetDirty();
    page.Append(e);
}

// The two lists are shown in turn, and only the button leading to the other page is enabled, so
// paging stops at both ends.
void
HvAchievementMenu::UpdatePage()
{
    for (int i = 0; i < this->firstPageElements.Size(); i++)
    {
        this->firstPageElements[i]->SetVisible(this->firstPage);
    }
    for (int i = 0; i < this->secondPageElements.Size(); i++)
    {
        this->secondPageElements[i]->SetVisible(!this->firstPage);
    }
    if (this->nextButton.isvalid())
    {
        this->nextButton->SetEnabled(this->firstPage);
    }
    if (this->prevButton.isvalid())
    {
        this->prevButton->SetEnabled(!this->firstPage);
    }
}

// Only achieved pictures are switched; otherwise closing the big picture would enable the
// placeholders too.
void
HvAchievementMenu::SetPicturesEnabled(bool on)
{
    for (int i = 0; i < this->mapPictures.Size(); i++)
    {
        if (this->mapPictures[i].achieved)
        {
            this->mapPictures[i].picture->SetEnabled(on);
        }
    }
    if (this->rankLabel.isvalid())
    {
        this->rankLabel->SetTooltipEnabled(on);
    }
}

void
HvAchievementMenu::OnOk(Event*)
{
    ClickSound();
    ShowScreen(PlayerScreen);
}

// Shows the clicked picture large by reusing the sender's texture; a sender that is no Label
// leaves the previous texture in place. The Ok button is hidden and the achieved pictures are
// disabled until OnHidePicture reverses it.
void
HvAchievementMenu::OnClicked(Event* e)
{
    Label* sender = (e->GetSender() && e->GetSender()->IsA(Label::RTTI)) ? static_cast<Label*>(e->GetSender()) : 0;
    ClickSound();
    if (this->bigPicture.isvalid())
    {
        this->bigPicture->SetVisible(true);
        if (sender)
        {
            this->bigPicture->SetTexture(sender->GetTexture());
        }
        this->bigPicture->SetEnabled(true);
    }
    if (this->okButton.isvalid())
    {
        this->okButton->SetVisible(false);
    }
    this->SetPicturesEnabled(false);
}

void
HvAchievementMenu::OnHidePicture(Event*)
{
    if (this->bigPicture.isvalid())
    {
        this->bigPicture->SetVisible(false);
    }
    if (this->okButton.isvalid())
    {
        this->okButton->SetVisible(true);
    }
    this->SetPicturesEnabled(true);
}

void
HvAchievementMenu::OnNext(Event*)
{
    ClickSound();
    // firstPage must change before UpdatePage, which reads it for both the visibility and the
    // buttons.
    this->firstPage = false;
    this->UpdatePage();
}

void
HvAchievementMenu::OnPrev(Event*)
{
    this->firstPage = true;
    this->UpdatePage();
}
} // namespace UI
