// Text entries: typing through the input server into the line editor,
// the restriction set and the file-name filter, ending and cancelling an
// edit, password mode, key mapping, panning and the cursor quad.
#include "framework/input2/key.h"
#include "framework/ui/label.h"
#include "framework/ui/textentry.h"
#include "framework/ui/textlabel.h"
#include "engine/util/zeditline.h"
#include "uicontrolfixture.h"

using namespace UiControlTest;
using Input2::Key::Code;
namespace Key = Input2::Key;

namespace
{
std::string
TextLabelAttrs(const char* text, const char* hAlign = "Left")
{
    return Str("osGuiText", text) + Bool("osGuiLocalize", false) + Bool("osGuiWordBreak", false) +
           Bool("osGuiShowBackground", false) + Str("osGuiTypeFace", "Arial") + Str("osGuiFilePath", "") +
           ".setintattr \"osGuiHeight\" 24\n" + Str("osGuiWeight", "Normal") + Bool("osGuiItalic", false) +
           Bool("osGuiUnderline", false) + Bool("osGuiAntiAliased", true) + Str("osGuiHAlignment", hAlign) +
           Str("osGuiVAlignment", "VCenter") + ".setvector4attr \"osGuiColor\" 1 1 1 1\n" +
           ".setfloatattr \"osGuiAlpha\" 1\n";
}

/// a text entry of width w: its text label, a cursor quad and the "active" node
std::string
EntryLayout(const char* text = "", float w = 3.0f, const std::string& attrs = "", const char* restrict = "",
            bool password = false, bool panning = false, bool mapping = false)
{
    std::string label = El("TextLabel", "text", 0, 0, w, 0.4f,
                           "new ztransformnode normal\nsel normal\n" + Skin("quad") + "sel ..\n", TextLabelAttrs(text));
    std::string cursor = El("Label", "cursor", 0, 0, 0.02f, 0.3f, Skin());
    std::string entryAttrs = Str("osGuiCharRestrictionSet", restrict) + Bool("osGuiPasswordMode", password) +
                             Bool("osGuiTextPanning", panning) + Bool("osGuiMapping", mapping) + attrs;
    return Layout(El("TextEntry", "entry", 0, 0, w, 0.4f,
                     "new ztransformnode active\nsel active\n.setactive false\nsel ..\n" + label + cursor, entryAttrs));
}

class UiTextEntries : public UiControls
{
protected:
    /// layouts are shared by name: each different one gets a name of its own
    UI::TextEntry* OpenEntry(const std::string& layout, const char* name = "entry")
    {
        this->window = this->Open(name, layout);
        UI::Element* e = this->window->GetCanvas()->FindChildElement("entry");
        EXPECT_TRUE(e && e->IsA(UI::TextEntry::RTTI));
        return (UI::TextEntry*)e;
    }
    void TearDown() override
    {
        if (this->window.isvalid() && this->window->IsOpen())
            this->window->Close();
        this->window = 0;
        UiControls::TearDown();
    }
    void PressKey(Code k)
    {
        Input2::InputEvent e(Input2::InputEvent::KeyDown);
        e.SetKey(k);
        this->input->PutEvent(e);
    }
    void Type(const std::string& bytes)
    {
        for (unsigned char c : bytes)
        {
            Input2::InputEvent e(Input2::InputEvent::Character);
            e.SetChar(c);
            this->input->PutEvent(e);
        }
    }
    /// editing starts; one frame passes so that Return and Escape count
    void Edit(UI::TextEntry* e)
    {
        e->SetActive(true);
        this->Frame(this->time += 0.02);
    }
    std::string Shown(UI::TextEntry* e) { return e->GetTextLabel()->GetText().Get(); }
    /// the number of events of a name in a log
    static int Count(const std::string& log, const std::string& name)
    {
        int n = 0;
        for (size_t p = log.find(name + "<"); p != std::string::npos; p = log.find(name + "<", p + 1))
            n++;
        return n;
    }

    Ptr<LogWindow> window;
    double time = 0.0;
};
} // namespace

