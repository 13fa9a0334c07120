#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::OverHeadTextLabel

    A short text over an entity of the 3D world (a damage number over a
    unit): every rendered frame the label follows the entity's position
    projected through the level's camera; it shows for a set time after
    Start (and an optional delay), can drift upwards and fade meanwhile,
    and moves below the screen while the entity is behind the camera or
    farther than maxDistance. Its parts are a text label and an optional
    tiled label that frames it; SetRenderPriority keeps the three kinds of
    shapes in order within the band -125 to -100. Never takes the mouse.
*/
#include "engine/kernel/zref.h"
#include "engine/mathlib/vector3.h"
#include "framework/ui/element.h"

class zSceneNode;

namespace Game
{
class Entity;
}

namespace UI
{
class TextLabel;
class TiledLabel;

class OverHeadTextLabel : public Element
{
    FoundationDeclareClass(OverHeadTextLabel);
public:
    OverHeadTextLabel();

    /// the element's creation, the two parts and their shapes
    void OnCreate(Element* parent) override;
    void OnDestroy() override;
    /// shows after the delay, hides after the duration
    void OnFrame() override;
    /// follows the entity while visible; the screen offset is used up
    void OnRender() override;
    /// always false
    bool Inside(const vector2& p) override { return false; }
    void CopyFrom(Element* target) override;

    void SetEntity(Game::Entity* e);
    Game::Entity* GetEntity() const { return this->entity.get_unsafe(); }
    /// the text, the label fitted to it, the background around it
    void SetText(const zString& text);
    /// shows the label for the duration, after the delay
    void Start();
    /// seconds, not negative
    void SetDuration(double d);
    double GetDuration() const { return this->duration; }
    /// seconds between Start and showing
    void SetDelay(double d) { this->delay = d; }
    double GetDelay() const { return this->delay; }
    void SetMaxDistance(float d) { this->maxDistance = d; }
    float GetMaxDistance() const { return this->maxDistance; }
    /// -125 to -100: the text gets it, the background's stretching pieces one less, its fixed pieces two less
    void SetRenderPriority(int prio);
    void SetBackgroundVisible(bool b) { this->backgroundVisible = b; }
    bool GetBackgroundVisible() const { return this->backgroundVisible; }
    /// added to the projected position for the next rendered frame only
    void SetScreenOffset(float x, float y) { this->screenOffset = vector2(x, y); }
    const vector2& GetScreenOffset() const { return this->screenOffset; }
    /// the camera distance at the last position update; -1 when placed off screen
    float GetDistance() const { return this->distance; }
    bool IsActive() const { return this->active; }
    TextLabel* GetTextLabel() const { return this->textLabel.get_unsafe(); }
    TiledLabel* GetTiledLabel() const { return this->tiledLabel.get_unsafe(); }
    /// the label at the entity's projected position, or below the screen
    void UpdatePosition();

    /// added to the entity's position
    vector3 worldOffset;
    /// world units per second the label drifts while shown
    vector3 velocity;

protected:
    ~OverHeadTextLabel() override;
    /// position update, the parts and the label shown
    void ShowNow();
    static double Now();

    bool active;
    bool backgroundVisible;
    float maxDistance;
    vector2 screenOffset;
    double delay;
    bool shown;
    double duration;
    double startTime;
    Ptr<TextLabel> textLabel;
    Ptr<TiledLabel> tiledLabel;
    Ptr<Game::Entity> entity;
    float distance;
    zRef<zSceneNode> textShape;
    Util::Array<zSceneNode*> fixedShapes;
    Util::Array<zSceneNode*> flexShapes;
    vector3 textScale;
};
} // namespace UI
FoundationRegisterClass(UI::OverHeadTextLabel);
