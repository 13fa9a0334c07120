//------------------------------------------------------------------------------
//  event.cc
//------------------------------------------------------------------------------
#include "framework/ui/event.h"
#include "framework/ui/element.h"

namespace UI
{
// Registers the GUI event and its handler base; the event keeps its sender in a Ptr, and the
// default handler reports every event as unhandled until a subclass overrides it.
FoundationImplementClass(UI::Event, Message::Msg);
MessageImplementId(UI::Event);
FoundationImplementClass(UI::EventHandler, Foundation::RefCounted);

Event::Event()
{
}

Event::~Event()
{
}

void
Event::SetSender(Element* e)
{
    this->sender = e;
}

bool
EventHandler::HandleEvent(Event* e)
{
    return false;
}
} // namespace UI
