#pragma once
//------------------------------------------------------------------------------
/**
    @class zAmbienceBubbleHandler

    The ambience bubbles of the level files in "proj:work/": the "*.xml"
    files found there when the handler is first used (sorted, full paths),
    or the one pseudo entry "proj:work/no_ambience_bubbles_avialable" when
    there are none. One of them is current; Next and Previous step through
    them (wrapping) and apply the new current bubble. Created on first use
    by Instance.

    @class zAmbienceBubble

    One lighting, fog and display preset, read from the first game object
    of category "AmbienceBubble" and template "Default" in the groups
    "Objects" / "AmbienceBubble" of a level file, and applied to the global
    display variables, the fog server and the standard light
    "/usr/scene/default/stdlight" with its light node "l". Every value not
    named by the file keeps its default, and applying writes them all.

    Level files are outside input: a file that is missing, no XML, lacks a
    bubble, an element or an attribute the bubble needs, or gives a colour
    or rotation of the wrong number of values, gets one message naming the
    file (and the parameter) and changes nothing.
*/
#include <vector>
#include "engine/mathlib/vector4.h"
#include "engine/util/zstring.h"

class zAmbienceBubbleHandler
{
public:
    zAmbienceBubbleHandler();
    ~zAmbienceBubbleHandler();
    /// the handler, created (and the bubbles collected) on the first call
    static zAmbienceBubbleHandler* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// the level files of "proj:work/"; run once by the constructor
    void CollectBubbles();
    const zString& GetCurrentBubblePath() const;
    const zString& GetDefaultBubblePath() const { return this->defaultBubblePath; }
    int GetCurrentBubbleIndex() const { return this->currBubbleArrayPos; }
    int GetNumBubbles() const { return (int)this->ambBubblePaths.size(); }
    const zString& GetBubblePathAt(int i) const { return this->ambBubblePaths[(size_t)i]; }
    /// makes a collected path current (nothing is applied); a path that was
    /// not collected is refused with a message: false, nothing changed
    bool SetCurrentBubble(const zString& path);
    /// the default bubble: that path when collected, else the first one
    void SetDefaultBubble(const zString& path);
    void NextBubble();
    void PreviousBubble();
    /// loads and applies the current bubble
    void ApplyCurrentBubble();
    /// the default bubble becomes current and is applied
    void ResetToDefaultBubble();

private:
    static zAmbienceBubbleHandler* Singleton;

    int currBubbleArrayPos;
    std::vector<zString> ambBubblePaths;
    zString defaultBubblePath;
    zString currentBubblePath;
};

//------------------------------------------------------------------------------
class zAmbienceBubble
{
public:
    /// the values of one preset
    struct Values
    {
        float saturation = 1.0f;
        vector4 balance = vector4(1.0f, 1.0f, 1.0f, 1.0f);
        float bloomScale = 1.0f;
        vector4 bloomColor = vector4(1.0f, 1.0f, 1.0f, 1.0f);
        float brightPassThreshold = 1.0f;
        float skyBloomScale = 1.0f;
        float skyBloomFade = 1.0f;
        float skyBrightPassThreshold = 1.0f;
        vector4 fogColor = vector4(1.0f, 1.0f, 1.0f, 1.0f);
        float fogIntensity = 1.0f;
        float fogHeight = 400.0f;
        float fogNearDist = 0.0f;
        float fogFarDist = 1000.0f;
        vector4 primFogColor = vector4(1.0f, 1.0f, 1.0f, 1.0f);
        float primFogIntensity = 1.0f;
        float primFogHeight = 400.0f;
        float primFogNearDist = 0.0f;
        float primFogFarDist = 1000.0f;
        /// degrees
        float fogConeAngle = 0.0f;
        float focusDist = 0.0f;
        float focusLength = 1000.0f;
        vector4 lightColor = vector4(1.0f, 1.0f, 1.0f, 1.0f);
        vector4 lightOppositeColor = vector4(0.5f, 0.5f, 0.5f, 0.5f);
        float lightIntensity = 1.0f;
        vector4 lightAmbient = vector4(0.2f, 0.2f, 0.2f, 0.2f);
        float backLightFactor = 0.3f;
        float lightShadowIntensity = 0.5f;
        /// quaternion x, y, z, w
        vector4 rotate = vector4(0.0f, 0.0f, 0.0f, 1.0f);
    };

    zAmbienceBubble();
    /// Parse, then Apply; false (nothing changed) when parsing failed
    bool Load(const zString& path);
    /// reads the bubble of a level file; false with a message, values unchanged
    bool Parse(const zString& path);
    /// writes the values into the variables, the fog and the standard light
    void Apply();
    const Values& GetValues() const { return this->values; }

private:
    Values values;
};
