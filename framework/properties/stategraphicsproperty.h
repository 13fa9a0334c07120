#pragma once
//------------------------------------------------------------------------------
/**
    @class Properties::StateGraphicsProperty

    The graphics of an entity with states: one set of graphics entities per
    state node of the entity's "Graphics" resource ("default" for a
    resource without state nodes), of which only the active state's are in
    the graphics level. Activation builds them, tells the state property
    the state nodes (ConfigureStates, before its load step asks for the
    saved state) and shows the entity's "State", or the alphabetically
    first state when that is empty or unknown. InternalSwitchActiveState
    swaps the shown set. The state property must come before this one
    on the entity (in the blueprint), so that it is listening then.

    With a physics property whose physics entity has states, each state's
    graphics entities follow the bodies of that state's composite;
    otherwise they are placed at the entity's transform.
*/
#include "foundation/util/dictionary.h"
#include "framework/properties/graphicsproperty.h"

namespace Properties
{
class StateGraphicsProperty : public AbstractGraphicsProperty
{
    FoundationDeclareClass(StateGraphicsProperty);
public:
    typedef Util::Array<Ptr<Graphics::Entity>> EntityArray;

    StateGraphicsProperty();

    void SetupAcceptedMessages() override;
    void HandleMessage(Message::Msg* msg) override;
    /// the base, then "Graphics"
    void SetupCategoryAttrs() override;
    /// the base, then SetupGraphicsEntity
    void OnActivate() override;
    /// takes every state's entities out of the level and forgets them
    void OnDeactivate() override;

    /// builds the states' graphics entities and shows one state
    virtual void SetupGraphicsEntity();

    /// shows that state's entities in place of the shown ones, then places
    /// them; an unknown name changes nothing
    void SwitchShownState(const zString& stateName);
    /// hiding takes every entity out of the level; showing brings the
    /// shown state's back, visible
    void SetVisible(bool visible);
    /// the state whose entities are in the level; empty when none is
    const zString& GetShownState() const { return this->activeState; }
    const Util::Dictionary<zString, EntityArray>& GetStates() const { return this->states; }

protected:
    ~StateGraphicsProperty() override;

private:
    /// moves the shown state's entities to their bodies or the entity's transform
    void PlaceShownState();

    Util::Dictionary<zString, EntityArray> states;
    zString activeState;
};
} // namespace Properties

FoundationRegisterClass(Properties::StateGraphicsProperty);
