//------------------------------------------------------------------------------
//  hvloadproperty.cc
//------------------------------------------------------------------------------
#include "game/properties/hvloadproperty.h"

#include "foundation/core/debug.h"
#include "framework/game/time/timesource.h"
#include "framework/message/entitymessages.h"
#include "game/entities/hvunit.h"
#include "game/managers/gui/hvguimanager.h"
#include "game/managers/map/hvmapmanager.h"
#include "game/messages/hvmessages.h"
#include "game/services/hvcommandservices.h"
#include "game/services/hveffectservices.h"
#include "game/services/hvsoundservices.h"

// HandleMessage stores the transporter and a starting state, and OnBeginFrame carries the sequence
// on from there, frame by frame. The entity this property sits on is the cargo; the transporter is
// the other unit. Timing rests on two fields: StartEffect renews effectStart, and its return value
// is kept in effectDuration, so a waiting state measures from the effect that the step before it
// began. Clearing state and transporter together ends a sequence.
FoundationImplementClass(Properties::HvLoadProperty, Game::Property);

namespace Properties
{
namespace
{
double GameTime()
{
    return Game::GameTimeSource::HasInstance() ? Game::GameTimeSource::Instance()->GetTime() : 0.0;
}

// Copies the matrix and lifts just its translation by dy; rotation and scale are kept.
matrix44 Raised(const matrix44& m, float dy)
{
    matrix44 r = m;
    r.set_translation(m.pos_component() + vector3(0.0f, dy, 0.0f));
    return r;
}

void MinimapRefresh()
{
    if (Managers::HvGuiManager::HasInstance())
    {
        Managers::HvGuiManager::Instance()->RequestMinimapRefresh();
    }
}
} // namespace

double (*HvLoadProperty::clock)() = GameTime;

HvLoadProperty::HvLoadProperty() :
    state(0),
    unloadTile(0),
    effectDuration(0.0),
    effectStart(0.0)
{
    this->unloadTransform.ident();
}

HvLoadProperty::~HvLoadProperty()
{
}

void
HvLoadProperty::SetClock(double (*c)())
{
    // The pointer is static, so a new clock applies to all instances. It is never null, which lets
    // the other methods call it unchecked.
    clock = c ? c : GameTime;
}

// Null when there is no entity or it is not an HvUnit. OnBeginFrame tests for this before it
// reaches the Send methods, which use the result unchecked.
Game::HvUnit*
HvLoadProperty::Unit() const
{
    Game::Entity* e = this->GetEntity();
    return (e && e->IsA(Game::HvUnit::RTTI)) ? static_cast<Game::HvUnit*>(e) : 0;
}

void
HvLoadProperty::SetupAcceptedMessages()
{
    this->RegisterMessage(Message::HvLoadMessage::Id);
    this->RegisterMessage(Message::HvUnloadMessage::Id);
    Game::Property::SetupAcceptedMessages();
}

void
HvLoadProperty::SetupCallbacks()
{
    this->GetEntity()->RegisterPropertyCallback(this, Game::Entity::BeginFrame);
}

void
HvLoadProperty::OnLoad()
{
    z_assert(this->GetEntity());
    Game::Property::OnLoad();
}

void
HvLoadProperty::HandleMessage(Message::Msg* msg)
{
    if (msg->CheckId(Message::HvLoadMessage::Id))
    {
        Game::HvUnit* t = static_cast<Message::HvLoadMessage*>(msg)->transporter;
        // The check comes before any field is written, so a refused message leaves a running
        // sequence as it was.
        if (!t || t->CarriesCargo())
        {
            // a full transporter: the unit stays where it is
            z_printf("HvLoadProperty: the transporter carries a unit already\n");
            return;
        }
        this->transporter = t;
        this->state = 1;
    }
    else if (msg->CheckId(Message::HvUnloadMessage::Id))
    {
        auto* unload = static_cast<Message::HvUnloadMessage*>(msg);
        if (!unload->transporter || !unload->transporter->CarriesCargo())
        {
            return;
        }
        this->unloadTile = unload->tile;
        this->transporter = unload->transporter;
        // Unloading shares the state variable with entering but starts at 4, so one switch serves
        // both sequences.
        this->state = 4;
    }
    else
    {
        Game::Property::HandleMessage(msg);
    }
}

double
HvLoadProperty::StartEffect(const zString& name, const matrix44& transform)
{
    // The start time is taken before the service and the effect are looked up, so waits measured
    // from effectStart work even when no beam is shown. Callers then get a duration of 0.0 and
    // must not divide by it.
    this->effectStart = clock();
    if (!HvEffectServices::HasInstance())
    {
        return 0.0;
    }
    const int handle = HvEffectServices::Instance()->StartEffect(name, transform);
    if (!handle)
    {
        z_printf("HvLoadProperty: no effect '%s'; going on without it\n", Core::QuotedText(name.Get()).Get());
        return 0.0;
    }
    return HvEffectServices::Instance()->GetEffectDuration(handle);
}

void
HvLoadProperty::SendTransform(const matrix44& m)
{
    Game::HvUnit* unit = this->Unit();
    // The unit's own transform is set before the synchronous message goes out, so a receiver that
    // asks the unit for its position during the call finds the new one.
    unit->SetWorldTransform(m);
    Ptr<Message::UpdateTransform> msg = Message::UpdateTransform::Create();
    msg->SetMatrix(m);
    unit->SendSync(msg.get_unsafe());
}

void
HvLoadProperty::SetScaled(float scale, const vector3& position)
{
    matrix44 m;
    m.scale(vector3(scale, scale, scale));
    // The position is set after the scale and so is not scaled itself. The matrix is built from
    // these two values alone and carries no rotation from the unit.
    m.set_translation(position);
    this->SendTransform(m);
}

// Visibility and marker are separate messages because a unit can reappear on the map without its
// marker; see the call in state 6.
void
HvLoadProperty::SendVisible(bool visible, bool marker)
{
    Game::HvUnit* unit = this->Unit();
    Ptr<Message::GfxSetVisible> vis = Message::GfxSetVisible::Create();
    vis->SetVisible(visible);
    unit->SendSync(vis.get_unsafe());
    Ptr<Message::ShowUnitMarker> mark = Message::ShowUnitMarker::Create();
    mark->show = marker;
    unit->SendSync(mark.get_unsafe());
}

void
HvLoadProperty::OnBeginFrame()
{
    Game::HvUnit* unit = this->Unit();
    if (!unit || 0 == this->state || !this->transporter.isvalid())
    {
        return;
    }
    // Taken once before the switch. It is out of date as soon as a state calls StartEffect, which
    // is why state 6 reads the clock again.
    const double elapsed = clock() - this->effectStart;
    switch (this->state)
    {
        case 1:
        {
            const matrix44 m = Raised(unit->GetWorldTransform(), 0.5f);
            this->StartEffect("beam_out_map", m);
            // The same beam is started twice at one place. The second call sets the start time and
            // duration that state 2 works with.
            this->effectDuration = this->StartEffect("beam_out_map", m);
            this->state = 2;
            HvSoundServices::Effect("unitLoad");
            break;
        }
        case 2:
        {
            // The unit keeps its full size for the first 0.6 s of the beam.
            if (elapsed < 0.6)
            {
                break;
            }
            // The scale falls linearly over the whole effect, but the wait above hides its
            // beginning. With a duration of 2.0 s the first value is 1 - 0.6 / 2.0 = 0.7, and at
            // 1.5 s it is 0.25, which ends the shrinking. A duration of 0 gives 0.0 at once, so a
            // missing effect cannot stall the sequence.
            float s = this->effectDuration > 0.0 ? float(1.0 - elapsed / this->effectDuration) : 0.0f;
            s = std::max(s, 0.0f);
            this->SetScaled(s, unit->GetWorldTransform().pos_component());
            // Below 30 percent the unit is hidden and handed over. The state changes in the same
            // block, so Load and the removal from the tile run once for each entry.
            if (s < 0.3f)
            {
                this->SendVisible(false, false);
                MinimapRefresh();
                this->transporter->Load(unit);
                this->effectDuration = this->StartEffect("beam_in_t", Raised(this->transporter->GetWorldTransform(), 1.3f));
                if (Managers::HvMapManager::HasInstance())
                {
                    Managers::HvMapManager::Instance()->RemoveUnitFromTile(unit->GetTileIndex());
                }
                this->state = 3;
            }
            break;
        }
        case 3:
            // With a duration of 0 this holds on the next frame, so the command still runs when
            // the beam is missing.
            if (elapsed >= this->effectDuration)
            {
                if (HvCommandServices::HasInstance())
                {
                    HvCommandServices::Instance()->ExecuteMenuAction(3);
                }
                this->state = 0;
                this->transporter = 0;
            }
            break;
        case 4:
            this->effectDuration = this->StartEffect("beam_out_t", Raised(this->transporter->GetWorldTransform(), 1.0f));
            this->state = 5;
            HvSoundServices::Effect("unitUnload");
            break;
        // State 5 goes on into state 6 within the same frame, so both share one block.
        case 5:
        case 6:
        {
            if (5 == this->state)
            {
                if (elapsed < this->effectDuration)
                {
                    break;
                }
                // Without a map manager the unit reappears where its own transform stands.
                const vector3 p = Managers::HvMapManager::HasInstance()
                    ? Managers::HvMapManager::Instance()->TileIndexToPosition(this->unloadTile)
                    : unit->GetWorldTransform().pos_component();
                this->unloadTransform = unit->GetWorldTransform();
                this->unloadTransform.set_translation(p);
                unit->SetWorldTransform(this->unloadTransform);
                matrix44 at;
                at.set_translation(p);
                this->StartEffect("beam_in_map", at);
                this->effectDuration = this->StartEffect("beam_in_map", at);
                this->state = 6;
            }
            // Read again because state 5 may just have restarted the effect; elapsed would still
            // count from the beam at the transporter.
            const double grown = clock() - this->effectStart;
            if (grown < 0.5)
            {
                break;
            }
            this->SendVisible(true, 1 == unit->GetMarkerState());
            // The offset of 0.4 lets the unit appear at a visible size and finish before the beam
            // does. With a duration of 2.0 s it starts at 0.5 / 2.0 + 0.4 = 0.65 and reaches 1.0
            // after 1.2 s. A duration of 0 gives full size straight away.
            float s = this->effectDuration > 0.0 ? float(grown / this->effectDuration + 0.4) : 1.0f;
            if (s >= 1.0f)
            {
                s = 1.0f;
                this->SendTransform(this->unloadTransform);
                if (HvCommandServices::HasInstance())
                {
                    HvCommandServices::Instance()->ExecuteMenuAction(4);
                }
                if (Managers::HvMapManager::HasInstance())
                {
                    // The map's record and the unit's own tile index are written together so that
                    // both name the same tile.
                    Managers::HvMapManager::Instance()->PutUnitOnTile(this->unloadTile, unit);
                    unit->SetTileIndex(this->unloadTile);
                }
                MinimapRefresh();
                this->state = 0;
                this->transporter = 0;
            }
            this->SetScaled(s, this->unloadTransform.pos_component());
            break;
        }
        default:
            break;
    }
}
} // namespace Properties
