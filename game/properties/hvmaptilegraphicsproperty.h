#pragma once
//------------------------------------------------------------------------------
/**
    @class Properties::HvMapTileGraphicsProperty

    Graphics of a map entity drawn as one instance of the map render
    manager's shared tile entity of its resource ("Graphics"), at the
    entity's position. The property only sets the instance's colour and
    visibility: the owner colour (Message::UpdateOwnerColor), or while
    blinking (Message::BuildingSetBlinking) the owner and blink colours in
    turn, each shown for 0.5 s of game time; a paused game clock stops the
    blinking. Colours are 0xAABBGGRR as the tile takes them.
*/
#include <cstdint>
#include "framework/game/property.h"

class HvGfxTile;

namespace Properties
{
class HvMapTileGraphicsProperty : public Game::Property
{
    FoundationDeclareClass(HvMapTileGraphicsProperty);
public:
    /// game seconds each blink colour is shown
    static constexpr double BlinkPeriod = 0.5;

    HvMapTileGraphicsProperty();

    void SetupAcceptedMessages() override;
    void HandleMessage(Message::Msg* msg) override;
    /// the base, then "Graphics"
    void SetupCategoryAttrs() override;
    /// the render callback
    void SetupCallbacks() override;
    /// registers the tile with the map render manager; none without that manager
    void OnActivate() override;
    /// discards the tile unless the render manager did already
    void OnDeactivate() override;
    /// advances the blinking and writes the colour into the tile
    void OnRender() override;

    /// the tile, null while inactive
    HvGfxTile* GetTile() const;
    uint32_t GetOwnerColour() const { return this->ownerColour; }
    uint32_t GetBlinkColour() const { return this->blinkColour; }
    bool IsBlinking() const { return this->blinking; }

protected:
    ~HvMapTileGraphicsProperty() override;

private:
    Ptr<HvGfxTile> tile;
    bool blinking;
    /// true: the owner colour shows
    bool blinkPhase;
    /// game time of the last phase change
    double lastBlinkToggle;
    uint32_t ownerColour;
    uint32_t blinkColour;
};
} // namespace Properties
FoundationRegisterClass(Properties::HvMapTileGraphicsProperty);
