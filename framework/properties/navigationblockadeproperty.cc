//------------------------------------------------------------------------------
//  navigationblockadeproperty.cc
//------------------------------------------------------------------------------
#include "framework/properties/navigationblockadeproperty.h"
#include "framework/attr/attributes.h"
#include "framework/game/entity.h"
#include "framework/managers/categorymanager.h"
#include "framework/message/getphysicsentity.h"
#include "framework/message/movemessages.h"
#include "framework/navigation/blockade.h"
#include "framework/navigation/navigationserver.h"
#include "framework/physics/level.h"
#include "framework/physics/materialtable.h"
#include "framework/physics/server.h"
#include "framework/physics/shape.h"
#include "framework/physics/stateentity.h"
#include "framework/properties/stateproperty.h"
#include "framework/util/physicentitybox.h"

namespace Attr
{
// Makes an entity block the navigation map and, through a static physics shape, the way of
// characters. OnStart calls CreateBlockade, which asks the virtual GetBlockadeTransform for place
// and size, builds the shape and the blockade, registers them and applies the saved switch. After
// that SetBlockadeActive is the one place that switches both together, driven by messages. The
// state variant replaces only the start condition, the category attribute and the measuring.
// OnDeactivate has to run before destruction, because it hands back what was registered.
const AttributeDefinition BlockadeSize("BlockadeSize", ReadOnly, vector3(0.0f, 0.0f, 0.0f));
const AttributeDefinition BlockadeState("BlockadeState", ReadWrite, "", NameForm);
} // namespace Attr

