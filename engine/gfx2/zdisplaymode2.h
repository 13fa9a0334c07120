#pragma once
//------------------------------------------------------------------------------
/**
    @class zDisplayMode2

    A display mode: window position and size in pixels and the window
    title. The render device adds the rest of its settings.
*/
#include "engine/util/zstring.h"

class zDisplayMode2
{
public:
    zDisplayMode2() : xPos(0), yPos(0), width(640), height(480) {}
    zDisplayMode2(const zString& title, int x, int y, int w, int h) :
        windowTitle(title), xPos(x), yPos(y), width(w), height(h) {}

    void SetWindowTitle(const zString& t) { this->windowTitle = t; }
    const zString& GetWindowTitle() const { return this->windowTitle; }
    void SetXPos(int x) { this->xPos = x; }
    int GetXPos() const { return this->xPos; }
    void SetYPos(int y) { this->yPos = y; }
    int GetYPos() const { return this->yPos; }
    void SetWidth(int w) { this->width = w; }
    int GetWidth() const { return this->width; }
    void SetHeight(int h) { this->height = h; }
    int GetHeight() const { return this->height; }

private:
    zString windowTitle;
    int xPos;
    int yPos;
    int width;
    int height;
};
