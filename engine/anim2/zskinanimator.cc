//------------------------------------------------------------------------------
//  zskinanimator.cc
//------------------------------------------------------------------------------
#include "engine/anim2/zskinanimator.h"
#include "engine/anim2/zanimation.h"
#include "engine/anim2/zanimationserver.h"
#include "engine/character/zcharacter2.h"
#include "engine/kernel/zclass.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/kernel/zpersistserver.h"
#include "engine/scene/zrendercontext.h"
#include "engine/variable/zvariableserver.h"

// Keeps a skeleton template, named clips and one animation, and uses them to pose a separate
// character for each render context. RenderContextCreated loads the animation if needed, builds
// the character and stores its pointer in a context variable; Animate finds it there, evaluates it
// and gives its skeleton to the scene node; RenderContextDestroyed releases it. Joints have to be
// set before clips, because a clip's curve count is taken from the joint count. The script
// commands at the end feed the setters, and SaveCmds writes them in an order that satisfies this
// rule.
void zskinanimator_cmds(zClass* cl);
zImplementClass("zskinanimator", zSkinAnimator, "zanimator", zskinanimator_cmds)

//------------------------------------------------------------------------------
zSkinAnimator::zSkinAnimator() :
    animEnabled(true),
    characterVarHandle(zVariable::InvalidHandle)
{
    // An animator can be built while no variable server exists; the handle then keeps the invalid
    // value from the initialiser list.
    if (zVariableServer::HasInstance())
    {
        this->characterVarHandle = zVariableServer::Instance()->GetVariableHandleByName("charPointer");
    }
}

//------------------------------------------------------------------------------
zSkinAnimator::~zSkinAnimator()
{
    this->UnloadAnim();
}

//------------------------------------------------------------------------------
void
zSkinAnimator::SetAnim(const char* filename)
{
    z_assert(filename);
    // The held animation has to go when the name changes: LoadAnim returns at once while one is
    // held and would not load the new file. Nothing is loaded here; that waits for LoadAnim.
    this->UnloadAnim();
    this->animFilename = filename;
}

//------------------------------------------------------------------------------
bool
zSkinAnimator::BeginJoints(int num)
{
    return this->charSkeletonTemplate.BeginJoints(num);
}

