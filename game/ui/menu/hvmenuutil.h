#pragma once
//------------------------------------------------------------------------------
/**
    Small helpers the menu windows share: code-page conversion of profile
    and file texts, and null-safe element lookups and switches.
*/
#include "engine/util/zstring.h"
#include "framework/ui/element.h"

namespace UI
{
namespace MenuUtil
{
inline zString
ToUtf8(const zString& ansi)
{
    zString s = ansi;
    s.ANSItoUTF8();
    return s;
}

inline zString
ToAnsi(const zString& utf8)
{
    zString s = utf8;
    s.UTF8toANSI();
    return s;
}

inline void
SetVisible(Element* e, bool on)
{
    if (e)
    {
        e->SetVisible(on);
    }
}

inline void
SetEnabled(Element* e, bool on)
{
    if (e)
    {
        e->SetEnabled(on);
    }
}

} // namespace MenuUtil
} // namespace UI
