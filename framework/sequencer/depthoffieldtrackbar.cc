//------------------------------------------------------------------------------
//  depthoffieldtrackbar.cc
//------------------------------------------------------------------------------
#include "framework/sequencer/depthoffieldtrackbar.h"
#include "engine/util/zstream.h"
#include "framework/posteffects/posteffectsserver.h"
#include "framework/sequencer/xmlattrparser.h"

// Feeds three animated floats to the post-effects server while the bar runs and switches the
// compose pass for that time. NumRunning is shared by all bars of this kind: OnStart counts a bar
// in once, and Leave, reached from stop, abort, discard and destruction, counts it out once. The
// bar that brings the count to zero resets the server. Without a server the counting still works
// and the values go nowhere.
FoundationImplementClass(Sequencer::DepthOfFieldTrackBar, Sequencer::TrackBar)

namespace Sequencer
{
int DepthOfFieldTrackBar::NumRunning = 0;

DepthOfFieldTrackBar::DepthOfFieldTrackBar() :
    focusDistance(0.0f),
    focusLength(100.0f),
    filterSize(0.0f),
    firstUpdateDone(false),
    running(false)
{
}

DepthOfFieldTrackBar::~DepthOfFieldTrackBar()
{
    // A bar destroyed while running would otherwise leave NumRunning one too high for good, and no
    // later bar could bring it to zero and restore the pass.
    this->Leave();
}

bool
DepthOfFieldTrackBar::ParseAttribute(zStream& stream, const zString& attrName)
{
    if (attrName == "focusdistance")
    {
        return XmlAttrParser::ParseAnimatedFloat(stream, this->focusDistance, false);
    }
    if (attrName == "focuslength")
    {
        return XmlAttrParser::ParseAnimatedFloat(stream, this->focusLength, false);
    }
    if (attrName == "filtersize")
    {
        return XmlAttrParser::ParseAnimatedFloat(stream, this->filterSize, false);
    }
    return true;
}

bool
DepthOfFieldTrackBar::ParseAttributes(zStream& stream)
{
    if (!this->ParseAttributeList(stream, true))
    {
        return false;
    }
    this->firstUpdateDone = false;
    return true;
}

void
DepthOfFieldTrackBar::OnStart()
{
    // A second start without a stop in between must not count twice, because Leave subtracts just
    // one for the bar.
    if (!this->running)
    {
        this->running = true;
        NumRunning++;
    }
    if (PostEffects::PostEffectsServer::HasInstance())
    {
        PostEffects::PostEffectsServer::Instance()->SetComposeFlags(3);
    }
    TrackBar::OnStart();
}

void
DepthOfFieldTrackBar::OnFrame(float frame)
{
    // With curves the three values are sampled at this frame, otherwise their static values are
    // sent. The flag tells the first update after a parse from later ones.
    const bool curves = this->UsesCurves(this->firstUpdateDone);
    PostEffects::DepthOfFieldParams p;
    p.focusDistance = curves ? this->focusDistance.GetValue(frame) : this->focusDistance.GetStaticValue();
    p.focusLength = curves ? this->focusLength.GetValue(frame) : this->focusLength.GetStaticValue();
    p.filterSize = curves ? this->filterSize.GetValue(frame) : this->filterSize.GetStaticValue();
    if (PostEffects::PostEffectsServer::HasInstance())
    {
        PostEffects::PostEffectsServer::Instance()->SetDepthOfField(p);
    }
    this->firstUpdateDone = true;
}

void
DepthOfFieldTrackBar::Leave()
{
    if (!this->running)
    {
        return;
    }
    // Cleared at once, so a discard or destructor that follows a stop returns at the test above
    // and does not count down again.
    this->running = false;
    NumRunning--;
    // With two overlapping bars the count is 2. The first to leave makes it 1 and returns here
    // with the blur still on; the second makes it 0 and goes on to the reset.
    if (NumRunning > 0 || !PostEffects::PostEffectsServer::HasInstance())
    {
        return;
    }
    PostEffects::PostEffectsServer* server = PostEffects::PostEffectsServer::Instance();
    server->SetComposeFlags(1);
    PostEffects::DepthOfFieldParams zero;
    zero.focusLength = 0.0f;
    zero.filterSize = 0.0f;
    server->SetDepthOfField(zero);
}

void
DepthOfFieldTrackBar::OnStop()
{
    this->Leave();
    TrackBar::OnStop();
}

void
DepthOfFieldTrackBar::OnAbort()
{
    this->OnStop();
    TrackBar::OnAbort();
}

/// a running bar that goes leaves as a stopped one would
void
DepthOfFieldTrackBar::Discard()
{
    this->Leave();
    TrackBar::Discard();
}
} // namespace Sequencer
