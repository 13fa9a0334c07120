//------------------------------------------------------------------------------
//  zcharacter3skinanimator.cc
//------------------------------------------------------------------------------
#include "engine/anim2/zcharacter3skinanimator.h"
#include "engine/anim2/zanimation.h"
#include "engine/anim2/zanimationserver.h"
#include "engine/character/zcharacter2.h"
#include "engine/character/zcharacter3set.h"
#include "engine/kernel/zclass.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zpersistserver.h"
#include "engine/scene/zrendercontext.h"
#include "engine/variable/zvariableserver.h"

// Gives each render context its own character set and turns the groups of one animation file into
// named poses of joint scales. Variations are filled by script commands in a fixed order: the
// count first, then one call per index. LoadResources then plays group i of the file on a
// temporary character and copies the resulting scales into variation i. The set travels in a
// render context variable found through charSetVarHandle, which the create, destroy and evaluate
// callbacks all use. SaveCmds writes the same commands back, so names and values persist while the
// scales are computed again at load.
void zcharacter3skinanimator_cmds(zClass* cl);
zImplementClass("zcharacter3skinanimator", zCharacter3SkinAnimator, "zskinanimator", zcharacter3skinanimator_cmds)

//------------------------------------------------------------------------------
zCharacter3SkinAnimator::zCharacter3SkinAnimator() :
    charSetVarHandle(zVariable::InvalidHandle)
{
    // Without a variable server the handle stays InvalidHandle.
    if (zVariableServer::HasInstance())
    {
        this->charSetVarHandle = zVariableServer::Instance()->GetVariableHandleByName("charSetPointer");
    }
}

//------------------------------------------------------------------------------
zCharacter3SkinAnimator::~zCharacter3SkinAnimator()
{
}

//------------------------------------------------------------------------------
bool
zCharacter3SkinAnimator::BeginVariations(int count)
{
    // The bound is tested before anything is touched, so a refused count keeps the old list and
    // its lookup.
    if (count > zPersistServer::MaxDataCount)
    {
        return false;
    }
    // A negative count is taken as zero, so -3 just empties the list. The new entries have no name
    // and no jointScales, so poses computed earlier are gone until the next load computes them.
    this->variations.assign((size_t)(count > 0 ? count : 0), Variation());
    this->variationIndexMap.clear();
    return true;
}

//------------------------------------------------------------------------------
bool
zCharacter3SkinAnimator::SetVariation(int index, int value, const char* name)
{
    // BeginVariations must have sized the list first: with no variations even index 0 is refused.
    // A null name is refused here too and printed as an empty string.
    if (index < 0 || index >= this->GetNumVariations() || !name)
    {
        z_printf("zCharacter3SkinAnimator '%s': variation %d '%s' outside the %d variations\n",
                 Core::QuotedText(this->GetFullName().Get()).Get(), index, Core::QuotedText(name ? name : "").Get(), this->GetNumVariations());
        return false;
    }
    Variation& v = this->variations[(size_t)index];
    v.name = name;
    v.value = value;
    // The old scales belonged to the replaced entry, so the pose counts as not loaded again.
    v.jointScales.clear();
    // With duplicate names the last call wins: "tall" set at 0 and then at 2 is found as 2, while
    // entry 0 stays reachable by its index.
    this->variationIndexMap[name] = index;
    return true;
}

//------------------------------------------------------------------------------
int
zCharacter3SkinAnimator::FindVariationIndex(const char* name) const
{
    // Null is looked up as the empty string, because a std::string key must not be built from a
    // null pointer.
    auto it = this->variationIndexMap.find(name ? name : "");
    return it == this->variationIndexMap.end() ? -1 : it->second;
}

//------------------------------------------------------------------------------
zCharacter3Set*
zCharacter3SkinAnimator::GetCharacterSet(zRenderContext* renderContext) const
{
    zVariable* var = renderContext->GetVariable(this->charSetVarHandle);
    // The type is checked before the cast, so a missing variable or one of another type gives
    // null, not a misread pointer. The caller gets no reference of its own.
    return (var && zVariable::Object == var->GetType()) ? (zCharacter3Set*)var->GetObj() : 0;
}

