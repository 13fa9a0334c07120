//------------------------------------------------------------------------------
//  msg.cc
//------------------------------------------------------------------------------
#include "framework/message/msg.h"

namespace Message
{
FoundationImplementClass(Message::Msg, Foundation::RefCounted);

// Written out by hand, since the GetId that MessageDeclareId declares is marked override, and Msg
// is where GetId begins.
const Message::Id Msg::Id;

const Message::Id*
Msg::GetId() const
{
    return &Msg::Id;
}
} // namespace Message
