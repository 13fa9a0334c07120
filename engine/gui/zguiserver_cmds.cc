//------------------------------------------------------------------------------
//  zguiserver_cmds.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguiserver.h"

#include "engine/gui/zguiskin.h"
#include "engine/gui/zguiwindow.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zkernelserver.h"
#include "foundation/core/debug.h"

namespace
{
// Exposes the GUI server to scripts as named kernel commands. A handler gets the server as a plain
// pointer, which Self turns back into the class, takes its inputs from the command, calls one
// server method and writes any results back. The signature text fixes the types and order: letters
// before the first underscore are outputs, those after the last are inputs. Object arguments
// arrive as bare zRoot pointers, so they are checked or cast here before the server sees them.
zGuiServer* Self(void* o) { return (zGuiServer*)o; }

zGuiSkin*
AsSkin(zRoot* obj)
{
    // A null object fails this check too, so the two skin commands can't be used to clear a skin.
    z_assert_as(obj && obj->IsA(zKernelServer::Instance()->FindClass("zguiskin")),
                "skin->IsA(zKernelServer::Instance()->FindClass(\"zguiskin\"))");
    return (zGuiSkin*)obj;
}

void
zguiserver_cmds(zClass* cl)
{
    // Passed as a function, so the answer is found at the time of asking; the server's constructor
    // asserts that no other instance exists.
    cl->SetSingleInstance(&zGuiServer::HasInstance);
    cl->BeginCmds();
    cl->AddCmd("v_setrootpath_s", zCmdId("SRTP"), [](void* o, zCmd* c) { Self(o)->SetRootPath(c->In()->GetS()); });
    cl->AddCmd("s_getrootpath_v", zCmdId("GRTP"), [](void* o, zCmd* c) { c->Out()->SetS(Self(o)->GetRootPath()); });
    cl->AddCmd("v_setrootwindow_s", zCmdId("SRTW"), [](void* o, zCmd* c) {
        const char* name = c->In()->GetS();
        // An empty text stands for null and clears the root window instead of being looked up as a
        // name, which matches the empty text the getter gives back.
        Self(o)->SetRootWindow((name && name[0]) ? name : 0);
    });
    // no root window reads as an empty text
    cl->AddCmd("s_getrootwindow_v", zCmdId("GRTW"), [](void* o, zCmd* c) {
        const char* name = Self(o)->GetRootWindow();
        c->Out()->SetS(name ? name : "");
    });
    cl->AddCmd("v_addsystemfont_ssibbb", zCmdId("ADSF"), [](void* o, zCmd* c) {
        // Each Get call takes the next input, so the values go into locals in signature order; C++
        // leaves the evaluation order of call arguments open.
        const char* name = c->In()->GetS();
        const char* face = c->In()->GetS();
        const int height = c->In()->GetI();
        const bool bold = c->In()->GetB();
        const bool italic = c->In()->GetB();
        const bool underline = c->In()->GetB();
        Self(o)->AddSystemFont(name, face, height, bold, italic, underline);
    });
    cl->AddCmd(
        "v_addcustomfont_sssibbb", zCmdId("ADCF"),
        [](void* o, zCmd* c) {
            const char* name = c->In()->GetS();
            const char* file = c->In()->GetS();
            const char* face = c->In()->GetS();
            const int height = c->In()->GetI();
            const bool bold = c->In()->GetB();
            const bool italic = c->In()->GetB();
            const bool underline = c->In()->GetB();
            Self(o)->AddCustomFont(name, file, face, height, bold, italic, underline);
        },
        zCmdHostAccess);
    cl->AddCmd("b_ismouseovergui_v", zCmdId("IMOG"), [](void* o, zCmd* c) { c->Out()->SetB(Self(o)->IsMouseOverGui()); });
    cl->AddCmd("o_newwindow_sb", zCmdId("NEWW"), [](void* o, zCmd* c) {
        const char* className = c->In()->GetS();
        const bool visible = c->In()->GetB();
        c->Out()->SetO(Self(o)->NewWindow(className, visible));
    });
    cl->AddCmd("o_newskin_s", zCmdId("NSKN"), [](void* o, zCmd* c) { c->Out()->SetO(Self(o)->NewSkin(c->In()->GetS())); });
    cl->AddCmd("v_setskin_o", zCmdId("SSKN"), [](void* o, zCmd* c) { Self(o)->SetSkin(AsSkin(c->In()->GetO())); });
    cl->AddCmd("o_getskin_v", zCmdId("GSKN"), [](void* o, zCmd* c) { c->Out()->SetO(Self(o)->GetSkin()); });
    cl->AddCmd("v_setsystemskin_o", zCmdId("SSSK"),
               [](void* o, zCmd* c) { Self(o)->SetSystemSkin(AsSkin(c->In()->GetO())); });
    cl->AddCmd("o_getsystemskin_v", zCmdId("GSSK"), [](void* o, zCmd* c) { c->Out()->SetO(Self(o)->GetSystemSkin()); });
    cl->AddCmd("v_togglesystemgui_v", zCmdId("TGSG"), [](void* o, zCmd*) { Self(o)->ToggleSystemGui(); });
    cl->AddCmd("v_setdragbox_o", zCmdId("SDGB"), [](void* o, zCmd* c) {
        zRoot* obj = c->In()->GetO();
        zGuiWidget* dragBox = dynamic_cast<zGuiWidget*>(obj);
        // Null passes and clears the drag box. An object that is no widget stops here; the
        // narrower class test is in SetDragBox.
        z_assert_as(!obj || dragBox, "dragBox->IsA(kernelServer->FindClass(\"zguidragbox\"))");
        Self(o)->SetDragBox(dragBox);
    });
    cl->AddCmd("o_getdragbox_v", zCmdId("GDGB"), [](void* o, zCmd* c) { c->Out()->SetO(Self(o)->GetDragBox()); });
    cl->AddCmd("ff_computescreenspacebrushsize_s", zCmdId("CSBS"), [](void* o, zCmd* c) {
        const vector2 size = Self(o)->ComputeScreenSpaceBrushSize(c->In()->GetS());
        // Width first, then height, for the two "f" outputs.
        c->Out()->SetF(size.x);
        c->Out()->SetF(size.y);
    });
    // a command string is script text
    cl->AddCmd(
        "b_runcommand_os", zCmdId("RUNC"),
        [](void* o, zCmd* c) {
            zRoot* who = c->In()->GetO();
            const char* command = c->In()->GetS();
            // An object that is no widget becomes null here, and RunCommand asserts a widget even
            // when the command is empty.
            c->Out()->SetB(Self(o)->RunCommand(dynamic_cast<zGuiWidget*>(who), command));
        },
        zCmdHostAccess);
    cl->AddCmd("v_putevent_os", zCmdId("PUTE"), [](void* o, zCmd* c) {
        zRoot* who = c->In()->GetO();
        const char* type = c->In()->GetS();
        // The sender may be null: an object that is no widget is cast to null and the event still
        // goes out.
        Self(o)->PutEvent(zGuiEvent(dynamic_cast<zGuiWidget*>(who), zGuiEvent::StringToType(type)));
    });
    cl->AddCmd("v_setdisplaysize_ii", zCmdId("SDSZ"), [](void* o, zCmd* c) {
        const int w = c->In()->GetI();
        const int h = c->In()->GetI();
        Self(o)->SetDisplaySize(w, h);
    });
    cl->EndCmds();
}
} // namespace

zImplementClass("zguiserver", zGuiServer, "zroot", zguiserver_cmds)
