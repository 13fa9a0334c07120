#pragma once
//------------------------------------------------------------------------------
/**
    @class zGfxServer2

    The render server at "/sys/servers/gfx", seen from the kernel's
    utilities: the display mode, text drawing and the built-in debug shapes.
    This is the abstract server; the render device derives from it and
    overrides the operations.
*/
#include <cstdint>
#include "engine/gfx2/zdisplaymode2.h"
#include "engine/kernel/zroot.h"

class matrix44;
class rectangle;
class vector4;

class zGfxServer2 : public zRoot
{
public:
    /// flags of DrawText
    enum
    {
        Bottom = (1 << 0),
        Top = (1 << 1),
        Center = (1 << 2),
        Left = (1 << 3),
        Right = (1 << 4),
        VCenter = (1 << 5),
        NoClip = (1 << 6),
        ExpandTabs = (1 << 7),
        WordBreak = (1 << 8),
    };
    /// built-in shapes of DrawShape
    enum ShapeType
    {
        Box = 0,
    };

    zGfxServer2();
    /// the render server; asserts that one exists
    static zGfxServer2* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    virtual zDisplayMode2 GetDisplayMode() const;
    /// draws the text into a rectangle of screen units (0..1, top-left
    /// origin) with the current font
    virtual void DrawText(const zString& text, const vector4& color, const rectangle& rect, uint32_t flags,
                          bool immediate);
    virtual void BeginShapes();
    /// draws a built-in shape under the model matrix
    virtual void DrawShape(ShapeType type, const matrix44& model, const vector4& color);
    virtual void EndShapes();
    bool InBeginShapes() const { return this->inBeginShapes; }

protected:
    ~zGfxServer2() override;

    static zGfxServer2* Singleton;
    bool inBeginShapes;
};
