//------------------------------------------------------------------------------
//  zguievent.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguievent.h"

#include <cstring>

#include "engine/gui/zguiwidget.h"

//------------------------------------------------------------------------------
zGuiEvent::zGuiEvent(zGuiWidget* w, Type t) :
    type(t)
{
    z_assert_as(w, "o");
    this->widget.set(w);
}

zGuiEvent::zGuiEvent(const zGuiEvent& rhs) :
    type(rhs.type)
{
    // get_unsafe gives null for a widget that has died, so an event can still be copied then; the
    // assertion of the other constructor is not repeated here.
    this->widget.set(rhs.widget.get_unsafe());
}

zGuiEvent&
zGuiEvent::operator=(const zGuiEvent& rhs)
{
    this->widget.set(rhs.widget.get_unsafe());
    this->type = rhs.type;
    return *this;
}

zGuiWidget*
zGuiEvent::GetWidget() const
{
    // Listeners must test the result, since an earlier listener may have released the widget
    // during the same delivery.
    return this->widget.get_unsafe();
}

//------------------------------------------------------------------------------
/**
    The names 1 to 20 first, then the drag box's in the order finished,
    cancelled, updated, started.
*/
zGuiEvent::Type
zGuiEvent::StringToType(const char* name)
{
    // The search goes by name, so the order of the rows is free and need not follow the enum:
    // "DragBoxStarted" stands last here but yields 21. A type added to the enum needs a row too,
    // or its name yields InvalidType.
    static const struct
    {
        const char* name;
        Type type;
    } names[] = {
        { "ButtonDown", ButtonDown },
        { "ButtonUp", ButtonUp },
        { "RButtonDown", RButtonDown },
        { "RButtonUp", RButtonUp },
        { "DoubleClick", DoubleClick },
        { "Char", Char },
        { "KeyDown", KeyDown },
        { "KeyUp", KeyUp },
        { "Show", Show },
        { "Action", Action },
        { "Enabled", Enabled },
        { "Disabled", Disabled },
        { "SliderChanged", SliderChanged },
        { "SelectionChanged", SelectionChanged },
        { "SelectionDblClicked", SelectionDblClicked },
        { "DialogCancel", DialogCancel },
        { "DialogOk", DialogOk },
        { "WheelUp", WheelUp },
        { "WheelDown", WheelDown },
        { "MenuEntrySelected", MenuEntrySelected },
        { "DragBoxFinished", DragBoxFinished },
        { "DragBoxCancelled", DragBoxCancelled },
        { "DragBoxUpdated", DragBoxUpdated },
        { "DragBoxStarted", DragBoxStarted },
    };
    // strcmp must not be given null, so a missing name is answered before the search.
    if (!name)
    {
        return InvalidType;
    }
    for (const auto& n : names)
    {
        // The match is exact: "Action" yields 10, "action" falls through to InvalidType.
        if (0 == strcmp(n.name, name))
        {
            return n.type;
        }
    }
    return InvalidType;
}
