//------------------------------------------------------------------------------
//  tab.cc
//------------------------------------------------------------------------------
#include "framework/ui/tab.h"
#include "engine/scene/ztransformnode.h"
#include "engine/util/zvariant.h"
#include "framework/ui/frame.h"
#include "framework/ui/textbutton.h"

namespace UI
{
// Finds the header button and the page frame among the tab's child nodes and keeps references to
// them; showing and hiding the page is left to TabLayout.
FoundationImplementClass(UI::Tab, UI::Control);

Tab::Tab()
{
}

Tab::~Tab()
{
}

void
Tab::OnCreate(Element* parent)
{
    Control::OnCreate(parent);
    for (zRoot* child = this->gfxNode->GetHead(); child; child = child->GetSucc())
    {
        zSceneNode* node = (zSceneNode*)child;
        if (!IsTransformNode(node) || !node->HasAttr("osGui"))
        {
            continue;
        }
        const zString type = NodeType(node);
        // The element is looked up by the node's name and may be missing or of another class,
        // hence the tests below. The first match for each role is kept; without one the reference
        // stays empty, which TabLayout allows for.
        Element* e = this->FindChildElement(node->GetName());
        if (type == "TextButton" && !this->button.isvalid() && e && e->IsA(UI::TextButton::RTTI))
        {
            this->button = (TextButton*)e;
            this->button->SetToggleMode(true);
        }
        else if (type == "Frame" && !this->page.isvalid() && e && e->IsA(UI::Frame::RTTI))
        {
            this->page = (Frame*)e;
        }
    }
}

void
Tab::OnDestroy()
{
    this->page = 0;
    this->button = 0;
    Control::OnDestroy();
}
} // namespace UI
