//------------------------------------------------------------------------------
//  Sequence playback: the track protocol traced through recording bars,
//  the frame clock on the GUI time source, Bezier graphs, animated
//  parameters, and broken sequence files (each a message, never a stop).
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/util/zstream.h"
#include "framework/game/time/timesource.h"
#include "framework/sequencer/beziergraph.h"
#include "framework/sequencer/track.h"
#include "framework/sequencer/trackbar.h"
#include "framework/sequencer/tracksequencer.h"
#include "framework/sequencer/xmlattrparser.h"
#include "printcapture.h"
#include "support/kernelfixture.h"

namespace
{
// Bars are created from the type name in a document, so a test can't hand them a log of its own.
// They all write to this one list, which outlives a single test and has to be cleared before each
// trace.
std::vector<std::string>&
Events()
{
    static std::vector<std::string> events;
    return events;
}
} // namespace

namespace Sequencer
{
/// records what its track and sequencer do to it
class RecordingTestBar : public TrackBar
{
    FoundationDeclareClass(RecordingTestBar);
public:
    // Each hook that logs and calls its base writes its entry first, so anything the base call
    // logged would follow it in the trace.
    void OnStart() override
    {
        Events().push_back(std::string(this->name.Get()) + " start");
        TrackBar::OnStart();
    }
    void OnStop() override
    {
        Events().push_back(std::string(this->name.Get()) + " stop");
        TrackBar::OnStop();
    }
    // The position is printed with %g, so whole frames read "frame 5" and fractions "frame 10.5";
    // the expected traces depend on that format. The base class is not called here.
    void OnFrame(float frame) override
    {
        char buf[64];
        snprintf(buf, sizeof(buf), " frame %g", frame);
        Events().push_back(std::string(this->name.Get()) + buf);
    }
    void OnAbort() override
    {
        Events().push_back(std::string(this->name.Get()) + " abort");
        TrackBar::OnAbort();
    }
    // Returning false makes the loader drop this bar while its track stays, which the broken-file
    // cases use to push a bad "level" through a real load. A bar without any "Attribute" child
    // parses as true.
    bool ParseAttributes(zStream& stream) override
    {
        // an optional animated "level", as the kinds read theirs
        if (stream.SetToFirstChild("Attribute"))
        {
            do
            {
                if (stream.GetString("name") == "level" && !XmlAttrParser::ParseAnimatedFloat(stream, this->level, false))
                {
                    // The loop is left while the stream still stands on the child, so it has to
                    // step back to the bar's element before the failure is returned.
                    stream.SetToParent();
                    return false;
                }
            }
            while (stream.SetToNextChild("Attribute"));
        }
        return true;
    }
    // Only its parsing matters here: OnFrame never reads it, so a level doesn't show in the
    // traces.
    AnimatedFloat level;
};
} // namespace Sequencer
// Registration is what lets type="RecordingTestBar" in a document create this class.
FoundationImplementClass(Sequencer::RecordingTestBar, Sequencer::TrackBar)
FoundationRegisterClass(Sequencer::RecordingTestBar)

namespace
{
using Sequencer::TrackSequencer;

// Both frames belong to the bar's window. The extra text goes in as raw attributes, for example
// mute="true", and nothing is escaped, so names must be plain.
std::string
Bar(const std::string& name, int start, int end, const std::string& extra = "")
{
    return "<TrackBar type=\"RecordingTestBar\" name=\"" + name + "\" startFrame=\"" + std::to_string(start) +
           "\" endFrame=\"" + std::to_string(end) + "\" " + extra + "/>";
}

// The first argument is a whole GlobalParameter element or empty, the second any number of Track
// elements joined together.
std::string
Doc(const std::string& global, const std::string& tracks)
{
    return "<TrackEditor>" + global + "<TrackList>" + tracks + "</TrackList></TrackEditor>";
}

// As with Bar, the extra text is raw attributes, here for the track element itself, such as
// childs="9".
std::string
Track(int id, const std::string& bars, const std::string& extra = "")
{
    return "<Track id=\"" + std::to_string(id) + "\" " + extra + ">" + bars + "</Track>";
}

class SequencerTest : public TestSupport::KernelFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the next line uses its fs and dir.
        KernelFixture::SetUp();
        // Sequence files are looked up under export:sequences/, so this sends the lookup to the
        // folder where the tests write theirs.
        this->fs->SetAssign("export", this->dir.string().c_str());
        this->gui = Game::GuiTimeSource::Create();
        // The list is static and still holds the entries of the test before.
        Events().clear();
    }
    void TearDown() override
    {
        // The pure Bezier and parser tests never load a sequence, so seq may be empty here. The
        // sequencer is discarded and released before the time source and the kernel go down.
        if (this->seq.isvalid())
        {
            this->seq->Discard();
        }
        this->seq = 0;
        this->gui = 0;
        KernelFixture::TearDown();
    }
    /// a loaded sequencer from a document text
    Ptr<TrackSequencer> Load(const std::string& doc)
    {
        // The sequencer held before is replaced without being discarded, so a test that wants it
        // ended must call Discard before it loads again.
        this->seq = TrackSequencer::Create();
        // An ASSERT can't be used in a function that returns a value, so after a failed load the
        // test goes on with the sequencer as it is.
        EXPECT_TRUE(this->seq->LoadFromString(doc.c_str())) << doc;
        return this->seq;
    }
    /// GUI time forward to t seconds, then one update
    void At(double seconds)
    {
        // UpdateTime takes a step, while callers give an absolute time, hence the difference.
        // Calling At twice with the same time is a step of zero. However far the jump, the
        // sequencer sees a single update, so frames in between are skipped.
        this->gui->UpdateTime(seconds - this->gui->GetTime());
        this->seq->Update();
    }
    Ptr<Game::GuiTimeSource> gui;
    // Also held here so that TearDown can discard the sequencer when a test ends early.
    Ptr<TrackSequencer> seq;
};

