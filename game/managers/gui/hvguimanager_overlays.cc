//------------------------------------------------------------------------------
//  hvguimanager_overlays.cc
//  Dialogue overlays, briefing, mission statement, cavalry message and
//  the attack overlays.
//------------------------------------------------------------------------------
#include "game/managers/gui/hvguimanager.h"
#include "game/managers/gui/hvguimanager_faces.h"

#include "foundation/core/debug.h"
#include "framework/game/entity.h"
#include "game/entities/hvunit.h"
#include "game/messages/hvmessages.h"
#include "game/services/hvappservices.h"
#include "game/services/hvshellservices.h"
#include "game/services/hvsoundservices.h"
#include "game/ui/hvwindow.h"
#include "game/ui/hvwindowfaces.h"

namespace Managers
{
namespace
{
// Runs the windows that slide over a match: four dialogue overlays in the screen's corners, the
// briefing, the mission statement and two attack overlays. The dialogue and attack windows are
// built and parked beyond the screen's edge, filled through their faces, and then moved with
// SlideWindowTo. The Overlays table ties each dialogue corner to its slot, window id and height,
// and overlayShown uses the same index to remember which corner is in view. Text and picture
// setters assert that the windows of their side exist, so PrepareDialogueOverlays has to come
// first. The slots may be empty elsewhere, which is why most steps test the window or face before
// using it.
struct OverlayPlace
{
    int slot;
    int id;
    bool left;
    bool top;
    float y;
};

// top left, top right, bottom left, bottom right: the order of overlayShown
const OverlayPlace Overlays[4] = {
    { HvGuiManager::DialogOverlayTL, 19, true, true, 0.25f },
    { HvGuiManager::DialogOverlayTR, 21, false, true, 0.25f },
    { HvGuiManager::DialogOverlayBL, 20, true, false, 0.75f },
    { HvGuiManager::DialogOverlayBR, 22, false, false, 0.75f },
};

// Positions are window centres in screen fractions, 0 to 1 across. The start place lies a full
// width beyond the edge: for a width of 0.3 the centre is at -0.3 on the left or 1.3 on the right.
vector2 Parked(const OverlayPlace& o, const vector2& e)
{
    return vector2(o.left ? -e.x : 1.0f + e.x, o.y);
}

// Half the width in from the edge puts the window flush with it: for a width of 0.3 the centre is
// at 0.15 on the left, or 0.85 on the right.
vector2 SlidIn(const OverlayPlace& o, const vector2& e)
{
    return vector2(o.left ? e.x / 2.0f : 1.0f - e.x / 2.0f, o.y);
}

// On the right the window stops where its left edge meets the screen's edge, at 1.15 for a width
// of 0.3. On the left it goes on to the parked place, -0.3.
vector2 SlidOut(const OverlayPlace& o, const vector2& e)
{
    return vector2(o.left ? -e.x : 1.0f + e.x / 2.0f, o.y);
}

zString DialogueMusic()
{
    return HvShellServices::HasInstance() ? HvShellServices::Instance()->GetChapterDialogueMusic() : zString();
}

const float AttackY = 0.4f;
} // namespace

// The result indexes both Overlays and overlayShown, so the two must keep the same order. The
// table holds all four side and height pairs, so the search finds its row: right and bottom
// (false, false) gives 3.
int
HvGuiManager::OverlayIndex(bool leftSide, bool top)
{
    for (int i = 0; i < 4; i++)
    {
        if (Overlays[i].left == leftSide && Overlays[i].top == top)
        {
            return i;
        }
    }
    return 0;
}

int
HvGuiManager::OverlaySlot(bool leftSide, bool top)
{
    return Overlays[OverlayIndex(leftSide, top)].slot;
}

//------------------------------------------------------------------------------
void
HvGuiManager::AssertSideOverlays(bool leftSide) const
{
    // Both windows of the side are required, even if the caller goes on to touch just one of them.
    if (leftSide)
    {
        z_assert(this->slots[DialogOverlayTL].isvalid());
        z_assert(this->slots[DialogOverlayBL].isvalid());
    }
    else
    {
        z_assert(this->slots[DialogOverlayTR].isvalid());
        z_assert(this->slots[DialogOverlayBR].isvalid());
    }
}

void
HvGuiManager::PrepareDialogueOverlays()
{
    // The briefing is built along with the overlays because ShowBriefing and ShowChapterEvaluation
    // read its slot right after this call.
    this->Ensure(Briefing);
    for (const OverlayPlace& o : Overlays)
    {
        UI::HvWindow* w = this->Ensure(o.slot);
        if (!w)
        {
            continue;
        }
        // The face has to know its side and height before the window is first opened here.
        if (UI::HvDialogOverlayFace* face = dynamic_cast<UI::HvDialogOverlayFace*>(w))
        {
            face->SetLeft(o.left);
            face->SetTop(o.top);
        }
        if (!w->IsOpen())
        {
            w->Open();
        }
        if (UI::HvMoveableWindow* m = this->Moveable(o.slot))
        {
            // Placed at once, without a slide, so that the next SlideInDialogueOverlay starts from
            // outside the screen.
            m->PlaceAt(Parked(o, m->GetExtent()));
        }
    }
}

// The bottom overlay gets the text in either case; alsoTop adds the top one. Neither is moved
// here: SlideInDialogueOverlay brings one into view.
void
HvGuiManager::SetDialogueText(const zString& text, bool leftSide, bool alsoTop)
{
    const int topSlot = OverlaySlot(leftSide, true);
    const int bottomSlot = OverlaySlot(leftSide, false);
    this->AssertSideOverlays(leftSide);
    if (alsoTop)
    {
        if (UI::HvDialogOverlayFace* face = this->Face<UI::HvDialogOverlayFace>(topSlot))
        {
            face->SetText(text);
        }
    }
    if (UI::HvDialogOverlayFace* face = this->Face<UI::HvDialogOverlayFace>(bottomSlot))
    {
        face->SetText(text);
    }
}

void
HvGuiManager::SetDialoguePicture(const zString& characterName, bool leftSide, bool top)
{
    this->AssertSideOverlays(leftSide);
    if (UI::HvDialogOverlayFace* face = this->Face<UI::HvDialogOverlayFace>(OverlaySlot(leftSide, top)))
    {
        face->SetPicture(characterName);
    }
}

void
HvGuiManager::SlideInDialogueOverlay(bool leftSide, bool top)
{
    // The overlay in view leaves first, which keeps at most one flag of overlayShown set. This
    // must come before the new flag is set, or the call could take back the very overlay being
    // shown.
    this->SlideOutDialogueOverlay();
    const int index = OverlayIndex(leftSide, top);
    const OverlayPlace& o = Overlays[index];
    // The flag is set even without a movable window, so that the next slide-out still has an entry
    // to clear.
    this->overlayShown[index] = true;
    if (UI::HvMoveableWindow* m = this->Moveable(o.slot))
    {
        this->SlideWindowTo(o.id, SlidIn(o, m->GetExtent()), 0.5f);
    }
}

void
HvGuiManager::SlideOutDialogueOverlay()
{
    // top right, bottom right, top left, bottom left
    static const int order[4] = { 1, 3, 0, 2 };
    // The first shown overlay found is the one sent out, and the loop ends there, so one call
    // clears at most one flag. With nothing shown the call does nothing.
    for (int index : order)
    {
        if (this->overlayShown[index])
        {
            const OverlayPlace& o = Overlays[index];
            this->overlayShown[index] = false;
            if (UI::HvMoveableWindow* m = this->Moveable(o.slot))
            {
                // Leaving takes 0.2 against 0.5 for coming in, so the old overlay makes room
                // quickly for the new one.
                this->SlideWindowTo(o.id, SlidOut(o, m->GetExtent()), 0.2f);
            }
            return;
        }
    }
}

// The message uses the top right dialogue overlay. The sender's name selects the picture, and
// HideCavalryMessage is the counterpart that slides the overlay out and brings the HUD back.
void
HvGuiManager::ShowCavalryMessage(const zString& senderName, const zString& message)
{
    UI::HvWindow* w = this->Ensure(DialogOverlayTR);
    if (w)
    {
        if (UI::HvDialogOverlayFace* face = dynamic_cast<UI::HvDialogOverlayFace*>(w))
        {
            face->SetLeft(false);
        }
        if (!w->IsOpen())
        {
            w->Open();
        }
        if (UI::HvMoveableWindow* m = this->Moveable(DialogOverlayTR))
        {
            // The same place Parked gives for the top right row: a full width beyond the right
            // edge, at height 0.25.
            m->PlaceAt(vector2(1.0f + m->GetExtent().x, 0.25f));
        }
    }
    this->HideHud();
    // Both right-hand slots are tested because SetDialogueText and SetDialoguePicture assert the
    // pair. The HUD is already hidden at this point, so HideCavalryMessage is still needed after
    // an early return.
    if (!this->slots[DialogOverlayTR].isvalid() || !this->slots[DialogOverlayBR].isvalid())
    {
        // the overlay windows are not built: nothing to show the message in
        return;
    }
    this->SetDialogueText(message, false, true);
    this->SetDialoguePicture(senderName, false, true);
    this->SlideInDialogueOverlay(false, true);
}

void
HvGuiManager::HideCavalryMessage()
{
    this->SlideOutDialogueOverlay();
    this->RestoreHud();
}

void
HvGuiManager::ShowBriefing(bool withMusic, bool showStatementBackground, const zString& statementBackground)
{
    if (withMusic && HvSoundServices::HasInstance())
    {
        HvSoundServices* sound = HvSoundServices::Instance();
        // The GUI music and the dialogue music share the music category; the first is stopped
        // before the second starts, so that they do not play over each other.
        if (sound->IsPlaying("guiMusic", HvSoundServices::MusicCategory))
        {
            sound->StopSound("guiMusic", HvSoundServices::MusicCategory);
        }
        sound->PlaySound(DialogueMusic(), HvSoundServices::MusicCategory);
    }
    this->dialoguePause = true;
    this->dialoguePauseCountdown = 2;
    // Must run before the briefing slot is read, since it is what fills that slot.
    this->PrepareDialogueOverlays();
    UI::HvWindow* briefing = this->slots[Briefing].get_unsafe();
    if (!briefing)
    {
        return;
    }
    if (UI::HvBriefingFace* face = dynamic_cast<UI::HvBriefingFace*>(briefing))
    {
        // A briefing opened without music is the one whose statement is marked as pending. Both
        // settings are made before Open.
        face->SetStatementPending(!withMusic);
        face->SetStatementBackground(showStatementBackground, statementBackground);
    }
    briefing->Open();
}

// Undoes ShowBriefing and the evaluation: stops the chapter's dialogue music if it is playing,
// asks the window to close, clears the pause flags and lifts both pauses held by the application
// services.
void
HvGuiManager::CloseBriefing()
{
    const zString music = DialogueMusic();
    // Only the chapter's own dialogue music is stopped; any other music goes on. A chapter that
    // names no music skips the lookup.
    if (!music.IsEmpty() && HvSoundServices::HasInstance()
        && HvSoundServices::Instance()->IsPlaying(music, HvSoundServices::MusicCategory))
    {
        HvSoundServices::Instance()->StopSound(music, HvSoundServices::MusicCategory);
    }
    this->CloseWindow(23);
    if (this->slots[Briefing].isvalid())
    {
        this->slots[Briefing]->RequestClose();
    }
    this->dialoguePause = false;
    this->debriefingShown = false;
    // The slot is emptied after the close request, which still needs the window.
    // ShowChapterEvaluation tests this slot and prepares the windows anew when it finds it empty.
    this->slots[Briefing] = 0;
    if (HvAppServices::HasInstance())
    {
        HvAppServices::Instance()->RequestPauseForDialoges(false);
        HvAppServices::Instance()->RequestGamePause(false);
        HvAppServices::Instance()->EndMatchOpening();
    }
}

void
HvGuiManager::CreateMissionStatement()
{
    // The test keeps a window that already exists from being listed a second time.
    if (!this->slots[MissionStatement].isvalid())
    {
        this->List(this->Ensure(MissionStatement));
    }
}

void
HvGuiManager::ShowMissionStatement(const zString& text)
{
    this->CreateMissionStatement();
    UI::HvWindow* w = this->slots[MissionStatement].get_unsafe();
    if (!w)
    {
        return;
    }
    // A statement that is already open is kept open and just gets the new text.
    if (!w->IsOpen())
    {
        w->Open();
    }
    if (UI::HvTextWindowFace* face = dynamic_cast<UI::HvTextWindowFace*>(w))
    {
        face->SetText(text);
    }
}

void
HvGuiManager::ShowChapterEvaluation(bool won)
{
    // The slot is empty when no briefing came before or CloseBriefing has dropped it. An existing
    // window is reused, which leaves the dialogue overlays where they are.
    if (!this->slots[Briefing].isvalid())
    {
        this->PrepareDialogueOverlays();
    }
    this->dialoguePause = true;
    if (UI::HvBriefingFace* face = this->Face<UI::HvBriefingFace>(Briefing))
    {
        face->ShowEvaluation(won);
    }
}

/**
    Without a briefing window that opens nothing waits for its close.
*/
void
HvGuiManager::ShowDebriefing(bool won)
{
    this->ShowChapterEvaluation(won);
    const UI::HvWindow* briefing = this->slots[Briefing].get_unsafe();
    // Read after the evaluation has been shown, so it records whether the window really is open.
    // CloseBriefing clears it again.
    this->debriefingShown = briefing && briefing->IsOpen();
}

// Idle means that no overlay is in view and none is still moving. The flag drops as soon as a
// slide-out begins, so the flags alone would report idle while the window is still on its way out.
bool
HvGuiManager::AreDialogueOverlaysIdle() const
{
    for (const OverlayPlace& o : Overlays)
    {
        // A single missing window counts as idle at once, so that a caller waiting for this answer
        // is not held up by overlays that were never built.
        if (!this->slots[o.slot].isvalid())
        {
            return true;
        }
    }
    for (int i = 0; i < 4; i++)
    {
        if (this->overlayShown[i])
        {
            return false;
        }
    }
    for (const OverlayPlace& o : Overlays)
    {
        UI::HvMoveableWindow* m = this->Moveable(o.slot);
        if (m && m->IsSliding())
        {
            return false;
        }
    }
    return true;
}

//------------------------------------------------------------------------------
void
HvGuiManager::ResetAttackOverlays()
{
    // Both old windows are dropped before either new one is made. Within a pass the order matters:
    // Close and Unlist need the window, so the slot is emptied last, and Ensure in the second loop
    // then finds it free.
    for (int slot : { AttackOverlayL, AttackOverlayR })
    {
        if (this->slots[slot].isvalid())
        {
            this->slots[slot]->Close();
        }
        this->Unlist(this->slots[slot].get_unsafe());
        this->slots[slot] = 0;
    }
    for (int slot : { AttackOverlayL, AttackOverlayR })
    {
        UI::HvWindow* w = this->Ensure(slot);
        if (!w)
        {
            continue;
        }
        const bool left = AttackOverlayL == slot;
        if (UI::HvAttackOverlayFace* face = dynamic_cast<UI::HvAttackOverlayFace*>(w))
        {
            face->SetLeft(left);
        }
        w->Open();
        if (UI::HvMoveableWindow* m = this->Moveable(slot))
        {
            const float ex = m->GetExtent().x;
            // Half a width beyond the edge is just out of view: for a width of 0.3 the centre is
            // at -0.15 on the left or 1.15 on the right.
            m->PlaceAt(vector2(left ? -ex / 2.0f : 1.0f + ex / 2.0f, AttackY));
        }
    }
}

/**
    The overlays' height: 0.4, or lower where the right one would lie on
    the info window shown at the right edge, so that neither hides the
    other; never below the screen.
*/
float
HvGuiManager::AttackOverlayHeight()
{
    UI::HvMoveableWindow* overlay = this->Moveable(AttackOverlayR);
    UI::HvMoveableWindow* info = this->Moveable(InfoWindow);
    if (!overlay || !info || !info->IsOpen() || !info->IsVisible() || !info->IsOnScreen())
    {
        return AttackY;
    }
    const vector2 half = overlay->GetExtent() * 0.5f;
    // A sliding info window is judged by where it will come to rest, so the overlays do not have
    // to move again once it arrives.
    const vector2 at = info->IsSliding() ? info->GetSlideTarget() : info->GetPosition();
    const vector2 infoHalf = info->GetExtent() * 0.5f;
    const bool sideBySide = at.x + infoHalf.x > 1.0f - 2.0f * half.x;
    const float infoBottom = at.y + infoHalf.y;
    // The height stays at 0.4 if the info window ends left of the overlay's column, starts below
    // the overlay or ends above it. Windows that merely touch do not count as overlapping.
    if (!sideBySide || at.y - infoHalf.y >= AttackY + half.y || infoBottom <= AttackY - half.y)
    {
        return AttackY;
    }
    // with a gap, so that the two frames do not run into one
    return z_min(infoBottom + 0.01f + half.y, 1.0f - half.y);
}

void
HvGuiManager::ShowAttackOverlays(Game::HvUnit* attacker, Game::HvUnit* defender)
{
    if (!this->slots[AttackOverlayL].isvalid() || !this->slots[AttackOverlayR].isvalid())
    {
        this->ResetAttackOverlays();
    }
    Game::HvUnit* left = attacker;
    Game::HvUnit* right = defender;
    // A unit whose Owner is 2 is shown on the right even when it attacks, so each player keeps a
    // fixed side. Without an attacker the order stays as passed.
    if (attacker && 2 == attacker->GetInt(Game::HvUnit::Owner))
    {
        left = defender;
        right = attacker;
    }
    struct Side
    {
        int slot;
        int id;
        Game::HvUnit* unit;
        Game::HvUnit* other;
        bool isLeft;
    };
    const Side sides[2] = { { AttackOverlayL, 16, left, right, true }, { AttackOverlayR, 17, right, left, false } };
    // Worked out once for both sides, so that the two overlays stand level.
    const float y = this->AttackOverlayHeight();
    for (const Side& side : sides)
    {
        UI::HvMoveableWindow* m = this->Moveable(side.slot);
        if (!m)
        {
            continue;
        }
        const float ex = m->GetExtent().x;
        vector2 target;
        if (side.unit)
        {
            const vector2 at = m->GetPosition();
            // A shown overlay has its centre inside the screen, a parked one outside. Only the
            // parked one may jump to the new height unseen; one in view slides there from where it
            // stands.
            if (at.x < 0.0f || at.x > 1.0f)
            {
                // parked: it slides in level, at its new height
                m->PlaceAt(vector2(at.x, y));
            }
            target = vector2(side.isLeft ? ex / 2.0f : 1.0f - ex / 2.0f, y);
            if (UI::HvAttackOverlayFace* face = this->Face<UI::HvAttackOverlayFace>(side.slot))
            {
                face->ShowUnit(side.unit);
                // Once the unit's attack flag is set, the exchange computed earlier is left as it
                // is, so the damage on show is not worked out again.
                if (!side.unit->GetAttackFlag())
                {
                    face->ComputeExchange(side.unit, side.other);
                }
                // The count-down stays off until StartOverlayCountDown turns it on.
                face->SetCountDownEnabled(false);
            }
        }
        else
        {
            // A side without a unit goes back to its parked place, so passing null for both units
            // sends both overlays out.
            target = vector2(side.isLeft ? -ex / 2.0f : 1.0f + ex / 2.0f, y);
        }
        this->SlideWindowTo(side.id, target, 0.5f);
    }
}

// Sends the damage that the chosen overlay's face holds, so the exchange must have been computed
// first, by ShowAttackOverlays or PrepareOverlayDamage. The message is delivered synchronously:
// the target has handled it when this returns.
void
HvGuiManager::SendOverlayDamage(bool leftOverlay, Game::Entity* target)
{
    UI::HvAttackOverlayFace* face = this->Face<UI::HvAttackOverlayFace>(leftOverlay ? AttackOverlayL : AttackOverlayR);
    if (!face || !target)
    {
        return;
    }
    Ptr<Message::HvSetDamageMessage> msg = Message::HvSetDamageMessage::Create();
    msg->damage = face->GetDamage();
    target->SendSync(msg.get_unsafe());
}

bool
HvGuiManager::IsOverlayCountDownDone(bool leftOverlay) const
{
    // without the overlay windows there is no count-down to wait for
    UI::HvAttackOverlayFace* face = this->Face<UI::HvAttackOverlayFace>(leftOverlay ? AttackOverlayL : AttackOverlayR);
    return face ? face->IsCountDownDone() : true;
}

void
HvGuiManager::StartOverlayCountDown(bool leftOverlay)
{
    if (UI::HvAttackOverlayFace* face = this->Face<UI::HvAttackOverlayFace>(leftOverlay ? AttackOverlayL : AttackOverlayR))
    {
        face->SetCountDownEnabled(true);
    }
}

// Computes the exchange for one overlay without showing a unit or sliding the window, so that a
// following SendOverlayDamage has a current value.
void
HvGuiManager::PrepareOverlayDamage(bool leftOverlay, Game::HvUnit* unit, Game::HvUnit* other)
{
    if (UI::HvAttackOverlayFace* face = this->Face<UI::HvAttackOverlayFace>(leftOverlay ? AttackOverlayL : AttackOverlayR))
    {
        face->ComputeExchange(unit, other);
    }
}
} // namespace Managers