TEST_F(UiTextEntries, TypingIntoTheLineEditor)
{
    UI::TextEntry* e = this->OpenEntry(EntryLayout("Name"));
    EXPECT_EQ("Name", this->Shown(e));
    EXPECT_FALSE(e->GetTextCursor()->GetOwnVisible());
    // not editing: characters are not taken
    this->Type("x");
    EXPECT_STREQ("Name", e->GetText().Get());
    this->Edit(e);
    EXPECT_EQ("UI_TE_EDIT<entry ", this->window->Take());
    EXPECT_TRUE(e->IsEditing());
    EXPECT_TRUE(e->GetTextCursor()->GetOwnVisible());
    EXPECT_TRUE(((zTransformNode*)e->GetGfxNode()->Find("active"))->IsActive());
    // 48 characters into a 48-byte buffer: 47 stay, the 48th is refused
    for (int i = 0; i < 4; i++)
        this->PressKey(Key::Back);
    this->Type(std::string(48, 'q'));
    EXPECT_EQ(std::string(47, 'q'), e->GetText().Get());
    EXPECT_EQ(std::string(47, 'q'), this->Shown(e));
    EXPECT_EQ(47, Count(this->window->Take(), "UI_TE_CHAR"));
    // Back and Delete show their result at once
    this->PressKey(Key::Back);
    this->PressKey(Key::Home);
    this->PressKey(Key::Delete);
    EXPECT_EQ(std::string(45, 'q'), this->Shown(e));
    this->PressKey(Key::Return);
    EXPECT_FALSE(e->IsEditing());
    EXPECT_EQ("UI_TE_ENDEDIT<entry ", this->window->Take());
    this->Frame(this->time += 0.02);
    EXPECT_FALSE(((zTransformNode*)e->GetGfxNode()->Find("active"))->IsActive());
    EXPECT_FALSE(e->GetTextCursor()->GetOwnVisible());
}

TEST_F(UiTextEntries, RestrictionSetAndFileNameFilter)
{
    const struct
    {
        const char* restrict;
        bool fileNameChars;
        const char* typed;
        const char* text;
        int chars;
    } cases[] = {
        // letters swallowed without an event, digits taken and reported
        { "0123456789", false, "a1b2", "12", 2 },
        { "\xc3\xa4" "b", false, "\xe4" "ab", "\xc3\xa4" "b", 2 },
        // the filter refuses a leading blank and the path characters; no event for them
        { "", true, " a/b.c:d", "abcd", 4 },
        { "", false, " a/b", " a/b", 4 },
        // control bytes are never taken
        { "", false, "a\tb", "ab", 2 },
    };
    int n = 0;
    for (const auto& c : cases)
    {
        const std::string name = "entry" + std::to_string(n++);
        UI::TextEntry* e = this->OpenEntry(EntryLayout("", 3.0f, "", c.restrict), name.c_str());
        e->SetFileNameChars(c.fileNameChars);
        this->Edit(e);
        this->window->Take();
        this->Type(c.typed);
        EXPECT_STREQ(c.text, e->GetText().Get()) << c.typed;
        EXPECT_EQ(c.text, this->Shown(e)) << c.typed;
        // each taken character is announced, and nothing else
        std::string expected;
        for (int i = 0; i < c.chars; i++)
        {
            expected += "UI_TE_CHAR<entry ";
        }
        EXPECT_EQ(expected, this->window->Take()) << c.typed;
        EXPECT_TRUE(e->IsEditing()) << c.typed;
        this->window->Close();
    }
}

