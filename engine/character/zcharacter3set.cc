//------------------------------------------------------------------------------
//  zcharacter3set.cc
//------------------------------------------------------------------------------
#include "engine/character/zcharacter3set.h"
#include <cstring>
#include "engine/anim2/zcharacter3skinanimator.h"
#include "engine/character/zcharacter2.h"
#include "engine/character/zcharacter3node.h"
#include "engine/gfx2/ztexture2.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zutil.h"
#include "engine/util/zstream.h"
#include "foundation/util/array.h"

//------------------------------------------------------------------------------
zCharacter3Set::zCharacter3Set() :
    isValid(false),
    variationDirty(false),
    character(0),
    variationIndex(-1)
{
}

//------------------------------------------------------------------------------
zCharacter3Set::~zCharacter3Set()
{
    // Character and textures are the members counted by hand with AddRef(), so they are released
    // by hand.
    this->ReleaseCharacter();
    this->ReleaseTextures();
}

//------------------------------------------------------------------------------
zCharacter3Set&
zCharacter3Set::operator=(const zCharacter3Set& rhs)
{
    // Without this test, assigning a set to itself would empty the texture map before copying it.
    if (this != &rhs)
    {
        this->isValid = rhs.isValid;
        this->char3Node = rhs.char3Node;
        this->skinAnimator = rhs.skinAnimator;
        this->skinStates = rhs.skinStates;
        this->skinListSkins = rhs.skinListSkins;
        // Has to come before the map is overwritten, or the references held through the old
        // entries could no longer be released.
        this->ReleaseTextures();
        this->skinTextures = rhs.skinTextures;
        for (auto& cat : this->skinTextures)
        {
            for (SkinTexture& t : cat.second)
            {
                // Copying the map copies bare pointers. Each set releases its own entries later,
                // so the copy needs one reference per entry of its own.
                t.texture->AddRef();
            }
        }
        this->variationIndex = rhs.variationIndex;
        this->skinListFileName = rhs.skinListFileName;
    }
    // This set keeps its own character, whose joints still carry the earlier scales until
    // ApplyVariation() runs.
    this->variationDirty = true;
    return *this;
}

//------------------------------------------------------------------------------
void
zCharacter3Set::ReleaseCharacter()
{
    if (this->character)
    {
        this->character->Release();
        // Set to null so that a later call, such as the destructor's after Clear(), does not
        // release the character twice.
        this->character = 0;
    }
}

//------------------------------------------------------------------------------
void
zCharacter3Set::ReleaseTextures()
{
    for (auto& cat : this->skinTextures)
    {
        for (SkinTexture& t : cat.second)
        {
            t.texture->Release();
        }
    }
    this->skinTextures.clear();
}

//------------------------------------------------------------------------------
bool
zCharacter3Set::Init(zCharacter3Node* node, zCharacter2* ch)
{
    zCharacter3SkinAnimator* animator = node ? node->GetSkinAnimator() : 0;
    // Checked before any member changes, so a refused call leaves an earlier binding as it was.
    if (!node || !node->AreResourcesValid() || !animator || !ch)
    {
        z_printf("zCharacter3Set::Init(): character node '%s' without loaded resources, skin animator or character\n",
                 Core::QuotedText(node ? node->GetFullName().Get() : "").Get());
        return false;
    }
    this->char3Node = node;
    this->skinAnimator = animator;
    // The new reference is taken before the old one is dropped: if ch is the character already
    // bound, releasing first could destroy it.
    ch->AddRef();
    this->ReleaseCharacter();
    this->character = ch;
    this->skinListSkins.clear();
    this->variationIndex = -1;
    // Flag and states must both be in place before ApplySkinList(), which returns at once on an
    // invalid set and checks its indices against the number of states.
    this->isValid = true;
    // Fresh states are neither visible nor loaded, so a skin shown after a new Init() goes through
    // LoadSkin() again.
    this->skinStates.assign((size_t)node->GetNumSkins(), SkinState());
    if (!this->skinListFileName.IsEmpty())
    {
        // The result is not passed on: with an unreadable list the set is still bound, just with
        // all skins hidden.
        this->ApplySkinList();
    }
    return true;
}

