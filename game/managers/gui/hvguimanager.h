#pragma once
//------------------------------------------------------------------------------
/**
    @class Managers::HvGuiManager

    The game's one owner of windows. It holds a slot per game window,
    creates a window on first use, opens and closes windows by window id
    (0 main menu .. 28 round counter; 29 none), remembers the current
    screen and the windows it opened, and owns the tooltip window. Around
    that: the head-up windows of a match and their slides, the two pausing
    menus with their music, the message boxes, the dialogue, briefing and
    attack overlays, and the forwarding of the managers' data into the
    in-game windows.

    Windows are created by class name through the framework factory (or a
    creator a test sets): a window class that is not built is absent, and
    every operation on an absent window does nothing.
*/
#include "engine/mathlib/vector2.h"
#include "foundation/core/ptr.h"
#include "foundation/util/array.h"
#include "framework/game/manager.h"
#include "game/entities/hvbuilding.h"
#include "game/managers/command/hvinfotypes.h"
#include "game/services/hvinterfaceservices.h"

namespace UI
{
class Element;
class HvWindow;
class HvMoveableWindow;
class TooltipWindow;
} // namespace UI
namespace Game
{
class HvUnit;
class Entity;
} // namespace Game

namespace Managers
{
class HvGuiManager : public Game::Manager, public HvInterfaceServices
{
    FoundationDeclareClass(HvGuiManager);
public:
    /// window slots; the window id of each is in the slot table
    enum Slot
    {
        MainMenu, PlayerMenu, OptionsMenu, CreditsMenu, CampaignMenu, IngameMenu, InGameOptions,
        FreePlayMenu, StatisticsMenu, StatInfoMenu, Minimap, InfoWindow, TaskBar, AttackOverlayL,
        AttackOverlayR, Overview, DialogOverlayTL, DialogOverlayBL, DialogOverlayTR, DialogOverlayBR,
        MissionStatement, AchievementMenu, ExtraInfo, PauseWindow, MiniMessageBox, RoundCounter,
        ActionMenu, BuildMenu, MessageBox, ComputerThinking, NextPlayer, WaitRemotePlayer, LastEvents,
        Briefing, Overhead, GuiBackground,
        NumSlots
    };
    /// no current screen
    static constexpr int NoWindow = 29;
    /// the extra-info window as current screen
    static constexpr int ExtraInfoScreen = 25;

    /// a creator of a slot's window; null gives the factory's class
    using WindowCreator = UI::HvWindow* (*)(int slot);

    HvGuiManager();
    static HvGuiManager* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// opens the tooltip window
    void OnActivate() override;
    void OnDeactivate() override;
    /// answered questions and the dialogue-pause countdown
    void OnFrame() override;
    /// back to the start of a match; the menu windows survive
    void Reset();

    // --- registry
    /// the slot's class name ("UI::HvMinimap") and layout ("gui/minimap")
    static const char* SlotClassName(int slot);
    static const char* SlotLayout(int slot);
    /// the window id of a slot, -1 for slots without one
    static int SlotWindowId(int slot);
    /// every slot's window comes from this creator (tests); null restores the factory
    static void SetWindowCreator(WindowCreator creator);
    /// the window of a slot, or null; nothing is created
    UI::HvWindow* GetSlot(int slot) const;

    UI::HvWindow* GetWindow(int id);
    void OpenWindow(int id);
    void CloseWindow(int id);
    bool IsWindowOpen(int id);
    void RefreshWindow(int id);
    void CloseAllWindows();
    /// closes the free-play screen's extended options when they are open
    /// (a window of its own, without a window id)
    void CloseExtendedOptions();
    UI::HvWindow* GetCurrentScreen() const { return this->currentScreen; }
    int GetCurrentScreenId() const { return this->currentScreenId; }
    /// the current screen, else the screen closed last (a screen closes
    /// before the start it asked for)
    int GetLastScreenId() const { return NoWindow != this->currentScreenId ? this->currentScreenId : this->closedScreenId; }
    int GetNumOpenWindows() const { return this->openWindows.Size(); }

