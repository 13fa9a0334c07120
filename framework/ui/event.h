#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::Event

    A named GUI event: an element sends it with itself as sender, and the UI
    server hands it to HandleEvent of the sender's window. It carries no
    data beyond the sender; the window reads what it needs from the control.

    @class UI::EventHandler

    An optional receiver of a window's GUI events (UI::Window::SetEventHandler).
*/
#include "engine/util/zstring.h"
#include "foundation/core/ptr.h"
#include "framework/message/msg.h"

namespace UI
{
class Element;

class Event : public Message::Msg
{
    FoundationDeclareClass(Event);
    MessageDeclareId();
public:
    Event();

    void SetName(const zString& n) { this->name = n; }
    const zString& GetName() const { return this->name; }
    void SetSender(Element* e);
    Element* GetSender() const { return this->sender.get_unsafe(); }

protected:
    ~Event() override;

private:
    zString name;
    Ptr<Element> sender;
};

class EventHandler : public Foundation::RefCounted
{
    FoundationDeclareClass(EventHandler);
public:
    /// true when the event was handled; false here
    virtual bool HandleEvent(Event* e);
};
} // namespace UI
