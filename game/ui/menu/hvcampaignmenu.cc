//------------------------------------------------------------------------------
//  hvcampaignmenu.cc
//------------------------------------------------------------------------------
#include "game/ui/menu/hvcampaignmenu.h"

#include <cstdlib>

#include "engine/kernel/zfileserver2.h"
#include "foundation/core/debug.h"
#include "framework/ui/button.h"
#include "framework/ui/event.h"
#include "framework/ui/label.h"
#include "framework/ui/textlabel.h"
#include "game/managers/campaign/hvcampaignmanager.h"
#include "game/managers/campaign/hvmetahost.h"
#include "game/managers/gui/hvguimanager.h"
#include "game/ui/hvhudparts.h"
#include "game/ui/menu/hvfreeplaysetup.h"
#include "game/ui/menu/hvmenuscores.h"

// Runs the campaign screen. Open() takes the current and last chapter from the campaign manager,
// and SetupScreen() looks up the layout's elements and fills them. The rest hangs on
// selectedChapter: OnStep() changes it, UpdateChapterCircles() turns it into circles, picture and
// description, and UpdateContinueButton() then reads the chapter back from the big circle's text,
// so those two run in that order. OnStart() and OnContinue() close the screen before handing the
// chapter to the manager, and ComeBack() shows it again when the manager reports failure. Close()
// puts the picture and scales back before the element pointers are dropped.
FoundationImplementClass(UI::HvCampaignMenu, UI::HvMenuWindow);

