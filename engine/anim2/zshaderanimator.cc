//------------------------------------------------------------------------------
//  zshaderanimator.cc
//  The shader animator base and the vector, int and float key animators
//  with their script commands.
//------------------------------------------------------------------------------
#include "engine/anim2/zshaderanimator.h"
#include "engine/kernel/zclass.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zpersistserver.h"
#include "engine/scene/zabstractshadernode.h"
#include "engine/scene/zrendercontext.h"

// Sets one parameter of a shader node from timed keys, and lets scripts fill, read and save those
// keys. Animate of each typed animator asks the base's Prepare for the node and the time, samples
// its own key array under the loop type and passes the value to the node's setter for that type.
// The n_ functions bring script calls in, reading arguments from the command one after the other.
// SaveCmds writes commands with the same ids, so replaying them in order rebuilds the parameter
// name and the keys.
void zshaderanimator_cmds(zClass* cl);
void zvectoranimator_cmds(zClass* cl);
void zintanimator_cmds(zClass* cl);
void zfloatanimator_cmds(zClass* cl);
// Each macro line ties a script class name to its C++ class, its parent's script name and the
// function that registers its commands.
zImplementClass("zshaderanimator", zShaderAnimator, "zanimator", zshaderanimator_cmds)
zImplementClass("zvectoranimator", zVectorAnimator, "zshaderanimator", zvectoranimator_cmds)
zImplementClass("zintanimator", zIntAnimator, "zshaderanimator", zintanimator_cmds)
zImplementClass("zfloatanimator", zFloatAnimator, "zshaderanimator", zfloatanimator_cmds)

//------------------------------------------------------------------------------
zShaderAnimator::zShaderAnimator() :
    paramIndex(zShaderState::InvalidParameter)
{
}

zShaderAnimator::~zShaderAnimator() {}

//------------------------------------------------------------------------------
void
zShaderAnimator::SetParamName(const char* name)
{
    // A null name is looked up as an empty string, so StringToParam does not get a null pointer.
    this->paramIndex = zShaderState::StringToParam(name ? name : "");
}

//------------------------------------------------------------------------------
const char*
zShaderAnimator::GetParamName() const
{
    // Both ends are checked before the index reaches ParamToString; an index equal to
    // NumParameters already gives null.
    if (this->paramIndex < 0 || this->paramIndex >= zShaderState::NumParameters)
    {
        return 0;
    }
    return zShaderState::ParamToString(this->paramIndex);
}

//------------------------------------------------------------------------------
bool
zShaderAnimator::Prepare(zSceneNode* sceneNode, zRenderContext* renderContext, zAbstractShaderNode*& node,
                         float& time) const
{
    z_assert(sceneNode);
    z_assert(renderContext);
    // The cast gives null for a node of another class. The out parameter is written even when the
    // result is false, so callers may use node and time only after true.
    node = dynamic_cast<zAbstractShaderNode*>(sceneNode);
    // The tests run left to right: the channel time is fetched only for a shader node and a valid
    // channel variable handle.
    return node && zVariable::InvalidHandle != this->channelVarHandle && this->GetChannelTime(renderContext, time);
}

//------------------------------------------------------------------------------
bool
zShaderAnimator::SaveCmds(zPersistServer* ps)
{
    if (!zAnimator::SaveCmds(ps))
    {
        return false;
    }
    const char* name = this->GetParamName();
    // Without a name no SPNM command is written, and a rebuilt animator keeps the InvalidParameter
    // its constructor sets.
    if (name)
    {
        zCmd* cmd = ps->GetCmd(this, zCmdId("SPNM"));
        cmd->In()->SetS(name);
        ps->PutCmd(cmd);
    }
    return true;
}

//------------------------------------------------------------------------------
void
zVectorAnimator::Animate(zSceneNode* sceneNode, zRenderContext* renderContext)
{
    zAbstractShaderNode* node;
    float time;
    zAnimKey<vector4> key;
    // Prepare fills node and time, which start unset, so Sample has to stay to the right of the
    // &&. If either fails, the node's setter is not called.
    if (this->Prepare(sceneNode, renderContext, node, time) && this->keyArray.Sample(time, this->loopType, key))
    {
        node->SetVector(this->paramIndex, key.value);
    }
}

