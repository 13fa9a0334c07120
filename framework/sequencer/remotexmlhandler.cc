//------------------------------------------------------------------------------
//  remotexmlhandler.cc
//------------------------------------------------------------------------------
#include "framework/sequencer/remotexmlhandler.h"
#include "engine/util/zguid.h"
#include "engine/util/zstream.h"
#include "foundation/core/debug.h"
#include "framework/sequencer/sequencermanager.h"
#include "framework/sequencer/track.h"
#include "framework/sequencer/trackbar.h"
#include "framework/sequencer/tracksequencer.h"

// Dispatches the child nodes of a change list by name and writes their data into the sequence held
// for editing. The stream is a shared cursor: each method steps down into the node it was given
// and ends back on it, so the caller's walk over the siblings can go on. Failures are gathered in
// a bool and do not end the walk. The sequencer manager and its edited sequence are used without a
// test, so both must exist before a list comes in.
FoundationImplementClass(Sequencer::RemoteXmlHandler, Foundation::RefCounted)

namespace Sequencer
{
//------------------------------------------------------------------------------
bool
RemoteXmlHandler::HandleXml(zStream& stream)
{
    bool ok = true;
    if (stream.SetToFirstChild())
    {
        do
        {
            zString name = stream.GetCurrentNodeName();
            if (name == "ModifiedTrackbars")
            {
                // The call stands left of the &&, so it runs even after an earlier node has
                // failed; with ok in front, one bad node would keep the later ones from being
                // applied.
                ok = this->ApplyModifiedTrackBars(stream) && ok;
            }
            else if (name == "ModifiedSettings")
            {
                ok = this->ApplyModifiedSettings(stream) && ok;
            }
            // "DeletedTrackbars", "CreatedTrackbars", "ModifiedTracks",
            // "DeletedTracks", "CreatedTracks" and the rest: ignored
        } while (stream.SetToNextChild());
    }
    return ok;
}

//------------------------------------------------------------------------------
/**
    Every bar is re-read first, then all bars learn of the change, then
    each re-read bar is applied and its track updated at the current
    frame (once per bar, so a track with two changed bars runs twice).
*/
bool
RemoteXmlHandler::ApplyModifiedTrackBars(zStream& stream)
{
    const Ptr<TrackSequencer>& seq = Managers::SequencerManager::Instance()->GetEditedSequencer();
    bool ok = true;
    Util::Array<Ptr<TrackBar>> modified;
    if (stream.SetToFirstChild("TrackBar"))
    {
        // every following sibling is taken as a bar, whatever its name
        do
        {
            // The error state belongs to the stream, not to one bar; left standing, it could put
            // an earlier bar's error into this bar's log line.
            stream.ClearError();
            zGuid guid;
            if (stream.HasAttr("guid"))
            {
                guid = zGuid::FromString(stream.GetString("guid"));
            }
            if (!guid.IsValid())
            {
                z_printf("RemoteXmlHandler: a modified track bar without a readable \"guid\" is skipped!\n");
                ok = false;
                // In a do-while, continue jumps to the condition, so SetToNextChild still moves on
                // to the next bar.
                continue;
            }
            Ptr<TrackBar> bar = seq->FindTrackBar(guid);
            if (!bar.isvalid())
            {
                // A guid the edited sequence does not hold is no failure: no log line, and ok
                // keeps its value.
                continue;
            }
            if (!bar->ReloadFromXml(stream))
            {
                z_printf("RemoteXmlHandler: track bar %s does not read (%s); it is muted!\n", guid.AsString().Get(),
                         stream.HasError() ? stream.GetError().Get() : "bad values");
                bar->SetMuted(true);
                ok = false;
                // The bar stays out of "modified", so its half-read data gets neither
                // ApplyModification nor OnModificationApplied.
                continue;
            }
            modified.Append(bar);
        } while (stream.SetToNextChild());
        stream.ClearError();
    }
    Util::Array<Ptr<TrackBar>> all = seq->GetAllTrackBars();
    for (const Ptr<TrackBar>& bar : all)
    {
        bar->OnSequenceModified();
    }
    for (const Ptr<TrackBar>& bar : modified)
    {
        bar->ApplyModification();
        if (bar->GetTrack())
        {
            bar->GetTrack()->Update(seq->GetPlaybackPosition());
        }
    }
    // A loop of its own, so that no bar hears of this before all of them are applied and their
    // tracks updated.
    for (const Ptr<TrackBar>& bar : modified)
    {
        bar->OnModificationApplied();
    }
    return ok;
}

//------------------------------------------------------------------------------
bool
RemoteXmlHandler::ApplyModifiedSettings(zStream& stream)
{
    if (!stream.SetToFirstChild("GlobalParameter"))
    {
        z_printf("RemoteXmlHandler: \"ModifiedSettings\" without \"GlobalParameter\" is ignored!\n");
        return false;
    }
    stream.ClearError();
    bool ok = Managers::SequencerManager::Instance()->GetEditedSequencer()->ReadGlobalParameter(stream) && !stream.HasError();
    stream.ClearError();
    // No sibling loop runs the cursor out of the children here, so it is taken back up by hand.
    stream.SetToParent();
    return ok;
}
} // namespace Sequencer
