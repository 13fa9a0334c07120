//------------------------------------------------------------------------------
//  zlight.cc
//------------------------------------------------------------------------------
#include "engine/gfx2/zlight.h"
#include "foundation/core/debug.h"
#include <cstring>

//------------------------------------------------------------------------------
zLight::zLight() :
    type(Point),
    range(1.0f),
    diffuse(1.0f, 1.0f, 1.0f, 1.0f),
    specular(1.0f, 1.0f, 1.0f, 1.0f),
    ambient(0.0f, 0.0f, 0.0f, 0.0f),
    backLightColor(0.45f, 0.52f, 0.608f, 1.0f),
    shadowLightMask(0.0f, 0.0f, 0.0f, 0.0f),
    backLightFactor(0.0f),
    shadowIntensity(0.5f),
    castShadows(false)
{
}

//------------------------------------------------------------------------------
const char*
zLight::TypeToString(Type t)
{
    // Each enumerator returns a string literal, so the caller neither frees nor copies it. A value
    // cast from some other number, such as 3, ends in the default branch.
    switch (t)
    {
    case Point: return "Point";
    case Directional: return "Directional";
    case Spot: return "Spot";
    default:
        z_error("zLight::TypeToString(): invalid light type value '%d'!", (int)t);
    }
}

//------------------------------------------------------------------------------
zLight::Type
zLight::StringToType(const char* str)
{
    // strcmp needs a real string, so null is stopped here.
    z_assert(str);
    // The match is exact, including case: "point" or "Point " falls through to the error below.
    // These spellings must stay the same as those in TypeToString, or a name written by one is
    // refused by the other.
    if (0 == strcmp(str, "Point"))
        return Point;
    if (0 == strcmp(str, "Directional"))
        return Directional;
    if (0 == strcmp(str, "Spot"))
        return Spot;
    z_error("zLight::StringToType(): invalid light type string '%s'!", Core::QuotedText(str).Get());
}
