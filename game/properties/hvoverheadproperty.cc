//------------------------------------------------------------------------------
//  hvoverheadproperty.cc
//------------------------------------------------------------------------------
#include "game/properties/hvoverheadproperty.h"

#include "engine/mathlib/vector4.h"
#include "foundation/core/debug.h"
#include "framework/game/entity.h"
#include "framework/ui/overheadtextlabel.h"
#include "framework/ui/textlabel.h"
#include "game/entities/hvunit.h"
#include "game/managers/gui/hvguimanager.h"
#include "game/messages/hvmessages.h"

namespace Properties
{
// Ties a unit's damage messages to one reusable overhead label. OnActivate fetches and configures
// the label, each damage message rewrites and restarts it, and a kill message or deactivation
// clears the reference. Both message paths test that reference first, so messages arriving without
// a label change nothing on screen.
FoundationImplementClass(Properties::HvOverheadProperty, Game::Property);

HvOverheadProperty::HvOverheadProperty()
{
}

HvOverheadProperty::~HvOverheadProperty()
{
}

void
HvOverheadProperty::SetupAcceptedMessages()
{
    // An id registered here needs its own branch in HandleMessage, otherwise it falls through to
    // the base class.
    this->RegisterMessage(Message::HvSetDamageMessage::Id);
    this->RegisterMessage(Message::KillOverheadLabel::Id);
    Game::Property::SetupAcceptedMessages();
}

void
HvOverheadProperty::HandleMessage(Message::Msg* msg)
{
    z_assert2(0 != msg, "msg");
    if (msg->CheckId(Message::KillOverheadLabel::Id))
    {
        this->KillLabel();
    }
    else if (msg->CheckId(Message::HvSetDamageMessage::Id))
    {
        // The static cast relies on the CheckId test just above it.
        this->ShowDamage(static_cast<Message::HvSetDamageMessage*>(msg)->damage);
    }
    else
    {
        Game::Property::HandleMessage(msg);
    }
}

void
HvOverheadProperty::OnActivate()
{
    UI::Element* element = Managers::HvGuiManager::HasInstance()
        ? Managers::HvGuiManager::Instance()->CreateOverheadLabel()
        : 0;
    // The cast of a null pointer gives null, so a missing manager, a missing label and an element
    // of another type all end as an invalid reference.
    this->label = dynamic_cast<UI::OverHeadTextLabel*>(element);
    if (this->label.isvalid())
    {
        UI::OverHeadTextLabel* l = this->label.get_unsafe();
        l->SetEntity(this->GetEntity());
        l->velocity = vector3(0.0f, RiseSpeed, 0.0f);
        l->worldOffset = vector3(0.0f, 0.0f, 0.0f);
        if (UI::TextLabel* text = l->GetTextLabel())
        {
            // Fonts are released only when the height really changes, so a label already at 24
            // keeps its own.
            if (text->GetFontHeight() != FontHeight)
            {
                text->SetFontHeight(FontHeight);
                text->GetTextRenderer().ReleaseFonts();
            }
        }
        l->SetDuration(DisplayTime);
        l->SetMaxDistance(MaxCameraDistance);
        l->SetRenderPriority(RenderPriority);
        l->SetBackgroundVisible(false);
        l->SetVisible(false);
    }
    Game::Property::OnActivate();
}

void
HvOverheadProperty::OnDeactivate()
{
    this->label = 0;
    Game::Property::OnDeactivate();
}

void
HvOverheadProperty::KillLabel()
{
    // a second kill, or one after deactivation, has nothing left to remove
    if (!this->label.isvalid())
    {
        return;
    }
    if (Managers::HvGuiManager::HasInstance())
    {
        // Removal needs the pointer, so it comes before the reference is cleared.
        Managers::HvGuiManager::Instance()->RemoveOverheadLabel(this->label.get_unsafe());
    }
    this->label = 0;
}

void
HvOverheadProperty::ShowDamage(int damage)
{
    Game::HvUnit* unit = dynamic_cast<Game::HvUnit*>(this->GetEntity());
    // An entity that is not an HvUnit counts as owner 0 and gets red, as owner 2 does.
    const int owner = unit ? unit->GetInt(HvMapUnit::Owner) : 0;
    const vector4 colour = (1 == owner) ? vector4(0.0f, 0.0f, 1.0f, 1.0f) : vector4(1.0f, 0.0f, 0.0f, 1.0f);
    if (!this->label.isvalid())
    {
        return;
    }
    UI::OverHeadTextLabel* l = this->label.get_unsafe();
    if (UI::TextLabel* text = l->GetTextLabel())
    {
        text->SetColor(colour);
    }
    // At 5 units per second for 2 seconds a number climbs 10 units; zeroing the offset puts the
    // next one back at the unit.
    l->worldOffset = vector3(0.0f, 0.0f, 0.0f);
    l->SetText(zString::FromInt(damage));
    l->Start();
}
} // namespace Properties