//------------------------------------------------------------------------------
void
zIntAnimator::Animate(zSceneNode* sceneNode, zRenderContext* renderContext)
{
    zAbstractShaderNode* node;
    float time;
    zAnimKey<int> key;
    if (this->Prepare(sceneNode, renderContext, node, time) && this->keyArray.Sample(time, this->loopType, key))
    {
        node->SetInt(this->paramIndex, key.value);
    }
}

//------------------------------------------------------------------------------
void
zFloatAnimator::Animate(zSceneNode* sceneNode, zRenderContext* renderContext)
{
    zAbstractShaderNode* node;
    float time;
    zAnimKey<float> key;
    // Tested before Prepare, so an unset parameter costs no channel lookup and SetFloat is not
    // reached with InvalidParameter.
    if (zShaderState::InvalidParameter == this->paramIndex)
    {
        return;
    }
    if (this->Prepare(sceneNode, renderContext, node, time) && this->keyArray.Sample(time, this->loopType, key))
    {
        node->SetFloat(this->paramIndex, key.value);
    }
}

//------------------------------------------------------------------------------
namespace
{
// one "addkey" per key: the time, then the value's components
template<class TYPE, class PUT> bool
SaveKeys(zPersistServer* ps, zRoot* obj, const zAnimKeyArray<TYPE>& keys, PUT put)
{
    for (int i = 0; i < keys.Size(); i++)
    {
        // The vector, int and float classes all register ADDK, each with its own argument list;
        // obj decides which one the command belongs to.
        zCmd* cmd = ps->GetCmd(obj, zCmdId("ADDK"));
        cmd->In()->SetF(keys.At(i).time);
        // The value follows the time, as the add handlers read it: time 0.5 with vector (1, 0, 0,
        // 1) is written as 0.5, 1, 0, 0, 1.
        put(cmd, keys.At(i).value);
        ps->PutCmd(cmd);
    }
    return true;
}

void
PutVector(zCmd* cmd, const vector4& v)
{
    cmd->In()->SetF(v.x);
    cmd->In()->SetF(v.y);
    cmd->In()->SetF(v.z);
    cmd->In()->SetF(v.w);
}
} // namespace

bool
zVectorAnimator::SaveCmds(zPersistServer* ps)
{
    // The && keeps the base's commands ahead of the keys and writes no keys when the base fails.
    return zShaderAnimator::SaveCmds(ps) && SaveKeys(ps, this, this->keyArray, PutVector);
}

bool
zIntAnimator::SaveCmds(zPersistServer* ps)
{
    return zShaderAnimator::SaveCmds(ps) &&
           SaveKeys(ps, this, this->keyArray, [](zCmd* cmd, int v) { cmd->In()->SetI(v); });
}

bool
zFloatAnimator::SaveCmds(zPersistServer* ps)
{
    return zShaderAnimator::SaveCmds(ps) &&
           SaveKeys(ps, this, this->keyArray, [](zCmd* cmd, float v) { cmd->In()->SetF(v); });
}

