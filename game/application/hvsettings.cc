//------------------------------------------------------------------------------
//  hvsettings.cc
//------------------------------------------------------------------------------
#include "game/application/hvsettings.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zfile.h"
#include "engine/util/zstream.h"
#include <cmath>
#include <string>

// Holds one settings record for the whole program and turns the shared profile's XML into display
// settings. ReadSharedProfile loads the file and hands its text to ReadProfileText, which fills a
// copy and takes it over only after every check has passed. A refused text therefore changes
// nothing there, and ReadSharedProfile then puts the defaults in place.
HvSettings* HvSettings::Singleton = 0;
const char* const HvDisplaySettings::SharedProfilePath = "user:Halvane/profiles/profile.xml";

//------------------------------------------------------------------------------
HvSettings::HvSettings()
{
    this->resolutions.Append({ 800, 600 });
    this->resolutions.Append({ 1024, 768 });
    this->resolutions.Append({ 1280, 1024 });
    this->resolutions.Append({ 1680, 1050 });
}

HvSettings*
HvSettings::Instance()
{
    if (0 == Singleton)
    {
        Singleton = new HvSettings();
    }
    return Singleton;
}

void
HvSettings::Destroy()
{
    // Pointers taken from Instance() are dead after this. Clearing the pointer lets a later
    // Instance() build a new record with its initial values, and makes a second Destroy()
    // harmless.
    delete Singleton;
    Singleton = 0;
}

//------------------------------------------------------------------------------
namespace
{
/// a volume from the file; one that is no number between 0 and 1 keeps the old value
float
Volume(zStream& s, const char* name, float old)
{
    float v = s.GetFloat(name);
    // Both ends are allowed: 0 and 1 are taken, while 1.5 leaves the old volume without an error.
    return (std::isfinite(v) && v >= 0.0f && v <= 1.0f) ? v : old;
}
} // namespace

//------------------------------------------------------------------------------
bool
HvDisplaySettings::ReadProfileText(const zString& xmlText, zString& error)
{
    zStream s;
    // A damaged text has to come back as a false result with a reason, so that the caller can go
    // on with defaults.
    s.SetFatalErrors(false);
    // the stream stands on the root element
    if (!s.OpenString(xmlText))
    {
        error = s.HasError() ? s.GetError() : zString("not readable as XML");
        return false;
    }
    // Attributes missing from the text keep the caller's present values. The size check below
    // therefore sees a width from the text together with the old height when only the width is
    // given.
    HvDisplaySettings r = *this;
    if (s.HasAttr("ScreenWidth"))
    {
        r.screenWidth = s.GetInt("ScreenWidth");
    }
    if (s.HasAttr("ScreenHeight"))
    {
        r.screenHeight = s.GetInt("ScreenHeight");
    }
    if (s.HasAttr("Fullscreen"))
    {
        r.fullscreen = s.GetBool("Fullscreen");
    }
    if (s.HasAttr("ShowShadows"))
    {
        r.showShadows = s.GetBool("ShowShadows");
    }
    if (s.HasAttr("MusicVolume"))
    {
        r.musicVolume = Volume(s, "MusicVolume", r.musicVolume);
    }
    if (s.HasAttr("EffectVolume"))
    {
        r.effectVolume = Volume(s, "EffectVolume", r.effectVolume);
    }
    // One check after all the reads covers an error from any attribute, before the copy is taken
    // over.
    if (s.HasError())
    {
        error = s.GetError();
        return false;
    }
    // the display mode keeps sizes as 16-bit numbers
    if (r.screenWidth <= 0 || r.screenHeight <= 0 || r.screenWidth > 16384 || r.screenHeight > 16384)
    {
        error.Format("window size %d x %d refused (1 to 16384 each)", r.screenWidth, r.screenHeight);
        return false;
    }
    *this = r;
    return true;
}

//------------------------------------------------------------------------------
bool
HvDisplaySettings::ReadSharedProfile(zString& error)
{
    zFileServer2* fs = zFileServer2::Instance();
    if (!fs->FileExists(SharedProfilePath))
    {
        // Only full screen is set here; the other fields keep what the caller had, which in a new
        // record are the defaults.
        this->fullscreen = true;
        return true;
    }
    zString text;
    std::string bytes;
    const bool read = fs->ReadWholeFile(SharedProfilePath, IO::FileKinds::Settings, bytes);
    if (read)
    {
        text = zString(bytes.c_str());
    }
    zString why;
    if (!read)
    {
        why = "cannot be read";
    }
    if (read && this->ReadProfileText(text, why))
    {
        return true;
    }
    // The reason is either the failed read or what ReadProfileText reported. Resetting the whole
    // record afterwards also drops values the caller had set before.
    error.Format("The shared profile '%s' is not usable (%s); starting with the default display settings.",
                 Core::QuotedText(fs->ManglePath(SharedProfilePath).Get()).Get(), why.Get());
    *this = HvDisplaySettings();
    return false;
}

//------------------------------------------------------------------------------
void
HvDisplaySettings::CentreOnDesktop(int width, int height, int desktopWidth, int desktopHeight, int& x, int& y)
{
    // Each half is rounded down on its own: a width of 1025 on a desktop of 1366 gives 683 - 512 =
    // 171. A width of 1680 on 1280 gives 640 - 840 = -200, which becomes 0 below, keeping the
    // top-left corner on the desktop.
    x = desktopWidth / 2 - width / 2;
    y = desktopHeight / 2 - height / 2;
    x = x < 0 ? 0 : x;
    y = y < 0 ? 0 : y;
}
