//------------------------------------------------------------------------------
//  hvextrainfo.cc
//------------------------------------------------------------------------------
#include "game/ui/hvextrainfo.h"

#include "framework/ui/canvas.h"
#include "framework/ui/event.h"
#include "framework/ui/label.h"
#include "framework/ui/tab.h"
#include "framework/ui/tablayout.h"
#include "framework/ui/textbutton.h"
#include "framework/ui/textlabel.h"
#include "game/managers/gui/hvguimanager.h"
#include "game/services/hvappservices.h"
#include "game/services/hvsessionservices.h"
#include "game/ui/hvwindowparts.h"

// Shows pages about units, terrain, buildings and production in one modal window, one page at a
// time. SetContent copies the pages and counts the empty ones, LayoutTabs hides their tabs and
// shows the first used page, and the events "tab0" to "tab4" lead to ShowTab later. ShowTab picks
// one of three views; these share infoText, iconsInfo1 and iconsInfo2, so each view sets the
// visibility of all three. Open binds the elements, so it has to run before SetContent for the
// content to appear.
FoundationImplementClass(UI::HvExtraInfo, UI::HvMoveableWindow);

namespace UI
{
HvExtraInfo* HvExtraInfo::Singleton = 0;

namespace
{
// Texture for a place with nothing to show, so that the picture of an earlier page does not stay
// there.
const char* const NoPicture = "textures:characters/none.dds";

zString
Numbered(const char* prefix, int n)
{
    zString s;
    s.Format("%s%d", prefix, n);
    return s;
}

void
Visible(Element* e, bool on)
{
    if (e)
    {
        e->SetVisible(on);
    }
}

/// "name~price~name~price", empty pieces dropped, as (name, price) pairs
Util::Array<zString>
Pieces(const zString& text)
{
    Util::Array<zString> pieces;
    const char* s = text.Get();
    zString piece;
    // The loop has no end test of its own, because the closing zero has to pass through the body
    // as a separator; otherwise the last piece would be lost. "tank~300~jeep" gives "tank", "300"
    // and "jeep".
    for (const char* c = s; ; c++)
    {
        if ('~' == *c || 0 == *c)
        {
            // Empty pieces leave no gap, so the pairs hold only while each name has a price:
            // "a~~b~5" gives "a", "b" and "5", and "b" would be read as the price of "a".
            if (piece.IsValid())
            {
                pieces.Append(piece);
            }
            piece = "";
            if (0 == *c)
            {
                break;
            }
        }
        else
        {
            const char one[2] = { *c, 0 };
            piece.Append(one);
        }
    }
    return pieces;
}
} // namespace

//------------------------------------------------------------------------------
HvExtraInfo::HvExtraInfo() :
    kinds(0),
    emptyTabs(0),
    shownTab(-1)
{
    z_assert(0 == Singleton);
    Singleton = this;
    this->SetResourceName("gui/extrainfo");
}

HvExtraInfo::~HvExtraInfo()
{
    z_assert(Singleton);
    Singleton = 0;
}

HvExtraInfo*
HvExtraInfo::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

// Searched on each call and not kept; the callers here test the result for null.
TabLayout*
HvExtraInfo::GetTabLayout() const
{
    return Parts::Find<TabLayout>(this->GetCanvas(), "TabLayout1");
}

void
HvExtraInfo::Open()
{
    // An open window is left as it is, which keeps its buttons from being added to
    // localizedButtons a second time.
    if (this->IsOpen())
    {
        return;
    }
    HvMoveableWindow::Open();
    Canvas* canvas = this->GetCanvas();
    if (HvAppServices::HasInstance() && HvAppServices::Instance()->IsEnglish())
    {
        if (Button* cancel = Parts::Find<Button>(canvas, "cancelBtn"))
        {
            this->localizedButtons.Append(cancel);
        }
        if (TabLayout* layout = this->GetTabLayout())
        {
            for (int i = 0; i < layout->GetNumTabs(); i++)
            {
                if (Tab* tab = layout->GetTab(i); tab && tab->GetButton())
                {
                    this->localizedButtons.Append(tab->GetButton());
                }
            }
        }
        this->ApplyEnglishTextures();
    }
    this->infoText = Parts::Find<TextLabel>(canvas, "infoText");
    this->unitName = Parts::Find<TextLabel>(canvas, "UnitName");
    this->unitOwner = Parts::Find<TextLabel>(canvas, "UnitOwner");
    this->unitPicture = Parts::Find<Label>(canvas, "UnitPic");
    if (this->unitPicture.isvalid())
    {
        this->unitPicture->SetTexture(NoPicture);
    }
    this->SetModal(true);
    this->iconsInfo1 = canvas ? canvas->FindChildElement("IconsInfo1") : 0;
    this->iconsInfo2 = canvas ? canvas->FindChildElement("IconsInfo2") : 0;
    Visible(this->iconsInfo1.get_unsafe(), false);
    Visible(this->iconsInfo2.get_unsafe(), false);
    if (this->onScreen)
    {
        this->MoveTo(vector2(0.5f, 0.5f));
    }
}

void
HvExtraInfo::Close()
{
    if (this->IsOpen())
    {
        HvMoveableWindow::Close();
    }
}

bool
HvExtraInfo::HandleEvent(Event* e)
{
    const zString& name = e->GetName();
    if (name == "close")
    {
        Parts::ClickSound();
        this->RequestClose();
        if (Managers::HvGuiManager::HasInstance())
        {
            Managers::HvGuiManager::Instance()->UnlockCamera();
        }
        return true;
    }
    const char* s = name.Get();
    // The length is tested first, so that s[3] is the last character: "tab2" gives 2, while "tab"
    // and "tab12" are not handled.
    if (name.Length() == 4 && 0 == strncmp(s, "tab", 3) && s[3] >= '0' && s[3] <= '4')
    {
        Parts::ClickSound();
        this->ShowTab(s[3] - '0');
        return true;
    }
    return false;
}

Util::Array<zString>
HvExtraInfo::TabIconNames(int kinds)
{
    Util::Array<zString> names;
    // The kinds are bits and may be combined. The order of the names has to be that of the used
    // tabs, because SetTabIcons deals them out in turn: unit and production together give
    // "u_info", "u_stat", "prod".
    if (kinds & UnitKind)
    {
        names.Append("u_info");
        names.Append("u_stat");
    }
    if (kinds & TerrainKind)
    {
        names.Append("t_info");
        names.Append("t_stat");
    }
    if (kinds & BuildingKind)
    {
        names.Append("b_info");
        names.Append("b_stat");
    }
    if (kinds & ProductionKind)
    {
        names.Append("prod");
    }
    return names;
}

void
HvExtraInfo::SetContent(const Util::Array<HvInfoPage>& source, int k)
{
    this->kinds = k;
    this->emptyTabs = 0;
    this->tabs.Clear();
    // Places past the end of the source are filled up with default pages, so tabs gets NumTabs
    // entries and the layout methods can index it up to there. emptyTabs counts the pages without
    // text, and ShowTab decides by it later.
    for (int i = 0; i < NumTabs; i++)
    {
        HvInfoPage tab = i < source.Size() ? source[i] : HvInfoPage();
        if (tab.text.IsEmpty())
        {
            this->emptyTabs += 1;
        }
        this->tabs.Append(tab);
    }
    this->LayoutTabs();
}

void
HvExtraInfo::SetTabIcons()
{
    const Util::Array<zString> names = TabIconNames(this->kinds);
    TabLayout* layout = this->GetTabLayout();
    int k = 0;
    for (int i = 0; layout && i < NumTabs && i < layout->GetNumTabs(); i++)
    {
        // An empty tab uses up no name. With terrain as the only kind and text in tabs 2 and 3
        // alone, tab 2 gets "t_info" and tab 3 "t_stat".
        if (this->tabs[i].text.IsEmpty())
        {
            continue;
        }
        if (k < names.Size())
        {
            if (Label* icon = Parts::Find<Label>(layout->GetTab(i), "TabIcon"))
            {
                icon->SetTexture("textures:gui/icon_info_" + names[k] + ".dds");
                icon->SetDirty();
            }
        }
        k++;
    }
}

void
HvExtraInfo::LayoutTabs()
{
    this->SetTabIcons();
    TabLayout* layout = this->GetTabLayout();
    // Stays -1 when all pages are empty; then no page is shown and shownTab keeps its value.
    int first = -1;
    for (int i = 0; i < NumTabs; i++)
    {
        const bool used = this->tabs[i].text.IsValid();
        if (used && first < 0)
        {
            first = i;
        }
        if (layout && i < layout->GetNumTabs())
        {
            Tab* tab = layout->GetTab(i);
            Visible(tab->GetButton(), used);
            Visible(Parts::Find<Label>(tab, "TabIcon"), used);
        }
    }
    if (first >= 0)
    {
        this->ShowTab(first);
        if (layout && first < layout->GetNumTabs())
        {
            layout->Select(first);
        }
    }
}

void
HvExtraInfo::ShowTab(int i)
{
    // Before the first SetContent tabs is empty, so a tab event changes nothing.
    if (i < 0 || i >= this->tabs.Size())
    {
        return;
    }
    this->shownTab = i;
    const HvInfoPage& t = this->tabs[i];
    Parts::SetText(this->unitName.get_unsafe(), Parts::Localized(t.info.title));
    Parts::SetText(this->unitOwner.get_unsafe(), t.info.ownerText);
    if (this->unitPicture.isvalid())
    {
        this->unitPicture->SetTexture(t.icon);
    }
    // Tab 4 gets the production view only with no or two empty tabs. With another count it is
    // handled like the rest, by isTextPage.
    if (4 == i && (0 == this->emptyTabs || 2 == this->emptyTabs))
    {
        this->ShowProductionTab();
    }
    else if (t.isTextPage)
    {
        this->ShowTextTab(i);
    }
    else
    {
        this->ShowAttributeTab(i);
    }
}

void
HvExtraInfo::ShowTextTab(int i)
{
    Visible(this->iconsInfo1.get_unsafe(), false);
    Visible(this->iconsInfo2.get_unsafe(), false);
    Visible(this->infoText.get_unsafe(), true);
    if (this->infoText.isvalid())
    {
        this->infoText->SetText(this->tabs[i].text);
    }
}

void
HvExtraInfo::ShowAttributeTab(int i)
{
    Visible(this->iconsInfo1.get_unsafe(), false);
    Visible(this->iconsInfo2.get_unsafe(), true);
    Visible(this->infoText.get_unsafe(), false);
    const Util::Array<HvInfoEntry>& entries = this->tabs[i].info.entries;
    // The lines count from 1 like the elements "Icon1" and "Text1", so entry 0 is not shown;
    // ShowProductionTab reads the owner from that entry.
    for (int k = 1; k <= NumAttributeLines; k++)
    {
        Label* icon = Parts::Find<Label>(this->iconsInfo2.get_unsafe(), Numbered("Icon", k).Get());
        TextLabel* text = Parts::Find<TextLabel>(this->iconsInfo2.get_unsafe(), Numbered("Text", k).Get());
        // An entry without a key leaves its line blank, and the entries after it keep their
        // places.
        if (k < entries.Size() && entries[k].key.IsValid())
        {
            const HvInfoEntry& e = entries[k];
            if (icon)
            {
                icon->SetTexture("textures:gui/icon_infownd_" + e.key + ".dds");
            }
            zString value;
            // A negative value means that the text is shown instead: with the label "Range", -1
            // and the text "x" give "Range: x", while 0 gives "Range: 0".
            if (e.value < 0)
            {
                value = e.text;
            }
            else
            {
                value.Format("%d", e.value);
            }
            if (text)
            {
                text->SetText(e.label + ": " + value);
            }
        }
        else
        {
            if (icon)
            {
                icon->SetTexture(NoPicture);
            }
            if (text)
            {
                text->SetText("");
            }
        }
    }
}

void
HvExtraInfo::ShowProductionTab()
{
    const HvInfoPage& t = this->tabs[4];
    Visible(this->iconsInfo2.get_unsafe(), false);
    Visible(this->iconsInfo1.get_unsafe(), !t.isTextPage);
    Visible(this->infoText.get_unsafe(), t.isTextPage);
    // The text form ends here and leaves the hidden icon places as they were.
    if (t.isTextPage)
    {
        if (this->infoText.isvalid())
        {
            this->infoText->SetText(t.text);
        }
        return;
    }
    const int owner = t.info.entries.Size() > 0 ? t.info.entries[0].value : -1;
    const int player = HvSessionServices::HasInstance() ? HvSessionServices::Instance()->GetCurrentPlayer() : 1;
    const Util::Array<zString> pieces = Pieces(t.text);
    int next = 0;
    for (int k = 1; k <= NumProductionPlaces; k++)
    {
        Label* icon = Parts::Find<Label>(this->iconsInfo1.get_unsafe(), Numbered("Icon", k).Get());
        TextLabel* text = Parts::Find<TextLabel>(this->iconsInfo1.get_unsafe(), Numbered("Text", k).Get());
        if (next < pieces.Size())
        {
            const zString name = pieces[next];
            // A last name without a price gets an empty text. Pairs beyond NumProductionPlaces are
            // not shown.
            const zString price = next + 1 < pieces.Size() ? pieces[next + 1] : zString();
            next += 2;
            if (icon)
            {
                zString picture;
                // An owner below 1, also the -1 of a page without entries, takes the current
                // player's number and the ending "b"; other owners take their own number and "c".
                // For "tank", player 2 gives "icon_tank_2b_small.dds" and owner 1 gives
                // "icon_tank_1c_small.dds".
                if (owner < 1)
                {
                    picture.Format("textures:gui/icon_%s_%db_small.dds", name.Get(), player);
                }
                else
                {
                    picture.Format("textures:gui/icon_%s_%dc_small.dds", name.Get(), owner);
                }
                icon->SetTexture(picture);
                icon->SetTooltipText(Parts::Localized(name));
            }
            if (text)
            {
                text->SetText(price);
            }
        }
        else
        {
            if (icon)
            {
                icon->SetTexture(NoPicture);
                icon->SetTooltipText("");
            }
            if (text)
            {
                text->SetText("");
            }
        }
    }
}
} // namespace UI
