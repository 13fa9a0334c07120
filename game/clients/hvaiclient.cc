//------------------------------------------------------------------------------
//  hvaiclient.cc
//------------------------------------------------------------------------------
#include "game/clients/hvaiclient.h"
#include "game/clients/ai/hvsectormap.h"

namespace Client
{
//------------------------------------------------------------------------------
HvAiClient::HvAiClient() :
    startFlag(false),
    step(-1),
    sectorMap(0)
{
    // Set in the body because clientType belongs to the base class and cannot appear in this
    // initializer list.
    this->clientType = Computer;
}

HvAiClient::~HvAiClient()
{
    // The map still exists if the client is destroyed between steps. The delete needs the full
    // type, which the header only declares forward.
    delete this->sectorMap;
    this->sectorMap = 0;
}

//------------------------------------------------------------------------------
int
HvAiClient::ReadSession(const zString& text)
{
    int result = HvGameClient::ReadSession(text);
    if (this->IsMoveReady())
    {
        // Only arms the step machine; the next ComputeMove call in step -1 picks the flag up.
        this->startFlag = true;
    }
    return result;
}

//------------------------------------------------------------------------------
bool
HvAiClient::ComputeMove(const zString& /*text*/)
{
    // Each call does one step and returns false until the last. With a replay that succeeds at
    // once, the sixth call after a read returns true.
    switch (this->step)
    {
        case -1:
            if (this->startFlag)
            {
                this->step = 0;
            }
            return false;
        case 0:
            delete this->sectorMap;
            this->sectorMap = new HvSectorMap;
            this->sectorMap->player = this->player;
            this->sectorMap->model.ownPlayer = this->player;
            this->step = 1;
            return false;
        case 1:
            // Planning is reached only after the replay reports OK, so no move is planned on a map
            // whose replay failed.
            if (HvSectorMap::SECTOR_MAP_ERROR_OK == this->sectorMap->ReplayHistory(this->session))
            {
                this->step = 2;
            }
            return false;
        case 2:
        {
            HvGameMove move;
            move.SetVersion(1);
            move.SetTurnNumber(this->session.GetNumTurns());
            move.SetPlayer(this->player);
            this->sectorMap->ComputeMove(move, this->player);
            // Replaces whatever ReadSession had put into currentMove; the next step hands it to
            // the session.
            this->currentMove = move;
            this->step = 3;
            return false;
        }
        case 3:
            this->session.AddMove(this->currentMove);
            this->step = 4;
            return false;
        case 4:
        default:
            delete this->sectorMap;
            this->sectorMap = 0;
            // Clearing the flag together with the step keeps the client idle until another session
            // is read.
            this->startFlag = false;
            this->step = -1;
            return true;
    }
}

} // namespace Client
