#pragma once
//------------------------------------------------------------------------------
/**
    @class LevelEditor::AnimationPath

    Where one sequencer track bar moves its object: the bar's animated
    translation sampled every half frame of its window (the drawn line),
    one sample per whole frame, and one key per whole frame at which a
    translation component curve has a key, with the curve's control points
    as tangents. A bar under a transform bar is drawn at the sum of both
    translations; the points keep the local translation and the offset
    apart. Update writes the keys back into the bar's curves (the path's
    parameters share the bar's curve objects) and rebuilds the path.

    Seven kinds have a path: graphics object, character (and the
    "HijackingTrackBar" name), transform, sound, point light and camera.
*/
#include "engine/mathlib/vector3.h"
#include "engine/mathlib/vector4.h"
#include "engine/util/zguid.h"
#include "foundation/util/array.h"
#include "framework/foundation/refcounted.h"
#include "framework/sequencer/animatedparameter.h"

namespace Sequencer { class TrackBar; }

namespace LevelEditor
{
class EditorView;

/// a sample or key of a path
struct AnimPathPoint
{
    AnimPathPoint() {}
    AnimPathPoint(bool sel, float f, const vector3& pos, const vector3& rot, const vector3& offset) :
        frame(f), selected(sel), position(pos), rotation(rot), inTangent(pos), outTangent(pos), parentOffset(offset)
    {
    }
    /// position + parentOffset
    vector3 World() const { return this->position + this->parentOffset; }

    float frame = 0.0f;
    bool selected = false;
    vector3 position;
    /// Euler angles, radians
    vector3 rotation;
    vector3 inTangent;
    vector3 outTangent;
    vector3 parentOffset;
};

class AnimationPath : public Foundation::RefCounted
{
    FoundationDeclareClass(AnimationPath);
public:
    AnimationPath();

    /// rebuilds the path from the bar and its transform parent (may be empty)
    void Setup(const Ptr<Sequencer::TrackBar>& bar, const Ptr<Sequencer::TrackBar>& parent);
    /// writes every key into the bar's curves, then Setup
    void Update(const Ptr<Sequencer::TrackBar>& bar, const Ptr<Sequencer::TrackBar>& parent);
    /// the line; an open path also its samples and keys (null view: the default view)
    void Render(bool showTangents, bool showOrientation, EditorView* view = 0);
    /// a key lies strictly within 0.001 of the frame
    bool HasKeyAt(float frame) const;

    const zGuid& GetTrackBarGuid() const { return this->trackBarGuid; }
    bool IsOpen() const { return this->isOpen; }
    void SetOpen(bool b) { this->isOpen = b; }
    const vector4& GetColor() const { return this->color; }
    const Util::Array<vector3>& GetPathPoints() const { return this->pathPoints; }
    Util::Array<AnimPathPoint> GetSamples() const { return this->samples; }
    Util::Array<AnimPathPoint> GetKeys() const { return this->keys; }
    void SetKeys(const Util::Array<AnimPathPoint>& k) { this->keys = k; }

    /// one of the seven kinds that have a path
    static bool HasPath(const zString& className);
    static vector4 GetColorForType(const zString& className);
    /// copies of the bar's parameters (sharing its curves); zero static for others
    static Sequencer::AnimatedVector3 GetTranslationParameter(const Sequencer::TrackBar* bar);
    static Sequencer::AnimatedVector3 GetRotationParameter(const Sequencer::TrackBar* bar);

protected:
    ~AnimationPath() override;

private:
    void SelectKeysAtFrames(const Util::Array<float>& frames);

    zGuid trackBarGuid;
    vector4 color;
    bool isOpen;
    Util::Array<vector3> pathPoints;
    Util::Array<AnimPathPoint> samples;
    Util::Array<AnimPathPoint> keys;
};
} // namespace LevelEditor
FoundationRegisterClass(LevelEditor::AnimationPath)
