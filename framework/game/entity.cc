/*
 * Runs a world object by passing its life-cycle and frame calls on to an ordered list of
 * properties, while its lasting state sits in one row of an attribute table. Activation reads the
 * transform and trigger radius from that row, attaches the properties active in the current pool
 * to the dispatcher and lets them register in the callback lists, which Trigger then walks. The
 * two Convert methods switch the pool and with it the set of active properties. Category,
 * properties and the optional table with its row index are set before OnActivate; OnDeactivate
 * releases the properties and the table, as the destructor expects.
 */
#include "framework/game/entity.h"
#include "framework/attr/attributes.h"
#include "foundation/util/blob.h"

namespace Game
{
FoundationImplementClass(Game::Entity, Foundation::RefCounted);

unsigned int Entity::uniqueIdCounter = 0;

Entity::Entity() :
    attrTableRowIndex(-1),
    properties(0, 8),
    callbackLists(NumCallbackTypes),
    uniqueId(++uniqueIdCounter),
    entityPool(LivePool),
    entityTriggerRadius(0.0f),
    activated(false),
    loaded(false),
    isInOnActivate(false),
    isInOnDeactivate(false),
    transient(false)
{
    // Every entity starts with a dispatcher of its own, so properties can be attached as ports
    // without a call to SetDispatcher.
    this->dispatcher = Message::Dispatcher::Create();
}

Entity::~Entity()
{
    // SetAttrTable refuses null, so OnDeactivate is the one place that drops the table. An entity
    // that was given a table must therefore be activated and deactivated again before its last
    // reference goes.
    z_assert(!this->activated);
    z_assert(!this->attrTable.isvalid());
}

void
Entity::SetCategory(const zString& c)
{
    z_assert(c.IsValid());
    this->category = c;
}

// Ports are not carried over from the old dispatcher, so replace it before activation attaches the
// properties.
void
Entity::SetDispatcher(Message::Dispatcher* disp)
{
    z_assert(disp);
    this->dispatcher = disp;
}

void
Entity::SetAttrTable(Attr::AttributeTable* t)
{
    z_assert(0 != t);
    this->attrTable = t;
}

// Needs the table and row index to be set already, because the new-row mark is read from the
// table. The flag takes effect in OnSave.
void
Entity::SetTransient(bool b)
{
    z_assert(this->attrTable->IsRowNew(this->attrTableRowIndex));
    this->transient = b;
}

//------------------------------------------------------------------------------
void
Entity::AttachProperty(Property* prop)
{
    z_assert(0 != prop);
    z_assert(!this->IsActive());
    this->properties.Append(prop);
    // SetEntity asserts that the property has no entity yet, so one property cannot serve two
    // entities or be attached twice.
    prop->SetEntity(this);
}

void
Entity::RemoveProperty(Property* prop)
{
    z_assert(0 != prop);
    // OnDeactivate clears the activated flag before it calls this method, which is how its own
    // removals pass this check.
    z_assert(!this->IsActive());
    IndexT index = this->properties.FindIndex(prop);
    if (InvalidIndex == index)
    {
        z_error("Entity::RemoveProperty: Property '%s' does not exist on entity!", Core::QuotedText(prop->GetClassName().Get()).Get());
    }
    // Holds the property to the end of the method, since the callback lists and the property array
    // may own the last references to it.
    Ptr<Property> keep = prop;
    for (IndexT i = 0; i < NumCallbackTypes; i++)
    {
        // RegisterPropertyCallback keeps a property at most once in each list, so erasing one
        // entry per list is enough.
        IndexT ci = this->callbackLists[i].FindIndex(keep);
        if (InvalidIndex != ci)
        {
            this->callbackLists[i].EraseIndex(ci);
        }
    }
    if (prop->IsActive())
    {
        prop->OnDeactivate();
    }
    // The property holds a counted reference to the entity and the entity one to the property;
    // clearing it here breaks that cycle.
    prop->ClearEntity();
    this->properties.EraseIndex(index);
}

// Searches in attach order and takes inactive properties into account too. Callers that need a
// running one must check IsActive or use HasProperty.
Property*
Entity::FindProperty(const Foundation::Rtti& rtti) const
{
    for (IndexT i = 0; i < this->properties.Size(); i++)
    {
        if (this->properties[i]->IsA(rtti))
        {
            return this->properties[i].get_unsafe();
        }
    }
    return 0;
}

bool
Entity::HasProperty(const Foundation::Rtti& rtti) const
{
    Property* p = this->FindProperty(rtti);
    return p && p->IsActive();
}

// Properties are called in the order in which they register. The duplicate check lets
// SetupCallbacks run again, as ConvertToSleeping does, without a property being called twice per
// trigger.
void
Entity::RegisterPropertyCallback(Property* prop, int callbackType)
{
    z_assert(0 != prop);
    z_assert((callbackType >= 0) && (callbackType < NumCallbackTypes));
    Ptr<Property> p = prop;
    if (InvalidIndex == this->callbackLists[callbackType].FindIndex(p))
    {
        this->callbackLists[callbackType].Append(p);
    }
}

bool
Entity::HasFrameCallbacks() const
{
    // Debug drawing, the two pool conversions and the heartbeat do not count as frame work here.
    static const int frameKinds[] = { BeginFrame, MoveBefore, MoveAfter, Render, LoseActivity, GainActivity };
    for (int k : frameKinds)
    {
        if (!this->callbackLists[k].IsEmpty())
        {
            return true;
        }
    }
    return false;
}

void
Entity::AttachPort(Message::Port* port)
{
    z_assert(port);
    z_assert(this->dispatcher);
    this->dispatcher->AttachPort(port);
}

void
Entity::RemovePort(Message::Port* port)
{
    z_assert(port);
    z_assert(this->dispatcher);
    this->dispatcher->RemovePort(port);
}

void
Entity::SendSync(Message::Msg* msg)
{
    // Holds the message while it is handled, so it outlives a handler that drops its own
    // reference.
    Ptr<Message::Msg> keep = msg;
    this->dispatcher->HandleMessage(msg);
}

//------------------------------------------------------------------------------
bool
Entity::HasAttr(const Attr::AttrId& id) const
{
    return this->attrTable.isvalid() && this->attrTable->HasColumn(id);
}

// Generates a getter and setter pair that adds this entity's row index to the table call. None of
// them checks the table, so callers without a known table ask HasAttr first. This variant passes
// small types by value, the one below passes larger types by reference.
#define ENTITY_ATTR_ACCESS(Name, Type) \
    Type Entity::Get##Name(const Attr::AttrId& id) const { return this->attrTable->Get##Name(id, this->attrTableRowIndex); } \
    void Entity::Set##Name(const Attr::AttrId& id, Type v) { this->attrTable->Set##Name(id, this->attrTableRowIndex, v); }
ENTITY_ATTR_ACCESS(Int, int)
ENTITY_ATTR_ACCESS(Float, float)
ENTITY_ATTR_ACCESS(Bool, bool)
#undef ENTITY_ATTR_ACCESS
#define ENTITY_ATTR_ACCESS_REF(Name, Type) \
    const Type& Entity::Get##Name(const Attr::AttrId& id) const { return this->attrTable->Get##Name(id, this->attrTableRowIndex); } \
    void Entity::Set##Name(const Attr::AttrId& id, const Type& v) { this->attrTable->Set##Name(id, this->attrTableRowIndex, v); }
ENTITY_ATTR_ACCESS_REF(Vector3, vector3)
ENTITY_ATTR_ACCESS_REF(Vector4, vector4)
ENTITY_ATTR_ACCESS_REF(String, zString)
ENTITY_ATTR_ACCESS_REF(Matrix44, matrix44)
ENTITY_ATTR_ACCESS_REF(Blob, Util::Blob)
ENTITY_ATTR_ACCESS_REF(Guid, zGuid)
#undef ENTITY_ATTR_ACCESS_REF

void
Entity::SetAttr(const Attr::Attribute& attr)
{
    const Attr::AttrId& id = attr.GetAttrId();
    // The type comes from the attribute's value and picks the matching typed setter, so the value
    // reaches the table without conversion.
    switch (attr.GetValueType())
    {
        case Attr::IntType: this->SetInt(id, attr.GetInt()); break;
        case Attr::FloatType: this->SetFloat(id, attr.GetFloat()); break;
        case Attr::BoolType: this->SetBool(id, attr.GetBool()); break;
        case Attr::Vector3Type: this->SetVector3(id, attr.GetVector3()); break;
        case Attr::Vector4Type: this->SetVector4(id, attr.GetVector4()); break;
        case Attr::StringType: this->SetString(id, attr.GetString()); break;
        case Attr::Matrix44Type: this->SetMatrix44(id, attr.GetMatrix44()); break;
        case Attr::BlobType: this->SetBlob(id, attr.GetBlob()); break;
        case Attr::GuidType: this->SetGuid(id, attr.GetGuid()); break;
        default: z_error("Game::Entity::SetAttr(): invalid attribute type!");
    }
}

Attr::Attribute
Entity::GetAttr(const Attr::AttrId& id) const
{
    // Here the type comes from the id, as there is no value yet to ask.
    switch (id.GetValueType())
    {
        case Attr::IntType: return Attr::Attribute(id, this->GetInt(id));
        case Attr::FloatType: return Attr::Attribute(id, this->GetFloat(id));
        case Attr::BoolType: return Attr::Attribute(id, this->GetBool(id));
        case Attr::Vector3Type: return Attr::Attribute(id, this->GetVector3(id));
        case Attr::Vector4Type: return Attr::Attribute(id, this->GetVector4(id));
        case Attr::StringType: return Attr::Attribute(id, this->GetString(id));
        case Attr::Matrix44Type: return Attr::Attribute(id, this->GetMatrix44(id));
        case Attr::BlobType: return Attr::Attribute(id, this->GetBlob(id));
        case Attr::GuidType: return Attr::Attribute(id, this->GetGuid(id));
        default: z_error("Game::Entity::GetAttr(): invalid attribute type!");
    }
}

// Without writeThrough only the cached matrix changes, and the Transform column keeps its old
// value until OnSave. Code that reads the column in between sees the old transform.
void
Entity::SetTransform(const matrix44& m, bool writeThrough)
{
    this->transform = m;
    if (writeThrough)
    {
        this->SetMatrix44(Attr::Transform, m);
    }
}

//------------------------------------------------------------------------------
void
Entity::OnActivate()
{
    z_assert(!this->activated);
    z_assert(!this->isInOnActivate);
    z_assert(this->category.IsValid());
    this->isInOnActivate = true;
    z_assert(!this->isInOnDeactivate);
    if (this->attrTable.isvalid())
    {
        // the row points back at its entity, uncounted, for lookups by attribute
        this->attrTable->SetRowUserData(this->attrTableRowIndex, this);
        // Both columns are optional. Where one exists its value replaces whatever was set on the
        // entity before activation; otherwise the cached value stays.
        if (this->attrTable->HasColumn(Attr::Transform))
        {
            this->transform = this->attrTable->GetMatrix44(Attr::Transform, this->attrTableRowIndex);
        }
        if (this->attrTable->HasColumn(Attr::EntityTriggerRadius))
        {
            this->entityTriggerRadius = this->attrTable->GetFloat(Attr::EntityTriggerRadius, this->attrTableRowIndex);
        }
    }
    // The activated flag is set only after this call, so IsActive is still false while the
    // properties run their OnActivate.
    this->ActivateProperties();
    this->activated = true;
    this->isInOnActivate = false;
}

void
Entity::ActivateProperties()
{
    // The size is read on each pass, so a property attached from another one's OnActivate is
    // activated in the same loop.
    for (IndexT i = 0; i < this->properties.Size(); i++)
    {
        Property* prop = this->properties[i].get();
        z_assert(!prop->IsActive());
        // The pools are bits. A property that returns LivePool (1) gives 1 & 2 = 0 in a sleeping
        // entity and is skipped; one that returns 3 is activated in either pool.
        if (prop->GetActiveEntityPools() & this->entityPool)
        {
            // The port is attached and the callbacks are registered first, so the property can
            // already receive messages sent during its own OnActivate.
            this->dispatcher->AttachPort(prop);
            prop->SetupCallbacks();
            prop->OnActivate();
        }
    }
}

void
Entity::OnDeactivate()
{
    z_assert(this->activated);
    z_assert(!this->isInOnDeactivate);
    this->isInOnDeactivate = true;
    z_assert(!this->isInOnActivate);
    // Cleared before the properties are touched: RemoveProperty asserts an inactive entity.
    // Resetting loaded makes the next OnStart after a new activation load again.
    this->activated = false;
    this->loaded = false;
    // All properties are deactivated before the first one is removed, so during its OnDeactivate a
    // property can still find its neighbours and its entity.
    this->DeactivateProperties();
    while (this->properties.Size() > 0)
    {
        this->RemoveProperty(this->properties.Back());
    }
    if (this->attrTable.isvalid())
    {
        // The row is touched only if the table still has it. An index of -1, or one past the end
        // of a table that has shrunk, is passed over.
        if (this->attrTableRowIndex >= 0 && this->attrTableRowIndex < this->attrTable->GetNumRows())
        {
            this->attrTable->SetRowUserData(this->attrTableRowIndex, 0);
        }
        this->attrTable = 0;
        this->attrTableRowIndex = -1;
    }
    this->isInOnDeactivate = false;
}

void
Entity::ClearCallbacks()
{
    for (IndexT i = 0; i < NumCallbackTypes; i++)
    {
        this->callbackLists[i].Clear();
    }
}

void
Entity::DeactivateProperties()
{
    // Emptying the lists first means no later trigger can reach a property that is about to be
    // deactivated.
    this->ClearCallbacks();
    for (IndexT i = 0; i < this->properties.Size(); i++)
    {
        Property* prop = this->properties[i].get();
        if (prop->IsActive())
        {
            this->dispatcher->RemovePort(prop);
            prop->OnDeactivate();
        }
        else
        {
            // An inactive property is accepted only if the current pool excludes it. A live-only
            // property (1) passes in a sleeping entity, since 1 & 2 is 0, but stops here in a live
            // one.
            z_assert2(!(this->properties[i]->GetActiveEntityPools() & this->GetEntityPool()),
                      "Entity::DeactivateProperties: Property to be deactivated not active");
        }
    }
}

void
Entity::OnLoad()
{
    for (IndexT i = 0; i < this->properties.Size(); i++)
    {
        // The entity's flag is tested again for each property, because a property's OnLoad may
        // deactivate the entity and so end the calls.
        if (this->activated && this->properties[i]->IsActive())
        {
            this->properties[i]->OnLoad();
        }
    }
    this->loaded = true;
}

void
Entity::OnStart()
{
    // Covers an entity that is started without having been loaded since its activation, so its
    // properties get OnLoad before OnStart in either case.
    if (!this->loaded)
    {
        this->OnLoad();
    }
    for (IndexT i = 0; i < this->properties.Size(); i++)
    {
        if (this->activated && this->properties[i]->IsActive())
        {
            this->properties[i]->OnStart();
        }
    }
}

void
Entity::OnSave()
{
    // Properties save first, so a transform or radius they set here is still written to the row
    // below.
    for (IndexT i = 0; i < this->properties.Size(); i++)
    {
        if (this->activated && this->properties[i]->IsActive())
        {
            this->properties[i]->OnSave();
        }
    }
    if (this->attrTable.isvalid())
    {
        if (this->attrTable->HasColumn(Attr::Transform))
        {
            this->attrTable->SetMatrix44(Attr::Transform, this->attrTableRowIndex, this->transform);
        }
        if (this->attrTable->HasColumn(Attr::EntityTriggerRadius))
        {
            this->attrTable->SetFloat(Attr::EntityTriggerRadius, this->attrTableRowIndex, this->entityTriggerRadius);
        }
        // Done after the column writes. Only a transient entity loses its new-row mark; other new
        // rows keep it.
        if (this->transient && this->attrTable->IsRowNew(this->attrTableRowIndex))
        {
            this->attrTable->UnmarkNewRow(this->attrTableRowIndex);
        }
    }
}

void
Entity::ConvertToLive()
{
    z_assert2(this->GetEntityPool() != Entity::LivePool, "Entity::ConvertToLive: Entity already in Livepool.");
    // Remembers who was inactive before anything changes, since the later passes must leave out
    // the properties that were already running while asleep.
    Util::Array<Ptr<Property>> inactive;
    for (IndexT i = 0; i < this->properties.Size(); i++)
    {
        Property* prop = this->properties[i].get();
        if (prop->IsActive())
        {
            // Taken off here so that the loop below can attach all properties in list order
            // without attaching one twice.
            this->dispatcher->RemovePort(prop);
        }
        else
        {
            inactive.Append(this->properties[i]);
        }
    }
    // Switched before the callbacks are set up, so the properties already see the live pool in
    // SetupCallbacks and OnActivate.
    this->entityPool = LivePool;
    for (IndexT i = 0; i < this->properties.Size(); i++)
    {
        this->dispatcher->AttachPort(this->properties[i].get());
    }
    // Activation, load and start run as separate passes, so every woken property is active before
    // the first OnLoad. The callback lists are not cleared: with A live-only and B in both pools,
    // a list holding B becomes B, A, whereas a fresh activation gives A, B.
    for (IndexT i = 0; i < inactive.Size(); i++)
    {
        inactive[i]->SetupCallbacks();
        inactive[i]->OnActivate();
    }
    for (IndexT i = 0; i < inactive.Size(); i++)
    {
        inactive[i]->OnLoad();
    }
    for (IndexT i = 0; i < inactive.Size(); i++)
    {
        inactive[i]->OnStart();
    }
    z_assert(LivePool == this->entityPool);
    z_assert(this->IsActive());
    this->Trigger(ConvertToLiveCallback, &Property::OnConvertToLive);
}

void
Entity::ConvertToSleeping()
{
    z_assert2(this->GetEntityPool() != Entity::SleepingPool, "Entity::ConvertToSleeping: Entity already in SleepingPool.");
    // The lists are rebuilt from nothing, so only properties that stay active while asleep are in
    // them afterwards.
    this->ClearCallbacks();
    for (IndexT i = 0; i < this->properties.Size(); i++)
    {
        Property* prop = this->properties[i].get();
        if (prop->GetActiveEntityPools() & SleepingPool)
        {
            prop->SetupCallbacks();
        }
        else
        {
            prop->OnDeactivate();
            this->dispatcher->RemovePort(prop);
        }
    }
    this->entityPool = SleepingPool;
    z_assert(this->IsActive());
    // Reaches only properties that stayed active and registered for this kind; the others are
    // already deactivated.
    this->Trigger(ConvertToSleepingCallback, &Property::OnConvertToSleeping);
}

//------------------------------------------------------------------------------
void
Entity::Trigger(int kind, void (Property::*op)())
{
    // a copy: a callback may register or remove properties
    Util::Array<Ptr<Property>> list = this->callbackLists[kind];
    // A property registered during this walk is not in the copy and is first called at the next
    // trigger. The copy also keeps its properties alive until the walk ends.
    for (IndexT i = 0; i < list.Size(); i++)
    {
        (list[i].get()->*op)();
    }
}

// Generates the triggers that demand a live, active entity. OnLoseActivity and OnHeartbeat are
// written out below because their conditions differ.
#define ENTITY_LIVE_TRIGGER(Op, Kind) \
    void Entity::Op() \
    { \
        z_assert_as(LivePool == this->entityPool, "LivePool == this->entityPool"); \
        z_assert(this->IsActive()); \
        this->Trigger(Kind, &Property::Op); \
    }
ENTITY_LIVE_TRIGGER(OnBeginFrame, BeginFrame)
ENTITY_LIVE_TRIGGER(OnMoveBefore, MoveBefore)
ENTITY_LIVE_TRIGGER(OnMoveAfter, MoveAfter)
ENTITY_LIVE_TRIGGER(OnRender, Render)
ENTITY_LIVE_TRIGGER(OnRenderDebug, RenderDebug)
ENTITY_LIVE_TRIGGER(OnGainActivity, GainActivity)
#undef ENTITY_LIVE_TRIGGER

void
Entity::OnLoseActivity()
{
    // The pool is not checked, so a sleeping entity may lose activity as well.
    z_assert(this->IsActive());
    this->Trigger(LoseActivity, &Property::OnLoseActivity);
}

void
Entity::OnHeartbeat()
{
    // Returns quietly instead of asserting, so callers may send heartbeats without looking at the
    // pool first.
    if ((LivePool == this->entityPool) && this->IsActive())
    {
        this->Trigger(Heartbeat, &Property::OnHeartbeat);
    }
}
} // namespace Game
