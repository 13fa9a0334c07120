#pragma once
//------------------------------------------------------------------------------
/**
    @class Game::HvEntity

    The base of everything that stands on a map tile: terrain, building and
    unit. Adds the marker state (the sign above a unit or building: 0
    hidden, 1 shown, 2 and 3 the shown and hidden phases of blinking, 3
    also "finished for this turn"), the kind of map object, the command
    menu a click opens, the two move flags and the state text that saved
    games and match files carry.

    State texts are tokens joined by "-". Writers escape every token
    (EscapeToken), so a name or path holding "-" or a negative number
    stays one token; SplitState splits such a text again. Texts written
    without escapes read as before.
*/
#include "framework/game/entity.h"

namespace Game
{
class HvEntity : public Entity
{
    FoundationDeclareClass(HvEntity);
public:
    /// entityType values
    enum Kind
    {
        PlainEntity = 0,
        UnitEntity = 1,
        BuildingEntity = 2,
        TerrainEntity = 3,
    };
    /// menuType values
    enum Menu
    {
        NoMenu = 0,
        ActionMenu = 1,
        BuildMenu = 2,
    };

    HvEntity();

    /// flips between the two blink phases 2 and 3 (from 0 or 1 it shows, 2)
    virtual void ToggleMarkerBlink();
    /// the state text; here the marker state alone
    virtual zString WriteState();
    /// restores from the tokens of a state text; false (entity unchanged,
    /// the reason on the console) when they do not fit. Here: ignored.
    virtual bool ReadState(const Util::Array<zString>& tokens);

    /// on a change, Message::ShowUnitMarker to the entity's own dispatcher
    /// (shown for 1 and 2), then the new state
    void SetMarkerState(int state);
    int GetMarkerState() const { return this->markerState; }
    /// true: state 3 (finished), false: state 1 (ready)
    void SetFinished(bool finished);

    bool IsMoving() const { return this->isMoving; }
    void SetMoving(bool b) { this->isMoving = b; }
    /// turning in place (the move property's second flag beside moving)
    bool IsTurning() const { return this->isTurning; }
    void SetTurning(bool b) { this->isTurning = b; }
    bool IsMoveFinished() const { return this->moveFinished; }
    void SetMoveFinished(bool b) { this->moveFinished = b; }
    int GetEntityType() const { return this->entityType; }
    int GetMenuType() const { return this->menuType; }
    void SetMenuType(int t) { this->menuType = t; }

    /// the "Transform" of the entity's row, else the cached transform
    matrix44 GetWorldTransform() const;
    /// the cached transform, and the row's "Transform" when the row has one
    void SetWorldTransform(const matrix44& m);
    vector3 GetWorldPosition() const { return this->GetWorldTransform().pos_component(); }

    /// the token with "%" as "%25" and "-" as "%2D"
    static zString EscapeToken(const zString& token);
    /// undoes EscapeToken; other "%" sequences stay as they are
    static zString UnescapeToken(const zString& token);
    /// a state text split at every "-", empty tokens kept
    static Util::Array<zString> SplitState(const zString& text);

protected:
    ~HvEntity() override;

    /// the decimal integer of an (escaped) token; false and a console line
    /// naming the class and what for when it is none
    static bool ReadIntToken(const zString& token, const char* className, const char* what, int& out);
    /// a boolean word of an (escaped) token; false and a console line when it is none
    static bool ReadBoolToken(const zString& token, const char* className, const char* what, bool& out);
    /// stores the marker state without a message (restoring a state text)
    void RestoreMarkerState(int state) { this->markerState = state; }

    int entityType;
    int menuType;

private:
    bool isMoving;
    bool isTurning;
    bool moveFinished;
    int markerState;
};
} // namespace Game
FoundationRegisterClass(Game::HvEntity);
