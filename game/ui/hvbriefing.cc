//------------------------------------------------------------------------------
//  hvbriefing.cc
//------------------------------------------------------------------------------
#include "game/ui/hvbriefing.h"

#include "framework/input2/inputserver.h"
#include "framework/input2/keyboard.h"
#include "framework/locale/localeserver.h"
#include "framework/ui/canvas.h"
#include "framework/ui/event.h"
#include "framework/ui/label.h"
#include "framework/ui/textlabel.h"
#include "game/managers/campaign/hvcampaignmanager.h"
#include "game/managers/campaign/hvfreeplaymanager.h"
#include "game/managers/gui/hvguimanager.h"
#include "game/services/hvappservices.h"
#include "game/services/hvsessionservices.h"
#include "game/services/hvsoundservices.h"

// Connects the briefing's page logic with the window, the GUI manager and the locale, sound and
// input services. Opening loads either a campaign chapter's lists or a single mission text into
// the page object, and clicks and keys then turn or skip pages there. The page object answers
// through the sink methods in the second half, which forward dialogue and statement calls to the
// GUI manager and change the backdrop's own elements directly. The lists are loaded while
// preparing, so anything that shows a page has to prepare first.
FoundationImplementClass(UI::HvBriefing, UI::HvMoveableWindow);