//------------------------------------------------------------------------------
void
zCharacter3Set::Clear()
{
    // The skin list's file name is kept, so a later Init() applies the same list again.
    this->ReleaseCharacter();
    this->char3Node.invalidate();
    this->skinAnimator.invalidate();
    this->skinStates.clear();
    this->variationIndex = -1;
    this->ReleaseTextures();
}

//------------------------------------------------------------------------------
int
zCharacter3Set::FindSkinIndex(const char* name) const
{
    return this->char3Node.isvalid() ? this->char3Node->FindSkinIndex(name) : -1;
}

//------------------------------------------------------------------------------
const char*
zCharacter3Set::GetSkinNameAt(int index) const
{
    // Needs a bound node and an index within its skins; neither is checked. The pointer belongs to
    // the node's skin entry and must not be kept beyond it.
    return this->char3Node->GetSkinAt(index).name.Get();
}

//------------------------------------------------------------------------------
bool
zCharacter3Set::SetSkinVisible(const char* name, bool visible)
{
    int index = this->FindSkinIndex(name);
    // The index comes from the node, the states from the last Init(). The upper bound catches a
    // node that has gained skins since: index 5 with 5 states is refused.
    if (index < 0 || index >= this->GetNumSkins())
    {
        z_printf("zCharacter3Set::SetSkinVisible(): skin '%s' not found!\n", Core::QuotedText(name ? name : "").Get());
        return false;
    }
    this->SetSkinVisibleAt(index, visible);
    return true;
}

//------------------------------------------------------------------------------
void
zCharacter3Set::SetSkinVisibleAt(int index, bool visible)
{
    // Hiding a skin keeps its loaded flag, so showing it again does not load it a second time.
    if (visible && !this->skinStates[(size_t)index].loaded)
    {
        this->LoadSkinAt(index);
    }
    this->skinStates[(size_t)index].visible = visible;
}

//------------------------------------------------------------------------------
void
zCharacter3Set::LoadSkinAt(int index)
{
    z_assert(this->char3Node.isvalid());
    SkinState& state = this->skinStates[(size_t)index];
    if (!state.loaded)
    {
        // Records that loading was asked for, not that it succeeded; LoadSkin() returns nothing,
        // so a failed skin is not tried again. Calling this directly preloads a skin without
        // showing it.
        state.loaded = true;
        this->char3Node->LoadSkin(this->GetSkinNameAt(index));
    }
}

//------------------------------------------------------------------------------
void
zCharacter3Set::HideAllSkins()
{
    for (SkinState& s : this->skinStates)
    {
        s.visible = false;
    }
}

//------------------------------------------------------------------------------
std::vector<int>
zCharacter3Set::GetVisibleSkins() const
{
    std::vector<int> visible;
    for (int i = 0; i < this->GetNumSkins(); i++)
    {
        if (this->skinStates[(size_t)i].visible)
        {
            visible.push_back(i);
        }
    }
    return visible;
}

