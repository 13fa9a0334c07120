//------------------------------------------------------------------------------
//  zcharacter3node.cc
//------------------------------------------------------------------------------
#include "engine/character/zcharacter3node.h"
#include "engine/anim2/zcharacter3skinanimator.h"
#include "engine/character/zcharacter2.h"
#include "engine/character/zcharacter3set.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zutil.h"
#include "engine/scene/zrendercontext.h"
#include "engine/variable/zvariableserver.h"

// Collects the transform-node children of a shared character model as skins and switches them on
// or off just before each render. LoadResources() fills the skin list and the name map, takes the
// union of the skins' boxes and finds the animator; the skins' own resources wait for LoadSkin(),
// which a zCharacter3Set calls when it shows a skin. RenderTransform() fetches set and character
// from the render context, binds an unbound set to this node, and copies its visibility into the
// skin nodes. Skin indices are positions in the list, and the set's states use the same numbering.
zImplementClass("zcharacter3node", zCharacter3Node, "ztransformnode", nullptr)
bool zCharacter3Node::RenderEnabled = true;

//------------------------------------------------------------------------------
zCharacter3Node::zCharacter3Node() :
    charSetVarHandle(zVariable::InvalidHandle),
    characterVarHandle(zVariable::InvalidHandle)
{
    if (zVariableServer::HasInstance())
    {
        // Looked up by name once, so that RenderTransform() can ask each render context by handle.
        // Without a variable server both handles stay InvalidHandle.
        this->charSetVarHandle = zVariableServer::Instance()->GetVariableHandleByName("charSetPointer");
        this->characterVarHandle = zVariableServer::Instance()->GetVariableHandleByName("charPointer");
    }
}

//------------------------------------------------------------------------------
zCharacter3Node::~zCharacter3Node()
{
}

//------------------------------------------------------------------------------
int
zCharacter3Node::FindSkinIndex(const char* name) const
{
    // A std::string cannot be built from a null pointer, so null is replaced before the lookup.
    auto it = this->skinIndexMap.find(name ? name : "");
    return it == this->skinIndexMap.end() ? -1 : it->second;
}

//------------------------------------------------------------------------------
zCharacter3SkinAnimator*
zCharacter3Node::GetSkinAnimator() const
{
    // Null is an expected answer here: zCharacter3Set::Init() tests for it and refuses the node.
    return this->refSkinAnimator.isvalid() ? this->refSkinAnimator.get() : 0;
}

//------------------------------------------------------------------------------
bool
zCharacter3Node::LoadResources()
{
    if (this->AreResourcesValid())
    {
        return true;
    }
    zTransformNode::LoadResources();
    // Emptied before collecting, since the loop appends and a repeated load would otherwise list
    // each skin twice.
    this->skins.clear();
    this->skinIndexMap.clear();
    for (zRoot* child = this->GetHead(); child; child = child->GetSucc())
    {
        // Children of other classes get no index: with a transform node, another node and a second
        // transform node, the skins are 0 and 1.
        zTransformNode* node = dynamic_cast<zTransformNode*>(child);
        if (!node)
        {
            continue;
        }
        Skin skin;
        skin.node = node;
        skin.name = node->GetName();
        // With no "model" child, or one that is no scene node, the cast gives null and the skin
        // simply keeps an empty category.
        zSceneNode* model = dynamic_cast<zSceneNode*>(node->Find("model"));
        const zVariant* category = model ? model->GetAttr("SkinCategory") : 0;
        if (category && zVariant::String == category->GetType())
        {
            skin.category = category->GetString();
        }
        else if (category)
        {
            z_printf("zCharacter3Node '%s': SkinCategory of skin '%s' is no string\n", Core::QuotedText(this->GetFullName().Get()).Get(),
                     Core::QuotedText(skin.name.Get()).Get());
        }
        // The size before push_back is the index the skin is about to get, 0 for the first. If two
        // children share a name, both stay in the list but the name leads to the later one.
        this->skinIndexMap[skin.name.Get()] = (int)this->skins.size();
        this->skins.push_back(skin);
    }
    this->ComputeBox();
    zCharacter3SkinAnimator* animator = dynamic_cast<zCharacter3SkinAnimator*>(this->Find("skinanimator"));
    if (animator)
    {
        this->refSkinAnimator = animator;
    }
    else
    {
        // Still a successful load: the node stays usable as a scene node, but RenderTransform()
        // will not bind a set to it.
        z_printf("zCharacter3Node '%s': no character-3 skin animator 'skinanimator'\n", Core::QuotedText(this->GetFullName().Get()).Get());
    }
    return true;
}

