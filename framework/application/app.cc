//------------------------------------------------------------------------------
//  app.cc
//------------------------------------------------------------------------------
#include "framework/application/app.h"
#include "framework/attr/attributedefinition.h"
#include "framework/foundation/server.h"
#include "framework/input2/inputserver.h"
#include "framework/script/scriptserver.h"
#include "framework/zephra3/zephra3runtime.h"
#include "engine/gfx2/zwindowhandler.h"
#include "foundation/core/sysfunc.h"
#include "platform/console/stdio.h"
#include "platform/file/file.h"
#include "platform/system/messagebox.h"
#include <cstdlib>
#include <string>
#include <vector>

namespace Application
{
// Runs the program from start to shutdown. Open checks the data folder, then sets up servers,
// managers and state handlers in that order; Run gives the current state handler one call per
// frame and switches states; Close takes everything down in the opposite order. A set-up step that
// cannot go on calls Refuse, which sets a flag that Open tests between steps. State changes,
// whether asked for by SetState or by a handler's OnFrame result, go through nextState and
// DoStateTransition. One App exists at a time, reached through Singleton.
App* App::Singleton = 0;

namespace
{
/// raises this program's window for a later copy that asks by title
bool
RaiseWindow(const char* title, void* context)
{
    App* app = (App*)context;
    // The context is the App that Run passes along. True is returned only when the title is ours
    // and the window is open.
    if (!zWindowHandler::HasInstance() || app->GetDisplayMode().GetWindowTitle() != title)
    {
        return false;
    }
    zWindowHandler* wh = zWindowHandler::Instance();
    if (wh->IsWindowOpen())
    {
        wh->RestoreWindow();
        return true;
    }
    return false;
}
} // namespace

//------------------------------------------------------------------------------
App::App() :
    foundationServer(0),
    audioFolder("export:audio"),
    isOpen(false),
    isOpening(false),
    refused(false),
    refusalSink(0),
    d3dStats(false),
    lowTextures(false),
    mipTest(false),
    audioRenderer(-1),
    stateHandlers(0, 8)
{
    z_assert(0 == Singleton);
    Singleton = this;
}

//------------------------------------------------------------------------------
App::~App()
{
    z_assert(Singleton);
    // after a failed Open the set-up is not undone by Close
    this->servers.Clear();
    this->serverOrder.Clear();
    // The server references are dropped before this, so a server destroyed by that still finds the
    // foundation server. After Close the pointer is null and the delete does nothing.
    delete this->foundationServer;
    this->foundationServer = 0;
    Singleton = 0;
}

App*
App::Instance()
{
    z_assert(0 != App::Singleton);
    return Singleton;
}

zString App::GetAppName() const { return "Mirevale"; }
zString App::GetAppVersion() const { return "1.0"; }
zString App::GetVendorName() const { return "Halvane"; }
bool App::GetForceFullscreen() const { return false; }
zString App::GetScriptDirectory() const { return zString(); }
void App::OnFrame() {}
void App::SetupFromProfile() {}
void App::SetupStateHandlers() {}

//------------------------------------------------------------------------------
/**
    A refusal (Refuse) during the chain ends it after the step that made it:
    what was set up is undone and the result is false, as for a failed
    start-up check.
*/
bool
App::Open()
{
    z_assert(!this->isOpen);
    // Clears the mark of an earlier refused Open, which would otherwise end this one after
    // SetupServers.
    this->refused = false;
    // Runs before anything is created, so a failure here has nothing to undo.
    zString noData = CheckDataTree();
    if (noData.IsValid())
    {
        // Makes Refuse treat this as a start-up refusal: it shows the message box even when a
        // refusalSink is set.
        this->isOpening = true;
        this->Refuse(noData);
        this->isOpening = false;
        return false;
    }
    this->isOpening = true;
    this->foundationServer = new Foundation::Server(this->GetVendorName(), this->GetAppName());
    this->SetupServer("Loader", true);
    this->SetupDisplayMode();
    this->SetupFromProfile();
    this->SetupFromCmdLineArgs();
    if (!this->RunStartupChecks())
    {
        this->isOpening = false;
        return false;
    }
    this->SetupServers();
    // A refusal does not unwind the step that made it; the step returns normally and the later
    // ones are skipped by these tests.
    if (!this->refused)
    {
        this->SetupManagers();
    }
    if (!this->refused)
    {
        // Names left from an earlier run go before SetupStateHandlers, which may enter the first
        // state.
        this->curState.Clear();
        this->nextState.Clear();
        this->SetupStateHandlers();
    }
    this->isOpening = false;
    if (this->refused)
    {
        this->UndoRefusedOpen();
        return false;
    }
    this->isOpen = true;
    return true;
}

//------------------------------------------------------------------------------
/**
    Leaves the state that was entered (which tears its world down), then
    runs the clean-up chain over what exists.
*/
void
App::UndoRefusedOpen()
{
    // Must come before CleanupStateHandlers, which forgets the state name and the handlers. "Exit"
    // has no handler, so the transition calls OnStateLeave on the current one and enters nothing.
    if (this->curState.IsValid())
    {
        this->TransitionToState("Exit");
    }
    this->CleanupStateHandlers();
    // A refusal may come before there is a game server; then there are no managers to clean up.
    if (this->gameServer.isvalid())
    {
        this->CleanupManagers();
    }
    this->CleanupServers();
    delete this->foundationServer;
    this->foundationServer = 0;
}

//------------------------------------------------------------------------------
void
App::Refuse(const zString& message)
{
    // The sink counts only outside start-up. During Open the first refusal gets the message box
    // and later ones go to standard error.
    const bool caught = this->refusalSink && !this->isOpening;
    if ((this->isOpening && this->refused) || caught)
    {
        // one message box per start-up; a caught one is shown by its catcher
        const std::string text = ::Platform::OneLine(message.Get()) + "\n";
        ::Platform::StdWrite(::Platform::StdErr, text.data(), text.size());
        // The first message is kept; later ones reach standard error only, so the catcher shows
        // the original cause.
        if (caught && this->refusalSink->IsEmpty())
        {
            *this->refusalSink = message;
        }
        return;
    }
    // Outside start-up nothing is marked, so the message is shown and the program runs on.
    if (this->isOpening)
    {
        this->refused = true;
    }
    ::Platform::ShowMessageBox(this->GetAppName().Get(), message.Get(), false);
}

//------------------------------------------------------------------------------
/**
    home: holds the bundled "data" tree, "export" (the link to it through
    which new profiles and the system GUI's browsers read it) and
    "bin/stdlight.tcl" (the scene's standard light); without one of them
    the program cannot do its work. The message names the folder, each
    part it lacks and the variable that chooses it.
*/
zString
App::CheckDataTree()
{
    const std::string home = ::Platform::GetHomeDirectory();
    // Avoids a double slash: "/" becomes "" and gives "/data", while "/opt/x" gives "/opt/x/data".
    const std::string root = home == "/" ? std::string() : home;
    struct Part
    {
        const char* name;
        const char* what;
        bool folder;
    };
    static const Part Parts[] = {
        { "data", "the data tree", true },
        { "export", "the link to 'data' that new profiles are made from", true },
        { "bin/stdlight.tcl", "the scene's standard light", false },
    };
    bool noData = false;
    std::vector<std::string> lacks;
    for (const Part& p : Parts)
    {
        const std::string path = root + "/" + p.name;
        // The kind must match too: a plain file named "data" counts as lacking.
        if (p.folder ? ::Platform::PathIsDirectory(path.c_str()) : ::Platform::PathIsFile(path.c_str()))
        {
            continue;
        }
        // Recognised by its place, so the data tree must stay the first entry of Parts. It is kept
        // out of lacks because the messages word its absence differently.
        if (&p == &Parts[0])
        {
            noData = true;
            continue;
        }
        lacks.push_back(std::string("'") + Core::QuotedText(path.c_str()).Get() + "' (" + p.what + ")");
    }
    // An empty text means that all parts were found; Open goes on only then.
    if (!noData && lacks.empty())
    {
        return zString();
    }
    // "A", "A and B"
    std::string others;
    // With two entries, i = 1 meets i + 1 == 2 and puts " and " between them. The data tree never
    // gets in here, so the comma is for a longer Parts table.
    for (size_t i = 0; i < lacks.size(); i++)
    {
        others += (i == 0 ? "" : (i + 1 == lacks.size() ? " and " : ", ")) + lacks[i];
    }
    // Has no full stop, because one message goes on with ", or unset it." and the others add their
    // own.
    const char* const advice = "Set HALVANE_HOME to a folder that holds 'data', 'export' (a link to 'data') and "
                               "'bin/stdlight.tcl'";
    const std::string data = root + "/data";
    zString msg;
    const char* env = getenv("HALVANE_HOME");
    // A variable that is set but empty is treated like an unset one.
    if (env && env[0])
    {
        std::string what = noData ? std::string("there is no data tree in it ('") + Core::QuotedText(data.c_str()).Get() +
                                        "' does not exist)" + (others.empty() ? "" : "; it lacks " + others + " too")
                                  : "it lacks " + others;
        msg.Format("HALVANE_HOME is '%s', but %s.\n%s, or unset it.", Core::QuotedText(env).Get(), what.c_str(), advice);
    }
    else if (noData)
    {
        msg.Format("No data tree found: looked in '%s' and the folders above the program.\n%s.",
                   Core::QuotedText(home.c_str()).Get(), advice);
    }
    else
    {
        msg.Format("The folder of the data tree, '%s', lacks %s.\n%s.", Core::QuotedText(home.c_str()).Get(),
                   others.c_str(), advice);
    }
    return msg;
}

//------------------------------------------------------------------------------
void
App::Close()
{
    z_assert(this->isOpen);
    // The handlers go first, so that OnRemoveFromApplication can still use managers and servers.
    // No OnStateLeave is called here; after Run the state was already left on the way to "Exit".
    this->CleanupStateHandlers();
    this->CleanupManagers();
    this->CleanupServers();
    delete this->foundationServer;
    this->foundationServer = 0;
    this->isOpen = false;
}

//------------------------------------------------------------------------------
void
App::Run()
{
    // A state must have been entered before Run: with an empty name no handler is found and the
    // assert below stops the program.
    while (this->curState != "Exit")
    {
        this->zephra3Runtime->Trigger();
        this->startupChecker.PollRaiseRequests(RaiseWindow, this);
        StateHandler* curStateHandler = this->FindStateHandlerByName(this->curState);
        z_assert(curStateHandler);
        zString next = curStateHandler->OnFrame();
        // Comes after the handler but before the transition, so a SetState made in here still
        // takes effect in this frame.
        this->OnFrame();
        // A request by SetState wins over the handler's result. Without one, a handler stays
        // current by returning its own name; returning "Exit" makes the transition and ends the
        // loop at its next test.
        if (this->requestedState.IsValid())
        {
            this->TransitionToState(this->requestedState);
        }
        else if (next != curStateHandler->GetName())
        {
            this->TransitionToState(next);
        }
    }
}

//------------------------------------------------------------------------------
/**
    A state that no handler carries would stop the next pass of the main
    loop: such a transition is refused with a message and the current state
    stays. "Exit" has no handler and is always taken.
*/
void
App::DoStateTransition()
{
    // Tested before anything is left, so a refused name does not disturb the current handler.
    if (this->nextState != "Exit" && 0 == this->FindStateHandlerByName(this->nextState))
    {
        z_printf("App: no handler for state '%s'; staying in '%s'\n", Core::QuotedText(this->nextState.Get()).Get(), Core::QuotedText(this->curState.Get()).Get());
        this->nextState.Clear();
        // A request left standing would be tried again, with the same message, on every pass of
        // Run.
        this->requestedState.Clear();
        return;
    }
    // The first transition after Open starts from an empty name and has nothing to leave.
    if (this->curState.IsValid())
    {
        StateHandler* curStateHandler = this->FindStateHandlerByName(this->curState);
        z_assert(curStateHandler);
        curStateHandler->OnStateLeave(this->nextState);
    }
    // The reset falls between leaving and entering, so the new handler starts with an input server
    // that is already reset.
    if (Input2::InputServer::HasInstance() && Input2::InputServer::Instance()->IsOpen())
    {
        Input2::InputServer::Instance()->Reset();
    }
    // Saved because curState changes before OnStateEnter; the entered handler thus finds itself
    // through GetCurrentStateHandler and still learns where it came from.
    zString prevState = this->curState;
    this->curState = this->nextState;
    if (this->curState.IsValid())
    {
        StateHandler* handler = this->FindStateHandlerByName(this->curState);
        // Null for "Exit", which is taken without entering anything.
        if (handler)
        {
            handler->OnStateEnter(prevState);
        }
    }
    this->requestedState.Clear();
}

//------------------------------------------------------------------------------
void
App::SetState(const zString& state)
{
    // Only notes the wish; Run acts on it at the end of the frame. Of several calls in one frame
    // the last one counts.
    this->requestedState = state;
}

void
App::TransitionToState(const zString& state)
{
    // Stored before the transition starts, because state may refer to requestedState, which
    // DoStateTransition clears.
    this->nextState = state;
    this->DoStateTransition();
}

//------------------------------------------------------------------------------
void
App::AddStateHandler(StateHandler* handler)
{
    // Appended before the attach call, so the handler can already be found by name from within it.
    this->stateHandlers.Append(handler);
    handler->OnAttachToApplication();
}

StateHandler*
App::FindStateHandlerByName(const zString& name) const
{
    for (int i = 0; i < this->stateHandlers.Size(); i++)
    {
        // With two handlers of the same name the one added first is found, and the other can never
        // become current.
        if (this->stateHandlers[i]->GetName() == name)
        {
            return this->stateHandlers[i];
        }
    }
    return 0;
}

StateHandler*
App::FindStateHandlerByRtti(const Foundation::Rtti& rtti) const
{
    for (int i = 0; i < this->stateHandlers.Size(); i++)
    {
        if (this->stateHandlers[i]->IsInstanceOf(rtti))
        {
            return this->stateHandlers[i];
        }
    }
    return 0;
}

StateHandler*
App::GetCurrentStateHandler() const
{
    // Not to be called before the first state is entered or after CleanupStateHandlers, as the
    // name is empty then.
    z_assert(this->curState.IsValid());
    StateHandler* curStateHandler = this->FindStateHandlerByName(this->curState);
    z_assert(0 != curStateHandler);
    return curStateHandler;
}

//------------------------------------------------------------------------------
void
App::CleanupStateHandlers()
{
    // The names go before the handlers are told, so GetCurrentStateHandler must not be used from
    // OnRemoveFromApplication. The list itself is emptied last and can still be searched there.
    this->requestedState.Clear();
    this->curState.Clear();
    this->nextState.Clear();
    for (int i = 0; i < this->stateHandlers.Size(); i++)
    {
        this->stateHandlers[i]->OnRemoveFromApplication();
    }
    this->stateHandlers.Clear();
}

//------------------------------------------------------------------------------
void
App::Exit()
{
    // Both are destroyed by hand here because the next call ends the process, with status 0 for
    // success.
    Foundation::Factory::Destroy();
    Attr::AttributeDefinitionBase::DestroyRegistry();
    Core::SysFunc::Exit(0);
}

//------------------------------------------------------------------------------
AppServer*
App::GetServer(const zString& slot) const
{
    IndexT i = this->servers.FindIndex(slot);
    // Null when the slot was never filled. The caller gets a bare pointer and must not keep it
    // past CleanupServer, which drops the App's reference.
    return (InvalidIndex == i) ? 0 : this->servers.ValueAtIndex(i).get_unsafe();
}

Game::Manager*
App::GetManager(const zString& className) const
{
    IndexT i = this->managers.FindIndex(className);
    return (InvalidIndex == i) ? 0 : this->managers.ValueAtIndex(i).get_unsafe();
}

//------------------------------------------------------------------------------
AppServer*
App::SetupServer(const char* slot, bool open)
{
    Foundation::RefCounted* obj = AppServer::CreateForSlot(slot);
    if (0 == obj || !obj->IsA(AppServer::RTTI))
    {
        if (obj)
        {
            // The Ptr takes a reference and drops it at the end of the block, which frees the
            // object of the wrong class.
            Ptr<Foundation::RefCounted> drop = obj;
        }
        z_printf("App: no %s server in this program; skipped\n", slot);
        return 0;
    }
    Ptr<AppServer> server = (AppServer*)obj;
    // Entered in both lists before Configure and Open, so GetServer finds the server during these
    // calls and CleanupServer can remove it after a refusal.
    this->servers.Add(slot, server);
    this->serverOrder.Append(slot);
    server->Configure(this);
    // a server that refused its data has said why; the start ends
    if (open && !server->Open() && !this->refused)
    {
        z_error("App: failed to open the %s server!", slot);
    }
    return server;
}

//------------------------------------------------------------------------------
void
App::CleanupServer(const char* slot, bool close)
{
    IndexT i = this->servers.FindIndex(slot);
    if (InvalidIndex == i)
    {
        return;
    }
    // This reference keeps the server alive through Close and until both lists have dropped it.
    Ptr<AppServer> server = this->servers.ValueAtIndex(i);
    // After a refused start a listed server may never have opened, so IsOpen is asked first.
    if (close && server->IsOpen())
    {
        server->Close();
    }
    this->servers.EraseAtIndex(i);
    // Keeps serverOrder in step with servers; SetupServer adds each slot to both, so the index is
    // found.
    this->serverOrder.EraseIndex(this->serverOrder.FindIndex(slot));
}
} // namespace Application