//------------------------------------------------------------------------------
bool
zCharacter3Set::ApplySkinList()
{
    // Returns before anything is hidden, so a set without a list name keeps its present
    // visibility.
    if (!this->isValid || this->skinListFileName.IsEmpty() || !this->char3Node.isvalid())
    {
        return false;
    }
    // Done before the file is read, which is what leaves all skins hidden on each failure below.
    this->HideAllSkins();
    std::vector<zString> names;
    zString variation, error;
    if (!ReadSkinList(this->skinListFileName.Get(), names, variation, error))
    {
        z_printf("%s\n", error.Get());
        return false;
    }
    // every name must be a skin before any shows
    std::vector<int> indices;
    bool ok = true;
    for (const zString& name : names)
    {
        int index = this->FindSkinIndex(name.Get());
        if (index < 0 || index >= this->GetNumSkins())
        {
            // The loop goes on after a bad name so that one run reports all of them. The bad index
            // is stored too, but the whole vector is dropped once ok is false.
            z_printf("Invalid skin in skin list (skin doesn't exist): skin=%s, skinList=%s!\n", Core::QuotedText(name.Get()).Get(),
                     Core::QuotedText(this->skinListFileName.Get()).Get());
            ok = false;
        }
        indices.push_back(index);
    }
    if (!ok)
    {
        return false;
    }
    // Only reached when all names are known, so a refused list does not change the variation
    // either. A list that names none leaves the current choice alone.
    if (!variation.IsEmpty())
    {
        this->SetVariation(variation.Get());
    }
    // File order and repeats are kept: a skin listed twice appears twice here, though showing it
    // twice changes nothing.
    this->skinListSkins = indices;
    for (int index : indices)
    {
        this->SetSkinVisibleAt(index, true);
    }
    return true;
}

//------------------------------------------------------------------------------
void
zCharacter3Set::SetVariation(const char* name)
{
    // Null or an empty name therefore means no variation, without a message.
    this->variationIndex = -1;
    if (name && name[0])
    {
        int index = this->skinAnimator.isvalid() ? this->skinAnimator->FindVariationIndex(name) : -1;
        if (index < 0)
        {
            z_printf("*** RESOURCE ERROR: missing variation '%s' on character '%s'!\n", Core::QuotedText(name).Get(),
                     Core::QuotedText(this->char3Node.isvalid() ? this->char3Node->GetName() : "").Get());
        }
        this->variationIndex = index;
    }
    // The joints are not touched here; the flag marks the work as pending until ApplyVariation().
    this->variationDirty = true;
}

//------------------------------------------------------------------------------
void
zCharacter3Set::ApplyVariation()
{
    // Leaves the dirty flag set, so the change is still pending once a character is bound.
    if (!this->character)
    {
        return;
    }
    zCharSkeleton& skeleton = this->character->GetSkeleton();
    const std::vector<vector3>* scales = 0;
    // SetVariationIndex() takes any number, so the range is checked here, where the index is used.
    if (this->variationIndex >= 0 && this->skinAnimator.isvalid() &&
        this->variationIndex < this->skinAnimator->GetNumVariations())
    {
        scales = &this->skinAnimator->GetVariationAt(this->variationIndex).jointScales;
        // The loop below reads one scale per joint, so the counts must match: 40 scales for 42
        // joints would be read past the end. A mismatch falls back to scale 1.
        if ((int)scales->size() != skeleton.GetNumJoints())
        {
            z_printf("zCharacter3Set::ApplyVariation(): variation %d has %d joints, the skeleton %d\n",
                     this->variationIndex, (int)scales->size(), skeleton.GetNumJoints());
            scales = 0;
        }
    }
    // All joints are written even without a variation, to undo the scales of the one before.
    for (int i = 0; i < skeleton.GetNumJoints(); i++)
    {
        skeleton.GetJointAt(i).SetVariationScale(scales ? (*scales)[(size_t)i] : vector3(1.0f, 1.0f, 1.0f));
    }
    // After the loop, so that the evaluation sees the new scales of all joints.
    skeleton.Evaluate();
    this->variationDirty = false;
}

//------------------------------------------------------------------------------
void
zCharacter3Set::AddSkinTexture(const char* skinCategory, int shaderParameter, zTexture2* texture)
{
    z_assert(skinCategory && skinCategory[0]);
    z_assert(0 != texture);
    texture->AddRef();
    // The first texture of a category creates its entry. Adding the same texture again appends a
    // second entry with its own reference, and ReleaseTextures() releases once per entry.
    this->skinTextures[skinCategory].push_back(SkinTexture{ shaderParameter, texture });
}

