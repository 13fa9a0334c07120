//------------------------------------------------------------------------------
//  pointlighttrackbar.cc
//------------------------------------------------------------------------------
#include "framework/sequencer/pointlighttrackbar.h"
#include "engine/util/zstream.h"
#include "framework/game/time/timesource.h"
#include "framework/graphics/level.h"
#include "framework/graphics/lightentity.h"
#include "framework/sequencer/barmarker.h"
#include "framework/sequencer/sequencermanager.h"
#include "framework/sequencer/xmlattrparser.h"
#include "framework/util/gfxlevel.h"

// Runs one light with an optional flicker, plus a marker for the editor. Animated values pass
// through UpdateLight into the member light, which is handed to the light entity, and through
// UpdateFlicker into a helper that refers to the same entity. ParseAttributes sets everything up
// for frame 0 and hides the light; OnStart shows it, OnFrame refreshes it, OnStop hides it and
// Discard gives it up. In playing frames the bar places both light and marker, while in editor
// frames the light follows the marker.
FoundationImplementClass(Sequencer::PointLightTrackBar, Sequencer::TrackBar)

namespace Sequencer
{
namespace
{
// The marker's size is fixed by this value alone; the light's animated scale does not reach it.
const float MarkerScale = 0.2f;
} // namespace

// These values stand for every attribute the sequence leaves out: shadows and flicker are off, the
// marker is enabled. The light type has no attribute in ParseAttribute, so parsing leaves it at
// Point.
PointLightTrackBar::PointLightTrackBar() :
    scale(vector3(1.0f, 1.0f, 1.0f)),
    lightType(zLight::Point),
    color(vector4(1.0f, 1.0f, 1.0f, 1.0f)),
    intensity(1.0f),
    range(10.0f),
    castShadows(false),
    shadowIntensity(0.5f),
    flicker(false),
    flickerFrequency(5.0f),
    flickerIntensity(0.5f),
    flickerPosition(0.25f),
    forceVisible(false),
    firstUpdateDone(false),
    enableGraphicDummy(true),
    dummyResource("dummies/dummy_point_light")
{
}

PointLightTrackBar::~PointLightTrackBar()
{
}

bool
PointLightTrackBar::ParseAttribute(zStream& stream, const zString& attrName)
{
    struct Animated
    {
        const char* name;
        AnimatedFloat* param;
    };
    // The six plain float attributes differ only in name and target, so one loop serves them all
    // and a new one needs just a row here. The rows point at members of this bar, so the table
    // must not become static: it would then keep writing into the first bar that was parsed.
    const Animated floats[] = { { "intensity", &this->intensity },
                                { "range", &this->range },
                                { "shadowintensity", &this->shadowIntensity },
                                { "flickerfrequency", &this->flickerFrequency },
                                { "flickerintensity", &this->flickerIntensity },
                                { "flickerposition", &this->flickerPosition } };
    for (const Animated& f : floats)
    {
        if (attrName == f.name)
        {
            return XmlAttrParser::ParseAnimatedFloat(stream, *f.param, false);
        }
    }
    if (attrName == "lighttrans")
    {
        return XmlAttrParser::ParseAnimatedTransform(stream, this->translation, this->rotation, this->scale);
    }
    if (attrName == "color")
    {
        return XmlAttrParser::ParseAnimatedVector4(stream, this->color);
    }
    if (attrName == "shadow")
    {
        this->castShadows = stream.GetBool("value");
    }
    else if (attrName == "flicker")
    {
        this->flicker = stream.GetBool("value");
    }
    else if (attrName == "enableGraphicDummy")
    {
        this->enableGraphicDummy = stream.GetBool("value");
    }
    else if (attrName == "forceVisible")
    {
        this->forceVisible = stream.GetBool("value");
    }
    // A name that matches nothing above is not an error, so parsing goes on.
    return true;
}

bool
PointLightTrackBar::ParseAttributes(zStream& stream)
{
    this->dummyResource = "dummies/dummy_point_light";
    if (!this->ParseAttributeList(stream, true))
    {
        return false;
    }
    Graphics::Level* level = Util::GfxLevel::Get();
    const matrix44 local = XmlAttrParser::LocalMatrix(this->translation, this->rotation, this->scale, 0.0f, true);
    this->lightEntity = Graphics::LightEntity::Create();
    this->lightEntity->SetAlwaysVisible(this->forceVisible);
    this->lightEntity->SetTransform(local * this->parentTransform * this->GetSequencerTransform());
    // Light values are computed from the curves at frame 0 before the entity is attached, so a
    // waiting light already has its starting colour and range.
    this->UpdateLight(0.0f, true);
    // The level can be null. The light then exists and is updated like any other, but is not
    // attached.
    if (level)
    {
        level->AttachEntity(this->lightEntity);
    }
    this->lightEntity->SetVisible(false);
    this->flickerUtil.SetLightEntity(this->lightEntity);
    this->UpdateFlicker(0.0f, true);
    // A marker that already exists is kept; one is made only when there is none.
    if (!this->graphicsEntity.isvalid())
    {
        this->graphicsEntity = BarMarker::Create(this->dummyResource, BarMarker::Matrix(this->translation.GetValue(0.0f),
                                                                                        MarkerScale) *
                                                                          this->GetSequencerTransform());
    }
    this->firstUpdateDone = false;
    return true;
}

void
PointLightTrackBar::OnSequencerTransform()
{
    // A running bar gets the new sequence transform in its next OnFrame, so only a waiting one is
    // moved here, to its frame-0 place.
    if (this->isActive)
    {
        return;
    }
    if (this->lightEntity.isvalid())
    {
        const matrix44 local = XmlAttrParser::LocalMatrix(this->translation, this->rotation, this->scale, 0.0f, true);
        this->lightEntity->SetTransform(local * this->parentTransform * this->GetSequencerTransform());
        this->UpdateLight(0.0f, true);
    }
    if (this->graphicsEntity.isvalid())
    {
        this->graphicsEntity->SetTransform(this->MarkerTransform(0.0f, true));
    }
}

Graphics::Entity*
PointLightTrackBar::GetGraphicsEntity() const
{
    return (Managers::SequencerManager::Editing == EditMode()) ? this->graphicsEntity.get_unsafe() : 0;
}

// Takes just the animated position of the light. Its rotation and scale are left out, so the
// marker neither turns nor changes size with them.
matrix44
PointLightTrackBar::MarkerTransform(float frame, bool curves) const
{
    const vector3 t = curves ? this->translation.GetValue(frame) : this->translation.GetStaticValue();
    return BarMarker::Matrix(t, MarkerScale) * this->parentTransform * this->GetSequencerTransform();
}

/**
    The alpha is intensity × alpha / 255 with the static values as well,
    so a paused sequence shows the same colour as a playing one.
*/
void
PointLightTrackBar::UpdateLight(float frame, bool curves)
{
    // Colour channels are given on a scale of 0 to 255 and brought to 0 to 1 before the intensity
    // is applied. With colour (255, 51, 0, 255) and intensity 2, c is (1, 0.2, 0, 1) and the
    // diffuse colour (2, 0.4, 0, 2); nothing here limits the result to 1.
    const vector4 c = (curves ? this->color.GetValue(frame) : this->color.GetStaticValue()) * (1.0f / 255.0f);
    const float i = curves ? this->intensity.GetValue(frame) : this->intensity.GetStaticValue();
    const vector4 diffuse = c * i;
    this->light.SetType((zLight::Type)this->lightType);
    this->light.SetDiffuse(diffuse);
    this->light.SetSpecular(diffuse);
    // Ambient is plain black, so the colour and intensity of the bar act through diffuse and
    // specular alone.
    this->light.SetAmbient(vector4(0.0f, 0.0f, 0.0f, 1.0f));
    this->light.SetCastShadows(this->castShadows);
    this->light.SetShadowIntensity(curves ? this->shadowIntensity.GetValue(frame)
                                          : this->shadowIntensity.GetStaticValue());
    this->light.SetRange(curves ? this->range.GetValue(frame) : this->range.GetStaticValue());
    // The member light is filled in even without an entity. It also keeps the last computed
    // values, which OnEditorFrame sends again.
    if (this->lightEntity.isvalid())
    {
        this->lightEntity->SetLight(this->light);
    }
}

// Hands over the settings only. The flicker itself advances in the helper's Update, which OnFrame
// calls afterwards.
void
PointLightTrackBar::UpdateFlicker(float frame, bool curves)
{
    this->flickerUtil.SetEnabled(this->flicker);
    this->flickerUtil.SetFrequency(curves ? this->flickerFrequency.GetValue(frame)
                                          : this->flickerFrequency.GetStaticValue());
    this->flickerUtil.SetIntensity(curves ? this->flickerIntensity.GetValue(frame)
                                          : this->flickerIntensity.GetStaticValue());
    this->flickerUtil.SetPosition(curves ? this->flickerPosition.GetValue(frame)
                                         : this->flickerPosition.GetStaticValue());
}

/**
    The light takes local × parent × the sequence's transform, as its
    marker and every other kind do.
*/
void
PointLightTrackBar::OnFrame(float frame)
{
    const bool curves = this->UsesCurves(this->firstUpdateDone);
    if (this->lightEntity.isvalid())
    {
        // Transform, light values and flicker settings for this frame are all written before the
        // helper's Update runs, so it works with current values and not with those of the frame
        // before.
        const matrix44 local = XmlAttrParser::LocalMatrix(this->translation, this->rotation, this->scale, frame, curves);
        this->lightEntity->SetTransform(local * this->parentTransform * this->GetSequencerTransform());
        this->UpdateLight(frame, curves);
        this->UpdateFlicker(frame, curves);
        // the flicker runs on the game clock
        if (this->flickerUtil.IsEnabled() && Game::GameTimeSource::HasInstance())
        {
            this->flickerUtil.Update();
        }
    }
    if (this->graphicsEntity.isvalid())
    {
        this->graphicsEntity->SetTransform(this->MarkerTransform(frame, curves));
        // The marker needs both the editing mode and its own attribute. The test is repeated each
        // frame, so a change of mode shows with the next one.
        this->graphicsEntity->SetVisible((Managers::SequencerManager::Editing == EditMode()) && this->enableGraphicDummy);
    }
    this->firstUpdateDone = true;
}

void
PointLightTrackBar::OnEditorFrame(float)
{
    // Without a marker there is nothing to follow, and the light stays where the last update put
    // it.
    if (!this->graphicsEntity.isvalid())
    {
        return;
    }
    this->graphicsEntity->SetVisible((Managers::SequencerManager::Editing == EditMode()) && this->enableGraphicDummy);
    if (this->lightEntity.isvalid())
    {
        // a marker moved in the level editor carries the light
        matrix44 m;
        // Only the position is copied, because the marker's matrix also holds its own scale of
        // 0.2, which must not pass to the light.
        m.set_translation(this->graphicsEntity->GetTransform().pos_component());
        this->lightEntity->SetTransform(m);
        // The frame number is ignored here, so no curve is sampled: colour, range and shadow are
        // those of the last UpdateLight.
        this->lightEntity->SetLight(this->light);
    }
}

void
PointLightTrackBar::OnStart()
{
    if (this->lightEntity.isvalid())
    {
        this->lightEntity->SetVisible(true);
    }
    if (this->graphicsEntity.isvalid() && (Managers::SequencerManager::Editing == EditMode()) &&
        this->enableGraphicDummy)
    {
        this->graphicsEntity->SetVisible(true);
    }
    TrackBar::OnStart();
}

void
PointLightTrackBar::OnStop()
{
    if (this->lightEntity.isvalid())
    {
        this->lightEntity->SetVisible(false);
    }
    if (this->graphicsEntity.isvalid())
    {
        this->graphicsEntity->SetVisible(false);
    }
    TrackBar::OnStop();
}

void
PointLightTrackBar::OnAbort()
{
    // Light and marker are hidden by the stop before the base class handles the abort.
    this->OnStop();
    TrackBar::OnAbort();
}

void
PointLightTrackBar::Discard()
{
    // The helper must let go of the light first, or it would go on referring to an entity this bar
    // has already given up.
    this->flickerUtil.SetLightEntity(0);
    if (this->lightEntity.isvalid())
    {
        // An entity that is not active is not taken out of a level. The level is looked up again,
        // since it may have gone since the parse.
        if (this->lightEntity->IsActive())
        {
            if (Graphics::Level* level = Util::GfxLevel::Get())
            {
                level->RemoveEntity(this->lightEntity);
            }
        }
        this->lightEntity = 0;
    }
    BarMarker::Remove(this->graphicsEntity);
    TrackBar::Discard();
}
} // namespace Sequencer
