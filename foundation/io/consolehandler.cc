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

void ConsoleHandler::Print(const char*) {}
void ConsoleHandler::Error(const char*) {}
void ConsoleHandler::Warning(const char*) {}
void ConsoleHandler::Confirm(const char*) {}
void ConsoleHandler::DebugOut(const char*) {}

bool
ConsoleHandler::HasInput()
{
    return false;
}

std::string
ConsoleHandler::GetInput()
{
    return std::string();
}
} // namespace IO
