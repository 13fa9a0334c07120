//------------------------------------------------------------------------------
//  healthbargraphicsproperty.cc
//------------------------------------------------------------------------------
#include "game/properties/healthbargraphicsproperty.h"

#include "engine/gfx2/zcamera2.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/mathlib/vector4.h"
#include "foundation/core/debug.h"
#include "framework/attr/attributes.h"
#include "framework/game/entity.h"
#include "framework/graphics/entity.h"
#include "framework/graphics/resource.h"
#include "framework/message/entitymessages.h"
#include "framework/util/gfxlevel.h"
#include "game/entities/hvbuilding.h"
#include "game/entities/hvunit.h"
#include "game/graphics/hvgfxentity.h"
#include "game/managers/gui/hvguimanager.h"
#include "game/messages/hvmessages.h"

namespace Properties
{
// Keeps a value and its maximum for a map entity and shows them as a bar whose animation follows a
// clock standing at the fill fraction. OnStart and messages set the numbers and mark them dirty,
// UpdateFill turns them into a fraction, and the shared clock carries it to the bar entity and the
// inner texture entity. OnRender then places the bar for the current view. The numbers are tracked
// without graphics too, so code that touches the bar entity first checks that there is one.
FoundationImplementClass(Properties::HealthBarTimeSource, Game::TimeSource);
FoundationImplementClass(Properties::HealthBarGraphicsProperty, Properties::SimpleGraphicsProperty);

HealthBarTimeSource::HealthBarTimeSource() :
    value(0.0f)
{
}

HealthBarTimeSource::~HealthBarTimeSource()
{
}

void
HealthBarTimeSource::SetValue(float v)
{
    this->value = v;
    // Publishes at once; otherwise the old fraction would stay until the clock was next updated.
    this->UpdateTime(0.0);
}

void
HealthBarTimeSource::UpdateTime(double)
{
    this->time = this->value;
}

//------------------------------------------------------------------------------
namespace
{
bool HealthBarsSwitchedOn()
{
    // With no GUI manager there is no switch to ask, and bars count as on.
    return !Managers::HvGuiManager::HasInstance() || Managers::HvGuiManager::Instance()->showHealthBars;
}

vector4 Mult(const matrix44& m, const vector4& v)
{
    // The result keeps its w, which OnRender has to divide by after a projection.
    vector4 r;
    m.Mult(v, r);
    return r;
}
} // namespace

// Starts dirty so that the first UpdateFill computes a fraction, and creates the clock here so
// that SetValue has one before activation.
HealthBarGraphicsProperty::HealthBarGraphicsProperty() :
    barVisible(false),
    isUnit(false),
    resourceName("gui/healthbar"),
    heightOffset(0.0f, 0.0f, 0.0f),
    fillFraction(0.0f),
    value(0),
    maximum(0),
    dirty(true),
    timeSource(HealthBarTimeSource::Create())
{
}

HealthBarGraphicsProperty::~HealthBarGraphicsProperty()
{
}

void
HealthBarGraphicsProperty::SetupAcceptedMessages()
{
    this->RegisterMessage(Message::UpdateHealthMessage::Id);
    this->RegisterMessage(Message::GfxSetVisible::Id);
    this->RegisterMessage(Message::BuildingSetBlinking::Id);
    SimpleGraphicsProperty::SetupAcceptedMessages();
}

void
HealthBarGraphicsProperty::HandleMessage(Message::Msg* msg)
{
    z_assert2(0 != msg, "msg");
    if (msg->CheckId(Message::UpdateHealthMessage::Id))
    {
        this->value = static_cast<Message::UpdateHealthMessage*>(msg)->value;
        if (this->maximum <= 0)
        {
            // the entity got its values after this property started
            this->maximum = this->ReadMaximum();
        }
        this->dirty = true;
        // Not left to OnRender, which returns early for a hidden bar: one hidden at fraction 1
        // could then not come back when its value rises.
        this->UpdateFill();
    }
    else if (msg->CheckId(Message::GfxSetVisible::Id))
    {
        // Lasts until a new health value arrives, as UpdateFill then decides the visibility afresh
        // from the fraction.
        this->SetBarVisible(static_cast<Message::GfxSetVisible*>(msg)->GetVisible());
    }
    else if (msg->CheckId(Message::BuildingSetBlinking::Id))
    {
        this->SetBarVisible(static_cast<Message::BuildingSetBlinking*>(msg)->blink);
    }
    else
    {
        SimpleGraphicsProperty::HandleMessage(msg);
    }
}

int
HealthBarGraphicsProperty::GetActiveEntityPools() const
{
    return 1;
}

void
HealthBarGraphicsProperty::SetupCallbacks()
{
    this->GetEntity()->RegisterPropertyCallback(this, Game::Entity::Render);
}

zString
HealthBarGraphicsProperty::GetGraphicsResource() const
{
    if (this->GetEntity()->GetCategory() == "Buildings")
    {
        // Overwrites the stored default from a const method, which is why resourceName is mutable.
        this->resourceName = "gui/capturebar";
    }
    return this->resourceName;
}

//------------------------------------------------------------------------------
void
HealthBarGraphicsProperty::SetupGraphicsEntity()
{
    if (Util::GfxLevel::Get())
    {
        SimpleGraphicsProperty::SetupGraphicsEntity();
    }
}

void
HealthBarGraphicsProperty::OnActivate()
{
    SimpleGraphicsProperty::OnActivate();
    this->SetBarVisible(true);
    if (!this->HasGraphicsEntity())
    {
        // a world without graphics: the values are tracked all the same
        return;
    }
    Graphics::Entity* bar = this->GetGraphicsEntity();
    // Bar and texture entity get the same clock, so one SetValue moves both.
    bar->SetTimeSource(this->timeSource.get_unsafe());
    bar->ResetTime();

    this->textureEntity = Graphics::HvGfxEntity::Create();
    zString inner = this->GetGraphicsResource();
    // For a unit this gives gui/healthbar/model/HealthBarGroup/healthbar.
    inner.Append("/model/HealthBarGroup/healthbar");
    this->textureEntity->SetResourceName(inner);
    this->textureEntity->SetTimeSource(this->timeSource.get_unsafe());
    this->textureEntity->OnActivate();
    if (this->textureEntity->GetResource() && this->textureEntity->GetResource()->IsLoaded())
    {
        this->textureEntity->SetCustomTextures();
    }
}

void
HealthBarGraphicsProperty::OnDeactivate()
{
    // Null when activation found no graphics entity. The clock is kept, so a later activation can
    // use it again.
    if (this->textureEntity.isvalid())
    {
        if (this->textureEntity->IsActive())
        {
            this->textureEntity->OnDeactivate();
        }
        this->textureEntity = 0;
    }
    SimpleGraphicsProperty::OnDeactivate();
}

void
HealthBarGraphicsProperty::OnStart()
{
    SimpleGraphicsProperty::OnStart();
    Game::Entity* e = this->GetEntity();
    Game::HvEntity* mapEntity = dynamic_cast<Game::HvEntity*>(e);
    // This test is what makes the static_cast below valid.
    this->isUnit = mapEntity && Game::HvEntity::UnitEntity == mapEntity->GetEntityType();
    if (this->isUnit)
    {
        Game::HvUnit* unit = static_cast<Game::HvUnit*>(mapEntity);
        this->value = unit->GetInt(HvMapUnit::UnitStructurePoints);
        this->maximum = unit->GetInt(HvMapUnit::UnitMaxStructurePoints);
        this->heightOffset.y = 5.0f;
    }
    else
    {
        Game::HvBuilding* building = dynamic_cast<Game::HvBuilding*>(e);
        if (building)
        {
            // The value counts the points still left, so the fraction grows with the capture: 15
            // of 20 left gives 0.25.
            this->value = building->GetInt(HvMapBuilding::OccupationPointsLeft);
            this->maximum = building->GetInt(HvMapBuilding::OccupationPoints);
        }
        this->heightOffset.y = 8.0f;
        // Takes back the visibility set in OnActivate; a capture bar waits for a message to show
        // it.
        this->SetBarVisible(false);
    }
    this->dirty = true;
}

int
HealthBarGraphicsProperty::ReadMaximum() const
{
    Game::Entity* e = this->GetEntity();
    if (Game::HvUnit* unit = dynamic_cast<Game::HvUnit*>(e))
    {
        return unit->GetInt(HvMapUnit::UnitMaxStructurePoints);
    }
    if (Game::HvBuilding* building = dynamic_cast<Game::HvBuilding*>(e))
    {
        return building->GetInt(HvMapBuilding::OccupationPoints);
    }
    return 0;
}

//------------------------------------------------------------------------------
void
HealthBarGraphicsProperty::UpdateFill()
{
    if (!this->dirty)
    {
        return;
    }
    float f = 1.0f;
    if (this->maximum > 0)
    {
        // The casts matter: 30 of 40 gives 0.25, where integer division would give 1. A value
        // above the maximum, such as 50 of 40, gives -0.25 and is raised to 0; a negative value
        // ends at 1.
        f = 1.0f - (float)this->value / (float)this->maximum;
        if (f < 0.0f)
        {
            f = 0.0f;
        }
        else if (f > 1.0f)
        {
            f = 1.0f;
        }
    }
    this->fillFraction = f;
    this->timeSource->SetValue(f);
    // A value of 0 or a maximum of 0 yields exactly 1, so the plain comparison is enough to hide
    // the bar.
    this->SetBarVisible(f != 1.0f);
    this->dirty = false;
}

void
HealthBarGraphicsProperty::SetBarVisible(bool visible)
{
    this->barVisible = visible;
    if (this->HasGraphicsEntity())
    {
        this->GetGraphicsEntity()->SetVisible(visible);
    }
}

void
HealthBarGraphicsProperty::OnRender()
{
    if (!this->barVisible)
    {
        return;
    }
    // Stands before the graphics checks so that the fraction stays current in a world without a
    // bar entity.
    this->UpdateFill();
    if (!this->HasGraphicsEntity() || !zGfxServer2::HasInstance())
    {
        return;
    }
    zGfxServer2* gfx = zGfxServer2::Instance();
    const matrix44& m = this->GetEntity()->GetMatrix44(Attr::Transform);
    const matrix44& iv = gfx->GetTransform(zGfxServer2::InvView);
    const matrix44& vp = gfx->GetTransform(zGfxServer2::ViewProjection);
    zCamera2 camera = gfx->GetCamera();
    const matrix44 ip = camera.GetInvProjection();

    // the camera's axes, so the bar faces it
    matrix44 b = m;
    const vector3 x = iv.x_component();
    const vector3 y = iv.y_component();
    const vector3 z = iv.z_component();
    // Negating both x and z is a half turn about the camera's y axis; changing the sign of one
    // alone would mirror the bar. The entity's own rotation and scale are overwritten.
    b.m[0][0] = -x.x; b.m[0][1] = -x.y; b.m[0][2] = -x.z;
    b.m[1][0] = y.x;  b.m[1][1] = y.y;  b.m[1][2] = y.z;
    b.m[2][0] = -z.x; b.m[2][1] = -z.y; b.m[2][2] = -z.z;

    // straight above the entity on the screen, at the raised point's height and depth
    const vector3 pos = m.pos_component();
    // The first point gives the bar its column on the screen, the second its height and depth. In
    // a perspective view the raised point can drift sideways, so its x is not used.
    vector4 p0 = Mult(vp, vector4(pos.x, pos.y, pos.z, 1.0f));
    vector4 p1 = Mult(vp, vector4(pos.x, pos.y + this->heightOffset.y, pos.z, 1.0f));
    // A w of 0 cannot be divided by; the bar then keeps the entity's position copied from m.
    if (p0.w != 0.0f && p1.w != 0.0f)
    {
        p0 = p0 * (1.0f / p0.w);
        p1 = p1 * (1.0f / p1.w);
        // With p0 at x 0.2 and p1 at (0.25, 0.1, 0.9) the point taken back is (0.2, 0.1, 0.9). The
        // inverse projection leads to view space, hence the second divide, and iv leads from there
        // to the world.
        vector4 v = Mult(ip, vector4(p0.x, p1.y, p1.z, 1.0f));
        if (v.w != 0.0f)
        {
            v = v * (1.0f / v.w);
        }
        const vector4 world = Mult(iv, vector4(v.x, v.y, v.z, 1.0f));
        b.m[3][0] = world.x;
        b.m[3][1] = world.y;
        b.m[3][2] = world.z;
    }
    Graphics::Entity* bar = this->GetGraphicsEntity();
    bar->SetTransform(b);
    // Leaves barVisible alone, so switching the bars on again brings this one back at its next
    // render.
    bar->SetVisible(HealthBarsSwitchedOn());
}
} // namespace Properties
