#pragma once
//------------------------------------------------------------------------------
/**
    @class Properties::HealthBarGraphicsProperty

    A bar floating over a map entity and facing the camera: the health bar
    "gui/healthbar" over a unit, the capture bar "gui/capturebar" over a
    building. The bar resource's animation shows the fill: its clock (a
    HealthBarTimeSource) stands at 1 - value / maximum, so time 0 is a full
    bar. UpdateHealthMessage brings a new value; a bar whose fraction is 1
    hides itself, and GfxSetVisible or BuildingSetBlinking show or hide it.
    Every rendered frame a shown bar is turned to the camera and placed at
    a fixed screen height above the entity (5 units for units, 8 for
    buildings, measured at the entity's depth); the GUI manager's
    health-bar switch (H) decides whether it is drawn. A maximum of 0 or
    less hides the bar: there is nothing to measure against; it is read
    again from the entity when a value arrives.

    @class Properties::HealthBarTimeSource

    A clock that does not run: its time is the last value given to it.
*/
#include "engine/mathlib/vector3.h"
#include "framework/game/time/timesource.h"
#include "framework/properties/graphicsproperty.h"

namespace Graphics
{
class HvGfxEntity;
}

namespace Properties
{
class HealthBarTimeSource : public Game::TimeSource
{
    FoundationDeclareClass(HealthBarTimeSource);
public:
    HealthBarTimeSource();
    /// stores the value; the time becomes it
    void SetValue(float value);
    float GetValue() const { return this->value; }
    /// the time is the stored value; the frame time is ignored
    void UpdateTime(double frameTime) override;

protected:
    ~HealthBarTimeSource() override;

private:
    float value;
};

//------------------------------------------------------------------------------
class HealthBarGraphicsProperty : public SimpleGraphicsProperty
{
    FoundationDeclareClass(HealthBarGraphicsProperty);
public:
    HealthBarGraphicsProperty();

    void SetupAcceptedMessages() override;
    void HandleMessage(Message::Msg* msg) override;
    /// live pool only
    int GetActiveEntityPools() const override;
    /// the render callback
    void SetupCallbacks() override;
    /// the bar entity on the bar's clock, and the entity on its inner node
    void OnActivate() override;
    void OnDeactivate() override;
    /// value, maximum and height from the unit or building (a second start sets the same)
    void OnStart() override;
    /// faces the camera above the entity
    void OnRender() override;
    /// the bar entity; none in a world without graphics
    void SetupGraphicsEntity() override;
    /// "gui/capturebar" for buildings, else "gui/healthbar"
    zString GetGraphicsResource() const override;

    /// recomputes the fill when dirty
    void UpdateFill();
    void SetBarVisible(bool visible);

    bool IsBarVisible() const { return this->barVisible; }
    float GetFillFraction() const { return this->fillFraction; }
    int GetValue() const { return this->value; }
    int GetMaximum() const { return this->maximum; }
    float GetHeight() const { return this->heightOffset.y; }
    HealthBarTimeSource* GetTimeSource() const { return this->timeSource.get_unsafe(); }

protected:
    ~HealthBarGraphicsProperty() override;

private:
    /// the full value of the unit or building
    int ReadMaximum() const;

    bool barVisible;
    bool isUnit;
    mutable zString resourceName;
    vector3 heightOffset;
    float fillFraction;
    int value;
    int maximum;
    bool dirty;
    Ptr<HealthBarTimeSource> timeSource;
    Ptr<Graphics::HvGfxEntity> textureEntity;
};
} // namespace Properties
FoundationRegisterClass(Properties::HealthBarTimeSource);
FoundationRegisterClass(Properties::HealthBarGraphicsProperty);
