//------------------------------------------------------------------------------
//  hvsectormap_berlin.cc
//  State of the alternative sector map: construction, replay of the turn
//  list and the accessors the behaviours read.
//------------------------------------------------------------------------------
#include "game/clients/ai/ai_berlin/hvsectormap_berlin.h"
#include "game/clients/ai/ai_berlin/unitai_berlin.h"
#include "game/gamekernel/hvsession.h"
#include "game/gamekernel/hvgameturn.h"
#include "game/gamekernel/hvgamemove.h"
#include "game/gamekernel/hvcommand.h"
#include "game/gamekernel/hvunittype.h"
#include "foundation/core/debug.h"

const char* const HvSectorMap_Berlin::UnitLetters = "ABCDEFGHIJK";

HvSectorMap_Berlin::HvSectorMap_Berlin() :
    tileCovers(0),
    turnIndex(-1),
    aggressive(true),
    fewUnits(false),
    threatenedBuildingPos(-1),
    threatLevel(0),
    player(0),
    firstAttackPending(true),
    transportNeed(0),
    productionSiteCount(0),
    turns(0),
    unitTypeWeights(0),
    totalIncome(0),
    tileValues(0),
    remainingBehaviours(0),
    unknownLetterReported(false)
{
}

HvSectorMap_Berlin::~HvSectorMap_Berlin()
{
    this->turns = 0;
    this->transporters.Clear();
    this->behaviours.Clear();
    this->loadedBehaviours.Clear();
    this->attackedTiles.Clear();
    this->buildingThreats.Clear();
    this->buildingValuesPlayer1.Delete();
    this->buildingValuesPlayer2.Delete();
    this->mapModel.Clear();
}

//------------------------------------------------------------------------------
/**
    Rebuild the match in the model and replay every move. A map the model
    cannot build, or a command it refuses, means the model does not match
    the match: the replay stops there and the code is returned, so that the
    caller does not plan on a wrong picture.
*/
int
HvSectorMap_Berlin::FathomGameTurnHistory(HvSession& session)
{
    int initResult = this->mapModel.Init(session);
    this->turns = &session.GetTurns();
    this->SetTurnIndex(this->turns->Size() - 1);
    if (0 != initResult)
    {
        // a map the model cannot build is no picture to plan on
        z_warning("FathomGameTurnHistory failed\n");
        return initResult;
    }
    this->mapModel.SetThreatsEnabled(false);

    for (int i = 0; i < this->turns->Size(); i++)
    {
        HvGameTurn& turn = (*this->turns)[i];
        for (int m = 0; m < turn.GetNumMoves(); m++)
        {
            HvGameMove& move = turn.GetMove(m);
            if (i > 0)
            {
                this->mapModel.RepairUnits(move.GetPlayer());
                this->mapModel.CollectIncome(move.GetPlayer());
            }
            for (int c = 0; c < move.GetNumCommands(); c++)
            {
                int result = this->mapModel.Execute(move.GetCommand(c), move.GetPlayer());
                if (0 != result)
                {
                    z_warning("FathomGameTurnHistory failed\n");
                    this->mapModel.SetThreatsEnabled(true);
                    return result;
                }
            }
            this->mapModel.FinishMove(move.GetPlayer());
        }
    }
    if (this->turns->Size() > 1)
    {
        this->mapModel.RepairUnits(this->player);
        this->mapModel.CollectIncome(this->player);
    }
    this->mapModel.SetThreatsEnabled(true);
    return 0;
}

HvMapModel::Tile*
HvSectorMap_Berlin::GetTileAtIndex(int index)
{
    z_assert(this->mapModel.IsPositionValid(index));
    return &this->mapModel.Map(index);
}

float
HvSectorMap_Berlin::GetTileValue(int index)
{
    z_assert(this->mapModel.IsPositionValid(index));
    if (0 == this->tileValues || index >= this->tileValues->Size())
    {
        return 0.0f;
    }
    return (*this->tileValues)[index];
}

//------------------------------------------------------------------------------
/**
    A letter outside "A" to "K", or one the weight table has no entry for
    (a table of fewer letters), weighs 1, the weight the client gives "A";
    the first such letter of a move is reported.
*/
float
HvSectorMap_Berlin::GetUnitTypeWeight(const HvUnitType* type)
{
    z_assert(0 != type);
    zString id = type->GetUnitId();
    char letter = id.Length() > 0 ? id[0] : '?';
    int index = letter - 'A';
    if (index < 0 || index >= NumUnitLetters)
    {
        if (!this->unknownLetterReported)
        {
            z_warning("unit type not found: %c\n", letter);
            this->unknownLetterReported = true;
        }
        return 1.0f;
    }
    if (0 == this->unitTypeWeights || index >= this->unitTypeWeights->Size())
    {
        return 1.0f;
    }
    return (*this->unitTypeWeights)[index];
}

