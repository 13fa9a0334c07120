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
*/
#include "engine/util/zguid.h"
#include "framework/game/manager.h"
#include "foundation/util/array.h"

class zFont2;
class zStream;
namespace Game { class Entity; }
namespace Sequencer { class TrackSequencer; }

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
    void SetTrackBarSelection(const Util::Array<zGuid>& guids) { this->trackBarSelectionList = guids; }
    bool IsTrackBarSelected(const zGuid& guid) const { return 0 != this->trackBarSelectionList.Find(guid); }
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
};
} // namespace Managers
FoundationRegisterClass(Managers::SequencerManager)
