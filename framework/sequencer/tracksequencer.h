#pragma once
//------------------------------------------------------------------------------
/**
    @class Sequencer::TrackSequencer

    Plays one sequence: tracks of track bars on a frame clock. The clock
    runs on the GUI time source: while playing, the position is
    (GUI time - startTime) × framesPerSecond frames. Update hands the
    position to every track once per game frame.

    A sequence is read from "export:sequences/" + name + ".xml" (root
    "TrackEditor") or from an open XML stream. Sequence data is outside
    input: a file that is missing or does not parse, a refused name, bad
    settings and every other fault that spoils the whole sequence leave the
    sequencer unloaded with a message; a bad track or bar is dropped with a
    message and the rest plays. The data is never written.

    Types: CUTSCENE stays on its last frame at the end; INGAME starts its
    bars in window on Play and stops them on Stop, and returns to frame 0
    at the end; EDITED (the sequence open in the track editor) updates its
    tracks whenever the position is moved and lets them show the frame
    while not playing.

    Loop mode (repeat on a selection): numOfRepeats N plays the selection
    N times, 0 without end. A cut-scene or a selection outside
    0..playLength plays without the loop (with one message).
*/
#include "engine/mathlib/matrix44.h"
#include "engine/util/zguid.h"
#include "framework/foundation/refcounted.h"
#include "foundation/util/array.h"

class zStream;

namespace Sequencer
{
class Track;
class TrackBar;

class TrackSequencer : public Foundation::RefCounted
{
    FoundationDeclareClass(TrackSequencer);
public:
    enum State
    {
        PLAYING = 0,
        PAUSED = 1,
        STOPPED = 2,
    };
    enum Type
    {
        CUTSCENE = 0,
        INGAME = 1,
        EDITED = 2,
    };

    TrackSequencer();

    /// loads "export:sequences/" + name + ".xml"; false (and a message) when refused or bad
    bool SetupFromFile(const zString& name);
    /// builds the sequence from a stream on its "TrackEditor" element; false (and a message) when bad
    bool Load(zStream& stream);
    /// loads from a whole document text (the track editor's form)
    bool LoadFromString(const zString& text);
    /// the attributes of the current "GlobalParameter" element; false for bad values
    bool ReadGlobalParameter(zStream& stream);
    /// a name that may follow "export:sequences/": no "..", no leading "/", no assign, no "\"
    static bool IsValidSequenceName(const zString& name);

    /// one step of playback
    void Update();
    void Play();
    void Pause();
    void Stop();
    void Rewind();
    void SetPlaybackPosition(float frame);
    /// playbackPosition from elapsedTime
    float UpdatePlaybackPosition();
    /// ends early: unfinished bars run their abort behaviour, then Stop
    void Abort();
    /// ends early: unfinished bars are stopped, then Stop
    void EndWaiting();
    /// releases every track and bar; unloaded and stopped
    void Discard();

    void AddTrack(const Ptr<Track>& track);
    /// first track with the id, or null
    Ptr<Track> FindTrack(int id) const;
    const Util::Array<Ptr<Track>>& GetTracks() const { return this->trackArray; }
    Util::Array<Ptr<TrackBar>> GetAllTrackBars() const;
    /// bars whose window holds the position (mute ignored)
    Util::Array<Ptr<TrackBar>> GetActiveTrackBars() const;
    Util::Array<Ptr<TrackBar>> GetTrackBarsAtFrame(float frame) const;
    Ptr<TrackBar> FindTrackBar(const zGuid& guid) const;
    Util::Array<Ptr<TrackBar>> FindTrackBars(const Util::Array<zGuid>& guids) const;

    State GetState() const { return this->state; }
    Type GetType() const { return this->type; }
    void SetType(Type t) { this->type = t; }
    bool IsSetup() const { return this->isSetup; }
    int GetPlayLength() const { return this->playLength; }
    float GetPlaybackPosition() const { return this->playbackPosition; }
    int GetFramesPerSecond() const { return this->framesPerSecond; }
    bool IsScreenShotMode() const { return this->isScreenShotMode; }
    const matrix44& GetTransform() const { return this->transform; }
    /// places the sequence; the bars re-place what they hold while not running
    void SetTransform(const matrix44& m);
    void SetRepeat(bool b) { this->repeat = b; }
    bool GetRepeat() const { return this->repeat; }
    void SetRepeatCounter(int n) { this->repeatCounter = n; }
    int GetRepeatCounter() const { return this->repeatCounter; }
    int GetNumOfRepeats() const { return this->numOfRepeats; }
    int GetSelectionStart() const { return this->selectionStart; }
    int GetSelectionEnd() const { return this->selectionEnd; }
    /// "isCutscene" of the last settings read while EDITED
    bool GetEditedIsCutscene() const { return this->editedIsCutscene; }
    /// the sequence's name (file) for messages
    const zString& GetName() const { return this->name; }
    void SetName(const zString& n) { this->name = n; }

    /// an in-game sequence ran past its end (it then stands stopped at frame 0); cleared by Play
    bool HasPlayedToEnd() const { return this->playedToEnd; }

    /// the sequencer manager logs a refused camera request once per sequence
    bool IsCameraRefusalReported() const { return this->cameraRefusalReported; }
    void SetCameraRefusalReported(bool b) { this->cameraRefusalReported = b; }

    /// a message about this sequence's data
    void Report(const char* fmt, ...) const __attribute__((format(printf, 2, 3)));

protected:
    ~TrackSequencer() override;

private:
    /// selection, play length and transform from the read settings
    void ApplySettings();
    /// the loop mode applies and is allowed
    bool LoopMode();
    void UpdateTracks();
    static double GuiTime();

    State state;
    Type type;
    double startTime;
    bool isScreenShotMode;
    double elapsedTime;
    int framesPerSecond;
    bool repeat;
    int numOfRepeats;
    int selectionStart;
    int selectionEnd;
    int repeatCounter;
    int playLength;
    /// "playLength" as the file gives it; in-game sequences play one frame more
    int filePlayLength;
    float playbackPosition;
    bool isSetup;
    matrix44 transform;
    Util::Array<Ptr<Track>> trackArray;
    bool editedIsCutscene;
    bool loopRefusedReported;
    bool cameraRefusalReported = false;
    bool playedToEnd = false;
    zString name;
};
} // namespace Sequencer
FoundationRegisterClass(Sequencer::TrackSequencer)
