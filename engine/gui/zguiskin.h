#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiSkin

    The look of the system GUI (kernel class "zguiskin"): named brushes
    cut from skin textures, the colours of windows and texts, the inset of
    a client window's content, the fonts of buttons and labels, and named
    interface sounds (cues of the audio banks). A skin is filled by a
    script of its commands.

    Brushes are kept each in storage of its own, so a widget brush that
    resolved one keeps a valid pointer when more brushes are added.
    Emptying the list (beginbrushes) counts up the skin's generation:
    widget brushes resolved before are resolved again on their next use
    and never reach a destroyed brush.
*/
#include "engine/gui/zguibrush.h"
#include "engine/kernel/zroot.h"
#include "engine/mathlib/vector2.h"
#include "foundation/util/array.h"

class zSound3;

class zGuiSkin : public zRoot
{
public:
    zGuiSkin();

    void SetTexturePrefix(const char* s) { this->texturePrefix = s ? s : ""; }
    const zString& GetTexturePrefix() const { return this->texturePrefix; }
    void SetTexturePostfix(const char* s) { this->texturePostfix = s ? s : ""; }
    const zString& GetTexturePostfix() const { return this->texturePostfix; }

    void SetActiveWindowColor(const vector4& c) { this->activeWindowColor = c; }
    const vector4& GetActiveWindowColor() const { return this->activeWindowColor; }
    void SetInactiveWindowColor(const vector4& c) { this->inactiveWindowColor = c; }
    const vector4& GetInactiveWindowColor() const { return this->inactiveWindowColor; }
    void SetTitleTextColor(const vector4& c) { this->titleTextColor = c; }
    const vector4& GetTitleTextColor() const { return this->titleTextColor; }
    void SetButtonTextColor(const vector4& c) { this->buttonTextColor = c; }
    const vector4& GetButtonTextColor() const { return this->buttonTextColor; }
    void SetLabelTextColor(const vector4& c) { this->labelTextColor = c; }
    const vector4& GetLabelTextColor() const { return this->labelTextColor; }
    void SetEntryTextColor(const vector4& c) { this->entryTextColor = c; }
    const vector4& GetEntryTextColor() const { return this->entryTextColor; }
    void SetTextColor(const vector4& c) { this->textColor = c; }
    const vector4& GetTextColor() const { return this->textColor; }
    void SetMenuTextColor(const vector4& c) { this->menuTextColor = c; }
    const vector4& GetMenuTextColor() const { return this->menuTextColor; }
    /// inset of a client window's form layout: left, top, right, bottom
    void SetWindowBorder(const vector4& b) { this->windowBorder = b; }
    const vector4& GetWindowBorder() const { return this->windowBorder; }
    void SetButtonFont(const char* s) { this->buttonFont = s ? s : ""; }
    const zString& GetButtonFont() const { return this->buttonFont; }
    void SetLabelFont(const char* s) { this->labelFont = s ? s : ""; }
    const zString& GetLabelFont() const { return this->labelFont; }

    /// empties the brush list (see the class comment)
    void BeginBrushes();
    /// a brush of the texture prefix + texture + postfix, rectangle (x, y, x + w, y + h);
    /// a name the skin has already keeps its first brush, with a message
    zGuiResource* AddBrush(const char* name, const char* texture, const vector2& pos, const vector2& size,
                           const vector4& color);
    /// a brush with a render target of w x h texels of its own
    zGuiResource* AddDynamicBrush(const char* name, int width, int height);
    void EndBrushes() {}
    /// the first brush of that name (case-sensitive), or null
    zGuiResource* FindBrush(const char* name) const;
    int GetNumBrushes() const { return this->brushes.Size(); }
    /// counts every rebuild of the brush list
    int GetGeneration() const { return this->generation; }

    /// registers a sound: a cue name of the audio banks
    void SetSound(const char* name, const char* file);
    /// the loaded sound of that name, or null; a sound that does not load is fatal
    zSound3* GetSound(const char* name);
    /// the name itself when a sound of that name is registered, else null
    const char* GetSoundName(const char* name) const;
    void SetSoundVolume(const char* name, float volume);
    /// 0 when no sound has that name
    float GetSoundVolume(const char* name);

    /// unloads the textures of brushes not drawn since the last call; clears the marks
    void UnloadUnusedBrushes();

protected:
    ~zGuiSkin() override;

private:
    int FindSoundIndex(const char* name) const;

    Util::Array<zGuiResource*> brushes;
    int generation;
    zString texturePrefix;
    zString texturePostfix;
    vector4 activeWindowColor;
    vector4 inactiveWindowColor;
    vector4 titleTextColor;
    vector4 buttonTextColor;
    vector4 labelTextColor;
    vector4 entryTextColor;
    vector4 textColor;
    vector4 menuTextColor;
    vector4 windowBorder;
    zString buttonFont;
    zString labelFont;
    Util::Array<zString> soundNames;
    Util::Array<zRef<zSound3>> sounds;
};
