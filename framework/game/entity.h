#pragma once
//------------------------------------------------------------------------------
/**
    @class Game::Entity
    A world object: a category name and a row of that category's instance
    table (all persistent state), an ordered list of properties (all
    behaviour), ten per-frame callback lists the entity manager triggers,
    its own message dispatcher and its pool (live or sleeping).
    Properties are attached only while the entity is inactive; OnDeactivate
    deactivates and removes them all. The transform and trigger radius are
    cached here and written to the row on OnSave.
*/
#include "engine/mathlib/matrix44.h"
#include "framework/attr/attribute.h"
#include "framework/attr/attributetable.h"
#include "framework/game/property.h"
#include "framework/message/dispatcher.h"
#include "foundation/util/fixedarray.h"

namespace Game
{
class Entity : public Foundation::RefCounted
{
    FoundationDeclareClass(Entity);
public:
    enum EntityPool
    {
        LivePool = 1,
        SleepingPool = 2,
    };
    /// callback kinds: the index a property registers for
    enum CallbackType
    {
        BeginFrame = 0,
        MoveBefore,
        MoveAfter,
        Render,
        RenderDebug,
        LoseActivity,
        GainActivity,
        ConvertToLiveCallback,
        ConvertToSleepingCallback,
        Heartbeat,
        NumCallbackTypes,
    };

    Entity();

    void SetCategory(const zString& c);
    const zString& GetCategory() const { return this->category; }
    void SetDispatcher(Message::Dispatcher* disp);
    Message::Dispatcher* GetDispatcher() const { return this->dispatcher.get_unsafe(); }
    void SetAttrTable(Attr::AttributeTable* t);
    Attr::AttributeTable* GetAttrTable() const { return this->attrTable.get_unsafe(); }
    void SetAttrTableRowIndex(int i) { this->attrTableRowIndex = i; }
    int GetAttrTableRowIndex() const { return this->attrTableRowIndex; }
    void SetEntityPool(EntityPool p) { this->entityPool = p; }
    EntityPool GetEntityPool() const { return this->entityPool; }
    /// process-wide id, the first entity's is 1; never reused
    unsigned int GetUniqueId() const { return this->uniqueId; }
    bool IsActive() const { return this->activated; }
    /// only an entity whose row is still new can be made transient:
    /// its row is then not stored
    void SetTransient(bool b);
    bool IsTransient() const { return this->transient; }

    /// appends a property; only while inactive
    void AttachProperty(Property* prop);
    /// deactivates and removes a property; one not on the entity is fatal
    void RemoveProperty(Property* prop);
    /// the first property whose class is or derives from rtti, or null
    Property* FindProperty(const Foundation::Rtti& rtti) const;
    /// FindProperty finds an active one
    bool HasProperty(const Foundation::Rtti& rtti) const;
    const Util::Array<Ptr<Property>>& GetProperties() const { return this->properties; }
    /// appends the property to the kind's list unless it is there
    void RegisterPropertyCallback(Property* prop, int callbackType);
    const Util::Array<Ptr<Property>>& GetCallbacks(int callbackType) const { return this->callbackLists[callbackType]; }
    /// whether any of the six frame-callback lists is non-empty
    bool HasFrameCallbacks() const;
    /// other listeners on the entity's messages
    void AttachPort(Message::Port* port);
    void RemovePort(Message::Port* port);
    /// delivers a message to the entity's properties at once
    void SendSync(Message::Msg* msg);

    /// false without an attribute table
    bool HasAttr(const Attr::AttrId& id) const;
    int GetInt(const Attr::AttrId& id) const;
    float GetFloat(const Attr::AttrId& id) const;
    bool GetBool(const Attr::AttrId& id) const;
    const vector3& GetVector3(const Attr::AttrId& id) const;
    const vector4& GetVector4(const Attr::AttrId& id) const;
    const zString& GetString(const Attr::AttrId& id) const;
    const matrix44& GetMatrix44(const Attr::AttrId& id) const;
    const Util::Blob& GetBlob(const Attr::AttrId& id) const;
    const zGuid& GetGuid(const Attr::AttrId& id) const;
    void SetInt(const Attr::AttrId& id, int v);
    void SetFloat(const Attr::AttrId& id, float v);
    void SetBool(const Attr::AttrId& id, bool v);
    void SetVector3(const Attr::AttrId& id, const vector3& v);
    void SetVector4(const Attr::AttrId& id, const vector4& v);
    void SetString(const Attr::AttrId& id, const zString& v);
    void SetMatrix44(const Attr::AttrId& id, const matrix44& v);
    void SetBlob(const Attr::AttrId& id, const Util::Blob& v);
    void SetGuid(const Attr::AttrId& id, const zGuid& v);
    void SetAttr(const Attr::Attribute& attr);
    Attr::Attribute GetAttr(const Attr::AttrId& id) const;

    const matrix44& GetTransform() const { return this->transform; }
    /// with writeThrough the matrix also goes into the "Transform" column
    void SetTransform(const matrix44& m, bool writeThrough = false);
    float GetEntityTriggerRadius() const { return this->entityTriggerRadius; }
    void SetEntityTriggerRadius(float r) { this->entityTriggerRadius = r; }

    void OnActivate();
    void OnDeactivate();
    void OnLoad();
    void OnStart();
    void OnSave();
    void ConvertToLive();
    void ConvertToSleeping();

    void OnBeginFrame();
    void OnMoveBefore();
    void OnMoveAfter();
    void OnRender();
    void OnRenderDebug();
    void OnLoseActivity();
    void OnGainActivity();
    /// ignored unless live and active
    void OnHeartbeat();

protected:
    ~Entity() override;

private:
    void ActivateProperties();
    void DeactivateProperties();
    void ClearCallbacks();
    void Trigger(int kind, void (Property::*op)());

    static unsigned int uniqueIdCounter;

    zString category;
    Ptr<Message::Dispatcher> dispatcher;
    Ptr<Attr::AttributeTable> attrTable;
    int attrTableRowIndex;
    Util::Array<Ptr<Property>> properties;
    Util::FixedArray<Util::Array<Ptr<Property>>> callbackLists;
    unsigned int uniqueId;
    EntityPool entityPool;
    matrix44 transform;
    float entityTriggerRadius;
    bool activated;
    bool loaded;
    bool isInOnActivate;
    bool isInOnDeactivate;
    bool transient;
};
} // namespace Game
