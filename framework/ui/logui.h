#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::LogUI
    The window base the log manager drives: it opens, closes and updates
    itself from the log manager's entries. The UI toolkit derives the real
    window from it.
*/
#include "framework/foundation/refcounted.h"

namespace UI
{
class LogUI : public Foundation::RefCounted
{
    FoundationDeclareAbstractClass(LogUI);
public:
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    /// the log's entries changed
    virtual void Update() = 0;
};
} // namespace UI
