//------------------------------------------------------------------------------
//  tracksequencer.cc
//------------------------------------------------------------------------------
#include "framework/sequencer/tracksequencer.h"
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include "engine/kernel/zfileserver2.h"
#include "engine/mathlib/transform44.h"
#include "engine/util/zstream.h"
#include "framework/game/time/timesource.h"
#include "framework/sequencer/track.h"
#include "framework/sequencer/trackbar.h"

FoundationImplementClass(Sequencer::TrackSequencer, Foundation::RefCounted)

namespace Sequencer
{
TrackSequencer::TrackSequencer() :
    state(STOPPED),
    type(INGAME),
    startTime(0.0),
    isScreenShotMode(false),
    elapsedTime(0.0),
    framesPerSecond(25),
    repeat(false),
    numOfRepeats(0),
    selectionStart(0),
    selectionEnd(0),
    repeatCounter(1),
    playLength(300),
    filePlayLength(300),
    playbackPosition(0.0f),
    isSetup(false),
    editedIsCutscene(false),
    loopRefusedReported(false)
{
}

TrackSequencer::~TrackSequencer()
{
    // tracks and bars point back without counting: end them here
    this->Discard();
}

double
TrackSequencer::GuiTime()
{
    return Game::GuiTimeSource::HasInstance() ? Game::GuiTimeSource::Instance()->GetTime() : 0.0;
}

void
TrackSequencer::Report(const char* fmt, ...) const
{
    char buf[1024];
    va_list args;
    va_start(args, fmt);
    vsnprintf(buf, sizeof(buf), fmt, args);
    va_end(args);
    z_printf("Sequence '%s': %s\n", Core::QuotedText(this->name.Get()).Get(), buf);
}

//------------------------------------------------------------------------------
bool
TrackSequencer::IsValidSequenceName(const zString& name)
{
    if (name.IsEmpty())
    {
        return false;
    }
    const char* s = name.Get();
    return ('/' != s[0]) && (0 == strstr(s, "..")) && (0 == strchr(s, ':')) && (0 == strchr(s, '\\'));
}

bool
TrackSequencer::SetupFromFile(const zString& seqName)
{
    this->name = seqName;
    if (!IsValidSequenceName(seqName))
    {
        this->Report("the name is refused (empty, \"..\", a leading \"/\", \"\\\" or an assign); nothing is loaded");
        return false;
    }
    zString path = zString("export:sequences/") + seqName + ".xml";
    if (!zFileServer2::Instance()->FileExists(path))
    {
        this->Report("Sequence file not found: %s", Core::QuotedText(path.Get()).Get());
        return false;
    }
    zStream stream;
    stream.SetFilename(path);
    stream.SetFatalErrors(false);
    if (!stream.Open(zStream::Read))
    {
        this->Report("could not open sequencer file '%s' (%s)", Core::QuotedText(path.Get()).Get(), stream.GetError().Get());
        return false;
    }
    if (!stream.SetToNode("/TrackEditor"))
    {
        this->Report("'%s' is not a valid track sequencer file (no \"TrackEditor\" root)", Core::QuotedText(path.Get()).Get());
        stream.Close();
        return false;
    }
    bool ok = this->Load(stream);
    stream.Close();
    return ok;
}

bool
TrackSequencer::LoadFromString(const zString& text)
{
    zStream stream;
    stream.SetFatalErrors(false);
    if (!stream.OpenString(text))
    {
        this->Report("the sequence text does not parse (%s)", stream.GetError().Get());
        stream.Close();
        return false;
    }
    if (!stream.SetToNode("/TrackEditor"))
    {
        this->Report("the sequence text has no \"TrackEditor\" root");
        stream.Close();
        return false;
    }
    bool ok = this->Load(stream);
    stream.Close();
    return ok;
}

//------------------------------------------------------------------------------
bool
TrackSequencer::Load(zStream& stream)
{
    z_assert(!this->isSetup);
    this->trackArray.Clear();
    if (stream.GetCurrentNodeName() != "TrackEditor")
    {
        this->Report("not a valid track sequencer file (the root is not \"TrackEditor\")");
        return false;
    }
    bool readSettings = false;
    bool ok = true;
    if (stream.SetToFirstChild())
    {
        do
        {
            zString node = stream.GetCurrentNodeName();
            if (node == "GlobalParameter")
            {
                readSettings = true;
                if (!this->ReadGlobalParameter(stream))
                {
                    ok = false;
                }
            }
            else if (node == "TrackList")
            {
                if (stream.SetToFirstChild("Track"))
                {
                    do
                    {
                        Ptr<Track> track = Track::Create();
                        track->SetSequencer(this);
                        if (track->Setup(stream))
                        {
                            this->AddTrack(track);
                        }
                        else
                        {
                            track->Discard();
                        }
                        stream.ClearError();
                    }
                    while (stream.SetToNextChild("Track"));
                }
            }
        }
        while (ok && stream.SetToNextChild());
    }
    if (!ok)
    {
        for (const Ptr<Track>& t : this->trackArray)
        {
            t->Discard();
        }
        this->trackArray.Clear();
        return false;
    }
    if (!readSettings)
    {
        // a missing "GlobalParameter" counts as an empty one
        this->ApplySettings();
    }
    // a child id must name a track of this sequence
    for (const Ptr<Track>& t : this->trackArray)
    {
        Util::Array<zString> kept;
        for (const zString& c : t->GetChilds())
        {
            if (this->FindTrack(c.AsInt()).isvalid())
            {
                kept.Append(c);
            }
            else
            {
                this->Report("track %d: the child id '%s' names no track; ignored", t->GetId(), Core::QuotedText(c.Get()).Get());
            }
        }
        t->SetChilds(kept);
    }
    this->repeatCounter = 1;
    this->isSetup = true;
    this->loopRefusedReported = false;
    for (const Ptr<Track>& t : this->trackArray)
    {
        t->OnLoaded();
    }
    return true;
}

//------------------------------------------------------------------------------
bool
TrackSequencer::ReadGlobalParameter(zStream& stream)
{
    if (stream.HasAttr("playLength"))
    {
        this->filePlayLength = stream.GetInt("playLength");
    }
    if (stream.HasAttr("playbackPosition"))
    {
        this->playbackPosition = (float)stream.GetInt("playbackPosition");
    }
    if (stream.HasAttr("framesPerSecond"))
    {
        int fps = stream.GetInt("framesPerSecond");
        if (fps <= 0)
        {
            this->Report("\"framesPerSecond\" %d is not above 0; 25 is used", fps);
            fps = 25;
        }
        this->framesPerSecond = fps;
    }
    if (stream.HasAttr("selectionStart"))
    {
        this->selectionStart = stream.GetInt("selectionStart");
    }
    if (stream.HasAttr("isCutscene"))
    {
        bool cutscene = stream.GetBool("isCutscene");
        if (EDITED == this->type)
        {
            this->editedIsCutscene = cutscene;
        }
        else
        {
            this->type = cutscene ? CUTSCENE : INGAME;
        }
    }
    if (stream.HasAttr("isScreenShotMode"))
    {
        this->isScreenShotMode = stream.GetBool("isScreenShotMode");
    }
    if (stream.HasAttr("selectionEnd"))
    {
        this->selectionEnd = stream.GetInt("selectionEnd");
    }
    if (stream.HasAttr("repeat"))
    {
        this->repeat = stream.GetBool("repeat");
    }
    if (stream.HasAttr("numOfRepeats"))
    {
        this->numOfRepeats = stream.GetInt("numOfRepeats");
    }
    transform44 t;
    if (stream.HasAttr("position"))
    {
        t.settranslation(stream.GetVector3("position"));
    }
    if (stream.HasAttr("rotation"))
    {
        t.seteuler(stream.GetVector3("rotation"));
    }
    if (stream.HasAttr("scale"))
    {
        t.setscale(stream.GetVector3("scale"));
    }
    if (stream.HasError())
    {
        this->Report("bad \"GlobalParameter\": %s; nothing is loaded", stream.GetError().Get());
        stream.ClearError();
        return false;
    }
    this->transform = t.getmatrix();
    this->ApplySettings();
    return true;
}

/**
    The play length of a sequence that is not a cut-scene is one frame
    more than the file's; it is worked out from the file's value on every
    read, so repeated settings from the editor do not add up.
*/
void
TrackSequencer::ApplySettings()
{
    if (this->selectionEnd == this->selectionStart)
    {
        this->selectionEnd = this->filePlayLength;
    }
    this->playLength = this->filePlayLength + ((CUTSCENE != this->type) ? 1 : 0);
}

//------------------------------------------------------------------------------
bool
TrackSequencer::LoopMode()
{
    if (!this->repeat || (this->selectionStart == this->selectionEnd))
    {
        return false;
    }
    const char* why = 0;
    if (CUTSCENE == this->type)
    {
        why = "TrackSequencer: Tried to loop a cutscene!";
    }
    else if ((this->selectionStart < 0) || (this->selectionEnd > this->playLength))
    {
        why = "the loop selection lies outside 0..playLength";
    }
    if (why)
    {
        if (!this->loopRefusedReported)
        {
            this->Report("%s; it plays without the loop", why);
            this->loopRefusedReported = true;
        }
        return false;
    }
    return true;
}

void
TrackSequencer::UpdateTracks()
{
    for (const Ptr<Track>& t : this->trackArray)
    {
        t->Update(this->playbackPosition);
    }
}

void
TrackSequencer::Update()
{
    if (PLAYING == this->state)
    {
        this->elapsedTime = GuiTime() - this->startTime;
        this->UpdatePlaybackPosition();
        if (this->LoopMode())
        {
            if (this->playbackPosition > (float)this->selectionEnd)
            {
                // numOfRepeats passes of the selection, 0 without end
                if ((0 == this->numOfRepeats) || (this->repeatCounter < this->numOfRepeats))
                {
                    this->repeatCounter++;
                    this->SetPlaybackPosition((float)this->selectionStart);
                }
                else
                {
                    this->state = STOPPED;
                }
            }
            else
            {
                this->UpdateTracks();
            }
        }
        else if (this->playbackPosition > (float)this->playLength)
        {
            if (CUTSCENE == this->type)
            {
                this->SetPlaybackPosition((float)this->playLength);
                this->state = STOPPED;
            }
            else
            {
                this->Stop();
                this->playedToEnd = true;
            }
        }
        else
        {
            this->UpdateTracks();
        }
    }
    else if (EDITED == this->type)
    {
        this->UpdatePlaybackPosition();
        for (const Ptr<Track>& t : this->trackArray)
        {
            if (!t->IsMuted())
            {
                t->EditorUpdate(this->playbackPosition);
            }
        }
        for (const Ptr<Track>& t : this->trackArray)
        {
            if (!t->IsMuted())
            {
                t->EditorPostUpdate(this->playbackPosition);
            }
        }
    }
}

float
TrackSequencer::UpdatePlaybackPosition()
{
    this->playbackPosition = (float)this->elapsedTime * (float)this->framesPerSecond;
    return this->playbackPosition;
}

//------------------------------------------------------------------------------
void
TrackSequencer::Play()
{
    this->startTime = GuiTime() - this->elapsedTime;
    this->playedToEnd = false;
    if ((INGAME == this->type) && (STOPPED == this->state))
    {
        // muted bars and bars of muted tracks are never started (nor stopped)
        for (const Ptr<TrackBar>& bar : this->GetActiveTrackBars())
        {
            if (bar->IsMuted() || (bar->GetTrack() && bar->GetTrack()->IsMuted()))
            {
                continue;
            }
            bar->OnStart();
            bar->OnFrame(this->playbackPosition);
        }
    }
    this->state = PLAYING;
}

void
TrackSequencer::Pause()
{
    this->state = PAUSED;
}

void
TrackSequencer::Stop()
{
    if (INGAME == this->type)
    {
        for (const Ptr<TrackBar>& bar : this->GetActiveTrackBars())
        {
            if (bar->IsMuted() || (bar->GetTrack() && bar->GetTrack()->IsMuted()))
            {
                continue;
            }
            bar->OnStop();
        }
    }
    this->startTime = GuiTime();
    this->SetPlaybackPosition(0.0f);
    this->repeatCounter = 1;
    this->state = STOPPED;
}

void
TrackSequencer::Rewind()
{
    this->SetPlaybackPosition(0.0f);
}

void
TrackSequencer::SetPlaybackPosition(float frame)
{
    float diff = this->playbackPosition - frame;
    if ((diff > -0.001f) && (diff < 0.001f) && (EDITED != this->type))
    {
        return;
    }
    this->elapsedTime = (double)frame / (double)this->framesPerSecond;
    this->startTime = GuiTime() - this->elapsedTime;
    this->playbackPosition = frame;
    if (EDITED == this->type)
    {
        this->UpdateTracks();
    }
}

void
TrackSequencer::Abort()
{
    for (const Ptr<TrackBar>& bar : this->GetAllTrackBars())
    {
        if (!bar->IsFinished() && !bar->IsMuted() && !(bar->GetTrack() && bar->GetTrack()->IsMuted()))
        {
            bar->OnAbort();
        }
    }
    this->Stop();
}

void
TrackSequencer::EndWaiting()
{
    for (const Ptr<TrackBar>& bar : this->GetAllTrackBars())
    {
        if (!bar->IsFinished() && !bar->IsMuted() && !(bar->GetTrack() && bar->GetTrack()->IsMuted()))
        {
            bar->OnStop();
        }
    }
    this->Stop();
}

void
TrackSequencer::Discard()
{
    for (const Ptr<Track>& t : this->trackArray)
    {
        t->Discard();
    }
    this->trackArray.Clear();
    this->isSetup = false;
    this->state = STOPPED;
}

//------------------------------------------------------------------------------
void
TrackSequencer::SetTransform(const matrix44& m)
{
    this->transform = m;
    for (const Ptr<TrackBar>& bar : this->GetAllTrackBars())
    {
        bar->OnSequencerTransform();
    }
}

//------------------------------------------------------------------------------
void
TrackSequencer::AddTrack(const Ptr<Track>& track)
{
    z_assert(!this->trackArray.Find(track));
    this->trackArray.Append(track);
}

Ptr<Track>
TrackSequencer::FindTrack(int id) const
{
    for (const Ptr<Track>& t : this->trackArray)
    {
        if (t->GetId() == id)
        {
            return t;
        }
    }
    return Ptr<Track>();
}

Util::Array<Ptr<TrackBar>>
TrackSequencer::GetAllTrackBars() const
{
    Util::Array<Ptr<TrackBar>> bars;
    for (const Ptr<Track>& t : this->trackArray)
    {
        bars.AppendArray(t->GetTrackBars());
    }
    return bars;
}

Util::Array<Ptr<TrackBar>>
TrackSequencer::GetTrackBarsAtFrame(float frame) const
{
    Util::Array<Ptr<TrackBar>> bars;
    for (const Ptr<Track>& t : this->trackArray)
    {
        for (const Ptr<TrackBar>& b : t->GetTrackBars())
        {
            if (b->IsInWindow(frame))
            {
                bars.Append(b);
            }
        }
    }
    return bars;
}

Util::Array<Ptr<TrackBar>>
TrackSequencer::GetActiveTrackBars() const
{
    return this->GetTrackBarsAtFrame(this->playbackPosition);
}

Ptr<TrackBar>
TrackSequencer::FindTrackBar(const zGuid& guid) const
{
    for (const Ptr<Track>& t : this->trackArray)
    {
        for (const Ptr<TrackBar>& b : t->GetTrackBars())
        {
            if (b->GetGuid() == guid)
            {
                return b;
            }
        }
    }
    return Ptr<TrackBar>();
}

Util::Array<Ptr<TrackBar>>
TrackSequencer::FindTrackBars(const Util::Array<zGuid>& guids) const
{
    Util::Array<Ptr<TrackBar>> bars;
    for (const Ptr<Track>& t : this->trackArray)
    {
        for (const Ptr<TrackBar>& b : t->GetTrackBars())
        {
            if (guids.Find(b->GetGuid()))
            {
                bars.Append(b);
            }
        }
    }
    return bars;
}
} // namespace Sequencer
