//------------------------------------------------------------------------------
//  leveleditor/animationpath.cc
//------------------------------------------------------------------------------
#include "framework/leveleditor/animationpath.h"
#include "foundation/core/debug.h"
#include "framework/leveleditor/editorview.h"
#include "framework/sequencer/cameratrackbar.h"
#include "framework/sequencer/charactertrackbar.h"
#include "framework/sequencer/graphicsobjecttrackbar.h"
#include "framework/sequencer/playsoundtrackbar.h"
#include "framework/sequencer/pointlighttrackbar.h"
#include "framework/sequencer/transformtrackbar.h"
#include <cmath>
#include <vector>

// Turns the translation curves of a track bar into a path that can be drawn and edited in the
// level editor. Setup samples the curves into three lists: a dense line, a point per whole frame,
// and the points that are keys. Render draws from these lists alone, so they show the state of the
// last Setup. Update goes the other way: it writes the edited keys into the bar's graphs and calls
// Setup again to resample. The selection is carried across each rebuild by frame.
FoundationImplementClass(LevelEditor::AnimationPath, Foundation::RefCounted);

namespace LevelEditor
{
namespace
{
// The class name is the full name with its namespace, and the colour is given in bytes.
struct KindColor
{
    const char* className;
    unsigned char r, g, b;
};
// Also serves as the list of bars that have a path: HasPath looks here, and Setup and Update
// assert on it. A new kind needs a row here and a branch in GetTranslationParameter, or its path
// stays empty.
const KindColor Colors[] = {
    { "Sequencer::CharacterTrackBar", 7, 174, 177 },     { "Sequencer::HijackingTrackBar", 1, 156, 254 },
    { "Sequencer::TransformTrackBar", 11, 152, 3 },      { "Sequencer::PlaySoundTrackBar", 151, 151, 104 },
    { "Sequencer::PointLightTrackBar", 233, 194, 0 },    { "Sequencer::CameraTrackBar", 0, 0, 255 },
    { "Sequencer::GraphicsObjectTrackBar", 103, 108, 168 },
};

const vector4 KeySelected(1.0f, 1.0f, 0.0f, 1.0f);
const vector4 White(1.0f, 1.0f, 1.0f, 1.0f);

// The translation is set after the scale, so the scale doesn't move the point.
matrix44
ScaledAt(float s, const vector3& p)
{
    matrix44 m;
    m.scale(vector3(s, s, s));
    m.set_translation(p);
    return m;
}

// Compares the object's own class name, so a derived class with another name doesn't match.
bool
Is(const Sequencer::TrackBar* bar, const char* className)
{
    return bar->GetClassName() == className;
}
} // namespace

//------------------------------------------------------------------------------
AnimationPath::AnimationPath() :
    color(0.0f, 0.0f, 0.0f, 0.0f),
    isOpen(false)
{
}

AnimationPath::~AnimationPath()
{
}

bool
AnimationPath::HasPath(const zString& className)
{
    for (const KindColor& c : Colors)
    {
        if (className == c.className)
        {
            return true;
        }
    }
    return false;
}

vector4
AnimationPath::GetColorForType(const zString& className)
{
    for (const KindColor& c : Colors)
    {
        if (className == c.className)
        {
            // Bytes become 0..1 with full alpha: the camera's 0, 0, 255 gives (0, 0, 1, 1). An
            // unknown name gets alpha 0 below.
            return vector4(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f);
        }
    }
    return vector4(0.0f, 0.0f, 0.0f, 0.0f);
}

/**
    The "HijackingTrackBar" name has no class; it is read as a character
    bar, which a bar of that name would have to be.
*/
Sequencer::AnimatedVector3
AnimationPath::GetTranslationParameter(const Sequencer::TrackBar* bar)
{
    using namespace Sequencer;
    // Lets Setup pass a missing parent, which then adds a zero offset.
    if (0 == bar)
    {
        return AnimatedVector3(vector3());
    }
    // The name alone doesn't prove the type here, so IsA has to confirm the shared base before the
    // cast. A bar that fails it ends at the zero vector below.
    if ((Is(bar, "Sequencer::CharacterTrackBar") || Is(bar, "Sequencer::HijackingTrackBar")) &&
        bar->IsA(CharacterBaseTrackBar::RTTI))
    {
        return static_cast<const CharacterBaseTrackBar*>(bar)->translation;
    }
    if (Is(bar, "Sequencer::PlaySoundTrackBar"))
    {
        return static_cast<const PlaySoundTrackBar*>(bar)->translation;
    }
    if (Is(bar, "Sequencer::PointLightTrackBar"))
    {
        return static_cast<const PointLightTrackBar*>(bar)->translation;
    }
    if (Is(bar, "Sequencer::TransformTrackBar"))
    {
        return static_cast<const TransformTrackBar*>(bar)->translation;
    }
    if (Is(bar, "Sequencer::CameraTrackBar"))
    {
        return static_cast<const CameraTrackBar*>(bar)->translation;
    }
    if (Is(bar, "Sequencer::GraphicsObjectTrackBar"))
    {
        return static_cast<const GraphicsObjectTrackBar*>(bar)->translation;
    }
    return AnimatedVector3(vector3());
}

// Works like GetTranslationParameter. Update writes keys through the values both return, so it
// relies on them sharing the bar's graphs.
Sequencer::AnimatedVector3
AnimationPath::GetRotationParameter(const Sequencer::TrackBar* bar)
{
    using namespace Sequencer;
    if (0 == bar)
    {
        return AnimatedVector3(vector3());
    }
    if ((Is(bar, "Sequencer::CharacterTrackBar") || Is(bar, "Sequencer::HijackingTrackBar")) &&
        bar->IsA(CharacterBaseTrackBar::RTTI))
    {
        return static_cast<const CharacterBaseTrackBar*>(bar)->rotation;
    }
    if (Is(bar, "Sequencer::PointLightTrackBar"))
    {
        return static_cast<const PointLightTrackBar*>(bar)->rotation;
    }
    if (Is(bar, "Sequencer::TransformTrackBar"))
    {
        return static_cast<const TransformTrackBar*>(bar)->rotation;
    }
    if (Is(bar, "Sequencer::CameraTrackBar"))
    {
        return static_cast<const CameraTrackBar*>(bar)->rotation;
    }
    if (Is(bar, "Sequencer::GraphicsObjectTrackBar"))
    {
        return static_cast<const GraphicsObjectTrackBar*>(bar)->rotation;
    }
    // a sound has no orientation on its path
    return AnimatedVector3(vector3());
}

//------------------------------------------------------------------------------
void
AnimationPath::Setup(const Ptr<Sequencer::TrackBar>& bar, const Ptr<Sequencer::TrackBar>& parent)
{
    z_assert(bar.isvalid());
    z_assert2(HasPath(bar->GetClassName()), "an animation path for a track bar that moves nothing");

    // The keys are about to be rebuilt, so the selected frames are saved first and applied again
    // at the end.
    Util::Array<float> selectedFrames;
    for (const AnimPathPoint& k : this->keys)
    {
        if (k.selected)
        {
            selectedFrames.Append(k.frame);
        }
    }
    // Guid and colour are taken while the path has no points, as in the first Setup. The test must
    // come before the lists are cleared, or it would hold every time.
    if (this->pathPoints.IsEmpty())
    {
        this->trackBarGuid = bar->GetGuid();
        this->color = GetColorForType(bar->GetClassName());
    }
    this->pathPoints.Clear();
    this->samples.Clear();
    this->keys.Clear();

    const Sequencer::AnimatedVector3 t = GetTranslationParameter(bar.get());
    const Sequencer::AnimatedVector3 r = GetRotationParameter(bar.get());
    const Sequencer::AnimatedVector3 p = GetTranslationParameter(parent.get_unsafe());

    bool sampled = false;
    for (int c = 0; c < 3; c++)
    {
        const Ptr<Sequencer::BezierGraph>& g = t[c].GetGraph();
        // One axis with a real curve is enough to sample all three. With none the lists stay empty
        // and Render draws nothing.
        if (g.isvalid() && !g->HasFakeCurve())
        {
            sampled = true;
        }
    }
    if (sampled)
    {
        const float end = (float)bar->GetEndFrame();
        // Half-frame steps, with a tolerance that keeps the end frame in. From 10 to 12 this
        // visits 10, 10.5, 11, 11.5 and 12: five line points, three of them whole frames.
        for (float f = (float)bar->GetStartFrame(); (f - end) < 0.001f; f += 1.0f / 2.0f)
        {
            const float frac = f - truncf(f);
            // Accepts values just above or just below a whole frame. truncf rounds towards zero,
            // so negative frames have a negative fraction, which the third test covers: -0.9999
            // counts as -1.
            if (fabsf(frac) < 0.001f || fabsf(frac - 1.0f) < 0.001f || fabsf(frac + 1.0f) < 0.001f)
            {
                // Rounds to the nearest frame, so 11.9996 becomes 12. Keys thus carry exact whole
                // numbers, which SelectKeysAtFrames needs.
                const float whole = truncf(floorf(f + 0.5f));
                // Position and parent offset are stored apart, because Update writes the position
                // back to the bar's graph, where the offset must not be included.
                AnimPathPoint pt(false, whole, t.GetValue(whole), r.GetValue(whole), p.GetValue(whole));
                bool isKey = false;
                for (int c = 0; c < 3; c++)
                {
                    const Ptr<Sequencer::BezierGraph>& g = t[c].GetGraph();
                    // A key on any one axis makes the point a key; the other axes contribute their
                    // curve value and no tangent.
                    if (!g.isvalid() || !g->HasKeyAt(whole))
                    {
                        continue;
                    }
                    // The incoming handle is the end control point of the curve that ends at this
                    // key, the outgoing one the start control point of the curve that begins at
                    // it. At the first or last key one of the two curves can be missing.
                    Ptr<Sequencer::BezierCurve> in = g->FindSplineEndingAt(whole);
                    if (in.isvalid())
                    {
                        (&pt.inTangent.x)[c] = in->GetEndCP().y;
                    }
                    Ptr<Sequencer::BezierCurve> out = g->FindSplineStartingAt(whole);
                    if (out.isvalid())
                    {
                        (&pt.outTangent.x)[c] = out->GetStartCP().y;
                    }
                    isKey = true;
                }
                if (isKey)
                {
                    this->keys.Append(pt);
                }
                this->samples.Append(pt);
            }
            // Line points are final positions with the parent's offset at the same time, so the
            // line follows a moving parent between whole frames too.
            this->pathPoints.Append(t.GetValue(f) + p.GetValue(f));
        }
    }
    this->SelectKeysAtFrames(selectedFrames);
}

void
AnimationPath::Update(const Ptr<Sequencer::TrackBar>& bar, const Ptr<Sequencer::TrackBar>& parent)
{
    z_assert(bar.isvalid());
    z_assert2(HasPath(bar->GetClassName()), "an animation path for a track bar that moves nothing");
    const Sequencer::AnimatedVector3 t = GetTranslationParameter(bar.get());
    const Sequencer::AnimatedVector3 r = GetRotationParameter(bar.get());
    // Written in full before Setup, which clears this list.
    for (const AnimPathPoint& k : this->keys)
    {
        for (int c = 0; c < 3; c++)
        {
            const Ptr<Sequencer::BezierGraph>& tg = t[c].GetGraph();
            // Changes existing keys only. If a frame has keys on x and z but not on y, an edited y
            // is not written, and the Setup below brings back the curve's value.
            if (tg.isvalid() && tg->HasKeyAt(k.frame))
            {
                tg->SetKeyValue(k.frame, (&k.position.x)[c]);
            }
            // The list holds the frames with translation keys, so a rotation key on another frame
            // is not touched.
            const Ptr<Sequencer::BezierGraph>& rg = r[c].GetGraph();
            if (rg.isvalid() && rg->HasKeyAt(k.frame))
            {
                rg->SetKeyValue(k.frame, (&k.rotation.x)[c]);
            }
        }
    }
    this->Setup(bar, parent);
}

bool
AnimationPath::HasKeyAt(float frame) const
{
    for (const AnimPathPoint& k : this->keys)
    {
        // Compares with a tolerance, so a computed frame such as 11.9996 finds the key at 12.
        const float d = k.frame - frame;
        if ((d > -0.001f) && (d < 0.001f))
        {
            return true;
        }
    }
    return false;
}

void
AnimationPath::SelectKeysAtFrames(const Util::Array<float>& frames)
{
    for (AnimPathPoint& k : this->keys)
    {
        // Replaces the whole selection: a key whose frame is not in the list is deselected. The
        // match is exact, so the frames passed in should be whole numbers.
        k.selected = (0 != frames.Find(k.frame));
    }
}

//------------------------------------------------------------------------------
void
AnimationPath::Render(bool showTangents, bool showOrientation, EditorView* view)
{
    if (0 == view)
    {
        view = EditorView::Default();
    }
    const matrix44 identity;
    if (!this->pathPoints.IsEmpty())
    {
        std::vector<float> v;
        v.reserve(3 * this->pathPoints.Size());
        for (const vector3& p : this->pathPoints)
        {
            v.insert(v.end(), { p.x, p.y, p.z });
        }
        // A strip of n points has n - 1 segments. The points already include the parent offset,
        // hence the identity matrix.
        view->DrawPrimitives(EditorView::LineStrip, this->pathPoints.Size() - 1, v.data(), 3, identity, this->color);
    }
    // A closed path shows only its line.
    if (!this->isOpen)
    {
        return;
    }
    // Two vertices each: one unit along -z and one along +y, drawn below in blue and green.
    static const float Forward[] = { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -1.0f };
    static const float Up[] = { 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f };
    for (const AnimPathPoint& s : this->samples)
    {
        view->DrawShape(EditorView::Sphere, ScaledAt(0.075f, s.World()), this->color);
        if (showOrientation)
        {
            matrix44 m;
            // Turns about x, then y, then z, and halves the length. The translation comes last so
            // that neither the turns nor the scale shift the origin.
            m.rotate_x(s.rotation.x);
            m.rotate_y(s.rotation.y);
            m.rotate_z(s.rotation.z);
            m.scale(vector3(0.5f, 0.5f, 0.5f));
            m.set_translation(s.World());
            view->DrawPrimitives(EditorView::LineStrip, 1, Forward, 3, m, vector4(0.0f, 0.0f, 1.0f, 1.0f));
            view->DrawPrimitives(EditorView::LineStrip, 1, Up, 3, m, vector4(0.0f, 1.0f, 0.0f, 1.0f));
        }
    }
    for (const AnimPathPoint& k : this->keys)
    {
        // Twice the size of a sample's sphere, so it covers the one drawn at the same frame.
        view->DrawShape(EditorView::Sphere, ScaledAt(0.15f, k.World()), k.selected ? KeySelected : this->color);
        if (showTangents)
        {
            // The handles come from the bar's own curves, so they need the parent offset to line
            // up with the key.
            const vector3 in = k.inTangent + k.parentOffset;
            const vector3 at = k.World();
            const vector3 out = k.outTangent + k.parentOffset;
            const float v[] = { in.x, in.y, in.z, at.x, at.y, at.z, out.x, out.y, out.z };
            // Three vertices make two segments, from the incoming handle through the key to the
            // outgoing one.
            view->DrawPrimitives(EditorView::LineStrip, 2, v, 3, identity, White);
        }
    }
}
} // namespace LevelEditor
