/*
 * Gives the two payload-free entity notices their class records and ids, so that receivers can
 * tell them apart by id.
 */
#include "framework/message/notifyentity.h"

namespace Message
{
FoundationImplementClass(Message::NotifyEntityOnRemove, Message::Msg);
MessageImplementId(NotifyEntityOnRemove);
FoundationImplementClass(Message::NotifyEntityOnDelete, Message::Msg);
MessageImplementId(NotifyEntityOnDelete);
} // namespace Message
