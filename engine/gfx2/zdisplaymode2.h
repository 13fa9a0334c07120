#pragma once
//------------------------------------------------------------------------------
/**
    @class zDisplayMode2

    How the application window and the render device are set up: title,
    icon, windowed or fullscreen, position and size, multisampling, colour
    depth, vertical sync, adapter and a size factor for the window.
*/
#include <cstdint>
#include "engine/util/zstring.h"
#include "foundation/core/debug.h"

class zDisplayMode2
{
public:
    enum Type
    {
        Windowed = 0,
        Fullscreen = 1,
        /// a windowed display kept above other windows
        AlwaysOnTop = 2,
    };

    zDisplayMode2() :
        windowTitle("Zephra2 Window"),
        iconName("Icon"),
        type(Windowed),
        antiAliasSamples(0),
        xPos(0),
        yPos(0),
        width(640),
        height(480),
        bpp(1),
        verticalSync(false),
        dialogBoxMode(false),
        adapter(0),
        relSize(1.0f)
    {
    }
    /// a windowed mode at a position and size
    zDisplayMode2(const zString& title, int x, int y, int w, int h) : zDisplayMode2()
    {
        this->windowTitle = title;
        this->SetXPos(x);
        this->SetYPos(y);
        this->SetWidth(w);
        this->SetHeight(h);
    }

    void SetWindowTitle(const zString& t) { this->windowTitle = t; }
    const zString& GetWindowTitle() const { return this->windowTitle; }
    /// icon resource name; empty for none
    void SetIconName(const zString& n) { this->iconName = n; }
    const zString& GetIconName() const { return this->iconName; }
    void SetType(Type t) { this->type = t; }
    Type GetType() const { return (Type)this->type; }
    /// 0 (off) or 2..16
    void SetAntiAliasSamples(int s)
    {
        z_assert((s >= 0) && (s != 1) && (s <= 16));
        this->antiAliasSamples = s;
    }
    int GetAntiAliasSamples() const { return this->antiAliasSamples; }
    void SetXPos(int x) { this->xPos = (uint16_t)x; }
    int GetXPos() const { return this->xPos; }
    void SetYPos(int y) { this->yPos = (uint16_t)y; }
    int GetYPos() const { return this->yPos; }
    void SetWidth(int w)
    {
        z_assert(w > 0);
        this->width = (uint16_t)w;
    }
    int GetWidth() const
    {
        z_assert(this->width > 0);
        return this->width;
    }
    void SetHeight(int h)
    {
        z_assert(h > 0);
        this->height = (uint16_t)h;
    }
    int GetHeight() const
    {
        z_assert(this->height > 0);
        return this->height;
    }
    /// 1 allows 32-bit fullscreen formats, 0 restricts to 16-bit ones
    void SetBpp(int b) { this->bpp = b; }
    int GetBpp() const { return this->bpp; }
    void SetVerticalSync(bool b) { this->verticalSync = b; }
    bool GetVerticalSync() const { return this->verticalSync; }
    /// must be set before the server enters dialog-box mode
    void SetDialogBoxMode(bool b) { this->dialogBoxMode = b; }
    bool GetDialogBoxMode() const { return this->dialogBoxMode; }
    void SetAdapter(int a) { this->adapter = a; }
    int GetAdapter() const { return this->adapter; }
    /// factor applied to width and height for the window size
    void SetRelSize(float s) { this->relSize = s; }
    float GetRelSize() const { return this->relSize; }

private:
    zString windowTitle;
    zString iconName;
    int type;
    int antiAliasSamples;
    uint16_t xPos;
    uint16_t yPos;
    uint16_t width;
    uint16_t height;
    int bpp;
    bool verticalSync;
    bool dialogBoxMode;
    int adapter;
    float relSize;
};
