//------------------------------------------------------------------------------
//  zsceneserver_cmds.cc
//  Script commands of class "zsceneserver" and its debug display.
//------------------------------------------------------------------------------
#include <cstring>
#include "engine/gfx2/zgfxserver2.h"
#include "engine/kernel/zclass.h"
#include "engine/kernel/zcmd.h"
#include "engine/scene/zrendercontext.h"
#include "engine/scene/zscenenode.h"
#include "engine/scene/zsceneserver.h"

namespace
{
// Script handlers reach the server through S(), whose cast is unchecked, so they must only be
// bound to zSceneServer objects. They carry values between a zCmd and the server's accessors, and
// zsceneserver_cmds() ties them to their script names and ids. The debug switches meet the drawing
// code in PresentScene(), which calls DrawLightRectangles() and then DrawNodeDebug() unless the
// mode is DebugOff. Both of these read the frame's light and group arrays by index, so the arrays
// must still be those of the frame just rendered.
zSceneServer* S(void* o) { return (zSceneServer*)o; }

void
n_setrenderpathfilename(void* o, zCmd* cmd)
{
    // A null string argument is passed on as empty text, so the setter never receives a null
    // pointer.
    const char* s = cmd->In()->GetS();
    S(o)->SetRenderPathFilename(s ? s : "");
}

void n_getrenderpathfilename(void* o, zCmd* cmd) { cmd->Out()->SetS(S(o)->GetRenderPathFilename()); }
void n_setobeylightlinks(void* o, zCmd* cmd) { S(o)->SetObeyLightLinks(cmd->In()->GetB()); }
void n_getobeylightlinks(void* o, zCmd* cmd) { cmd->Out()->SetB(S(o)->GetObeyLightLinks()); }

void
n_setrenderdebug(void* o, zCmd* cmd)
{
    // The boolean form reaches two of the three modes; DebugNoShapes can only be set through
    // n_setrenderdebugmode().
    S(o)->SetRenderDebug(cmd->In()->GetB() ? zSceneServer::DebugOn : zSceneServer::DebugOff);
}

// DebugNoShapes also reads back as true here, so a get followed by a set through the boolean pair
// turns "noshapes" into "on".
void n_getrenderdebug(void* o, zCmd* cmd) { cmd->Out()->SetB(zSceneServer::DebugOff != S(o)->GetRenderDebug()); }

// "off" and "on" exactly; any other text is "noshapes"
void
n_setrenderdebugmode(void* o, zCmd* cmd)
{
    const char* s = cmd->In()->GetS();
    // strcmp() must not be given a null pointer, so a null argument becomes empty text.
    s = s ? s : "";
    zSceneServer::RenderDebug d = zSceneServer::DebugNoShapes;
    if (0 == strcmp(s, "off"))
        d = zSceneServer::DebugOff;
    else if (0 == strcmp(s, "on"))
        d = zSceneServer::DebugOn;
    S(o)->SetRenderDebug(d);
}

void
n_getrenderdebugmode(void* o, zCmd* cmd)
{
    // The mode's enum value is the index, so the names must stay in enum order starting at 0, and
    // a new mode needs an entry here.
    static const char* const names[] = { "off", "on", "noshapes" };
    cmd->Out()->SetS(names[S(o)->GetRenderDebug()]);
}

// RunOcclusionQueries() checks this switch and returns at once while it is off.
void n_setocclusionquery(void* o, zCmd* cmd) { S(o)->SetOcclusionCulling(cmd->In()->GetB()); }
void n_getocclusionquery(void* o, zCmd* cmd) { cmd->Out()->SetB(S(o)->GetOcclusionCulling()); }
void n_setclipplanefencing(void* o, zCmd* cmd) { S(o)->SetClipPlaneFencing(cmd->In()->GetB()); }
void n_getclipplanefencing(void* o, zCmd* cmd) { cmd->Out()->SetB(S(o)->GetClipPlaneFencing()); }
void n_setrendermaterialcomplexity(void* o, zCmd* cmd) { S(o)->SetRenderMaterialComplexity(cmd->In()->GetB()); }
void n_getrendermaterialcomplexity(void* o, zCmd* cmd) { cmd->Out()->SetB(S(o)->GetRenderMaterialComplexity()); }

void
n_togglerendermaterialcomplexity(void* o, zCmd*)
{
    S(o)->SetRenderMaterialComplexity(!S(o)->GetRenderMaterialComplexity());
}

// the closed outline of a relative rectangle as one line strip
void
DrawRect(zGfxServer2* gfx, const rectangle& r, const vector4& color)
{
    // Four edges need five points in a strip; the last point repeats the first to draw the left
    // edge.
    vector2 v[5] = { vector2(r.vmin.x, r.vmin.y), vector2(r.vmax.x, r.vmin.y), vector2(r.vmax.x, r.vmax.y),
                     vector2(r.vmin.x, r.vmax.y), vector2(r.vmin.x, r.vmin.y) };
    gfx->DrawLines2d(v, 5, color);
}
} // namespace

