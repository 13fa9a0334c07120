/*
 * Records the calls that reach a property as text in one log shared by all recorders, so the order
 * across several of them can be compared as a single string. Make sets up a recorder, its
 * overrides add entries through Note, and TakeLog returns what has gathered and empties the log
 * for the next check.
 */
#include "entitytestprops.h"

namespace EntityTest
{
std::vector<std::string> Log;

FoundationImplementClass(EntityTest::Ping, Message::Msg);
MessageImplementId(EntityTest::Ping);
FoundationImplementClass(EntityTest::Recorder, Game::Property);

Ptr<Recorder>
Recorder::Make(const std::string& n, int pools, std::vector<int> kinds)
{
    Ptr<Recorder> r = Recorder::Create();
    r->name = n;
    r->pools = pools;
    r->kinds = std::move(kinds);
    return r;
}

void
Recorder::SetupAcceptedMessages()
{
    this->RegisterMessage(Ping::Id);
    Game::Property::SetupAcceptedMessages();
}

void
Recorder::HandleMessage(Message::Msg* msg)
{
    if (msg->CheckId(Ping::Id))
    {
        this->Note("Ping");
        // Ping ends here; other messages go on to the base class.
        return;
    }
    Game::Property::HandleMessage(msg);
}

void
Recorder::SetupCallbacks()
{
    this->Note("SetupCallbacks");
    for (int k : this->kinds)
    {
        this->GetEntity()->RegisterPropertyCallback(this, k);
    }
}

void
Recorder::OnActivate()
{
    Game::Property::OnActivate();
    this->Note("OnActivate");
}

void
Recorder::OnDeactivate()
{
    this->Note("OnDeactivate");
    Game::Property::OnDeactivate();
}

void
Recorder::OnBeginFrame()
{
    this->Note("BeginFrame");
    if (this->onBeginFrame)
    {
        this->onBeginFrame();
    }
}

std::string
TakeLog()
{
    std::string s;
    for (const std::string& e : Log)
    {
        // The blank goes before an entry once there is text: "p:OnLoad", "p:OnStart" become
        // "p:OnLoad p:OnStart".
        s += (s.empty() ? "" : " ") + e;
    }
    Log.clear();
    return s;
}
} // namespace EntityTest
