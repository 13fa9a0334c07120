//------------------------------------------------------------------------------
//  Animation paths and the path editor, headless: sequences loaded from
//  their XML, a real input server, keyboard and mouse, a fixed camera with
//  aimed mouse rays, drawing recorded, and the notifications the editor
//  posts to the track editor collected.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>
#include "framework/game/time/timesource.h"
#include "framework/input2/inputserver.h"
#include "framework/input2/keyboard.h"
#include "framework/input2/mouse.h"
#include "framework/leveleditor/animationpath.h"
#include "framework/leveleditor/animpatheditor.h"
#include "framework/leveleditor/placementutil.h"
#include "framework/remote/remotenotify.h"
#include "framework/sequencer/graphicsobjecttrackbar.h"
#include "framework/sequencer/playsoundtrackbar.h"
#include "framework/sequencer/tracksequencer.h"
#include "framework/sequencer/transformtrackbar.h"
#include "editorviewfixture.h"
#include "support/kernelfixture.h"

using namespace LevelEditor;
using TestSupport::FixedView;

namespace
{
// Key rotations are compared in radians while the notification text is compared in degrees, so the
// tests need this for both the conversion and the quarter turn.
const float Pi = 3.1415927f;
// The same text goes into the XML, is parsed for the track bar lookup and is matched literally
// against posted messages, so it has to keep the form in which the editor prints a guid.
const char* const GuidG = "11111111-2222-3333-4444-555555555555";
const char* const GuidC = "66666666-7777-8888-9999-aaaaaaaaaaaa";

// Global because the observer is a plain function that receives only the text. Messages stay in
// posting order, so an index tells the order of sending; the fixture clears the list before each
// test.
std::vector<std::string> Posted;
void
Collect(const zString& text)
{
    Posted.push_back(text.Get());
}

// %g keeps six significant digits, so a third such as 5/3 enters the XML as 1.66667. That rounding
// is one reason the tangent checks use a tolerance of 1e-5.
std::string
Num(float f)
{
    char buf[32];
    snprintf(buf, sizeof(buf), "%g", f);
    return buf;
}

/// an animated component through the keys (frame, value), control points
/// on the straight line at a third of each segment
std::string
Curve(const char* name, std::vector<std::pair<float, float>> keys)
{
    // The base value 0 is only the attribute's static value; the motion comes from the graph.
    // Constant infinity on both sides holds the end values outside the keyed range.
    std::string s = std::string("<Attribute name=\"") + name + "\" value=\"0\" isAnimated=\"True\">"
                    "<Graph preInfinity=\"Constant\" postInfinity=\"Constant\">";
    // Each pair of neighbouring keys makes one spline, so n keys give n - 1 splines and fewer than
    // two keys give an empty graph.
    for (size_t i = 0; i + 1 < keys.size(); i++)
    {
        float f0 = keys[i].first, v0 = keys[i].second, f1 = keys[i + 1].first, v1 = keys[i + 1].second;
        auto pt = [](float f, float v) { return Num(f) + "," + Num(v); };
        // Thirds are taken of the frame and the value alike, which makes the Bezier a uniform
        // straight line. Keys (10, 0) and (15, 5) give control points (11.6667, 1.66667) and
        // (13.3333, 3.33333), so the value at any frame is plain linear interpolation.
        s += "<BezierSpline startPoint=\"" + pt(f0, v0) + "\" startCP=\"" + pt(f0 + (f1 - f0) / 3, v0 + (v1 - v0) / 3) +
             "\" endCP=\"" + pt(f1 - (f1 - f0) / 3, v1 - (v1 - v0) / 3) + "\" endPoint=\"" + pt(f1, v1) + "\"/>";
    }
    return s + "</Graph></Attribute>";
}

/// a graphics-object bar G (10..20, x = frame - 10 keyed at 10, 15, 20; y 0
/// keyed at 12 and 18; the turn about y keyed 0 at 10, 15 and 20) and a camera bar C (0..4, x keyed at 0 and 4), the
/// sequence at frame 12
std::string
SequenceXml()
{
    // The key frames of y are deliberately different from those of x and of the turn: the merged
    // key list becomes 10, 12, 15, 18, 20 although y never leaves 0. Changing a frame here shifts
    // the key indices and flag strings used throughout the tests.
    std::string g = std::string("<TrackBar type=\"GraphicsObjectTrackBar\" name=\"G\" guid=\"") + GuidG +
                    "\" startFrame=\"10\" endFrame=\"20\"><Attribute name=\"graphicstrans\">" +
                    Curve("tx", { { 10, 0 }, { 15, 5 }, { 20, 10 } }) + Curve("ty", { { 12, 0 }, { 18, 0 } }) +
                    Curve("ry", { { 10, 0 }, { 15, 0 }, { 20, 0 } }) +
                    "</Attribute></TrackBar>";
    std::string c = std::string("<TrackBar type=\"CameraTrackBar\" name=\"C\" guid=\"") + GuidC +
                    "\" startFrame=\"0\" endFrame=\"4\"><Attribute name=\"cameratrans\">" +
                    Curve("tx", { { 0, 0 }, { 4, 4 } }) + "</Attribute></TrackBar>";
    // The playback position 12 differs from frame 10, the key dragged later, so the two elements
    // of the commit message can be told apart by their frame.
    return "<TrackEditor><GlobalParameter isCutscene=\"false\" playLength=\"100\" playbackPosition=\"12\"/><TrackList>"
           "<Track id=\"0\">" + g + "</Track><Track id=\"1\">" + c + "</Track></TrackList></TrackEditor>";
}

/// an attribute's value in a notification text, from the n-th element on
std::string
AttrOf(const std::string& text, const char* name, int n = 0)
{
    // Counts occurrences of the attribute, not elements, so n picks the element only if every
    // earlier element carries the attribute too. The match is plain text: a name that is the tail
    // of a longer attribute name would match that one as well.
    size_t pos = 0;
    for (int i = 0; i <= n; i++)
    {
        pos = text.find(std::string(name) + "=\"", pos);
        if (std::string::npos == pos)
            return "<missing>";
        // Moves past the name, the equals sign and the opening quote. After the last round pos is
        // the first character of the value; in earlier rounds it is where the search for the next
        // occurrence starts.
        pos += strlen(name) + 2;
    }
    return text.substr(pos, text.find('"', pos) - pos);
}

int
Count(const std::string& text, const char* what)
{
    // Patterns such as "<TransformKey " end in a space so that only opening tags with attributes
    // are counted, not a longer tag name or a closing tag.
    int n = 0;
    for (size_t p = text.find(what); std::string::npos != p; p = text.find(what, p + 1))
        n++;
    return n;
}

// Reads text such as "1.000000,0.000000,0.000000". sscanf stops at the first part that does not
// fit and leaves the remaining components as they were constructed.
vector3
Vec(const std::string& text)
{
    vector3 v;
    sscanf(text.c_str(), "%f,%f,%f", &v.x, &v.y, &v.z);
    return v;
}

// Gives each test a freshly loaded sequence with direct handles on its two bars. The observer is a
// global hook and Posted a global list, so SetUp and TearDown must reset both or messages would
// carry over between tests.
class AnimPathFixture : public TestSupport::KernelFixture
{
protected:
    void SetUp() override
    {
        KernelFixture::SetUp();
        Posted.clear();
        Remote::Notify::SetPostObserver(Collect);
        this->gui = Game::GuiTimeSource::Create();
        this->seq = Sequencer::TrackSequencer::Create();
        this->seq->SetType(Sequencer::TrackSequencer::EDITED);
        // A fatal failure here leaves SetUp at once and the test body is not run, but TearDown
        // still is. The sequencer already exists by then, so its Discard call has an object to
        // work on.
        ASSERT_TRUE(this->seq->LoadFromString(SequenceXml().c_str()));
        this->g = this->seq->FindTrackBar(zGuid::FromString(GuidG));
        this->c = this->seq->FindTrackBar(zGuid::FromString(GuidC));
        ASSERT_TRUE(this->g.isvalid() && this->c.isvalid());
    }
    void TearDown() override
    {
        // The observer goes first, so nothing posted while the sequence is taken apart reaches the
        // list. The bar references are then dropped before the sequencer that holds the bars is
        // discarded.
        Remote::Notify::SetPostObserver(0);
        this->g = 0;
        this->c = 0;
        this->seq->Discard();
        this->seq = 0;
        this->gui = 0;
        KernelFixture::TearDown();
    }
    // Returns a reference into the live bar, so tests read what the path or editor wrote and can
    // also change the curve in place. The cast relies on G being declared as a
    // GraphicsObjectTrackBar in the XML.
    Sequencer::AnimatedVector3& Translation() { return static_cast<Sequencer::GraphicsObjectTrackBar*>(this->g.get())->translation; }

