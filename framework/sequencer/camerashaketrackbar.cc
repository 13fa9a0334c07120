//------------------------------------------------------------------------------
//  camerashaketrackbar.cc
//------------------------------------------------------------------------------
#include "framework/sequencer/camerashaketrackbar.h"
#include "engine/util/zstream.h"
#include "framework/graphics/entity.h"
#include "framework/sequencer/barmarker.h"
#include "framework/sequencer/sequencermanager.h"
#include "framework/sequencer/tracksequencer.h"
#include "framework/sequencer/xmlattrparser.h"
#include "framework/vfx/effect.h"
#include "framework/vfx/vfxserver.h"

// Turns a sequencer bar into a camera shake: parsing fills in the shake's values and creates an
// editor marker, and starting the bar builds a new effect from those values and hands it to the
// effects server. The bar keeps no reference to the effect after that, so the frame, stop and
// discard methods act on the marker, not on the shake. ParseAttributes has to succeed before
// OnStart, because it computes the duration and creates the marker.
FoundationImplementClass(Sequencer::CameraShakeTrackBar, Sequencer::TrackBar)

namespace Sequencer
{
namespace
{
const float MarkerScale = 0.4f;
} // namespace

CameraShakeTrackBar::CameraShakeTrackBar() :
    scale(1.0f, 1.0f, 1.0f),
    startDelay(0.0),
    duration(0.0),
    range(1.0f),
    intensity(1.0f),
    firstUpdateDone(false),
    dummyResource("dummies/dummy_camera")
{
}

CameraShakeTrackBar::~CameraShakeTrackBar()
{
}

// An attribute name that is not listed here is accepted with true; only "shaketrans" passes on a
// failure from its reader.
bool
CameraShakeTrackBar::ParseAttribute(zStream& stream, const zString& attrName)
{
    if (attrName == "startdelay")
    {
        this->startDelay = stream.GetFloat("value");
    }
    else if (attrName == "range")
    {
        this->range = stream.GetFloat("value");
    }
    else if (attrName == "intensity")
    {
        this->intensity = stream.GetFloat("value");
    }
    else if (attrName == "shaketrans")
    {
        return XmlAttrParser::ParseStaticTransform(stream, this->translation, this->rotation, this->scale);
    }
    return true;
}

/**
    A window whose ends are equal would give a duration of 0, which the
    effects server keeps at full strength for ever: such a shake lasts one
    frame instead.
*/
double
CameraShakeTrackBar::WindowDuration() const
{
    TrackSequencer* s = this->GetSequencer();
    const int fps = (s && s->GetFramesPerSecond() > 0) ? s->GetFramesPerSecond() : 25;
    const int frames = this->endFrame - this->startFrame;
    // A window from frame 10 to 60 at 25 frames per second gives 50 / 25 = 2 seconds; one from 10
    // to 10 counts as one frame, 0.04 seconds. An end before the start is treated as one frame
    // too.
    return (double)((frames > 0) ? frames : 1) / (double)fps;
}

bool
CameraShakeTrackBar::ParseAttributes(zStream& stream)
{
    this->dummyResource = "dummies/dummy_camera";
    if (!this->ParseAttributeList(stream, true))
    {
        return false;
    }
    // The duration and the marker depend on parsed values, so both come after the attribute list.
    // OnStart later passes on this stored duration.
    this->duration = this->WindowDuration();
    this->graphicsEntity = BarMarker::Create(this->dummyResource, BarMarker::Matrix(this->translation, MarkerScale) *
                                                                      this->GetSequencerTransform());
    this->firstUpdateDone = false;
    return true;
}

void
CameraShakeTrackBar::OnSequencerTransform()
{
    // A running bar is skipped because OnFrame places its marker on each frame, with the parent
    // transform included.
    if (this->graphicsEntity.isvalid() && !this->isActive)
    {
        this->graphicsEntity->SetTransform(BarMarker::Matrix(this->translation, MarkerScale) *
                                           this->GetSequencerTransform());
    }
}

Graphics::Entity*
CameraShakeTrackBar::GetGraphicsEntity() const
{
    return (Managers::SequencerManager::Editing == EditMode()) ? this->graphicsEntity.get_unsafe() : 0;
}

void
CameraShakeTrackBar::OnStart()
{
    // Scale comes first and translation last, so the offset itself is neither scaled nor rotated:
    // with scale 2 and a translation of 3 along x, the local origin still lands at x = 3.
    matrix44 local;
    local.scale(this->scale);
    local.rotate_x(this->rotation.x);
    local.rotate_y(this->rotation.y);
    local.rotate_z(this->rotation.z);
    local.translate(this->translation);
    // Without an effects server there is no shake, but the marker and the base class still get
    // their start.
    if (VFX::VfxServer::HasInstance())
    {
        Ptr<VFX::ShakeEffect> shake = VFX::ShakeEffect::Create();
        shake->SetTransform(local * this->parentTransform * this->GetSequencerTransform());
        shake->SetStartDelay(this->startDelay);
        shake->SetDuration(this->duration);
        shake->SetRange(this->range);
        shake->SetIntensity(this->intensity);
        VFX::VfxServer::Instance()->AttachEffect(shake);
    }
    if (this->graphicsEntity.isvalid() && (Managers::SequencerManager::Editing == EditMode()))
    {
        this->graphicsEntity->ResetTime();
        this->graphicsEntity->SetVisible(true);
    }
    TrackBar::OnStart();
}

void
CameraShakeTrackBar::OnFrame(float)
{
    if (this->graphicsEntity.isvalid())
    {
        this->graphicsEntity->SetTransform(BarMarker::Matrix(this->translation, MarkerScale) * this->parentTransform *
                                           this->GetSequencerTransform());
        // Set again on each frame so that the marker follows a change of edit mode while the bar
        // runs.
        this->graphicsEntity->SetVisible(Managers::SequencerManager::Editing == EditMode());
    }
    this->firstUpdateDone = true;
}

void
CameraShakeTrackBar::OnEditorFrame(float)
{
    if (this->graphicsEntity.isvalid())
    {
        this->graphicsEntity->SetVisible(Managers::SequencerManager::Editing == EditMode());
    }
}

void
CameraShakeTrackBar::OnStop()
{
    if (this->graphicsEntity.isvalid())
    {
        this->graphicsEntity->SetVisible(false);
    }
    TrackBar::OnStop();
}

void
CameraShakeTrackBar::OnAbort()
{
    // OnStop hides the marker and runs the base class's stop before its abort.
    this->OnStop();
    TrackBar::OnAbort();
}

void
CameraShakeTrackBar::Discard()
{
    BarMarker::Remove(this->graphicsEntity);
    TrackBar::Discard();
}
} // namespace Sequencer
