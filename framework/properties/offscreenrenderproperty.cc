//------------------------------------------------------------------------------
//  offscreenrenderproperty.cc
//------------------------------------------------------------------------------
#include "framework/properties/offscreenrenderproperty.h"
#include "framework/attr/attributes.h"
#include "framework/game/entity.h"
#include "framework/game/time/timesource.h"
#include "framework/graphics/offscreenlevelrenderer.h"
#include "framework/graphics/server.h"
#include "framework/managers/categorymanager.h"

namespace Attr
{
// Draws the level, as seen from an entity, into an offscreen target at a limited rate. Activation
// reads the attributes below, configures a renderer and opens it; the render callback then
// compares the system clock with the time of the last rendering and, once enough time has passed,
// hands the entity's transform to the renderer's camera and renders. A null renderer means that no
// open graphics server was there at activation, and the later steps test for it. Deactivation has
// to precede destruction, because the destructor asserts that the renderer is gone.
const AttributeDefinition RenderTargetSection("RenderTargetSection", ReadOnly, "default", NameForm);
const AttributeDefinition RenderTargetName("RenderTargetName", ReadOnly, "", NameForm);
const AttributeDefinition RenderTargetWidth("RenderTargetWidth", ReadOnly, 320);
const AttributeDefinition RenderTargetHeight("RenderTargetHeight", ReadOnly, 256);
const AttributeDefinition RenderTargetUpdateTime("RenderTargetUpdateTime", ReadOnly, 0.0f);
} // namespace Attr

namespace Properties
{
FoundationImplementClass(Properties::OffscreenRenderProperty, Game::Property);
FoundationImplementClass(Properties::PostEffectProperty, Game::Property);

namespace
{
double
SystemTime()
{
    // Without a system time source the clock reads a constant 0.0, so the strict comparison in
    // OnRender finds no time passed and nothing is rendered.
    return Game::SystemTimeSource::HasInstance() ? Game::SystemTimeSource::Instance()->GetTime() : 0.0;
}

/// a positive size from the attribute, else the default with a message
int
Pixels(Game::Entity* entity, const Attr::AttributeDefinition& attr, int byDefault)
{
    int v = entity->GetInt(attr);
    if (v <= 0)
    {
        z_printf("OffscreenRenderProperty: %s %d is not positive; %d used\n", attr.GetName().Get(), v, byDefault);
        v = byDefault;
    }
    return v;
}
} // namespace

//------------------------------------------------------------------------------
OffscreenRenderProperty::OffscreenRenderProperty() :
    updateInterval(0.0),
    lastRenderTime(0.0),
    numRenders(0)
{
}

OffscreenRenderProperty::~OffscreenRenderProperty()
{
    z_assert(!this->renderer.isvalid());
}

int
OffscreenRenderProperty::GetActiveEntityPools() const
{
    return Game::Entity::LivePool;
}

void
OffscreenRenderProperty::SetupCategoryAttrs()
{
    Game::Property::SetupCategoryAttrs();
    Managers::CategoryManager* cats = Managers::CategoryManager::Instance();
    cats->AddCategoryAttr(Attr::RenderTargetSection);
    cats->AddCategoryAttr(Attr::RenderTargetName);
    cats->AddCategoryAttr(Attr::RenderTargetWidth);
    cats->AddCategoryAttr(Attr::RenderTargetHeight);
    cats->AddCategoryAttr(Attr::RenderTargetUpdateTime);
}

void
OffscreenRenderProperty::SetupCallbacks()
{
    this->GetEntity()->RegisterPropertyCallback(this, Game::Entity::Render);
}

void
OffscreenRenderProperty::OnActivate()
{
    Game::Property::OnActivate();
    if (!Graphics::Server::HasInstance() || !Graphics::Server::Instance()->IsOpen())
    {
        return;
    }
    Game::Entity* entity = this->GetEntity();
    this->renderer = Graphics::OffscreenLevelRenderer::Create();
    const zString& name = entity->GetString(Attr::RenderTargetName);
    if (name.IsValid())
    {
        this->renderer->SetName(name);
    }
    this->renderer->SetSection(entity->GetString(Attr::RenderTargetSection));
    this->renderer->SetWidth(Pixels(entity, Attr::RenderTargetWidth, 320));
    this->renderer->SetHeight(Pixels(entity, Attr::RenderTargetHeight, 256));
    this->renderer->Open();
    this->updateInterval = entity->GetFloat(Attr::RenderTargetUpdateTime);
    // Backdated by one interval so that the first rendering need not wait: an interval of 0.5 and
    // activation at 10.0 give 9.5, and the first frame after 10.0 passes the test in OnRender. A
    // frame still at 10.0 does not, as 0.5 is not greater than 0.5.
    this->lastRenderTime = SystemTime() - this->updateInterval;
}

void
OffscreenRenderProperty::OnDeactivate()
{
    if (this->renderer.isvalid())
    {
        this->renderer->Close();
        this->renderer = 0;
    }
    Game::Property::OnDeactivate();
}

void
OffscreenRenderProperty::OnRender()
{
    if (!this->renderer.isvalid())
    {
        return;
    }
    const double now = SystemTime();
    if (now - this->lastRenderTime > this->updateInterval)
    {
        // The next interval counts from this frame and not from the moment it was due, so nothing
        // is caught up: with an interval of 0.1 and frames 0.06 apart, a rendering comes every
        // 0.12 seconds.
        this->lastRenderTime = now;
        this->renderer->GetCamera()->SetTransform(this->GetEntity()->GetTransform());
        this->renderer->Render();
        this->numRenders++;
    }
}
} // namespace Properties
