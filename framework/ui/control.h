#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::Control

    The base of every element the user operates or that shows a tooltip.
    Adds the enabled flag read from the layout ("osGuiEnabled") and the
    hover tooltip ("osGuiTooltip", a locale key): while the mouse rests on
    the control longer than tooltipDelay, the control asks the UI server
    every frame to show its tooltip text.
*/
#include "framework/ui/element.h"

namespace UI
{
class Control : public Element
{
    FoundationDeclareClass(Control);
public:
    Control();

    /// the element's OnCreate, then "osGuiEnabled", "osGuiTooltip" and the hover state
    void OnCreate(Element* parent) override;
    /// disables the control, then the element's OnDestroy
    void OnDestroy() override;
    /// the element's frame, then the hover tooltip
    void OnFrame() override;
    /// also the enabled flag, the tooltip delay and text
    void CopyFrom(Element* target) override;

    double GetTooltipDelay() const { return this->tooltipDelay; }
    void SetTooltipDelay(double d) { this->tooltipDelay = d; }
    const zString& GetTooltipText() const { return this->tooltipText; }
    void SetTooltipText(const zString& t) { this->tooltipText = t; }
    bool GetTooltipEnabled() const { return this->tooltipEnabled; }
    void SetTooltipEnabled(bool b) { this->tooltipEnabled = b; }
    bool IsHovering() const { return this->hovering; }
    /// what the tooltip keeps off: the control, or the whole of a window
    /// no taller than a fifth of the screen
    rectangle TooltipOwnerRect();

protected:
    ~Control() override;

    double tooltipDelay;
    zString tooltipText;
    bool tooltipEnabled;
    double hoverStart;
    bool hovering;
};
} // namespace UI
