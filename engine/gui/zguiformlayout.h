#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiFormLayout

    A widget that places its children by attachments (kernel class
    "zguiformlayout", no script commands): an edge of a child goes to the
    same edge of the form (Form), to the facing edge of another child
    (Widget) or to a relative position of the form (Pos), with an offset.
    Every SetRect of a shown layout lays the children out anew in three
    passes over the attachments in the order they were made: Form and Pos
    records, the Pos centrings again, then the Widget records; each record
    applies the child's size limits and sets its rectangle at once.
*/
#include "engine/gui/zguiwidget.h"
#include "engine/kernel/zref.h"
#include "foundation/util/array.h"

class zGuiFormLayout : public zGuiWidget
{
public:
    enum AttachmentType
    {
        Form = 0,
        Widget,
        Pos,
    };
    enum Edge
    {
        Top = 1,
        Bottom,
        Left,
        Right,
        HCenter,
        VCenter,
    };
    struct Attachment
    {
        AttachmentType type = Form;
        zRef<zGuiWidget> widget;
        zRef<zGuiWidget> other;
        Edge edge = Top;
        float offset = 0.0f;
    };

    zGuiFormLayout();

    /// returns the record's index
    int AttachForm(zGuiWidget* widget, Edge edge, float offset);
    int AttachWidget(zGuiWidget* widget, Edge edge, zGuiWidget* other, float offset);
    /// position: a fraction of the form's width or height
    int AttachPos(zGuiWidget* widget, Edge edge, float position);
    void ClearAttachments();
    int GetNumAttachments() const { return this->attachments.Size(); }
    float GetAttachmentOffset(int index) const { return this->attachments[index].offset; }
    void SetAttachmentOffset(int index, float offset) { this->attachments[index].offset = offset; }

    /// places every attached widget for that form rectangle
    void UpdateLayout(const zGuiRect& formRect);
    /// the size in the edge's direction clamped to the widget's limits, keeping the edge (or the centre)
    static void ApplySizeLimits(zGuiWidget* widget, Edge edge, zGuiRect& r);
    /// a shown layout lays itself out first
    void SetRect(const zGuiRect& rect) override;

protected:
    ~zGuiFormLayout() override;

private:
    Util::Array<Attachment> attachments;
};