TEST_F(UiTextEntries, EndingAndCancellingAnEdit)
{
    UI::TextEntry* e = this->OpenEntry(EntryLayout("Player"), "player");
    // Return and Escape in the frame the edit started are not used
    e->SetActive(true);
    this->PressKey(Key::Return);
    this->PressKey(Key::Escape);
    EXPECT_TRUE(e->IsEditing());
    this->Frame(this->time += 0.02);
    this->Type("s");
    EXPECT_STREQ("Players", e->GetText().Get());
    // Escape undoes the edit
    this->PressKey(Key::Escape);
    EXPECT_FALSE(e->IsEditing());
    EXPECT_STREQ("Player", e->GetText().Get());
    EXPECT_EQ("Player", this->Shown(e));
    EXPECT_EQ("UI_TE_EDIT<entry UI_TE_CHAR<entry UI_TE_CANCELEDIT<entry ", this->window->Take());
    // ending with an empty buffer shows the stored text again
    this->Edit(e);
    for (int i = 0; i < 6; i++)
        this->PressKey(Key::Back);
    EXPECT_TRUE(e->GetLineEditor()->IsEmpty());
    this->PressKey(Key::Return);
    EXPECT_EQ("Player", this->Shown(e));
    EXPECT_TRUE(e->GetLineEditor()->GetContentUTF8() == "Player");
    // an entry that becomes invisible stops editing
    this->Edit(e);
    e->SetVisible(false);
    this->Frame(this->time += 0.02);
    EXPECT_FALSE(e->IsEditing());
    EXPECT_FALSE(e->HasFocus());
    // another element taking the focus ends it as well
    e->SetVisible(true);
    this->Edit(e);
    this->window->GetCanvas()->SetFocus();
    EXPECT_FALSE(e->IsEditing());
}

TEST_F(UiTextEntries, CursorStartsWherePlacedAndFollowsTheText)
{
    UI::TextEntry* e = this->OpenEntry(EntryLayout("abcde"), "abcde");
    const struct
    {
        int initial;
        int cursor;
    } cases[] = { { 1, 0 }, { 2, 5 }, { 3, 2 } };
    for (const auto& c : cases)
    {
        e->SetInitialCursorPos(c.initial);
        this->Edit(e);
        EXPECT_EQ(c.cursor, e->GetLineEditor()->GetCursorPos()) << c.initial;
        e->SetActive(false);
    }
    e->SetInitialCursorPos(4);
    EXPECT_DEATH(e->SetActive(true), "Invalid initialCursorPos: 4");
    // the cursor quad stands behind the text up to the cursor
    e->SetInitialCursorPos(1);
    this->Edit(e);
    const float left = e->GetTextLabel()->GetScreenRect().vmin.x;
    const float atStart = e->GetTextCursor()->GetScreenPosition().x;
    EXPECT_NEAR(left, atStart, 0.01f);
    this->PressKey(Key::End);
    this->Frame(this->time += 0.02);
    const float atEnd = e->GetTextCursor()->GetScreenPosition().x;
    EXPECT_NEAR(left + e->GetTextLabel()->GetTextExtent(false, 0, -1).x, atEnd, 0.01f);
    EXPECT_GT(atEnd, atStart + 0.05f);
    this->PressKey(Key::Left);
    this->Frame(this->time += 0.02);
    EXPECT_LT(e->GetTextCursor()->GetScreenPosition().x, atEnd);
    EXPECT_NEAR(e->GetTextLabel()->GetScreenPosition().y, e->GetTextCursor()->GetScreenPosition().y, 0.01f);
}

TEST_F(UiTextEntries, PasswordShowsOneStarPerCharacter)
{
    UI::TextEntry* e = this->OpenEntry(EntryLayout("", 3.0f, "", "", true), "password");
    this->Edit(e);
    this->Type("\xe4" "b");
    EXPECT_STREQ("\xc3\xa4" "b", e->GetText().Get());
    EXPECT_EQ("**", this->Shown(e));
    EXPECT_STREQ("**", e->GetMaskedText().Get());
    e->SetPasswordMode(false);
    EXPECT_STREQ("\xc3\xa4" "b", e->GetDisplayText().Get());
}