namespace Properties
{
FoundationImplementClass(Properties::NavigationBlockadeProperty, Game::Property);
FoundationImplementClass(Properties::StateNaviBlockadeProperty, Properties::NavigationBlockadeProperty);

namespace
{
// An axis must be longer than this for a blockade to be made.
const float Tiny = 1e-7f;
/// collide categories of the blockade's shape ("NavMapBorder", stopping "Character")
const unsigned int NavMapBorderCategory = 0x20000;

Physics::Level*
CurrentPhysicsLevel()
{
    return Physics::Server::HasInstance() ? Physics::Server::Instance()->GetLevel() : 0;
}
} // namespace

//------------------------------------------------------------------------------
NavigationBlockadeProperty::NavigationBlockadeProperty() :
    sizeMargin(0.25f),
    minBlockadeSize(0.1f)
{
}

NavigationBlockadeProperty::~NavigationBlockadeProperty()
{
    // OnDeactivate releases the blockade; one still held here would remain registered with the
    // navigation server.
    z_assert(!this->blockade.isvalid());
}

void
NavigationBlockadeProperty::SetupAcceptedMessages()
{
    this->RegisterMessage(Message::ActivateBlockade::Id);
    this->RegisterMessage(Message::DeactivateBlockade::Id);
    Game::Property::SetupAcceptedMessages();
}

void
NavigationBlockadeProperty::HandleMessage(Message::Msg* msg)
{
    z_assert(msg != 0);
    if (msg->CheckId(Message::ActivateBlockade::Id))
    {
        this->SetBlockadeActive(true);
    }
    else if (msg->CheckId(Message::DeactivateBlockade::Id))
    {
        this->SetBlockadeActive(false);
    }
}

int
NavigationBlockadeProperty::GetActiveEntityPools() const
{
    return Game::Entity::LivePool | Game::Entity::SleepingPool;
}

void
NavigationBlockadeProperty::SetupCategoryAttrs()
{
    Game::Property::SetupCategoryAttrs();
    Managers::CategoryManager::Instance()->AddCategoryAttr(Attr::BlockadeSize);
}

void
NavigationBlockadeProperty::OnDeactivate()
{
    if (this->blockade.isvalid())
    {
        if (Navigation::NavigationServer::HasInstance())
        {
            Navigation::NavigationServer* nav = Navigation::NavigationServer::Instance();
            // The server may no longer list this blockade, so it is looked up before it is
            // unregistered.
            if (InvalidIndex != nav->GetBlockades().FindIndex(this->blockade))
            {
                nav->UnregisterBlockade(this->blockade.get());
            }
        }
        // without the server: still take back what it closed
        this->blockade->SetActive(false);
        this->blockade = 0;
    }
    if (this->blockadeShape.isvalid())
    {
        Physics::Level* level = CurrentPhysicsLevel();
        // A shape that is not attached to a level is just let go.
        if (level && this->blockadeShape->IsAttached())
        {
            level->RemoveShape(this->blockadeShape.get());
        }
        this->blockadeShape = 0;
    }
    Game::Property::OnDeactivate();
}

void
NavigationBlockadeProperty::OnStart()
{
    Game::Entity* entity = this->GetEntity();
    const zString shapeName = entity->GetString(Attr::BlockadeShape);
    // A sleeping entity gets no blockade, and a repeated start does not make a second one.
    if (Game::Entity::LivePool == entity->GetEntityPool() && shapeName.IsValid() && !this->blockade.isvalid())
    {
        this->CreateBlockade(shapeName);
    }
    Game::Property::OnStart();
}

// The name, the transform and the size are checked before anything is created, so a refusal leaves
// neither a shape nor a blockade behind. A missing level or material costs only the physics shape;
// the navigation blockade is still made.
void
NavigationBlockadeProperty::CreateBlockade(const zString& shapeName)
{
    Game::Entity* entity = this->GetEntity();
    const bool box = (shapeName == "box");
    if (!box && !(shapeName == "sphere"))
    {
        z_printf("NavigationBlockade: '%s' has the blockade shape '%s', neither 'box' nor 'sphere'; no blockade\n",
                 Core::QuotedText(entity->HasAttr(Attr::Name) ? entity->GetString(Attr::Name).Get() : "").Get(), Core::QuotedText(shapeName.Get()).Get());
        return;
    }
    matrix44 transform;
    vector3 scale(0.0f, 0.0f, 0.0f);
    // Virtual: the state variant supplies its own size and centre here, and the rest of the
    // creation is shared.
    this->GetBlockadeTransform(transform, scale);
    // Written as a negated test so that a NaN axis is refused along with zero and negative ones.
    if (!(scale.x > Tiny && scale.y > Tiny && scale.z > Tiny))
    {
        z_printf("NavigationBlockade: zero scale of '%s' (%g %g %g); no blockade\n",
                 Core::QuotedText(entity->HasAttr(Attr::Name) ? entity->GetString(Attr::Name).Get() : "").Get(), scale.x, scale.y, scale.z);
        return;
    }
    // one radius, the x scale, for the physics sphere and the navigation sphere
    if (!box)
    {
        // A scale of (2, 3, 1) becomes (2, 2, 2), so both systems see the same sphere.
        scale.y = scale.z = scale.x;
    }
    Physics::Level* level = CurrentPhysicsLevel();
    const int material = level ? Physics::MaterialTable::FindMaterialType("NavMapBorder") : -1;
    if (level && material < 0)
    {
        z_printf("NavigationBlockade: no material 'NavMapBorder'; the blockade of '%s' stops no characters\n",
                 Core::QuotedText(entity->HasAttr(Attr::Name) ? entity->GetString(Attr::Name).Get() : "").Get());
        // From here on the code behaves as if there were no physics level.
        level = 0;
    }
    if (level)
    {
        Physics::Server* physics = Physics::Server::Instance();
        if (box)
        {
            this->blockadeShape = physics->CreateBoxShape(transform, material, scale, 7);
        }
        else
        {
            this->blockadeShape = physics->CreateSphereShape(transform, material, scale.x, 7);
        }
        if (!this->blockadeShape->Setup())
        {
            // refused with its line: the blockade stops no characters
            this->blockadeShape = 0;
        }
    }
    if (box)
    {
        this->blockade = Navigation::BoxBlockade::Create();
    }
    else
    {
        this->blockade = Navigation::SphereBlockade::Create();
    }
    // The physics shape takes rotation and size separately, while the blockade takes one matrix
    // with the size folded in. Each of the first three rows is an axis and is stretched by its own
    // scale: with scale.x = 2 the row (1, 0, 0) becomes (2, 0, 0). Row 3, the translation, stays
    // untouched.
    matrix44 scaled = transform;
    for (int col = 0; col < 3; col++)
    {
        scaled.m[0][col] *= scale.x;
        scaled.m[1][col] *= scale.y;
        scaled.m[2][col] *= scale.z;
    }
    this->blockade->SetTransform(scaled);
    if (Navigation::NavigationServer::HasInstance())
    {
        Navigation::NavigationServer::Instance()->RegisterBlockade(this->blockade.get());
    }
    // A shape exists only if the level was found above, so level is not null here.
    if (this->blockadeShape.isvalid())
    {
        level->AttachShape(this->blockadeShape.get());
    }
    // Comes last so that the stored switch reaches both the registered blockade and the attached
    // shape. Earlier the shape would not have its collide bits set for the saved state.
    this->SetBlockadeActive(entity->GetBool(Attr::BlockadeIsActive));
}

void
NavigationBlockadeProperty::OnSave()
{
    // Without a blockade the attribute already holds the last switch, because SetBlockadeActive
    // writes it in any case.
    if (this->blockade.isvalid())
    {
        this->GetEntity()->SetBool(Attr::BlockadeIsActive, this->blockade->IsActive());
    }
    Game::Property::OnSave();
}

void
NavigationBlockadeProperty::SetBlockadeActive(bool active)
{
    // Written before the early return, so a switch sent to an entity without a blockade is kept
    // and applied when CreateBlockade reads it.
    this->GetEntity()->SetBool(Attr::BlockadeIsActive, active);
    if (!this->blockade.isvalid())
    {
        return;
    }
    this->blockade->SetActive(active);
    if (this->blockadeShape.isvalid())
    {
        // Switched off, the shape stays in the level but has no category and no collide bits, so
        // no mask matches it. Both must change together with the blockade, or characters and
        // navigation would disagree about the way.
        const unsigned int category = active ? NavMapBorderCategory : 0;
        this->blockadeShape->SetCategoryBits(category);
        this->blockadeShape->SetCollideBits(active ? Physics::Shape::CategoryCollideMask(category) : 0);
    }
}

void
NavigationBlockadeProperty::GetBlockadeTransform(matrix44& transform, vector3& scale)
{
    const matrix44& e = this->GetEntity()->GetTransform();
    // The length of each axis row is the scale, and dividing by it leaves the pure rotation: a row
    // (0, 0, 3) gives scale 3 and the row (0, 0, 1). The fourth column is not written and stays as
    // the caller passed it.
    scale.set(e.x_component().len(), e.y_component().len(), e.z_component().len());
    const float s[3] = { scale.x, scale.y, scale.z };
    for (int row = 0; row < 3; row++)
    {
        for (int col = 0; col < 3; col++)
        {
            // a zero axis stays zero; the caller refuses it
            transform.m[row][col] = (s[row] > 0.0f) ? e.m[row][col] / s[row] : 0.0f;
        }
    }
    transform.m[3][0] = e.m[3][0];
    transform.m[3][1] = e.m[3][1];
    transform.m[3][2] = e.m[3][2];
}

//------------------------------------------------------------------------------
void
StateNaviBlockadeProperty::SetupCategoryAttrs()
{
    // Calls Game::Property directly and so passes over the parent's version, which would add
    // BlockadeSize.
    Game::Property::SetupCategoryAttrs();
    Managers::CategoryManager::Instance()->AddCategoryAttr(Attr::BlockadeState);
}

void
StateNaviBlockadeProperty::OnStart()
{
    Game::Entity* entity = this->GetEntity();
    // A state set on the entity itself wins; State only fills the gap. It is stored in the
    // attribute because GetBlockadeTransform reads it from there later.
    if (!entity->GetString(Attr::BlockadeState).IsValid() && entity->HasAttr(Attr::State))
    {
        entity->SetString(Attr::BlockadeState, entity->GetString(Attr::State));
    }
    // The parent's OnStart creates the blockade, so without a state none is made.
    if (!entity->GetString(Attr::BlockadeState).IsValid())
    {
        return;
    }
    NavigationBlockadeProperty::OnStart();
}

void
StateNaviBlockadeProperty::GetBlockadeTransform(matrix44& transform, vector3& scale)
{
    // Rotation and position are taken from the parent; its scale is replaced at the end by the
    // size found here.
    NavigationBlockadeProperty::GetBlockadeTransform(transform, scale);
    Game::Entity* entity = this->GetEntity();
    const matrix44& e = entity->GetTransform();
    vector3 size = entity->GetVector3(Attr::BlockadeSize);
    // The length of the whole vector counts, not each axis. (0.05, 0.05, 0.05) is about 0.087 long
    // and is measured anew, while (0, 0, 5) passes here and is refused by CreateBlockade for its
    // zero axes.
    if (size.len() < this->minBlockadeSize)
    {
        const vector3 fallback(1.2f, 4.0f, 1.2f);
        // Stays in force when no physics entity answers the message; the blockade then sits at the
        // entity's position.
        size = fallback;
        Ptr<Message::GetPhysicsEntity> msg = Message::GetPhysicsEntity::Create();
        entity->SendSync(msg);
        if (Physics::Entity* physicsEntity = msg->GetEntity())
        {
            const zString& state = entity->GetString(Attr::BlockadeState);
            z_assert(state.IsValid());
            bbox3 box;
            box.vmin.set(0.0f, 0.0f, 0.0f);
            box.vmax.set(0.0f, 0.0f, 0.0f);
            // Only a state entity has boxes per state, and the cast below relies on this test.
            if (physicsEntity->IsA(Physics::StateEntity::RTTI))
            {
                box = Util::PhysicEntityBox::GetStateBox(static_cast<Physics::StateEntity*>(physicsEntity), state);
            }
            else
            {
                z_printf("StateObject: Initial state '%s' not found in state object '%s'\n", Core::QuotedText(state.Get()).Get(),
                         Core::QuotedText(entity->HasAttr(Attr::Name) ? entity->GetString(Attr::Name).Get() : "").Get());
            }
            // The margin is added once per axis, not per side: a box of 1 by 2 by 1 becomes 1.25
            // by 2.25 by 1.25.
            const vector3 ext = box.Size() + vector3(this->sizeMargin, this->sizeMargin, this->sizeMargin);
            if (ext.len() > this->minBlockadeSize)
            {
                // The box is in the entity's own space, so its centre goes through the full entity
                // transform. A box from (0, 0, 0) to (2, 4, 2) on an unrotated, unscaled entity at
                // (10, 0, 5) is centred at (11, 2, 6). Only the translation changes; the rotation
                // from the parent is kept.
                transform.set_translation(e.transform_coord(box.Center()));
                size = ext;
            }
            else
            {
                z_printf("Warning: PhysicEntity for destroyable object '%s' is to small. Using fallback size %.2f/%.2f/%.2f\n",
                         Core::QuotedText(entity->HasAttr(Attr::Name) ? entity->GetString(Attr::Name).Get() : "").Get(), fallback.x, fallback.y,
                         fallback.z);
            }
        }
    }
    scale = size;
}
} // namespace Properties
