#pragma once
//------------------------------------------------------------------------------
/**
    @class zCharacter3Set

    One character's selection over a shared character-3 model: which skins
    it shows (loaded the first time they show), which variation it uses,
    and the textures of each skin category. A skin list file (XML) names
    the visible skins and the variation; it is outside data: a missing or
    malformed file, or a skin the model does not have, is refused with a
    message naming it and leaves every skin hidden.

    Skin list layout: <skins> holds one element per entry whose first and
    second nested elements' names are for the tools, the third's name is
    the skin; an optional <variation> names the variation by its child.
*/
#include <map>
#include <string>
#include <vector>
#include "engine/kernel/zref.h"
#include "engine/kernel/zrefcounted.h"
#include "engine/util/zstring.h"

class zCharacter2;
class zCharacter3Node;
class zCharacter3SkinAnimator;
class zTexture2;

class zCharacter3Set : public zRefCounted
{
public:
    class SkinTexture
    {
    public:
        int shaderParameter;
        zTexture2* texture;
    };

    zCharacter3Set();
    /// copies all but the character, and marks the variation changed
    zCharacter3Set& operator=(const zCharacter3Set& rhs);

    /// binds node (resources loaded) and character, every skin hidden; applies
    /// the skin list when one is named; false with a message when either is missing
    bool Init(zCharacter3Node* node, zCharacter2* character);
    /// lets go of node, character, states and textures
    void Clear();
    bool IsValid() const { return this->isValid; }
    int GetNumSkins() const { return (int)this->skinStates.size(); }
    /// the model's skin of that name, -1 when none
    int FindSkinIndex(const char* name) const;
    bool HasSkin(const char* name) const { return -1 != this->FindSkinIndex(name); }
    const char* GetSkinNameAt(int index) const;
    /// false with a message for a name that is not a skin
    bool SetSkinVisible(const char* name, bool visible);
    /// loads the skin the first time it shows
    void SetSkinVisibleAt(int index, bool visible);
    bool IsSkinVisibleAt(int index) const { return this->skinStates[(size_t)index].visible; }
    bool IsSkinLoadedAt(int index) const { return this->skinStates[(size_t)index].loaded; }
    void LoadSkinAt(int index);
    void HideAllSkins();
    /// indices of the visible skins, ascending
    std::vector<int> GetVisibleSkins() const;
    /// the skin list's entries in file order, as skin indices
    const std::vector<int>& GetSkinListSkins() const { return this->skinListSkins; }
    void SetSkinListFileName(const char* name) { this->skinListFileName = name ? name : ""; }
    const char* GetSkinListFileName() const { return this->skinListFileName.Get(); }
    /// hides every skin, then shows those of the skin list and chooses its
    /// variation; false (all hidden) when the list cannot be read or names
    /// a skin the model does not have
    bool ApplySkinList();

    /// chooses a variation of the skin animator by name; an unknown one
    /// prints a message and leaves none; marks the variation changed
    void SetVariation(const char* name);
    int GetVariationIndex() const { return this->variationIndex; }
    /// chooses a variation by index (-1 none) and marks it changed
    void SetVariationIndex(int index)
    {
        this->variationIndex = index;
        this->variationDirty = true;
    }
    bool IsVariationDirty() const { return this->variationDirty; }
    void SetVariationDirty(bool b) { this->variationDirty = b; }
    /// the chosen variation's joint scales onto the character (all 1 without
    /// one, or when it does not fit the skeleton) and the skeleton evaluated
    void ApplyVariation();

    /// keeps a reference to the texture
    void AddSkinTexture(const char* skinCategory, int shaderParameter, zTexture2* texture);
    /// the category's textures, null when it has none
    const std::vector<SkinTexture>* GetSkinTextures(const char* skinCategory) const;

    /// reads a skin list: the skin names in file order and the variation
    /// name (empty when none); false with the reason in error
    static bool ReadSkinList(const char* filename, std::vector<zString>& skins, zString& variation, zString& error);
    /// writes a skin list from words, three per entry; false with the
    /// reason for a word that is no element name or a count not of threes
    static bool WriteSkinList(const char* filename, const char* words, const char* variation, zString& error);
    /// the entries as one text of words, each followed by a blank
    static bool ReadSkinListText(const char* filename, zString& words, zString& variation, zString& error);
    /// "gfxlib:<resource>/skinlists/<list>.xml"; false when either name
    /// could leave that folder or is empty
    static bool MakeSkinListPath(const char* resource, const char* list, zString& path);

private:
    ~zCharacter3Set() override;
    zCharacter3Set(const zCharacter3Set&) = delete;
    void ReleaseTextures();
    static bool ReadEntries(const char* filename, std::vector<zString>& names, zString& variation, zString& error);
    void ReleaseCharacter();

    class SkinState
    {
    public:
        bool visible = false;
        bool loaded = false;
    };

    bool isValid;
    bool variationDirty;
    zRef<zCharacter3Node> char3Node;
    zRef<zCharacter3SkinAnimator> skinAnimator;
    zCharacter2* character;
    std::vector<SkinState> skinStates;
    std::vector<int> skinListSkins;
    std::map<std::string, std::vector<SkinTexture>> skinTextures;
    int variationIndex;
    zString skinListFileName;
};
