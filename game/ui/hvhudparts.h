#pragma once
//------------------------------------------------------------------------------
/**
    Small helpers of the in-game windows: elements of a window's canvas by
    name and class, texts into text labels, localised texts, and the head-up
    windows' place and shown state in the current user profile.
*/
#include "engine/mathlib/vector2.h"
#include "engine/util/zstring.h"
#include "framework/ui/canvas.h"
#include "framework/ui/window.h"

namespace UI
{
class Element;

namespace HvParts
{
/// the direct child of the window's canvas of that name and class; a
/// missing one is refused and stood in for (UI::Element::FindPart)
template <class T>
T*
Find(const Window* w, const char* name)
{
    Canvas* canvas = w ? w->GetCanvas() : 0;
    return canvas ? canvas->FindPart<T>(name) : 0;
}

/// the localised text of a key (the key itself without a locale server)
zString Localized(const char* key);
/// the localised text of a key with one integer or text argument
zString LocalizedInt(const char* key, int value);
zString LocalizedString(const char* key, const zString& value);

/// a text that may come in the system code page, as UTF-8: well-formed
/// UTF-8 (every locale text) stays as it is, anything else is converted
zString AsUtf8(const zString& text);
/// a text (UTF-8 or the system code page, see AsUtf8) into the text label
/// of that name, marked for redrawing
void SetText(const Window* w, const char* name, const zString& text);
/// a texture into the label of that name, marked for redrawing
void SetTexture(const Window* w, const char* name, const zString& texture);

/// the place ("%.6f,%.6f,%.6f") and shown state of a head-up window from the
/// current user profile; each is left as it is when the profile lacks it
void ReadPlacement(const char* posKey, const char* showKey, vector2& position, bool& shown);
/// writes both into the current user profile
void WritePlacement(const char* posKey, const char* showKey, const vector2& position, bool shown);
/// a bool of the current user profile; def without a profile or key
bool ReadProfileBool(const char* key, bool def);
void WriteProfileBool(const char* key, bool value);
void WriteProfileFloat(const char* key, float value);

/// the display size of the game settings (1024 x 768 before they are set)
int DisplayWidth();
int DisplayHeight();
} // namespace HvParts
} // namespace UI
