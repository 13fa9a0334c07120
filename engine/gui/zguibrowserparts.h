#pragma once
//------------------------------------------------------------------------------
/**
    @file zguibrowserparts.h

    What the graphics and the hardpoints browser windows build alike: their
    text buttons (the file dialog's too), their category browser over "export:gfxlib", the time
    reset and the node list they load into.
*/
#include "engine/gui/zguibutton.h"
#include "engine/gui/zguicategorybrowser.h"
#include "engine/gui/zguiserver.h"
#include "engine/gui/zguiskin.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/kernel/ztimeserver.h"
#include "engine/tools/znodelist.h"

namespace zGuiBrowserParts
{
inline const float Border = 0.005f;

/// a text button with the browsers' settings: the brush's size, wider where its text needs it
inline zGuiTextButton*
NewButton(const char* name, const char* text, const char* assertText, const vector2& size)
{
    zGuiTextButton* b = (zGuiTextButton*)zKernelServer::Instance()->New("zguitextbutton", name);
    z_assert_as(b, assertText);
    b->SetText(text);
    b->SetFont("GuiSmall");
    b->SetAlignment(zGuiTextLabel::Center);
    b->SetDefaultBrush("button_n");
    b->SetPressedBrush("button_p");
    b->SetHighlightBrush("button_h");
    // a text wider than the brush widens the button, so that it shows whole
    vector2 s = size;
    const float textWidth = b->GetTextExtent().x + 4.0f * Border;
    if (textWidth > s.x)
    {
        s.x = textWidth;
    }
    b->SetMinSize(s);
    b->SetMaxSize(s);
    b->SetColor(zGuiServer::Instance()->GetSkin()->GetButtonTextColor());
    return b;
}

inline zGuiCategoryBrowser*
NewCatBrowser()
{
    zGuiCategoryBrowser* c = (zGuiCategoryBrowser*)zKernelServer::Instance()->New("zguicategorybrowser", "CatBrowser");
    z_assert_as(c, "catBrowser");
    c->SetRootPath("export:gfxlib");
    c->SetKeyboardLookup(true);
    return c;
}

inline void
ResetTime()
{
    if (zTimeServer::HasInstance())
    {
        zTimeServer::Instance()->ResetTime();
    }
}

/// the node list, or null with a message: the browsers load nothing without it
inline zNodeList*
NodeList()
{
    if (!zNodeList::HasInstance())
    {
        z_printf("No node list in this program: nothing is loaded.\n");
        return 0;
    }
    return zNodeList::Instance();
}

template<class T>
inline void
ReleaseRef(zRef<T>& r)
{
    if (r.isvalid())
    {
        r->Release();
    }
}
} // namespace zGuiBrowserParts