TEST_F(UiTextEntries, KeyMapping)
{
    UI::TextEntry* e = this->OpenEntry(EntryLayout("", 3.0f, "", "", false, false, true), "mapping");
    EXPECT_TRUE(e->GetMapping());
    EXPECT_FALSE(e->GetShowCursor());
    EXPECT_EQ(0, e->GetMappedKey());
    // any key is captured, its name shown
    this->Edit(e);
    this->window->Take();
    this->Type("x");
    EXPECT_EQ("", this->window->Take());
    this->PressKey(Key::Shift);
    EXPECT_EQ(Key::Shift, e->GetMappedKey());
    EXPECT_EQ(Key::ToString(Key::Shift).Get(), this->Shown(e));
    EXPECT_FALSE(e->IsEditing());
    EXPECT_EQ("UI_TE_ENDEDIT<entry ", this->window->Take());
    // only allowed keys: Escape ends and keeps the old key, F1 is refused
    Util::Array<int> keys;
    keys.Append(Key::Return);
    keys.Append(Key::Space);
    e->SetAllowedKeys(keys);
    this->Edit(e);
    this->window->Take();
    this->PressKey(Key::F1);
    EXPECT_EQ("UI_TE_INVALIDKEY<entry ", this->window->Take());
    EXPECT_TRUE(e->IsEditing());
    this->PressKey(Key::Escape);
    EXPECT_EQ("UI_TE_ENDEDIT<entry ", this->window->Take());
    EXPECT_EQ(Key::Shift, e->GetMappedKey());
    this->Edit(e);
    this->PressKey(Key::Space);
    EXPECT_EQ(Key::Space, e->GetMappedKey());
    EXPECT_EQ("Space", this->Shown(e));
    // by name and by code
    e->SetText("F5");
    EXPECT_EQ(Key::F5, e->GetMappedKey());
    e->SetMappedKey(Key::Delete);
    EXPECT_EQ("Delete", this->Shown(e));
    e->SetText("");
    EXPECT_EQ(0, e->GetMappedKey());
    EXPECT_EQ("", this->Shown(e));
}

TEST_F(UiTextEntries, PanningKeepsTheCursorInView)
{
    UI::TextEntry* e = this->OpenEntry(EntryLayout("", 0.8f, "", "", false, true), "panning");
    this->Edit(e);
    const std::string typed = "abcdefghijklmnopqrstuvwxyz";
    this->Type(typed);
    EXPECT_STREQ(typed.c_str(), e->GetText().Get());
    // the field shows the end of the text, and it fits
    std::string shown = this->Shown(e);
    ASSERT_FALSE(shown.empty());
    EXPECT_LT(shown.size(), typed.size());
    EXPECT_EQ(typed.substr(typed.size() - shown.size()), shown);
    const rectangle r = e->GetTextLabel()->GetScreenRect();
    EXPECT_LE(e->GetTextLabel()->GetTextExtent(false, 0, -1).x, r.vmax.x - r.vmin.x + 0.001f);
    // going home shows the start
    this->PressKey(Key::Home);
    shown = this->Shown(e);
    EXPECT_EQ(0, e->GetVisibleStart());
    EXPECT_EQ(typed.substr(0, shown.size()), shown);
    // deleting until the text fits shows all of it from its start
    for (int i = 0; i < 22; i++)
        this->PressKey(Key::Delete);
    EXPECT_EQ("wxyz", this->Shown(e));
    this->PressKey(Key::End);
    EXPECT_EQ("wxyz", this->Shown(e));
}

TEST_F(UiTextEntries, BufferSizeOverstrikeAndCopies)
{
    UI::TextEntry* e = this->OpenEntry(EntryLayout("abcdef"), "abcdef");
    e->SetBufferSize(4);
    EXPECT_STREQ("abc", e->GetText().Get());
    e->SetOverstrike(true);
    e->SetInitialCursorPos(1);
    this->Edit(e);
    this->Type("XY");
    EXPECT_STREQ("XYc", e->GetText().Get());
    this->PressKey(Key::Insert);
    // inserting into a full buffer pushes its last character out
    this->Type("Z");
    EXPECT_STREQ("XYZ", e->GetText().Get());
    this->Type("W");
    EXPECT_STREQ("XYZ", e->GetText().Get());
    e->SetActive(false);

    e->SetPasswordMode(true);
    e->SetCharRestrictionSet("xyz");
    UI::TextEntry* copy = (UI::TextEntry*)e->Clone("copy", 0);
    ASSERT_TRUE(copy->IsA(UI::TextEntry::RTTI));
    EXPECT_TRUE(copy->GetPasswordMode());
    EXPECT_STREQ("xyz", copy->GetCharRestrictionSet().Get());
    EXPECT_TRUE(copy->GetOverstrike());
    EXPECT_STREQ("abcdef", copy->GetDefaultText().Get());
    EXPECT_DEATH(e->SetDefaultText(""), "!text.IsEmpty\\(\\)");
}
