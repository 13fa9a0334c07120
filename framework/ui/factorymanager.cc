//------------------------------------------------------------------------------
//  factorymanager.cc
//------------------------------------------------------------------------------
#include "framework/ui/factorymanager.h"
#include <cstring>
#include "foundation/core/debug.h"
#include "framework/ui/canvas.h"
#include "framework/ui/control.h"
#include "framework/ui/frame.h"
#include "framework/ui/label.h"
#include "framework/ui/tooltip.h"

namespace UI
{
FoundationImplementClass(UI::FactoryManager, Foundation::RefCounted);
FactoryManager* FactoryManager::Singleton = 0;

namespace
{
typedef Element* (*Maker)();
template <class T>
Element*
Make()
{
    return T::Create();
}

// in the order names are compared
const struct
{
    const char* name;
    Maker make;
} Types[] = {
    { "Canvas", Make<Canvas> },
    { "Button", Make<Control> },
    { "CheckButton", Make<Control> },
    { "CheckButtonGroup", Make<Frame> },
    { "Label", Make<Label> },
    { "Icon", Make<Control> },
    { "TextButton", Make<Control> },
    { "TextLabel", Make<Control> },
    { "Frame", Make<Frame> },
    { "List", Make<Control> },
    { "DropDownList", Make<Control> },
    { "TextView", Make<Control> },
    { "DynamicLabel", Make<Control> },
    { "GridFrame", Make<Frame> },
    { "TabLayout", Make<Control> },
    { "Tab", Make<Control> },
    { "Tooltip", Make<Tooltip> },
    { "AdvancedTooltip", Make<Tooltip> },
    { "VSlider", Make<Control> },
    { "HSlider", Make<Control> },
    { "DirectoryLister", Make<Control> },
    { "DirectoryFrame", Make<Control> },
    { "TextEntry", Make<Control> },
    { "TiledLabel", Make<Element> },
    { "ProgressBar", Make<Control> },
    { "OverHeadTextLabel", Make<Element> },
    { "SimpleTextView", Make<Control> },
};
} // namespace

//------------------------------------------------------------------------------
FactoryManager::FactoryManager()
{
    z_assert(0 == Singleton);
    Singleton = this;
}

FactoryManager::~FactoryManager()
{
    Singleton = 0;
}

FactoryManager*
FactoryManager::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
Element*
FactoryManager::CreateElement(const zString& typeName)
{
    for (const auto& t : Types)
    {
        if (0 == strcmp(t.name, typeName.Get()))
        {
            return t.make();
        }
    }
    z_error("Invalid UI element type: '%s'!", typeName.Get());
}
} // namespace UI
