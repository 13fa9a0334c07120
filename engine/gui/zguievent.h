#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiEvent

    What a widget of the system GUI tells the others: the widget that
    raised it and one of 24 types. Events are not queued: the raiser hands
    one to zGuiServer::PutEvent, which calls OnEvent on every registered
    listener at once, in registration order; a listener tells by the
    widget and the type whether the event concerns it.
*/
#include "engine/kernel/zref.h"

class zGuiWidget;

class zGuiEvent
{
public:
    enum Type
    {
        InvalidType = 0,
        ButtonDown,
        ButtonUp,
        RButtonDown,
        RButtonUp,
        DoubleClick,
        Char,
        KeyDown,
        KeyUp,
        Show,
        Action,
        Enabled,
        Disabled,
        SliderChanged,
        SelectionChanged,
        SelectionDblClicked,
        DialogCancel,
        DialogOk,
        WheelUp,
        WheelDown,
        MenuEntrySelected,
        DragBoxStarted,
        DragBoxFinished,
        DragBoxCancelled,
        DragBoxUpdated,
        NumTypes
    };

    /// asserts a widget
    zGuiEvent(zGuiWidget* widget, Type type);
    zGuiEvent(const zGuiEvent& rhs);
    zGuiEvent& operator=(const zGuiEvent& rhs);

    /// the raising widget; null when it died during the delivery
    zGuiWidget* GetWidget() const;
    Type GetType() const { return this->type; }

    /// the type of a name ("ButtonDown" .. "DragBoxUpdated", case-sensitive); 0 for any other
    static Type StringToType(const char* name);

private:
    zRef<zGuiWidget> widget;
    Type type;
};
