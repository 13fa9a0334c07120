#pragma once
//------------------------------------------------------------------------------
/**
    @class Graphics::ResourceManager

    Hands out graphics resources and keeps the list of those in use. Every
    tree it loads is stamped with the number of the level that asked for it
    last ("LevelCount"); BeginLevel deletes unused trees that the level just
    left did not ask for (all unused trees between two fat levels, none when
    the game returns to the level before). Fonts are created once per
    font (one file by any spelling, one type face whatever its letter
    case and blanks) and kept until Close; render targets of at most 128 x 128
    pixels are pooled by size and format for reuse.

    An unmanaged resource's tree goes away as soon as its last user lets
    it go, unless a managed user asked for the same tree; then the tree is
    kept like any managed one.
*/
#include "engine/gfx2/ztexture2.h"
#include "engine/kernel/zref.h"
#include "engine/util/zstring.h"
#include "foundation/core/ptr.h"
#include "foundation/util/array.h"
#include "foundation/util/dictionary.h"
#include "framework/foundation/refcounted.h"
#include "framework/graphics/resource.h"

class zClass;
class zFont2;
class zFontDesc;

namespace Graphics
{
class ResourceManager : public Foundation::RefCounted
{
    FoundationDeclareClass(ResourceManager);
public:
    ResourceManager();
    static ResourceManager* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    void Open();
    /// deletes the unused trees, fonts and render targets; every resource must be released
    void Close();
    bool IsOpen() const { return this->isOpen; }

    /// "-lowtex": textures load at reduced resolution
    void SetLowTextures(bool b) { this->lowTextures = b; }
    bool GetLowTextures() const { return this->lowTextures; }
    /// "-miptest": textures are replaced by mip-level test textures
    void SetMipTest(bool b) { this->mipTest = b; }
    bool GetMipTest() const { return this->mipTest; }

    /// a loaded resource; its tree is kept after release until a later level change
    Ptr<Resource> LoadResource(const zString& name);
    /// a loaded resource whose tree goes away with its last user
    Ptr<Resource> LoadUnmanagedResource(const zString& name);
    /// unloads a resource handed out by this manager
    void ReleaseResource(const Ptr<Resource>& res);
    /// number of resources handed out and not released
    int GetNumResources() const { return (int)this->resources.Size(); }

    /// a world is set up: deletes the trees the new level will not need
    void BeginLevel(const zString& levelName, bool fatLevel);
    /// number of levels begun
    int GetLevelCount() const { return this->levelCounter; }

    /// sets the render server's texture flags from the two switches
    void ApplyTextureSwitches();
    void ClearTextureSwitches();

    /// the font of a description, created on first use; within a resumed
    /// load (a layout's) each font made counts toward that load's bounds
    zFont2* CreateFont(const zFontDesc& fontDesc);
    /// fonts stay until Close
    void ReleaseFont(zFont2* font);
    /// the name CreateFont gives a description, e.g. "Arial_10_2_001"
    static zString FontName(const zFontDesc& fontDesc);
    /// what the cache keys a description by: the file it names (its
    /// canonical name, through the file server's assigns and any links) or
    /// its type face in lower case without blanks, then the font settings
    static zString FontKey(const zFontDesc& fontDesc);
    int GetNumFonts() const { return (int)this->fonts.Size(); }

    /// makes the fonts the text of a tree's nodes will ask for; set by the
    /// user interface, null for none
    typedef void (*FontMaker)(zRoot* tree);
    static void SetFontMaker(FontMaker maker) { TheFontMaker = maker; }
    /// makes the tree's fonts (on the bounds of a resumed load, when one runs)
    void MakeFontsOf(zRoot* tree);
    /// fonts cached so far: a mark for DropFontsSince
    int GetFontMark() const { return (int)this->fontOrder.Size(); }
    /// lets go of the fonts cached after the mark (those a refused load made)
    void DropFontsSince(int mark);

    /// an empty colour render target, from the pool when one of that size and format is free
    zTexture2* CreateRenderTarget(int width, int height, int pixelFormat);
    /// pools small render targets, releases larger ones
    void ReleaseRenderTarget(zTexture2* renderTarget);
    /// render targets created and not destroyed, pooled ones included
    int GetNumRenderTargets() const { return (int)this->renderTargets.Size(); }
    /// pooled render targets of one size and format
    int GetNumFreeRenderTargets(int width, int height, int pixelFormat) const;

private:
    struct Level
    {
        zString name;
        int count = -1;
        bool fat = false;
    };
    enum DeleteRule
    {
        DeleteAll,
        DeleteOlder,
        RestampReturn,
    };

    Ptr<Resource> Load(const zString& name, bool unmanaged);
    /// walks the roots of the pool and applies a rule to the unused ones
    void DeleteUnusedTrees(DeleteRule rule, int levelCount);
    static zString RenderTargetKey(int width, int height, int pixelFormat);
    void ReleaseFreeRenderTargets();

    static ResourceManager* Singleton;
    static FontMaker TheFontMaker;
    bool isOpen;
    bool lowTextures;
    bool mipTest;
    int levelCounter;
    Level prevLevel;
    Level curLevel;
    zClass* sceneNodeClass;
    Util::Array<Ptr<Resource>> resources;
    Util::Dictionary<zString, zFont2*> fonts;
    /// the keys of fonts, in the order they were cached
    Util::Array<zString> fontOrder;
    Util::Dictionary<zString, zTexture2*> renderTargets;
    Util::Dictionary<zString, Util::Array<zTexture2*>> freeRenderTargets;

protected:
    ~ResourceManager() override;
};
} // namespace Graphics
FoundationRegisterClass(Graphics::ResourceManager);
