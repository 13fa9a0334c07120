#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::TextEntry

    A one-line text input. The characters live in a line editor (zEditLine,
    48 bytes by default: 47 characters of the ANSI code page) that the entry
    owns; a text label child shows them, an optional label child is the
    cursor and an optional child node "active" shows while the entry edits.

    Editing starts with SetActive(true) (the entry takes the keyboard focus)
    and ends with Return, Escape, another element taking the focus or the
    entry becoming invisible. Escape puts back the text the edit started
    with. Besides plain editing: password mode (one "*" per character), a
    set of allowed characters, the file-name filter of the line editor,
    horizontal panning of texts wider than the field, and a key-mapping
    mode that captures one key and shows its (localised) name.

    Events: "UI_TE_EDIT", "UI_TE_CHAR" (a character went into the text),
    "UI_TE_ENDEDIT", "UI_TE_CANCELEDIT", "UI_TE_INVALIDKEY" (a key the
    mapping mode does not allow), "UI_TE_LEFTCLICK". A character outside
    the allowed set counts as used and does nothing.
*/
#include <memory>
#include "engine/kernel/zref.h"
#include "framework/ui/control.h"

class zEditLine;

namespace UI
{
class Label;
class TextLabel;

class TextEntry : public Control
{
    FoundationDeclareClass(TextEntry);
public:
    enum CursorStart
    {
        CursorAtStart = 1,
        CursorAtEnd = 2,
        CursorInMiddle = 3,
    };

    TextEntry();

    /// the control's creation, the parts, the attributes and the first text
    void OnCreate(Element* parent) override;
    void OnDestroy() override;
    /// places the cursor and shows the "active" node while editing
    void OnFrame() override;
    /// sends "UI_TE_LEFTCLICK" inside; never handled, so children see it too
    bool OnLeftButtonDown(const vector2& p) override;
    bool OnChar(unsigned char c) override;
    bool OnKeyDown(int key) override;
    void OnFocusGained() override;
    void OnFocusLost() override;
    void CopyFrom(Element* target) override;
    /// the editor's text (UTF-8), or the stored text while the editor is empty
    virtual zString GetText() const;

    /// on: takes the focus and sends "UI_TE_EDIT"; off: gives the focus up
    void SetActive(bool on);
    bool IsEditing() const { return this->editing; }
    /// the masked text in password mode, else GetText
    zString GetDisplayText() const;
    /// one "*" per character of GetText
    zString GetMaskedText() const;
    /// the editor's text (or in mapping mode a key name)
    void SetText(const zString& text);
    /// the stored text only; not empty
    void SetDefaultText(const zString& text);
    const zString& GetDefaultText() const { return this->text; }
    /// a new editor of that many bytes, the present text cut into it
    void SetBufferSize(int size);
    int GetBufferSize() const;
    void SetOverstrike(bool b);
    bool GetOverstrike() const { return this->overstrike; }
    void SetPasswordMode(bool b) { this->passwordMode = b; }
    bool GetPasswordMode() const { return this->passwordMode; }
    void SetFileNameChars(bool b) { this->fileNameChars = b; }
    bool GetFileNameChars() const { return this->fileNameChars; }
    /// the characters (UTF-8) that may be typed; empty allows all
    void SetCharRestrictionSet(const zString& s) { this->charRestrictionSet = s; }
    const zString& GetCharRestrictionSet() const { return this->charRestrictionSet; }
    void SetTextPanning(bool b);
    bool GetTextPanning() const { return this->textPanning; }
    /// 1 start, 2 end, 3 middle
    void SetInitialCursorPos(int pos) { this->initialCursorPos = pos; }
    int GetInitialCursorPos() const { return this->initialCursorPos; }
    void SetShowCursor(bool b);
    bool GetShowCursor() const { return this->showCursor; }
    /// the cursor label blinks with that period (seconds)
    void SetCursorBlinking(double period);
    void SetMapping(bool b);
    bool GetMapping() const { return this->mapping; }
    void SetMappedKey(int key);
    int GetMappedKey() const { return this->mappedKey; }
    void SetAllowedKeys(const Util::Array<int>& keys) { this->allowedKeys = keys; }
    const Util::Array<int>& GetAllowedKeys() const { return this->allowedKeys; }
    void ClearAllowedKeys() { this->allowedKeys.Clear(); }
    void SetTypeFace(const zString& t);
    void SetFontHeight(int h);
    void SetWeight(int w);
    void SetUnderline(bool b);
    void SetTextColor(const vector4& c);

    TextLabel* GetTextLabel() const { return this->textLabel.get_unsafe(); }
    Label* GetTextCursor() const { return this->textCursor.get_unsafe(); }
    zEditLine* GetLineEditor() const { return this->lineEditor.get(); }
    /// first and last (exclusive) character of the display text shown while panning
    int GetVisibleStart() const { return this->visibleStart; }
    int GetVisibleEnd() const { return this->visibleEnd; }

protected:
    ~TextEntry() override;
    /// the text label shows the display text, or its visible slice
    void RefreshDisplay();
    /// moves the visible slice so that the cursor stays inside the field
    void UpdatePanning();
    /// an empty editor takes the stored text back
    void RestoreTextIfEmpty();
    /// the cursor quad at the cursor's place in the label
    void PlaceCursor();
    /// the editor's text and the label become the key's localised name
    void ShowKeyName(int key);
    /// the cursor as a character index of the display text
    int DisplayCursor() const;

    Ptr<TextLabel> textLabel;
    Ptr<Label> textCursor;
    bool mapping;
    bool textPanning;
    bool editing;
    bool editStartedThisFrame;
    bool fileNameChars;
    bool passwordMode;
    bool showCursor;
    int mappedKey;
    Util::Array<int> allowedKeys;
    std::unique_ptr<zEditLine> lineEditor;
    zString text;
    /// what the editor held when the edit started; Escape puts it back
    zString textBeforeEdit;
    bool overstrike;
    int initialCursorPos;
    int visibleStart;
    int visibleEnd;
    zString charRestrictionSet;
    zRef<zTransformNode> activeNode;
};
} // namespace UI
FoundationRegisterClass(UI::TextEntry);
