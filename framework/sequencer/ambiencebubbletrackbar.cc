//------------------------------------------------------------------------------
//  ambiencebubbletrackbar.cc
//------------------------------------------------------------------------------
#include "framework/sequencer/ambiencebubbletrackbar.h"
#include "engine/util/zstream.h"
#include "framework/game/entity.h"
#include "framework/managers/categorymanager.h"
#include "framework/managers/entitymanager.h"
#include "framework/managers/factorymanager.h"
#include "framework/message/entitymessages.h"
#include "framework/message/movemessages.h"
#include "framework/properties/ambiencebubbleproperty.h"
#include "framework/sequencer/barmarker.h"
#include "framework/sequencer/xmlattrparser.h"

// Drives one temporary ambience bubble entity from the parameters of a sequence bar. Reading the
// bar fills two lists that pair an entity attribute with an animated value, plus the transform
// curves and the sky name. OnStart creates, configures and attaches the bubble, OnFrame samples
// the lists into it and sends it messages, and OnStop disables and deletes it. The bubble pointer
// is the shared state: while it is null, OnFrame writes nothing, and OnAbort and Discard reach the
// same clean-up through OnStop.
FoundationImplementClass(Sequencer::AmbienceBubbleTrackBar, Sequencer::TrackBar)

namespace Sequencer
{
namespace
{
// One row ties the attribute name in the sequence data to the entity attribute it drives. The
// definitions are referenced by address and not owned here.
struct Name
{
    const char* name;
    const Attr::AttributeDefinition* attr;
};

// These are written to the bubble unscaled. A new row is enough to support another float, since
// parsing and the frame update both work from the rows. Names need not mirror the attribute:
// "fadeTime" drives PEFadeTime.
const Name FloatNames[] = {
    { "fogHeight", &Attr::FogHeight },
    { "fogFarDist", &Attr::FogFarDist },
    { "fogNearDist", &Attr::FogNearDist },
    { "fogIntensity", &Attr::FogIntensity },
    { "brightPassThreshold", &Attr::BrightPassThreshold },
    { "bloomScale", &Attr::BloomScale },
    { "saturation", &Attr::Saturation },
    { "primFogIntensity", &Attr::PrimFogIntensity },
    { "primFogNearDist", &Attr::PrimFogNearDist },
    { "primFogFarDist", &Attr::PrimFogFarDist },
    { "primFogHeight", &Attr::PrimFogHeight },
    { "fogConeAngle", &Attr::FogConeAngle },
    { "focusDist", &Attr::FocusDist },
    { "focusLength", &Attr::FocusLength },
    { "skyContrast", &Attr::SkyContrast },
    { "skyBrightness", &Attr::SkyBrightness },
    { "lightIntensity", &Attr::LightIntensity },
    { "backLightFactor", &Attr::BackLightFactor },
    { "lightShadowIntensity", &Attr::LightShadowIntensity },
    { "fadeTime", &Attr::PEFadeTime },
};

// Four-component values that OnFrame divides by 255. "balance" belongs here too, so it is scaled
// like the colours.
const Name ColorNames[] = {
    { "fogColor", &Attr::FogColor },
    { "bloomColor", &Attr::BloomColor },
    { "balance", &Attr::Balance },
    { "primFogColor", &Attr::PrimFogColor },
    { "lightColor", &Attr::LightColor },
    { "lightOppositeColor", &Attr::LightOppositeColor },
    { "lightAmbient", &Attr::LightAmbient },
};

const char* const Category = "AmbienceBubble";
const char* const Template = "Sphere";
} // namespace

// Scale starts at one because a default AnimatedVector3 is zero, which would collapse the
// transform of a bar that has no "transform" attribute.
AmbienceBubbleTrackBar::AmbienceBubbleTrackBar() :
    scale(vector3(1.0f, 1.0f, 1.0f)),
    firstUpdateDone(false)
{
}

AmbienceBubbleTrackBar::~AmbienceBubbleTrackBar()
{
}

Game::Entity*
AmbienceBubbleTrackBar::GetBubble() const
{
    return this->bubbleEntity.get_unsafe();
}

// Looks the name up among the floats, then the colours, then the two special names. False means
// that a value could not be parsed; an unknown name is ignored and gives true.
bool
AmbienceBubbleTrackBar::ParseAttribute(zStream& stream, const zString& attrName)
{
    for (const Name& n : FloatNames)
    {
        if (attrName == n.name)
        {
            FloatParam p{ n.attr, AnimatedFloat() };
            if (!XmlAttrParser::ParseAnimatedFloat(stream, p.param, false))
            {
                return false;
            }
            // Stored after a successful parse, so a failed one leaves no half-read entry. If a
            // name occurs twice in one reading, both entries stay and the later one wins, because
            // OnFrame writes them in list order.
            this->floatParams.push_back(p);
            return true;
        }
    }
    for (const Name& n : ColorNames)
    {
        if (attrName == n.name)
        {
            ColorParam p{ n.attr, AnimatedVector4() };
            if (!XmlAttrParser::ParseAnimatedVector4(stream, p.param))
            {
                return false;
            }
            this->colorParams.push_back(p);
            return true;
        }
    }
    if (attrName == "transform")
    {
        return XmlAttrParser::ParseAnimatedTransform(stream, this->translation, this->rotation, this->scale);
    }
    if (attrName == "skyTexture")
    {
        const zString sky = stream.GetString("value");
        // a name from the sequence file stays in the data tree; the bubble then has no sky of its own
        if (!sky.IsEmpty() && !Properties::AmbienceBubbleProperty::IsSafeSkyTexture(sky))
        {
            BarMarker::Report(*this, "the sky texture '%s' is refused", Core::QuotedText(sky.Get()).Get());
            // True, because a refused sky is no parse error: the message is the only consequence
            // and the other values of the bar still count.
            return true;
        }
        this->skyTexture = sky;
    }
    return true;
}

/**
    The values of an earlier reading go first: an attribute that is no
    longer in the bar is no longer written.
*/
bool
AmbienceBubbleTrackBar::ParseAttributes(zStream& stream)
{
    // Both lists are appended to while parsing, so they must be emptied first. Scale goes back to
    // one, not zero, to match the constructor.
    this->floatParams.clear();
    this->colorParams.clear();
    this->translation = AnimatedVector3();
    this->rotation = AnimatedVector3();
    this->scale = AnimatedVector3(vector3(1.0f, 1.0f, 1.0f));
    this->skyTexture.Clear();
    return this->ParseAttributeList(stream, true);
}

void
AmbienceBubbleTrackBar::OnStart()
{
    // A bar that still holds a bubble does not create a second one when it is started again.
    if (!this->bubbleEntity.isvalid() && Managers::FactoryManager::HasInstance() && Managers::EntityManager::HasInstance())
    {
        Managers::CategoryManager* cats = Managers::CategoryManager::HasInstance() ? Managers::CategoryManager::Instance() : 0;
        // The tests run from category to table to template, so a later lookup happens only once
        // the earlier one has succeeded. Without a category manager the check is skipped and
        // creation is tried directly.
        if (cats && (!cats->HasCategory(Category) || !cats->HasTemplateTable(Category) ||
                     !cats->GetTemplate(Category, Template).IsValid()))
        {
            z_printf("AmbienceBubbleTrackBar '%s': the world has no template '%s' of category '%s'; no bubble\n",
                     Core::QuotedText(this->name.Get()).Get(), Core::QuotedText(Template).Get(), Core::QuotedText(Category).Get());
        }
        else
        {
            Game::Entity* bubble =
                Managers::FactoryManager::Instance()->CreateEntityByTemplate(Category, Template, Game::Entity::LivePool);
            this->bubbleEntity = bubble;
            // a bubble of a cut-scene never reaches the world database
            bubble->SetTransient(true);
            // Priority and sky are set before AttachEntity, so the bubble already carries them
            // when it joins the world; the enable message follows once it is attached.
            bubble->SetInt(Attr::AmbienceBubblePriority, 10000);
            bubble->SetString(Attr::SkyTexture, this->skyTexture);
            Managers::EntityManager::Instance()->AttachEntity(bubble);
            Ptr<Message::EnableAmbienceBubble> on = Message::EnableAmbienceBubble::Create();
            on->SetEnabled(true);
            bubble->SendSync(on.get());
        }
    }
    TrackBar::OnStart();
}

void
AmbienceBubbleTrackBar::OnFrame(float frame)
{
    Game::Entity* bubble = this->bubbleEntity.get_unsafe();
    if (0 == bubble)
    {
        this->firstUpdateDone = true;
        return;
    }
    for (const ColorParam& c : this->colorParams)
    {
        vector4 v = c.param.GetValue(frame);
        // Sequence colours run from 0 to 255 and the attributes from 0 to 1: (255, 128, 0, 255)
        // becomes about (1, 0.5, 0, 1). Values above 255 are not clamped and end up above 1.
        bubble->SetVector4(*c.attr, vector4(v.x / 255.0f, v.y / 255.0f, v.z / 255.0f, v.w / 255.0f));
    }
    for (const FloatParam& f : this->floatParams)
    {
        bubble->SetFloat(*f.attr, f.param.GetValue(frame));
    }
    // Sent after both loops, so one message covers the whole set of values for this frame.
    bubble->SendSync(Ptr<Message::AttributesUpdated>(Message::AttributesUpdated::Create()).get());

    // The flag is read before it is set, so the first update passes false to UsesCurves and later
    // ones pass true.
    const bool curves = this->UsesCurves(this->firstUpdateDone);
    this->firstUpdateDone = true;
    matrix44 local = XmlAttrParser::LocalMatrix(this->translation, this->rotation, this->scale, frame, curves);
    Ptr<Message::UpdateTransform> move = Message::UpdateTransform::Create();
    move->SetMatrix(local * this->parentTransform * this->GetSequencerTransform());
    bubble->SendSync(move.get());
}

void
AmbienceBubbleTrackBar::OnStop()
{
    if (this->bubbleEntity.isvalid())
    {
        // The local pointer keeps the entity alive while the member is cleared. Clearing it before
        // the messages go out means that a nested call to OnStop finds no bubble and does not
        // delete it twice.
        Ptr<Game::Entity> bubble = this->bubbleEntity;
        this->bubbleEntity = 0;
        Ptr<Message::EnableAmbienceBubble> off = Message::EnableAmbienceBubble::Create();
        off->SetEnabled(false);
        bubble->SendSync(off.get());
        // The entity may have been deactivated already, or the manager may be gone at shutdown; in
        // both cases dropping the reference is enough.
        if (bubble->IsActive() && Managers::EntityManager::HasInstance())
        {
            Managers::EntityManager::Instance()->DeleteEntity(bubble.get());
        }
    }
    TrackBar::OnStop();
}

void
AmbienceBubbleTrackBar::OnAbort()
{
    this->OnStop();
    TrackBar::OnAbort();
}

void
AmbienceBubbleTrackBar::Discard()
{
    // A bar that has already stopped holds no bubble, so its stop handling is not run again from
    // here.
    if (this->bubbleEntity.isvalid())
    {
        this->OnStop();
    }
    TrackBar::Discard();
}
} // namespace Sequencer