    Ptr<Game::GuiTimeSource> gui;
    Ptr<Sequencer::TrackSequencer> seq;
    Ptr<Sequencer::TrackBar> g;
    Ptr<Sequencer::TrackBar> c;
    FixedView view;
};
} // namespace

//------------------------------------------------------------------------------
TEST_F(AnimPathFixture, PathSamplesEveryHalfFrameAndMarksTheKeys)
{
    // No parent bar is passed, so the path lies directly on the curve values and x equals frame -
    // 10 throughout.
    Ptr<AnimationPath> path = AnimationPath::Create();
    path->Setup(this->g, Ptr<Sequencer::TrackBar>());
    EXPECT_TRUE(path->GetTrackBarGuid() == this->g->GetGuid());
    // 103, 108, 168 as bytes
    EXPECT_TRUE(path->GetColor().isequal(vector4(103 / 255.0f, 108 / 255.0f, 168 / 255.0f, 1), 1e-6f));

    // Half-frame steps over the window 10..20 give 2 * 10 + 1 = 21 points; point i is at frame 10
    // + i / 2 and so at x = i / 2.
    const Util::Array<vector3>& line = path->GetPathPoints();
    ASSERT_EQ(21, line.Size());
    for (int i = 0; i < 21; i++)
        EXPECT_NEAR(0.5f * i, line[i].x, 1e-3f) << i;
    // The samples are coarser than the line: one per whole frame, both ends included, hence 11.
    Util::Array<AnimPathPoint> samples = path->GetSamples();
    ASSERT_EQ(11, samples.Size());
    for (int i = 0; i < 11; i++)
    {
        EXPECT_EQ(10.0f + i, samples[i].frame);
        EXPECT_NEAR((float)i, samples[i].position.x, 1e-3f);
    }
    Util::Array<AnimPathPoint> keys = path->GetKeys();
    std::vector<float> frames;
    for (const AnimPathPoint& k : keys)
        frames.push_back(k.frame);
    // The union of the key frames of all components, ascending and without duplicates: 10, 15 and
    // 20 occur in both x and the turn but appear once, and 12 and 18 come from y alone.
    EXPECT_EQ((std::vector<float>{ 10, 12, 15, 18, 20 }), frames);

    // the first key has no segment ending there: its in-tangent is the position
    EXPECT_NEAR(0.0f, keys[0].inTangent.x, 1e-5f);
    // Tangents are absolute positions of the control points, not offsets. The segment from 0 to 5
    // puts the first key's out-tangent at 5/3, and the key at 15 gets 5 - 5/3 on its left and 5 +
    // 5/3 on its right.
    EXPECT_NEAR(5.0f / 3, keys[0].outTangent.x, 1e-5f);
    EXPECT_NEAR(5.0f - 5.0f / 3, keys[2].inTangent.x, 1e-5f);
    EXPECT_NEAR(5.0f + 5.0f / 3, keys[2].outTangent.x, 1e-5f);
    // y has no key at 15 and x none at 12: those components stay at the position
    EXPECT_EQ(keys[2].position.y, keys[2].inTangent.y);
    EXPECT_EQ(keys[1].position.x, keys[1].outTangent.x);
    // Frames are matched with a small tolerance: half a thousandth off is still the key, two
    // thousandths off is not.
    EXPECT_TRUE(path->HasKeyAt(15.0005f));
    EXPECT_FALSE(path->HasKeyAt(15.002f));

    // a selection survives a rebuild where the key still exists
    keys[2].selected = true;
    // The local array is a copy, so a changed flag or position reaches the path only through
    // SetKeys.
    path->SetKeys(keys);
    path->Setup(this->g, Ptr<Sequencer::TrackBar>());
    keys = path->GetKeys();
    EXPECT_TRUE(keys[2].selected);
    EXPECT_FALSE(keys[1].selected);

    // Update writes the key into the bar's own curve
    keys[2].position.x = 7.0f;
    path->SetKeys(keys);
    // SetKeys alone changes the path's keys; Update carries them into the curve and the path still
    // reports the moved key. The key at frame 15 goes from x = 5 to 7 in both places.
    path->Update(this->g, Ptr<Sequencer::TrackBar>());
    EXPECT_NEAR(7.0f, Translation().GetValue(15.0f).x, 1e-4f);
    EXPECT_NEAR(7.0f, path->GetKeys()[2].position.x, 1e-4f);
}