//------------------------------------------------------------------------------
void
zsceneserver_cmds(zClass* cl)
{
    // In a command name the letter in front gives the result and the letter behind gives the
    // argument: v for none, b for a boolean, s for a string. They must agree with what the handler
    // reads from In() and writes to Out(), and each id must stay unique within the class.
    cl->BeginCmds();
    cl->AddCmd("v_setrenderpathfilename_s", zCmdId("SRPF"), n_setrenderpathfilename);
    cl->AddCmd("s_getrenderpathfilename_v", zCmdId("GRPF"), n_getrenderpathfilename);
    cl->AddCmd("v_setobeylightlinks_b", zCmdId("SOLL"), n_setobeylightlinks);
    cl->AddCmd("b_getobeylightlinks_v", zCmdId("GOLL"), n_getobeylightlinks);
    cl->AddCmd("v_setrenderdebug_b", zCmdId("SDBG"), n_setrenderdebug);
    cl->AddCmd("b_getrenderdebug_v", zCmdId("GDBG"), n_getrenderdebug);
    cl->AddCmd("v_setrenderdebugmode_s", zCmdId("SDGM"), n_setrenderdebugmode);
    cl->AddCmd("s_getrenderdebugmode_v", zCmdId("GDGM"), n_getrenderdebugmode);
    cl->AddCmd("v_setocclusionquery_b", zCmdId("SOCQ"), n_setocclusionquery);
    cl->AddCmd("b_getocclusionquery_v", zCmdId("GOCQ"), n_getocclusionquery);
    cl->AddCmd("v_setclipplanefencing_b", zCmdId("SCPF"), n_setclipplanefencing);
    cl->AddCmd("b_getclipplanefencing_v", zCmdId("GCPF"), n_getclipplanefencing);
    cl->AddCmd("v_setrendermaterialcomplexity_b", zCmdId("SRMC"), n_setrendermaterialcomplexity);
    cl->AddCmd("b_getrendermaterialcomplexity_v", zCmdId("GRMC"), n_getrendermaterialcomplexity);
    cl->AddCmd("v_togglerendermaterialcomplexity_v", zCmdId("TRMC"), n_togglerendermaterialcomplexity);
    cl->EndCmds();
}

//------------------------------------------------------------------------------
void
zSceneServer::DrawLightRectangles()
{
    zGfxServer2* gfx = zGfxServer2::Instance();
    gfx->BeginLines();
    for (const LightInfo& info : this->lightArray)
    {
        // Lights are red, or blue when occluded.
        bool occluded = this->groupArray[info.groupIndex].renderContext->GetFlag(zRenderContext::Occluded);
        DrawRect(gfx, info.scissorRect, occluded ? vector4(0, 0, 1, 1) : vector4(1, 0, 0, 1));
    }
    for (const LightInfo& info : this->shadowLightArray)
    {
        // Shadow lights are yellow, or magenta when occluded. They are copies of entries in
        // lightArray, so this second outline lands on top of the first one.
        bool occluded = this->groupArray[info.groupIndex].renderContext->GetFlag(zRenderContext::Occluded);
        DrawRect(gfx, info.scissorRect, occluded ? vector4(1, 0, 1, 1) : vector4(1, 1, 0, 1));
    }
    gfx->EndLines();
}

//------------------------------------------------------------------------------
void
zSceneServer::DrawNodeDebug()
{
    zGfxServer2* gfx = zGfxServer2::Instance();
    gfx->BeginShapes();
    for (const Group& group : this->groupArray)
    {
        z_assert(group.sceneNode);
        // Groups whose node has neither geometry nor a shadow, such as plain transforms, draw
        // nothing.
        if (group.sceneNode->HasGeometry() || group.sceneNode->HasShadow())
        {
            group.sceneNode->RenderDebug(this, group.renderContext, group.modelTransform);
        }
    }
    gfx->EndShapes();
}
