//------------------------------------------------------------------------------
//  statehandler.cc
//------------------------------------------------------------------------------
#include "framework/application/statehandler.h"

namespace Application
{
// Gives a state neutral hooks, so a derived state overrides just the ones it needs.
FoundationImplementClass(Application::StateHandler, Foundation::RefCounted);

StateHandler::StateHandler() {}
StateHandler::~StateHandler() {}
void StateHandler::OnAttachToApplication() {}
void StateHandler::OnRemoveFromApplication() {}
void StateHandler::OnStateEnter(const zString& prevState) {}
void StateHandler::OnStateLeave(const zString& nextState) {}
// The empty string is not a named state's own name, so a state that wants to keep running must
// override this.
zString StateHandler::OnFrame() { return zString(); }
void StateHandler::OnLoadBefore() {}
void StateHandler::OnLoadAfter() {}
} // namespace Application