TEST_F(AnimPathFixture, ParentOffsetSoundRotationAndBarsWithoutCurves)
{
    // under a transform bar at (1, 2, 3): drawn at the sum, stored apart
    Ptr<Sequencer::TransformTrackBar> parent = Sequencer::TransformTrackBar::Create();
    // A static value is enough for a parent: it shifts the whole path by the same amount. G is at
    // the origin at frame 10, so the first point drawn is exactly the parent's position.
    parent->translation.SetStaticValue(vector3(1, 2, 3));
    Ptr<AnimationPath> path = AnimationPath::Create();
    path->Setup(this->g, Ptr<Sequencer::TrackBar>(parent.get()));
    EXPECT_TRUE(path->GetPathPoints()[0].isequal(vector3(1, 2, 3), 1e-5f));
    AnimPathPoint k = path->GetKeys()[0];
    // The key keeps the value relative to the parent, with the shift held beside it. Mixing the
    // two would bake the parent's position into the bar's own curve.
    EXPECT_TRUE(k.position.isequal(vector3(0, 0, 0), 1e-5f));
    EXPECT_TRUE(k.parentOffset.isequal(vector3(1, 2, 3), 1e-5f));

    // a sound's samples have no rotation, whatever its rotation says
    Ptr<Sequencer::PlaySoundTrackBar> sound = Sequencer::PlaySoundTrackBar::Create();
    sound->SetWindow(0, 2);
    // The sound borrows G's x curve, since without a real curve its path would be empty and there
    // would be no samples to check. The window 0..2 then gives three.
    sound->translation[0] = static_cast<Sequencer::GraphicsObjectTrackBar*>(this->g.get())->translation[0];
    sound->rotation.SetStaticValue(vector3(1, 1, 1));
    Ptr<AnimationPath> soundPath = AnimationPath::Create();
    soundPath->Setup(Ptr<Sequencer::TrackBar>(sound.get()), Ptr<Sequencer::TrackBar>());
    ASSERT_EQ(3, soundPath->GetSamples().Size());
    for (const AnimPathPoint& s : soundPath->GetSamples())
        EXPECT_TRUE(s.rotation.isequal(vector3(0, 0, 0), 0.0f));
    EXPECT_TRUE(soundPath->GetColor().isequal(vector4(151 / 255.0f, 151 / 255.0f, 104 / 255.0f, 1), 1e-6f));

    // a bar without curves, or whose curves are all fake, has an empty path
    Ptr<Sequencer::GraphicsObjectTrackBar> still = Sequencer::GraphicsObjectTrackBar::Create();
    still->SetWindow(0, 5);
    Ptr<AnimationPath> empty = AnimationPath::Create();
    empty->Setup(Ptr<Sequencer::TrackBar>(still.get()), Ptr<Sequencer::TrackBar>());
    EXPECT_EQ(0, empty->GetPathPoints().Size());
    still->translation[1] = Translation()[0];
    // The flag is set through G after the component was handed to the other bar, so the empty
    // result depends on both components referring to the same graph.
    Translation()[0].GetGraph()->GetSplineAt(0)->SetFakeCurve(true);
    empty->Setup(Ptr<Sequencer::TrackBar>(still.get()), Ptr<Sequencer::TrackBar>());
    EXPECT_EQ(0, empty->GetSamples().Size());
}

