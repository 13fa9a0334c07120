#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiTextEntry

    A one-line text field (kernel class "zguitextentry", under
    "zguitextlabel"): the text lives in a line editor of 48 bytes (47
    characters) in the ANSI code page. A click on the field starts the
    editing; a click elsewhere, Return, Escape or hiding the field ends it
    and raises "Action" (an empty field takes the empty text first).
    Return and Escape before the field was drawn once are ignored.

    The cursor brush marks the cursor; with auto scroll only the part of
    the text around the cursor that fits is shown; a password field shows
    one "*" per character. Text is converted to UTF-8 before it is measured
    or drawn, so a typed code-page character shows as itself.
*/
#include <memory>

#include "engine/gui/zguilabel.h"

class zEditLine;

class zGuiTextEntry : public zGuiTextLabel
{
public:
    zGuiTextEntry();

    bool Render() override;
    bool OnMouseMoved(const vector2& mousePos) override;
    bool OnButtonDown(const vector2& mousePos) override;
    void OnChar(unsigned char chr) override;
    bool OnKeyDown(int key) override;
    void OnHide() override;
    /// cut to the buffer size less one (47 characters); cursor 0
    void SetText(const char* text) override;
    /// the raw content (ANSI code page)
    const char* GetText() const override;

    void SetActive(bool b);
    bool IsEditing() const { return this->active; }
    /// the empty text for an empty field, then "Action", then idle
    void FinishEditing();

    void SetEmptyText(const char* text);
    const char* GetEmptyText() const { return this->emptyText.Get(); }
    void SetOverstrike(bool b);
    bool GetOverstrike() const { return this->overstrike; }
    /// Left or Right; Center is refused
    void SetInitialCursorPos(int pos);
    void SetAutoScroll(bool b) { this->autoScroll = b; }
    bool GetAutoScroll() const { return this->autoScroll; }
    void SetFileMode(bool b) { this->fileMode = b; }
    bool GetFileMode() const { return this->fileMode; }
    void SetPassword(bool b) { this->password = b; }
    bool GetPassword() const { return this->password; }
    /// when not empty, only these characters are accepted
    void SetAllowedChars(const char* chars) { this->allowedChars = chars ? chars : ""; }
    void SetCursorBrush(const char* name) { this->cursorBrush.SetName(name); }
    int GetMaxLength() const;
    /// a new, empty line editor of that buffer size
    void CreateLineEditor(int size);
    zEditLine* GetLineEditor() const { return this->lineEditor.get(); }
    /// the shown text: the content, or one "*" per character
    zString GetDisplayText() const;
    int GetVisibleFirst() const { return this->visibleFirst; }
    int GetVisibleLast() const { return this->visibleLast; }
    /// the shown part around the cursor for a text area of width W
    void UpdateVisibleRange(float W);

protected:
    ~zGuiTextEntry() override;

private:
    bool mouseOver;
    bool active;
    bool justActivated;
    bool fileMode;
    bool password;
    std::unique_ptr<zEditLine> lineEditor;
    zString emptyText;
    zGuiBrush cursorBrush;
    bool overstrike;
    int initialCursorPos;
    bool autoScroll;
    int visibleFirst;
    int visibleLast;
    zString allowedChars;
};
