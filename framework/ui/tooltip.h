#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::Tooltip

    The tooltip element a window layout may carry: it registers itself with
    the UI server when it is created and unregisters when it is destroyed;
    the server gives it the text to show, marks it shown and hides it again
    when no control asks for it any more.
*/
#include "framework/ui/element.h"

namespace UI
{
class Tooltip : public Element
{
    FoundationDeclareClass(Tooltip);
public:
    Tooltip();

    /// registers with the UI server
    void OnCreate(Element* parent) override;
    /// unregisters from the UI server
    void OnDestroy() override;
    /// the text to show
    virtual void SetText(const zString& t);
    const zString& GetText() const { return this->text; }
    /// disappears at once; the next showing starts afresh
    virtual void Hide();
    void SetShown(bool b) { this->shown = b; }
    bool IsShown() const { return this->shown; }

protected:
    ~Tooltip() override;

    zString text;
    bool shown;
};
} // namespace UI