TEST_F(AnimPathFixture, PathDrawing)
{
    Ptr<AnimationPath> path = AnimationPath::Create();
    Ptr<Sequencer::TransformTrackBar> parent = Sequencer::TransformTrackBar::Create();
    parent->translation.SetStaticValue(vector3(0, 1, 0));
    path->Setup(this->g, Ptr<Sequencer::TrackBar>(parent.get()));

    // closed: only the line
    path->Render(true, true, &this->view);
    // The recorded draw is one strip: 21 points joined by 20 segments. The vertices are a flat run
    // of floats, so index 1 is the first point's y, 0 from the curve plus 1 from the parent.
    ASSERT_EQ(1u, this->view.draws.size());
    EXPECT_FALSE(this->view.draws[0].shape);
    EXPECT_EQ(20, this->view.draws[0].numPrimitives);
    EXPECT_EQ(1.0f, this->view.draws[0].vertices[1]);

    Util::Array<AnimPathPoint> keys = path->GetKeys();
    keys[1].selected = true;
    path->SetKeys(keys);
    path->SetOpen(true);
    struct Case
    {
        // Both switches are independent and only add draws to an open path. The totals are 17 for
        // the bare path, 22 with one tangent strip per key and 39 with two extra lines per sample.
        bool tangents, orientation;
        size_t draws;
    } cases[] = {
        // line, 11 samples, 5 keys
        { false, false, 1 + 11 + 5 },
        // and a white in-position-out strip per key
        { true, false, 1 + 11 + 5 + 5 },
        // and two lines per sample
        { false, true, 1 + 11 * 3 + 5 },
    };
    for (const Case& c : cases)
    {
        this->view.draws.clear();
        path->Render(c.tangents, c.orientation, &this->view);
        EXPECT_EQ(c.draws, this->view.draws.size()) << c.tangents << c.orientation;
    }
    this->view.draws.clear();
    // The checks below depend on drawing order: index 0 is the line, 1 to 11 are the samples and
    // 12 to 16 the keys. Index 13 is therefore the selected key at frame 12, and index 12 the
    // unselected key at frame 10 in the path's own colour.
    path->Render(false, false, &this->view);
    const FixedView::Draw& sample = this->view.draws[1];
    EXPECT_TRUE(sample.shape);
    EXPECT_NEAR(0.075f, sample.model.m[0][0], 1e-6f);
    EXPECT_TRUE(sample.model.pos_component().isequal(vector3(0, 1, 0), 1e-5f));
    const FixedView::Draw& selectedKey = this->view.draws[1 + 11 + 1];
    EXPECT_NEAR(0.15f, selectedKey.model.m[0][0], 1e-6f);
    EXPECT_TRUE(selectedKey.color.isequal(vector4(1, 1, 0, 1), 0.0f));
    EXPECT_TRUE(this->view.draws[1 + 11].color.isequal(path->GetColor(), 0.0f));
}

