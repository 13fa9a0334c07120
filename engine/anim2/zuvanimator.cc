//------------------------------------------------------------------------------
//  zuvanimator.cc
//------------------------------------------------------------------------------
#include "engine/anim2/zuvanimator.h"
#include "engine/kernel/zclass.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zpersistserver.h"
#include "engine/mathlib/zmath.h"
#include "engine/scene/zabstractshadernode.h"
#include "engine/scene/zrendercontext.h"

// Animates the texture coordinates of a shader node from a grid of key arrays, one per kind and
// layer. The commands are templates over the kind, so one handler body serves positions, angles
// and scales, and AddKey and GetKeys guard the layer index for them. Animate samples the whole
// grid at one channel time, and SaveCmds writes it as add commands that rebuild it when run.
// Angles turn into radians on the way in and into degrees on the way out.
void zuvanimator_cmds(zClass* cl);
zImplementClass("zuvanimator", zUvAnimator, "zanimator", zuvanimator_cmds)

namespace
{
// Indexed by KeyKind, so the order must follow Pos, Euler, Scale. The ids are those of the add
// commands registered below.
const uint32_t AddIds[3] = { zCmdId("ADPK"), zCmdId("ADEK"), zCmdId("ADSK") };
} // namespace

//------------------------------------------------------------------------------
zUvAnimator::zUvAnimator() {}
zUvAnimator::~zUvAnimator() {}

//------------------------------------------------------------------------------
bool
zUvAnimator::AddKey(KeyKind kind, int layer, float time, const vector2& v)
{
    if (layer < 0 || layer >= NumLayers)
    {
        z_printf("zUvAnimator '%s': texture layer %d outside 0..3\n", Core::QuotedText(this->GetFullName().Get()).Get(), layer);
        return false;
    }
    // kind is used as an index without a test, so it must be Pos, Euler or Scale; the commands fix
    // it at compile time.
    this->keys[kind][layer].Add(zAnimKey<vector2>(time, v));
    return true;
}

//------------------------------------------------------------------------------
const zAnimKeyArray<vector2>*
zUvAnimator::GetKeys(KeyKind kind, int layer) const
{
    return (layer >= 0 && layer < NumLayers) ? &this->keys[kind][layer] : 0;
}

//------------------------------------------------------------------------------
void
zUvAnimator::Animate(zSceneNode* sceneNode, zRenderContext* renderContext)
{
    z_assert(sceneNode);
    z_assert(renderContext);
    zAbstractShaderNode* node = dynamic_cast<zAbstractShaderNode*>(sceneNode);
    float time = 0.0f;
    // The tests run left to right, so time is read just for a shader node with a valid handle; any
    // failure leaves the node alone without a message.
    if (!node || zVariable::InvalidHandle == this->channelVarHandle || !this->GetChannelTime(renderContext, time))
    {
        return;
    }
    zAnimKey<vector2> key;
    for (int layer = 0; layer < NumLayers; layer++)
    {
        // A setter runs only after its own array gave a value, so one kind or layer can be
        // animated while the rest keep their settings.
        if (this->keys[Pos][layer].Sample(time, this->loopType, key))
        {
            node->SetUvPos(layer, key.value);
        }
        if (this->keys[Euler][layer].Sample(time, this->loopType, key))
        {
            node->SetUvEuler(layer, key.value);
        }
        if (this->keys[Scale][layer].Sample(time, this->loopType, key))
        {
            node->SetUvScale(layer, key.value);
        }
    }
}

//------------------------------------------------------------------------------
bool
zUvAnimator::SaveCmds(zPersistServer* ps)
{
    if (!zAnimator::SaveCmds(ps))
    {
        return false;
    }
    // Every command carries its layer and its id names the kind, so the order of the arrays does
    // not matter on reading back; within an array the keys go out in index order.
    for (int layer = 0; layer < NumLayers; layer++)
    {
        for (int kind = 0; kind < NumKinds; kind++)
        {
            const zAnimKeyArray<vector2>& a = this->keys[kind][layer];
            for (int i = 0; i < a.Size(); i++)
            {
                vector2 v = a.At(i).value;
                if (Euler == kind)
                {
                    v.set(z_rad2deg(v.x), z_rad2deg(v.y));
                }
                zCmd* cmd = ps->GetCmd(this, AddIds[kind]);
                cmd->In()->SetI(layer);
                cmd->In()->SetF(a.At(i).time);
                cmd->In()->SetF(v.x);
                cmd->In()->SetF(v.y);
                ps->PutCmd(cmd);
            }
        }
    }
    return true;
}

