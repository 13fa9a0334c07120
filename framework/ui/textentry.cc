//------------------------------------------------------------------------------
//  textentry.cc
//------------------------------------------------------------------------------
#include "framework/ui/textentry.h"
#include <cstring>
#include "engine/scene/ztransformnode.h"
#include "engine/util/zeditline.h"
#include "engine/util/zvariant.h"
#include "foundation/core/debug.h"
#include "framework/input2/key.h"
#include "framework/locale/localeserver.h"
#include "framework/ui/label.h"
#include "framework/ui/textlabel.h"

namespace UI
{
// Lets the user edit one line of text, or in mapping mode pick a key, and shows the result in a
// child text label. Gaining the focus starts an edit and losing it ends one; in between, OnChar
// and OnKeyDown change the line editor, and RefreshDisplay passes its content to the label. With
// panning on, UpdatePanning keeps the range visibleStart to visibleEnd around the cursor and shows
// only that slice, and PlaceCursor sets the cursor against it. The stored text steps in whenever
// the editor is empty. The line editor holds the content, so it has to change before the display
// is refreshed.
FoundationImplementClass(UI::TextEntry, UI::Control);

namespace
{
// Size of the line editor until SetBufferSize replaces it.
const int DefaultBufferSize = 48;

/// the byte offset of a character of a UTF-8 text
int
ByteOfChar(const zString& s, int charIndex)
{
    // Steps over one lead byte and then its continuation bytes, which have the form 10xxxxxx. In
    // "aéb", with the bytes 61 C3 A9 62, character 2 starts at byte 3. An index past the end gives
    // the length, and one of 0 or less gives 0.
    const char* p = s.Get();
    const int len = (int)s.Length();
    int b = 0;
    for (int c = 0; c < charIndex && b < len; c++)
    {
        b++;
        while (b < len && 0x80 == ((unsigned char)p[b] & 0xC0))
        {
            b++;
        }
    }
    return b;
}

// Counts the bytes that are not continuation bytes, so the four bytes of "aéb" count as 3
// characters.
int
NumChars(const zString& s)
{
    int n = 0;
    for (const char* p = s.Get(); *p; p++)
    {
        if (0x80 != ((unsigned char)*p & 0xC0))
        {
            n++;
        }
    }
    return n;
}

/// the part [from, to) of a text, counted in characters
zString
Slice(const zString& s, int from, int to)
{
    const int b0 = ByteOfChar(s, from);
    const int b1 = ByteOfChar(s, to);
    zString part;
    // An empty or reversed range gives an empty string, as does one that lies behind the end of
    // the text.
    if (b1 > b0)
    {
        part.Set(s.Get() + b0, b1 - b0);
    }
    return part;
}

/// a typed code-page byte as UTF-8
zString
CharAsUtf8(unsigned char c)
{
    // The second byte ends the string, so a typed 0 gives an empty text.
    char raw[2] = { (char)c, 0 };
    zString s(raw);
    s.ANSItoUTF8();
    return s;
}

// Without an open locale server the id itself is returned, so a text is still shown.
zString
Localized(const zString& id)
{
    if (Locale::LocaleServer::HasInstance() && Locale::LocaleServer::Instance()->IsOpen())
    {
        return Locale::LocaleServer::Instance()->GetLocaleText(id);
    }
    return id;
}
} // namespace

//------------------------------------------------------------------------------
TextEntry::TextEntry() :
    mapping(false),
    textPanning(false),
    editing(false),
    editStartedThisFrame(false),
    fileNameChars(false),
    passwordMode(false),
    showCursor(true),
    mappedKey(0),
    lineEditor(new zEditLine(DefaultBufferSize)),
    overstrike(false),
    initialCursorPos(CursorAtEnd),
    visibleStart(0),
    visibleEnd(0)
{
}

TextEntry::~TextEntry()
{
}

//------------------------------------------------------------------------------
void
TextEntry::OnCreate(Element* parent)
{
    // The search below asks for child elements by node name, so the base class has to create them
    // first.
    Control::OnCreate(parent);
    zTransformNode* node = this->GetGfxNode();
    for (zRoot* child = node->GetHead(); child; child = child->GetSucc())
    {
        zSceneNode* sn = (zSceneNode*)child;
        if (!IsTransformNode(sn) || !sn->HasAttr("osGui"))
        {
            continue;
        }
        const zString type = NodeType(sn);
        Element* e = this->FindChildElement(child->GetName());
        // The first matching child of each kind is taken and later ones are ignored. Both the node
        // type and the element's class have to fit before the cast.
        if (!this->textLabel.isvalid() && type == "TextLabel" && e && e->IsA(TextLabel::RTTI))
        {
            this->textLabel = (TextLabel*)e;
        }
        else if (!this->textCursor.isvalid() && type == "Label" && e && e->IsA(Label::RTTI))
        {
            this->textCursor = (Label*)e;
        }
    }
    if (!this->textLabel.isvalid())
    {
        this->textLabel = (TextLabel*)this->StandInFor(TextLabel::RTTI, "text");
    }
    // Panning and cursor placement measure a single line, so the label must not wrap.
    this->textLabel->SetWordBreak(false);
    if (this->textCursor.isvalid())
    {
        // The cursor stays hidden until the entry gains the focus.
        this->textCursor->SetVisible(false);
    }
    zRoot* active = node->Find("active");
    if (active && IsTransformNode((zSceneNode*)active))
    {
        this->activeNode = (zTransformNode*)active;
    }

    this->charRestrictionSet = this->GetNodeAttr(node, "osGuiCharRestrictionSet", zVariant::String).GetString();
    this->passwordMode = this->GetNodeAttr(node, "osGuiPasswordMode", zVariant::Bool).GetBool();
    this->textPanning = this->GetNodeAttr(node, "osGuiTextPanning", zVariant::Bool).GetBool();
    // This has to come before the text is set, because SetText takes a different path in mapping
    // mode.
    this->SetMapping(this->GetNodeAttr(node, "osGuiMapping", zVariant::Bool).GetBool());

    if (this->mapping)
    {
        // A key stored by SetMappedKey before creation gets its name shown here; 0 means no key
        // and an empty text.
        this->SetText(this->mappedKey ? Input2::Key::ToString((Input2::Key::Code)this->mappedKey) : zString());
        this->text = this->lineEditor->GetContentUTF8();
    }
    else
    {
        this->text = this->textLabel->GetText();
        if (this->textLabel->IsLocalized())
        {
            // The label's text may be an id, so it is translated once here, before it becomes
            // editable content.
            this->text = Localized(this->text);
        }
        this->SetText(this->text);
    }
    // From now on the label receives finished or typed text, which must not be looked up as an id.
    this->textLabel->SetLocalize(false);
}

void
TextEntry::OnDestroy()
{
    this->textLabel = 0;
    this->textCursor = 0;
    this->activeNode.invalidate();
    this->allowedKeys.Clear();
    Control::OnDestroy();
}

//------------------------------------------------------------------------------
void
TextEntry::OnFrame()
{
    if (this->IsVisible())
    {
        if (this->editing && this->showCursor && this->textCursor.isvalid())
        {
            this->PlaceCursor();
        }
        // The node is touched only when it differs from the editing state, so an unchanged entry
        // is not marked dirty in each frame.
        if (this->activeNode.isvalid() && this->activeNode->IsActive() != this->editing)
        {
            this->activeNode->SetActive(this->editing);
            this->SetDirty();
        }
        // Until this point Return and Escape are passed on instead of ending the edit, so the key
        // press that opened the entry does not close it at once.
        this->editStartedThisFrame = false;
    }
    else if (this->editing)
    {
        // An entry hidden during an edit ends it here, in its next frame.
        this->SetActive(false);
    }
    Control::OnFrame();
}

//------------------------------------------------------------------------------
void
TextEntry::SetActive(bool on)
{
    // Does not set the editing flag itself: that happens in OnFocusGained and OnFocusLost, so the
    // flag follows the focus. Switching on an entry that is already being edited changes nothing
    // and sends no second event.
    if (on)
    {
        if (!this->editing)
        {
            this->SetFocus();
            this->PutEvent("UI_TE_EDIT");
        }
    }
    else if (this->HasFocus())
    {
        this->ReleaseFocus();
    }
    else if (this->editing)
    {
        // the focus went elsewhere without telling
        this->OnFocusLost();
    }
}

void
TextEntry::OnFocusGained()
{
    this->editing = true;
    this->editStartedThisFrame = true;
    // Kept so that Escape can put this content back.
    this->textBeforeEdit = this->lineEditor->GetContentUTF8();
    const int len = this->lineEditor->GetMaxValidCursorPos();
    switch (this->initialCursorPos)
    {
    case CursorAtStart: this->lineEditor->SetCursorPos(0); break;
    case CursorAtEnd: this->lineEditor->SetCursorPos(len); break;
    // The division rounds down: with a last valid position of 5 the cursor starts at 2.
    case CursorInMiddle: this->lineEditor->SetCursorPos(len / 2); break;
    default: z_error("Invalid initialCursorPos: %d", this->initialCursorPos);
    }
    if (this->textCursor.isvalid())
    {
        this->textCursor->SetVisible(this->showCursor);
    }
    if (this->textPanning)
    {
        // The cursor has just jumped, so the visible slice has to follow it.
        this->UpdatePanning();
    }
}

void
TextEntry::OnFocusLost()
{
    this->editing = false;
    if (this->textCursor.isvalid())
    {
        this->textCursor->SetVisible(false);
    }
    // A field that was cleared and then left goes back to the stored text.
    this->RestoreTextIfEmpty();
}

void
TextEntry::RestoreTextIfEmpty()
{
    if (this->lineEditor->IsEmpty())
    {
        this->lineEditor->SetContentUTF8(this->text);
        // The old slice start belongs to the previous content and could lie behind the end of the
        // new one.
        this->visibleStart = 0;
        this->RefreshDisplay();
    }
}

//------------------------------------------------------------------------------
bool
TextEntry::OnLeftButtonDown(const vector2& p)
{
    if (this->Inside(p))
    {
        // The click is only reported. Editing starts with the focus, for example through
        // SetActive(true).
        this->PutEvent("UI_TE_LEFTCLICK");
    }
    return false;
}

bool
TextEntry::OnChar(unsigned char c)
{
    // In mapping mode the key is taken in OnKeyDown, so its character must not reach the editor as
    // well.
    if (!this->editing || this->mapping)
    {
        return false;
    }
    if (this->charRestrictionSet.IsValid())
    {
        // The typed byte is in the code page while the set is UTF-8, so it is converted before the
        // search. The test for an empty text is needed because strstr finds an empty string in any
        // set.
        const zString typed = CharAsUtf8(c);
        if (typed.IsEmpty() || !strstr(this->charRestrictionSet.Get(), typed.Get()))
        {
            // A character outside the set counts as handled, so it is dropped here and not offered
            // elsewhere.
            return true;
        }
    }
    // Set before each insertion, because SetBufferSize may have replaced the editor without
    // carrying this mode over.
    this->lineEditor->SetFileMode(this->fileNameChars);
    // The display and the event follow only if the editor took the character; the key counts as
    // handled either way.
    if (this->lineEditor->InsertChar(c))
    {
        this->RefreshDisplay();
        this->PutEvent("UI_TE_CHAR");
    }
    return true;
}

bool
TextEntry::OnKeyDown(int key)
{
    using namespace Input2;
    if (!this->editing)
    {
        return false;
    }
    if (this->mapping)
    {
        // An empty list allows every key. Escape is then mapped like any other, and it cancels
        // only when a list is set that leaves it out.
        bool allowed = this->allowedKeys.IsEmpty();
        for (IndexT i = 0; i < this->allowedKeys.Size() && !allowed; i++)
        {
            allowed = (this->allowedKeys[i] == key);
        }
        if (allowed)
        {
            this->ShowKeyName(key);
            // The key is stored before the event goes out, so a receiver can already read it.
            this->mappedKey = key;
            this->SetActive(false);
            this->PutEvent("UI_TE_ENDEDIT");
        }
        else if (Key::Escape == key)
        {
            // Leaves the mapped key as it was, yet sends the same event as a successful choice.
            this->SetActive(false);
            this->PutEvent("UI_TE_ENDEDIT");
        }
        else
        {
            // The entry stays in editing and waits for another key.
            this->PutEvent("UI_TE_INVALIDKEY");
        }
        return true;
    }
    zEditLine* ed = this->lineEditor.get();
    switch (key)
    {
    case Key::Back:
        ed->Backspace();
        this->RefreshDisplay();
        return true;
    case Key::Return:
        if (this->editStartedThisFrame)
        {
            return false;
        }
        // The stored text is put back before the event, so a receiver reads the final content.
        this->RestoreTextIfEmpty();
        this->SetActive(false);
        this->PutEvent("UI_TE_ENDEDIT");
        return true;
    case Key::Escape:
        if (this->editStartedThisFrame)
        {
            return false;
        }
        // the edit is undone
        ed->SetContentUTF8(this->textBeforeEdit);
        this->visibleStart = 0;
        this->RefreshDisplay();
        this->RestoreTextIfEmpty();
        this->SetActive(false);
        this->PutEvent("UI_TE_CANCELEDIT");
        return true;
    case Key::End:
        // The cursor keys leave the switch by break and pan below. Keys that change the content
        // return earlier, because RefreshDisplay has already done the panning for them.
        ed->CursorEnd();
        break;
    case Key::Home:
        ed->SetCursorPos(0);
        break;
    case Key::Left:
        ed->CursorLeft();
        break;
    case Key::Right:
        ed->CursorRight();
        break;
    case Key::Insert:
        ed->ToggleOverstrike();
        return true;
    case Key::Delete:
        ed->Delete();
        this->RefreshDisplay();
        return true;
    default:
        // Other keys are left to whoever handles them next.
        return false;
    }
    if (this->textPanning)
    {
        this->UpdatePanning();
    }
    return true;
}

//------------------------------------------------------------------------------
zString
TextEntry::GetText() const
{
    // While the editor is empty the stored text stands in, also on the display during an edit:
    // with "Name" stored, erasing everything shows "Name" again.
    return this->lineEditor->IsEmpty() ? this->text : this->lineEditor->GetContentUTF8();
}

zString
TextEntry::GetDisplayText() const
{
    return this->passwordMode ? this->GetMaskedText() : this->GetText();
}

zString
TextEntry::GetMaskedText() const
{
    zString masked;
    // One star per character, not per byte, so "aé" gives two stars and a cursor position counted
    // in characters fits the masked text as well.
    const int n = NumChars(this->GetText());
    for (int i = 0; i < n; i++)
    {
        masked.Append("*");
    }
    return masked;
}

void
TextEntry::ShowKeyName(int key)
{
    // Changes only what is shown; the callers store mappedKey themselves.
    this->lineEditor->SetContentUTF8(Localized(Input2::Key::ToString((Input2::Key::Code)key)));
    this->textLabel->SetText(this->GetDisplayText());
}

void
TextEntry::SetText(const zString& t)
{
    if (this->mapping)
    {
        if (t.IsValid())
        {
            this->lineEditor->SetContentUTF8(Localized(t));
            this->textLabel->SetText(this->GetDisplayText());
            // The key is looked up by the name as given, not by its translation.
            this->mappedKey = Input2::Key::FromString(t);
        }
        else
        {
            this->textLabel->SetText(t);
            this->mappedKey = 0;
        }
        return;
    }
    this->lineEditor->SetContentUTF8(t);
    const int len = NumChars(this->GetDisplayText());
    // Without this limit UpdatePanning would take a shorter new text for one that was shortened by
    // deleting. With an end of 20 and a new text of 5 characters the end becomes 5.
    if (this->visibleEnd > len)
    {
        this->visibleEnd = len;
    }
    this->visibleStart = 0;
    this->RefreshDisplay();
}

void
TextEntry::SetDefaultText(const zString& t)
{
    // The stored text stands in for an empty editor, so it must not be empty itself. The label is
    // not refreshed here.
    z_assert_as(!t.IsEmpty(), "!text.IsEmpty()");
    this->text = t;
}

void
TextEntry::SetBufferSize(int size)
{
    z_assert(size > 0);
    // The content is read out first, because replacing the editor destroys the old one; the new
    // editor then needs content and overstrike set again.
    const zString content = this->lineEditor->GetContentUTF8();
    this->lineEditor.reset(new zEditLine(size));
    this->lineEditor->SetContentUTF8(content);
    this->lineEditor->SetOverstrike(this->overstrike);
}

int
TextEntry::GetBufferSize() const
{
    return this->lineEditor->GetBufferSize();
}

void
TextEntry::SetOverstrike(bool b)
{
    // The flag is kept here too, so that SetBufferSize and CopyFrom can hand it to another editor.
    this->overstrike = b;
    this->lineEditor->SetOverstrike(b);
}

void
TextEntry::SetTextPanning(bool b)
{
    this->textPanning = b;
    // Before creation there is no label yet, so only the flag is stored.
    if (this->textLabel.isvalid())
    {
        this->RefreshDisplay();
    }
}

void
TextEntry::SetShowCursor(bool b)
{
    this->showCursor = b;
    // Outside an edit the cursor stays hidden; OnFocusGained applies the flag later.
    if (this->editing && this->textCursor.isvalid())
    {
        this->textCursor->SetVisible(b);
    }
}

void
TextEntry::SetCursorBlinking(double period)
{
    if (this->textCursor.isvalid())
    {
        this->textCursor->SetBlinking(true);
        this->textCursor->SetBlinkPeriod(period);
    }
}

void
TextEntry::SetMapping(bool b)
{
    this->mapping = b;
    if (b)
    {
        this->SetShowCursor(false);
    }
    else
    {
        this->mappedKey = 0;
    }
}

void
TextEntry::SetMappedKey(int key)
{
    // Before creation or outside mapping mode only the number is stored; OnCreate shows its name
    // if mapping is on by then.
    if (this->mapping && this->textLabel.isvalid())
    {
        this->ShowKeyName(key);
    }
    this->mappedKey = key;
}

// This setter and the four below go straight to the label, so they may be called only once
// OnCreate has found or made one.
void TextEntry::SetTypeFace(const zString& t) { this->textLabel->SetTypeFace(t); }
void TextEntry::SetFontHeight(int h) { this->textLabel->SetFontHeight(h); }
void TextEntry::SetWeight(int w) { this->textLabel->SetWeight(w); }
void TextEntry::SetUnderline(bool b) { this->textLabel->SetUnderline(b); }
void TextEntry::SetTextColor(const vector4& c) { this->textLabel->SetColor(c); }

//------------------------------------------------------------------------------
void
TextEntry::RefreshDisplay()
{
    if (this->textPanning)
    {
        this->UpdatePanning();
    }
    else
    {
        this->textLabel->SetText(this->GetDisplayText());
    }
}

int
TextEntry::DisplayCursor() const
{
    // one code-page byte is one character
    return this->lineEditor->GetCursorPos();
}

/**
    Positions here count characters of the display text; the label
    measures slices of it.
*/
void
TextEntry::UpdatePanning()
{
    TextLabel* label = this->textLabel.get();
    const zString display = this->GetDisplayText();
    // The label measures its own text, so it has to hold the whole display text while the widths
    // below are taken; the slice replaces it at the end.
    label->SetText(display);
    const int len = NumChars(display);
    int cursor = this->DisplayCursor();
    const rectangle& r = label->GetScreenRect();
    const vector4 border = label->GetBorder();
    const float left = r.vmin.x + border.x;
    const float right = r.vmax.x - border.y;
    auto width = [&](int from, int to) {
        if (to <= from)
        {
            return 0.0f;
        }
        return label->GetTextExtent(false, ByteOfChar(display, from), ByteOfChar(display, to)).x;
    };
    // The slice is kept between calls, so the text does not shift while the cursor moves inside
    // the visible part.
    int& start = this->visibleStart;
    int& end = this->visibleEnd;
    if (len < end)
    {
        // the text got shorter: the slice follows it and widens to the left
        end = len;
        if (end < cursor)
        {
            cursor = end;
        }
        // With characters 10 wide and room for 55, the slice 3..8 of a text cut to 7 becomes 3..7
        // and then widens to 2..7, which is 50 wide; one more would need 60.
        while (start > 0 && left + width(start - 1, end) < right)
        {
            start--;
        }
    }
    else if (width(0, len) > right - left)
    {
        if (cursor < start)
        {
            // The cursor left the slice to the left: the slice now begins at the cursor and is cut
            // from the right until it fits. In the same measures, 8 characters and a cursor at 1
            // give 1..8 and then 1..6.
            start = cursor;
            end = len;
            while (start < end && width(start, end) > right - left)
            {
                end--;
            }
        }
        else if (cursor > end)
        {
            // The cursor left the slice to the right: the slice ends at the cursor and its start
            // moves up. A cursor at 8 gives 0..8 and then 3..8. The loop leaves at least one
            // character, even if that one is too wide.
            end = cursor;
            while (start + 1 < end && width(start, end) > right - left)
            {
                start++;
            }
        }
        else if (width(start, end) > right - left)
        {
            // a character typed inside the slice: keep the cursor in view
            while (start + 1 < end && width(start, end) > right - left)
            {
                // Cuts behind the cursor first and moves the start only when the slice already
                // ends at the cursor.
                if (end > cursor)
                {
                    end--;
                }
                else
                {
                    start++;
                }
            }
        }
    }
    else
    {
        // The whole text fits, so nothing is cut off.
        start = 0;
        end = len;
    }
    // The order matters: the end is limited to the text before the start is limited to the end,
    // which gives 0 <= start <= end <= len for the slice.
    if (start < 0)
    {
        start = 0;
    }
    if (end > len)
    {
        end = len;
    }
    if (start > end)
    {
        start = end;
    }
    label->SetText(Slice(display, start, end));
}

/**
    The cursor's centre lies behind the text up to the cursor, on the
    line of the label's vertical alignment.
*/
void
TextEntry::PlaceCursor()
{
    z_assert2(this->textCursor.isvalid(), "TextEntry: No Textcursor present, can't calculate cursor position!");
    TextLabel* label = this->textLabel.get();
    const zString shown = label->GetText();
    int chars = this->DisplayCursor();
    if (this->textPanning)
    {
        // With panning the label holds only the slice, so the position is taken from its start: a
        // cursor at 8 with a slice from 3 is 5 characters in.
        chars -= this->visibleStart;
    }
    const int count = (chars > 0) ? ByteOfChar(shown, chars) : 0;
    const rectangle r = label->GetScreenRect();
    const rectangle c = this->textCursor->GetScreenRect();
    const vector4 b = label->GetBorder();
    const float textWidth = shown.IsEmpty() ? 0.0f : label->GetTextExtent(false, 0, -1).x;
    float x = 0.0f;
    switch (label->GetHAlignment())
    {
    case Util::TextUtil::Left: x = r.vmin.x + b.x; break;
    case Util::TextUtil::Right: x = r.vmax.x - b.y - textWidth; break;
    case Util::TextUtil::Center:
        x = ((r.vmin.x + b.x) + (r.vmax.x - b.y)) * 0.5f;
        if (!this->GetText().IsEmpty())
        {
            // Moves from the middle of the label to where the text begins; without a text the
            // cursor stays in the middle.
            x -= textWidth * 0.5f;
        }
        break;
    default: z_error("No Valid Alignment set!");
    }
    if (count > 0)
    {
        // Adds the width of the text before the cursor. For four characters 10 wide, centred in
        // 0..100, the text begins at 50 - 20 = 30, and a cursor after two of them lies at 50.
        x += label->GetTextExtent(false, 0, count).x;
    }
    float y = 0.0f;
    const float ch = c.vmax.y - c.vmin.y;
    switch (label->GetVAlignment())
    {
    // The position is the cursor's centre, so half its height keeps it inside the edge. The border
    // holds the top inset in z and the bottom one in w.
    case Util::TextUtil::Bottom: y = r.vmax.y - b.w - ch * 0.5f; break;
    case Util::TextUtil::Top: y = r.vmin.y + b.z + ch * 0.5f; break;
    case Util::TextUtil::VCenter:
    // layouts name the vertical centre "Center" as well
    case Util::TextUtil::Center: y = ((r.vmin.y + b.z) + (r.vmax.y - b.w)) * 0.5f; break;
    default: z_error("No Valid Alignment set!");
    }
    this->textCursor->SetScreenPosition(vector2(x, y));
}

//------------------------------------------------------------------------------
void
TextEntry::CopyFrom(Element* target)
{
    Control::CopyFrom(target);
    z_assert_as(target->IsA(TextEntry::RTTI), "target->IsA(UI::TextEntry::RTTI)");
    TextEntry* t = (TextEntry*)target;
    t->fileNameChars = this->fileNameChars;
    t->passwordMode = this->passwordMode;
    // an entry that never had a stored text copies as it is
    t->text = this->text;
    t->SetOverstrike(this->overstrike);
    t->initialCursorPos = this->initialCursorPos;
    t->SetTextPanning(this->textPanning);
    t->charRestrictionSet = this->charRestrictionSet;
    // The name appears only if the target itself is in mapping mode; this method does not copy
    // that mode.
    t->SetMappedKey(this->mappedKey);
    t->allowedKeys = this->allowedKeys;
}
} // namespace UI