//------------------------------------------------------------------------------
TEST(AnimPathMath, EulerAnglesStayContinuous)
{
    // The cases are written in degrees for reading, while the function takes and returns radians.
    const float Deg = Pi / 180.0f;
    struct Case
    {
        const char* name;
        vector3 candidate, reference, expected;
    } cases[] = {
        { "past +180 stays 190, not -170", vector3(0, 0, -170 * Deg), vector3(0, 0, 170 * Deg), vector3(0, 0, 190 * Deg) },
        { "past -180 the other way", vector3(0, 0, 170 * Deg), vector3(0, 0, -170 * Deg), vector3(0, 0, -190 * Deg) },
        { "a full turn ahead", vector3(10 * Deg, 0, 0), vector3(355 * Deg, 0, 0), vector3(370 * Deg, 0, 0) },
        { "close angles unchanged", vector3(0, 20 * Deg, 0), vector3(0, 10 * Deg, 0), vector3(0, 20 * Deg, 0) },
        // x and z both past 90 degrees: the equivalent triple is taken
        { "flipped triple", vector3(170 * Deg, 10 * Deg, 170 * Deg), vector3(0, 0, 0), vector3(-10 * Deg, 170 * Deg, -10 * Deg) },
    };
    for (const Case& c : cases)
    {
        // The result is the same orientation written with the angles nearest the reference. From
        // 170, a candidate of -170 is 340 degrees away, but -170 + 360 = 190 is only 20 away. The
        // triple (170, 10, 170) equals (170 - 180, 180 - 10, 170 - 180), that is (-10, 170, -10).
        vector3 r = AnimPathEditor::MakeEulerContinuous(c.candidate, c.reference);
        EXPECT_TRUE(r.isequal(c.expected, 1e-4f)) << c.name << ": " << r.x / Deg << " " << r.y / Deg << " " << r.z / Deg;
    }
}

