//------------------------------------------------------------------------------
//  transformtrackbar.cc
//------------------------------------------------------------------------------
#include "framework/sequencer/transformtrackbar.h"
#include "engine/util/zstream.h"
#include "framework/graphics/entity.h"
#include "framework/graphics/level.h"
#include "framework/sequencer/sequencermanager.h"
#include "framework/sequencer/track.h"
#include "framework/sequencer/tracksequencer.h"
#include "framework/sequencer/xmlattrparser.h"
#include "framework/util/gfxlevel.h"

FoundationImplementClass(Sequencer::TransformTrackBar, Sequencer::TrackBar)

namespace Sequencer
{
namespace
{
const float MarkerScale = 0.4f;
} // namespace

TransformTrackBar::TransformTrackBar() :
    scale(vector3(1.0f, 1.0f, 1.0f)),
    firstUpdateDone(false),
    dummyResource("dummies/dummy_point_light"),
    showDummy(true)
{
}

TransformTrackBar::~TransformTrackBar()
{
}

bool
TransformTrackBar::ParseAttribute(zStream& stream, const zString& attrName)
{
    if (attrName == "transform")
    {
        return XmlAttrParser::ParseAnimatedTransform(stream, this->translation, this->rotation, this->scale);
    }
    if (attrName == "showDummy")
    {
        this->showDummy = stream.GetBool("value");
    }
    return true;
}

bool
TransformTrackBar::ParseAttributes(zStream& stream)
{
    this->dummyResource = "dummies/dummy_point_light";
    // an attribute without a name is passed over
    if (!this->ParseAttributeList(stream, false))
    {
        return false;
    }
    this->graphicsEntity = Graphics::Entity::Create();
    this->graphicsEntity->SetResourceName(this->dummyResource);
    this->OnSequencerTransform();
    if (Graphics::Level* level = Util::GfxLevel::Get())
    {
        level->AttachEntity(this->graphicsEntity);
    }
    this->graphicsEntity->SetVisible(false);
    this->firstUpdateDone = false;
    return true;
}

void
TransformTrackBar::OnSequencerTransform()
{
    if (this->graphicsEntity.isvalid() && !this->isActive)
    {
        matrix44 marker;
        marker.scale(vector3(MarkerScale, MarkerScale, MarkerScale));
        marker.translate(this->translation.GetValue(0.0f));
        this->graphicsEntity->SetTransform(marker * this->GetSequencerTransform());
    }
}

void
TransformTrackBar::OnLoaded()
{
    TrackSequencer* seq = this->GetSequencer();
    if (!seq || !this->track)
    {
        return;
    }
    for (const zString& child : this->track->GetChilds())
    {
        Ptr<Track> t = seq->FindTrack(child.AsInt());
        // a track that names itself would feed its own transform back every frame
        if (t.isvalid() && (t.get() != this->track))
        {
            this->childBars.AppendArray(t->GetTrackBars());
        }
    }
}

void
TransformTrackBar::OnFrame(float frame)
{
    matrix44 local = XmlAttrParser::LocalMatrix(this->translation, this->rotation, this->scale, frame,
                                                this->UsesCurves(this->firstUpdateDone));
    if (this->graphicsEntity.isvalid())
    {
        this->graphicsEntity->SetTransform(local * this->parentTransform * this->GetSequencerTransform());
        this->graphicsEntity->SetVisible((Managers::SequencerManager::Editing == EditMode()) && this->showDummy);
    }
    this->localTransform = local * this->parentTransform;
    for (const Ptr<TrackBar>& child : this->childBars)
    {
        child->SetParentTransform(this->localTransform);
    }
    this->firstUpdateDone = true;
}

void
TransformTrackBar::OnStart()
{
    if (this->graphicsEntity.isvalid() && (Managers::SequencerManager::Editing == EditMode()) && this->showDummy)
    {
        this->graphicsEntity->SetVisible(true);
    }
    TrackBar::OnStart();
}

void
TransformTrackBar::OnStop()
{
    // the sequence's transform is each bar's own: the children fall back to the identity
    for (const Ptr<TrackBar>& child : this->childBars)
    {
        child->SetParentTransform(matrix44());
    }
    if (this->graphicsEntity.isvalid())
    {
        this->graphicsEntity->SetVisible(false);
    }
    TrackBar::OnStop();
}

void
TransformTrackBar::OnAbort()
{
    this->OnStop();
    TrackBar::OnAbort();
}

void
TransformTrackBar::Discard()
{
    this->childBars.Clear();
    if (this->graphicsEntity.isvalid())
    {
        if (this->graphicsEntity->IsActive())
        {
            if (Graphics::Level* level = Util::GfxLevel::Get())
            {
                level->RemoveEntity(this->graphicsEntity);
            }
        }
        this->graphicsEntity = 0;
    }
    TrackBar::Discard();
}

void
TransformTrackBar::OnModificationApplied()
{
    TrackBar::ApplyModification();
    TrackSequencer* seq = this->GetSequencer();
    float frame = seq ? seq->GetPlaybackPosition() : 0.0f;
    for (const Ptr<TrackBar>& child : this->childBars)
    {
        child->OnFrame(frame);
    }
}

void
TransformTrackBar::PostMultiplyTransform(const matrix44& m)
{
    this->localTransform = this->localTransform * m;
}

Util::Array<zGuid>
TransformTrackBar::GetChildGuids() const
{
    Util::Array<zGuid> guids;
    for (const Ptr<TrackBar>& child : this->childBars)
    {
        guids.Append(child->GetGuid());
    }
    return guids;
}
} // namespace Sequencer