//------------------------------------------------------------------------------
const std::vector<zCharacter3Set::SkinTexture>*
zCharacter3Set::GetSkinTextures(const char* skinCategory) const
{
    z_assert(skinCategory && skinCategory[0]);
    // Uses find() because operator[] would add an empty category. The returned pointer stays good
    // while other categories are added, but not past Clear() or an assignment to this set.
    auto it = this->skinTextures.find(skinCategory);
    return it == this->skinTextures.end() ? 0 : &it->second;
}

//------------------------------------------------------------------------------
/**
    The three element names of every entry, in file order.
*/
bool
zCharacter3Set::ReadEntries(const char* filename, std::vector<zString>& names, zString& variation, zString& error)
{
    // Cleared first so that no result of an earlier call survives. On failure names may hold the
    // entries read so far; error is written only then.
    names.clear();
    variation.Clear();
    if (!zFileServer2::Instance()->FileExists(filename))
    {
        error.Format("*** RESOURCE ERROR: failed to load skin list '%s'!", Core::QuotedText(filename).Get());
        return false;
    }
    zStream stream(filename);
    // The list is outside data, so a failed open has to come back as a return value and become a
    // message.
    stream.SetFatalErrors(false);
    if (!stream.Open(zStream::Read) || !stream.SetToNode("/skins"))
    {
        error.Format("zCharacter3Set: skin list '%s' is no XML document with an element <skins>", Core::QuotedText(filename).Get());
        return false;
    }
    // An entry a that holds b, which holds c, adds the names a, b, c; the result thus always grows
    // by three per complete entry.
    for (bool entry = stream.SetToFirstChild(); entry; entry = stream.SetToNextChild())
    {
        names.push_back(stream.GetCurrentNodeName());
        for (int level = 1; level < 3; level++)
        {
            if (!stream.SetToFirstChild())
            {
                // Picks the entry's own name for the message. With one entry already read, level 1
                // has 4 names and takes 4 - 1 = 3, level 2 has 5 and takes 5 - 2 = 3.
                error.Format("zCharacter3Set: skin list '%s': entry <%s> lacks its two nested elements", Core::QuotedText(filename).Get(),
                             names[names.size() - level].Get());
                return false;
            }
            names.push_back(stream.GetCurrentNodeName());
        }
        // Two steps up undo the two steps down, so that SetToNextChild() moves on from the entry
        // itself and not from an element inside it.
        stream.SetToParent();
        stream.SetToParent();
    }
    // The variation is optional: without it the name stays empty and the read still succeeds.
    if (stream.SetToNode("/variation") && stream.SetToFirstChild())
    {
        variation = stream.GetCurrentNodeName();
    }
    stream.Close();
    return true;
}

//------------------------------------------------------------------------------
bool
zCharacter3Set::ReadSkinList(const char* filename, std::vector<zString>& skins, zString& variation, zString& error)
{
    std::vector<zString> names;
    skins.clear();
    if (!ReadEntries(filename, names, variation, error))
    {
        return false;
    }
    // ReadEntries() succeeds only with complete entries, so the count is a multiple of three: of 6
    // names, 2 and 5 are the skins.
    for (size_t i = 2; i < names.size(); i += 3)
    {
        skins.push_back(names[i]);
    }
    return true;
}

//------------------------------------------------------------------------------
bool
zCharacter3Set::ReadSkinListText(const char* filename, zString& words, zString& variation, zString& error)
{
    std::vector<zString> names;
    words.Clear();
    if (!ReadEntries(filename, names, variation, error))
    {
        return false;
    }
    // The blanks make the text fit for WriteSkinList(), which splits its words at white space.
    for (const zString& name : names)
    {
        words.Append(name);
        words.Append(" ");
    }
    return true;
}

namespace
{
// a name an XML element can carry
bool
IsElementName(const char* s)
{
    // The first character has the stricter rule: "arm_01" passes, "1arm" does not, and an empty
    // string fails here too. The casts matter because isalpha() and isalnum() are undefined for
    // negative char values.
    if (!s || !(isalpha((unsigned char)s[0]) || '_' == s[0]))
    {
        return false;
    }
    for (; *s; s++)
    {
        if (!(isalnum((unsigned char)*s) || strchr("_-.", *s)))
        {
            return false;
        }
    }
    return true;
}
} // namespace

