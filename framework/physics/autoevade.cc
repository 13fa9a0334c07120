//------------------------------------------------------------------------------
//  autoevade.cc
//------------------------------------------------------------------------------
#include "framework/physics/autoevade.h"
#include "framework/attr/attributes.h"
#include "framework/game/entity.h"
#include "framework/game/time/timesource.h"
#include "framework/message/movemessages.h"
#include "framework/navigation/pathfinder.h"
#include "framework/physics/entity.h"
#include "framework/physics/level.h"
#include "framework/physics/materialtable.h"
#include "framework/physics/probesphere.h"
#include "framework/physics/server.h"
#include "framework/properties/transformableproperty.h"

namespace Physics
{
// Bends a wanted walking direction around whatever a sphere about the character touches. SetEntity
// comes before ActivateProbe, which builds the sphere; UpdateProbe must then bring it to the
// character before each Steer, as Steer does not move it. Steer turns contacts into weighted
// sideways pushes and blends their sum with the path direction. The last check's time and place
// and the stuck flag carry over from one Steer to the next. DeactivateProbe ends the cycle and has
// to come before destruction.
FoundationImplementClass(Physics::AutoEvade, Foundation::RefCounted);

namespace
{
enum ContactKind
{
    Moving,
    Standing,
    Static,
};

/// turned by +90 degrees about +y
vector3
TurnLeft(const vector3& v)
{
    return vector3(v.z, v.y, -v.x);
}

vector3
Flat(const vector3& v)
{
    return vector3(v.x, 0.0f, v.z);
}

float
Clamp(float v, float lo, float hi)
{
    return (v < lo) ? lo : ((v > hi) ? hi : v);
}

double
GameTime()
{
    return Game::GameTimeSource::HasInstance() ? Game::GameTimeSource::Instance()->GetTime() : 0.0;
}

bool
IsMoving(const Game::Entity* e)
{
    return e->HasAttr(Attr::Moving) && e->GetBool(Attr::Moving);
}

float
FloatAttr(const Game::Entity* e, const Attr::AttributeDefinition& def, float dflt)
{
    return e->HasAttr(def) ? e->GetFloat(def) : dflt;
}
} // namespace

AutoEvade::AutoEvade() :
    avoidObstacles(true),
    probeHeight(0.4f),
    probeRadius(1.0f),
    evadeSameDirection(false),
    lastCheckTime(0.0),
    headForWayPoint(false),
    evadeMovingEntities(true),
    stuck(false)
{
}

AutoEvade::~AutoEvade()
{
    z_assert(!this->entity.isvalid());
}

void
AutoEvade::SetEntity(Game::Entity* e)
{
    this->entity = e;
}

matrix44
AutoEvade::ProbeTransform() const
{
    matrix44 m = this->entity->GetTransform();
    // Raised by height plus radius, the sphere's lowest point lies probeHeight above the feet:
    // with the defaults the centre is at 1.4 and the bottom at 0.4.
    m.translate(vector3(0.0f, this->probeHeight + this->probeRadius, 0.0f));
    return m;
}

void
AutoEvade::ActivateProbe()
{
    Properties::AbstractPhysicsProperty* physicsProperty = static_cast<Properties::AbstractPhysicsProperty*>(
        this->entity->FindProperty(Properties::AbstractPhysicsProperty::RTTI));
    z_assert_as(0 != physicsProperty, "0 != physicsProperty");
    Entity* physicsEntity = physicsProperty->GetPhysicsEntity();
    z_assert_as(0 != physicsEntity, "0 != physicsEntity");
    this->probe = ProbeSphere::Create();
    this->probe->SetTransform(this->ProbeTransform());
    this->probe->SetOwner(physicsEntity);
    // The sphere gets its radius only here; a later SetProbeRadius changes the centre height and
    // Steer's weights but not this probe.
    this->probe->SetRadius(this->probeRadius);
    this->probe->SetMaterialType(MaterialTable::FindMaterialType("Probe"));
    this->probe->SetUserTag(12);
    this->probe->Setup();
}

void
AutoEvade::UpdateProbe()
{
    if (this->probe.isvalid() && this->entity.isvalid())
    {
        this->probe->SetTransform(this->ProbeTransform());
    }
}

void
AutoEvade::DeactivateProbe()
{
    z_assert_as(Server::HasInstance() && 0 != Server::Instance()->GetLevel(), "0 != physicsLevel");
    if (this->probe.isvalid())
    {
        if (this->probe->IsValid())
        {
            this->probe->Cleanup();
        }
        this->probe = 0;
    }
    this->entity = 0;
}

//------------------------------------------------------------------------------
bool
AutoEvade::Steer(vector3& dir, Navigation::Path3D* path, int wayPointIndex)
{
    z_assert(this->entity.isvalid() && this->probe.isvalid());
    Level* level = Server::Instance()->GetLevel();
    z_assert_as(level, "0 != physicsLevel");
    Game::Entity* self = this->entity.get();
    const matrix44& transform = self->GetTransform();
    const vector3 pos = transform.pos_component();
    const float r = this->probeRadius;
    const vector3 forward = -transform.z_component();

    // 1: what the probe touches
    this->probe->Probe(level->GetOdeCommonSpaceId());
    const Util::Array<ContactPoint>& contacts = this->probe->GetContacts();

    // 2: the progress check
    bool restricted = !this->evadeMovingEntities;
    const double now = GameTime();
    if (now - this->lastCheckTime > 1.0 || contacts.IsEmpty())
    {
        const float moved = (pos - this->lastCheckPosition).len();
        const float speed = FloatAttr(self, Attr::MaxVelocity, 2.5f) * FloatAttr(self, Attr::RelVelocity, 1.0f);
        // With the defaults 2.5 and 1.0 the character must have covered 1.25 since the last check:
        // 0.8 while touching something means stuck, 1.4 does not.
        const float expected = (speed * 0.5f > 0.1f) ? speed * 0.5f : 0.1f;
        this->lastCheckTime = now;
        this->lastCheckPosition = pos;
        if (expected > moved && !contacts.IsEmpty())
        {
            this->stuck = true;
            // restricted lasts for this call only and takes the weight from moving entities; stuck
            // stays until a later check clears it.
            restricted = true;
        }
        else
        {
            this->stuck = false;
        }
    }

    // 3: the path direction, smoothed over the way points near by
    vector3 goal;
    const int numPoints = path ? path->GetPoints().Size() : 0;
    if (path)
    {
        const Util::Array<vector3>& points = path->GetPoints();
        dir.set(0.0f, 0.0f, 0.0f);
        for (int k = wayPointIndex; k < numPoints; k++)
        {
            if ((points[k] - pos).len() >= 3.0f && k > wayPointIndex)
            {
                break;
            }
            vector3 d = points[k] - pos;
            d.y *= 2.0f;
            if (k == wayPointIndex)
            {
                goal = d;
            }
            else if (goal % d < -0.25f)
            {
                // goal is still unnormalised here, so the limit applies to a product of real
                // offsets: goal (2, 0, 0) and a next offset of (-0.5, 0, 1) give -1, which ends
                // the averaging.
                break;
            }
            d.y = 0.0f;
            d.norm();
            dir += d;
        }
        dir.norm();
        goal.y = 0.0f;
        goal.norm();
        if (this->headForWayPoint || this->stuck)
        {
            dir = goal;
        }
    }

    // 4
    if (contacts.IsEmpty())
    {
        return true;
    }

    // 5, 6: push away from every contact that counts
    const vector3 side = TurnLeft(dir);
    vector3 sum;
    const bool atLastWayPoint = path && numPoints > 0 && wayPointIndex == numPoints - 1;
    for (IndexT i = 0; i < contacts.Size(); i++)
    {
        const ContactPoint& c = contacts[i];
        Entity* physicsEntity = c.GetEntity();
        Game::Entity* other = 0;
        ContactKind kind = Static;
        if (physicsEntity)
        {
            other = ProbeSphere::FindGameEntity(physicsEntity);
            // Having the attribute is enough for Moving, even while its value is false. Moving
            // also implies that other is not null, which the code below relies on.
            kind = (other && other->HasAttr(Attr::Moving)) ? Moving : Standing;
        }
        if (Moving != kind && !(this->avoidObstacles && path))
        {
            continue;
        }
        if (physicsEntity && physicsEntity->IsLocked())
        {
            continue;
        }
        const vector3 cp = Flat(c.position);
        const vector3 me = Flat(pos);
        // Near the end of the path one contact can settle the answer and drop the pushes summed so
        // far: an obstacle within 0.3 of the last way point stops the character, a moving entity
        // within 0.7 of the probe radius sends it straight there.
        if (atLastWayPoint)
        {
            const vector3 g = Flat(path->GetPoints()[wayPointIndex]);
            const float toGoal = (cp - g).len();
            if (Moving != kind && toGoal < 0.3f)
            {
                dir.set(0.0f, 0.0f, 0.0f);
                return false;
            }
            if (Moving == kind && toGoal < r - 0.3f * r)
            {
                dir = goal;
                return true;
            }
        }
        vector3 v = cp - me;
        float weight = 0.0f;
        if (!restricted || Moving != kind)
        {
            // Closeness and kind add up before cubing. At distance 0.6 with radius 1.0 a moving
            // entity gets 1.4 cubed = 2.744, a standing one 1.6 cubed = 4.096 and level geometry
            // 1.9 cubed = 6.859.
            const float base = (Moving == kind) ? 1.0f : ((Standing == kind) ? 1.2f : 1.5f);
            const float w = Clamp((r - (me - cp).len()) / r + base, 0.0f, 3.0f);
            weight = w * w * w;
        }
        // v is not yet normalised, so this means more than 0.25 units behind the character along
        // goal. Such a contact pushes it onward instead of sideways.
        const bool behind = path && (v % goal) < -0.25f;
        if (weight <= 0.0f)
        {
            continue;
        }
        if (behind)
        {
            sum += goal * weight;
            continue;
        }
        v.y = 0.0f;
        v.norm();
        vector3 perp = TurnLeft(v);
        perp.norm();
        float s = 1.0f;
        if (Moving == kind)
        {
            const bool otherMoving = IsMoving(other);
            if (!this->evadeSameDirection && otherMoving &&
                (transform.z_component() % other->GetTransform().z_component()) > 0.7f)
            {
                break;
            }
            vector3 o = Flat(other->GetTransform().pos_component()) - me;
            o.norm();
            if (otherMoving)
            {
                // Sent synchronously because the answer is read right away. Without an answer the
                // z axis stands in: it points backward, just like the negated heading.
                Ptr<Message::AutoEvadeHandShake> handShake = Message::AutoEvadeHandShake::Create();
                other->SendSync(handShake);
                const vector3 h = handShake->GetAnswered() ? -handShake->GetHeading() : other->GetTransform().z_component();
                if ((forward % o) > 0.7f && (dir % h) > -0.5f)
                {
                    s = ((side % h) > 0.0f) ? 1.0f : -1.0f;
                }
                else
                {
                    s = ((forward % perp) > 0.0f) ? 1.0f : -1.0f;
                }
            }
            else
            {
                s = ((forward % perp) > 0.0f) ? 1.0f : -1.0f;
            }
        }
        else if ((forward % v) > 0.8f)
        {
            // With the contact almost straight ahead the side comes from the wanted direction: a
            // contact to its left gives -1 and a push to the right, otherwise the push goes left.
            s = ((side % v) > 0.0f) ? -1.0f : 1.0f;
        }
        else
        {
            // perp points left of the contact. With forward (0, 0, -1) and a contact at (0.6, 0,
            // -0.8), ahead to the right, perp is (-0.8, 0, -0.6); the product 0.6 keeps s at 1,
            // away from the contact.
            s = ((forward % perp) > 0.0f) ? 1.0f : -1.0f;
        }
        // Contacts beside or behind the wanted direction give 0 and so add no sideways push.
        const float f = Clamp(dir % v, 0.0f, 1.0f);
        sum += perp * (s * f * weight);
    }

    // 7
    const float k = Clamp(1.0f - sum.len(), 0.0f, 1.0f);
    dir = dir * k + sum;
    return true;
}
} // namespace Physics
