//------------------------------------------------------------------------------
//  zfont2.cc
//------------------------------------------------------------------------------
#include "engine/gfx2/zfont2.h"
#include "engine/kernel/zclasspackage.h"
#include <cstring>

// Registers the font resource class and turns names into font weights and text render flags. Both
// lookups compare exactly, including case, and rely on name tables kept in the same order as the
// enums in the header.
zImplementClass("zfont2", zFont2, "zresource", nullptr)

//------------------------------------------------------------------------------
zFontDesc::Weight
zFontDesc::StringToWeight(const char* str)
{
    z_assert(str && str[0]);
    static const char* const names[] = { "Thin", "Light", "Normal", "Bold", "ExtraBold" };
    for (int i = 0; i < 5; i++)
    {
        if (0 == strcmp(str, names[i]))
        {
            // The table index is the enum value, so "Bold" at index 3 is zFontDesc::Bold.
            return (Weight)i;
        }
    }
    z_error("zFontDesc::StringToWeight(): invalid weight!");
}

//------------------------------------------------------------------------------
zFont2::zFont2()
{
    this->SetType(zResource::Font);
}

//------------------------------------------------------------------------------
zFont2::~zFont2()
{
}

//------------------------------------------------------------------------------
int
zFont2::StringToRenderFlag(const char* str)
{
    z_assert(str && str[0]);
    static const char* const names[] = { "Bottom", "Top", "Center", "Left", "Right",
                                         "VCenter", "NoClip", "ExpandTabs", "WordBreak" };
    for (int i = 0; i < 9; i++)
    {
        if (0 == strcmp(str, names[i]))
        {
            // The index is the bit number: "Center" at index 2 gives 4.
            return 1 << i;
        }
    }
    // With 0, an unknown name adds no bit when flags are combined with or.
    return 0;
}
