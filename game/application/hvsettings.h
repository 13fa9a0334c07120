#pragma once
//------------------------------------------------------------------------------
/**
    @class HvSettings

    The game-wide settings record: language of texts and textures, the
    window size the game uses and the window sizes the options screen
    offers. Created on first use; the application frees it.

    @class HvDisplaySettings

    The display and sound settings of the shared profile file
    "user:Halvane/profiles/profile.xml", the copy of the last used profile
    that the next start reads: window size, full screen, shadows and the
    music and effect volumes, each read only when present. The first
    start (no file) is full screen 1024 x 768 with shadows and volumes
    0.8. A file that is not readable XML, or whose window size is 0 or
    less, yields those defaults with a message.
*/
#include "engine/util/zstring.h"
#include "foundation/util/array.h"

class HvSettings
{
public:
    struct Resolution
    {
        int width;
        int height;
    };

    static HvSettings* Instance();
    static void Destroy();

    /// 1 English, 0 German
    int language = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    /// 800 x 600, 1024 x 768, 1280 x 1024, 1680 x 1050
    Util::Array<Resolution> resolutions;

private:
    HvSettings();
    static HvSettings* Singleton;
};

struct HvDisplaySettings
{
    int screenWidth = 1024;
    int screenHeight = 768;
    bool fullscreen = true;
    bool showShadows = true;
    float musicVolume = 0.8f;
    float effectVolume = 0.8f;

    /// the shared profile's path
    static const char* const SharedProfilePath;
    /// reads the settings present in a profile text; false (settings
    /// unchanged, the reason in error) for a text that is no usable profile
    bool ReadProfileText(const zString& xmlText, zString& error);
    /// the shared profile when it exists; a missing file is the first
    /// start (full screen); false with a message for a broken file
    bool ReadSharedProfile(zString& error);
    /// top-left corner that centres the window on the desktop, by integer
    /// division; a window larger than the desktop starts at 0
    static void CentreOnDesktop(int width, int height, int desktopWidth, int desktopHeight, int& x, int& y);
};
