#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::AdvancedTooltip

    A tooltip that carries further elements: the elements of its layout and
    elements of other windows attached at run time travel with it at fixed
    offsets. Each attached element has a mode: 0 follows the tooltip's
    visibility, 1 stays visible (and keeps following the mouse while the
    tooltip is hidden), 2 is left alone, 3 stays hidden. The background
    stretches around the text and every visible attached element.
    Records 0 and 1 are the tooltip's own text label and background.
*/
#include "framework/ui/tooltip.h"

namespace UI
{
class AdvancedTooltip : public Tooltip
{
    FoundationDeclareClass(AdvancedTooltip);
public:
    enum Mode
    {
        Follow = 0,
        AlwaysVisible = 1,
        Free = 2,
        AlwaysHidden = 3,
    };

    AdvancedTooltip();

    /// the tooltip's creation, then every child attached in mode 0
    void OnCreate(Element* parent) override;
    void OnDestroy() override;
    void OnFrame() override;
    void OnRender() override;
    void CopyFrom(Element* target) override;
    /// the tooltip's Hide; the attached elements stay as their modes say
    void Hide() override;
    /// around the text and every visible attached element
    void FitBackground() override;

    /// attaches (or changes offset and mode of) an element, moving it under the tooltip
    void AddAttachedElement(Element* e, const vector2& offset, int mode);
    /// gives an attached element back to its home parent
    void RemoveAttachedElement(Element* e);
    void RemoveAttachedElementByName(const zString& name);
    /// index of the record of that name, from 2 on; -1 when none
    int FindAttachedElement(const zString& name) const;
    int GetAttachedMode(const zString& name) const;
    int GetAttachedMode(int index) const;
    void SetAttachedMode(const zString& name, int mode);
    void SetAttachedMode(int index, int mode);
    int GetNumAttachedElements() const { return this->attachedElements.Size(); }
    void SetShowText(bool b) { this->showText = b; }
    void SetFitToTextOnly(bool b);
    float GetMaxTransparency() const { return this->maxTransparency; }

protected:
    ~AdvancedTooltip() override;

    struct Attached
    {
        Ptr<Element> element;
        Ptr<Element> homeParent;
        vector3 homePosition;
        float transparency = 0.0f;
        int homeRenderPriority = 0;
        vector2 offset;
        int mode = Follow;
        zString name;
    };

    bool showText;
    bool fitToTextOnly;
    float maxTransparency;
    Util::Array<Attached> attachedElements;
};
} // namespace UI
FoundationRegisterClass(UI::AdvancedTooltip);
