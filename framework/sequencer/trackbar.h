#pragma once
//------------------------------------------------------------------------------
/**
    @class Sequencer::TrackBar

    A window of whole frames, startFrame to endFrame inclusive, during
    which a bar drives one thing in the world. Every kind derives from it,
    registers with the framework factory as "Sequencer::" + its class name
    and is created from the "type" of its "TrackBar" element. Its track
    starts (OnStart), runs (OnFrame) and stops (OnStop) it as the frame
    passes the window; the base class itself does nothing.

    A kind reads its own "Attribute" children in ParseAttributes and
    answers false for data it cannot use: the bar is then dropped with a
    message. As a rule a kind places its object at its own transform ×
    parent transform × the sequence's transform.

    The back-pointer to the track is not counted: the track owns its bars
    and clears the pointer in Discard.
*/
#include "engine/mathlib/matrix44.h"
#include "engine/util/zguid.h"
#include "framework/foundation/refcounted.h"

class zStream;

namespace Sequencer
{
class Track;
class TrackSequencer;

class TrackBar : public Foundation::RefCounted
{
    FoundationDeclareClass(TrackBar);
public:
    TrackBar();

    /// every update while the bar is its track's current bar, with the unrounded frame
    virtual void OnFrame(float frame);
    /// an edited sequence that is not playing: each bar in window
    virtual void OnEditorFrame(float frame);
    /// after OnEditorFrame has run on all tracks
    virtual void OnEditorPostFrame(float frame);
    /// the bar becomes its track's current bar
    virtual void OnStart();
    /// the bar is left
    virtual void OnStop();
    /// once after the whole sequence has loaded: other tracks can be looked up
    virtual void OnLoaded();
    /// stream on the "TrackBar" element: the kind's own "Attribute" children
    virtual bool ParseAttributes(zStream& stream);
    /// the sequence ends early: the kind's abort behaviour
    virtual void OnAbort();
    /// releases what the kind created; clears the track pointer
    virtual void Discard();
    /// re-reads the bar in place from editor XML; inactive and modified afterwards
    virtual bool ReloadFromXml(zStream& stream);
    virtual void OnSequenceModified();
    /// OnLoaded again after a reload
    virtual void ApplyModification();
    virtual void OnModificationApplied();
    /// the sequence was placed anew (its entity's transform)
    virtual void OnSequencerTransform();

    /// the new bar of the element's "type", or null (unknown or no bar class; error says which)
    static Ptr<TrackBar> CreateFromXml(zStream& stream, zString& error);
    /// "type", "startFrame", "endFrame", "name", "mute", "guid"; false for a bad guid
    bool ParseCommonAttributes(zStream& stream);

    /// the owning sequencer's position lies in the window (as floats)
    bool IsInRange() const;
    /// the frame lies in the window (as floats)
    bool IsInWindow(float frame) const { return ((float)this->startFrame <= frame) && (frame <= (float)this->endFrame); }
    /// parentTransform = the owning sequencer's transform
    void AdoptSequencerTransform();
    void SetParentTransform(const matrix44& m);
    const matrix44& GetParentTransform() const { return this->parentTransform; }
    bool HasDefaultParentTransform() const { return this->hasDefaultParentTransform; }
    /// the sequence's transform (identity without a sequencer)
    matrix44 GetSequencerTransform() const;

    void SetTrack(Track* t);
    Track* GetTrack() const { return this->track; }
    /// the owning track's sequencer, or null
    TrackSequencer* GetSequencer() const;

    int GetStartFrame() const { return this->startFrame; }
    int GetEndFrame() const { return this->endFrame; }
    void SetWindow(int start, int end) { this->startFrame = start; this->endFrame = end; }
    const zString& GetName() const { return this->name; }
    bool IsMuted() const { return this->mute; }
    void SetMuted(bool b) { this->mute = b; }
    bool IsActive() const { return this->isActive; }
    void SetActive(bool b) { this->isActive = b; }
    bool IsFinished() const { return this->isFinished; }
    bool IsModified() const { return this->isModified; }
    const zGuid& GetGuid() const { return this->guid; }
    /// frames to seconds at the owning sequence's rate
    float FramesToSeconds(float frames) const;

protected:
    ~TrackBar() override;
    /// walks the bar's "Attribute" children and hands each to ParseAttribute;
    /// with requireNames an attribute without a name refuses the bar
    bool ParseAttributeList(zStream& stream, bool requireNames);
    /// one "Attribute" child by its name (the stream stands on it and must stay there)
    virtual bool ParseAttribute(zStream& stream, const zString& attrName);
    /// rule of every kind: the curves' values while the sequence plays or
    /// after the bar's first update since it was parsed, else the static values
    bool UsesCurves(bool firstUpdateDone) const;
    /// the sequencer manager's editing-mode state, 0 without a manager
    static int EditMode();

    int startFrame;
    int endFrame;
    zString name;
    bool mute;
    bool isActive;
    Track* track;
    bool isFinished;
    matrix44 parentTransform;
    bool hasDefaultParentTransform;
    zGuid guid;
    bool isModified;
};
} // namespace Sequencer
FoundationRegisterClass(Sequencer::TrackBar)
