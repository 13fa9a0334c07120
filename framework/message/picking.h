#pragma once
//------------------------------------------------------------------------------
/**
    @class Message::BeginPicking
    Sent to every picking entity before the mouse ray check: the ray.
    @class Message::EndPicking
    Sent to every picking entity after the mouse ray check. No payload.
*/
#include "framework/message/msg.h"
#include "engine/mathlib/line3.h"

namespace Message
{
class BeginPicking : public Msg
{
    FoundationDeclareClass(BeginPicking);
    MessageDeclareId();
public:
    void SetRay(const line3& r) { this->ray = r; }
    const line3& GetRay() const { return this->ray; }

private:
    line3 ray;
};

class EndPicking : public Msg
{
    FoundationDeclareClass(EndPicking);
    MessageDeclareId();
};
} // namespace Message