typedef std::vector<std::string> Trace;
} // namespace

//------------------------------------------------------------------------------
TEST_F(SequencerTest, TrackStartsStopsAndRunsBarsByWholeFrame)
{
    struct Case
    {
        const char* what;
        std::string bars;
        // Positions are fed straight to the track's Update, so neither the clock nor the play
        // state takes part.
        std::vector<float> positions;
        Trace trace;
    };
    // A position counts for the nearest whole frame, with halves going up. For a window of 10..20
    // that makes 9.4 too early, 9.5 the start, 20.4 still inside and 20.5, which counts as 21, the
    // end. With several bars in the window the later one wins: at 22 both B (15..25) and C
    // (20..30) fit, and only C starts. The old bar is stopped before the new one starts, as at
    // 10.5, where A (up to 10) ends and B (from 11) begins.
    const std::vector<Case> cases = {
        { "stop before start in one update", Bar("A", 0, 10) + Bar("B", 11, 20), { 5, 10.5f },
          { "A start", "A frame 5", "A stop", "B start", "B frame 10.5" } },
        { "window 10..20 from 9.5 to 20.5", Bar("A", 10, 20), { 9.4f, 9.5f, 20.4f, 20.5f },
          { "A start", "A frame 9.5", "A frame 20.4", "A stop" } },
        { "a short bar between two updates never runs", Bar("A", 5, 6), { 4, 8 }, {} },
        { "overlap: the later bar runs, the first stays stopped", Bar("A", 0, 10) + Bar("B", 5, 20), { 0, 5, 8 },
          { "A start", "A frame 0", "A stop", "B start", "B frame 5", "B frame 8" } },
        { "gap: nothing runs between", Bar("A", 0, 10) + Bar("B", 20, 30), { 5, 11, 15 },
          { "A start", "A frame 5", "A stop" } },
        { "a jump into an overlap", Bar("A", 0, 10) + Bar("B", 15, 25) + Bar("C", 20, 30), { 3, 22 },
          { "A start", "A frame 3", "A stop", "C start", "C frame 22" } },
        { "the window 0..0 only below 0.5", Bar("A", 0, 0), { 0.2f, 0.5f }, { "A start", "A frame 0.2", "A stop" } },
        { "a muted bar is left alone", Bar("A", 0, 10, "mute=\"true\"") + Bar("B", 12, 20), { 5, 13 },
          { "B start", "B frame 13" } },
    };
    for (const Case& c : cases)
    {
        Events().clear();
        Ptr<TrackSequencer> s = this->Load(Doc("<GlobalParameter/>", Track(0, c.bars)));
        // An ASSERT, because the loop below indexes track 0.
        ASSERT_EQ(1, s->GetTracks().Size());
        for (float p : c.positions)
        {
            s->GetTracks()[0]->Update(p);
        }
        // Compared before Discard, so nothing the clean-up might log can get into the trace.
        EXPECT_EQ(c.trace, Events()) << c.what;
        s->Discard();
    }

    // a muted track leaves a started bar as it is
    Events().clear();
    Ptr<TrackSequencer> s = this->Load(Doc("", Track(0, Bar("A", 0, 10))));
    s->GetTracks()[0]->Update(2);
    s->GetTracks()[0]->SetMuted(true);
    // Frame 20 is well past the bar's end at 10, so an unmuted track would have logged "A stop"
    // here.
    s->GetTracks()[0]->Update(20);
    EXPECT_EQ(Trace({ "A start", "A frame 2" }), Events());
    EXPECT_TRUE(s->GetTracks()[0]->GetTrackBarAt(0)->IsActive());
}

// Unlike the track's Update, IsInRange does no rounding: 9.99 is outside a window starting at 10,
// though the track would already run the bar there. Both ends are inside.
TEST_F(SequencerTest, IsInRangeComparesThePositionAsFloat)
{
    Ptr<TrackSequencer> s = this->Load(Doc("<GlobalParameter framesPerSecond=\"25\"/>", Track(0, Bar("A", 10, 20))));
    Ptr<Sequencer::TrackBar> bar = s->GetTracks()[0]->GetTrackBarAt(0);
    for (auto [pos, in] : std::vector<std::pair<float, bool>>{ { 10, true }, { 15.5f, true }, { 20, true },
                                                                { 9.99f, false }, { 20.01f, false } })
    {
        // IsInRange reads the sequencer's position, so setting it is enough and no update is
        // needed.
        s->SetPlaybackPosition(pos);
        EXPECT_EQ(in, bar->IsInRange()) << pos;
    }
}

