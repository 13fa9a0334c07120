#pragma once
//------------------------------------------------------------------------------
/**
    @class Managers::GlobalAttrsManager

    Attribute values of the running game as a whole ("CurrentLevel"),
    kept in memory and stored in the game database table "_Globals": one
    column per attribute, exactly one row. Activating the manager on an
    open game database reloads them; SaveAttributes rewrites the table as
    a whole in one transaction.

    A game database without "_Globals" (a new game's, or one saved with no
    values) loads as no values. A "_Globals" without its one row loads
    nothing (or its first row) and says so.
*/
#include "framework/attr/attribute.h"
#include "framework/game/manager.h"

namespace Util { class Blob; }

namespace Managers
{
class GlobalAttrsManager : public Game::Manager
{
    FoundationDeclareClass(GlobalAttrsManager);
public:
    GlobalAttrsManager();
    static GlobalAttrsManager* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// clears the values and reloads them from an open game database
    void OnActivate() override;

    void SetString(const Attr::AttrId& id, const zString& val);
    void SetInt(const Attr::AttrId& id, int val);
    void SetFloat(const Attr::AttrId& id, float val);
    void SetBool(const Attr::AttrId& id, bool val);
    void SetVector3(const Attr::AttrId& id, const vector3& val);
    void SetVector4(const Attr::AttrId& id, const vector4& val);
    void SetMatrix44(const Attr::AttrId& id, const matrix44& val);
    void SetGuid(const Attr::AttrId& id, const zGuid& val);
    void SetBlob(const Attr::AttrId& id, const Util::Blob& val);
    bool HasAttr(const Attr::AttrId& id) const { return this->attrs.HasAttr(id); }
    /// a value held; it must be there
    const Attr::Attribute& GetAttr(const Attr::AttrId& id) const { return this->attrs.GetAttr(id); }
    const Attr::AttributeContainer& GetAttrs() const { return this->attrs; }

    /// replaces the values by the row of "_Globals"
    void LoadAttributes();
    /// rewrites "_Globals"; false (with a message, file unchanged) on failure
    bool SaveAttributes();

protected:
    ~GlobalAttrsManager() override;

private:
    static GlobalAttrsManager* Singleton;
    Attr::AttributeContainer attrs;
};
} // namespace Managers