    // --- head-up windows
    void OpenMinimap();
    void OpenInfoWindow();
    void OpenTaskBar();
    void OpenRoundCounter();
    void HideHud() override;
    void RestoreHud();
    void HideIngameOverlays();
    void CloseHudWindows();
    void ToggleWindowSlide(int id);
    void SlideWindowTo(int id, const vector2& target, float t);
    void PrepareHudForPlay();

    // --- pausing menus and music
    void OpenPausingMenu(int id);
    void ClosePausingMenu(int id);
    void ToggleIngameMenu();
    void TogglePause();
    void OpenGuiBackground();
    void CloseGuiBackground();
    bool IsPausingMenuOpen() const;

    // --- message boxes
    /// an Ok-only notice still shown when the match's windows are reset
    /// is shown again on the next screen of the menus
    void ShowMessageBox(const zString& text, bool withCancel);
    void LockCameraForMessageBox();
    void UnlockCamera();
    void ShowMiniMessageBox(const zString& text) override;
    void HideMiniMessageBox();

    // --- match actions
    void RequestSave();
    void SelectNextUnit();
    void ShowEvaluation(int winner) override;

    // --- dialogue, briefing and attack overlays
    void PrepareDialogueOverlays();
    void SetDialogueText(const zString& text, bool leftSide, bool alsoTop);
    void SetDialoguePicture(const zString& characterName, bool leftSide, bool top);
    void SlideInDialogueOverlay(bool leftSide, bool top);
    void SlideOutDialogueOverlay();
    void ShowCavalryMessage(const zString& senderName, const zString& message);
    void HideCavalryMessage();
    void ShowBriefing(bool withMusic, bool showStatementBackground, const zString& statementBackground);
    void CloseBriefing();
    void CreateMissionStatement();
    void ShowMissionStatement(const zString& text);
    void ShowChapterEvaluation(bool won);
    /// a campaign match's end: the chapter evaluation in the briefing
    /// window; the debriefing flag stays set until the briefing closes
    void ShowDebriefing(bool won) override;
    bool IsDebriefingShown() const override { return this->debriefingShown; }
    bool AreDialogueOverlaysIdle() const;
    void ResetAttackOverlays();
    void ShowAttackOverlays(Game::HvUnit* attacker, Game::HvUnit* defender);
    void SendOverlayDamage(bool leftOverlay, Game::Entity* target);
    /// true also when the overlay windows do not exist
    bool IsOverlayCountDownDone(bool leftOverlay) const;
    void StartOverlayCountDown(bool leftOverlay);
    /// the overlay prepares the damage other deals to unit
    void PrepareOverlayDamage(bool leftOverlay, Game::HvUnit* unit, Game::HvUnit* other);

    // --- feeding the in-game windows
    void ShowActionMenu(bool continuingOccupation) override;
    void ShowBuildMenu(const Util::Array<Game::HvBuilding::ProductionEntry>& list);
    void ShowExtraInfo();
    /// opens the extra info window with five pages and their kind bits
    void ShowExtraInfoPages(const Util::Array<HvInfoPage>& pages, int kindFlags) override;
    void ToggleOverview();
    void UpdateInfoWindow(const HvInfoRecord& info) override;
    void SetTaskBarPlayer(int index, const zString& name, int money);
    bool IsEndOfTurnEnabled() const;
    void ShowNextPlayer(const zString& playerName);
    void ShowComputerThinking(bool on);
    void ShowWaitRemotePlayer(bool on) override;
    void ShowLastEvents();
    UI::Element* CreateOverheadLabel();
    void RemoveOverheadLabel(UI::Element* label);
    void SetEndOfTurnEnabled(bool on) override;
    void SetNextUnitEnabled(bool on) override;
    bool IsNextUnitEnabled() const;
    void UpdateTaskBarCurrentPlayer() override;
    void StartRemoteWait(bool on);
    void OnNextPlayerClosed();
    bool IsLastEventsOpen() const override;
    /// the info window's production strip with these textures
    void SetProduceIcons(const Util::Array<zString>& texturePaths) override;
    void HideInfoIcons() override;
    void ReleaseCameraAndCloseActionMenu() override;
    void CloseBuildMenu() override;
    void ResetMinimap();
    void RequestMinimapRefresh();
    void RotateMinimapCompassLeft();
    void RotateMinimapCompassRight();
    void ResetMinimapCompass();
    void SetHeadquartersBlinking(bool on, int player) override;
    /// the minimap redraws its units and building icons
    void MinimapMapChanged();
    /// the round counter shows that turn number
    void SetRoundCounter(int round);
    /// the map manager's calls: the last-events window and the minimap
    void OpenLastEvents() override { this->ShowLastEvents(); }
    /// units or buildings changed: their points and icons are redrawn
    void RefreshMinimap() override { this->MinimapMapChanged(); }