//------------------------------------------------------------------------------
TEST_F(SequencerTest, PlayLengthAndRateFromTheSettings)
{
    struct Case
    {
        std::string global;
        // In-game sequences play one frame more than the file says: the default 300 becomes 301
        // and 50 becomes 51. A cut-scene keeps 300.
        int playLength;
        TrackSequencer::Type type;
    };
    for (const Case& c : std::vector<Case>{
             { "<GlobalParameter/>", 301, TrackSequencer::INGAME },
             { "", 301, TrackSequencer::INGAME }, // no settings count as empty ones
             { "<GlobalParameter isCutscene=\"true\"/>", 300, TrackSequencer::CUTSCENE },
             { "<GlobalParameter playLength=\"50\" isCutscene=\"false\"/>", 51, TrackSequencer::INGAME },
         })
    {
        // There is no TrackList at all in this document, and it must still load.
        Ptr<TrackSequencer> s = this->Load("<TrackEditor>" + c.global + "</TrackEditor>");
        EXPECT_EQ(c.playLength, s->GetPlayLength()) << c.global;
        EXPECT_EQ(25, s->GetFramesPerSecond());
        EXPECT_EQ(c.type, s->GetType());
        s->Discard();
    }

    // the editor's settings again and again: the +1 is taken once from the file's value
    Ptr<TrackSequencer> s = this->Load(Doc("<GlobalParameter playLength=\"300\"/>", ""));
    // These settings leave playLength out on purpose, so each read has to fall back on the 300
    // taken from the file. If the reads built on the adjusted length instead, two of them would
    // end at 303.
    zStream settings;
    settings.SetFatalErrors(false);
    ASSERT_TRUE(settings.OpenString("<GlobalParameter framesPerSecond=\"25\"/>"));
    EXPECT_TRUE(s->ReadGlobalParameter(settings));
    EXPECT_TRUE(s->ReadGlobalParameter(settings));
    EXPECT_EQ(301, s->GetPlayLength());
    settings.Close();

    // no frame rate is a message and 25
    FrameworkTest::PrintCapture out;
    // The capture has to exist before this load, since the message is printed while the settings
    // are read.
    s = this->Load(Doc("<GlobalParameter framesPerSecond=\"0\" selectionStart=\"10\" selectionEnd=\"10\"/>", ""));
    EXPECT_EQ(25, s->GetFramesPerSecond());
    EXPECT_NE(std::string::npos, out.Text().find("framesPerSecond")) << out.Text();
    EXPECT_EQ(300, s->GetSelectionEnd()); // an empty selection runs to the file's play length
}

TEST_F(SequencerTest, TheClockEndsInGameAndCutSceneSequencesTheirWay)
{
    // in-game: ends in the first update past 301 and returns to frame 0
    Ptr<TrackSequencer> s = this->Load(Doc("<GlobalParameter/>", Track(0, Bar("A", 290, 310))));
    s->Play();
    // At 25 frames a second 12.0 s is frame 300, 12.04 s is 301 and 12.1 s is 302.5. The end test
    // is a strict "past", so only the last of these ends the sequence.
    this->At(12.0); // frame 300
    EXPECT_EQ(TrackSequencer::PLAYING, s->GetState());
    EXPECT_FLOAT_EQ(300.0f, s->GetPlaybackPosition());
    this->At(12.04); // 301 has not passed 301
    EXPECT_EQ(TrackSequencer::PLAYING, s->GetState());
    this->At(12.1);
    EXPECT_EQ(TrackSequencer::STOPPED, s->GetState());
    EXPECT_EQ(0.0f, s->GetPlaybackPosition());
    // The bar's window runs to 310 and still covers 302.5, so this stop comes from the sequence
    // ending and not from the bar's own end.
    EXPECT_EQ("A stop", Events().back());

    // cut-scene: stays on frame 300 with its bar started
    Events().clear();
    s->Discard();
    s = this->Load(Doc("<GlobalParameter isCutscene=\"true\"/>", Track(0, Bar("A", 290, 310))));
    // The GUI clock isn't reset between sequences and stands at 12.1 s here, so times are counted
    // from this point.
    double t0 = this->gui->GetTime();
    s->Play();
    this->At(t0 + 11.8);
    // 302.5 is past the length, and the position is held at 300.
    this->At(t0 + 12.1);
    EXPECT_EQ(TrackSequencer::STOPPED, s->GetState());
    EXPECT_FLOAT_EQ(300.0f, s->GetPlaybackPosition());
    EXPECT_TRUE(s->GetTracks()[0]->GetTrackBarAt(0)->IsActive());
    // The ending update runs no track: there is no frame 300 entry and no stop, which is why the
    // bar is still active.
    EXPECT_EQ(Trace({ "A start", "A frame 295" }), Events());
}

// Time spent paused must not count. 1.6 s gives frame 40, the clock then runs on to 6.0 s, and
// after Play only the 0.4 s up to 6.4 s add frames: 40 + 0.4 * 25 = 50.
TEST_F(SequencerTest, PauseKeepsTheFrameAndPlayContinuesThere)
{
    Ptr<TrackSequencer> s = this->Load(Doc("<GlobalParameter/>", ""));
    s->Play();
    this->At(1.6);
    EXPECT_FLOAT_EQ(40.0f, s->GetPlaybackPosition());
    s->Pause();
    this->At(6.0);
    EXPECT_FLOAT_EQ(40.0f, s->GetPlaybackPosition());
    s->Play();
    // A step of zero right after Play: a resume that counted the pause would jump ahead here.
    this->At(6.0);
    EXPECT_FLOAT_EQ(40.0f, s->GetPlaybackPosition());
    this->At(6.4);
    EXPECT_NEAR(50.0f, s->GetPlaybackPosition(), 1e-3);
}