//------------------------------------------------------------------------------
bool
zCharacter3Set::WriteSkinList(const char* filename, const char* words, const char* variation, zString& error)
{
    zString all(words ? words : "");
    Util::Array<zString> tokens = all.Tokenize(" \t\r\n");
    // Six words make two entries, seven are refused. Null words count as none and give a list
    // without entries.
    if (0 != tokens.Size() % 3)
    {
        error.Format("zCharacter3Set: skin list '%s': %d words are no entries of three", Core::QuotedText(filename).Get(), tokens.Size());
        return false;
    }
    // All words and the variation are checked before the stream opens, so a refused list does not
    // overwrite an existing file.
    for (int i = 0; i < tokens.Size(); i++)
    {
        if (!IsElementName(tokens[i].Get()))
        {
            error.Format("zCharacter3Set: skin list '%s': '%s' is no element name", Core::QuotedText(filename).Get(), Core::QuotedText(tokens[i].Get()).Get());
            return false;
        }
    }
    bool hasVariation = variation && variation[0];
    if (hasVariation && !IsElementName(variation))
    {
        error.Format("zCharacter3Set: skin list '%s': variation '%s' is no element name", Core::QuotedText(filename).Get(), Core::QuotedText(variation).Get());
        return false;
    }
    zStream stream(filename);
    stream.SetFatalErrors(false);
    if (!stream.Open(zStream::Write))
    {
        error.Format("zCharacter3Set: could not write skin list '%s'", Core::QuotedText(filename).Get());
        return false;
    }
    stream.BeginNode("skins");
    for (int i = 0; i < tokens.Size(); i += 3)
    {
        for (int k = 0; k < 3; k++)
        {
            // Opened without closing in between, so the three words nest, the last one innermost,
            // which is where ReadSkinList() looks for the skin. The count check above keeps i + k
            // in range.
            stream.BeginNode(tokens[i + k]);
        }
        for (int k = 0; k < 3; k++)
        {
            stream.EndNode();
        }
    }
    stream.EndNode();
    // Written after the skins element is closed, so it stands beside it at the top level, where
    // ReadEntries() looks for it.
    if (hasVariation)
    {
        stream.BeginNode("variation");
        stream.BeginNode(variation);
        stream.EndNode();
        stream.EndNode();
    }
    // A write error may show only when the file is closed, so success is decided here.
    if (!stream.Close() || stream.HasError())
    {
        error.Format("zCharacter3Set: could not write skin list '%s'", Core::QuotedText(filename).Get());
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
/**
    The names come from data: neither may climb out of the graphics
    library (no "..", no assign, no backslash), and the list name stays
    inside the skinlists folder (no "/").
*/
bool
zCharacter3Set::MakeSkinListPath(const char* resource, const char* list, zString& path)
{
    // The flag tells whether "/" may occur: "npc/guard" passes as a resource but not as a list
    // name. Any ".." is refused, even inside a name such as "a..b".
    auto safe = [](const char* s, bool slashes) {
        if (!s || !s[0] || '/' == s[0] || strstr(s, "..") || strpbrk(s, ":\\"))
        {
            return false;
        }
        for (const char* p = s; *p; p++)
        {
            // Control characters are refused. Without the cast, bytes from 0x80 up would be
            // negative where char is signed, and would be refused with them.
            if ((unsigned char)*p < 0x20 || (!slashes && '/' == *p))
            {
                return false;
            }
        }
        return true;
    };
    // On refusal path keeps its old content, so the caller must look at the result first.
    if (!safe(resource, true) || !safe(list, false))
    {
        return false;
    }
    // Resource "npc/guard" and list "night" give "gfxlib:npc/guard/skinlists/night.xml".
    path.Format("gfxlib:%s/skinlists/%s.xml", resource, list);
    return true;
}
