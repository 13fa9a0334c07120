#pragma once
//------------------------------------------------------------------------------
/**
    The operations the GUI manager calls on particular game windows, one
    small interface per window class. A window class implements its face
    beside deriving from UI::HvWindow; the GUI manager reaches a window's
    face only when the window exists and implements it, so a window class
    that is not built is simply absent.
*/
#include "engine/util/zstring.h"
#include "foundation/util/array.h"
#include "game/entities/hvbuilding.h"
#include "game/managers/command/hvinfotypes.h"

namespace Game
{
class HvUnit;
}
namespace UI
{
class Element;
}

namespace UI
{
/// the minimap (window 11)
class HvMinimapFace
{
public:
    virtual ~HvMinimapFace() = default;
    /// compass directions 0..7
    virtual void RotateCompassLeft() = 0;
    virtual void RotateCompassRight() = 0;
    virtual void ResetCompass() = 0;
    /// forgets the level picture and the tracked units
    virtual void ResetMap() = 0;
    /// renders the level picture again
    virtual void RequestRefresh() = 0;
    virtual void SetHeadquartersBlinking(bool on, int player) = 0;
};

/// the info window (window 12)
class HvInfoWindowFace
{
public:
    virtual ~HvInfoWindowFace() = default;
    virtual void ClearInfo() = 0;
    virtual void SetHeader(const zString& title, int value) = 0;
    virtual void SetDescription(const zString& text) = 0;
    /// rows 1 to 8; other rows are ignored. iconName: the row's key, the
    /// name part of "textures:/gui/icon_infownd_<key>.dds"
    virtual void SetRowIcon(int row, const zString& iconName) = 0;
    virtual void SetRowValue(int row, int value) = 0;
    virtual void SetRowText(int row, const zString& text) = 0;
    /// the production strip beside the window: these textures, at most eleven
    virtual void ShowIcons(const Util::Array<zString>& textures) {}
    virtual void HideIcons() = 0;
};

/// the extra info window (current screen 25)
class HvExtraInfoFace
{
public:
    virtual ~HvExtraInfoFace() = default;
    /// five pages and their kind bits (1 unit, 2 terrain, 4 building, 8 production)
    virtual void SetContent(const Util::Array<HvInfoPage>& pages, int kinds) = 0;
};

/// the task bar (window 15)
class HvTaskBarFace
{
public:
    virtual ~HvTaskBarFace() = default;
    virtual void SetPlayer(int index, const zString& name, int money) = 0;
    virtual void SetMoney(int index, int money) = 0;
    virtual void SetEndOfTurnEnabled(bool on) = 0;
    virtual bool IsEndOfTurnEnabled() const = 0;
    virtual void SetEndOfTurnHighlight(bool on) = 0;
    /// "nextUnit", "toggle_overview"
    virtual void SetButtonEnabled(const zString& buttonName, bool on) = 0;
    virtual bool IsNextUnitEnabled() const = 0;
    virtual void UpdateCurrentPlayer() = 0;
    virtual void SetRemoteWaitMode(bool on) = 0;
};

/// a dialogue overlay (windows 19 to 22)
class HvDialogOverlayFace
{
public:
    virtual ~HvDialogOverlayFace() = default;
    virtual void SetLeft(bool left) = 0;
    virtual void SetTop(bool top) = 0;
    virtual void SetText(const zString& text) = 0;
    virtual void SetPicture(const zString& characterName) = 0;
};

/// the briefing window
class HvBriefingFace
{
public:
    virtual ~HvBriefingFace() = default;
    virtual void SetStatementPending(bool pending) = 0;
    virtual void SetStatementBackground(bool show, const zString& texture) = 0;
    virtual void ShowEvaluation(bool won) = 0;
};

/// a window that shows one text: mission statement, small message box
class HvTextWindowFace
{
public:
    virtual ~HvTextWindowFace() = default;
    virtual void SetText(const zString& text) = 0;
};

/// an attack overlay (windows 16 and 17)
class HvAttackOverlayFace
{
public:
    virtual ~HvAttackOverlayFace() = default;
    virtual void SetLeft(bool left) = 0;
    virtual void ShowUnit(Game::HvUnit* unit) = 0;
    /// the expected exchange of the pair (own unit, other unit)
    virtual void ComputeExchange(Game::HvUnit* unit, Game::HvUnit* other) = 0;
    /// true starts the count-down of the prepared damage
    virtual void SetCountDownEnabled(bool on) = 0;
    virtual bool IsCountDownDone() const = 0;
    virtual int GetDamage() const = 0;
};

/// the message box
class HvMessageBoxFace
{
public:
    virtual ~HvMessageBoxFace() = default;
    virtual void SetText(const zString& text, bool withCancel) = 0;
};

/// the action menu
class HvActionMenuFace
{
public:
    virtual ~HvActionMenuFace() = default;
    virtual void SetContinuingOccupation(bool on) = 0;
};

/// the build menu
class HvBuildMenuFace
{
public:
    virtual ~HvBuildMenuFace() = default;
    virtual void SetEntries(const Util::Array<Game::HvBuilding::ProductionEntry>& entries) = 0;
};

/// the next-player notice
class HvNextPlayerFace
{
public:
    virtual ~HvNextPlayerFace() = default;
    virtual void SetPlayerName(const zString& name) = 0;
};

/// the overhead-label window
class HvOverheadFace
{
public:
    virtual ~HvOverheadFace() = default;
    /// a new label cloned from the template, or null without one
    virtual Element* CreateLabel() = 0;
};

/// the statistics table (window 10)
class HvStatInfoFace
{
public:
    virtual ~HvStatInfoFace() = default;
    virtual void SetEvaluationMode(bool on) = 0;
};
} // namespace UI