TEST_F(SequencerTest, RepeatsPlayTheSelectionAsOftenAsAsked)
{
    struct Case
    {
        // Counts passes through the selection, not jumps back: 1 plays it once without a wrap, 3
        // gives two wraps, and 0 loops without end.
        int numOfRepeats;
        int wraps;    // -1: still looping after the run
        bool stopped;
    };
    for (const Case& c : std::vector<Case>{ { 0, -1, false }, { 1, 0, true }, { 3, 2, true } })
    {
        Events().clear();
        std::string global = "<GlobalParameter repeat=\"true\" selectionStart=\"10\" selectionEnd=\"20\" numOfRepeats=\"" +
                             std::to_string(c.numOfRepeats) + "\"/>";
        // The bar spans 0..30, wider than the selection, so every ordinary update logs a frame and
        // an update without any entry stands out.
        Ptr<TrackSequencer> s = this->Load(Doc(global, Track(0, Bar("A", 0, 30))));
        double t0 = this->gui->GetTime();
        s->Play();
        int wraps = 0;
        float last = 0.0f;
        // The limit is there for the endless case. From 10, seven steps of 1.5 frames reach 20.5
        // and wrap, so 200 steps hold more than the 20 wraps asked for below.
        for (int i = 1; i <= 200 && TrackSequencer::PLAYING == s->GetState(); i++)
        {
            size_t before = Events().size();
            this->At(t0 + i * 0.06); // 1.5 frames a step
            // A position lower than the last one can only be a wrap here. The final stop isn't
            // counted, because it leaves the position past the selection.
            if (s->GetPlaybackPosition() < last)
            {
                wraps++;
                EXPECT_FLOAT_EQ(10.0f, s->GetPlaybackPosition());
                // The count was taken before the update, so an equal size means that the bar got
                // neither a frame nor a stop while the position went back to 10.
                EXPECT_EQ(before, Events().size()) << "no track runs in the wrapping update";
            }
            last = s->GetPlaybackPosition();
        }
        if (c.stopped)
        {
            EXPECT_EQ(TrackSequencer::STOPPED, s->GetState()) << c.numOfRepeats;
            EXPECT_EQ(c.wraps, wraps) << c.numOfRepeats;
            EXPECT_GT(s->GetPlaybackPosition(), 20.0f); // stopped where it was, past the selection
        }
        else
        {
            EXPECT_EQ(TrackSequencer::PLAYING, s->GetState());
            EXPECT_GT(wraps, 20);
        }
        s->Discard();
    }
}

TEST_F(SequencerTest, InGamePlayAndStopLeaveMutedBarsAlone)
{
    // Three spellings of mute are in use across these tests, "true", "True" and "1", on bars as
    // well as on tracks.
    Ptr<TrackSequencer> s = this->Load(Doc("<GlobalParameter playbackPosition=\"5\"/>",
                                           Track(0, Bar("A", 0, 10)) + Track(1, Bar("M", 0, 10, "mute=\"True\"")) +
                                               Track(2, Bar("T", 0, 10), "mute=\"1\"")));
    s->Play();
    // No update has run yet: an in-game Play itself starts the bar and runs its first frame, at
    // the playbackPosition from the settings.
    EXPECT_EQ(Trace({ "A start", "A frame 5" }), Events());
    Events().clear();
    s->Stop();
    // The muted bar and the bar on the muted track were never started, and they get no stop
    // either.
    EXPECT_EQ(Trace({ "A stop" }), Events());
    EXPECT_EQ(TrackSequencer::STOPPED, s->GetState());

    // a cut-scene's Play starts nothing itself: its first update does
    Events().clear();
    s->Discard();
    s = this->Load(Doc("<GlobalParameter isCutscene=\"true\"/>", Track(0, Bar("A", 0, 10))));
    s->Play();
    EXPECT_TRUE(Events().empty());
    // The GUI time hasn't moved, so this update is at frame 0, which lies in the bar's window.
    s->Update();
    EXPECT_EQ("A start", Events().front());

    // Abort lets the unfinished bars abort, then stops
    Events().clear();
    s->Abort();
    // The whole trace is compared: an aborted bar gets no "A stop" as well, even though the
    // sequencer ends up stopped.
    EXPECT_EQ(Trace({ "A abort" }), Events());
    EXPECT_EQ(TrackSequencer::STOPPED, s->GetState());
}

