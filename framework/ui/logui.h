#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::LogUI
    The interface through which the log manager shows and hides its user
    interface and tells it that an entry was added. This class only keeps
    the visible flag; a real log window derives from it.
*/
#include "framework/foundation/refcounted.h"

namespace UI
{
class LogUI : public Foundation::RefCounted
{
    FoundationDeclareClass(LogUI);
public:
    LogUI() : visible(false) {}
    virtual void Show() { this->visible = true; }
    virtual void Hide() { this->visible = false; }
    /// an entry was added; nothing here
    virtual void Update() {}
    bool IsVisible() const { return this->visible; }

protected:
    ~LogUI() override {}
    bool visible;
};
} // namespace UI
