#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::DirectoryLister
    @class UI::DirectoryFrame

    A tree of rows. Every row is a DirectoryFrame cloned from the hidden
    template frame of the layout and hung under the lister (top level) or
    under another frame (a sub-frame, one indentation step further right).
    A frame with sub-frames shows its "OpenClose" check button, which
    expands and collapses it. The lister lays the visible rows out top-down
    one row height apart, scrolls them with a vertical and a horizontal
    slider, clips them to its "ListRect" label and moves its
    "HighlightLabel" onto the selected row ("UI_DLITEM_SEL").

    Layout children of a lister: an "HSlider", a "VSlider", the labels
    "HighlightLabel" and "ListRect" and a "DirectoryFrame" (the template).
    Layout children of a frame: a "TextLabel", the check button
    "OpenClose", and as its first child node a node whose first child is
    the shader node of its icon.

    AddFolders fills a lister with the sub-folders of a folder as the
    kernel's file server lists them (on disk or in a mounted archive).
*/
#include "engine/mathlib/matrix44.h"
#include "framework/ui/control.h"

class zClass;

namespace UI
{
class CheckButton;
class Label;
class Slider;
class TextLabel;

class DirectoryFrame : public Control
{
    FoundationDeclareClass(DirectoryFrame);
public:
    DirectoryFrame();

    /// marks the frame stale; a change marks the window for redrawing
    void SetVisible(bool b) override;
    /// the control's creation, the "OpenClose" button, the frame's size
    void OnCreate(Element* parent) override;
    /// a release on the button (or the label) expands or collapses
    bool OnLeftButtonUp(const vector2& p) override;
    /// the control's copy, then row, depth, icon, indent, label toggling
    void CopyFrom(Element* target) override;

    /// hangs a frame under this one, one level deeper, shown while this one is open
    void AddChildFrame(DirectoryFrame* frame);
    void RemoveChildFrame(Element* elem);
    void RemoveAllChildFrames();
    Util::Array<Ptr<DirectoryFrame>> GetChildFrames() const;
    bool HasChildFrames() const;
    /// checks the button and shows or hides the sub-frames
    void SetOpen(bool open);
    bool IsOpen() const;
    TextLabel* GetTextLabel() const;
    CheckButton* GetOpenCloseButton() const { return this->openClose.get_unsafe(); }
    /// the texture of the icon's shader node ("DiffMap0")
    void SetIcon(const zString& name);
    const zString& GetIcon() const { return this->iconName; }
    /// the frame itself when p is inside it and not on its button, else the first sub-frame's answer
    DirectoryFrame* FindAt(const vector2& p, bool enabledOnly);
    /// places the frame and its sub-frames; true when any of them moved
    bool Layout(const matrix44& base, const rectangle& clip, int& deepest, int& rows, bool force);
    /// this frame and its ancestor frames are placed again at the next pass
    void MarkFrameDirty();
    bool IsFrameDirty() const { return this->frameDirty; }
    bool HasOpenClose() const { return this->openClose.isvalid(); }
    int GetDepth() const { return this->depth; }
    void SetDepth(int d) { this->depth = d; }
    int GetRow() const { return this->row; }
    void SetRow(int r) { this->row = r; }
    float GetIndent() const { return this->indent; }
    void SetIndent(float i) { this->indent = i; }
    float GetFrameWidth() const { return this->frameWidth; }
    float GetFrameHeight() const { return this->frameHeight; }
    void SetLabelToggles(bool b) { this->labelToggles = b; }
    /// the folder a row stands for, when AddFolders made it
    void SetPath(const zString& p) { this->path = p; }
    const zString& GetPath() const { return this->path; }

protected:
    ~DirectoryFrame() override;
    /// hidden and unchecked without sub-frames, shown with them
    void UpdateButton();

    int depth;
    int row;
    bool frameDirty;
    Ptr<CheckButton> openClose;
    int firstChildFrame;
    float indent;
    zString iconName;
    float frameWidth;
    float frameHeight;
    bool labelToggles;
    zClass* abstractShaderNodeClass;
    zString path;
};

class DirectoryLister : public Control
{
    FoundationDeclareClass(DirectoryLister);
public:
    DirectoryLister();

    /// the control's creation and the five parts
    void OnCreate(Element* parent) override;
    void OnDestroy() override;
    /// lays the rows out, sets the slider ranges, moves the highlight
    void OnFrame() override;
    /// selects the row under p; never handled, so the rows get the release too
    bool OnLeftButtonUp(const vector2& p) override;

    /// a clone of the template under the parent frame, or at the top level when null
    DirectoryFrame* CreateFrame(const zString& name, DirectoryFrame* parent);
    DirectoryFrame* CreateFrame(DirectoryFrame* parent) { return this->CreateFrame("", parent); }
    void RemoveAllFrames();
    /// "UI_DLITEM_SEL" on a change; folders are refused while not selectable
    void SelectFrame(Element* elem);
    Element* GetSelectedFrame() const { return this->selectedFrame.get_unsafe(); }
    DirectoryFrame* GetFrameAt(const vector2& p, bool enabledOnly);
    DirectoryFrame* GetParentFrame(Element* elem);
    DirectoryFrame* GetFirstVisibleChildFrame(Element* elem);
    bool GetFoldersSelectable() const { return this->foldersSelectable; }
    int GetNumFrames() const { return this->childElements.Size() - this->firstFrame; }
    DirectoryFrame* GetFrame(int index) const;
    DirectoryFrame* GetTemplate() const { return this->templateFrame.get_unsafe(); }
    Slider* GetHorizontalSlider() const { return this->slider[0].get_unsafe(); }
    Slider* GetVerticalSlider() const { return this->slider[1].get_unsafe(); }
    Label* GetHighlight() const { return this->highlight.get_unsafe(); }
    /**
        One row per sub-folder of a folder (sorted by name), under parent
        or at the top level, and their sub-folders down to maxDepth levels
        below; the row's text is the folder's name, its path the folder's.
        Returns the number of rows made; a missing folder makes none.
    */
    int AddFolders(const zString& folder, DirectoryFrame* parent, int maxDepth);

protected:
    ~DirectoryLister() override;

    int firstFrame;
    Ptr<DirectoryFrame> templateFrame;
    Ptr<Element> selectedFrame;
    Ptr<Label> highlight;
    Ptr<Label> listRect;
    Util::Array<Ptr<Slider>> slider;
    vector2 lastScroll;
    matrix44 baseTransform;
    rectangle rowClipRect;
    bool foldersSelectable;
};
} // namespace UI
FoundationRegisterClass(UI::DirectoryFrame);
FoundationRegisterClass(UI::DirectoryLister);
