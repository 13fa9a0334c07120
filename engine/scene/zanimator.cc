//------------------------------------------------------------------------------
//  zanimator.cc
//  The animator base and its script commands "zanimator".
//------------------------------------------------------------------------------
#include "engine/kernel/zclass.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zpersistserver.h"
#include "engine/scene/zrendercontext.h"
#include "engine/scene/zscenenode.h"
#include "engine/variable/zvariableserver.h"

// Base for animator nodes: it holds a channel, kept as a variable handle, and a loop type.
// SetChannel resolves the name through the variable server, and GetChannelTime uses the handle to
// read the current value from a render context. The script commands at the end set and read both
// settings, and SaveCmds writes them with the same setter ids.
void zanimator_cmds(zClass* cl);
zImplementClass("zanimator", zAnimator, "zscenenode", zanimator_cmds)

//------------------------------------------------------------------------------
zAnimator::zAnimator() :
    loopType(Loop),
    channelVarHandle(zVariable::InvalidHandle)
{
    // An animator can be created without a variable server; its handle then stays invalid and
    // GetChannel returns null. Otherwise the channel starts as "time".
    if (zVariableServer::HasInstance())
    {
        this->channelVarHandle = zVariableServer::Instance()->GetVariableHandleByName("time");
    }
}

//------------------------------------------------------------------------------
zAnimator::~zAnimator() {}
int zAnimator::GetAnimatorType() const { return InvalidType; }
// Does nothing in the base; the work belongs to derived classes.
void zAnimator::Animate(zSceneNode*, zRenderContext*) {}

//------------------------------------------------------------------------------
void
zAnimator::SetChannel(const char* name)
{
    z_assert(name);
    // Only the handle is kept; GetChannel asks the server for the name again.
    this->channelVarHandle = zVariableServer::Instance()->GetVariableHandleByName(name);
}

//------------------------------------------------------------------------------
const char*
zAnimator::GetChannel() const
{
    if (zVariable::InvalidHandle == this->channelVarHandle || !zVariableServer::HasInstance())
    {
        return 0;
    }
    return zVariableServer::Instance()->GetVariableName(this->channelVarHandle);
}

//------------------------------------------------------------------------------
bool
zAnimator::GetChannelTime(zRenderContext* renderContext, float& time) const
{
    zVariable* var = renderContext->GetVariable(this->channelVarHandle);
    // A variable absent from this context or not of type float gives false and leaves time
    // untouched, so callers must check the result before using it.
    if (!var || zVariable::Float != var->GetType())
    {
        return false;
    }
    time = var->GetFloat();
    return true;
}

//------------------------------------------------------------------------------
bool
zAnimator::SaveCmds(zPersistServer* ps)
{
    if (!zSceneNode::SaveCmds(ps))
    {
        return false;
    }
    zCmd* cmd;
    const char* channel = this->GetChannel();
    // Without a channel name no SCHN command is written.
    if (channel)
    {
        cmd = ps->GetCmd(this, zCmdId("SCHN"));
        cmd->In()->SetS(channel);
        ps->PutCmd(cmd);
    }
    // Written in every case, also when the loop type is still the default Loop.
    cmd = ps->GetCmd(this, zCmdId("SLPT"));
    cmd->In()->SetS(Loop == this->loopType ? "loop" : "clamp");
    ps->PutCmd(cmd);
    return true;
}

//------------------------------------------------------------------------------
namespace
{
void
n_setchannel(void* o, zCmd* cmd)
{
    // SetChannel asserts on null, so a missing string is passed as an empty name.
    const char* name = cmd->In()->GetS();
    ((zAnimator*)o)->SetChannel(name ? name : "");
}

void
n_getchannel(void* o, zCmd* cmd)
{
    cmd->Out()->SetS(((zAnimator*)o)->GetChannel());
}

void
n_setlooptype(void* o, zCmd* cmd)
{
    // Only the exact, lower-case "loop" selects Loop; "Loop", an empty string or null all give
    // Clamp.
    const char* s = cmd->In()->GetS();
    ((zAnimator*)o)->SetLoopType((s && 0 == strcmp(s, "loop")) ? zAnimator::Loop : zAnimator::Clamp);
}

void
n_getlooptype(void* o, zCmd* cmd)
{
    cmd->Out()->SetS(zAnimator::Loop == ((zAnimator*)o)->GetLoopType() ? "loop" : "clamp");
}
} // namespace

void
zanimator_cmds(zClass* cl)
{
    cl->BeginCmds();
    // SCHN and SLPT are also the ids SaveCmds uses, so a change to either has to be made in both
    // places.
    cl->AddCmd("v_setchannel_s", zCmdId("SCHN"), n_setchannel);
    cl->AddCmd("s_getchannel_v", zCmdId("GCHN"), n_getchannel);
    cl->AddCmd("v_setlooptype_s", zCmdId("SLPT"), n_setlooptype);
    cl->AddCmd("s_getlooptype_v", zCmdId("GLPT"), n_getlooptype);
    cl->EndCmds();
}