//------------------------------------------------------------------------------
bool
zCharacter3SkinAnimator::LoadResources()
{
    // While the resources count as valid no poses are computed, so variations changed in that time
    // keep empty jointScales until a later real load.
    if (this->AreResourcesValid())
    {
        return true;
    }
    zSkinAnimator::LoadResources();
    // Having no variations or no file name is not an error; there is simply nothing to compute.
    if (this->variations.empty() || this->variationsFile.IsEmpty())
    {
        return true;
    }
    // an unshared resource: only the computed poses stay
    zAnimation* anim = zAnimationServer::Instance()->NewMemoryAnimation("");
    if (anim)
    {
        // The name has to be set before Load, since zMemoryAnimation picks its reader from the
        // extension of that name.
        anim->SetFilename(this->variationsFile);
        if (!anim->Load())
        {
            anim->Release();
            // Nulling the pointer lets a failed creation and a failed load share the one message
            // below.
            anim = 0;
        }
    }
    if (!anim)
    {
        z_printf("zCharacter3SkinAnimator: Error loading variation anim file '%s'\n", Core::QuotedText(this->variationsFile.Get()).Get());
        return false;
    }
    this->ComputeVariations(anim);
    // The scales have been copied into the variations by now, so the animation is no longer
    // needed.
    anim->Release();
    return true;
}

//------------------------------------------------------------------------------
/**
    Variation i takes its pose from group i, whatever its own number; a
    file with fewer groups leaves the rest without pose (unit scales).
*/
void
zCharacter3SkinAnimator::ComputeVariations(zAnimation* anim)
{
    // Without joints there is no skeleton to pose, and the variations keep their empty
    // jointScales.
    if (this->GetNumJoints() <= 0)
    {
        return;
    }
    // A throwaway character evaluates the poses, so no character in use is disturbed. It is
    // released on both ways out.
    zCharacter2* character = new zCharacter2;
    if (!character->Setup(this, anim))
    {
        character->Release();
        return;
    }
    zAnimClipScheduler& scheduler = character->GetClipScheduler();
    for (int i = 0; i < this->GetNumVariations(); i++)
    {
        if (i >= anim->GetNumGroups())
        {
            z_printf("zCharacter3SkinAnimator: variation file '%s' has no group %d for variation '%s'\n",
                     Core::QuotedText(this->variationsFile.Get()).Get(), i, Core::QuotedText(this->variations[(size_t)i].name.Get()).Get());
            // Continuing instead of stopping gives each variation without a group its own message.
            continue;
        }
        zAnimation::Group& group = anim->GetGroupAt(i);
        // This changes the loaded group itself, which is harmless to others because the animation
        // was created unshared for this one computation.
        group.loopType = zAnimation::Clamp;
        scheduler.BeginClips(1);
        // Clip 0 plays group i for the group's whole length: 20 keys of 0.04 seconds give 0.8.
        scheduler.SetClip(0, 1.0f, 1.0f, (float)group.numKeys * group.keyTime, 0.0f, 0.0f, i, zAnimation::Clamp);
        zCharSkeleton& skeleton = character->GetSkeleton();
        for (int j = 0; j < skeleton.GetNumJoints(); j++)
        {
            // a group that samples nothing must not keep the last pose
            skeleton.GetJointAt(j).SetScale(vector3(1.0f, 1.0f, 1.0f));
        }
        character->EvaluateSkeleton(0.0f, 0, true);
        std::vector<vector3>& scales = this->variations[(size_t)i].jointScales;
        scales.resize((size_t)skeleton.GetNumJoints());
        for (int j = 0; j < skeleton.GetNumJoints(); j++)
        {
            // Only the scale is kept; the translation and rotation of the evaluated joint are
            // dropped. The index is the skeleton's joint index.
            scales[(size_t)j] = skeleton.GetJointAt(j).GetScale();
        }
    }
    character->Release();
}

//------------------------------------------------------------------------------
void
zCharacter3SkinAnimator::RenderContextCreated(zRenderContext* renderContext)
{
    zSkinAnimator::RenderContextCreated(renderContext);
    zCharacter3Set* old = this->GetCharacterSet(renderContext);
    // A context announced twice would otherwise lose its first set without releasing it.
    if (old)
    {
        old->Release();
    }
    // The variable holds a plain pointer, and the reference from new is the one that
    // RenderContextDestroyed gives back.
    renderContext->SetVariable(zVariable(this->charSetVarHandle, (void*)new zCharacter3Set));
}

