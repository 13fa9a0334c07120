//------------------------------------------------------------------------------
//  track.cc
//------------------------------------------------------------------------------
#include "framework/sequencer/track.h"
#include <algorithm>
#include <cmath>
#include <vector>
#include "engine/util/zstream.h"
#include "framework/sequencer/trackbar.h"
#include "framework/sequencer/tracksequencer.h"
#include "framework/sequencer/xmlattrparser.h"

// Loads one track from its XML element and decides, frame by frame, which of its bars runs. Setup
// creates, parses and adds the bars, then DropOverlaps thins them so that Update has one or two
// candidates to choose from. Update works out its candidates, the bar to stop and the current bar
// anew; what carries over between calls is the active flag in the bars. SetSequencer has to come
// before Setup, which reports through that pointer without testing it.
FoundationImplementClass(Sequencer::Track, Foundation::RefCounted)

namespace Sequencer
{
Track::Track() :
    mute(false),
    id(-1),
    sequencer(0),
    isSetup(false),
    overlapReported(false)
{
}

Track::~Track()
{
}

void
Track::SetSequencer(TrackSequencer* s)
{
    z_assert(0 != s);
    this->sequencer = s;
}

// Only appends: setting the bar's track and looking for overlaps is left to the caller, as in
// Setup.
void
Track::AddTrackBar(const Ptr<TrackBar>& bar)
{
    z_assert(!this->trackBarArray.Find(bar));
    this->trackBarArray.Append(bar);
}

//------------------------------------------------------------------------------
bool
Track::Setup(zStream& stream)
{
    z_assert(!this->isSetup);
    z_assert(stream.IsOpen());
    if (stream.HasAttr("id"))
    {
        this->id = stream.GetInt("id");
    }
    if (stream.HasAttr("mute"))
    {
        this->mute = stream.GetBool("mute");
    }
    if (stream.HasAttr("childs"))
    {
        this->childs = stream.GetString("childs").Tokenize(";");
    }
    // The constructor leaves the id at -1, so a missing "id" ends here just like a negative one,
    // before any bar is created.
    if (this->id < 0)
    {
        this->sequencer->Report("Id not valid. (a track needs an \"id\" of 0 or more); the track is not loaded");
        return false;
    }
    if (stream.SetToFirstChild("TrackBar"))
    {
        do
        {
            zString error;
            Ptr<TrackBar> bar = TrackBar::CreateFromXml(stream, error);
            if (!bar.isvalid())
            {
                if (error.IsValid())
                {
                    this->sequencer->Report("track %d: %s; the bar is not loaded", this->id, error.Get());
                }
                // An error left in the stream would make the HasError test below blame the next
                // bar for it.
                stream.ClearError();
                continue;
            }
            // Set before parsing, because a bar reaches the sequencer through its track; without
            // it FramesToSeconds would fall back to 25 frames per second.
            bar->SetTrack(this);
            bool ok = bar->ParseCommonAttributes(stream);
            if (!ok)
            {
                this->sequencer->Report("track %d: the bar '%s' has a \"guid\" that does not parse; the bar is not loaded",
                                        this->id, Core::QuotedText(bar->GetName().Get()).Get());
                bar->Discard();
                stream.ClearError();
                continue;
            }
            zString name = bar->GetName();
            if (!bar->ParseAttributes(stream) || stream.HasError())
            {
                zString why = stream.HasError() ? stream.GetError() : XmlAttrParser::GetError();
                this->sequencer->Report("track %d: the bar '%s': %s; the bar is not loaded", this->id, Core::QuotedText(name.Get()).Get(),
                                        why.Get());
                bar->Discard();
                stream.ClearError();
                continue;
            }
            this->AddTrackBar(bar);
        }
        while (stream.SetToNextChild("TrackBar"));
    }
    this->DropOverlaps();
    this->isSetup = true;
    return true;
}

//------------------------------------------------------------------------------
/**
    The protocol runs at most two bars in window at one whole frame. In
    order of start frame, a bar that would be the third is dropped.
*/
void
Track::DropOverlaps()
{
    // Holds indices, so the sort leaves trackBarArray in its own order. Muted bars take up no
    // place in a window.
    std::vector<int> order;
    for (int i = 0; i < this->trackBarArray.Size(); i++)
    {
        if (!this->trackBarArray[i]->IsMuted())
        {
            order.push_back(i);
        }
    }
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        return this->trackBarArray[a]->GetStartFrame() < this->trackBarArray[b]->GetStartFrame();
    });
    std::vector<int> open;
    std::vector<int> dropped;
    for (int i : order)
    {
        TrackBar* bar = this->trackBarArray[i];
        // Closes the bars that ended before this one starts. The end frame still belongs to the
        // window: with 0..10 and 5..20 open, a bar starting at 10 is a third and is dropped, while
        // one starting at 11 finds 0..10 closed and stays.
        open.erase(std::remove_if(open.begin(), open.end(),
                                  [&](int j) { return this->trackBarArray[j]->GetEndFrame() < bar->GetStartFrame(); }),
                   open.end());
        if (open.size() >= 2)
        {
            this->sequencer->Report("track %d: the bar '%s' (%d..%d) would be a third bar in window; the bar is not loaded",
                                    this->id, Core::QuotedText(bar->GetName().Get()).Get(), bar->GetStartFrame(), bar->GetEndFrame());
            dropped.push_back(i);
        }
        else
        {
            open.push_back(i);
        }
    }
    // The indices were collected in order of start frame. Erasing from the highest down keeps the
    // others right: with 1 and 3 dropped, erasing 1 first would move bar 3 to index 2.
    std::sort(dropped.begin(), dropped.end());
    for (int k = (int)dropped.size() - 1; k >= 0; k--)
    {
        this->trackBarArray[dropped[k]]->Discard();
        this->trackBarArray.EraseIndex(dropped[k]);
    }
}

