//------------------------------------------------------------------------------
//  key.cc
//------------------------------------------------------------------------------
#include "framework/input2/key.h"
#include "foundation/core/debug.h"
#include <cstring>

namespace Input2
{
namespace Key
{

// Translates key codes to names and back, and collects the codes of a key group. All of it rests
// on this table, in which the position is the code: ToString indexes it, and Find returns the
// index of the match. The order must therefore stay that of the Code enum, with the digit names
// after all the others and the letter names last. A new code needs its name at the same position;
// a name left out shifts the later ones and leaves a null at the end, which Find would hand to
// strcmp.
static const char* const Names[NumKeyCodes] =
{
    "InvalidKey",
    "Back",
    "Tab",
    "Clear",
    "Return",
    "Shift",
    "Control",
    "Menu",
    "Pause",
    "Capital",
    "Escape",
    "Convert",
    "NonConvert",
    "Accept",
    "ModeChange",
    "Space",
    "Prior",
    "Next",
    "End",
    "Home",
    "Left",
    "Right",
    "Up",
    "Down",
    "Select",
    "Print",
    "Execute",
    "Snapshot",
    "Insert",
    "Delete",
    "Help",
    "LeftWindows",
    "RightWindows",
    "Apps",
    "Sleep",
    "NumPad0",
    "NumPad1",
    "NumPad2",
    "NumPad3",
    "NumPad4",
    "NumPad5",
    "NumPad6",
    "NumPad7",
    "NumPad8",
    "NumPad9",
    "Multiply",
    "Add",
    "Subtract",
    "Separator",
    "Decimal",
    "Divide",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
    "F13",
    "F14",
    "F15",
    "F16",
    "F17",
    "F18",
    "F19",
    "F20",
    "F21",
    "F22",
    "F23",
    "F24",
    "NumLock",
    "Scroll",
    "Semicolon",
    "Slash",
    "Tilde",
    "LeftBracket",
    "RightBracket",
    "BackSlash",
    "Quote",
    "Comma",
    "Underbar",
    "Period",
    "Equality",
    "LeftShift",
    "RightShift",
    "LeftControl",
    "RightControl",
    "LeftMenu",
    "RightMenu",
    "BrowserBack",
    "BrowserForward",
    "BrowserRefresh",
    "BrowserStop",
    "BrowserSearch",
    "BrowserFavorites",
    "BrowserHome",
    "VolumeMute",
    "VolumeDown",
    "VolumeUp",
    "MediaNextTrack",
    "MediaPrevTrack",
    "MediaStop",
    "MediaPlayPause",
    "LaunchMail",
    "LaunchMediaSelect",
    "LaunchApp1",
    "LaunchApp2",
    "Key0",
    "Key1",
    "Key2",
    "Key3",
    "Key4",
    "Key5",
    "Key6",
    "Key7",
    "Key8",
    "Key9",
    "A_Key",
    "B_Key",
    "C_Key",
    "D_Key",
    "E_Key",
    "F_Key",
    "G_Key",
    "H_Key",
    "I_Key",
    "J_Key",
    "K_Key",
    "L_Key",
    "M_Key",
    "N_Key",
    "O_Key",
    "P_Key",
    "Q_Key",
    "R_Key",
    "S_Key",
    "T_Key",
    "U_Key",
    "V_Key",
    "W_Key",
    "X_Key",
    "Y_Key",
    "Z_Key"
};

//------------------------------------------------------------------------------
zString
ToString(Code code)
{
    // The bounds are tested before the table is indexed; NumKeyCodes itself is a count and has no
    // name.
    if (code < 0 || code >= NumKeyCodes)
    {
        z_error("Invalid Keycode. Can't convert to string.");
    }
    return zString(Names[code]);
}

//------------------------------------------------------------------------------
/**
    A 5-character name holding "_Key" is looked for among the letter names
    only, a 4-character one holding "Key" among the digit names only, any
    other among the rest. -1 when not found.
*/
static int
Find(const zString& name)
{
    // The default range stops before Key0, so digit and letter names are reached only through
    // their own branches. "F12", three characters long, is looked for here.
    int first = 0;
    int end = Key0;
    // Length alone won't do: "Slash" has five characters too but lacks "_Key", so it stays in the
    // default range. "M_Key" starts at A_Key and matches at the thirteenth comparison.
    if (5 == name.Length() && -1 != name.FindStringIndex("_Key", 0))
    {
        first = A_Key;
        end = NumKeyCodes;
    }
    else if (4 == name.Length() && -1 != name.FindStringIndex("Key", 0))
    {
        // The letters begin where the digits end, so A_Key is the exclusive end. "Key7" matches at
        // the eighth comparison.
        first = Key0;
        end = A_Key;
    }
    for (int i = first; i < end; i++)
    {
        // The comparison is case-sensitive: "Space" is found, "space" is not.
        if (0 == strcmp(Names[i], name.Get()))
        {
            return i;
        }
    }
    return -1;
}

//------------------------------------------------------------------------------
Code
FromString(const zString& name)
{
    int code = Find(name);
    // Index 0 is a hit as well, for "InvalidKey", so failure is told by -1 and not by zero.
    if (-1 == code)
    {
        z_error("Invalid KeyName \"%s\". Can't convert to key Code.", Core::QuotedText(name.Get()).Get());
    }
    return (Code)code;
}

//------------------------------------------------------------------------------
bool
IsValidName(const zString& name)
{
    // Raises no error, so a name can be tested here before it goes to FromString. "InvalidKey"
    // counts as valid, being in the table.
    return -1 != Find(name);
}

//------------------------------------------------------------------------------
static void
AppendRange(Util::Array<Code>& keys, int first, int last)
{
    // Both ends are included, unlike the range in Find.
    for (int i = first; i <= last; i++)
    {
        keys.Append((Code)i);
    }
}

//------------------------------------------------------------------------------
Util::Array<Code>
CollectKeys(Group group)
{
    Util::Array<Code> keys;
    switch (group)
    {
        case Letters: AppendRange(keys, A_Key, Z_Key); break;
        case Digits: AppendRange(keys, Key0, Key9); break;
        // Relies on the enum order: ten digits, then Multiply, Add, Subtract, Separator, Decimal
        // and Divide, 16 keys. A code inserted among them would join the group.
        case NumPad: AppendRange(keys, NumPad0, Divide); break;
        case FunctionKeys: AppendRange(keys, F1, F24); break;
        case ArrowKeys: AppendRange(keys, Left, Down); break;
        case NavigationKeys:
            // Listed one by one because the codes from Left to Snapshot lie between the first four
            // keys and Insert.
            keys.Append(Prior);
            keys.Append(Next);
            keys.Append(Home);
            keys.Append(End);
            keys.Append(Insert);
            keys.Append(Delete);
            break;
        default:
            z_error("Invalid Key Group. Can't collect the keys.");
    }
    return keys;
}

} // namespace Key
} // namespace Input2
