#pragma once
//------------------------------------------------------------------------------
/**
    @file zguitoollabel.h

    The one-line caption the tool windows put over or beside their lists:
    small black text, as high as 1.25 of its line, any width.
*/
#include "engine/gui/zguilabel.h"
#include "engine/kernel/zkernelserver.h"

namespace zGuiToolLabel
{
inline zGuiTextLabel*
New(const char* name, const char* assertText, const char* text, int align)
{
    zGuiTextLabel* label = (zGuiTextLabel*)zKernelServer::Instance()->New("zguitextlabel", name);
    z_assert_as(label, assertText);
    label->SetText(text);
    label->SetFont("GuiSmall");
    label->SetAlignment(align);
    label->SetColor(vector4(0.0f, 0.0f, 0.0f, 1.0f));
    const float h = label->GetTextExtent().y * 1.25f;
    label->SetMinSize(vector2(0.0f, h));
    label->SetMaxSize(vector2(1.0f, h));
    return label;
}
} // namespace zGuiToolLabel
