//------------------------------------------------------------------------------
//  pickingproperty.cc
//------------------------------------------------------------------------------
#include "framework/properties/pickingproperty.h"
#include "engine/character/zcharskeleton.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/kernel/zfileserver2.h"
#include "framework/attr/attributes.h"
#include "framework/game/entity.h"
#include "framework/graphics/charentity.h"
#include "framework/managers/categorymanager.h"
#include "framework/managers/debugmanager.h"
#include "framework/managers/envquerymanager.h"
#include "framework/message/entitymessages.h"
#include "framework/message/getphysicsentity.h"
#include "framework/message/gfxcharmessages.h"
#include "framework/message/picking.h"
#include "framework/physics/composite.h"
#include "framework/physics/compositeloader.h"
#include "framework/physics/entity.h"
#include "framework/physics/level.h"
#include "framework/physics/materialtable.h"
#include "framework/physics/rigidbody.h"
#include "framework/physics/server.h"
#include "framework/physics/shape.h"

namespace Properties
{
// Lets a picking ray hit the bone boxes of a character instead of its one coarse collision shape.
// Activation loads the boxes, pairs them with joints, adds a low box at the entity's base and
// looks up the actor's physics entity; start scales the boxes and derives a bounding sphere.
// BeginPicking tests the ray against that sphere and on a hit attaches the boxes, silences the
// coarse shape and moves the boxes to the current pose; EndPicking swaps the filter bits back.
// "PolyPickingEnabled" switches this exchange on or off, and pickingEnabled records whether the
// shapes were put into the physics level.
FoundationImplementClass(Properties::PickingProperty, Properties::AbstractPhysicsProperty);

namespace
{
Physics::Level*
PhysicsLevel()
{
    Physics::Level* level = Physics::Server::HasInstance() ? Physics::Server::Instance()->GetLevel() : 0;
    z_assert(level);
    return level;
}

/// the category table's mask of a category
unsigned int
MaskOf(unsigned int category)
{
    return Physics::Shape::CategoryCollideMask(category);
}

// The two values say what a shape is and what it meets. With 0 for both, a shape can stay attached
// and yet match no category.
void
SetBits(Physics::Shape* shape, unsigned int category, unsigned int mask)
{
    shape->SetCategoryBits(category);
    shape->SetCollideBits(mask);
}

/// distance of a point to the infinite line through the ray; to its start for a zero direction
float
DistanceToLine(const vector3& p, const line3& ray)
{
    // The projection is divided by the squared length, so the direction need not be normalised,
    // and it is not clamped, so points behind the start count too. Start (0, 0, 0), direction (0,
    // 0, 2) and point (3, 0, 8) give 16 / 4 = 4, the closest point (0, 0, 8) and a distance of 3.
    const vector3 d = ray.m;
    const vector3 w = p - ray.start();
    const float dd = d.dot(d);
    if (dd <= 0.0f)
    {
        return w.len();
    }
    const vector3 closest = ray.start() + d * (w.dot(d) / dd);
    return (p - closest).len();
}
} // namespace

//------------------------------------------------------------------------------
PickingProperty::PickingProperty() :
    pickingRadius(0.0f),
    pickingEnabled(false)
{
}

void
PickingProperty::SetupAcceptedMessages()
{
    this->RegisterMessage(Message::BeginPicking::Id);
    this->RegisterMessage(Message::EndPicking::Id);
    AbstractPhysicsProperty::SetupAcceptedMessages();
}

void
PickingProperty::HandleMessage(Message::Msg* msg)
{
    z_assert(msg);
    Game::Entity* entity = this->GetEntity();
    if (msg->CheckId(Message::BeginPicking::Id))
    {
        if (!entity->GetBool(Attr::PolyPickingEnabled))
        {
            return;
        }
        // The entity and its head may have moved since the last picking, so the centre is
        // refreshed before the test. The radius stays as OnStart left it.
        this->UpdateCentre();
        const line3& ray = static_cast<Message::BeginPicking*>(msg)->GetRay();
        if (DistanceToLine(this->pickingCentre, ray) <= this->pickingRadius)
        {
            // Shapes stay attached after EndPicking, so a second hit in a row finds them in the
            // level and must skip EnablePicking, which asserts that they are not.
            if (!this->pickingEnabled)
            {
                this->EnablePicking();
            }
            this->SetBoxesPickable(true);
            this->SetCoarseShapeSilent(true);
            // The boxes do not follow the animation frame by frame; they are brought to the
            // current pose here, before the ray is put to use.
            this->UpdateShapeTransforms();
        }
        else
        {
            if (this->pickingEnabled)
            {
                this->DisablePicking();
            }
            this->SetCoarseShapeSilent(false);
            this->SetBoxesPickable(false);
        }
    }
    else if (msg->CheckId(Message::EndPicking::Id))
    {
        // Restores the bits alone. The shapes stay attached and pickingEnabled stays set until a
        // later BeginPicking misses or the property is deactivated.
        if (entity->GetBool(Attr::PolyPickingEnabled))
        {
            this->SetCoarseShapeSilent(false);
            this->SetBoxesPickable(false);
        }
    }
    else
    {
        AbstractPhysicsProperty::HandleMessage(msg);
    }
}

void
PickingProperty::SetupCategoryAttrs()
{
    Managers::CategoryManager* cats = Managers::CategoryManager::Instance();
    cats->AddCategoryAttr(Attr::PickingPhysics);
    cats->AddCategoryAttr(Attr::PolyPickingEnabled);
    AbstractPhysicsProperty::SetupCategoryAttrs();
}

void
PickingProperty::SetupCallbacks()
{
    this->GetEntity()->RegisterPropertyCallback(this, Game::Entity::RenderDebug);
}

void
PickingProperty::OnActivate()
{
    Game::Entity* entity = this->GetEntity();
    // Set anew at each activation, whatever value was stored. It has to come before
    // SetupBoneBoxes, which turns it off when there is no usable physics file.
    entity->SetBool(Attr::PolyPickingEnabled, true);
    z_assert(entity->HasAttr(Attr::Graphics));
    zString name = entity->GetString(Attr::Graphics);
    if (entity->HasAttr(Attr::CharacterSet) && entity->GetString(Attr::CharacterSet).IsValid())
    {
        // A graphics name "a/b" with a character set becomes "a/b/skeleton", and SetupBoneBoxes
        // then looks for "physics:a/b/skeleton.xml".
        name.Append("/skeleton");
    }
    entity->SetString(Attr::PickingPhysics, name);
    // The base has to leave physics enabled, as the assertions check, because the shapes set up
    // next are tied to this physics entity.
    AbstractPhysicsProperty::OnActivate();
    z_assert(this->physicsEntity.isvalid());
    z_assert(0 != this->physicsEntity->GetComposite());
    this->SetupBoneBoxes(entity->GetString(Attr::PickingPhysics));
    this->SetupBasementShape();
    this->actorPhysicsEntity = this->FindActorPhysicsEntity();
    if (Managers::EnvQueryManager::HasInstance())
    {
        Managers::EnvQueryManager::Instance()->AddPickingEntity(entity);
    }
}

void
PickingProperty::OnDeactivate()
{
    Physics::Level* level = PhysicsLevel();
    for (IndexT i = 0; i < this->pickingShapes.Size(); i++)
    {
        Physics::BoxShape* box = this->pickingShapes[i].shape.get();
        // Out of the level first, then Cleanup, so that the level does not keep a shape that has
        // already been cleaned up.
        if (box->IsAttached())
        {
            level->RemoveShape(box);
        }
        if (box->IsValid())
        {
            box->Cleanup();
        }
    }
    this->pickingShapes.Clear();
    if (this->basementShape.isvalid())
    {
        if (this->basementShape->IsAttached())
        {
            level->RemoveShape(this->basementShape.get());
        }
        if (this->basementShape->IsValid())
        {
            this->basementShape->Cleanup();
        }
        this->basementShape = 0;
    }
    this->pickingEnabled = false;
    this->actorPhysicsEntity = 0;
    if (Managers::EnvQueryManager::HasInstance())
    {
        Managers::EnvQueryManager::Instance()->RemovePickingEntity(this->GetEntity());
    }
    AbstractPhysicsProperty::OnDeactivate();
}

void
PickingProperty::OnStart()
{
    for (IndexT i = 0; i < this->pickingShapes.Size(); i++)
    {
        PickingShape& p = this->pickingShapes[i];
        const vector3& factor = p.joint->GetVariationScale();
        const vector3& size = p.shape->GetSize();
        // Multiplies the size the box has now, so it is meant for one run per loaded set of boxes:
        // 0.2, 0.4, 0.2 with a factor of 1, 1.5, 1 gives 0.2, 0.6, 0.2.
        p.shape->SetSize(vector3(size.x * factor.x, size.y * factor.y, size.z * factor.z));
    }
    // The order matters: the sphere is built from the posed boxes, and the centre needs the offset
    // that UpdateSphere stores.
    this->UpdateShapeTransforms();
    this->UpdateSphere();
    this->UpdateCentre();
    if (this->IsEnabled())
    {
        // Physics was needed for the setup; from here on EnablePicking turns it on when a ray
        // comes near.
        this->DisablePhysics();
    }
    AbstractPhysicsProperty::OnStart();
}

void
PickingProperty::OnRenderDebug()
{
    if (!Managers::DebugManager::HasInstance() || 0 == (Managers::DebugManager::Instance()->GetFlags() & 0x10) ||
        !zGfxServer2::HasInstance())
    {
        return;
    }
    matrix44 m;
    // Scaled before it is moved; the other way round the centre would be scaled too.
    m.scale(vector3(this->pickingRadius, this->pickingRadius, this->pickingRadius));
    m.translate(this->pickingCentre);
    const vector4 color = this->pickingEnabled ? vector4(1.0f, 0.0f, 0.0f, 0.5f) : vector4(1.0f, 0.0f, 0.5f, 0.5f);
    zGfxServer2::Instance()->DrawShape(zGfxServer2::Sphere, m, color);
}

//------------------------------------------------------------------------------
Physics::Entity*
PickingProperty::GetPhysicsEntity() const
{
    return this->physicsEntity.get_unsafe();
}

void
PickingProperty::EnablePhysics()
{
    z_assert(!this->IsEnabled());
    Game::Entity* entity = this->GetEntity();
    // Each enabling makes a new physics entity, unlike PhysicsProperty, which keeps its own. The
    // entity pointers of the shapes therefore have to be set again, as EnablePicking does.
    this->physicsEntity = Physics::Entity::Create();
    this->physicsEntity->SetUserData((int)entity->GetUniqueId());
    this->physicsEntity->SetTransform(entity->GetTransform());
    this->physicsEntity->SetCollideCategory(Physics::Shape::Pickable);
    this->physicsEntity->SetCollideMask(MaskOf(Physics::Shape::Pickable));
    // No bodies are added to this composite here; the picking shapes go into the level directly.
    this->physicsEntity->SetComposite(Physics::Server::Instance()->CreateComposite());
    PhysicsLevel()->AttachEntity(this->physicsEntity.get());
    AbstractPhysicsProperty::EnablePhysics();
}

void
PickingProperty::DisablePhysics()
{
    z_assert(this->IsEnabled());
    PhysicsLevel()->RemoveEntity(this->physicsEntity.get());
    this->physicsEntity = 0;
    AbstractPhysicsProperty::DisablePhysics();
}

Physics::BoxShape*
PickingProperty::GetPickingShape(int i) const
{
    return this->pickingShapes[i].shape.get();
}

//------------------------------------------------------------------------------
Graphics::CharEntity*
PickingProperty::FindCharEntity() const
{
    Ptr<Message::GfxGetGraphicsEntities> msg = Message::GfxGetGraphicsEntities::Create();
    this->GetEntity()->SendSync(msg);
    const Util::Array<Ptr<Graphics::Entity>>& all = msg->GetEntities();
    for (IndexT i = 0; i < all.Size(); i++)
    {
        if (Graphics::CharEntity* c = dynamic_cast<Graphics::CharEntity*>(all[i].get()))
        {
            return c;
        }
    }
    return 0;
}

Physics::Entity*
PickingProperty::FindActorPhysicsEntity() const
{
    Ptr<Message::GetPhysicsEntity> msg = Message::GetPhysicsEntity::Create();
    this->GetEntity()->SendSync(msg);
    Physics::Entity* e = msg->GetEntity();
    // Another property, such as an enabled PhysicsProperty, answers the message with the actor's
    // physics entity. If the answer is the one of this property, or none came, the result is 0 and
    // SetCoarseShapeSilent does nothing.
    return (e == this->physicsEntity.get_unsafe()) ? 0 : e;
}

void
PickingProperty::SetupBoneBoxes(const zString& name)
{
    z_assert(name.IsValid());
    zString file;
    file.Format("physics:%s.xml", name.Get());
    if (!zFileServer2::Instance()->FileExists(file))
    {
        // BeginPicking then returns at once, and the coarse shape keeps its bits and stays the one
        // to hit.
        this->GetEntity()->SetBool(Attr::PolyPickingEnabled, false);
        return;
    }
    // without a character there are no joints to follow: the basement box alone
    Graphics::CharEntity* charEntity = this->FindCharEntity();
    if (0 == charEntity)
    {
        return;
    }
    Util::Array<Ptr<Physics::Composite>> composites = Physics::CompositeLoader::Load(name);
    if (composites.IsEmpty())
    {
        // a file that does not load is reported by the loader
        this->GetEntity()->SetBool(Attr::PolyPickingEnabled, false);
        return;
    }
    Physics::Composite* composite = composites[0].get();
    for (int b = 0; b < composite->GetNumBodies(); b++)
    {
        Physics::RigidBody* body = composite->GetBodyAt(b);
        z_assert(0 != body);
        if (0 == body->GetNumShapes() || !body->GetShapeAt(0)->IsA(Physics::BoxShape::RTTI))
        {
            z_printf("PickingProperty: body '%s' of '%s' has no box; skipped\n", Core::QuotedText(body->GetName().Get()).Get(), Core::QuotedText(file.Get()).Get());
            continue;
        }
        // The box gets a Ptr of its own, since the loaded composites go when this function
        // returns. SetRigidBody(0) then cuts its link to the body, because from now on it follows
        // a joint.
        Ptr<Physics::BoxShape> box = static_cast<Physics::BoxShape*>(body->GetShapeAt(0));
        box->SetRigidBody(0);
        zString jointName = body->GetName();
        // Cuts out "_Picking" wherever it stands: "Head_Picking" becomes "Head". Each pass
        // shortens the name by eight characters, so the loop ends, and a name without it passes
        // unchanged.
        for (;;)
        {
            const char* s = jointName.Get();
            const char* hit = strstr(s, "_Picking");
            if (!hit)
            {
                break;
            }
            zString cut = jointName.ExtractRange(0, (int)(hit - s));
            cut.Append(hit + strlen("_Picking"));
            jointName = cut;
        }
        const int jointIndex = charEntity->GetJointIndex(jointName);
        if (jointIndex < 0)
        {
            // A body that matches no joint of this character is left out without a message.
            continue;
        }
        // The box starts without bits; SetBoxesPickable grants them while a picking is under way.
        SetBits(box.get(), 0, 0);
        if (!box->Setup())
        {
            continue;
        }
        PickingShape p;
        p.shape = box;
        p.joint = charEntity->GetJoint(jointIndex);
        z_assert(0 != p.joint);
        // The placement relative to the joint, kept now because UpdateShapeTransforms overwrites
        // the box's own transform with a world one.
        p.localMatrix = box->GetTransform();
        if (this->IsEnabled())
        {
            box->SetEntity(this->physicsEntity.get());
        }
        this->pickingShapes.Append(p);
    }
}

void
PickingProperty::SetupBasementShape()
{
    z_assert(!this->basementShape.isvalid());
    z_assert(this->physicsEntity.isvalid());
    // Half of the box height of 0.5, so that the underside of the box, and not its middle, lies at
    // the origin of the graphics.
    this->basementOffset.set(0.0f, 0.25f, 0.0f);
    Ptr<Physics::BoxShape> shape = Physics::Server::Instance()->CreateBoxShape(
        matrix44(), Physics::MaterialTable::FindMaterialType("Pickable"), vector3(1.0f, 0.5f, 1.0f), 10);
    z_assert(shape.isvalid());
    SetBits(shape.get(), 0, 0);
    shape->SetEntity(this->physicsEntity.get());
    shape->Setup();
    this->basementShape = shape;
}

void
PickingProperty::UpdateShapeTransforms()
{
    Ptr<Message::GfxGetGraphicsEntities> msg = Message::GfxGetGraphicsEntities::Create();
    this->GetEntity()->SendSync(msg);
    z_assert(0 != msg->GetEntities().Size());
    Graphics::Entity* graphicEntity = msg->GetEntities()[0].get();
    z_assert(0 != graphicEntity);
    const matrix44& g = graphicEntity->GetTransform();
    matrix44 r;
    r.rotate_y(3.14159274f);
    for (IndexT i = 0; i < this->pickingShapes.Size(); i++)
    {
        PickingShape& p = this->pickingShapes[i];
        z_assert(0 != p.joint);
        matrix44 m = p.localMatrix;
        // The matrices apply from the inside out: box to joint, joint to character, half a turn
        // about y (pi), then the graphics transform into the world. In another order the boxes
        // would turn about the wrong origin.
        m.mult_simple(p.joint->GetMatrix());
        m.mult_simple(r);
        m.mult_simple(g);
        p.shape->SetTransform(m);
    }
    if (this->basementShape.isvalid())
    {
        matrix44 b = g;
        // Added to the world position, so the offset points along world y even when the entity is
        // tilted.
        b.set_translation(g.pos_component() + this->basementOffset);
        this->basementShape->SetTransform(b);
    }
}

void
PickingProperty::UpdateSphere()
{
    bbox3 box;
    box.BeginExtend();
    for (IndexT i = 0; i < this->pickingShapes.Size(); i++)
    {
        bbox3 local = this->pickingShapes[i].shape->GetBoundingBox();
        local.transform(this->pickingShapes[i].shape->GetTransform());
        box.Extend(local);
    }
    // no bone box: the sphere holds the basement box, not the whole world
    if (this->pickingShapes.IsEmpty() && this->basementShape.isvalid())
    {
        bbox3 local = this->basementShape->GetBoundingBox();
        local.transform(this->basementShape->GetTransform());
        box.Extend(local);
    }
    const vector3 position = this->GetEntity()->GetTransform().pos_component();
    // The centre is stored relative to the entity, and the radius is half the diagonal. A lone
    // basement box from (-0.5, 0, -0.5) to (0.5, 0.5, 0.5), with the entity at the origin, gives
    // the offset (0, 0.25, 0) and the radius 1.5 * 0.5 = 0.75.
    this->centreOffset = (box.vmin + box.vmax) * 0.5f - position;
    this->pickingRadius = (box.vmax - box.vmin).len() * 0.5f;
}

// Puts the centre on the line from the entity's position to its head, so the sphere follows a
// character that bends or lies down. Of the stored offset just the length is used, not the
// direction.
void
PickingProperty::UpdateCentre()
{
    const vector3 p = this->GetEntity()->GetTransform().pos_component();
    Ptr<Message::GfxGetJointMatrix> msg = Message::GfxGetJointMatrix::Create();
    msg->SetJointName("HeadSCALE");
    this->GetEntity()->SendSync(msg);
    // Without a head joint h equals p, and the centre is the entity's position whatever r becomes.
    const vector3 h = msg->GetFound() ? msg->GetMatrix().pos_component() : p;
    const float a = this->centreOffset.len();
    const float b = (h - p).len();
    // both zero: the head itself
    float r = 1.0f;
    // The shorter length over the longer keeps r between 0 and 1, and so the centre between p and
    // h. A stored length of 0.9 and a head 1.5 away give 0.6, which puts the centre 0.9 from p;
    // lengths of 1.0 and 0.5 give 0.5 and a centre 0.25 from p. The test of a avoids 0 / 0.
    if (b <= a)
    {
        r = (a > 0.0f) ? b / a : 1.0f;
    }
    else
    {
        r = a / b;
    }
    this->pickingCentre = p * (1.0f - r) + h * r;
}

void
PickingProperty::EnablePicking()
{
    z_assert(!this->pickingEnabled);
    this->pickingEnabled = true;
    if (!this->IsEnabled())
    {
        this->EnablePhysics();
    }
    Physics::Level* level = PhysicsLevel();
    for (IndexT i = 0; i < this->pickingShapes.Size(); i++)
    {
        level->AttachShape(this->pickingShapes[i].shape.get());
        // EnablePhysics may have made a new physics entity just above, so each shape is pointed to
        // the current one.
        this->pickingShapes[i].shape->SetEntity(this->physicsEntity.get());
    }
    level->AttachShape(this->basementShape.get());
    this->basementShape->SetEntity(this->physicsEntity.get());
}

void
PickingProperty::DisablePicking()
{
    z_assert(this->pickingEnabled);
    if (this->IsEnabled())
    {
        this->DisablePhysics();
    }
    Physics::Level* level = PhysicsLevel();
    for (IndexT i = 0; i < this->pickingShapes.Size(); i++)
    {
        // Shapes that are no longer in the level are passed over, so RemoveShape is called for
        // attached ones alone.
        if (this->pickingShapes[i].shape->IsAttached())
        {
            level->RemoveShape(this->pickingShapes[i].shape.get());
        }
    }
    if (this->basementShape->IsAttached())
    {
        level->RemoveShape(this->basementShape.get());
    }
    this->pickingEnabled = false;
}

// Changes the filter bits and not the attachment, so EndPicking can use it to hide the boxes
// without taking them out of the level.
void
PickingProperty::SetBoxesPickable(bool pickable)
{
    const unsigned int category = pickable ? (unsigned int)Physics::Shape::Pickable : 0u;
    const unsigned int mask = pickable ? MaskOf(Physics::Shape::Pickable) : 0u;
    for (IndexT i = 0; i < this->pickingShapes.Size(); i++)
    {
        SetBits(this->pickingShapes[i].shape.get(), category, mask);
    }
    if (this->basementShape.isvalid())
    {
        SetBits(this->basementShape.get(), category, mask);
    }
}

void
PickingProperty::SetCoarseShapeSilent(bool silent)
{
    if (!this->actorPhysicsEntity.isvalid())
    {
        return;
    }
    Physics::Composite* composite = this->actorPhysicsEntity->GetComposite();
    // The coarse shape is the first shape of the first body; an actor whose composite is missing
    // or has no such shape is left as it is.
    if (!composite || 0 == composite->GetNumBodies() || 0 == composite->GetBodyAt(0)->GetNumShapes())
    {
        return;
    }
    Physics::Shape* coarse = composite->GetBodyAt(0)->GetShapeAt(0);
    if (silent)
    {
        SetBits(coarse, 0, 0);
    }
    else
    {
        // The former bits are not saved: ending the silence writes the Character category and its
        // mask, whatever the shape had before.
        SetBits(coarse, Physics::Shape::Character, MaskOf(Physics::Shape::Character));
    }
}
} // namespace Properties
