//------------------------------------------------------------------------------
//  tablayout.cc
//------------------------------------------------------------------------------
#include "framework/ui/tablayout.h"
#include "engine/scene/ztransformnode.h"
#include "engine/util/zvariant.h"
#include "foundation/core/debug.h"
#include "framework/ui/frame.h"
#include "framework/ui/tab.h"
#include "framework/ui/textbutton.h"

namespace UI
{
// Collects the tabs below its node and keeps one of them selected, with its page visible and its
// header pressed. A press on a header runs Select, which switches the pages at once; the release
// then sends that header's own event. selectedIndex links the two steps and is -1 until OnCreate
// selects the first tab.
FoundationImplementClass(UI::TabLayout, UI::Control);

TabLayout::TabLayout() :
    selectedIndex(-1)
{
}

TabLayout::~TabLayout()
{
}

//------------------------------------------------------------------------------
void
TabLayout::OnCreate(Element* parent)
{
    Control::OnCreate(parent);
    for (zRoot* child = this->gfxNode->GetHead(); child; child = child->GetSucc())
    {
        zSceneNode* node = (zSceneNode*)child;
        if (!IsTransformNode(node) || !node->HasAttr("osGui") ||
            NodeType(node) != "Tab")
        {
            continue;
        }
        Element* e = this->FindChildElement(node->GetName());
        if (e && e->IsA(UI::Tab::RTTI))
        {
            Tab* tab = (Tab*)e;
            // An incomplete tab is reported but still added, so the other methods test page and
            // header before using them.
            if (!tab->GetPage() || !tab->GetButton())
            {
                this->RefusePart("tab '%s' lacks its %s; its header or page shows nothing", Core::QuotedText(node->GetName()).Get(),
                                 tab->GetButton() ? "page" : "header");
            }
            this->tabs.Append(tab);
        }
    }
    if (this->tabs.Size() > 0)
    {
        this->Select(0);
    }
}

void
TabLayout::OnDestroy()
{
    this->tabs.Clear();
    Control::OnDestroy();
}

//------------------------------------------------------------------------------
Tab*
TabLayout::GetTab(int i) const
{
    z_assert_as(i >= 0 && i < this->tabs.Size(), "i >= 0 && i < this->tabs.Size()");
    return this->tabs[i];
}

//------------------------------------------------------------------------------
void
TabLayout::Select(int i)
{
    z_assert_as(i >= 0 && i < this->tabs.Size(), "i >= 0 && i < this->tabs.Size()");
    this->selectedIndex = i;
    // Sets every tab, not just the old and the new one, so the result does not depend on which
    // pages were visible before.
    for (IndexT t = 0; t < this->tabs.Size(); t++)
    {
        Tab* tab = this->tabs[t];
        if (Frame* page = tab->GetPage())
        {
            page->SetVisible(t == i);
        }
        if (TextButton* header = tab->GetButton())
        {
            header->SetPressed(t == i);
            if (t == i)
            {
                header->SetFocus();
            }
        }
    }
    // Sent after the loop, so a receiver finds pages and headers already switched. Selecting the
    // current tab again sends it too, as does the first selection in OnCreate.
    this->PutEvent("UI_TAB_SEL");
}

//------------------------------------------------------------------------------
bool
TabLayout::OnLeftButtonDown(const vector2& p)
{
    for (IndexT t = 0; t < this->tabs.Size(); t++)
    {
        TextButton* b = this->tabs[t]->GetButton();
        if (b && b->Inside(p))
        {
            this->Select(t);
            return true;
        }
    }
    return false;
}

/**
    A tab layout without tabs has no header to answer for: the release goes
    on to the children.
*/
bool
TabLayout::OnLeftButtonUp(const vector2& p)
{
    // OnDestroy empties the tabs but leaves selectedIndex as it is, so the upper bound is needed
    // as well as the test for -1.
    if (this->selectedIndex < 0 || this->selectedIndex >= this->tabs.Size())
    {
        return false;
    }
    // A receiver of the event may let go of this layout, and ReleaseFocus still needs it
    // afterwards.
    Ptr<Element> self = this;
    TextButton* b = this->tabs[this->selectedIndex]->GetButton();
    // Select gave the header the focus on the press, so the release counts even when the mouse has
    // slid off it, as long as the header still has the focus.
    if (b && b->IsVisible() && b->IsEnabled() && (b->HasFocus() || b->Inside(p)))
    {
        this->PutEvent(b->GetEventName());
        this->ReleaseFocus();
    }
    return true;
}

//------------------------------------------------------------------------------
void
TabLayout::CopyFrom(Element* target)
{
    Control::CopyFrom(target);
    z_assert(target->IsA(UI::TabLayout::RTTI));
    TabLayout* t = (TabLayout*)target;
    // The selection goes from this layout to target, not the other way. If target has fewer tabs,
    // say 2 for an index of 3, or nothing is selected here, target keeps its own selection.
    if (this->selectedIndex >= 0 && this->selectedIndex < t->tabs.Size())
    {
        t->Select(this->selectedIndex);
    }
}
} // namespace UI