//------------------------------------------------------------------------------
//  Script commands of class "zuvanimator".
//------------------------------------------------------------------------------
namespace
{
template<int KIND> void
n_addkey(void* o, zCmd* cmd)
{
    // Reads must follow the argument order layer, time, x, y. A layer of 4 still has all its
    // arguments read, then AddKey prints the message and drops the key.
    int layer = cmd->In()->GetI();
    float t = cmd->In()->GetF();
    vector2 v;
    v.x = cmd->In()->GetF();
    v.y = cmd->In()->GetF();
    if (zUvAnimator::Euler == KIND)
    {
        v.set(z_deg2rad(v.x), z_deg2rad(v.y));
    }
    ((zUvAnimator*)o)->AddKey((zUvAnimator::KeyKind)KIND, layer, t, v);
}

template<int KIND> void
n_getnumkeys(void* o, zCmd* cmd)
{
    const zAnimKeyArray<vector2>* keys = ((zUvAnimator*)o)->GetKeys((zUvAnimator::KeyKind)KIND, cmd->In()->GetI());
    cmd->Out()->SetI(keys ? keys->Size() : 0);
}

template<int KIND> void
n_getkeyat(void* o, zCmd* cmd)
{
    const zAnimKeyArray<vector2>* keys = ((zUvAnimator*)o)->GetKeys((zUvAnimator::KeyKind)KIND, cmd->In()->GetI());
    int i = cmd->In()->GetI();
    zAnimKey<vector2> k;
    // The null test comes first, since keys is null for a bad layer. A bad layer or index returns
    // the default-constructed key, still with three results.
    if (keys && i >= 0 && i < keys->Size())
    {
        k = keys->At(i);
    }
    if (zUvAnimator::Euler == KIND)
    {
        k.value.set(z_rad2deg(k.value.x), z_rad2deg(k.value.y));
    }
    cmd->Out()->SetF(k.time);
    cmd->Out()->SetF(k.value.x);
    cmd->Out()->SetF(k.value.y);
}
} // namespace

void
zuvanimator_cmds(zClass* cl)
{
    cl->BeginCmds();
    // ifff stands for layer, time and two components; in the getters below, ii is layer and key
    // index.
    cl->AddCmd("v_addposkey_ifff", zCmdId("ADPK"), n_addkey<zUvAnimator::Pos>);
    cl->AddCmd("v_addeulerkey_ifff", zCmdId("ADEK"), n_addkey<zUvAnimator::Euler>);
    cl->AddCmd("v_addscalekey_ifff", zCmdId("ADSK"), n_addkey<zUvAnimator::Scale>);
    cl->AddCmd("i_getnumposkeys_i", zCmdId("GNPK"), n_getnumkeys<zUvAnimator::Pos>);
    cl->AddCmd("i_getnumeulerkeys_i", zCmdId("GNEK"), n_getnumkeys<zUvAnimator::Euler>);
    cl->AddCmd("i_getnumscalekeys_i", zCmdId("GNSK"), n_getnumkeys<zUvAnimator::Scale>);
    cl->AddCmd("fff_getposkeyat_ii", zCmdId("GPKA"), n_getkeyat<zUvAnimator::Pos>);
    cl->AddCmd("fff_geteulerkeyat_ii", zCmdId("GEKA"), n_getkeyat<zUvAnimator::Euler>);
    cl->AddCmd("fff_getscalekeyat_ii", zCmdId("GSKA"), n_getkeyat<zUvAnimator::Scale>);
    cl->EndCmds();
}
