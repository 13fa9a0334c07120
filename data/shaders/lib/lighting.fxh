// One lamp lighting a surface, in world space. The variant files define
// LIGHT_POINT or LIGHT_DIR; without either only ambient and emissive light
// the surface (the pass that lays down depth).
code <<
#ifdef HV_FRAGMENT
// direction to the lamp and its falloff at a world position
vec3 hvToLight(vec3 worldPos, out float atten)
{
#if defined(LIGHT_DIR)
    atten = 1.0;
    return normalize(LightPos.xyz);
#else
    vec3 d = LightPos.xyz - worldPos;
    float dist = length(d);
    atten = clamp(1.0 - dist / max(LightRange, 0.0001), 0.0, 1.0);
    return dist > 0.0001 ? d / dist : vec3(0.0, 1.0, 0.0);
#endif
}

// a lamp that adds onto earlier ones brings no ambient light of its own
float hvAmbientShare()
{
    return (AlphaBlendEnable && AlphaDstBlend == 2) ? 0.0 : 1.0;
}

// The shadow lamp's pass over an opaque surface drawn in the unlit phase:
// a surface turned away from the lamp lies in its own shadow and keeps the
// unlit phase's colour, as the pixels the shadow volumes mark do. A
// volume's near cap lies on such a surface, so the stencil alone would
// leave its pixels along the silhouette to rounding. Turned away means
// the lamp would add less than half a step of 8-bit colour.
void hvSelfShadow(vec3 normal, vec3 worldPos)
{
#if defined(SHADOW) && (defined(LIGHT_POINT) || defined(LIGHT_DIR))
    float atten;
    if (dot(normalize(normal), hvToLight(worldPos, atten)) < 0.002)
        discard;
#endif
}

vec4 hvShade(vec4 base, vec3 normal, vec3 worldPos)
{
#if defined(LIGHT_POINT) || defined(LIGHT_DIR)
    float atten;
    vec3 l = hvToLight(worldPos, atten);
    vec3 n = normalize(normal);
    float diffuse = max(dot(n, l), 0.0) * atten;
    vec3 color = base.rgb * (LightAmbient.rgb * hvAmbientShare() + LightDiffuse.rgb * diffuse);
#ifndef LOW
    vec3 v = normalize(EyePos.xyz - worldPos);
    vec3 h = normalize(l + v);
    float specular = diffuse > 0.0 ? pow(max(dot(n, h), 0.0), MatSpecularPower) * atten : 0.0;
    color += MatSpecular.rgb * LightSpecular.rgb * specular;
#endif
    return vec4(color, base.a);
#else
    return vec4(base.rgb * MatAmbient.rgb + MatEmissive.rgb, base.a);
#endif
}
#endif
>>
