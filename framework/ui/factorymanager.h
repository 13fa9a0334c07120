#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::FactoryManager

    The element factory: maps a layout node's "osGuiType" to a new element
    of the class the name selects. Names are exact and case-sensitive;
    any other name is a fatal error. Types whose own control class is not
    part of the toolkit yet get the class they derive from (UI::Control,
    UI::Frame or UI::Element), which keeps their node, hit test, input
    protocol and children.
*/
#include "engine/util/zstring.h"
#include "framework/foundation/refcounted.h"

namespace UI
{
class Element;

class FactoryManager : public Foundation::RefCounted
{
    FoundationDeclareClass(FactoryManager);
public:
    FactoryManager();
    static FactoryManager* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// a new element, not yet set up, of the class the type name selects;
    /// null for a name of no element type
    virtual Element* CreateElement(const zString& typeName);

protected:
    ~FactoryManager() override;

private:
    static FactoryManager* Singleton;
};
} // namespace UI
