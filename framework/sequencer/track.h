#pragma once
//------------------------------------------------------------------------------
/**
    @class Sequencer::Track

    One row of a sequence: track bars of which at most two are in window
    at any whole frame and at most one runs. Update turns the frame into
    the whole frame f = trunc(frame + 0.5), stops the bar that left its
    window before it starts the new one, and hands the running bar the
    unrounded frame. A muted track leaves its bars as they are.

    Setup reads a "Track" element. A track without an "id" of 0 or more is
    refused; a bar that cannot be read, or that would be a third bar in
    window at some frame, is dropped with a message.
*/
#include "engine/util/zstring.h"
#include "framework/foundation/refcounted.h"
#include "foundation/util/array.h"

class zStream;

namespace Sequencer
{
class TrackBar;
class TrackSequencer;

class Track : public Foundation::RefCounted
{
    FoundationDeclareClass(Track);
public:
    Track();

    virtual void EditorUpdate(float frame);
    virtual void EditorPostUpdate(float frame);
    /// OnLoaded of every bar, muted or not
    virtual void OnLoaded();

    /// reads the element and creates the bars; false when the track is refused
    bool Setup(zStream& stream);
    /// starts, runs and stops the bars for a frame
    void Update(float frame);
    /// discards every bar; the track is empty and unowned afterwards
    void Discard();
    void AddTrackBar(const Ptr<TrackBar>& bar);

    void SetSequencer(TrackSequencer* s);
    TrackSequencer* GetSequencer() const { return this->sequencer; }
    int GetNumTrackBars() const { return this->trackBarArray.Size(); }
    const Ptr<TrackBar>& GetTrackBarAt(int i) const { return this->trackBarArray[i]; }
    const Util::Array<Ptr<TrackBar>>& GetTrackBars() const { return this->trackBarArray; }
    int GetId() const { return this->id; }
    void SetId(int i) { this->id = i; }
    bool IsMuted() const { return this->mute; }
    void SetMuted(bool b) { this->mute = b; }
    const Util::Array<zString>& GetChilds() const { return this->childs; }
    void SetChilds(const Util::Array<zString>& c) { this->childs = c; }
    /// the bar that ran in the last Update, or null
    const Ptr<TrackBar>& GetCurrentTrackBar() const { return this->currentTrackBar; }

protected:
    ~Track() override;

private:
    /// drops bars that would make three in window at one frame
    void DropOverlaps();

    bool mute;
    int id;
    Util::Array<Ptr<TrackBar>> trackBarArray;
    TrackSequencer* sequencer;
    bool isSetup;
    Util::Array<Ptr<TrackBar>> activeTrackBars;
    Ptr<TrackBar> trackBarToStop;
    Ptr<TrackBar> currentTrackBar;
    Util::Array<zString> childs;
    bool overlapReported;
};
} // namespace Sequencer
FoundationRegisterClass(Sequencer::Track)