//------------------------------------------------------------------------------
namespace
{
namespace Key = Input2::Key;
namespace MouseButton = Input2::MouseButton;

/// the editor on the sequence with G and C selected, a real input server
class PathEditor : public AnimPathFixture
{
protected:
    void SetUp() override
    {
        AnimPathFixture::SetUp();
        this->server = Input2::InputServer::Create();
        this->server->Open();
        this->editor = AnimPathEditor::Create();
        // The view and both input devices are in place before the handlers are attached.
        this->editor->SetView(&this->view);
        this->editor->SetKeyboard(Input2::Keyboard::Create());
        this->editor->SetMouse(Input2::Mouse::Create());
        this->editor->AttachHandlers();
        // Leaves an input frame open on purpose: Frame() starts by ending the current frame, and
        // TearDown ends the last one.
        this->server->BeginFrame();
        // Has to come before Setup, because a disabled editor ignores Setup and would have no path
        // to find.
        this->editor->SetEnabled(true);
        Util::Array<zGuid> sel;
        // Only G is put in the selection. C still gets a path, but a closed one.
        sel.Append(this->g->GetGuid());
        this->editor->Setup(this->seq, sel);
        // A plain pointer to a path owned by the editor. It must not be used once Setup has been
        // given a sequence without G, since that drops the path.
        this->path = this->editor->FindPath(this->g->GetGuid());
        ASSERT_TRUE(this->path);
    }
    void TearDown() override
    {
        // Closes the frame still open, then detaches the editor's handlers while the server is
        // still there; only after that is the server closed.
        this->server->EndFrame();
        this->editor->RemoveHandlers();
        this->editor = 0;
        this->server->Close();
        this->server = 0;
        AnimPathFixture::TearDown();
    }
    /// one frame: "+X"/"-X" key or button down/up (L R left/right button,
    /// D double click, C Control, W, Del as "T", A), then HandleInput
    void Frame(const std::string& events)
    {
        // Ends the frame left open by SetUp or by the previous call, so each call is exactly one
        // input frame, itself left open until the next.
        this->server->EndFrame();
        this->server->BeginFrame();
        size_t i = 0;
        while (i < events.size())
        {
            size_t j = events.find(' ', i);
            if (std::string::npos == j)
                j = events.size();
            std::string e = events.substr(i, j - i);
            i = j + 1;
            // Tokens that are not two characters long are skipped. An empty string therefore gives
            // a frame without events that still runs HandleInput, which lets the edit state move
            // on.
            if (e.size() != 2)
                continue;
            bool down = ('+' == e[0]);
            Input2::InputEvent ev;
            switch (e[1])
            {
            case 'L':
            case 'R':
            case 'D':
                // For a double click the sign is ignored; "+D" is just the two-character spelling.
                // Only 'R' selects the right button.
                ev.SetType('D' == e[1] ? Input2::InputEvent::MouseButtonDoubleClick
                                       : (down ? Input2::InputEvent::MouseButtonDown : Input2::InputEvent::MouseButtonUp));
                ev.SetButton('R' == e[1] ? MouseButton::RightButton : MouseButton::LeftButton);
                break;
            default:
                ev.SetType(down ? Input2::InputEvent::KeyDown : Input2::InputEvent::KeyUp);
                // Any letter without a case of its own ends up as the A key, so a new key needs
                // its own branch here.
                ev.SetKey('W' == e[1]   ? Key::W_Key
                          : 'C' == e[1] ? Key::Control
                          : 'T' == e[1] ? Key::Delete
                                        : Key::A_Key);
                break;
            }
            this->server->PutEvent(ev);
        }
        // Called once after all events of the frame are queued. Nothing is released automatically:
        // a key or button stays down over later frames until its "-" token is sent.
        this->editor->HandleInput();
    }
    /// the selected flags of G's keys (10, 12, 15, 18, 20) as "01000"
    std::string Selection()
    {
        std::string s;
        for (const AnimPathPoint& k : this->path->GetKeys())
            s += k.selected ? '1' : '0';
        return s;
    }
    // Sets the flags directly on the path, without going through the input. The string needs one
    // character per key, five for G.
    void Select(const std::string& flags)
    {
        Util::Array<AnimPathPoint> keys = this->path->GetKeys();
        for (int i = 0; i < keys.Size(); i++)
            keys[i].selected = ('1' == flags[i]);
        this->path->SetKeys(keys);
    }

    Ptr<Input2::InputServer> server;
    Ptr<AnimPathEditor> editor;
    AnimationPath* path = 0;
};
} // namespace

// Checks that every bar of the sequence gets a path, that the selection only decides which are
// open, and that a disabled editor neither changes nor draws anything.
TEST_F(PathEditor, PathsFollowTheSequenceAndTheSelection)
{
    ASSERT_EQ(2, this->editor->GetPaths().Size());
    EXPECT_TRUE(this->path->IsOpen());
    EXPECT_FALSE(this->editor->FindPath(this->c->GetGuid())->IsOpen());
    Util::Array<zGuid> both;
    both.Append(this->c->GetGuid());
    both.Append(this->g->GetGuid());
    this->editor->SetSelection(both);
    EXPECT_TRUE(this->editor->FindPath(this->c->GetGuid())->IsOpen());

    // disabled: Setup and SetSelection leave everything as it is
    this->editor->SetEnabled(false);
    this->editor->SetSelection(Util::Array<zGuid>());
    this->editor->Setup(Ptr<Sequencer::TrackSequencer>(Sequencer::TrackSequencer::Create()), Util::Array<zGuid>());
    EXPECT_EQ(2, this->editor->GetPaths().Size());
    EXPECT_TRUE(this->path->IsOpen());
    this->editor->Render();
    EXPECT_TRUE(this->view.draws.empty());

    // enabled again: a sequence without G loses G's path
    this->editor->SetEnabled(true);
    Ptr<Sequencer::TrackSequencer> other = Sequencer::TrackSequencer::Create();
    std::string doc = SequenceXml();
    // The guid occurs once in the document, so this renames G and leaves C as it was. The new
    // sequence again yields two paths, but looking up the old guid returns null.
    doc.replace(doc.find(GuidG), strlen(GuidG), "99999999-2222-3333-4444-555555555555");
    ASSERT_TRUE(other->LoadFromString(doc.c_str()));
    this->editor->Setup(other, both);
    EXPECT_EQ(2, this->editor->GetPaths().Size());
    EXPECT_EQ(0, this->editor->FindPath(this->g->GetGuid()));
    EXPECT_TRUE(this->editor->FindPath(this->c->GetGuid())->IsOpen());
    other->Discard();
}