//------------------------------------------------------------------------------
TEST_F(SequencerTest, BezierCurveCoefficientsAndValues)
{
    Ptr<Sequencer::BezierCurve> c = Sequencer::BezierCurve::Create();
    c->SetStartPoint(vector2(0, 0));
    c->SetStartCP(vector2(1, 0));
    c->SetEndCP(vector2(9, 10));
    c->SetEndPoint(vector2(10, 10));
    // The coefficients are derived from the four points, so this has to follow the setters and
    // come before Evaluate.
    c->UpdateCoefficients();
    // For frames 0, 1, 9, 10: cx = 3 * (1 - 0) = 3, bx = 3 * (9 - 1) - 3 = 21 and ax = 10 - 3 - 21
    // = -14. The values 0, 0, 10, 10 give by = 30 and ay = -20 in the same way.
    EXPECT_EQ(-14.0f, c->ax);
    EXPECT_EQ(21.0f, c->bx);
    EXPECT_EQ(3.0f, c->cx);
    EXPECT_EQ(-20.0f, c->ay);
    EXPECT_EQ(30.0f, c->by);
    // Evaluate takes a frame, not the curve parameter: it first finds the t whose x is that frame,
    // then gives y there. Frame 5 is t = 0.5, where y = -20 / 8 + 30 / 4 = 5. The curve is
    // symmetric, so the values at 2 and 8 add up to 10.
    for (auto [frame, value] : std::vector<std::pair<float, float>>{ { 2, 1.724954f }, { 5, 5.0f }, { 8, 8.275046f } })
    {
        EXPECT_NEAR(value, c->Evaluate(frame), 1e-4) << frame;
    }

    Ptr<Sequencer::BezierGraph> g = Sequencer::BezierGraph::Create();
    g->AddSpline(c);
    struct Inf
    {
        const char* pre;
        const char* post;
        float frame;
        float value;
    };
    // The graph spans frames 0..10 and rises by 10. Frame 12 is 2 frames into the next period:
    // Cycle reads the value at 2, CycleWithOffset adds the rise of 10, and Oscillate runs
    // backwards and reads the value at 8. Before the start, -2 reads 8 in CycleWithOffset less the
    // rise, 8.275046 - 10 = -1.724954.
    for (const Inf& i : std::vector<Inf>{
             { "Constant", "Cycle", 12, 1.724954f },
             { "Constant", "CycleWithOffset", 12, 11.724954f },
             { "Constant", "Oscillate", 12, 8.275046f },
             { "Constant", "Oscillate", 22, 1.724954f }, // the second period runs forward again
             { "Oscillate", "Constant", -2, 1.724954f },
             { "CycleWithOffset", "Constant", -2, -1.724954f },
             { "Constant", "Constant", 40, 10.0f },
             { "Constant", "Linear", 20, 10.0f },       // the end tangent is flat
             { "Linear", "Constant", -5, 0.0f },
             { "Nonsense", "Constant", -5, 0.0f },      // an unknown name reads as Constant
         })
    {
        g->SetPreInfinity(i.pre);
        g->SetPostInfinity(i.post);
        EXPECT_NEAR(i.value, g->Evaluate(i.frame), 1e-4) << i.pre << "/" << i.post << " at " << i.frame;
    }
    // Turning a mode number into text has its own answer for a number outside the modes; it
    // doesn't fall back to Constant as reading an unknown name does.
    EXPECT_EQ(zString("Unknown"), Sequencer::BezierGraph::InfinityToString(7));
}

TEST_F(SequencerTest, EvenlySpacedFramesAreSolvedWithoutTheCubicTerm)
{
    Ptr<Sequencer::BezierCurve> c = Sequencer::BezierCurve::Create();
    c->SetStartPoint(vector2(0, 0));
    c->SetStartCP(vector2(10, 0));
    c->SetEndCP(vector2(20, 10));
    c->SetEndPoint(vector2(30, 10));
    c->UpdateCoefficients();
    // Frames 0, 10, 20, 30 give cx = 30, bx = 0 and ax = 0, so x = 30t. A cubic solver that
    // divides by ax would fail here. Frame 6 is t = 0.2, and y = 30 * 0.04 - 20 * 0.008 = 1.04.
    EXPECT_EQ(0.0f, c->ax);
    EXPECT_NEAR(5.0f, c->Evaluate(15), 1e-4);
    EXPECT_NEAR(1.04f, c->Evaluate(6), 1e-4);
    EXPECT_NEAR(10.0f, c->Evaluate(30), 1e-4);

    // no quadratic term either, but a cubic one close to nothing: no NaN anywhere
    c->SetStartCP(vector2(0.1f, 0));
    // Thirds of 0.3 aren't exact in float, so what should be zero may be left as a tiny remainder;
    // comparing the coefficient with exactly 0 would not catch that.
    c->SetEndCP(vector2(0.2f, 10));
    c->SetEndPoint(vector2(0.3f, 10));
    c->UpdateCoefficients();
    for (float f = 0.0f; f <= 0.3f; f += 0.01f)
    {
        float v = c->Evaluate(f);
        // NaN fails both comparisons, so this one check covers it along with values that run away.
        EXPECT_TRUE(v >= -1e-3f && v <= 10.001f) << f << " -> " << v;
    }

    // a graph spanning no frames holds its value in the cyclic modes
    Ptr<Sequencer::BezierCurve> dot = Sequencer::BezierCurve::Create();
    // All four points coincide, so the period is zero frames long and the tangents have no
    // direction. Folding a frame into the period or taking a slope would divide by zero.
    dot->SetStartPoint(vector2(5, 3));
    dot->SetStartCP(vector2(5, 3));
    dot->SetEndCP(vector2(5, 3));
    dot->SetEndPoint(vector2(5, 3));
    dot->UpdateCoefficients();
    Ptr<Sequencer::BezierGraph> g = Sequencer::BezierGraph::Create();
    g->AddSpline(dot);
    for (const char* mode : { "Cycle", "CycleWithOffset", "Oscillate", "Linear" })
    {
        g->SetPostInfinity(mode);
        g->SetPreInfinity(mode);
        EXPECT_EQ(3.0f, g->Evaluate(9)) << mode;
        EXPECT_EQ(3.0f, g->Evaluate(-9)) << mode;
    }
}

