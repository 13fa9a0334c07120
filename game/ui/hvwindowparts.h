#pragma once
//------------------------------------------------------------------------------
/**
    Small helpers the game windows share in their sources: an element of a
    layout by name and class, locale texts (the key itself without a locale
    server), a text set on a text label, and the camera messages the order
    windows send. Locale texts and info contents are UTF-8 already, so
    nothing here converts them.
*/
#include "framework/ui/element.h"
#include "framework/ui/textlabel.h"

namespace UI
{
namespace Parts
{
/// the direct child of that name when it is a T; a missing one is refused
/// and stood in for (UI::Element::FindPart)
template <class T>
T*
Find(const Element* parent, const char* name)
{
    return parent ? parent->FindPart<T>(name) : 0;
}

/// the locale text of a key; the key itself without a locale server
zString Localized(const zString& key);
/// the label shows the text; nothing without a label
void SetText(TextLabel* label, const zString& text);
/// Message::HvLockCamera to the input manager's active camera, when there is one
void LockCamera(bool lock);
/// Message::HvCameraFollow with no entity to the active camera
void StopCameraFollowing();
/// the click sound "ok_button"
void ClickSound();
} // namespace Parts
} // namespace UI