TEST_F(PathEditor, ClicksSelectKeys)
{
    struct Case
    {
        const char* name;
        // G's path runs along the x axis from 0 to 10. From (3, 4, 12) the ray to (5, 0, 0) meets
        // only the key at frame 15, the one to (0, 6, 0) passes above the path, and from (-30, 0,
        // 0) the ray runs through all five keys.
        vector3 eye;   // camera
        vector3 aim;   // the mouse ray passes here
        const char* before;
        const char* events;
        const char* after;
    } cases[] = {
        { "away deselects all", vector3(3, 4, 12), vector3(0, 6, 0), "10100", "+L", "00000" },
        { "away with Control changes nothing", vector3(3, 4, 12), vector3(0, 6, 0), "10100", "+C +L", "10100" },
        { "a key replaces the selection", vector3(3, 4, 12), vector3(5, 0, 0), "10000", "+L", "00100" },
        { "a key with Control is added", vector3(3, 4, 12), vector3(5, 0, 0), "10000", "+C +L", "10100" },
        // looking along the path every key is under the mouse
        { "several keys: the highest index", vector3(-30, 0, 0), vector3(0, 0, 0), "10000", "+L", "00001" },
        { "several keys with Control all flip", vector3(-30, 0, 0), vector3(0, 0, 0), "10000", "+C +L", "01111" },
        { "double click: the whole path", vector3(3, 4, 12), vector3(5, 0, 0), "00000", "+L +D", "11111" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        this->view.LookFrom(c.eye);
        this->view.Aim(c.aim);
        this->Select(c.before);
        // Control and the button go down within the same frame, with Control queued first so that
        // it is held when the click is handled.
        Frame(c.events);
        EXPECT_EQ(c.after, this->Selection());
        // Releases everything, or the next case would start with a button or Control still down.
        Frame("-L -C");
        EXPECT_EQ(AnimPathEditor::Idle, this->editor->GetEditState());
    }
    // Selecting changes only the editor's own state; the track editor hears nothing of it.
    EXPECT_TRUE(Posted.empty());
}

TEST_F(PathEditor, RightClickInsertsAKeyWhereThereIsNone)
{
    struct Case
    {
        // x = 3 and 9 are samples without a key and get one. x = 5 is a key of the curve itself,
        // and x = 2 is frame 12, where only y is keyed; that already counts as a key, so nothing
        // is sent.
        float x;          // the sample at frame 10 + x
        const char* sent; // the frame sent, or "" for nothing
    } cases[] = { { 3, "13.000000" }, { 5, "" }, { 2, "" }, { 9, "19.000000" } };
    for (const Case& c : cases)
    {
        Posted.clear();
        this->view.Aim(vector3(c.x, 0, 0));
        Frame("+R");
        Frame("-R");
        if (!*c.sent)
        {
            EXPECT_TRUE(Posted.empty()) << c.x;
            continue;
        }
        ASSERT_EQ(1u, Posted.size()) << c.x;
        EXPECT_EQ(1, Count(Posted[0], "<TransformKey "));
        EXPECT_NE(std::string::npos, Posted[0].find("handlerClassName=\"SetTransformKeyHandler\""));
        EXPECT_EQ(c.sent, AttrOf(Posted[0], "frame"));
        EXPECT_EQ("false", AttrOf(Posted[0], "staticValue"));
        EXPECT_EQ("1.000000,1.000000,1.000000", AttrOf(Posted[0], "scale"));
        EXPECT_EQ(GuidG, AttrOf(Posted[0], "trackBarGUID"));
        // The new key takes the position the path already has there, x = frame - 10, so inserting
        // it does not move the path.
        EXPECT_NEAR(c.x, Vec(AttrOf(Posted[0], "position")).x, 1e-4f);
    }
}

TEST_F(PathEditor, DeleteSendsOneRemovalPerPress)
{
    Util::Array<zGuid> both;
    both.Append(this->g->GetGuid());
    both.Append(this->c->GetGuid());
    this->editor->SetSelection(both);
    this->Select("01010");
    // Three key-down events without a release, as a held key repeats them. Only the first may
    // send, which is why two messages and not six are expected.
    Frame("+T");
    Frame("+T");
    Frame("+T");
    // one message per open path: G with its two keys, C with none
    ASSERT_EQ(2u, Posted.size());
    // Compared as a whole, so the order of the elements, the six decimals and the space after each
    // element all count. The frames 12 and 18 are the two keys flagged by "01010".
    EXPECT_EQ(std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><TrackEditor><Command "
                          "handlerClassName=\"RemoteAnimPathHandler\"><RemoveKey trackBarGUID=\"") +
                  GuidG + "\" frame=\"12.000000\"/> <RemoveKey trackBarGUID=\"" + GuidG +
                  "\" frame=\"18.000000\"/> </Command></TrackEditor>",
              Posted[0]);
    EXPECT_EQ(0, Count(Posted[1], "<RemoveKey"));
    // The release makes the next press count again: one more message per open path brings the
    // total to four.
    Frame("-T");
    Frame("+T");
    EXPECT_EQ(4u, Posted.size());
}