TEST_F(SequencerTest, KeyEditingFindsKeysAndSmoothsTangents)
{
    // Each control point sits on its end point, so the curves begin without tangents and whatever
    // SmoothTangents sets is its own work.
    auto curve = [](vector2 p0, vector2 p3) {
        Ptr<Sequencer::BezierCurve> c = Sequencer::BezierCurve::Create();
        c->SetStartPoint(p0);
        c->SetStartCP(p0);
        c->SetEndCP(p3);
        c->SetEndPoint(p3);
        c->UpdateCoefficients();
        return c;
    };
    Ptr<Sequencer::BezierGraph> g = Sequencer::BezierGraph::Create();
    Ptr<Sequencer::BezierCurve> in = curve(vector2(0, 0), vector2(10, 20));
    Ptr<Sequencer::BezierCurve> out = curve(vector2(10, 20), vector2(30, 40));
    g->AddSpline(in);
    g->AddSpline(out);
    g->SmoothTangents(10);
    // The slope at the middle key comes from its two neighbours: (40 - 0) / (30 - 0). Each control
    // point lies a quarter of its own segment away from the key: 20 / 4 = 5 frames after it and 10
    // / 4 = 2.5 before it.
    const float slope = 40.0f / 30.0f;
    EXPECT_FLOAT_EQ(15.0f, out->GetStartCP().x);
    EXPECT_FLOAT_EQ(20.0f + 5.0f * slope, out->GetStartCP().y);
    EXPECT_FLOAT_EQ(7.5f, in->GetEndCP().x);
    EXPECT_FLOAT_EQ(20.0f - 2.5f * slope, in->GetEndCP().y);

    // The key at 10 is the end of one segment and the start of the next, so both have to move or
    // the graph would jump there.
    g->SetKeyValue(10, 25);
    EXPECT_EQ(25.0f, in->GetEndPoint().y);
    EXPECT_EQ(25.0f, out->GetStartPoint().y);
    // The test doesn't call UpdateCoefficients after the edit; with stale coefficients this would
    // still give 20.
    EXPECT_NEAR(25.0f, g->Evaluate(10), 1e-4);

    Ptr<Sequencer::BezierGraph> keys = Sequencer::BezierGraph::Create();
    // Keys are matched with a small tolerance: 20.0005 is found as 20, while 20.002 is not.
    keys->AddSpline(curve(vector2(0, 0), vector2(20.0005f, 1)));
    keys->AddSpline(curve(vector2(20.0005f, 1), vector2(25, 1)));
    Ptr<Sequencer::BezierGraph> far = Sequencer::BezierGraph::Create();
    far->AddSpline(curve(vector2(20.002f, 1), vector2(25, 1)));
    EXPECT_TRUE(keys->FindSplineStartingAt(20).isvalid());
    EXPECT_TRUE(keys->HasKeyAt(20));
    EXPECT_FALSE(far->FindSplineStartingAt(20).isvalid());
    EXPECT_FALSE(far->HasKeyAt(20));
}

//------------------------------------------------------------------------------
TEST_F(SequencerTest, AnimatedParametersFromAttributes)
{
    using Sequencer::XmlAttrParser;
    zStream s;
    s.SetFatalErrors(false);
    // The checks below walk these attributes in order with SetToNextChild, so a new one has to go
    // in at the matching place.
    ASSERT_TRUE(s.OpenString(
        "<TrackBar>"
        "<Attribute name=\"angle\" value=\"90\" isAnimated=\"False\"/>"
        "<Attribute name=\"turn\" value=\"0\" isAnimated=\"True\">"
        "  <Graph preInfinity=\"Constant\" postInfinity=\"Constant\">"
        "    <BezierSpline startPoint=\"10,45\" startCP=\"12,45\" endCP=\"18,90\" endPoint=\"20,90\"/>"
        "  </Graph></Attribute>"
        "<Attribute name=\"lower\" value=\"7\" isAnimated=\"true\"><Graph preInfinity=\"Constant\" postInfinity=\"Constant\">"
        "  <BezierSpline startPoint=\"0,1\" startCP=\"1,1\" endCP=\"2,1\" endPoint=\"3,1\"/></Graph></Attribute>"
        "<Attribute name=\"empty\" value=\"4\" isAnimated=\"True\"><Graph preInfinity=\"Cycle\" postInfinity=\"Cycle\"/></Attribute>"
        "<Attribute name=\"colour\"><Attribute value=\"1\" isAnimated=\"False\"/><Attribute value=\"2\" isAnimated=\"False\"/>"
        "  <Attribute value=\"3\" isAnimated=\"False\"/><Attribute value=\"4\" isAnimated=\"False\"/>"
        "  <Attribute value=\"5\" isAnimated=\"False\"/></Attribute>"
        "<Attribute name=\"trans\"><Attribute name=\"tx\" value=\"1\" isAnimated=\"False\"/>"
        "  <Attribute name=\"rx\" value=\"90\" isAnimated=\"False\"/><Attribute name=\"sz\" value=\"2\" isAnimated=\"False\"/>"
        "  <Attribute name=\"other\" value=\"9\"/></Attribute>"
        "</TrackBar>"));
    ASSERT_TRUE(s.SetToFirstChild("Attribute"));
    Sequencer::AnimatedFloat angle;
    // The last argument turns degrees into radians: 90 becomes 1.5707964.
    ASSERT_TRUE(XmlAttrParser::ParseAnimatedFloat(s, angle, true));
    EXPECT_EQ(1.5707964f, angle.GetStaticValue());
    EXPECT_FALSE(angle.IsAnimated());

    ASSERT_TRUE(s.SetToNextChild("Attribute"));
    Sequencer::AnimatedFloat turn;
    ASSERT_TRUE(XmlAttrParser::ParseAnimatedFloat(s, turn, true));
    ASSERT_TRUE(turn.IsAnimated());
    EXPECT_EQ(10.0f, turn.GetGraph()->GetSplineAt(0)->GetStartPoint().x);
    // Only the values of a graph are converted, 45 to 0.7853982; the frame 10 stays as it is.
    EXPECT_EQ(0.7853982f, turn.GetGraph()->GetSplineAt(0)->GetStartPoint().y);
    // Frame 0 lies before the first key at 10, where Constant holds that key's value.
    EXPECT_NEAR(0.7853982f, turn.GetValue(0), 1e-6);
    EXPECT_EQ(zString("turn"), s.GetString("name")); // back on its own element

    ASSERT_TRUE(s.SetToNextChild("Attribute"));
    Sequencer::AnimatedFloat lower;
    ASSERT_TRUE(XmlAttrParser::ParseAnimatedFloat(s, lower, false));
    // Only the spelling "True" makes a value animated. With "true" the graph is ignored and the
    // static 7 is used, where the graph would give 1.
    EXPECT_FALSE(lower.IsAnimated());
    EXPECT_EQ(7.0f, lower.GetValue(1));

    ASSERT_TRUE(s.SetToNextChild("Attribute"));
    Sequencer::AnimatedFloat empty;
    ASSERT_TRUE(XmlAttrParser::ParseAnimatedFloat(s, empty, false));
    EXPECT_EQ(4.0f, empty.GetValue(3)); // a graph without segments gives the static value

    ASSERT_TRUE(s.SetToNextChild("Attribute"));
    Sequencer::AnimatedVector4 colour;
    ASSERT_TRUE(XmlAttrParser::ParseAnimatedVector4(s, colour));
    // The children have no names and are taken in order. There are five, and the last must not
    // change w.
    EXPECT_EQ(4.0f, colour.GetValue(0).w);
    EXPECT_EQ(zString("colour"), s.GetString("name"));

    ASSERT_TRUE(s.SetToNextChild("Attribute"));
    // The scale starts at 1 because only "sz" is in the document, and axes that are missing keep
    // what they had. The child called "other" is skipped, even though it has no isAnimated.
    Sequencer::AnimatedVector3 t, r, sc(vector3(1, 1, 1));
    ASSERT_TRUE(XmlAttrParser::ParseAnimatedTransform(s, t, r, sc));
    EXPECT_EQ(1.0f, t.GetValue(0).x);
    EXPECT_EQ(1.5707964f, r.GetValue(0).x);
    EXPECT_EQ(vector3(1, 1, 2), sc.GetValue(0));
    vector3 st, sr, ss;
    // Reads the same element a second time, which works only if the first parse left the stream on
    // it.
    ASSERT_TRUE(XmlAttrParser::ParseStaticTransform(s, st, sr, ss));
    EXPECT_EQ(90.0f, sr.x); // no degree conversion in the static form
    EXPECT_EQ(vector3(1, 1, 2), ss);
    EXPECT_FALSE(s.HasError());
    s.Close();
}

