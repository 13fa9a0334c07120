#pragma once
//------------------------------------------------------------------------------
/**
    Properties for the entity tests: a recorder that logs every call as
    "name:Operation" into one shared log, active in the pools it is given,
    registering the callback kinds it is given, and running an optional
    action in its BeginFrame.
*/
#include <functional>
#include <string>
#include <vector>
#include "framework/game/entity.h"

namespace EntityTest
{
extern std::vector<std::string> Log;

class Ping : public Message::Msg
{
    FoundationDeclareClass(Ping);
    MessageDeclareId();
};

class Recorder : public Game::Property
{
    FoundationDeclareClass(Recorder);
public:
    std::string name = "p";
    int pools = Game::Entity::LivePool | Game::Entity::SleepingPool;
    std::vector<int> kinds;
    std::function<void()> onBeginFrame;

    /// a recorder with a name, pools and callback kinds
    static Ptr<Recorder> Make(const std::string& n, int pools = 3, std::vector<int> kinds = {});

    void SetupAcceptedMessages() override;
    void HandleMessage(Message::Msg* msg) override;
    int GetActiveEntityPools() const override { return this->pools; }
    void SetupCallbacks() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnLoad() override { this->Note("OnLoad"); }
    void OnStart() override { this->Note("OnStart"); }
    void OnSave() override { this->Note("OnSave"); }
    void OnBeginFrame() override;
    void OnMoveBefore() override { this->Note("MoveBefore"); }
    void OnMoveAfter() override { this->Note("MoveAfter"); }
    void OnRender() override { this->Note("Render"); }
    void OnRenderDebug() override { this->Note("RenderDebug"); }
    void OnLoseActivity() override { this->Note("LoseActivity"); }
    void OnGainActivity() override { this->Note("GainActivity"); }
    void OnConvertToLive() override { this->Note("ConvertToLive"); }
    void OnConvertToSleeping() override { this->Note("ConvertToSleeping"); }
    void OnHeartbeat() override { this->Note("Heartbeat"); }

    void Note(const char* op) { Log.push_back(this->name + ":" + op); }
};

/// the log joined by blanks; clears it
std::string TakeLog();
} // namespace EntityTest
