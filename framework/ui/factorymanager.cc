//------------------------------------------------------------------------------
//  factorymanager.cc
//------------------------------------------------------------------------------
#include "framework/ui/factorymanager.h"
#include <cstring>
#include "foundation/core/debug.h"
#include "framework/ui/advancedtooltip.h"
#include "framework/ui/button.h"
#include "framework/ui/canvas.h"
#include "framework/ui/checkbutton.h"
#include "framework/ui/checkbuttongroup.h"
#include "framework/ui/control.h"
#include "framework/ui/directorylister.h"
#include "framework/ui/dropdownlist.h"
#include "framework/ui/dynamiclabel.h"
#include "framework/ui/frame.h"
#include "framework/ui/gridframe.h"
#include "framework/ui/icon.h"
#include "framework/ui/label.h"
#include "framework/ui/list.h"
#include "framework/ui/overheadtextlabel.h"
#include "framework/ui/progressbar.h"
#include "framework/ui/simpletextview.h"
#include "framework/ui/slider.h"
#include "framework/ui/tab.h"
#include "framework/ui/tablayout.h"
#include "framework/ui/textbutton.h"
#include "framework/ui/textentry.h"
#include "framework/ui/textlabel.h"
#include "framework/ui/textview.h"
#include "framework/ui/tiledlabel.h"
#include "framework/ui/tooltip.h"

namespace UI
{
// Turns a layout type name into a new element by scanning a fixed table of names and maker
// functions. The constructor records the object as the one instance that Instance returns, and the
// destructor clears that record, so a factory must exist before Instance is called. CreateElement
// changes no state of the factory and leaves the setup of the new element to its caller.
FoundationImplementClass(UI::FactoryManager, Foundation::RefCounted);
FactoryManager* FactoryManager::Singleton = 0;

namespace
{
// One signature for all makers, so that different classes fit in one table.
typedef Element* (*Maker)();
// Converting the created T to an Element pointer needs the full class definition, so a class added
// to the table needs its header included above.
template <class T>
Element*
Make()
{
    return T::Create();
}

// in the order names are compared
const struct
{
    // Compared whole and with case: "tab" finds nothing, and "Tab" does not stop at "TabLayout".
    const char* name;
    // The maker is not told the name: VSlider and HSlider both give a plain new Slider.
    Maker make;
} Types[] = {
    { "Canvas", Make<Canvas> },
    { "Button", Make<Button> },
    { "CheckButton", Make<CheckButton> },
    { "CheckButtonGroup", Make<CheckButtonGroup> },
    { "Label", Make<Label> },
    { "Icon", Make<Icon> },
    { "TextButton", Make<TextButton> },
    { "TextLabel", Make<TextLabel> },
    { "Frame", Make<Frame> },
    { "List", Make<List> },
    { "DropDownList", Make<DropDownList> },
    { "TextView", Make<TextView> },
    { "DynamicLabel", Make<DynamicLabel> },
    { "GridFrame", Make<GridFrame> },
    { "TabLayout", Make<TabLayout> },
    { "Tab", Make<Tab> },
    { "Tooltip", Make<Tooltip> },
    { "AdvancedTooltip", Make<AdvancedTooltip> },
    { "VSlider", Make<Slider> },
    { "HSlider", Make<Slider> },
    { "DirectoryLister", Make<DirectoryLister> },
    { "DirectoryFrame", Make<DirectoryFrame> },
    { "TextEntry", Make<TextEntry> },
    { "TiledLabel", Make<TiledLabel> },
    { "ProgressBar", Make<ProgressBar> },
    { "OverHeadTextLabel", Make<OverHeadTextLabel> },
    { "SimpleTextView", Make<SimpleTextView> },
};
} // namespace

//------------------------------------------------------------------------------
FactoryManager::FactoryManager()
{
    // A second factory fails here while the first still lives, before the pointer is overwritten.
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
    // HasInstance tests the same pointer without asserting.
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
    // An unknown name ends here as null, so the caller must test the result.
    return 0;
}
} // namespace UI