//------------------------------------------------------------------------------
void
zCharacter3SkinAnimator::RenderContextDestroyed(zRenderContext* renderContext)
{
    zSkinAnimator::RenderContextDestroyed(renderContext);
    zCharacter3Set* set = this->GetCharacterSet(renderContext);
    if (set)
    {
        set->Release();
        // Clearing the variable makes GetCharacterSet return null from here on, so the released
        // set is neither used nor released a second time.
        renderContext->SetVariable(zVariable(this->charSetVarHandle, (void*)0));
    }
}

//------------------------------------------------------------------------------
void
zCharacter3SkinAnimator::CharacterEvaluated(zRenderContext* renderContext, zCharacter2*)
{
    zCharacter3Set* set = this->GetCharacterSet(renderContext);
    // The dirty test keeps the joint scales from being applied again on evaluations where the
    // variation has not changed.
    if (set && set->IsVariationDirty())
    {
        set->ApplyVariation();
    }
}

//------------------------------------------------------------------------------
bool
zCharacter3SkinAnimator::SaveCmds(zPersistServer* ps)
{
    if (!zSkinAnimator::SaveCmds(ps))
    {
        return false;
    }
    zCmd* cmd = ps->GetCmd(this, zCmdId("SVRT"));
    cmd->In()->SetS(this->variationsFile.Get());
    ps->PutCmd(cmd);
    // The count has to come before the entries, because SetVariation refuses an index the list
    // does not have yet.
    if (this->GetNumVariations() > 0)
    {
        cmd = ps->GetCmd(this, zCmdId("BGVT"));
        cmd->In()->SetI(this->GetNumVariations());
        ps->PutCmd(cmd);
        for (int i = 0; i < this->GetNumVariations(); i++)
        {
            cmd = ps->GetCmd(this, zCmdId("STVT"));
            // Index, value, name: n_setvariation reads its arguments in this same order.
            cmd->In()->SetI(i);
            cmd->In()->SetI(this->variations[(size_t)i].value);
            cmd->In()->SetS(this->variations[(size_t)i].name.Get());
            ps->PutCmd(cmd);
        }
        cmd = ps->GetCmd(this, zCmdId("EDVT"));
        ps->PutCmd(cmd);
    }
    return true;
}

//------------------------------------------------------------------------------
//  Script commands of class "zcharacter3skinanimator".
//------------------------------------------------------------------------------
namespace
{
void n_setvariations(void* o, zCmd* cmd) { ((zCharacter3SkinAnimator*)o)->SetVariations(cmd->In()->GetS()); }
void n_getvariations(void* o, zCmd* cmd) { cmd->Out()->SetS(((zCharacter3SkinAnimator*)o)->GetVariations()); }
void
n_beginvariations(void* o, zCmd* cmd)
{
    zCharacter3SkinAnimator* self = (zCharacter3SkinAnimator*)o;
    int count = cmd->In()->GetI();
    // After a refusal the earlier variations are still in place.
    if (!self->BeginVariations(count))
    {
        z_printf("zCharacter3SkinAnimator '%s': %d variations refused\n", Core::QuotedText(self->GetFullName().Get()).Get(), count);
    }
}
void n_endvariations(void* o, zCmd*) { ((zCharacter3SkinAnimator*)o)->EndVariations(); }

void
n_setvariation(void* o, zCmd* cmd)
{
    // Each Get call takes the next argument, so these three lines must keep the order of the "iis"
    // signature.
    int index = cmd->In()->GetI();
    int value = cmd->In()->GetI();
    const char* name = cmd->In()->GetS();
    ((zCharacter3SkinAnimator*)o)->SetVariation(index, value, name ? name : "");
}
} // namespace

void
zcharacter3skinanimator_cmds(zClass* cl)
{
    cl->BeginCmds();
    // The letters before the name give the results and those after it the arguments: v for none, i
    // for an integer, s for a string. The four-character ids must match the ones SaveCmds writes,
    // or saved objects would not read back.
    cl->AddCmd("v_setvariations_s", zCmdId("SVRT"), n_setvariations);
    cl->AddCmd("s_getvariations_v", zCmdId("GVRT"), n_getvariations);
    cl->AddCmd("v_beginvariations_i", zCmdId("BGVT"), n_beginvariations);
    cl->AddCmd("v_setvariation_iis", zCmdId("STVT"), n_setvariation);
    cl->AddCmd("v_endvariations_v", zCmdId("EDVT"), n_endvariations);
    cl->EndCmds();
}