//------------------------------------------------------------------------------
bool
zSkinAnimator::SetJoint(int index, int parent, const vector3& t, const quaternion& q, const vector3& s, const char* name)
{
    // Tested ahead of the template, so an empty name gets its own message and leaves the template
    // untouched.
    if (!name || !name[0])
    {
        z_printf("zSkinAnimator: Empty joint name in skin animator (anim=%s)!\n", Core::QuotedText(this->animFilename.Get()).Get());
        return false;
    }
    if (!this->charSkeletonTemplate.SetJoint(index, parent, t, q, s, name))
    {
        z_printf("zSkinAnimator '%s': joint %d '%s' (parent %d) does not fit the %d joints or repeats a name\n",
                 Core::QuotedText(this->GetFullName().Get()).Get(), index, Core::QuotedText(name).Get(), parent, this->GetNumJoints());
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
bool
zSkinAnimator::BeginClips(int num)
{
    if (num > zPersistServer::MaxDataCount)
    {
        return false;
    }
    // A negative count is turned into 0 before the cast, since -1 as a size_t would ask for an
    // enormous vector.
    this->clips.assign((size_t)(num > 0 ? num : 0), Clip());
    // The names go together with the clips; a leftover entry could send GetClipIndexByName to an
    // index past the new array.
    this->clipIndexMap.clear();
    return true;
}

//------------------------------------------------------------------------------
bool
zSkinAnimator::SetClip(int clipIndex, int animGroupIndex, const char* name)
{
    // With 20 joints a clip gets 60 curves. With no joints the product is 0 and the test below
    // refuses the clip. The number is stored in the clip, so joints changed later do not alter it.
    int numCurves = 3 * this->GetNumJoints();
    if (numCurves <= 0 || clipIndex < 0 || clipIndex >= this->GetNumClips() || !name)
    {
        z_printf("zSkinAnimator '%s': clip %d '%s' before the joints or outside the %d clips\n",
                 Core::QuotedText(this->GetFullName().Get()).Get(), clipIndex, Core::QuotedText(name ? name : "").Get(), this->GetNumClips());
        return false;
    }
    Clip& clip = this->clips[(size_t)clipIndex];
    clip.name = name;
    // The group index is stored as given; GetClipDuration checks it against the animation's
    // groups.
    clip.animGroupIndex = animGroupIndex;
    clip.numCurves = numCurves;
    // For a repeated name the last call wins: setting clip 0 and then clip 2 under one name makes
    // the lookup return 2.
    this->clipIndexMap[name] = clipIndex;
    return true;
}

//------------------------------------------------------------------------------
int
zSkinAnimator::GetClipIndexByName(const char* name) const
{
    // The map's key is a std::string, which must not be built from a null pointer, so null is
    // looked up as an empty name.
    auto it = this->clipIndexMap.find(name ? name : "");
    return it == this->clipIndexMap.end() ? -1 : it->second;
}

//------------------------------------------------------------------------------
float
zSkinAnimator::GetClipDuration(int clipIndex)
{
    zAnimation* anim = this->GetAnimation();
    if (!anim || clipIndex < 0 || clipIndex >= this->GetNumClips())
    {
        return 0.0f;
    }
    int g = this->clips[(size_t)clipIndex].animGroupIndex;
    // The index comes from the clip and the group count from the loaded file, so the two need not
    // agree.
    if (g < 0 || g >= anim->GetNumGroups())
    {
        return 0.0f;
    }
    // The length counts keys, not the gaps between them: 30 keys at a key time of 0.04 give 1.2
    // seconds, not 1.16.
    return (float)anim->GetGroupAt(g).numKeys * anim->GetGroupAt(g).keyTime;
}

//------------------------------------------------------------------------------
zAnimation*
zSkinAnimator::GetAnimation() const
{
    return this->animation.isvalid() ? this->animation.get() : 0;
}

//------------------------------------------------------------------------------
bool
zSkinAnimator::LoadAnim()
{
    // Both an animation already held and an empty file name count as success. Returning early here
    // also means a second call does not load again, which keeps one load to one Release in
    // UnloadAnim.
    if (this->animation.isvalid() || this->animFilename.IsEmpty())
    {
        return true;
    }
    zAnimation* anim = zAnimationServer::Instance()->LoadMemoryAnimation(this->animFilename.Get());
    if (!anim)
    {
        z_printf("zSkinAnimator: Error loading anim file '%s'\n", Core::QuotedText(this->animFilename.Get()).Get());
        return false;
    }
    this->animation = anim;
    return true;
}

//------------------------------------------------------------------------------
void
zSkinAnimator::UnloadAnim()
{
    if (this->animation.isvalid())
    {
        // Release goes through the reference, so it has to come before invalidate. The test above
        // lets SetAnim, UnloadResources and the destructor all call this without releasing twice.
        this->animation->Release();
        this->animation.invalidate();
    }
}

//------------------------------------------------------------------------------
bool
zSkinAnimator::LoadResources()
{
    zAnimator::LoadResources();
    // The result is dropped, so a true return does not prove that an animation is there;
    // RenderContextCreated tests GetAnimation for that.
    this->LoadAnim();
    return true;
}

//------------------------------------------------------------------------------
void
zSkinAnimator::UnloadResources()
{
    zAnimator::UnloadResources();
    this->UnloadAnim();
}

//------------------------------------------------------------------------------
zCharacter2*
zSkinAnimator::GetCharacter(zRenderContext* renderContext) const
{
    zVariable* var = renderContext->GetVariable(this->characterVarHandle);
    // The object pointer is untyped and the cast is unchecked: the type test proves only that the
    // variable holds an object. Nothing but a zCharacter2 may be stored under this handle.
    return (var && zVariable::Object == var->GetType()) ? (zCharacter2*)var->GetObj() : 0;
}

//------------------------------------------------------------------------------
/**
    Without a loaded animation no character is made: the context's
    "charPointer" stays empty and Animate leaves the node alone.
*/
void
zSkinAnimator::RenderContextCreated(zRenderContext* renderContext)
{
    zAnimator::RenderContextCreated(renderContext);
    // A context may be created before the resources were loaded, and the character needs the
    // animation at Setup, so loading is made up for here.
    if (!this->AreResourcesValid())
    {
        this->LoadResources();
    }
    zCharacter2* character = 0;
    if (this->GetAnimation() && this->GetNumJoints() > 0)
    {
        character = new zCharacter2;
        // A character whose Setup fails is released at once, and the context then gets null, as it
        // does without joints or animation.
        if (!character->Setup(this, this->GetAnimation()))
        {
            character->Release();
            character = 0;
        }
    }
    // This covers a context that already holds a character. The old one must be released before
    // SetVariable overwrites the variable, since its pointer is fetched from there.
    zCharacter2* old = this->GetCharacter(renderContext);
    if (old)
    {
        old->Release();
    }
    // Stored even when null; otherwise the context would keep the pointer of the old character
    // released above.
    renderContext->SetVariable(zVariable(this->characterVarHandle, (void*)character));
}

//------------------------------------------------------------------------------
void
zSkinAnimator::RenderContextDestroyed(zRenderContext* renderContext)
{
    z_assert(renderContext);
    zCharacter2* character = this->GetCharacter(renderContext);
    if (character)
    {
        character->Release();
        // The variable is cleared after the release, so a later Animate finds no character and
        // returns, and a second call here releases nothing.
        renderContext->SetVariable(zVariable(this->characterVarHandle, (void*)0));
    }
}

//------------------------------------------------------------------------------
float
zSkinAnimator::GetTime(zRenderContext* renderContext) const
{
    float time = 0.0f;
    // Unlike the shader animators, which skip their update without a channel time, the character
    // is still evaluated, at time 0.
    return this->GetChannelTime(renderContext, time) ? time : 0.0f;
}

//------------------------------------------------------------------------------
void
zSkinAnimator::Animate(zSceneNode* sceneNode, zRenderContext* renderContext)
{
    z_assert(sceneNode);
    z_assert(renderContext);
    zCharacter2* character = this->GetCharacter(renderContext);
    if (!character)
    {
        return;
    }
    // The receiver interface is not a base of zSceneNode as far as this call relies on it, so the
    // node's actual class is asked at run time; a node that does not implement it is reported and
    // left alone.
    zCharSkeletonReceiver* receiver = dynamic_cast<zCharSkeletonReceiver*>(sceneNode);
    if (!receiver)
    {
        z_printf("zSkinAnimator::Animate(): invalid scene node class\n");
        return;
    }
    // The flag is handed over on each call and before the evaluation, so a change made by
    // SetAnimEnabled counts from the next Animate on, in each context.
    character->SetAnimEnabled(this->animEnabled);
    character->EvaluateSkeleton(this->GetTime(renderContext), renderContext->GetFrameId(), false);
    this->CharacterEvaluated(renderContext, character);
    // The node receives a pointer, not a copy, so it may be used only as long as the character
    // lives. RenderContextDestroyed, or a repeated RenderContextCreated, gives up the context's
    // hold on that character.
    receiver->SetCharSkeleton(&character->GetSkeleton());
}

//------------------------------------------------------------------------------
void
zSkinAnimator::AnimateThrough(const zString& path, zSceneNode* sceneNode, zRenderContext* renderContext)
{
    if (path.IsEmpty())
    {
        return;
    }
    zKernelServer* ks = zKernelServer::Instance();
    // The node becomes the working object just for the lookup, so a path such as "../skin" starts
    // from it. Push and pop must stay paired, and the pop comes before Animate, which thus runs
    // with the caller's working object.
    ks->PushCwd(sceneNode);
    // The cast gives null both when nothing is found and when the object is of another class, so
    // one test covers the two cases.
    zSkinAnimator* animator = dynamic_cast<zSkinAnimator*>(ks->Lookup(path.Get()));
    ks->PopCwd();
    if (animator)
    {
        animator->Animate(sceneNode, renderContext);
    }
}

//------------------------------------------------------------------------------
void
zSkinAnimator::CharacterEvaluated(zRenderContext*, zCharacter2*)
{
}

//------------------------------------------------------------------------------
bool
zSkinAnimator::SaveCmds(zPersistServer* ps)
{
    if (!zAnimator::SaveCmds(ps))
    {
        return false;
    }
    zCmd* cmd = ps->GetCmd(this, zCmdId("SANM"));
    cmd->In()->SetS(this->animFilename.Get());
    ps->PutCmd(cmd);
    int numJoints = this->GetNumJoints();
    // Joints are written ahead of the clips, because on replay SetClip refuses a clip while the
    // joint count is 0. The count goes first, as SetJoint needs it to place its index.
    if (numJoints > 0)
    {
        cmd = ps->GetCmd(this, zCmdId("BJNT"));
        cmd->In()->SetI(numJoints);
        ps->PutCmd(cmd);
        for (int i = 0; i < numJoints; i++)
        {
            const zCharJointTemplate& j = this->charSkeletonTemplate.GetJointAt(i);
            cmd = ps->GetCmd(this, zCmdId("SJNT"));
            // Thirteen arguments follow, in the order n_setjoint reads them: index, parent, three
            // floats of translation, four of rotation, three of scale, and the name.
            cmd->In()->SetI(i);
            cmd->In()->SetI(j.parentJointIndex);
            cmd->In()->SetF(j.poseTranslate.x);
            cmd->In()->SetF(j.poseTranslate.y);
            cmd->In()->SetF(j.poseTranslate.z);
            cmd->In()->SetF(j.poseRotate.x);
            cmd->In()->SetF(j.poseRotate.y);
            cmd->In()->SetF(j.poseRotate.z);
            cmd->In()->SetF(j.poseRotate.w);
            cmd->In()->SetF(j.poseScale.x);
            cmd->In()->SetF(j.poseScale.y);
            cmd->In()->SetF(j.poseScale.z);
            cmd->In()->SetS(j.name.Get());
            ps->PutCmd(cmd);
        }
        cmd = ps->GetCmd(this, zCmdId("EJNT"));
        ps->PutCmd(cmd);
    }
    if (this->GetNumClips() > 0)
    {
        cmd = ps->GetCmd(this, zCmdId("BGCL"));
        cmd->In()->SetI(this->GetNumClips());
        ps->PutCmd(cmd);
        for (int i = 0; i < this->GetNumClips(); i++)
        {
            // The curve count is not written; SetClip works it out again from the joints already
            // replayed.
            cmd = ps->GetCmd(this, zCmdId("STCL"));
            cmd->In()->SetI(i);
            cmd->In()->SetI(this->clips[(size_t)i].animGroupIndex);
            cmd->In()->SetS(this->clips[(size_t)i].name.Get());
            ps->PutCmd(cmd);
        }
        cmd = ps->GetCmd(this, zCmdId("EDCL"));
        ps->PutCmd(cmd);
    }
    return true;
}

//------------------------------------------------------------------------------
//  Script commands of class "zskinanimator".
//------------------------------------------------------------------------------
namespace
{
void
n_setanim(void* o, zCmd* cmd)
{
    // SetAnim asserts on a null file name, so a null argument is passed as an empty one, which
    // LoadAnim treats as nothing to load.
    const char* s = cmd->In()->GetS();
    ((zSkinAnimator*)o)->SetAnim(s ? s : "");
}

void n_getanim(void* o, zCmd* cmd) { cmd->Out()->SetS(((zSkinAnimator*)o)->GetAnim()); }

void
n_beginjoints(void* o, zCmd* cmd)
{
    zSkinAnimator* self = (zSkinAnimator*)o;
    int num = cmd->In()->GetI();
    // The script command returns no value, so the printed line is the only sign of a refused
    // count.
    if (!self->BeginJoints(num))
    {
        z_printf("zSkinAnimator '%s': %d joints refused\n", Core::QuotedText(self->GetFullName().Get()).Get(), num);
    }
}

void
n_setjoint(void* o, zCmd* cmd)
{
    int index = cmd->In()->GetI();
    int parent = cmd->In()->GetI();
    // The floats are read in one loop and split by position: 0 to 2 are the translation, 3 to 6
    // the rotation and 7 to 9 the scale. The name follows them and must be read after the loop.
    float f[10];
    for (float& v : f)
    {
        v = cmd->In()->GetF();
    }
    const char* name = cmd->In()->GetS();
    ((zSkinAnimator*)o)->SetJoint(index, parent, vector3(f[0], f[1], f[2]), quaternion(f[3], f[4], f[5], f[6]),
                                  vector3(f[7], f[8], f[9]), name ? name : "");
}

void n_endjoints(void* o, zCmd*) { ((zSkinAnimator*)o)->EndJoints(); }
void n_getnumjoints(void* o, zCmd* cmd) { cmd->Out()->SetI(((zSkinAnimator*)o)->GetNumJoints()); }

void
n_getjoint(void* o, zCmd* cmd)
{
    const zCharSkeletonTemplate& t = ((zSkinAnimator*)o)->GetCharSkeletonTemplate();
    int i = cmd->In()->GetI();
    // For an index outside the joints this default joint is sent instead, so the command still
    // fills all twelve of its outputs.
    zCharJointTemplate j;
    if (i >= 0 && i < t.GetNumJoints())
    {
        j = t.GetJointAt(i);
    }
    cmd->Out()->SetI(j.parentJointIndex);
    cmd->Out()->SetF(j.poseTranslate.x);
    cmd->Out()->SetF(j.poseTranslate.y);
    cmd->Out()->SetF(j.poseTranslate.z);
    cmd->Out()->SetF(j.poseRotate.x);
    cmd->Out()->SetF(j.poseRotate.y);
    cmd->Out()->SetF(j.poseRotate.z);
    cmd->Out()->SetF(j.poseRotate.w);
    cmd->Out()->SetF(j.poseScale.x);
    cmd->Out()->SetF(j.poseScale.y);
    cmd->Out()->SetF(j.poseScale.z);
    cmd->Out()->SetS(j.name.Get());
}

void
n_beginclips(void* o, zCmd* cmd)
{
    zSkinAnimator* self = (zSkinAnimator*)o;
    int num = cmd->In()->GetI();
    if (!self->BeginClips(num))
    {
        z_printf("zSkinAnimator '%s': %d clips refused\n", Core::QuotedText(self->GetFullName().Get()).Get(), num);
    }
}

void
n_setclip(void* o, zCmd* cmd)
{
    int index = cmd->In()->GetI();
    int group = cmd->In()->GetI();
    const char* name = cmd->In()->GetS();
    ((zSkinAnimator*)o)->SetClip(index, group, name ? name : "");
}

void n_endclips(void* o, zCmd*) { ((zSkinAnimator*)o)->EndClips(); }
void n_getnumclips(void* o, zCmd* cmd) { cmd->Out()->SetI(((zSkinAnimator*)o)->GetNumClips()); }

void
n_getclipat(void* o, zCmd* cmd)
{
    zSkinAnimator* self = (zSkinAnimator*)o;
    int i = cmd->In()->GetI();
    // GetClipAt does not check its index, so the test is made here; an index outside the clips
    // gives an empty name.
    cmd->Out()->SetS((i >= 0 && i < self->GetNumClips()) ? self->GetClipAt(i).name.Get() : "");
}

void n_setanimenabled(void* o, zCmd* cmd) { ((zSkinAnimator*)o)->SetAnimEnabled(cmd->In()->GetB()); }
void n_isanimenabled(void* o, zCmd* cmd) { cmd->Out()->SetB(((zSkinAnimator*)o)->IsAnimEnabled()); }
} // namespace

void
zskinanimator_cmds(zClass* cl)
{
    cl->BeginCmds();
    // The ids of the set, begin and end commands are the ones SaveCmds writes, so the two places
    // must change together.
    cl->AddCmd("v_setanim_s", zCmdId("SANM"), n_setanim);
    cl->AddCmd("s_getanim_v", zCmdId("GANM"), n_getanim);
    cl->AddCmd("v_beginjoints_i", zCmdId("BJNT"), n_beginjoints);
    // Two ints, ten floats and a string, matching both n_setjoint and the SJNT command in
    // SaveCmds; a changed argument has to be changed in all three.
    cl->AddCmd("v_setjoint_iiffffffffffs", zCmdId("SJNT"), n_setjoint);
    cl->AddCmd("v_endjoints_v", zCmdId("EJNT"), n_endjoints);
    cl->AddCmd("i_getnumjoints_v", zCmdId("GNJT"), n_getnumjoints);
    cl->AddCmd("iffffffffffs_getjoint_i", zCmdId("GJNT"), n_getjoint);
    cl->AddCmd("v_beginclips_i", zCmdId("BGCL"), n_beginclips);
    cl->AddCmd("v_setclip_iis", zCmdId("STCL"), n_setclip);
    cl->AddCmd("v_endclips_v", zCmdId("EDCL"), n_endclips);
    cl->AddCmd("i_getnumclips_v", zCmdId("GNCL"), n_getnumclips);
    cl->AddCmd("s_getclipat_i", zCmdId("GCLA"), n_getclipat);
    cl->AddCmd("v_setanimenabled_b", zCmdId("SANE"), n_setanimenabled);
    cl->AddCmd("b_isanimenabled_v", zCmdId("IAEN"), n_isanimenabled);
    cl->EndCmds();
}