namespace UI
{
const vector4 HvCampaignMenu::UnlockedColor(1.0f, 1.0f, 1.0f, 1.0f);
const vector4 HvCampaignMenu::LockedColor(0.5f, 0.5f, 0.5f, 1.0f);

namespace
{
const char* const MapFolder = "proj:export/maps/";

// Null while no campaign manager exists. Callers test the result, and the screen then falls back
// to chapter 1 or its last selection, the default picture and no description.
Managers::HvCampaignManager*
Campaign()
{
    return Managers::HvCampaignManager::HasInstance() ? Managers::HvCampaignManager::Instance() : 0;
}

Managers::HvGuiManager*
Gui()
{
    return Managers::HvGuiManager::HasInstance() ? Managers::HvGuiManager::Instance() : 0;
}
} // namespace

//------------------------------------------------------------------------------
HvCampaignMenu::HvCampaignMenu() :
    circles(5, 4),
    refreshCounter(0),
    lastChapter(1),
    selectedChapter(1),
    refreshPending(false),
    bigCircleScale(1.0f, 1.0f, 1.0f)
{
    this->SetResourceName("gui/campaignscreen");
    this->SetDropsUnknownEvents(true);
    this->AddLocalizedLabel("MapPicture");
    for (const char* name : { "Continue", "Start", "Exit" })
    {
        this->AddLocalizedButton(name);
    }
    this->OnEvent("Continue", &HvCampaignMenu::OnContinue);
    // The event is named "StartGame" although the button registered above is "Start". "Up" and
    // "Down" share one handler, which tells them apart by the event's name.
    this->OnEvent("StartGame", &HvCampaignMenu::OnStart);
    this->OnEvent("Exit", &HvCampaignMenu::OnExit);
    this->OnEvent("Up", &HvCampaignMenu::OnStep);
    this->OnEvent("Down", &HvCampaignMenu::OnStep);
}

HvCampaignMenu::~HvCampaignMenu()
{
    // Closing here still runs this class's own Close(), so the layout's picture and scales are
    // restored even when the window is destroyed while open.
    if (this->IsOpen())
    {
        this->Close();
    }
}

zString
HvCampaignMenu::ChapterSavePath(int chapter)
{
    zString path;
    path.Format("user:Halvane/profiles/%s/save/Chapter%i.hvs", MetaHost()->GetProfileName().Get(), chapter);
    return path;
}

// Compares the name of each .jpg in the folder, without path and extension, with the map name; the
// first match wins. The result is the folder and file name joined as they are, so the folder must
// end in a slash: "proj:export/maps/" and map "river" give "proj:export/maps/river.jpg". An empty
// result also covers an empty map name, a missing folder and no file server, and makes the caller
// use the default picture.
zString
HvCampaignMenu::FindMapPicture(const zString& folder, const zString& mapName)
{
    zFileServer2* fs = zFileServer2::HasInstance() ? zFileServer2::Instance() : 0;
    if (!fs || mapName.IsEmpty() || !fs->DirectoryExists(folder))
    {
        return zString();
    }
    const Util::Array<zString> files = fs->ListFiles(folder);
    for (int i = 0; i < files.Size(); i++)
    {
        if (!zString::MatchPattern(files[i], "*.jpg"))
        {
            continue;
        }
        zString name = files[i].ExtractFileName();
        name.StripExtension();
        if (name == mapName)
        {
            return folder + files[i].ExtractFileName();
        }
    }
    return zString();
}

//------------------------------------------------------------------------------
void
HvCampaignMenu::Open()
{
    if (this->IsOpen())
    {
        return;
    }
    // The base class opens first, because SetupScreen() looks for elements of the opened layout.
    HvMenuWindow::Open();
    if (Campaign())
    {
        this->selectedChapter = Campaign()->GetCurrentChapter();
        this->lastChapter = Campaign()->GetLastChapter();
    }
    this->SetupScreen();
}

void
HvCampaignMenu::SetupScreen()
{
    this->circles.Clear();
    for (int c = 0; c < HvMenuScores::NumCircles; c++)
    {
        // a circle the layout lacks stays empty and is skipped
        this->circles.Append(this->Find<TextLabel>(HvMenuScores::CircleName(c)));
    }
    if (this->circles[0].isvalid())
    {
        // Read before UpdateChapterCircles(), which sets this scale on the big circle again.
        // Without a big circle the value from the constructor or an earlier opening stays.
        this->bigCircleScale = this->circles[0]->GetScale();
    }
    this->mapPicture = this->Find<Label>("MapPicture");
    // The layout's own texture must be remembered before UpdateChapterCircles() replaces it; it
    // serves maps without a picture and is put back by Close().
    this->defaultMapTexture = this->mapPicture.isvalid() ? this->mapPicture->GetTexture() : zString();
    this->mapDescription = this->Find<TextLabel>("MapDescription");
    if (this->mapDescription.isvalid())
    {
        this->mapDescription->SetWordBreak(true);
    }
    this->UpdateChapterCircles();
    this->continueButton = this->Find<Button>("Continue");
    // Must follow UpdateChapterCircles(), since the button's state is worked out from the text
    // that call gave the big circle.
    this->UpdateContinueButton();
    this->refreshPending = true;
    // With one open chapter a step in either direction ends at chapter 1 again, so the arrows are
    // switched off.
    if (this->lastChapter < 2)
    {
        for (const char* name : { "MapsUp", "MapsDown" })
        {
            if (Button* b = this->Find<Button>(name))
            {
                b->SetEnabled(false);
            }
        }
    }
}

void
HvCampaignMenu::UpdateChapterCircles()
{
    const int count = Campaign() ? Campaign()->GetChapterCount() : Managers::HvCampaignManager::MaxChapters;
    // CircleChapters() fills one chapter number per circle, so the array has to hold NumCircles
    // entries.
    int chapters[HvMenuScores::NumCircles];
    HvMenuScores::CircleChapters(this->selectedChapter, count, chapters);
    for (int c = 0; c < HvMenuScores::NumCircles && c < this->circles.Size(); c++)
    {
        TextLabel* circle = this->circles[c].get_unsafe();
        if (!circle)
        {
            continue;
        }
        circle->SetText(HvMenuScores::CircleText(chapters[c]));
        // The big circle keeps its layout colour; the others show whether their chapter is open.
        // With lastChapter 3, a circle for chapter 4 is grey and one for chapter 2 white.
        if (c != HvMenuScores::BigCircle)
        {
            circle->SetColor(chapters[c] > this->lastChapter ? LockedColor : UnlockedColor);
        }
        circle->SetDirty();
    }

    zString mapName;
    // Chapters count from 1 and the manager's array from 0. An index outside the array leaves
    // mapName empty, which leads to the default picture and an empty description below.
    const int index = this->selectedChapter - 1;
    if (Campaign() && index >= 0 && index < Campaign()->GetChapters().Size())
    {
        mapName = Campaign()->GetChapters()[index].MapName;
    }
    if (this->mapPicture.isvalid())
    {
        const zString picture = FindMapPicture(MapFolder, mapName);
        this->mapPicture->SetTexture(picture.IsEmpty() ? this->defaultMapTexture : picture);
        this->mapPicture->SetDirty();
    }
    if (this->mapDescription.isvalid())
    {
        const zString key = (Campaign() && mapName.IsValid()) ? Campaign()->GetMenuDescriptionOfMap(mapName) : zString();
        // locale texts are UTF-8 already
        this->mapDescription->SetText(key.IsEmpty() ? zString() : HvParts::Localized(key.Get()));
        this->mapDescription->SetDirty();
    }
    if (this->circles.Size() > 0 && this->circles[0].isvalid())
    {
        TextLabel* big = this->circles[0].get_unsafe();
        big->SetScale(this->bigCircleScale);
        // Keeps the text for OnFrame() to set once more. An empty text neither overwrites the kept
        // one nor asks for a refresh here.
        if (big->GetText().IsValid())
        {
            this->refreshPending = true;
            this->bigCircleText = big->GetText();
        }
    }
}

void
HvCampaignMenu::UpdateContinueButton()
{
    if (!this->continueButton.isvalid())
    {
        return;
    }
    // The circle shows the chapter number less one, so the 1 is added back: text "3" means chapter
    // 4 and the file Chapter4.hvs. Without a big circle the chapter is -1 and the button stays
    // disabled.
    const int chapter = (this->circles.Size() > 0 && this->circles[0].isvalid()) ? atoi(this->circles[0]->GetText().Get()) + 1 : -1;
    bool saved = false;
    if (chapter >= 0 && zFileServer2::HasInstance())
    {
        const zString path = ChapterSavePath(chapter);
        // An empty save file counts as no save, so the size is checked as well as the existence.
        saved = zFileServer2::Instance()->FileExists(path) && zFileServer2::Instance()->GetFileSize(path) > 0;
    }
    this->continueButton->SetEnabled(saved);
}

// Drops the references to the layout's elements. Close() must finish its changes to them first, as
// it reaches them through these pointers.
void
HvCampaignMenu::ReleaseElements()
{
    this->circles.Clear();
    this->mapPicture = 0;
    this->mapDescription = 0;
    this->continueButton = 0;
}

void
HvCampaignMenu::Close()
{
    // A second call would find the pointers already released, so a closed window is left alone.
    if (!this->IsOpen())
    {
        return;
    }
    if (this->mapPicture.isvalid())
    {
        this->mapPicture->SetTexture(this->defaultMapTexture);
    }
    // every circle gets the big circle's size, so none keeps a grown one
    for (int c = 0; c < this->circles.Size(); c++)
    {
        if (this->circles[c].isvalid())
        {
            this->circles[c]->SetScale(this->bigCircleScale);
        }
    }
    this->ReleaseElements();
    HvMenuWindow::Close();
}

void
HvCampaignMenu::OnFrame()
{
    HvMenuWindow::OnFrame();
    if (!this->refreshPending)
    {
        return;
    }
    // Five frames only count up and the sixth sets the text. A step taken during the wait replaces
    // bigCircleText but does not restart the count, so the newest text is the one that appears.
    if (this->refreshCounter < 5)
    {
        this->refreshCounter++;
        return;
    }
    this->refreshPending = false;
    this->refreshCounter = 0;
    // The refresh may still be pending when the window closes; the circles are empty then and
    // nothing is set.
    if (this->circles.Size() > 0 && this->circles[0].isvalid())
    {
        this->circles[0]->SetText(this->bigCircleText);
        this->circles[0]->SetDirty();
    }
}

/// a chapter keeps its world and its saves in the profile folder: when that
/// cannot be written the player is told and stays on the campaign screen
bool
HvCampaignMenu::ProfileWritable()
{
    if (HvFreePlaySetup::CanWriteProfileFolder())
    {
        return true;
    }
    const zString why =
        zString("The profile folder '") + Core::QuotedText(HvFreePlaySetup::ProfileFolder().Get()).Get() + "' cannot be written; the chapter is not started.";
    MetaHost()->Print(why);
    // the player can mend it: one line on stderr too
    z_warning("%s\n", why.Get());
    Notify("profileNotWritable");
    return false;
}

// Tests against the number of chapters there are, not against lastChapter. That the selection
// stays among the open ones comes from OnStep() and from the manager's current chapter.
bool
HvCampaignMenu::ChapterInRange() const
{
    const int count = Campaign() ? Campaign()->GetChapterCount() : Managers::HvCampaignManager::MaxChapters;
    return this->selectedChapter >= 1 && this->selectedChapter <= count;
}

void
HvCampaignMenu::OnContinue(Event*)
{
    // The range is tested first, so an invalid selection ends silently and the message about the
    // folder appears only for a chapter that could be asked for.
    if (!this->ChapterInRange() || !ProfileWritable())
    {
        return;
    }
    ClickSound();
    if (Gui())
    {
        Gui()->CloseWindow(CampaignScreen);
        Gui()->dialoguePauseCountdown = 2;
    }
    // Close() leaves selectedChapter as it is, so it still names the chosen chapter after the
    // window was closed above.
    if (Campaign() && !Campaign()->ContinueChapter(ChapterSavePath(this->selectedChapter), this->selectedChapter, false))
    {
        this->ComeBack();
    }
}

void
HvCampaignMenu::OnStart(Event*)
{
    if (!this->ChapterInRange() || !ProfileWritable())
    {
        return;
    }
    ClickSound();
    if (Gui())
    {
        Gui()->CloseWindow(CampaignScreen);
    }
    if (Campaign() && !Campaign()->StartChapter(this->selectedChapter))
    {
        this->ComeBack();
    }
}

/// a chapter that did not start leaves the player here, told why
void
HvCampaignMenu::ComeBack()
{
    ShowScreen(CampaignScreen);
    // Both callers get here only after Campaign() returned a manager, hence no test for null.
    if (Campaign()->GetStartError().IsValid())
    {
        NotifyText(Campaign()->GetStartError());
    }
}

void
HvCampaignMenu::OnExit(Event*)
{
    ClickSound();
    ShowScreen(PlayerScreen);
}

void
HvCampaignMenu::OnStep(Event* e)
{
    // Any event other than "Up" counts as a step down. With lastChapter 3, "Up" from chapter 1
    // goes to 3 and "Down" from chapter 3 goes to 1.
    if (e->GetName() == "Up")
    {
        this->selectedChapter = this->selectedChapter >= 2 ? this->selectedChapter - 1 : this->lastChapter;
    }
    else
    {
        this->selectedChapter = this->selectedChapter + 1 <= this->lastChapter ? this->selectedChapter + 1 : 1;
    }
    ClickSound();
    this->UpdateChapterCircles();
    this->UpdateContinueButton();
}
} // namespace UI
