//------------------------------------------------------------------------------
//  One update of a playing sequence of 200 tracks, each running a bar with
//  an animated transform (three animated components, the rest static): the
//  curves evaluated and the world matrix composed every frame.
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>
#include <string>
#include "bench/benchsupport.h"

#include "engine/mathlib/transform44.h"
#include "engine/util/zstream.h"
#include "framework/game/time/timesource.h"
#include "framework/sequencer/animatedparameter.h"
#include "framework/sequencer/trackbar.h"
#include "framework/sequencer/tracksequencer.h"
#include "framework/sequencer/xmlattrparser.h"

namespace Sequencer
{
/// a bar that places nothing but does all of an animated transform's work
class BenchTransformBar : public TrackBar
{
    FoundationDeclareClass(BenchTransformBar);
public:
    // Scale starts at one because the benchmark's document names no scale, and a scale of zero
    // would flatten the matrix.
    BenchTransformBar() : scale(vector3(1, 1, 1)) {}
    bool ParseAttributes(zStream& stream) override
    {
        // A bar without attributes is valid and keeps the values it was constructed with.
        if (!stream.SetToFirstChild("Attribute"))
        {
            return true;
        }
        bool ok = XmlAttrParser::ParseAnimatedTransform(stream, this->translation, this->rotation, this->scale);
        // The cursor goes back up before the result is returned, so the caller finds the stream
        // where it left it even when the parse fails.
        stream.SetToParent();
        return ok;
    }
    void OnFrame(float frame) override
    {
        transform44 t;
        t.settranslation(this->translation.GetValue(frame));
        t.seteuler(this->rotation.GetValue(frame));
        t.setscale(this->scale.GetValue(frame));
        // The bar's own matrix stands first, then the parent's, then the sequencer's; matrix
        // products do not commute, so this order decides the result.
        this->world = t.getmatrix() * this->parentTransform * this->GetSequencerTransform();
        // Nothing else reads the matrix, so this keeps the compiler from dropping the work being
        // measured.
        benchmark::DoNotOptimize(this->world);
    }
    AnimatedVector3 translation, rotation, scale;
    matrix44 world;
};
} // namespace Sequencer
FoundationImplementClass(Sequencer::BenchTransformBar, Sequencer::TrackBar)
FoundationRegisterClass(Sequencer::BenchTransformBar)

namespace
{
std::string
Graph(float from, float to)
{
    std::string f = std::to_string(from), t = std::to_string(to);
    // The curve runs from one value to the other by frame 100 and back by frame 200. Its ends
    // meet, so the cycle repeats without a jump, and control points level with their end points
    // make it flat at each key. Graph(0, 10) is 0 at frame 0, 10 at 100 and 0 again at 200.
    return "<Graph preInfinity=\"Constant\" postInfinity=\"Cycle\">"
           "<BezierSpline startPoint=\"0," + f + "\" startCP=\"30," + f + "\" endCP=\"70," + t + "\" endPoint=\"100," + t + "\"/>"
           "<BezierSpline startPoint=\"100," + t + "\" startCP=\"130," + t + "\" endCP=\"170," + f + "\" endPoint=\"200," + f + "\"/>"
           "</Graph>";
}

void
SequenceUpdate(benchmark::State& state)
{
    Bench::OpenCore();
    Ptr<Game::GuiTimeSource> gui = Game::GuiTimeSource::Create();
    std::string doc = "<TrackEditor><GlobalParameter playLength=\"100000\" isCutscene=\"true\"/><TrackList>";
    for (int i = 0; i < state.range(0); i++)
    {
        // The peak of tx grows with the track, from 10 on track 0 to 209 on track 199, so the
        // tracks do not share one curve.
        doc += "<Track id=\"" + std::to_string(i) + "\"><TrackBar type=\"BenchTransformBar\" startFrame=\"0\" endFrame=\"100000\">"
               "<Attribute name=\"transform\">"
               "<Attribute name=\"tx\" value=\"0\" isAnimated=\"True\">" + Graph(0, 10 + i) + "</Attribute>"
               "<Attribute name=\"ty\" value=\"1\" isAnimated=\"False\"/>"
               "<Attribute name=\"tz\" value=\"0\" isAnimated=\"True\">" + Graph(-5, 5) + "</Attribute>"
               "<Attribute name=\"ry\" value=\"0\" isAnimated=\"True\">" + Graph(0, 360) + "</Attribute>"
               "</Attribute></TrackBar></Track>";
    }
    doc += "</TrackList></TrackEditor>";
    Ptr<Sequencer::TrackSequencer> seq = Sequencer::TrackSequencer::Create();
    if (!seq->LoadFromString(doc.c_str()))
    {
        state.SkipWithError("the sequence does not load");
        return;
    }
    seq->Play();
    for (auto _ : state)
    {
        // Time moves on before the update, so each iteration stands for a new frame at 60 per
        // second.
        gui->UpdateTime(1.0 / 60.0);
        seq->Update();
    }
    seq->Discard();
}
BENCHMARK(SequenceUpdate)->Arg(200)->Unit(benchmark::kMicrosecond);
} // namespace