TEST_F(SequencerTest, TrackAndSequenceAttributes)
{
    std::string bar = "<TrackBar type=\"RecordingTestBar\" name=\"A\" guid=\"6f1c2a4e-3b7d-4c9e-8a21-5d0e9f7b3c12\"/>";
    Ptr<TrackSequencer> s =
        this->Load(Doc("<GlobalParameter position=\"1 2,3\" rotation=\"0,0,0\"/>",
                       Track(0, bar, "childs=\"3;;5;\"") + Track(3, "") + Track(5, "") +
                           Track(6, "<TrackBar type=\"Unknown\"/>" + Bar("B", 0, 0) + "<Other/>")));
    const Util::Array<zString>& childs = s->FindTrack(0)->GetChilds();
    // The empty pieces in "3;;5;" are dropped. Tracks 3 and 5 exist in the document, since a child
    // that names no track is a message.
    ASSERT_EQ(2, childs.Size());
    EXPECT_EQ(zString("3"), childs[0]);
    EXPECT_EQ(zString("5"), childs[1]);
    EXPECT_EQ(vector3(1, 2, 3), s->GetTransform().pos_component());
    EXPECT_EQ(1, s->FindTrack(6)->GetNumTrackBars()); // the unknown type is dropped
    // The search by guid goes over the whole sequence, so the caller needn't know the track.
    Ptr<Sequencer::TrackBar> a = s->FindTrackBar(zGuid::FromString("6f1c2a4e-3b7d-4c9e-8a21-5d0e9f7b3c12"));
    ASSERT_TRUE(a.isvalid());
    EXPECT_EQ(zString("A"), a->GetName());
    EXPECT_EQ(2, s->GetAllTrackBars().Size());
}

