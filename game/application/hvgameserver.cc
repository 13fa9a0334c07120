//------------------------------------------------------------------------------
//  hvgameserver.cc
//------------------------------------------------------------------------------
#include "game/application/hvgameserver.h"
#include "game/services/hvmanagerservices.h"
#include "game/messages/hvmessages.h"
#include "framework/game/entity.h"
#include "framework/input2/inputserver.h"
#include "framework/input2/keyboard.h"
#include "framework/managers/timemanager.h"

namespace Game
{
FoundationImplementClass(Game::HvGameServer, Game::Server);

namespace
{
const int EscapeKey = 10;
const int PKey = 137;

// The phase query until SetGamePhaseQuery installs another. Phase 0 is neither a match nor an
// opening or closing window, so with it the Escape and P keys do nothing and both pause requests
// are ignored.
int
NoPhase()
{
    return 0;
}

bool
KeyboardWentDown(int keyCode)
{
    // A program without an input server, or one without a keyboard, simply reports no key.
    if (!Input2::InputServer::HasInstance())
    {
        return false;
    }
    const Ptr<Input2::Keyboard>& kb = Input2::InputServer::Instance()->GetKeyboard();
    return kb.isvalid() && kb->KeyWentDown((Input2::Key::Code)keyCode);
}

/// the entity manager by its exact class name; derived classes run on
bool
IsEntityManager(const Manager* m)
{
    return m->GetClassName() == "Managers::EntityManager";
}

bool
InMatch(int phase)
{
    return 3 == phase || 4 == phase;
}
} // namespace

int (*HvGameServer::GamePhase)() = NoPhase;
bool (*HvGameServer::KeyWentDown)(int) = KeyboardWentDown;

//------------------------------------------------------------------------------
HvGameServer::HvGameServer() :
    gamePaused(false),
    dialoguePaused(false)
{
}

HvGameServer::~HvGameServer()
{
}

HvGameServer*
HvGameServer::Instance()
{
    Server* s = Server::Instance();
    // The framework's server may be of another class, and the cast below is only valid after this
    // test. Callers that are not sure ask HasInstance first, which makes the same test without
    // asserting.
    z_assert(s->IsA(HvGameServer::RTTI));
    return (HvGameServer*)s;
}

bool
HvGameServer::HasInstance()
{
    return Server::HasInstance() && Server::Instance()->IsA(HvGameServer::RTTI);
}

//------------------------------------------------------------------------------
void
HvGameServer::OnFrame()
{
    // The count is taken once for the first two loops, so a manager appended during them gets no
    // begin-frame or frame call in this pass. The end-frame loop reads the size afresh and does
    // reach it.
    const int num = this->managers.Size();
    for (int i = 0; i < num; i++)
    {
        // The pause flag is read for each manager, so a pause requested by an earlier manager
        // already holds back the entity manager later in the same loop.
        if (!(this->gamePaused && IsEntityManager(this->managers[i])))
        {
            this->managers[i]->OnBeginFrame();
        }
    }
    for (int i = 0; i < num; i++)
    {
        if (!(this->gamePaused && IsEntityManager(this->managers[i])))
        {
            this->managers[i]->OnFrame();
        }
    }
    for (int i = 0; i < this->managers.Size(); i++)
    {
        this->managers[i]->OnEndFrame();
    }

    // Without input services the keys count as locked.
    if (!HvInputServices::HasInstance() || HvInputServices::Instance()->GetKeysLocked())
    {
        return;
    }
    // The phase is read after the managers have run, so a match that began or ended in this frame
    // is judged by its new phase.
    const bool inMatch = InMatch(GamePhase());
    HvGuiServices* gui = HvGuiServices::HasInstance() ? HvGuiServices::Instance() : 0;
    if (KeyWentDown(EscapeKey))
    {
        if (inMatch && gui)
        {
            gui->ToggleIngameMenu();
        }
    }
    else if (KeyWentDown(PKey))
    {
        if (inMatch && gui)
        {
            gui->TogglePause();
        }
    }
}

//------------------------------------------------------------------------------
void
HvGameServer::Save()
{
    for (int i = 0; i < this->managers.Size(); i++)
    {
        this->managers[i]->OnSave();
    }
    if (this->worldHooks)
    {
        this->worldHooks->SaveGlobalAttributes();
    }
}

//------------------------------------------------------------------------------
void
HvGameServer::RequestGamePause(bool pause)
{
    // While a pausing menu is open neither a pause nor a resume gets through, so a window that
    // becomes active again cannot start the match behind the menu. A menu must therefore ask for
    // its pause before it counts as open, and for the resume once it has closed.
    if (HvGuiServices::HasInstance() && HvGuiServices::Instance()->IsPausingMenuOpen())
    {
        return;
    }
    if (!InMatch(GamePhase()))
    {
        return;
    }
    // Only a change is logged, but the input reset below runs on each accepted pause request, also
    // on a repeated one.
    if (pause != this->gamePaused)
    {
        z_printf("HvGameServer: the game %s\n", pause ? "is paused" : "goes on");
    }
    this->gamePaused = pause;
    if (pause)
    {
        // Camera buttons and mouse capture held at this moment are released, so that they do not
        // carry on through the pause. No camera or no input server just skips that part.
        Entity* camera = HvInputServices::HasInstance() ? HvInputServices::Instance()->GetActiveCamera() : 0;
        if (camera)
        {
            Ptr<Message::HvResetCamButtons> msg = Message::HvResetCamButtons::Create();
            camera->SendSync(msg);
        }
        if (Input2::InputServer::HasInstance())
        {
            Input2::InputServer::Instance()->ClearMouseCapture();
        }
    }
}

//------------------------------------------------------------------------------
void
HvGameServer::RequestPauseForDialoges(bool pause)
{
    const int phase = GamePhase();
    if (2 != phase && 5 != phase)
    {
        return;
    }
    // The flag is set before the time manager is looked for, so IsDialoguePaused answers correctly
    // even when there are no clocks to stop.
    this->dialoguePaused = pause;
    if (!Managers::TimeManager::HasInstance())
    {
        return;
    }
    Managers::TimeManager* tm = Managers::TimeManager::Instance();
    // Other clocks keep running, and a clock that is not found is skipped. The request is not
    // compared with the previous state: two pauses in a row call Pause twice on each clock.
    for (const char* name : { "Game::GameTimeSource", "Game::SystemTimeSource", "Game::InputTimeSource" })
    {
        TimeSource* ts = tm->FindTimeSource(name);
        if (ts)
        {
            if (pause)
            {
                ts->Pause();
            }
            else
            {
                ts->Continue();
            }
        }
    }
}
} // namespace Game
