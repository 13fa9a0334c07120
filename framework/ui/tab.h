#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::Tab

    One tab of a tab layout: a text button as its header (switched into
    toggle mode) and a frame as its page, the first child elements of the
    types "TextButton" and "Frame".
*/
#include "framework/ui/control.h"

namespace UI
{
class Frame;
class TextButton;

class Tab : public Control
{
    FoundationDeclareClass(Tab);
public:
    Tab();

    /// the control's creation, then header and page
    void OnCreate(Element* parent) override;
    /// forgets header and page, then the control's OnDestroy
    void OnDestroy() override;

    Frame* GetPage() const { return this->page.get_unsafe(); }
    TextButton* GetButton() const { return this->button.get_unsafe(); }

protected:
    ~Tab() override;

    Ptr<Frame> page;
    Ptr<TextButton> button;
};
} // namespace UI
FoundationRegisterClass(UI::Tab);