//------------------------------------------------------------------------------
TEST_F(SequencerTest, BrokenSequencesAreMessagesAndNeverStops)
{
    struct Case
    {
        const char* what;
        const char* name;      // file name under export:sequences/, or the name asked for
        std::string text;      // file content; empty: no file
        // False means that the whole sequence was turned down and holds no tracks. Smaller faults
        // cost only the bar or track they are in, so those cases load with lower counts.
        bool loads;
        int tracks;
        int bars;
        const char* message;   // part of the message; empty: none at all
    };
    const std::string ok = Doc("", Track(0, Bar("A", 0, 5)));
    // In "three" A (0..10), B (5..15) and C (8..20) all meet at frame 8, so C is dropped. D
    // (16..30) starts after B has ended and stays, which leaves 3 bars. In "point" the bar P is
    // lost but B on the same track remains. A type that isn't known is dropped silently, while a
    // known class that is no bar gets a message.
    const std::vector<Case> cases = {
        { "no file", "missing", "", false, 0, 0, "Sequence file not found: export:sequences/missing.xml" },
        { "not XML", "broken", "<TrackEditor><Track", false, 0, 0, "could not open" },
        { "another root", "other", "<Something/>", false, 0, 0, "not a valid track sequencer file" },
        { "a parent folder", "../secret", ok, false, 0, 0, "refused" },
        { "an absolute path", "/etc/passwd", ok, false, 0, 0, "refused" },
        { "an assign", "home:x", ok, false, 0, 0, "refused" },
        { "no id", "noid", Doc("", "<Track>" + Bar("A", 0, 5) + "</Track>" + Track(1, Bar("B", 0, 5))), true, 1, 1,
          "Id not valid." },
        { "a negative id", "negid", Doc("", Track(-2, Bar("A", 0, 5))), true, 0, 0, "Id not valid." },
        { "three bars in window", "three", Doc("", Track(0, Bar("A", 0, 10) + Bar("B", 5, 15) + Bar("C", 8, 20) + Bar("D", 16, 30))),
          true, 1, 3, "third bar" },
        { "a point of one number", "point",
          Doc("", Track(0, "<TrackBar type=\"RecordingTestBar\" name=\"P\"><Attribute name=\"level\" value=\"0\" isAnimated=\"True\">"
                           "<Graph preInfinity=\"Cycle\" postInfinity=\"Cycle\"><BezierSpline startPoint=\"5\" startCP=\"1,1\" "
                           "endCP=\"2,2\" endPoint=\"3,3\"/></Graph></Attribute></TrackBar>" + Bar("B", 10, 12))),
          true, 1, 1, "not two numbers" },
        { "no graph on an animated value", "nograph",
          Doc("", Track(0, "<TrackBar type=\"RecordingTestBar\" name=\"G\"><Attribute name=\"level\" value=\"0\" isAnimated=\"True\"/></TrackBar>")),
          true, 1, 0, "no \"Graph\"" },
        { "no isAnimated", "noanim",
          Doc("", Track(0, "<TrackBar type=\"RecordingTestBar\" name=\"N\"><Attribute name=\"level\" value=\"0\"/></TrackBar>")),
          true, 1, 0, "isAnimated" },
        { "a child that names no track", "child", Doc("", Track(0, "", "childs=\"9\"")), true, 1, 0, "names no track" },
        { "a bar without type", "notype", Doc("", Track(0, "<TrackBar name=\"X\"/>")), true, 1, 0, "type" },
        { "a class that is no bar", "nobar", Doc("", Track(0, "<TrackBar type=\"BezierGraph\"/>")), true, 1, 0,
          "not a kind of track bar" },
        { "a guid that does not parse", "guid", Doc("", Track(0, Bar("A", 0, 5, "guid=\"zz\""))), true, 1, 0, "guid" },
        { "a position of two numbers", "pos", Doc("<GlobalParameter position=\"1,2\"/>", ""), false, 0, 0, "position" },
        { "an unknown bar type", "unknown", Doc("", Track(0, "<TrackBar type=\"Nope\"/>")), true, 1, 0, "" },
    };
    for (const Case& c : cases)
    {
        // The names that are refused get a file too, so their result comes from the name and not
        // from a file that isn't there.
        if (!c.text.empty())
        {
            this->Write(std::string("sequences/") + c.name + ".xml", c.text);
        }
        // A new capture for each case, so a message from an earlier case can't satisfy this one.
        FrameworkTest::PrintCapture out;
        // Created here and not through Load, which expects every document to load.
        Ptr<TrackSequencer> s = TrackSequencer::Create();
        EXPECT_EQ(c.loads, s->SetupFromFile(c.name)) << c.what;
        EXPECT_EQ(c.loads, s->IsSetup()) << c.what;
        EXPECT_EQ(c.tracks, s->GetTracks().Size()) << c.what;
        EXPECT_EQ(c.bars, s->GetAllTrackBars().Size()) << c.what;
        if (*c.message)
        {
            EXPECT_NE(std::string::npos, out.Text().find(c.message)) << c.what << ": " << out.Text();
        }
        else
        {
            EXPECT_EQ("", out.Text()) << c.what;
        }
        // whatever loaded plays
        s->Play();
        // This runs for the cases that failed to load as well, so Play, Update and Discard have to
        // cope with a sequencer that was never set up.
        s->Update();
        s->Discard();
    }

    // a loop asked of a cut-scene: one message, played without the loop
    FrameworkTest::PrintCapture out;
    Ptr<TrackSequencer> s = this->Load(
        Doc("<GlobalParameter isCutscene=\"true\" repeat=\"true\" selectionStart=\"2\" selectionEnd=\"4\" playLength=\"10\"/>",
            ""));
    double t0 = this->gui->GetTime();
    s->Play();
    for (int i = 1; i <= 20; i++)
    {
        // One frame a step for 20 frames. If the loop over 2..4 were honoured, the sequence would
        // never reach its length of 10 and stop.
        this->At(t0 + i * 0.04);
    }
    EXPECT_EQ(TrackSequencer::STOPPED, s->GetState());
    EXPECT_FLOAT_EQ(10.0f, s->GetPlaybackPosition());
    EXPECT_NE(std::string::npos, out.Text().find("Tried to loop a cutscene!"));
    // The first and last finds agree when the text occurs once, but also when it is absent, so the
    // check above is needed too.
    EXPECT_EQ(out.Text().find("cutscene!"), out.Text().rfind("cutscene!")); // once
}
