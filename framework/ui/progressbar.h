#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::ProgressBar

    A label that shows a fraction from 0 to 1 by shrinking its quad
    horizontally, vertically or both, anchored at one side or centred; the
    texture is cut (through texture transform 0), not squeezed. An optional
    text label shows the fraction as a percentage ("%3.0f%"). Every
    SetProgress sends "PB_PROGRESS"; at 0 the bar is hidden.
*/
#include "engine/mathlib/rectangle.h"
#include "framework/ui/label.h"

namespace UI
{
class TextLabel;

class ProgressBar : public Label
{
    FoundationDeclareClass(ProgressBar);
public:
    enum Direction
    {
        Horizontal = 0,
        Vertical = 1,
        Both = 2,
        InvalidDirection,
    };

    ProgressBar();

    /// the label's creation; the full size, the attributes, progress 0
    void OnCreate(Element* parent) override;
    /// back to the full scale
    void OnDestroy() override;
    void CopyFrom(Element* target) override;

    /// 0 to 1; anything else is fatal
    void SetProgress(float p);
    float GetProgress() const { return this->progress; }
    /// the label that shows the percentage; not null
    void SetProgressText(TextLabel* label);
    TextLabel* GetProgressText() const { return this->progressText.get_unsafe(); }
    /// Left, Right or Center (Util::TextUtil alignment numbers)
    void SetHAlignment(int a) { this->hAlignment = a; }
    int GetHAlignment() const { return this->hAlignment; }
    /// Bottom, Top or VCenter
    void SetVAlignment(int a) { this->vAlignment = a; }
    int GetVAlignment() const { return this->vAlignment; }
    int GetDirection() const { return this->direction; }
    void SetFullScale(const vector3& s) { this->fullScale = s; }
    const vector3& GetFullScale() const { return this->fullScale; }
    void SetFullRect(const rectangle& r) { this->fullRect = r; }
    const rectangle& GetFullRect() const { return this->fullRect; }

    /// the direction of a name ("Horizontal", "Vertical", "Both"), else InvalidDirection
    static Direction StringToDirection(const zString& s);

protected:
    ~ProgressBar() override;
    void WritePercentage();
    /// texture transform 0 of the quad, when any part of it changes
    void ApplyTextureTransform(const matrix44& m);

    float progress;
    vector3 fullScale;
    rectangle fullRect;
    int direction;
    int vAlignment;
    int hAlignment;
    Ptr<TextLabel> progressText;
};
} // namespace UI
FoundationRegisterClass(UI::ProgressBar);
