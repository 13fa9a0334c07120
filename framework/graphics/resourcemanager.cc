//------------------------------------------------------------------------------
//  resourcemanager.cc
//------------------------------------------------------------------------------
#include "framework/graphics/resourcemanager.h"
#include "engine/gfx2/zfont2.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/kernel/zpersistserver.h"
#include "engine/resource/zresourceserver.h"
#include "engine/scene/zscenenode.h"
#include "engine/util/zguid.h"
#include "foundation/core/debug.h"
#include <cctype>
#include <climits>
#include <cstdlib>
#include <string>

namespace Graphics
{
// Hands out loaded resources, fonts and render targets and decides how long each stays in memory.
// Load marks the root of a tree with the current level number and with whether its use is
// unmanaged; BeginLevel and ReleaseResource read these marks to decide if an unused tree goes.
// Fonts sit in a cache beside a list of their keys in creation order, so a refused load can drop
// the ones it made. Render targets are held by name, and free small ones are listed again by size
// and format. Open must come before the first load, and Close requires that all resources have
// been released.
FoundationImplementClass(Graphics::ResourceManager, Foundation::RefCounted);

ResourceManager* ResourceManager::Singleton = 0;
ResourceManager::FontMaker ResourceManager::TheFontMaker = 0;

namespace
{
// Both marks are attributes of the root node itself, so they outlive the Resource objects and go
// with the tree.
const char* const LevelCountAttr = "LevelCount";
const char* const UnmanagedAttr = "Unmanaged";
/// render targets up to this many pixels are pooled
const int MaxPooledPixels = 128 * 128;
} // namespace

//------------------------------------------------------------------------------
ResourceManager::ResourceManager() :
    isOpen(false),
    lowTextures(false),
    mipTest(false),
    levelCounter(0),
    sceneNodeClass(0)
{
    z_assert(0 == Singleton);
    Singleton = this;
    this->sceneNodeClass = zKernelServer::Instance()->FindClass("zscenenode");
    z_assert(this->sceneNodeClass);
}

//------------------------------------------------------------------------------
ResourceManager::~ResourceManager()
{
    z_assert(!this->IsOpen());
    z_assert(Singleton);
    Singleton = 0;
}

//------------------------------------------------------------------------------
ResourceManager*
ResourceManager::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
void
ResourceManager::Open()
{
    z_assert(!this->IsOpen());
    z_assert(this->resources.IsEmpty());
    this->isOpen = true;
}

//------------------------------------------------------------------------------
void
ResourceManager::Close()
{
    z_assert(this->IsOpen());
    z_assert(this->resources.IsEmpty());
    this->DeleteUnusedTrees(DeleteAll, 0);
    for (IndexT i = 0; i < this->fonts.Size(); i++)
    {
        this->fonts.ValueAtIndex(i)->Release();
    }
    this->fonts.Clear();
    this->fontOrder.Clear();
    for (IndexT i = 0; i < this->renderTargets.Size(); i++)
    {
        // This dictionary lists pooled targets as well, so the loop releases them too. The free
        // lists hold plain pointers to the same objects and are just cleared, or those would be
        // released twice.
        this->renderTargets.ValueAtIndex(i)->Release();
    }
    this->renderTargets.Clear();
    this->freeRenderTargets.Clear();
    this->isOpen = false;
}

//------------------------------------------------------------------------------
void
ResourceManager::ApplyTextureSwitches()
{
    if (zGfxServer2::HasInstance())
    {
        zGfxServer2::Instance()->SetHint(zGfxServer2::LowTextures, this->lowTextures);
        zGfxServer2::Instance()->SetHint(zGfxServer2::MipTest, this->mipTest);
    }
}

//------------------------------------------------------------------------------
void
ResourceManager::ClearTextureSwitches()
{
    if (zGfxServer2::HasInstance())
    {
        // Both flags go off whatever the two switches say, so an unmanaged load that follows
        // LoadResource does not pick them up.
        zGfxServer2::Instance()->SetHint(zGfxServer2::LowTextures | zGfxServer2::MipTest, false);
    }
}

//------------------------------------------------------------------------------
Ptr<Resource>
ResourceManager::Load(const zString& name, bool unmanaged)
{
    Ptr<Resource> res = Resource::Create();
    res->SetName(name);
    res->SetLoadResources(true);
    res->SetUnmanaged(unmanaged);
    res->Load();
    z_assert(res->IsLoaded());
    zSceneNode* rootNode = res->GetRootNode();
    z_assert(rootNode->IsA(this->sceneNodeClass));
    // Written on each request, also when the tree was already in memory, so the stamp names the
    // last level that asked for it. Loads before the first BeginLevel get 0.
    rootNode->SetAttr(LevelCountAttr, zVariant(this->levelCounter));
    // The tree goes with its last user only when every user since it was
    // last unused came unmanaged; a managed user keeps it for later requests.
    if (!unmanaged)
    {
        rootNode->SetAttr(UnmanagedAttr, zVariant(false));
    }
    else if (1 == rootNode->GetUseCount() || !rootNode->HasAttr(UnmanagedAttr))
    {
        // A use count of 1 makes this request the sole user, so a managed mark left from earlier
        // use no longer applies. While a managed user holds the tree the count is at least 2, and
        // its false mark stays.
        rootNode->SetAttr(UnmanagedAttr, zVariant(true));
    }
    this->resources.Append(res);
    return res;
}

//------------------------------------------------------------------------------
Ptr<Resource>
ResourceManager::LoadResource(const zString& name)
{
    this->ApplyTextureSwitches();
    Ptr<Resource> res = this->Load(name, false);
    this->ClearTextureSwitches();
    return res;
}

//------------------------------------------------------------------------------
Ptr<Resource>
ResourceManager::LoadUnmanagedResource(const zString& name)
{
    return this->Load(name, true);
}

//------------------------------------------------------------------------------
void
ResourceManager::ReleaseResource(const Ptr<Resource>& res)
{
    IndexT index = this->resources.FindIndex(res);
    z_assert(InvalidIndex != index);
    // Read before Unload, which drops the binding to the root and may release it.
    const zVariant* attr = res->GetRootNode()->GetAttr(UnmanagedAttr);
    // The tree goes early when both the resource and the tree's mark are unmanaged. If a managed
    // user joined an unmanaged one, the mark is false and the tree stays, whichever of the two
    // leaves last.
    bool unmanaged = res->IsUnmanaged() && attr && zVariant::Bool == attr->GetType() && attr->GetBool();
    res->Unload(unmanaged);
    this->resources.EraseIndex(index);
}

//------------------------------------------------------------------------------
void
ResourceManager::BeginLevel(const zString& levelName, bool fatLevel)
{
    if (zGfxServer2::HasInstance())
    {
        zGfxServer2::Instance()->EvictManagedResources();
    }
    this->levelCounter++;
    Level newLevel;
    newLevel.name = levelName;
    newLevel.count = this->levelCounter;
    newLevel.fat = fatLevel;

    // Entering the levels A, B, A, C, none of them fat, gives counts 1 to 4. The return to A
    // matches prevLevel and restamps unused trees from 1 to 3 without deleting any. Entering C
    // then deletes unused trees stamped below 3, such as B's with 2, and keeps those of A.
    if (newLevel.fat && this->curLevel.fat)
    {
        this->DeleteUnusedTrees(DeleteAll, 0);
    }
    else if (newLevel.name == this->prevLevel.name)
    {
        this->DeleteUnusedTrees(RestampReturn, this->prevLevel.count);
    }
    else
    {
        // curLevel is still the level being left, so the trees it asked for are kept. On the first
        // level its count is -1, and no stamp is lower.
        this->DeleteUnusedTrees(DeleteOlder, this->curLevel.count);
    }
    this->ReleaseFreeRenderTargets();
    this->prevLevel = this->curLevel;
    this->curLevel = newLevel;
}

//------------------------------------------------------------------------------
void
ResourceManager::DeleteUnusedTrees(DeleteRule rule, int levelCount)
{
    zRoot* pool = Resource::GetPoolRoot();
    for (zRoot* category = pool->GetHead(); category; category = category->GetSucc())
    {
        zRoot* next = 0;
        for (zRoot* cur = category->GetHead(); cur; cur = next)
        {
            // Fetched first, because the current root may be gone after the switch below.
            next = cur->GetSucc();
            if (!cur->IsA(this->sceneNodeClass) || ((zSceneNode*)cur)->GetUseCount() > 0)
            {
                continue;
            }
            zSceneNode* rootNode = (zSceneNode*)cur;
            // a root that was never stamped counts as older than any level
            const zVariant* stamp = rootNode->GetAttr(LevelCountAttr);
            int stamped = (stamp && zVariant::Int == stamp->GetType()) ? stamp->GetInt() : -1;
            switch (rule)
            {
                case DeleteAll:
                    // With no users left, the pool must own the last reference, so that Release
                    // really deletes the tree.
                    z_assert(rootNode->GetRefCount() == 1);
                    rootNode->Release();
                    break;
                case DeleteOlder:
                    if (stamped < levelCount)
                    {
                        z_assert(rootNode->GetRefCount() == 1);
                        rootNode->Release();
                    }
                    break;
                case RestampReturn:
                    if (stamped == levelCount)
                    {
                        // The trees of the level returned to take the new number, so the next
                        // level change treats them as asked for by this level even if nothing
                        // requests them again.
                        rootNode->SetAttr(LevelCountAttr, zVariant(this->levelCounter));
                    }
                    break;
            }
        }
    }
}

//------------------------------------------------------------------------------
zString
ResourceManager::FontName(const zFontDesc& fontDesc)
{
    zString name;
    // A file name takes precedence over the type face. The last three digits are italic, underline
    // and anti-aliasing, so "Arial_10_2_001" has height 10, weight 2 and anti-aliasing alone.
    name.Format("%s_%u_%u_%u%u%u", fontDesc.GetFilename() ? fontDesc.GetFilename() : fontDesc.GetTypeFace(),
                (unsigned)fontDesc.GetHeight(), (unsigned)fontDesc.GetWeight(), fontDesc.GetItalic() ? 1u : 0u,
                fontDesc.GetUnderline() ? 1u : 0u, fontDesc.GetAntiAliased() ? 1u : 0u);
    return name;
}

//------------------------------------------------------------------------------
zString
ResourceManager::FontKey(const zFontDesc& fontDesc)
{
    std::string face;
    // The prefixes "file:" and "face:" keep a font file and a type face of the same name from
    // sharing a cache entry.
    if (fontDesc.GetFilename())
    {
        const zString canonical = zResourceServer::CanonicalName(fontDesc.GetFilename());
        face = zFileServer2::HasInstance() ? zFileServer2::Instance()->ManglePath(canonical).Get() : canonical.Get();
        // realpath resolves links and relative parts and returns null on failure, for instance
        // when the file does not exist; the path as it stands is then the key. The buffer it
        // allocates is freed once copied.
        if (char* real = realpath(face.c_str(), 0))
        {
            face = real;
            free(real);
        }
        face = "file:" + face;
    }
    else
    {
        face = "face:";
        for (const char* c = fontDesc.GetTypeFace() ? fontDesc.GetTypeFace() : ""; *c; c++)
        {
            // "Times New Roman" and "timesnewroman" both become "face:timesnewroman". The casts
            // matter because isspace and tolower are undefined for negative char values other than
            // EOF.
            if (!isspace((unsigned char)*c))
            {
                face += (char)tolower((unsigned char)*c);
            }
        }
    }
    zString key;
    key.Format("%s_%u_%u_%u%u%u", face.c_str(), (unsigned)fontDesc.GetHeight(), (unsigned)fontDesc.GetWeight(),
               fontDesc.GetItalic() ? 1u : 0u, fontDesc.GetUnderline() ? 1u : 0u, fontDesc.GetAntiAliased() ? 1u : 0u);
    return key;
}

//------------------------------------------------------------------------------
/**
    Fonts are cached by FontKey, so that every spelling of one font is
    that font; the resource takes the name of the spelling that made it
    first. A resource the server hands back already loaded is one font
    with it.
*/
zFont2*
ResourceManager::CreateFont(const zFontDesc& fontDesc)
{
    z_assert((0 != fontDesc.GetFilename()) || (0 != fontDesc.GetTypeFace()));
    const zString key = FontKey(fontDesc);
    IndexT index = this->fonts.FindIndex(key);
    if (InvalidIndex != index)
    {
        // No reference is added on a hit: the cache owns the font and the caller borrows it.
        return this->fonts.ValueAtIndex(index);
    }
    zString resName = FontName(fontDesc);
    zFont2* font = zGfxServer2::Instance()->NewFont(resName, fontDesc);
    // what it makes counts toward the load that asked for it, if any
    zKernelServer::Instance()->GetPersistServer()->WithinResumedLoad();
    if (!font || (!font->IsLoaded() && !font->Load()))
    {
        if (!fontDesc.GetFilename())
        {
            // the program's own faces are missing: nothing can show text
            z_error("ResourceManager::CreateFont(): failed to load font '%s'!", Core::QuotedText(resName.Get()).Get());
        }
        // a font file named by data (a layout's) that does not load: the type face stands in
        z_printf("*** ResourceManager::CreateFont(): failed to load font '%s'; the type face '%s' stands in\n",
                 Core::QuotedText(fontDesc.GetFilename()).Get(),
                 Core::QuotedText(fontDesc.GetTypeFace() ? fontDesc.GetTypeFace() : "Arial").Get());
        if (font)
        {
            font->Release();
        }
        zFontDesc stock = fontDesc;
        stock.SetFilename("");
        if (!stock.GetTypeFace())
        {
            stock.SetTypeFace("Arial");
        }
        font = this->CreateFont(stock);
        font->AddRef();
    }
    // The dictionary and fontOrder must grow together, because the length of fontOrder is the mark
    // and DropFontsSince finds the fonts through its keys.
    this->fonts.Add(key, font);
    this->fontOrder.Append(key);
    return font;
}

//------------------------------------------------------------------------------
void
ResourceManager::MakeFontsOf(zRoot* tree)
{
    if (TheFontMaker && tree && this->isOpen)
    {
        TheFontMaker(tree);
    }
}

//------------------------------------------------------------------------------
void
ResourceManager::DropFontsSince(int mark)
{
    while (mark >= 0 && (int)this->fontOrder.Size() > mark)
    {
        const zString key = this->fontOrder.Back();
        this->fontOrder.EraseIndex(this->fontOrder.Size() - 1);
        IndexT index = this->fonts.FindIndex(key);
        if (InvalidIndex != index)
        {
            zFont2* font = this->fonts.ValueAtIndex(index);
            this->fonts.EraseAtIndex(index);
            font->Release();
        }
    }
}

//------------------------------------------------------------------------------
void
ResourceManager::ReleaseFont(zFont2*)
{
}

//------------------------------------------------------------------------------
zString
ResourceManager::RenderTargetKey(int width, int height, int pixelFormat)
{
    zString key;
    key.Format("rt_%d_%d_%d", width, height, pixelFormat);
    return key;
}

//------------------------------------------------------------------------------
zTexture2*
ResourceManager::CreateRenderTarget(int width, int height, int pixelFormat)
{
    zString key = RenderTargetKey(width, height, pixelFormat);
    IndexT poolIndex = this->freeRenderTargets.FindIndex(key);
    if (InvalidIndex != poolIndex)
    {
        // Taken by reference so that removing a target changes the pool itself. An entry with an
        // empty list falls through to a new target.
        Util::Array<zTexture2*>& pool = this->freeRenderTargets.ValueAtIndex(poolIndex);
        if (!pool.IsEmpty())
        {
            zTexture2* renderTarget = pool.Back();
            pool.EraseIndex(pool.Size() - 1);
            return renderTarget;
        }
    }
    zGuid guid;
    guid.Generate();
    // The generated name keeps targets of equal size apart. It is the key in renderTargets, and
    // ReleaseRenderTarget looks the entry up by the target's own name.
    zString name = guid.AsString();
    zTexture2* renderTarget = zGfxServer2::Instance()->NewRenderTarget(
        name, width, height, (zTexture2::Format)pixelFormat, zTexture2::RenderTargetColor | zTexture2::CreateEmpty,
        false);
    z_assert(0 != renderTarget);
    this->renderTargets.Add(name, renderTarget);
    return renderTarget;
}

//------------------------------------------------------------------------------
void
ResourceManager::ReleaseRenderTarget(zTexture2* renderTarget)
{
    z_assert(renderTarget);
    zString name = renderTarget->GetName();
    z_assert(this->renderTargets.Contains(name));
    int width = renderTarget->GetWidth();
    int height = renderTarget->GetHeight();
    // 128 x 128 and 256 x 64 are both 16384 pixels and are pooled, while 129 x 128 is 16512 and is
    // released at once. The dictionary entry goes first because Close releases whatever is still
    // listed.
    if (width * height > MaxPooledPixels)
    {
        this->renderTargets.Erase(name);
        renderTarget->Release();
        return;
    }
    zString key = RenderTargetKey(width, height, (int)renderTarget->GetFormat());
    IndexT poolIndex = this->freeRenderTargets.FindIndex(key);
    if (InvalidIndex == poolIndex)
    {
        this->freeRenderTargets.Add(key, Util::Array<zTexture2*>());
        poolIndex = this->freeRenderTargets.FindIndex(key);
    }
    // The reference count does not change: the target stays listed in renderTargets and is now
    // free as well.
    this->freeRenderTargets.ValueAtIndex(poolIndex).Append(renderTarget);
}

//------------------------------------------------------------------------------
int
ResourceManager::GetNumFreeRenderTargets(int width, int height, int pixelFormat) const
{
    IndexT poolIndex = this->freeRenderTargets.FindIndex(RenderTargetKey(width, height, pixelFormat));
    return (InvalidIndex == poolIndex) ? 0 : (int)this->freeRenderTargets.ValueAtIndex(poolIndex).Size();
}

//------------------------------------------------------------------------------
void
ResourceManager::ReleaseFreeRenderTargets()
{
    for (IndexT i = 0; i < this->freeRenderTargets.Size(); i++)
    {
        Util::Array<zTexture2*>& pool = this->freeRenderTargets.ValueAtIndex(i);
        for (IndexT j = 0; j < pool.Size(); j++)
        {
            // The name is read from the target, so the entry has to be erased before Release.
            // Targets in use are not in these lists and stay.
            this->renderTargets.Erase(zString(pool[j]->GetName()));
            pool[j]->Release();
        }
    }
    this->freeRenderTargets.Clear();
}
} // namespace Graphics
