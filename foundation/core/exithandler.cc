#include "foundation/core/exithandler.h"

namespace Core
{
ExitHandler* ExitHandler::ExitHandlers = 0;

ExitHandler::ExitHandler() :
    nextExitHandler(ExitHandlers)
{
    ExitHandlers = this;
}

ExitHandler::~ExitHandler()
{
    // Unlink, so that a handler that goes away before the exit is not called.
    for (ExitHandler** cur = &ExitHandlers; *cur; cur = &(*cur)->nextExitHandler)
    {
        if (*cur == this)
        {
            *cur = this->nextExitHandler;
            break;
        }
    }
}

void
ExitHandler::OnExit()
{
}

ExitHandler*
ExitHandler::FirstHandler()
{
    return ExitHandlers;
}
} // namespace Core
