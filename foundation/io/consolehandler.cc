/*
 * Supplies the default behaviour of a handler: it tracks an open flag, swallows every text and
 * never offers input.
 */
#include "foundation/io/consolehandler.h"

ImplementClass(IO::ConsoleHandler, 'CONH', Core::RefCounted);

namespace IO
{
ConsoleHandler::ConsoleHandler() :
    isOpen(false)
{
}

ConsoleHandler::~ConsoleHandler()
{
    // Within a destructor this call reaches this class's Close, not an override, so a derived
    // class has to release its own resources itself.
    if (this->IsOpen())
    {
        this->Close();
    }
}

void
ConsoleHandler::Open()
{
    z_assert(!this->IsOpen());
    this->isOpen = true;
}

void
ConsoleHandler::Close()
{
    z_assert(this->IsOpen());
    this->isOpen = false;
}

void
ConsoleHandler::Update()
{
    z_assert(this->IsOpen());
}

void ConsoleHandler::Print(const Util::String&) {}
void ConsoleHandler::Error(const Util::String&) {}
void ConsoleHandler::Warning(const Util::String&) {}
void ConsoleHandler::Confirm(const Util::String&) {}
void ConsoleHandler::DebugOut(const Util::String&) {}

bool
ConsoleHandler::HasInput()
{
    return false;
}

Util::String
ConsoleHandler::GetInput()
{
    return Util::String();
}
} // namespace IO
