#pragma once
//------------------------------------------------------------------------------
/**
    @class Managers::SequencerManager

    Runs every sequence of the world. Each frame it updates the in-game
    sequences whose entities are active and every cut-scene, and records
    whether a cut-scene is playing. In-game sequences wait in the inactive
    pool until their entity gains activity; they are paused when it loses
    it and resumed at the same frame when it comes back.

    It owns the one cut-scene camera entity (blueprint and template
    "SequencerCamera", made at start when the level has them, never saved)
    and lends it to one sequence at a time: a second sequence asking for it
    gets nothing and one log line, as does a sequence asking when the level
    has no such camera. It also owns the sequence open in the track editor
    (type EDITED), the editing-mode state the track bars read, the editor's
    bar selection, and the fonts "DebugText" (12) and "SeqGUIText" (24).

    The editing mode (sequenceeditmode.cc) lets the track editor's user
    work in the running game: Control+E enters and leaves it; keys become
    playback and track-edit notifications, the mouse flies the cut-scene
    camera, the placement utility moves the objects of the selected bars
    and the animation-path editor their keys, and an overlay shows the
    selection and the frame. No frame hook calls UpdateEditMode: a host
    that wants the mode calls it once per frame after the managers' frame
    hooks; otherwise the mode stays off.
*/
#include "engine/util/zguid.h"
#include "framework/game/manager.h"
#include "foundation/util/array.h"

class zFont2;
class zStream;
namespace Game { class Entity; }
namespace Graphics { class Entity; }
namespace Input2
{
class Keyboard;
class Mouse;
} // namespace Input2
namespace LevelEditor
{
class AnimPathEditor;
class EditorView;
class PlacementUtil;
} // namespace LevelEditor
namespace Sequencer
{
class TrackBar;
class TrackSequencer;
} // namespace Sequencer

namespace Managers
{
class SequencerManager : public Game::Manager
{
    FoundationDeclareClass(SequencerManager);
public:
    /// editing-mode states
    enum EditMode
    {
        EditOff = 0,
        EditEntering = 1,
        Editing = 2,
        EditLeaving = 3,
    };
    /// the placement drag of the selected bars' objects
    enum TransformEditState
    {
        TransformIdle = 0,
        TransformDragging = 1,
        TransformFinished = 2,
        TransformCancelled = 3,
    };

    SequencerManager();
    static SequencerManager* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// makes the cut-scene camera when the level has its blueprint
    void OnStart() override;
    /// the same after a world was loaded
    void OnLoad() override;
    /// updates the active in-game sequences and the cut-scenes
    void OnBeginFrame() override;
    /// discards the edited and the in-game sequences
    void OnDeactivate() override;
    /// the editing mode's overlay, gizmos and paths (only while editing)
    void OnRenderDebug() override;

    /// the graphics entity a bar drives, or null
    virtual Graphics::Entity* GetTrackBarEntity(const Ptr<Sequencer::TrackBar>& bar);
    /// the capture key, then the animation-path editor
    virtual void UpdateEditorTools();
    /// one step of the editing mode
    virtual void UpdateEditMode();

    /// an in-game sequence; it waits in the inactive pool
    void AddSequencer(const Ptr<Sequencer::TrackSequencer>& s);
    /// discards the sequence and takes it out of its pool
    void RemoveSequencer(const Ptr<Sequencer::TrackSequencer>& s);
    void AddCutscene(const Ptr<Sequencer::TrackSequencer>& s);
    /// takes the cut-scene out of its pool (its property discards it)
    void RemoveCutscene(const Ptr<Sequencer::TrackSequencer>& s);
    /// active to inactive pool, paused unless stopped
    void OnSequencerLostActivity(const Ptr<Sequencer::TrackSequencer>& s);
    /// inactive to active pool, resumed unless stopped
    void OnSequencerGainedActivity(const Ptr<Sequencer::TrackSequencer>& s);

    const Ptr<Sequencer::TrackSequencer>& GetEditedSequencer() const { return this->editedSequencer; }
    /// replaces the edited sequence from a stream on "TrackEditor"; false when it does not load
    bool LoadEditedSequence(zStream& stream);
    void DiscardEditedSequence();
    bool IsEditedSequenceLoaded() const { return this->editedSequenceLoaded; }
    /// "isCutscene" of the edited sequence's settings
    bool GetEditedSequenceIsCutscene() const;

    /// takes the camera for a sequence; false when another holds it or there is none
    bool AcquireCutsceneCamera(Sequencer::TrackSequencer* s);
    /// the camera for its holder, else null (one log line per asking sequence)
    Game::Entity* GetCutsceneCamera(Sequencer::TrackSequencer* s);
    /// gives the camera back; only its holder can; the focus stays on it
    void ReleaseCutsceneCamera(Sequencer::TrackSequencer* s);
    bool HoldsCutsceneCamera(const Sequencer::TrackSequencer* s) const { return s && s == this->cameraKey; }
    bool IsCutsceneCameraInUse() const { return this->cutsceneCameraInUse; }
    Game::Entity* GetCutsceneCameraEntity() const { return this->cutsceneCamera.get_unsafe(); }
    /// the camera entity (OnStart makes it from the blueprint; a tool or test may set its own)
    void SetCutsceneCameraEntity(Game::Entity* e);