// W on selected keys only switches the tool and sends nothing; a drag of
// the x arrow sends the old key, then the new one with the bar's static
// value at the playback position.
TEST_F(PathEditor, DragsSendTheKeysBeforeAndAfter)
{
    // The key at frame 10 sits at the origin, so this click selects it alone and later places the
    // translation arrows there.
    this->view.Aim(vector3(0, 0, 0));
    Frame("+L");
    EXPECT_EQ("10000", this->Selection());
    Frame("-L +W");
    EXPECT_EQ(PlacementUtil::Translate, this->editor->GetPlacementUtil()->GetMode());
    EXPECT_EQ(AnimPathEditor::Idle, this->editor->GetEditState());
    Frame("-W");
    Frame("");
    EXPECT_EQ(AnimPathEditor::Idle, this->editor->GetEditState());
    EXPECT_TRUE(Posted.empty());

    // press on the x arrow, pull, release
    this->view.Aim(vector3(1.0f, 0, 0));
    Frame("+L");
    EXPECT_EQ(AnimPathEditor::BeginDrag, this->editor->GetEditState());
    this->view.Aim(vector3(1.5f, 0, 0));
    Frame("");
    // The first movement sends the key as it was before the drag, still at 0, so the receiver has
    // the old state ahead of the new one.
    ASSERT_EQ(1u, Posted.size());
    EXPECT_EQ("0.000000,0.000000,0.000000", AttrOf(Posted[0], "position"));
    EXPECT_EQ("10.000000", AttrOf(Posted[0], "frame"));
    // The last move and the release share a frame. The pull from 1 to 2 is a distance of 1, so the
    // key ends at x = 1 and not at the mouse position 2.
    this->view.Aim(vector3(2.0f, 0, 0));
    Frame("-L");
    // the bar follows the drag at once
    EXPECT_NEAR(1.0f, Translation().GetValue(10.0f).x, 1e-3f);
    EXPECT_NEAR(1.0f, this->path->GetKeys()[0].position.x, 1e-3f);
    // Two frames without events give the editor time to post the commit and return to Idle.
    Frame("");
    Frame("");
    EXPECT_EQ(AnimPathEditor::Idle, this->editor->GetEditState());
    ASSERT_EQ(2u, Posted.size());
    // A reference into the list, valid only while nothing further is posted.
    const std::string& commit = Posted[1];
    EXPECT_EQ(2, Count(commit, "<TransformKey "));
    EXPECT_NEAR(1.0f, Vec(AttrOf(commit, "position")).x, 1e-3f);
    EXPECT_EQ("10.000000", AttrOf(commit, "frame"));
    EXPECT_EQ("false", AttrOf(commit, "staticValue"));
    // the second element: what the bar shows at the playback position 12
    EXPECT_EQ("12.000000", AttrOf(commit, "frame", 1));
    EXPECT_EQ("true", AttrOf(commit, "staticValue", 1));
    // The expected value is read from the changed curve, because moving the key at 10 also shifts
    // the position at frame 12.
    EXPECT_NEAR(Translation().GetValue(12.0f).x, Vec(AttrOf(commit, "position", 1)).x, 1e-4f);
}

TEST_F(PathEditor, AimTurnsSelectedKeysAlongThePath)
{
    // Selects only the key at frame 15, which has path on both sides.
    this->Select("00100");
    Frame("+A");
    EXPECT_EQ(AnimPathEditor::Commit, this->editor->GetEditState());
    Frame("-A");
    EXPECT_EQ(AnimPathEditor::Idle, this->editor->GetEditState());
    ASSERT_EQ(1u, Posted.size());
    // The message carries the angle in degrees, while the key checked below holds it in radians.
    EXPECT_NEAR(-90.0f, Vec(AttrOf(Posted[0], "rotation")).y, 1e-3f);
    // the path runs along +x: the key's forward (-z) turns onto +x, a quarter turn about y
    vector3 r = this->path->GetKeys()[2].rotation;
    EXPECT_NEAR(0.0f, r.x, 1e-4f);
    EXPECT_NEAR(Pi / 2, std::fabs(r.y), 1e-4f);
    EXPECT_NEAR(0.0f, r.z, 1e-4f);

    // A with no bar selected does not stop the program: back to Idle
    this->editor->SetSelection(Util::Array<zGuid>());
    Posted.clear();
    Frame("+A");
    Frame("-A");
    EXPECT_EQ(AnimPathEditor::Idle, this->editor->GetEditState());
    EXPECT_TRUE(Posted.empty());
}
