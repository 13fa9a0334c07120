#pragma once
//------------------------------------------------------------------------------
/**
    @class Client::HvAiClient

    The built-in computer opponent. After a session has been read it makes
    its move over several calls of ComputeMove, one step per frame: create a
    sector map, replay the match into it, plan the move, store it, release
    the sector map.
*/
#include "game/clients/hvgameclient.h"

class HvSectorMap;

namespace Client
{
class HvAiClient : public HvGameClient
{
public:
    HvAiClient();
    ~HvAiClient() override;
    bool ComputeMove(const zString& text) override;
    int ReadSession(const zString& text) override;

    int GetStep() const { return this->step; }
    bool HasSectorMap() const { return 0 != this->sectorMap; }

private:
    bool startFlag;
    int step;
    HvSectorMap* sectorMap;
};
} // namespace Client
