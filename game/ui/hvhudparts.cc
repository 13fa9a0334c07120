//------------------------------------------------------------------------------
//  hvhudparts.cc
//------------------------------------------------------------------------------
#include "game/ui/hvhudparts.h"

#include <charconv>
#include <cmath>
#include <string>

#include "framework/loader/userprofile.h"
#include "framework/locale/localeserver.h"
#include "framework/ui/label.h"
#include "framework/ui/textlabel.h"
#include "game/application/hvsettings.h"
#include "platform/codepage.h"

namespace UI
{
namespace HvParts
{
namespace
{
/// the current user profile when its settings are open
Loader::UserProfile*
OpenProfile()
{
    Loader::UserProfile* profile = Loader::UserProfile::GetCurrent();
    // A profile that exists but is not open counts as no profile, so the readers below keep their
    // defaults and the writers do nothing.
    return (profile && profile->IsOpen()) ? profile : 0;
}

// Appends f with six decimals, 0.5 as "0.500000". std::to_chars ignores the C locale, so the
// decimal sign stays a point and cannot be mistaken for the commas that WritePlacement puts
// between the numbers.
void
AppendFixed(std::string& s, float f)
{
    // The longest float in this form has a sign, 39 digits, a point and six decimals, 47
    // characters in all, so the conversion cannot run out of room and its error code is not looked
    // at.
    char buf[64];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof(buf), f, std::chars_format::fixed, 6);
    s.append(buf, r.ptr);
}

/// every character is a UTF-8 sequence as the text renderer reads one:
/// no byte of 0x80 or above stands alone
bool
IsUtf8(const zString& text)
{
    const char* s = text.Get();
    const size_t n = (size_t)text.Length();
    for (size_t i = 0, used = 1; i < n; i += used)
    {
        Platform::DecodeTextChar(s + i, n - i, &used);
        // A high byte consumed alone belongs to no sequence: a lone 0xFC fails here, while the
        // pair 0xC3 0xBC is taken as one character of two bytes and passes.
        if (1 == used && (unsigned char)s[i] >= 0x80)
        {
            return false;
        }
    }
    return true;
}

/// a screen place read from a user's file: finite and near the screen
bool
Plausible(float v)
{
    // The range is wider than the screen's 0 to 1, so a window that was saved while partly or
    // wholly outside still gets its place back.
    return std::isfinite(v) && v > -2.0f && v < 3.0f;
}
} // namespace

zString
Localized(const char* key)
{
    if (Locale::LocaleServer::HasInstance())
    {
        return Locale::LocaleServer::Instance()->GetLocaleText(key);
    }
    return zString(key);
}

zString
LocalizedInt(const char* key, int value)
{
    if (Locale::LocaleServer::HasInstance())
    {
        return Locale::LocaleServer::Instance()->GetLocaleTextArgs(key, { Locale::Arg(value) });
    }
    // Without a locale server the key and the number are joined, so key "turns" with 5 gives
    // "turns 5".
    zString s;
    s.Format("%s %d", key, value);
    return s;
}

zString
LocalizedString(const char* key, const zString& value)
{
    if (Locale::LocaleServer::HasInstance())
    {
        return Locale::LocaleServer::Instance()->GetLocaleTextArgs(key, { Locale::Arg(value) });
    }
    return zString(key) + " " + value;
}

zString
AsUtf8(const zString& text)
{
    zString utf8 = text;
    // The text is judged as a whole: a single stray high byte sends the entire string through the
    // conversion. Plain ASCII passes the test and stays unchanged.
    if (!IsUtf8(utf8))
    {
        utf8.ANSItoUTF8();
    }
    return utf8;
}

void
SetText(const Window* w, const char* name, const zString& text)
{
    if (TextLabel* label = Find<TextLabel>(w, name))
    {
        label->SetText(AsUtf8(text));
        label->SetDirty();
    }
}

void
SetTexture(const Window* w, const char* name, const zString& texture)
{
    if (Label* label = Find<Label>(w, name))
    {
        label->SetTexture(texture);
        label->SetDirty();
    }
}

void
ReadPlacement(const char* posKey, const char* showKey, vector2& position, bool& shown)
{
    Loader::UserProfile* profile = OpenProfile();
    if (!profile)
    {
        return;
    }
    zStream& s = profile->GetStream();
    if (s.HasAttr(posKey))
    {
        const vector3 v = s.GetVector3(posKey);
        // Both coordinates must pass, or the caller's position stays as it was; a good x is never
        // combined with a default y. The third number is ignored.
        if (Plausible(v.x) && Plausible(v.y))
        {
            position = vector2(v.x, v.y);
        }
    }
    // Read independently of the place, so a rejected position does not discard the shown state.
    if (s.HasAttr(showKey))
    {
        shown = s.GetBool(showKey);
    }
}

void
WritePlacement(const char* posKey, const char* showKey, const vector2& position, bool shown)
{
    Loader::UserProfile* profile = OpenProfile();
    if (!profile)
    {
        return;
    }
    zStream& s = profile->GetStream();
    s.SetString(showKey, shown ? "true" : "false");
    // The position (0.25, 0.5) becomes "0.250000,0.500000,0.000000", the three numbers that
    // ReadPlacement takes back with GetVector3.
    std::string text;
    AppendFixed(text, position.x);
    text += ",";
    AppendFixed(text, position.y);
    text += ",";
    AppendFixed(text, 0.0f);
    s.SetString(posKey, text.c_str());
}

bool
ReadProfileBool(const char* key, bool def)
{
    Loader::UserProfile* profile = OpenProfile();
    if (!profile || !profile->GetStream().HasAttr(key))
    {
        return def;
    }
    return profile->GetStream().GetBool(key);
}

void
WriteProfileBool(const char* key, bool value)
{
    if (Loader::UserProfile* profile = OpenProfile())
    {
        profile->GetStream().SetString(key, value ? "true" : "false");
    }
}

void
WriteProfileFloat(const char* key, float value)
{
    if (Loader::UserProfile* profile = OpenProfile())
    {
        profile->GetStream().SetFloat(key, value);
    }
}

int
DisplayWidth()
{
    // Width and height fall back separately, each when it is zero or negative. The settings object
    // itself must already exist, since it is not checked here.
    const int w = HvSettings::Instance()->screenWidth;
    return w > 0 ? w : 1024;
}

int
DisplayHeight()
{
    const int h = HvSettings::Instance()->screenHeight;
    return h > 0 ? h : 768;
}
} // namespace HvParts
} // namespace UI
