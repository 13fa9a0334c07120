#pragma once
//------------------------------------------------------------------------------
/**
    @class zFontDesc
    @class zFont2

    A font description (height, weight, style, type face, optional private
    font file) and the device-independent font resource that holds one.
*/
#include "engine/resource/zresource.h"

class zFontDesc
{
public:
    enum Weight
    {
        Thin = 0,
        Light,
        Normal,
        Bold,
        ExtraBold,
    };

    zFontDesc() : height(10), weight(Normal), italic(false), underline(false), antiAliased(true), typeFace("Arial") {}

    /// pixel height before the render server's font scale
    void SetHeight(int h) { this->height = h; }
    int GetHeight() const { return this->height; }
    void SetWeight(Weight w) { this->weight = w; }
    Weight GetWeight() const { return (Weight)this->weight; }
    void SetItalic(bool b) { this->italic = b; }
    bool GetItalic() const { return this->italic; }
    void SetUnderline(bool b) { this->underline = b; }
    bool GetUnderline() const { return this->underline; }
    void SetAntiAliased(bool b) { this->antiAliased = b; }
    bool GetAntiAliased() const { return this->antiAliased; }
    void SetTypeFace(const char* s)
    {
        z_assert(s);
        this->typeFace = s;
    }
    /// null when empty
    const char* GetTypeFace() const { return this->typeFace.IsEmpty() ? 0 : this->typeFace.Get(); }
    /// a font file added privately while the font is loaded
    void SetFilename(const char* s)
    {
        z_assert(s);
        this->filename = s;
    }
    /// null when empty
    const char* GetFilename() const { return this->filename.IsEmpty() ? 0 : this->filename.Get(); }
    /// "Thin", "Light", "Normal", "Bold", "ExtraBold"; others are fatal
    static Weight StringToWeight(const char* str);

private:
    int height;
    int weight;
    bool italic;
    bool underline;
    bool antiAliased;
    zString typeFace;
    zString filename;
};

class zFont2 : public zResource
{
public:
    /// text render flags
    enum RenderFlags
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

    zFont2();
    void SetFontDesc(const zFontDesc& d) { this->fontDesc = d; }
    const zFontDesc& GetFontDesc() const { return this->fontDesc; }
    /// a flag by its name; 0 for an unknown name
    static int StringToRenderFlag(const char* str);

protected:
    ~zFont2() override;
    zFontDesc fontDesc;
};