//------------------------------------------------------------------------------
void
Track::Update(float frame)
{
    if (this->mute)
    {
        return;
    }
    this->activeTrackBars.Clear();
    this->trackBarToStop = 0;
    this->currentTrackBar = 0;

    // A bar 10..20 is thus in window from frame 9.5 up to just below 20.5, and bars 0..9 and
    // 10..20 follow each other without a gap at 9.7.
    float whole = truncf(frame + 0.5f);
    for (const Ptr<TrackBar>& bar : this->trackBarArray)
    {
        if (bar->IsMuted())
        {
            continue;
        }
        if (((float)bar->GetStartFrame() <= whole) && (whole <= (float)bar->GetEndFrame()))
        {
            this->activeTrackBars.Append(bar);
        }
        else if (bar->IsActive())
        {
            // Only noted here, because the bar that may take over is not known until the loop has
            // ended.
            this->trackBarToStop = bar;
        }
    }
    if (this->activeTrackBars.Size() > 2)
    {
        // only a reload from the editor can get here: run the two that start first
        if (!this->overlapReported && this->sequencer)
        {
            this->sequencer->Report("track %d: more than two bars in window at frame %g; the later ones wait",
                                    this->id, (double)whole);
            this->overlapReported = true;
        }
        std::stable_sort(this->activeTrackBars.begin(), this->activeTrackBars.end(),
                         [](const Ptr<TrackBar>& a, const Ptr<TrackBar>& b) {
                             return a->GetStartFrame() < b->GetStartFrame();
                         });
        while (this->activeTrackBars.Size() > 2)
        {
            this->activeTrackBars.EraseIndex(this->activeTrackBars.Size() - 1);
        }
    }
    if (2 == this->activeTrackBars.Size())
    {
        if (this->activeTrackBars[1]->GetStartFrame() < this->activeTrackBars[0]->GetStartFrame())
        {
            Ptr<TrackBar> first = this->activeTrackBars[1];
            this->activeTrackBars[1] = this->activeTrackBars[0];
            this->activeTrackBars[0] = first;
        }
        Ptr<TrackBar> a = this->activeTrackBars[0];
        Ptr<TrackBar> b = this->activeTrackBars[1];
        // The later bar takes over as soon as it comes into window: with 0..20 and 10..30 the
        // first stops at frame 10, not after 20.
        if (a->IsActive())
        {
            a->OnStop();
            a->SetActive(false);
            b->OnStart();
            b->SetActive(true);
        }
        else if (!b->IsActive())
        {
            // Neither bar of the overlap runs, for example after a jump straight into it; the
            // earlier one is passed over and never started.
            if (this->trackBarToStop.isvalid())
            {
                this->trackBarToStop->OnStop();
                this->trackBarToStop->SetActive(false);
            }
            b->OnStart();
            b->SetActive(true);
        }
        this->currentTrackBar = b;
    }
    else if (1 == this->activeTrackBars.Size())
    {
        Ptr<TrackBar> a = this->activeTrackBars[0];
        if (!a->IsActive())
        {
            if (this->trackBarToStop.isvalid())
            {
                this->trackBarToStop->OnStop();
                this->trackBarToStop->SetActive(false);
            }
            a->OnStart();
            a->SetActive(true);
        }
        this->currentTrackBar = a;
    }
    else if (this->trackBarToStop.isvalid())
    {
        this->trackBarToStop->OnStop();
        this->trackBarToStop->SetActive(false);
    }
    if (this->currentTrackBar.isvalid())
    {
        // Follows OnStart in the same call, so a bar gets its first frame right away. In a gap
        // between bars there is no current bar and nothing is called.
        this->currentTrackBar->OnFrame(frame);
    }
}

//------------------------------------------------------------------------------
void
Track::EditorUpdate(float frame)
{
    // No bar is started or stopped here, and where two bars overlap both get the frame, unlike in
    // Update.
    for (const Ptr<TrackBar>& bar : this->trackBarArray)
    {
        if (!bar->IsMuted() && bar->IsInWindow(frame))
        {
            bar->OnEditorFrame(frame);
        }
    }
}

void
Track::EditorPostUpdate(float frame)
{
    for (const Ptr<TrackBar>& bar : this->trackBarArray)
    {
        if (!bar->IsMuted() && bar->IsInWindow(frame))
        {
            bar->OnEditorPostFrame(frame);
        }
    }
}

void
Track::OnLoaded()
{
    for (const Ptr<TrackBar>& bar : this->trackBarArray)
    {
        bar->OnLoaded();
    }
}

void
Track::Discard()
{
    // The bars go first, while the track still has its sequencer, so a bar can reach it until it
    // clears its own track pointer. The id, mute and childs keep their values, and with isSetup
    // false Setup may run again.
    for (const Ptr<TrackBar>& bar : this->trackBarArray)
    {
        bar->Discard();
    }
    this->trackBarArray.Clear();
    this->activeTrackBars.Clear();
    this->trackBarToStop = 0;
    this->currentTrackBar = 0;
    this->sequencer = 0;
    this->isSetup = false;
}
} // namespace Sequencer