//------------------------------------------------------------------------------
/**
    The skins' boxes in this node's space, with the origin; merged into
    every transform-node parent's box as well.
*/
void
zCharacter3Node::ComputeBox()
{
    bbox3 box;
    for (const Skin& skin : this->skins)
    {
        zTransformNode* node = skin.node.get();
        bbox3 b = node->GetLocalBox();
        // Written as a negated "less than" so that a box with NaN in it, for which each comparison
        // is false, is rejected too. Such a skin stays in the list and is only left out of the
        // box.
        if (!((b.vmax - b.vmin).len() < 100000.0f))
        {
            z_printf("WARNING: zCharacter3Node invalid skin bounding box in skin %s, character %s!\n", Core::QuotedText(skin.name.Get()).Get(),
                     Core::QuotedText(this->GetName()).Get());
            continue;
        }
        // From the skin's own space into this node's, since the boxes can only be merged in a
        // common space.
        b.transform(node->GetTransform().getmatrix());
        box.Extend(b);
    }
    this->SetLocalBox(box);
    // Stops at the first parent that is no transform node. Parent boxes are only extended, so what
    // siblings added to them is kept.
    for (zTransformNode* p = dynamic_cast<zTransformNode*>(this->GetParent()); p;
         p = dynamic_cast<zTransformNode*>(p->GetParent()))
    {
        bbox3 pb = p->GetLocalBox();
        pb.Extend(box);
        p->SetLocalBox(pb);
    }
}

//------------------------------------------------------------------------------
void
zCharacter3Node::UnloadResources()
{
    zTransformNode::UnloadResources();
    this->skins.clear();
    this->skinIndexMap.clear();
    this->refSkinAnimator.invalidate();
}

//------------------------------------------------------------------------------
void
zCharacter3Node::LoadResourcesRecursive()
{
    if (!this->AreResourcesValid())
    {
        this->LoadResources();
        // Only set once LoadResources() has found the animator, hence the order. The skins are
        // left out on purpose of this walk; they load one at a time through LoadSkin().
        if (this->refSkinAnimator.isvalid())
        {
            this->refSkinAnimator->LoadResources();
        }
    }
}

//------------------------------------------------------------------------------
void
zCharacter3Node::LoadSkin(const char* name)
{
    int index = this->FindSkinIndex(name);
    if (index >= 0)
    {
        // An unknown name loads nothing and is not reported here.
        this->skins[(size_t)index].node->LoadResourcesRecursive();
    }
}

//------------------------------------------------------------------------------
void
zCharacter3Node::Attach(zSceneServer* sceneServer, zRenderContext* renderContext)
{
    // The switch is static, so it holds for all character nodes at once.
    if (RenderEnabled)
    {
        zTransformNode::Attach(sceneServer, renderContext);
    }
}

//------------------------------------------------------------------------------
/**
    The Active flags live in the shared skin nodes, so they are written
    again for every render context before its transform renders. A context
    without a character or set (not made by this model's animator) shows
    no skin.
*/
bool
zCharacter3Node::RenderTransform(zSceneServer* sceneServer, zRenderContext* renderContext,
                                 const matrix44& parentMatrix)
{
    zVariable* setVar = renderContext->GetVariable(this->charSetVarHandle);
    zVariable* charVar = renderContext->GetVariable(this->characterVarHandle);
    // GetObj() is cast without a check of the class, so the variable must really hold a
    // zCharacter3Set; the type test only rules out variables that hold no object.
    zCharacter3Set* set = (setVar && zVariable::Object == setVar->GetType()) ? (zCharacter3Set*)setVar->GetObj() : 0;
    zCharacter2* character =
        (charVar && zVariable::Object == charVar->GetType()) ? (zCharacter2*)charVar->GetObj() : 0;
    // A set is bound the first time it renders with this node; afterwards IsValid() skips this
    // block.
    if (set && character && !set->IsValid())
    {
        if (!this->AreResourcesValid())
        {
            this->LoadResources();
        }
        // a model without its animator was reported at load; no set then
        if (this->refSkinAnimator.isvalid())
        {
            set->Init(this, character);
        }
    }
    // IsSkinVisibleAt() does no range check, so the counts must agree: a set with 5 states on a
    // node with 6 skins shows nothing instead of reading past its end.
    bool usable = set && set->IsValid() && set->GetNumSkins() == this->GetNumSkins();
    for (int i = 0; i < this->GetNumSkins(); i++)
    {
        // Hidden skins are written as well, because the flag may still be on from the previous
        // context.
        this->skins[(size_t)i].node->SetActive(usable && set->IsSkinVisibleAt(i));
    }
    return zTransformNode::RenderTransform(sceneServer, renderContext, parentMatrix);
}