    // what the command manager asks beyond the above
    void ShowOkMessageBox(const zString& text) override { this->ShowMessageBox(text, false); }
    int GetMessageBoxAnswer() const override { return this->messageBoxAnswer; }
    void OpenBuildMenu(Game::HvBuilding* base) override;
    void SetEndOfTurnHighlight(bool on) override;
    void SetMenuButtonsEnabled(bool on) override;
    void SetTaskBarWaiting(bool waiting) override;
    bool IsWaitRemoteShown() const override { return this->waitRemoteShown; }

    // what the turn bookkeeping asks
    bool HasTaskBar() const override;
    void SetTaskBarMoney(int playerIndex, int amount) override;

    // --- members other parts read and write
    int questionPurpose;
    int messageBoxAnswer;
    bool showHealthBars;
    bool cameraLocked;
    bool computerThinkingShown;
    bool waitRemoteShown;
    bool nextPlayerShown;
    bool saveQuestionOpen;
    bool dialoguePause;
    bool debriefingShown;
    int dialoguePauseCountdown;
    bool minimapWasIn;
    bool infoWindowWasIn;
    /// top left, top right, bottom left, bottom right
    bool overlayShown[4];
    Game::HvUnit* lastSelectedUnit;

protected:
    ~HvGuiManager() override;

private:
    /// a new window for the slot, or null when its class is not built
    UI::HvWindow* NewWindow(int slot);
    /// the slot's window, created (not opened) when missing; null when absent
    UI::HvWindow* Ensure(int slot);
    UI::HvMoveableWindow* Moveable(int slot) const;
    /// the height both attack overlays are shown at: clear of the info window
    float AttackOverlayHeight();
    template <class FACE> FACE* Face(int slot) const;
    void List(UI::HvWindow* w);
    void Unlist(UI::HvWindow* w);
    /// closes the slot's window at once when open and releases the slot
    void ReleaseSlot(int slot);
    /// opens a closed window, shows a hidden one
    static void OpenOrShow(UI::HvWindow* w);
    bool IsEditorMatch() const;
    void SendToCamera(bool lock, bool stopFollowing);
    static int OverlaySlot(bool leftSide, bool top);
    /// both dialogue overlays of the side exist (a programming fault otherwise)
    void AssertSideOverlays(bool leftSide) const;
    static int OverlayIndex(bool leftSide, bool top);

    static HvGuiManager* Singleton;
    static WindowCreator windowCreator;

    Ptr<UI::HvWindow> slots[NumSlots];
    Ptr<UI::TooltipWindow> tooltipWindow;
    Util::Array<UI::HvWindow*> openWindows;
    UI::HvWindow* currentScreen;
    int currentScreenId;
    int closedScreenId = NoWindow;
    /// the text of the box shown last, and whether it asks
    zString boxText;
    bool boxAsks;
    /// a notice left unanswered when the match's windows went, for the
    /// next screen of the menus
    zString screenNotice;
};
} // namespace Managers
FoundationRegisterClass(Managers::HvGuiManager);