    /// at least one cut-scene played after the last update
    bool IsCutscenePlaying() const { return this->cutscenePlaying; }
    int GetEditMode() const { return this->editMode; }
    void SetEditMode(int m) { this->editMode = m; }
    /// a new selection ends a placement drag and goes to the path editor
    void SetTrackBarSelection(const Util::Array<zGuid>& guids);
    const Util::Array<zGuid>& GetTrackBarSelection() const { return this->trackBarSelectionList; }
    bool IsTrackBarSelected(const zGuid& guid) const { return 0 != this->trackBarSelectionList.Find(guid); }
    /// 0 "Static", 1 "Local"
    void SetCameraMode(int mode);
    int GetCameraMode() const { return this->cameraMode; }
    /// "SetTransformKeyHandler" for the selected bars, or every bar in window
    void SendTransformKeys(bool allInWindow, bool staticValue);
    /// the level camera as a key of the first selected bar when it is a camera bar
    void SendCameraKey(bool staticValue);
    /// the cut-scene camera at a viewing distance from the first selected bar's object
    void FocusCameraOnSelection();
    void SetKeyAllTrackBars(bool b) { this->keyAllTrackBars = b; }
    bool GetKeyAllTrackBars() const { return this->keyAllTrackBars; }
    int GetTransformEditState() const { return this->transformEditState; }
    const Ptr<LevelEditor::AnimPathEditor>& GetAnimPathEditor() const { return this->animPathEditor; }
    const Ptr<LevelEditor::PlacementUtil>& GetPlacementUtil() const { return this->placementUtil; }
    const Ptr<Input2::Keyboard>& GetKeyboard() const { return this->keyboard; }
    const Ptr<Input2::Mouse>& GetMouse() const { return this->mouse; }
    /// the view the editing tools pick and draw with; null: the default view
    void SetEditorView(LevelEditor::EditorView* view);
    /// the overlay's texts: the selection and keying lines, the frame, the animation position
    void GetOverlayLines(zString& selection, zString& frame, zString& animation) const;
    /// the entities put to sleep for the editing mode
    const Util::Array<Ptr<Game::Entity>>& GetDisabledTriggers() const { return this->disabledTriggers; }
    /// loaded on first use once the render device is open; null before or when it does not load
    zFont2* GetDebugTextFont();
    zFont2* GetGuiTextFont();

    const Util::Array<Ptr<Sequencer::TrackSequencer>>& GetActivePool() const { return this->activeSequencerPool; }
    const Util::Array<Ptr<Sequencer::TrackSequencer>>& GetInactivePool() const { return this->inactiveSequencerPool; }
    const Util::Array<Ptr<Sequencer::TrackSequencer>>& GetCutscenePool() const { return this->cutsceneSequencePool; }

protected:
    ~SequencerManager() override;

private:
    /// one log line per sequence that asks for a camera it cannot have
    void ReportCameraRefused(Sequencer::TrackSequencer* s);
    static zFont2* LoadFont(const char* name, int height);
    void CreateCutsceneCamera();
    void SendPlaybackCommand(const char* text);
    void SendScrubCommand(float x, float y);
    void SendTrackEditCommand(const char* text);
    void HandleEditorKeys();
    void UpdateTransformEditing();
    void UpdateEditorCamera();
    void SetTransformEditState(int state) { this->transformEditState = state; }
    void DisableTriggers();
    void RestoreTriggers();
    /// the entities of the selected bars, in bar order, with their bars
    void SelectedEntities(Util::Array<Graphics::Entity*>& entities, Util::Array<Ptr<Sequencer::TrackBar>>& bars);
    /// the first selected bar when it is a camera bar; false (found false) when the guid names none
    Ptr<Sequencer::TrackBar> FirstSelectedCameraBar(bool& found) const;

    static SequencerManager* Singleton;
    int editMode;
    Util::Array<zGuid> trackBarSelectionList;
    Ptr<Game::Entity> cutsceneCamera;
    Ptr<Sequencer::TrackSequencer> editedSequencer;
    Util::Array<Ptr<Sequencer::TrackSequencer>> activeSequencerPool;
    Util::Array<Ptr<Sequencer::TrackSequencer>> inactiveSequencerPool;
    Util::Array<Ptr<Sequencer::TrackSequencer>> cutsceneSequencePool;
    bool editedSequenceLoaded;
    bool cutsceneCameraInUse;
    Sequencer::TrackSequencer* cameraKey;
    zFont2* debugTextFont;
    zFont2* guiTextFont;
    bool cutscenePlaying;
    bool noCameraReported;
    bool debugFontTried = false;
    bool guiFontTried = false;

    Util::Array<Ptr<Game::Entity>> disabledTriggers;
    int transformEditState = TransformIdle;
    bool keyAllTrackBars = false;
    int cameraMode = 0;
    bool cameraModeChanged = false;
    bool cameraFocusedOnSelection = false;
    Ptr<Input2::Keyboard> keyboard;
    Ptr<Input2::Mouse> mouse;
    Ptr<LevelEditor::PlacementUtil> placementUtil;
    Ptr<LevelEditor::AnimPathEditor> animPathEditor;
};
} // namespace Managers
FoundationRegisterClass(Managers::SequencerManager)