namespace UI
{
namespace
{
// Null while there is no GUI manager; the sink methods that forward to it then mostly do nothing.
Managers::HvGuiManager*
Gui()
{
    return Managers::HvGuiManager::HasInstance() ? Managers::HvGuiManager::Instance() : 0;
}

// Without a locale server the key itself is returned, so the text shown is the raw key.
zString
Locale(const zString& key)
{
    return Locale::LocaleServer::HasInstance() ? Locale::LocaleServer::Instance()->GetLocaleText(key) : key;
}

bool
KeyWentDown(Input2::Key::Code key)
{
    return Input2::InputServer::HasInstance() && Input2::InputServer::Instance()->GetKeyboard().isvalid()
        && Input2::InputServer::Instance()->GetKeyboard()->KeyWentDown(key);
}
} // namespace

// Hands itself to the page object as its sink while still under construction. This works because
// that constructor merely stores the pointer.
HvBriefing::HvBriefing() :
    pages(this)
{
    this->SetResourceName("gui/dialog_background");
    // behind the dialogue overlays, which sit in the default layer
    this->SetLayerName("Back");
}

HvBriefing::~HvBriefing()
{
}

// Gives null when there is no canvas, no such element or an element of another type. The type test
// is what permits the static cast.
Label*
HvBriefing::Find(const char* name) const
{
    Element* e = this->GetCanvas() ? this->GetCanvas()->FindChildElement(name) : 0;
    return (e && e->IsA(Label::RTTI)) ? static_cast<Label*>(e) : 0;
}

// Preparing does nothing on an open window, so a second call keeps the lists and shows the current
// page again.
void
HvBriefing::Open()
{
    this->Prepare();
    this->pages.ShowPage();
}

void
HvBriefing::Close()
{
    // Comes before the test for an open window, so the music stops even if the backdrop is already
    // closed.
    if (HvSoundServices::HasInstance() && HvSoundServices::Instance()->IsPlaying("guiMusic", HvSoundServices::MusicCategory))
    {
        HvSoundServices::Instance()->StopSound("guiMusic", HvSoundServices::MusicCategory);
    }
    if (this->IsOpen())
    {
        HvMoveableWindow::Close();
    }
}

void
HvBriefing::Prepare()
{
    if (this->IsOpen())
    {
        return;
    }
    HvMoveableWindow::Open();
    this->SetDraggable(false);
    this->PlaceAt(vector2(0.5f, 0.5f));
    // Needs the canvas for the hint element, hence after the base class has opened the window.
    this->LoadTexts();
}

void
HvBriefing::LoadTexts()
{
    Element* info = this->GetCanvas() ? this->GetCanvas()->FindChildElement("infoText") : 0;
    if (info && info->IsA(TextLabel::RTTI))
    {
        // a locale text, UTF-8 already
        static_cast<TextLabel*>(info)->SetText(Locale("continueDialogHelp"));
    }
    const zString sessionType = HvSessionServices::HasInstance() ? HvSessionServices::Instance()->GetSessionType()
                                                                 : zString();
    // Any other type counts as free play, and so does the empty one used when there are no session
    // services.
    if (sessionType != "Campaign")
    {
        HvFreeMapInfo map;
        if (Managers::HvFreeplayManager::HasInstance())
        {
            Managers::HvFreeplayManager* free = Managers::HvFreeplayManager::Instance();
            map = free->GetMapInfo(free->GetCurrentMap());
        }
        const bool english = HvAppServices::HasInstance() && HvAppServices::Instance()->IsEnglish();
        // The English text is taken only if the application is English and the map has one;
        // otherwise the general mission text is used. Loading it also marks the statement as
        // pending, so a later frame shows it and the page call in Open() does nothing.
        this->pages.LoadStatementOnly(english && map.MissionTextEn.IsValid() ? map.MissionTextEn : map.MissionText);
        if (info)
        {
            info->SetVisible(false);
        }
        return;
    }
    HvChapter chapter;
    if (Managers::HvCampaignManager::HasInstance())
    {
        Managers::HvCampaignManager* campaign = Managers::HvCampaignManager::Instance();
        chapter = campaign->GetChapter(campaign->GetCurrentChapterId());
    }
    // Mission and briefing are locale keys and are looked up, while speakers, backgrounds and
    // positions are passed on as they are. An empty key stays an empty text, which the page logic
    // takes as "no mission statement".
    this->pages.LoadChapter(chapter.MissionText.IsValid() ? Locale(chapter.MissionText) : zString(),
                            chapter.BriefingText.IsValid() ? Locale(chapter.BriefingText) : zString(),
                            chapter.BriefingSpeaker, chapter.DialogBackground, chapter.DialogPosition);
    // A statement marked as pending before opening means that no pages will be turned, so the hint
    // about continuing is hidden.
    if (info && this->pages.IsStatementPending())
    {
        info->SetVisible(false);
    }
}

void
HvBriefing::SetStatementBackground(bool show, const zString& texture)
{
    this->pages.SetStatementBackground(show, texture);
}

void
HvBriefing::ShowEvaluation(bool won)
{
    if (this->IsOpen())
    {
        return;
    }
    if (HvSoundServices::HasInstance())
    {
        HvSoundServices* sound = HvSoundServices::Instance();
        sound->StopJingle();
        sound->PlaySound(won ? "bgm_evaluation_pos" : "bgm_evaluation_neg", HvSoundServices::MusicCategory);
    }
    // Prepares instead of calling Open(), which would show the first briefing page before the
    // evaluation starts.
    this->Prepare();
    this->pages.StartEvaluation(won);
}

bool
HvBriefing::HandleEvent(Event* e)
{
    if (e->GetName() == "backGround")
    {
        this->pages.Advance();
        return true;
    }
    return false;
}

void
HvBriefing::OnFrame()
{
    // Runs before the keys are read, so a pending statement is handled ahead of a page turn in the
    // same frame.
    this->pages.Frame();
    if (KeyWentDown(Input2::Key::Space))
    {
        this->pages.Advance();
    }
    else if (KeyWentDown(Input2::Key::Escape))
    {
        if (Input2::InputServer::HasInstance())
        {
            // Clears the input state so that code reading the keyboard later does not see the same
            // Escape press again.
            Input2::InputServer::Instance()->Reset();
        }
        this->pages.Skip();
    }
    HvMoveableWindow::OnFrame();
}

//------------------------------------------------------------------------------
void
HvBriefing::SetDialogueText(const zString& text, bool left, bool top)
{
    if (Gui())
    {
        Gui()->SetDialogueText(text, left, top);
    }
}

void
HvBriefing::SetDialoguePicture(const zString& name, bool left, bool top)
{
    if (Gui())
    {
        Gui()->SetDialoguePicture(name, left, top);
    }
}

void
HvBriefing::SlideInDialogueOverlay(bool left, bool top)
{
    if (Gui())
    {
        Gui()->SlideInDialogueOverlay(left, top);
    }
}

void
HvBriefing::SlideOutDialogueOverlay()
{
    if (Gui())
    {
        Gui()->SlideOutDialogueOverlay();
    }
}

// "none" makes the picture and borders transparent and leaves the old texture in place. Their
// visibility is a separate matter, handled by ShowStatementBackground. A name such as "desert"
// loads "textures:backgrounds/desert.dds".
void
HvBriefing::SetBackground(const zString& name)
{
    Label* background = this->Find("backGround");
    Label* borders[2] = { this->Find("borderLeft"), this->Find("borderRight") };
    const bool none = name == "none";
    if (background)
    {
        background->SetColor(vector4(1.0f, 1.0f, 1.0f, none ? 0.0f : 1.0f));
        if (!none)
        {
            background->SetTexture(zString("textures:backgrounds/") + name + ".dds");
        }
        background->SetDirty();
    }
    for (Label* border : borders)
    {
        if (border)
        {
            border->SetColor(vector4(0.0f, 0.0f, 0.0f, none ? 0.0f : 1.0f));
        }
    }
}

/**
    The page hint belongs to the backdrop: over the world it would lie
    unreadable across the map and its pieces.
*/
void
HvBriefing::ShowStatementBackground(bool show, const zString& texture)
{
    const char* names[] = { "backGround", "borderLeft", "borderRight" };
    for (const char* name : names)
    {
        if (Label* l = this->Find(name))
        {
            l->SetVisible(show);
        }
    }
    if (Element* info = this->GetCanvas() ? this->GetCanvas()->FindChildElement("infoText") : 0)
    {
        info->SetVisible(show);
    }
    if (Label* background = this->Find("backGround"))
    {
        // An empty name keeps the picture of the last page.
        if (texture.IsValid())
        {
            background->SetTexture(texture);
        }
        background->SetDirty();
    }
}

void
HvBriefing::ShowMissionStatement(const zString& text)
{
    if (Gui())
    {
        Gui()->ShowMissionStatement(text);
    }
}

// The GUI manager does the closing if it exists; otherwise the window asks for its own.
void
HvBriefing::CloseBriefing()
{
    if (Gui())
    {
        Gui()->CloseBriefing();
    }
    else
    {
        this->RequestClose();
    }
}

// The order is speakers, texts, positions, backgrounds, in both variants. Without a locale server,
// counts of 3, 4, 4 and 4 give "story_fehler3 4 4 4".
void
HvBriefing::ReportListLengths(int speakers, int texts, int positions, int backgrounds)
{
    zString text;
    if (Locale::LocaleServer::HasInstance())
    {
        text = Locale::LocaleServer::Instance()->GetLocaleTextArgs(
            "story_fehler{0:i} {1:i} {2:i} {3:i}", { speakers, texts, positions, backgrounds });
    }
    else
    {
        text.Format("story_fehler%d %d %d %d", speakers, texts, positions, backgrounds);
    }
    if (Gui())
    {
        Gui()->ShowMessageBox(text, false);
    }
}

// Without a GUI manager there is nothing to wait for. Returning false here would hold a pending
// statement back for good.
bool
HvBriefing::AreDialogueOverlaysIdle()
{
    return !Gui() || Gui()->AreDialogueOverlaysIdle();
}
} // namespace UI
