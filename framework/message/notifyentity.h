#pragma once
//------------------------------------------------------------------------------
/**
    @class Message::NotifyEntityOnRemove
    Sent to an entity right before its removal is queued. No payload.
    @class Message::NotifyEntityOnDelete
    Sent to an entity right before it is deleted. No payload.
*/
#include "framework/message/msg.h"

namespace Message
{
class NotifyEntityOnRemove : public Msg
{
    FoundationDeclareClass(NotifyEntityOnRemove);
    MessageDeclareId();
};

class NotifyEntityOnDelete : public Msg
{
    FoundationDeclareClass(NotifyEntityOnDelete);
    MessageDeclareId();
};
} // namespace Message
