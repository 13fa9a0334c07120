/*
 * Supplies the class records and ids of the two messages that bracket a picking pass.
 */
#include "framework/message/picking.h"

namespace Message
{
FoundationImplementClass(Message::BeginPicking, Message::Msg);
MessageImplementId(BeginPicking);
FoundationImplementClass(Message::EndPicking, Message::Msg);
MessageImplementId(EndPicking);
} // namespace Message