//------------------------------------------------------------------------------
//  Script commands.
//------------------------------------------------------------------------------
namespace
{
void
n_setparamname(void* o, zCmd* cmd)
{
    ((zShaderAnimator*)o)->SetParamName(cmd->In()->GetS());
}

void
n_getparamname(void* o, zCmd* cmd)
{
    cmd->Out()->SetS(((zShaderAnimator*)o)->GetParamName());
}

// The object arrives as an untyped pointer, so ANIM must be the class the command is registered
// on; the registration functions below each pass their own class.
template<class ANIM> void
n_getnumkeys(void* o, zCmd* cmd)
{
    cmd->Out()->SetI(((ANIM*)o)->GetNumKeys());
}

// the key at an index, a zero key outside
template<class ANIM, class TYPE> zAnimKey<TYPE>
KeyAt(void* o, zCmd* cmd)
{
    ANIM* a = (ANIM*)o;
    int i = cmd->In()->GetI();
    // With 3 keys, indices 0 to 2 return stored keys, while -1 and 3 return the default key. The
    // check is made here because the index comes straight from a script.
    return (i >= 0 && i < a->GetNumKeys()) ? a->GetKeyAt(i) : zAnimKey<TYPE>();
}

void
n_addvectorkey(void* o, zCmd* cmd)
{
    // Each GetF takes the next argument, so these statements must keep the order time, x, y, z, w
    // that PutVector and SaveKeys write.
    float t = cmd->In()->GetF();
    vector4 v;
    v.x = cmd->In()->GetF();
    v.y = cmd->In()->GetF();
    v.z = cmd->In()->GetF();
    v.w = cmd->In()->GetF();
    ((zVectorAnimator*)o)->AddKey(t, v);
}

void
n_getvectorkeyat(void* o, zCmd* cmd)
{
    zAnimKey<vector4> k = KeyAt<zVectorAnimator, vector4>(o, cmd);
    // The results leave in the order addkey takes its arguments, so a script can pass them
    // straight on.
    cmd->Out()->SetF(k.time);
    cmd->Out()->SetF(k.value.x);
    cmd->Out()->SetF(k.value.y);
    cmd->Out()->SetF(k.value.z);
    cmd->Out()->SetF(k.value.w);
}

void
n_addintkey(void* o, zCmd* cmd)
{
    // The time is read into a local first. C++ does not fix the order in which call arguments are
    // evaluated, so two reads inside the AddKey call could swap time and value.
    float t = cmd->In()->GetF();
    ((zIntAnimator*)o)->AddKey(t, cmd->In()->GetI());
}

void
n_getintkeyat(void* o, zCmd* cmd)
{
    zAnimKey<int> k = KeyAt<zIntAnimator, int>(o, cmd);
    cmd->Out()->SetF(k.time);
    cmd->Out()->SetI(k.value);
}

void
n_addfloatkey(void* o, zCmd* cmd)
{
    float t = cmd->In()->GetF();
    ((zFloatAnimator*)o)->AddKey(t, cmd->In()->GetF());
}

void
n_getfloatkeyat(void* o, zCmd* cmd)
{
    zAnimKey<float> k = KeyAt<zFloatAnimator, float>(o, cmd);
    cmd->Out()->SetF(k.time);
    cmd->Out()->SetF(k.value);
}
} // namespace

void
zshaderanimator_cmds(zClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_setparamname_s", zCmdId("SPNM"), n_setparamname);
    cl->AddCmd("s_getparamname_v", zCmdId("GPNM"), n_getparamname);
    // A second script name for the same handler. SaveCmds writes only SPNM, so a name set through
    // setvectorname is saved as setparamname.
    cl->AddCmd("v_setvectorname_s", zCmdId("SVCN"), n_setparamname);
    cl->EndCmds();
}

void
zvectoranimator_cmds(zClass* cl)
{
    cl->BeginCmds();
    // The letters after the last underscore are the inputs and those before the first are the
    // outputs; their count and order must match the handler's reads and writes. Here that is the
    // time and four components. The id must stay the one SaveKeys uses.
    cl->AddCmd("v_addkey_fffff", zCmdId("ADDK"), n_addvectorkey);
    cl->AddCmd("i_getnumkeys_v", zCmdId("GNKS"), n_getnumkeys<zVectorAnimator>);
    cl->AddCmd("fffff_getkeyat_i", zCmdId("GKAT"), n_getvectorkeyat);
    cl->EndCmds();
}

void
zintanimator_cmds(zClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_addkey_fi", zCmdId("ADDK"), n_addintkey);
    cl->AddCmd("i_getnumkeys_v", zCmdId("GNKS"), n_getnumkeys<zIntAnimator>);
    cl->AddCmd("fi_getkeyat_i", zCmdId("GKAT"), n_getintkeyat);
    cl->EndCmds();
}

void
zfloatanimator_cmds(zClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_addkey_ff", zCmdId("ADDK"), n_addfloatkey);
    cl->AddCmd("i_getnumkeys_v", zCmdId("GNKS"), n_getnumkeys<zFloatAnimator>);
    cl->AddCmd("ff_getkeyat_i", zCmdId("GKAT"), n_getfloatkeyat);
    cl->EndCmds();
}
